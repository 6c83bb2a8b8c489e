// The mouse on the scope view: the readout of the pointer in the status bar, and the
// drags a left press starts on the frame (the time window with Ctrl, a trace, a trace
// label, a cursor or its readout, a threshold line, the position bar).
#include "scope/ScopeView.h"

#include "modelbase/AppState.h"
#include "platform/AppServices.h"
#include "scope/ScopeData.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A drag that applies the movement when dropped; on the way it shows a dotted outline of
// where the dragged thing will go, when it is given one.
class CScopeMoveDrag : public CAddInDrag {
public:
    using Apply = std::function<void(CPoint press, CPoint drop)>;
    using Outline = std::function<CRect(CPoint press, CPoint at)>;
    CScopeMoveDrag(CPoint press, Apply apply, Outline outline)
        : m_press(press), m_apply(std::move(apply)), m_outline(std::move(outline))
    {
    }
    // Returns the area to repaint, the old outline joined with the new one, so that the old one is
    // erased. Without an outline function there is nothing to repaint.
    CRect MoveTo(CPoint pt) override
    {
        if (!m_outline)
            return {};
        const CRect before = m_shown;
        m_shown = m_outline(m_press, pt);
        return Union(before, m_shown);
    }
    CRect Drop(CPoint pt) override
    {
        // The outline is withdrawn before the movement is applied, so a repaint set off by m_apply
        // does not draw it again. The returned area covers just the outline; the apply function
        // repaints what it changes.
        const CRect shown = Cancel();
        m_apply(m_press, pt);
        return shown;
    }
    // Ends the drag without calling m_apply, so the settings stay as they were at the press.
    CRect Cancel() override
    {
        const CRect shown = m_shown;
        m_shown = CRect();
        return shown;
    }
    void DrawFeedback(CDC& dc) const override
    {
        if (!m_shown.IsRectEmpty())
            dc.DrawFocusRect(m_shown);
    }

private:
    CPoint m_press;
    Apply m_apply;
    Outline m_outline;
    CRect m_shown; // the outline on show, client coordinates
};

// Another drag, with something to do once it has been dropped.
class CScopeAfterDrop : public CAddInDrag {
public:
    CScopeAfterDrop(std::unique_ptr<CAddInDrag> inner, std::function<void()> after)
        : m_inner(std::move(inner)), m_after(std::move(after))
    {
    }
    CRect MoveTo(CPoint pt) override { return m_inner->MoveTo(pt); }
    CRect Drop(CPoint pt) override
    {
        // The inner drop comes first so that m_after sees the final positions. A cancelled drag
        // does not run m_after.
        const CRect changed = m_inner->Drop(pt);
        m_after();
        return changed;
    }
    CRect Cancel() override { return m_inner->Cancel(); }
    void DrawFeedback(CDC& dc) const override { m_inner->DrawFeedback(dc); }

private:
    std::unique_ptr<CAddInDrag> m_inner;
    std::function<void()> m_after;
};

// Rounds to the nearest whole number with halves going away from zero: 2.5 gives 3 and -2.5 gives
// -3. The result must fit an int.
int NearestSample(double v)
{
    return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

} // namespace

// The part of the recording the window covers, under the frame as the recording's whole
// length is its width: a window reaching past the recording's end ends the bar at the
// frame's edge, which is also as far as the strip under it is repainted.
CRect CScopeView::PositionBarRect() const
{
    const CScopeData& d = *m_pScopeData;
    // The recorded length is the divisor below, so an empty recording gives an empty bar. The
    // caller must have checked that there is scope data.
    if (!(d.m_dRecordedEnd > 0))
        return {};
    const double w = m_rcFrame.right - m_rcFrame.left;
    // With the frame's left at 50, a width of 400 and 2000 recorded, a window from 500 to 1000
    // gives a bar from 150 to 250. An end at 3000 is clamped to 450, the frame's right edge.
    auto at = [&](double t) { return m_rcFrame.left + NearestSample(w * std::clamp(t / d.m_dRecordedEnd, 0.0, 1.0)); };
    CRect bar = m_rcPositionBar;
    bar.left = at(d.m_dWindowStart);
    bar.right = at(d.m_dWindowEnd);
    return bar;
}

bool CScopeView::PositionBarShown() const
{
    return m_pScopeData && RunState == RUN_STOPPED && m_pScopeData->m_bPositionBar &&
           (m_pScopeData->m_nDisplayMode == 0 || m_pScopeData->m_nDisplayMode == 1);
}

// Finds the first visible trace that passes through the point, or -1. It works in display mode 0
// alone and needs a positive step, because the column is turned into a sample index by dividing by
// it.
int CScopeView::TraceAt(CPoint client) const
{
    const CScopeData& d = *m_pScopeData;
    if (d.m_nDisplayMode != 0 || !(d.m_dStep > 0) || !m_rcFrame.PtInRect(client))
        return -1;
    // A column standing for time 12.4 with a step of 0.5 gives 24.8, so sample 25 is tested. Rows
    // are counted from the frame's top.
    const int k = NearestSample(TimeAtX(client.x) / d.m_dStep);
    for (int i : d.GetVisibleTraces())
        if (d.Trace(i)->m_pAxis && d.Trace(i)->HitTest(k, client.y - m_rcFrame.top))
            return i;
    return -1;
}

CVertAxis* CScopeView::DraggableAxisAt(CPoint client) const
{
    const int trace = TraceAt(client);
    return trace >= 0 ? m_pScopeData->Trace(trace)->m_pAxis : nullptr;
}

void CScopeView::mouseMoveEvent(QMouseEvent* event)
{
    // While a drag is running the base class handles the moves, so neither the readout nor the
    // cursor shape is touched here.
    if (IsDragging() || !m_pScopeData) {
        CBaseResults::mouseMoveEvent(event);
        return;
    }
    LendDisplayToAddIns();
    const CPoint pt = CPoint::From(event->position().toPoint());
    if (m_rcFrame.PtInRect(pt)) {
        IAppServices::Get().SetStatusText(1, BuildReadoutText(pt.x, pt.y, 0));
        m_bReadoutShown = true;
        // The early return keeps the later tests from replacing this cursor shape.
        if (DraggableAxisAt(pt)) {
            setCursor(Qt::UpArrowCursor);
            return;
        }
    } else {
        ClearReadout();
        CRect bar = PositionBarRect();
        // The bar is widened by 3 pixels on each side so that its ends can be caught from just
        // outside.
        bar.InflateRect(3, 0);
        if (PositionBarShown() && bar.PtInRect(pt)) {
            const CRect inner = PositionBarRect();
            const bool nearEnd = std::abs(pt.x - inner.left) <= 3 || std::abs(pt.x - inner.right) <= 3;
            // The ends get their own cursor from a width of 11 pixels, the same limit from which
            // PositionBarPress accepts a press. On a narrower bar the two end zones would leave
            // hardly any middle.
            if (nearEnd && inner.Width() >= 11) {
                setCursor(Qt::SplitHCursor);
                return;
            }
            if (inner.Width() < m_rcFrame.Width()) {
                setCursor(Qt::SizeHorCursor);
                return;
            }
        }
    }
    const CScopeData& d = *m_pScopeData;
    const CPoint scroll = GetScrollPosition();
    int index = 0;
    // Labels count as draggable when both flags are set; the press handler makes the same test, so
    // the cursor shape and the drag agree.
    const bool labels = d.m_bShowTraceIDs && d.m_bTraceIDs;
    if ((labels && ItemAt(m_traceLabels, pt, scroll)) || ItemAt(d.m_vertDatumLines, pt, scroll) ||
        (ShowTimeFlag && HitTestVertAddIns(d.m_vertDatumLines, index, pt.x, pt.y, scroll.x, scroll.y)) ||
        ItemAt(d.m_horzDatumLines, pt, scroll) ||
        (ShowValueFlag && HitTestHorzAddIns(d.m_horzDatumLines, index, pt.x, pt.y, scroll.x, scroll.y))) {
        setCursor(Qt::UpArrowCursor);
        return;
    }
    SetAddInCursor(pt);
}

void CScopeView::ClearReadout()
{
    IAppServices::Get().SetStatusText(1, QString());
    m_bReadoutShown = false;
}

void CScopeView::leaveEvent(QEvent* event)
{
    // A fast pointer leaves the view with no move outside the frame.
    if (m_bReadoutShown)
        ClearReadout();
    CBaseResults::leaveEvent(event);
}

// A press taken by the scope is not passed on. If nothing of the scope's lies under it, or a drag
// is already running, the base class gets it.
void CScopeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !IsDragging()) {
        const CPoint pt = CPoint::From(event->position().toPoint());
        setFocus(Qt::MouseFocusReason);
        if (OnScopeLButtonDown(pt, event->modifiers()))
            return;
    }
    CBaseResults::mousePressEvent(event);
}

void CScopeView::StartMoveDrag(CPoint press, MoveApply apply, MoveOutline outline)
{
    auto drag = std::make_unique<CScopeMoveDrag>(press, std::move(apply), std::move(outline));
    // The outline is placed before ownership of the drag passes to StartDrag, so it shows at the
    // press, before the pointer moves. Afterwards the local pointer is empty.
    const CRect shown = drag->MoveTo(press);
    StartDrag(std::move(drag));
    InvalidateRect(this, shown);
}

// Tries the possible drags in a fixed order and stops at the first that accepts the point, so
// where things overlap the earlier test wins: window, trace, label, vertical cursor, horizontal
// cursor, threshold line, position bar. The result is true when the press was used.
bool CScopeView::OnScopeLButtonDown(CPoint pt, Qt::KeyboardModifiers modifiers)
{
    if (!m_pScopeData)
        return false;
    LendDisplayToAddIns();
    CScopeData& d = *m_pScopeData;
    const bool sweepModes = d.m_nDisplayMode == 0 || d.m_nDisplayMode == 1;
    if ((modifiers & Qt::ControlModifier) && RunState == RUN_STOPPED && sweepModes && m_rcFrame.PtInRect(pt)) {
        StartMoveDrag(pt, [this](CPoint press, CPoint drop) {
            CScopeData& data = *m_pScopeData;
            // The picture follows the pointer, so dragging right shows earlier times. With a
            // window from 100 to 200, a press at time 150 and a drop at 170, the shift is -20 and
            // the window becomes 80 to 180.
            const double shift = TimeAtX(press.x) - TimeAtX(drop.x);
            data.m_dWindowStart += shift;
            data.m_dWindowEnd += shift;
            if (data.m_dWindowStart < 0) {
                data.m_dWindowEnd += data.m_dWindowStart;
                data.m_dWindowStart = 0.0;
            }
            AfterPaging();
        });
        return true;
    }
    // The drag moves the range of the trace's axis, so other traces on the same axis move along
    // with it.
    if (CVertAxis* axis = DraggableAxisAt(pt)) {
        StartMoveDrag(
            pt,
            [this, axis](CPoint press, CPoint drop) {
                // Both ends move by the value the pointer moved, taken in single precision.
                const float shift = float(axis->PixelToValue(press.y - m_rcFrame.top)) -
                                    float(axis->PixelToValue(drop.y - m_rcFrame.top));
                // A press at value 4 and a drop at value 1 give a shift of 3. Both limits rise by
                // 3, so the trace is drawn 3 units lower, where the pointer went, and the span is
                // unchanged.
                axis->m_dBottom += shift;
                axis->m_dTop += shift;
                // The limits were written directly, so the axis's edits and pixel scale must be
                // brought up to date before the repaint, as GainStep also does.
                axis->UpdateEdits();
                axis->RecalcPixelsPerUnit();
                InvalidateRect(this, FrameGrownBy(1));
            },
            [frame = m_rcFrame](CPoint, CPoint at) {
                // A short level line, 40 pixels wide, that follows the pointer on the plot.
                const int x = std::clamp(at.x, frame.left + 20, std::max(frame.left + 20, frame.right - 20));
                // The clamping holds the outline inside the frame; the drop itself uses the
                // pointer's own row.
                const int y = std::clamp(at.y, frame.top, frame.bottom);
                return CRect(x - 20, y, x + 20, y + 1);
            });
        return true;
    }
    const CPoint scroll = GetScrollPosition();
    if (d.m_bShowTraceIDs && d.m_bTraceIDs && !m_rcScopeArea.IsRectEmpty()) {
        if (auto drag = BeginItemDrag(m_traceLabels, pt, m_rcScopeArea, scroll)) {
            StartDrag(std::make_unique<CScopeAfterDrop>(std::move(drag), [this] {
                for (const auto& label : m_traceLabels) {
                    CRect meet;
                    // A label dropped wholly outside the scope area could no longer be reached, so
                    // the labels are positioned anew. One such label is enough, and the loop ends
                    // there.
                    if (!meet.IntersectRect(label->GetRect(), m_rcScopeArea)) {
                        PositionAxisLabels();
                        break;
                    }
                }
            }));
            return true;
        }
    }
    const CRect clip = FrameGrownBy(3);
    int index = 0;
    if (auto drag =
            DragVertAddInXor(d.m_vertDatumLines, &index, m_bVertCoupled, pt.x, pt.y, clip, scroll.x, scroll.y)) {
        StartDrag(std::move(drag));
        return true;
    }
    // Readouts can be dragged just while they are displayed, and they are tried after the cursor
    // lines, so a line wins where both lie under the pointer.
    if (ShowTimeFlag)
        if (auto drag = DragVertAddInFocus(d.m_vertDatumLines, pt.x, pt.y, clip, scroll.x, scroll.y)) {
            StartDrag(std::move(drag));
            return true;
        }
    if (auto drag =
            DragHorzAddInXor(d.m_horzDatumLines, &index, m_bHorzCoupled, pt.x, pt.y, clip, scroll.x, scroll.y)) {
        StartDrag(std::move(drag));
        return true;
    }
    if (ShowValueFlag)
        if (auto drag = DragHorzAddInFocus(d.m_horzDatumLines, pt.x, pt.y, clip, scroll.x, scroll.y)) {
            StartDrag(std::move(drag));
            return true;
        }
    if (m_pTimingAnalysis)
        if (auto drag = DragHorzAddInXor(m_thresholdLines, &index, FALSE, pt.x, pt.y, clip, scroll.x, scroll.y)) {
            // The line itself is remembered and not its index, since the list may change before
            // the drop.
            CAddIn* line = m_thresholdLines.GetAt(index);
            StartDrag(std::make_unique<CScopeAfterDrop>(std::move(drag), [this, line] {
                const int moved = m_thresholdLines.IndexOf(line);
                // CloseInstantFreq may have emptied the list meanwhile. The line is looked up by
                // address and read just when it is still there; taking off the scroll position
                // turns its row into a client row.
                if (m_pTimingAnalysis && moved >= 0)
                    m_pTimingAnalysis->OnThresholdLineMoved(moved, line->y + 3 - GetScrollPosition().y);
            }));
            return true;
        }
    return PositionBarPress(pt);
}

bool CScopeView::PositionBarPress(CPoint pt)
{
    const CRect bar = PositionBarRect();
    CRect grown = bar;
    grown.InflateRect(3, 0);
    // A bar of 10 pixels or less cannot be dragged. The frame's width is tested because the drop
    // divides by it.
    if (!PositionBarShown() || bar.Width() <= 10 || !grown.PtInRect(pt) || m_rcFrame.Width() <= 0)
        return false;
    // 0 is the start, 1 the end and 2 the whole bar. On a bar from 150 to 250, a press at 152
    // gives 0, at 248 gives 1 and at 200 gives 2.
    const int edge = std::abs(pt.x - bar.left) <= 3 ? 0 : std::abs(pt.x - bar.right) <= 3 ? 1 : 2;
    // The bar as it will be: an edge follows the pointer, or the whole bar moves with it.
    auto outline = [edge, bar, frame = m_rcFrame](CPoint press, CPoint at) {
        const int x = std::clamp(at.x, frame.left, frame.right);
        // Each dragged edge stops one pixel short of the other, so the outline cannot turn inside
        // out. A moved bar stops at the frame's left edge.
        CRect moved = bar;
        if (edge == 0)
            moved.left = std::min(x, bar.right - 1);
        else if (edge == 1)
            moved.right = std::max(x, bar.left + 1);
        else
            moved.OffsetRect(std::max(at.x - press.x, frame.left - bar.left), 0);
        return moved;
    };
    StartMoveDrag(
        pt,
        [this, edge, bar](CPoint press, CPoint drop) {
            CScopeData& data = *m_pScopeData;
            // Pixels are turned back into time by the inverse of the scale in PositionBarRect: the
            // distance from the frame's left, divided by its width, times the recorded length.
            const double width = m_rcFrame.Width();
            const double recorded = data.m_dRecordedEnd;
            if (edge == 0) {
                data.m_dWindowStart = std::max(0.0, (drop.x - m_rcFrame.left - 2) / width * recorded);
            } else if (edge == 1) {
                data.m_dWindowEnd = (drop.x - m_rcFrame.left + 2) / width * recorded;
            } else {
                // The span comes from the window and not from the bar, which is cut short when the
                // window reaches past the recording. It must be read before the start changes.
                const double span = data.m_dWindowEnd - data.m_dWindowStart;
                // With the frame's left at 50, a width of 400 and 2000 recorded, a bar starting at
                // 150 and dragged 40 pixels right starts at 140 / 400 * 2000 = 700. A window 500
                // long then ends at 1200.
                data.m_dWindowStart = std::max(0.0, (bar.left + drop.x - press.x - m_rcFrame.left) / width * recorded);
                data.m_dWindowEnd = data.m_dWindowStart + span;
            }
            // A window of no width would show nothing.
            if (data.m_dWindowEnd <= data.m_dWindowStart)
                data.m_dWindowEnd = data.m_dWindowStart + std::max(data.m_dStep, 1e-3);
            AfterPaging();
        },
        outline);
    return true;
}
