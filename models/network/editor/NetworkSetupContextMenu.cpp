// The setup view's context menu and double-click editing. The menu's entries follow what
// lies under the right click (a group, a neuron, a connexion's end symbol, its line or a
// bend node, a stimulus marker, a neuromodulator marker, else the layout itself) and the
// puzzle's permissions; the chosen entry's command finds what was clicked in the view's
// context target, and a menu closed without a choice leaves no target behind.
#include "models/network/editor/NetworkSetup.h"
#include "models/network/editor/NetworkSetupIds.h"

#include "modelbase/AppState.h"
#include "platform/Menu.h"
#include "views/ViewItem.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>
#include <utility>

namespace {

using CtxState = CNetworkSetup::ContextMenuState;

bool CtxOnClipboard(ClipboardFormat format)
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime && mime->hasFormat(ClipboardMimeType(format));
}

bool CtxInCompartmentLink(const CNetworkData& data, int neuron)
{
    const auto& links = data.m_compartLinks.m_links;
    return std::any_of(links.begin(), links.end(),
                       [neuron](const CCompartLinks::Link& l) { return l.first == neuron || l.second == neuron; });
}

// The entries of a menu in the making, each added only when its condition holds.
struct CtxEntries {
    MenuItem menu;
    void Add(bool when, UINT id, const char* text)
    {
        if (when)
            menu.items.push_back(MenuCommand(id, text));
    }
    void SeparatorUnlessEmpty()
    {
        if (!menu.items.empty())
            menu.items.push_back(Separator());
    }
};

void CtxGroupEntries(CtxEntries& e, const CNetworkData& data, const CtxState& state)
{
    const bool edit = data.m_bPuzzle[CNetworkData::kAllowGroupCopy] != 0;
    e.Add(edit, ID_NET_UNGROUP, "Ungroup");
    e.Add(true, ID_NET_GROUP_PROPERTIES, "Properties");
    e.Add(data.m_bPuzzle[CNetworkData::kAllowAddDel] != 0, ID_NET_CTX_DELETE_GROUP_AND_CONTENTS,
          "Delete group and contents");
    e.Add(edit, ID_NET_CTX_COPY_GROUP, "Copy group");
    e.Add(!state.groupPaneOpen, ID_NET_VIEW_GROUP_CIRCUIT, "View group circuit");
}

void CtxNeuronEntries(CtxEntries& e, const CNetworkData& data, int n, const CtxState& state)
{
    const auto allows = [&data](int permission) { return data.m_bPuzzle[permission] != 0; };
    const bool props = allows(CNetworkData::kAllowNeuronProps);
    const bool addDel = allows(CNetworkData::kAllowAddDel);
    const bool selected = data.Neuron(n)->selected != 0;
    // Each entry asks the permissions of its twin in the Neuron and Connections menus, so a
    // puzzle that greys a menu item leaves no way round it here.
    e.Add(props && !state.neuronPropsOpen, ID_NET_CTX_NEURON_PROPERTIES, "Neuron properties");
    e.Add(addDel, ID_NET_CTX_DELETE_NEURON, "Delete neuron");
    e.Add(true, ID_NET_CTX_ADD_STIM, "Add stimulus to neuron");
    e.Add(props, ID_NET_CTX_TONIC_INPUT, "Tonic input to neuron");
    e.Add(allows(CNetworkData::kAllowConnexions), ID_NET_CTX_ADD_NEUROMOD_OUTPUT,
          "Add neuromodulator output to neuron");
    e.Add(allows(CNetworkData::kAllowZap), ID_NET_CTX_ZAP, data.IsZapped(n) ? "Un-zap neuron" : "Zap neuron");
    if (props) {
        e.Add(true, ID_NET_CTX_SAVE_NEURON, "Save neuron");
        e.Add(true, ID_NET_CTX_COPY_NEURON, "Copy neuron");
        e.Add(selected, ID_NET_CTX_COPY_SELECTED_CIRCUIT, "Copy selected circuit");
        e.Add(state.neuronOnClipboard, ID_NET_CTX_PASTE_NEURON, "Paste neuron");
        if (addDel && state.runState == RUN_NONE && CtxInCompartmentLink(data, n)) {
            e.SeparatorUnlessEmpty();
            e.Add(true, ID_NET_CTX_UNLINK_COMPARTMENT, "Unlink compartment");
            e.Add(true, ID_NET_CTX_UNLINK_ALL_COMPARTMENTS, "Unlink all compartments");
            e.Add(selected, ID_NET_CTX_UNLINK_SELECTED_COMPARTMENTS, "Unlink selected compartments");
        }
    }
    e.Add(selected, ID_NET_CTX_DESELECT_NEURON, "De-select neuron/compartment");
}

// The layout itself: the annotations and images, then what may be added there.
void CtxLayoutEntries(CtxEntries& e, const CNetworkData& data, const CtxState& state)
{
    const bool notes = !data.m_bLockAnnotations, images = !data.m_bLockImages;
    if (notes && !data.m_addIns.IsEmpty()) {
        e.Add(state.annotationUnder, CBaseSetup::ID_EDIT_ANNOTATION, "Edit annotation");
        e.Add(state.annotationUnder, CBaseSetup::ID_DEL_ANNOTATION, "Del annotation");
        e.Add(true, CBaseView::ID_ANNOTATION_DELETE_ALL, "Del all annotation");
    }
    if (images && !data.m_addInsExtra.IsEmpty()) {
        e.Add(state.imageUnder, CBaseSetup::ID_SAVE_IMAGE, "Save image");
        e.Add(state.imageUnder, CBaseSetup::ID_DEL_IMAGE, "Del image");
        e.Add(true, CBaseView::ID_IMAGE_DELETE_ALL, "Del all image");
    }
    e.Add(notes && state.insideLayout, CBaseSetup::ID_ADD_ANNOTATION, "Add annotation");
    e.Add(images && state.insideLayout, CBaseSetup::ID_ADD_IMAGE, "Add image");
    if (data.m_bPuzzle[CNetworkData::kAllowAddDel] && state.runState == RUN_NONE) {
        e.SeparatorUnlessEmpty();
        e.Add(true, ID_NET_CTX_ADD_NEURON, "Add neuron");
        e.Add(true, ID_NET_CTX_LOAD_NEURON, "Load neuron");
        e.Add(state.neuronOnClipboard, ID_NET_CTX_PASTE_NEURON, "Paste neuron");
        e.Add(state.circuitOnClipboard, ID_NET_CTX_PASTE_CIRCUIT, "Paste circuit");
        e.Add(state.groupOnClipboard, ID_NET_CTX_PASTE_GROUP, "Paste group");
    }
}

bool CtxOffers(const MenuItem& menu, UINT id)
{
    return std::any_of(menu.items.begin(), menu.items.end(), [id](const MenuItem& item) { return item.id == id; });
}

} // namespace

// ---- What lies under the point ----

CNetworkSetup::ContextTarget CNetworkSetup::ContextTargetAt(CPoint layout) const
{
    ContextTarget target;
    target.at = layout;
    target.set = true;
    const CNetworkData* data = Data();
    if (!data)
        return target;
    if ((target.group = data->m_groups.TopMostAt(layout)) >= 0)
        return target;
    for (int i = data->NeuronCount() - 1; i >= 0 && target.neuron < 0; --i)
        if (data->Neuron(i)->tag < 0 && data->Neuron(i)->HitTest(layout.x, layout.y))
            target.neuron = i;
    if (target.neuron >= 0)
        return target;
    if (const CxHit hit = HitTestConnexionSegment(layout)) {
        target.cx = hit.cx;
        target.cxEnd = hit.atEnd;
        // A bend node by its place in the connexion's nodes (path point k is node k - 1).
        if (hit.onNode && !hit.atEnd)
            target.node = hit.node - 1;
        return target;
    }
    // Markers are hit where they are drawn.
    if (data->m_bShowStimBox && (target.stim = data->m_stimMarkers.TopMostAt(layout)) >= 0)
        return target;
    if (ConnexionsHit())
        target.neuromod = data->HitTestNeuromodMarkers(layout);
    return target;
}

CNetworkSetup::ContextMenuState CNetworkSetup::ContextStateAt(CPoint client) const
{
    CtxState state;
    state.runState = RunState;
    state.neuronPropsOpen = NeuronProps() != nullptr;
    state.neuronOnClipboard = CtxOnClipboard(CF_NEURON);
    state.circuitOnClipboard = CtxOnClipboard(CF_CIRCUIT);
    state.groupOnClipboard = CtxOnClipboard(CF_GROUP);
    const CPoint scroll = GetScrollPosition();
    state.annotationUnder = AnnotationList() && ItemAt(*AnnotationList(), client, scroll);
    state.imageUnder = ImageList() && ItemAt(*ImageList(), client, scroll);
    state.insideLayout = GetVisibleLayoutRect().PtInRect(client);
    return state;
}

// ---- The entries ----

MenuItem CNetworkSetup::ContextMenuFor(const CNetworkData& data, const ContextTarget& target, const CtxState& state)
{
    CtxEntries e;
    if (target.group >= 0) {
        CtxGroupEntries(e, data, state);
    } else if (target.neuron >= 0 && target.neuron < data.NeuronCount()) {
        CtxNeuronEntries(e, data, target.neuron, state);
    } else if (target.cx >= 0 && target.cxEnd) {
        e.Add(true, ID_NET_CTX_EDIT_CX, "Edit connection");
        e.Add(true, ID_NET_CTX_DELETE_CX, "Delete connection");
    } else if (target.cx >= 0) {
        e.Add(true, ID_NET_CTX_STRAIGHTEN_CX, "Straighten connection");
        e.Add(target.node >= 0, ID_NET_CTX_DELETE_CX_NODE, "Delete connection line node");
    } else if (target.stim >= 0) {
        e.Add(true, ID_NET_CTX_DELETE_STIM, "Delete stimulus");
    } else if (target.neuromod >= 0) {
        e.Add(true, ID_NET_CTX_DELETE_NEUROMOD_OUTPUT, "Delete neuromodulator output");
    } else {
        CtxLayoutEntries(e, data, state);
    }
    return e.menu;
}

// ---- Showing it ----

MenuItem CNetworkSetup::OpenContextAt(CPoint client)
{
    m_ptClick = client;
    m_context = ContextTarget();
    const CNetworkData* data = Data();
    if (!data)
        return {};
    BindScene();
    m_context = ContextTargetAt(ToLayout(client));
    return ContextMenuFor(*data, m_context, ContextStateAt(client));
}

void CNetworkSetup::contextMenuEvent(QContextMenuEvent* event)
{
    // The chosen entry's command runs before the menu returns.
    ShowPopupMenu(OpenContextAt(CPoint::From(event->pos())), event->globalPos(), true);
    m_context = ContextTarget();
}

bool CNetworkSetup::ChooseFromContextMenu(CPoint client, UINT id)
{
    const MenuItem menu = OpenContextAt(client);
    const bool offered = CtxOffers(menu, id);
    if (offered)
        OnCmdMsg(id, nullptr);
    m_context = ContextTarget();
    return offered;
}

// ---- Double-click editing ----

// A group's properties, a neuron's window, a connexion's editor, a neuromodulator marker's
// modulator and neuron; elsewhere the annotations and images are edited as on every view.
void CNetworkSetup::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!IsDragging() && event->button() == Qt::LeftButton && Data() &&
        EditByDoubleClick(ToLayout(CPoint::From(event->position().toPoint()))))
        return;
    CBaseSetup::mouseDoubleClickEvent(event);
}

bool CNetworkSetup::EditByDoubleClick(CPoint layout)
{
    CNetworkData* data = Data();
    BindScene();
    const auto runOn = [this, layout](int ContextTarget::*what, int index, UINT id) {
        ContextTarget target;
        target.*what = index;
        target.cxEnd = what == &ContextTarget::cx;
        target.at = layout;
        target.set = true;
        m_context = target;
        OnCmdMsg(id, nullptr);
        m_context = ContextTarget();
    };
    if (const int g = data->m_groups.TopMostAt(layout); g >= 0) {
        runOn(&ContextTarget::group, g, ID_NET_GROUP_PROPERTIES);
        return true;
    }
    if (data->m_bPuzzle[CNetworkData::kAllowNeuronProps]) {
        const DiagramHit hit =
            m_scene.HitTest(layout, [](const DiagramLayer& layer) { return layer.role == L_NEURONS; });
        if (hit) {
            if (!NeuronProps())
                OpenNeuronProps(hit.index);
            return true;
        }
    }
    if (data->m_bPuzzle[CNetworkData::kAllowSynTypes])
        if (const int c = HitTestConnexions(layout); c >= 0) {
            runOn(&ContextTarget::cx, c, ID_NET_CTX_EDIT_CX);
            return true;
        }
    const int m = ConnexionsHit() ? data->HitTestNeuromodMarkers(layout) : -1;
    if (m < 0 || !HasCommand(ID_NET_EDIT_NEUROMOD_MARKER))
        return false;
    // The annotation or image under the point is edited after an accepted change.
    const CNetworkNeuromodUI& marker = *data->NeuromodMarker(m);
    const auto before = std::make_pair(marker.m_nModulator, marker.m_pNeuron);
    runOn(&ContextTarget::neuromod, m, ID_NET_EDIT_NEUROMOD_MARKER);
    const bool changed = m < data->m_neuromodMarkers.GetSize() && data->NeuromodMarker(m) == &marker &&
                         before != std::make_pair(marker.m_nModulator, marker.m_pNeuron);
    return !changed;
}
