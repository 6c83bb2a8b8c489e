/*
 * Copies the program-wide values into a struct, writes them back and compares two copies. A new
 * value has to be added to the struct, Current, Restore and Fields alike, or it is lost or left
 * out of the comparison.
 */
#include "app/ProgramState.h"

#include "membrane/VoltDepChan.h"
#include "modelbase/AppState.h"
#include "modelbase/ArchiveState.h"
#include "views/BaseView.h"

#include <tuple>

namespace {
auto Fields(const ProgramState& s)
{
    // The tuple holds references, so s must outlive it. networkVariationSwitch is compared as an
    // address, not by what it points to.
    return std::tie(s.modelIndex, s.runState, s.slowDownCounter, s.activeObjectCount, s.showTime, s.showValue,
                    s.fileVersion, s.oldFile, s.allowEditAllSpin, s.addInClickMode, s.membrane,
                    s.networkVariationSwitch);
}
} // namespace

ProgramState ProgramState::Current()
{
    // Filled by position: the order must follow the members in the struct.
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
            MembraneSettings::Current(),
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
    membrane.Restore();
    NetworkVariationSwitch = networkVariationSwitch;
}

bool ProgramState::operator==(const ProgramState& other) const
{
    return Fields(*this) == Fields(other);
}
