// In-place editing of list cells and headers.
#include "controls/EditListCtrl.h"

#include "controls/OneValueDlgs.h"

#include "platform/Controls.h"
#include "platform/Messages.h"
#include "platform/ScriptedUi.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Drives the in-place editor of a list with mouse and key events and checks what ends up in the
// cells and what the parent is told. A click on a cell in an editable column opens a line edit
// over it, Up and Down store the text and move on, and Enter stores it and closes the edit. The
// parent here records each WM_EDITLIST_CELL_EDITED it receives, so a test can look at the
// notification afterwards. Header names are changed through a dialog instead, which a ScriptedUi
// answers.
class ListParent : public QWidget, public CMessageTarget {
public:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_EDITLIST_CELL_EDITED) {
            const auto* info = reinterpret_cast<const LVEditEndInfo*>(lParam);
            ids << int(wParam);
            // The struct is copied because lParam is only a pointer to the sender's data, which
            // need not live beyond this call.
            ends.push_back(*info);
        }
        return 0;
    }
    QList<int> ids;
    std::vector<LVEditEndInfo> ends;
};

class EditListTest : public ::testing::Test {
protected:
    // Each test starts with three rows, n0 to n2 and v0 to v2, where only column 1 can be edited
    // and only header 0 renamed.
    void SetUp() override
    {
        list = new CEditListCtrl(&parent);
        SetDlgCtrlID(list, 77);
        list->setRowCount(3);
        list->setColumnCount(2);
        list->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
        for (int r = 0; r < 3; ++r) {
            list->setItem(r, 0, new QTableWidgetItem(QStringLiteral("n%1").arg(r)));
            list->setItem(r, 1, new QTableWidgetItem(QStringLiteral("v%1").arg(r)));
        }
        list->m_editableColumns = {1};
        list->m_editableHeaders = {0};
        parent.resize(300, 200);
        list->resize(300, 200);
        parent.show();
        QApplication::setActiveWindow(&parent);
    }
    void ClickCell(int row, int column)
    {
        // visualRect gives viewport coordinates, so the events below go to the viewport and not to
        // the list itself.
        const QPoint p = list->visualRect(list->model()->index(row, column)).center();
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The button that changed is the left one in both events, but on release it is no
            // longer held, so the set of held buttons is empty.
            QMouseEvent e(t, QPointF(p), QPointF(list->viewport()->mapToGlobal(p)), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &e);
        }
    }
    void Key(QWidget* w, int key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    ListParent parent;
    CEditListCtrl* list;
};

TEST_F(EditListTest, ClickOpensEditorOnlyInEditableColumns)
{
    ClickCell(1, 0);
    EXPECT_EQ(list->Editor(), nullptr);
    ClickCell(1, 1);
    ASSERT_NE(list->Editor(), nullptr);
    EXPECT_EQ(list->Editor()->text(), QStringLiteral("v1"));
    EXPECT_EQ(GetDlgCtrlID(list->Editor()), 58027);
    EXPECT_EQ(list->Editor()->width(), list->columnWidth(1) - 1);
}

TEST_F(EditListTest, DownAndUpWrapAndStoreTheText)
{
    // Row 2 is the last of three, so Down wraps to row 0 and Up from there wraps back to row 2.
    ClickCell(2, 1);
    QLineEdit* editor = list->Editor();
    editor->setText(QStringLiteral("last"));
    Key(editor, Qt::Key_Down);
    EXPECT_EQ(list->item(2, 1)->text(), QStringLiteral("last"));
    EXPECT_EQ(list->m_nEditRow, 0);
    EXPECT_EQ(list->Editor()->text(), QStringLiteral("v0"));
    // The editor is fetched again after the move, since the earlier pointer need not be the one
    // now open.
    Key(list->Editor(), Qt::Key_Up);
    EXPECT_EQ(list->m_nEditRow, 2);
    EXPECT_EQ(list->Editor()->text(), QStringLiteral("last"));
}

TEST_F(EditListTest, OneRowListDoesNotMove)
{
    list->setRowCount(1);
    ClickCell(0, 1);
    // With a single row the wrap would lead back to row 0, so the edit stays where it is.
    Key(list->Editor(), Qt::Key_Down);
    EXPECT_EQ(list->m_nEditRow, 0);
}

TEST_F(EditListTest, EnterEndsTheEditAndTellsTheParent)
{
    ClickCell(1, 1);
    list->Editor()->setText(QStringLiteral("42"));
    Key(list->Editor(), Qt::Key_Return);
    EXPECT_EQ(list->item(1, 1)->text(), QStringLiteral("42"));
    ASSERT_EQ(parent.ends.size(), 1u);
    // The message carries the list's own id, 77, in wParam, while idFrom in the struct is the
    // editor's id, 58027.
    EXPECT_EQ(parent.ids, QList<int>{77});
    const LVEditEndInfo& info = parent.ends[0];
    EXPECT_EQ(info.hwndFrom, list);
    EXPECT_EQ(info.idFrom, 58027);
    EXPECT_EQ(info.code, LVN_ENDLABELEDIT);
    EXPECT_EQ(info.iItem, 1);
    EXPECT_EQ(info.iSubItem, 1);
    EXPECT_EQ(info.text, QStringLiteral("42"));
    // cchTextMax holds the length of the entered text, 2 for "42".
    EXPECT_EQ(info.cchTextMax, 2);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(list->m_nEditRow, -1);
}

TEST_F(EditListTest, HeaderRenamedThroughSingleEdit)
{
    ScriptedUi ui;
    // The script runs when the dialog comes up. Its click on OK settles the outcome, so the
    // IDCANCEL returned afterwards does not undo the new name.
    ui.ScriptDialog([](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Column header"));
        EXPECT_EQ(d.GetDlgItemText(CSingleEdit::IDC_TEXT), QStringLiteral("Name"));
        d.SetDlgItemText(CSingleEdit::IDC_TEXT, QStringLiteral("Neuron"));
        d.ClickButton(IDOK);
        return IDCANCEL;
    });
    emit list->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("Neuron"));
    emit list->horizontalHeader()->sectionClicked(1); // not renamable
    // The count stays at 1 because section 1 is not in m_editableHeaders and brings up no second
    // dialog.
    EXPECT_EQ(ui.dialogsShown.size(), 1);
}

} // namespace
