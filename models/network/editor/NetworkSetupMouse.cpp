// The setup view's mouse and keys: a press goes through the diagram editor's dispatch
// (views/DiagramEditor.h) to the item under it; markers, connexion ends and bend nodes
// are dragged here. Every drag runs on the view's own mouse events; Escape and the right
// button cancel it and nothing changes.
#include "models/network/editor/NetworkControl.h"
#include "models/network/editor/NetworkCxHits.h"
#include "models/network/editor/NetworkEditCommands.h"
#include "models/network/editor/NetworkGroupTracker.h"
#include "models/network/editor/NetworkSetup.h"

#include "controls/Geometry.h"
#include "controls/NotifyNoShowAgain.h"
#include "modelbase/AppState.h"
#include "modelbase/RunController.h"
#include "platform/Gdi.h"
#include "platform/Ui.h"
#include "views/DiagramDrags.h"
#include "views/ViewItem.h"

#include <QCursor>
#include <QMouseEvent>
#include <algorithm>

namespace {

// Turns presses, drags and pointer moves on the diagram into edits of the circuit. PressOn chooses
// a drag by the layer and the exact spot that was hit; the drag shows its feedback, and a stored
// lambda makes the edit at the drop, through DropMarker, DropNode or the code in RetargetByMouse.
// Those lambdas run long after the press and hold raw pointers, so they look the marker or
// connexion up in the circuit's list before touching it. The scene is bound before presses and
// hovering use it, and a group with the tracker comes before normal hit testing in both.
const QString kSameNeuronStim = QStringLiteral(
    "You cannot duplicate a stimulus onto the same neuron. Add a new stimulus if that is what you want.");
const QString kSameNeuronNeuromod = QStringLiteral("You cannot duplicate neuromodulator output onto the same "
                                                   "neuron. Add a new item if that is what you want.");
const QString kNodeInSource =
    QStringLiteral("You cannot place a connection angle node within the draw boundaries of the source. Node removed.");

// A bend node dragged: the two segments that meet at it follow the pointer.
class CNodeDrag : public CAddInDrag {
public:
    using DropAt = std::function<void(CPoint)>;
    // The three points are client coordinates, so callers take the scroll offset off first. The
    // neighbours prev and next stay fixed for the whole drag.
    CNodeDrag(CPoint prev, CPoint next, CPoint press, DropAt drop)
        : m_prev(prev), m_next(next), m_at(press), m_drop(std::move(drop))
    {
    }
    CRect MoveTo(CPoint pt) override
    {
        // Taken before m_at changes: the union of the old and the new box covers both the lines to
        // wipe and the lines to draw.
        const CRect before = Feedback();
        m_at = pt;
        return Union(before, Feedback());
    }
    CRect Drop(CPoint pt) override
    {
        const CRect before = Feedback();
        m_at = pt;
        m_drop(pt);
        // Tells that a drop took place, not that the circuit differs: it is set even when the
        // callback found its connexion gone and returned.
        m_bChanged = true;
        return Union(before, Feedback());
    }
    // Does not call m_drop, so the circuit stays as it was; the box is returned so that the lines
    // can be wiped.
    CRect Cancel() override { return Feedback(); }
    bool DropChanged() const override { return m_bChanged; }
    void DrawFeedback(CDC& dc) const override
    {
        // Inverting the pixels needs no pen colour chosen to suit the background. The former mode
        // is put back because the DC belongs to the caller.
        const int rop = dc.SetROP2(R2_NOT);
        dc.MoveTo(m_prev);
        dc.LineTo(m_at);
        dc.LineTo(m_next);
        dc.SetROP2(rop);
    }

private:
    CRect Feedback() const
    {
        const int l = std::min({m_prev.x, m_next.x, m_at.x}), t = std::min({m_prev.y, m_next.y, m_at.y});
        const int r = std::max({m_prev.x, m_next.x, m_at.x}), b = std::max({m_prev.y, m_next.y, m_at.y});
        // The right and bottom edges of a CRect are exclusive, so adding 3 there matches taking 2
        // off at the left and top. Points from x = 10 to x = 50 give 8 to 53, whose last column is
        // 52.
        return CRect(l - 2, t - 2, r + 3, b + 3);
    }

    CPoint m_prev, m_next, m_at;
    // Gets the drop point in client coordinates and has to convert it to the layout itself.
    DropAt m_drop;
    bool m_bChanged = false;
};

CPoint Minus(CPoint a, CPoint b)
{
    return CPoint(a.x - b.x, a.y - b.y);
}

// ---- Markers and connexions dragged ----

// The marker may have gone while the button was held: then nothing happens.
void DropMarker(INetworkSetupView& view, CNeuromodStimUIbase* marker, bool stim, CPoint drop, CSize grab, bool ctrl)
{
    CNetworkData* data = view.Circuit();
    CAddInList& list = stim ? data->m_circuit.m_stimMarkers : data->m_circuit.m_neuromodMarkers;
    if (list.IndexOf(marker) < 0)
        return;
    // The same point as drop, in layout coordinates; the place of the original press is known here
    // only through grab.
    const CPoint press(drop.x, drop.y);
    // True when the marker's centre would leave its present rectangle. With a marker from 100 to
    // 120 pressed at x = 105, grab is 5: a drop at 112 puts the centre at 117 and is no move, a
    // drop at 118 puts it at 123 and is one.
    const bool moved = marker->GetRect().PtInRect(CPoint(press.x + grab.cx, press.y + grab.cy)) == false;
    const int n = data->m_circuit.m_neurons.TopMostAt(drop);
    // A neuron counts as a target only if it is not the marker's own and its tag is negative; any
    // other drop is handled like one on empty ground.
    const bool onOther = n >= 0 && data->m_circuit.Neuron(n) != marker->m_pNeuron && data->m_circuit.Neuron(n)->tag < 0;
    if (!onOther) {
        // A Ctrl-click that hardly moves gets past this test and neither copies nor shifts the
        // marker. The message is kept for a real drag that found no other neuron.
        if (ctrl && moved) {
            AfxMessageBox(stim ? kSameNeuronStim : kSameNeuronNeuromod, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // Adding grab gives the new centre, so the marker keeps its place under the pointer and
        // does not jump to be centred on it.
        if (!ctrl)
            marker->SetPos(drop.x + grab.cx, drop.y + grab.cy);
    } else if (!ctrl) {
        marker->m_pNeuron = data->m_circuit.Neuron(n);
    } else if (stim) {
        auto* from = static_cast<CNetworkStimUI*>(marker);
        CNetworkStimUI* copy = data->m_editing.AddStimUI(n, from->m_pStim, from->m_offset.x, from->m_offset.y);
        // The casts assign the CAddIn part alone, so members declared in the derived classes keep
        // what AddStimUI gave them.
        static_cast<CAddIn&>(*copy) = static_cast<const CAddIn&>(*from);
    } else {
        auto copy = std::make_unique<CNetworkNeuromodUI>(static_cast<CNetworkNeuromodUI*>(marker));
        // Both links are set before the list takes ownership: the copy must point to the neuron it
        // was dropped on, not to the original's.
        copy->m_pNeuron = data->m_circuit.Neuron(n);
        copy->m_pCircuit = &data->m_circuit;
        data->m_circuit.m_neuromodMarkers.Add(std::move(copy));
    }
    if (stim) {
        // The dragged marker's stimulus becomes the selected one, after a copy too, and the
        // control panel follows if there is one.
        data->m_circuit.m_nSelectedStim = data->m_circuit.GetStimIndex(static_cast<CNetworkStimUI*>(marker)->m_pStim);
        if (CNetworkControlDlg* panel = view.ControlDlg())
            panel->ShowStimulus(static_cast<CNetworkStimUI*>(marker)->m_pStim);
    }
    view.MarkModified();
    view.Repaint();
}

std::unique_ptr<CAddInDrag> MarkerDrag(INetworkSetupView& view, const CDiagramEditor& editor,
                                       CNeuromodStimUIbase* marker, bool stim, CPoint client, bool ctrl)
{
    const CPoint press = editor.ToLayout(client);
    const CPoint centre = marker->GetRect().CenterPoint();
    const CSize grab(centre.x - press.x, centre.y - press.y);
    // The lambda gets a displacement, not a point, so the drop is press plus moved: a press at
    // (200, 80) moved by (30, -10) drops at (230, 70). The empty rectangle adds no area, as
    // DropMarker repaints by itself.
    return editor.MoveRect(client, marker->GetRect(), [&view, marker, stim, press, grab, ctrl](CSize moved) {
        DropMarker(view, marker, stim, CPoint(press.x + moved.cx, press.y + moved.cy), grab, ctrl);
        return CRect();
    });
}

// Node k of the path is node k - 1 of the connexion, relative to its source's centre.
void DropNode(INetworkSetupView& view, CNetworkConnexion* cx, int k, CPoint drop)
{
    CNetworkData* data = view.Circuit();
    // The list lookup has to come first, since the tests after it read cx, which may be gone.
    // Valid k runs from 1 to the number of nodes, because point 0 of the path is the source end.
    if (data->m_circuit.m_cxList.IndexOf(cx) < 0 || k < 1 || size_t(k) > cx->m_nodes.size())
        return;
    // Snapped before the source's centre is taken off, so that the node falls on the layout's grid
    // and not on one counted from the neuron.
    const CPoint at = data->m_layout.m_bSnapToGrid ? data->m_editing.SnapToGrid(drop.x, drop.y) : drop;
    std::vector<CPoint>& nodes = cx->m_nodes;
    nodes[size_t(k) - 1] = Minus(at, cx->SourceCentre(data->m_circuit, false));
    // Removes each node that equals an earlier one, neighbour or not, so A, B, A, C becomes A, B,
    // C. Going from the end keeps an erase from shifting nodes not yet compared.
    for (size_t i = 0; i < nodes.size(); ++i)
        for (size_t j = nodes.size(); j-- > i + 1;)
            if (nodes[j] == nodes[i])
                nodes.erase(nodes.begin() + std::ptrdiff_t(j));
    if (cx->CheckNodeOutsideSource(data->m_circuit))
        CNotifyNoShowAgain(kNodeInSource, 1, QStringLiteral("Notification"), 0, view.DialogParent())
            .ShowUnlessSuppressed(QStringLiteral("WarnCxNodeWithinSource"));
    view.AfterCircuitEdit();
}

std::unique_ptr<CAddInDrag> EditNodes(INetworkSetupView& view, const CDiagramEditor& editor, CNetworkConnexion* cx,
                                      int k, CPoint client)
{
    // The layout point at the client's origin is the scroll offset; taking it off brings path
    // points into client coordinates.
    const CPoint s = editor.ToLayout(CPoint(0, 0));
    const auto toClient = [s](CPoint p) { return CPoint(p.x - s.x, p.y - s.y); };
    const std::vector<CPoint>& path = cx->m_path;
    // A bend needs a neighbour on both sides, so the two ends of the path are refused: with five
    // points, k may be 1 to 3. The caller then gets a null drag.
    if (k < 1 || size_t(k) + 1 >= path.size())
        return nullptr;
    return std::make_unique<CNodeDrag>(
        toClient(path[size_t(k) - 1]), toClient(path[size_t(k) + 1]), client,
        [&view, &editor, cx, k](CPoint end) { DropNode(view, cx, k, editor.ToLayout(end)); });
}

// A connexion's end symbol dragged to another neuron (Ctrl: a copy), or a self-connexion's
// loop turned; the whole client repainted after a change.
std::unique_ptr<CAddInDrag> RetargetByMouse(INetworkSetupView& view, const CDiagramEditor& editor,
                                            CNetworkConnexion* cx, CPoint client, bool ctrl, CRect bounds)
{
    CNetworkData* data = view.Circuit();
    const CPoint s = editor.ToLayout(CPoint(0, 0));
    const CPoint source = data->m_circuit.Neuron(cx->m_nSource)->GetCentre();
    return std::make_unique<CRubberLineDrag>(
        CPoint(source.x - s.x, source.y - s.y), client, [&view, &editor, data, cx, ctrl, bounds](CPoint end) {
            // The connexion may have gone while the button was held.
            if (view.Circuit() != data || data->m_circuit.m_cxList.IndexOf(cx) < 0)
                return CRect();
            const CPoint drop = editor.ToLayout(end);
            const int n = data->m_circuit.m_neurons.FirstAt(drop);
            const CPoint centre = data->m_circuit.Neuron(cx->m_nSource)->GetCentre();
            // Stored relative to the source's centre, so the loop goes along when the neuron is
            // moved. The distance is 3.0 however far away the drop was; the drop gives the
            // direction.
            const auto loopToward = [&] { cx->m_loopOffset = Minus(PointAtDistance(centre, drop, 3.0), centre); };
            // On empty ground an ordinary connexion stays as it was, with no edit reported; only a
            // self-connexion takes the drop, as a turn of its loop.
            if (n < 0) {
                if (!cx->IsSelf())
                    return CRect();
                loopToward();
            } else if (ctrl) {
                data->m_runState.GiveBackConnexions(); // during a run, the copy takes what cx has learned so far
                auto copy = std::make_unique<CNetworkConnexion>(cx);
                copy->m_nTarget = n;
                data->m_circuit.m_cxList.Add(std::move(copy));
            } else {
                // Dropped on the target it already has, a self-connexion's own neuron included: no
                // edit is reported and no automatic run starts.
                if (n == cx->m_nTarget)
                    return CRect();
                cx->m_nTarget = n;
                // The connexion has become a self-connexion, which is placed by m_loopOffset, so
                // bend nodes from its former path are cleared.
                if (n == cx->m_nSource) {
                    cx->m_nodes.clear();
                    loopToward();
                }
            }
            // The edit is finished and reported before an automatic run can start, so the run
            // begins with the new target in place.
            view.AfterCircuitEdit();
            if (view.Document())
                view.Document()->Run().RunIfAutoRun();
            return bounds;
        });
}

} // namespace

// ---- Presses ----

// A group with the resize tracker takes the press: its handles, its box, or the end of it.
void CNetworkSetup::PressDiagram(CPoint client, bool ctrl)
{
    BindScene();
    // A negative number means that no group has the tracker, and the press takes the normal way
    // through PressOn.
    if (m_nTrackedGroup < 0) {
        CDiagramSetup::PressDiagram(client, ctrl);
        return;
    }
    if (std::unique_ptr<CAddInDrag> drag = GroupTrackerPress(*this, m_nTrackedGroup, client, GetScrollPosition())) {
        // Must be called before StartDrag takes the drag over; the box it returns is painted at
        // once, so feedback shows before the pointer moves.
        const CRect start = drag->MoveTo(client);
        StartDrag(std::move(drag));
        m_backing.RepaintAsIs(start);
    }
}

bool CNetworkSetup::Pressable(const DiagramLayer& layer) const
{
    // End symbols take no presses of their own; PressOn recognises a press on an end by atEnd of
    // the segment hit.
    return layer.role != L_CX_SYMBOLS;
}

// Whatever is not a marker is cast to a connexion, so a new pressable layer that gets here needs
// its own branch before that cast.
DiagramPress CNetworkSetup::PressOn(const DiagramHit& hit, CPoint client, bool ctrl)
{
    const int role = m_scene.Layer(hit.layer).role;
    if (role == L_STIM || role == L_NEUROMOD)
        return DiagramPress::Taken(
            MarkerDrag(*this, m_editor, static_cast<CNeuromodStimUIbase*>(hit.item), role == L_STIM, client, ctrl));
    auto* cx = static_cast<CNetworkConnexion*>(hit.item);
    const CPoint pt = ToLayout(client);
    const NetworkCxHit at = HitTestConnexionSegment(*Data(), pt);
    // Where connexions lie close together the finer test may name another one than the scene did,
    // or none. An empty press is returned then, so that no drag starts on the wrong line.
    if (at.cx != hit.index)
        return {};
    if (at.atEnd)
        return DiagramPress::Taken(RetargetByMouse(*this, m_editor, cx, client, ctrl, ClientBounds()));
    if (at.onNode)
        return DiagramPress::Taken(EditNodes(*this, m_editor, cx, at.node, client));
    // A press on a segment drags a new node from there; it is put in at the drop.
    const std::vector<CPoint>& path = cx->m_path;
    const CPoint s = GetScrollPosition();
    // The new node will be number at.node, so its neighbours now are the points before and at that
    // number: with 2, it goes between path[1] and path[2].
    const CPoint prev(path[size_t(at.node) - 1].x - s.x, path[size_t(at.node) - 1].y - s.y);
    const CPoint next(path[size_t(at.node)].x - s.x, path[size_t(at.node)].y - s.y);
    return DiagramPress::Taken(std::make_unique<CNodeDrag>(prev, next, client, [this, cx, at](CPoint end) {
        CNetworkData* data = Data();
        // One more than the number of nodes is allowed, because the last segment puts its node at
        // the end: with two nodes, at.node may be 3.
        if (data->m_circuit.m_cxList.IndexOf(cx) < 0 || size_t(at.node) > cx->m_nodes.size() + 1)
            return;
        // Only a placeholder, which DropNode overwrites at once with the snapped drop point before
        // it removes duplicates.
        cx->m_nodes.insert(cx->m_nodes.begin() + (at.node - 1), CPoint());
        DropNode(*this, cx, at.node, ToLayout(end));
    }));
}

// ---- Selection, duplication, deletion ----

// A Ctrl-drop copies the selection when the pressed item is selected, else the item
// alone; the copies lie where the drop moved it.
void CNetworkSetup::Duplicate(const std::vector<DiagramHit>& items, CSize offset)
{
    CNetworkData* data = Data();
    if (!data || items.empty())
        return;
    std::vector<CAddIn*> selected;
    // The pressed item is not part of the selection, so the selection is saved and cleared, and
    // the item is marked alone: DuplicateSelection is given no items and goes by the marks.
    const bool alone = items.size() == 1 && !items.front().item->selected;
    if (alone) {
        for (const DiagramHit& hit : m_scene.Selection())
            selected.push_back(hit.item);
        for (CAddIn* item : selected)
            item->selected = 0;
        items.front().item->selected = 1;
    }
    // The first selected item, looking through neurons, then groups, then annotations. Its
    // position plus the offset is the point passed on: an item at (40, 60) dragged by (25, 0)
    // gives (65, 60).
    const CAddIn* reference = nullptr;
    for (const CAddInList* list :
         {static_cast<const CAddInList*>(&data->m_circuit.m_neurons),
          static_cast<const CAddInList*>(&data->m_circuit.m_groups), static_cast<const CAddInList*>(AnnotationList())})
        for (const auto& item : *list)
            if (!reference && item->selected)
                reference = item.get();
    if (reference)
        data->m_editing.DuplicateSelection(CPoint(reference->x + offset.cx, reference->y + offset.cy));
    // Puts the user's selection back; the pressed item was not selected before, so its mark goes.
    if (alone) {
        items.front().item->selected = 0;
        for (CAddIn* item : selected)
            item->selected = 1;
    }
    if (GetDocument())
        GetDocument()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
}

void CNetworkSetup::DeleteSelection()
{
    DeleteNetworkSelection(*this);
}

void CNetworkSetup::AfterCircuitEdit()
{
    m_editor.AfterEdit();
}

// ---- Pointer ----

void CNetworkSetup::mouseMoveEvent(QMouseEvent* event)
{
    const CNetworkData* data = Data();
    // During a drag the base class gets the moves, and the tooltip, hit test and cursor choice
    // below are skipped.
    if (IsDragging() || !data) {
        CBaseSetup::mouseMoveEvent(event);
        return;
    }
    BindScene();
    const CPoint client = CPoint::From(event->position().toPoint());
    // While a group has the tracker, hovering shows no tooltips and tests no items; away from the
    // tracker's shapes the cursor is left as it is.
    if (m_nTrackedGroup >= 0) {
        if (const auto shape = GroupTrackerCursor(*data, m_nTrackedGroup, client, GetScrollPosition()))
            setCursor(*shape);
        return;
    }
    const CPoint pt = ToLayout(client);
    ShowTooltipAt(client);
    const DiagramHit hit = m_scene.HitTest(pt);
    const int role = hit ? m_scene.Layer(hit.layer).role : -1;
    // Nodes are tested first to get their own cursor. The range test after it relies on the order
    // of the layer constants, so a layer put between L_STIM and L_CX_SEGMENTS gets the arrow too.
    if (role == L_CX_NODES)
        setCursor(Qt::CrossCursor);
    else if (role >= L_STIM && role <= L_CX_SEGMENTS)
        setCursor(Qt::UpArrowCursor);
    else if (m_painter.LayoutBox().GetRect().PtInRect(pt))
        setCursor(Qt::UpArrowCursor);
    else
        CBaseSetup::mouseMoveEvent(event);
}

// ---- Keys ----

bool CNetworkSetup::KeysEdit() const
{
    // Keys may edit only with no run or a stopped one; every other run state gives false.
    return RunState == RUN_NONE || RunState == RUN_STOPPED;
}

bool CNetworkSetup::NudgeSelection(int direction)
{
    return Data()->m_editing.NudgeSelection(direction);
}

void CNetworkSetup::PickConnexion(std::function<void(int)> picked)
{
    if (!Data())
        return;
    ArmPick(DiagramMode::Pick, L_CX_SEGMENTS, [this, picked = std::move(picked)](const DiagramPick& pick) {
        // The circuit is fetched again because it may have gone between arming and the click. A
        // click that hits no connexion gives a negative index, and picked is not called.
        if (const int i = Data() ? HitTestConnexions(*Data(), pick.press) : -1; i >= 0)
            picked(i);
    });
}
