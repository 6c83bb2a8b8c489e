// Feeds user equations with arbitrary text: the test evaluation, a gate's user forms
// (steady state, a step and table mode) and a stimulus equation. A rejected equation
// must leave the previous one in force; nothing may escape as an exception.
#include "FuzzSupport.h"

#include "membrane/ChanGate.h"
#include "membrane/Stim.h"
#include "membrane/UserEquations.h"
#include "platform/ScriptedUi.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApplication("fuzz_user_equation");
    ScriptedUi ui;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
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
    try {
        stim.SetEquation(text);
    } catch (const mu::ParserError&) {
    }
    stim.trigger.kind = CEventTrigger::kEquation;
    (void)stim.GetValue(60);
    return 0;
}
