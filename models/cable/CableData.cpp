/*
 * Computes the voltage that two rectangular current pulses cause along an infinite passive cable,
 * from a closed formula for the response to a current step. PrepareRun fixes the constants,
 * places, pulse steps and buffers of a run in m_run and the shared pool. Step then adds one sample
 * at a time, first at the electrodes and then along the cable, and StoreSweep closes the run and
 * frees the pool. In distance mode the final profile is what gets recorded; in voltage-time mode
 * it is the traces. The rest sets scales and trace visibility and exchanges the model with an
 * archive in a current and an older layout.
 */
#include "models/cable/CableData.h"

#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/Gdi.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

IMPLEMENT_SERIAL(CCableData, CScopeData, 1)

template <class T> T* CLargePageAllocator<T>::allocate(std::size_t n)
{
    // 2 MiB, the size and alignment a huge page needs; smaller requests gain nothing from it and
    // go to malloc. Memory from either branch can be released with std::free.
    constexpr std::size_t kLargePage = std::size_t(1) << 21;
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLargePage) {
        if (void* p = std::malloc(bytes))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    // Rounded up to whole large pages, as aligned_alloc expects a multiple of the alignment:
    // 3,000,000 bytes become 4,194,304.
    const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void* p = std::aligned_alloc(kLargePage, rounded);
    if (!p)
        throw std::bad_alloc();
    madvise(p, rounded, MADV_HUGEPAGE); // a hint; without it the pages are small
    return static_cast<T*>(p);
}
template struct CLargePageAllocator<double>;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
// Written at the start of the current layout and on both sides of the base class's block. Loading
// reads the markers past without comparing them.
constexpr std::int32_t kMarker = 1234;

// Refuses zero, negatives, infinity and NaN, so what passes can be divided by and put under a
// root.
bool IsPositive(double v)
{
    return v > 0 && std::isfinite(v);
}

// A step index for a time of the given number of samples (nearest, halves away from
// zero), kept within 0 .. limit, so that a negative or far time indexes no buffer wrongly.
std::int32_t StepIndex(double samples, int limit)
{
    const double n = std::round(samples);
    // Written as a negation so that NaN gives 0 too. The limit is compared before the cast, so a
    // huge count never reaches the integer conversion. With limit 1001, 2.5 gives 3, -4 gives 0
    // and 1e12 gives 1001.
    if (!(n > 0))
        return 0;
    return n >= limit ? limit : std::int32_t(n);
}

void CheckRange(const char* what, double value, double lowest, double highest)
{
    if (!(value >= lowest && value <= highest)) // also a value that is not a number
        throw CArchiveException::OutOfRange(what, value, lowest, highest);
}

void CheckFinite(const char* what, double value)
{
    if (!std::isfinite(value))
        throw CArchiveException::BadValue(what, value, QStringLiteral("is not a finite number"));
}

using D = CCableData;

// An electrode's position in mm.
template <int E> constexpr ParamRow<D> ElectrodeRow(const char* name, int spin, const char* tooltip)
{
    // The edit ids run on from 1041 to 1045 with the electrode's index; the spin ids do not, so
    // they are passed in.
    return {.name = name,
            .edit = 1041 + E,
            .spin = spin,
            .value = ElementOf<&D::m_electrodePos, E>,
            .record = ElementOf<&D::m_electrodePosProps, E>,
            .minimum = 0,
            .maximum = 1000,
            .format = "%.1lf",
            .tooltip = tooltip};
}

// In the order of the spin records; the edits' ids are those of the setup view's form.
constexpr ParamRow<D> kParams[] = {
    ElectrodeRow<0>("position of electrode 1", 1728,
                    "Set location of recording electrode number 1 relative to stimulus site (can also drag "
                    "electrode image)"),
    ElectrodeRow<1>("position of electrode 2", 1733,
                    "Set location of recording electrode 2 relative to stimulus site (can also drag electrode image)"),
    ElectrodeRow<2>("position of electrode 3", 1734,
                    "Set location of recording electrode 3 relative to stimulus site (can also drag electrode image)"),
    ElectrodeRow<3>("position of electrode 4", 1735,
                    "Set location of recording electrode 4 relative to stimulus site (can also drag electrode image)"),
    ElectrodeRow<4>("position of electrode 5", 1736,
                    "Set location of recording electrode 5 relative to stimulus site (can also drag electrode image)"),
    {.name = "amplitude of pulse 1",
     .edit = 400,
     .spin = 1707,
     .value = ElementOf<&D::m_stimAmp, 0>,
     .record = ElementOf<&D::m_stimAmpProps, 0>,
     .minimum = -1000,
     .maximum = 1000,
     .tooltip = "Set amplitude of first stimulus pulse"},
    {.name = "amplitude of pulse 2",
     .edit = 401,
     .spin = 1710,
     .value = ElementOf<&D::m_stimAmp, 1>,
     .record = ElementOf<&D::m_stimAmpProps, 1>,
     .minimum = -1000,
     .maximum = 1000,
     .tooltip = "Set amplitude of second stimulus pulse"},
    {.name = "duration of pulse 1",
     .edit = 402,
     .spin = 1708,
     .value = ElementOf<&D::m_stimDuration, 0>,
     .record = ElementOf<&D::m_stimDurationProps, 0>,
     .minimum = 0,
     .maximum = 1000,
     .tooltip = "Set duration of first stimulus pulse"},
    {.name = "duration of pulse 2",
     .edit = 403,
     .spin = 1711,
     .value = ElementOf<&D::m_stimDuration, 1>,
     .record = ElementOf<&D::m_stimDurationProps, 1>,
     .minimum = 0,
     .maximum = 1000,
     .tooltip = "Set duration of second stimulus pulse"},
    {.name = "delay of pulse 1",
     .edit = 405,
     .spin = 1709,
     .value = ElementOf<&D::m_stimDelay, 0>,
     .record = ElementOf<&D::m_stimDelayProps, 0>,
     .minimum = 0,
     .maximum = 1000,
     .tooltip = "Set delay to start of first stimulus pulse"},
    {.name = "delay of pulse 2",
     .edit = 404,
     .spin = 1712,
     .value = ElementOf<&D::m_stimDelay, 1>,
     .record = ElementOf<&D::m_stimDelayProps, 1>,
     .minimum = 0,
     .maximum = 1000,
     .tooltip = "Set delay to start of second stimulus pulse"},
    {.name = "diameter",
     .edit = 1000,
     .spin = 1705,
     .value = FieldOf<&D::m_diameter>,
     .record = FieldOf<&D::m_diameterProps>,
     .step = 10,
     .minimum = 0.01,
     .maximum = 1000,
     .puzzle = FieldOf<&D::m_puzzleShowDiameter>,
     .view = FieldOf<&D::m_showDiameter>,
     .tooltip = "Set the axon diameter"},
    {.name = "axial resistance",
     .edit = 1006,
     .spin = 1706,
     .value = FieldOf<&D::m_Ri>,
     .record = FieldOf<&D::m_RiProps>,
     .step = 0.1,
     .minimum = 0.01,
     .maximum = 10,
     .puzzle = FieldOf<&D::m_puzzleShowRi>,
     .view = FieldOf<&D::m_showSpecificParams>,
     .tooltip = "Set the specific longitudinal internal axoplasmic resistance"},
    {.name = "membrane resistance",
     .edit = 1009,
     .spin = 1703,
     .value = FieldOf<&D::m_Rm>,
     .record = FieldOf<&D::m_RmProps>,
     .step = 0.5,
     .minimum = 0.01,
     .maximum = 100,
     .puzzle = FieldOf<&D::m_puzzleShowRm>,
     .view = FieldOf<&D::m_showSpecificParams>,
     .tooltip = "Set the specific membrane resistance"},
    {.name = "membrane capacitance",
     .edit = 1008,
     .spin = 1704,
     .value = FieldOf<&D::m_Cm>,
     .record = FieldOf<&D::m_CmProps>,
     .step = 0.5,
     .minimum = 0.01,
     .maximum = 100,
     .puzzle = FieldOf<&D::m_puzzleShowCm>,
     .view = FieldOf<&D::m_showSpecificParams>,
     .tooltip = "Set the specific membrane capacitance"},
    {.name = "length shown",
     .edit = 1019,
     .spin = 1730,
     .value = FieldOf<&D::m_cableLength>,
     .record = FieldOf<&D::m_cableLengthProps>,
     .minimum = 1,
     .maximum = 1000,
     .tooltip = "Set the length that the section of dendrite represents"},
};

// Indexed by electrode in both archive layouts, so entry i must stay the switch of electrode i.
constexpr SwitchRow<D> kElectrodeSwitches[] = {
    {ElementOf<&D::m_electrodeOn, 0>, "electrode 1 switch"}, {ElementOf<&D::m_electrodeOn, 1>, "electrode 2 switch"},
    {ElementOf<&D::m_electrodeOn, 2>, "electrode 3 switch"}, {ElementOf<&D::m_electrodeOn, 3>, "electrode 4 switch"},
    {ElementOf<&D::m_electrodeOn, 4>, "electrode 5 switch"},
};

// In their stored order, in both layouts.
constexpr SwitchRow<D> kPuzzleSwitches[] = {
    {FieldOf<&D::m_puzzleShowCm>, "membrane capacitance puzzle switch"},
    {FieldOf<&D::m_puzzleShowRm>, "membrane resistance puzzle switch"},
    {FieldOf<&D::m_puzzleShowRi>, "axoplasmic resistance puzzle switch"},
    {FieldOf<&D::m_puzzleShowDiameter>, "diameter puzzle switch"},
    {FieldOf<&D::m_puzzleShowInputRes>, "input resistance puzzle switch"},
    {FieldOf<&D::m_puzzleShowLengthConst>, "space (length) constant puzzle switch"},
    {FieldOf<&D::m_puzzleShowTimeConst>, "time constant puzzle switch"},
    {FieldOf<&D::m_puzzleShowModeSwitch>, "switch display modes puzzle switch"},
};

// In their stored order; the older layout holds the first three.
constexpr SwitchRow<D> kViewSwitches[] = {
    {FieldOf<&D::m_showDiameter>, "diameter view switch"},
    {FieldOf<&D::m_showSpecificParams>, "specific electrical parameters view switch"},
    {FieldOf<&D::m_showDerivedParams>, "derived electrical parameters view switch"},
    {FieldOf<&D::m_showModeSwitch>, "switch display modes view switch"},
    {FieldOf<&D::m_oneElectrode>, "only 1 electrode switch"},
};
constexpr size_t kOlderViewSwitches = 3;

} // namespace

// One table serves the defaults, the stored records and the check of loaded values, so a changed
// limit also changes which files are accepted, and a moved row changes the archive format.
std::span<const ParamRow<CCableData>> CCableData::ParamTable()
{
    return kParams;
}

CCableData::CCableData()
{
    // The defaults come first, since the constants computed at the end of the constructor depend
    // on the parameters.
    SetSpinDefaults(ParamTable(), *this);
    AllocateTraces(kTraces);
    for (int i = 0; i < kTraces; ++i) {
        m_traces[size_t(i)]->m_strName = m_traceNames[i];
        m_traces[size_t(i)]->m_crColour = m_traceColours[i];
    }
    m_traces[kStimTrace]->m_bStepStyle = 1;
    m_auxTrace.m_crColour = 0xFF0000;
    m_auxTrace.m_pAxis = &m_extraAxis;
    // The six axes of the results view; until it lays them out, the electrodes share
    // axis 0 and the current has axis 5, as in the voltage-time display.
    m_nAxisCount = kTraces;
    m_axes[0].m_bVisible = 1;
    m_axes[kStimAxis].m_bVisible = 1;
    SetDefaultScales();

    m_dStep = 0.1;
    m_dWindowStart = 0.0;
    m_nTimeUnitFactor = 1;
    m_dSweepDuration = 100.0;
    m_dWindowEnd = 100.0;
    ComputeCableConstants();
}

CCableData::~CCableData() = default;

// ---- Constants and the unit response ----

void CCableData::ComputeCableConstants()
{
    // Half the diameter, from micrometres to cm. As an example, diameter 2, Ri 0.1, Rm 10 and Cm 1
    // give a = 1e-4 cm, ri = 3.18e9 Ohm/cm and rm = 1.59e7 Ohm cm.
    const double a = m_diameter / 20000.0;              // radius, cm
    const double ri = m_Ri * 1000.0 / (kPi * a * a);    // Ohm/cm
    const double rm = m_Rm * 1000.0 / (kTwoPi * a);     // Ohm cm
    // Half, because the injected current sees two half cables in parallel, one on either side. The
    // example gives about 112.5 MOhm.
    m_inputResistance = 0.5 * std::sqrt(rm * ri) / 1e6; // MOhm
    // Farads times ohms are seconds, and the last factor makes them ms: 1e-6 * 10000 * 1000 = 10
    // ms in the example. The diameter cancels out.
    m_timeConstant = (m_Cm / 1e6) * (m_Rm * 1000.0) * 1000.0;
    // In mm, to match the electrode positions; m_lambdaCm keeps the same length in cm to go with
    // ri. The example gives 0.707 mm and 0.0707 cm.
    m_lengthConstant = std::sqrt(rm / ri) * 10.0;
    m_ri = ri;
    m_lambdaCm = std::sqrt(rm / ri);
}

// Takes the distance in length constants and its two exponentials once, so that a time step need
// not compute them again. With unusable constants X may be infinite or NaN; the scale of 0 then
// keeps PlaceResponse from using it.
CCableData::Place CCableData::MakePlace(double x, double lambda) const
{
    Place p;
    // The infinite cable is the same on both sides of the stimulus.
    p.X = std::fabs(x) / lambda;
    p.expNegX = std::exp(-p.X);
    p.expX = std::exp(p.X);
    return p;
}

double CCableData::RootTime(double t, double tau) const
{
    // A root of 0 stands for "no response". Callers may still form 0.5 / s, which is then
    // infinite, because PlaceResponse returns before it uses that value.
    if (!(t > 0) || !IsPositive(tau))
        return 0.0;
    return std::sqrt(t / tau);
}

// scale [e^-X erfc(X/2s - s) - e^X erfc(X/2s + s)], s = sqrt(t / tau). Far out e^X
// overflows; there erfc(X/2s + s) is exactly 0 (X/2s + s >= sqrt(2X)), and so is the term.
double CCableData::PlaceResponse(const Place& place, double scale, double s, double half)
{
    // Must come before any use of half or the exponentials, which may not be finite in these
    // cases.
    if (!(s > 0) || scale == 0)
        return 0.0;
    const double z = place.X * half;
    const double beyond = std::erfc(z + s);
    // Infinity times 0 would be NaN and would spoil the whole superposition, so the product is not
    // formed.
    const double back = beyond == 0 ? 0.0 : place.expX * beyond;
    // With scale = ri * lambda / 4e6, the bracket at X = 0 is 2 erf(s) and tends to 2, so the
    // response settles at the input resistance. At t = tau it has reached erf(1), about 84 percent
    // of it.
    return scale * (place.expNegX * std::erfc(z - s) - back);
}

// The response at one place and time without a run or its buffers. It uses the same scale as
// PrepareRun, and the two must stay equal.
double CCableData::UnitResponse(double x, double t) const
{
    const bool valid = IsPositive(m_ri * m_lambdaCm) && IsPositive(m_lengthConstant) && IsPositive(m_timeConstant);
    if (!valid)
        return 0.0;
    const double s = RootTime(t, m_timeConstant);
    return PlaceResponse(MakePlace(x, m_lengthConstant), m_ri * m_lambdaCm / 4e6, s, 0.5 / s);
}

// ---- Runs ----

std::uint64_t CCableData::EstimateRunBytes() const
{
    const bool distance = m_nDisplayMode == kDistanceMode;
    // Counted in double so that an extreme duration or tiny step cannot overflow. Distance mode
    // truncates as PrepareRun does; the other mode counts both ends, so 100 ms at 0.1 ms make 1001
    // samples.
    const double samples = distance ? std::trunc(m_distMaxTime / m_dStep) : std::round(m_dSweepDuration / m_dStep) + 1;
    double held = 0;
    for (const auto& trace : m_traces)
        for (const CDatTrace::Sweep& s : trace->m_sweeps)
            held += double(s.size());
    for (const CDatTrace::Sweep& s : m_auxTrace.m_sweeps)
        held += double(s.size());
    // Distance mode records one profile at the end, however many time steps it takes; the
    // voltage-time mode records a sample per step and trace.
    const double recorded = distance ? DistancePointCount() : samples * kTraces;
    const double buffers = std::max(samples, 2.0) * (distance ? kProfilePoints : kProfilePoints + kElectrodes);
    // Recorded samples are 4-byte floats and the unit responses 8-byte doubles. Sweeps already
    // held count as well.
    const double bytes = 4 * (held + recorded) + 8 * buffers;
    // NaN and anything too large for the integer become the largest value, so a hopeless run reads
    // as one needing too much memory. The cast below is then in range.
    if (!(bytes >= 0) || bytes >= double(std::numeric_limits<std::uint64_t>::max()))
        return std::numeric_limits<std::uint64_t>::max();
    return std::uint64_t(bytes);
}

bool CCableData::PrepareRun()
{
    // Old buffers go first, and the sweep is marked closed so that Step does nothing if one of the
    // refusals below ends the preparation.
    ReleaseBuffers();
    m_bSweepOpen = false;
    // The base counts the voltage-time samples and refuses a step they cannot be made of.
    if (!ResetRecording())
        return false;
    // Asked after the base has accepted the step and before anything large is allocated; true
    // means the run is given up.
    if (WarnAboutMemory(EstimateRunBytes()))
        return false;
    const int mode = m_nDisplayMode;
    if (mode == kDistanceMode)
        m_nSamplesPerSweep = int(std::trunc(m_distMaxTime / m_dStep)); // within memory, so within int
    const int samples = m_nSamplesPerSweep;
    // At least two entries, so that step 1 always has its place.
    const size_t entries = size_t(std::max(samples, 2));

    // The parameters may have changed since the last computation, and the scale and places below
    // are derived from these constants.
    ComputeCableConstants();
    const bool valid = IsPositive(m_ri * m_lambdaCm) && IsPositive(m_lengthConstant) && IsPositive(m_timeConstant);
    // A scale of 0 makes the responses 0 throughout the run instead of NaN when the constants are
    // unusable.
    m_run.scale = valid ? m_ri * m_lambdaCm / 4e6 : 0.0;
    // The solver reads these copies, so a change of the constants or display mode leaves the
    // running sweep consistent. The pulse amplitudes and electrode switches are not copied and are
    // read at each step.
    m_run.tau = m_timeConstant;
    m_run.dt = m_dStep;
    m_run.mode = mode;
    for (int i = 0; i < kElectrodes; ++i)
        m_run.electrodes[i] = MakePlace(m_electrodePos[i], m_lengthConstant);
    for (int k = 0; k < kProfilePoints; ++k) {
        // Point 0 is the stimulus site and the last point lies one spacing short of the length
        // shown.
        m_run.profile[k] = MakePlace(k * m_cableLength / kProfilePoints, m_lengthConstant);
        // The twin is the first electrode at exactly this distance, or -1. Only an exact match
        // will do, because the profile then copies the electrode's response instead of computing
        // it.
        m_run.twin[k] = -1;
        for (int i = 0; i < kElectrodes && mode == 0; ++i)
            if (m_run.electrodes[i].X == m_run.profile[k].X && m_run.twin[k] < 0)
                m_run.twin[k] = i;
    }
    // Steps are solved from 1, so 0 matches none and says that no electrode responses are ready.
    m_nElectrodeStep = 0;

    // Sample 0 is the resting value: it is pushed into the traces below, and the zeroed pool holds
    // it for the unit responses.
    m_nSampleIndex = 1;
    m_dRecordedEnd = m_dStep;
    if (mode == 0) {
        for (int i = 0; i < kTraces; ++i) {
            m_current[i] = 0.0;
            CDatTrace& trace = *m_traces[size_t(i)];
            const int axis = GetTraceAxisIndex(i);
            trace.m_pAxis = axis >= 0 ? &m_axes[axis] : nullptr;
            // Decided here for the sweep: RecordCurrent goes by this flag and does not ask
            // IsTraceVisible again.
            trace.m_bActive = IsTraceVisible(i);
            trace.m_thinPen = CPen(PS_SOLID, 1, trace.GetColour());
            trace.AddSweep(unsigned(samples));
            trace.m_nLastX = 0;
            trace.m_nLastY = trace.m_pAxis ? trace.m_pAxis->ValueToPixel(0.0f) : 0;
            trace.m_sweeps.back().push_back(0.0f);
        }
    }
    // One pool for all buffers; the electrodes have theirs in the voltage-time mode only.
    const int buffers = kProfilePoints + (mode == 0 ? kElectrodes : 0);
    // The zero fill matters: entry 0 of a unit response is never computed, yet Superpose reads it
    // at the step where a pulse starts or ends. The pointers below are taken only after this,
    // since assign may move the memory.
    m_unitRespPool.assign(entries * size_t(buffers), 0.0);
    for (int k = 0; k < kProfilePoints; ++k)
        m_profileUnitResp[k] = m_unitRespPool.data() + entries * size_t(k);
    for (int i = 0; i < kElectrodes && mode == 0; ++i)
        m_electrodeUnitResp[i] = m_unitRespPool.data() + entries * size_t(kProfilePoints + i);
    m_profile.assign(kProfilePoints, 0.0f);
    ComputePulseSteps();
    m_bSweepOpen = true;
    return true;
}

// Fills on, off, on, off for the two pulses. With a step of 0.1, a delay of 5 and a duration of 20
// give 50 and 250.
void CCableData::ComputePulseSteps()
{
    const int limit = m_nSamplesPerSweep;
    for (int p = 0; p < 2; ++p) {
        const double on = std::round(m_stimDelay[p] / m_dStep);
        m_pulseStep[2 * p] = StepIndex(on, limit);
        // Delay and duration are rounded separately, so the length in steps does not depend on the
        // delay: 0.26 and 0.26 at 0.1 end at step 6, not 5. An index cut to the limit is never
        // reached, as steps stay below it.
        m_pulseStep[2 * p + 1] = StepIndex(on + std::round(m_stimDuration[p] / m_dStep), limit);
    }
}

// Computes the sample at m_nSampleIndex and returns whether another is left. The last sample is
// still computed and recorded in the call that returns false.
bool CCableData::Step()
{
    if (!m_bSweepOpen || m_nSampleIndex >= m_nSamplesPerSweep)
        return false;
    // RecordCurrent stores what Solve leaves in m_current, so the order matters.
    Solve();
    if (m_run.mode == 0)
        RecordCurrent();
    ++m_nSampleIndex;
    // Returning here leaves m_dRecordedEnd at the time of the last sample: with 1001 samples at
    // 0.1 it stays at 100.0.
    if (m_nSampleIndex >= m_nSamplesPerSweep)
        return false;
    // From the step count, so that long sweeps do not drift.
    m_dRecordedEnd = m_nSampleIndex * m_run.dt;
    return true;
}

void CCableData::RunSweep()
{
    while (Step())
        ;
}

void CCableData::RecordCurrent()
{
    for (int i = 0; i < kTraces; ++i) {
        CDatTrace& trace = *m_traces[size_t(i)];
        const int sweep = trace.m_nCurrentSweep;
        // An inactive trace keeps only the zero that PrepareRun gave it. The index is checked
        // because it is used directly on the list of sweeps.
        if (trace.m_bActive && sweep >= 0 && sweep < trace.GetSweepCount())
            trace.m_sweeps[size_t(sweep)].push_back(float(m_current[i]));
    }
}

void CCableData::Solve()
{
    if (m_run.mode == 0) {
        // The electrodes come first because the profile reuses their responses for this step.
        ComputeElectrodeResponses();
        ComputeVoltageProfile();
    } else if (m_run.mode == kDistanceMode) {
        ComputeVoltageProfile();
    }
}

// The cable is linear, so a pulse is a current step at its start minus the same step at its end.
// With steps 50 and 250, sample 300 is amplitude * (unit[250] - unit[50]). This costs the same at
// any n, but needs the earlier entries of unit to be filled already. T sets the precision of the
// running sum.
template <class T> T CCableData::Superpose(const double* unit, int n) const
{
    T v = 0;
    for (int p = 0; p < 2; ++p) {
        const int on = m_pulseStep[2 * p];
        const int off = m_pulseStep[2 * p + 1];
        if (n >= on) {
            v += unit[size_t(n - on)] * m_stimAmp[p];
            if (n >= off)
                v -= unit[size_t(n - off)] * m_stimAmp[p];
        }
    }
    return v;
}

// Keeps the index inside the buffers. A step of at least 1 also keeps the root of time above 0 for
// a normal run.
bool CCableData::CanSolve() const
{
    return m_bSweepOpen && m_nSampleIndex >= 1 && m_nSampleIndex < m_nSamplesPerSweep;
}

void CCableData::ComputeElectrodeResponses()
{
    if (!CanSolve() || m_run.mode != 0)
        return;
    const int n = m_nSampleIndex;
    // The root and its half reciprocal depend on time alone, so they are taken once per step and
    // shared by the places.
    const double s = RootTime(n * m_run.dt, m_run.tau);
    const double half = 0.5 / s;
    for (int i = 0; i < kElectrodes; ++i) {
        if (!m_electrodeOn[i])
            continue;
        double* unit = m_electrodeUnitResp[i];
        unit[size_t(n)] = PlaceResponse(m_run.electrodes[i], m_run.scale, s, half);
        m_current[i] = Superpose<double>(unit, n);
    }
    // Tells ComputeVoltageProfile that the responses of this very step can be copied.
    m_nElectrodeStep = n;
    if (!m_axes[kStimAxis].m_bVisible)
        return;
    double stim = 0;
    // The current shows from the step after on up to and including off, in line with the voltage,
    // whose unit response is still 0 at on. Steps 50 and 250 give samples 51 to 250, which is 200
    // steps. Overlapping pulses add up.
    for (int p = 0; p < 2; ++p)
        if (m_pulseStep[2 * p] < n && n <= m_pulseStep[2 * p + 1])
            stim += m_stimAmp[p];
    m_current[kStimTrace] = stim;
}

void CCableData::ComputeVoltageProfile()
{
    if (!CanSolve())
        return;
    const int n = m_nSampleIndex;
    const double s = RootTime(n * m_run.dt, m_run.tau);
    const double half = 0.5 / s;
    const bool electrodesDone = m_nElectrodeStep == n;
    for (int k = 0; k < kProfilePoints; ++k) {
        double* unit = m_profileUnitResp[k];
        const int twin = m_run.twin[k];
        // A twin that is switched off was skipped in this step, so its entry cannot be copied and
        // the point is computed itself.
        unit[size_t(n)] = electrodesDone && twin >= 0 && m_electrodeOn[twin]
                              ? m_electrodeUnitResp[twin][size_t(n)]
                              : PlaceResponse(m_run.profile[k], m_run.scale, s, half);
        m_profile[size_t(k)] = Superpose<float>(unit, n);
    }
}

// Ends the sweep in both modes and does nothing on a second call. The profile lies outside the
// pool, so it is still there after the buffers are freed.
void CCableData::StoreSweep()
{
    if (!m_bSweepOpen)
        return;
    m_bSweepOpen = false;
    ReleaseBuffers();
    if (m_run.mode != kDistanceMode || int(m_profile.size()) != kProfilePoints)
        return;
    m_auxTrace.AddSweep(unsigned(DistancePointCount()));
    CDatTrace::Sweep& sweep = m_auxTrace.m_sweeps.back();
    // The mirrored half ends with the stimulus site, so the second half starts one point later to
    // avoid doubling it: a, b, c becomes c, b, a, b, c.
    if (m_symmetric) {
        // From one far end through the stimulus site to the other.
        sweep.assign(m_profile.rbegin(), m_profile.rend());
        sweep.insert(sweep.end(), m_profile.begin() + 1, m_profile.end());
    } else {
        sweep = m_profile;
    }
}

void CCableData::ReleaseBuffers()
{
    // The pointers lead into the pool and would dangle once it is freed.
    std::fill(std::begin(m_electrodeUnitResp), std::end(m_electrodeUnitResp), nullptr);
    std::fill(std::begin(m_profileUnitResp), std::end(m_profileUnitResp), nullptr);
    // Swapping with an empty vector gives the memory back; clear would keep the capacity.
    decltype(m_unitRespPool)().swap(m_unitRespPool);
}

// ---- Display ----

void CCableData::SetDefaultScales()
{
    for (int i = 0; i < kElectrodes; ++i)
        m_axes[i].SetRange(5.0, 0.0);
    m_axes[kStimAxis].SetRange(2.0, 0.0);
    m_extraAxis.SetRange(5.0, 0.0);
    // The ranges are set in any case; without a window on axis 0 there is no repaint.
    if (!m_axes[0].HasWindow())
        return;
    for (int i = 0; i < kTraces; ++i)
        if (m_axes[i].HasWindow())
            m_axes[i].GetWindow()->update();
    if (m_extraAxis.HasWindow())
        m_extraAxis.GetWindow()->update();
}

bool CCableData::IsTraceVisible(int trace) const
{
    if (m_nDisplayMode == kDistanceMode || trace < 0 || trace >= kTraces)
        return false;
    if (trace == kStimTrace)
        return m_axes[kStimAxis].m_bVisible != 0;
    // On a shared axis the single-electrode setting wins over the switches: electrode 1 shows even
    // when switched off, and the others are hidden. With separate axes both the axis and the
    // electrode must be on.
    if (!m_separateAxes)
        return m_oneElectrode ? trace == 0 : m_electrodeOn[trace] != 0;
    return m_axes[trace].m_bVisible != 0 && m_electrodeOn[trace] != 0;
}

// Separate axes pair trace i with axis i; otherwise the electrodes share axis 0 and the current
// keeps its own. PrepareRun turns -1 into no axis.
int CCableData::GetTraceAxisIndex(int trace) const
{
    if (trace < 0 || trace >= kTraces)
        return -1;
    if (m_separateAxes)
        return trace;
    return trace == kStimTrace ? kStimAxis : 0;
}

// ---- Archive ----

void CCableData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The 0 is the layout's version, which loading checks. The order of the writes below is
        // the format, so a change must be made in the reading half as well.
        ar << kMarker << std::int32_t(0);
        ar << m_diameter << m_Ri << m_Cm << m_Rm;
        ar << m_stimAmp[0] << m_stimAmp[1] << m_stimDelay[0] << m_stimDelay[1] << m_stimDuration[0]
           << m_stimDuration[1];
        ar << m_cableLength << std::int32_t(m_nDisplayMode);
        ar.WriteSwitch(m_symmetric);
        for (int i = 0; i < kElectrodes; ++i) {
            ar << m_electrodePos[i];
            ExchangeSwitchRow(ar, kElectrodeSwitches[i], *this);
        }
        ar << m_distMaxTime;
        ar.WriteSwitch(m_separateAxes);
        ExchangeSwitchRows(ar, kPuzzleSwitches, *this);
        ar.WriteSwitch(m_autoClear);
        ExchangeSwitchRows(ar, kViewSwitches, *this);
        ar.WriteSwitch(m_colourMapOn);
        ar << std::int32_t(m_colourMapColour) << m_colourMapMax << m_colourMapMin;
        ExchangeRecords(ar, ParamTable(), *this);
        for (const auto& trace : m_traces)
            trace->Serialize(ar);
        m_auxTrace.Serialize(ar);
        ar << kMarker;
        CScopeData::Serialize(ar);
        ar << kMarker;
        return;
    }

    ar.ReadInt();
    // The older layout differs in order and content from here on, so it has its own reader.
    if (IsOldLayout()) {
        SerializeLegacy(ar);
        return;
    }
    CArchive::CheckVersion(ar.ReadInt(), 0, "CCableData::Serialize");
    ar >> m_diameter >> m_Ri >> m_Cm >> m_Rm;
    ar >> m_stimAmp[0] >> m_stimAmp[1] >> m_stimDelay[0] >> m_stimDelay[1] >> m_stimDuration[0] >> m_stimDuration[1];
    ar >> m_cableLength;
    m_nDisplayMode = ar.ReadInt();
    ReadSwitch(ar, m_symmetric, "symmetric switch");
    for (int i = 0; i < kElectrodes; ++i) {
        ar >> m_electrodePos[i];
        ExchangeSwitchRow(ar, kElectrodeSwitches[i], *this);
    }
    ar >> m_distMaxTime;
    ReadSwitch(ar, m_separateAxes, "separate axes switch");
    ExchangeSwitchRows(ar, kPuzzleSwitches, *this);
    ReadSwitch(ar, m_autoClear, "auto clear switch");
    ExchangeSwitchRows(ar, kViewSwitches, *this);
    ReadSwitch(ar, m_colourMapOn, "monochrome colour map switch");
    m_colourMapColour = COLORREF(ar.ReadInt());
    ar >> m_colourMapMax >> m_colourMapMin;
    ExchangeRecords(ar, ParamTable(), *this);
    // Checked before the traces are read and the constants computed, so a bad value ends the load
    // first.
    CheckLoadedValues();
    for (const auto& trace : m_traces)
        trace->Serialize(ar);
    m_auxTrace.Serialize(ar);
    ar.ReadInt();
    CScopeData::Serialize(ar);
    ar.ReadInt();
    // The derived constants are not stored in this layout.
    ComputeCableConstants();
}

void CCableData::SerializeLegacy(CArchive& ar)
{
    ar >> m_diameter >> m_Ri >> m_Cm >> m_Rm;
    // Read to keep the position in the file; ComputeCableConstants replaces them at the end.
    ar >> m_inputResistance >> m_lengthConstant >> m_timeConstant;
    ar >> m_cableLength;
    ar >> m_stimAmp[0] >> m_stimAmp[1] >> m_stimDelay[0] >> m_stimDelay[1] >> m_stimDuration[0] >> m_stimDuration[1];
    ar.ReadInt();
    ar.ReadInt();
    m_nDisplayMode = ar.ReadInt();
    for (double& pos : m_electrodePos)
        ar >> pos;
    ar.ReadInt();
    // Axis 0 holds every electrode; the others take its scale, hidden.
    ReadLegacyAxis(ar, 0, 1);
    for (int i = 1; i < kElectrodes; ++i) {
        m_axes[i].m_bVisible = 0;
        m_axes[i].m_nAxisFlag = m_axes[0].m_nAxisFlag;
        m_axes[i].SetRange(m_axes[0].m_dTop, m_axes[0].m_dBottom);
    }
    // The switch precedes the axis in the file, while ReadLegacyAxis takes it as an argument
    // because axis 0 has none stored.
    ReadSwitch(ar, m_axes[kStimAxis].m_bVisible, "axis shown switch");
    ReadLegacyAxis(ar, kStimAxis, m_axes[kStimAxis].m_bVisible);
    SetTraceColour(kStimTrace, COLORREF(ar.ReadInt()));
    for (int i = 0; i < kElectrodes; ++i) {
        ExchangeSwitchRow(ar, kElectrodeSwitches[i], *this);
        SetTraceColour(i, COLORREF(ar.ReadInt()));
    }
    ExchangeSwitchRows(ar, kPuzzleSwitches, *this);
    // The remaining view switches are absent from these files and keep the values they had.
    ExchangeSwitchRows(ar, std::span(kViewSwitches).first(kOlderViewSwitches), *this);
    CheckLoadedValues();
    ar.ReadInt();
    CScopeData::Serialize(ar);
    ar.ReadInt();
    // Has to follow the base class's load, which would otherwise overwrite it, and precede the
    // check of the window times.
    m_dStep = 0.1; // the step these files ran at, whatever the scope block holds
    CheckWindowTimes();
    ComputeCableConstants();
}

void CCableData::ReadLegacyAxis(CArchive& ar, int axis, std::int32_t shown)
{
    CVertAxis& a = m_axes[axis];
    a.m_bVisible = shown;
    a.m_nAxisFlag = ar.ReadInt();
    // Heights are relative sizes of 1 to 9.
    CheckRange("height of an axis", a.m_nAxisFlag, 1, 9);
    // Read into locals first, so that the axis takes the range only after both ends have proved
    // finite.
    double top = 0;
    double bottom = 0;
    ar >> top >> bottom;
    CheckFinite("top of an axis", top);
    CheckFinite("bottom of an axis", bottom);
    a.SetRange(top, bottom);
}

// The colour is held both in the model's table and in the trace, and both must change together.
void CCableData::SetTraceColour(int trace, COLORREF colour)
{
    m_traceColours[trace] = colour;
    m_traces[size_t(trace)]->m_crColour = colour;
}

// Values a file gives are held to what the edits accept, whatever records the file holds
// (a file could widen its own): the solver divides by the geometry, and the drawing by the
// length.
void CCableData::CheckLoadedValues()
{
    ::CheckLoadedValues(ParamTable(), *this);
    CheckFinite("top of the colour map", m_colourMapMax);
    CheckFinite("bottom of the colour map", m_colourMapMin);
    CheckRange("maximum time of the distance display", m_distMaxTime, 1.0, 9999.0);
    // The run code handles just these two modes; with another one Solve would compute nothing.
    if (m_nDisplayMode != 0 && m_nDisplayMode != kDistanceMode)
        throw CArchiveException::BadValue("display mode", m_nDisplayMode, QStringLiteral("must be 0 or 3"));
}
