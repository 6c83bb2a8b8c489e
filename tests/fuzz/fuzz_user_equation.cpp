// User equations as typed or stored: the test evaluation, a gate's user forms (steady
// state, a step, table mode) and a stimulus equation. A rejected equation leaves the
// previous one in force and no parser exception escapes.
#include "FuzzSupport.h"

#include "membrane/ChanGate.h"
#include "membrane/Stim.h"
#include "membrane/UserEquations.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(fuzz::Bytes(data, size));
    TestUserEquationWithDefaults(text, QString());

    GateLookupTables = 0;
    CChanGate gate;
    gate.m_nForm = size % 2 ? CChanGate::kUserAlphaBeta : CChanGate::kUserInfTau;
    gate.m_strAlphaEqn = gate.m_strInfEqn = text;
    gate.CompileEquations();
    if (gate.SetSteadyState(-65, 1, 1))
        gate.Advance(0.01, -60, 2, 3);
    GateLookupTables = 1;
    CChanGate tabled(gate);
    if (tabled.SetSteadyState(-65, 1, 1))
        tabled.Advance(0.01, 10, 1, 1);
    GateLookupTables = 0;

    CStim stim;
    const QString before = stim.equation;
    try {
        stim.SetEquation(text);
    } catch (const mu::ParserError&) {
        fuzz::Check(stim.equation == before, "a rejected equation was taken");
    }
    stim.trigger.kind = CEventTrigger::kEquation;
    try {
        (void)stim.GetValue(60);
    } catch (const mu::ParserError&) {
        fuzz::Fail("the stimulus holds an equation its parser rejects");
    }
    return 0;
}
