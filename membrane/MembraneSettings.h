// The settings that the advanced HH and network neurons share program-wide: the
// extracellular Na and Ca, their "variable" switches, the Ca edit's limits and the gates'
// lookup switch. Taken together, so that a read that fails can put them back.
#pragma once

#include "controls/NumericSpinProps.h"

#include <cstdint>

struct MembraneSettings {
    std::int32_t eCaVariable;
    std::int32_t eNaVariable;
    double extracellularNa;
    double extracellularCa;
    CNumericSpinProps extracellularCaSpin;
    std::int32_t gateLookupTables;

    static MembraneSettings Current();
    void Restore() const;
    // Field by field; the spin record by every field it has.
    bool operator==(const MembraneSettings& other) const;
};
