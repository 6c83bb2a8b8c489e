// "Play" and "Stop": the traces of the selected axes heard over the time window of one
// sweep, with a line that crosses the plot as the sound plays.
#include "models/network/results/NetworkResults.h"

#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkSound.h"
#include "platform/Ui.h"

#include <QTimer>
#include <QWidget>
#include <cmath>

// Deleting needs the player's complete type, which this file has from NetworkSound.h.
void CNetworkResults::SoundDeleter::operator()(CNetworkSoundPlayer* player) const
{
    delete player;
}

// Needs a run that was stopped: RUN_NONE does not pass, and neither does a sound already playing
// or an earlier failure to open the output.
bool CNetworkResults::PlayAllowed() const
{
    return RunState == RUN_STOPPED && !m_bPlaying && !m_bNoAudioTold;
}

void CNetworkResults::OnPlay()
{
    if (!m_pNetData || !PlayAllowed())
        return;
    CNetworkData& d = *m_pNetData;
    // The first two visible traces whose axis the user selected: left, then right.
    const CDatTrace* chosen[2] = {};
    int found = 0;
    // A trace with no axis index of its own (negative) is judged by the axis it points to. Two
    // traces on one selected axis are both taken, so a single axis can also give stereo.
    for (int i : d.GetVisibleTraces()) {
        const int axis = d.GetTraceAxisIndex(i);
        const CVertAxis* a = axis >= 0 ? &d.m_axes[axis] : d.Trace(i)->m_pAxis;
        if (a && a->m_bHighlighted)
            chosen[found++] = d.Trace(i);
        if (found == 2)
            break;
    }
    if (found == 0) {
        AfxMessageBox(QStringLiteral("Select the axis containing the trace you want to play by clicking on its "
                                     "label.\n(Select 2 axes for stereo.)"),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const double dt = d.m_dStep;
    // The window's times become step numbers: a start of 100, an end of 600 and a step of 0.1 give
    // first 1000 and count 5000. Rounding keeps a quotient such as 2.9999 from losing a step.
    const int first = int(std::lround(d.m_dWindowStart / dt));
    const int count = int(std::lround(d.m_dWindowEnd / dt)) - first;
    const int sweep = std::max(SelectedSweep(), 0);
    // A trace without this sweep gives null, which ScanSoundChannel turns into a silent channel.
    const auto sweepOf = [sweep](const CDatTrace* trace) -> const CDatTrace::Sweep* {
        return trace && sweep < trace->GetSweepCount() ? &trace->GetSweep(sweep) : nullptr;
    };
    const SoundChannel left = ScanSoundChannel(sweepOf(chosen[0]), first, count);
    const SoundChannel right = ScanSoundChannel(sweepOf(chosen[1]), first, count);
    // The player copies both channels, so these locals may go, but the copies still point at the
    // stored sweeps, which have to outlive the sound.
    m_pSound.reset(new CNetworkSoundPlayer(left, found == 2 ? &right : nullptr, count, dt));
    if (!m_pSound->Start()) {
        m_pSound.reset();
        // Said once: Play stays disabled afterwards.
        m_bNoAudioTold = true;
        AfxMessageBox(QStringLiteral("No sound output is available, so the traces cannot be played."),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_bPlaying = 1;
    m_bTimerBusy = 0;
    if (!m_pSoundTimer) {
        m_pSoundTimer = new QTimer(this);
        m_pSoundTimer->setInterval(20);
        connect(m_pSoundTimer, &QTimer::timeout, this, [this] { OnSoundTimer(); });
    }
    m_pSoundTimer->start();
    MoveSoundCursor(m_rcFrame.left + 2);
}

void CNetworkResults::OnSoundTimer()
{
    // A tick that arrives while another is being handled is dropped.
    if (m_bTimerBusy)
        return;
    m_bTimerBusy = 1;
    if (m_bPlaying) {
        if (m_pSound && m_pSound->Playing())
            MoveSoundCursor(m_rcFrame.left + int(m_rcFrame.Width() * m_pSound->Progress()));
        else
            OnStopSound();
    }
    m_bTimerBusy = 0;
}

// Serves the Stop command and the natural end of the sound, and does no harm when nothing plays.
// The player goes, while the timer and the line stay for the next Play.
void CNetworkResults::OnStopSound()
{
    if (m_pSoundTimer)
        m_pSoundTimer->stop();
    m_pSound.reset();
    m_bPlaying = 0;
    if (m_pSoundCursor)
        m_pSoundCursor->hide();
}

void CNetworkResults::MoveSoundCursor(int x)
{
    if (!m_pSoundCursor) {
        // A line of its own over the plot, so that moving it leaves the picture as it was.
        m_pSoundCursor = new QWidget(this);
        // Clicks on the line pass through to the plot beneath it.
        m_pSoundCursor->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_pSoundCursor->setAutoFillBackground(true);
        QPalette palette = m_pSoundCursor->palette();
        palette.setColor(QPalette::Window, Qt::black);
        m_pSoundCursor->setPalette(palette);
    }
    m_nSoundCursorX = x;
    m_pSoundCursor->setGeometry(x, m_rcFrame.top, 1, m_rcFrame.Height());
    m_pSoundCursor->show();
    // Raised at each move, so that a sibling widget shown later does not cover the line.
    m_pSoundCursor->raise();
}
