// In-place editing started by typing, by clicking the focus cell and by F2, its ending
// keys and the parent's veto; and the title tip over clipped text.
#include "GridTestSupport.h"

#include "grid/CellEdit.h"
#include "grid/CellTip.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Starts each test with cell (2, 2) focused and alone selected, holding "r2c2". The window is made
// active first, as the key events and the editor need the keyboard focus.
struct EditGrid : GridFixture {
    EditGrid() : GridFixture(10, 6, 1, 1)
    {
        FillText();
        Show();
        grid->SetFocusCell(2, 2);
        grid->SetSelectedRange(2, 2, 2, 2);
    }
    // The open editor; one that has ended is hidden until it is deleted.
    CCellEdit* Editor() const
    {
        // Several editors can exist at once for a moment, when one has ended and the next has
        // opened, so the visible one is picked.
        for (CCellEdit* edit : grid->viewport()->findChildren<CCellEdit*>())
            if (edit->isVisible())
                return edit;
        return nullptr;
    }
    // Lets posted characters arrive, then returns the open editor.
    CCellEdit* SettledEditor() const
    {
        QCoreApplication::processEvents();
        return Editor();
    }
    // A point inside the cell, from columns of 60 and rows of 20 pixels: (2, 2) gives (140, 50).
    // It holds only while the grid is not scrolled.
    QPoint CellPoint(int row, int col) const { return QPoint(col * 60 + 20, row * 20 + 10); }
};

} // namespace

TEST(GridEdit, TypingALetterReplacesTheText)
{
    EditGrid g;
    QTest::keyClick(g.grid, Qt::Key_Q);
    CCellEdit* edit = g.SettledEditor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("q"));
    QTest::keyClicks(edit, QStringLiteral("rs"));
    QTest::keyClick(edit, Qt::Key_Return);
    // The ended edit reaches the grid through the event loop, so the events must run before the
    // cell is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(g.grid->GetItemText(2, 2), QStringLiteral("qrs"));
    EXPECT_FALSE(g.grid->GetCell(2, 2)->IsEditing());
    EXPECT_TRUE(g.grid->GetCell(2, 2)->IsModified());
}

TEST(GridEdit, PunctuationThatSharesAKeyCodeIsTypedToo)
{
    EditGrid g;
    // The character '(' has the code 0x28, which is also the Windows key code of the Down arrow.
    // Coming in as a character, it must be typed and not taken for the arrow.
    g.grid->OnChar('(', Qt::NoModifier);
    CCellEdit* edit = g.SettledEditor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("("));
}

TEST(GridEdit, BackspaceDeletesTheLastCharacter)
{
    EditGrid g;
    // Unlike a letter, Backspace keeps the old text and takes only its last character off, so
    // "r2c2" becomes "r2c".
    QTest::keyClick(g.grid, Qt::Key_Backspace);
    CCellEdit* edit = g.SettledEditor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("r2c"));
}

TEST(GridEdit, ClickingTheFocusCellPutsTheCaretAtTheEnd)
{
    EditGrid g;
    // The cell already has the focus, so this click opens the editor instead of just moving the
    // focus there.
    Click(g.Viewport(), g.CellPoint(2, 2));
    CCellEdit* edit = g.SettledEditor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("r2c2"));
    EXPECT_EQ(edit->cursorPosition(), 4);
    EXPECT_FALSE(edit->hasSelectedText());
}

TEST(GridEdit, CtrlClickOnTheFocusCellDoesNotEdit)
{
    EditGrid g;
    Click(g.Viewport(), g.CellPoint(2, 2), Qt::ControlModifier);
    EXPECT_EQ(g.SettledEditor(), nullptr);
}

TEST(GridEdit, EscapeRestoresTheText)
{
    EditGrid g;
    QTest::keyClick(g.grid, Qt::Key_X);
    CCellEdit* edit = g.SettledEditor();
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.grid->GetItemText(2, 2), QStringLiteral("r2c2"));
    // Escape drops the edit before the parent is asked, so no end notification is sent.
    EXPECT_EQ(g.parent->Count(LVN_ENDLABELEDITW), 0);
    EXPECT_EQ(g.SettledEditor(), nullptr);
}

TEST(GridEdit, EscapeOnTheGridStartsNoEdit)
{
    EditGrid g;
    QTest::keyClick(g.grid, Qt::Key_Escape);
    EXPECT_EQ(g.SettledEditor(), nullptr);
}

TEST(GridEdit, ParentVetoes)
{
    EditGrid g;
    g.parent->answers[LVN_BEGINLABELEDITW] = -1;
    QTest::keyClick(g.grid, Qt::Key_Q);
    EXPECT_EQ(g.SettledEditor(), nullptr);

    // The first veto is lifted so that the editor opens and only the veto at the end is tried.
    g.parent->answers[LVN_BEGINLABELEDITW] = 0;
    g.parent->answers[LVN_ENDLABELEDITW] = -1;
    QTest::keyClick(g.grid, Qt::Key_Q);
    CCellEdit* edit = g.SettledEditor();
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.grid->GetItemText(2, 2), QStringLiteral("r2c2"));
    // The parent was asked exactly once, and the refusal kept the old text.
    EXPECT_EQ(g.parent->Count(LVN_ENDLABELEDITW), 1);
}

TEST(GridEdit, ReadOnlyCellsAndLockedGridsDoNotEdit)
{
    EditGrid g;
    g.grid->SetItemState(2, 2, g.grid->GetItemState(2, 2) | CELL_READONLY);
    QTest::keyClick(g.grid, Qt::Key_Q);
    EXPECT_EQ(g.SettledEditor(), nullptr);
    // The read-only bit is cleared again, so the second half tests the grid's lock alone.
    g.grid->SetItemState(2, 2, g.grid->GetItemState(2, 2) & ~CELL_READONLY);
    g.grid->SetEditable(FALSE);
    QTest::keyClick(g.grid, Qt::Key_Q);
    EXPECT_EQ(g.SettledEditor(), nullptr);
}

TEST(GridEdit, ArrowEndsATypedEditAndMovesOn)
{
    EditGrid g;
    QTest::keyClick(g.grid, Qt::Key_Z);
    CCellEdit* edit = g.SettledEditor();
    ASSERT_NE(edit, nullptr);
    // In an edit begun by typing, an arrow ends the edit and moves the focus; in one begun by a
    // click it moves the caret, as the next test shows.
    QTest::keyClick(edit, Qt::Key_Left);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.grid->GetItemText(2, 2), QStringLiteral("z"));
    EXPECT_EQ(g.grid->GetFocusCell(), CCellID(2, 1));
    // The edit goes on in the cell reached, with its text selected.
    CCellEdit* next = g.SettledEditor();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetColumn(), 1);
    EXPECT_EQ(next->selectedText(), QStringLiteral("r2c1"));
}

TEST(GridEdit, ArrowMovesTheCaretInAClickedEditUnlessCtrlIsHeld)
{
    EditGrid g;
    Click(g.Viewport(), g.CellPoint(2, 2));
    CCellEdit* edit = g.SettledEditor();
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Left);
    EXPECT_EQ(edit->cursorPosition(), 3);
    EXPECT_EQ(g.Editor(), edit);
    QTest::keyClick(edit, Qt::Key_Left, Qt::ControlModifier);
    // The editor is read before the events run, while it still exists. The mask keeps the low 25
    // bits, enough for Qt::Key_Left (0x01000012), and leaves out whatever lies above them.
    EXPECT_EQ(edit->GetExitChar() & 0x01FFFFFFu, UINT(Qt::Key_Left));
    QCoreApplication::processEvents();
    EXPECT_EQ(g.grid->GetFocusCell(), CCellID(2, 1));
}

TEST(GridEdit, TabEndsTheEditAndContinuesInTheNextCell)
{
    EditGrid g;
    g.grid->OnKeyDown(Qt::Key_F2, Qt::NoModifier);
    CCellEdit* edit = g.SettledEditor();
    ASSERT_NE(edit, nullptr);
    // F2 opens the editor with the caret behind the four characters of "r2c2", like a click.
    EXPECT_EQ(edit->cursorPosition(), 4);
    QTest::keyClick(edit, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.grid->GetFocusCell(), CCellID(2, 3));
    ASSERT_NE(g.SettledEditor(), nullptr);
    EXPECT_EQ(g.SettledEditor()->GetColumn(), 3);
}

TEST(GridEdit, EditorWidensWhileTypingButNotPastTheGrid)
{
    EditGrid g;
    QTest::keyClick(g.grid, Qt::Key_W);
    CCellEdit* edit = g.SettledEditor();
    ASSERT_NE(edit, nullptr);
    const int start = edit->width();
    // Forty wide letters need far more than the room left in a client area of 400 pixels, so the
    // widening must run into its limit.
    QTest::keyClicks(edit, QString(40, QLatin1Char('w')));
    EXPECT_GT(edit->width(), start);
    EXPECT_LE(edit->geometry().right(), g.grid->GetClientRect().right);
}

TEST(GridTitleTip, ClippedTextShowsTheTipAndWholeTextShowsNone)
{
    EditGrid g;
    g.grid->SetItemText(3, 3, QStringLiteral("A text far too long for a sixty pixel cell"));
    Hover(g.Viewport(), g.CellPoint(3, 3));
    CCellTip* tip = g.grid->GetTitleTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    // The tip puts a space on either side of the cell's text.
    EXPECT_EQ(tip->GetShownText(), QStringLiteral(" A text far too long for a sixty pixel cell "));
    // The short text "r4c3" fits its cell, so moving there hides the tip.
    Hover(g.Viewport(), g.CellPoint(4, 3));
    EXPECT_FALSE(tip->isVisible());
    Hover(g.Viewport(), g.CellPoint(3, 3));
    ASSERT_TRUE(tip->isVisible());
    // The key goes to the grid while the mouse stays over the clipped cell: the tip must go, and
    // the focus moves down from (2, 2).
    QTest::keyClick(g.grid, Qt::Key_Down);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(g.grid->GetFocusCell(), CCellID(3, 2));
}
