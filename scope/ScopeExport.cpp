// The scope view's results out: the displayed traces as text to the clipboard or to a
// file, the scope area as an image, and the recording in the Vantrell program's format
// to a file or to the clipboard. An export that cannot be made says why and touches
// neither the file system nor the clipboard.
#include "scope/ScopeView.h"

#include "controls/Clipboard.h"
#include "controls/FileHelpers.h"
#include "modelbase/AppState.h"
#include "platform/Ui.h"
#include "scope/ScopeData.h"

#include <QBuffer>
#include <QDateTime>

void CScopeView::AddExportCommands()
{
    auto stopped = [](CCmdUI* ui) { ui->Enable(RunState == RUN_STOPPED); };
    AddCommand(
        ID_COPY_RESULTS_TEXT, [this] { CopyTracesAsText(); }, stopped);
    AddCommand(
        ID_SAVE_RESULTS_TEXT, [this] { SaveTracesAsText(); }, stopped);
    AddCommand(
        ID_COPY_RESULTS_IMAGE, [this] { CopyViewImage(); }, stopped);
    AddCommand(
        ID_SAVE_RESULTS_IMAGE, [this] { SaveResultsImage(); }, stopped);
    AddCommand(
        ID_SAVE_VANTRELL, [this] { SaveAsVantrellFile(); }, stopped);
    AddCommand(
        ID_COPY_VANTRELL, [this] { ExportVantrell(); }, stopped);
}

// ---- Text ----

CTracesText CScopeView::TracesTextSource()
{
    CTracesText text;
    if (!m_pScopeData)
        return text;
    const CScopeData& d = *m_pScopeData;
    // The first heading names the sweep column, which the text has not.
    const QStringList headings = GetMeasureHeadings();
    text.headings = headings.mid(1);
    text.windowStart = d.m_dWindowStart;
    text.windowEnd = d.m_dWindowEnd;
    text.step = d.m_dStep;
    text.sweepCount = m_nCompletedSweeps;
    for (int i : d.GetVisibleTraces())
        text.traces.push_back(d.Trace(i));
    return text;
}

QString CScopeView::TextExportRefusal()
{
    if (!HasTextRows(TracesTextSource()))
        return QStringLiteral("There are no samples in the displayed time window to export.");
    return {};
}

QString CScopeView::GetTracesAsText()
{
    // Converted a piece at a time (pieces end with whole rows), so the bytes of the whole
    // text never lie beside its characters.
    QString all;
    WriteTracesText(TracesTextSource(), [&all](const QByteArray& piece) {
        all += QString::fromUtf8(piece);
        return true;
    });
    return all;
}

bool CScopeView::CopyTracesAsText()
{
    if (const QString refusal = TextExportRefusal(); !refusal.isEmpty()) {
        AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return CopyTextToClipboard(this, GetTracesAsText()) != 0;
}

bool CScopeView::SaveTracesAsText(const QString& fileName)
{
    if (const QString refusal = TextExportRefusal(); !refusal.isEmpty()) {
        AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Written a piece at a time: a long recording never lies whole in memory as text.
    const auto write = [this](QIODevice& out) {
        return WriteTracesText(TracesTextSource(),
                               [&out](const QByteArray& piece) { return out.write(piece) == piece.size(); });
    };
    return SaveTextFile(write, fileName, QStringLiteral("Save data as text")) != 0;
}

bool CScopeView::SaveResultsImage()
{
    return SaveImageOfArea(CopyArea());
}

// ---- Vantrell ----

CVantrellRecording CScopeView::GetVantrellRecording() const
{
    CVantrellRecording rec;
    if (!m_pScopeData)
        return rec;
    const CScopeData& d = *m_pScopeData;
    rec.step = d.m_dStep;
    rec.windowStart = d.m_dWindowStart;
    rec.windowEnd = d.m_dWindowEnd;
    rec.sweepCount = m_nCompletedSweeps;
    for (int i : d.GetVisibleTraces()) {
        const CDatTrace& trace = *d.Trace(i);
        CVantrellChannel channel;
        channel.name = trace.m_strName;
        channel.colour = trace.GetColour();
        channel.sweeps = &trace.m_sweeps;
        const int axis = d.GetTraceAxisIndex(i);
        if (const CVertAxis* a = axis >= 0 ? &d.m_axes[axis] : trace.m_pAxis) {
            channel.units = a->m_strCaption;
            channel.top = a->m_dTop;
            channel.bottom = a->m_dBottom;
        }
        rec.channels.push_back(channel);
    }
    return rec;
}

namespace {
QDate VantrellDate()
{
    return QDateTime::fromSecsSinceEpoch(Ui::Get().CurrentTime()).toLocalTime().date();
}

bool VantrellRefused(const CVantrellRecording& rec)
{
    const QString refusal = VantrellRefusal(rec);
    if (refusal.isEmpty())
        return false;
    AfxMessageBox(refusal, MB_OK | MB_ICONSTOP);
    return true;
}
} // namespace

bool CScopeView::WriteVantrellFile(QIODevice& out)
{
    const CVantrellRecording rec = GetVantrellRecording();
    if (VantrellRefused(rec))
        return false;
    return WriteVantrell(out, rec, VantrellDate());
}

bool CScopeView::SaveVantrellBytes(const VantrellWriter& write)
{
    return BrowseForFile(QStringLiteral("Vantrell Files (*.vntl-dat)|*.vntl-dat||"), QStringLiteral("vntl-dat"),
                         [&write](QIODevice& out) { return write(out, VantrellDate()); }) != 0;
}

bool CScopeView::CopyVantrellBytes(const VantrellWriter& write, qint64 reserve)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(reserve) + (1 << 20));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer, VantrellDate());
    buffer.close();
    return CopyMemFileToClipboard(this, bytes, QString::fromLatin1(kVantrellClipboardFormat)) != 0;
}

bool CScopeView::SaveAsVantrellFile()
{
    const CVantrellRecording rec = GetVantrellRecording();
    if (VantrellRefused(rec))
        return false;
    return SaveVantrellBytes([&rec](QIODevice& out, const QDate& date) { return WriteVantrell(out, rec, date); });
}

bool CScopeView::ExportVantrell()
{
    const CVantrellRecording rec = GetVantrellRecording();
    if (VantrellRefused(rec))
        return false;
    // Room for the samples and the fixed blocks at once, rather than by doubling.
    qint64 samples = 0;
    for (const CVantrellChannel& channel : rec.channels)
        for (const CDatTrace::Sweep& sweep : *channel.sweeps)
            samples += qint64(sweep.size());
    return CopyVantrellBytes([&rec](QIODevice& out, const QDate& date) { return WriteVantrell(out, rec, date); },
                             samples * qint64(sizeof(float)));
}
