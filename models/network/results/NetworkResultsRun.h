// The run of the network model: its preparation, one step of each display and run mode
// with the samples it records, and its end. It needs no widget: the headless runner and
// the tests run it over the data alone, and the results view runs it with itself as the
// view that is told what to show. A step draws on the live DC it is given, or only
// records while a whole run goes on without drawing (dc null).
#pragma once

#include "modelbase/RunController.h"
#include "models/network/results/NetworkTraceSet.h"
#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CDC;
class CNetworkData;
class CVertAxis;
class QWidget;

// Every neuron's shown potential, then its spike flag (1 spiked and not zapped), at each
// sample of a run: the state after preparation, then one row per network step.
struct NetworkRunRecord {
    std::vector<std::vector<double>> rows;
};

// What the run asks of the view that shows it.
class INetworkRunView {
public:
    virtual ~INetworkRunView() = default;
    // The plot's frame: a step's x and the raster's rows fall in it.
    virtual CRect RunFrame() const = 0;
    // Reads the form into the data; false (the user told) refuses the run.
    virtual bool ReadForm() = 0;
    // Clears the results shown and stored.
    virtual void ClearResults() = 0;
    // The layout shows the connexions' new state.
    virtual void RepaintLayout() = 0;
    // The window a long settle shows its progress over.
    virtual QWidget* ProgressParent() = 0;
    // A spike-triggered sweep began: its number, and whether the screen was cleared.
    virtual void SweepStarted(int sweep, bool cleared) = 0;
    // Scroll mode: the live picture moves left by n pixels.
    virtual void ScrollFrame(int pixels) = 0;
    // The live phase plot takes the values of the step.
    virtual void PhasePlotStep() = 0;
    // "Voltage vs Neuron": the axis the bars are drawn against (null: nothing drawn).
    virtual const CVertAxis* VoltageAxis() const = 0;
};

class CNetworkResultsRun : public IRunnable {
public:
    enum DisplayMode { kNeuronVsTime = 0, kSpikeVsTime = 1, kVoltageVsNeuron = 2 };
    enum RunMode { kManualSweep = 0, kScroll = 1, kTriggered = 2 };
    // The previous bar tops start below any real plot.
    static constexpr int kNoBar = 5000;
    // Whole runs of more steps than this show their progress and can be cancelled.
    static constexpr long kQuietSteps = 200000;
    static constexpr int kRasterReserve = 1024;
    static constexpr double kQuietSettleMs = 1000.0;

    // view null: the run shows nothing and asks nobody.
    CNetworkResultsRun(CNetworkData& data, INetworkRunView* view);
    ~CNetworkResultsRun() override;

    // The run alone, as the run controller drives it: a stopped run's time window starts
    // again, then Prepare.
    bool PrepareRun() override;
    bool StepRun() override;
    bool IsProgressive() const override;
    void RunWholeSweep() override;
    void EndRun() override;

    // Readies a new sweep; false refuses the run (the user told why).
    bool Prepare();
    // One step of the mode in use; false when the run has ended.
    bool Step(CDC* dc);
    // The rest of the sweep at once, with progress above kQuietSteps steps.
    void RunWhole();
    // The sweep has ended: the stored results and the recorded time follow.
    void End();
    // The results stored in the data, and the run's own place, emptied.
    void ClearData();

    // The display and run modes of the data, within their ranges.
    int DisplayMode() const;
    int RunMode() const;
    // The sweeps stored for the display mode: traces, raster sweeps or voltage records.
    int StoredSweeps() const;
    // The neurons of the shown range, at least one.
    int ShownCount() const;
    // Re-makes the traces of "Neuron vs Time" from the trace settings; false when none
    // is visible, after the message when tell is set.
    bool BuildTraceLabels(bool recreate, bool tell = false);
    const std::vector<NetworkTraceSource>& Sources() const { return m_sources; }
    // Whether the neuron spiked in the last step.
    bool Spiked(int neuron) const;
    // "Voltage vs Neuron": what neuron n shows (0 for one that does not exist).
    float ShownPotential(int neuron) const;
    bool BarStyle() const;

    // The run's present place.
    int StepCounter() const { return m_nStep; }
    int StepsPerSweep() const { return m_nStepsPerSweep; }
    int SweepNumber() const { return m_nSweepNumber; }
    void SetSweepNumber(int sweep) { m_nSweepNumber = sweep; }
    bool IsTriggered() const { return m_bTriggered; }
    int RowHeight() const { return m_nRowHeight; }
    void SetRowHeight(int height) { m_nRowHeight = height; }
    long SettledSteps() const { return m_nSettledSteps; }
    // "Voltage vs Neuron": draws the bars or the line of the last step, held back until the
    // screen had copied the previous drawing, if they are not drawn yet.
    void DrawDueVoltages(CDC& dc);
    // The live bars and line of "Voltage vs Neuron", as drawn.
    const std::vector<int>& BarTops() const { return m_barTops; }
    const std::vector<CPoint>& LiveLine() const { return m_lines[0]; }
    // The elapsed time due to be shown, once (-1: none).
    double TakeDueLabel();
    // Runs from now on also fill the record (not owned; null stops it).
    void SetRunRecord(NetworkRunRecord* record) { m_pRecord = record; }

    // A raster mark: a neuron's tick or dot in its row.
    void DrawRasterMark(CDC& dc, int row, int neuron, int x, bool grey) const;
    // "Voltage vs Neuron" with more neurons than pixels: the column of neuron i's bar, one
    // pixel wide and shared with its neighbours, so that every neuron still shows.
    static int DenseBarColumn(int i, int count, int width) { return int(std::int64_t(i) * width / count); }

private:
    void DrawDenseBars(CDC& dc, int width);
    bool CheckStart();
    // The bytes a run of this mode would hold; a whole run above the warning is refused.
    bool CheckMemory();
    // The network runs unrecorded for the settling time; false when a step failed.
    bool Settle();
    void PrepareRunFields();
    void StartTraceSweeps();
    void StartRasterSweep(int steps);
    bool StepData();
    void RecordSample();
    std::optional<bool> ScrollStepStart();
    bool StepTraces(CDC* dc);
    bool StepRaster(CDC* dc);
    bool StepVoltages(CDC* dc);
    void ReadVoltagePixels(const CVertAxis& axis);
    void StoreVoltageRecord();
    int ScrollX(CDC* dc);
    void AppendTraces(CDC* dc, int x);
    void DueRunLabel();
    int XAt(double ms) const;
    int FrameWidth() const;
    int FrameHeight() const;
    void TriggeredSweepStarted(bool cleared);

    CNetworkData& m_data;
    INetworkRunView* m_pView; // not owned; null for a run without a view
    std::vector<NetworkTraceSource> m_sources;
    NetworkRunRecord* m_pRecord = nullptr; // not owned
    int m_nStep = 0;
    int m_nStepsPerSweep = 0;
    int m_nMaxSteps = 0;
    int m_nStepInSweep = 0;
    int m_nSweepNumber = 0;
    int m_nPreTrigSteps = 0;
    int m_nRowHeight = 0;
    int m_nTriggerNeuron = 0;
    bool m_bTriggered = false;
    bool m_bScrolling = false;
    double m_dScrollRemainder = 0.0;
    double m_dLastLabel = 0.0;
    double m_dLabelDue = -1.0;
    long m_nSettledSteps = 0;
    // The pre-trigger rings of a triggered run: one per trace and one per raster row,
    // made when the run starts and freed when it ends.
    struct TriggerRings;
    std::unique_ptr<TriggerRings> m_pRings;
    std::vector<int> m_barTops;
    std::vector<int> m_barWanted; // the bar tops of the last step
    bool m_bVoltagesDue = false;  // the last step's bars or line are not drawn yet
    std::vector<CPoint> m_lines[2];
};
