// The scope view's time window (paging, compressing, expanding, magnifying, the
// viewport) and the value range of its axes (gain, shift, autoscale, drag-box zoom).
// Only display settings change; the samples never do.
#include "scope/ScopeView.h"

#include "controls/EditEnter.h"
#include "controls/MouseTracker.h"
#include "controls/OneValueDlgs.h"
#include "modelbase/AppState.h"
#include "platform/AppServices.h"
#include "platform/CFormat.h"
#include "platform/Ui.h"
#include "scope/ScopeData.h"

#include <QGuiApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {
// Reads a number typed in an edit, in the C locale whatever the user's.
bool ReadNumber(const QLineEdit* edit, double& value)
{
    bool ok = false;
    value = QLocale::c().toDouble(edit->text().trimmed(), &ok);
    // Text such as "inf" can parse as a number, so it is refused separately. The value is written
    // even on failure, so callers must test the result before using it.
    return ok && std::isfinite(value);
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int NearestInt(double v)
{
    return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}
} // namespace

void CScopeView::AddTimeBaseCommands()
{
    // Paging moves over a recording, so it needs a stopped run.
    auto paging = [this](CCmdUI* ui) {
        ui->Enable(RunState == RUN_STOPPED && m_pScopeData &&
                   (m_pScopeData->m_nDisplayMode == 0 || m_pScopeData->m_nDisplayMode == 1));
    };
    // Compressing and expanding are allowed before the first run as well, where the new window end
    // also becomes the sweep duration in OnTimeWindowEdited.
    auto stretching = [this](CCmdUI* ui) {
        ui->Enable((RunState == RUN_NONE || RunState == RUN_STOPPED) && m_pScopeData &&
                   (m_pScopeData->m_nDisplayMode == 0 || m_pScopeData->m_nDisplayMode == 1));
    };
    for (UINT id : {ID_GO_TO_START, ID_PAGE_EARLIER, ID_PART_PAGE_EARLIER, ID_PART_PAGE_LATER, ID_PAGE_LATER,
                    ID_GO_TO_END, ID_SHOW_ALL})
        AddCommand(
            id, [this, id] { Page(id); }, paging);
    AddCommand(
        ID_MAGNIFY, [this] { OnMagnify(); }, paging);
    AddCommand(
        ID_COMPRESS, [this] { Page(ID_COMPRESS); }, stretching);
    AddCommand(
        ID_EXPAND, [this] { Page(ID_EXPAND); }, stretching);
    AddCommand(ID_VIEWPORT, [this] { OnViewportDuration(); });
    // The order matters: the position in this array is the step number that GainStep switches on.
    // Autoscale passes 4, which falls to its default case.
    const UINT gains[] = {ID_GAIN_UP, ID_GAIN_DOWN, ID_SHIFT_UP, ID_SHIFT_DOWN};
    for (int step = 0; step < 4; ++step)
        AddCommand(gains[step],
                   [this, step] { GainStep(step, QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier); });
    AddCommand(
        ID_AUTOSCALE, [this] { GainStep(4, QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier); },
        [](CCmdUI* ui) { ui->Enable(RunState != RUN_NONE); });
    AddCommand(
        ID_ZOOM_BOX, [this] { OnDragZoom(); }, [](CCmdUI* ui) { ui->Enable(RunState == RUN_STOPPED); });
    for (UINT id : {ID_SELECT_ALL_AXES, ID_DESELECT_ALL_AXES})
        AddCommand(id, [this, id] {
            if (!m_pScopeData)
                return;
            for (CVertAxis& axis : m_pScopeData->m_axes) {
                axis.m_bHighlighted = id == ID_SELECT_ALL_AXES ? 1 : 0;
                if (axis.HasWindow())
                    axis.GetWindow()->update();
            }
        });
}

// ---- The time window ----

void CScopeView::Page(UINT command)
{
    if (!m_pScopeData)
        return;
    // These are references into the scope data, so each case changes the window in place; the
    // width is taken beforehand because the cases overwrite both ends.
    double& start = m_pScopeData->m_dWindowStart;
    double& end = m_pScopeData->m_dWindowEnd;
    const double w = end - start;
    switch (command) {
    case ID_GO_TO_START:
        start = 0.0;
        end = w;
        break;
    case ID_PAGE_EARLIER:
        // The width survives the stop at zero: a window from 30 to 130 becomes 0 to 100, not 0 to
        // 30.
        start = std::max(0.0, start - w);
        end = start + w;
        break;
    case ID_PART_PAGE_EARLIER:
        start = std::max(0.0, start - w / 4);
        end = start + w;
        break;
    case ID_PART_PAGE_LATER:
        // Going later has no upper limit here, so the window may pass the end of the recording.
        // ID_GO_TO_END brings it back.
        end += w / 4;
        start = end - w;
        break;
    case ID_PAGE_LATER:
        start += w;
        end += w;
        break;
    case ID_GO_TO_END:
        end = m_pScopeData->m_dRecordedEnd;
        start = end - w;
        // A recording shorter than the window would put the start below zero. With a width of 100
        // and 60 recorded, the start comes to -40 and the window becomes 0 to 100.
        if (start < 0) {
            start = 0.0;
            end = w;
        }
        break;
    case ID_SHOW_ALL:
        // Nothing recorded yet: the window stays rather than shrinking to nothing.
        if (m_pScopeData->m_dRecordedEnd > 0) {
            start = 0.0;
            end = m_pScopeData->m_dRecordedEnd;
        }
        break;
    case ID_COMPRESS:
    case ID_EXPAND:
        // The start stays: a window from 20 to 120 compresses to 20 to 220 and expands to 20 to
        // 70. The new end is written into the edits and read back, so it takes the same path as a
        // typed one; that path repaints, so AfterPaging is not needed.
        end = start + (command == ID_COMPRESS ? 2 * w : w / 2);
        WriteControls();
        OnTimeWindowEdited();
        return;
    default:
        return;
    }
    AfterPaging();
}

// The common last step after a change of the window. Both ends must already be stored, since the
// labels, controls and time scale are refreshed from them, and there must be scope data.
void CScopeView::AfterPaging()
{
    UpdateTimeAxisLabels();
    WriteControls();
    UpdateTimeScale();
    CRect frame = m_rcFrame;
    frame.InflateRect(1, 1);
    InvalidateRect(this, frame);
    // The strip under the frame lies outside the rectangle just invalidated, so it needs its own
    // repaint.
    if (m_pScopeData->m_bPositionBar && (m_pScopeData->m_nDisplayMode == 0 || m_pScopeData->m_nDisplayMode == 1))
        InvalidateRect(this, m_rcPositionStrip);
}

void CScopeView::OnTimeWindowEdited()
{
    if (!m_pScopeData)
        return;
    CScopeData& d = *m_pScopeData;
    // The old window is kept for its width and to tell which of the two edits was changed.
    const double s0 = d.m_dWindowStart;
    const double e0 = d.m_dWindowEnd;
    const double w0 = e0 - s0;
    // The edits show time in displayed units, and the factor turns it into the units of the data:
    // with 1000, a typed 2 is stored as 2000. A factor of 0 counts as 1.
    const int factor = d.m_nTimeUnitFactor ? d.m_nTimeUnitFactor : 1;
    double start = 0, end = 0;
    // Divided by the factor because the check comes before scaling: with 1000 the least end is
    // 0.0001 as typed, which is again 0.1 in the data's units.
    const double endMin = 0.1 / factor;
    if (!ReadNumber(m_pWindowEnd, end) || end < endMin || end > 1000000.0) {
        AfxMessageBox(FormatC("Please enter a number between %lg and %lg.", endMin, 1000000.0));
        // Writing the controls replaces the refused text with the stored values.
        WriteControls();
        return;
    }
    if (!ReadNumber(m_pWindowStart, start) || start < 0 || start > 1000000.0) {
        AfxMessageBox(FormatC("Please enter a number between %lg and %lg.", 0.0, 1000000.0));
        WriteControls();
        return;
    }
    start *= factor;
    end *= factor;
    // With a window from 100 to 150, typing an end of 80 gives 30 to 80, and typing a start of 300
    // gives 300 to 350. The start is compared with a small tolerance because it has been through
    // text and back.
    if (start >= end) {
        // The width stays: the edited end takes the start with it, or the edited start the end.
        if (std::fabs(start - s0) < 1e-7)
            start = std::max(0.0, end - w0);
        else
            end = start + w0;
    }
    // Catches what the adjustment could not mend, such as an old window that had no width itself.
    if (!(end - start > 1e-7)) {
        AfxMessageBox(QStringLiteral("The end of the displayed time must be later than its start."));
        WriteControls();
        return;
    }
    // Before the first run the end also sets how long a sweep lasts, which is the length
    // RestartScopeWindow gives the window later.
    if (RunState == RUN_NONE)
        d.m_dSweepDuration = end;
    d.m_dWindowStart = start;
    d.m_dWindowEnd = end;
    WriteControls();
    UpdateTimeAxisLabels();
    UpdateTimeScale();
    CRect frame = m_rcFrame;
    frame.InflateRect(1, 1);
    InvalidateRect(this, frame);
    if (d.m_bPositionBar && (d.m_nDisplayMode == 0 || d.m_nDisplayMode == 1) && RunState == RUN_STOPPED)
        InvalidateRect(this, m_rcPositionStrip);
}

// Maps a column linearly onto the window and holds it to the window's ends outside the frame. With
// the frame's left at 50, a width of 400 and a window from 100 to 300, column 150 is time 150. A
// frame without width gives the start, which avoids dividing by zero.
double CScopeView::TimeAtX(int x) const
{
    const double start = m_pScopeData->m_dWindowStart;
    const double end = m_pScopeData->m_dWindowEnd;
    if (x < m_rcFrame.left || m_rcFrame.Width() <= 0)
        return start;
    if (x >= m_rcFrame.right)
        return end;
    return start + (x - m_rcFrame.left) * (end - start) / m_rcFrame.Width();
}

void CScopeView::OnMagnify()
{
    if (!m_pScopeData)
        return;
    const CRect band = TrackRubberBand(this, 1, m_rcFrame);
    // A band without area or width leaves the window alone; magnifying to it would give a window
    // of no length.
    if (band.IsRectEmpty() || band.left == band.right)
        return;
    // Both times are read before either is stored, because TimeAtX works from the current window
    // and a new start would distort the end.
    const double start = TimeAtX(band.left);
    const double end = TimeAtX(band.right);
    m_pScopeData->m_dWindowStart = start;
    m_pScopeData->m_dWindowEnd = end;
    AfterPaging();
}

void CScopeView::OnViewportDuration()
{
    if (!m_pScopeData)
        return;
    const int factor = m_pScopeData->m_nTimeUnitFactor ? m_pScopeData->m_nTimeUnitFactor : 1;
    CSettlingTime dlg(this);
    dlg.m_bViewportMode = 1;
    dlg.m_bSeconds = factor != 1;
    // The dialog works in displayed units, so the width is divided by the factor here and
    // multiplied by it again on the way back.
    dlg.m_dValue = (m_pScopeData->m_dWindowEnd - m_pScopeData->m_dWindowStart) / factor;
    if (dlg.DoModal() != IDOK)
        return;
    if (!(dlg.m_dValue > 0)) {
        AfxMessageBox(QStringLiteral("The end of the displayed time must be later than its start."));
        return;
    }
    // The start stays where it is and the end alone moves.
    m_pScopeData->m_dWindowEnd = m_pScopeData->m_dWindowStart + dlg.m_dValue * factor;
    WriteControls();
    UpdateTimeAxisLabels();
    UpdateTimeScale();
    update();
}

// ---- Gain ----

void CScopeView::GainStep(int step, bool allAxes)
{
    if (!m_pScopeData)
        return;
    CScopeData& d = *m_pScopeData;
    std::vector<int> axes;
    // While the extra axis's window is visible it is the sole target, whatever is highlighted; -1
    // stands for it in the list. Otherwise the visible axes that are highlighted are taken, or all
    // visible ones when allAxes is set.
    if (d.m_extraAxis.HasWindow() && d.m_extraAxis.GetWindow()->isVisible()) {
        axes.push_back(-1);
    } else {
        for (int i = 0; i < d.m_nAxisCount; ++i)
            if (d.m_axes[i].m_bVisible && (allAxes || d.m_axes[i].m_bHighlighted))
                axes.push_back(i);
    }
    if (axes.empty()) {
        AfxMessageBox(QStringLiteral("You must select at least one vertical axis (by clicking on it) before you can "
                                     "change the gain or position with a toolbar button."),
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    for (int i : axes) {
        CVertAxis& axis = *d.Axis(i);
        // The range is taken once, so both ends move by the same amount. Gain up turns 0 to 10
        // into 1 to 9. Gain down from there uses the new range of 8 and gives 0.2 to 9.8, so the
        // two steps are not exact opposites.
        const double r = axis.m_dTop - axis.m_dBottom;
        switch (step) {
        case 0:
            axis.m_dTop -= r / 10;
            axis.m_dBottom += r / 10;
            break;
        case 1:
            axis.m_dTop += r / 10;
            axis.m_dBottom -= r / 10;
            break;
        case 2:
            // Lowering both limits by a fifth moves the trace up: 0 to 10 becomes -2 to 8, and the
            // same value is drawn nearer the top.
            axis.m_dTop -= r / 5;
            axis.m_dBottom -= r / 5;
            break;
        case 3:
            axis.m_dTop += r / 5;
            axis.m_dBottom += r / 5;
            break;
        default:
            GetAxisDataRange(i);
            break;
        }
        // The first four steps write the limits directly and so must refresh the axis here; for
        // autoscale this is left to GetAxisDataRange.
        if (step < 4) {
            axis.UpdateEdits();
            axis.RecalcPixelsPerUnit();
        }
        SendMessage(this, WM_AXIS_SCALECHANGED);
    }
}

bool CScopeView::ZoomAxisToBand(CVertAxis& axis, const CRect& band)
{
    // Rows of the trace area count from the frame's top.
    const float top = float(axis.PixelToValue(band.top - m_rcFrame.top));
    const float bottom = float(axis.PixelToValue(band.bottom - m_rcFrame.top));
    // The band's upper edge becomes the top of the range and its lower edge the bottom. SetRange
    // decides whether the range is accepted.
    return axis.SetRange(top, bottom);
}

void CScopeView::OnDragZoom()
{
    if (!m_pScopeData)
        return;
    CScopeData& d = *m_pScopeData;
    IAppServices::Get().SetStatusText(1, QStringLiteral("Drag to expand vertical scale. ESC = cancel."));
    const CRect band = TrackRubberBand(this, 0, m_rcFrame);
    // Cleared before the band is examined, so the prompt does not stay behind when the drag was
    // cancelled.
    IAppServices::Get().SetStatusText(1, QString());
    if (band.IsRectEmpty() || band.left == band.right)
        return;
    if (d.m_extraAxis.HasWindow() && d.m_extraAxis.GetWindow()->isVisible()) {
        ZoomAxisToBand(d.m_extraAxis, band);
    } else if (d.m_dStep > 0) {
        // The band's columns serve to pick samples; the time window does not change. With a step
        // of 0.5, a band from time 10 to 20 covers samples 20 to 40.
        const int first = std::max(0, NearestInt(TimeAtX(band.left) / d.m_dStep));
        const int last = NearestInt(TimeAtX(band.right) / d.m_dStep);
        bool found = false;
        // Looks for the first trace, in index order, that has a sample inside the box in one of
        // its sweeps, and zooms that trace's axis alone. If no sample lies in the box, the axes
        // keep their ranges.
        for (int t = 0; t < int(d.m_traces.size()) && !found; ++t) {
            CDatTrace& trace = *d.Trace(t);
            if (!trace.m_pAxis)
                continue;
            // The box is converted on each trace's own axis, since the same rows mean different
            // values on different axes.
            const double high = trace.m_pAxis->PixelToValue(band.top - m_rcFrame.top);
            const double low = trace.m_pAxis->PixelToValue(band.bottom - m_rcFrame.top);
            for (int s = 0; s < trace.GetSweepCount() && !found; ++s) {
                const CDatTrace::Sweep& samples = trace.GetSweep(s);
                // The band may reach past the end of a sweep, so the sweep's own length limits the
                // search too.
                for (int k = first; k <= last && k < int(samples.size()); ++k) {
                    // Taking the smaller and larger of the two lets the test work on an axis whose
                    // top value is below its bottom value.
                    if (samples[size_t(k)] >= std::min(low, high) && samples[size_t(k)] <= std::max(low, high)) {
                        ZoomAxisToBand(*trace.m_pAxis, band);
                        // Ends all three loops, so at most one axis is zoomed for each drag.
                        found = true;
                        break;
                    }
                }
            }
        }
    }
    CRect frame = m_rcFrame;
    frame.InflateRect(1, 1);
    InvalidateRect(this, frame);
}
