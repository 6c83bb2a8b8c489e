/*
 * Ties the network's numeric parameters and switches to their dialog controls in two constant
 * tables, and sets up a new parameter set. The constructor takes the spin records' defaults from
 * the numeric table, fills the first four drug slots and then derives the list of activating drugs
 * from them. That list is a stored copy, so it has to be rebuilt after a drug's name or action
 * changes.
 */
#include "models/network/core/NetworkParams.h"

namespace {
using P = NetworkParams;
// These name one element of a record array at compile time, so that a row can refer to it as
// FieldOf refers to a plain field.
template <int I> constexpr FieldRef<P, CNumericSpinProps> RandomRecord = ElementOf<&P::m_randomProps, I>;
template <int I> constexpr FieldRef<P, CNumericSpinProps> CriticalRecord = ElementOf<&P::m_criticalProps, I>;
} // namespace

// The designated initialisers must follow the order of ParamRow's members. The settling time alone
// sets a maximum here; the other rows keep the member's default.
const ParamRow<NetworkParams> kNetworkParamRows[6] = {
    {.name = "the upper limit of the random strengths",
     .edit = IDC_NET_RANDOM_UPPER,
     .spin = IDC_NET_RANDOM_UPPER_SPIN,
     .value = FieldOf<&P::m_dRandomUpper>,
     .record = RandomRecord<0>,
     .step = 0.05,
     .minimum = 0},
    {.name = "the lower limit of the random strengths",
     .edit = IDC_NET_RANDOM_LOWER,
     .spin = IDC_NET_RANDOM_LOWER_SPIN,
     .value = FieldOf<&P::m_dRandomLower>,
     .record = RandomRecord<1>,
     .step = 0.05,
     .minimum = 0},
    {.name = "the SD of the random strengths",
     .edit = IDC_NET_RANDOM_SD,
     .spin = IDC_NET_RANDOM_SD_SPIN,
     .value = FieldOf<&P::m_dRandomSD>,
     .record = RandomRecord<2>,
     .step = 0.01,
     .minimum = 0},
    {.name = "the settling time",
     .edit = IDC_NET_SETTLING,
     .spin = IDC_NET_SETTLING_SPIN,
     .value = FieldOf<&P::m_dSettling>,
     .record = FieldOf<&P::m_settlingProps>,
     .step = 1,
     .minimum = 0,
     .maximum = 100},
    {.name = "the start of the critical period",
     .edit = IDC_NET_CRITICAL_START,
     .spin = IDC_NET_CRITICAL_START_SPIN,
     .value = FieldOf<&P::m_dCriticalStart>,
     .record = CriticalRecord<0>,
     .step = 10,
     .minimum = 0},
    {.name = "the end of the critical period",
     .edit = IDC_NET_CRITICAL_END,
     .spin = IDC_NET_CRITICAL_END_SPIN,
     .value = FieldOf<&P::m_dCriticalEnd>,
     .record = CriticalRecord<1>,
     .step = 10,
     .minimum = 0},
};

// The first row holds a choice among three radios, not a switch. The radios take the IDs 1606 to
// 1608, which is why the next control starts at IDC_NET_RANDOM_MODE + 3 = 1609.
const FlagRow<NetworkParams> kNetworkParamFlags[8] = {
    {IDC_NET_RANDOM_MODE, FieldOf<&P::m_nRandomMode>, 0, 1, true},
    {IDC_NET_USE_RANDOM_STRENGTH, FieldOf<&P::m_bUseRandomStrength>},
    {IDC_NET_STRENGTH_EACH_RUN, FieldOf<&P::m_bStrengthEachRun>},
    {IDC_NET_USE_RANDOM_PARAMS, FieldOf<&P::m_bUseRandomParams>},
    {IDC_NET_PARAMS_EACH_RUN, FieldOf<&P::m_bParamsEachRun>},
    {IDC_NET_RETAIN_HEBB, FieldOf<&P::m_bRetainHebb>},
    {IDC_NET_FREEZE_MEMORY, FieldOf<&P::m_bFreezeMemory>},
    {IDC_NET_CRITICAL_PERIOD, FieldOf<&P::m_bCriticalPeriod>},
};

NetworkParams::NetworkParams()
{
    SetSpinDefaults(kNetworkParamRows, *this);
    const char* names[4] = {"α BT", "picrotoxin", "NEM", "ACh"};
    const char* spiking[4] = {"a", "bc", "", "a"};
    const char* electrical[4] = {"", "", "abcdefghijklmnopqrstuvwxyz", ""};
    // Slots 4 to 9 keep their empty names and so hold no drug. Each preset gives the same letters
    // to the spiking and the non-spiking targets.
    for (int i = 0; i < 4; ++i) {
        m_drugs[i].name = QString::fromUtf8(names[i]);
        m_drugs[i].spiking = m_drugs[i].nonSpiking = QString::fromLatin1(spiking[i]);
        m_drugs[i].electrical = QString::fromLatin1(electrical[i]);
    }
    // The action must be set before the names are built, since slots block by default; the list
    // then comes out as "ACh ".
    m_drugs[3].action = NetworkDrug::kActivate;
    BuildActivatorNames();
}

void NetworkParams::BuildActivatorNames()
{
    // Clearing first lets the list be rebuilt at any time without repeating names.
    m_strActivatorNames.clear();
    for (const NetworkDrug& drug : m_drugs)
        if (!drug.name.isEmpty() && drug.action == NetworkDrug::kActivate)
            m_strActivatorNames += drug.name + QLatin1Char(' ');
}
