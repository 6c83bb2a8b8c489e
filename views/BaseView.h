// The base of every model's setup and results view: a widget that reaches the model
// data through its document and receives commands and private messages. It handles the
// annotations and images users place on a view: it routes clicks, double clicks, mouse
// moves and keys to them, runs the annotation, image and tutorial commands, aligns and
// locks them, keeps the scroll position for hit-testing and copies or saves its picture.
//
// A setup view works on the data's m_addIns (annotations) and m_addInsExtra (images), a
// results view on m_annotations and m_images. Coordinates: "client" points are what the
// user sees in the widget; add-ins lie in layout coordinates, client plus the scroll
// position.
#pragma once

#include "modelbase/DocumentBase.h"
#include "platform/BackingImage.h"
#include "platform/Commands.h"
#include "platform/Menu.h"
#include "platform/Messages.h"

#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>

class CAddIn;
class CAddInDrag;
class CAddInList;
class CAxonettaData;

// The armed click of the annotation and image commands, shared by all views; the next
// left click on a view executes it and puts it back to none. The setup views of a circuit
// diagram arm a pick of their own editor instead (views/DiagramSetup.h).
enum AddInClick : int {
    CLICK_NONE = 0,
    CLICK_ADD_ANNOTATION = 1,
    CLICK_DELETE_ANNOTATION = 2,
    CLICK_EDIT_ANNOTATION = 3,
    CLICK_ADD_IMAGE = 4,
    CLICK_DELETE_IMAGE = 5,
    CLICK_SAVE_IMAGE = 6,
};
extern int AddInClickMode;

// The hint of a document update after all annotations or images were deleted.
constexpr int HINT_ADDINS_DELETED = 23;
// The hint that asks the results view to clear its results: a change (the HH clamp mode)
// has made them meaningless.
constexpr int HINT_CLEAR_RESULTS = 24;

class CBaseView : public QWidget, public CCmdTarget, public CMessageTarget, public IDocumentView {
    Q_OBJECT
public:
    enum { IDD = 312, IDC_PLACEHOLDER = 1278 };
    // The "Annotation", "Images" and "Tutorial" menus.
    enum Command : UINT {
        ID_ANNOTATION_ADD = 32799,
        ID_ANNOTATION_EDIT = 32800,
        ID_ANNOTATION_DELETE = 32797,
        ID_ANNOTATION_DELETE_ALL = 32798,
        ID_ANNOTATION_ALIGN_VERT = 33216,
        ID_ANNOTATION_ALIGN_HORZ = 33219,
        ID_ANNOTATION_LOCK = 32897,
        ID_IMAGE_ADD = 32892,
        ID_IMAGE_DELETE = 32893,
        ID_IMAGE_DELETE_ALL = 32895,
        ID_IMAGE_SAVE = 33331,
        ID_IMAGE_ALIGN_VERT = 33218,
        ID_IMAGE_ALIGN_HORZ = 33220,
        ID_IMAGE_LOCK = 32899,
        ID_TUTORIAL_OPEN = 33178,
        ID_TUTORIAL_SET_URL = 33179,
    };

    explicit CBaseView(QWidget* parent = nullptr);
    ~CBaseView() override;

    CDocumentBase* GetDocument() const { return m_pDocument; }
    // The view shows the document from now on and joins its views (null: none).
    void SetDocument(CDocumentBase* doc);
    CAxonettaData* GetData() const;

    // The first update after creation (the framework's initial-update message).
    virtual void OnInitialUpdate() {}
    // An update of all views with a hint (1 after a file was read): repaints.
    void OnUpdate(int hint) override;

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Whether a control of the view takes the Edit commands as a text field.
    virtual bool IsEditableControl(int /*id*/) const { return false; }
    // Copies the view's picture to the clipboard.
    virtual void CopyViewImage();
    virtual void ClearResults() {}
    // "Reset Window Layout": the view puts the panes it owns back in their first places.
    virtual void ResetPaneLayout() {}
    // Where add-ins may be dragged, in layout coordinates: the client rectangle, or the
    // scrolled extent when that is larger.
    virtual CRect GetLayoutRect() const;
    // Where a new annotation or image may be placed; the client rectangle here.
    virtual CRect GetAddRect() const;
    // Whether a drag that the view's mouse events run is under way.
    bool IsDragging() const { return m_pDrag != nullptr; }

    // The results view's lists or the setup view's.
    CAddInList* AnnotationList() const;
    CAddInList* ImageList() const;
    bool IsResultsView() const { return m_nResultsKind != 0; }

    // Records the client size, writes it into the data's layout extent and makes it the
    // scrolled extent.
    void UpdateClientSize();
    // The layout rectangle as the user sees it, clipped to the client rectangle.
    CRect GetVisibleLayoutRect() const;
    // Moves a child window, keeping its size, onto the top-left corner of control 1278.
    void MoveToPlaceholder(QWidget* window);
    // The puzzle password check before the tutorial link changes: false when wrong or
    // cancelled; without a password, offers to set one and allows.
    bool WarnNoPuzzlePassword();

    // The setup views' context menu at a client point; no items unless the point lies
    // where something may be added.
    MenuItem BuildAddInMenu(CPoint client);
    // A menu tree shown at a global point, its entries routed to the view's commands;
    // with `wait`, the chosen entry's command has run when this returns.
    void ShowPopupMenu(const MenuItem& menu, const QPoint& global, bool wait = false);

    // The add-in actions, at the click point.
    bool AddAnnotation();
    bool EditAnnotation();
    bool DeleteAnnotation();
    bool AddImage();
    void SaveImage();
    bool DeleteImage();
    // Deletes the item of the list under the last click; false when there is none.
    bool DeleteItemAtClick(CAddInList* list);
    // Runs the armed click at a client point; false when none was armed.
    bool ExecuteArmedClick(CPoint client);
    // Runs an add-in click (AddInClick) at a client point.
    void RunAddInClick(int mode, CPoint client);

    // The scroll position and the extent scrolled over (layout pixels).
    CPoint GetScrollPosition() const { return m_ptScroll; }
    void SetScrollSizes(CSize total);
    void ScrollToPosition(CPoint position);

    CPoint m_ptClick; // the last armed click or context-menu point, client coordinates

protected:
    // Draws the view's picture: the background, then its images and annotations.
    virtual void OnDraw(CDC& dc);
    void DrawAddIns(CDC& dc);

    // The left button went down at a client point (after any results-view handling).
    void OnLButtonDown(CPoint client, Qt::KeyboardModifiers modifiers);
    // The cursor for a client point; the derived views ask first.
    void SetAddInCursorAt(CPoint client);
    // A key went down: true when the view used it.
    virtual bool PreTranslateKey(int key);
    // An annotation or image command arms its click (AddInClick), here for the next left
    // click on any view.
    virtual void ArmAddInClick(int mode);

    // A drag of add-ins that the view's mouse events run until the button goes up.
    void StartDrag(std::unique_ptr<CAddInDrag> drag);
    // Escape or the right button: the drag ends and nothing moves.
    void CancelDrag();
    // The drag ends at a client point and is applied.
    void DropDrag(CPoint pt);
    // A dotted rectangle (client coordinates) follows the mouse from the press, kept
    // wholly within bounds; the drop hands drop the movement, Escape or the right button
    // a movement of nothing. drop returns what it changed (client coordinates, empty when
    // nothing), which is repainted.
    void StartMoveRectDrag(CPoint press, const CRect& start, const CRect& bounds, std::function<CRect(CSize)> drop);

    // Repaints a rectangle in layout coordinates.
    void InvalidateLayoutRect(const CRect& rect);
    void SetDocumentModified();

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    CBackingImage m_backing;
    std::int32_t m_nResultsKind = 0; // 0 setup, 1 results
    int m_nClientWidth = 0;
    int m_nClientHeight = 0;

private:
    void AddCommands();
    // A press on an unlocked annotation or image starts moving it (or the selection).
    void StartAddInMove(CAddIn* item, CPoint client, bool ctrl);
    // Moves or copies by `moved`; a movement under two pixels selects the item. Returns
    // what changed in client coordinates, empty when nothing moved.
    CRect DropAddIns(CAddIn* item, CSize moved, bool ctrl);
    void SelectInBand(const CRect& band);
    CAddIn* AnnotationAt(CPoint client) const;
    CAddIn* ImageAt(CPoint client) const;
    void DeleteAll(bool annotations);
    void Align(bool annotations, bool lefts);
    void ToggleLock(bool annotations);
    void RepaintSetupAndResults();
    void OnOpenTutorial();
    void OnSetTutorialUrl();

    CDocumentBase* m_pDocument = nullptr; // not owned
    std::unique_ptr<CAddInDrag> m_pDrag;
    bool m_bRightCancelled = false; // the right button just cancelled a drag: no context menu
    CPoint m_ptScroll;
    CSize m_sizeTotal;
};

// The view in the main area that holds the model's parameters.
class CBaseSetup : public CBaseView {
    Q_OBJECT
public:
    enum Command : UINT {
        ID_ADD_ANNOTATION = 347,
        ID_EDIT_ANNOTATION = 349,
        ID_DEL_ANNOTATION = 351,
        ID_ADD_IMAGE = 361,
        ID_DEL_IMAGE = 363,
        ID_SAVE_IMAGE = 33328,
        ID_SAVE_SETUP_IMAGE = 33133,
        ID_COPY_SETUP_IMAGE = 32917,
        // Each model's own view configuration and puzzle.
        ID_CONFIGURE_VIEW = 32855,
        ID_SET_PUZZLE = 32823,
    };
    explicit CBaseSetup(QWidget* parent = nullptr);
    // The context menu at a client point: the add-in entries here.
    virtual MenuItem BuildContextMenu(CPoint client) { return BuildAddInMenu(client); }

protected:
    // "Configure view" is offered while the configuration is not locked and no run is
    // going on or paused.
    void OnUpdateConfigureView(CCmdUI* pCmdUI);
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// Views are made by class name, as the table of models names them, so that the shell
// needs no model header. A model's view registers itself with IMPLEMENT_VIEW(CClass) in
// its .cpp file.
using ViewFactory = CBaseView* (*)();
void RegisterViewClass(const char* name, ViewFactory factory);
// Null for a name no view registered.
CBaseView* CreateViewByName(const char* name);

struct CViewRegistrar {
    CViewRegistrar(const char* name, ViewFactory factory) { RegisterViewClass(name, factory); }
};

#define IMPLEMENT_VIEW(cls)                                                                                            \
    static const CViewRegistrar s_viewRegistrar##cls(#cls, []() -> CBaseView* { return new cls; });
