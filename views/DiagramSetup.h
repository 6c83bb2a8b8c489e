// The setup view of a model that draws its circuit as a diagram: the scene, its editor and
// the grid (views/DiagramEditor.h), the view's side of the editor (scroll bars, repaints,
// the layout's size kept in the data), the left press handed to the editor's dispatch
// with its drag run by the view's mouse events, the arrow keys' nudge, the editor's
// armed picks (the annotation and image commands' among them), the docked control pane,
// and the model's Configure and Puzzle dialogs.
#pragma once

#include "views/BaseView.h"
#include "views/DiagramEditor.h"

#include <QPointer>
#include <functional>
#include <memory>

class CFlagsDialog;
class CFormPane;
class CFormScrollBars;

class CDiagramSetup : public CBaseSetup, protected IDiagramHost {
public:
    // The update hint after the layout's size changed.
    static constexpr int kLayoutSizeHint = 13;
    // View > "Circuit area": the layout grown by one step each way asked, or reset.
    enum LayoutAreaCommand : UINT {
        ID_LAYOUT_HV = 34615,
        ID_LAYOUT_H = 34616,
        ID_LAYOUT_V = 34617,
        ID_LAYOUT_RESET = 34618,
    };
    static MenuItem LayoutAreaPopup();

    // growStep: the steps in which the layout grows to hold the circuit.
    explicit CDiagramSetup(int growStep, QWidget* parent = nullptr);

    // The layout less its margin on every side.
    CRect GetLayoutRect() const override;

    // Arms a pick of the editor (a layer's index, none for Place); an armed pick or a drag
    // under way is given up first.
    void ArmPick(DiagramMode mode, int layer, std::function<void(const DiagramPick&)> done,
                 std::function<void()> cancelled = {});
    // The next left click picks the top-most item of the list's layer under it: its index
    // to `picked`; a miss, Escape or the right button picks none (and calls nothing).
    void PickItem(const CAddInList& list, std::function<void(int)> picked);
    // The next left press goes to `place` (layout point, Ctrl held); Escape or the right
    // button gives it up.
    void PlaceAtNextClick(std::function<void(CPoint, bool)> place);
    // Whether a pick is armed.
    bool IsPicking() const { return m_editor.Mode() != DiagramMode::Move; }
    // The layout made larger by one step each way asked; reset to hold the circuit and
    // fill the client.
    void GrowLayout(bool wider, bool higher);
    void ResetLayoutArea();
    // The scroll bars over the layout's size, shown where it runs past the view.
    void UpdateScrollBars();
    // The grid lines drawn across each axis at the last paint.
    int GridLinesX() const { return m_grid.linesX; }
    int GridLinesY() const { return m_grid.linesY; }

protected:
    CPoint ToLayout(CPoint client) const { return m_editor.ToLayout(client); }
    // The scene's layers bound to the present data's lists.
    virtual void BindScene() = 0;
    // A left press with data and no drag under way goes to PressDiagram: a click armed on
    // another view, else the editor's dispatch and the drag it starts.
    void mousePressEvent(QMouseEvent* event) override;
    virtual void PressDiagram(CPoint client, bool ctrl);
    // The editor's keys, then the arrows (direction 1 up, 2 down, 3 left, 4 right) nudge
    // the selection while KeysEdit(); a nudge that moved something marks the document.
    bool PreTranslateKey(int key) override;
    virtual bool KeysEdit() const { return true; }
    virtual bool NudgeSelection(int direction) = 0;

    // The "Experimental Control" pane, made by the model with the frame as its parent at
    // the first initial update and docked on the frame's left; a view taken out of the
    // frame takes its pane out, and "Reset Window Layout" docks it again at its first size.
    virtual CFormPane* NewControlPane(QWidget* frame) = 0;
    void CreateControlPane();
    void RemoveControlPane();
    void PlaceControlPane();
    void hideEvent(QHideEvent* event) override;

    // Configure view and the puzzle (behind its password) as the commands `options.configure`
    // and `options.puzzle`: the model's dialog of flags, made on the data; on Configure's OK
    // `accepted` runs, then the tooltips and the picture follow.
    using FlagsDialogMaker = std::function<std::unique_ptr<CFlagsDialog>()>;
    struct FlagsCommands {
        UINT configure = 0;
        UINT puzzle = 0;
        FlagsDialogMaker configureDialog;
        FlagsDialogMaker puzzleDialog;
        std::function<void(CCmdUI*)> configureUpdate;
        std::function<void()> accepted;
    };
    void AddFlagsCommands(FlagsCommands options);
    // The annotation and image commands arm a pick of the editor.
    void ArmAddInClick(int mode) override;

    // The editor's side (IDiagramHost).
    CPoint ScrollPos() const override { return GetScrollPosition(); }
    CRect ClientBounds() const override;
    void Repaint(const CRect& layout) override;
    CSize LayoutSize() const override;
    void SetLayoutSize(CSize size) override;
    void MarkModified() override { SetDocumentModified(); }
    void ShowModeCursor(Qt::CursorShape shape) override;

    DiagramGrid m_grid; // its lines counted at the last paint, for snapping
    CDiagramScene m_scene;
    CDiagramEditor m_editor;
    int m_nGrowStep;
    QPointer<CFormPane> m_pControlPane; // owned; the frame docks it
    CFormScrollBars* m_pScrollBars;     // a child of the view
};
