// The diagram scene and its editor on a small model of two layers of boxes: the top-most
// hit, the rubber band, snapping and growing, the drags run by the view's own mouse
// events (a click, a move, a copy, the layout's handle, Escape and the right button), and
// the armed picks (place, pick, connect, line, connect by clicks).
#include "ViewTestSupport.h"

#include "platform/Gdi.h"
#include "views/BaseView.h"
#include "views/DiagramEditor.h"
#include "views/DiagramLayoutBox.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

using namespace viewtest;

namespace {

class CDiagramBox : public CViewItem {
public:
    CDiagramBox(int px, int py, int size = 20) : m_size(size) { SetPos(px, py); }
    CRect GetRect() const override { return CRect(x, y, x + m_size, y + m_size); }
    void Draw(CDC& dc, int) override { dc.FillSolidRect(GetRect(), RGB(0, 128, 0)); }

private:
    int m_size;
};

CDiagramBox* AddDiagramBox(CAddInList& list, int x, int y, int size = 20)
{
    list.Add(std::make_unique<CDiagramBox>(x, y, size));
    return static_cast<CDiagramBox*>(list.GetAt(list.GetSize() - 1));
}

DiagramLayer BoxLayer(CAddInList& list, int role)
{
    DiagramLayer layer;
    layer.list = &list;
    layer.role = role;
    layer.selectable = layer.dragged = true;
    return layer;
}

// ---- The scene alone ----

TEST(DiagramSceneTest, APointIsHitOnTheTopMostItemOfTheTopMostLayerShown)
{
    CAddInList top, bottom;
    CDiagramBox* a = AddDiagramBox(top, 0, 0);
    CDiagramBox* b1 = AddDiagramBox(bottom, 10, 10);
    CDiagramBox* b2 = AddDiagramBox(bottom, 15, 15);
    bool topShown = true;
    CDiagramScene scene;
    DiagramLayer first = BoxLayer(top, 0);
    first.shown = [&topShown] { return topShown; };
    scene.AddLayer(first);
    scene.AddLayer(BoxLayer(bottom, 1));

    struct Case {
        CPoint pt;
        bool topShown;
        CAddIn* expected;
    };
    for (const Case& c : {Case{CPoint(12, 12), true, a}, Case{CPoint(12, 12), false, b1},
                          Case{CPoint(25, 25), true, b2}, Case{CPoint(60, 60), true, nullptr}}) {
        topShown = c.topShown;
        const DiagramHit hit = scene.HitTest(c.pt);
        EXPECT_EQ(hit.item, c.expected) << c.pt.x << "," << c.pt.y << " top shown " << c.topShown;
    }
    topShown = true;
    // A layer searched from its first item takes the lower of two overlapping ones.
    DiagramLayer fromStart = BoxLayer(bottom, 1);
    fromStart.firstFromStart = true;
    CDiagramScene second;
    second.AddLayer(fromStart);
    EXPECT_EQ(second.HitTest(CPoint(25, 25)).item, b1);
    // A filter leaves out the layers the model does not offer now.
    const DiagramHit filtered =
        scene.HitTest(CPoint(12, 12), [](const DiagramLayer& layer) { return layer.role != 0; });
    EXPECT_EQ(filtered.item, b1);
    EXPECT_EQ(std::pair(filtered.layer, filtered.index), std::pair(1, 0));
}

TEST(DiagramSceneTest, AHitOrderOfItsOwnTakesTheFirstRoleThatHoldsAnItemUnderThePoint)
{
    CAddInList top, bottom;
    CDiagramBox* a = AddDiagramBox(top, 0, 0);
    AddDiagramBox(bottom, 10, 10);
    CDiagramBox* b2 = AddDiagramBox(bottom, 15, 15);
    bool topShown = true;
    CDiagramScene scene;
    DiagramLayer first = BoxLayer(top, 7);
    first.shown = [&topShown] { return topShown; };
    scene.AddLayer(first);
    scene.AddLayer(BoxLayer(bottom, 3));

    // Role -1 names no layer: a place left out of the order.
    struct Case {
        int first, second;
        bool topShown;
        CAddIn* expected;
        int layer;
    };
    // (16, 16) lies on a and on both bottom boxes; the top-most of a layer is its last.
    for (const Case& c : {Case{7, 3, true, a, 0}, Case{3, 7, true, b2, 1}, Case{7, 3, false, b2, 1},
                          Case{-1, 7, true, a, 0}, Case{7, -1, false, nullptr, -1}, Case{5, -1, true, nullptr, -1}}) {
        topShown = c.topShown;
        const DiagramHit hit = scene.HitInOrder(CPoint(16, 16), {c.first, c.second});
        EXPECT_EQ(hit.item, c.expected) << c.first << "," << c.second << " top shown " << c.topShown;
        EXPECT_EQ(hit.layer, c.layer) << c.first << "," << c.second;
    }
    topShown = true;
    // A miss of every role hits nothing, whatever the layers' own order.
    EXPECT_FALSE(scene.HitInOrder(CPoint(60, 60), {3, 7}));
}

TEST(DiagramSceneTest, CoordinatesSnapToTheNearestGridLineButNeverToTheMargin)
{
    struct Case {
        int v, margin, lines, expected;
    };
    // Spacing 10: a remainder above 5 goes up, 5 goes down, the first cell goes up while
    // lines exist; no line drawn, nothing goes up.
    for (const Case& c : {Case{15, 0, 5, 10}, Case{16, 0, 5, 20}, Case{4, 0, 5, 10}, Case{16, 0, 0, 10},
                          Case{26, 10, 3, 30}, Case{49, 0, 5, 50}, Case{49, 0, 4, 40}})
        EXPECT_EQ(DiagramGrid::SnapCoord(c.v, c.margin, 10, c.lines), c.expected)
            << c.v << " margin " << c.margin << " lines " << c.lines;
    EXPECT_EQ(DiagramGrid::SnapCoord(37, 5, 0, 3), 37);
    const DiagramGrid grid{0, 10, 5, 0};
    EXPECT_EQ(grid.Snap(CPoint(16, 16)), CPoint(20, 10));
}

TEST(DiagramSceneTest, TheLayoutGrowsInWholeStepsToHoldTheExtentAndTheMargin)
{
    struct Case {
        CPoint extent;
        CSize expected;
    };
    for (const Case& c : {Case{CPoint(790, 590), CSize(800, 600)}, Case{CPoint(791, 100), CSize(1050, 600)},
                          Case{CPoint(1400, 591), CSize(1550, 850)}, Case{CPoint(0, 0), CSize(800, 600)}})
        EXPECT_EQ(GrowToFit(CSize(800, 600), c.extent, 10, 250), c.expected) << c.extent.x << "," << c.extent.y;
    EXPECT_EQ(GrowToFit(CSize(800, 600), CPoint(5000, 5000), 10, 0), CSize(800, 600));
}

// ---- The editor on a view ----

// A view of two layers of boxes (the top one hit first) that records what the editor
// asks of its model.
class DiagramView : public CBaseView, public IDiagramHost {
public:
    DiagramView()
    {
        scene.AddLayer(BoxLayer(top, 0));
        scene.AddLayer(BoxLayer(bottom, 1));
        editor.SetLayoutBox(&box);
        resize(400, 300);
        show();
    }

    CPoint ScrollPos() const override { return GetScrollPosition(); }
    CRect ClientBounds() const override { return CRect::From(rect()); }
    void Repaint(const CRect&) override
    {
        calls.push_back("repaint");
        update();
    }
    int Margin() const override { return 10; }
    CPoint Extent() const override
    {
        const CRect all = Union(top.GetBoundingRect(), bottom.GetBoundingRect());
        return CPoint(all.right, all.bottom);
    }
    CSize LayoutSize() const override { return layout; }
    void SetLayoutSize(CSize size) override
    {
        calls.push_back("grow");
        layout = size;
    }
    void SnapAll() override { calls.push_back("snap"); }
    void RebuildTooltips() override { calls.push_back("tips"); }
    void MarkModified() override { calls.push_back("modified"); }
    void Duplicate(const std::vector<DiagramHit>& items, CSize offset) override
    {
        copied = items;
        copyOffset = offset;
    }
    void DeleteSelection() override { calls.push_back("delete"); }
    void ShowModeCursor(Qt::CursorShape shape) override { cursors.push_back(shape); }

    // Arms a pick that records what it found or that it was given up; the view runs it.
    CAddInDrag* Arm(DiagramMode mode, int layer)
    {
        picked.reset();
        cancelled = false;
        DiagramArm arm;
        arm.mode = mode;
        arm.layer = layer;
        arm.done = [this](const DiagramPick& pick) { picked = pick; };
        arm.cancelled = [this] { cancelled = true; };
        std::unique_ptr<CAddInDrag> drag = editor.Arm(std::move(arm));
        CAddInDrag* running = drag.get();
        StartDrag(std::move(drag));
        return running;
    }

    CAddInList top, bottom;
    CDiagramScene scene;
    CDiagramEditor editor{scene, *this, 250};
    CDiagramLayoutBox box;
    CSize layout{390, 290};
    std::vector<std::string> calls;
    std::vector<DiagramHit> copied;
    CSize copyOffset;
    std::vector<Qt::CursorShape> cursors;
    std::optional<DiagramPick> picked;
    bool cancelled = false;
    int contextMenus = 0;
    int renders = 0; // the picture drawn again (a part of it)
    QRegion painted; // what the paints covered

protected:
    void OnDraw(CDC& dc) override
    {
        ++renders;
        CBaseView::OnDraw(dc);
        scene.Draw(dc, dc.GetClipBox());
    }
    void paintEvent(QPaintEvent* event) override
    {
        painted += event->region();
        CBaseView::paintEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent*) override { ++contextMenus; }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || IsDragging()) {
            CBaseView::mousePressEvent(event);
            return;
        }
        const CPoint client = CPoint::From(event->position().toPoint());
        DiagramPress press = editor.Press(client, event->modifiers().testFlag(Qt::ControlModifier));
        if (press.drag) {
            InvalidateRect(this, press.drag->MoveTo(client));
            StartDrag(std::move(press.drag));
        }
    }
};

class DiagramEditorTest : public testing::Test {
protected:
    DiagramEditorTest()
    {
        a = AddDiagramBox(view.top, 20, 20);
        b = AddDiagramBox(view.bottom, 100, 100);
        c = AddDiagramBox(view.bottom, 200, 100);
    }
    DiagramView view;
    CDiagramBox* a;
    CDiagramBox* b;
    CDiagramBox* c;
};

TEST_F(DiagramEditorTest, ARubberBandSelectsOnlyWhatItEnclosesAndDeselectsWhenItEnclosesNothing)
{
    b->selected = 1;
    Drag(&view, QPoint(10, 10), QPoint(130, 125)); // a and b wholly, c not
    EXPECT_EQ(std::tuple(a->selected, b->selected, c->selected), std::tuple(1, 1, 0));
    Drag(&view, QPoint(10, 10), QPoint(115, 115)); // b only partly inside
    EXPECT_EQ(std::tuple(a->selected, b->selected, c->selected), std::tuple(1, 0, 0));
    Drag(&view, QPoint(300, 200), QPoint(350, 250)); // nothing inside
    EXPECT_EQ(std::tuple(a->selected, b->selected, c->selected), std::tuple(0, 0, 0));
    EXPECT_FALSE(view.IsDragging());
    EXPECT_TRUE(std::find(view.calls.begin(), view.calls.end(), "modified") == view.calls.end());
}

// A drag step moves only its feedback: the picture is copied where the outline was and is,
// not drawn again, however many items it holds; the drop draws what moved.
TEST_F(DiagramEditorTest, ADragStepRepaintsOnlyItsOutlineFromThePictureAsItIs)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    SendMouse(&view, QEvent::MouseButtonPress, QPoint(110, 110));
    SendMouse(&view, QEvent::MouseMove, QPoint(130, 110));
    QCoreApplication::processEvents();
    view.renders = 0;
    view.painted = QRegion();
    SendMouse(&view, QEvent::MouseMove, QPoint(140, 115));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.renders, 0);
    // The outline of box b (20 x 20) moved from (120, 100) to (130, 105).
    const QRect covered = view.painted.boundingRect();
    EXPECT_FALSE(covered.isEmpty());
    EXPECT_TRUE(QRect(118, 98, 36, 31).contains(covered))
        << covered.x() << "," << covered.y() << " " << covered.width() << "x" << covered.height();
    SendMouse(&view, QEvent::MouseButtonRelease, QPoint(140, 115));
    QCoreApplication::processEvents();
    EXPECT_GT(view.renders, 0);
    EXPECT_EQ(b->GetRect(), CRect(130, 105, 150, 125));
}

TEST_F(DiagramEditorTest, EscapeAndTheRightButtonCancelADragAndLeaveEverythingWhereItWas)
{
    a->selected = b->selected = 1;
    for (const bool escape : {true, false}) {
        for (const QPoint from : {QPoint(30, 30), QPoint(250, 250)}) { // the selection, a rubber band
            SCOPED_TRACE(testing::Message() << (escape ? "Escape" : "right button") << " from " << from.x());
            SendMouse(&view, QEvent::MouseButtonPress, from);
            SendMouse(&view, QEvent::MouseMove, from + QPoint(80, 40));
            ASSERT_TRUE(view.IsDragging());
            if (escape)
                SendKey(&view, Qt::Key_Escape);
            else
                SendMouse(&view, QEvent::MouseButtonPress, from + QPoint(80, 40), {}, Qt::RightButton);
            EXPECT_FALSE(view.IsDragging());
            // The button that cancels opens no context menu; the next one opens it.
            for (int menus : {0, 1}) {
                const QPoint at = from + QPoint(80, 40);
                QContextMenuEvent menu(QContextMenuEvent::Mouse, at, view.mapToGlobal(at));
                QCoreApplication::sendEvent(&view, &menu);
                EXPECT_EQ(view.contextMenus, escape ? menus + 1 : menus);
            }
            view.contextMenus = 0;
            SendMouse(&view, QEvent::MouseButtonRelease, from + QPoint(80, 40));
            EXPECT_EQ(a->GetRect(), CRect(20, 20, 40, 40));
            EXPECT_EQ(b->GetRect(), CRect(100, 100, 120, 120));
            EXPECT_EQ(std::tuple(a->selected, b->selected, c->selected), std::tuple(1, 1, 0));
        }
    }
    EXPECT_TRUE(std::find(view.calls.begin(), view.calls.end(), "modified") == view.calls.end());
}

TEST_F(DiagramEditorTest, APressThatMovesLessThanTwoPixelsSelectsAndMovesNothing)
{
    Drag(&view, QPoint(110, 110), QPoint(111, 109));
    EXPECT_EQ(b->GetRect(), CRect(100, 100, 120, 120));
    EXPECT_EQ(b->selected, 1);
    EXPECT_EQ(view.calls, std::vector<std::string>{"repaint"});
    Drag(&view, QPoint(110, 110), QPoint(112, 110));
    EXPECT_EQ(b->GetRect(), CRect(102, 100, 122, 120));
}

TEST_F(DiagramEditorTest, AnUnselectedItemMovesAloneAndASelectedOneMovesTheSelectionOfEveryLayer)
{
    c->selected = 1;
    Drag(&view, QPoint(30, 30), QPoint(40, 50)); // a, unselected
    EXPECT_EQ(a->GetRect(), CRect(30, 40, 50, 60));
    EXPECT_EQ(c->GetRect(), CRect(200, 100, 220, 120));
    // Every edit ends in the same tail.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"modified", "snap", "tips", "repaint"}));
    a->selected = 1;
    Drag(&view, QPoint(40, 50), QPoint(30, 30));
    EXPECT_EQ(a->GetRect(), CRect(20, 20, 40, 40));
    EXPECT_EQ(b->GetRect(), CRect(100, 100, 120, 120));
    EXPECT_EQ(c->GetRect(), CRect(190, 80, 210, 100));
}

TEST_F(DiagramEditorTest, CtrlDragCopiesThePressedItemOrTheSelectionAndGrowsTheLayout)
{
    Drag(&view, QPoint(110, 110), QPoint(150, 110), Qt::ControlModifier);
    ASSERT_EQ(view.copied.size(), 1u);
    EXPECT_EQ(std::tuple(view.copied[0].layer, view.copied[0].index, view.copied[0].item),
              std::tuple(1, 0, static_cast<CAddIn*>(b)));
    EXPECT_EQ(view.copyOffset, CSize(40, 0));
    EXPECT_EQ(b->GetRect(), CRect(100, 100, 120, 120)); // the original stays
    a->selected = c->selected = 1;
    view.calls.clear();
    c->Offset(170, 0); // beyond the layout's right edge: the tail grows it
    Drag(&view, QPoint(30, 30), QPoint(30, 60), Qt::ControlModifier);
    ASSERT_EQ(view.copied.size(), 2u);
    EXPECT_EQ(std::pair(view.copied[0].item, view.copied[1].item),
              std::pair(static_cast<CAddIn*>(a), static_cast<CAddIn*>(c)));
    EXPECT_EQ(view.layout, CSize(640, 290));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"modified", "grow", "snap", "tips", "repaint"}));
}

TEST_F(DiagramEditorTest, TheLayoutHandleResizesTheLayoutAndDeleteGoesToTheModel)
{
    // The handle's square lies at the layout's lower-right corner less the margin.
    Drag(&view, QPoint(375, 275), QPoint(345, 265));
    EXPECT_EQ(view.layout, CSize(360, 280));
    EXPECT_EQ(view.box.GetRect(), CRect(340, 260, 350, 270));
    view.calls.clear();
    EXPECT_TRUE(view.editor.Key(Qt::Key_Delete));
    EXPECT_FALSE(view.editor.Key(Qt::Key_Up));
    EXPECT_EQ(view.calls, std::vector<std::string>{"delete"});
}

// ---- Armed picks ----

void Click(QWidget* view, QPoint at)
{
    SendMouse(view, QEvent::MouseButtonPress, at);
    SendMouse(view, QEvent::MouseButtonRelease, at);
}

// Where the pick's rubber line lies: its feedback painted black on white.
QImage Feedback(const CAddInDrag& drag)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CDC dc(painter);
    drag.DrawFeedback(dc);
    return image;
}

TEST_F(DiagramEditorTest, PlaceAndPickEndAtTheNextPressAndTheModeFallsBackToMove)
{
    view.Arm(DiagramMode::Place, -1);
    EXPECT_EQ(view.editor.Mode(), DiagramMode::Place);
    SendMouse(&view, QEvent::MouseButtonPress, QPoint(300, 200), Qt::ControlModifier);
    ASSERT_TRUE(view.picked);
    EXPECT_EQ(view.picked->press, CPoint(300, 200));
    EXPECT_TRUE(view.picked->ctrl);
    EXPECT_FALSE(view.picked->from);
    EXPECT_EQ(view.editor.Mode(), DiagramMode::Move);
    EXPECT_FALSE(view.IsDragging());
    SendMouse(&view, QEvent::MouseButtonRelease, QPoint(300, 200)); // moves nothing
    // A pick of the lower layer takes its top-most item there, and misses the upper layer.
    b->Offset(95, 0); // b under c
    struct Case {
        QPoint at;
        CAddIn* expected;
    };
    for (const Case& c : {Case{QPoint(205, 105), c}, Case{QPoint(25, 25), nullptr}, Case{QPoint(350, 250), nullptr}}) {
        view.Arm(DiagramMode::Pick, 1);
        Click(&view, c.at);
        ASSERT_TRUE(view.picked) << c.at.x();
        EXPECT_EQ(view.picked->from.item, c.expected) << c.at.x();
        EXPECT_EQ(view.editor.Mode(), DiagramMode::Move);
    }
    EXPECT_EQ(view.picked->from.index, -1);
    view.Arm(DiagramMode::Pick, 1);
    Click(&view, QPoint(205, 105));
    EXPECT_EQ(std::pair(view.picked->from.layer, view.picked->from.index), std::pair(1, 1));
    EXPECT_EQ(a->GetRect(), CRect(20, 20, 40, 40)); // nothing was dragged
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(DiagramEditorTest, ConnectDrawsARubberLineFromTheItemPressedToTheItemReleasedOn)
{
    CAddInDrag* drag = view.Arm(DiagramMode::Connect, 1);
    SendMouse(&view, QEvent::MouseButtonPress, QPoint(105, 115));
    EXPECT_FALSE(view.picked);
    SendMouse(&view, QEvent::MouseMove, QPoint(300, 110));
    // The line runs from the centre of the item pressed to the pointer.
    const QImage line = Feedback(*drag);
    EXPECT_EQ(line.pixel(200, 110), qRgb(0, 0, 0));
    EXPECT_EQ(line.pixel(200, 115), qRgb(255, 255, 255));
    EXPECT_EQ(view.cursors.back(), Qt::CrossCursor);
    SendMouse(&view, QEvent::MouseMove, QPoint(210, 110));
    EXPECT_EQ(view.cursors.back(), Qt::PointingHandCursor); // over c, which can be taken
    SendMouse(&view, QEvent::MouseButtonRelease, QPoint(210, 110));
    ASSERT_TRUE(view.picked);
    EXPECT_EQ(std::pair(view.picked->from.item, view.picked->to.item),
              std::pair(static_cast<CAddIn*>(b), static_cast<CAddIn*>(c)));
    EXPECT_EQ(std::pair(view.picked->press, view.picked->release), std::pair(CPoint(105, 115), CPoint(210, 110)));
    EXPECT_EQ(view.cursors.back(), Qt::ArrowCursor);
    EXPECT_EQ(view.editor.Mode(), DiagramMode::Move);
    // A press on no item ends it at once.
    view.Arm(DiagramMode::Connect, 1);
    SendMouse(&view, QEvent::MouseButtonPress, QPoint(300, 250));
    ASSERT_TRUE(view.picked);
    EXPECT_FALSE(view.picked->from);
    EXPECT_FALSE(view.IsDragging());
    SendMouse(&view, QEvent::MouseButtonRelease, QPoint(300, 250));
}

TEST_F(DiagramEditorTest, LineEndsWhereTheButtonIsReleasedAndConnectByClicksLetsMissesPass)
{
    view.Arm(DiagramMode::Line, 1);
    Drag(&view, QPoint(110, 110), QPoint(330, 250));
    ASSERT_TRUE(view.picked);
    EXPECT_EQ(view.picked->from.item, b);
    EXPECT_FALSE(view.picked->to);
    EXPECT_EQ(view.picked->release, CPoint(330, 250));

    CAddInDrag* drag = view.Arm(DiagramMode::ConnectClicks, 1);
    Click(&view, QPoint(300, 250)); // on no item: let pass
    Click(&view, QPoint(110, 110));
    SendMouse(&view, QEvent::MouseMove, QPoint(110, 200));
    EXPECT_EQ(Feedback(*drag).pixel(110, 150), qRgb(0, 0, 0));
    Click(&view, QPoint(300, 250));
    EXPECT_FALSE(view.picked);
    EXPECT_TRUE(view.IsDragging());
    SendMouse(&view, QEvent::MouseButtonPress, QPoint(215, 105));
    ASSERT_TRUE(view.picked);
    EXPECT_EQ(std::pair(view.picked->from.item, view.picked->to.item),
              std::pair(static_cast<CAddIn*>(b), static_cast<CAddIn*>(c)));
    EXPECT_EQ(std::pair(view.picked->press, view.picked->release), std::pair(CPoint(110, 110), CPoint(215, 105)));
    EXPECT_FALSE(view.IsDragging());
    EXPECT_EQ(view.editor.Mode(), DiagramMode::Move);
}

TEST_F(DiagramEditorTest, EscapeAndTheRightButtonGiveEveryPickUpAndThatRightButtonOpensNoMenu)
{
    for (const DiagramMode mode :
         {DiagramMode::Place, DiagramMode::Pick, DiagramMode::Connect, DiagramMode::Line, DiagramMode::ConnectClicks}) {
        for (const bool escape : {true, false}) {
            SCOPED_TRACE(testing::Message() << int(mode) << (escape ? " Escape" : " right button"));
            view.Arm(mode, 1);
            // A line under way (Connect and Line with the button held, ConnectClicks after its
            // first click) is given up as well.
            if (mode == DiagramMode::Connect || mode == DiagramMode::Line)
                SendMouse(&view, QEvent::MouseButtonPress, QPoint(110, 110));
            else if (mode == DiagramMode::ConnectClicks)
                Click(&view, QPoint(110, 110));
            SendMouse(&view, QEvent::MouseMove, QPoint(210, 110));
            if (escape) {
                SendKey(&view, Qt::Key_Escape);
            } else {
                SendMouse(&view, QEvent::MouseButtonPress, QPoint(210, 110), {}, Qt::RightButton);
                QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(210, 110), view.mapToGlobal(QPoint(210, 110)));
                QCoreApplication::sendEvent(&view, &menu);
                EXPECT_EQ(view.contextMenus, 0);
            }
            EXPECT_TRUE(view.cancelled);
            EXPECT_FALSE(view.picked);
            EXPECT_FALSE(view.IsDragging());
            EXPECT_EQ(view.editor.Mode(), DiagramMode::Move);
            EXPECT_EQ(view.cursors.back(), Qt::ArrowCursor);
            SendMouse(&view, QEvent::MouseButtonRelease, QPoint(210, 110));
            EXPECT_FALSE(view.picked); // the release after it finds nothing armed
        }
    }
    // The next right button opens the menu; nothing moved or changed.
    SendMouse(&view, QEvent::MouseButtonPress, QPoint(210, 110), {}, Qt::RightButton);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(210, 110), view.mapToGlobal(QPoint(210, 110)));
    QCoreApplication::sendEvent(&view, &menu);
    EXPECT_EQ(view.contextMenus, 1);
    EXPECT_EQ(b->GetRect(), CRect(100, 100, 120, 120));
    EXPECT_TRUE(view.calls.empty());
}

} // namespace
