// The Wilson-Cowan model's data: a circuit of excitatory and inhibitory population units
// on a layout, the connexions between their parts weighted from a table of 26 letters,
// shared stimuli attached to unit parts by markers, what each of the 16 results axes
// shows, the display and puzzle options, and the state of a run.
//
// Parameters are what the archive stores and the dialogs edit; the run state (activities,
// the integrator's vector, the coupling sums) is set by InitRun and advanced by Step,
// which neither allocates nor formats. A run's time t is m_dTime; the scope base's sample
// counter and samples per sweep count the samples.
#pragma once

#include "modelbase/ParamTable.h"
#include "models/wilcow/WilCowUnit.h"
#include "scope/ScrollingScopeData.h"

#include <QString>
#include <memory>
#include <span>
#include <vector>

class CStim;

// The least time constant a unit may have, ms: the derivative divides by it.
constexpr double kWilCowMinTau = 0.01;

// A unit's record during a run: the point the derivative is evaluated at, the coupling
// sums into each part, and the sigmoid's offset and ceiling fixed at the run's start.
struct WilCowUnitState {
    double act[2] = {0, 0};
    double excitation[2] = {0, 0}; // into E, into I, from E sources
    double inhibition[2] = {0, 0}; // into E, into I, from I sources
    double offset[2] = {0, 0};     // 1 / (1 + exp(a theta))
    double ceiling[2] = {0, 0};    // 1 - offset
    const CWilCowUnit* unit = nullptr;
};

// The units one axis draws for one part: their activities, or with showInput their drive.
struct WilCowTraceList {
    std::int32_t showInput = 0;
    std::vector<std::int32_t> units;
};

// What a results trace samples.
struct WilCowTraceSource {
    int axis = 0;
    int unit = 0;
    int part = WC_E;
    bool input = false;
    const double* value = nullptr; // the unit's activity or drive; not owned
};

// A hint of the model's views: the results are to be cleared (a shown unit is deleted).
constexpr int WC_HINT_CLEAR_RESULTS = 31;
// The units changed (deleted, added or renumbered).
constexpr int WC_HINT_UNITS = 14;
// The time unit changed: times are shown again.
constexpr int WC_HINT_TIME_UNITS = 32;
// Stimuli or their markers changed outside the control panel.
constexpr int WC_HINT_STIMULI = 33;
// A run stepped: the units' activities changed (the setup view shades them again).
constexpr int WC_HINT_ACTIVITY = 34;

class CWilCowData : public CScrollingScopeData {
    DECLARE_SERIAL(CWilCowData)
public:
    static constexpr std::int32_t kVersion = 1;
    static constexpr int kWCAxes = 16;
    static constexpr int kUnitSpins = 12;
    static constexpr int kStimSpins = 8;
    // Beyond any layout the configuration allows; bigger from a file is damage.
    static constexpr int kMaxUnitSize = 200;
    static constexpr int kMinUnitSize = 2;
    // The configuration's range of the layout grid's spacing.
    static constexpr std::int32_t kMinGridSpacing = 10;
    static constexpr std::int32_t kMaxGridSpacing = 200;

    CWilCowData();
    ~CWilCowData() override;
    void Serialize(CArchive& ar) override;
    void DeleteContents();

    // The circuit a new model starts with: one E+I unit shown on axis 1, 200 ms at 0.05 ms.
    void BuildDefaultExperiment();

    // ---- Units, connexions, markers ----
    int UnitCount() const { return m_units.GetSize(); }
    CWilCowUnit& Unit(int i) const; // throws std::out_of_range for a bad index
    CWilCowCx& Cx(int i) const;
    CWilCowStim& Marker(int i) const;
    CWilCowUnit& AddUnit(std::unique_ptr<CWilCowUnit> unit);
    // Adds the connexion unless CheckNewConnection refuses it; null when refused.
    CWilCowCx* AddConnection(std::unique_ptr<CWilCowCx> cx);
    // 0, with the user told, when another connexion than number except has the same ends.
    int CheckNewConnection(const CWilCowCx& cx, int except = -1) const;
    int IndexOfUnit(const CWilCowUnit* unit) const;
    CPoint GetUnitsExtent() const;
    // 1 when deleted; 0 when refused (the user was told why).
    int DeleteUnit(int index);
    // Whether some visible axis lists the unit.
    bool IsUnitShown(int index) const;

    // ---- Editing the circuit (WilCowEdit.cpp) ----
    // The top-most unit whose rectangle holds a layout point, with the part under it
    // (WC_E or WC_I); -1 when none.
    int UnitPartAt(CPoint pt, int* part = nullptr) const;
    // What releasing a dragged marker at a layout point did: moved to another unit part,
    // copied there (the stimulus shared), turned towards the point, or a copy refused
    // because it would land on the marker's own part.
    enum class MarkerDrop { Moved, Copied, Turned, Refused, Nothing };
    MarkerDrop DropMarker(int index, CPoint pt, bool copy);
    // A connexion's target end released at a layout point: re-targeted to the unit part
    // there, or with copy a copy added with that target. False when nothing changed (no
    // part there, the same end, or a duplicate the check refused).
    bool DropConnexionEnd(int index, CPoint pt, bool copy);
    // Copies of the listed units moved by offset, unselected, with copies of every
    // connexion that has a copied end; returns the copies' indices.
    std::vector<int> DuplicateUnits(const std::vector<int>& units, CSize offset);
    // Moves unit from to place to; connexions, axis lists and the manual stimulus follow.
    void MoveUnitTo(int from, int to);
    // Deletes connexion i (a bad index does nothing).
    void DeleteConnexion(int index);
    void DeleteAllConnexions();

    // ---- Stimuli ----
    int StimCount() const { return int(m_stims.size()); }
    CStim* Stim(int i) const { return m_stims.at(size_t(i)).get(); }
    int StimIndex(const CStim* stim) const; // -1 when not held
    // A new stimulus on a unit part (partFlag 1 = E, 0 = I) with its marker.
    CWilCowStim* AddStim(int unit, int partFlag, std::unique_ptr<CStim> stim, int dx, int dy);
    // One more marker of a held stimulus.
    CWilCowStim* NewStimAddIn(int unit, int partFlag, CStim* stim, int dx, int dy);
    // Deletes a marker; the stimulus goes with its last marker.
    void DeleteMarker(int index);
    void SetStimTargets(const std::vector<int>& units, int partFlag, CStim* stim);
    std::vector<int> GetStimTargets(const CStim* stim, int partFlag) const;
    void OpenStimulusFiles();

    // ---- Traces ----
    int CountTraces() const;
    // Binds the traces to the lists: recreated with allocate, else the stored ones kept
    // (false, nothing bound, when their number does not match). False with no trace.
    bool SetupTraces(bool allocate);
    int FindTraceIndex(int unit, int partFlag) const;
    const std::vector<WilCowTraceSource>& TraceSources() const { return m_traceSources; }
    // Every trace's present value appended to its sweep.
    void AppendValues();
    void StartSweeps();

    // ---- The run ----
    void InitRun();
    // One step of the whole circuit; it draws nothing (the views are told by the run).
    void Step(bool noTimeAdvance);
    static WilCowUnitState InitWilCowUnitState(const CWilCowUnit& unit);
    void SumWilCowCouplingInput();
    // The system of the integrator: dxdt of the 2N activities x.
    void WilCowDerivatives(const double* x, double* dxdt);

    // The weights' rows: their spin records and the limits a file's weights must keep.
    static std::span<const ParamRow<CWilCowData>> WeightTable();
    // A unit's parameters by the row of its dialog (initial level, time constant, threshold,
    // slope, tonic input) and part (E or I); a stimulus's by the control pane's edit
    // (amplitude, duration, delay, interval, interval spread, period, offset, burst duration).
    static constexpr int kUnitRows = 5;
    static double& UnitField(CWilCowUnit& unit, int row, int part);
    static double* StimField(CStim& stim, int edit);
    // Refuse a unit or stimulus read from a file with a value its edits do not take.
    static void CheckLoadedUnit(CWilCowUnit& unit);
    static void CheckLoadedStim(CStim& stim);

    // ---- Members ----
    std::vector<WilCowUnitState> m_unitStates;
    std::vector<double> m_state; // E0, I0, E1, I1, ...
    CAddInList m_units;          // CWilCowUnit
    CAddInList m_cxs;            // CWilCowCx
    CAddInList m_markers;        // CWilCowStim
    std::vector<std::unique_ptr<CStim>> m_stims;
    double m_dSettleTime = 0.0;
    std::int32_t m_nLayoutMargin = 10;
    std::int32_t m_bShowGrid = 1;
    std::int32_t m_bSnapGrid = 1;
    std::int32_t m_nGridSpacing = 100;
    std::int32_t m_bShowManualStim = 1;
    std::int32_t m_bShowPhasePlane = 1;
    std::int32_t m_bShowStimTypes = 1;
    std::int32_t m_bShowStimAddDel = 1;
    std::int32_t m_bShowCx = 1;
    std::int32_t m_bFixedColours = 1;
    double m_dActivityMax = 0.5;
    double m_dActivityMin = 0.0;
    std::int32_t m_bActivityShading = 0;
    COLORREF m_crActivity = 0xff0000;
    WilCowTraceList m_traceLists[2][kWCAxes]; // [part][axis]
    std::int32_t m_bAllowUnitProps = 1;
    std::int32_t m_bAllowCxWeights = 1;
    std::int32_t m_bAllowChangeCircuit = 1;
    std::int32_t m_bAllowEditTraces = 1;
    double m_dWeight[kWilCowWeightTypes];
    CNumericSpinProps m_weightProps[kWilCowWeightTypes];
    CNumericSpinProps m_unitProps[kUnitSpins];
    CNumericSpinProps m_stimProps[kStimSpins];
    std::int32_t m_nSelectedStim = -1;
    std::int32_t m_nUnitSize = kWilCowDefaultUnitSize;
    double m_dTime = 0.0; // the run's time, ms

private:
    void SerializeStore(CArchive& ar);
    void SerializeLoad(CArchive& ar);
    void ReadTraceLists(CArchive& ar);
    void ReadStimuli(CArchive& ar);
    void ResolveLoadedObjects();
    void ReadTraces(CArchive& ar);
    void SetOwner(CAddIn& item) const;
    void ReindexMarkers();
    void RemoveUnitFromLists(int index);
    void EnsureRunState();
    void ApplyStimuli();
    void RungeKuttaStep(double dt);

    std::vector<WilCowTraceSource> m_traceSources;
    std::vector<int> m_markerStim;     // each marker's stimulus index, kept with the markers
    std::vector<double> m_stimValues;  // this step's value of each stimulus
    std::vector<double> m_k[4], m_tmp; // the Runge-Kutta stages
};
