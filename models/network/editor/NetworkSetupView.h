// What the network setup view's commands ask of the view. The commands live per area
// (NetworkNeuronCommands.h, ...) as plain functions over the circuit and this interface:
// the circuit and its document, a parent for their dialogs, the next click (an item
// picked, or a place), repaints, and what the context menu was opened on.
#pragma once

#include "models/network/dialogs/NetworkEditorHost.h"
#include "platform/Types.h"
#include "views/DiagramEditor.h"

#include <functional>

class CAddInList;
class CDocumentBase;
class CNetworkControlDlg;
class CNetworkData;
class CNetworkNeuronProps;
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
    // The diagram layer of the neurons, for the picks that start or end on a neuron.
    static constexpr int kNeuronLayer = 2;

    // The circuit; null while the view has no data.
    virtual CNetworkData* Circuit() const = 0;
    virtual CDocumentBase* Document() const = 0;
    virtual QWidget* DialogParent() = 0;
    // The host of the network's dialogs (models/network/dialogs/NetworkEditorHost.h).
    virtual CNetworkEditorHost& EditorHost() = 0;
    // The command offered by the view's menus; `ruled`: enabled and checked by its rule
    // (NetworkCommandRules.h).
    virtual void OfferCommand(UINT id, std::function<void()> run, bool ruled = true) = 0;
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
    // The connexion shown under a layout point (its symbol first, then its line); -1 when
    // none.
    virtual int ConnexionAt(CPoint layout) const = 0;
    virtual void GrowLayoutToFit() = 0;
    virtual void RebuildTooltips() = 0;
    // The neuron count told to the windows that show the highest neuron ID.
    virtual void ShowMaxId(int count) = 0;
    // The neuron window (null when closed); opened on a neuron, at its tonic input. The
    // control pane's form (null without a pane). The surface scaling helper opened, or
    // closed.
    virtual CNetworkNeuronProps* NeuronProps() const = 0;
    virtual void OpenNeuronProps(int neuron) = 0;
    virtual void OpenTonicInput(int neuron) = 0;
    virtual CNetworkControlDlg* ControlDlg() const = 0;
    virtual void ToggleSurfaceScaling() = 0;
    // The resize tracker shown on group g (-1: none).
    virtual void TrackGroup(int g) = 0;
    // Whether the group view shows; shown on group g (-1: closed).
    virtual bool IsGroupCircuitShown() = 0;
    virtual void ShowGroupCircuit(int g) = 0;

protected:
    ~INetworkSetupView() = default;
};
