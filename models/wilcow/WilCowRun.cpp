/*
 * Runs one recording over the model's data. PrepareSweep checks the traces, clears the screen
 * where needed, opens the stimulus files and settles the network; StepRun or RunWholeSweep then
 * record samples. Both count in the data's m_nSampleIndex up to SampleLimit, so a sweep begun by
 * single steps can be finished whole. EndRun closes the stimulus files that a successful
 * PrepareSweep leaves open.
 */
#include "models/wilcow/WilCowRun.h"

#include "controls/InterruptProg.h"
#include "controls/OneValueDlgs.h"
#include "membrane/Stim.h"
#include "modelbase/AppState.h"
#include "models/wilcow/WilCowData.h"
#include "platform/Ui.h"

namespace {

const QString kNoTraces = QStringLiteral("There are no visible traces. Click the Traces button to adjust.");
const QString kScrollClear = QStringLiteral(
    "In Scroll mode you have to start from a cleared screen. Clear now?\n(Consider setting Auto clear.)");

} // namespace

CWilCowRun::CWilCowRun(CWilCowData& data) : CScopeRun(data), m_data(data) {}

int CWilCowRun::SampleLimit() const
{
    return m_data.m_nScrollMode == 1 ? m_data.m_nSamplesPerScrollRun : m_data.m_nSamplesPerSweep;
}

bool CWilCowRun::PrepareSweep()
{
    CWilCowData& d = m_data;
    if (d.CountTraces() == 0) {
        AfxMessageBox(kNoTraces, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (RunState == RUN_STOPPED) {
        if (d.m_nScrollMode == 1 && !d.m_bAutoClear) {
            if (AfxMessageBox(kScrollClear, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return false;
            ClearResults();
        } else if (d.m_bAutoClear) {
            ClearResults();
        }
    }
    // Traces are set up again only when their number differs from the visible count or they have
    // no sources; otherwise a rerun keeps them.
    if (int(d.m_traces.size()) != d.CountTraces() || d.TraceSources().empty())
        d.SetupTraces(true);
    d.InitRun();
    if (SampleLimit() <= 0)
        return false;
    d.CheckMemoryEstimate();
    d.OpenStimulusFiles();
    if (!Settle()) {
        // The files were opened before the settling, so a cancel has to close them here.
        CloseStimulusFiles();
        return false;
    }
    // Sample 0 is the settled state.
    d.StartSweeps();
    // With a limit of 5, StepRun records at indices 1 to 4 and returns false on its fourth call,
    // when the index reaches 5.
    d.m_nSampleIndex = 1;
    return true;
}

bool CWilCowRun::Settle()
{
    const std::int64_t steps = CSettlingTime::Steps(m_data.m_dSettleTime, m_data.m_dStep);
    CLoopProgress progress(steps, kQuietSettleSteps);
    for (std::int64_t i = 0; i < steps; ++i) {
        m_data.Step(true);
        if (!progress.Stepped())
            return false;
    }
    return true;
}

bool CWilCowRun::StepRun()
{
    if (m_data.m_nSampleIndex >= SampleLimit())
        return false;
    m_data.Step(false);
    m_data.AppendValues();
    ++m_data.m_nSampleIndex;
    return m_data.m_nSampleIndex < SampleLimit();
}

void CWilCowRun::RunWholeSweep()
{
    while (m_data.m_nSampleIndex < SampleLimit()) {
        m_data.Step(false);
        m_data.AppendValues();
        ++m_data.m_nSampleIndex;
    }
}

void CWilCowRun::EndRun()
{
    CloseStimulusFiles();
}
