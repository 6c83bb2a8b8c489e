// The item interface on a view: the drawing pass, picking, the selection's repaints, the
// drags a results view runs from its own mouse events (moved, dropped, cancelled with
// Escape), and the modal pick fed with posted input.
#include "ViewTestSupport.h"

#include "platform/Gdi.h"
#include "views/BaseResults.h"
#include "views/ItemTracker.h"
#include "views/ViewItem.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

using namespace viewtest;

namespace {

constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kRed = RGB(200, 0, 0);

// A filled box whose position is its top-left corner, placed with the click at its
// centre; green, or red with param 1.
class CBox : public CViewItem {
public:
    CBox(int px, int py, int w = 20, int h = 10) : m_w(w), m_h(h) { SetPos(px, py); }
    CRect GetRect() const override { return CRect(x, y, x + m_w, y + m_h); }
    void GetMargins(int& top, int& bottom, int& left, int& right) const override
    {
        top = bottom = m_h / 2;
        left = right = m_w / 2;
    }
    void Draw(CDC& dc, int) override { dc.FillSolidRect(GetRect(), param ? kRed : kGreen); }

private:
    int m_w, m_h;
};

COLORREF At(const QImage& image, int px, int py)
{
    const QRgb c = image.pixel(px, py);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// A white window that records what it was asked to repaint.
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
    void paintEvent(QPaintEvent* e) override
    {
        m_painted |= e->rect();
        QPainter(this).fillRect(e->rect(), Qt::white);
    }

private:
    QRect m_painted;
};

// Items 0 and 1 overlap in (15..20, 5..10); item 2 lies apart.
class ItemListTest : public BaseTest {
protected:
    ItemListTest()
    {
        list.Add(std::make_unique<CBox>(0, 0));
        list.Add(std::make_unique<CBox>(15, 5));
        list.Add(std::make_unique<CBox>(100, 50));
    }
    CAddIn* Item(int i) { return list.GetAt(i); }

    void Post(QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QCoreApplication::postEvent(&view,
                                    new QMouseEvent(type, QPointF(p), QPointF(view.mapToGlobal(p)),
                                                    type == QEvent::MouseMove ? Qt::NoButton : button, held, mods));
    }
    void PostPress(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        Post(QEvent::MouseButtonPress, p, b, m);
    }
    void PostMove(QPoint p) { Post(QEvent::MouseMove, p); }
    void PostRelease(QPoint p) { Post(QEvent::MouseButtonRelease, p); }
    void PostEscape()
    {
        QCoreApplication::postEvent(&view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }
    ItemTrackResult Track(CPoint scroll = CPoint()) { return TrackItems(&view, list, CRect(0, 0, 300, 200), scroll); }

    CAddInList list;
    RecordingView view;
};

TEST_F(ItemListTest, DrawingPaintsInListOrderAndPassesOverPlainRecords)
{
    Item(1)->param = 1;
    list.Add(std::make_unique<CAddIn>());
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        CDC dc(image);
        DrawItems(dc, list);
    }
    EXPECT_EQ(At(image, 2, 2), kGreen);
    EXPECT_EQ(At(image, 17, 7), kRed); // the later item lies on top
    EXPECT_EQ(At(image, 119, 59), kGreen);
    EXPECT_EQ(At(image, 120, 60), RGB(255, 255, 255));
}

TEST_F(ItemListTest, PickingFindsTheTopMostItemUnderAClientPoint)
{
    int index = 99;
    EXPECT_EQ(ItemAt(list, CPoint(17, 7), CPoint(), &index), Item(1));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(ItemAt(list, CPoint(2, 2), CPoint(), &index), Item(0));
    EXPECT_EQ(index, 0);
    // The scroll offset turns the client point into a layout point.
    EXPECT_EQ(ItemAt(list, CPoint(0, 0), CPoint(100, 50), &index), Item(2));
    index = 99;
    EXPECT_EQ(ItemAt(list, CPoint(60, 60), CPoint(), &index), nullptr);
    EXPECT_EQ(index, 99);
    EXPECT_EQ(ItemAt(list, CPoint(120, 55), CPoint()), nullptr); // right and bottom lie outside
}

TEST_F(ItemListTest, DeselectDeleteAndNudgeRepaintWhatChanged)
{
    EXPECT_FALSE(DeselectItems(list, &view, CPoint()));
    Item(1)->selected = 1;
    EXPECT_TRUE(DeselectItems(list, &view, CPoint(10, 0)));
    EXPECT_EQ(view.Painted(), QRect(5, 5, 20, 10));
    EXPECT_FALSE(list.HasSelection());

    EXPECT_FALSE(NudgeSelectedItems(list, &view, 4, 1, CPoint()));
    Item(0)->selected = 1;
    Item(2)->selected = 1;
    const struct {
        int direction;
        int dx, dy;
    } nudges[] = {{1, 0, -3}, {2, 0, 3}, {3, -3, 0}, {4, 3, 0}};
    for (const auto& n : nudges) {
        const int x0 = Item(2)->x;
        const int y0 = Item(2)->y;
        EXPECT_TRUE(NudgeSelectedItems(list, &view, n.direction, 3, CPoint()));
        EXPECT_EQ(Item(2)->x, x0 + n.dx) << n.direction;
        EXPECT_EQ(Item(2)->y, y0 + n.dy) << n.direction;
    }
    EXPECT_EQ(Item(1)->x, 15); // not selected: stays
    view.Painted();
    NudgeSelectedItems(list, &view, 4, 5, CPoint());
    EXPECT_EQ(view.Painted(), QRect(0, 0, 125, 60)); // old and new rectangles of both

    EXPECT_TRUE(DeleteSelectedItems(list, &view, CPoint()));
    EXPECT_EQ(view.Painted(), QRect(5, 0, 120, 60));
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(Item(0)->x, 15);
    EXPECT_FALSE(DeleteSelectedItems(list, &view, CPoint()));
}

TEST_F(ItemListTest, ADragTakesTheFirstItemAndMovesItByTheMouse)
{
    EXPECT_EQ(BeginItemDrag(list, CPoint(60, 60), CRect(0, 0, 300, 200), CPoint()), nullptr);

    // Over the overlap the drag takes item 0, the first in list order.
    auto drag = BeginItemDrag(list, CPoint(17, 7), CRect(0, 0, 300, 200), CPoint());
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->CursorId(), IDC_MOVE_ADDIN);
    EXPECT_EQ(drag->MoveTo(CPoint(27, 12)), CRect(0, 0, 30, 15)); // the outline's old and new places
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        CDC dc(image);
        drag->DrawFeedback(dc);
    }
    EXPECT_NE(At(image, 11, 5), RGB(255, 255, 255)); // the outline moved by (10, 5)
    EXPECT_EQ(Item(0)->x, 0);                        // nothing moves before the drop

    EXPECT_EQ(drag->Drop(CPoint(37, 27)), CRect(0, 0, 40, 30));
    EXPECT_EQ(Item(0)->x, 20);
    EXPECT_EQ(Item(0)->y, 20);
    EXPECT_EQ(Item(1)->x, 15);
}

TEST_F(ItemListTest, ADragIsClampedScrolledAndCancelled)
{
    // The mouse may not leave the clip rectangle: the drop is at its edge.
    auto drag = BeginItemDrag(list, CPoint(5, 5), CRect(0, 0, 50, 40), CPoint());
    ASSERT_NE(drag, nullptr);
    drag->Drop(CPoint(500, 500));
    EXPECT_EQ(Item(0)->x, 44);
    EXPECT_EQ(Item(0)->y, 34);

    // With the view scrolled, the press at client (5, 5) is layout (105, 55): item 2.
    auto scrolled = BeginItemDrag(list, CPoint(5, 5), CRect(0, 0, 300, 200), CPoint(100, 50));
    ASSERT_NE(scrolled, nullptr);
    EXPECT_EQ(scrolled->Drop(CPoint(6, 5)), CRect(0, 0, 21, 10));
    EXPECT_EQ(Item(2)->x, 101);

    auto cancelled = BeginItemDrag(list, CPoint(16, 6), CRect(0, 0, 300, 200), CPoint());
    ASSERT_NE(cancelled, nullptr);
    cancelled->MoveTo(CPoint(100, 100));
    EXPECT_EQ(cancelled->Cancel(), CRect(99, 99, 119, 109));
    EXPECT_EQ(Item(1)->x, 15);
    EXPECT_EQ(Item(1)->y, 5);

    // An item deleted while it was dragged is left alone, and its feedback goes.
    auto gone = BeginItemDrag(list, CPoint(16, 6), CRect(0, 0, 300, 200), CPoint());
    list.RemoveAt(1);
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        CDC dc(image);
        gone->DrawFeedback(dc);
    }
    EXPECT_EQ(image.pixelColor(16, 5), QColor(Qt::white));
    gone->Drop(CPoint(30, 30));
    EXPECT_EQ(list.GetSize(), 2);
}

// A results view drags its measurement cursors (here a box) from its own mouse events.
class ViewDragTest : public BaseTest {
protected:
    ViewDragTest() : doc(std::make_unique<CAxonettaData>())
    {
        view.SetDocument(&doc);
        view.resize(300, 200);
        view.m_rcFrame = CRect(10, 10, 290, 190);
        view.m_measureCursors.Add(std::make_unique<CBox>(40, 30));
        view.show();
        QCoreApplication::processEvents();
    }
    void Send(QEvent::Type type, QPoint p)
    {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(p), QPointF(view.mapToGlobal(p)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }
    QImage Shown()
    {
        QCoreApplication::processEvents();
        return view.grab().toImage();
    }
    CAddIn* Box() { return view.m_measureCursors.GetAt(0); }
    // Whether the top edge of a 20-pixel-wide outline shows at (left, top).
    bool OutlineAt(const QImage& shown, int left, int top)
    {
        const COLORREF background = At(shown, 5, 195);
        for (int px = left; px < left + 20; ++px)
            if (At(shown, px, top) != background)
                return true;
        return false;
    }

    ScriptedServices services;
    TestDocument doc;
    CBaseResults view;
};

TEST_F(ViewDragTest, TheItemFollowsTheMouseAsAnOutlineAndMovesOnRelease)
{
    EXPECT_EQ(At(Shown(), 45, 35), kGreen);
    Send(QEvent::MouseButtonPress, {45, 35});
    Send(QEvent::MouseMove, {95, 65});
    const QImage during = Shown();
    EXPECT_TRUE(OutlineAt(during, 90, 60));
    EXPECT_EQ(At(during, 45, 35), kGreen); // it stays until the drop
    EXPECT_EQ(Box()->x, 40);

    Send(QEvent::MouseButtonRelease, {95, 65});
    EXPECT_EQ(Box()->x, 90);
    EXPECT_EQ(Box()->y, 60);
    EXPECT_TRUE(doc.modified);
    const QImage after = Shown();
    EXPECT_EQ(At(after, 95, 65), kGreen);
    EXPECT_NE(At(after, 45, 35), kGreen);
}

TEST_F(ViewDragTest, EscapeLeavesTheItemWhereItWas)
{
    Send(QEvent::MouseButtonPress, {45, 35});
    Send(QEvent::MouseMove, {150, 100});
    EXPECT_TRUE(OutlineAt(Shown(), 145, 95));
    SendKey(&view, Qt::Key_Escape);
    const QImage cancelled = Shown();
    EXPECT_FALSE(OutlineAt(cancelled, 145, 95));
    Send(QEvent::MouseMove, {200, 150});
    Send(QEvent::MouseButtonRelease, {200, 150});
    EXPECT_EQ(Box()->x, 40);
    EXPECT_EQ(Box()->y, 30);
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(At(Shown(), 45, 35), kGreen);
}

TEST_F(ViewDragTest, TheMouseStaysWithinTheFrame)
{
    Send(QEvent::MouseButtonPress, {45, 35});
    Send(QEvent::MouseMove, {-50, 500});
    Send(QEvent::MouseButtonRelease, {-50, 500});
    // The frame grown by 3 across: (7, 10) to (293, 190), the last pixels inclusive.
    EXPECT_EQ(Box()->x, 40 + 7 - 45);
    EXPECT_EQ(Box()->y, 30 + 189 - 35);
}

TEST_F(ItemListTest, PickingTakesTheFirstItemAndTellsCtrl)
{
    PostMove({16, 6});
    PostRelease({50, 50}); // a release before the press is passed over
    PostPress({16, 6}, Qt::LeftButton, Qt::ControlModifier);
    ItemTrackResult r = Track();
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.from, 0);
    EXPECT_TRUE(r.ctrl);
    PostPress({5, 5});
    r = Track(CPoint(100, 50));
    EXPECT_EQ(r.from, 2);
    EXPECT_FALSE(r.ctrl);
    PostPress({250, 150});
    r = Track();
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.from, -1);
    PostEscape();
    r = Track();
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.from, -1);
}

TEST_F(ItemListTest, NoPickStartsWhileAnotherWindowHoldsTheMouse)
{
    QWidget other;
    other.show();
    other.grabMouse();
    const ItemTrackResult r = Track();
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.from, -1);
    other.releaseMouse();
}

} // namespace
