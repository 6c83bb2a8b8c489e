/*
 * Edits table cells in place with one line edit laid over the cell. A click on an editable column
 * opens it through EditCell, the event filter watches its keys and focus, and EndEdit stores the
 * text, drops the editor and tells the parent. m_nEditRow is -1 or more while an edit is known,
 * and a negative row marks that none is running. Up and Down store the text and carry the same
 * editor to another row without a message; the parent hears only of the cell where the edit ends.
 */
#include "controls/EditListCtrl.h"

#include "controls/OneValueDlgs.h"

#include "platform/Controls.h"
#include "platform/Messages.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

CEditListCtrl::CEditListCtrl(QWidget* parent) : QTableWidget(parent)
{
    // Qt's own cell editors stay off, since EditCell supplies the editor.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->hide();
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (IsEditable(m_editableColumns, column))
            EditCell(row, column);
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CEditListCtrl::OnHeaderClicked);
}

bool CEditListCtrl::IsEditable(const std::vector<int>& columns, int column) const
{
    return std::find(columns.begin(), columns.end(), column) != columns.end();
}

void CEditListCtrl::EditCell(int row, int column)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    if (!m_editor) {
        // A child of the viewport, because visualRect gives viewport coordinates.
        m_editor = NewControl<QLineEdit>(viewport(), IDC_EDITOR);
        m_editor->setFrame(false);
        m_editor->installEventFilter(this);
    }
    m_nEditRow = row;
    m_nEditColumn = column;
    const QRect cell = visualRect(model()->index(row, column));
    m_editor->setGeometry(cell.left() + 1, cell.top() + 1, columnWidth(column) - 1, cell.height() - 1);
    m_editor->setFont(font());
    const QTableWidgetItem* it = item(row, column);
    m_editor->setText(it ? it->text() : QString());
    m_editor->show();
    m_editor->setFocus();
    m_editor->selectAll();
}

void CEditListCtrl::StoreEditorText()
{
    if (!m_editor || m_nEditRow < 0)
        return;
    // A cell that was never filled has no item; the table owns the one made here.
    QTableWidgetItem* it = item(m_nEditRow, m_nEditColumn);
    if (!it)
        setItem(m_nEditRow, m_nEditColumn, it = new QTableWidgetItem);
    it->setText(m_editor->text());
}

bool CEditListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // Also covers events that reach this filter for other objects while no editor exists.
    if (watched != m_editor)
        return QTableWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && rowCount() > 1) {
            StoreEditorText();
            // Up is a step of rowCount() - 1 modulo the row count, which avoids a negative row:
            // with 5 rows, row 0 goes to (0 + 4) % 5 = 4 and row 4 going down wraps to 0.
            const int step = key == Qt::Key_Down ? 1 : rowCount() - 1;
            EditCell((m_nEditRow + step) % rowCount(), m_nEditColumn);
            return true;
        }
        // Escape ends the edit just as Enter does, with the text stored.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            setFocus();
            EndEdit(); // leaving the editor ends the edit, whatever the platform's focus does
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        EndEdit();
    }
    return false;
}

void CEditListCtrl::EndEdit()
{
    // Enter can bring two calls, one from the focus leaving and one direct; the second stops here,
    // so the parent gets one message.
    if (!m_editor || m_nEditRow < 0)
        return;
    StoreEditorText();
    // Filled while the editor and the row are still valid, as both are reset below.
    LVEditEndInfo info{
        this, IDC_EDITOR, LVN_ENDLABELEDIT, m_nEditRow, m_nEditColumn, m_editor->text(), int(m_editor->text().size())};
    // Reset before hide(), which can take the focus away and so call EndEdit again.
    m_nEditRow = -1;
    m_editor->hide();
    // Deleted later because this may run inside the editor's own event.
    m_editor->deleteLater();
    m_editor = nullptr;
    clearSelection();
    setCurrentIndex(QModelIndex());
    // Has to be sent, not posted: info is a local and its address is good only during the call.
    SendMessage(parentWidget(), WM_EDITLIST_CELL_EDITED, WPARAM(GetDlgCtrlID(this)), LPARAM(&info));
}

void CEditListCtrl::OnHeaderClicked(int column)
{
    if (!IsEditable(m_editableHeaders, column))
        return;
    QTableWidgetItem* header = horizontalHeaderItem(column);
    CSingleEdit dlg(this);
    dlg.m_strCaption = QStringLiteral("Column header");
    dlg.m_strText = header ? header->text().left(255) : QString();
    if (dlg.DoModal() != IDOK)
        return;
    // A missing header item is made only after OK, so cancelling leaves the table as it was.
    if (!header)
        setHorizontalHeaderItem(column, header = new QTableWidgetItem);
    header->setText(dlg.m_strText.left(255));
}
