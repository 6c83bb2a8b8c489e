// The vertical axis: values to pixels and back, its scale setters, its archive, and its
// window driven as a user drives it.
#include "ScopeTestSupport.h"

#include "WidgetDriving.h"
#include "controls/EditEnter.h"
#include "platform/Controls.h"

#include <QLabel>
#include <QPushButton>
#include <cmath>

using namespace scopetest;

namespace {

// Tests the axis in two ways: as a plain record whose mapping, setters and archive are called
// directly, and as a window inside a parent that records its messages, driven by key presses and
// focus changes. This fixture gives the direct tests a scale with round numbers. The window tests
// use a second fixture and process events before they look, because focus moves and reports travel
// as posted messages.
class AxisTest : public ScopeTest {
protected:
    // Window from row 30 to 150 of its parent: bottom row 110 + 30, top row 10 + 30;
    // -50 .. 50 over 100 rows, one row per unit.
    AxisTest()
    {
        SetScale(axis, -50.0, 50.0, 120);
        axis.m_rcWindow = CRect(0, 30, 40, 150);
        // The offset is taken away after the window top is added, so the bottom value lands on 110
        // + 30 - 20 = 120 and the top value on 10 + 30 - 20 = 20.
        axis.m_nPixelOffset = 20;
    }
    CVertAxis axis;
};

TEST_F(AxisTest, ValuesToPixelsAndBack)
{
    // The rounding applies to the distance from the bottom row, not to the finished pixel: -49.5
    // is 0.5 rows up, which rounds to 1 and gives 119, where rounding 119.5 itself would give 120.
    // The limit of 2^24 holds for the finished pixel, and NaN goes to the same end as a value far
    // below the scale.
    EXPECT_DOUBLE_EQ(axis.m_dPixelsPerUnit, 1.0);
    const struct {
        float v;
        int y;
    } cases[] = {
        {-50.0f, 120}, // the bottom row, moved by the window top and the trace area offset
        {50.0f, 20},       {0.0f, 70},
        {-49.5f, 119},                          // halves go away from zero
        {-50.5f, 121},     {1e30f, -(1 << 24)}, // far values stay far, without overflow
        {-1e30f, 1 << 24}, {std::nanf(""), 1 << 24},
    };
    for (const auto& c : cases)
        EXPECT_EQ(axis.ValueToPixel(c.v), c.y) << c.v;
    EXPECT_DOUBLE_EQ(axis.PixelToValue(120), -50.0);
    EXPECT_DOUBLE_EQ(axis.PixelToValue(70), 0.0);
    // Row 45 is 75 rows above the bottom row at 120, so the value is -50 + 75 = 25.
    EXPECT_DOUBLE_EQ(axis.PixelToValue(45), 25.0);
}

TEST_F(AxisTest, SettersIgnoreTinyChangesAndRefuseEqualEnds)
{
    // A change as small as 1e-8 returns false and leaves the old value in place, so such changes
    // cannot build up.
    EXPECT_FALSE(axis.SetTop(50.0 + 1e-8));
    EXPECT_EQ(axis.m_dTop, 50.0);
    EXPECT_FALSE(axis.SetTop(-50.0)); // equal to the bottom: no scale
    EXPECT_FALSE(axis.SetBottom(50.0));
    EXPECT_FALSE(axis.SetRange(7.0, 7.0));
    // An infinite end is refused too; the checks below show that no refused call altered either
    // end or the pixel scale.
    EXPECT_FALSE(axis.SetRange(INFINITY, 0.0));
    EXPECT_EQ(axis.m_dTop, 50.0);
    EXPECT_EQ(axis.m_dBottom, -50.0);
    EXPECT_DOUBLE_EQ(axis.m_dPixelsPerUnit, 1.0);

    // The range is now 200 units over the same 100 rows, hence 0.5 rows per unit.
    EXPECT_TRUE(axis.SetTop(150.0));
    EXPECT_DOUBLE_EQ(axis.m_dPixelsPerUnit, 0.5);
    // The top comes first in the arguments: top 0 and bottom 10 give 100 / (0 - 10) = -10 rows per
    // unit.
    EXPECT_TRUE(axis.SetRange(0.0, 10.0)); // upside down is allowed
    EXPECT_DOUBLE_EQ(axis.m_dPixelsPerUnit, -10.0);
    EXPECT_FALSE(axis.SetRange(0.0 + 1e-8, 10.0 - 1e-8));

    // Equal ends from elsewhere map everything to the bottom row instead of dividing by 0.
    axis.m_dTop = axis.m_dBottom = 3.0;
    // Writing the ends directly bypasses the setters, so the pixel scale has to be recalculated by
    // hand.
    axis.RecalcPixelsPerUnit();
    EXPECT_EQ(axis.m_dPixelsPerUnit, 0.0);
    EXPECT_EQ(axis.ValueToPixel(1000.0f), 120);
    EXPECT_EQ(axis.PixelToValue(0), 3.0);
}

// bottom -80.0, top 40.0, caption "mV", axis flag 1, visible 0.
const char* const kAxisHex = "00 00 00 00 00 00 54 C0"
                             "00 00 00 00 00 00 44 40"
                             "FF FE FF 02 6D 00 56 00"
                             "01 00 00 00"
                             "00 00 00 00";

// The archive's direction decides what Serialize does: one built from bytes loads, an empty one
// stores. Loading must use up all 32 bytes, and storing the same record must give them back
// unchanged.
TEST_F(AxisTest, ArchiveKeepsTheScaleAsStored)
{
    CVertAxis read;
    CArchive in(Hex(kAxisHex));
    read.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(read.m_dBottom, -80.0);
    EXPECT_EQ(read.m_dTop, 40.0);
    EXPECT_EQ(read.m_dStoredBottom, -80.0);
    EXPECT_EQ(read.m_dStoredTop, 40.0);
    EXPECT_EQ(read.m_strCaption, QStringLiteral("mV"));
    EXPECT_EQ(read.m_nAxisFlag, 1);
    EXPECT_EQ(read.m_bVisible, 0);

    CArchive out;
    read.Serialize(out);
    EXPECT_EQ(ToHex(out.Buffer()), ToHex(Hex(kAxisHex)));

    CVertAxis bad;
    // The first eight bytes are a little-endian NaN in the place of the bottom value; loading must
    // throw rather than accept it as a scale.
    CArchive nan(Hex("00 00 00 00 00 00 F8 7F  00 00 00 00 00 00 44 40  FF FE FF 00  01 00 00 00  00 00 00 00"));
    EXPECT_EQ(CauseOf([&] { bad.Serialize(nan); }), CArchiveException::badValue);
}

// The results view as far as the axis needs it: it records the messages it gets.
class ParentView : public QWidget, public CMessageTarget {
public:
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back({message, wParam, lParam});
        return 0;
    }
    int Count(UINT message) const
    {
        return int(std::count_if(messages.begin(), messages.end(),
                                 [message](const Message& m) { return m.message == message; }));
    }
    // Kept in order of arrival, so front() is the first message since the last clear() and back()
    // the latest.
    std::vector<Message> messages;
};

class AxisWindowTest : public ScopeTest {
protected:
    AxisWindowTest()
    {
        view.resize(300, 300);
        start = new QPushButton(QStringLiteral("Start"), &view);
        SetDlgCtrlID(start, CVertAxisWnd::IDC_START);
        start->setGeometry(150, 10, 80, 25);
        // The window is 200 rows high; with 10 rows kept free at each end the scale spans rows 10
        // to 190, which is 180 rows. The number 1144 is the control ID that comes back in the
        // axis's messages.
        axis.Create(&view, CRect(10, 20, 70, 220), 1144);
        CAxisDescriptor desc;
        desc.bottom = 5.123456;
        desc.top = 75.0;
        desc.caption = QStringLiteral("mV");
        desc.visible = 1;
        axis.AttachAxis(desc, nullptr);
        // Shown once everything is in place; the focus checks need an active window, since
        // hasFocus() is false in an inactive one.
        ShowActive(&view);
    }
    CVertAxisWnd* Wnd() { return axis.GetWindow(); }
    QLineEdit* Top() { return Wnd()->TopEdit(); }
    QLineEdit* Bottom() { return Wnd()->BottomEdit(); }

    ParentView view;
    QPushButton* start;
    // Declared after the view so that it is destroyed first, while the parent of its window still
    // exists.
    CVertAxis axis;
};

TEST_F(AxisWindowTest, ShowsItsScaleInThreeDigitsAndLaysOutByHeight)
{
    EXPECT_EQ(Top()->text(), QStringLiteral("75"));
    EXPECT_EQ(Bottom()->text(), QStringLiteral("5.12"));
    EXPECT_EQ(Wnd()->CaptionLabel()->text(), QStringLiteral("mV"));
    EXPECT_EQ(GetDlgCtrlID(Wnd()), 1144);
    EXPECT_EQ(axis.m_rcWindow, CRect(10, 20, 70, 220));
    EXPECT_EQ(axis.m_nTopPixel, 10);
    EXPECT_EQ(axis.m_nBottomPixel, 190);
    EXPECT_DOUBLE_EQ(axis.m_dPixelsPerUnit, 180.0 / (75.0 - 5.123456));
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge below
    // it.
    EXPECT_EQ(Bottom()->geometry().bottom() + 1, 200 - 10); // its bottom on the bottom row
    EXPECT_EQ(axis.m_bVisible, 1);

    // The window goes with the record.
    QPointer<CVertAxisWnd> wnd = Wnd();
    {
        CVertAxis gone;
        gone.Create(&view, CRect(0, 0, 10, 10), 1145);
        // QPointer clears itself when its object is deleted, so it can be tested after the record
        // has left its scope.
        wnd = gone.GetWindow();
    }
    EXPECT_TRUE(wnd.isNull());
}

TEST_F(AxisWindowTest, TypedScaleIsTakenAndReported)
{
    // The value is taken when the edit loses focus. The report carries the axis's ID in wParam,
    // and in lParam 0 for the top or 1 for the bottom.
    TypeAndLeave(Top(), QStringLiteral("50"));
    EXPECT_EQ(axis.m_dTop, 50.0);
    ASSERT_EQ(view.Count(WM_AXIS_SCALECHANGED), 1);
    const auto& changed = view.messages.front();
    EXPECT_EQ(changed.wParam, WPARAM(1144));
    EXPECT_EQ(changed.lParam, 0);
    // Passing through the bottom edit keeps the bottom unrounded.
    EXPECT_EQ(axis.m_dBottom, 5.123456);
    EXPECT_DOUBLE_EQ(axis.m_dPixelsPerUnit, 180.0 / (50.0 - 5.123456));

    view.messages.clear();
    // Entering the value the axis already has must not report a change.
    TypeAndLeave(Top(), QStringLiteral("50"));
    EXPECT_EQ(view.Count(WM_AXIS_SCALECHANGED), 0);

    TypeAndLeave(Bottom(), QStringLiteral("-10"));
    EXPECT_EQ(axis.m_dBottom, -10.0);
    ASSERT_EQ(view.Count(WM_AXIS_SCALECHANGED), 1);
    EXPECT_EQ(view.messages.front().lParam, 1);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AxisWindowTest, UnreadableOrEqualValuesAreRefused)
{
    // Text that is no number, empty text and infinity share one kind of message. The last case
    // equals the bottom's full value, not the 5.12 on display. Each refusal restores both ends, so
    // every case starts from the same scale.
    const struct {
        bool top;
        const char* typed;
        const char* message;
    } cases[] = {
        {true, "abc", "Couldn't read a number for the axis top scale. Restoring previous."},
        {false, "", "Couldn't read a number for the axis bottom scale. Restoring previous."},
        {true, "inf", "Couldn't read a number for the axis top scale. Restoring previous."},
        {true, "5.123456", "The top and bottom of an axis must differ. Restoring previous."},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        ui.ExpectMessage(QString::fromLatin1(c.message));
        TypeAndLeave(c.top ? Top() : Bottom(), QString::fromLatin1(c.typed));
        ASSERT_EQ(ui.messages.size(), 1u) << c.typed;
        EXPECT_EQ(ui.messages[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(ui.messages[0].Icon(), UINT(MB_ICONERROR));
        EXPECT_EQ(axis.m_dTop, 75.0);
        EXPECT_EQ(axis.m_dBottom, 5.123456);
        EXPECT_EQ(Top()->text(), QStringLiteral("75"));
        EXPECT_EQ(Bottom()->text(), QStringLiteral("5.12"));
    }
    EXPECT_EQ(view.Count(WM_AXIS_SCALECHANGED), 0);
}

TEST_F(AxisWindowTest, TabMovesThroughTheEditsThenOnToTheView)
{
    Top()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(Top(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Bottom()->hasFocus());
    // A move between the two edits stays inside the axis and sends the view nothing.
    EXPECT_EQ(view.Count(WM_USER + 14), 0);

    QTest::keyClick(Bottom(), Qt::Key_Tab);
    QCoreApplication::processEvents(); // the edit posts to the axis,
    QCoreApplication::processEvents(); // which posts on to the view
    ASSERT_EQ(view.Count(WM_USER + 14), 1);
    EXPECT_EQ(view.messages.back().wParam, WPARAM(0));
    EXPECT_EQ(view.messages.back().lParam, 1144);

    Bottom()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(Bottom(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Top()->hasFocus());

    // Enter moves on like Tab, and out of the bottom edit on to the view.
    QTest::keyClick(Top(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Bottom()->hasFocus());
    // Cleared so that the count below covers this key press alone.
    view.messages.clear();
    QTest::keyClick(Bottom(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(view.Count(WM_USER + 14), 1);
    EXPECT_EQ(view.messages.back().wParam, WPARAM(0));
    EXPECT_EQ(view.messages.back().lParam, 1144);

    // Backward out of the top edit: on to the view with wParam 1.
    view.messages.clear();
    Top()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(Top(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(view.Count(WM_USER + 14), 1);
    EXPECT_EQ(view.messages.back().wParam, WPARAM(1));
    EXPECT_EQ(view.messages.back().lParam, 1144);
}

TEST_F(AxisWindowTest, FocusOnTheAxisGoesToAnEdit)
{
    start->setFocus(Qt::TabFocusReason);
    // The focus reason picks the edit: coming in backward lands on the bottom one, coming in
    // forward on the top one.
    Wnd()->setFocus(Qt::BacktabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Bottom()->hasFocus());
    view.setFocus();
    Wnd()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Top()->hasFocus());
}

} // namespace
