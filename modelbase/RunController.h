// The run of the active model: Start, Pause, Continue and End, the idle step with the
// slow-down throttle, and the run state. The document owns it; the model's results view
// (or its data) is the runnable it drives. Views learn of every change of the run state
// through the document's update hint HINT_RUN_STATE, so no view needs another to run.
#pragma once

#include <cstdint>

class CDocumentBase;
class QString;

// The update hint of a change of the run state, for every model.
constexpr int HINT_RUN_STATE = 3;

// The caption of the one button that starts, pauses and continues a run: "&Start" with
// no run or a stopped one, "&Pause" while running, "&Continue" while paused.
QString StartButtonText(std::int32_t runState);

// What a model gives the run: a sweep prepared, stepped and ended. Each step records
// and draws its own values; nothing here allocates or draws.
class IRunnable {
public:
    virtual ~IRunnable() = default;

    // Readies a new sweep (from no run or a stopped one); false refuses the run, after
    // the runnable has told the user why.
    virtual bool PrepareRun() = 0;
    // The run has started, or goes on after a pause: live drawing may begin.
    virtual void OnRunStarted(bool /*resumed*/) {}
    // The run has been paused.
    virtual void OnRunPaused() {}
    // One step; false once the sweep is complete (the controller then ends it).
    virtual bool StepRun() = 0;
    // Up to due steps in one idle call, when the throttle lets more than one through; a
    // model whose every step must be seen on its own keeps the one step.
    virtual bool StepRuns(int /*due*/) { return StepRun(); }
    // A model paced by the display takes at most one step a frame and wants no idle time
    // between its frames: its own timer wakes the idle processing when the next one is due.
    virtual bool WaitsForFrame() const { return false; }
    // Whether the slow-down throttle runs before each step (a model's fast mode skips it).
    virtual bool ThrottlesSteps() const { return true; }
    // "Progressive display" off: the rest of the sweep at once, drawn when it is done.
    virtual bool IsProgressive() const { return true; }
    virtual void RunWholeSweep()
    {
        while (StepRun()) {
        }
    }
    // The sweep has ended, by its last step or by End; the state is already stopped, and
    // the views hear of it afterwards.
    virtual void EndRun() {}
    // After the views have heard that the run stopped.
    virtual void AfterRun() {}
};

class CRunController {
public:
    explicit CRunController(CDocumentBase& doc) : m_doc(doc) {}
    CRunController(const CRunController&) = delete;
    CRunController& operator=(const CRunController&) = delete;

    // The runnable of the active model (not owned); null when the model has none. A
    // runnable that goes away takes itself out.
    void SetRunnable(IRunnable* runnable) { m_pRunnable = runnable; }
    void Release(IRunnable* runnable);
    IRunnable* Runnable() const { return m_pRunnable; }

    // The program-wide run state (RUN_NONE ... RUN_STOPPED of modelbase/AppState.h).
    std::int32_t State() const;
    bool IsRunning() const;
    // Running or paused: a sweep is open.
    bool IsActive() const;
    // No run, or a stopped one: a new run may start.
    bool CanStart() const;

    // Start, Pause and Continue, as the one button does them.
    void Start();
    // Ends a running or paused sweep.
    void End();
    // A parameter has changed: the document is marked changed, and ("Run on change") a new
    // run starts when the model's data asks for it and no run is going on or paused. True
    // when a run started (and, run whole, ended).
    bool RunIfAutoRun();
    // A new run state without a run: no run (new or loaded data, cleared results), or
    // running for a model that runs from the start. Tells the views.
    void SetState(std::int32_t state);
    // The steps of a running model due in one idle call, after the slow-down throttle:
    // one while the throttle slows the run, else up to kStepsPerIdle. True while more
    // idle time is wanted.
    bool IdleStep();
    // Short enough that an idle call of the slowest step still lets events through soon.
    static constexpr int kStepsPerIdle = 64;

private:
    void EndSweep();
    void Changed(std::int32_t state);

    CDocumentBase& m_doc;
    IRunnable* m_pRunnable = nullptr; // not owned
};
