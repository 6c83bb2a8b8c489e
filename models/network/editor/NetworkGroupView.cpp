/*
 * Draws the selected group's neurons with their markers, compartment links and connexions, for
 * viewing without editing. RebuildGroupCircuit picks the group and gathers its members' indices in
 * ascending order; painting, tooltips and the activity flashes all work from that list. OnUpdate
 * has it rebuilt when the circuit changes, and the drawing code still checks the indices against
 * the present counts. Painting borrows objects the setup view also uses, so a neuron's tag or a
 * connexion's path is changed for a moment and put back. The pane creates the view, gives it the
 * document and then sends the initial update, in that order.
 */
#include "models/network/editor/NetworkGroupView.h"
#include "views/ViewPanes.h"

#include "controls/Geometry.h"
#include "modelbase/DocumentBase.h"
#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkPainters.h"
#include "models/network/editor/NetworkSetup.h"
#include "platform/Controls.h"
#include "platform/Gdi.h"
#include "tooltip/RichToolTip.h"
#include "views/FlagsDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

namespace {

// The pane's name, which a window layout stored at exit may hold.
const QString kNetGroupPaneName = QStringLiteral("NetworkGroupPane");
// Runs while the file's statics are initialised, in order of definition, so the name must stay
// defined above it. The constant exists for the call's effect.
[[maybe_unused]] const bool kNetGroupPaneRegistered = RegisterViewPaneName(kNetGroupPaneName);

// Serves as both x and y of the prompt shown when no group is selected, in layout coordinates.
constexpr int kGroupTextAt = 20;

// The neuron is drawn as a neuron of no group while fn runs (a marker draws around the
// group of its neuron otherwise).
template <class Fn> void AsUngrouped(CNetworkNeuron* neuron, Fn fn)
{
    // A marker without a neuron is still painted, with no tag to change.
    if (!neuron) {
        fn();
        return;
    }
    // The tag holds the neuron's group index, -1 meaning none. fn must return normally for the tag
    // to be put back.
    const int group = neuron->tag;
    neuron->tag = -1;
    fn();
    neuron->tag = group;
}

} // namespace

CNetworkGroupView::CNetworkGroupView(QWidget* parent) : CBaseView(parent)
{
    SetDlgCtrlID(this, IDC_VIEW);
    // Without tracking, Qt delivers mouse moves only while a button is held.
    setMouseTracking(true);
    // The setup view keeps the focus: this view takes no keys and edits nothing.
    setFocusPolicy(Qt::NoFocus);
}

CNetworkGroupView::~CNetworkGroupView()
{
    Detach();
}

// The network no longer shows a group here, and the document's updates no longer come.
void CNetworkGroupView::Detach()
{
    // The data is looked up through the view, so the layout must be cleared before the document is
    // let go. The destructor can call this again after the pane's closeEvent, so it has to bear
    // repeating.
    if (CNetworkData* data = Data())
        data->m_layout.m_nGroupShown = -1;
    SetDocument(nullptr);
}

CNetworkData* CNetworkGroupView::Data() const
{
    // Null when there is no data or it is of another type; callers test the result before using
    // it.
    return dynamic_cast<CNetworkData*>(GetData());
}

void CNetworkGroupView::OnInitialUpdate()
{
    // Replaces the title the pane was built with. A view whose parent is not a dock widget skips
    // this.
    if (auto* pane = qobject_cast<QDockWidget*>(parentWidget()))
        pane->setWindowTitle(QStringLiteral("Network Group View"));
    if (const CNetworkData* data = Data())
        SetScrollSizes(CSize(data->m_nLayoutWidth, data->m_nLayoutHeight));
    RebuildGroupCircuit();
}

// Besides the layout's size and the rebuild the setup view asks for, whatever changes
// the circuit or gives the document new data gathers the members again: the indices held
// may point at neurons that are no longer there.
void CNetworkGroupView::OnUpdate(int hint)
{
    const CNetworkData* data = Data();
    if (!data)
        return;
    switch (hint) {
    // A new size leaves the membership as it is, so a repaint is enough, and lit neurons stay lit,
    // which a rebuild would clear.
    case CNetworkSetup::HINT_LAYOUT_SIZE:
        SetScrollSizes(CSize(data->m_nLayoutWidth, data->m_nLayoutHeight));
        update();
        break;
    case 0:
    case 1:
    case 18:
    case HINT_NETWORK_CIRCUIT:
        SetScrollSizes(CSize(data->m_nLayoutWidth, data->m_nLayoutHeight));
        RebuildGroupCircuit();
        break;
    case HINT_VIEW_FLAGS:
    case CNetworkSetup::HINT_REPAINT:
        update();
        break;
    default:
        break;
    }
}

void CNetworkGroupView::RebuildGroupCircuit()
{
    // All state is dropped before the data is looked at, so a view without data ends with no group
    // and no members. The lit connexions are raw pointers into the circuit and must not outlive a
    // change to it.
    m_nShownGroup = -1;
    m_members.clear();
    m_litNeurons.clear();
    m_litCx.clear();
    if (CRichToolTip* tip = CRichToolTip::Of(this))
        tip->RemoveAllTools();
    CNetworkData* data = Data();
    if (data) {
        // The loop has no break, so the last selected group wins: with groups 1 and 3 selected,
        // group 3 is shown.
        for (int g = 0; g < data->m_circuit.m_groups.GetSize(); ++g)
            if (data->m_circuit.Group(g)->selected)
                m_nShownGroup = g;
        if (m_nShownGroup >= 0) {
            // Going through the neurons in index order leaves m_members sorted, as the binary
            // search in IsMember requires.
            for (int n = 0; n < data->m_circuit.NeuronCount(); ++n)
                if (data->m_circuit.Neuron(n)->tag == m_nShownGroup)
                    m_members.push_back(n);
            // The group's rectangle is asked for in OnDraw, after FillLayoutDisplay, so the scroll
            // to it waits for the next paint.
            m_bScrollPending = true;
        }
        // Stored when it is -1 too, so the layout also learns that no group is shown.
        data->m_layout.m_nGroupShown = m_nShownGroup;
    }
    if (m_nShownGroup < 0)
        ScrollToPosition(CPoint(0, 0));
    // Placed for the present scroll position; if a scroll is pending, OnDraw places them again
    // after it.
    AddMemberTooltips();
    update();
}

int CNetworkGroupView::ValidShownGroup(const CNetworkData& data) const
{
    // The group may have gone since the last rebuild: with 3 groups left, a held index of 3 gives
    // -1. A held -1 passes the test and comes back unchanged.
    return m_nShownGroup < data.m_circuit.m_groups.GetSize() ? m_nShownGroup : -1;
}

bool CNetworkGroupView::IsMember(int neuron) const
{
    // Relies on the ascending order of m_members. A negative index is simply not found.
    return std::binary_search(m_members.begin(), m_members.end(), neuron);
}

void CNetworkGroupView::AddMemberTooltips()
{
    const CNetworkData* data = Data();
    if (!data)
        return;
    // This runs again after scrolling, so the tools at the old places have to go first.
    if (CRichToolTip* tip = CRichToolTip::Of(this))
        tip->RemoveAllTools();
    const CPoint scroll = GetScrollPosition();
    for (int n : m_members) {
        if (n >= data->m_circuit.NeuronCount() || data->m_circuit.Neuron(n)->name.isEmpty())
            continue;
        // Neuron rectangles are in layout coordinates and tools in the widget's: a neuron at x 500
        // in a view scrolled by 400 gets its tool at x 100.
        const QRect r = Shifted(data->m_circuit.Neuron(n)->GetRect(), CPoint(-scroll.x, -scroll.y)).ToQRect();
        AddToolTip(this, data->m_circuit.Neuron(n)->name, &r);
    }
}

// ---- Painting ----

void CNetworkGroupView::OnDraw(CDC& dc)
{
    // Filled before the origin is shifted, so it covers the visible area at any scroll position.
    dc.FillSolidRect(CRect(0, 0, width(), height()), FromQColor(palette().color(QPalette::Window)));
    CNetworkData* data = Data();
    if (!data)
        return;
    data->m_editing.FillLayoutDisplay();
    const int group = ValidShownGroup(*data);
    CRect box;
    if (group >= 0) {
        // With no members to measure, the group's own box is used.
        box = m_members.empty() ? data->m_circuit.Group(group)->GetRect() : data->m_circuit.GetGroupRect(group);
        // The flag is cleared as it is tested, so the view jumps to the group once after a rebuild
        // and later paints respect the user's scrolling.
        if (std::exchange(m_bScrollPending, false)) {
            ScrollToPosition(CPoint(box.left - kScrollLeft, box.top - kScrollAbove));
            AddMemberTooltips();
        }
    }
    // Read after the possible jump above, so that the origin matches the new position.
    const CPoint scroll = GetScrollPosition();
    const CPoint origin = dc.SetViewportOrg(-scroll.x, -scroll.y);
    const int m = data->m_layout.m_nLayoutOrigin;
    dc.Rectangle(CRect(m, m, data->m_nLayoutWidth - m, data->m_nLayoutHeight - m));
    dc.SetBkMode(TRANSPARENT);
    // Emptied here and not in DrawConnexions, which is skipped when there is no group or
    // connexions are hidden.
    m_drawn.clear();
    if (group < 0) {
        dc.TextOut(kGroupTextAt, kGroupTextAt, QStringLiteral("Select a Group in the Setup View."));
    } else {
        m_title = CPoint(box.left - kTitleLeft, box.top - kTitleAbove);
        // The id shown counts from 1, so group index 0 reads "(id: 1)".
        dc.TextOut(m_title.x, m_title.y,
                   QString::asprintf("%s (id: %d)", qUtf8Printable(data->m_circuit.Group(group)->name), group + 1));
        // Markers are painted first, so neurons and lines lie over them where they overlap.
        DrawMarkers(dc, *data);
        DrawMembers(dc, *data);
        DrawLinks(dc, *data);
        if (data->m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowConnexions])
            DrawConnexions(dc, *data);
    }
    dc.SetViewportOrg(origin.x, origin.y);
}

// Stimulus boxes when the layout shows them; neuromodulator discs with the connexions.
void CNetworkGroupView::DrawMarkers(CDC& dc, CNetworkData& data)
{
    if (data.m_layout.m_bShowStimBox)
        for (int i = 0; i < data.m_circuit.m_stimMarkers.GetSize(); ++i) {
            CNetworkStimUI& marker = *data.m_circuit.StimMarker(i);
            const int n = data.m_circuit.GetNeuronIndex(marker.m_pNeuron);
            // A negative index means the marker's neuron was not found in the circuit, and the
            // marker is passed over.
            if (n >= 0 && IsMember(n))
                AsUngrouped(marker.m_pNeuron, [&] { PaintStimMarker(dc, marker); });
        }
    if (!data.m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowConnexions])
        return;
    for (int i = 0; i < data.m_circuit.m_neuromodMarkers.GetSize(); ++i) {
        CNetworkNeuromodUI& marker = *data.m_circuit.NeuromodMarker(i);
        const int n = data.m_circuit.GetNeuronIndex(marker.m_pNeuron);
        if (n < 0 || !IsMember(n))
            continue;
        // Clamped so that a number outside the table still picks an existing colour: -1 takes
        // entry 0, and kCount takes the last one.
        const int type = std::clamp(int(marker.m_nModulator), 0, SynapseTypeTables::kCount - 1);
        AsUngrouped(marker.m_pNeuron,
                    [&] { PaintNeuromodMarker(dc, marker, data.m_types.m_neuromodTypes[size_t(type)].m_colour); });
    }
}

void CNetworkGroupView::DrawMembers(CDC& dc, CNetworkData& data)
{
    for (int n : m_members) {
        // The list can lag behind the circuit, so an index past its end is skipped.
        if (n >= data.m_circuit.NeuronCount())
            continue;
        CNetworkNeuron& neuron = *data.m_circuit.Neuron(n);
        PaintNeuron(dc, neuron, n);
        if (std::binary_search(m_litNeurons.begin(), m_litNeurons.end(), n))
            FlashNeuron(dc, neuron);
    }
}

void CNetworkGroupView::DrawLinks(CDC& dc, const CNetworkData& data)
{
    const int count = data.m_circuit.NeuronCount();
    for (int i : data.m_editing.GetCompartLinksTouching(m_members)) {
        const auto [a, b] = data.m_circuit.m_compartLinks.m_links[size_t(i)];
        CPoint from, to;
        // Both ends are checked before either neuron is fetched. CompartmentLinkLine can also
        // report that there is no line to draw.
        if (a >= 0 && b >= 0 && a < count && b < count &&
            CompartmentLinkLine(*data.m_circuit.Neuron(a), *data.m_circuit.Neuron(b), from, to)) {
            dc.MoveTo(from);
            dc.LineTo(to);
        }
    }
}

// Every connexion with an end among the members, whatever its type's show switch. The
// path each keeps is the setup view's (its hit tests use it), so the one laid out here is
// drawn and given back.
void CNetworkGroupView::DrawConnexions(CDC& dc, CNetworkData& data)
{
    // The paths of one paint share these lanes, so they start empty each time.
    m_lanes.Clear();
    const CPen oldPen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
    for (int i = 0; i < data.m_circuit.m_cxList.GetSize(); ++i) {
        CNetworkConnexion& cx = *data.m_circuit.m_cxList.At(i);
        if (!IsMember(cx.m_nSource) && !IsMember(cx.m_nTarget))
            continue;
        std::vector<CPoint> setupPath = std::move(cx.m_path);
        if (cx.LayoutPath(data.m_circuit, m_lanes, true)) {
            dc.Polyline(cx.m_path.data(), int(cx.m_path.size()));
            const bool lit = std::find(m_litCx.begin(), m_litCx.end(), &cx) != m_litCx.end();
            PaintConnexionSymbol(dc, cx, data, true, lit);
            m_drawn.push_back(&cx);
        }
        // Done outside the test, so a connexion for which no path could be laid out here gets its
        // old one back too.
        cx.m_path = std::move(setupPath);
    }
    dc.SelectObject(oldPen);
}

// ---- A run's activity ----

void CNetworkGroupView::ShowActivity(const std::vector<std::uint8_t>& spiked,
                                     const std::vector<const CNetworkConnexion*>& reached)
{
    const CNetworkData* data = Data();
    if (!data)
        return;
    // What was lit before counts as well: a neuron that flashed last time must be repainted dark
    // even if nothing is lit now. With m_bNeuronDrawing off, a repaint follows at each call.
    bool repaint = !m_litNeurons.empty() || !m_litCx.empty() || !data->m_layout.m_bNeuronDrawing;
    m_litNeurons.clear();
    m_litCx.clear();
    // Taken in member order, so m_litNeurons is sorted for the binary search in DrawMembers. A
    // neuron beyond the end of spiked counts as silent.
    for (int n : m_members)
        if (size_t(n) < spiked.size() && spiked[size_t(n)])
            m_litNeurons.push_back(n);
    for (const CNetworkConnexion* cx : reached)
        if (IsMember(cx->m_nSource) || IsMember(cx->m_nTarget))
            m_litCx.push_back(cx);
    repaint = repaint || !m_litNeurons.empty() || !m_litCx.empty();
    if (repaint)
        update();
}

void CNetworkGroupView::EndActivity()
{
    // With nothing lit there is nothing to wipe, and the repaint is spared.
    if (m_litNeurons.empty() && m_litCx.empty())
        return;
    m_litNeurons.clear();
    m_litCx.clear();
    update();
}

// ---- No editing: the mouse shows tooltips only ----

void CNetworkGroupView::mousePressEvent(QMouseEvent* event)
{
    // Accepted so that Qt does not pass the press on to the parent widget.
    event->accept();
}

void CNetworkGroupView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void CNetworkGroupView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void CNetworkGroupView::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
}

void CNetworkGroupView::keyPressEvent(QKeyEvent* event)
{
    // Goes straight to QWidget, past any key handling of CBaseView.
    QWidget::keyPressEvent(event);
}

void CNetworkGroupView::wheelEvent(QWheelEvent* event)
{
    const CPoint before = GetScrollPosition();
    CBaseView::wheelEvent(event);
    // The tools stay at fixed widget positions, so they are laid out again once the wheel has
    // really moved the view.
    if (GetScrollPosition() != before)
        AddMemberTooltips();
}

// ---- The pane ----

CNetworkGroupPane::CNetworkGroupPane(CDocumentBase* doc, QWidget* parent)
    : QDockWidget(QStringLiteral("Group contents"), parent), m_pView(new CNetworkGroupView(this))
{
    // Qt's saved window layouts identify a dock widget by its object name, so this must be the
    // registered name.
    setObjectName(kNetGroupPaneName);
    SetDlgCtrlID(this, IDC_PANE);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setWidget(m_pView);
    // Must come before the initial update, which reads the layout size and the selected group from
    // the document's data.
    m_pView->SetDocument(doc);
    SendMessage(m_pView, WM_INITIALUPDATE);
}

void CNetworkGroupPane::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
    // Detached before the signal goes out, so its receivers find the layout no longer showing a
    // group.
    m_pView->Detach();
    emit ClosedByUser();
}
