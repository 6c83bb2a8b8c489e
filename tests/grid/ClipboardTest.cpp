// Text exchange: copying, cutting and pasting through the clipboard, and drag and drop
// of text, rows and columns.
#include "GridTestSupport.h"

#include <QClipboard>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

QString CopiedText(CSheetCtrl* grid)
{
    const std::unique_ptr<QMimeData> data = grid->CopyTextFromGrid();
    return data ? QString::fromUtf8(data->data(QStringLiteral("text/plain"))) : QStringLiteral("<none>");
}

// The caller keeps ownership. PasteTextToGrid gets a plain pointer and leaves the data usable, so
// one object can serve several pastes in a test.
std::unique_ptr<QMimeData> TextData(const QString& text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

// Each cell's text names its own row and column, headings included, so an expected string shows at
// once which cells were copied or left alone.
struct TextGrid : GridFixture {
    TextGrid(int rows = 6, int cols = 5) : GridFixture(rows, cols, 1, 1) { FillText(); }
};

} // namespace

TEST(GridClipboard, CopySkipsHiddenColumnsAndJoinsRowsWithCrLf)
{
    TextGrid g;
    // A width of 0 is how a column is hidden; a height of 0 does the same for a row.
    g.grid->SetColumnWidth(2, 0);
    g.grid->SetSelectedRange(1, 1, 2, 3);
    EXPECT_EQ(CopiedText(g.grid), QStringLiteral("r1c1\tr1c3\r\nr2c1\tr2c3"));
}

TEST(GridClipboard, CopySkipsHiddenRows)
{
    TextGrid g;
    g.grid->SetRowHeight(2, 0);
    g.grid->SetSelectedRange(1, 1, 3, 2);
    EXPECT_EQ(CopiedText(g.grid), QStringLiteral("r1c1\tr1c2\r\nr3c1\tr3c2"));
}

TEST(GridClipboard, HiddenLastColumnLeavesItsSeparator)
{
    TextGrid g;
    g.grid->SetColumnWidth(3, 0);
    g.grid->SetSelectedRange(1, 2, 1, 3);
    // The tab after a shown field depends on the range's last column, not on the last visible one.
    // Column 3 ends the range but is hidden, so the tab after column 2 stays with nothing behind
    // it.
    EXPECT_EQ(CopiedText(g.grid), QStringLiteral("r1c2\t"));
}

TEST(GridClipboard, HolesInTheSelectionGiveEmptyFields)
{
    TextGrid g;
    // The bit is added to the present state so that the cell's other flags survive. Selecting two
    // single cells this way leaves gaps in the block around them.
    g.grid->SetItemState(1, 1, g.grid->GetItemState(1, 1) | CELL_SELECTED);
    g.grid->SetItemState(2, 3, g.grid->GetItemState(2, 3) | CELL_SELECTED);
    // The block spans rows 1 to 2 and columns 1 to 3. The first row is its text and two empty
    // fields, the second two empty fields and then its text, so the columns stay aligned.
    EXPECT_EQ(CopiedText(g.grid), QStringLiteral("r1c1\t\t\r\n\t\tr2c3"));
}

TEST(GridClipboard, NothingSelectedCopiesNothing)
{
    TextGrid g;
    EXPECT_EQ(g.grid->CopyTextFromGrid(), nullptr);
}

TEST(GridClipboard, CopyCommandPutsTheTextOnTheClipboardAndItOutlivesTheGrid)
{
    // The grid lives on the heap so that it can be destroyed before the clipboard is read; the
    // copied text must not depend on it.
    auto g = std::make_unique<TextGrid>();
    g->grid->SetSelectedRange(4, 4, 4, 4);
    CCmdUI ui(CSheetCtrl::IDC_EDIT_COPY);
    // With a CCmdUI the call asks whether the command is available; with null, as below, it
    // carries the command out.
    g->grid->OnCmdMsg(CSheetCtrl::IDC_EDIT_COPY, &ui);
    EXPECT_TRUE(ui.m_bEnabled);
    g->grid->OnCmdMsg(CSheetCtrl::IDC_EDIT_COPY, nullptr);
    g.reset();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("r4c4"));
}

TEST(GridClipboard, PasteSplitsAtTabsAndCommasAndTrims)
{
    TextGrid g;
    // A comma and a tab both end a field, and the spaces around each value are dropped. The two
    // lines of two fields fill (2, 1) to (3, 2).
    const auto data = TextData(QStringLiteral(" 1 ,2\r\n3\t 4 "));
    ASSERT_TRUE(g.grid->PasteTextToGrid(2, 1, data.get()));
    EXPECT_EQ(g.grid->GetItemText(2, 1), QStringLiteral("1"));
    EXPECT_EQ(g.grid->GetItemText(2, 2), QStringLiteral("2"));
    EXPECT_EQ(g.grid->GetItemText(3, 1), QStringLiteral("3"));
    EXPECT_EQ(g.grid->GetItemText(3, 2), QStringLiteral("4"));
    // The line had only two fields, so the cell to the right of them keeps its text.
    EXPECT_EQ(g.grid->GetItemText(2, 3), QStringLiteral("r2c3"));
}

TEST(GridClipboard, PasteCommandSelectsWhatItPasted)
{
    TextGrid g;
    // A bare line feed ends a row just as CR LF does.
    QApplication::clipboard()->setText(QStringLiteral("1,2\n3\t4"));
    // The paste command has no target of its own and starts at the focus cell, so a block of two
    // by two ends at (3, 2).
    g.grid->SetFocusCell(2, 1);
    g.grid->OnEditPaste();
    EXPECT_EQ(g.grid->GetItemText(3, 2), QStringLiteral("4"));
    EXPECT_EQ(g.grid->GetSelectedCellRange(), CCellBlock(2, 1, 3, 2));
}

TEST(GridClipboard, PasteDropsWhatFallsOutsideTheGrid)
{
    // With one heading row and column, only rows 2 to 3 and columns 1 to 2 lie at or beyond the
    // target cell. So c, d, f and g find no place; the grid does not grow, and the paste still
    // succeeds.
    TextGrid g(4, 3);
    const auto data = TextData(QStringLiteral("a\tb\tc\td\n e\n f\n g"));
    ASSERT_TRUE(g.grid->PasteTextToGrid(2, 1, data.get()));
    EXPECT_EQ(g.grid->GetItemText(2, 1), QStringLiteral("a"));
    EXPECT_EQ(g.grid->GetItemText(2, 2), QStringLiteral("b"));
    EXPECT_EQ(g.grid->GetItemText(3, 1), QStringLiteral("e"));
    EXPECT_EQ(g.grid->GetColumnCount(), 3);
    EXPECT_EQ(g.grid->GetRowCount(), 4);
}

TEST(GridClipboard, PasteSkipsHiddenRowsAndColumns)
{
    TextGrid g;
    g.grid->SetRowHeight(3, 0);
    g.grid->SetColumnWidth(2, 0);
    // Hidden rows and columns use up no data. From (2, 1) the second field passes over column 2
    // into column 3, and the second line passes over row 3 into row 4.
    const auto data = TextData(QStringLiteral("a\tb\nc\td"));
    ASSERT_TRUE(g.grid->PasteTextToGrid(2, 1, data.get()));
    EXPECT_EQ(g.grid->GetItemText(2, 1), QStringLiteral("a"));
    EXPECT_EQ(g.grid->GetItemText(2, 3), QStringLiteral("b"));
    EXPECT_EQ(g.grid->GetItemText(3, 1), QStringLiteral("r3c1"));
    EXPECT_EQ(g.grid->GetItemText(4, 1), QStringLiteral("c"));
    EXPECT_EQ(g.grid->GetItemText(4, 3), QStringLiteral("d"));
    EXPECT_EQ(g.grid->GetItemText(2, 2), QStringLiteral("r2c2"));
}

TEST(GridClipboard, TextEndingInALineEndDoesNotEmptyTheCellBelow)
{
    TextGrid g;
    // The closing line end must not count as the start of another, empty line, which would blank
    // the cell at (3, 1).
    const auto data = TextData(QStringLiteral("x\ty\r\n"));
    ASSERT_TRUE(g.grid->PasteTextToGrid(2, 1, data.get()));
    EXPECT_EQ(g.grid->GetItemText(2, 2), QStringLiteral("y"));
    EXPECT_EQ(g.grid->GetItemText(3, 1), QStringLiteral("r3c1"));
}

TEST(GridClipboard, PasteRefusesReadOnlyTargetsAndLockedGrids)
{
    TextGrid g;
    const auto data = TextData(QStringLiteral("new"));
    g.grid->SetItemState(2, 2, g.grid->GetItemState(2, 2) | CELL_READONLY);
    EXPECT_FALSE(g.grid->PasteTextToGrid(2, 2, data.get()));
    EXPECT_EQ(g.grid->GetItemText(2, 2), QStringLiteral("r2c2"));
    // Row 6 is one past the last of the six rows, 0 to 5, so the start cell does not exist and the
    // paste is refused.
    EXPECT_FALSE(g.grid->PasteTextToGrid(6, 1, data.get()));
    g.grid->SetEditable(FALSE);
    // This cell is not read-only, so the refusal here comes from the grid's own lock.
    EXPECT_FALSE(g.grid->PasteTextToGrid(1, 1, data.get()));
    EXPECT_EQ(g.grid->GetItemText(1, 1), QStringLiteral("r1c1"));
}

TEST(GridClipboard, ParentCanVetoEachPastedCell)
{
    TextGrid g;
    // The parent returns this number when the notification arrives, and -1 refuses the new text.
    g.parent->answers[LVN_ENDLABELEDITW] = -1;
    const auto data = TextData(QStringLiteral("x"));
    // The veto concerns the single cell, so the paste as a whole still reports success although
    // nothing was changed.
    ASSERT_TRUE(g.grid->PasteTextToGrid(2, 2, data.get()));
    EXPECT_EQ(g.grid->GetItemText(2, 2), QStringLiteral("r2c2"));
    // The end answer goes back to 0, so that only the veto at the beginning can keep the old text
    // this time.
    g.parent->answers[LVN_ENDLABELEDITW] = 0;
    g.parent->answers[LVN_BEGINLABELEDITW] = -1;
    ASSERT_TRUE(g.grid->PasteTextToGrid(2, 2, data.get()));
    EXPECT_EQ(g.grid->GetItemText(2, 2), QStringLiteral("r2c2"));
}

TEST(GridClipboard, CutEmptiesTheSelectionAfterCopying)
{
    TextGrid g;
    g.grid->SetSelectedRange(1, 1, 1, 2);
    g.grid->OnEditCut();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("r1c1\tr1c2"));
    EXPECT_TRUE(g.grid->GetItemText(1, 1).isEmpty());
    EXPECT_TRUE(g.grid->GetItemText(1, 2).isEmpty());
    // Cutting empties the texts but leaves both cells selected.
    EXPECT_EQ(g.grid->GetSelectedCount(), 2);
}

namespace {

// A grid whose drags land in another grid at a point, instead of running Qt's drag loop.
class DragSourceGrid : public CSheetCtrl {
public:
    using CSheetCtrl::CSheetCtrl;
    // Must be set before a drag starts, since DoDragDrop uses it without a test for null. The
    // source does not own it.
    CSheetCtrl* target = nullptr;
    // A point in the target grid's client coordinates, not the source's.
    CPoint dropAt;
    Qt::KeyboardModifiers keys;

protected:
    // Plays the target's part of a drag in the order Qt would: enter, over, then drop, which is
    // tried only if the move over the cell was accepted. The action returned tells the source
    // whether to empty its cells, so a refused drop must give IgnoreAction. The data dies on
    // return, after the target has read it.
    Qt::DropAction DoDragDrop(std::unique_ptr<QMimeData> data) override
    {
        target->OnDragEnter(data.get(), keys, dropAt);
        const Qt::DropAction effect = target->OnDragOver(data.get(), keys, dropAt);
        if (effect == Qt::IgnoreAction || !target->OnDrop(data.get(), effect, dropAt))
            return Qt::IgnoreAction;
        return effect;
    }
};

// The parent is declared first because members are built in that order and both grids take its
// address. As their Qt parent it also deletes them, so there is no delete here.
struct DragPair {
    GridParent parent;
    DragSourceGrid* source = new DragSourceGrid(4, 4, 1, 1, &parent);
    CSheetCtrl* target = new CSheetCtrl(4, 4, 1, 1, &parent);
    DragPair()
    {
        // The cast gives both list entries one type, which the braced list needs to be deduced.
        for (CSheetCtrl* grid : {static_cast<CSheetCtrl*>(source), target}) {
            grid->resize(300, 200);
            grid->EnableDragAndDrop(TRUE);
            // With row mode off a drop pastes the cells' text. The row tests further down leave
            // the mode as it is, and there a drop is taken as moving a row.
            grid->SetDragRowMode(FALSE);
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 4; ++col)
                    grid->SetItemText(row, col, QStringLiteral("%1%2").arg(row).arg(col));
        }
        parent.resize(620, 220);
        target->move(310, 0);
        parent.show();
        source->target = target;
        source->SetSelectedRange(1, 1, 1, 2);
        source->SetFocusCell(1, 1);
    }
    // Presses on a selected cell and moves: the press may become a drag.
    void Drag(Qt::KeyboardModifiers keys, CPoint at)
    {
        // Both must be stored before the mouse moves, because the move itself runs DoDragDrop to
        // its end and reads them.
        source->keys = keys;
        source->dropAt = at;
        CRect rect;
        // Cell (1, 2) belongs to the selection made in the constructor; pressing on a selected
        // cell is what allows a drag instead of a new selection.
        source->GetCellRect(1, 2, &rect);
        source->OnLButtonDown(Qt::NoModifier, CPoint(rect.left + 5, rect.top + 5));
        source->OnMouseMove(Qt::LeftButton, CPoint(rect.left + 9, rect.top + 5));
    }
};

} // namespace

TEST(GridDragDrop, MoveEmptiesTheSourceAndCopyKeepsIt)
{
    DragPair pair;
    CRect rect;
    ASSERT_TRUE(pair.target->GetCellRect(2, 1, &rect));
    // With Ctrl held the action is a copy, so the two cells land at (2, 1) and (2, 2) and the
    // source keeps its text.
    pair.Drag(Qt::ControlModifier, CPoint(rect.left + 3, rect.top + 3));
    EXPECT_EQ(pair.target->GetItemText(2, 1), QStringLiteral("11"));
    EXPECT_EQ(pair.target->GetItemText(2, 2), QStringLiteral("12"));
    EXPECT_EQ(pair.source->GetItemText(1, 1), QStringLiteral("11"));

    ASSERT_TRUE(pair.target->GetCellRect(3, 1, &rect));
    // The range is selected anew so that the second drag, now a move, carries the same two cells.
    pair.source->SetSelectedRange(1, 1, 1, 2);
    pair.Drag(Qt::NoModifier, CPoint(rect.left + 3, rect.top + 3));
    EXPECT_EQ(pair.target->GetItemText(3, 1), QStringLiteral("11"));
    EXPECT_TRUE(pair.source->GetItemText(1, 1).isEmpty());
    EXPECT_TRUE(pair.source->GetItemText(1, 2).isEmpty());
}

TEST(GridDragDrop, ReadOnlyTargetRefusesTheDrop)
{
    DragPair pair;
    pair.target->SetItemState(2, 1, pair.target->GetItemState(2, 1) | CELL_READONLY);
    CRect rect;
    ASSERT_TRUE(pair.target->GetCellRect(2, 1, &rect));
    pair.Drag(Qt::NoModifier, CPoint(rect.left + 3, rect.top + 3));
    EXPECT_EQ(pair.target->GetItemText(2, 1), QStringLiteral("21"));
    // A move was asked for, but the refused drop comes back as IgnoreAction, so the source must
    // not be emptied.
    EXPECT_EQ(pair.source->GetItemText(1, 1), QStringLiteral("11"));
}

TEST(GridDragDrop, DragOverHighlightsOneCellAtATime)
{
    DragPair pair;
    const auto data = TextData(QStringLiteral("x"));
    CRect a, b;
    pair.target->GetCellRect(1, 1, &a);
    pair.target->GetCellRect(2, 2, &b);
    pair.target->OnDragEnter(data.get(), Qt::NoModifier, CPoint(a.left + 2, a.top + 2));
    EXPECT_TRUE(pair.target->GetCell(1, 1)->IsDropHighlighted());
    // Moving on to another cell has to take the mark off the one before; leaving the grid takes
    // off the last.
    EXPECT_EQ(pair.target->OnDragOver(data.get(), Qt::ControlModifier, CPoint(b.left + 2, b.top + 2)), Qt::CopyAction);
    EXPECT_FALSE(pair.target->GetCell(1, 1)->IsDropHighlighted());
    EXPECT_TRUE(pair.target->GetCell(2, 2)->IsDropHighlighted());
    pair.target->OnDragLeave();
    EXPECT_FALSE(pair.target->GetCell(2, 2)->IsDropHighlighted());
}

TEST(GridDragDrop, DroppedRowEndsDirectlyBelowTheDropRow)
{
    struct Case {
        int dragged;
        int dropOn;
        std::vector<int> order;
    };
    // Row 2 dropped on row 5 lets 3, 4 and 5 close up and comes after them. Row 6 dropped on row 3
    // comes right after 3 and pushes 4 and 5 down. Both directions are tried because removing the
    // dragged row shifts the drop place only when it lay above.
    for (const Case& c : {Case{2, 5, {0, 1, 3, 4, 5, 2, 6, 7}}, Case{6, 3, {0, 1, 2, 3, 6, 4, 5, 7}}}) {
        GridFixture f(0, 0, 0, 0);
        // Virtual mode is needed because rows with stored cells refuse such a move, as the next
        // test shows. It is set while the grid is still empty, before the rows and columns are
        // given.
        f.grid->SetVirtualMode(TRUE);
        f.grid->SetRowCount(8);
        f.grid->SetColumnCount(3);
        f.grid->SetFixedRowCount(1);
        f.grid->SetFixedColumnCount(1);
        f.grid->EnableDragAndDrop(TRUE);
        for (int row = 0; row < 8; ++row)
            f.grid->SetRowHeight(row, 20);
        for (int col = 0; col < 3; ++col)
            f.grid->SetColumnWidth(col, 60);
        f.grid->ResetScrollBars();
        const auto data = TextData(QStringLiteral("row"));
        // With 60-pixel columns and 20-pixel rows, x = 70 is in column 1 and y = 45 in row 2. The
        // click makes this the row that the drop moves.
        f.grid->OnLButtonDown(Qt::NoModifier, CPoint(70, c.dragged * 20 + 5));
        f.grid->OnLButtonUp(CPoint(70, c.dragged * 20 + 5));
        const CPoint drop(70, c.dropOn * 20 + 5);
        f.grid->OnDragEnter(data.get(), Qt::NoModifier, drop);
        ASSERT_NE(f.grid->OnDragOver(data.get(), Qt::NoModifier, drop), Qt::IgnoreAction);
        ASSERT_TRUE(f.grid->OnDrop(data.get(), Qt::MoveAction, drop));
        EXPECT_EQ(f.grid->GetRowOrder(), c.order) << c.dragged << " onto " << c.dropOn;
    }
}

TEST(GridDragDrop, StoredCellsRefuseARowMove)
{
    TextGrid g;
    g.grid->EnableDragAndDrop(TRUE);
    const auto data = TextData(QStringLiteral("row"));
    g.grid->OnLButtonDown(Qt::NoModifier, CPoint(70, 2 * 20 + 5));
    g.grid->OnLButtonUp(CPoint(70, 2 * 20 + 5));
    // At 20 pixels a row, y = 65 lies in row 3, so this is a real drop place and the refusal comes
    // from the stored cells.
    g.grid->OnDragEnter(data.get(), Qt::NoModifier, CPoint(70, 65));
    g.grid->OnDragOver(data.get(), Qt::NoModifier, CPoint(70, 65));
    EXPECT_FALSE(g.grid->OnDrop(data.get(), Qt::MoveAction, CPoint(70, 65)));
    EXPECT_EQ(g.grid->GetItemText(2, 1), QStringLiteral("r2c1"));
}
