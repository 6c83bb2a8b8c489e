// The network results out, by display mode: the traces (as the scope writes them), the
// spike times of the raster or the bar values as text, and the traces or the spikes in
// the Vantrell program's format. The results menus of the model are registered here.
#include "models/network/results/NetworkResults.h"

#include "controls/Clipboard.h"
#include "controls/FileHelpers.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "platform/Ui.h"
#include "views/ModelMenus.h"

#include <QAbstractButton>
#include <algorithm>

namespace {

constexpr int kNetworkModel = 3;

// Builds a leaf item, whose list of sub-items stays empty. The popups below are the reverse: id 0
// and a filled list.
MenuItem NetItem(UINT id, const char* text, const char* prompt = "")
{
    return MenuItem{id, QString::fromUtf8(text), {}, QString::fromUtf8(prompt)};
}

using NR = CNetworkResults;
// The menu is registered as a side effect of initialising this constant during static
// initialisation; its value is never read, hence the attribute. Only ids and texts are given here,
// and AddResultsIoCommands ties ids to handlers for each view.
[[maybe_unused]] const bool kNetFileItems = RegisterModelFileItems(
    kNetworkModel, {MenuItem{0,
                             QStringLiteral("Export in Vantrell format"),
                             {NetItem(CScopeView::ID_SAVE_VANTRELL, "Save Results to file"),
                              NetItem(CScopeView::ID_COPY_VANTRELL, "Copy Results to clipboard")},
                             {}}});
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

// Note of a trace recording. GetSpikeRecording writes its own, which adds that the file holds
// spikes only.
const QString kSavedFrom = QStringLiteral(": File: Saved from Axonetta\r\n\r\n");

} // namespace

// Binds each command to its handler and to the test that enables its menu item. The traces button
// must already exist when this runs, because the connection is made once, to the control found
// here.
void CNetworkResults::AddResultsIoCommands()
{
    // Text output waits for the run to stop, since the getters walk the stored records from end to
    // end.
    const auto stopped = [](CCmdUI* ui) { ui->Enable(RunState == RUN_STOPPED); };
    AddCommand(
        ID_COPY_RESULTS_TEXT, [this] { OnCopyResultsText(); }, stopped);
    AddCommand(
        ID_SAVE_RESULTS_TEXT, [this] { OnSaveResultsText(); }, stopped);
    AddCommand(
        ID_COPY_VANTRELL, [this] { OnCopyResultsClipboard(); }, [this](CCmdUI* ui) { OnUpdateResultsExport(ui); });
    AddCommand(
        ID_SAVE_VANTRELL, [this] { OnSaveResultsFile(); }, [this](CCmdUI* ui) { OnUpdateResultsExport(ui); });
    AddCommand(
        ID_PLAY_SOUND, [this] { OnPlay(); }, [this](CCmdUI* ui) { ui->Enable(PlayAllowed()); });
    AddCommand(
        ID_STOP_SOUND, [this] { OnStopSound(); }, [this](CCmdUI* ui) { ui->Enable(IsPlaying()); });
    connect(static_cast<QAbstractButton*>(GetDlgItem(this, IDC_TRACES)), &QAbstractButton::clicked, this,
            [this] { OnTraces(); });
}

// The bar display is excluded because VantrellBody has no writer for it and returns none without a
// message. Keep the two in step, or an enabled item would do nothing.
void CNetworkResults::OnUpdateResultsExport(CCmdUI* ui)
{
    ui->Enable(RunState == RUN_STOPPED && DisplayMode() != kVoltageVsNeuron);
}

// ---- Text ----

QString CNetworkResults::GetSpikeTimesText() const
{
    const CNetworkData& d = *m_pNetData;
    QString text;
    // Stored neuron indices count from 0 and the names from 1, so index 4 heads its column as N5.
    // The header appears once, above all sweeps.
    for (std::int32_t n : d.m_displayList)
        text += FormatC("N%d\t", n + 1);
    text += QLatin1Char('\n');
    const int sweeps = int(d.m_eventLists.size());
    for (int s = 0; s < sweeps; ++s) {
        if (sweeps > 1)
            text += FormatC("Sweep %d\n", s + 1);
        const auto& rows = d.m_eventLists[size_t(s)];
        // A sweep may hold fewer or more lists than there are displayed neurons; the smaller count
        // keeps rows[k] in range and leaves no column without a heading.
        const size_t columns = std::min(rows.size(), d.m_displayList.size());
        // Row r holds each neuron's r-th spike; the first row without any ends the sweep.
        for (size_t r = 0;; ++r) {
            QString row;
            bool any = false;
            for (size_t k = 0; k < columns; ++k) {
                if (r < rows[k].size()) {
                    // Spikes are stored as step numbers; times the step length they become times.
                    // With a step of 0.1, step 250 is written as 25.
                    row += FormatC("%lf\t", rows[k][r] * d.m_dStep);
                    any = true;
                } else {
                    // An empty cell still gets its tab, so later neurons stay under their
                    // headings. With 3 spikes in the first column and 1 in the second, rows 2 and
                    // 3 have a blank second cell, and the fourth pass finds nothing and ends the
                    // sweep.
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

QString CNetworkResults::GetBarValuesText() const
{
    const CNetworkData& d = *m_pNetData;
    const CDatTrace& record = d.m_auxTrace;
    QString text = QStringLiteral("Neuron #\tmem pot (mV)\n");
    // The range counts neurons from 1 and includes both ends, so no 1 is added when the number is
    // printed.
    const int first = d.m_indexRange[0];
    const int last = d.m_indexRange[1];
    for (int s = 0; s < record.GetSweepCount(); ++s) {
        if (record.GetSweepCount() > 1)
            text += FormatC("Sweep %d\n", s + 1);
        const CDatTrace::Sweep& sweep = record.GetSweep(s);
        for (int n = first; n <= last; ++n) {
            const size_t k = size_t(n - first);
            // Sample 0 belongs to the first neuron of the range: with a range of 5 to 8, neuron 7
            // reads sample 2. A neuron past the end of a short sweep is written as 0, so each
            // sweep has the same number of lines.
            text += FormatC("%d\t%lf\n", n, k < sweep.size() ? double(sweep[k]) : 0.0);
        }
    }
    return text;
}

void CNetworkResults::OnCopyResultsText()
{
    switch (DisplayMode()) {
    case kNeuronVsTime:
        CopyTracesAsText();
        break;
    case kSpikeVsTime:
        CopyTextToClipboard(this, GetSpikeTimesText());
        break;
    // Any mode other than the two above is written as bar values; OnSaveResultsText falls back the
    // same way, so a new mode needs a case in both.
    default:
        CopyTextToClipboard(this, GetBarValuesText());
        break;
    }
}

void CNetworkResults::OnSaveResultsText(const QString& fileName)
{
    if (DisplayMode() == kNeuronVsTime) {
        SaveTracesAsText(fileName);
        return;
    }
    SaveTextToFile(DisplayMode() == kSpikeVsTime ? GetSpikeTimesText() : GetBarValuesText(), fileName,
                   QStringLiteral("Save data as text"));
}

// ---- Vantrell ----

CVantrellEventRecording CNetworkResults::GetSpikeRecording() const
{
    const CNetworkData& d = *m_pNetData;
    CVantrellEventRecording rec;
    rec.base.step = d.m_dStep;
    rec.base.windowStart = d.m_dWindowStart;
    rec.base.windowEnd = d.m_dWindowEnd;
    rec.base.sweepCount = m_nCompletedSweeps;
    rec.base.note = QStringLiteral(": File: Saved from Axonetta\r\nSpikes only\r\n\r\n");
    rec.samples = m_nStep;
    // A channel record for each neuron of each shown list axis.
    for (int a = 0; a < CNetworkData::kTraceKinds; ++a) {
        const CVertAxis& axis = d.m_axes[a];
        if (!axis.m_bVisible)
            continue;
        // A nonzero lead marks the trace kind as a stimulus current, which changes both the
        // channel's name and its units.
        const bool stimulus = d.m_traceKinds[a].lead != 0;
        for (std::int32_t n : d.m_traceKinds[a].neurons) {
            CVantrellChannel channel;
            channel.name = stimulus ? FormatC("N%d stim", n + 1) : FormatC("N%d", n + 1);
            channel.units = stimulus ? QStringLiteral("nA") : QStringLiteral("mV");
            channel.top = axis.m_dTop;
            channel.bottom = axis.m_dBottom;
            // The list may name a neuron the network doesn't have; its channel is kept, with
            // colour 0.
            channel.colour = n >= 0 && n < d.NeuronCount() ? d.Neuron(n)->m_fillColour : 0;
            rec.base.channels.push_back(channel);
        }
    }
    // The sweep channel, then one event channel per raster neuron with its spikes
    // counted over the sweeps laid end to end.
    const std::int32_t perSweep = std::max(m_nStepsPerSweep, 0);
    // One mark where each sweep begins on the joined step axis. With 1000 steps per sweep, three
    // sweeps give marks at 0, 1000 and 2000.
    CVantrellEvents sweeps;
    sweeps.name = QStringLiteral("Sweep #");
    for (size_t s = 0; s < d.m_eventLists.size(); ++s)
        sweeps.marks.push_back(std::int32_t(s) * perSweep);
    rec.events.push_back(std::move(sweeps));
    const size_t listed = d.m_displayList.size();
    for (size_t k = 0; k < listed; ++k) {
        const std::int32_t n = d.m_displayList[k];
        CVantrellEvents spikes;
        // For an index outside the network the name and colour keep their defaults, but the
        // channel is still added, so the channels stay in the order of the display list.
        if (n >= 0 && n < d.NeuronCount()) {
            spikes.name = d.Neuron(n)->name;
            spikes.colour = d.Neuron(n)->m_fillColour;
        }
        // Spreads the channels evenly up to 0.9: four neurons get 0.3, 0.5, 0.7 and 0.9, and a
        // single one gets 0.9. An empty list never reaches this division.
        spikes.level = double(k + 1) * 0.8 / double(listed) + 0.1;
        // Each spike is shifted by the whole sweeps before it, the same offset as the sweep marks:
        // at 1000 steps per sweep, step 250 of the third sweep becomes 2250.
        for (size_t s = 0; s < d.m_eventLists.size(); ++s)
            if (k < d.m_eventLists[s].size())
                for (std::int32_t step : d.m_eventLists[s][k])
                    spikes.marks.push_back(step + std::int32_t(s) * perSweep);
        rec.events.push_back(std::move(spikes));
    }
    return rec;
}

CVantrellRecording CNetworkResults::GetTraceRecording() const
{
    CVantrellRecording rec = GetVantrellRecording();
    rec.note = kSavedFrom;
    return rec;
}

// The writer of the display mode's body, or none after the user was told why not.
CScopeView::VantrellWriter CNetworkResults::VantrellBody(qint64* reserve)
{
    if (DisplayMode() == kSpikeVsTime) {
        // The returned writer runs after this function has ended, so it shares ownership of the
        // recording instead of referring to a local.
        auto rec = std::make_shared<CVantrellEventRecording>(GetSpikeRecording());
        *reserve = 0;
        return [rec](QIODevice& out, const QDate& date) { return WriteVantrellEvents(out, *rec, date); };
    }
    if (DisplayMode() != kNeuronVsTime)
        return {};
    auto rec = std::make_shared<CVantrellRecording>(GetTraceRecording());
    // Checked before a writer is handed out, so a refused recording never gets as far as the file
    // or the clipboard.
    if (const QString refusal = VantrellRefusal(*rec); !refusal.isEmpty()) {
        AfxMessageBox(refusal, MB_OK | MB_ICONSTOP);
        return {};
    }
    *reserve = 0;
    // Counts the bytes of the samples alone, without headers: 2 channels of 3 sweeps with 1000
    // samples each give 24000.
    for (const CVantrellChannel& channel : rec->channels)
        for (const CDatTrace::Sweep& sweep : *channel.sweeps)
            *reserve += qint64(sweep.size() * sizeof(float));
    return [rec](QIODevice& out, const QDate& date) { return WriteVantrell(out, *rec, date); };
}

void CNetworkResults::OnSaveResultsFile()
{
    // VantrellBody needs somewhere to put the size, but saving makes no use of it; the clipboard
    // copy does.
    qint64 reserve = 0;
    if (const VantrellWriter write = VantrellBody(&reserve))
        SaveVantrellBytes(write);
}

void CNetworkResults::OnCopyResultsClipboard()
{
    qint64 reserve = 0;
    // An empty writer tests false, which ends the command here without touching the clipboard.
    if (const VantrellWriter write = VantrellBody(&reserve))
        CopyVantrellBytes(write, reserve);
}
