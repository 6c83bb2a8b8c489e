// The base of every model's results view, in the Results pane: the application's idle
// handler runs its step; its annotations and images are the data's m_annotations and
// m_images. It opens and closes the measurement window with the measurement cursors
// that go with it, and offers the "Copy" menu button (bitmap or text) of control 1172.
#pragma once

#include "views/BaseView.h"
#include "views/ViewItem.h"

#include <QStringList>
#include <memory>
#include <vector>

class CMeasureWindow;
class QMenu;

class CBaseResults : public CBaseView {
    Q_OBJECT
public:
    enum { IDC_MEASURE = 1006, IDC_COPY = 1172 };
    enum ResultsCommand : UINT {
        // The context menu's annotation and image commands.
        ID_ADD_ANNOTATION = 348,
        ID_EDIT_ANNOTATION = 350,
        ID_DEL_ANNOTATION = 352,
        ID_ADD_IMAGE = 362,
        ID_DEL_IMAGE = 364,
        ID_SAVE_IMAGE = 33330,
        ID_MEASURE = 33129,
        // The copy button's menu.
        ID_COPY_AS_BITMAP = 32912,
        ID_COPY_AS_TEXT = 32913,
    };

    explicit CBaseResults(QWidget* parent = nullptr);
    ~CBaseResults() override;

    void OnInitialUpdate() override;

    // What the measurement window shows and what the copy button copies.
    virtual QStringList GetMeasureHeadings() { return {}; }
    virtual std::vector<QStringList> GetMeasurements() { return {}; }
    virtual CRect GetCopyRect() { return CRect(0, 0, 10, 10); }
    virtual QString GetCopyText() { return {}; }
    // Closes the measurement window and removes its cursors.
    virtual void CloseMeasureWindow();

    // Opens the measurement window, or closes the open one.
    void OnMeasure();
    // Moves the measurement cursor the window designates by dx pixels and repaints it.
    void MoveMeasureCursor(int dx);
    CMeasureWindow* MeasureWindow() const { return m_pMeasureWindow.get(); }
    QMenu* CopyMenu() const { return m_pCopyMenu; }
    // The area of the view as a PNG file the user names; the dialog says it holds the
    // results. True when saved.
    bool SaveImageOfArea(const CRect& area);

    // The trace area of the derived view, set by its layout.
    CRect m_rcFrame;
    // The cursors shown while the measurement window is open: red first, blue second.
    CAddInList m_measureCursors;

    // Lends the view's own drawing state to the cursors it shows before they are drawn,
    // picked or moved (the scope's cursors span its frame).
    virtual void LendDisplayToAddIns() {}

protected:
    void OnDraw(CDC& dc) override;
    bool PreTranslateKey(int key) override;
    // The left button went down on the derived view: the measurement cursors first.
    void TrackAddIns(CPoint client, Qt::KeyboardModifiers modifiers);
    // The cursor over the view: the up arrow over a measurement cursor.
    void SetAddInCursor(CPoint client);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void CheckMeasureButton(bool on);

    std::unique_ptr<CMeasureWindow> m_pMeasureWindow;
    QMenu* m_pCopyMenu = nullptr; // a child of the view; null without control 1172
};
