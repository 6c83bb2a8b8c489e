// The network results view's commands beside its run, with the menus that offer them.
#include "models/network/results/NetworkResultsCommands.h"

#include "controls/Clipboard.h"
#include "controls/FileHelpers.h"
#include "controls/OneValueDlgs.h"
#include "controls/Output.h"
#include "graphs/InstantFreq.h"
#include "graphs/PhasePlot.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkDisplayDlgs.h"
#include "models/network/results/NetworkResults.h"
#include "models/network/results/NetworkSound.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "platform/Ui.h"
#include "views/ModelMenus.h"

#include <QPalette>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The model key shared by the three registrations below, so that the file items and the pop-ups
// attach to the same model.
constexpr int kNetworkModel = 3;

// Makes a leaf entry: the third field, the list of sub-items, stays empty. The text is taken as
// UTF-8, and an ampersand in it marks the menu's access key.
MenuItem NetItem(UINT id, const char* text, const char* prompt = "")
{
    return MenuItem{id, QString::fromUtf8(text), {}, QString::fromUtf8(prompt)};
}

using NR = CNetworkResults;
// The bool exists only to run the registration while the program's static objects are initialised;
// nothing reads it, hence maybe_unused. A parent entry has the id 0, and its children carry the
// commands.
[[maybe_unused]] const bool kNetFileItems = RegisterModelFileItems(
    kNetworkModel, {MenuItem{0,
                             QStringLiteral("Export in Vantrell format"),
                             {NetItem(CScopeView::ID_SAVE_VANTRELL, "Save Results to file"),
                              NetItem(CScopeView::ID_COPY_VANTRELL, "Copy Results to clipboard")},
                             {}}});
// Initialisers in one source file run from top to bottom, so "Edit" and "Sound" are registered
// before "Options" and "Memory". Swapping the two definitions would swap the order of the calls.
[[maybe_unused]] const bool kNetResultsIoPopups = RegisterModelPopups(
    kNetworkModel,
    {MenuItem{0,
              QStringLiteral("Edit"),
              {NetItem(CScopeView::ID_COPY_RESULTS_TEXT, "Copy Results (text)"),
               NetItem(CScopeView::ID_SAVE_RESULTS_TEXT, "Save Results (text) to file",
                       "Save the visible part of the traces in the Results View as text values"),
               NetItem(CScopeView::ID_COPY_RESULTS_IMAGE, "Copy Results (image)"),
               NetItem(CScopeView::ID_SAVE_RESULTS_IMAGE, "Save Results (image) to file",
                       "Save the Results view as a PNG image to file")},
              {}},
     MenuItem{
         0, QStringLiteral("Sound"), {NetItem(NR::ID_PLAY_SOUND, "Play"), NetItem(NR::ID_STOP_SOUND, "Stop")}, {}}});
// The ids here need a matching AddCommand in AddToolCommands or AddMemoryCommands; the progressive
// display entry is the exception, as the view supplies that item itself.
[[maybe_unused]] const bool kNetResultsToolPopups = RegisterModelPopups(
    kNetworkModel,
    {MenuItem{0,
              QStringLiteral("Options"),
              {NetItem(NR::ID_PHASE_PLOT, "Phase plot"), NetItem(NR::ID_NET_TIMING, "Timing"),
               NetItem(NR::ID_NET_AVERAGE, "Average"), NetItem(NR::ID_NET_SETTLING_TIME, "Settling time"),
               NetItem(NR::ID_NET_SAME_SCALE, "Same scale"), NetItem(NR::ID_INTEGRATION, "Integration"),
               NR::ProgressiveDisplayItem()},
              {}},
     MenuItem{0,
              QStringLiteral("Memory"),
              {NetItem(NR::ID_NET_RANDOMIZE_HEBB, "Randomize Hebbian"),
               NetItem(NR::ID_NET_RESET_HEBB, "Reset &Hebb memory"),
               NetItem(NR::ID_NET_RETAIN_HEBB, "&Retain Hebb memory"),
               NetItem(NR::ID_NET_LIST_HEBB, "&List Hebb memory"), NetItem(NR::ID_NET_FREEZE_MEMORY, "Freeze memory"),
               Separator(), NetItem(NR::ID_NET_SET_CRITICAL_PERIOD, "Set critical period"),
               NetItem(NR::ID_NET_USE_CRITICAL_PERIOD, "Use critical period")},
              {}}});

const QString kSavedFrom = QStringLiteral(": File: Saved from Axonetta\r\n\r\n");
const QString kNetSameScales =
    QStringLiteral("The 'Same scales' command only works with axes showing a membrane potential or stimulus.");

// Also true before the first run, unlike the RUN_STOPPED tests of sound, text and export, which
// need a finished run to work on.
bool NetStopped()
{
    return RunState == RUN_NONE || RunState == RUN_STOPPED;
}

// Any non-zero value counts as on and becomes 0, so the flag holds exactly 0 or 1 afterwards.
void Toggle(std::int32_t& flag)
{
    flag = flag ? 0 : 1;
}

} // namespace

// ---- Text ----

QString NetworkSpikeTimesText(const CNetworkData& d)
{
    // The heading row names the listed neurons counted from one, so the stored index 0 appears as
    // N1. The sweeps follow as blocks with one column for each listed neuron.
    QString text;
    for (std::int32_t n : d.m_traceChoice.m_displayList)
        text += FormatC("N%d\t", n + 1);
    text += QLatin1Char('\n');
    const int sweeps = int(d.m_runState.m_eventLists.size());
    for (int s = 0; s < sweeps; ++s) {
        if (sweeps > 1)
            text += FormatC("Sweep %d\n", s + 1);
        const auto& rows = d.m_runState.m_eventLists[size_t(s)];
        // Rows and headings are matched by their place in the display list, not by neuron number.
        // The smaller of the two sizes keeps k inside rows when a stored sweep holds another
        // number of rows than the list.
        const size_t columns = std::min(rows.size(), d.m_traceChoice.m_displayList.size());
        // Row r holds each neuron's r-th spike; the first row without any ends the sweep.
        for (size_t r = 0;; ++r) {
            QString row;
            bool any = false;
            for (size_t k = 0; k < columns; ++k) {
                if (r < rows[k].size()) {
                    row += FormatC("%lf\t", rows[k][r] * d.m_dStep);
                    any = true;
                } else {
                    // A neuron that has run out of spikes still gets its tab, so that the cells to
                    // its right stay in their columns.
                    row += QLatin1Char('\t');
                }
            }
            if (!any)
                break;
            text += row + QLatin1Char('\n');
        }
    }
    return text;
}

QString NetworkBarValuesText(const CNetworkData& d)
{
    const CDatTrace& record = d.m_auxTrace;
    QString text = QStringLiteral("Neuron #\tmem pot (mV)\n");
    // Both ends of the range are included, and the numbers are printed as they are stored. A sweep
    // starts with the value of the first neuron: for the range 3 to 5, the samples 0, 1 and 2
    // belong to the neurons 3, 4 and 5.
    const int first = d.m_traceChoice.m_indexRange[0];
    const int last = d.m_traceChoice.m_indexRange[1];
    for (int s = 0; s < record.GetSweepCount(); ++s) {
        if (record.GetSweepCount() > 1)
            text += FormatC("Sweep %d\n", s + 1);
        const CDatTrace::Sweep& sweep = record.GetSweep(s);
        for (int n = first; n <= last; ++n) {
            const size_t k = size_t(n - first);
            // A neuron beyond the end of the sweep is still listed, with the value 0, so that each
            // block has the same number of lines.
            text += FormatC("%d\t%lf\n", n, k < sweep.size() ? double(sweep[k]) : 0.0);
        }
    }
    return text;
}

// ---- Vantrell ----

CVantrellEventRecording NetworkSpikeRecording(const CNetworkData& d, int sweeps, int samples, int perSweep)
{
    CVantrellEventRecording rec;
    rec.base.step = d.m_dStep;
    rec.base.windowStart = d.m_dWindowStart;
    rec.base.windowEnd = d.m_dWindowEnd;
    rec.base.sweepCount = sweeps;
    rec.base.note = QStringLiteral(": File: Saved from Axonetta\r\nSpikes only\r\n\r\n");
    rec.samples = samples;
    // A channel record for each neuron of each shown list axis.
    for (int a = 0; a < NetworkTraceChoice::kTraceKinds; ++a) {
        const CVertAxis& axis = d.m_axes[a];
        if (!axis.m_bVisible)
            continue;
        // A non-zero lead marks the axis as showing stimuli; it decides both the channel's name
        // and its units.
        const bool stimulus = d.m_traceChoice.m_traceKinds[a].lead != 0;
        for (std::int32_t n : d.m_traceChoice.m_traceKinds[a].neurons) {
            // Only the name, units, scale and colour are filled in. No sweeps are attached,
            // because this recording carries its data in rec.events.
            CVantrellChannel channel;
            channel.name = stimulus ? FormatC("N%d stim", n + 1) : FormatC("N%d", n + 1);
            channel.units = stimulus ? QStringLiteral("nA") : QStringLiteral("mV");
            channel.top = axis.m_dTop;
            channel.bottom = axis.m_dBottom;
            // The list may name a neuron outside the circuit; the range test comes before the
            // lookup and gives such a channel the colour 0.
            channel.colour = n >= 0 && n < d.m_circuit.NeuronCount() ? d.m_circuit.Neuron(n)->m_fillColour : 0;
            rec.base.channels.push_back(channel);
        }
    }
    // The sweep channel, then one event channel per raster neuron with its spikes
    // counted over the sweeps laid end to end.
    perSweep = std::max(perSweep, 0);
    // The format gets one continuous step axis, so sweep s starts at s times perSweep. With 1000
    // steps per sweep, three sweeps are marked at 0, 1000 and 2000, and a spike at step 40 of the
    // third lands at 2040. A negative perSweep has been raised to 0 above.
    CVantrellEvents sweepMarks;
    sweepMarks.name = QStringLiteral("Sweep #");
    for (size_t s = 0; s < d.m_runState.m_eventLists.size(); ++s)
        sweepMarks.marks.push_back(std::int32_t(s) * perSweep);
    rec.events.push_back(std::move(sweepMarks));
    const size_t listed = d.m_traceChoice.m_displayList.size();
    for (size_t k = 0; k < listed; ++k) {
        const std::int32_t n = d.m_traceChoice.m_displayList[k];
        CVantrellEvents spikes;
        // For an index outside the circuit the channel is still added, only without name and
        // colour, so that the event channels keep the order and number of the display list.
        if (n >= 0 && n < d.m_circuit.NeuronCount()) {
            spikes.name = d.m_circuit.Neuron(n)->name;
            spikes.colour = d.m_circuit.Neuron(n)->m_fillColour;
        }
        // Spreads the neurons evenly in height, the last one at 0.9 whatever their number. Four
        // neurons get the levels 0.3, 0.5, 0.7 and 0.9. The loop does not run for an empty list,
        // so listed is not zero here.
        spikes.level = double(k + 1) * 0.8 / double(listed) + 0.1;
        // Sweeps are visited in order and each is shifted by its own start. A sweep without a row
        // at place k adds nothing, but later sweeps still keep their offsets.
        for (size_t s = 0; s < d.m_runState.m_eventLists.size(); ++s)
            if (k < d.m_runState.m_eventLists[s].size())
                for (std::int32_t step : d.m_runState.m_eventLists[s][k])
                    spikes.marks.push_back(step + std::int32_t(s) * perSweep);
        rec.events.push_back(std::move(spikes));
    }
    return rec;
}

// ---- Sound ----

CNetworkResultsSound::CNetworkResultsSound(CNetworkResults& view) : m_view(view) {}

// Defined here rather than in the header because the unique_ptr needs the full type of the sound
// player to delete it, and the header only declares that class forward.
CNetworkResultsSound::~CNetworkResultsSound() = default;

// Serves both the menu's enabling and the test at the start of Play. Nothing in this class clears
// m_bNoAudioTold, so one failed start keeps the answer false for the life of the object.
bool CNetworkResultsSound::PlayAllowed() const
{
    return RunState == RUN_STOPPED && !m_bPlaying && !m_bNoAudioTold;
}

void CNetworkResultsSound::Play()
{
    if (!m_view.m_pNetData || !PlayAllowed())
        return;
    CNetworkData& d = *m_view.m_pNetData;
    // The first two visible traces whose axis the user selected: left, then right.
    const CDatTrace* chosen[2] = {};
    // Counts the filled slots of chosen. Leaving the loop at two is also what keeps
    // chosen[found++] within the array.
    int found = 0;
    for (int i : d.GetVisibleTraces()) {
        // A negative index means the trace is not tied to one of the numbered axes; its own axis
        // pointer is used then, and a trace with neither is passed over.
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
    // Times are rounded to the nearest step, since a division such as 0.3 / 0.1 gives slightly
    // less than 3 and would be cut to 2. A window from 0.3 to 1.0 with that step starts at sample
    // 3 and has 7 samples.
    const int first = int(std::lround(d.m_dWindowStart / dt));
    const int count = int(std::lround(d.m_dWindowEnd / dt)) - first;
    // A negative selection stands for no single sweep, as after SelectSweep(-1) in ToggleAverage;
    // the first sweep is played then.
    const int sweep = std::max(m_view.SelectedSweep(), 0);
    // Gives null for an unused second slot and for a trace that has no such sweep, so GetSweep is
    // not asked for an index out of range.
    const auto sweepOf = [sweep](const CDatTrace* trace) -> const CDatTrace::Sweep* {
        return trace && sweep < trace->GetSweepCount() ? &trace->GetSweep(sweep) : nullptr;
    };
    const SoundChannel left = ScanSoundChannel(sweepOf(chosen[0]), first, count);
    const SoundChannel right = ScanSoundChannel(sweepOf(chosen[1]), first, count);
    // The right channel is handed over only when two traces were found; with one, the player gets
    // a null pointer for it.
    m_pSound = std::make_unique<CNetworkSoundPlayer>(left, found == 2 ? &right : nullptr, count, dt);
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
    // The timer is made and connected once and then reused. Connecting at each Play would make
    // OnTimer run several times per tick.
    if (!m_pTimer) {
        m_pTimer = new QTimer(&m_view);
        m_pTimer->setInterval(20);
        QObject::connect(m_pTimer, &QTimer::timeout, &m_view, [this] { OnTimer(); });
    }
    m_pTimer->start();
    MoveCursor(m_view.m_rcFrame.left + 2);
}

void CNetworkResultsSound::OnTimer()
{
    // Guards against a tick arriving while an earlier one is still being handled, which would
    // otherwise let Stop release the player under the outer call.
    if (m_bTimerBusy)
        return;
    m_bTimerBusy = 1;
    if (m_bPlaying) {
        const CRect& frame = m_view.m_rcFrame;
        // The tick also ends the playback: once the player has finished, Stop brings the timer,
        // the flag and the line back to rest, and Play is allowed again. While it plays, a frame
        // starting at 50 with width 400 and a progress of 0.25 puts the line at 150.
        if (m_pSound && m_pSound->Playing())
            MoveCursor(frame.left + int(frame.Width() * m_pSound->Progress()));
        else
            Stop();
    }
    m_bTimerBusy = 0;
}

// Works as well when nothing is playing, as the pointers are tested and resetting an empty
// unique_ptr does nothing. The timer and the line are kept for the next Play; only the player is
// released.
void CNetworkResultsSound::Stop()
{
    if (m_pTimer)
        m_pTimer->stop();
    m_pSound.reset();
    m_bPlaying = 0;
    if (m_pCursor)
        m_pCursor->hide();
}

void CNetworkResultsSound::MoveCursor(int x)
{
    if (!m_pCursor) {
        // A line of its own over the plot, so that moving it leaves the picture as it was.
        m_pCursor = new QWidget(&m_view);
        // Clicks and drags pass through the line to the view beneath.
        m_pCursor->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A plain QWidget does not paint a background of its own by default; this makes it fill
        // itself with the palette's Window colour set below.
        m_pCursor->setAutoFillBackground(true);
        QPalette palette = m_pCursor->palette();
        palette.setColor(QPalette::Window, Qt::black);
        m_pCursor->setPalette(palette);
    }
    m_nCursorX = x;
    const CRect& frame = m_view.m_rcFrame;
    m_pCursor->setGeometry(x, frame.top, 1, frame.Height());
    m_pCursor->show();
    // Brings the line above sibling widgets that may have been created or raised since.
    m_pCursor->raise();
}

// ---- Average ----

// Each trace's mean over the sweeps that reach a sample, up to the trace's own longest
// sweep: every index has at least one sweep behind it.
void CNetworkAverages::Build(const CNetworkData& d, int sweeps)
{
    // Old means go first, so a rebuild replaces them. One mean is added for each trace, even an
    // empty one for a trace without sweeps, because Average(trace) and the swap rely on both lists
    // having the same order.
    Clear();
    for (const auto& source : d.m_traces) {
        // Caps the count at what this trace really stores, as traces may hold fewer sweeps than
        // were completed.
        const int used = std::min(source->GetSweepCount(), sweeps);
        size_t length = 0;
        for (int s = 0; s < used; ++s)
            length = std::max(length, source->GetSweep(s).size());
        CDatTrace::Sweep mean(length);
        for (size_t j = 0; j < length; ++j) {
            double sum = 0.0;
            int count = 0;
            for (int s = 0; s < used; ++s)
                if (source->GetSweep(s).size() > j) {
                    sum += source->GetSweep(s)[j];
                    ++count;
                }
            // Sweeps that end early drop out of the divisor too: {2, 4, 6} and {4, 8} give {3, 6,
            // 6}, not a last value of 3.
            mean[j] = float(sum / count);
        }
        auto average = std::make_unique<CDatTrace>();
        // The mean points to the same axis as its source, so a change of the axis range applies to
        // both.
        average->m_pAxis = source->m_pAxis;
        average->m_crColour = source->m_crColour;
        average->m_pColour = source->m_pColour;
        average->m_strName = source->m_strName;
        average->m_bStepStyle = source->m_bStepStyle;
        average->m_bActive = source->m_bActive;
        average->m_sweeps.push_back(std::move(mean));
        average->m_nCurrentSweep = 0;
        m_averages.push_back(std::move(average));
    }
}

// Exchanges only the contents of the two vectors, so no trace is copied and pointers to single
// traces stay valid. A second call restores the data. In between, m_averages holds the real
// traces: the draw function of DrawInstead must not build or clear the averages, or the recording
// would be lost.
void CNetworkAverages::Swap(CNetworkData& d)
{
    std::swap(d.m_traces, m_averages);
}

// ---- The command table ----

CNetworkResultsCommands::CNetworkResultsCommands(CNetworkResults& view) : m_view(view), m_sound(view)
{
    // The commands added here capture this object's address, so it must stay at one place for as
    // long as they can be called.
    AddToolCommands();
    AddMemoryCommands();
    AddResultsIoCommands();
}

CNetworkResultsCommands::~CNetworkResultsCommands() = default;

// Asks the view anew at each call instead of keeping a copy, so a change of the view's network is
// seen at once. The result can be null.
CNetworkData* CNetworkResultsCommands::Data() const
{
    return m_view.m_pNetData;
}

void CNetworkResultsCommands::AddToolCommands()
{
    AddCommand(
        NR::ID_NET_SETTLING_TIME,
        [this] {
            if (Data())
                CSettlingTime::Edit(&m_view, Data()->m_params.m_dSettling);
        },
        [this](CCmdUI* ui) { ui->SetCheck(Data() && Data()->m_params.m_dSettling > 0); });
    AddCommand(
        NR::ID_NET_TIMING,
        [this] {
            // This object itself is the source, so the timing window's questions arrive at the
            // overrides at the end of the class.
            CTimingSources sources;
            sources.network = this;
            CInstantFreq::Toggle(&m_view, sources);
        },
        [this](CCmdUI* ui) {
            // An open window keeps the command enabled in any run state or display mode, so that
            // it can still be closed.
            ui->Enable(m_view.m_pTimingAnalysis ||
                       (RunState == RUN_STOPPED && m_view.DisplayMode() != NR::kVoltageVsNeuron));
            ui->SetCheck(m_view.m_pTimingAnalysis ? 1 : 0);
        });
    AddCommand(
        NR::ID_PHASE_PLOT, [this] { CPhasePlot::Toggle(&m_view); },
        [this](CCmdUI* ui) {
            ui->Enable(m_view.DisplayMode() == NR::kNeuronVsTime && m_view.RunMode() != NR::kTriggered && NetStopped());
            ui->SetCheck(m_view.m_pPhasePlot ? 1 : 0);
        });
    AddCommand(
        NR::ID_NET_AVERAGE, [this] { ToggleAverage(); },
        [this](CCmdUI* ui) {
            // With a single completed sweep the mean would equal the sweep itself.
            ui->Enable(m_view.DisplayMode() == NR::kNeuronVsTime && m_view.m_nCompletedSweeps > 1);
            ui->SetCheck(m_averages.Shown() ? 1 : 0);
        });
    AddCommand(
        NR::ID_NET_SAME_SCALE, [this] { SameScales(); },
        [this](CCmdUI* ui) { ui->Enable(m_view.DisplayMode() == NR::kNeuronVsTime); });
    // Has no update handler: Integration looks at the run state itself and decides whether the
    // step can be edited or only viewed.
    AddCommand(NR::ID_INTEGRATION, [this] { Integration(); });
}

// A true result implies that there is a network. The memory handlers below use Data() without a
// test and depend on their commands being enabled only when this holds.
bool CNetworkResultsCommands::Hebbian() const
{
    return Data() && Data()->m_editing.HasHebbianSpikingCx();
}

void CNetworkResultsCommands::AddMemoryCommands()
{
    // Captured by value in the update handlers, since this local is gone by the time a menu calls
    // them.
    const auto hebbianStopped = [this] { return Hebbian() && NetStopped(); };
    AddCommand(
        NR::ID_NET_RANDOMIZE_HEBB,
        [this] {
            Data()->HebbMemory().Randomize();
            m_view.RepaintLayout();
        },
        [hebbianStopped](CCmdUI* ui) { ui->Enable(hebbianStopped()); });
    AddCommand(
        NR::ID_NET_RESET_HEBB,
        [this] {
            Data()->HebbMemory().Reset();
            m_view.RepaintLayout();
        },
        [this](CCmdUI* ui) { ui->Enable(Hebbian()); });
    AddCommand(
        NR::ID_NET_RETAIN_HEBB, [this] { Data()->HebbMemory().ToggleRetain(); },
        [this](CCmdUI* ui) {
            ui->Enable(Hebbian());
            ui->SetCheck(Data() && Data()->m_params.m_bRetainHebb ? 1 : 0);
        });
    AddCommand(
        NR::ID_NET_SET_CRITICAL_PERIOD,
        [this] {
            CNetworkCriticalPeriod::Edit(&m_view, Data()->m_params.m_dCriticalStart, Data()->m_params.m_dCriticalEnd);
        },
        [hebbianStopped](CCmdUI* ui) { ui->Enable(hebbianStopped()); });
    AddCommand(
        NR::ID_NET_USE_CRITICAL_PERIOD, [this] { Toggle(Data()->m_params.m_bCriticalPeriod); },
        [this, hebbianStopped](CCmdUI* ui) {
            ui->Enable(hebbianStopped());
            // Hebbian() has to come first, as it guards the use of Data() after it.
            ui->SetCheck(Hebbian() && Data()->m_params.m_bCriticalPeriod ? 1 : 0);
        });
    AddCommand(
        NR::ID_NET_LIST_HEBB, [this] { ListHebbMemory(); },
        [this, hebbianStopped](CCmdUI* ui) { ui->Enable(hebbianStopped() && Data()->m_params.m_bRetainHebb); });
    AddCommand(
        NR::ID_NET_FREEZE_MEMORY, [this] { Toggle(Data()->m_params.m_bFreezeMemory); },
        [this](CCmdUI* ui) {
            ui->Enable(Hebbian());
            ui->SetCheck(Data() && Data()->m_params.m_bFreezeMemory ? 1 : 0);
        });
}

void CNetworkResultsCommands::AddResultsIoCommands()
{
    const auto stopped = [](CCmdUI* ui) { ui->Enable(RunState == RUN_STOPPED); };
    // "Voltage vs Neuron" is left out because VantrellBody has no writer for that mode.
    const auto exportable = [this](CCmdUI* ui) {
        ui->Enable(RunState == RUN_STOPPED && m_view.DisplayMode() != NR::kVoltageVsNeuron);
    };
    AddCommand(
        CScopeView::ID_COPY_RESULTS_TEXT, [this] { CopyResultsText(); }, stopped);
    AddCommand(
        CScopeView::ID_SAVE_RESULTS_TEXT, [this] { SaveResultsText(); }, stopped);
    AddCommand(
        CScopeView::ID_COPY_VANTRELL,
        [this] {
            // The size estimate matters only for the copy, where it is passed on; saving asks for
            // it as well but leaves it unused. An empty writer ends the command quietly.
            qint64 reserve = 0;
            if (const auto write = VantrellBody(&reserve))
                m_view.CopyVantrellBytes(write, reserve);
        },
        exportable);
    AddCommand(
        CScopeView::ID_SAVE_VANTRELL,
        [this] {
            qint64 reserve = 0;
            if (const auto write = VantrellBody(&reserve))
                m_view.SaveVantrellBytes(write);
        },
        exportable);
    AddCommand(
        NR::ID_PLAY_SOUND, [this] { m_sound.Play(); }, [this](CCmdUI* ui) { ui->Enable(m_sound.PlayAllowed()); });
    AddCommand(
        NR::ID_STOP_SOUND, [this] { m_sound.Stop(); }, [this](CCmdUI* ui) { ui->Enable(m_sound.IsPlaying()); });
}

// ---- Results out ----

void CNetworkResultsCommands::CopyResultsText()
{
    switch (m_view.DisplayMode()) {
    case NR::kNeuronVsTime:
        m_view.CopyTracesAsText();
        break;
    case NR::kSpikeVsTime:
        CopyTextToClipboard(&m_view, NetworkSpikeTimesText(*Data()));
        break;
    default:
        CopyTextToClipboard(&m_view, NetworkBarValuesText(*Data()));
        break;
    }
}

void CNetworkResultsCommands::SaveResultsText(const QString& fileName)
{
    const int mode = m_view.DisplayMode();
    if (mode == NR::kNeuronVsTime) {
        m_view.SaveTracesAsText(fileName);
        return;
    }
    SaveTextToFile(mode == NR::kSpikeVsTime ? NetworkSpikeTimesText(*Data()) : NetworkBarValuesText(*Data()), fileName,
                   QStringLiteral("Save data as text"));
}

CVantrellEventRecording CNetworkResultsCommands::SpikeRecording() const
{
    // The step counter gives the length of the whole recording, while the steps per sweep give the
    // offset between sweeps laid end to end.
    return NetworkSpikeRecording(*Data(), m_view.m_nCompletedSweeps, m_view.Run()->StepCounter(),
                                 m_view.Run()->StepsPerSweep());
}

CVantrellRecording CNetworkResultsCommands::TraceRecording() const
{
    CVantrellRecording rec = m_view.GetVantrellRecording();
    rec.note = kSavedFrom;
    return rec;
}

CScopeView::VantrellWriter CNetworkResultsCommands::VantrellBody(qint64* reserve)
{
    if (m_view.DisplayMode() == NR::kSpikeVsTime) {
        // The writer shares ownership of the recording, so it can be copied and called after this
        // method has returned.
        auto rec = std::make_shared<CVantrellEventRecording>(SpikeRecording());
        *reserve = 0;
        return [rec](QIODevice& out, const QDate& date) { return WriteVantrellEvents(out, *rec, date); };
    }
    if (m_view.DisplayMode() != NR::kNeuronVsTime)
        return {};
    auto rec = std::make_shared<CVantrellRecording>(TraceRecording());
    // An empty text means that the recording can be written. The check comes before the writer is
    // made, so a refusal leaves no half-written file or clipboard.
    if (const QString refusal = VantrellRefusal(*rec); !refusal.isEmpty()) {
        AfxMessageBox(refusal, MB_OK | MB_ICONSTOP);
        return {};
    }
    *reserve = 0;
    // Adds up the bytes of the samples alone, without headers. Two channels with three sweeps of
    // 1000 four-byte floats come to 24000. The sum is kept in 64 bits for long recordings.
    for (const CVantrellChannel& channel : rec->channels)
        for (const CDatTrace::Sweep& sweep : *channel.sweeps)
            *reserve += qint64(sweep.size() * sizeof(float));
    return [rec](QIODevice& out, const QDate& date) { return WriteVantrell(out, *rec, date); };
}

// ---- Tools ----

void CNetworkResultsCommands::ToggleAverage()
{
    if (m_averages.Shown()) {
        m_averages.Clear();
    } else if (Data()) {
        // Only completed sweeps count, so a sweep that was broken off does not pull on the mean.
        m_averages.Build(*Data(), m_view.m_nCompletedSweeps);
        // The mean is the one sweep shown.
        m_view.SelectSweep(-1);
    }
    // Tests Shown() again instead of assuming success: with no network or no traces nothing was
    // built, and the sweep choice then stays available.
    m_view.EnableSweepChoice(!m_averages.Shown());
    m_view.update();
}

void CNetworkResultsCommands::Integration()
{
    if (!Data())
        return;
    CIntegStep dlg(&m_view);
    dlg.m_dStep = Data()->m_dStep;
    // The step can change only before a run. Stored spikes are step numbers multiplied by m_dStep
    // on output, so another step would shift the times of results already recorded.
    dlg.m_bEditable = RunState == RUN_NONE ? 1 : 0;
    if (dlg.DoModal() == IDOK && dlg.m_bEditable)
        Data()->m_dStep = dlg.m_dStep;
}

void CNetworkResultsCommands::SameScales()
{
    if (!Data())
        return;
    CNetworkData& d = *Data();
    // Only the axes below this index take part, since these carry potentials or stimuli. The first
    // 16 tell their kind by lead; of the other two, 16 is a potential and 17 a stimulus.
    constexpr int kScaledAxes = 18;
    // Potential (false) or stimulus (true).
    const auto stimulus = [&d](int a) { return a < 16 ? d.m_traceChoice.m_traceKinds[a].lead != 0 : a == 17; };
    // The first selected axis gives the range, and selected counts them all. The increment stands
    // last in the condition, so hidden or unselected axes are not counted.
    int reference = -1;
    int selected = 0;
    for (int a = 0; a < kScaledAxes; ++a)
        if (d.m_axes[a].m_bVisible && d.m_axes[a].m_bHighlighted && selected++ == 0)
            reference = a;
    if (selected == 0) {
        // With nothing usable selected, the first visible axis serves as reference. If the user
        // selected some other axis, though, the message appears instead of a silent change to axes
        // they did not pick.
        bool otherSelected = false;
        for (int a = kScaledAxes; a < CScopeData::kAxes; ++a)
            otherSelected = otherSelected || (d.m_axes[a].m_bVisible && d.m_axes[a].m_bHighlighted);
        for (int a = 0; a < kScaledAxes && reference < 0; ++a)
            if (d.m_axes[a].m_bVisible)
                reference = a;
        if (otherSelected || reference < 0) {
            AfxMessageBox(kNetSameScales, MB_OK | MB_ICONINFORMATION);
            return;
        }
    }
    const CVertAxis& from = d.m_axes[reference];
    for (int a = 0; a < kScaledAxes; ++a) {
        CVertAxis& axis = d.m_axes[a];
        // With one axis selected or none, every visible axis of the reference's kind follows; with
        // two or more, only the selected ones do. If potentials 0, 2 and 3 are visible and 0 and 2
        // are selected, 2 takes the range of 0 and 3 keeps its own.
        if (a == reference || !axis.m_bVisible || stimulus(a) != stimulus(reference) ||
            (selected >= 2 && !axis.m_bHighlighted))
            continue;
        if (axis.SetRange(from.m_dTop, from.m_dBottom))
            axis.UpdateEdits();
    }
    m_view.update();
}

void CNetworkResultsCommands::ListHebbMemory()
{
    COutput output(&m_view);
    output.m_strCaption = QStringLiteral("Hebbian memory");
    output.m_strText = Data()->HebbMemory().Text();
    output.DoModal();
}

// ---- What the timing window reads ----

int CNetworkResultsCommands::NeuronCount() const
{
    return Data() ? Data()->m_circuit.NeuronCount() : 0;
}

int CNetworkResultsCommands::FindNeuronTrace(int neuron) const
{
    const CNetworkData* d = Data();
    if (!d || neuron < 0 || neuron >= d->m_circuit.NeuronCount())
        return -1;
    // A trace is recognised by the address it records from, not by name or number: the source
    // whose value pointer is this neuron's displayed potential is the one. The index returned is a
    // place in the view's Sources().
    const double* potential = &d->m_circuit.Neuron(neuron)->m_display.potential;
    const std::vector<NetworkTraceSource>& sources = m_view.Sources();
    for (size_t i = 0; i < sources.size(); ++i)
        if (sources[i].value == potential)
            return int(i);
    return -1;
}

bool CNetworkResultsCommands::IsNeuronShown(int neuron, bool flag) const
{
    return Data() && neuron >= 0 && neuron < Data()->m_circuit.NeuronCount() &&
           Data()->m_editing.IsNeuronShown(neuron, flag);
}

const std::vector<int>& CNetworkResultsCommands::ShownNeurons() const
{
    // The method returns a reference, so the empty answer needs an object that outlives the call.
    static const std::vector<int> kNone;
    return Data() ? Data()->m_traceChoice.m_displayList : kNone;
}

int CNetworkResultsCommands::SpikeSweepCount() const
{
    return Data() ? int(Data()->m_runState.m_eventLists.size()) : 0;
}

// place is the position in the display list, as in ShownNeurons, not a neuron number. The span
// looks straight into the stored row without copying, so it must not be kept across a change of
// the event lists. Any index out of range gives an empty span.
std::span<const std::int32_t> CNetworkResultsCommands::StoredSpikes(int sweep, int place) const
{
    if (!Data() || sweep < 0 || sweep >= SpikeSweepCount())
        return {};
    const auto& rows = Data()->m_runState.m_eventLists[size_t(sweep)];
    if (place < 0 || place >= int(rows.size()))
        return {};
    return rows[size_t(place)];
}
