// The Passive conduction model's data: a long uniform passive cable, two current pulses
// injected at 0 mm, five recording electrodes along it, the view and puzzle switches,
// and the buffers of a running sweep.
//
// The model is solved in closed form: for every sampling interval the response of an
// infinite cable to a 1 nA current step is evaluated at each electrode and at 50 points
// along the cable and kept, and the two pulses are four time-shifted copies of it.
//
// The scope base holds the time base and run counters: m_dStep is the sampling interval,
// m_dSweepDuration the run length, m_nSampleIndex the step n being solved and
// m_dRecordedEnd its time, m_nDisplayMode 0 (voltage against time at the electrodes) or
// 3 (voltage against distance), m_auxTrace the distance sweeps and m_extraAxis their
// axis. Traces 0 to 4 are the electrodes (mV), trace 5 the injected current (nA).
#pragma once

#include "controls/NumericSpinProps.h"
#include "modelbase/ParamTable.h"
#include "scope/ScopeData.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

// Memory for a run's unit-response buffers: blocks of 2 MB and more are aligned to and
// asked for in large pages, since first touching tens of megabytes page by page costs
// more than the whole sweep's arithmetic on some systems.
template <class T> struct CLargePageAllocator {
    using value_type = T;
    CLargePageAllocator() = default;
    template <class U> CLargePageAllocator(const CLargePageAllocator<U>&) {}
    T* allocate(std::size_t n);
    void deallocate(T* p, std::size_t) { std::free(p); }
    template <class U> bool operator==(const CLargePageAllocator<U>&) const { return true; }
};

inline constexpr int kCableElectrodes = 5;
inline constexpr int kCableTraces = 6; // the electrodes and the injected current
inline constexpr int kCableProfilePoints = 50;

struct CableParams {
    double m_diameter = 20.0;                                            // um
    double m_Ri = 0.1;                                                   // kOhm cm
    double m_Cm = 1.0;                                                   // uF/cm2
    double m_Rm = 10.0;                                                  // kOhm cm2
    double m_stimAmp[2] = {1.0, 1.0};                                    // nA
    double m_stimDelay[2] = {5.0, 80.0};                                 // ms
    double m_stimDuration[2] = {50.0, 5.0};                              // ms
    double m_cableLength = 5.0;                                          // mm
    double m_electrodePos[kCableElectrodes] = {0.0, 1.0, 2.0, 3.0, 4.0}; // mm
    double m_distMaxTime = 100.0;                                        // ms
    // Set from the parameter table.
    CNumericSpinProps m_stimAmpProps[2];
    CNumericSpinProps m_stimDurationProps[2];
    CNumericSpinProps m_stimDelayProps[2];
    CNumericSpinProps m_electrodePosProps[kCableElectrodes];
    CNumericSpinProps m_diameterProps;
    CNumericSpinProps m_RiProps;
    CNumericSpinProps m_RmProps;
    CNumericSpinProps m_CmProps;
    CNumericSpinProps m_cableLengthProps;
};

struct CableDisplay {
    std::int32_t m_electrodeOn[kCableElectrodes] = {1, 1, 1, 1, 1};
    std::int32_t m_separateAxes = 0;
    std::int32_t m_symmetric = 1;
    std::int32_t m_showDiameter = 1;
    std::int32_t m_showSpecificParams = 1;
    std::int32_t m_showDerivedParams = 1;
    std::int32_t m_showModeSwitch = 1;
    std::int32_t m_oneElectrode = 0;
    std::int32_t m_autoClear = 0;
    std::int32_t m_colourMapOn = 0;
    COLORREF m_colourMapColour = 0x00FF5201;
    double m_colourMapMax = 5.0; // mV
    double m_colourMapMin = 0.0; // mV
    QString m_traceNames[kCableTraces] = {QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3"),
                                          QStringLiteral("E4"), QStringLiteral("E5"), QStringLiteral("stim")};
    COLORREF m_traceColours[kCableTraces] = {0x0000FF, 0xFF0000, 0x0080FF, 0x00FF00, 0xFF00FF, 0x008080};
};

// 1: the value may be shown to the student.
struct CablePuzzleFlags {
    std::int32_t m_puzzleShowCm = 1;
    std::int32_t m_puzzleShowRm = 1;
    std::int32_t m_puzzleShowRi = 1;
    std::int32_t m_puzzleShowDiameter = 1;
    std::int32_t m_puzzleShowInputRes = 1;
    std::int32_t m_puzzleShowLengthConst = 1;
    std::int32_t m_puzzleShowTimeConst = 1;
    std::int32_t m_puzzleShowModeSwitch = 1;
};

// The constants derived from the parameters, and the running sweep.
struct CableRunState {
    double m_inputResistance = 0.0;      // MOhm
    double m_lengthConstant = 0.0;       // mm
    double m_timeConstant = 0.0;         // ms
    std::vector<float> m_profile;        // mV at each profile point
    double m_ri = 0.0;                   // axial resistance per length, Ohm/cm
    double m_lambdaCm = 0.0;             // space constant, cm
    double m_current[kCableTraces] = {}; // each trace's value at step n
    std::int32_t m_pulseStep[4] = {};    // pulse 1 on, off, pulse 2 on, off
    // Unit response at each electrode and profile point, one entry per step: views into
    // the one pool of the run (null outside a run).
    double* m_electrodeUnitResp[kCableElectrodes] = {};
    double* m_profileUnitResp[kCableProfilePoints] = {};
    std::vector<double, CLargePageAllocator<double>> m_unitRespPool;
};

class CCableData : public CScopeData,
                   public CableParams,
                   public CableDisplay,
                   public CablePuzzleFlags,
                   public CableRunState {
    DECLARE_SERIAL(CCableData)
public:
    static constexpr int kElectrodes = kCableElectrodes;
    static constexpr int kTraces = kCableTraces;
    static constexpr int kStimTrace = 5;
    static constexpr int kStimAxis = 5;
    static constexpr int kProfilePoints = kCableProfilePoints;
    static constexpr int kDistanceMode = 3;

    CCableData();
    ~CCableData() override;
    void Serialize(CArchive& ar) override;

    bool IsTraceVisible(int trace) const override;
    int GetTraceAxisIndex(int trace) const override;

    // Input resistance, space constant and time constant from the diameter and the
    // specific resistances and capacitance.
    void ComputeCableConstants();
    // Readies a new sweep: counts, pulse steps, the traces' new sweeps and the
    // unit-response buffers. False, with the reason shown and nothing allocated, when
    // the run would need more memory than the scope allows or its counts are out of range.
    // This is the run's memory estimate (buffers included): no other is needed at Start.
    bool PrepareRun();
    // One sampling interval of the running sweep: solves step n, records the values in
    // the voltage-time mode and moves on. False once the sweep is complete; nothing is
    // computed after its last step. It draws nothing: the results view does.
    bool Step();
    // The whole sweep at once, without drawing.
    void RunSweep();
    // Whether PrepareRun made a sweep that has not been stored yet.
    bool IsSweepOpen() const { return m_bSweepOpen; }
    // Solves step n: the electrodes and the profile in mode 0, the profile in mode 3.
    void Solve();
    void ComputeElectrodeResponses();
    void ComputeVoltageProfile();
    // Ends the sweep: frees the buffers; in mode 3 the profile becomes a distance sweep.
    void StoreSweep();
    void SetDefaultScales();

    // The voltage (mV) at x mm and t ms after a 1 nA step at 0 mm, with the present
    // constants; 0 for t <= 0 and for a cable whose constants are not positive.
    double UnitResponse(double x, double t) const;
    // Bytes a run with the present settings would hold: the samples on record, the new
    // sweep's and the unit-response buffers.
    std::uint64_t EstimateRunBytes() const;
    // Points of a stored distance sweep: 99 with the symmetric profile, else 50.
    int DistancePointCount() const { return m_symmetric ? 2 * kProfilePoints - 1 : kProfilePoints; }

    // The sixteen numeric parameters, in the order of their spin records.
    static std::span<const ParamRow<CCableData>> ParamTable();

private:
    // What a place on the cable contributes to the unit response, fixed for a run.
    struct Place {
        double X = 0;       // distance in space constants
        double expNegX = 1; // e^-X
        double expX = 1;    // e^X; infinite far away, where its factor is exactly 0
    };
    // The constants a running sweep uses, taken when it starts, so that parameters edited
    // during a pause change the next run and not the rest of this one.
    struct RunConstants {
        double scale = 0; // ri * lambda / 4e6: mV per nA
        double tau = 0;   // ms
        double dt = 0;    // ms
        int mode = 0;     // the display mode the buffers were made for
        Place electrodes[kElectrodes];
        Place profile[kProfilePoints];
        // The electrode at the same place as each profile point, or -1: its unit
        // response is taken over rather than computed twice.
        int twin[kProfilePoints];
    };

    Place MakePlace(double x, double lambda) const;
    // s = sqrt(t / tau), half = 1 / 2s.
    static double PlaceResponse(const Place& place, double scale, double s, double half);
    // s = sqrt(t / tau) of step n, or 0 where the response is 0.
    double RootTime(double t, double tau) const;
    // The voltage at step n from a unit-response buffer and the pulses, accumulated in T.
    template <class T> T Superpose(const double* unit, int n) const;
    // Whether step n has its place in the buffers of an open sweep.
    bool CanSolve() const;
    void ComputePulseSteps();
    void RecordCurrent();
    void ReleaseBuffers();
    void CheckLoadedValues();
    void SerializeLegacy(CArchive& ar);
    void ReadLegacyAxis(CArchive& ar, int axis, std::int32_t shown);
    void SetTraceColour(int trace, COLORREF colour);

    RunConstants m_run;
    bool m_bSweepOpen = false; // buffers made and steps left to solve
    int m_nElectrodeStep = 0;  // the step whose electrode responses were computed last
};
