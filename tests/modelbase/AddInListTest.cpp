// The add-in records and their list: hit-testing, selection, alignment, copies.
#include "BaseTestSupport.h"

#include "modelbase/AddIn.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace basetest;

namespace {

// A box whose position is its top-left corner.
class CBox : public CAddIn {
public:
    CBox(int px, int py, int w = 20, int h = 10) : m_w(w), m_h(h) { SetPos(px, py); }
    CRect GetRect() const override { return CRect(x, y, x + m_w, y + m_h); }

private:
    int m_w, m_h;
};

class AddInListTest : public BaseTest {
protected:
    // Items 0 and 1 overlap in (15..20, 5..10); item 2 lies apart.
    AddInListTest()
    {
        list.Add(std::make_unique<CBox>(0, 0));
        list.Add(std::make_unique<CBox>(15, 5));
        list.Add(std::make_unique<CBox>(100, 50));
    }
    CAddIn* At(int i) { return list.GetAt(i); }

    CAddInList list;
};

TEST_F(AddInListTest, HitTestFindsTheTopMostOrTheFirstItem)
{
    EXPECT_EQ(list.TopMostAt(CPoint(17, 7)), 1);
    EXPECT_EQ(list.FirstAt(CPoint(17, 7)), 0);
    EXPECT_EQ(list.TopMostAt(CPoint(2, 2)), 0);
    EXPECT_EQ(list.FirstAt(CPoint(100, 50)), 2);
    EXPECT_EQ(list.TopMostAt(CPoint(60, 60)), -1);
    // Right and bottom lie outside.
    EXPECT_EQ(list.TopMostAt(CPoint(120, 55)), -1);
    EXPECT_EQ(list.FirstAt(CPoint(100, 60)), -1);
}

TEST_F(AddInListTest, SelectionRectanglesAndIndices)
{
    EXPECT_EQ(list.GetSelectedRect(), CRect());
    EXPECT_FALSE(list.HasSelection());
    EXPECT_EQ(list.GetBoundingRect(), CRect(0, 0, 120, 60));
    At(0)->selected = 1;
    At(2)->selected = 1;
    EXPECT_EQ(list.GetSelectedRect(), CRect(0, 0, 120, 60));
    EXPECT_EQ(list.GetSelectedIndices(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(CAddInList().GetBoundingRect().IsRectEmpty());
}

TEST_F(AddInListTest, AlignmentTakesTheLeftMostOrTopMostSelectedItem)
{
    // One selected item: nothing moves.
    At(2)->selected = 1;
    list.AlignSelectedTops();
    list.AlignSelectedLefts();
    EXPECT_EQ(At(2)->x, 100);
    EXPECT_EQ(At(2)->y, 50);

    At(1)->selected = 1;
    list.AlignSelectedTops(); // the top of item 1, which lies further left
    EXPECT_EQ(At(1)->y, 5);
    EXPECT_EQ(At(2)->y, 5);
    EXPECT_EQ(At(2)->x, 100);

    // A tie on y: the first in list order gives the left.
    list.AlignSelectedLefts();
    EXPECT_EQ(At(1)->x, 15);
    EXPECT_EQ(At(2)->x, 15);
    EXPECT_EQ(At(0)->y, 0); // not selected
}

TEST(AddIn, CentreCopiesAndEquality)
{
    CBox box(10, 20, 21, 11);
    EXPECT_EQ(box.GetCentre(), CPoint(20, 25));
    box.MoveCentreTo(0, 0);
    EXPECT_EQ(box.GetRect(), CRect(-10, -5, 11, 6));
    box.name = QStringLiteral("n");
    box.selected = 1;
    const CAddIn copy(static_cast<const CAddIn*>(&box));
    EXPECT_TRUE(copy.IsEqual(box));
    EXPECT_EQ(copy.selected, 1);
    CAddIn other(copy);
    other.param = 1;
    EXPECT_FALSE(other.IsEqual(box));
    EXPECT_EQ(CAddIn().tag, -1);
}

} // namespace

// Items taken out (first, middle, last, none, all) and some appended: PutBack gives the
// list back with the same objects in the same order.
TEST(AddInListTakeBack, PutBackRestoresTheObjectsInTheirOrder)
{
    const std::vector<std::vector<int>> takenCases = {{0, 3}, {1, 2}, {4}, {}, {0, 1, 2, 3, 4}};
    for (const auto& which : takenCases) {
        SCOPED_TRACE(which.size());
        CAddInList list;
        std::vector<const CAddIn*> before;
        for (int i = 0; i < 5; ++i) {
            list.Add(std::make_unique<CBox>(10 * i, 0));
            before.push_back(list.GetAt(i));
        }
        CAddInList::Taken taken =
            list.TakeIf([&](const CAddIn& item) { return std::ranges::find(which, item.x / 10) != which.end(); });
        EXPECT_EQ(taken.at, which);
        EXPECT_EQ(list.GetSize(), 5 - int(which.size()));
        list.Add(std::make_unique<CBox>(500, 0));
        list.Add(std::make_unique<CBox>(600, 0));
        const auto changes = list.Changes();
        list.PutBack(2, std::move(taken));
        EXPECT_GT(list.Changes(), changes);
        ASSERT_EQ(list.GetSize(), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(list.GetAt(i), before[size_t(i)]) << i;
    }
}
