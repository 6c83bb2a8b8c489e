/*
 * Gives a results view its copy menu, its measurement window and the measure cursors that go with
 * it. Commands and buttons meet in the same handlers, and OnMeasure opens or closes the window
 * depending on whether m_pMeasureWindow is set. While it is open, the arrow keys move a cursor and
 * the mouse can drag one; closing it removes them all. LendDisplayToAddIns is called before the
 * cursors are drawn, hit-tested or asked for their rectangles.
 */
#include "views/BaseResults.h"

#include "controls/Clipboard.h"
#include "controls/FileHelpers.h"
#include "modelbase/AppState.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "tooltip/RichToolTip.h"
#include "views/MeasureWindow.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

CBaseResults::CBaseResults(QWidget* parent) : CBaseView(parent)
{
    m_nResultsKind = 1;
    AddCommand(ID_ADD_ANNOTATION, [this] { AddAnnotation(); });
    AddCommand(ID_EDIT_ANNOTATION, [this] { EditAnnotation(); });
    AddCommand(ID_DEL_ANNOTATION, [this] { DeleteAnnotation(); });
    AddCommand(ID_ADD_IMAGE, [this] { AddImage(); });
    AddCommand(ID_DEL_IMAGE, [this] { DeleteImage(); });
    AddCommand(ID_SAVE_IMAGE, [this] { SaveImage(); });
    AddCommand(
        ID_MEASURE, [this] { OnMeasure(); }, [this](CCmdUI* ui) { ui->SetCheck(m_pMeasureWindow ? 1 : 0); });
    AddCommand(ID_COPY_AS_BITMAP, [this] {
        const CRect r = GetCopyRect();
        CopyWindowRectAsBitmap(this, r.left, r.top, r.right, r.bottom);
    });
    AddCommand(ID_COPY_AS_TEXT, [this] { CopyTextToClipboard(this, GetCopyText()); });
}

CBaseResults::~CBaseResults()
{
    m_measureCursors.RemoveAll();
    m_pMeasureWindow.reset();
}

void CBaseResults::OnInitialUpdate()
{
    if (QWidget* measure = GetDlgItem(this, IDC_MEASURE))
        AddToolTip(measure, QStringLiteral("Open the measurement window"));
    // The test of m_pCopyMenu covers the whole block, so a repeated call adds neither a second
    // menu nor a second click connection.
    if (QWidget* copy = GetDlgItem(this, IDC_COPY); copy && !m_pCopyMenu) {
        m_pCopyMenu = new QMenu(this);
        for (const auto& [id, text] :
             {std::pair{ID_COPY_AS_BITMAP, "Copy as Bitmap"}, {ID_COPY_AS_TEXT, "Copy as Text"}}) {
            QAction* action = m_pCopyMenu->addAction(QString::fromLatin1(text));
            SetCommandId(action, id);
            // The id is captured by value because the loop's own variable is gone by the time the
            // action is triggered.
            connect(action, &QAction::triggered, this, [this, id = id] { OnCmdMsg(id, nullptr); });
        }
        if (auto* tool = qobject_cast<QToolButton*>(copy)) {
            tool->setMenu(m_pCopyMenu);
            // This mode opens the menu from the arrow alone, which leaves a click on the face free
            // for copying the picture.
            tool->setPopupMode(QToolButton::MenuButtonPopup);
        } else if (auto* push = qobject_cast<QPushButton*>(copy)) {
            push->setMenu(m_pCopyMenu);
        }
        // The button's face copies the picture.
        if (auto* button = qobject_cast<QAbstractButton*>(copy))
            connect(button, &QAbstractButton::clicked, this, [this] { OnCmdMsg(ID_COPY_AS_BITMAP, nullptr); });
    }
    if (auto* measure = qobject_cast<QAbstractButton*>(GetDlgItem(this, IDC_MEASURE))) {
        measure->setCheckable(true);
        connect(measure, &QAbstractButton::clicked, this, [this] { OnMeasure(); });
    }
}

// ---- Measurement window ----

bool CBaseResults::SaveImageOfArea(const CRect& area)
{
    return SaveWindowImage(this, QStringLiteral("Save Results image"), area.left, area.top, area.right, area.bottom,
                           QStringLiteral("Results")) != 0;
}

void CBaseResults::OnMeasure()
{
    if (m_pMeasureWindow) {
        CloseMeasureWindow();
        return;
    }
    m_pMeasureWindow = CreateMeasureWindow(this);
    m_pMeasureWindow->Refresh();
    m_pMeasureWindow->show();
    CheckMeasureButton(true);
}

void CBaseResults::CloseMeasureWindow()
{
    if (!m_pMeasureWindow)
        return;
    m_pMeasureWindow.reset();
    CheckMeasureButton(false);
    LendDisplayToAddIns();
    // The areas must be invalidated before RemoveAll, since the rectangles come from the cursors
    // themselves.
    for (const auto& cursor : m_measureCursors)
        InvalidateLayoutRect(cursor->GetRect());
    m_measureCursors.RemoveAll();
}

void CBaseResults::CheckMeasureButton(bool on)
{
    // setChecked does not emit clicked, so bringing the button in line with the window does not
    // run OnMeasure again.
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(this, IDC_MEASURE)))
        button->setChecked(on);
}

// ---- Drawing, mouse and keys ----

void CBaseResults::OnDraw(CDC& dc)
{
    CBaseView::OnDraw(dc);
    LendDisplayToAddIns();
    DrawItems(dc, m_measureCursors);
}

bool CBaseResults::PreTranslateKey(int key)
{
    if (!m_pMeasureWindow || (key != Qt::Key_Left && key != Qt::Key_Right))
        return CBaseView::PreTranslateKey(key);
    MoveMeasureCursor(key == Qt::Key_Left ? -1 : 1);
    return true;
}

void CBaseResults::MoveMeasureCursor(int dx)
{
    if (!m_pMeasureWindow)
        return;
    // Without a selection in the measurement window the first cursor moves. With no cursors, index
    // 0 already fails the range check and nothing happens.
    const int index = m_pMeasureWindow->m_bSelection ? m_pMeasureWindow->m_nSelected : 0;
    if (index < 0 || index >= m_measureCursors.GetSize())
        return;
    LendDisplayToAddIns();
    CAddIn* cursor = m_measureCursors.GetAt(index);
    // Repaints both the old and the new place, with a pixel to spare on each side. A cursor
    // spanning 100 to 101 and moved by 1 gives 100 to 102, then 99 to 103.
    CRect changed = cursor->GetRect();
    cursor->Offset(dx, 0);
    changed.UnionRect(changed, cursor->GetRect());
    changed.InflateRect(1, 1);
    InvalidateLayoutRect(changed);
}

void CBaseResults::TrackAddIns(CPoint client, Qt::KeyboardModifiers modifiers)
{
    setFocus(Qt::MouseFocusReason);
    LendDisplayToAddIns();
    // The drag area is 3 wider than the frame on the left and right and unchanged in height: 50 to
    // 450 becomes 47 to 453.
    CRect clip = m_rcFrame;
    clip.InflateRect(3, 0);
    // Measure cursors get the click first; only a click that misses them goes on to the ordinary
    // button handling.
    if (auto drag = BeginItemDrag(m_measureCursors, client, clip, CPoint())) {
        StartDrag(std::move(drag));
        return;
    }
    OnLButtonDown(client, modifiers);
}

void CBaseResults::SetAddInCursor(CPoint client)
{
    LendDisplayToAddIns();
    if (ItemAt(m_measureCursors, client, CPoint()))
        setCursor(Qt::UpArrowCursor);
    else
        SetAddInCursorAt(client);
}

void CBaseResults::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        TrackAddIns(CPoint::From(event->position().toPoint()), event->modifiers());
    else
        CBaseView::mousePressEvent(event);
}

void CBaseResults::mouseMoveEvent(QMouseEvent* event)
{
    // During a drag the moves belong to the base class; otherwise they only choose the mouse
    // cursor's shape.
    if (IsDragging()) {
        CBaseView::mouseMoveEvent(event);
        return;
    }
    SetAddInCursor(CPoint::From(event->position().toPoint()));
}
