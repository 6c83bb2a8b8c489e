// The network model's setup view: the circuit drawn on its layout (neurons, groups,
// connexions with their lanes, bend nodes and symbols, compartment links, stimulus and
// neuromodulator markers, annotations and images) and edited with the mouse through the
// shared diagram editor (views/DiagramEditor.h). A run's activity (spikes, and the
// connexions a spike reached) is marked by the steps and painted at most once per screen
// refresh. The view opens the synapse-type windows and is their editor host.
//
// Files: NetworkSetup.cpp (structure, updates, layout area, the host), NetworkSetupDraw.cpp
// (painting, tooltips, connexion hit tests), NetworkSetupMouse.cpp (presses, drags, keys),
// NetworkSetupActivity.cpp (the run's activity). The menu commands live per area in
// Network*Commands.cpp, over the view's narrow interface (NetworkSetupView.h).
#pragma once

#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkLanes.h"
#include "models/network/dialogs/NetworkEditorHost.h"
#include "models/network/editor/NetworkSetupView.h"
#include "models/network/editor/WatchedConnexions.h"
#include "views/DiagramLayoutBox.h"
#include "views/DiagramSetup.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class CNetworkConnexion;
class CNetworkControlDlg;
class CNetworkControlPane;
class CNetworkDrugTimeStrength;
class CNetworkGroupPane;
class CNetworkNeuronProps;
class CNeuromodStimUIbase;
class CSynapseTypeDlg;
class CSizeNorm;

// The line that shows a compartment link between two neurons drawn as spheres or
// cylinders: from the outline of one to the outline (or the nearer end) of the other;
// false when they overlap and no line shows.
bool CompartmentLinkLine(const CNetworkNeuron& a, const CNetworkNeuron& b, CPoint& from, CPoint& to);

class CNetworkSetup : public CDiagramSetup,
                      public CNetworkEditorHost,
                      public INetworkSetupView,
                      private INetworkStepWatcher {
    Q_OBJECT
public:
    // The update hints this view answers besides 0, 1, the run state and the circuit's.
    enum Hint { HINT_LAYOUT_SIZE = kLayoutSizeHint, HINT_REPAINT = kNetworkRepaintHint };
    static constexpr int kLayoutGrowth = 250;
    // The least time between two repaints of a run's activity, ms.
    static constexpr int kActivityRefreshMs = 16;
    // The diagram's layers, in hit order.
    enum Layer { L_STIM, L_NEUROMOD, L_NEURONS, L_GROUPS, L_CX_NODES, L_CX_SEGMENTS, L_NOTES, L_IMAGES };
    static_assert(L_NEURONS == kNeuronLayer);

    // What a point on the layout hits of the connexions: the connexion (-1: none), the
    // node (a path point, 1 to N), whether on that node, whether on the end symbol.
    struct CxHit {
        int cx = -1;
        int node = -1;
        bool onNode = false;
        bool atEnd = false;
        explicit operator bool() const { return cx >= 0; }
    };

    using ContextTarget = NetworkContextTarget;

    explicit CNetworkSetup(QWidget* parent = nullptr);
    ~CNetworkSetup() override;
    void OnInitialUpdate() override;
    void OnUpdate(int hint) override;
    CRect GetAddRect() const override { return GetVisibleLayoutRect(); }

    // The editor host.
    CNetworkData& Network() override;
    void Edited(const EditorEdit& edit) override;
    // The commands' side (NetworkSetupView.h).
    CNetworkData* Circuit() const override { return Data(); }
    CDocumentBase* Document() const override { return GetDocument(); }
    QWidget* DialogParent() override { return this; }
    CNetworkEditorHost& EditorHost() override { return *this; }
    void OfferCommand(UINT id, std::function<void()> run, bool ruled = true) override;
    void PickItem(const CAddInList& list, std::function<void(int)> picked) override
    {
        CDiagramSetup::PickItem(list, std::move(picked));
    }
    void PlaceAtNextClick(std::function<void(CPoint, bool)> place) override
    {
        CDiagramSetup::PlaceAtNextClick(std::move(place));
    }
    void ArmPick(DiagramMode mode, int layer, std::function<void(const DiagramPick&)> done,
                 std::function<void()> cancelled = {}) override
    {
        CDiagramSetup::ArmPick(mode, layer, std::move(done), std::move(cancelled));
    }
    void Repaint() override { update(); }
    void MarkModified() override { SetDocumentModified(); }
    void AfterCircuitEdit() override;
    CRect GetLayoutRect() const override { return CDiagramSetup::GetLayoutRect(); }
    void GrowLayoutToFit() override;
    void ShowMaxId(int count) override;
    void DialogClosed(QWidget* dialog) override;
    // Opens the type window of the kind (SynapseTypeTables::Kind), or closes it when open.
    void OpenSynapseTypeDialog(int kind);
    bool IsTypeDialogOpen(int kind) const;
    CSynapseTypeDlg* TypeDialog(int kind) const;

    // The neuron window and the timed drug window (NetworkSetupWindows.cpp): the neuron
    // window opened on a neuron (shown on it when open), toggled from the menu (on the
    // first neuron), opened at its tonic input; the drug definitions.
    void OpenNeuronProps(int neuron) override;
    void ToggleNeuronProps();
    void OpenTonicInput(int neuron) override;
    void ToggleDrugTiming();
    void DefineDrugs();
    CNetworkNeuronProps* NeuronProps() const override;
    // The surface scaling helper opened, or closed when open.
    void ToggleSurfaceScaling() override;
    CNetworkDrugTimeStrength* TimedDrugWindow() override;

    // The view's configuration, the puzzle, the group pane (NetworkSetupConfigCommands.cpp).
    // Configure view; the puzzle behind the password. The group pane toggled; open: null when closed; its circuit
    // gathered again after an edit that may change a group or its members.
    void ConfigureView();
    void SetPuzzle();
    void ToggleGroupPane();
    bool IsGroupCircuitShown() override;
    void ShowGroupCircuit(int g) override;
    CNetworkGroupPane* GroupPane() const;
    void RebuildGroupCircuit();
    // "Reset Window Layout": the control pane docked on the left again, shown, at its first
    // size; the group pane floating again at the view's top-left corner.
    void ResetPaneLayout() override;

    // The layout area.
    void SnapAllToGrid();

    // Whether connexions are shown and hit: both switches of the puzzle on.
    bool ConnexionsHit() const;
    // Whether the connexion is drawn on this view (its type shown, its ends in two places).
    bool ConnexionShown(const CNetworkConnexion& cx) const;
    // The connexion under a layout point, in list order (the last paint's paths).
    CxHit HitTestConnexionSegment(CPoint layout) const;
    // The connexion whose symbol, else whose line, holds the point; -1 when none or
    // when connexions are not hit.
    int ConnexionAt(CPoint layout) const override;
    // The top-most connexion whose symbol holds the point; -1 when none.
    int HitTestConnexions(CPoint layout) const;
    // The tooltip of what lies under a layout point; empty when nothing has one.
    QString TooltipTextAt(CPoint layout, CRect* over = nullptr) const;

    // The "Experimental Control" pane's form (NetworkSetupPane.cpp); null without a pane.
    CNetworkControlDlg* ControlDlg() const override;
    CNetworkControlPane* ControlPane() const;
    void DeleteSelection() override;
    void RebuildTooltips() override;
    void TrackGroup(int g) override;
    // The connexion whose symbol takes the next left click; Escape, the right button or a
    // click on no shown connexion gives none.
    void PickConnexion(std::function<void(int)> picked) override;
    // The context menu's target as the menu (or a double click) sets it.
    void SetContextTarget(const ContextTarget& target) { m_context = target; }
    // The context menu's target, for the command chosen from it; cleared by the taking.
    ContextTarget TakeContext() override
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
    CSizeNorm* SurfaceScalingHelper() const { return m_pSizeNorm; }

protected:
    void OnDraw(CDC& dc) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CNetworkData* Data() const;
    void BindScene() override;
    void AddLayers(CNetworkData* data);
    // Painting (NetworkSetupDraw.cpp).
    void DrawCircuit(CDC& dc);
    void CountGridLines(const CRect& layout);
    void DrawConnexions(CDC& dc, const CRect& clip);
    // Digests of what the connexions' layout reads (where each neuron and group is drawn,
    // which group holds a neuron, each shown connexion's ends, bends and path) and of how
    // they look (that and each symbol's kind, type, gain, selection and fill).
    struct CxDigests {
        std::uint64_t layout = 0;
        std::uint64_t look = 0;
    };
    CxDigests CxDigest() const;
    void PaintConnexionLayer(const CDC& like, std::initializer_list<CRect> parts);
    void ScrollConnexionLayer(const CDC& like, CPoint scroll);
    void PaintConnexions(CDC& dc, const CRect& clip);
    void LayOutConnexions();
    void DrawCompartmentLinks(CDC& dc);
    void ShowTooltipAt(CPoint client);
    // Mouse editing (NetworkSetupMouse.cpp).
    void PressDiagram(CPoint client, bool ctrl) override;
    bool KeysEdit() const override;
    bool NudgeSelection(int direction) override;
    std::unique_ptr<CAddInDrag> MarkerDrag(CNeuromodStimUIbase* marker, bool stim, CPoint client, bool ctrl);
    void DropMarker(CNeuromodStimUIbase* marker, bool stim, CPoint dropLayout, CSize grab, bool ctrl);
    std::unique_ptr<CAddInDrag> EditNodes(CNetworkConnexion* cx, int k, CPoint client);
    std::unique_ptr<CAddInDrag> RetargetByMouse(CNetworkConnexion* cx, CPoint client, bool ctrl);
    void DropNode(CNetworkConnexion* cx, int k, CPoint dropLayout);
    void AddCommands();
    void AddConfigCommands();
    void PlaceGroupPane();
    void CloseGroupPane();
    // The menu at a client point: the target kept for the chosen command, and none left
    // behind when the menu closes.
    MenuItem OpenContextAt(CPoint client);
    // Double-click editing of what lies under a layout point; false when nothing took it.
    bool EditByDoubleClick(CPoint layout);
    void DrawLayoutBitmap(CDC& dc);
    // The group resize tracker: its drawing, and a press while it is shown (the drag of a
    // handle or of the box, or null when the press only removed it).
    void DrawGroupTracker(CDC& dc);
    std::unique_ptr<CAddInDrag> GroupTrackerPress(CPoint client);
    void SetTrackerCursor(CPoint client);
    // The update of every menu command: its rule in NetworkCommandRules.h.
    std::function<void(CCmdUI*)> CommandRule();
    void EnableOwnWindows(bool enabled);
    CFormPane* NewControlPane(QWidget* frame) override;
    void CloseOwnWindows();
    // The run's activity (NetworkSetupActivity.cpp).
    void StepDone(const CNetworkData& network) override;
    void StartActivity();
    void StopActivity();
    int ActivityRefreshMs() const;
    void WatchVisibleArea();
    bool InWatchedArea(const CNetworkConnexion& cx) const;
    // The lights of this frame: painted where they changed, or only taken (a hidden view,
    // or one drawn whole).
    void PaintChangedLights(const CNetworkData& data);
    void TakeLightsWithoutPainting(const CNetworkData& data);
    void ForgetLights();
    // The circuit may have changed: no mark is kept.
    void ForgetActivityMarks();
    // The lights over the picture: the neurons and connexions lit now, and the picture
    // without them put back where they were (from m_unlit, in client coordinates).
    void PaintLights(CDC& dc);
    void PaintLights(CDC& dc, const std::vector<int>& neurons, const std::vector<const CNetworkConnexion*>& connexions);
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
    CDiagramLayoutBox m_layoutBox;
    ConnexionLanes m_lanes;
    CxDigests m_cxDigest;   // of the connexions as last laid out and painted into m_cxLayer
    QImage m_cxLayer;       // the connexions over the client, on transparency
    CPoint m_cxLayerScroll; // the scroll position m_cxLayer was painted at
    QPointer<CSynapseTypeDlg> m_typeDlgs[4];
    QPointer<CNetworkNeuronProps> m_neuronProps;
    QPointer<CNetworkDrugTimeStrength> m_drugTiming;
    QPointer<CNetworkGroupPane> m_pGroupPane; // owned; null once closed
    ContextTarget m_context;                  // set by the context menu
    QString m_tipText;                        // the tooltip shown now
    QByteArray m_bitmapBytes;                 // the layout bitmap decoded last: its picture, and as drawn
    QImage m_bitmap;
    QImage m_bitmapShown;
    int m_nTrackedGroup = -1;         // the group with the resize tracker
    CSizeNorm* m_pSizeNorm = nullptr; // "Surface scaling helper"; cleared when it closes
    CRect m_tipRect;

    // Activity: marked by the steps, painted by the refresh timer.
    QTimer m_activityTimer;
    const CNetworkData* m_pWatched = nullptr; // the data whose steps are watched
    std::vector<std::uint8_t> m_spiked;       // per neuron, spiked since the last frame
    std::vector<std::uint8_t> m_neuronLit;    // per neuron, lit now
    bool m_bAnySpike = false;
    CWatchedConnexions m_watchedCx; // the connexions in the area, and those reached
    CRect m_watchedArea;            // the layout area watched
    bool m_bWatchStale = true;
    std::vector<std::uint8_t> m_cxLit; // per watched connexion, lit now
    std::vector<int> m_shownNeurons;
    std::vector<const CNetworkConnexion*> m_shownCx;
    std::vector<std::int32_t> m_shownCxIndex;
    // A frame's work lists, kept to spare their allocation.
    std::vector<const CNetworkConnexion*> m_frameCx;
    std::vector<int> m_keptNeurons, m_paintNeurons;
    std::vector<std::int32_t> m_keptCx;
    std::vector<const CNetworkConnexion*> m_paintCx;
    qint64 m_nLastDrawMs = 0; // the last whole drawing's time
    // While a run is watched: the picture as drawn last, without the lights, so that the
    // lights come and go without drawing the circuit again.
    QImage m_unlit;
};
