#include "models/hh/HHData.h"

#include "controls/NotifyNoShowAgain.h"
#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/Gdi.h"
#include "platform/Random.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

IMPLEMENT_SERIAL(CHHData, CVoltCurrClampData, 1)

namespace {

struct TraceInfo {
    const char* name; // UTF-8; the trailing blanks belong to the names
    const char* heading;
    int axis;
    COLORREF colour;
};

const TraceInfo kTraceInfo[CHHData::kTraces] = {
    {"volt ", "Voltage (mV)", 0, RGB(255, 0, 0)},
    {"Na eq", "Na equil (mV)", 0, RGB(255, 0, 255)},
    {"K eq ", "K equil (mV)", 0, RGB(0, 0, 255)},
    {"iStim", "Stim (µA/cm²)", 1, RGB(0, 128, 0)},
    {"iNa  ", "I Na (µA/cm²)", 2, RGB(255, 0, 255)},
    {"iK   ", "I K (µA/cm²)", 2, RGB(0, 0, 255)},
    {"iLk  ", "I Leak (µA/cm²)", 2, RGB(128, 0, 0)},
    {"iCap ", "I cap (µA/cm²)", 2, RGB(128, 128, 0)},
    {"gNa  ", "G Na (mS/cm²)", 3, RGB(255, 0, 255)},
    {"gK   ", "G K (mS/cm²)", 3, RGB(0, 0, 255)},
    {"m    ", "m activ", 4, RGB(255, 0, 0)},
    {"h    ", "h activ", 4, RGB(0, 128, 128)},
    {"n    ", "n activ", 4, RGB(0, 0, 128)},
    {"ch Na cond", "Na n-patch", 5, RGB(255, 0, 255)},
    {"ch K cond", "K n-patch", 6, RGB(0, 0, 255)},
    {"ch Na curr", "Na patch I (pA)", 7, RGB(255, 0, 255)},
    {"ch K curr", "K patch I (pA)", 8, RGB(0, 0, 255)},
    {"α m", "α m (ms⁻¹)", 9, RGB(243, 166, 139)},
    {"β m", "β m (ms⁻¹)", 9, RGB(142, 159, 240)},
    {"α h", "α h (ms⁻¹)", 9, RGB(179, 105, 233)},
    {"β h", "β h (ms⁻¹)", 9, RGB(117, 105, 233)},
    {"α n", "α n (ms⁻¹)", 9, RGB(90, 180, 135)},
    {"β n", "β n (ms⁻¹)", 9, RGB(179, 91, 106)},
};

// The axes with a range per mode, and where each mode's top sits in the range set.
constexpr int kRangeAxis[3] = {0, 2, 3};
constexpr int kRangeSlot[3][2] = {{0, 2}, {4, 6}, {10, 8}}; // [voltage, current, conductance][mode]

constexpr double kRTOverF = 0.08618366500829187; // mV per kelvin
constexpr double kLeakNaRatio = 0.037634339;     // Na permeability relative to K of the leak
// Scorpion toxin keeps h open: a little below 1 at the start, closer still at each step.
constexpr double kScorpionHStart = 0.99999;
constexpr double kScorpionHStep = 0.9999999;
constexpr double kScorpionStepWarning = 0.010001; // ms
// Rates are recomputed at the first step whatever u is.
constexpr double kNoPreviousU = 50000;
// A sweep reserves room for every sample up to this many per trace; a longer one grows.
constexpr std::int64_t kMaxReserve = std::int64_t(1) << 22;
constexpr int kMaxAxisWeight = 9;

// Rounds halves away from zero; far values saturate.
std::int32_t Nearest(double x)
{
    const double r = x >= 0 ? x + 0.5 : x - 0.5;
    if (!(r < 2147483647.0))
        return x != x ? 0 : INT32_MAX;
    if (!(r > -2147483648.0))
        return INT32_MIN;
    return std::int32_t(r);
}

// A concentration ratio's logarithm stays finite however the limits were edited.
double LogRatio(double a, double b)
{
    constexpr double kTiny = 1e-12;
    return std::log(std::max(a, kTiny) / std::max(b, kTiny));
}

double RandomUnit()
{
    return CrtRand() / double(CRT_RAND_MAX);
}

// One gate of a patch channel: an open gate closes with probability step x beta, a
// closed one opens with step x alpha (opening and closing are S x rate).
void FlipGate(std::int32_t& gate, double opening, double closing)
{
    const double r = RandomUnit() * 500;
    if (gate != 0) {
        if (closing > r)
            gate = 0;
    } else if (opening > r) {
        gate = 1;
    }
}

void ReadSwitches(CArchive& ar, std::int32_t* values, int n, const char* what)
{
    for (int i = 0; i < n; ++i)
        ReadSwitch(ar, values[i], what);
}

void WriteSwitches(CArchive& ar, const std::int32_t* values, int n)
{
    for (int i = 0; i < n; ++i)
        ar.WriteSwitch(values[i]);
}

// What a step reads of the parameters, taken once per sweep (or step) so that the loop
// keeps it in registers instead of reloading the object's fields around every exp.
struct StepInputs {
    double dt, phi, capacitance, gKMax, gNaMax, gLeak, eKInt, eNaInt, eLeak;
    bool tea, ttx, scorpion, voltageClamp;
    std::int32_t w[12];
    double stim1Delay, stim1Amp, stim1Ramp, stim2Delay, stim2Amp, stim2Ramp;
    double hold, clampDelay, clamp1Pot, clamp1Ramp, clamp2Start, clamp2Pot, clamp2Ramp;
};

StepInputs InputsOf(const CHHData& d)
{
    StepInputs in{.dt = d.m_dStep,
                  .phi = d.m_dPhi,
                  .capacitance = d.m_dCapacitance,
                  .gKMax = d.m_dGKMax,
                  .gNaMax = d.m_dGNaMax,
                  .gLeak = d.m_dGLeak,
                  .eKInt = d.m_dEKInt,
                  .eNaInt = d.m_dENaInt,
                  .eLeak = d.m_dELeak,
                  .tea = d.m_bTEA != 0,
                  .ttx = d.m_bTTX != 0,
                  .scorpion = d.m_bScorpToxin != 0,
                  .voltageClamp = d.m_nClampMode == CHHData::VOLTAGE_CLAMP,
                  .w = {},
                  .stim1Delay = d.m_dStim1Delay,
                  .stim1Amp = d.m_dStim1Amp,
                  .stim1Ramp = d.m_dStim1Ramp,
                  .stim2Delay = d.m_dStim2Delay,
                  .stim2Amp = d.m_dStim2Amp,
                  .stim2Ramp = d.m_dStim2Ramp,
                  .hold = d.m_dHoldPot,
                  .clampDelay = d.m_dClampDelay,
                  .clamp1Pot = d.m_dClamp1Pot,
                  .clamp1Ramp = d.m_dClamp1Ramp,
                  .clamp2Start = d.m_dClamp2Start,
                  .clamp2Pot = d.m_dClamp2Pot,
                  .clamp2Ramp = d.m_dClamp2Ramp};
    std::copy(std::begin(d.m_nWindow), std::end(d.m_nWindow), in.w);
    return in;
}

// What a step changes: the potential, the trace values and the gate factors.
struct StepState {
    double u, prevU;
    double v[CHHData::kTraces];
    double decay[3], inf[3]; // m, h, n
};

StepState StateOf(const CHHData& d)
{
    StepState s{d.m_dU, d.m_dPrevU, {}, {}, {}};
    std::copy(std::begin(d.m_dValue), std::end(d.m_dValue), s.v);
    std::copy(std::begin(d.m_dGateDecay), std::end(d.m_dGateDecay), s.decay);
    std::copy(std::begin(d.m_dGateInf), std::end(d.m_dGateInf), s.inf);
    return s;
}

void Store(const StepState& s, CHHData& d)
{
    d.m_dU = s.u;
    d.m_dPrevU = s.prevU;
    std::copy(std::begin(s.v), std::end(s.v), d.m_dValue);
    std::copy(std::begin(s.decay), std::end(s.decay), d.m_dGateDecay);
    std::copy(std::begin(s.inf), std::end(s.inf), d.m_dGateInf);
}

// The rates at u times the temperature factor, and the gate factors they give.
inline void UpdateRates(StepState& s, const StepInputs& in)
{
    double rates[6];
    CHHData::RateConstantsAt(s.u, rates);
    for (int i = 0; i < 6; ++i) {
        rates[i] *= in.phi;
        s.v[HH_ALPHA_M + i] = rates[i];
    }
    for (int g = 0; g < 3; ++g) {
        const double alpha = rates[2 * g];
        const double sum = alpha + rates[2 * g + 1];
        s.decay[g] = std::exp(-sum * in.dt);
        s.inf[g] = alpha / sum;
    }
}

// The exact solution over one step at constant rates: n, m, then h.
inline void RelaxGates(StepState& s)
{
    static constexpr int kOrder[3] = {2, 0, 1};
    static constexpr int kTrace[3] = {HH_M, HH_H, HH_N};
    for (int g : kOrder) {
        double& x = s.v[kTrace[g]];
        x = s.decay[g] * x + (1 - s.decay[g]) * s.inf[g];
    }
}

// The conductances and currents at u; the total ionic current.
inline double ComputeCurrents(StepState& s, const StepInputs& in)
{
    double* v = s.v;
    const double n2 = v[HH_N] * v[HH_N];
    v[HH_G_K] = in.tea ? 0.0 : in.gKMax * n2 * n2;
    v[HH_G_NA] = in.ttx ? 0.0 : in.gNaMax * v[HH_M] * v[HH_M] * v[HH_M] * v[HH_H];
    v[HH_I_K] = -v[HH_G_K] * (s.u - in.eKInt);
    v[HH_I_NA] = -v[HH_G_NA] * (s.u - in.eNaInt);
    v[HH_I_LEAK] = -in.gLeak * (s.u + 70 + in.eLeak);
    return v[HH_I_NA] + v[HH_I_K] + v[HH_I_LEAK];
}

inline double StimulusCurrent(const StepInputs& in, std::int32_t k, double t)
{
    // An empty window (a ramp of 0) never divides; overlapping pulses add up.
    const std::int32_t* w = in.w;
    double stim = 0;
    if (w[0] <= k && k < w[1])
        stim = (t - in.stim1Delay) * in.stim1Amp / in.stim1Ramp;
    else if (w[1] <= k && k < w[2])
        stim = in.stim1Amp;
    if (w[3] <= k && k < w[4])
        stim += (t - in.stim2Delay) * in.stim2Amp / in.stim2Ramp;
    else if (w[4] <= k && k < w[5])
        stim += in.stim2Amp;
    return stim;
}

inline double ClampPotential(const StepInputs& in, std::int32_t k, double t)
{
    const std::int32_t* w = in.w;
    if (k < w[6])
        return in.hold;
    if (k < w[7])
        return in.hold + (t - in.clampDelay) * (in.clamp1Pot - in.hold) / in.clamp1Ramp;
    if (k < w[8])
        return in.clamp1Pot;
    if (k < w[9])
        return in.hold;
    if (k < w[10])
        return in.hold + (t - in.clamp2Start) * (in.clamp2Pot - in.hold) / in.clamp2Ramp;
    if (k < w[11])
        return in.clamp2Pot;
    return in.hold;
}

// Sample k at time t, all but the patch channels.
inline void Advance(StepState& s, const StepInputs& in, std::int32_t k, double t)
{
    double* v = s.v;
    // A flat stretch of voltage clamp keeps the rates of the last step.
    if (s.u != s.prevU)
        UpdateRates(s, in);
    RelaxGates(s);
    if (in.scorpion)
        v[HH_H] = kScorpionHStep;
    const double ionic = ComputeCurrents(s, in);
    s.prevU = s.u;
    if (in.voltageClamp) {
        s.u = -(ClampPotential(in, k, t) + 70);
        v[HH_I_CAP] = ionic;
    } else {
        const double stim = StimulusCurrent(in, k, t);
        v[HH_STIM] = stim;
        s.u -= in.dt * (stim - ionic) / in.capacitance;
        v[HH_I_CAP] = stim - ionic;
    }
    v[HH_VOLT] = -(s.u + 70);
}

} // namespace

CHHData::CHHData()
{
    SetSpinDefaults(ParamTable(), *this);
    AllocateTraces(kTraces);
    for (int i = 0; i < kTraces; ++i) {
        CDatTrace& trace = *Trace(i);
        trace.m_strName = QString::fromUtf8(kTraceInfo[i].name);
        trace.m_crColour = kTraceInfo[i].colour;
        trace.m_pAxis = &m_axes[kTraceInfo[i].axis];
    }
    m_nAxisCount = kHHAxes;
    for (int a = 0; a < kHHAxes; ++a)
        m_axes[a].SetRange(m_dAxisDefaults[a][0], m_dAxisDefaults[a][1]);
    ApplyClampAxes();
}

CHHData::~CHHData() = default;

QString CHHData::TraceHeading(int trace)
{
    return trace >= 0 && trace < kTraces ? QString::fromUtf8(kTraceInfo[trace].heading) : QString();
}

int CHHData::GetTraceAxisIndex(int trace) const
{
    return trace >= 0 && trace < kTraces ? kTraceInfo[trace].axis : -1;
}

bool CHHData::IsTraceVisible(int trace) const
{
    if (trace < 0 || trace >= kTraces || !m_bPuzzleTrace[trace])
        return false;
    const int mode = m_nClampMode == VOLTAGE_CLAMP ? 1 : 0;
    return m_bTraceSelected[mode][trace] && m_bAxisShown[mode][kTraceInfo[trace].axis];
}

// ---- Axes ----

void CHHData::ApplyClampAxes()
{
    const int mode = m_nClampMode == VOLTAGE_CLAMP ? 1 : 0;
    for (int r = 0; r < 3; ++r) {
        const int slot = kRangeSlot[r][mode];
        m_axes[kRangeAxis[r]].SetRange(m_dRanges[slot], m_dRanges[slot + 1]);
    }
    for (int a = 0; a < kHHAxes; ++a) {
        m_axes[a].m_bVisible = m_bAxisShown[mode][a];
        m_axes[a].m_nAxisFlag = m_nAxisWeight[mode][a];
    }
}

void CHHData::StoreClampAxes()
{
    const int mode = m_nClampMode == VOLTAGE_CLAMP ? 1 : 0;
    for (int r = 0; r < 3; ++r) {
        const int slot = kRangeSlot[r][mode];
        m_dRanges[slot] = m_axes[kRangeAxis[r]].m_dTop;
        m_dRanges[slot + 1] = m_axes[kRangeAxis[r]].m_dBottom;
    }
    for (int a = 0; a < kHHAxes; ++a) {
        m_bAxisShown[mode][a] = m_axes[a].m_bVisible;
        m_nAxisWeight[mode][a] = m_axes[a].m_nAxisFlag;
    }
}

void CHHData::ResetAxesToDefaults()
{
    std::copy(std::begin(m_dDefaultRanges), std::end(m_dDefaultRanges), m_dRanges);
    ApplyClampAxes();
    for (int a = 0; a < kHHAxes; ++a)
        if (a != 0 && a != 2 && a != 3)
            m_axes[a].SetRange(m_dAxisDefaults[a][0], m_dAxisDefaults[a][1]);
}

void CHHData::SetScalesAsDefaults()
{
    StoreClampAxes();
    std::copy(std::begin(m_dRanges), std::end(m_dRanges), m_dDefaultRanges);
    // The other axes revert to their own defaults, not to the scope's records.
    KeepLoadedScales();
    KeepScalesAsDefaults();
}

// ---- Run ----

void CHHData::ComputeRateConstants(double u)
{
    RateConstantsAt(u, m_dValue + HH_ALPHA_M);
}

void CHHData::RateConstantsAt(double u, double* rates)
{
    // The alpha forms are 0/0 at these potentials.
    const double um = u == -25.0 ? -25.01 : u;
    const double un = u == -10.0 ? -10.01 : u;
    rates[0] = 0.1 * (um + 25) / (std::exp((um + 25) / 10) - 1);
    rates[1] = 4 * std::exp(u / 18);
    rates[2] = 0.07 * std::exp(u / 20);
    rates[3] = 1 / (std::exp((u + 30) / 10) + 1);
    rates[4] = 0.01 * (un + 10) / (std::exp((un + 10) / 10) - 1);
    rates[5] = 0.125 * std::exp(u / 80);
}

double CHHData::TemperatureFactor(double celsius)
{
    return Nearest(celsius) == 6 ? 1.0 : std::pow(3.0, (celsius - 6.3) / 10);
}

std::uint64_t CHHData::EstimateRunBytes() const
{
    double held = 0;
    int recorded = 0;
    for (int i = 0; i < kTraces; ++i) {
        for (const CDatTrace::Sweep& sweep : m_traces[size_t(i)]->m_sweeps)
            held += double(sweep.size());
        recorded += IsTraceVisible(i) || m_bRecordHidden;
    }
    const double samples = double(std::max(m_nSamplesPerSweep, 0));
    const double gates = 2.0 * kGatesPerChannel * std::max(m_nPatchChannels, 1);
    return std::uint64_t(4 * (held + samples * recorded + gates));
}

bool CHHData::PrepareRun(int withCartoon)
{
    if (!ResetRecording())
        return false;
    // A sweep past the memory warning is refused, as the cable's is: it may need more
    // memory than the machine has.
    if (WarnAboutMemory(EstimateRunBytes()))
        return false;
    double* v = m_dValue;
    const double rtf = (m_dTemperature + 273.16) * kRTOverF;
    m_dENaInt = rtf * LogRatio(m_dIntNa, m_dExtNa) - 70;
    m_dEKInt = rtf * LogRatio(m_dIntK, m_dExtK) - 70;
    v[HH_NA_EQUIL] = -70 - m_dENaInt;
    v[HH_K_EQUIL] = -70 - m_dEKInt;
    m_dELeak = rtf * LogRatio(m_dExtK + kLeakNaRatio * m_dExtNa, m_dIntK + kLeakNaRatio * m_dIntNa);

    const double dt = m_dStep;
    const double stimTimes[6] = {
        m_dStim1Delay, m_dStim1Delay + m_dStim1Ramp, m_dStim1Delay + m_dStim1Ramp + m_dStim1Dur,
        m_dStim2Delay, m_dStim2Delay + m_dStim2Ramp, m_dStim2Delay + m_dStim2Ramp + m_dStim2Dur};
    const double clamp1End = m_dClampDelay + m_dClamp1Ramp + m_dClamp1Dur;
    m_dClamp2Start = clamp1End + m_dClampInterval;
    const double clampTimes[6] = {
        m_dClampDelay,  m_dClampDelay + m_dClamp1Ramp,  clamp1End,
        m_dClamp2Start, m_dClamp2Start + m_dClamp2Ramp, m_dClamp2Start + m_dClamp2Ramp + m_dClamp2Dur};
    for (int i = 0; i < 6; ++i) {
        m_nWindow[i] = Nearest(stimTimes[i] / dt);
        m_nWindow[6 + i] = Nearest(clampTimes[i] / dt);
    }

    const bool voltageClamp = m_nClampMode == VOLTAGE_CLAMP;
    m_dU = voltageClamp ? -(m_dHoldPot + 70) : 0.0;
    v[HH_VOLT] = -(m_dU + 70);

    m_dPhi = TemperatureFactor(m_dTemperature);
    const StepInputs in = InputsOf(*this);
    StepState state = StateOf(*this);
    UpdateRates(state, in);
    for (int g = 0; g < 3; ++g)
        state.v[HH_M + g] = state.inf[g];
    if (m_bScorpToxin)
        state.v[HH_H] = kScorpionHStart;
    const double ionic = ComputeCurrents(state, in);
    state.v[HH_I_CAP] = voltageClamp ? ionic : -ionic;
    for (int i : {HH_STIM, HH_NA_OPEN, HH_K_OPEN, HH_NA_PATCH_I, HH_K_PATCH_I})
        state.v[i] = 0;
    Store(state, *this);
    if (m_bScorpToxin && dt > kScorpionStepWarning) {
        CNotifyNoShowAgain notice(
            QString::asprintf("The integration time step is currently set to %lf ms. ", dt) +
                QStringLiteral("With Scorpion toxin applied, you may need to reduce the time step to 0.01 ms or "
                               "less (Options: Integration)."),
            1, QStringLiteral("WARNING"), 0);
        notice.ShowUnlessSuppressed(QStringLiteral("HHScorpToxIntegStepWarn"));
    }

    Trace(HH_VOLT)->m_bStepStyle = voltageClamp && std::fabs(m_dClamp1Ramp) < 1e-7;
    Trace(HH_STIM)->m_bStepStyle = !voltageClamp && std::fabs(m_dStim1Ramp) < 1e-7;
    const std::int64_t reserve = std::min<std::int64_t>(m_nSamplesPerSweep, kMaxReserve);
    m_nActiveTraces = 0;
    for (int i = 0; i < kTraces; ++i) {
        CDatTrace& trace = *Trace(i);
        trace.m_bActive = IsTraceVisible(i);
        trace.m_thinPen = CPen(PS_SOLID, 1, trace.GetColour());
        const bool recorded = trace.m_bActive || m_bRecordHidden;
        trace.AddSweep(unsigned(recorded ? reserve : 1));
        trace.m_nLastX = 0;
        trace.m_nLastY = trace.m_pAxis ? trace.m_pAxis->ValueToPixel(float(v[i])) : 0;
        trace.m_sweeps.back().push_back(float(v[i]));
        if (recorded)
            m_activeTrace[m_nActiveTraces++] = i;
    }

    m_bNaPatchActive = IsTraceVisible(HH_NA_OPEN) || IsTraceVisible(HH_NA_PATCH_I);
    m_bKPatchActive = IsTraceVisible(HH_K_OPEN) || IsTraceVisible(HH_K_PATCH_I);
    // Even a count below 1 keeps the one channel the gate cartoon shows.
    const size_t gates = size_t(std::max(m_nPatchChannels, 1)) * kGatesPerChannel;
    // A run abandoned while paused left its gates: a smaller run must not keep them.
    FreePatchArrays();
    m_naGates.assign(gates, 0);
    m_kGates.assign(gates, 0);

    m_dRecordedEnd = dt;
    m_dStochScale = 500 * dt;
    m_dGammaNaNS = m_dGammaNa / 1000;
    m_dGammaKNS = m_dGammaK / 1000;
    StepPatches(1, withCartoon);
    m_dPrevU = kNoPreviousU;
    m_nSampleIndex = 1;
    return true;
}

void CHHData::Step(int withCartoon)
{
    StepState state = StateOf(*this);
    Advance(state, InputsOf(*this), m_nSampleIndex, m_dRecordedEnd);
    Store(state, *this);
    StepPatches(0, withCartoon);
}

inline void CHHData::StepPatches(int initialise, int withCartoon)
{
    // The gate cartoon shows one channel of each kind even when no patch is recorded.
    if (m_bNaPatchActive)
        StepNaPatch(initialise, m_nPatchChannels);
    else if (withCartoon)
        StepNaPatch(initialise, 1);
    if (m_bKPatchActive)
        StepKPatch(initialise, m_nPatchChannels);
    else if (withCartoon)
        StepKPatch(initialise, 1);
}

void CHHData::StepNaPatch(int initialise, int count)
{
    // The count may have been edited while the run was paused.
    count = std::min(count, int(m_naGates.size()) / kGatesPerChannel);
    std::int32_t* gates = m_naGates.data();
    const double m = m_dValue[HH_M];
    const double h = m_dValue[HH_H];
    if (initialise && count >= 1) {
        for (int c = 0; c < count; ++c) {
            std::int32_t* g = gates + c * kGatesPerChannel;
            g[3] = h > RandomUnit() ? 1 : 0;
            for (int j = 0; j < 3; ++j)
                g[j] = m > RandomUnit() ? 1 : 0;
        }
    }
    int open = 0;
    const double s = m_dStochScale;
    const double* v = m_dValue;
    for (int c = 0; c < count; ++c) {
        std::int32_t* g = gates + c * kGatesPerChannel;
        // Scorpion toxin holds the h gates as they were given at the start.
        if (!m_bScorpToxin)
            FlipGate(g[3], s * v[HH_ALPHA_H], s * v[HH_BETA_H]);
        for (int j = 0; j < 3; ++j)
            FlipGate(g[j], s * v[HH_ALPHA_M], s * v[HH_BETA_M]);
        open += g[0] && g[1] && g[2] && g[3];
    }
    SetPatchValues(HH_NA_OPEN, HH_NA_PATCH_I, m_bTTX ? 0 : open, m_dENaInt, m_dGammaNaNS);
}

void CHHData::StepKPatch(int initialise, int count)
{
    count = std::min(count, int(m_kGates.size()) / kGatesPerChannel);
    std::int32_t* gates = m_kGates.data();
    const double n = m_dValue[HH_N];
    if (initialise && count >= 1) {
        for (int c = 0; c < count * kGatesPerChannel; ++c)
            gates[c] = n > RandomUnit() ? 1 : 0;
    }
    int open = 0;
    const double opening = m_dStochScale * m_dValue[HH_ALPHA_N];
    const double closing = m_dStochScale * m_dValue[HH_BETA_N];
    for (int c = 0; c < count; ++c) {
        std::int32_t* g = gates + c * kGatesPerChannel;
        for (int j = 0; j < kGatesPerChannel; ++j)
            FlipGate(g[j], opening, closing);
        open += g[0] && g[1] && g[2] && g[3];
    }
    SetPatchValues(HH_K_OPEN, HH_K_PATCH_I, m_bTEA ? 0 : open, m_dEKInt, m_dGammaKNS);
}

// A blocked patch shows no open channels and no current, whatever its gates do.
void CHHData::SetPatchValues(int openTrace, int currentTrace, int open, double eInt, double gammaNS)
{
    m_dValue[openTrace] = open;
    m_dValue[currentTrace] = open ? (eInt - m_dU) * open * gammaNS : 0.0; // gamma x open x (Vm - E), pA
}

void CHHData::AppendValues()
{
    for (int j = 0; j < m_nActiveTraces; ++j) {
        const int i = m_activeTrace[j];
        m_traces[size_t(i)]->AddPoint(m_dValue[i]);
    }
}

bool CHHData::AdvanceSample()
{
    ++m_nSampleIndex;
    if (m_nSampleIndex >= m_nSamplesPerSweep)
        return false;
    m_dRecordedEnd += m_dStep;
    return true;
}

void CHHData::RunSweep()
{
    const int remaining = m_nSamplesPerSweep - m_nSampleIndex;
    if (remaining <= 0)
        return;
    // Nothing else runs until this sweep ends: each recorded trace's storage is made
    // whole once.
    for (int j = 0; j < m_nActiveTraces; ++j)
        if (CDatTrace::Sweep* sweep = m_traces[size_t(m_activeTrace[j])]->CurrentSweep())
            sweep->reserve(sweep->size() + size_t(remaining));
    RunSamples(remaining);
}

bool CHHData::RunSamples(int count)
{
    // The state stays in locals throughout and each sample is written once.
    CDatTrace::Sweep* out[kTraces];
    int source[kTraces];
    int n = 0;
    for (int j = 0; j < m_nActiveTraces; ++j)
        if (CDatTrace::Sweep* sweep = m_traces[size_t(m_activeTrace[j])]->CurrentSweep()) {
            out[n] = sweep;
            source[n++] = m_activeTrace[j];
        }
    const StepInputs in = InputsOf(*this);
    StepState state = StateOf(*this);
    const bool patches = m_bNaPatchActive || m_bKPatchActive;
    std::int32_t k = m_nSampleIndex;
    double t = m_dRecordedEnd;
    bool more = k < m_nSamplesPerSweep;
    for (int i = 0; i < count && more; ++i) {
        Advance(state, in, k, t);
        if (patches) {
            Store(state, *this);
            StepPatches(0, 0);
            state = StateOf(*this);
        }
        for (int j = 0; j < n; ++j)
            out[j]->push_back(float(state.v[source[j]]));
        // As AdvanceSample does after each step.
        more = ++k < m_nSamplesPerSweep;
        if (more)
            t += in.dt;
    }
    Store(state, *this);
    m_nSampleIndex = k;
    m_dRecordedEnd = t;
    return more;
}

void CHHData::FreePatchArrays()
{
    std::vector<std::int32_t>().swap(m_naGates);
    std::vector<std::int32_t>().swap(m_kGates);
}

// ---- Archive ----

namespace {

// The runs of parameters as the archive holds them, by their places in the table.
std::span<const ParamRow<CHHData>> Rows(int first, int last)
{
    return CHHData::ParamTable().subspan(size_t(first), size_t(last - first + 1));
}

std::span<const ParamRow<CHHData>> CountRow()
{
    return Rows(CHHData::kCountRow, CHHData::kCountRow);
}

} // namespace

void CHHData::SerializeParameters(CArchive& ar)
{
    // Stimuli, drugs, membrane, channel count, temperature and clamp, puzzle flags: the
    // same in every layout.
    ExchangeValues(ar, Rows(HP_STIM1_AMP, HP_STIM2_RAMP), *this);
    paramkit::ExchangeSwitch(ar, m_bScorpToxin, "scorpion toxin switch");
    paramkit::ExchangeSwitch(ar, m_bTEA, "TEA switch");
    paramkit::ExchangeSwitch(ar, m_bTTX, "TTX switch");
    ExchangeValues(ar, Rows(HP_EXT_K, HP_G_NA_MAX), *this);
    ExchangeValues(ar, CountRow(), *this);
    ExchangeValues(ar, Rows(HP_TEMPERATURE, HP_CLAMP2_RAMP), *this);
    for (int i = 0; i < HZ_GAMMA_K; ++i)
        paramkit::ExchangeSwitch(ar, m_bPuzzle[i], "puzzle switch");
    paramkit::ExchangeSwitch(ar, m_bPuzzle[HZ_DRUGS], "puzzle switch");
}

void CHHData::SerializeSpinRecords(CArchive& ar)
{
    // The channel count's int record sits between the maximum Na conductance's and the
    // temperature's.
    ExchangeRecords(ar, Rows(HP_STIM1_AMP, HP_G_NA_MAX), *this);
    ExchangeRecords(ar, CountRow(), *this);
    ExchangeRecords(ar, Rows(HP_TEMPERATURE, HP_CLAMP2_RAMP), *this);
}

void CHHData::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        ar.ReadInt(); // marker
        if (IsOldLayout())
            ReadLegacy(ar);
        else
            ReadVersioned(ar);
        CheckLoadedValues();
        KeepLoadedScales();
        return;
    }
    ar << std::int32_t(1234) << std::int32_t(kVersion);
    SerializeParameters(ar);
    WriteSwitches(ar, m_bPuzzleTrace, kTraces);
    WriteSwitches(ar, m_nView, HV_KINETICS);
    ar.WriteSwitch(m_bZeroLine7);
    ar.WriteSwitch(m_bZeroLine8);
    StoreClampAxes();
    ar << m_nClampMode;
    for (int a = 0; a < kHHAxes; ++a) {
        ar.WriteSwitch(m_bAxisShown[VOLTAGE_CLAMP][a]);
        ar.WriteSwitch(m_bAxisShown[CURRENT_CLAMP][a]);
        ar << m_nAxisWeight[VOLTAGE_CLAMP][a] << m_nAxisWeight[CURRENT_CLAMP][a] << m_axes[a].m_dTop
           << m_axes[a].m_dBottom;
    }
    for (int i = 0; i < kTraces; ++i) {
        ar.WriteSwitch(m_bTraceSelected[VOLTAGE_CLAMP][i]);
        ar.WriteSwitch(m_bTraceSelected[CURRENT_CLAMP][i]);
    }
    for (double r : m_dRanges)
        ar << r;
    ar.WriteSwitch(m_nView[HV_KINETICS]);
    ar.WriteSwitch(m_bPuzzle[HZ_KINETICS]);
    ar << std::int32_t(0) << std::int32_t(0) << std::int32_t(0);
    ar.WriteSwitch(m_nView[HV_GAMMA]);
    SerializeSpinRecords(ar);
    for (int i = 0; i < kTraces; ++i)
        Trace(i)->Serialize(ar);
    ar.WriteSwitch(m_bPuzzle[HZ_GAMMA_K]);
    ar.WriteSwitch(m_bPuzzle[HZ_GAMMA_NA]);
    ExchangeValues(ar, Rows(HP_GAMMA_NA, HP_GAMMA_K), *this);
    ExchangeRecords(ar, Rows(HP_GAMMA_NA, HP_GAMMA_K), *this);
    ar << std::int32_t(1234);
    CScopeData::Serialize(ar);
    ar << std::int32_t(1234);
}

void CHHData::ReadVersioned(CArchive& ar)
{
    const int version = ar.ReadInt();
    CArchive::CheckVersion(version, kVersion, "CHHData::Serialize");
    const int traces = version <= 1 ? 15 : version == 2 ? 17 : kTraces;
    const int axes = version <= 1 ? 7 : version == 2 ? 9 : kHHAxes;
    SerializeParameters(ar);
    ReadSwitches(ar, m_bPuzzleTrace, traces, "puzzle switch of a trace");
    ReadSwitches(ar, m_nView, HV_KINETICS, "view switch");
    if (version >= 4) {
        ReadSwitch(ar, m_bZeroLine7, "zero line switch");
        ReadSwitch(ar, m_bZeroLine8, "zero line switch");
    }
    ar >> m_nClampMode;
    ReadAxisRecords(ar, axes);
    ReadTraceRecords(ar, traces);
    ReadRanges(ar);
    ReadSwitch(ar, m_nView[HV_KINETICS], "view switch");
    ReadSwitch(ar, m_bPuzzle[HZ_KINETICS], "puzzle switch");
    for (int i = 0; i < 3; ++i)
        ar.ReadInt();
    ReadSwitch(ar, m_nView[HV_GAMMA], "view switch");
    if (version >= 1)
        SerializeSpinRecords(ar);
    ReadTraces(ar, traces);
    if (version >= 2) {
        ReadSwitch(ar, m_bPuzzle[HZ_GAMMA_K], "puzzle switch");
        ReadSwitch(ar, m_bPuzzle[HZ_GAMMA_NA], "puzzle switch");
        ExchangeValues(ar, Rows(HP_GAMMA_NA, HP_GAMMA_K), *this);
        ExchangeRecords(ar, Rows(HP_GAMMA_NA, HP_GAMMA_K), *this);
    }
    ar.ReadInt();
    ReadScopeBlock(ar, axes);
    ar.ReadInt();
}

void CHHData::ReadLegacy(CArchive& ar)
{
    constexpr int kLegacyTraces = 15;
    constexpr int kLegacyAxes = 7;
    SerializeParameters(ar);
    if (FileVersion > 1)
        ReadSwitches(ar, m_bPuzzleTrace, kLegacyTraces, "puzzle switch of a trace");
    ReadSwitches(ar, m_nView, HV_PATCH_COUNT, "view switch");
    m_nView[HV_KINETICS] = m_nView[HV_MEMBRANE];
    ReadSwitch(ar, m_nView[HV_PATCH_COUNT], "view switch");
    ar >> m_nClampMode;
    ReadAxisRecords(ar, kLegacyAxes);
    ReadTraceRecords(ar, kLegacyTraces);
    ReadRanges(ar);
    for (int i = 0; i < 5; ++i)
        ar.ReadInt();
    ReadTraces(ar, kLegacyTraces);
    ar.ReadInt();
    ReadScopeBlock(ar, kLegacyAxes);
    ar.ReadInt();
}

void CHHData::ReadAxisRecords(CArchive& ar, int count)
{
    for (int a = 0; a < count; ++a) {
        ReadSwitch(ar, m_bAxisShown[VOLTAGE_CLAMP][a], "axis shown switch");
        ReadSwitch(ar, m_bAxisShown[CURRENT_CLAMP][a], "axis shown switch");
        ar >> m_nAxisWeight[VOLTAGE_CLAMP][a] >> m_nAxisWeight[CURRENT_CLAMP][a];
        // The trace setup dialog allows weights of 1 to 9; a share of the plot height
        // outside that would lay the axes out upside down or off the view.
        for (int mode = 0; mode < 2; ++mode)
            m_nAxisWeight[mode][a] = std::clamp(m_nAxisWeight[mode][a], 1, kMaxAxisWeight);
        const double top = ReadFinite(ar, "top of an axis");
        const double bottom = ReadFinite(ar, "bottom of an axis");
        // Both ends at once: setting the top first would be refused when it equals the
        // present bottom.
        m_axes[a].SetRange(top, bottom);
    }
}

void CHHData::ReadTraceRecords(CArchive& ar, int count)
{
    for (int i = 0; i < count; ++i) {
        ReadSwitch(ar, m_bTraceSelected[VOLTAGE_CLAMP][i], "trace shown switch");
        ReadSwitch(ar, m_bTraceSelected[CURRENT_CLAMP][i], "trace shown switch");
    }
}

void CHHData::ReadRanges(CArchive& ar)
{
    for (double& r : m_dRanges)
        r = ReadFinite(ar, "stored range of an axis");
    std::copy(std::begin(m_dRanges), std::end(m_dRanges), m_dDefaultRanges);
}

void CHHData::ReadTraces(CArchive& ar, int count)
{
    for (int i = 0; i < count; ++i)
        Trace(i)->Serialize(ar);
}

void CHHData::ReadScopeBlock(CArchive& ar, int axisCount)
{
    // The scope block holds as many axis records as the model had axes then.
    struct AxisCountGuard {
        int& count;
        ~AxisCountGuard() { count = kHHAxes; }
    } guard{m_nAxisCount};
    m_nAxisCount = axisCount;
    CScopeData::Serialize(ar);
}

void CHHData::CheckLoadedValues()
{
    if (m_nClampMode != CURRENT_CLAMP && m_nClampMode != VOLTAGE_CLAMP)
        throw CArchiveException::OutOfRange("clamp mode", m_nClampMode, CURRENT_CLAMP, VOLTAGE_CLAMP);
    // Held to what the edits accept: a value beyond them (a temperature of 3000, a
    // negative conductance, more channels than the edit allows) runs to nonsense, to
    // infinity or out of memory.
    ::CheckLoadedValues(Rows(HP_STIM1_AMP, kCountRow), *this);
    // The displayed window is divided by its length.
    if (!(m_dWindowEnd > m_dWindowStart))
        throw CArchiveException(
            CArchiveException::badValue,
            QString::asprintf("The file holds a displayed time window from %g to %g ms: its end must lie after its "
                              "start. The file cannot be read.",
                              m_dWindowStart, m_dWindowEnd));
}

void CHHData::KeepLoadedScales()
{
    // "Revert vertical scales" gives back what the file showed.
    for (int a = 0; a < kHHAxes; ++a) {
        m_dAxisDefaults[a][0] = m_axes[a].m_dTop;
        m_dAxisDefaults[a][1] = m_axes[a].m_dBottom;
    }
}
