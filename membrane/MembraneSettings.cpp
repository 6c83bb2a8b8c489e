/*
 * Copies the program-wide membrane settings into a value and back, so that a caller can take
 * Current before a risky read and call Restore if it fails.
 */
#include "membrane/MembraneSettings.h"

#include "membrane/BaseNeuron.h"
#include "membrane/ChanGate.h"

#include <tuple>

namespace {
auto Fields(const CNumericSpinProps& p)
{
    return std::tie(p.m_dStep, p.m_dMax, p.m_dMin, p.m_strFormat, p.m_nAccelStep, p.m_nAccelDelay);
}

auto Fields(const MembraneSettings& s)
{
    return std::tuple_cat(std::tie(s.eCaVariable, s.eNaVariable, s.extracellularNa, s.extracellularCa),
                          Fields(s.extracellularCaSpin), std::tie(s.gateLookupTables));
}
} // namespace

MembraneSettings MembraneSettings::Current()
{
    // The values go by position, in the order the struct declares them; the two switches have one
    // type, so a swap would still compile.
    return {ECaVariable, ENaVariable, ExtracellularNa, ExtracellularCa, ExtracellularCaSpinProps, GateLookupTables};
}

void MembraneSettings::Restore() const
{
    ECaVariable = eCaVariable;
    ENaVariable = eNaVariable;
    ExtracellularNa = extracellularNa;
    ExtracellularCa = extracellularCa;
    ExtracellularCaSpinProps = extracellularCaSpin;
    GateLookupTables = gateLookupTables;
}

bool MembraneSettings::operator==(const MembraneSettings& other) const
{
    return Fields(*this) == Fields(other);
}
