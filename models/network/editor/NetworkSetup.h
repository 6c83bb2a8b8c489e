// The network model's setup view: the circuit drawn on its layout (neurons, groups,
// connexions with their lanes, bend nodes and symbols, compartment links, stimulus and
// neuromodulator markers, annotations and images) and edited with the mouse through the
// shared diagram editor (views/DiagramEditor.h). A run's activity (spikes, and the
// connexions a spike reached) is lit over its picture by CNetworkActivity. Its own windows (the synapse-type windows
// among them) and their host are CNetworkSetupWindows.
//
// Files: NetworkSetup.cpp (structure, updates, layout area), NetworkSetupDraw.cpp
// (the scene's layers, the paint, tooltips), NetworkSetupPainter.cpp (the circuit's
// picture), NetworkSetupMouse.cpp (presses, drags, keys), NetworkSetupContextMenu.cpp (the context
// menu and the double click). The menu commands live per area in Network*Commands.cpp,
// over the view's narrow interface (NetworkSetupView.h).
#pragma once

#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkActivity.h"
#include "models/network/editor/NetworkContextMenu.h"
#include "models/network/editor/NetworkSetupPainter.h"
#include "models/network/editor/NetworkSetupView.h"
#include "models/network/editor/NetworkSetupWindows.h"
#include "views/DiagramSetup.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CNetworkConnexion;
class CNetworkControlPane;

class CNetworkSetup : public CDiagramSetup, public INetworkSetupView {
    Q_OBJECT
public:
    // The update hints this view answers besides 0, 1, the run state and the circuit's.
    enum Hint { HINT_LAYOUT_SIZE = kLayoutSizeHint, HINT_REPAINT = kNetworkRepaintHint };
    static constexpr int kLayoutGrowth = 250;
    using ContextTarget = NetworkContextTarget;
    using ContextMenuState = NetworkContextMenuState;

    explicit CNetworkSetup(QWidget* parent = nullptr);
    ~CNetworkSetup() override;
    void OnInitialUpdate() override;
    void OnUpdate(int hint) override;
    CRect GetAddRect() const override { return GetVisibleLayoutRect(); }

    // The commands' side (NetworkSetupView.h).
    CNetworkData* Circuit() const override { return Data(); }
    CDocumentBase* Document() const override { return GetDocument(); }
    QWidget* DialogParent() override { return this; }
    CNetworkSetupWindows& Windows() override { return m_windows; }
    const CDiagramScene& Scene() override;
    void OfferCommand(UINT id, std::function<void()> run, bool ruled = true) override;
    bool RunCommand(UINT id, const ContextTarget& target) override;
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
    void Edited(const EditorEdit& edit) override { m_windows.Edited(edit); }
    void AfterCircuitEdit() override;
    CRect GetLayoutRect() const override { return CDiagramSetup::GetLayoutRect(); }
    void GrowLayoutToFit() override;
    // "Reset Window Layout": the control pane docked on the left again, shown, at its first
    // size; the group pane floating again at the view's top-left corner.
    void ResetPaneLayout() override;

    // The "Experimental Control" pane's form (NetworkSetupPane.cpp); null without a pane.
    CNetworkControlDlg* ControlDlg() const override;
    CNetworkControlPane* ControlPane() const;
    void DeleteSelection() override;
    void RebuildTooltips() override;
    bool LayOutConnexions(const std::function<bool(std::int64_t, std::int64_t)>& progress) override;
    // The tooltip of what lies under a layout point; empty when nothing has one.
    QString TooltipTextAt(CPoint layout, CRect* over = nullptr) const;
    void TrackGroup(int g) override;
    // The connexion whose symbol takes the next left click; Escape, the right button or a
    // click on no shown connexion gives none.
    void PickConnexion(std::function<void(int)> picked) override;
    // The context menu's target, for the command chosen from it; cleared by the taking.
    ContextTarget TakeContext() override
    {
        ContextTarget target = m_context;
        m_context = ContextTarget();
        return target;
    }
    // Sets what the context menu was opened on, for the command chosen from it.
    void SetContext(const ContextTarget& target) { m_context = target; }
    // Choosing an entry of the context menu at a client point does what the menu does: the
    // target set, the command run, none left; false when the menu does not offer it.
    bool ChooseFromContextMenu(CPoint client, UINT id);

    // The run's activity lit over the picture.
    CNetworkActivity& Activity() { return m_activity; }
    // What its paints drew so far.
    const CNetworkSetupPainter::Counts& PaintCounts() const { return m_painter.PaintCounts(); }

    // The group shown with the resize tracker (-1: none); a press ends it.
    int TrackedGroup() const { return m_nTrackedGroup; }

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
    void ShowTooltipAt(CPoint client);
    // Mouse editing (NetworkSetupMouse.cpp).
    void PressDiagram(CPoint client, bool ctrl) override;
    bool KeysEdit() const override;
    bool NudgeSelection(int direction) override;
    // The menu at a client point: the target kept for the chosen command, and none left
    // behind when the menu closes.
    MenuItem OpenContextAt(CPoint client);
    CFormPane* NewControlPane(QWidget* frame) override;
    // The editor's side (IDiagramHost).
    void Repaint(const CRect& layout) override;
    int Margin() const override;
    CPoint Extent() const override { return Data() ? Data()->m_circuit.GetDiagramExtent() : CPoint(); }
    // A group's box follows its neurons; an empty group snaps by its own centre.
    void SnapAll() override;
    void Duplicate(const std::vector<DiagramHit>& items, CSize offset) override;
    bool Pressable(const DiagramLayer& layer) const override;
    DiagramPress PressOn(const DiagramHit& hit, CPoint client, bool ctrl) override;

    const CNetworkData* m_pBound = nullptr; // the data the scene's layers show
    bool m_bInitialised = false;
    CNetworkSetupPainter m_painter;
    ContextTarget m_context;  // set by the context menu
    QString m_tipText;        // the tooltip shown now
    int m_nTrackedGroup = -1; // the group with the resize tracker
    CRect m_tipRect;

    // Refers to the picture and the windows; stopped by the view's destructor.
    CNetworkActivity m_activity{*this, m_backing, m_windows};
    // Last, so that the windows go first, while the view is whole.
    CNetworkSetupWindows m_windows;
};
