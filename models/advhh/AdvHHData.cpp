/*
 * Sets up the model's starting state and turns the user's display selections into the list of
 * recorded traces. Display settings are kept once per clamp mode and indexed by Mode();
 * ApplyAxisRanges copies the current mode's row to the live axes, and SaveAxisRanges copies it
 * back. Protocol values lie in one array that a parameter table describes, and synapse defaults
 * come from a second table. BuildTraces records addresses of variables inside the neuron, its
 * channels, gates and synapses, so the list has to be built again when channels or gates are added
 * or removed.
 */
#include "models/advhh/AdvHHData.h"

#include "membrane/UserEquations.h"
#include "membrane/VoltDepChan.h"
#include "platform/Gdi.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

IMPLEMENT_SERIAL(CAdvHHData, CVoltCurrClampData, 1)

namespace {

// The position in kTypes is the trace type.
struct TraceTypeInfo {
    const char* name; // the current-clamp name; type 3 is "I Tot (nA)" in voltage clamp
    COLORREF colour;
};

// The order is shared with AdvHHTraceTypeToGroup and with the array of sources in BuildTraces.
// Type 4, for instance, is "[Ca]int (nM)" here, AXIS_CA there and &n.m_dCa in the sources, so a
// new type has to be entered in all three.
const TraceTypeInfo kTypes[CAdvHHData::kTraceTypes] = {
    {"Voltage (mV)", RGB(255, 0, 0)},  {"Stim (nA)", RGB(0, 255, 0)},       {"I Leak (nA)", RGB(255, 255, 0)},
    {"I Cap (nA)", RGB(0, 255, 255)},  {"[Ca]int (nM)", RGB(255, 0, 255)},  {"[Na]int (mM)", RGB(255, 0, 255)},
    {"I Pump (nA)", RGB(212, 106, 0)}, {"Ca equil (mV)", RGB(255, 0, 255)}, {"Na equil (mV)", RGB(255, 0, 255)},
    {"I Ca (nA)", RGB(255, 0, 255)},   {"I Na (nA)", RGB(255, 0, 255)},
};

// Default ranges (top, bottom) per axis: current clamp, then voltage clamp.
const float kDefaultRange[CAdvHHData::kAxes][2][2] = {
    {{40, -80}, {20, -100}}, {{5, 0}, {5, 0}},     {{60, -60}, {150, -150}}, {{3, 0}, {5, 0}},
    {{1, 0}, {1, 0}},        {{200, 0}, {200, 0}}, {{200, 0}, {200, 0}},
};

using ProtocolParamRow = ParamRow<CAdvHHData>;
// The longest start, duration, ramp or gap an edit takes (ms): the longest sweep the time
// window's edits allow, a limit the refusal can name.
constexpr double kLongestTime = 1e6;
// One function per parameter index, so that a table row can hold it as a plain function address.
template <int P> CNumericSpinProps& Spin(CAdvHHData& d)
{
    return d.m_protocolSpin[P];
}
template <int P> double& Value(CAdvHHData& d)
{
    return d.m_dProtocol[P];
}
// The setup view's edit and spin of the value, and their tooltip.
struct ProtocolEdit {
    int edit;
    int spin;
    const char* tooltip;
};
// Takes the value accessor and the spin accessor from the same index P, so a row can't pair the
// value of one parameter with the spin settings of another.
template <int P>
constexpr ProtocolParamRow ProtocolRow(const char* name, double step, double minimum, double maximum, ProtocolEdit e)
{
    return ProtocolParamRow{name, e.edit,  e.spin,  Value<P>, Spin<P>, nullptr, nullptr,
                            step, minimum, maximum, "%lg",    nullptr, nullptr, e.tooltip};
}

// Each row names its own index, so the order of rows need not follow the enum. The array has a
// fixed size, however: a parameter added to the enum without a row here still compiles and leaves
// a blank row at the end. The three numbers after the name are step, minimum and maximum.
const ProtocolParamRow kProtocolRows[CAdvHHData::PROTOCOL_COUNT] = {
    ProtocolRow<CAdvHHData::PULSE1_AMP>("pulse 1 amplitude", 0.1, -1000, 1000,
                                        {1075, 1717, "Set amplitude of first stimulus pulse"}),
    ProtocolRow<CAdvHHData::PULSE2_AMP>("pulse 2 amplitude", 0.1, -1000, 1000,
                                        {1076, 1718, "Set amplitude of second stimulus pulse"}),
    ProtocolRow<CAdvHHData::PULSE1_RAMP>("pulse 1 ramp time", 1, 0, kLongestTime,
                                         {1079, 1721, "Set duration of ramp to first stimulus pulse"}),
    ProtocolRow<CAdvHHData::PULSE2_RAMP>("pulse 2 ramp time", 1, 0, kLongestTime,
                                         {1080, 1722, "Set duration of ramp to second stimulus pulse"}),
    ProtocolRow<CAdvHHData::PULSE1_DUR>("pulse 1 duration", 0.5, 0, kLongestTime,
                                        {1077, 1719, "Set duration of first stimulus pulse"}),
    ProtocolRow<CAdvHHData::PULSE2_DUR>("pulse 2 duration", 0.5, 0, kLongestTime,
                                        {1078, 1720, "Set duration of second stimulus pulse"}),
    ProtocolRow<CAdvHHData::PULSE1_START>("pulse 1 start", 1, 0, kLongestTime,
                                          {1081, 1723, "Set delay to start of first stimulus pulse or ramp"}),
    ProtocolRow<CAdvHHData::PULSE2_START>("pulse 2 start", 1, 0, kLongestTime,
                                          {1082, 1724, "Set delay to start of second stimulus pulse or ramp"}),
    ProtocolRow<CAdvHHData::STEP1_DUR>("step 1 duration", 1, 0, kLongestTime,
                                       {1096, 1128, "Set duration of first voltage clamp"}),
    ProtocolRow<CAdvHHData::STEP1_LEVEL>("step 1 level", 1, -200, 200,
                                         {1093, 1127, "Set command potential of first voltage clamp"}),
    ProtocolRow<CAdvHHData::HOLD_V>("holding potential", 1, -200, 200, {1092, 1725, "Set pre-clamp holding potential"}),
    ProtocolRow<CAdvHHData::STEP1_START>("step 1 start", 1, 0, kLongestTime,
                                         {1095, 1726, "Set duration of pre-clamp period"}),
    ProtocolRow<CAdvHHData::STEP_GAP>("gap between steps", 1, 0, kLongestTime,
                                      {1100, 1133, "Enter interval between first and second voltage clamp commands"}),
    ProtocolRow<CAdvHHData::STEP2_LEVEL>("step 2 level", 1, -200, 200,
                                         {1094, 1129, "Set command potential of second voltage clamp"}),
    ProtocolRow<CAdvHHData::STEP2_DUR>("step 2 duration", 1, 0, kLongestTime,
                                       {1097, 1130, "Set duration of second voltage clamp"}),
    ProtocolRow<CAdvHHData::STEP1_RAMP>("step 1 ramp time", 1, 0, kLongestTime,
                                        {1098, 1131, "Set duration of ramp of first voltage clamp"}),
    ProtocolRow<CAdvHHData::STEP2_RAMP>("step 2 ramp time", 1, 0, kLongestTime,
                                        {1099, 1132, "Set duration of ramp of second voltage clamp"}),
};

struct SynapseDefaults {
    const char* name;
    std::int32_t active;
    double reversal, conductance, facilitation, facilTau, fractionCa;
    std::int32_t decrease, voltDep;
    COLORREF colour;
};

// The position is the synapse's index and also gives its letter in trace names: 0 is A, so GABA is
// C. Only the first type starts active.
const SynapseDefaults kSynapseDefaults[CAdvHHData::kSynapses] = {
    {"Nicotinic ACh", 1, 0, 0.1, 1.3, 20, 0, 0, 0, RGB(128, 0, 0)},
    {"glycine", 0, -70, 1, 1, 1, 0, 0, 0, RGB(0, 128, 0)},
    {"GABA", 0, -50, 1, 1, 1, 0, 0, 0, RGB(0, 0, 128)},
    {"Muscarinic ACh", 0, -80, 1, 1.3, 20, 0, 1, 0, RGB(128, 128, 0)},
    {"NMDA", 0, 0, 0.1, 1.3, 20, 0.5, 0, 1, RGB(0, 128, 128)},
};

} // namespace

// Supplies the wording only; nothing is reset here.
QString AdvHHAdaptiveRefusal()
{
    return QStringLiteral("You cannot use an adaptive step size with a user-defined stimulus or clamp protocol. "
                          "Resetting to fixed step size.");
}

// The two equilibrium potentials, types 7 and 8, are in mV and share the voltage axis with type 0
// through the default case. An unknown type ends there as well, so a caller has to check the range
// itself, as IsTraceDisplayed does.
int AdvHHTraceTypeToGroup(int type)
{
    switch (type) {
    case 1:
        return CAdvHHData::AXIS_STIM;
    case 2:
    case 3:
    case 6:
    case 9:
    case 10:
        return CAdvHHData::AXIS_CURRENT;
    case 4:
        return CAdvHHData::AXIS_CA;
    case 5:
        return CAdvHHData::AXIS_NA;
    default:
        return CAdvHHData::AXIS_VOLTAGE;
    }
}

std::span<const ParamRow<CAdvHHData>> CAdvHHData::ParamTable()
{
    return kProtocolRows;
}

CAdvHHData::CAdvHHData()
{
    // Gives each protocol parameter its spin settings from the table; the values themselves come
    // from SetProtocolDefaults below.
    SetSpinDefaults(ParamTable(), *this);
    ExtracellularNa = 450;
    ExtracellularCa = 3;
    ECaVariable = 0;
    ENaVariable = 0;
    ExtracellularCaSpinProps = CNumericSpinProps(0.1, 1e8, 1e-5, "%lg");
    // Switches start on, and the loop below then clears four of them, so the order of the two
    // steps matters.
    std::fill(std::begin(m_nSwitch), std::end(m_nSwitch), 1);
    for (int n : {2, 3, 26, 27})
        Switch(n) = 0;
    SetDisplayDefaults();
    SetProtocolDefaults();
    SetChannelDefaults();
    // Has to come after ExtracellularCa is set, because it copies that value into the calcium
    // settings.
    InitSynapseTypes();
    // The neuron reaches the synapses through this pointer and count, while the synapses
    // themselves belong to this object.
    m_neuron.m_pSynapses = m_synapses;
    m_neuron.m_nSynapses = kSynapses;
    m_dStep = 0.01;
    // Sweep, window and scroll limit start equal at 30 ms, so the window covers the whole sweep.
    m_dSweepDuration = 30;
    m_dWindowEnd = 30;
    m_dMaxScrollTime = 30;
    m_bAdaptive = 0;
    ExtracellularCa = 3;
    NetworkVariationSwitch = nullptr;
    // Binds the name t in a clamp expression to the address of m_dParserT, so that variable must
    // hold the current time before an expression is evaluated.
    DefineExtraParserFunctions(m_clampParser, {{QStringLiteral("t"), &m_dParserT}});
}

CAdvHHData::~CAdvHHData() = default;

void CAdvHHData::SetDisplayDefaults()
{
    m_nAxisCount = kAxes;
    for (int a = 0; a < kAxes; ++a) {
        for (int mode = 0; mode < 2; ++mode) {
            m_nAxisSize[mode][a] = 1;
            m_fDefTop[mode][a] = kDefaultRange[a][mode][0];
            m_fDefBottom[mode][a] = kDefaultRange[a][mode][1];
        }
        // Relies on the order of the axis enum: in current clamp each axis up to and including
        // AXIS_CONDUCTANCE is shown. Voltage clamp shows just three by name.
        m_bAxisShown[CURRENT_CLAMP][a] = a <= AXIS_CONDUCTANCE ? 1 : 0;
        m_bAxisShown[VOLTAGE_CLAMP][a] = a == AXIS_VOLTAGE || a == AXIS_CURRENT || a == AXIS_CONDUCTANCE ? 1 : 0;
    }
    // Must follow the loop, since it copies the default ranges filled there and applies the
    // visibility and size flags to the live axes.
    RestoreDefaultAxisRanges();
    for (int type = 0; type < kTraceTypes; ++type)
        m_crType[type] = kTypes[type].colour;
    // The voltage trace is shown in both modes, the stimulus trace only in current clamp.
    m_bTypeShown[CURRENT_CLAMP][0] = m_bTypeShown[VOLTAGE_CLAMP][0] = 1;
    m_bTypeShown[CURRENT_CLAMP][1] = 1;
    m_drugs[0] = {0, QStringLiteral("1"), QStringLiteral("TTX")};
    m_drugs[1] = {0, QStringLiteral("2"), QStringLiteral("TEA")};
    m_drugs[2] = {0, QStringLiteral("A"), QStringLiteral("α BT")};
}

void CAdvHHData::SetProtocolDefaults()
{
    double* p = m_dProtocol;
    p[PULSE1_AMP] = 2;
    p[PULSE1_START] = 1;
    p[PULSE1_RAMP] = 0;
    p[PULSE1_DUR] = 0.5;
    // An amplitude of 0 keeps the second pulse flat, although it has a duration. Its start at 200
    // ms also lies beyond the default sweep of 30 ms.
    p[PULSE2_AMP] = 0;
    p[PULSE2_START] = 200;
    p[PULSE2_RAMP] = 0;
    p[PULSE2_DUR] = 80;
    p[HOLD_V] = -70;
    p[STEP1_START] = 2;
    p[STEP1_RAMP] = 0;
    p[STEP1_LEVEL] = 0;
    p[STEP1_DUR] = 10;
    // The second step has a gap in place of a start time. Laid end to end, 2 ms before step 1, 10
    // ms of step 1 and the 5 ms gap put step 2 at 17 to 27 ms, within the 30 ms sweep.
    p[STEP_GAP] = 5;
    p[STEP2_RAMP] = 0;
    p[STEP2_LEVEL] = 0;
    p[STEP2_DUR] = 10;
    m_dStimAmplitude = 1;
    m_dStimDuration = 10;
    m_bUserEqnChoice = 1;
    // Gives a pulse of 2 from t = 5 up to, but not including, 5.5, and 0 elsewhere: t = 5.2 fails
    // both tests and yields 2, t = 5.5 passes the second and yields 0.
    m_strCCExpression = QStringLiteral("t < 5 ? 0 : t >= 5.5 ? 0 : 2");
    m_strVCExpression = QStringLiteral("t < 5 ? -70 : 0");
}

void CAdvHHData::SetChannelDefaults()
{
    // Existing channels go first, so a repeated call ends with the same two channels and not with
    // four.
    m_neuron.DeleteAllChannels();
    m_neuron.SetDefaults();
    m_neuron.m_bIntegrateAndFire = 0;
    CVoltDepChan* na = m_neuron.AddFastNaChannel();
    na->m_strDescription = QStringLiteral("Fast Na channel");
    std::fill(std::begin(na->m_bTraceFlags), std::end(na->m_bTraceFlags), 1);
    auto k = std::make_unique<CVoltDepChan>();
    k->m_strDescription = QStringLiteral("Delayed rectifier K");
    k->m_strShortName = QStringLiteral("DK");
    k->m_dEquilibrium = -82;
    // The three conductance fields are set together so that they agree from the start.
    k->m_dMaxCond = k->m_dMeanMaxCond = k->m_dVariedMaxCond = 36;
    k->m_colour = RGB(0, 128, 0);
    std::fill(std::begin(k->m_bTraceFlags), std::end(k->m_bTraceFlags), 1);
    k->AddGate()->SetStandardHHn();
    // Hands the channel over to the neuron. The local pointer is null afterwards, so its fields
    // and its gate have to be set before this line.
    m_neuron.m_channels.push_back(std::move(k));
}

void CAdvHHData::AddStandardNaChannel()
{
    m_neuron.AddFastNaChannel();
}

void CAdvHHData::InitSynapseTypes()
{
    // Copies the number, so a later change of ExtracellularCa does not reach the ceiling by
    // itself.
    m_caSettings.m_dCeiling = ExtracellularCa;
    m_caSettings.m_bDependent = 1;
    for (int i = 0; i < kSynapses; ++i) {
        const SynapseDefaults& d = kSynapseDefaults[i];
        CSynapse& s = m_synapses[i];
        // Every synapse gets the address of the same settings object, so a change to it concerns
        // all five.
        s.SetCaSettings(&m_caSettings);
        s.m_strName = QString::fromUtf8(d.name);
        // The table's one flag decides whether the synapse is active, whether it repeats and
        // whether its traces are selected.
        s.m_bActive = s.m_bRepeat = d.active;
        std::fill(std::begin(s.m_bTraceFlags), std::end(s.m_bTraceFlags), d.active);
        s.m_dEquilibrium = d.reversal;
        s.m_dCondDensity = d.conductance;
        s.m_dFacilitation = d.facilitation;
        s.m_dFacilTau = d.facilTau;
        s.m_dFractionCa = d.fractionCa;
        s.m_bDecrease = d.decrease;
        s.m_bVoltDep = d.voltDep;
        s.m_colour = d.colour;
        s.m_dLatency = 10;
        s.m_dInterval = 20;
        s.m_nCount = 500;
        s.m_dDuration = 2;
        s.m_dRiseFraction = 0.5;
        s.m_dFractionNa = 0;
        s.m_dUnblockMultiple = 5;
        s.m_dFullUnblockV = -30;
        s.m_dThresholdUnblockV = -60;
        s.m_nDepForm = 0;
        // The factor on g runs from 1 at very negative v to 5 at very positive v. At v = -45 the
        // exponential is 1, which gives 1 + 4 / 2 = 3.
        s.m_strEquation = QStringLiteral("g * (1 + 4 / (1 + exp((-45- v) / 3)))");
        s.m_bQuantal = 0;
        s.m_dMeanContent = 5;
        s.m_nPoolSize = 50;
        s.m_nShape = CSynapse::kSquare;
        s.DefineParserFunctions();
    }
}

// Clears datum lines and sample times and switches off the variable calcium and sodium potentials.
// Channels, protocol and display settings are left as they are.
void CAdvHHData::DeleteContents()
{
    m_vertDatumLines.RemoveAll();
    m_horzDatumLines.RemoveAll();
    ECaVariable = 0;
    ENaVariable = 0;
    m_sampleTimes.clear();
}

// ---- Display ----

bool CAdvHHData::IsTraceDisplayed(int type) const
{
    // The check comes before type is used as an index; the axis lookup would not catch a bad type,
    // since it answers with the voltage axis.
    if (type < 0 || type >= kTraceTypes)
        return false;
    const int mode = Mode();
    // A trace needs both its own selection and a visible axis, so hiding an axis hides its traces
    // without losing their selections.
    return m_bTypeShown[mode][type] && m_bAxisShown[mode][AdvHHTraceTypeToGroup(type)];
}

// Resets the stored ranges of both clamp modes, but only the current mode reaches the live axes
// now. The other mode's ranges take effect when ApplyAxisRanges runs in that mode.
void CAdvHHData::RestoreDefaultAxisRanges()
{
    for (int mode = 0; mode < 2; ++mode)
        for (int a = 0; a < kAxes; ++a) {
            m_fTop[mode][a] = m_fDefTop[mode][a];
            m_fBottom[mode][a] = m_fDefBottom[mode][a];
        }
    ApplyAxisRanges();
}

void CAdvHHData::ApplyAxisRanges()
{
    const int mode = Mode();
    for (int a = 0; a < kAxes; ++a) {
        CVertAxis& axis = m_axes[a];
        axis.m_bVisible = m_bAxisShown[mode][a];
        axis.m_nAxisFlag = m_nAxisSize[mode][a];
        const double top = m_fTop[mode][a];
        const double bottom = m_fBottom[mode][a];
        // Ranges are stored as float and the axis works in double, so equality is tested with a
        // tolerance: 0.1 stored as float is off by about 1.5e-9 and counts as unchanged.
        // Visibility and size were copied above, so they are applied even when the range is
        // skipped.
        if (std::fabs(axis.m_dTop - top) < 1e-7 && std::fabs(axis.m_dBottom - bottom) < 1e-7)
            continue;
        // An empty range (top = bottom) is refused by the axis, which keeps its scale.
        if (axis.SetRange(top, bottom) && axis.HasWindow())
            axis.UpdateEdits();
        axis.RecalcPixelsPerUnit();
    }
}

// The counterpart of ApplyAxisRanges. It writes to the row of the mode in force, so it has to run
// before a change of mode; afterwards the old mode's scales would land in the new mode's row.
void CAdvHHData::SaveAxisRanges()
{
    const int mode = Mode();
    for (int a = 0; a < kAxes; ++a) {
        m_fTop[mode][a] = float(m_axes[a].m_dTop);
        m_fBottom[mode][a] = float(m_axes[a].m_dBottom);
        m_nAxisSize[mode][a] = m_axes[a].m_nAxisFlag;
        m_bAxisShown[mode][a] = m_axes[a].m_bVisible;
    }
}

namespace {

// Holds one wanted trace before any is allocated. The type is an index into kTypes, or -1 for
// channel, synapse and gate traces.
struct TraceSpec {
    QString name;
    const double* source;
    int axis;
    COLORREF colour;
    bool stepStyle;
    int type;
};

} // namespace

// Collects the wanted traces first, since their number must be known before storage is allocated,
// and then fills in the trace objects by position. With rebind set and an unchanged count, the
// existing traces are kept and only get their names, axes and sources anew.
void CAdvHHData::BuildTraces(bool rebind)
{
    const int mode = Mode();
    // Recording all overrides trace selections and hidden axes alike. With two channels that makes
    // 11 fixed traces, 2 + 5 currents and 2 + 5 conductances, 25 in all, before the gates.
    const bool all = m_bRecordAll != 0;
    const auto axisShown = [&](int axis) { return all || m_bAxisShown[mode][axis]; };
    const bool vc = mode == VOLTAGE_CLAMP;
    CSingleNeuron& n = m_neuron;
    // Must stay in the order of kTypes, as the trace type indexes both.
    const double* fixed[kTraceTypes] = {&n.m_dV,   &m_dClampStim,   &n.m_dLeakCurrent, &n.m_dTotalCurrent,
                                        &n.m_dCa,  &n.m_dNa,        &n.m_dPumpCurrent, &n.m_dECa,
                                        &n.m_dENa, &n.m_dCaCurrent, &n.m_dNaCurrent};
    std::vector<TraceSpec> specs;
    // The command is square only if neither step has a ramp. The voltage is then drawn in steps
    // like the stimulus; with a ramp it needs sloping lines.
    const bool squareClamp = vc && m_dProtocol[STEP1_RAMP] == 0 && m_dProtocol[STEP2_RAMP] == 0;
    for (int type = 0; type < kTraceTypes; ++type) {
        if (!(all || IsTraceDisplayed(type)))
            continue;
        QString name = QString::fromUtf8(kTypes[type].name);
        if (type == 3 && vc)
            name = QStringLiteral("I Tot (nA)");
        const bool step = type == 1 || (type == 0 && squareClamp);
        specs.push_back({name, fixed[type], AdvHHTraceTypeToGroup(type), m_crType[type], step, type});
    }
    // Channels and synapses keep separate flags for each clamp mode, and the same two indices
    // serve both.
    const int current = vc ? CVoltDepChan::kVcCurrent : CVoltDepChan::kCcCurrent;
    const int conductance = vc ? CVoltDepChan::kVcConductance : CVoltDepChan::kCcConductance;
    const int chans = n.ChannelCount();
    const auto channels = [&](int flag, int axis, const char* format, bool wantConductance) {
        if (!axisShown(axis))
            return;
        for (int c = 0; c < chans; ++c) {
            CVoltDepChan& ch = n.Channel(c);
            if (all || ch.m_bTraceFlags[flag])
                specs.push_back({QString::asprintf(format, c + 1),
                                 wantConductance ? &ch.m_dConductance : &ch.m_dCurrent, axis, ch.m_colour, false, -1});
        }
    };
    const auto synapses = [&](int flag, int axis, const char* format, bool wantConductance) {
        if (!axisShown(axis))
            return;
        for (int s = 0; s < kSynapses; ++s) {
            CSynapse& syn = m_synapses[s];
            if (all || syn.m_bTraceFlags[flag])
                specs.push_back({QString::asprintf(format, 'A' + s),
                                 wantConductance ? &syn.m_dConductance : &syn.m_dCurrent, axis, syn.m_colour, false,
                                 -1});
        }
    };
    // The order of these calls fixes the place of each trace in the list. Rebinding matches by
    // position, so a changed order would attach existing sweeps to other variables.
    channels(current, AXIS_CURRENT, "I chan %d (nA)", false);
    synapses(current, AXIS_CURRENT, "I syn %c (nA)", false);
    channels(conductance, AXIS_CONDUCTANCE, "G chan %d (µS)", true);
    synapses(conductance, AXIS_CONDUCTANCE, "G syn %c (µS)", true);
    if (axisShown(AXIS_GATES)) {
        for (int c = 0; c < chans; ++c) {
            CVoltDepChan& ch = n.Channel(c);
            // Gates are selected by a list of gate indices, not by flags. Index 1 in the list of
            // the second channel gives "p ch 2 gate b".
            const std::vector<std::int32_t>& listed = vc ? ch.m_vcGateTraces : ch.m_ccGateTraces;
            for (int g = 0; g < ch.GateCount(); ++g) {
                if (!all && std::find(listed.begin(), listed.end(), g) == listed.end())
                    continue;
                specs.push_back({QString::asprintf("p ch %d gate %c", c + 1, 'a' + g), &ch.Gate(g).m_dValue, AXIS_GATES,
                                 ch.m_colour, false, -1});
            }
        }
    }
    // A file's traces keep their sweeps only when they are the ones the selections give.
    if (!rebind || specs.size() != m_traces.size())
        AllocateTraces(int(specs.size()));
    // m_traceSource and m_traceType run parallel to m_traces: entry i of each describes trace i,
    // so they are refilled together.
    m_traceSource.clear();
    m_traceType.clear();
    for (size_t i = 0; i < specs.size(); ++i) {
        CDatTrace& t = *m_traces[i];
        const TraceSpec& s = specs[i];
        t.m_strName = s.name;
        t.m_crColour = s.colour;
        t.m_pAxis = &m_axes[s.axis];
        t.m_bStepStyle = s.stepStyle ? 1 : 0;
        t.m_bActive = 1;
        m_traceSource.push_back(s.source);
        m_traceType.push_back(s.type);
    }
    m_nTraceCount = int(m_traces.size());
}
