// The add-in list on a view: hit-testing, selection, nudging, alignment, the drags run
// by the view's mouse events, and the modal loops fed with posted input.
#include "BaseTestSupport.h"

#include "modelbase/AddIn.h"
#include "platform/Gdi.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWidget>

using namespace basetest;

namespace {

// A box whose position is its top-left corner; placed with the click at its centre.
class CBox : public CAddIn {
public:
    CBox(int px, int py, int w = 20, int h = 10) : m_w(w), m_h(h) { SetPos(px, py); }
    CRect GetRect() const override { return CRect(x, y, x + m_w, y + m_h); }
    void GetMargins(int& top, int& bottom, int& left, int& right) const override
    {
        top = bottom = m_h / 2;
        left = right = m_w / 2;
    }

private:
    int m_w, m_h;
};

// Records what it was asked to repaint.
class RecordingView : public QWidget {
public:
    RecordingView()
    {
        resize(300, 200);
        show();
        Painted();
    }
    QRect Painted()
    {
        QApplication::processEvents();
        const QRect r = m_painted;
        m_painted = QRect();
        return r;
    }

protected:
    void paintEvent(QPaintEvent* e) override { m_painted |= e->rect(); }

private:
    QRect m_painted;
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

    void Post(QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QCoreApplication::postEvent(&view,
                                    new QMouseEvent(type, QPointF(p), QPointF(view.mapToGlobal(p)),
                                                    type == QEvent::MouseMove ? Qt::NoButton : button, held, mods));
    }
    void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        Post(QEvent::MouseButtonPress, p, b, m);
    }
    void Move(QPoint p) { Post(QEvent::MouseMove, p); }
    void Release(QPoint p) { Post(QEvent::MouseButtonRelease, p); }
    void Escape()
    {
        QCoreApplication::postEvent(&view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }

    CAddInList list;
    RecordingView view;
};

TEST_F(AddInListTest, HitTestFindsTheTopMostItem)
{
    int index = 99;
    EXPECT_EQ(list.HitTest(index, 17, 7, 0, 0), At(1));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list.HitTest(index, 2, 2, 0, 0), At(0));
    EXPECT_EQ(index, 0);
    // The scroll offset turns the client point into a layout point.
    EXPECT_EQ(list.HitTest(index, 0, 0, 100, 50), At(2));
    index = 99;
    EXPECT_EQ(list.HitTest(index, 60, 60, 0, 0), nullptr);
    EXPECT_EQ(index, 99);
    // Right and bottom lie outside.
    EXPECT_EQ(list.HitTest(index, 120, 55, 0, 0), nullptr);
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

TEST_F(AddInListTest, DeselectDeleteAndNudgeRepaintWhatChanged)
{
    EXPECT_FALSE(list.DeselectAll(&view, 0, 0));
    At(1)->selected = 1;
    EXPECT_TRUE(list.DeselectAll(&view, 10, 0));
    EXPECT_EQ(view.Painted(), QRect(5, 5, 20, 10));
    EXPECT_FALSE(list.HasSelection());

    EXPECT_FALSE(list.NudgeSelected(&view, 4, 1, 0, 0));
    At(0)->selected = 1;
    At(2)->selected = 1;
    const struct {
        int direction;
        int dx, dy;
    } nudges[] = {{1, 0, -3}, {2, 0, 3}, {3, -3, 0}, {4, 3, 0}};
    for (const auto& n : nudges) {
        const int x0 = At(2)->x;
        const int y0 = At(2)->y;
        EXPECT_TRUE(list.NudgeSelected(&view, n.direction, 3, 0, 0));
        EXPECT_EQ(At(2)->x, x0 + n.dx) << n.direction;
        EXPECT_EQ(At(2)->y, y0 + n.dy) << n.direction;
    }
    EXPECT_EQ(At(1)->x, 15); // not selected: stays
    view.Painted();
    list.NudgeSelected(&view, 4, 5, 0, 0);
    EXPECT_EQ(view.Painted(), QRect(0, 0, 125, 60)); // old and new rectangles of both

    EXPECT_TRUE(list.DeleteSelected(&view, 0, 0));
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(At(0)->x, 15);
    EXPECT_FALSE(list.DeleteSelected(&view, 0, 0));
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

TEST_F(AddInListTest, DragSelectionTakesTheFirstItemAndMovesItByTheMouse)
{
    EXPECT_EQ(list.BeginDragSelection(60, 60, CRect(0, 0, 300, 200), 0, 0), nullptr);

    // Over the overlap the drag takes item 0, the first in list order.
    auto drag = list.BeginDragSelection(17, 7, CRect(0, 0, 300, 200), 0, 0);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->CursorId(), IDC_MOVE_ADDIN);
    EXPECT_EQ(drag->MoveTo(CPoint(27, 12)), CRect(0, 0, 30, 15)); // the outline's old and new places
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        CDC dc(image);
        drag->DrawFeedback(dc);
    }
    EXPECT_NE(image.pixel(11, 5), qRgb(255, 255, 255)); // the outline moved by (10, 5)
    EXPECT_EQ(At(0)->x, 0);                             // nothing moves before the drop

    const CRect changed = drag->Drop(CPoint(37, 27));
    EXPECT_EQ(At(0)->x, 20);
    EXPECT_EQ(At(0)->y, 20);
    EXPECT_EQ(At(1)->x, 15);
    EXPECT_EQ(changed, CRect(0, 0, 40, 30));
}

TEST_F(AddInListTest, DragIsClampedScrolledAndCancelled)
{
    // The mouse may not leave the clip rectangle: the drop is at its edge.
    auto drag = list.BeginDragSelection(5, 5, CRect(0, 0, 50, 40), 0, 0);
    ASSERT_NE(drag, nullptr);
    drag->Drop(CPoint(500, 500));
    EXPECT_EQ(At(0)->x, 44);
    EXPECT_EQ(At(0)->y, 34);

    // With the view scrolled, the press at client (5, 5) is layout (105, 55): item 2.
    auto scrolled = list.BeginDragSelection(5, 5, CRect(0, 0, 300, 200), 100, 50);
    ASSERT_NE(scrolled, nullptr);
    EXPECT_EQ(scrolled->Drop(CPoint(6, 5)), CRect(0, 0, 21, 10));
    EXPECT_EQ(At(2)->x, 101);

    auto cancelled = list.BeginDragSelection(16, 6, CRect(0, 0, 300, 200), 0, 0);
    ASSERT_NE(cancelled, nullptr);
    cancelled->MoveTo(CPoint(100, 100));
    EXPECT_EQ(cancelled->Cancel(), CRect(99, 99, 119, 109));
    EXPECT_EQ(At(1)->x, 15);
    EXPECT_EQ(At(1)->y, 5);

    // An item deleted while it was dragged is left alone.
    auto gone = list.BeginDragSelection(16, 6, CRect(0, 0, 300, 200), 0, 0);
    list.RemoveAt(1);
    gone->Drop(CPoint(30, 30));
    EXPECT_EQ(list.GetSize(), 2);
}

TEST_F(AddInListTest, TrackOneItemOnlyWhenThePressHitsIt)
{
    EXPECT_EQ(At(2)->BeginTrack(5, 5, CRect(0, 0, 300, 200), 0, 0), nullptr);
    auto drag = At(2)->BeginTrack(105, 52, CRect(0, 0, 300, 200), 0, 0);
    ASSERT_NE(drag, nullptr);
    drag->Drop(CPoint(100, 62));
    EXPECT_EQ(At(2)->x, 95);
    EXPECT_EQ(At(2)->y, 60);
}

TEST_F(AddInListTest, TrackDragItemPlacesAtTheClickWithinTheClip)
{
    // The click gives the item's centre; near the edge the item is kept inside.
    Move({50, 50});
    Press({200, 100});
    EXPECT_EQ(list.TrackDragItem(std::make_unique<CBox>(0, 0), &view, CRect(0, 0, 300, 200), 10, 20), 1);
    ASSERT_EQ(list.GetSize(), 4);
    EXPECT_EQ(At(3)->GetRect(), CRect(200, 115, 220, 125));
    EXPECT_EQ(view.Painted(), QRect(190, 95, 20, 10));

    Press({2, 1});
    EXPECT_EQ(list.TrackDragItem(std::make_unique<CBox>(0, 0), &view, CRect(0, 0, 300, 200), 0, 0), 1);
    EXPECT_EQ(At(4)->GetRect(), CRect(0, 0, 20, 10));

    Escape();
    EXPECT_EQ(list.TrackDragItem(std::make_unique<CBox>(0, 0), &view, CRect(0, 0, 300, 200), 0, 0), 0);
    Press({50, 50}, Qt::RightButton);
    EXPECT_EQ(list.TrackDragItem(std::make_unique<CBox>(0, 0), &view, CRect(0, 0, 300, 200), 0, 0), 0);
    EXPECT_EQ(list.GetSize(), 5);
}

TEST_F(AddInListTest, TrackClickPicksTheFirstItemAndTellsCtrl)
{
    BOOL ctrl = -1;
    Move({16, 6});
    Press({16, 6}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(list.TrackClick(&view, CRect(0, 0, 300, 200), 0, 0, &ctrl), 0);
    EXPECT_EQ(ctrl, TRUE);
    Press({105, 55});
    EXPECT_EQ(list.TrackClick(&view, CRect(0, 0, 300, 200), 0, 0, &ctrl), 2);
    EXPECT_EQ(ctrl, FALSE);
    Press({250, 150});
    EXPECT_EQ(list.TrackClick(&view, CRect(0, 0, 300, 200), 0, 0), -1);
    Escape();
    EXPECT_EQ(list.TrackClick(&view, CRect(0, 0, 300, 200), 0, 0), -1);
}

TEST_F(AddInListTest, TrackConnectionJoinsTwoItems)
{
    int from = 7, to = 7;
    Press({16, 6});
    Move({60, 40});
    Release({110, 55});
    EXPECT_EQ(list.TrackConnection(&view, &from, &to, CRect(0, 0, 300, 200), 0, 0), 1);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 2);

    // Released on empty space: only the start is set.
    Press({105, 55});
    Release({250, 150});
    EXPECT_EQ(list.TrackConnection(&view, &from, &to, CRect(0, 0, 300, 200), 0, 0), 0);
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, -1);

    // A press on empty space ends it.
    Press({250, 150});
    EXPECT_EQ(list.TrackConnection(&view, &from, &to, CRect(0, 0, 300, 200), 0, 0), 0);
    EXPECT_EQ(from, -1);
    EXPECT_EQ(to, -1);
}

TEST_F(AddInListTest, TrackLineGivesTheItemAndTheLinesExtent)
{
    CSize offset(-1, -1);
    Press({105, 52});
    Move({150, 70});
    Release({160, 80});
    EXPECT_EQ(list.TrackLine(&view, &offset, CRect(0, 0, 300, 200), 0, 0), 2);
    EXPECT_EQ(offset, CSize(50, 25)); // from the item's centre (110, 55)

    offset = CSize(-1, -1);
    Press({105, 52});
    Escape();
    EXPECT_EQ(list.TrackLine(&view, &offset, CRect(0, 0, 300, 200), 0, 0), 2);
    EXPECT_EQ(offset, CSize(-1, -1));

    Press({250, 150});
    EXPECT_EQ(list.TrackLine(&view, &offset, CRect(0, 0, 300, 200), 0, 0), -1);
}

TEST_F(AddInListTest, NoLoopStartsWhileAnotherWindowHoldsTheMouse)
{
    QWidget other;
    other.show();
    other.grabMouse();
    int from = 3, to = 3;
    EXPECT_EQ(list.TrackClick(&view, CRect(0, 0, 300, 200), 0, 0), -1);
    EXPECT_EQ(list.TrackConnection(&view, &from, &to, CRect(0, 0, 300, 200), 0, 0), 0);
    EXPECT_EQ(list.TrackLine(&view, nullptr, CRect(0, 0, 300, 200), 0, 0), -1);
    EXPECT_EQ(list.TrackDragItem(std::make_unique<CBox>(0, 0), &view, CRect(0, 0, 300, 200), 0, 0), 0);
    other.releaseMouse();
    EXPECT_EQ(list.GetSize(), 3);
}

TEST(AddIn, CentreCopiesAndEquality)
{
    CBox box(10, 20, 21, 11);
    EXPECT_EQ(box.GetCentre(), CPoint(20, 25));
    box.MoveCentreTo(0, 0);
    EXPECT_EQ(box.GetRect(), CRect(-10, -5, 11, 6));
    box.name = QStringLiteral("n");
    box.dragState[3] = 4;
    const CAddIn copy(static_cast<const CAddIn*>(&box));
    EXPECT_TRUE(copy.IsEqual(box));
    EXPECT_EQ(copy.dragState[3], 4);
    CAddIn other(copy);
    other.param = 1;
    EXPECT_FALSE(other.IsEqual(box));
    EXPECT_EQ(CAddIn().tag, -1);
}

} // namespace
