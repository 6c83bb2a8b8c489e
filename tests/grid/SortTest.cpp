// Sorting by a column, from the owner and by a heading click.
#include "GridTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Returns the column's texts from top to bottom, without the heading rows, which sorting must
// leave in place.
QStringList Column(CSheetCtrl* grid, int col)
{
    QStringList texts;
    for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row)
        texts << grid->GetItemText(row, col);
    return texts;
}

// Puts text i in row i + 1 and marks that row with its old index in the heading column and a
// height of 20 + i, so a test can tell where each row went.
struct SortGrid : GridFixture {
    explicit SortGrid(const QStringList& texts) : GridFixture(int(texts.size()) + 1, 3, 1, 1)
    {
        for (int i = 0; i < texts.size(); ++i) {
            grid->SetItemText(i + 1, 0, QString::number(i));
            grid->SetItemText(i + 1, 1, texts[i]);
            grid->SetRowHeight(i + 1, 20 + i);
        }
        Show();
    }
};

} // namespace

TEST(GridSort, HeadingClicksSortAscendingThenDescending)
{
    SortGrid g({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")});
    g.grid->SetHeaderSort(TRUE);
    // The middle of heading column 1, well away from the border lines, where a press would resize
    // instead of sort.
    Click(g.Viewport(), QPoint(90, 10));
    EXPECT_EQ(Column(g.grid, 1), QStringList({"a", "b", "c"}));
    EXPECT_EQ(g.grid->GetSortColumn(), 1);
    EXPECT_TRUE(g.grid->GetSortAscending());
    // A second click on the column that is already sorted turns the order round.
    Click(g.Viewport(), QPoint(90, 10));
    EXPECT_EQ(Column(g.grid, 1), QStringList({"c", "b", "a"}));
    EXPECT_FALSE(g.grid->GetSortAscending());
}

TEST(GridSort, RowsMoveWholeWithTheirHeightsAndHeadingColumn)
{
    SortGrid g({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")});
    g.grid->SortItems(1, TRUE);
    // "a" was row 2 with height 21 and heading "1".
    EXPECT_EQ(g.grid->GetItemText(1, 0), QStringLiteral("1"));
    EXPECT_EQ(g.grid->GetRowHeight(1), 21);
    // "c" was already last, so row 3 keeps heading "2" and height 22.
    EXPECT_EQ(g.grid->GetItemText(3, 0), QStringLiteral("2"));
    EXPECT_EQ(g.grid->GetRowHeight(3), 22);
}

TEST(GridSort, TextComparesByCodeUnit)
{
    SortGrid g({QStringLiteral("a"), QStringLiteral("9"), QStringLiteral("Z"), QStringLiteral("10"), QStringLiteral(""),
                QStringLiteral("ab")});
    g.grid->SortItems(1, TRUE);
    // The empty text comes first, then digits, capitals and small letters. "10" precedes "9"
    // because '1' is less than '9', and "a" precedes the longer "ab".
    EXPECT_EQ(Column(g.grid, 1), QStringList({"", "10", "9", "Z", "a", "ab"}));
}

TEST(GridSort, OneDataRowIsLeftAlone)
{
    SortGrid g({QStringLiteral("x")});
    // One data row leaves nothing to exchange, and the call reports that with FALSE.
    EXPECT_FALSE(g.grid->SortItems(CSheetCtrl::SortTextItems, 1, TRUE, 0, 1, -1));
    // Column 5 does not exist in a grid of three columns.
    EXPECT_FALSE(g.grid->SortItems(CSheetCtrl::SortTextItems, 5, TRUE, 0, 0, -1));
}

TEST(GridSort, SortingClearsSelectionAndFocus)
{
    SortGrid g({QStringLiteral("b"), QStringLiteral("a")});
    g.grid->SetFocusCell(1, 1);
    g.grid->SetSelectedRange(1, 1, 2, 2);
    g.grid->SortItems(1, FALSE);
    // Sorting drops the focus and the selection, in the grid as well as in the state of the cells.
    EXPECT_EQ(g.grid->GetFocusCell(), CCellID());
    EXPECT_EQ(g.grid->GetSelectedCount(), 0);
    EXPECT_FALSE(g.grid->GetCell(1, 1)->IsSelected());
    EXPECT_FALSE(g.grid->GetCell(2, 1)->IsSelected());
}

TEST(GridSort, OwnersCompareFunctionIsUsed)
{
    SortGrid g({QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("100")});
    // The first two arguments carry cell pointers, and the sign of the result gives the order.
    // Comparing as text would put "100" before "9".
    g.grid->SetCompareFunction([](LPARAM a, LPARAM b, LPARAM) {
        const double x = reinterpret_cast<CSheetCellBase*>(a)->GetText().toDouble();
        const double y = reinterpret_cast<CSheetCellBase*>(b)->GetText().toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    });
    g.grid->SortItems(1, TRUE);
    EXPECT_EQ(Column(g.grid, 1), QStringList({"9", "10", "100"}));
}

TEST(GridSort, ManyEqualKeysSortWithoutHarm)
{
    QStringList texts;
    for (int i = 0; i < 2000; ++i)
        texts << QString::number(i % 3);
    SortGrid g(texts);
    g.grid->SortItems(1, TRUE);
    const QStringList sorted = Column(g.grid, 1);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    // The multiples of 3 from 0 to 1998 are 667 numbers, so the count shows that no "0" row was
    // lost or doubled.
    EXPECT_EQ(sorted.count(QStringLiteral("0")), 667);
}
