/*
 * Simulates a channel as a random walk between states and turns the walk into lists of open and
 * shut durations. Start takes the scheme from the data and draws the first dwell. Each Step then
 * waits out the current dwell, or skips the wait in fast mode, and Transition picks the next
 * state, records a finished sojourn and draws again. Finish works out sums and means from the
 * lists, and Adopt does so for lists that already exist.
 */
#include "models/patch/PatchRun.h"

#include "membrane/UserEquations.h"
#include "platform/Ui.h"

#include <cmath>
#include <numeric>

void CPatchRun::Start(CPatchData& data)
{
    m_pData = &data;
    m_scheme = data.BuildScheme();
    data.DeleteContents();
    // One sojourn of a level more than the openings may end a run.
    data.m_openDwells.reserve(size_t(data.m_nOpenLimit) + 1);
    data.m_closedDwells.reserve(size_t(data.m_nOpenLimit) + 1);
    m_nOpenings = 0;
    m_nCurrentState = 0;
    m_nNextState = 0;
    m_dOpenAccum = m_dClosedAccum = m_dCurrentDwell = m_dTimeInDwell = 0.0;
    m_dElapsed = m_dOpenTime = 0.0;
    m_dOpenSum = m_dClosedSum = m_dMeanOpen = m_dMeanClosed = 0.0;
    m_nTransitions = 0;
    // The accumulators have to be zero by now, because DrawDwell adds the new dwell to one of
    // them.
    DrawDwell(0);
}

void CPatchRun::DrawDwell(int state)
{
    double u = DrawCanonical();
    if (u == 0.0)
        u = 1e-17;
    // Inverts the exponential distribution: with a total rate of 0.5 and u = 0.1353, -ln(u) is 2
    // and the dwell is 4. The logarithm of 0 would make the dwell infinite, hence the replacement
    // above.
    m_dCurrentDwell = -std::log(u) / m_scheme.total[state];
    if (m_scheme.open[state])
        m_dOpenAccum += m_dCurrentDwell;
    else
        m_dClosedAccum += m_dCurrentDwell;
}

bool CPatchRun::Step(IPatchRunDisplay* display)
{
    CPatchData& d = *m_pData;
    // A state that cannot reach the other level would hold the channel for ever.
    if (m_nOpenings >= d.m_nOpenLimit || !m_scheme.canLeaveLevel[m_nCurrentState])
        return false;
    if (!d.m_bFastMode) {
        if (display)
            display->OnSample(m_nCurrentState, m_scheme.open[m_nCurrentState]);
        // A drawn dwell of 0.37 at an interval of 0.1 ends on the fourth sample, yet 0.37 is what
        // gets recorded: the interval only paces the display.
        m_dTimeInDwell += d.m_dSampleInterval;
        // During the first millisecond of every 5 ms the free ligand hops.
        const bool ligandFree = (d.m_nModelType == PatchParams::AGONIST && m_nCurrentState == 0) ||
                                (d.m_nModelType == PatchParams::ANTAGONIST && m_nCurrentState != 2);
        if (display && ligandFree && int(std::fmod(m_dTimeInDwell, 5.0)) == 0)
            display->OnLigandHop();
        if (m_dCurrentDwell > m_dTimeInDwell)
            return true;
    }
    Transition(display);
    return true;
}

void CPatchRun::Transition(IPatchRunDisplay* display)
{
    CPatchData& d = *m_pData;
    const int s = m_nCurrentState;
    const double u = DrawCanonical();
    double sum = 0.0;
    m_nNextState = s;
    for (int j = 0; j < 4; ++j) {
        sum += m_scheme.exit[s][j];
        // Exit rates 1, 3, 0, 0 with u = 0.5 give 0.25 and then 1.0, so slot 1 is taken. The
        // strict comparison keeps a leading slot of rate 0 from being chosen when u is 0.
        if (sum / m_scheme.total[s] > u) {
            m_nNextState = PatchScheme::Target(s, j);
            break;
        }
    }
    m_dTimeInDwell = 0.0;
    ++m_nTransitions;
    const int next = m_nNextState;
    const bool wasOpen = m_scheme.open[s] != 0;
    const bool nowOpen = m_scheme.open[next] != 0;
    // DrawDwell added each dwell on entry, so the accumulator already holds the whole sojourn. A
    // move within one level takes neither branch and the sum keeps growing.
    if (!wasOpen && nowOpen) {
        d.m_closedDwells.push_back(m_dClosedAccum);
        m_dElapsed += m_dClosedAccum;
        if (display)
            display->OnSojourn(false, m_dClosedAccum);
        m_dClosedAccum = 0.0;
    } else if (wasOpen && !nowOpen) {
        d.m_openDwells.push_back(m_dOpenAccum);
        m_dElapsed += m_dOpenAccum;
        m_dOpenTime += m_dOpenAccum;
        ++m_nOpenings;
        if (display)
            display->OnSojourn(true, m_dOpenAccum);
        m_dOpenAccum = 0.0;
    }
    m_nCurrentState = next;
    DrawDwell(next);
    if (display && next != s)
        display->OnTransition(next);
}

void CPatchRun::Finish()
{
    if (!m_pData)
        return;
    const auto& open = m_pData->m_openDwells;
    const auto& closed = m_pData->m_closedDwells;
    m_dOpenSum = std::accumulate(open.begin(), open.end(), 0.0);
    m_dClosedSum = std::accumulate(closed.begin(), closed.end(), 0.0);
    // Each mean over its own sojourns: a run may hold one shut sojourn more than openings.
    m_dMeanOpen = open.empty() ? 0.0 : m_dOpenSum / double(open.size());
    m_dMeanClosed = closed.empty() ? 0.0 : m_dClosedSum / double(closed.size());
}

void CPatchRun::Adopt(CPatchData& data)
{
    *this = CPatchRun();
    // Finish returns at once while this pointer is null, so it is set first.
    m_pData = &data;
    m_scheme = data.BuildScheme();
    m_nOpenings = std::int32_t(data.m_openDwells.size());
    Finish();
    m_dOpenTime = m_dOpenSum;
    m_dElapsed = m_dOpenSum + m_dClosedSum;
}

bool CPatchModelRun::PrepareRun()
{
    if (!m_pPatchData)
        return false;
    Start(*m_pPatchData);
    return true;
}

bool CPatchModelRun::StepRun()
{
    return IsStarted() && Step(m_pDisplay);
}

bool CPatchModelRun::ThrottlesSteps() const
{
    return m_pPatchData && !m_pPatchData->m_bFastMode;
}

void CPatchModelRun::EndRun()
{
    if (m_nOpenings > 0)
        Finish();
}

void CPatchModelRun::AfterRun()
{
    if (NeverOpened())
        AfxMessageBox(QStringLiteral("The channel never opened"), MB_OK | MB_ICONEXCLAMATION);
}
