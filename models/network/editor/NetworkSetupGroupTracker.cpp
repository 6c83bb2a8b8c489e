// The setup view's group keys (Ctrl+G groups the selected neurons, Ctrl+U dissolves
// groups) and the resize tracker that "Set Group Size" shows on a group.
#include "models/network/editor/NetworkGroupCommands.h"
#include "models/network/editor/NetworkGroupTracker.h"
#include "models/network/editor/NetworkSetup.h"
#include "models/network/editor/NetworkSetupIds.h"

#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "platform/Commands.h"
#include "platform/Gdi.h"
#include "platform/Ui.h"
#include "views/ViewItem.h"

#include <QKeyEvent>
#include <algorithm>
#include <functional>

namespace {

constexpr int kTrackerHandle = 6;
constexpr int kTrackerInside = 8;

// The tracker's eight handles, outside the rectangle: the corners clockwise from the
// top-left, then the middles of the top, right, bottom and left sides.
CRect TrackerHandle(const CRect& r, int h)
{
    const int s = kTrackerHandle;
    const int cx = (r.left + r.right) / 2 - s / 2, cy = (r.top + r.bottom) / 2 - s / 2;
    switch (h) {
    case 0:
        return CRect(r.left - s, r.top - s, r.left, r.top);
    case 1:
        return CRect(r.right, r.top - s, r.right + s, r.top);
    case 2:
        return CRect(r.right, r.bottom, r.right + s, r.bottom + s);
    case 3:
        return CRect(r.left - s, r.bottom, r.left, r.bottom + s);
    case 4:
        return CRect(cx, r.top - s, cx + s, r.top);
    case 5:
        return CRect(r.right, cy, r.right + s, cy + s);
    case 6:
        return CRect(cx, r.bottom, cx + s, r.bottom + s);
    default:
        return CRect(r.left - s, cy, r.left, cy + s);
    }
}

// The handle under the point, kTrackerInside inside the rectangle, -1 elsewhere.
int TrackerHitTest(const CRect& r, CPoint pt)
{
    for (int h = 0; h < 8; ++h)
        if (TrackerHandle(r, h).PtInRect(pt))
            return h;
    return r.PtInRect(pt) ? kTrackerInside : -1;
}

// The rectangle as the handle (or the box, for kTrackerInside) dragged by (dx, dy) makes it.
CRect TrackedRect(CRect r, int handle, int dx, int dy)
{
    const bool left = handle == 0 || handle == 3 || handle == 7;
    const bool right = handle == 1 || handle == 2 || handle == 5;
    const bool top = handle == 0 || handle == 1 || handle == 4;
    const bool bottom = handle == 2 || handle == 3 || handle == 6;
    if (handle == kTrackerInside) {
        r.OffsetRect(dx, dy);
        return r;
    }
    if (left)
        r.left += dx;
    if (right)
        r.right += dx;
    if (top)
        r.top += dy;
    if (bottom)
        r.bottom += dy;
    r.NormalizeRect();
    return r;
}

// A handle or the box of the tracker dragged; the drop hands the new rectangle and
// whether the box was moved rather than sized.
class CGroupTrackerDrag : public CAddInDrag {
public:
    using DropRect = std::function<void(const CRect&, bool moved)>;
    CGroupTrackerDrag(const CRect& start, int handle, CPoint press, DropRect drop)
        : m_start(start), m_now(start), m_handle(handle), m_press(press), m_drop(std::move(drop))
    {
    }
    CRect MoveTo(CPoint pt) override
    {
        const CRect before = Outline(m_now);
        m_now = TrackedRect(m_start, m_handle, pt.x - m_press.x, pt.y - m_press.y);
        return Union(before, Outline(m_now));
    }
    CRect Drop(CPoint pt) override
    {
        const CRect changed = MoveTo(pt);
        m_bChanged = m_now != m_start;
        m_drop(m_bChanged ? m_now : CRect(), m_handle == kTrackerInside);
        return changed;
    }
    CRect Cancel() override
    {
        m_drop(CRect(), false);
        return Outline(m_now);
    }
    void DrawFeedback(CDC& dc) const override { dc.DrawFocusRect(m_now); }
    bool DropChanged() const override { return m_bChanged; }

private:
    static CRect Outline(CRect r)
    {
        r.InflateRect(kTrackerHandle + 1, kTrackerHandle + 1);
        return r;
    }
    static CRect Union(const CRect& a, const CRect& b)
    {
        CRect u;
        u.UnionRect(a, b);
        return u;
    }

    CRect m_start, m_now;
    int m_handle;
    CPoint m_press;
    DropRect m_drop;
    bool m_bChanged = false;
};

Qt::CursorShape TrackerCursor(int handle)
{
    switch (handle) {
    case 0:
    case 2:
        return Qt::SizeFDiagCursor;
    case 1:
    case 3:
        return Qt::SizeBDiagCursor;
    case 4:
    case 6:
        return Qt::SizeVerCursor;
    case 5:
    case 7:
        return Qt::SizeHorCursor;
    case kTrackerInside:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

// Ctrl+G groups the selected neurons, Ctrl+U dissolves groups.
void CNetworkSetup::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers().testFlag(Qt::ControlModifier) && (event->key() == Qt::Key_G || event->key() == Qt::Key_U)) {
        OnCmdMsg(event->key() == Qt::Key_G ? ID_NET_GROUP : ID_NET_UNGROUP, nullptr);
        RebuildTooltips();
        update();
        event->accept();
        return;
    }
    CBaseSetup::keyPressEvent(event);
}

// ---- The resize tracker ----

void DrawGroupTracker(CDC& dc, const CNetworkData& data, int g)
{
    if (g < 0 || g >= data.m_circuit.m_groups.GetSize())
        return;
    // Painted in layout coordinates, as the rest of the layout.
    const CRect r = data.m_circuit.Group(g)->GetDrawRect();
    dc.DrawFocusRect(r);
    for (int h = 0; h < 8; ++h)
        dc.FillSolidRect(TrackerHandle(r, h), RGB(0, 0, 0));
}

std::unique_ptr<CAddInDrag> GroupTrackerPress(INetworkSetupView& view, int g, CPoint client, CPoint s)
{
    CNetworkData* data = view.Circuit();
    if (!data || g < 0 || g >= data->m_circuit.m_groups.GetSize()) {
        view.TrackGroup(-1);
        return nullptr;
    }
    const CRect start = Shifted(data->m_circuit.Group(g)->GetDrawRect(), CPoint(-s.x, -s.y));
    const int handle = TrackerHitTest(start, client);
    if (handle < 0) {
        view.TrackGroup(-1);
        return nullptr;
    }
    CNetworkGroup* group = data->m_circuit.Group(g);
    return std::make_unique<CGroupTrackerDrag>(
        start, handle, client, [&view, data, group, start](const CRect& now, bool moved) {
            view.TrackGroup(-1);
            // The group may have gone while the button was held.
            if (view.Circuit() != data || data->m_circuit.m_groups.IndexOf(group) < 0 || now.IsRectEmpty())
                return;
            if (moved) {
                group->Offset(now.left - start.left, now.top - start.top);
                view.GrowLayoutToFit();
            } else {
                const int spacing = data->m_layout.m_nGridSpacing;
                group->SetSize(std::max(spacing, now.Width()), std::max(spacing, now.Height()),
                               data->m_layout.GroupSnap());
            }
            AfterGroupEdit(view);
        });
}

void CNetworkSetup::TrackGroup(int g)
{
    m_nTrackedGroup = g;
    update();
}

std::optional<Qt::CursorShape> GroupTrackerCursor(const CNetworkData& data, int g, CPoint client, CPoint s)
{
    if (g < 0 || g >= data.m_circuit.m_groups.GetSize())
        return std::nullopt;
    const CRect r = Shifted(data.m_circuit.Group(g)->GetDrawRect(), CPoint(-s.x, -s.y));
    return TrackerCursor(TrackerHitTest(r, client));
}
