/*
 * Turns a modulator's concentration into the factor by which it scales its targets, and stores,
 * copies and reports its settings. InitForRun derives the step factors and the shape of the
 * up-regulation curve from the parameters and clears the run state. UpdateMultiplier then reads
 * that state, so InitForRun has to come first and again after a parameter changes. One parameter
 * table drives the defaults, the spin records in the archive and the limits applied on loading.
 */
#include "models/network/core/NeuromodSynapse.h"

#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/ArchiveLists.h"
#include "platform/CFormat.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CNetworkNeuromodSynapse, CNetworkSynapse, 1)

namespace {
constexpr auto kNeuromodMarker = StoredText("Network Neuromod Synapse");
using M = CNetworkNeuromodSynapse;
template <int R> constexpr FieldRef<M, CNumericSpinProps> kNeuromodSpin = ElementOf<&M::m_spin, R>;

// The limits also serve the run's arithmetic. A decay constant of at least 0.1 and a rise fraction
// from 0.001 to 0.999 keep the rise constant above 0 and below the decay constant, and a maximum
// of at least 2 keeps the knee from going negative when the base is above 1.
constexpr ParamRow<M> kNeuromodRows[M::SpinCount] = {
    {.name = "base multiplier",
     .value = FieldOf<&M::m_dBaseMultiplier>,
     .record = kNeuromodSpin<M::SpinBase>,
     .step = 0.2,
     .minimum = 0,
     .maximum = 100},
    {.name = "maximum multiplier",
     .value = FieldOf<&M::m_dMaxMultiplier>,
     .record = kNeuromodSpin<M::SpinMax>,
     .step = 0.2,
     .minimum = 2,
     .maximum = 100},
    {.name = "decay time constant",
     .value = FieldOf<&M::m_dDecayTau>,
     .record = kNeuromodSpin<M::SpinDecayTau>,
     .step = 1,
     .minimum = 0.1,
     .maximum = 100000},
    {.name = "fractional rise",
     .value = FieldOf<&M::m_dRiseFraction>,
     .record = kNeuromodSpin<M::SpinRiseFraction>,
     .step = 0.1,
     .minimum = 0.001,
     .maximum = 0.999},
};

const std::span<const ParamRow<M>> kNeuromodTable(kNeuromodRows);

QString ListColumn(const QString& list)
{
    return list.isEmpty() ? QStringLiteral("_") : list;
}
} // namespace

// The curve is exp(-t/tauDecay) - exp(-t/tauRise), which peaks where its derivative is 0. With a
// decay of 3 and a fraction of 0.3 the rise constant is 0.9, the peak comes at about 1.55 with a
// height of about 0.418, and peakNorm becomes about 2.39.
DualExponential MakeDualExponential(double tauDecay, double riseFraction, double dt)
{
    const double tauRise = tauDecay * riseFraction;
    DualExponential d{std::exp(-dt / tauRise), std::exp(-dt / tauDecay), 1.0};
    // Equal constants would divide by 0 in tPeak, so outside this range the norm stays 1.
    if (tauRise > 0 && tauRise < tauDecay) {
        const double tPeak = std::log(tauDecay / tauRise) * tauDecay * tauRise / (tauDecay - tauRise);
        const double peak = std::exp(-tPeak / tauDecay) - std::exp(-tPeak / tauRise);
        if (peak > 0)
            d.peakNorm = 1.0 / peak;
    }
    return d;
}

std::span<const ParamRow<M>> CNetworkNeuromodSynapse::ParamTable()
{
    return kNeuromodTable;
}

CNetworkNeuromodSynapse::CNetworkNeuromodSynapse()
{
    SetSpinDefaults(kNeuromodTable, *this);
}

CNetworkNeuromodSynapse::CNetworkNeuromodSynapse(const CNetworkNeuromodSynapse& other) : CNetworkSynapse()
{
    *this = other;
}

CNetworkNeuromodSynapse& CNetworkNeuromodSynapse::operator=(const CNetworkNeuromodSynapse& other)
{
    // Only the common part, the parameters and the spin records are assigned. The run state of the
    // target stays as it is until InitForRun sets it.
    static_cast<CNetworkSynapse&>(*this) = other;
    static_cast<NeuromodSynapseParams&>(*this) = other;
    std::copy(std::begin(other.m_spin), std::end(other.m_spin), std::begin(m_spin));
    return *this;
}

void CNetworkNeuromodSynapse::Serialize(CArchive& ar)
{
    SerializeHeader(ar, {kNeuromodMarker.data(), kNeuromodMarker.size()}, kVersion,
                    "CNetworkNeuromodSynapse::Serialize", false);
    // The load below must read the same fields in the same order, with the spin records last.
    if (ar.IsStoring()) {
        ar << m_dBaseMultiplier << m_dMaxMultiplier;
        ar.WriteSwitch(m_bDoubleExp);
        ar << m_dDecayTau << m_dRiseFraction << m_strChannelTargets << m_strSpikingTargets << m_strNonSpikingTargets
           << m_strElectricalTargets;
        ExchangeRecords(ar, kNeuromodTable, *this);
        return;
    }
    ar >> m_dBaseMultiplier >> m_dMaxMultiplier;
    ReadSwitch(ar, m_bDoubleExp, "double exponential switch");
    ar >> m_dDecayTau >> m_dRiseFraction >> m_strChannelTargets >> m_strSpikingTargets >> m_strNonSpikingTargets >>
        m_strElectricalTargets;
    ExchangeRecords(ar, kNeuromodTable, *this);
    ClampLoadedValues(kNeuromodTable, *this);
}

void CNetworkNeuromodSynapse::InitForRun(double dt)
{
    // A base of 0.99 then takes the power branch of UpdateMultiplier, which does not use the knee.
    if (m_dBaseMultiplier == 1.0)
        m_dBaseMultiplier = 0.99; // the knee would divide by 0
    const DualExponential d = MakeDualExponential(m_dDecayTau, m_dRiseFraction, dt);
    m_dPeakNorm = d.peakNorm;
    m_dRiseFactor = d.riseFactor;
    m_dDecayFactor = d.decayFactor;
    m_dApplied = m_dTotal = m_dRiseComponent = m_dDecayComponent = m_dReleased = 0;
    m_dMultiplier = 1;
    m_dUpSlope = m_dBaseMultiplier - 1;
    m_dKnee = (m_dMaxMultiplier - 2) / m_dUpSlope;
    m_dKneeOffset = m_dKnee * m_dUpSlope;
}

void CNetworkNeuromodSynapse::UpdateMultiplier()
{
    const double c = m_dReleased + m_dApplied;
    m_dTotal = c;
    // Below 1 the base is raised to the concentration, so 0.5 at c = 2 gives 0.25. Above 1 the
    // line runs up to the knee, and tanh then adds at most 1 more. With a base of 1.5 and a
    // maximum of 5, c = 6 gives 4 and c = 8 gives tanh(1) + 4, about 4.76. Value and slope both
    // match at the knee.
    if (c < 1e-6)
        m_dMultiplier = 1;
    else if (m_dBaseMultiplier < 1)
        m_dMultiplier = std::pow(m_dBaseMultiplier, c);
    else if (c <= m_dKnee)
        m_dMultiplier = 1 + c * m_dUpSlope;
    else
        m_dMultiplier = std::tanh(c * m_dUpSlope - m_dKneeOffset) + (m_dMaxMultiplier - 1);
}

void CNetworkNeuromodSynapse::ToText(QString& text) const
{
    AppendDescriptionLine(text, "Name");
    text += FormatC("Base multiplier\t%lf\n", m_dBaseMultiplier);
    // The maximum has no effect on a base below 1, so it is reported only above 1.
    if (m_dBaseMultiplier > 1)
        text += FormatC("Maximum multiplier\t%lf\n", m_dMaxMultiplier);
    if (m_bDoubleExp)
        text += FormatC("Shape\tDouble exponential\nDecay rate\t%lf\nFractional rise rate\t%lf\n", m_dDecayTau,
                        m_dRiseFraction);
    else
        text += FormatC("Shape\tSingle exponential\nDecay rate\t%lf\n", m_dDecayTau);
    const std::pair<const char*, const QString*> blocks[] = {
        {"Voltage-dependent channel target(s)\n\t", &m_strChannelTargets},
        {"Spiking synapse channel target(s)\n\t", &m_strSpikingTargets},
        {"Non-spiking synapse channel target(s)\n\t", &m_strNonSpikingTargets},
        {"Electrical synapse channel target(s)\n\t", &m_strElectricalTargets},
    };
    for (const auto& [label, list] : blocks)
        if (!list->isEmpty())
            text += QString::fromLatin1(label) + *list + QLatin1Char('\n');
}

void CNetworkNeuromodSynapse::WriteTableRow(QString& row) const
{
    // Assigns rather than appends, so earlier content of the row is lost. All eleven columns are
    // written whatever the settings, which keeps rows aligned, and an empty target list becomes
    // "_".
    row = DescriptionColumn() + QLatin1Char('\t') + ColourColumn();
    row += FormatC("\t%lf\t%lf\t%d\t", m_dBaseMultiplier, m_dMaxMultiplier, m_bDoubleExp);
    row += FormatC("%lf\t%lf\t", m_dDecayTau, m_dRiseFraction);
    row += ListColumn(m_strChannelTargets) + QLatin1Char('\t') + ListColumn(m_strSpikingTargets) + QLatin1Char('\t') +
           ListColumn(m_strNonSpikingTargets) + QLatin1Char('\t') + ListColumn(m_strElectricalTargets) +
           QLatin1Char('\n');
}
