// What the network setup view's commands ask of the view. The commands live per area
// (NetworkNeuronCommands.h, ...) as plain functions over the circuit and this interface:
// the circuit and its document, a parent for their dialogs, the view's windows, the next
// click (an item picked, or a place), repaints, and what the context menu was opened on.
#pragma once

#include "models/network/dialogs/NetworkEditorHost.h"
#include "platform/Types.h"
#include "views/DiagramEditor.h"

#include <cstdint>
#include <functional>

class CAddInList;
class CDiagramScene;
class CDocumentBase;
class CNetworkControlDlg;
class CNetworkData;
class CNetworkSetupWindows;
class QWidget;

// The update hint on which the network's views repaint.
constexpr int kNetworkRepaintHint = 23;

// What the context menu was opened on: the group, neuron, connexion (with its bend node),
// stimulus marker or neuromodulator marker under the right click (-1: none), and the
// right-click point on the layout. It serves only the command chosen from that menu: a
// context command takes it, which leaves none behind.
struct NetworkContextTarget {
    int group = -1;
    int neuron = -1;
    int cx = -1;
    int node = -1;
    bool cxEnd = false; // the right click was on the connexion's end symbol
    int stim = -1;
    int neuromod = -1;
    CPoint at{-1, -1};
    bool set = false;
};

class INetworkSetupView {
public:
    // The diagram's layers, in hit order; the connexion symbols' layer serves the double
    // click and the tooltips, not the press.
    enum Layer { L_STIM, L_NEUROMOD, L_NEURONS, L_GROUPS, L_CX_NODES, L_CX_SEGMENTS, L_NOTES, L_IMAGES, L_CX_SYMBOLS };
    // The diagram layer of the neurons, for the picks that start or end on a neuron.
    static constexpr int kNeuronLayer = L_NEURONS;

    // The circuit; null while the view has no data.
    virtual CNetworkData* Circuit() const = 0;
    virtual CDocumentBase* Document() const = 0;
    virtual QWidget* DialogParent() = 0;
    // The view's own windows, and the host of the network's dialogs
    // (models/network/dialogs/NetworkEditorHost.h).
    virtual CNetworkSetupWindows& Windows() = 0;
    // The diagram's layers bound to the circuit, for what lies under a point in a hit order
    // of its own.
    virtual const CDiagramScene& Scene() = 0;
    // The command offered by the view's menus; `ruled`: enabled and checked by its rule
    // (NetworkCommandRules.h).
    virtual void OfferCommand(UINT id, std::function<void()> run, bool ruled = true) = 0;
    // The command run as if chosen from a context menu opened on `target`; false when the
    // view has no such command.
    virtual bool RunCommand(UINT id, const NetworkContextTarget& target) = 0;
    // The next left click: the top-most item of the list's layer under it (a miss picks
    // none); a place on the layout (with Ctrl held); a pick of the diagram editor.
    virtual void PickItem(const CAddInList& list, std::function<void(int)> picked) = 0;
    virtual void PlaceAtNextClick(std::function<void(CPoint, bool)> place) = 0;
    virtual void ArmPick(DiagramMode mode, int layer, std::function<void(const DiagramPick&)> done,
                         std::function<void()> cancelled = {}) = 0;
    // The connexion whose symbol takes the next left click.
    virtual void PickConnexion(std::function<void(int)> picked) = 0;
    virtual NetworkContextTarget TakeContext() = 0;
    // The picture again; the document marked; the tail of every committed edit (for one of
    // the circuit: tooltips, group view, repaint, the document marked; CNetworkEditorHost);
    // that of an edit by the mouse or a click.
    virtual void Repaint() = 0;
    virtual void MarkModified() = 0;
    virtual void Edited(const EditorEdit& edit) = 0;
    virtual void AfterCircuitEdit() = 0;
    virtual CRect GetLayoutRect() const = 0;
    virtual void GrowLayoutToFit() = 0;
    virtual void RebuildTooltips() = 0;
    // The connexions laid out for the picture now rather than in the next paint, told as
    // done of total; false when that stopped it (a cancel).
    virtual bool LayOutConnexions(const std::function<bool(std::int64_t, std::int64_t)>& progress) = 0;
    // The control pane's form (null without a pane).
    virtual CNetworkControlDlg* ControlDlg() const = 0;
    // The resize tracker shown on group g (-1: none).
    virtual void TrackGroup(int g) = 0;

protected:
    ~INetworkSetupView() = default;
};
