// Every value the program keeps for all models at once, taken together: the shell's
// (modelbase/AppState.h), the archive's (modelbase/ArchiveState.h), the views' click mode
// and the settings the advanced HH and network neurons share (ion concentrations, their
// "variable" switches, the Ca edit's limits, the gates' lookup switch). A load keeps a copy
// and puts it back when the file is refused.
#pragma once

#include "membrane/MembraneSettings.h"

#include <cstdint>

struct ProgramState {
    std::int32_t modelIndex;
    std::int32_t runState;
    std::int32_t slowDownCounter;
    std::int32_t activeObjectCount;
    std::int32_t showTime;
    std::int32_t showValue;
    std::int32_t fileVersion;
    std::int32_t oldFile;
    std::int32_t allowEditAllSpin;
    int addInClickMode;
    MembraneSettings membrane;
    const std::int32_t* networkVariationSwitch;

    static ProgramState Current();
    void Restore() const;
    bool operator==(const ProgramState& other) const;
};
