// The advanced HH model's run: preparation, drugs, the clamp protocols, the fixed and
// the adaptive step, and the recording of samples.
#include "models/advhh/AdvHHData.h"

#include "controls/InterruptProg.h"
#include "controls/NotifyNoShowAgain.h"
#include "controls/OneValueDlgs.h"
#include "membrane/ChanGate.h"
#include "membrane/UserEquations.h"
#include "platform/Ui.h"

#include <QRegularExpression>
#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr int kForcedMinimumSteps = 10;
// The state saved before an adaptive step: V, Ca, Na, pump current, E Ca, E Na.
constexpr int kSavedNeuronValues = 6;
// Times this close are one: a time a rounding short of an edge is taken to be on it,
// rather than giving a step of 1e-13 ms to reach it.
constexpr double kSnap = 1e-9; // ms

// The leading integer of a token, as the C library reads it; false when there is none.
bool LeadingInteger(const QString& token, int& value)
{
    const QByteArray text = token.toLatin1();
    char* end = nullptr;
    const long n = std::strtol(text.constData(), &end, 10);
    if (end == text.constData())
        return false;
    value = int(std::clamp<long>(n, INT_MIN, INT_MAX));
    return true;
}

} // namespace

// ---- Preparation ----

int CAdvHHData::InitRun()
{
    const bool recording = ResetRun();
    m_dTime = 0;
    m_nSteps = 0;
    CheckDrugBlocks();
    const bool vc = m_nClampMode == VOLTAGE_CLAMP;
    const int neuronOk = m_neuron.PrepareRun(vc, vc ? m_dProtocol[HOLD_V] : m_neuron.m_dInitialV);
    m_dRunEnd = m_nScrollMode != 0 ? m_dMaxScrollTime : m_dSweepDuration;
    ComputeEdges();
    m_dClampStim = 0;
    GateLookupTables = 0;
    m_caSettings.m_dReleaseFactor =
        m_caSettings.m_bDependent ? std::min(1.0, ExtracellularCa / m_caSettings.m_dCeiling) : 1.0;
    m_dCurStep = m_dNextStep = m_dStep;
    m_nForcedMin = 0;
    m_dLandedEdge = -1;
    m_savedState.assign(size_t(GateCount() + kSavedNeuronValues), 0.0);
    m_bExpressionOk = CompileClampExpression() != 0;
    return recording && m_bExpressionOk && neuronOk ? 1 : 0;
}

int CAdvHHData::GateCount() const
{
    int n = 0;
    for (const auto& channel : m_neuron.m_channels)
        n += channel->GateCount();
    return n;
}

void CAdvHHData::ComputeEdges()
{
    const double* p = m_dProtocol;
    double* e = m_dCCEdge;
    e[0] = p[PULSE1_START];
    e[1] = e[0] + p[PULSE1_RAMP];
    e[2] = e[1] + p[PULSE1_DUR];
    e[3] = p[PULSE2_START];
    e[4] = e[3] + p[PULSE2_RAMP];
    e[5] = e[4] + p[PULSE2_DUR];
    std::copy(std::begin(m_dCCEdge), std::end(m_dCCEdge), m_dCCEdgeSorted);
    std::sort(std::begin(m_dCCEdgeSorted), std::end(m_dCCEdgeSorted));
    double* c = m_dVCEdge;
    c[0] = p[STEP1_START] + p[STEP1_RAMP];
    c[1] = c[0] + p[STEP1_DUR];
    c[2] = c[1] + p[STEP_GAP];
    c[3] = c[2] + p[STEP2_RAMP];
    c[4] = c[3] + p[STEP2_DUR];
}

int CAdvHHData::CompileClampExpression()
{
    const QString& text = m_nClampMode == VOLTAGE_CLAMP ? m_strVCExpression : m_strCCExpression;
    // A run starts far more often than the text changes. Compiling evaluates once, so an
    // expression that draws random numbers is compiled every time, to draw as it always has.
    if (m_bClampCompiled && text == m_strCompiledClamp && !text.contains(QLatin1String("rnd")))
        return 1;
    m_bClampCompiled = false;
    DefineExtraParserFunctions(m_clampParser, {{QStringLiteral("t"), &m_dParserT}});
    try {
        CompileExpression(m_clampParser, text);
    } catch (const mu::ParserError& e) {
        AfxMessageBox(ParserMessage(e), MB_OK);
        return 0;
    }
    m_strCompiledClamp = text;
    m_bClampCompiled = true;
    return 1;
}

void CAdvHHData::CheckDrugBlocks()
{
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const auto tokens = [](const Drug& drug) { return drug.list.split(separators, Qt::SkipEmptyParts); };
    for (int k = 0; k < kSynapses; ++k) {
        const QString letter(QChar('A' + k));
        std::int32_t blocked = m_bCadmium == 1 ? 1 : 0;
        for (const Drug& drug : m_drugs)
            if (drug.applied && tokens(drug).contains(letter))
                blocked = 1;
        m_synapses[k].m_bBlocked = blocked;
    }
    const int count = m_neuron.ChannelCount();
    for (int c = 0; c < count; ++c) {
        CVoltDepChan& ch = m_neuron.Channel(c);
        ch.m_dUnblockedFraction = 1.0;
        if (m_bCadmium && (ch.m_strShortName.contains(QStringLiteral("Ca")) || ch.m_dFractionCa == 1.0))
            ch.m_dUnblockedFraction = 0.0;
    }
    m_neuron.m_dPumpFactor = 1.0;
    for (const Drug& drug : m_drugs) {
        if (!drug.applied)
            continue;
        for (const QString& token : tokens(drug)) {
            int id = 0;
            if (token == QStringLiteral("P")) {
                m_neuron.m_dPumpFactor = 0.0;
            } else if (LeadingInteger(token, id)) {
                // Only IDs of channels that exist block anything.
                if (id >= 1 && id <= count) {
                    m_neuron.Channel(id - 1).m_dUnblockedFraction = 0.0;
                } else {
                    CNotifyNoShowAgain notice(
                        QString::asprintf("Note: You have applied a drug that blocks a voltage-dependent channel (%d) "
                                          "that does not exist.\nYou may want to edit the drug list.",
                                          id),
                        1, QStringLiteral("Information"), 0);
                    notice.ShowUnlessSuppressed(QStringLiteral("WarnAdvHHDrugBlocksNonExistentVoltDepChan"));
                }
            }
        }
    }
}

// ---- Stimulus ----

void CAdvHHData::UpdateStimulus()
{
    m_dClampStim = 0;
    if (m_nClampMode == VOLTAGE_CLAMP) {
        ApplyClamp();
        return;
    }
    m_dClampStim = CurrentClampStimulus();
    for (const CQueuedStimulus& s : m_pending)
        m_dClampStim += s.amplitude;
}

void CAdvHHData::ApplyClamp()
{
    const double t = m_dTime;
    const double* p = m_dProtocol;
    double& v = m_neuron.m_dV;
    if (m_bVCExpression) {
        EvaluateClampExpression(v);
        return;
    }
    const double* c = m_dVCEdge;
    const double hold = p[HOLD_V];
    const double start = p[STEP1_START];
    if (t < start)
        v = hold;
    else if (t < c[0])
        v = hold + (p[STEP1_LEVEL] - hold) * (t - start) / p[STEP1_RAMP];
    else if (t < c[1])
        v = p[STEP1_LEVEL];
    else if (t < c[2])
        v = hold;
    else if (t < c[3])
        v = hold + (p[STEP2_LEVEL] - hold) * (t - c[2]) / p[STEP2_RAMP];
    else if (t < c[4])
        v = p[STEP2_LEVEL];
    else
        v = hold;
}

double CAdvHHData::CurrentClampStimulus()
{
    const double t = m_dTime;
    if (m_bCCExpression) {
        double stim = 0;
        EvaluateClampExpression(stim);
        return stim;
    }
    // Closed at the start, open at the end: a ramp of 0 is an empty interval.
    const double* p = m_dProtocol;
    const double* e = m_dCCEdge;
    double stim = 0;
    if (t >= e[0] && t < e[1])
        stim = (t - e[0]) * p[PULSE1_AMP] / p[PULSE1_RAMP];
    else if (t >= e[1] && t < e[2])
        stim = p[PULSE1_AMP];
    if (t >= e[3] && t < e[4])
        stim += (t - e[3]) * p[PULSE2_AMP] / p[PULSE2_RAMP];
    else if (t >= e[4] && t < e[5])
        stim += p[PULSE2_AMP];
    return stim;
}

void CAdvHHData::EvaluateClampExpression(double& value)
{
    if (!m_bExpressionOk)
        return;
    m_dParserT = m_dTime;
    try {
        value = m_clampParser.Eval();
    } catch (const mu::ParserError& e) {
        FailExpression(e);
    }
}

void CAdvHHData::FailExpression(const mu::ParserError& error)
{
    // Shown once: the run ends at this step.
    m_bExpressionOk = false;
    AfxMessageBox(ParserMessage(error), MB_OK);
}

void CAdvHHData::AgePendingStimuli(double step)
{
    for (CQueuedStimulus& s : m_pending)
        s.duration -= step;
    std::erase_if(m_pending, [](const CQueuedStimulus& s) { return s.duration <= kSnap; });
    m_nPendingCount = int(m_pending.size());
}

// ---- Steps ----

int CAdvHHData::StepFixed()
{
    m_dTime += m_dStep;
    UpdateStimulus();
    const int ok = m_neuron.Step(m_nClampMode == VOLTAGE_CLAMP, false, m_dClampStim, m_dTime, m_dStep);
    AgeManualStimuli(m_dStep);
    ++m_nSteps;
    return ok;
}

double CAdvHHData::TimeToNextStimEdge() const
{
    const double edge = NextStimEdge();
    return edge == DBL_MAX ? DBL_MAX : edge - m_dTime;
}

double CAdvHHData::NextStimEdge() const
{
    // Only edges after t count: the step that lands on an edge has passed it.
    const double t = m_dTime;
    double m = m_dRunEnd;
    for (const CSynapse& s : m_synapses) {
        if (!s.m_bActive || s.m_nEventCount >= s.m_nCount)
            continue;
        const double d = t - s.m_dLatency;
        double edge = DBL_MAX;
        if (d < 0) {
            edge = s.m_dLatency;
        } else if (s.m_bRepeat && s.m_dInterval > 0) {
            const double p = std::fmod(d, s.m_dInterval);
            edge = p >= s.m_dDuration ? t + (s.m_dInterval - p) : t + (s.m_dDuration - p);
        } else if (d < s.m_dDuration) {
            edge = t + (s.m_dDuration - d);
        }
        if (edge > t)
            m = std::min(m, edge);
    }
    double protocol = DBL_MAX;
    if (m_nClampMode == VOLTAGE_CLAMP) {
        const double edges[6] = {
            m_dProtocol[STEP1_START], m_dVCEdge[0], m_dVCEdge[1], m_dVCEdge[2], m_dVCEdge[3], m_dVCEdge[4]};
        for (double edge : edges)
            if (edge > t) {
                protocol = edge;
                break;
            }
    } else {
        for (double edge : m_dCCEdgeSorted)
            if (edge > t) {
                protocol = edge;
                break;
            }
        // The end of a manual stimulus is an edge too.
        for (const CQueuedStimulus& s : m_pending)
            if (s.duration > 0)
                protocol = std::min(protocol, t + s.duration);
    }
    return std::min(m, protocol);
}

void CAdvHHData::SaveState()
{
    const CSingleNeuron& n = m_neuron;
    double* s = m_savedState.data();
    s[0] = n.m_dV;
    s[1] = n.m_dCa;
    s[2] = n.m_dNa;
    s[3] = n.m_dPumpCurrent;
    s[4] = n.m_dECa;
    s[5] = n.m_dENa;
    s += kSavedNeuronValues;
    for (const auto& channel : n.m_channels)
        for (const auto& gate : channel->m_gates)
            *s++ = gate->m_dValue;
}

void CAdvHHData::RestoreSavedState()
{
    CSingleNeuron& n = m_neuron;
    const double* s = m_savedState.data();
    n.m_dV = s[0];
    n.m_dCa = s[1];
    n.m_dNa = s[2];
    n.m_dPumpCurrent = s[3];
    n.m_dECa = s[4];
    n.m_dENa = s[5];
    s += kSavedNeuronValues;
    for (const auto& channel : n.m_channels)
        for (const auto& gate : channel->m_gates)
            gate->m_dValue = *s++;
    // The command potential belongs to this step's time, not to the state before it.
    if (m_nClampMode == VOLTAGE_CLAMP)
        ApplyClamp();
}

bool CAdvHHData::TooLarge(bool& grow)
{
    const double base = m_dStep;
    const auto halve = [&] {
        if (m_dCurStep <= base)
            return false;
        // Never below the base step (a step that landed on an edge may already be).
        m_dCurStep = std::max(m_dCurStep / 2, base);
        RestoreSavedState();
        return true;
    };
    if (m_nClampMode != VOLTAGE_CLAMP) {
        const double dv = std::fabs(m_neuron.m_dV - m_savedState[0]);
        if (dv > m_dAdaptive[MAX_DV]) {
            if (halve())
                return true;
            grow = false;
        }
        if (dv > m_dAdaptive[MIN_DV])
            grow = false;
    }
    const double* saved = m_savedState.data() + kSavedNeuronValues;
    for (const auto& channel : m_neuron.m_channels) {
        const double* next = saved + channel->GateCount();
        for (const auto& gate : channel->m_gates) {
            const double dg = std::fabs(*saved++ - gate->m_dValue);
            if (dg > m_dAdaptive[MAX_DGATE]) {
                if (halve())
                    return true;
                grow = false;
                break;
            }
            if (dg > m_dAdaptive[MIN_DGATE])
                grow = false;
        }
        saved = next;
    }
    return false;
}

int CAdvHHData::StepAdaptive()
{
    // Time is the sum of the steps taken, except after a step that landed on an edge:
    // the time is then exactly the edge, with no rounding left to make a tiny step.
    m_dTime = m_dLandedEdge >= 0 ? m_dLandedEdge : m_dTime + m_dCurStep;
    m_dLandedEdge = -1;
    double edge = NextStimEdge();
    if (edge - m_dTime <= kSnap) {
        m_dTime = edge;
        edge = NextStimEdge();
    }
    SaveState();
    const double e = edge - m_dTime;
    m_dCurStep = m_dNextStep;
    bool toEdge = false;
    if (e > 0 && e <= m_dCurStep) {
        m_dCurStep = e;
        toEdge = true;
    }
    UpdateStimulus();
    const bool vc = m_nClampMode == VOLTAGE_CLAMP;
    bool grow = true;
    int ok = 1;
    for (;;) {
        ok = m_neuron.Step(vc, false, m_dClampStim, m_dTime, m_dCurStep);
        grow = true;
        if (!ok || !TooLarge(grow))
            break;
        toEdge = false;
    }
    AgeManualStimuli(m_dCurStep);
    if (m_nForcedMin > 0) {
        m_dNextStep = m_dStep;
        --m_nForcedMin;
    } else if (toEdge) {
        m_dNextStep = m_dStep;
        m_nForcedMin = kForcedMinimumSteps;
    } else if (grow && m_dAdaptive[MAX_STEP] > m_dCurStep) {
        m_dNextStep = 2 * m_dCurStep;
    } else {
        m_dNextStep = m_dCurStep;
    }
    if (toEdge)
        m_dLandedEdge = edge;
    ++m_nSteps;
    return ok;
}

// ---- Sweeps ----

bool CAdvHHData::BeginSweep(bool firstSample)
{
    // A user-defined protocol has no edges to land on.
    const bool expression = m_nClampMode == VOLTAGE_CLAMP ? m_bVCExpression : m_bCCExpression;
    if (m_bAdaptive && expression) {
        AfxMessageBox(AdvHHAdaptiveRefusal(), MB_OK);
        m_bAdaptive = 0;
    }
    m_neuron.SelectWorkingValues(0);
    // Traces read from a file or rebuilt since: every run records what is selected now.
    if (m_traceSource.size() != m_traces.size() || m_traces.empty())
        BuildTraces(false);
    if (!InitRun())
        return false;
    // Triggered sweeps are taken at the fixed step.
    m_bUseAdaptive = m_bAdaptive != 0 && m_nScrollMode != 2;
    if (!Settle())
        return false;
    if (!firstSample)
        return true;
    const int samples = m_nScrollMode == 1 ? m_nSamplesPerScrollRun : m_nSamplesPerSweep;
    // Time summed step by step may fall a rounding short of the end: room for one step
    // more, so that no step of the sweep allocates.
    const size_t reserve = SweepReserve(samples + 1);
    m_sampleRuns.reserve(m_traces.size());
    for (size_t i = 0; i < m_traces.size(); ++i) {
        CDatTrace& trace = *m_traces[i];
        trace.AddSweep(unsigned(reserve));
        trace.m_bActive = 1;
        trace.m_sweeps.back().push_back(float(*m_traceSource[i]));
    }
    if (m_bUseAdaptive) {
        m_sampleTimes.emplace_back();
        m_sampleTimes.back().reserve(reserve);
        m_sampleTimes.back().push_back(0.0f);
    }
    return true;
}

size_t CAdvHHData::SweepReserve(int samples)
{
    // Room for this many samples per trace at most.
    constexpr size_t kMaxReserve = size_t(1) << 22;
    return std::min(size_t(std::max(samples, 1)), kMaxReserve);
}

bool CAdvHHData::Settle()
{
    // The neuron alone, at time 0, without synapses or stimulus.
    const bool vc = m_nClampMode == VOLTAGE_CLAMP;
    const std::int64_t steps = CSettlingTime::Steps(m_dSettling, m_dStep);
    CLoopProgress progress(steps, kQuietSettleSteps);
    for (std::int64_t i = 0; i < steps; ++i)
        if (!m_neuron.Step(vc, true, 0.0, 0.0, m_dStep) || !progress.Stepped())
            return false;
    return true;
}

bool CAdvHHData::StepOnce()
{
    const int ok = m_bUseAdaptive ? StepAdaptive() : StepFixed();
    return ok && m_bExpressionOk;
}

bool CAdvHHData::StepAndRecord()
{
    if (!StepOnce())
        return false;
    AppendSample();
    return true;
}

void CAdvHHData::AppendSample()
{
    for (size_t i = 0; i < m_traces.size(); ++i)
        m_traces[i]->AddPoint(*m_traceSource[i]);
    if (m_bUseAdaptive && !m_sampleTimes.empty())
        m_sampleTimes.back().push_back(float(m_dTime));
}

void CAdvHHData::RunSweep()
{
    // Nothing else touches the traces until the sweep ends: each trace's current sweep is
    // found once, not at every sample.
    m_sampleRuns.clear();
    for (size_t i = 0; i < m_traces.size(); ++i)
        if (CDatTrace::Sweep* sweep = m_traces[i]->CurrentSweep())
            m_sampleRuns.push_back({sweep, m_traceSource[i]});
    std::vector<float>* times = m_bUseAdaptive && !m_sampleTimes.empty() ? &m_sampleTimes.back() : nullptr;
    while (!SweepComplete()) {
        if (!StepOnce())
            return;
        for (const SampleRun& run : m_sampleRuns)
            run.samples->push_back(float(*run.source));
        if (times)
            times->push_back(float(m_dTime));
    }
}
