// One run of the patch simulation, without widgets: the channel's dwell in each state is
// drawn when the state is entered (exponential with the state's total exit rate), the
// next state is chosen by the exit rates, and the sojourns of each level (open, shut) are
// accumulated across that level's internal states and appended to the data's lists. The
// document's run drives it as CPatchModelRun, from the idle loop.
#pragma once

#include "modelbase/RunController.h"
#include "models/patch/PatchData.h"

#include <cstdint>

// What a run reports to the displays; each call draws at most what changed.
class IPatchRunDisplay {
public:
    virtual ~IPatchRunDisplay() = default;
    // Animated runs: one sample of the state display.
    virtual void OnSample(int /*state*/, int /*open*/) {}
    // Animated runs: the free ligand of the agonist or antagonist cartoon hops.
    virtual void OnLigandHop() {}
    // A sojourn of a level has ended (open or shut), ms.
    virtual void OnSojourn(bool /*open*/, double /*ms*/) {}
    // The channel has entered a new state (only on a change of state).
    virtual void OnTransition(int /*state*/) {}
};

class CPatchRun {
public:
    // Prepares a run on the data's scheme: empties and reserves the dwell lists, draws the
    // first dwell of state 1. The data must outlive the run.
    void Start(CPatchData& data);
    // One step: in animated mode one sample interval, making the transition when the
    // dwell has run out; in fast mode one transition. False once the run has to end: the
    // limit of openings is reached, or the channel can no longer reach the other level.
    bool Step(IPatchRunDisplay* display);
    // The end of the run: the sums and means of the recorded sojourns.
    void Finish();
    // The lists the data holds (read from a file), as the run that made them.
    void Adopt(CPatchData& data);

    bool IsStarted() const { return m_pData != nullptr; }
    // The level of state 1, with which the dwell lists begin.
    int FirstLevel() const { return m_scheme.open[0]; }

    PatchScheme m_scheme;
    std::int32_t m_nOpenings = 0;
    std::int32_t m_nCurrentState = 0;
    std::int32_t m_nNextState = 0;
    double m_dOpenAccum = 0.0;
    double m_dClosedAccum = 0.0;
    double m_dCurrentDwell = 0.0;
    double m_dTimeInDwell = 0.0;
    double m_dElapsed = 0.0;  // all completed sojourns
    double m_dOpenTime = 0.0; // the completed open sojourns
    long m_nTransitions = 0;
    // Set by Finish.
    double m_dOpenSum = 0.0;
    double m_dClosedSum = 0.0;
    double m_dMeanOpen = 0.0;
    double m_dMeanClosed = 0.0;

    double FractionOpen() const { return m_dElapsed > 0.0 ? m_dOpenTime / m_dElapsed : 0.0; }

private:
    void DrawDwell(int state);
    void Transition(IPatchRunDisplay* display);

    CPatchData* m_pData = nullptr; // not owned
};

// The patch run as the document's run drives it, over the data alone: Start prepares it,
// each idle step takes one step, the end takes the sums. The results view runs it with
// itself as the display; the headless runner and the tests run it with none.
class CPatchModelRun : public CPatchRun, public IRunnable {
public:
    explicit CPatchModelRun(CPatchData* data = nullptr, IPatchRunDisplay* display = nullptr)
        : m_pPatchData(data), m_pDisplay(display)
    {
    }
    // The data the next runs use (not owned).
    void SetData(CPatchData* data) { m_pPatchData = data; }
    // No run: nothing started, nothing summed.
    void Reset() { static_cast<CPatchRun&>(*this) = CPatchRun(); }

    bool PrepareRun() override;
    bool StepRun() override;
    // Fast mode runs without the slow-down.
    bool ThrottlesSteps() const override;
    void EndRun() override;
    // A run that never opened the channel is told.
    void AfterRun() override;
    // Whether the last run ended without an opening.
    bool NeverOpened() const { return IsStarted() && m_nOpenings == 0; }

private:
    CPatchData* m_pPatchData;     // not owned
    IPatchRunDisplay* m_pDisplay; // not owned; null for none
};
