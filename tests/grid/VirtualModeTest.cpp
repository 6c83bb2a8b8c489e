// Virtual mode: cells asked for from a callback or the parent, with the order vectors'
// data indices, cache hints around painting, and no requests while the grid is destroyed.
#include "GridTestSupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Drives the grid in virtual mode, where the content of a cell is asked for when it is needed.
// Supply is registered with the address of a Requests as its parameter; it logs the item it
// receives and answers with a text made of the row and column it was given, so a test can tell
// data indices from display positions. VirtualGrid prepares ten rows and four columns with one
// heading row and one heading column. Tests that count requests clear the log just before the call
// they measure, because the setup can ask for cells too.
struct Requests {
    std::vector<GridItem> items;
    bool destroying = false;
    int duringDestruction = 0;
};

BOOL Supply(GridDispInfo* info, LPARAM data)
{
    auto* requests = reinterpret_cast<Requests*>(data);
    if (requests->destroying)
        ++requests->duringDestruction;
    // Logged before the text is filled in, so the log holds what the grid sent; a test below
    // relies on the logged text being empty.
    requests->items.push_back(info->item);
    info->item.text = QStringLiteral("d%1.%2").arg(info->item.row).arg(info->item.col);
    return TRUE;
}

struct VirtualGrid : GridFixture {
    VirtualGrid() : GridFixture(0, 0, 0, 0)
    {
        // The mode is switched on while the grid is still 0 by 0, and the counts are raised
        // afterwards.
        grid->SetVirtualMode(TRUE);
        grid->SetRowCount(10);
        grid->SetColumnCount(4);
        grid->SetFixedRowCount(1);
        grid->SetFixedColumnCount(1);
        // Explicit sizes give 10 * 20 = 200 pixels of rows and 4 * 60 = 240 of columns, which the
        // painting test needs to have all data cells in view.
        for (int row = 0; row < 10; ++row)
            grid->SetRowHeight(row, 20);
        for (int col = 0; col < 4; ++col)
            grid->SetColumnWidth(col, 60);
        grid->ResetScrollBars();
    }
};

} // namespace

TEST(GridVirtual, RequestCarriesTheDefaultsAndTheStateBits)
{
    VirtualGrid g;
    Requests requests;
    g.grid->SetCallbackFunc(&Supply, LPARAM(&requests));
    g.grid->SetFocusCell(3, 2);
    g.grid->SetSelectedRange(3, 2, 3, 2);
    // Setting the focus and the selection may have asked for cells, and the count of 1 below is
    // for GetCell alone.
    requests.items.clear();
    const CSheetCellBase* cell = g.grid->GetCell(3, 2);
    ASSERT_EQ(requests.items.size(), 1u);
    const GridItem& item = requests.items[0];
    EXPECT_EQ(item.row, 3);
    EXPECT_EQ(item.col, 2);
    // All mask bits are set, so the supplier is asked for every field at once.
    EXPECT_EQ(item.mask, 0xFFFFFFFFu);
    EXPECT_EQ(item.state, DWORD(CELL_SELECTED | CELL_FOCUSED));
    const CSheetDefaultCell* def = g.grid->GetDefaultCell(FALSE, FALSE);
    EXPECT_EQ(item.format, def->GetFormat());
    EXPECT_EQ(item.backClr, def->GetBackClr());
    EXPECT_EQ(item.margin, def->GetMargin());
    EXPECT_TRUE(item.text.isEmpty());
    EXPECT_EQ(cell->GetText(), QStringLiteral("d3.2"));

    requests.items.clear();
    // The corner is a heading by its position, so its state and colour are known before the
    // supplier answers.
    g.grid->GetCell(0, 0);
    ASSERT_EQ(requests.items.size(), 1u);
    EXPECT_EQ(requests.items[0].state, DWORD(CELL_FIXED | CELL_FIXEDROW | CELL_FIXEDCOL));
    EXPECT_EQ(requests.items[0].backClr, g.grid->GetDefaultCell(TRUE, TRUE)->GetBackClr());
}

TEST(GridVirtual, WithoutACallbackTheParentIsAsked)
{
    VirtualGrid g;
    g.parent->supplier = [](GridDispInfo& info) { info.item.text = QStringLiteral("from parent"); };
    EXPECT_EQ(g.grid->GetItemText(2, 2), QStringLiteral("from parent"));
}

TEST(GridVirtual, SupplierSeesTheOrderVectorsIndices)
{
    VirtualGrid g;
    Requests requests;
    g.grid->SetCallbackFunc(&Supply, LPARAM(&requests));
    // Sort the data rows 9 down to 1 by a comparator that reverses them.
    g.grid->SetVirtualCompare([](int a, int b) { return a > b; });
    ASSERT_TRUE(g.grid->SortItems(1, TRUE));
    // Entry i is the data row shown at display row i. The heading row 0 takes no part in the sort.
    ASSERT_EQ(g.grid->GetRowOrder(), std::vector<int>({0, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    requests.items.clear();
    EXPECT_EQ(g.grid->GetItemText(1, 2), QStringLiteral("d9.2"));
    // Display row 1 has already become data row 9 when the supplier is called, so a supplier needs
    // no knowledge of the sort.
    EXPECT_EQ(requests.items.back().row, 9);
    // Drawing and selection keep using the display row.
    g.grid->SetSelectedRange(1, 2, 1, 2);
    EXPECT_TRUE(g.grid->IsCellSelected(1, 2));
    EXPECT_FALSE(g.grid->IsCellSelected(9, 2));
}

TEST(GridVirtual, DescendingVirtualSortKeepsEqualRowsInOrder)
{
    VirtualGrid g;
    // Rows 1-4 sort below rows 5-9: descending puts 5-9 first, each group as it was.
    g.grid->SetVirtualCompare([](int a, int b) { return a < 5 && b >= 5; });
    ASSERT_TRUE(g.grid->SortItems(1, FALSE));
    // Rows of one group compare as equal. Reversing an ascending result would give 9, 8, 7, 6, 5
    // first, so a descending sort has to swap the comparison and keep it stable.
    EXPECT_EQ(g.grid->GetRowOrder(), std::vector<int>({0, 5, 6, 7, 8, 9, 1, 2, 3, 4}));
}

TEST(GridVirtual, TwoCellsFetchedInTurnAreOneObject)
{
    VirtualGrid g;
    Requests requests;
    g.grid->SetCallbackFunc(&Supply, LPARAM(&requests));
    CSheetCellBase* first = g.grid->GetCell(1, 1);
    CSheetCellBase* second = g.grid->GetCell(2, 2);
    // Both calls return the same object, refilled by the second. Whatever is needed from the first
    // cell must be copied before the next fetch.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetText(), QStringLiteral("d2.2"));
}

TEST(GridVirtual, EmptySupplierDrawsAsAnEmptyDefaultCell)
{
    VirtualGrid g;
    g.grid->SetSelectedRange(2, 2, 2, 2);
    // Neither a callback nor a parent supplier is set. The selected state still shows, because it
    // comes from the grid and not from the supplier.
    const CSheetCellBase* cell = g.grid->GetCell(2, 2);
    EXPECT_TRUE(cell->GetText().isEmpty());
    EXPECT_TRUE(cell->IsSelected());
    EXPECT_EQ(cell->GetDefaultCell(), g.grid->GetDefaultCell(FALSE, FALSE));
}

TEST(GridVirtual, PaintingSendsCacheHintsAroundTheVisibleRange)
{
    VirtualGrid g;
    g.Show();
    // Showing the grid may already have painted it and sent hints.
    g.parent->hints.clear();
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    g.grid->OnDraw(&painter);
    ASSERT_EQ(g.parent->hints.size(), 2u);
    // The hint leaves the headings out: rows 1 to 9 and columns 1 to 3. A default block follows it
    // as the second hint.
    EXPECT_EQ(g.parent->hints[0], CCellBlock(1, 1, 9, 3));
    EXPECT_EQ(g.parent->hints[1], CCellBlock());
}

TEST(GridVirtual, NoRequestWhileTheGridIsDestroyed)
{
    // Declared outside the inner scope so that it can still be read after the grid is gone.
    Requests requests;
    {
        VirtualGrid g;
        g.grid->SetCallbackFunc(&Supply, LPARAM(&requests));
        g.grid->SetFocusCell(2, 2);
        g.grid->SetSelectedRange(1, 1, 5, 3);
        // Raised as the last statement of the scope, so requests made by the destructor are the
        // ones counted.
        requests.destroying = true;
    }
    EXPECT_EQ(requests.duringDestruction, 0);
}

// Selecting every cell of a large virtual grid asks for no cell it does not show: the
// selection is the grid's own, not the supplier's.
TEST(GridVirtual, SelectAllAsksOnlyForShownCells)
{
    VirtualGrid g;
    g.grid->SetRowCount(20000);
    for (int row = 10; row < 20000; ++row)
        g.grid->SetRowHeight(row, 20);
    g.grid->ResetScrollBars();
    Requests requests;
    g.grid->SetCallbackFunc(&Supply, LPARAM(&requests));
    g.grid->OnEditSelectAll();
    // 19999 data rows by 3 data columns make 59997 cells; the heading row and column are not
    // selected.
    EXPECT_EQ(g.grid->GetSelectedCount(), 19999 * 3);
    EXPECT_EQ(g.grid->GetSelectedCellRange(), CCellBlock(1, 1, 19999, 3));
    EXPECT_TRUE(g.grid->IsCellSelected(19999, 3));
    // The limit is loose: far above what a view of this size shows, far below the 59997 cells
    // selected.
    EXPECT_LT(requests.items.size(), 1000u);
    requests.items.clear();
    g.grid->ResetSelectedRange();
    EXPECT_EQ(g.grid->GetSelectedCount(), 0);
    EXPECT_FALSE(g.grid->IsCellSelected(19999, 3));
    EXPECT_LT(requests.items.size(), 1000u);
}
