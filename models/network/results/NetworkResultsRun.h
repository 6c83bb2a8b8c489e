// The run of the network model: its preparation, one step of each display and run mode
// with the samples it records, and its end. It needs no widget and draws nothing: the
// headless runner and the tests run it over the data alone, and the results view runs it
// and draws what each step recorded (NetworkLiveDrawing.h).
#pragma once

#include "modelbase/RunController.h"
#include "models/network/results/NetworkTraceSet.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CNetworkData;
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
    // The live phase plot takes the values of the step.
    virtual void PhasePlotStep() = 0;
    // The run passed its checks and the network's preparation (long for a large one)
    // comes next: the controls may show the run going on already.
    virtual void ShowRunStarting() {}
};

class CNetworkResultsRun : public IRunnable {
public:
    enum DisplayMode { kNeuronVsTime = 0, kSpikeVsTime = 1, kVoltageVsNeuron = 2 };
    enum RunMode { kManualSweep = 0, kScroll = 1, kTriggered = 2 };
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
    // One step of the mode in use, recorded; false when the run has ended.
    bool Step();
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
    // The raster sweep being recorded: a scroll run keeps the whole run in the first one.
    // Null while none is.
    const std::vector<std::vector<std::int32_t>>* RecordingRaster() const;

    // The run's present place.
    int StepCounter() const { return m_nStep; }
    int StepsPerSweep() const { return m_nStepsPerSweep; }
    int SweepNumber() const { return m_nSweepNumber; }
    void SetSweepNumber(int sweep) { m_nSweepNumber = sweep; }
    bool IsTriggered() const { return m_bTriggered; }
    long SettledSteps() const { return m_nSettledSteps; }
    // The elapsed time due to be shown, once (-1: none).
    double TakeDueLabel();
    // Runs from now on also fill the record (not owned; null stops it).
    void SetRunRecord(NetworkRunRecord* record) { m_pRecord = record; }

private:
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
    bool StepTraces();
    bool StepRaster();
    bool StepVoltages();
    void StoreVoltageRecord();
    void AppendTraces();
    void DueRunLabel();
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
    int m_nTriggerNeuron = 0;
    bool m_bTriggered = false;
    bool m_bScrolling = false;
    double m_dLastLabel = 0.0;
    double m_dLabelDue = -1.0;
    long m_nSettledSteps = 0;
    // The pre-trigger rings of a triggered run: one per trace and one per raster row,
    // made when the run starts and freed when it ends.
    struct TriggerRings;
    std::unique_ptr<TriggerRings> m_pRings;
};
