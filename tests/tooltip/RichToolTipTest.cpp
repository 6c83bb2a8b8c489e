// The tooltip window: its tools, when the balloon shows and hides, where it goes, its
// shape and its picture.
#include "tooltip/RichToolTip.h"

#include "platform/Controls.h"
#include "platform/ScriptedServices.h"
#include "platform/ScriptedUi.h"
#include "platform/SysColors.h"
#include "tooltip/HtmlDrawer.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Tools are looked up by window and point and kept by window and rectangle, with no rectangle
// meaning the whole window. Adding a tool with a window and rectangle already present replaces its
// text. No window is shown here: the lookup works from the arguments alone.
TEST(RichToolTip, ToolsByWindowAndRectangle)
{
    QWidget parent;
    parent.resize(200, 100);
    auto* a = new QLineEdit(&parent);
    auto* b = new QLineEdit(&parent);
    CRichToolTip tip;
    ASSERT_TRUE(tip.Create(&parent));
    tip.AddTool(a, QStringLiteral("<b>Open</b> the measurement window"));
    tip.AddTool(b, QStringLiteral("first"));
    tip.AddTool(b, QStringLiteral("second")); // the same (whole-window) tool
    EXPECT_EQ(tip.GetToolText(a), QStringLiteral("<b>Open</b> the measurement window"));
    EXPECT_EQ(tip.GetToolText(b), QStringLiteral("second"));
    EXPECT_TRUE(a->toolTip().isEmpty()); // Qt's own tooltip is not used

    // QRect takes a width and a height, so left covers x 0 to 49 and overlap covers x 40 to 89.
    // The point x = 45 lies in both, x = 60 in overlap alone and x = 150 in neither.
    const QRect left(0, 0, 50, 100);
    const QRect overlap(40, 0, 50, 100);
    tip.AddTool(&parent, QStringLiteral("left part"), &left);
    tip.AddTool(&parent, QStringLiteral("overlap"), &overlap);
    EXPECT_EQ(tip.GetToolText(&parent, QPoint(45, 10)), QStringLiteral("left part")); // first added wins
    EXPECT_EQ(tip.GetToolText(&parent, QPoint(60, 10)), QStringLiteral("overlap"));
    EXPECT_EQ(tip.GetToolText(&parent, QPoint(150, 10)), QString());
    // Equal coordinates make it the same tool, so the text changes in place. Had this been
    // appended as a third tool, the first added would still win at x = 10 and give "left part".
    tip.AddTool(&parent, QStringLiteral("left again"), &left);
    EXPECT_EQ(tip.GetToolText(&parent, QPoint(10, 10)), QStringLiteral("left again"));
    EXPECT_EQ(tip.GetToolText(&parent, QPoint(60, 10)), QStringLiteral("overlap"));

    // Removal takes the same key as adding: with a rectangle it takes away that one tool, and the
    // other rectangle of the same window stays.
    tip.RemoveTool(&parent, &left);
    EXPECT_EQ(tip.GetToolText(&parent, QPoint(10, 10)), QString());
    EXPECT_EQ(tip.GetToolText(&parent, QPoint(60, 10)), QStringLiteral("overlap"));
    tip.RemoveTool(b);
    EXPECT_EQ(tip.GetToolText(b), QString());
    EXPECT_EQ(tip.GetToolText(a), QStringLiteral("<b>Open</b> the measurement window"));

    // The second Create drops what was registered after the first one. This is the opposite of a
    // first Create, which keeps tools added before it.
    tip.Create(&parent); // bound again: the owner registers its tools anew
    EXPECT_EQ(tip.GetToolText(a), QString());
    tip.AddTool(a, QStringLiteral("x"));
    tip.RemoveAllTools();
    EXPECT_EQ(tip.GetToolText(a), QString());
    // A null window is accepted and registers nothing. No timer may start from registering alone;
    // that takes a mouse event.
    tip.AddTool(nullptr, QStringLiteral("nothing"));
    EXPECT_FALSE(tip.IsTimerRunning(CRichToolTip::SHOW_TIMER));
    EXPECT_FALSE(tip.IsTimerRunning(CRichToolTip::ANIMATION_TIMER));
}

// AddTool works before Create: the tooltip takes its parent from the window of the first tool,
// here the dialog. The first Create for that same parent must then keep the tools, or texts
// registered in a constructor would be lost.
TEST(RichToolTip, ToolsAddedBeforeCreateStay)
{
    QWidget dialog;
    auto* edit = new QLineEdit(&dialog);
    CRichToolTip tip;
    tip.AddTool(edit, QStringLiteral("early")); // a dialog registering in its constructor
    EXPECT_EQ(tip.GetParent(), &dialog);
    ASSERT_TRUE(tip.Create(&dialog));
    EXPECT_EQ(tip.GetToolText(edit), QStringLiteral("early"));
    EXPECT_EQ(ToolTipText(edit), QStringLiteral("early"));
}

// AddToolTip names no tooltip. It searches upwards from the control for the owning form and makes
// a tooltip there on first use; a later registration in the same form finds that one again.
TEST(RichToolTip, OneRegistrationCallFindsTheOwnersTooltip)
{
    QWidget window;
    auto* form = new QWidget(&window);
    // The mark makes form the owner. The button's direct parent is inner and its top-level window
    // is window, so the parent check below shows that the search stops at the mark, neither
    // earlier nor later.
    MarkDlgRoot(form);
    auto* inner = new QWidget(form);
    auto* control = new QPushButton(inner);
    AddToolTip(control, QStringLiteral("press"));
    CRichToolTip* made = CRichToolTip::Of(control);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetParent(), form);
    EXPECT_EQ(made->GetToolText(control), QStringLiteral("press"));
    auto* other = new QPushButton(form);
    AddToolTip(other, QStringLiteral("other"));
    EXPECT_EQ(CRichToolTip::Of(other), made);

    // The form's own tooltip, made later, takes the tools over.
    CRichToolTip own;
    // From here both Of and AddToolTip reach this object instead of the one made on demand, and
    // the text registered earlier has to come along without being added again.
    own.Create(form);
    EXPECT_EQ(CRichToolTip::Of(control), &own);
    EXPECT_EQ(own.GetToolText(control), QStringLiteral("press"));
    AddToolTip(control, QStringLiteral("pressed"));
    EXPECT_EQ(own.GetToolText(control), QStringLiteral("pressed"));

    // A control replaced by another keeps its text.
    auto* replacement = new QPushButton(form);
    // The text moves rather than being copied: the old control has no tool afterwards, which
    // matters when it is about to be deleted.
    CRichToolTip::ReplaceToolWindow(control, replacement);
    EXPECT_EQ(own.GetToolText(replacement), QStringLiteral("pressed"));
    EXPECT_EQ(own.GetToolText(control), QString());
}

// PlaceBalloon is pure arithmetic on the wanted direction, the cursor, the body's size and the
// screen, so it is tested with made-up screens. Directions below 16 put the anchor above the body,
// those from 16 on put it below.
TEST(RichToolTip, PlacementFlipsAndClampsAtTheScreensEdges)
{
    const CRect screen(0, 0, 1000, 800);
    // The anchor adds 16 pixels to the height whichever side it is on: 50 + 16 = 66.
    const CSize body(100, 50); // a window of 100 x 66 with the anchor
    struct Case {
        CPoint cursor;
        int direction;
        // The place of the anchor's tip within the window. The window's top left corner is the
        // cursor minus this point.
        CPoint tip;
    };
    // For the second case, an anchor at the left would give a left edge of 950 - 16 = 934 and a
    // right edge of 1034, past 1000. At the right end the tip is at 100 - 16 = 84, so the window
    // spans 866 to 966. With the cursor at 995 even that ends at 1011, so the tip moves to 95 and
    // the window spans 900 to 1000. At y = 30 the top would be 30 - 66 = -36, hence the flip
    // below.
    const Case cases[] = {
        {CPoint(500, 400), 16, CPoint(16, 66)}, // above, anchor at the lower left
        {CPoint(950, 400), 17, CPoint(84, 66)}, // too far right: anchor at the right end
        {CPoint(995, 400), 17, CPoint(95, 66)}, // and clamped to the screen
        {CPoint(5, 400), 16, CPoint(5, 66)},    // clamped at the left
        {CPoint(500, 30), 0, CPoint(16, 0)},    // too high: below the cursor
        {CPoint(950, 30), 1, CPoint(84, 0)},
    };
    for (const Case& c : cases) {
        const BalloonPlacement p = CRichToolTip::PlaceBalloon(16, c.cursor, body, screen);
        EXPECT_EQ(p.direction, c.direction) << c.cursor.x << "," << c.cursor.y;
        EXPECT_EQ(p.tip, c.tip) << c.cursor.x << "," << c.cursor.y;
        EXPECT_EQ(p.window, CSize(100, 66));
        // The tip moves within the window so that it can stay on the cursor while the window
        // itself remains between the screen's edges.
        const int left = c.cursor.x - p.tip.x;
        EXPECT_GE(left, screen.left);
        EXPECT_LE(left + p.window.cx, screen.right);
    }
    // Wider than the screen: centred on the cursor, then kept at the left edge.
    const BalloonPlacement wide =
        CRichToolTip::PlaceBalloon(16, CPoint(60, 400), CSize(200, 50), CRect(0, 0, 120, 800));
    // Centring gives a left edge of 60 - 100 = -40. It is pulled to 0, so the tip ends at 60 and
    // the excess runs off the right side, leaving the start of the text readable.
    EXPECT_EQ(wide.direction, 18);
    EXPECT_EQ(wide.tip, CPoint(60, 66));
    // Centred and near an edge: back to an end.
    EXPECT_EQ(CRichToolTip::PlaceBalloon(18, CPoint(10, 400), body, screen).direction, 16);
    // A centred window of 100 would span -40 to 60 at x = 10 and 940 to 1040 at x = 990. An end
    // anchor is tried before clamping.
    EXPECT_EQ(CRichToolTip::PlaceBalloon(18, CPoint(990, 400), body, screen).direction, 17);
}

// The region is built in window coordinates from the same direction, tip and size that
// PlaceBalloon returns. Right and bottom edges are exclusive, as in GDI: x = 99 is inside and x =
// 100 is outside.
TEST(RichToolTip, TheBalloonIsARoundedBodyWithAnAnchor)
{
    const CRgn above = CRichToolTip::BuildBalloonRegion(16, CPoint(16, 66), CSize(100, 66));
    EXPECT_TRUE(above.PtInRegion(50, 25));
    EXPECT_TRUE(above.PtInRegion(0, 25));
    EXPECT_TRUE(above.PtInRegion(99, 25));
    EXPECT_FALSE(above.PtInRegion(0, 0));   // a rounded corner
    EXPECT_FALSE(above.PtInRegion(99, 49)); // another
    EXPECT_FALSE(above.PtInRegion(100, 25));
    EXPECT_TRUE(above.PtInRegion(18, 55)); // the anchor below the body
    EXPECT_FALSE(above.PtInRegion(40, 58));
    EXPECT_EQ(above.GetRgnBox(), CRect(0, 0, 100, 66));
    // With the anchor on top the body starts at y = 16, so y = 8 crosses the anchor alone: inside
    // near the tip's x of 84, outside at x = 20.
    const CRgn below = CRichToolTip::BuildBalloonRegion(1, CPoint(84, 0), CSize(100, 66));
    EXPECT_TRUE(below.PtInRegion(82, 8)); // the anchor above the body, at the right end
    EXPECT_FALSE(below.PtInRegion(20, 8));
    EXPECT_TRUE(below.PtInRegion(50, 40));
}

// A dialog-like owner on the screen with a few controls; the tests relay the mouse and
// fire the timers themselves.
class Balloon : public ::testing::Test {
protected:
    // A fatal failure in here keeps the test body from running, so the tests can rely on an
    // exposed, active owner and on the four registered tools.
    void SetUp() override
    {
        // The 150 pixels above the owner leave room for a balloon over the button, so the
        // direction is 16 unless a test moves the window.
        owner.setGeometry(100, 150, 400, 300);
        button = new QPushButton(QStringLiteral("OK"), &owner);
        button->setGeometry(10, 10, 80, 25);
        disabled = new QLineEdit(&owner);
        disabled->setGeometry(10, 50, 80, 25);
        disabled->setEnabled(false);
        spin = new QSpinBox(&owner);
        spin->setGeometry(10, 90, 80, 25);
        empty = new QPushButton(QStringLiteral("?"), &owner);
        empty->setGeometry(10, 130, 80, 25);
        tip.Create(&owner);
        // The tooltip asks for the cursor through this function, so a test can change the position
        // without sending an event.
        tip.SetCursorSource([this] { return cursor; });
        // A plain white backdrop gives the translucent pixels known colours, whatever is on the
        // real screen.
        tip.SetBackdropSource([](const QRect& r) {
            QImage white(r.size(), QImage::Format_RGB32);
            white.fill(Qt::white);
            return white;
        });
        tip.AddTool(button, QStringLiteral("Close the window"));
        tip.AddTool(disabled, QStringLiteral("never shown"));
        tip.AddTool(spin, QStringLiteral("Number of sweeps"));
        tip.AddTool(empty, QString());
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    }

    // The default offset lies within each of the 80 x 25 controls.
    QPoint At(QWidget* w, QPoint offset = QPoint(20, 10)) const { return w->mapToGlobal(offset); }
    // The event goes to the owner even when a child lies under the point, so the tooltip has to
    // find the tool from the position. The cursor is set first because the tooltip may ask for it
    // while handling the event.
    void Move(QPoint global)
    {
        cursor = global;
        QCursor::setPos(global); // where the mouse really is, for what the program sees of it
        QMouseEvent move(QEvent::MouseMove, QPointF(owner.mapFromGlobal(global)), QPointF(global), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        tip.RelayEvent(&owner, &move);
    }
    // Rests on the point until the show timer fires.
    void Rest(QPoint global)
    {
        Move(global);
        // The timer is fired by hand to avoid waiting. Where the move started no timer, Rest is
        // the same as Move, so it can also show that resting has no effect.
        if (tip.IsTimerRunning(CRichToolTip::SHOW_TIMER))
            tip.OnTimer(CRichToolTip::SHOW_TIMER);
    }
    // There may be no balloon widget before the first showing, hence the null check.
    bool Shown() const { return tip.GetBalloon() && tip.GetBalloon()->isVisible(); }

    QWidget owner;
    QPushButton* button = nullptr;
    QLineEdit* disabled = nullptr;
    QSpinBox* spin = nullptr;
    QPushButton* empty = nullptr;
    // Declared after the owner and so destroyed before it: the tooltip does not outlive the window
    // it is bound to.
    CRichToolTip tip;
    QPoint cursor;
};

// One full round: a move starts the show timer, its firing shows the balloon and swaps that timer
// for the hide timer, and the hide timer leads back to HIDDEN with no timer left running.
TEST_F(Balloon, ShowsWhenTheMouseRestsAndHidesByItself)
{
    Move(At(button));
    EXPECT_TRUE(tip.IsTimerRunning(CRichToolTip::SHOW_TIMER));
    EXPECT_FALSE(Shown());
    tip.OnTimer(CRichToolTip::SHOW_TIMER);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(tip.GetState(), CRichToolTip::SHOWN);
    EXPECT_EQ(tip.GetDisplayedToolWindow(), button);
    EXPECT_FALSE(tip.IsTimerRunning(CRichToolTip::SHOW_TIMER));
    EXPECT_TRUE(tip.IsTimerRunning(CRichToolTip::HIDE_TIMER));
    EXPECT_FALSE(tip.IsTimerRunning(CRichToolTip::ANIMATION_TIMER)); // nothing moves in the text
    // The anchor's tip on the cursor, the balloon above it.
    const BalloonPlacement& p = tip.GetPlacement();
    EXPECT_EQ(p.direction, 16);
    // The placement holds offsets within the window, so subtracting the tip from the cursor gives
    // the window's position on the screen.
    EXPECT_EQ(tip.GetBalloon()->pos(), At(button) - p.tip.ToQPoint());
    // The widget is 6 pixels larger to the right and below than the placed window, which leaves
    // room for the shadow. The placement itself does not count them.
    EXPECT_EQ(tip.GetBalloon()->size(), p.window.ToQSize() + QSize(6, 6));
    tip.OnTimer(CRichToolTip::HIDE_TIMER); // five seconds later
    EXPECT_FALSE(Shown());
    EXPECT_EQ(tip.GetState(), CRichToolTip::HIDDEN);
    EXPECT_FALSE(tip.IsTimerRunning(CRichToolTip::HIDE_TIMER));
}

// The tool last shown is remembered after its balloon is hidden, and while the mouse stays on it
// no show timer starts. Otherwise each small move would bring the balloon straight back.
TEST_F(Balloon, AMoveInsideTheShownToolHidesItUntilTheMouseLeaves)
{
    Rest(At(button));
    ASSERT_TRUE(Shown());
    Move(At(button, QPoint(21, 10)));
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(tip.IsTimerRunning(CRichToolTip::SHOW_TIMER));
    Rest(At(button, QPoint(30, 12)));
    EXPECT_FALSE(Shown());                     // still the tool last shown
    // The controls end at x = 90, so this point has no tool. Arriving there forgets the tool last
    // shown, which lets the same button show its balloon again.
    Move(owner.mapToGlobal(QPoint(300, 250))); // no tool there
    EXPECT_EQ(tip.GetDisplayedToolWindow(), nullptr);
    Rest(At(button));
    EXPECT_TRUE(Shown());
    // Another tool while shown: this balloon goes, the other waits for the mouse to rest.
    Move(At(spin));
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(tip.IsTimerRunning(CRichToolTip::SHOW_TIMER));
}

// When the show timer fires, the current cursor is compared with the one of the last mouse event.
// If they differ the mouse has not rested: nothing is shown and the timer stops until another move
// starts it.
TEST_F(Balloon, AMovingMouseNeverShowsIt)
{
    Move(At(button));
    Move(At(button, QPoint(25, 10)));
    EXPECT_TRUE(tip.IsTimerRunning(CRichToolTip::SHOW_TIMER)); // restarted
    cursor = At(button, QPoint(30, 10));                       // moved on since the last event
    tip.OnTimer(CRichToolTip::SHOW_TIMER);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(tip.IsTimerRunning(CRichToolTip::SHOW_TIMER));
}

// A disabled control does not even start the show timer. An empty text may be registered, but
// resting on it leaves the state HIDDEN and starts no hide timer.
TEST_F(Balloon, EmptyTextsAndDisabledControlsShowNothing)
{
    Rest(At(empty));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(tip.GetState(), CRichToolTip::HIDDEN);
    EXPECT_FALSE(tip.IsTimerRunning(CRichToolTip::HIDE_TIMER));
    Move(At(disabled));
    EXPECT_FALSE(tip.IsTimerRunning(CRichToolTip::SHOW_TIMER));
}

// A spin box contains a line edit of its own that lies under the mouse. It has no tool, so the
// search climbs to the spin box, and that is what counts as displayed.
TEST_F(Balloon, TheInnerPartsOfAControlAreTheControl)
{
    QWidget* edit = spin->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    Rest(edit->mapToGlobal(QPoint(5, 5)));
    ASSERT_TRUE(Shown());
    EXPECT_EQ(tip.GetDisplayedToolWindow(), spin);
}

// The label has no tool, so the search goes on to its parent with the point in the parent's
// coordinates: (200 + 5, 10 + 5) = (205, 15), inside the region's x 190 to 289 and y 0 to 39.
TEST_F(Balloon, ARegionShowsThroughALabelOnIt)
{
    auto* label = new QLabel(QStringLiteral("axon"), &owner);
    label->setGeometry(200, 10, 50, 20);
    label->show();
    const QRect region(190, 0, 100, 40);
    tip.AddTool(&owner, QStringLiteral("The axon"), &region);
    Rest(label->mapToGlobal(QPoint(5, 5)));
    ASSERT_TRUE(Shown());
    EXPECT_EQ(tip.GetDisplayedToolWindow(), &owner);
}

TEST_F(Balloon, ClicksKeysTheWheelAndDeactivationHideItAtOnce)
{
    // Each round ends off the tools. Without that last move the button would still be the tool
    // last shown, and the next Rest would show nothing.
    const auto showThen = [&](QEvent& event) {
        Rest(At(button));
        EXPECT_TRUE(Shown());
        tip.RelayEvent(button, &event);
        EXPECT_FALSE(Shown()) << event.type();
        EXPECT_FALSE(tip.IsTimerRunning(CRichToolTip::HIDE_TIMER));
        Move(owner.mapToGlobal(QPoint(300, 250)));
    };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(At(button)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    showThen(press);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(At(button)), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    showThen(right);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    showThen(key);
    QWheelEvent wheel(QPointF(5, 5), QPointF(At(button)), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    showThen(wheel);
    Rest(At(button));
    QEvent deactivate(QEvent::WindowDeactivate);
    // This one is sent through Qt instead of RelayEvent, so it also shows that the tooltip watches
    // its owner's events by itself.
    QApplication::sendEvent(&owner, &deactivate);
    EXPECT_FALSE(Shown());
    // A release changes nothing.
    Move(owner.mapToGlobal(QPoint(300, 250)));
    Rest(At(button));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(At(button)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    tip.RelayEvent(button, &release);
    EXPECT_TRUE(Shown());
}

// A press on the link is tested against the areas recorded while drawing, opens the address and is
// reported as taken, so that it does not also press the control underneath.
TEST_F(Balloon, AClickOnALinkOpensItAndIsTaken)
{
    ScriptedUi ui;
    tip.AddTool(button, QStringLiteral("See <a href='https://example.org/help'>the help</a>"));
    Rest(At(button));
    ASSERT_TRUE(Shown());
    tip.RenderBalloon(0); // drawing records where the link lies
    ASSERT_EQ(tip.GetDrawer().GetHotAreas().size(), 1u);
    const CRect r = tip.GetDrawer().GetHotAreas()[0].rect;
    // The recorded rectangle is relative to the balloon's window; adding the window's position
    // gives screen coordinates. In the press below the global position alone points at the link,
    // as (5, 5) is a place in the button.
    const QPoint onLink = tip.GetBalloon()->pos() + QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(onLink), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    EXPECT_TRUE(tip.RelayEvent(button, &press));
    EXPECT_EQ(ui.opened, QStringList{QStringLiteral("https://example.org/help")});
    EXPECT_FALSE(Shown());
}

// Qt asks a widget for its own tooltip with a help event after a delay. Sending the event directly
// spares the test the wait.
TEST_F(Balloon, QtsOwnTooltipOfARegisteredControlNeverShows)
{
    button->setToolTip(QStringLiteral("a second balloon"));
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), At(button));
    EXPECT_TRUE(QApplication::sendEvent(button, &help)); // taken by the tooltip
}

// The other tests hand events to the tooltip themselves. Here the move goes through Qt's delivery,
// so it fails if the tooltip is not hooked into its owner. The button is then the next tool,
// waiting for the show timer.
TEST_F(Balloon, RealMouseMovesReachTheTooltip)
{
    QTest::mouseMove(&owner, button->geometry().center());
    QApplication::processEvents();
    EXPECT_TRUE(tip.IsTimerRunning(CRichToolTip::SHOW_TIMER));
    EXPECT_EQ(tip.GetNextToolWindow(), button);
}

TEST_F(Balloon, TheOwnerDoesNotRepaintWhenTheMouseEntersOrLeaves)
{
    struct Counter : QObject {
        int paints = 0;
        // Returning false passes each event on, so counting does not change what the owner does.
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    // Paints left over from showing the window are let through before counting starts; the wait at
    // the end gives any repaint caused by the moves time to arrive.
    QTest::qWait(20);
    owner.installEventFilter(&counter);
    QTest::mouseMove(&owner, QPoint(300, 250));
    QTest::mouseMove(&owner, QPoint(310, 250));
    // Far outside the 400 x 300 owner, so the mouse leaves it.
    QTest::mouseMove(&owner, QPoint(1000, 1000));
    QTest::qWait(20);
    EXPECT_EQ(counter.paints, 0);
}

// The smallest content makes the sizes easy to follow: 12 + 1 + 12 = 25 for the body each way, 16
// more in height for the anchor and 6 more both ways for the shadow, giving a picture of 31 x 47.
TEST_F(Balloon, ThePictureHasBodyBorderAndShadow)
{
    tip.AddTool(button, QStringLiteral("<b></b>")); // lays out to nothing: a 1 x 1 content
    Rest(At(button));
    ASSERT_TRUE(Shown());
    EXPECT_EQ(tip.GetBodyRect(), CRect(0, 0, 25, 25));
    EXPECT_EQ(tip.GetContentRect(), CRect(12, 12, 13, 13));
    const QImage picture = tip.RenderBalloon(0);
    ASSERT_EQ(picture.size(), QSize(25 + 6, 25 + 16 + 6));
    // Turns Qt's pixel into a COLORREF so that it compares directly with GetSysColor.
    const auto colour = [&](int x, int y) {
        const QRgb p = picture.pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    };
    EXPECT_EQ(colour(12, 12), GetSysColor(COLOR_INFOBK));  // the body
    EXPECT_EQ(colour(12, 0), GetSysColor(COLOR_INFOTEXT)); // its border
    EXPECT_EQ(colour(0, 12), GetSysColor(COLOR_INFOTEXT));
    // The body ends at x = 25, so x = 27 is in the shadow strip. The bounds ask for something
    // darker than white but far from black, not for an exact shade.
    const int shadow = qRed(picture.pixel(27, 20)); // beside the body, on the white backdrop
    EXPECT_LT(shadow, 250);
    EXPECT_GT(shadow, 120);
    EXPECT_EQ(qRed(picture.pixel(30, 2)), 255); // nothing above the shadow
    // Half transparent: the shadow lightens and the body lets the backdrop through.
    const QImage faded = tip.RenderBalloon(50);
    EXPECT_GT(qRed(faded.pixel(27, 20)), shadow);
}

// The animation timer is tied to the balloon being shown: it starts when the text holds an
// animation and stops with the hide timer. With speed=2 the first tick leaves frame 0 and the
// second goes on to frame 1.
TEST_F(Balloon, AnimationsRunOnlyWhileShown)
{
    ScriptedServices services;
    QImage strip(60, 20, QImage::Format_RGB32);
    strip.fill(Qt::darkGreen);
    // The key matches idres=6 in the text below; the strip has to be in place before the balloon
    // is shown.
    services.bitmaps[6] = strip;
    tip.AddTool(button, QStringLiteral("<ilst idres=6 speed=2>"));
    Rest(At(button));
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(tip.IsTimerRunning(CRichToolTip::ANIMATION_TIMER));
    tip.OnTimer(CRichToolTip::ANIMATION_TIMER);
    EXPECT_EQ(tip.GetDrawer().GetAnimations()[0].frame, 0);
    tip.OnTimer(CRichToolTip::ANIMATION_TIMER); // two ticks a frame
    EXPECT_EQ(tip.GetDrawer().GetAnimations()[0].frame, 1);
    tip.OnTimer(CRichToolTip::HIDE_TIMER);
    EXPECT_FALSE(tip.IsTimerRunning(CRichToolTip::ANIMATION_TIMER));
}

TEST_F(Balloon, ALongTextStaysOnTheScreen)
{
    tip.AddTool(button, QString(QStringLiteral("A very long description from a file. ")).repeated(200));
    Rest(At(button));
    ASSERT_TRUE(Shown());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The last 6 pixels to the right and below are the shadow, which may hang over the screen's
    // edge; the balloon proper may not.
    EXPECT_TRUE(screen.contains(tip.GetBalloon()->geometry().adjusted(0, 0, -6, -6)))
        << tip.GetBalloon()->geometry().width();
}

// With the owner at the top there is no room above the cursor, so the anchor goes on top of the
// body. Its tip is then at y = 0 in the window, which puts the window's top exactly on the cursor.
TEST_F(Balloon, NearTheTopOfTheScreenItShowsBelowTheCursor)
{
    owner.move(100, 0);
    QApplication::processEvents();
    Rest(At(button, QPoint(20, 5)));
    ASSERT_TRUE(Shown());
    EXPECT_LT(tip.GetPlacement().direction, 16);
    EXPECT_EQ(tip.GetBalloon()->y(), At(button, QPoint(20, 5)).y());
}

} // namespace
