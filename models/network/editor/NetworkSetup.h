// The network model's setup view: the circuit drawn on its layout (neurons, groups,
// connexions with their lanes, bend nodes and symbols, compartment links, stimulus and
// neuromodulator markers, annotations and images) and edited with the mouse through the
// shared diagram editor (views/DiagramEditor.h). A run's activity (spikes, and the
// connexions a spike reached) is marked by the steps and painted at most once per screen
// refresh. The view opens the synapse-type windows and is their editor host.
//
// Files: NetworkSetup.cpp (structure, updates, layout area, the host), NetworkSetupDraw.cpp
// (painting, tooltips, connexion hit tests), NetworkSetupMouse.cpp (presses, drags, keys),
// NetworkSetupActivity.cpp (the run's activity).
#pragma once

#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkLanes.h"
#include "models/network/dialogs/NetworkEditorHost.h"
#include "views/DiagramSetup.h"
#include "views/NetworkLayoutBox.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CNetworkConnexion;
class CNetworkControlDlg;
class CNetworkControlPane;
class CNetworkDrugTimeStrength;
class CNetworkGroupPane;
class CNetworkNeuronProps;
class CNetworkRenumber;
class CNeuromodStimUIbase;
class CSynapseTypeDlg;
namespace netfiles {
struct PasteOutcome;
}
class CSizeNorm;

// The line that shows a compartment link between two neurons drawn as spheres or
// cylinders: from the outline of one to the outline (or the nearer end) of the other;
// false when they overlap and no line shows.
bool CompartmentLinkLine(const CNetworkNeuron& a, const CNetworkNeuron& b, CPoint& from, CPoint& to);

class CNetworkSetup : public CDiagramSetup, public CNetworkEditorHost, private INetworkStepWatcher {
    Q_OBJECT
public:
    // The update hints this view answers besides 0, 1, the run state and the circuit's.
    enum Hint { HINT_LAYOUT_SIZE = kLayoutSizeHint, HINT_REPAINT = 23 };
    static constexpr int kLayoutGrowth = 250;
    // The least time between two repaints of a run's activity, ms.
    static constexpr int kActivityRefreshMs = 16;
    // The diagram's layers, in hit order.
    enum Layer { L_STIM, L_NEUROMOD, L_NEURONS, L_GROUPS, L_CX_NODES, L_CX_SEGMENTS, L_NOTES, L_IMAGES };

    // What a point on the layout hits of the connexions: the connexion (-1: none), the
    // node (a path point, 1 to N), whether on that node, whether on the end symbol.
    struct CxHit {
        int cx = -1;
        int node = -1;
        bool onNode = false;
        bool atEnd = false;
        explicit operator bool() const { return cx >= 0; }
    };

    // What the context menu was opened on: the group, neuron, connexion (with its bend
    // node), stimulus marker or neuromodulator marker under the right click (-1: none), and
    // the right-click point on the layout. It serves only the command chosen from that menu:
    // a context command takes it with TakeContext(), which leaves none behind.
    struct ContextTarget {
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

    explicit CNetworkSetup(QWidget* parent = nullptr);
    ~CNetworkSetup() override;
    void OnInitialUpdate() override;
    void OnUpdate(int hint) override;
    CRect GetLayoutRect() const override;
    CRect GetAddRect() const override { return GetVisibleLayoutRect(); }

    // The editor host.
    CNetworkData& Network() override;
    void CircuitChanged() override;
    void DialogClosed(QWidget* dialog) override;
    void TypesEdited(int kind, int letter) override;
    // Opens the type window of the kind (SynapseTypeTables::Kind), or closes it when open.
    void OpenSynapseTypeDialog(int kind);
    bool IsTypeDialogOpen(int kind) const;
    CSynapseTypeDlg* TypeDialog(int kind) const;

    // The neuron window and the timed drug window (NetworkSetupWindows.cpp): the neuron
    // window opened on a neuron (shown on it when open), toggled from the menu (on the
    // first neuron), opened at its tonic input; the drug definitions.
    void OpenNeuronProps(int neuron);
    void ToggleNeuronProps();
    void OpenTonicInput(int neuron);
    void ToggleDrugTiming();
    void DefineDrugs();
    CNetworkNeuronProps* NeuronProps() const;
    CNetworkDrugTimeStrength* TimedDrugWindow() override;
    void NeuronsEdited() override;

    // The view's configuration, the puzzle, the group pane (NetworkSetupConfigCommands.cpp).
    // Configure view; the puzzle behind the password; which synapse types' connexions are
    // drawn (true on OK). The group pane toggled; open: null when closed; its circuit
    // gathered again after an edit that may change a group or its members.
    void ConfigureView();
    void SetPuzzle();
    bool ShowHideSynapseTypes();
    void ToggleGroupPane();
    void ShowGroupCircuit(int g);
    CNetworkGroupPane* GroupPane() const;
    void RebuildGroupCircuit();
    // "Reset Window Layout": the control pane docked on the left again, shown, at its first
    // size; the group pane floating again at the view's top-left corner.
    void ResetPaneLayout() override;

    // The layout area.
    void GrowLayoutToFit();
    void SnapAllToGrid();

    // Whether connexions are shown and hit: both switches of the puzzle on.
    bool ConnexionsHit() const;
    // Whether the connexion is drawn on this view (its type shown, its ends in two places).
    bool ConnexionShown(const CNetworkConnexion& cx) const;
    // The connexion under a layout point, in list order (the last paint's paths).
    CxHit HitTestConnexionSegment(CPoint layout) const;
    // The top-most connexion whose symbol holds the point; -1 when none.
    int HitTestConnexions(CPoint layout) const;
    // The tooltip of what lies under a layout point; empty when nothing has one.
    QString TooltipTextAt(CPoint layout, CRect* over = nullptr) const;

    // A stimulus marker on the neuron at (dx, dy) from its centre: of the selected
    // stimulus, else of a new one made from the control pane's settings.
    void AddStimulusToNeuron(int neuron, int dx, int dy);
    // The same, 3 pixels from its centre towards a layout point; all views told.
    void AddStimulusTowards(int neuron, CPoint towards);
    // Stimulus > "Add": the neuron the user draws a line from, the marker towards its end.
    void AddStimulusByDrawing();
    // The "Experimental Control" pane's form (NetworkSetupPane.cpp); null without a pane.
    CNetworkControlDlg* ControlDlg() const;
    CNetworkControlPane* ControlPane() const;
    void DeleteSelection() override;
    void RebuildTooltips() override;
    // The commands (NetworkSetupCommands.cpp). Add a neuron, or copy the selection, where
    // the user clicks next; deselect every neuron and group.
    void AddNeuronAtClick();
    void DuplicateSelectionAtClick();
    void UnselectAll();
    // Re-Number: the neurons clicked in turn take the IDs 1, 2, ... (Ctrl: keeps its ID).
    void Renumber();
    // The connexion commands (NetworkSetupCxCommands.cpp). Runs the connexion dialog on
    // connexion `index`; on OK the connexion takes its settings, which become the defaults
    // of new connexions. False when cancelled (at the dialog or the Hebbian memory's
    // question) or for an index outside the list.
    bool EditConnexion(int index);
    // The context menu's target as the menu (or a double click) sets it.
    void SetContextTarget(const ContextTarget& target) { m_context = target; }
    // The commands on the connexions as a whole (NetworkSetupMatrixCommands.cpp): the
    // chosen types' connexions shown (the visibility dialog's OK), connexions deleted one
    // click after another until a miss.
    void HideSpecificConnexions();
    void TakeShownConnexionTypes(const ShownCxTypes& shown);
    void MultiDeleteConnexions();
    // The neuron commands (NetworkSetupNeuronCommands.cpp): the highest neuron ID the ID
    // edits accept (the neuron count), shown by the neuron window; the neurons arranged on
    // the grid in the layout (a warning when they do not all fit); a new neuron at a
    // layout point (kept in the layout, snapped to the grid when snapping).
    void ShowMaxId(int count);
    void ArrangeNeurons();
    CNetworkNeuron* AddNeuronAtPoint(CPoint at);
    // The context menu's target, for the command chosen from it; cleared by the taking.
    ContextTarget TakeContext()
    {
        ContextTarget target = m_context;
        m_context = ContextTarget();
        return target;
    }
    // Sets what the context menu was opened on, for the command chosen from it.
    void SetContext(const ContextTarget& target) { m_context = target; }
    // The click that a command waits for is pending.
    bool IsPlacing() const { return IsPicking(); }

    // The context menu (NetworkSetupContextMenu.cpp): what lies under a layout point, in
    // the menu's order (groups, neurons, connexions, stimulus markers, neuromodulator
    // markers); what else its entries depend on; its entries. Choosing an entry at a
    // client point does what the menu does: the target set, the command run, none left.
    struct ContextMenuState {
        int runState = 0;
        bool neuronPropsOpen = false;
        bool groupPaneOpen = false;
        bool neuronOnClipboard = false;
        bool circuitOnClipboard = false;
        bool groupOnClipboard = false;
        bool annotationUnder = false;
        bool imageUnder = false;
        bool insideLayout = false; // the point lies in the visible layout
    };
    ContextTarget ContextTargetAt(CPoint layout) const;
    ContextMenuState ContextStateAt(CPoint client) const;
    static MenuItem ContextMenuFor(const CNetworkData& data, const ContextTarget& target,
                                   const ContextMenuState& state);
    bool ChooseFromContextMenu(CPoint client, UINT id);
    const ContextTarget& PendingContext() const { return m_context; }

    int GridLinesX() const { return m_grid.linesX; }
    int GridLinesY() const { return m_grid.linesY; }
    // The neurons and connexions lit at the last activity repaint.
    const std::vector<int>& LitNeurons() const { return m_shownNeurons; }
    const std::vector<const CNetworkConnexion*>& LitConnexions() const { return m_shownCx; }
    // The activity repaint (the refresh timer's).
    void RepaintActivity();

    // Groups, compartment links and neuromodulator outputs (NetworkSetupGroupCommands.cpp,
    // NetworkSetupCompartmentCommands.cpp). The group shown with the resize tracker (-1:
    // none); a press ends it.
    int TrackedGroup() const { return m_nTrackedGroup; }
    // The neuromodulator output marker's letter and source neuron, edited in their dialog.
    void EditNeuromodId(int marker);
    // A neuromodulator output from the neuron at (dx, dy) from its centre, its letter
    // chosen in the dialog.
    void AddNeuromodOutput(int neuron, int dx, int dy);
    CSizeNorm* SurfaceScalingHelper() const { return m_pSizeNorm; }

protected:
    void OnDraw(CDC& dc) override;
    bool PreTranslateKey(int key) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CNetworkData* Data() const;
    void BindScene() override;
    void AddLayers(CNetworkData* data);
    // Painting (NetworkSetupDraw.cpp).
    void DrawCircuit(CDC& dc);
    void CountGridLines(const CRect& layout);
    void DrawConnexions(CDC& dc, const CRect& clip);
    void DrawCompartmentLinks(CDC& dc);
    void ShowTooltipAt(CPoint client);
    // Mouse editing (NetworkSetupMouse.cpp).
    void OnLeftPress(CPoint client, bool ctrl);
    std::unique_ptr<CAddInDrag> MarkerDrag(CNeuromodStimUIbase* marker, bool stim, CPoint client, bool ctrl);
    void DropMarker(CNeuromodStimUIbase* marker, bool stim, CPoint dropLayout, CSize grab, bool ctrl);
    std::unique_ptr<CAddInDrag> EditNodes(CNetworkConnexion* cx, int k, CPoint client);
    std::unique_ptr<CAddInDrag> RetargetByMouse(CNetworkConnexion* cx, CPoint client, bool ctrl);
    void DropNode(CNetworkConnexion* cx, int k, CPoint dropLayout);
    void AfterCircuitEdit();
    void AddCommands();
    void AddCxCommands();
    // The connexion commands' steps: the Hebbian memory's question (false: cancelled);
    // one connexion drawn from neuron to neuron, added and edited (with `repeat`, the next
    // drawing armed after each until one draws none); what was drawn (false: none); the
    // connexion whose symbol the next click picks, to `picked`; the tail of a change of
    // the circuit.
    bool HebbMemoryGuard(bool* asked = nullptr);
    void DrawConnexion(bool repeat);
    bool ConnexionDrawn(const DiagramPick& pick);
    void AddConnexionByDrawing();
    void MultiAddConnexions();
    void ChainConnexions();
    void PickConnexion(std::function<void(int)> picked);
    void DeleteConnexion(int index);
    void DeleteAllConnexions();
    void ConnexionsChanged();
    void AddMatrixCommands();
    void AddConfigCommands();
    void PlaceGroupPane();
    void PlaceControlPane();
    void CloseGroupPane();
    // The file and clipboard commands, the reports (NetworkSetupFileCommands.cpp).
    void AddFileCommands();
    void ActOnNeuron(std::function<void(CNetworkData&, int)> act);
    void ActAtPoint(std::function<void(CNetworkData&, CPoint)> act);
    void AfterPaste(const netfiles::PasteOutcome& outcome);
    void ShowMaxIdAndRedraw();
    void AddContextCommands();
    // The menu at a client point: the target kept for the chosen command, and none left
    // behind when the menu closes.
    MenuItem OpenContextAt(CPoint client);
    // Double-click editing of what lies under a layout point; false when nothing took it.
    bool EditByDoubleClick(CPoint layout);
    void DrawLayoutBitmap(CDC& dc);
    // Deletes stimulus marker i (and its stimulus when no other marker shows it).
    void DeleteStimMarker(int marker);
    void AddNeuronCommands();
    // "Edit colour : v, g  map": the neurons' voltage and the synapses' strength scales.
    void EditColourMap();
    void AddContextNeuronCommands();
    void PlaceNeuronsByClicks();
    void AutoarrangeNeurons();
    void BuildNeuronMatrix();
    // Deletes neuron n through the data (which may refuse); false when not deleted.
    bool DeleteNeuronAndUpdate(int n);
    void MultiDeleteNeurons();
    void DeleteAllNeurons();
    void ZapNeurons(bool zap);
    void ZapChanged(const std::vector<int>& changed);
    void SelectNeuronsByID();
    void AutoColour();
    void AddGroupCommands();
    void GroupSelection();
    void Ungroup();
    // The groups given lose their members, the highest first.
    void UngroupAll(std::vector<int> groups);
    void DeleteChosenGroup();
    void DeleteGroup(int g);
    void EditGroupProperties();
    void EditGroup(int g);
    void AddCompartmentCommands();
    void AddOutputAndSwitchCommands();
    void AddSwitchCommands(const std::function<void(CCmdUI*)>& rule);
    void AfterLinksChanged();
    void DeleteNeuromodOutput(int marker);
    // The group a group command acts on: the context menu's group, else one picked; to
    // `chosen` when there is one.
    void ChooseGroup(std::function<void(int)> chosen);
    // After the groups changed: snap, tooltips, repaint, the document marked.
    void AfterGroupEdit();
    // The group resize tracker: its drawing, and a press while it is shown (the drag of a
    // handle or of the box, or null when the press only removed it).
    void DrawGroupTracker(CDC& dc);
    std::unique_ptr<CAddInDrag> GroupTrackerPress(CPoint client);
    void SetTrackerCursor(CPoint client);
    // The update of every menu command: its rule in NetworkCommandRules.h.
    std::function<void(CCmdUI*)> CommandRule();
    void EnableOwnWindows(bool enabled);
    // The pane, created with the view's first initial update and docked in the frame; a
    // view taken out of the frame takes its pane out.
    void CreateControlPane();
    void RemoveControlPane();
    void CloseOwnWindows();
    // One click of Re-Number, and the next armed while the numbering goes on.
    void RenumberClick(std::shared_ptr<CNetworkRenumber> numbering);
    // The run's activity (NetworkSetupActivity.cpp).
    void StepDone(const CNetworkData& network) override;
    void StartActivity();
    void StopActivity();
    // The lights over the picture: the neurons and connexions lit now, and the picture
    // without them put back where they were (from m_unlit, in client coordinates).
    void PaintLights(CDC& dc);
    CRect LightsOut();
    void KeepUnlit(CDC& dc, const CRect& client);

    // The editor's side (IDiagramHost).
    void Repaint(const CRect& layout) override;
    int Margin() const override;
    CPoint Extent() const override { return Data() ? Data()->GetDiagramExtent() : CPoint(); }
    void SnapAll() override { SnapAllToGrid(); }
    void Duplicate(const std::vector<DiagramHit>& items, CSize offset) override;
    bool Pressable(const DiagramLayer& layer) const override;
    DiagramPress PressOn(const DiagramHit& hit, CPoint client, bool ctrl) override;

    const CNetworkData* m_pBound = nullptr; // the data the scene's layers show
    bool m_bInitialised = false;
    CNetworkLayoutBox m_layoutBox;
    ConnexionLanes m_lanes;
    QPointer<CSynapseTypeDlg> m_typeDlgs[4];
    QPointer<CNetworkNeuronProps> m_neuronProps;
    QPointer<CNetworkDrugTimeStrength> m_drugTiming;
    QPointer<CNetworkControlPane> m_pControlPane; // owned; the frame docks it
    QPointer<CNetworkGroupPane> m_pGroupPane;     // owned; null once closed
    ContextTarget m_context;                      // set by the context menu
    QString m_tipText;                            // the tooltip shown now
    QByteArray m_bitmapBytes;                     // the layout bitmap decoded last: its picture, and as drawn
    QImage m_bitmap;
    QImage m_bitmapShown;
    int m_nTrackedGroup = -1;         // the group with the resize tracker
    CSizeNorm* m_pSizeNorm = nullptr; // "Surface scaling helper"; cleared when it closes
    CRect m_tipRect;

    // Activity: marked by the steps, painted by the refresh timer.
    QTimer m_activityTimer;
    const CNetworkData* m_pWatched = nullptr;        // the data whose steps are watched
    std::vector<std::uint8_t> m_spiked;              // per neuron, spiked since the last repaint
    std::vector<const CNetworkConnexion*> m_reached; // reached since the last repaint (bounded)
    bool m_bReachedOverflow = false;
    bool m_bAnySpike = false;
    std::vector<int> m_shownNeurons;
    std::vector<const CNetworkConnexion*> m_shownCx;
    // While a run is watched: the picture as drawn last, without the lights, so that the
    // lights come and go without drawing the circuit again.
    QImage m_unlit;
};
