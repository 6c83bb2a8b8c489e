// The setup view's context menu and double-click editing (NetworkContextMenu.h); a menu
// closed without a choice leaves no target behind.
#include "models/network/editor/NetworkContextMenu.h"

#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkCxHits.h"
#include "models/network/editor/NetworkSetup.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "models/network/editor/NetworkSetupWindows.h"
#include "platform/Menu.h"
#include "views/DiagramScene.h"
#include "views/ViewItem.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>
#include <utility>

namespace {

using CtxState = NetworkContextMenuState;

// The clipboard may have no data object, so the pointer is tested before the format is looked up.
bool CtxOnClipboard(ClipboardFormat format)
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime && mime->hasFormat(ClipboardMimeType(format));
}

// A link names two neurons without regard to which is asked about, so either end counts. With
// links {2, 5} and {5, 7}, neuron 5 is found at once and neuron 3 not at all.
bool CtxInCompartmentLink(const CNetworkData& data, int neuron)
{
    const auto& links = data.m_circuit.m_compartLinks.m_links;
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
    // Call this before the first entry of a new section. It looks only at what stands before it,
    // so the caller must know that an entry will follow, or the menu would end in a separator.
    void SeparatorUnlessEmpty()
    {
        if (!menu.items.empty())
            menu.items.push_back(Separator());
    }
};

void CtxGroupEntries(CtxEntries& e, const CNetworkData& data, const CtxState& state)
{
    // A non-zero entry in the puzzle table grants the permission. Copying and ungrouping share one
    // permission, while deleting the group with its contents asks for another.
    const bool edit = data.m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowGroupCopy] != 0;
    e.Add(edit, ID_NET_UNGROUP, "Ungroup");
    e.Add(true, ID_NET_GROUP_PROPERTIES, "Properties");
    e.Add(data.m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowAddDel] != 0, ID_NET_CTX_DELETE_GROUP_AND_CONTENTS,
          "Delete group and contents");
    e.Add(edit, ID_NET_CTX_COPY_GROUP, "Copy group");
    e.Add(!state.groupPaneOpen, ID_NET_VIEW_GROUP_CIRCUIT, "View group circuit");
}

// The index n must be valid, since it is used without a check; NetworkContextMenu tests it before
// calling.
void CtxNeuronEntries(CtxEntries& e, const CNetworkData& data, int n, const CtxState& state)
{
    const auto allows = [&data](int permission) { return data.m_layout.m_bPuzzle[permission] != 0; };
    const bool props = allows(NetworkLayoutSettings::kAllowNeuronProps);
    const bool addDel = allows(NetworkLayoutSettings::kAllowAddDel);
    const bool selected = data.m_circuit.Neuron(n)->selected != 0;
    // Each entry asks the permissions of its twin in the Neuron and Connections menus, so a
    // puzzle that greys a menu item leaves no way round it here.
    e.Add(props && !state.neuronPropsOpen, ID_NET_CTX_NEURON_PROPERTIES, "Neuron properties");
    e.Add(addDel, ID_NET_CTX_DELETE_NEURON, "Delete neuron");
    e.Add(true, ID_NET_CTX_ADD_STIM, "Add stimulus to neuron");
    e.Add(props, ID_NET_CTX_TONIC_INPUT, "Tonic input to neuron");
    e.Add(allows(NetworkLayoutSettings::kAllowConnexions), ID_NET_CTX_ADD_NEUROMOD_OUTPUT,
          "Add neuromodulator output to neuron");
    e.Add(allows(NetworkLayoutSettings::kAllowZap), ID_NET_CTX_ZAP,
          data.m_runControl.IsZapped(n) ? "Un-zap neuron" : "Zap neuron");
    // Saving, copying, pasting and unlinking all need the neuron properties permission. Unlinking
    // also needs the permission to add and delete, no run under way, and a neuron that is part of
    // a link.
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
    // A lock removes every entry of its kind, both those that change existing items and the one
    // that adds a new one.
    const bool notes = !data.m_bLockAnnotations, images = !data.m_bLockImages;
    if (notes && !data.m_addIns.IsEmpty()) {
        // Editing and deleting a single item need one under the click, whereas deleting all needs
        // only a list that is not empty.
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
    // Neurons, circuits and groups can be added only while nothing runs. Annotations and images
    // above do not depend on the run state.
    if (data.m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowAddDel] && state.runState == RUN_NONE) {
        e.SeparatorUnlessEmpty();
        e.Add(true, ID_NET_CTX_ADD_NEURON, "Add neuron");
        e.Add(true, ID_NET_CTX_LOAD_NEURON, "Load neuron");
        e.Add(state.neuronOnClipboard, ID_NET_CTX_PASTE_NEURON, "Paste neuron");
        e.Add(state.circuitOnClipboard, ID_NET_CTX_PASTE_CIRCUIT, "Paste circuit");
        e.Add(state.groupOnClipboard, ID_NET_CTX_PASTE_GROUP, "Paste group");
    }
}

// Only the top level of the menu is searched; entries nested inside an item would not be found.
bool CtxOffers(const MenuItem& menu, UINT id)
{
    return std::any_of(menu.items.begin(), menu.items.end(), [id](const MenuItem& item) { return item.id == id; });
}

} // namespace

// ---- What lies under the point ----

NetworkContextTarget NetworkContextTargetAt(INetworkSetupView& view, CPoint layout)
{
    using V = INetworkSetupView;
    NetworkContextTarget target;
    target.at = layout;
    // The target counts as set even when nothing is hit, which lets a command tell a click on
    // empty layout from no click at all.
    target.set = true;
    const CNetworkData* data = view.Circuit();
    if (!data)
        return target;
    // The list gives the order of precedence, with groups ahead of the neurons and neurons ahead
    // of the connexions.
    const DiagramHit hit =
        view.Scene().HitInOrder(layout, {V::L_GROUPS, V::L_NEURONS, V::L_CX_SEGMENTS, V::L_STIM, V::L_NEUROMOD});
    if (!hit)
        return target;
    // The hit carries a layer number, so it is turned into the layer's role before it is compared.
    switch (view.Scene().Layer(hit.layer).role) {
    case V::L_GROUPS:
        target.group = hit.index;
        break;
    case V::L_NEURONS:
        target.neuron = hit.index;
        break;
    case V::L_CX_SEGMENTS: {
        // A hit on a segment is refined into an end, a bend node or plain line. Path point 0 is an
        // end and no node, so path point 3 is node 2, and an end leaves the node unset.
        NetworkCxHit on;
        SegmentHit(*data->m_circuit.m_cxList.At(hit.index), layout, on);
        target.cx = hit.index;
        target.cxEnd = on.atEnd;
        // A bend node by its place in the connexion's nodes (path point k is node k - 1).
        if (on.onNode && !on.atEnd)
            target.node = on.node - 1;
        break;
    }
    case V::L_STIM:
        target.stim = hit.index;
        break;
    // Of the layers asked for, only the neuromodulator markers are left here. A layer added to the
    // list above needs its own case, or its index would be taken for a marker.
    default:
        target.neuromod = hit.index;
        break;
    }
    return target;
}

// Gathers what the entries depend on beyond the circuit and the target, so that NetworkContextMenu
// itself needs neither the view nor the clipboard.
NetworkContextMenuState NetworkContextStateAt(CNetworkSetup& view, CPoint client)
{
    CtxState state;
    state.runState = RunState;
    state.neuronPropsOpen = view.Windows().NeuronProps() != nullptr;
    state.neuronOnClipboard = CtxOnClipboard(CF_NEURON);
    state.circuitOnClipboard = CtxOnClipboard(CF_CIRCUIT);
    state.groupOnClipboard = CtxOnClipboard(CF_GROUP);
    const CPoint scroll = view.GetScrollPosition();
    // A view without such a list counts as having nothing under the point. The click stays in
    // client coordinates here, and the scroll position is handed over separately.
    state.annotationUnder = view.AnnotationList() && ItemAt(*view.AnnotationList(), client, scroll);
    state.imageUnder = view.ImageList() && ItemAt(*view.ImageList(), client, scroll);
    state.insideLayout = view.GetVisibleLayoutRect().PtInRect(client);
    return state;
}

// ---- The entries ----

MenuItem NetworkContextMenu(const CNetworkData& data, const NetworkContextTarget& target, const CtxState& state)
{
    // The first matching branch decides the whole menu. A neuron index beyond the circuit's count
    // matches none of the object branches unless another index is set, and ends with the layout
    // entries.
    CtxEntries e;
    if (target.group >= 0) {
        CtxGroupEntries(e, data, state);
    } else if (target.neuron >= 0 && target.neuron < data.m_circuit.NeuronCount()) {
        // The end of a connexion has to be tested before the connexion as a whole, because the
        // next condition holds for an end too and would hide the edit and delete entries.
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
    // The old target is cleared before the circuit is tested, so an early return cannot leave one
    // from an earlier click.
    m_ptClick = client;
    m_context = ContextTarget();
    const CNetworkData* data = Data();
    if (!data)
        return {};
    // The stored target is what the chosen command takes, so it must be in place before any entry
    // runs. Hit testing uses layout coordinates, the state uses client ones.
    m_context = NetworkContextTargetAt(*this, ToLayout(client));
    return NetworkContextMenu(*data, m_context, NetworkContextStateAt(*this, client));
}

void CNetworkSetup::contextMenuEvent(QContextMenuEvent* event)
{
    // The chosen entry's command runs before the menu returns.
    ShowPopupMenu(OpenContextAt(CPoint::From(event->pos())), event->globalPos(), true);
    m_context = ContextTarget();
}

// Does what a click on the entry would do, without showing the menu. A command that the menu does
// not offer at this point is not run, and the result is false.
bool CNetworkSetup::ChooseFromContextMenu(CPoint client, UINT id)
{
    const MenuItem menu = OpenContextAt(client);
    const bool offered = CtxOffers(menu, id);
    if (offered)
        OnCmdMsg(id, nullptr);
    // Cleared whether or not the command ran or took its target, as after a menu that was shown.
    m_context = ContextTarget();
    return offered;
}

// ---- Double-click editing ----

// Elsewhere the annotations and images are edited as on every view.
void CNetworkSetup::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The circuit test must come before the call, because EditByDoubleClick uses the circuit
    // without checking it. A false result passes the event on to the base class.
    if (!IsDragging() && event->button() == Qt::LeftButton && Data() &&
        EditByDoubleClick(*this, ToLayout(CPoint::From(event->position().toPoint()))))
        return;
    CBaseSetup::mouseDoubleClickEvent(event);
}

// Returns true when the double-click has been dealt with, and false when the caller should let the
// base class look for an annotation or image.
bool EditByDoubleClick(INetworkSetupView& view, CPoint layout)
{
    using V = INetworkSetupView;
    CNetworkData* data = view.Circuit();
    // Builds a target with a single index set, chosen by the pointer to member, and runs the
    // command on it. Only a connexion is marked as hit at its end, the state in which the context
    // menu offers editing.
    const auto runOn = [&view, layout](int NetworkContextTarget::*what, int index, UINT id) {
        NetworkContextTarget target;
        target.*what = index;
        target.cxEnd = what == &NetworkContextTarget::cx;
        target.at = layout;
        target.set = true;
        return view.RunCommand(id, target);
    };
    // Neurons and connexion symbols answer only where the puzzle lets them be edited.
    const int neurons = data->m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowNeuronProps] ? V::L_NEURONS : -1;
    // A layer the puzzle forbids is replaced by -1, while groups and neuromodulator markers stay
    // in the search regardless.
    const int symbols = data->m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowSynTypes] ? V::L_CX_SYMBOLS : -1;
    const DiagramHit hit = view.Scene().HitInOrder(layout, {V::L_GROUPS, neurons, symbols, V::L_NEUROMOD});
    if (!hit)
        return false;
    switch (view.Scene().Layer(hit.layer).role) {
    case V::L_GROUPS:
        runOn(&NetworkContextTarget::group, hit.index, ID_NET_GROUP_PROPERTIES);
        return true;
    case V::L_NEURONS:
        // With the properties window already open nothing new is opened, yet the double-click
        // still counts as handled.
        if (!view.Windows().NeuronProps())
            view.Windows().OpenNeuronProps(hit.index);
        return true;
    case V::L_CX_SYMBOLS:
        runOn(&NetworkContextTarget::cx, hit.index, ID_NET_CTX_EDIT_CX);
        return true;
    default:
        break;
    }
    // The annotation or image under the point is edited after an accepted change.
    const int m = hit.index;
    const CNetworkNeuromodUI& marker = *data->m_circuit.NeuromodMarker(m);
    // The old values are copied before the command runs, because the marker itself is edited in
    // place.
    const auto before = std::make_pair(marker.m_nModulator, marker.m_pNeuron);
    if (!runOn(&NetworkContextTarget::neuromod, m, ID_NET_EDIT_NEUROMOD_MARKER))
        return false;
    // The order of the tests matters: the index must still be in range, then the same marker must
    // still stand there, and only then are its values read. A cancelled dialog or unchanged values
    // give true below, while changing modulator 1 to 2 gives false.
    const bool changed = m < data->m_circuit.m_neuromodMarkers.GetSize() &&
                         data->m_circuit.NeuromodMarker(m) == &marker &&
                         before != std::make_pair(marker.m_nModulator, marker.m_pNeuron);
    return !changed;
}
