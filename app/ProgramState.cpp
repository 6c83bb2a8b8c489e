#include "app/ProgramState.h"

#include "membrane/BaseNeuron.h"
#include "membrane/ChanGate.h"
#include "membrane/VoltDepChan.h"
#include "modelbase/AppState.h"
#include "modelbase/ArchiveState.h"
#include "views/BaseView.h"

#include <tuple>

namespace {
auto Fields(const CNumericSpinProps& p)
{
    return std::tie(p.m_dStep, p.m_dMax, p.m_dMin, p.m_strFormat, p.m_nAccelStep, p.m_nAccelDelay);
}

auto Fields(const ProgramState& s)
{
    return std::tuple_cat(std::tie(s.modelIndex, s.runState, s.slowDownCounter, s.activeObjectCount, s.showTime,
                                   s.showValue, s.fileVersion, s.oldFile, s.allowEditAllSpin, s.addInClickMode,
                                   s.eCaVariable, s.eNaVariable, s.extracellularNa, s.extracellularCa),
                          Fields(s.extracellularCaSpin), std::tie(s.gateLookupTables, s.networkVariationSwitch));
}
} // namespace

ProgramState ProgramState::Current()
{
    return {ModelIndex,
            RunState,
            SlowDownCounter,
            ActiveObjectCount,
            ShowTimeFlag,
            ShowValueFlag,
            FileVersion,
            OldFile,
            m_bAllowEditAllSpin,
            AddInClickMode,
            ECaVariable,
            ENaVariable,
            ExtracellularNa,
            ExtracellularCa,
            ExtracellularCaSpinProps,
            GateLookupTables,
            NetworkVariationSwitch};
}

void ProgramState::Restore() const
{
    ModelIndex = modelIndex;
    RunState = runState;
    SlowDownCounter = slowDownCounter;
    ActiveObjectCount = activeObjectCount;
    ShowTimeFlag = showTime;
    ShowValueFlag = showValue;
    FileVersion = fileVersion;
    OldFile = oldFile;
    m_bAllowEditAllSpin = allowEditAllSpin;
    AddInClickMode = addInClickMode;
    ECaVariable = eCaVariable;
    ENaVariable = eNaVariable;
    ExtracellularNa = extracellularNa;
    ExtracellularCa = extracellularCa;
    ExtracellularCaSpinProps = extracellularCaSpin;
    GateLookupTables = gateLookupTables;
    NetworkVariationSwitch = networkVariationSwitch;
}

bool ProgramState::operator==(const ProgramState& other) const
{
    return Fields(*this) == Fields(other);
}
