#include "models/network/core/ElectricalSynapse.h"

#include "membrane/UserEquations.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/ArchiveLists.h"
#include "platform/CFormat.h"

#include <algorithm>
#include <cfloat>

IMPLEMENT_SERIAL(CNetworkElectricalSynapse, CNetworkSynapse, 1)

namespace {
constexpr auto kElectricalMarker = StoredText("Network Electrical Synapse");
using E = CNetworkElectricalSynapse;
template <int R> constexpr FieldRef<E, CNumericSpinProps> kElectricalSpin = ElementOf<&E::m_spin, R>;

// The couplings' records and limits are in nS.
constexpr ParamRow<E> kElectricalRows[E::SpinCount] = {
    {.name = "low coupling",
     .value = FieldOf<&E::m_dLowCoupling>,
     .record = kElectricalSpin<E::SpinLow>,
     .step = 1,
     .minimum = 0,
     .maximum = 10000,
     .scale = 1000},
    {.name = "normal coupling",
     .value = FieldOf<&E::m_dNormalCoupling>,
     .record = kElectricalSpin<E::SpinNormal>,
     .step = 1,
     .minimum = 0,
     .maximum = 10000,
     .scale = 1000},
    {.name = "turn-on threshold",
     .value = FieldOf<&E::m_dTurnOnThreshold>,
     .record = kElectricalSpin<E::SpinThreshold>,
     .step = 1,
     .minimum = -500,
     .maximum = 500},
    {.name = "turn-on saturation",
     .value = FieldOf<&E::m_dTurnOnSaturation>,
     .record = kElectricalSpin<E::SpinSaturation>,
     .step = 1,
     .minimum = -500,
     .maximum = 500},
    {.name = "sigmoid mid point",
     .value = FieldOf<&E::m_dMidPoint>,
     .record = kElectricalSpin<E::SpinMidPoint>,
     .step = 1,
     .minimum = -500,
     .maximum = 500},
    {.name = "sigmoid slope",
     .value = FieldOf<&E::m_dSlope>,
     .record = kElectricalSpin<E::SpinSlope>,
     .step = 1,
     .minimum = DBL_MIN,
     .maximum = 500},
};

const std::span<const ParamRow<E>> kElectricalTable(kElectricalRows);
} // namespace

std::span<const ParamRow<E>> CNetworkElectricalSynapse::ParamTable()
{
    return kElectricalTable;
}

CNetworkElectricalSynapse::CNetworkElectricalSynapse()
{
    SetSpinDefaults(kElectricalTable, *this);
}

CNetworkElectricalSynapse::CNetworkElectricalSynapse(const CNetworkElectricalSynapse& other)
    : CNetworkElectricalSynapse()
{
    *this = other;
}

CNetworkElectricalSynapse& CNetworkElectricalSynapse::operator=(const CNetworkElectricalSynapse& other)
{
    if (&other == this)
        return *this;
    static_cast<CNetworkSynapse&>(*this) = other;
    static_cast<ElectricalSynapseParams&>(*this) = other;
    std::copy(std::begin(other.m_spin), std::end(other.m_spin), std::begin(m_spin));
    CompileEquation();
    return *this;
}

void CNetworkElectricalSynapse::CompileEquation()
{
    m_parser.Compile(m_strEquation);
}

void CNetworkElectricalSynapse::Serialize(CArchive& ar)
{
    const std::int32_t version = SerializeHeader(ar, {kElectricalMarker.data(), kElectricalMarker.size()}, kVersion,
                                                 "CNetworkElectricalSynapse::Serialize");
    if (ar.IsLoading()) {
        if (version < 0)
            SerializeLegacy(ar);
        else
            ReadFields(ar, version);
        return;
    }
    ar.WriteSwitch(m_bRectifying);
    ar << m_dLowCoupling << m_dNormalCoupling << m_dTurnOnThreshold << m_dTurnOnSaturation << m_nTransferFunction
       << m_strEquation;
    ExchangeRecords(ar, kElectricalTable.first(SpinMidPoint), *this);
    ar << m_dMidPoint << m_dSlope;
    ExchangeRecords(ar, kElectricalTable.subspan(SpinMidPoint), *this);
}

void CNetworkElectricalSynapse::ReadFields(CArchive& ar, std::int32_t version)
{
    ReadSwitch(ar, m_bRectifying, "rectifying switch");
    ar >> m_dLowCoupling >> m_dNormalCoupling >> m_dTurnOnThreshold >> m_dTurnOnSaturation >> m_nTransferFunction >>
        m_strEquation;
    if (version >= 1)
        ExchangeRecords(ar, kElectricalTable.first(SpinMidPoint), *this);
    if (version >= 2) {
        ar >> m_dMidPoint >> m_dSlope;
        ExchangeRecords(ar, kElectricalTable.subspan(SpinMidPoint), *this);
    }
    ClampLoadedValues(kElectricalTable, *this);
    if (version < 2 && m_nTransferFunction == 1)
        m_nTransferFunction = 2;
    CompileEquation();
}

void CNetworkElectricalSynapse::SerializeLegacy(CArchive& ar)
{
    ar >> m_dLowCoupling >> m_dNormalCoupling >> m_dTurnOnThreshold >> m_dTurnOnSaturation;
    ClampLoadedValues(kElectricalTable, *this);
}

void CNetworkElectricalSynapse::PrepareEquation()
{
    if (m_bRectifying && m_nTransferFunction == 2)
        m_parser.Prepare();
}

double CNetworkElectricalSynapse::GetCoupling(double v)
{
    if (!m_bRectifying)
        return m_dNormalCoupling;
    if (m_nTransferFunction == 2) {
        m_dVarV = v;
        m_dVarG = m_dNormalCoupling * 1000;
        return m_parser.Eval() / 1000;
    }
    const double span = m_dNormalCoupling - m_dLowCoupling;
    if (m_nTransferFunction == 1)
        return m_dLowCoupling + span * Sigmoid(v, m_dMidPoint, m_dSlope);
    if (v < m_dTurnOnThreshold)
        return m_dLowCoupling;
    if (v > m_dTurnOnSaturation)
        return m_dNormalCoupling;
    return m_dLowCoupling + span * RampFraction(v - m_dTurnOnThreshold, m_dTurnOnSaturation - m_dTurnOnThreshold);
}

void CNetworkElectricalSynapse::ToText(QString& text) const
{
    AppendDescriptionLine(text);
    text += FormatC("Normal coupling\t%lf\n", m_dNormalCoupling * 1000);
    if (!m_bRectifying)
        return;
    text += QStringLiteral("Rectify\ttrue\n");
    if (m_nTransferFunction == 0)
        text += FormatC("Transfer function\tLinear\nLow coupling\t%lf\nTurn-on level\t%lf\nSaturate level\t%lf\n",
                        m_dLowCoupling * 1000, m_dTurnOnThreshold, m_dTurnOnSaturation);
    else if (m_nTransferFunction == 1)
        text += FormatC("Transfer function\tSigmoid\nLow coupling\t%lf\nMid point level\t%lf\nInverse slope\t%lf\n",
                        m_dLowCoupling * 1000, m_dMidPoint, m_dSlope);
    else
        text += QStringLiteral("Transfer function\tUser equation\nEquation\t") + m_strEquation + QLatin1Char('\n');
}
