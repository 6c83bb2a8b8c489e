// The Wilson-Cowan model's setup view: the circuit's layout, edited with the mouse
// through the shared diagram editor (views/DiagramEditor.h). Units are dragged (snapped
// to the grid), selected by a click or a rubber band and duplicated by a Ctrl-drag with
// the connexions that reach them; a connexion's target end is dragged to another unit
// part (Ctrl: a copy); a stimulus marker is dragged to another unit part (Ctrl: a copy
// sharing the stimulus) or turned about its part. The layout grows in steps of 250
// pixels to hold the units.
#pragma once

#include "views/DiagramLayoutBox.h"
#include "views/DiagramSetup.h"

#include <QPointer>
#include <QTimer>
#include <vector>

class CWilCowControlDlg;
class CWilCowControlPane;
class CWilCowCxWtDlg;
class CWilCowData;
class CWilCowUnit;
class CWilCowUnitPropsDlg;

class CWilCowSetup : public CDiagramSetup {
    Q_OBJECT
public:
    // The circuit's own menu commands.
    enum Command : UINT {
        ID_WC_ADD_UNIT_EI = 34600,
        ID_WC_ADD_UNIT_E = 34601,
        ID_WC_ADD_UNIT_I = 34602,
        ID_WC_DELETE_UNIT = 34603,
        ID_WC_DELETE_ALL_BUT_ONE = 34604,
        ID_WC_UNSELECT_ALL = 34605,
        ID_WC_DELETE_SELECTION = 34606,
        ID_WC_RENUMBER = 34607,
        ID_WC_DELETE_CX = 34608,
        ID_WC_DELETE_ALL_CX = 34609,
        ID_WC_COPY_CX = 34610,
        ID_WC_PASTE_CX = 34611,
        ID_WC_HIDE_CX = 34612,
        ID_WC_DELETE_STIM = 34613,
        ID_WC_DELETE_ALL_STIM = 34614,
        // 34615 to 34618: the layout area's (CDiagramSetup).
        ID_WC_COLOUR_FROM_ACTIVITY = 34619,
        ID_WC_EDIT_COLOUR_MAP = 34620,
        // The context menu's, on what was under the right click.
        ID_WC_CTX_DELETE_CX = 34621,
        ID_WC_CTX_DELETE_STIM = 34622,
        ID_WC_CTX_DELETE_UNIT = 34623,
        ID_WC_CTX_ADD_UNIT_EI = 34624,
        ID_WC_CTX_ADD_UNIT_E = 34625,
        ID_WC_CTX_ADD_UNIT_I = 34626,
        ID_WC_EDIT_UNIT_PROPS = 34627,
        ID_WC_CTX_UNIT_PROPS = 34628,
        ID_WC_CTX_ADD_STIM = 34629,
        ID_WC_ADD_STIM = 34630,
        // Connexions edited in their dialogs, and the weights' window.
        ID_WC_WEIGHTS = 34640,
        ID_WC_ADD_CX = 34641,
        ID_WC_MULTI_ADD_CX = 34642,
        ID_WC_CX_PROPS = 34643,
        ID_WC_CTX_EDIT_CX = 34644,
        ID_WC_SELECT_UNITS = 34645,
        ID_WC_TIME_MS = 34646,
        ID_WC_TIME_S = 34647,
        ID_WC_DUPLICATE_SELECTION = 34648,
    };
    // The update hints this view answers besides 0 and 1.
    enum Hint { HINT_RUN_STATE = 3, HINT_LAYOUT_SIZE = kLayoutSizeHint };
    static constexpr int kLayoutGrowth = 250;
    // The least time between two repaints of the units' activity during a run, ms.
    static constexpr int kActivityRefreshMs = 16;

    explicit CWilCowSetup(QWidget* parent = nullptr);
    ~CWilCowSetup() override;
    void OnInitialUpdate() override;
    void OnUpdate(int hint) override;
    CRect GetAddRect() const override { return GetVisibleLayoutRect(); }
    const CDiagramLayoutBox& LayoutBox() const { return m_layoutBox; }

    // One coordinate snapped to the grid: margin m, spacing s and the number of grid lines
    // drawn across that axis. The margin line is never chosen while grid lines exist.
    static int SnapCoord(int v, int m, int s, int lines) { return DiagramGrid::SnapCoord(v, m, s, lines); }
    // Moves every unit whose snapped centre differs (when snapping is on).
    void SnapAllUnits();
    // Copies of the units and notes (indices) moved by offset, with the units' connexions.
    void DuplicateUnits(const std::vector<int>& units, const std::vector<int>& notes, CSize offset);
    void DeleteSelection() override;
    void RebuildTooltips() override;
    // The commands (WilCowSetupCommands.cpp).
    void AddUnit(int kind);
    void DeleteUnitPicked();
    void DeleteAllButOne();
    void Renumber();
    void DeleteConnexionPicked();
    void DeleteAllConnexions();
    void CopyConnexions();
    void PasteConnexions();
    void DeleteMarkerPicked();
    void DeleteAllMarkers();
    void EditColourMap();
    // Connexions (WilCowSetupCx.cpp): two unit parts clicked and the connexion added
    // through its dialog (with `repeat`, the next pick armed after each until one is given
    // up), a connexion's dialog (true when it changed), the weights' window.
    void AddConnexion(bool repeat = false);
    void MultiAddConnexions();
    bool EditConnexion(int index);
    void ToggleWeights();
    CWilCowCxWtDlg* WeightsWindow() const { return m_pWeights; }
    // The options (WilCowSetupOptions.cpp).
    void SelectUnits();
    // Copies of the selected units and notes where the user clicks next.
    void DuplicateSelectionAtClick();
    void SetTimeUnit(int factor);
    // The context menu at a client point, for what lies there; its commands act on that.
    MenuItem BuildContextMenu(CPoint client) override;

    // The "Experimental Control" form, docked in the frame; null before the first update.
    CWilCowControlDlg* ControlDlg() const;
    // The modeless unit-properties window: at most one, on a unit; null when closed.
    void OpenUnitProps(int unit);
    void CloseUnitProps();
    CWilCowUnitPropsDlg* UnitProps() const;
    // A marker on a unit part (1 = E, 0 = I): of the panel's selected stimulus, else of
    // a new one made from the panel's settings.
    void AddStimulusToUnit(int unit, int partFlag, int dx, int dy);
    // "Add": a unit part pressed, and the marker turned to where the button is released.
    void AddStimulusPicked();

protected:
    void OnDraw(CDC& dc) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void AddCircuitCommands();
    void AddContextCommands();
    void AddUnitAtClick(int kind);
    bool IsIdle() const;
    // A unit of a kind placed with its top-left part where the user clicks (layout point),
    // kept wholly within the layout as it is seen.
    void PlaceUnit(int kind, CPoint at);
    // A new unit that covers another moves to the nearest spot where it covers none: the
    // nearest free grid node when snapping, else a unit's size away; the layout grows to
    // hold it.
    void MoveToFreeSpot(CWilCowUnit& unit);
    // The units clicked from the next number on take the next numbers.
    void RenumberFrom(int next);
    // What the user clicked for a new connexion: its dialog, and the connexion added.
    void ConnexionPicked(const DiagramPick& pick);
    // The stimulus marker of "Add": on the part pressed, turned to the release.
    void StimulusPicked(const DiagramPick& pick);
    // The diagram's layers, in hit order; the role of each is its index.
    enum Layer : int { WC_LAYER_MARKERS, WC_LAYER_CXS, WC_LAYER_UNITS, WC_LAYER_NOTES, WC_LAYER_IMAGES };
    // The circuit's top-most element (marker, connexion or unit) under a client point.
    DiagramHit CircuitHitAt(CPoint client);
    void CircuitChanged();
    CWilCowData* Data() const;
    // The diagram's layers in hit order, bound to the present data's lists.
    void BindScene() override;
    // The drag of a marker: the drop re-attaches it (Ctrl: a copy) or turns it.
    std::unique_ptr<CAddInDrag> MarkerDrag(CAddIn* marker, CPoint client, bool ctrl);
    void DropMarker(CWilCowData* data, CAddIn* marker, CPoint press, CSize moved, bool ctrl);
    // The drag of a connexion's target end to another unit part (Ctrl: a copy).
    std::unique_ptr<CAddInDrag> ConnexionEndDrag(CAddIn* cx, CPoint client, bool ctrl);
    // The selected annotations (not pictures), which duplication copies.
    std::vector<int> SelectedNotes() const;
    void PlaceLayoutBox();
    void RepaintActivity();

    // The editor's side (IDiagramHost).
    int Margin() const override;
    CPoint Extent() const override;
    void SnapAll() override { SnapAllUnits(); }
    void Duplicate(const std::vector<DiagramHit>& items, CSize offset) override;
    bool Pressable(const DiagramLayer& layer) const override;
    bool CanBand() const override;
    DiagramPress PressOn(const DiagramHit& hit, CPoint client, bool ctrl) override;

    // The selection of the scene's layers, but for the notes and pictures locked in place,
    // by a grid step when snapping.
    bool NudgeSelection(int direction) override;
    CFormPane* NewControlPane(QWidget* frame) override;
    void AddConnexionCommands();
    void AddOptionCommands();
    void CloseWeights();
    // The connexion under a client point that a double click may edit; -1 when none.
    int EditableConnexionAt(CPoint client);

    const CWilCowData* m_pBound = nullptr; // the data the scene's layers show
    bool m_bInitialised = false;
    int m_nHit = -1;                            // the connexion, marker or unit under the last right click
    QPointer<CWilCowUnitPropsDlg> m_pUnitProps; // owned
    CWilCowCxWtDlg* m_pWeights = nullptr;       // the weights' window, a child; null when closed
    CDiagramLayoutBox m_layoutBox;              // the layout's resize handle, at its lower-right corner
    QTimer m_activityTimer;                     // coalesces the run's activity hints
};
