/*
 * Holds the parameters of one spiking synapse type and carries them between the archive, the text
 * outputs and the run. One table of rows, indexed by the Spin enum, drives the defaults, the
 * loading limits and the stored spin records, so its order is part of the archive layout. Loading
 * reads the values, clamps them, turns the linear dependency of older layouts into a user equation
 * and last compiles it. A run calls PrepareEquation and ExpDecay first, then
 * ApplyVoltageDependence, which hands v and g to the parser through two members of the object.
 */
#include "models/network/core/SpikingSynapse.h"

#include "membrane/UserEquations.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/ArchiveLists.h"
#include "platform/CFormat.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

IMPLEMENT_SERIAL(CNetworkSpikingSynapse, CNetworkSynapse, 1)

namespace {
constexpr auto kSpikingMarker = StoredText("Network Spiking Synapse");
using S = CNetworkSpikingSynapse;
// Names element R of m_spin at compile time, so that a row's value and its spin record are paired
// by the same enum entry.
template <int R> constexpr FieldRef<S, CNumericSpinProps> kSpikingSpin = ElementOf<&S::m_spin, R>;

// In the order of the spin records.
constexpr ParamRow<S> kSpikingRows[S::SpinCount] = {
    {.name = "reversal potential",
     .value = FieldOf<&S::m_dEquilibrium>,
     .record = kSpikingSpin<S::SpinEquilibrium>,
     .step = 1,
     .minimum = -500,
     .maximum = 500},
    {.name = "maximum conductance",
     .value = FieldOf<&S::m_dMaxG>,
     .record = kSpikingSpin<S::SpinMaxG>,
     .step = 0.1,
     .minimum = 0,
     .maximum = 100},
    {.name = "decay time constant",
     .value = FieldOf<&S::m_dDecayTau>,
     .record = kSpikingSpin<S::SpinDecayTau>,
     .step = 1,
     .minimum = 0.1,
     .maximum = 1000},
    {.name = "fractional rise",
     .value = FieldOf<&S::m_dRiseFraction>,
     .record = kSpikingSpin<S::SpinRiseFraction>,
     .step = 0.01,
     .minimum = 0.001,
     .maximum = 0.999},
    {.name = "relative facilitation",
     .value = FieldOf<&S::m_dRelFacil>,
     .record = kSpikingSpin<S::SpinRelFacil>,
     .step = 0.1,
     .minimum = 0,
     .maximum = 10},
    {.name = "facilitation decay time constant",
     .value = FieldOf<&S::m_dFacilTau>,
     .record = kSpikingSpin<S::SpinFacilTau>,
     .step = 1,
     .minimum = 0.1,
     .maximum = 1000},
    {.name = "unblock multiplier",
     .value = FieldOf<&S::m_dLegacyMultiplier>,
     .record = kSpikingSpin<S::SpinLegacyMultiplier>,
     .step = 1,
     .minimum = 1,
     .maximum = 1000},
    {.name = "saturation potential",
     .value = FieldOf<&S::m_dSaturation>,
     .record = kSpikingSpin<S::SpinSaturation>,
     .step = 1,
     .minimum = -500,
     .maximum = 500},
    {.name = "threshold potential",
     .value = FieldOf<&S::m_dThreshold>,
     .record = kSpikingSpin<S::SpinThreshold>,
     .step = 1,
     .minimum = -500,
     .maximum = 500},
    {.name = "maximum augmented relative conductance",
     .value = FieldOf<&S::m_dMaxAug>,
     .record = kSpikingSpin<S::SpinMaxAug>,
     .step = 1,
     .minimum = 1,
     .maximum = 100},
    {.name = "learning increment",
     .value = FieldOf<&S::m_dLearnInc>,
     .record = kSpikingSpin<S::SpinLearnInc>,
     .step = 0.1,
     .minimum = 0.01,
     .maximum = 1000},
    {.name = "learning window",
     .value = FieldOf<&S::m_dLearnWindow>,
     .record = kSpikingSpin<S::SpinLearnWindow>,
     .step = 1,
     .minimum = 1,
     .maximum = 1000},
    {.name = "forgetting window",
     .value = FieldOf<&S::m_dForgetWindow>,
     .record = kSpikingSpin<S::SpinForgetWindow>,
     .step = 10,
     .minimum = 0,
     .maximum = 1e7},
    {.name = "augmentation factor",
     .value = FieldOf<&S::m_dAugFactor>,
     .record = kSpikingSpin<S::SpinAugFactor>,
     .step = 1,
     .minimum = 1,
     .maximum = 1000},
    {.name = "sigmoid mid point",
     .value = FieldOf<&S::m_dMidPoint>,
     .record = kSpikingSpin<S::SpinMidPoint>,
     .step = 1,
     .minimum = -500,
     .maximum = 500},
    {.name = "sigmoid inverse slope",
     .value = FieldOf<&S::m_dInvSlope>,
     .record = kSpikingSpin<S::SpinInvSlope>,
     .step = 1,
     .minimum = DBL_MIN,
     .maximum = 500},
    {.name = "Na fraction",
     .value = FieldOf<&S::m_dFracNa>,
     .record = kSpikingSpin<S::SpinFracNa>,
     .step = 0.1,
     .minimum = 0,
     .maximum = 1,
     .format = "%.2lf"},
    {.name = "Ca fraction",
     .value = FieldOf<&S::m_dFracCa>,
     .record = kSpikingSpin<S::SpinFracCa>,
     .step = 0.1,
     .minimum = 0,
     .maximum = 1,
     .format = "%.2lf"},
};

// The archive code cuts this table by Spin index: first(SpinMidPoint) is rows 0 to 13, and two
// rows from SpinMidPoint are 14 and 15. A row out of the enum's order would therefore store its
// record in the wrong group. The slope's minimum is DBL_MIN, which lets in tiny positive values
// but not zero.
const std::span<const ParamRow<S>> kSpikingTable(kSpikingRows);

// Named as the type dialog names them.
constexpr const char* kDoubleExpSwitch = "double exponential switch";
constexpr const char* kVoltDepSwitch = "voltage dependent switch";
constexpr const char* kHebbianSwitch = "Hebbian switch";
constexpr const char* kForgetSwitch = "allow forgetting switch";
} // namespace

std::span<const ParamRow<S>> CNetworkSpikingSynapse::ParamTable()
{
    return kSpikingTable;
}

CNetworkSpikingSynapse::CNetworkSpikingSynapse()
{
    SetSpinDefaults(kSpikingTable, *this);
}

// Delegates to the default constructor so that the parser is tied to this object's own equation
// and variables; CopyFrom then brings over the values alone.
CNetworkSpikingSynapse::CNetworkSpikingSynapse(const CNetworkSpikingSynapse& other) : CNetworkSpikingSynapse()
{
    CopyFrom(other);
}

CNetworkSpikingSynapse& CNetworkSpikingSynapse::operator=(const CNetworkSpikingSynapse& other)
{
    CopyFrom(other);
    return *this;
}

void CNetworkSpikingSynapse::CopyFrom(const CNetworkSpikingSynapse& other)
{
    if (&other == this)
        return;
    // The assignment of the whole parameter struct below overwrites this field, so it is saved
    // first and put back afterwards.
    const double legacy = m_dLegacyMultiplier; // a copy never takes it
    static_cast<CNetworkSynapse&>(*this) = other;
    // Takes every field of the struct at once, so a parameter added there is copied with no change
    // here. The run-time values lie outside the struct and stay as they are.
    static_cast<SpikingSynapseParams&>(*this) = other;
    m_dLegacyMultiplier = legacy;
    std::copy(std::begin(other.m_spin), std::end(other.m_spin), std::begin(m_spin));
    // The parser is not copied, because it holds the addresses of its own object's v and g. It has
    // to be compiled again from the equation just taken over.
    CompileVoltDepEquation();
}

void CNetworkSpikingSynapse::CompileVoltDepEquation()
{
    m_parser.Compile(m_strEquation);
}

void CNetworkSpikingSynapse::Serialize(CArchive& ar)
{
    // A negative version on loading selects the oldest layout, which SerializeLegacy reads; from 0
    // upwards ReadFields decides by the number which groups are present.
    const std::int32_t version = SerializeHeader(ar, {kSpikingMarker.data(), kSpikingMarker.size()}, kVersion,
                                                 "CNetworkSpikingSynapse::Serialize");
    if (ar.IsStoring())
        WriteFields(ar);
    else if (version < 0)
        SerializeLegacy(ar);
    else
        ReadFields(ar, version);
}

// The order of the fields is the file format and must match ReadFields item for item. A change
// here needs a new kVersion and a branch for it in the reader.
void CNetworkSpikingSynapse::WriteFields(CArchive& ar)
{
    ar << m_dEquilibrium << m_dMaxG;
    ar.WriteSwitch(m_bDoubleExp);
    ar << m_dDecayTau << m_dRiseFraction << m_dRelFacil << m_dFacilTau;
    ar.WriteSwitch(m_bVoltDep);
    // The 0.0 fills the place that ReadFields takes into m_dLegacyMultiplier; dropping it would
    // shift every later value. Saturation goes before threshold here, the reverse of the text
    // table.
    ar << 0.0 << m_dSaturation << m_dThreshold << m_nDepFunction << m_strEquation;
    ar.WriteSwitch(m_bHebbian);
    ar << m_dMaxAug << m_dLearnInc << m_dLearnWindow;
    ar.WriteSwitch(m_bAllowForget);
    ar << m_dForgetWindow << m_dAugFactor;
    // Fourteen spin records follow their values as one block, while the two later pairs each come
    // with their own records, in the same sequence as the version checks of ReadFields.
    ExchangeRecords(ar, kSpikingTable.first(SpinMidPoint), *this);
    ar << m_dMidPoint << m_dInvSlope;
    ExchangeRecords(ar, kSpikingTable.subspan(SpinMidPoint, 2), *this);
    ar << m_dFracNa << m_dFracCa;
    ExchangeRecords(ar, kSpikingTable.subspan(SpinFracNa, 2), *this);
}

namespace {
// Every value but the legacy multiplier, which only an older archive's conversion reads.
void ClampLoaded(S& s)
{
    // Rows 0 to 5, then 7 to 17. Row 6 has a minimum of 1, but a current archive holds 0 there.
    ClampLoadedValues(kSpikingTable.first(S::SpinLegacyMultiplier), s);
    ClampLoadedValues(kSpikingTable.subspan(S::SpinLegacyMultiplier + 1), s);
}
} // namespace

void CNetworkSpikingSynapse::ReadFields(CArchive& ar, std::int32_t version)
{
    ar >> m_dEquilibrium >> m_dMaxG;
    ReadSwitch(ar, m_bDoubleExp, kDoubleExpSwitch);
    ar >> m_dDecayTau >> m_dRiseFraction >> m_dRelFacil >> m_dFacilTau;
    ReadSwitch(ar, m_bVoltDep, kVoltDepSwitch);
    ar >> m_dLegacyMultiplier >> m_dSaturation >> m_dThreshold >> m_nDepFunction >> m_strEquation;
    ReadSwitch(ar, m_bHebbian, kHebbianSwitch);
    ar >> m_dMaxAug >> m_dLearnInc >> m_dLearnWindow;
    ReadSwitch(ar, m_bAllowForget, kForgetSwitch);
    ar >> m_dForgetWindow >> m_dAugFactor;
    // A version 0 archive has no spin records, so those already in the object stay. Version 1 adds
    // the first fourteen, and version 2 the mid point, slope and fractions.
    if (version >= 1)
        ExchangeRecords(ar, kSpikingTable.first(SpinMidPoint), *this);
    if (version >= 2) {
        ar >> m_dMidPoint >> m_dInvSlope;
        ExchangeRecords(ar, kSpikingTable.subspan(SpinMidPoint, 2), *this);
        ar >> m_dFracNa >> m_dFracCa;
        ExchangeRecords(ar, kSpikingTable.subspan(SpinFracNa, 2), *this);
    }
    // Has to come before the conversion, which writes the threshold, saturation and their
    // difference into the equation as numbers.
    ClampLoaded(*this);
    // Function 0 meant something else before version 2: the conductance rose from g to g times the
    // multiplier, where now it rises from 0 to g. It is therefore rewritten as an equation; with
    // any other code the equation read from the archive is kept, and both end as function 2.
    if (version < 2) {
        if (m_nDepFunction == 0)
            ConvertLinearToEquation();
        m_nDepFunction = 2;
    }
    CompileVoltDepEquation();
}

// The oldest layout has no shape switch, rise fraction, sigmoid values, ion fractions or spin
// records, so these members keep what they held before the call.
void CNetworkSpikingSynapse::SerializeLegacy(CArchive& ar)
{
    double augmented = 0;
    ar >> m_dEquilibrium >> m_dMaxG >> m_dDecayTau >> m_dRelFacil >> m_dFacilTau;
    ReadSwitch(ar, m_bVoltDep, kVoltDepSwitch);
    ar >> m_dLegacyMultiplier >> m_dSaturation >> m_dThreshold;
    ReadSwitch(ar, m_bHebbian, kHebbianSwitch);
    ar >> augmented >> m_dLearnInc >> m_dLearnWindow;
    ReadSwitch(ar, m_bAllowForget, kForgetSwitch);
    ar >> m_dForgetWindow >> m_dAugFactor;
    // This layout holds the ceiling multiplied by the learning increment: 2 with an increment of
    // 0.1 gives a relative ceiling of 20. The increment must already have been read.
    m_dMaxAug = augmented / m_dLearnInc; // out of range, clamped below
    ClampLoaded(*this);
    ConvertLinearToEquation();
    m_nDepFunction = 2;
    CompileVoltDepEquation();
}

void CNetworkSpikingSynapse::ConvertLinearToEquation()
{
    // With threshold -65, saturation -30 and multiplier 5, g is unchanged below -65 and 5g from
    // -30 up. At -47.5, half way, it is g + 4g * 17.5 / 35 = 3g. The %g format keeps six
    // significant digits of each number.
    m_strEquation =
        FormatC("v < %g? g : (v >= %g ? g * %g : g +  (g * %g - g) * (v - %g)/%g)", m_dThreshold, m_dSaturation,
                m_dLegacyMultiplier, m_dLegacyMultiplier, m_dThreshold, m_dSaturation - m_dThreshold);
}

void CNetworkSpikingSynapse::PrepareEquation()
{
    // Only function 2 evaluates the parser, so the built-in functions need no preparation.
    if (m_nDepFunction == 2)
        m_parser.Prepare();
}

// Changes g in place and does not look at m_bVoltDep; whether the type is voltage dependent at all
// is for the caller to test.
void CNetworkSpikingSynapse::ApplyVoltageDependence(double& g, double v)
{
    switch (m_nDepFunction) {
    case 0:
        // Zero below the threshold, a ramp up to the saturation, and g untouched from there on.
        // The ramp is reached only when threshold <= v < saturation, so the span passed to
        // RampFraction is above zero; at -47.5 with the default limits it gets 17.5 and 35.
        if (v < m_dThreshold)
            g = 0;
        else if (v < m_dSaturation)
            g *= RampFraction(v - m_dThreshold, m_dSaturation - m_dThreshold);
        break;
    case 1:
        g *= Sigmoid(v, m_dMidPoint, m_dInvSlope);
        break;
    case 2:
        // The parser reads both variables through pointers to these members, so they must be set
        // before Eval. As they belong to the object, two evaluations on the same type must not
        // overlap.
        m_dVarV = v;
        m_dVarG = g;
        g = m_parser.Eval();
        break;
    default:
        break;
    }
}

void CNetworkSpikingSynapse::ExpDecay(double dt)
{
    // The factor for one step of length dt, so it must be worked out again whenever dt or the time
    // constant changes: dt 0.1 with 100 ms gives about 0.999.
    m_dFacilDecay = std::exp(-dt / m_dFacilTau);
    // The larger of two increments is added to 1. With a relative facilitation of 1.5 and 100 ms
    // these are 0.5 and 0.5 * 100 / 15 = 3.33, giving 4.33; with 10 ms the first wins and the
    // scale is 1.5. The result is never less than m_dRelFacil.
    m_dFacilScale = 1 + std::max(m_dRelFacil - 1, (m_dRelFacil - 1) * m_dFacilTau / 15);
}

void CNetworkSpikingSynapse::DescribeAsText(QString& text) const
{
    AppendDescriptionLine(text);
    text += FormatC("Equilibrium potential\t%lf\nMaximum conductance\t%lf\n", m_dEquilibrium, m_dMaxG);
    if (m_bDoubleExp)
        text += FormatC("Shape\tDouble exponential\nDecay rate\t%lf\nFractional rise rate\t%lf\n", m_dDecayTau,
                        m_dRiseFraction);
    else
        text += FormatC("Shape\tSingle exponential\nDecay rate\t%lf\n", m_dDecayTau);
    text += FormatC("Relative facilitation\t%lf\nFacilitation decay rate\t%lf\n", m_dRelFacil, m_dFacilTau);
    if (m_bVoltDep)
        AppendVoltDepLines(text, m_nDepFunction, m_dThreshold, m_dSaturation, m_dMidPoint, m_dInvSlope, m_strEquation);
    // The forgetting values are listed only inside the Hebbian part, so a type that is not Hebbian
    // shows neither group, whatever m_bAllowForget holds.
    if (m_bHebbian) {
        text += FormatC("Hebbian\ttrue\nMaximum augmented relative conductance\t%lf\nLearning increment\t%lf\n"
                        "Learning window\t%lf\n",
                        m_dMaxAug, m_dLearnInc, m_dLearnWindow);
        if (m_bAllowForget)
            text += FormatC("Allow forgetting\ttrue\nForgetting window\t%lf\nAugmentation factor\t%lf\n",
                            m_dForgetWindow, m_dAugFactor);
    }
    AppendFractionLines(text, m_dFracCa, m_dFracNa);
}

void CNetworkSpikingSynapse::WriteTableRow(QString& row) const
{
    // The columns must keep the order of the spiking header and of the spiking ReadRow in the
    // table text code, which finds them by position alone. %lf writes six decimals, so finer
    // digits are lost on the way through text.
    row = DescriptionColumn() + QLatin1Char('\t') + ColourColumn();
    row += FormatC("\t%lf\t%lf\t%d\t", m_dEquilibrium, m_dMaxG, m_bDoubleExp);
    row += FormatC("%lf\t%lf\t%lf\t%lf\t", m_dDecayTau, m_dRiseFraction, m_dRelFacil, m_dFacilTau);
    row += FormatC("%d\t%d\t%lf\t%lf\t%lf\t%lf\t", m_bVoltDep, m_nDepFunction, m_dThreshold, m_dSaturation, m_dMidPoint,
                   m_dInvSlope);
    row += m_strEquation + QLatin1Char('\t');
    row += FormatC("%d\t%lf\t%lf\t%lf\t%d\t%lf\t%lf\t", m_bHebbian, m_dMaxAug, m_dLearnInc, m_dLearnWindow,
                   m_bAllowForget, m_dForgetWindow, m_dAugFactor);
    row += FormatC("%lf\t%lf\n", m_dFracNa, m_dFracCa);
}
