// The scope view's cursors: adding, deleting and coupling the vertical (time) and
// horizontal (value) cursors of the scope data, their readouts, the readout of the
// mouse position, and the rows the measurement window collects at the red and blue
// cursors.
#include "scope/ScopeView.h"

#include "controls/Clipboard.h"
#include "modelbase/AppState.h"
#include "platform/CFormat.h"
#include "platform/Ui.h"
#include "scope/ScopeData.h"
#include "views/ItemTracker.h"
#include "views/MeasureWindow.h"

#include <QCursor>
#include <cmath>

namespace {
// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundSampleIndex(double v)
{
    return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

// A new cursor's readout lies 10 pixels along its line.
constexpr int kReadoutOffset = 10;
} // namespace

// Registers each cursor command with its action and the updater of its menu state. The actions run
// later and read m_ptClick, the frame and the scope data at that moment, so the data may be null
// or replaced by then. Commands ending in _PT act at the clicked point; the plain add commands use
// the middle of the frame.
void CScopeView::AddCursorCommands()
{
    auto always = [](CCmdUI*) {};
    auto vertExists = [this](CCmdUI* ui) { ui->Enable(m_pScopeData && !m_pScopeData->m_vertDatumLines.IsEmpty()); };
    auto horzExists = [this](CCmdUI* ui) { ui->Enable(m_pScopeData && !m_pScopeData->m_horzDatumLines.IsEmpty()); };
    AddCommand(
        ID_VERT_CURSOR_ADD, [this] { AddVertCursor((m_rcFrame.left + m_rcFrame.right) / 2); }, always);
    AddCommand(
        ID_VERT_CURSOR_ADD_PT, [this] { AddVertCursor(m_ptClick.x); }, always);
    AddCommand(
        ID_HORZ_CURSOR_ADD, [this] { AddHorzCursor((m_rcFrame.top + m_rcFrame.bottom) / 2); }, always);
    AddCommand(
        ID_HORZ_CURSOR_ADD_PT, [this] { AddHorzCursor(m_ptClick.y); }, always);
    AddCommand(
        ID_VERT_CURSOR_DEL_PT, [this] { DeleteVertCursorAt(m_ptClick); }, always);
    AddCommand(
        ID_HORZ_CURSOR_DEL_PT, [this] { DeleteHorzCursorAt(m_ptClick); }, always);
    // The lambda captures the loop variable by value, because the loop is long over when the
    // command runs.
    for (const bool vertical : {true, false})
        AddCommand(
            vertical ? ID_VERT_CURSOR_DELETE : ID_HORZ_CURSOR_DELETE,
            [this, vertical] {
                if (!m_pScopeData)
                    return;
                // Both branches are cast to the shared base, as the conditional needs one common
                // type.
                CAddInList& list = vertical ? static_cast<CAddInList&>(m_pScopeData->m_vertDatumLines)
                                            : static_cast<CAddInList&>(m_pScopeData->m_horzDatumLines);
                const int picked = TrackItems(this, list, FrameGrownBy(3), GetScrollPosition()).from;
                if (picked < 0)
                    return;
                // The area to repaint comes from the cursor itself, which the list destroys on
                // removal, so this has to come first.
                InvalidateCursor(list.GetAt(picked));
                list.RemoveAt(picked);
            },
            vertical ? Updater(vertExists) : Updater(horzExists));
    AddCommand(
        ID_VERT_CURSOR_DELETE_ALL, [this] { DeleteAllVertCursors(); }, vertExists);
    AddCommand(
        ID_HORZ_CURSOR_DELETE_ALL, [this] { DeleteAllHorzCursors(); }, horzExists);
    AddCommand(
        ID_CURSORS_DELETE_ALL,
        [this] {
            DeleteAllVertCursors();
            DeleteAllHorzCursors();
        },
        [this](CCmdUI* ui) {
            ui->Enable(m_pScopeData &&
                       !(m_pScopeData->m_vertDatumLines.IsEmpty() && m_pScopeData->m_horzDatumLines.IsEmpty()));
        });
    // Coupling makes the arrow keys move every vertical cursor instead of the selected ones;
    // MoveCursorsByKey reads the flag.
    AddCommand(
        ID_VERT_COUPLE, [this] { m_bVertCoupled = m_bVertCoupled ? 0 : 1; },
        [this](CCmdUI* ui) { ui->SetCheck(m_bVertCoupled ? 1 : 0); });
    AddCommand(
        ID_HORZ_COUPLE, [this] { m_bHorzCoupled = m_bHorzCoupled ? 0 : 1; },
        [this](CCmdUI* ui) { ui->SetCheck(m_bHorzCoupled ? 1 : 0); });
    AddCommand(
        ID_COUPLE_CURSORS, [this] { m_bVertCoupled = m_bHorzCoupled = 1; }, always);
    AddCommand(
        ID_UNCOUPLE_CURSORS, [this] { m_bVertCoupled = m_bHorzCoupled = 0; }, always);
    for (const bool time : {true, false})
        AddCommand(
            time ? ID_SHOW_TIME : ID_SHOW_VALUE,
            [this, time] {
                // A reference to the program's own flag, not a copy, so the toggle also changes
                // what the cursors read in GetRect and when drawing.
                int& flag = time ? ShowTimeFlag : ShowValueFlag;
                flag = flag ? 0 : 1;
                InvalidateRect(this, FrameGrownBy(1));
            },
            [this, time](CCmdUI* ui) {
                // Greyed in display mode 2; without scope data the command stays enabled.
                ui->Enable(!m_pScopeData || m_pScopeData->m_nDisplayMode != 2);
                ui->SetCheck((time ? ShowTimeFlag : ShowValueFlag) ? 1 : 0);
            });
    for (const bool time : {true, false})
        AddCommand(
            time ? ID_RESET_TIME_POSITION : ID_RESET_VALUE_POSITION,
            [this, time] {
                if (!m_pScopeData)
                    return;
                const CAddInList& list = time ? static_cast<const CAddInList&>(m_pScopeData->m_vertDatumLines)
                                              : static_cast<const CAddInList&>(m_pScopeData->m_horzDatumLines);
                // Puts every readout back at the offset a new cursor starts with.
                for (const auto& cursor : list)
                    cursor->param = kReadoutOffset;
                InvalidateRect(this, FrameGrownBy(1));
            },
            always);
    // Form 1 gives tab-separated fields ending in a line break, ready to paste into a table.
    AddCommand(
        ID_COPY_MOUSE_VALUES, [this] { CopyTextToClipboard(this, BuildReadoutText(m_ptClick.x, m_ptClick.y, 1)); },
        always);
}

CRect CScopeView::FrameGrownBy(int n) const
{
    CRect r = m_rcFrame;
    r.InflateRect(n, n);
    return r;
}

void CScopeView::InvalidateCursor(const CAddIn* cursor)
{
    // GetRect answers in layout coordinates, while the window is invalidated in client
    // coordinates. The cursor needs its display by now, since its rectangle spans the display's
    // frame.
    CRect r = cursor->GetRect();
    const CPoint scroll = GetScrollPosition();
    r.OffsetRect(-scroll.x, -scroll.y);
    InvalidateRect(this, r);
}

// ---- Adding and deleting ----

void CScopeView::AddVertCursor(int lineX)
{
    if (!m_pScopeData)
        return;
    auto cursor = std::make_unique<CVertDatumLine>();
    // Set before InvalidateCursor, which would otherwise work from an empty frame.
    cursor->m_pDisplay = &m_display;
    cursor->param = kReadoutOffset;
    // The stored position is 3 pixels left of the line and includes the scroll offset: a click at
    // 200 with scroll 50 stores 247, and the line at 250 appears under the click.
    cursor->SetPos(lineX - 3 + GetScrollPosition().x, m_rcFrame.top + GetScrollPosition().y);
    // Has to precede Add, because the move leaves this pointer null.
    InvalidateCursor(cursor.get());
    m_pScopeData->m_vertDatumLines.Add(std::move(cursor));
}

void CScopeView::AddHorzCursor(int lineY)
{
    if (!m_pScopeData)
        return;
    auto cursor = std::make_unique<CHorzDatumLine>();
    cursor->m_pDisplay = &m_display;
    cursor->param = kReadoutOffset;
    cursor->SetPos(m_rcFrame.left + GetScrollPosition().x, lineY - 3 + GetScrollPosition().y);
    InvalidateCursor(cursor.get());
    m_pScopeData->m_horzDatumLines.Add(std::move(cursor));
}

bool CScopeView::DeleteVertCursorAt(CPoint client)
{
    if (!m_pScopeData)
        return false;
    // Hit-testing uses rectangles taken from the lent display, so the loan is renewed first.
    LendDisplayToAddIns();
    int index = -1;
    CAddIn* hit = ItemAt(m_pScopeData->m_vertDatumLines, client, GetScrollPosition(), &index);
    if (!hit)
        return false;
    InvalidateCursor(hit);
    m_pScopeData->m_vertDatumLines.RemoveAt(index);
    return true;
}

bool CScopeView::DeleteHorzCursorAt(CPoint client)
{
    if (!m_pScopeData)
        return false;
    LendDisplayToAddIns();
    int index = -1;
    CAddIn* hit = ItemAt(m_pScopeData->m_horzDatumLines, client, GetScrollPosition(), &index);
    if (!hit)
        return false;
    InvalidateCursor(hit);
    m_pScopeData->m_horzDatumLines.RemoveAt(index);
    return true;
}

void CScopeView::DeleteAllVertCursors()
{
    if (m_pScopeData)
        m_pScopeData->m_vertDatumLines.RemoveAll();
    // Coupling means nothing without the lines it couples.
    m_bVertCoupled = m_bHorzCoupled = 0;
    InvalidateRect(this, FrameGrownBy(1));
}

void CScopeView::DeleteAllHorzCursors()
{
    if (m_pScopeData)
        m_pScopeData->m_horzDatumLines.RemoveAll();
    InvalidateRect(this, FrameGrownBy(1));
}

// Moves the selected cursors, or all of them when coupled, by one pixel. An arrow key counts as
// used even if no cursor moved; other keys, or missing scope data, give false.
bool CScopeView::MoveCursorsByKey(int key)
{
    if (!m_pScopeData)
        return false;
    LendDisplayToAddIns();
    const bool vertical = key == Qt::Key_Left || key == Qt::Key_Right;
    if (!vertical && key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    CAddInList& list = vertical ? static_cast<CAddInList&>(m_pScopeData->m_vertDatumLines)
                                : static_cast<CAddInList&>(m_pScopeData->m_horzDatumLines);
    const bool all = vertical ? m_bVertCoupled : m_bHorzCoupled;
    // Left and up lower the coordinate, since y grows downwards.
    const int step = key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 1;
    for (const auto& cursor : list) {
        if (!all && !cursor->selected)
            continue;
        // Invalidated before and after the step, so that the old place is erased and the new one
        // drawn.
        InvalidateCursor(cursor.get());
        cursor->Offset(vertical ? step : 0, vertical ? 0 : step);
        InvalidateCursor(cursor.get());
    }
    return true;
}

bool CScopeView::PreTranslateKey(int key)
{
    // With a measurement window open, or without scope data, the keys go straight to the base
    // view.
    if (MeasureWindow() || !m_pScopeData)
        return CBaseResults::PreTranslateKey(key);
    // The base call stands first in the final ||, so it runs even when the cursors have used the
    // key. Delete counts as used with nothing selected too.
    bool used = false;
    if (key == Qt::Key_Delete) {
        const CPoint scroll = GetScrollPosition();
        DeleteSelectedItems(m_pScopeData->m_vertDatumLines, this, scroll);
        DeleteSelectedItems(m_pScopeData->m_horzDatumLines, this, scroll);
        used = true;
    } else {
        used = MoveCursorsByKey(key);
    }
    // The selected annotations and images follow the same keys in the base view.
    return CBaseResults::PreTranslateKey(key) || used;
}

// ---- Readouts ----

QString CScopeView::FormatCursorTime(int x, int form)
{
    if (!m_pScopeData)
        return {};
    // The time is in ms, and a unit factor other than 1 shows it in seconds: 1250 reads "t (s):
    // 1.250" in form 0, while form 1 puts a tab before 1.250000.
    const double t = TimeAtX(x);
    if (m_pScopeData->m_nTimeUnitFactor == 1)
        return form == 0 ? FormatC("t (ms): %.3lf", t) : FormatC("t (ms)\t%lf", t);
    return form == 0 ? FormatC("t (s): %.3lf", t / 1000) : FormatC("t (s)\t%lf", t / 1000);
}

// Needs scope data; the callers check for it. A visible extra axis window takes every y, whatever
// the row. Otherwise label follows the visible axes as they are tried, so when none matches it
// holds the last caption and the result is null.
const CVertAxis* CScopeView::AxisAtY(int y, QString& label) const
{
    const CScopeData& d = *m_pScopeData;
    if (d.m_extraAxis.HasWindow() && d.m_extraAxis.GetWindow()->isVisible()) {
        label = d.m_extraAxis.m_strCaption;
        return &d.m_extraAxis;
    }
    for (int i = 0; i < d.m_nAxisCount; ++i) {
        const CVertAxis& a = d.m_axes[i];
        if (!a.m_bVisible)
            continue;
        label = a.m_strCaption;
        // The top edge is excluded and the bottom included, so a row shared by two stacked axes
        // belongs to the upper one: with windows 0 to 100 and 100 to 200, y = 100 falls in the
        // first.
        if (y > a.m_rcWindow.top && y <= a.m_rcWindow.bottom)
            return &a;
    }
    return nullptr;
}

float CScopeView::ValueAtY(int y) const
{
    QString label;
    const CVertAxis* axis = m_pScopeData ? AxisAtY(y, label) : nullptr;
    // The axis counts rows from the frame's top: y = 120 with the frame at 20 asks for row 100.
    // Without an axis the value is 0.
    return axis ? float(axis->PixelToValue(y - m_rcFrame.top)) : 0.0f;
}

QString CScopeView::CopyCursorValues(int y, int form)
{
    if (!m_pScopeData)
        return {};
    QString label;
    AxisAtY(y, label);
    const float value = ValueAtY(y);
    if (form == 0)
        return label + FormatC(": %.3f", double(value));
    // A caption may have several lines, and a line break would split the copied row. Replacing the
    // newline and then dropping the carriage return turns a CR LF pair into one space.
    label.replace(QLatin1Char('\n'), QLatin1Char(' '));
    label.remove(QLatin1Char('\r'));
    // The leading tab parts this from the time field that BuildReadoutText puts in front.
    return QLatin1Char('\t') + label + FormatC("\t%.3f\r\n", double(value));
}

QString CScopeView::BuildReadoutText(int x, int y, int form)
{
    return FormatCursorTime(x, form) + (form == 0 ? QStringLiteral(", ") : QString()) + CopyCursorValues(y, form);
}

// ---- Measurements ----

QStringList CScopeView::GetMeasureHeadings()
{
    // The column order here must match MeasureRow: sweep, time, then the visible traces in the
    // order of GetVisibleTraces.
    QStringList headings{QStringLiteral("Sweep")};
    if (!m_pScopeData)
        return headings;
    headings << (m_pScopeData->m_nTimeUnitFactor == 1 ? QStringLiteral("t (ms)") : QStringLiteral("t (s)"));
    for (int i : m_pScopeData->GetVisibleTraces())
        headings << m_pScopeData->Trace(i)->m_strName;
    return headings;
}

// Reads all visible traces at one cursor, 0 for red and 1 for blue, and returns the cursor's time
// through the pointer. Scope data and that cursor must exist.
std::vector<float> CScopeView::MeasureSamples(int sweep, int cursor, double* time) const
{
    const CScopeData& d = *m_pScopeData;
    *time = TimeAtX(m_measureCursors.GetAt(cursor)->x + 3);
    // The nearest sample to the line: a time of 1.26 with a step of 0.025 gives 50.4, so sample
    // 50. A step that is not positive gives -1, which matches no sample.
    const int k = d.m_dStep > 0 ? RoundSampleIndex(*time / d.m_dStep) : -1;
    std::vector<float> samples;
    for (int i : d.GetVisibleTraces()) {
        const CDatTrace& trace = *d.Trace(i);
        // A trace without this sweep or sample still adds a 0, so later values stay under their
        // headings.
        float v = 0.0f;
        if (sweep < trace.GetSweepCount() && k >= 0 && size_t(k) < trace.GetSweep(sweep).size())
            v = trace.GetSweep(sweep)[size_t(k)];
        samples.push_back(v);
    }
    return samples;
}

namespace {
QStringList MeasureRow(const QString& label, double time, const std::vector<float>& samples)
{
    QStringList row{label, FormatC("%lf", time)};
    for (float v : samples)
        row << FormatC("%.5g", double(v));
    return row;
}
} // namespace

// Adds one row with a single cursor. With two it adds red, blue and their difference, or the
// difference alone if the measurement window asks for that. Sweeps count from 0 inside but from 1
// in the label.
void CScopeView::AddMeasureRows(std::vector<QStringList>& rows, int sweep)
{
    const QString number = QString::number(sweep + 1);
    double redTime = 0;
    const std::vector<float> red = MeasureSamples(sweep, 0, &redTime);
    if (m_measureCursors.GetSize() < 2) {
        rows.push_back(MeasureRow(number, redTime, red));
        return;
    }
    double blueTime = 0;
    const std::vector<float> blue = MeasureSamples(sweep, 1, &blueTime);
    if (!(MeasureWindow() && MeasureWindow()->m_bDifferencesOnly)) {
        rows.push_back(MeasureRow(number + QStringLiteral(" red"), redTime, red));
        rows.push_back(MeasureRow(number + QStringLiteral(" blue"), blueTime, blue));
    }
    // The time column holds the time between the cursors, so each difference stays
    // under its trace's heading.
    QStringList diff{number + QStringLiteral(" red-blue"), FormatC("%lf", redTime - blueTime)};
    // Both vectors come from the same visible traces, so their lengths match. The difference is
    // red minus blue: 2 and 5 give -3.
    for (size_t i = 0; i < red.size(); ++i)
        diff << FormatC("%.5g", double(red[i]) - double(blue[i]));
    rows.push_back(diff);
}

std::vector<QStringList> CScopeView::GetMeasurements()
{
    // Samples are read only while no run is going on; otherwise the user gets the message and the
    // result is empty.
    if (RunState != RUN_STOPPED) {
        AfxMessageBox(QStringLiteral("You need at least one completed sweep of data to make a measurement."),
                      MB_OK | MB_ICONWARNING);
        return {};
    }
    std::vector<QStringList> rows;
    if (!m_pScopeData || m_measureCursors.IsEmpty())
        return rows;
    const int selected = SelectedSweep();
    // A selected sweep is measured alone if it is completed; any other selection measures all
    // completed ones. With 3 completed, selection 1 gives only the sweep labelled 2, and -1 gives
    // sweeps 1 to 3.
    if (selected >= 0 && selected < m_nCompletedSweeps) {
        AddMeasureRows(rows, selected);
        return rows;
    }
    for (int s = 0; s < m_nCompletedSweeps; ++s)
        AddMeasureRows(rows, s);
    return rows;
}
