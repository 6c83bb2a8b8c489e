/*
 * Computes the pre- and post-synaptic factors of a graded synapse and stores, copies and reports
 * its settings. Each factor is a linear ramp, a sigmoid or a user equation, chosen by a function
 * code, and the pre-synaptic one can follow voltage or calcium. The equation texts are parameters,
 * while the parsers that evaluate them belong to each object, so copying and versioned loading
 * compile them again once the texts are in place. PrepareEquations builds the parsers in use ahead
 * of a run. The parameter table supplies defaults, limits and the spin records, which the archive
 * code takes out in slices.
 */
#include "models/network/core/NonSpikingSynapse.h"

#include "membrane/UserEquations.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/ArchiveLists.h"
#include "platform/CFormat.h"

#include <algorithm>
#include <cfloat>

IMPLEMENT_SERIAL(CNetworkNonSpikingSynapse, CNetworkSynapse, 1)

namespace {
constexpr auto kNonSpikingMarker = StoredText("Network Non-Spiking Synapses");
using N = CNetworkNonSpikingSynapse;
template <int R> constexpr FieldRef<N, CNumericSpinProps> kNonSpikingSpin = ElementOf<&N::m_spin, R>;

constexpr ParamRow<N> Row(const char* name, FieldRef<N, double> value, FieldRef<N, CNumericSpinProps> record,
                          double step, double minimum, double maximum, const char* format = "%lg")
{
    return {.name = name,
            .value = value,
            .record = record,
            .step = step,
            .minimum = minimum,
            .maximum = maximum,
            .format = format};
}

// In the order of the spin records.
constexpr ParamRow<N> kNonSpikingRows[N::SpinCount] = {
    Row("reversal potential", FieldOf<&N::m_dEquilibrium>, kNonSpikingSpin<N::SpinEquilibrium>, 1, -500, 500),
    Row("maximum conductance", FieldOf<&N::m_dMaxG>, kNonSpikingSpin<N::SpinMaxG>, 0.1, 0, 1000),
    Row("pre-synaptic saturation", FieldOf<&N::m_dPreSaturation>, kNonSpikingSpin<N::SpinPreSaturation>, 1, -500, 500),
    Row("pre-synaptic threshold", FieldOf<&N::m_dPreThreshold>, kNonSpikingSpin<N::SpinPreThreshold>, 1, -500, 500),
    Row("clearance time", FieldOf<&N::m_dClearance>, kNonSpikingSpin<N::SpinClearance>, 1, 0, 10000),
    Row("maximum release", FieldOf<&N::m_dMaxRelease>, kNonSpikingSpin<N::SpinMaxRelease>, 0.1, 0, 10000),
    Row("pre-synaptic mid point", FieldOf<&N::m_dPreMid>, kNonSpikingSpin<N::SpinPreMid>, 1, -500, 500),
    Row("pre-synaptic inverse slope", FieldOf<&N::m_dPreInvSlope>, kNonSpikingSpin<N::SpinPreInvSlope>, 1, 0, 500),
    Row("post-synaptic threshold", FieldOf<&N::m_dPostThreshold>, kNonSpikingSpin<N::SpinPostThreshold>, 1, -500, 500),
    Row("post-synaptic saturation", FieldOf<&N::m_dPostSaturation>, kNonSpikingSpin<N::SpinPostSaturation>, 1, -500,
        500),
    Row("post-synaptic mid point", FieldOf<&N::m_dPostMid>, kNonSpikingSpin<N::SpinPostMid>, 1, -500, 500),
    Row("post-synaptic inverse slope", FieldOf<&N::m_dPostInvSlope>, kNonSpikingSpin<N::SpinPostInvSlope>, 1, DBL_MIN,
        500),
    Row("Na fraction", FieldOf<&N::m_dFracNa>, kNonSpikingSpin<N::SpinFracNa>, 0.1, 0, 1, "%.2lf"),
    Row("Ca fraction", FieldOf<&N::m_dFracCa>, kNonSpikingSpin<N::SpinFracCa>, 0.1, 0, 1, "%.2lf"),
    Row("Ca threshold", FieldOf<&N::m_dCaThreshold>, kNonSpikingSpin<N::SpinCaThreshold>, 1, 0, 10000),
    Row("Ca saturation", FieldOf<&N::m_dCaSaturation>, kNonSpikingSpin<N::SpinCaSaturation>, 1, 0, 10000),
    Row("Ca mid point", FieldOf<&N::m_dCaMid>, kNonSpikingSpin<N::SpinCaMid>, 1, 1, 10000),
    Row("Ca inverse slope", FieldOf<&N::m_dCaInvSlope>, kNonSpikingSpin<N::SpinCaInvSlope>, 1, 0, 1000),
    Row("binding slope", FieldOf<&N::m_dBindingSlope>, kNonSpikingSpin<N::SpinBindingSlope>, 0.1, 0, 1000, "%.2lf"),
};

// The archive code cuts this table into slices by spin index, such as two rows from SpinPreMid.
// Rows and indices must therefore stay in step, and moving a row changes which records a slice
// reads or writes.
const std::span<const ParamRow<N>> kNonSpikingTable(kNonSpikingRows);

// The linear transfer: 0 at or below the threshold, g at or above the saturation.
double Ramp(double x, double threshold, double saturation)
{
    // With a threshold of -50 and a saturation of -20, an x of -35 gives 15 / 30 = 0.5. The
    // threshold is tested first, so when the saturation is equal to it or lower the ramp becomes a
    // step: 0 up to the threshold and 1 above it.
    if (x <= threshold)
        return 0;
    if (x >= saturation)
        return 1;
    return RampFraction(x - threshold, saturation - threshold);
}
} // namespace

std::span<const ParamRow<N>> CNetworkNonSpikingSynapse::ParamTable()
{
    return kNonSpikingTable;
}

CNetworkNonSpikingSynapse::CNetworkNonSpikingSynapse()
{
    SetSpinDefaults(kNonSpikingTable, *this);
}

// Starts from the default constructor because a CSynapseParser cannot be copied and holds pointers
// into its owner. The new object gets parsers of its own, and CopyFrom hands them only the
// equation texts.
CNetworkNonSpikingSynapse::CNetworkNonSpikingSynapse(const CNetworkNonSpikingSynapse& other)
    : CNetworkNonSpikingSynapse()
{
    CopyFrom(other);
}

CNetworkNonSpikingSynapse& CNetworkNonSpikingSynapse::operator=(const CNetworkNonSpikingSynapse& other)
{
    CopyFrom(other);
    return *this;
}

void CNetworkNonSpikingSynapse::CopyFrom(const CNetworkNonSpikingSynapse& other)
{
    // Assigning an object to itself would only compile both equations again.
    if (&other == this)
        return;
    static_cast<CNetworkSynapse&>(*this) = other;
    static_cast<NonSpikingSynapseParams&>(*this) = other;
    std::copy(std::begin(other.m_spin), std::end(other.m_spin), std::begin(m_spin));
    // The parsers take their text from the parameters just assigned, so compiling has to follow
    // the assignment.
    CompileTransferEquation();
    CompileVoltDepEquation();
}

// Needed after each change to the equation text, since evaluation uses the compiled form. After a
// rejected text the member and the parser differ: the member holds the new text, the parser its
// earlier expression.
void CNetworkNonSpikingSynapse::CompileTransferEquation()
{
    m_transferParser.Compile(m_strTransferEqn);
}

void CNetworkNonSpikingSynapse::CompileVoltDepEquation()
{
    m_voltDepParser.Compile(m_strVoltDepEqn);
}

void CNetworkNonSpikingSynapse::Serialize(CArchive& ar)
{
    const std::int32_t version = SerializeHeader(ar, {kNonSpikingMarker.data(), kNonSpikingMarker.size()}, kVersion,
                                                 "CNetworkNonSpikingSynapse::Serialize");
    // When loading, a negative version marks the older layout without a version number. Any other
    // version tells ReadFields which groups of fields the archive holds.
    if (ar.IsStoring())
        WriteFields(ar);
    else if (version < 0)
        SerializeLegacy(ar);
    else
        ReadFields(ar, version);
}

// Each group of values is followed by the spin records of the same parameters. ReadFields must
// follow this order exactly, and a new field belongs at the end, under a higher version, so that
// existing archives still read.
void CNetworkNonSpikingSynapse::WriteFields(CArchive& ar)
{
    ar << m_dEquilibrium << m_dMaxG << m_dPreThreshold << m_dPreSaturation << m_nTransferFunction << m_strTransferEqn;
    // SpinClearance serves as a count here: the rows before it are the reversal potential, the
    // maximum conductance and the pre-synaptic saturation and threshold. The values above are
    // written with the threshold before the saturation, while their records follow the table, with
    // the saturation first.
    ExchangeRecords(ar, kNonSpikingTable.first(SpinClearance), *this);
    ar << m_nModelType << m_dClearance;
    ExchangeRecords(ar, kNonSpikingTable.subspan(SpinClearance, 1), *this);
    ar << m_dMaxRelease;
    ExchangeRecords(ar, kNonSpikingTable.subspan(SpinMaxRelease, 1), *this);
    ar << m_dPreMid << m_dPreInvSlope;
    ExchangeRecords(ar, kNonSpikingTable.subspan(SpinPreMid, 2), *this);
    ar.WriteSwitch(m_bVoltDep);
    ar << m_nPostFunction << m_dPostThreshold << m_dPostSaturation << m_dPostMid << m_dPostInvSlope << m_strVoltDepEqn;
    ExchangeRecords(ar, kNonSpikingTable.subspan(SpinPostThreshold, 4), *this);
    ar << m_dFracNa << m_dFracCa;
    ExchangeRecords(ar, kNonSpikingTable.subspan(SpinFracNa, 2), *this);
    ar << m_nDependency << m_dCaThreshold << m_dCaSaturation;
    ExchangeRecords(ar, kNonSpikingTable.subspan(SpinCaThreshold, 2), *this);
    ar << m_dCaMid << m_dCaInvSlope;
    ExchangeRecords(ar, kNonSpikingTable.subspan(SpinCaMid, 2), *this);
    ar << m_dBindingSlope;
    ExchangeRecords(ar, kNonSpikingTable.subspan(SpinBindingSlope, 1), *this);
}

// Version 0 holds only the first line of values. Version 1 adds their spin records, 2 the model
// type through to the ion fractions, 3 the calcium dependency and 4 the binding slope. A field
// that the archive lacks keeps the value the object already had, unless an upgrade step below sets
// it.
void CNetworkNonSpikingSynapse::ReadFields(CArchive& ar, std::int32_t version)
{
    ar >> m_dEquilibrium >> m_dMaxG >> m_dPreThreshold >> m_dPreSaturation >> m_nTransferFunction >> m_strTransferEqn;
    if (version >= 1)
        ExchangeRecords(ar, kNonSpikingTable.first(SpinClearance), *this);
    if (version >= 2) {
        ar >> m_nModelType >> m_dClearance;
        ExchangeRecords(ar, kNonSpikingTable.subspan(SpinClearance, 1), *this);
        ar >> m_dMaxRelease;
        ExchangeRecords(ar, kNonSpikingTable.subspan(SpinMaxRelease, 1), *this);
        ar >> m_dPreMid >> m_dPreInvSlope;
        ExchangeRecords(ar, kNonSpikingTable.subspan(SpinPreMid, 2), *this);
        ReadSwitch(ar, m_bVoltDep, "voltage dependent switch");
        ar >> m_nPostFunction >> m_dPostThreshold >> m_dPostSaturation >> m_dPostMid >> m_dPostInvSlope >>
            m_strVoltDepEqn;
        ExchangeRecords(ar, kNonSpikingTable.subspan(SpinPostThreshold, 4), *this);
        ar >> m_dFracNa >> m_dFracCa;
        ExchangeRecords(ar, kNonSpikingTable.subspan(SpinFracNa, 2), *this);
    }
    if (version >= 3) {
        ar >> m_nDependency >> m_dCaThreshold >> m_dCaSaturation;
        ExchangeRecords(ar, kNonSpikingTable.subspan(SpinCaThreshold, 2), *this);
        ar >> m_dCaMid >> m_dCaInvSlope;
        ExchangeRecords(ar, kNonSpikingTable.subspan(SpinCaMid, 2), *this);
    }
    if (version >= 4) {
        ar >> m_dBindingSlope;
        ExchangeRecords(ar, kNonSpikingTable.subspan(SpinBindingSlope, 1), *this);
    }
    // Limits are applied before the upgrade steps, so a binding slope derived below comes from a
    // conductance already within its range.
    ClampLoadedValues(kNonSpikingTable, *this);
    // In archives up to version 1 the code 1 becomes 2, the user equation, because 1 now selects
    // the sigmoid, whose mid point and slope are stored only from version 2 on.
    if (version <= 1 && m_nTransferFunction == 1)
        m_nTransferFunction = 2;
    // A multi-stage synapse from version 2 gets a maximum conductance of 100 whatever the archive
    // held. This has to come before the next step, which then makes its binding slope 50.
    if (version == 2 && m_nModelType == 1)
        m_dMaxG = 100;
    // The binding slope is stored only from version 4 on; older archives get half the maximum
    // conductance.
    if (version <= 3)
        m_dBindingSlope = m_dMaxG * 0.5;
    // Comes last, when both texts have been read. A text that does not compile shows its message
    // during the load.
    CompileTransferEquation();
    CompileVoltDepEquation();
}

// The older layout holds just these four values. It brings no equation text, so nothing needs
// compiling, and the remaining parameters keep what the object had.
void CNetworkNonSpikingSynapse::SerializeLegacy(CArchive& ar)
{
    ar >> m_dEquilibrium >> m_dMaxG >> m_dPreThreshold >> m_dPreSaturation;
    ClampLoadedValues(kNonSpikingTable, *this);
}

// Meant to be called before a run, so that the first evaluation does not have to build a parser.
// The ramp and the sigmoid use no parser, so only function code 2 needs one.
void CNetworkNonSpikingSynapse::PrepareEquations()
{
    if (m_nTransferFunction == 2)
        m_transferParser.Prepare();
    if (m_nPostFunction == 2)
        m_voltDepParser.Prepare();
}

double CNetworkNonSpikingSynapse::PreSynapticFactor(double v, double ca, double g)
{
    // The parser reads its variables through pointers, so they are set just before Eval. The
    // equation's result is returned as it is: g is one of its inputs and is not multiplied in
    // afterwards, and the dependency setting plays no part.
    if (m_nTransferFunction == 2) {
        m_dVarV = v;
        m_dVarCa = ca;
        m_dVarG = g;
        return m_transferParser.Eval();
    }
    // Any code other than 1 and 2 falls back to the ramp, and any dependency other than 0 uses
    // calcium with its own set of limits. With g at 0.5, a linear function from -50 to -20 and v
    // at -35, the result is 0.5 * 0.5 = 0.25.
    const bool sigmoid = m_nTransferFunction == 1;
    if (m_nDependency == 0)
        return g * (sigmoid ? Sigmoid(v, m_dPreMid, m_dPreInvSlope) : Ramp(v, m_dPreThreshold, m_dPreSaturation));
    return g * (sigmoid ? Sigmoid(ca, m_dCaMid, m_dCaInvSlope) : Ramp(ca, m_dCaThreshold, m_dCaSaturation));
}

double CNetworkNonSpikingSynapse::PostSynapticFactor(double v)
{
    // Gives a bare factor, without a conductance. The ramp and the sigmoid stay between 0 and 1,
    // while a user equation may return any value. An unknown code yields 0, unlike in
    // PreSynapticFactor, where it means the ramp. The voltage-dependence switch is not consulted
    // here, so that decision is the caller's.
    switch (m_nPostFunction) {
    case 0:
        return Ramp(v, m_dPostThreshold, m_dPostSaturation);
    case 1:
        return Sigmoid(v, m_dPostMid, m_dPostInvSlope);
    case 2:
        // This variable is shared with the transfer equation, so each evaluation sets it anew.
        m_dVarV = v;
        return m_voltDepParser.Eval();
    default:
        return 0;
    }
}

void CNetworkNonSpikingSynapse::AppendTransferLines(QString& text) const
{
    // The labels are the same for both dependencies; only the numbers switch between the voltage
    // and the calcium set, so the Dependency line written earlier tells which is meant.
    const bool onV = m_nDependency == 0;
    if (m_nTransferFunction == 0)
        text += FormatC("Transfer function\tLinear\nPre-synaptic threshold\t%lf\nPre-synaptic saturate\t%lf\n",
                        onV ? m_dPreThreshold : m_dCaThreshold, onV ? m_dPreSaturation : m_dCaSaturation);
    else if (m_nTransferFunction == 1)
        text += FormatC("Transfer function\tSigmoid\nPre-synaptic mid point\t%lf\nInverse slope\t%lf\n",
                        onV ? m_dPreMid : m_dCaMid, onV ? m_dPreInvSlope : m_dCaInvSlope);
    else
        text += QStringLiteral("Transfer function\tUser equation\nEquation\t") + m_strTransferEqn + QLatin1Char('\n');
}

void CNetworkNonSpikingSynapse::DescribeAsText(QString& text) const
{
    AppendDescriptionLine(text);
    text += FormatC("Equilibrium potential\t%lf\nMaximum conductance\t%lf\n", m_dEquilibrium, m_dMaxG);
    // The last branch takes every remaining pair of codes, so a value outside 0 and 1 is reported
    // as calcium and multi-stage.
    if (m_nDependency == 0 && m_nModelType == 0)
        text += QStringLiteral("Dependency\tPre-synaptic membrane potential\nModel type\tDirect\n");
    else if (m_nDependency == 0 && m_nModelType == 1)
        text += QStringLiteral("Dependency\tPre-synaptic membrane potential\nModel type\tMulti-stage\n");
    else if (m_nDependency == 1 && m_nModelType == 0)
        text += QStringLiteral("Dependency\tPre-synaptic [calcium]\nModel type\tDirect\n");
    else
        text += QStringLiteral("Dependency\tPre-synaptic [calcium]\nModel type\tMulti-stage\n");
    AppendTransferLines(text);
    // These three values are listed for the multi-stage model only, whereas the table row includes
    // them for both models.
    if (m_nModelType == 1)
        text += FormatC("Clearance time\t%lf\nMaximum release\t%lf\nBinding slope\t%lf\n", m_dClearance, m_dMaxRelease,
                        m_dBindingSlope);
    if (m_bVoltDep)
        AppendVoltDepLines(text, m_nPostFunction, m_dPostThreshold, m_dPostSaturation, m_dPostMid, m_dPostInvSlope,
                           m_strVoltDepEqn);
    // Takes Ca before Na, the reverse of the archive and the table row. Both are doubles, so a
    // swap would compile unnoticed.
    AppendFractionLines(text, m_dFracCa, m_dFracNa);
}

// Writes all 28 columns whether or not the chosen functions use them, so that rows of different
// synapses line up. The voltage and calcium limits both appear, and an empty equation leaves its
// column empty, while an empty description becomes "_".
void CNetworkNonSpikingSynapse::WriteTableRow(QString& row) const
{
    row = DescriptionColumn() + QLatin1Char('\t') + ColourColumn();
    row +=
        FormatC("\t%lf\t%lf\t%d\t%d\t%d\t", m_dEquilibrium, m_dMaxG, m_nTransferFunction, m_nModelType, m_nDependency);
    row += FormatC("%lf\t%lf\t%lf\t%lf\t", m_dPreThreshold, m_dPreSaturation, m_dPreMid, m_dPreInvSlope);
    row += FormatC("%lf\t%lf\t%lf\t%lf\t", m_dCaThreshold, m_dCaSaturation, m_dCaMid, m_dCaInvSlope);
    row += m_strTransferEqn + QLatin1Char('\t');
    row += FormatC("%lf\t%lf\t%lf\t", m_dClearance, m_dMaxRelease, m_dBindingSlope);
    row += FormatC("%d\t%d\t%lf\t%lf\t%lf\t%lf\t", m_bVoltDep, m_nPostFunction, m_dPostThreshold, m_dPostSaturation,
                   m_dPostMid, m_dPostInvSlope);
    row += m_strVoltDepEqn + QLatin1Char('\t');
    // The newline that ends the row is written here, so a new column has to go before it.
    row += FormatC("%lf\t%lf\n", m_dFracNa, m_dFracCa);
}
