/*
 * Computes what one train of synaptic events adds to a neuron's membrane at each time step, and
 * stores and loads the settings behind it. PrepareRun turns the settings into run state: peak
 * conductance, release probability, time constants and the first event time. GetConductance then
 * expects rising times: it moves the schedule on, which starts or ends events, shapes the event's
 * amplitude by voltage and time, and splits the result among calcium, sodium and the other ions.
 * One table of values, records and limits serves the defaults, the archive and the check after
 * loading.
 */
#include "models/advhh/Synapse.h"

#include "controls/NotifyNoShowAgain.h"
#include "membrane/UserEquations.h"
#include "modelbase/ParamTable.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/Random.h"
#include "platform/Ui.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <random>

IMPLEMENT_SERIAL(CSynapse, CObject, 1)

namespace {

// The ceiling lies in the calcium settings the synapse points to, which can be the model's, so
// FieldOf cannot reach it as a member. Going through CaSettings() makes a change land in the
// settings in force.
double& CaCeilingOf(CSynapse& s)
{
    return s.CaSettings().m_dCeiling;
}

template <auto Member> CNumericSpinProps& Record(CSynapse& s)
{
    return s.m_spin[Member];
}

using SynapseRow = ParamRow<CSynapse>;
// The count and the pool size are integers with records of their own.
const SynapseRow kSynapseRows[CSynapse::kSpinRecords] = {
    {"latency", 0, 0, FieldOf<&CSynapse::m_dLatency>, Record<CSynapse::kSpinLatency>, nullptr, nullptr, 1, 0, 200000},
    {"interval", 0, 0, FieldOf<&CSynapse::m_dInterval>, Record<CSynapse::kSpinInterval>, nullptr, nullptr, 1, 3,
     200000},
    {"event count", 0, 0, nullptr, nullptr, FieldOf<&CSynapse::m_nCount>, FieldOf<&CSynapse::m_spinCount>, 5, 1,
     INT_MAX, "%d"},
    {"synaptic reversal potential", 0, 0, FieldOf<&CSynapse::m_dEquilibrium>, Record<CSynapse::kSpinReversal>, nullptr,
     nullptr, 1, -500, 500},
    {"synaptic conductance", 0, 0, FieldOf<&CSynapse::m_dCondDensity>, Record<CSynapse::kSpinConductance>, nullptr,
     nullptr, 0.1, 0, 200000},
    {"synaptic Ca fraction", 0, 0, FieldOf<&CSynapse::m_dFractionCa>, Record<CSynapse::kSpinFractionCa>, nullptr,
     nullptr, 0.01, 0, 1},
    {"synaptic Na fraction", 0, 0, FieldOf<&CSynapse::m_dFractionNa>, Record<CSynapse::kSpinFractionNa>, nullptr,
     nullptr, 0.01, 0, 1},
    {"synaptic duration", 0, 0, FieldOf<&CSynapse::m_dDuration>, Record<CSynapse::kSpinDuration>, nullptr, nullptr, 1,
     0.1, 1000},
    {"rise fraction", 0, 0, FieldOf<&CSynapse::m_dRiseFraction>, Record<CSynapse::kSpinRiseFraction>, nullptr, nullptr,
     0.01, 0.01, 0.95},
    {"[Ca]ext for maximum release", 0, 0, CaCeilingOf, Record<CSynapse::kSpinCaCeiling>, nullptr, nullptr, 0.1, 0.01,
     200000},
    {"maximum unblocked multiple", 0, 0, FieldOf<&CSynapse::m_dUnblockMultiple>, Record<CSynapse::kSpinUnblockMultiple>,
     nullptr, nullptr, 0.1, 1, 1000},
    {"full unblock potential", 0, 0, FieldOf<&CSynapse::m_dFullUnblockV>, Record<CSynapse::kSpinFullUnblock>, nullptr,
     nullptr, 1, -200, 200},
    {"unblock threshold", 0, 0, FieldOf<&CSynapse::m_dThresholdUnblockV>, Record<CSynapse::kSpinThresholdUnblock>,
     nullptr, nullptr, 1, -200, 200},
    {"facilitation", 0, 0, FieldOf<&CSynapse::m_dFacilitation>, Record<CSynapse::kSpinFacilitation>, nullptr, nullptr,
     0.1, 0, 10},
    {"facilitation time constant", 0, 0, FieldOf<&CSynapse::m_dFacilTau>, Record<CSynapse::kSpinFacilTau>, nullptr,
     nullptr, 1, 0.1, 1000},
    {"mean quantal content", 0, 0, FieldOf<&CSynapse::m_dMeanContent>, Record<CSynapse::kSpinMeanContent>, nullptr,
     nullptr, 1, 0.001, 64000},
    {"release pool size", 0, 0, nullptr, nullptr, FieldOf<&CSynapse::m_nPoolSize>, FieldOf<&CSynapse::m_spinPool>, 1, 0,
     64000, "%d"},
};

// The table is indexed by the Spin value, so its rows must stand in the enum's order: the event
// count is row 2 because kSpinCount is 2. A row moved in one place alone would pair a value with
// another's limits and record.
const SynapseRow& RowAt(int spin)
{
    return kSynapseRows[spin];
}

// The records in their stored order: the doubles up to the mean content, then the pool
// size and the count. Version 1 lacks the Na fraction's record, versions 1 and 2 the
// count's.
void ExchangeRecord(CArchive& ar, CSynapse& s, int spin)
{
    const SynapseRow& row = RowAt(spin);
    // An integer row has a null double record and the other way round, so the kind must be known
    // before an accessor is called.
    if (row.intRecord)
        paramkit::ExchangeRecord(ar, row.intRecord(s));
    else
        paramkit::ExchangeRecord(ar, row.record(s));
}

// The order is the file's, not the enum's: the count is third in the enum but last here. Serialize
// writes by it and ReadSpinRecords reads by it, so a change would shift the records of existing
// files.
constexpr int kStoredRecordOrder[] = {
    CSynapse::kSpinLatency,         CSynapse::kSpinInterval,     CSynapse::kSpinReversal,
    CSynapse::kSpinConductance,     CSynapse::kSpinFractionCa,   CSynapse::kSpinFractionNa,
    CSynapse::kSpinDuration,        CSynapse::kSpinRiseFraction, CSynapse::kSpinCaCeiling,
    CSynapse::kSpinUnblockMultiple, CSynapse::kSpinFullUnblock,  CSynapse::kSpinThresholdUnblock,
    CSynapse::kSpinFacilitation,    CSynapse::kSpinFacilTau,     CSynapse::kSpinMeanContent,
    CSynapse::kSpinPoolSize,        CSynapse::kSpinCount,
};

// The names of the switches the current and the older layout share.
constexpr const char* kTraceSwitch = "synapse trace switch";
constexpr const char* kActiveSwitch = "synapse active switch";
constexpr const char* kRepeatSwitch = "synapse repeat switch";
constexpr const char* kVoltDepSwitch = "make voltage dependent switch";
constexpr const char* kCaDependentSwitch = "[Ca]ext dependent switch";
constexpr const char* kQuantalSwitch = "quantal switch";

// The shortest time constant a zero duration from an older file is given.
constexpr double kMinTau = 1e-6;

struct SynapseShape {
    double decay;
    double rise;
    double normaliser; // the dual exponential's peak at 1
};

// Decay is a seventh of the duration, so an exponential has fallen to exp(-7), about 0.1 %, when
// the event ends. The floors keep both constants above 0 and the rise below the decay even at
// duration 0 (1e-6 and 5e-7), as the peak formula divides by their difference.
SynapseShape ShapeOf(const CSynapse& s)
{
    const double decayTau = s.m_dDuration / 7;
    const double decay = std::max(decayTau, kMinTau);
    const double rise = std::max(decayTau * std::clamp(s.m_dRiseFraction, 0.01, 0.95), kMinTau * 0.5);
    double normaliser = 1.0;
    if (s.m_nShape == CSynapse::kDualExp) {
        // The time at which the two exponentials differ most. With duration 2 and rise fraction
        // 0.5, decay is 0.286 and rise 0.143, the peak comes at 0.198 ms, and the normaliser is 1
        // / (0.5 - 0.25) = 4.
        const double peak = std::log(decay / rise) * decay * rise / (decay - rise);
        normaliser = 1 / (std::exp(-peak / decay) - std::exp(-peak / rise));
    }
    return {decay, rise, normaliser};
}

} // namespace

std::span<const ParamRow<CSynapse>> CSynapse::ParamTable()
{
    return kSynapseRows;
}

CSynapse::CSynapse()
{
    SetSpinDefaults(ParamTable(), *this);
    // The parser reads this synapse's own variables, whose places do not change.
    DefineExtraParserFunctions(m_parser, {{QStringLiteral("v"), &m_dParserV}, {QStringLiteral("g"), &m_dParserG}});
    // Compiles the default equation, so that the parser and m_strEquation agree from the start.
    DefineParserFunctions();
}

CSynapse::~CSynapse() = default;

// Copies the settings field by field; a new setting must be added here or a copy silently lacks
// it. The run state, the quantal counts, the spin records and the calcium settings stay the
// target's own, so a caller that needs the calcium settings copies them separately.
void CSynapse::CopyFrom(const CSynapse& s)
{
    std::copy(std::begin(s.m_bTraceFlags), std::end(s.m_bTraceFlags), m_bTraceFlags);
    m_bActive = s.m_bActive;
    m_bRepeat = s.m_bRepeat;
    m_strName = s.m_strName;
    m_dLatency = s.m_dLatency;
    m_dInterval = s.m_dInterval;
    m_nCount = s.m_nCount;
    m_dEquilibrium = s.m_dEquilibrium;
    m_dDuration = s.m_dDuration;
    m_dRiseFraction = s.m_dRiseFraction;
    m_dDecayTau = s.m_dDecayTau;
    m_dRiseTau = s.m_dRiseTau;
    m_dCondDensity = s.m_dCondDensity;
    m_dFacilitation = s.m_dFacilitation;
    m_dFacilTau = s.m_dFacilTau;
    m_dFractionCa = s.m_dFractionCa;
    m_dFractionNa = s.m_dFractionNa;
    m_bDecrease = s.m_bDecrease;
    m_bVoltDep = s.m_bVoltDep;
    m_dUnblockMultiple = s.m_dUnblockMultiple;
    m_dFullUnblockV = s.m_dFullUnblockV;
    m_dThresholdUnblockV = s.m_dThresholdUnblockV;
    m_nDepForm = s.m_nDepForm;
    m_strEquation = s.m_strEquation;
    m_bQuantal = s.m_bQuantal;
    m_dMeanContent = s.m_dMeanContent;
    m_nPoolSize = s.m_nPoolSize;
    m_nReleaseCount = s.m_nReleaseCount;
    m_nShape = s.m_nShape;
    m_dTenOverDuration = s.m_dTenOverDuration;
    m_dWaveStart = s.m_dWaveStart;
    m_colour = s.m_colour;
    // The parser itself is not copied, since its variables are bound to the source's members; the
    // copied text is compiled again here.
    DefineParserFunctions();
}

void CSynapse::DefineParserFunctions()
{
    // The parser holds only equations that compiled: the same text again needs no compiling.
    if (FromParserText(m_parser.GetExpr()).trimmed() == m_strEquation)
        return;
    // A text that does not compile is reported to the user, and m_strEquation keeps it.
    try {
        CompileExpression(m_parser, m_strEquation);
    } catch (const mu::ParserError& e) {
        AfxMessageBox(ParserMessage(e), MB_OK);
    }
}

// ---- Run ----

void CSynapse::PrepareRun(double* caSum, double* naSum, double area, double eCa, double eNa, double v)
{
    // Cleared before the test for an inactive type, so that such a type shows no conductance or
    // current left from an earlier run.
    m_dConductance = 0;
    m_dCurrent = 0;
    m_dPeakG = m_dCondDensity * area;
    if (!m_bActive)
        return;
    m_dNextEventTime = m_dLatency;
    m_bInEvent = 0;
    // A decreasing synapse is fully open at rest, so its conductance and its ion currents exist
    // before the first event; an increasing one starts from 0.
    if (m_bDecrease && !m_bBlocked) {
        m_dConductance = m_dPeakG;
        Carriers(m_dPeakG, caSum, naSum, eCa, eNa, v);
    }
    // No event has ended yet. With a facilitation state of 0 the first event gets the multiplier
    // 1, whatever this time is.
    m_dLastEventEnd = -1;
    m_dFacilState = 0;
    if (m_bQuantal) {
        // An empty pool releases nothing (the binomial draw of n = 0).
        m_dReleaseProb = m_nPoolSize > 0 ? m_dMeanContent / m_nPoolSize : 0.0;
        // One slot for each possible outcome from 0 to the pool size, hence the extra one: a pool
        // of 50 needs 51.
        m_quantalCounts.assign(size_t(std::max(m_nPoolSize, 0)) + 1, 0);
        m_nReleaseCount = 0;
    }
    m_dDecayTau = m_dDuration / 7;
    // A rise fraction outside the edit's range (from a file) would leave the dual
    // exponential without a peak.
    m_dRiseTau = m_dDecayTau * std::clamp(m_dRiseFraction, 0.01, 0.95);
    // The run multiplies by these inverses at each step; they come from the floored constants, so
    // a duration of 0 does not divide by zero.
    const SynapseShape shape = ShapeOf(*this);
    m_dInvDecayTau = 1 / shape.decay;
    m_dInvRiseTau = 1 / shape.rise;
    m_dNormaliser = shape.normaliser;
    if (m_nShape != kSquare && m_dDuration > 0)
        m_dTenOverDuration = 10 / m_dDuration;
    m_nEventCount = 0;
}

// The returned term is the sum of each carrier's conductance times its equilibrium potential, and
// the two sums are added to, not set, so several types can share them. PrepareRun must have run
// first.
double CSynapse::GetConductance(double* caSum, double* naSum, double t, double eCa, double eNa, double v)
{
    // The schedule is touched only once t has passed the next change, so most of its work is
    // skipped within an event and in the gaps.
    if (t > m_dNextEventTime)
        AdvanceSchedule(t);
    double g = 0;
    if (!m_bDecrease) {
        // Between events an increasing synapse contributes nothing, and the sums are left as they
        // are.
        if (!m_bInEvent) {
            m_dConductance = 0;
            m_dCurrent = 0;
            return 0;
        }
        if (!m_bBlocked) {
            g = m_dEventAmplitude;
            // Applied before the time course, so a user equation sees the event's full amplitude
            // as g, not the momentary conductance.
            if (m_bVoltDep)
                ApplyVoltageDependence(g, v);
            g *= TimeCourse(t);
        }
    } else {
        // The event is taken away from the open conductance. Voltage dependence plays no part in
        // this branch.
        g = m_dPeakG;
        if (m_bInEvent && !m_bBlocked)
            g -= m_dEventAmplitude * TimeCourse(t);
    }
    m_dConductance = g;
    return Carriers(g, caSum, naSum, eCa, eNa, v);
}

// With latency 10, interval 20 and duration 2, a call at t = 30.1 gives x = 20.1 and phase 0.1: an
// event starts and the next change is at 32. At 32.1 it ends, the phase is 2.1, and the next
// change is at 50. An event that a long step passes over entirely is neither started nor counted.
void CSynapse::AdvanceSchedule(double t)
{
    // The state follows from where t lies in the train, so that a step as long as an
    // event cannot invert it: an event ends when t passes its end, and one starts when t
    // lies inside an event's window.
    if (m_bInEvent) {
        // Events are counted, and facilitation is built up, when they end. A facilitation of 1.5
        // adds 0.5 to the state, 1 adds nothing, and 0.5 takes 0.5 away.
        ++m_nEventCount;
        m_bInEvent = 0;
        m_dLastEventEnd = t;
        m_dFacilState += m_dFacilitation - 1;
    }
    // DBL_MAX is a time no step reaches, so the train is over until the next PrepareRun.
    if (!m_bActive || m_nEventCount >= m_nCount) {
        m_dNextEventTime = DBL_MAX;
        return;
    }
    const double x = t - m_dLatency;
    // The latency can lie at or past t if it was raised after the schedule was set; the train then
    // waits for the new one.
    if (x <= 0) {
        m_dNextEventTime = m_dLatency;
        return;
    }
    // fmod by an interval of 0 would give NaN, so such a train is treated as a single event.
    const bool repeating = m_bRepeat && m_dInterval > 0;
    const double phase = repeating ? std::fmod(x, m_dInterval) : x;
    if (phase < m_dDuration) {
        StartEvent(t);
        m_dNextEventTime = t + (m_dDuration - phase);
    } else {
        m_dNextEventTime = repeating ? t + (m_dInterval - phase) : DBL_MAX;
    }
}

void CSynapse::StartEvent(double t)
{
    m_bInEvent = 1;
    // The state fades from the end of the last event to now. A state of 0.5 after a gap of 18 ms
    // with a time constant of 20 ms becomes 0.5 × exp(-0.9) = 0.203, so the multiplier is 1.203.
    m_dFacilState *= std::exp((m_dLastEventEnd - t) / m_dFacilTau);
    // Repeated decrement can push the state below -1; the floor keeps the multiplier from going
    // negative.
    m_dFacilState = std::max(m_dFacilState, -1.0);
    const double multiplier = m_dFacilState + 1;
    const SynapseCaSettings& ca = *m_pCa;
    const double caFactor = ca.m_bDependent ? ca.m_dReleaseFactor : 1.0;
    if (m_bQuantal && !m_bDecrease) {
        // Facilitation and calcium can lift the product above 1, which is no probability; the
        // clamp keeps it strictly between 0 and 1 for the binomial draw.
        const double p = std::clamp(multiplier * m_dReleaseProb * caFactor, 1e-5, 0.99999);
        const int pool = std::max(m_nPoolSize, 0);
        std::binomial_distribution<int> release(pool, p);
        const int k = release(RandomEngine());
        // Here m_dPeakG is the conductance of one quantum. With a mean content of 5 and a pool of
        // 50, p is 0.1 and an event averages five times the peak.
        m_dEventAmplitude = k * m_dPeakG;
        // The counts were sized at PrepareRun, while the pool size can be edited since; a draw
        // beyond the old size is not recorded.
        if (size_t(k) < m_quantalCounts.size())
            ++m_quantalCounts[size_t(k)];
        ++m_nReleaseCount;
    } else {
        m_dEventAmplitude = m_dPeakG * caFactor;
        if (!m_bDecrease)
            m_dEventAmplitude *= multiplier;
    }
    // The square shape has no use for a start time, as its time course is 1 throughout.
    if (m_nShape != kSquare)
        m_dWaveStart = t;
    m_dLastEventStart = t;
}

// Works from the settings alone, without a prepared run, so the dialog can draw a profile at any
// moment. It derives the constants anew at each call, which TimeCourse avoids.
double SynapseTimeCourse(const CSynapse& s, double t)
{
    if (t < 0 || t > s.m_dDuration)
        return 0;
    const SynapseShape shape = ShapeOf(s);
    switch (s.m_nShape) {
    case CSynapse::kSingleExp:
        return std::exp(-t / shape.decay);
    case CSynapse::kDualExp:
        return shape.normaliser * (std::exp(-t / shape.decay) - std::exp(-t / shape.rise));
    default:
        return 1.0;
    }
}

// Has no range check, because GetConductance asks for it only within an event.
double CSynapse::TimeCourse(double t) const
{
    const double s = t - m_dWaveStart;
    switch (m_nShape) {
    case kSingleExp:
        return std::exp(-s * m_dInvDecayTau);
    case kDualExp:
        return m_dNormaliser * (std::exp(-s * m_dInvDecayTau) - std::exp(-s * m_dInvRiseTau));
    default:
        return 1.0;
    }
}

// With g = 10, a Ca fraction of 0.1 and a Na fraction of 0.2, the split is 1, 2 and 7. The current
// equals g × v minus the returned term, so the two must be kept consistent.
double CSynapse::Carriers(double g, double* caSum, double* naSum, double eCa, double eNa, double v)
{
    const double gCa = m_dFractionCa > 0 ? m_dFractionCa * g : 0.0;
    const double gNa = m_dFractionNa > 0 ? m_dFractionNa * g : 0.0;
    *caSum += (v - eCa) * gCa;
    *naSum += (v - eNa) * gNa;
    const double gOther = g - gCa - gNa;
    m_dCurrent = gOther * (v - m_dEquilibrium) + gCa * (v - eCa) + gNa * (v - eNa);
    return gOther * m_dEquilibrium + gCa * eCa + gNa * eNa;
}

void CSynapse::ApplyVoltageDependence(double& g, double v)
{
    // The parser reads v and g through its bound variables, so both are set before Eval. If Eval
    // throws, g keeps the value it came in with.
    if (m_nDepForm == 1) {
        m_dParserV = v;
        m_dParserG = g;
        try {
            g = m_parser.Eval();
        } catch (const mu::ParserError& e) {
            CNotifyNoShowAgain notice(ParserMessage(e), 1, QStringLiteral("Warning"), 0);
            notice.ShowUnlessSuppressed(QStringLiteral("CSynapseVoltDepParserError"));
        }
        return;
    }
    // With threshold -60, full unblock -30 and multiple 5, g is unchanged below -60, is three
    // times as large at -45, and five times from -30 up.
    if (v < m_dThresholdUnblockV)
        return;
    if (v >= m_dFullUnblockV) {
        g *= m_dUnblockMultiple;
        return;
    }
    // Here threshold <= v < full, so the span is not 0.
    g += (v - m_dThresholdUnblockV) / (m_dFullUnblockV - m_dThresholdUnblockV) * (m_dUnblockMultiple * g - g);
}

// ---- Archive ----

void CSynapse::Serialize(CArchive& ar)
{
    // Types that share the model's calcium settings each store the same values; on loading, the
    // type read last decides them.
    SynapseCaSettings& ca = *m_pCa;
    if (ar.IsStoring()) {
        ar << QStringLiteral("start CSynapse") << kVersion;
        ExchangeTimingSwitches(ar);
        ar << m_strName << m_dLatency << m_dInterval;
        ar << m_dEquilibrium << m_dDuration << m_dDecayTau << m_dRiseTau << m_dRiseFraction;
        ar << m_dCondDensity << m_dFacilitation << m_dFacilTau << m_dFractionCa << m_dFractionNa;
        ExchangeEffectSwitches(ar);
        ar << m_dUnblockMultiple << m_dFullUnblockV << m_dThresholdUnblockV;
        ar << m_nDepForm << m_strEquation;
        paramkit::ExchangeSwitch(ar, ca.m_bDependent, kCaDependentSwitch);
        ar << ca.m_dCeiling << ca.m_dReleaseFactor;
        paramkit::ExchangeSwitch(ar, m_bQuantal, kQuantalSwitch);
        ar << m_dMeanContent << m_nPoolSize;
        ar << std::int32_t(m_quantalCounts.size());
        for (std::int32_t n : m_quantalCounts)
            ar << n;
        ar << m_nReleaseCount << m_nReserved << m_nShape << m_dTenOverDuration << m_dWaveStart;
        ar << std::int32_t(m_colour);
        for (int spin : kStoredRecordOrder)
            ExchangeRecord(ar, *this, spin);
        ar << m_nCount << QStringLiteral("end CSynapse");
        return;
    }
    QString tag;
    ar >> tag;
    const int version = ar.ReadInt();
    CArchive::CheckVersion(version, kVersion, "CSynapse::Serialize");
    ExchangeTimingSwitches(ar);
    // The older layouts hold one more integer here; it is read and dropped to keep the position.
    if (version < 2)
        ar.ReadInt();
    ar >> m_strName;
    const auto finite = [&ar](const char* what) { return ReadFinite(ar, what); };
    m_dLatency = finite("latency of a synapse");
    m_dInterval = finite("interval of a synapse");
    m_dEquilibrium = finite("equilibrium potential of a synapse");
    m_dDuration = finite("duration of a synapse");
    m_dDecayTau = finite("decay time constant of a synapse");
    m_dRiseTau = finite("rise time constant of a synapse");
    m_dRiseFraction = finite("rise fraction of a synapse");
    m_dCondDensity = finite("conductance density of a synapse");
    m_dFacilitation = finite("facilitation of a synapse");
    m_dFacilTau = finite("facilitation time constant of a synapse");
    m_dFractionCa = finite("Ca fraction of a synapse");
    // Without a stored value the fraction keeps what the object already holds, 0 in a new synapse.
    if (version >= 2)
        m_dFractionNa = finite("Na fraction of a synapse");
    ExchangeEffectSwitches(ar);
    m_dUnblockMultiple = finite("unblock multiple of a synapse");
    m_dFullUnblockV = finite("full unblock potential of a synapse");
    m_dThresholdUnblockV = finite("threshold unblock potential of a synapse");
    ar >> m_nDepForm >> m_strEquation;
    ReadSwitch(ar, ca.m_bDependent, kCaDependentSwitch);
    ca.m_dCeiling = finite("Ca ceiling of a synapse");
    ca.m_dReleaseFactor = finite("Ca release factor of a synapse");
    ReadSwitch(ar, m_bQuantal, kQuantalSwitch);
    m_dMeanContent = finite("mean quantal content of a synapse");
    ar >> m_nPoolSize;
    // Each count takes 4 bytes, so the bytes left bound a believable length. The test stands
    // before the assign, so that a damaged length cannot ask for a huge vector.
    const std::int32_t counts = ar.ReadInt();
    if (counts < 0 || counts > ar.BytesLeft() / 4)
        throw CArchiveException::BadCount("count of a synapse's quantal release counts", counts);
    m_quantalCounts.assign(size_t(counts), 0);
    for (std::int32_t& n : m_quantalCounts)
        ar >> n;
    ar >> m_nReleaseCount >> m_nReserved >> m_nShape;
    m_dTenOverDuration = finite("ten-over duration of a synapse");
    m_dWaveStart = finite("start of a synapse's waveform");
    m_colour = COLORREF(ar.ReadInt());
    DefineParserFunctions();
    ReadSpinRecords(ar, version);
    if (version >= 3)
        ar >> m_nCount;
    ar >> tag;
    CheckLoaded();
}

void CSynapse::ExchangeTimingSwitches(CArchive& ar)
{
    for (std::int32_t& flag : m_bTraceFlags)
        paramkit::ExchangeSwitch(ar, flag, kTraceSwitch);
    paramkit::ExchangeSwitch(ar, m_bActive, kActiveSwitch);
    paramkit::ExchangeSwitch(ar, m_bRepeat, kRepeatSwitch);
}

void CSynapse::ExchangeEffectSwitches(CArchive& ar)
{
    paramkit::ExchangeSwitch(ar, m_bDecrease, "synapse decrease switch");
    paramkit::ExchangeSwitch(ar, m_bVoltDep, kVoltDepSwitch);
}

void CSynapse::ReadSpinRecords(CArchive& ar, int version)
{
    // This version stores no records, so those set up by the constructor stay.
    if (version == 0)
        return;
    for (int spin : kStoredRecordOrder) {
        if ((spin == kSpinFractionNa && version < 2) || (spin == kSpinCount && version < 3))
            continue;
        ExchangeRecord(ar, *this, spin);
    }
}

void CSynapse::CheckLoaded()
{
    // What the dialog's edits allow; beyond it the schedule or the time course has no
    // meaning (an interval or duration of 0, a pool that is negative).
    CheckLoadedValues(ParamTable(), *this);
    const auto check = [](const char* name, std::int32_t value, std::int32_t lowest, std::int32_t highest) {
        paramkit::CheckLoaded(name, value, lowest, highest);
    };
    // The shape and the form have no row in the table, so their ranges are checked here.
    check("synapse shape", m_nShape, kSquare, kDualExp);
    check("voltage dependence form", m_nDepForm, 0, 1);
}

// Flags are 16-bit here, and the order of reads is the layout. The rise fraction and the equation
// are not in it and keep their present values.
void CSynapse::SerializeRecord(CArchive& ar)
{
    QString tag;
    ar >> tag;
    const auto flag = [&ar] {
        std::uint16_t v = 0;
        ar >> v;
        return std::int32_t(v);
    };
    // The flags kept as they stand must be switches; the others are read as non-zero.
    const auto switchFlag = [&flag](const char* what) { return CheckSwitch(what, flag()); };
    const auto traceFlag = [&ar](std::int32_t& v) { ReadSwitch(ar, v, kTraceSwitch); };
    const auto skip = [&ar] {
        double v = 0;
        ar >> v;
    };
    m_bActive = switchFlag(kActiveSwitch);
    ar >> m_dLatency;
    m_bRepeat = switchFlag(kRepeatSwitch);
    ar >> m_dInterval >> m_strName >> m_dEquilibrium >> m_dDuration >> m_dCondDensity >> m_dFacilitation >> m_dFacilTau;
    // The stored flag means increase, the opposite of the member: 0 in the file becomes a
    // decrease.
    m_bDecrease = flag() == 0 ? 1 : 0;
    // The middle two flags are stored the other way round: both currents come first, then both
    // conductances.
    for (int i : {0, 2, 1, 3})
        traceFlag(m_bTraceFlags[i]);
    m_bVoltDep = switchFlag(kVoltDepSwitch);
    for (int i = 0; i < 4; ++i)
        skip();
    const std::int32_t caFlag = flag();
    // The fraction is read even when its flag is 0, to keep the position, and only then discarded.
    ar >> m_dFractionCa;
    if (caFlag == 0)
        m_dFractionCa = 0;
    m_bQuantal = switchFlag(kQuantalSwitch);
    ar >> m_dMeanContent;
    m_nPoolSize = flag();
    // One flag tells just two shapes apart, so the single exponential never comes from this
    // layout.
    m_nShape = flag() ? kSquare : kDualExp;
    skip();
    ar >> m_dWaveStart;
    m_colour = COLORREF(ar.ReadInt());
    ar.ReadInt();
    CheckLoaded();
}
