// The gates cartoon: what it paints and in which order on its 380 x 240 canvas, the
// incremental redraw of changed gates during a run, the drugs, the picture stretched
// over the window, and its life beside the results view that owns it.
#include "HHTestSupport.h"
#include "scope/ScopeTestSupport.h"
#include "views/ViewTestSupport.h"

#include "controls/NotifyNoShowAgain.h"
#include "models/hh/GatesCartoon.h"
#include "models/hh/HHResults.h"
#include "platform/Controls.h"
#include "platform/ScriptedServices.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace hhtest;
using viewtest::TestDocument;

// Writes every drawing call down, in canvas units.
class RecordingCanvas : public CCartoonCanvas {
public:
    // One string for each call, in call order. The first word names the kind of call and is what
    // Count matches.
    QStringList ops;

    void FillRect(const CRect& r, COLORREF colour) override { ops << "fill " + Rect(r) + " " + Colour(colour); }
    void Rectangle(const CRect& r, COLORREF brush) override { ops << "rect " + Rect(r) + " " + Colour(brush); }
    void RoundRect(const CRect& r, COLORREF brush) override { ops << "round " + Rect(r) + " " + Colour(brush); }
    void Polygon(const CPoint* p, int n, COLORREF brush) override
    {
        ops << "polygon " + Points(p, n) + " " + Colour(brush);
    }
    void Polyline(const CPoint* p, int n, COLORREF pen) override { ops << "line " + Points(p, n) + " " + Colour(pen); }
    // The text is appended after formatting and not passed through asprintf, so a percent sign in
    // it would do no harm.
    void Text(int x, int y, const QString& text) override { ops << QString::asprintf("text %d,%d ", x, y) + text; }

    // Counts by prefix, so "rect" finds plain rectangles and leaves out "round" and "fill".
    int Count(const QString& kind) const
    {
        return int(std::count_if(ops.begin(), ops.end(), [&](const QString& op) { return op.startsWith(kind); }));
    }

private:
    // Writes the corners and not a size: 90,72,96,85 is 6 wide and 13 high.
    static QString Rect(const CRect& r) { return QString::asprintf("%d,%d,%d,%d", r.left, r.top, r.right, r.bottom); }
    static QString Colour(COLORREF c)
    {
        return QString::asprintf("%d/%d/%d", GetRValue(c), GetGValue(c), GetBValue(c));
    }
    // The points follow each other without a separator, so expected strings must be written the
    // same way, as in (108,186)(108,42).
    static QString Points(const CPoint* p, int n)
    {
        QStringList parts;
        for (int i = 0; i < n; ++i)
            parts << QString::asprintf("(%d,%d)", p[i].x, p[i].y);
        return parts.join("");
    }
};

// These must match the format of Colour exactly. Cyan is also the background, so a line or fill in
// it means something was erased.
const QString kCyanPen = "0/255/255", kWhitePen = "255/255/255", kBlackPen = "0/0/0", kSilverPen = "192/192/192";

class GatesCartoonTest : public HHTest {
protected:
    ScriptedServices services;
    // Built with a null argument, so these tests drive the cartoon alone, without a results view.
    CGatesCartoon cartoon{nullptr};
    RecordingCanvas canvas;
};

TEST_F(GatesCartoonTest, PaintsInItsOrderAndGeometry)
{
    // m gate 2 and n gate 3 closed, h closed: no arrows; TTX and TEA applied.
    cartoon.m_nMGate[1] = 0;
    cartoon.m_nNGate[2] = 0;
    cartoon.m_nHGate = 0;
    // The gates are written directly here, past the Draw methods that would keep the arrow flags
    // in step, so the flags have to be set to match.
    cartoon.m_bNaArrow = 0;
    cartoon.m_bKArrow = 0;
    // The arguments are TTX, TEA and scorpion toxin, in that order.
    cartoon.SetToxins(1, 1, 0);
    cartoon.Paint(canvas);
    // The order matters because later shapes cover earlier ones: background, membrane, walls,
    // labels, drugs, gates. Gate i counted from 0 has its top at 72 + 18i, so the closed m gate 2
    // lies at 90 and runs from 90 to 126. The h gate is shifted one unit to the right, from 91 to
    // 127.
    const QStringList expected = {
        "fill 0,0,380,240 " + kCyanPen,
        "rect 0,72,61,140 128/128/0",
        "rect 156,72,211,140 128/128/0",
        "rect 306,72,379,140 128/128/0",
        "round 60,60,91,151 0/128/128",
        "round 126,60,157,151 0/128/128",
        "round 210,60,241,151 0/128/128",
        "round 276,60,307,151 0/128/128",
        "text 312,34 Outside",
        "text 312,90 Membrane",
        "text 312,186 Inside",
        "text 72,198 Na Channel",
        "text 234,198 K Channel",
        "text 72,72 m",
        "text 72,90 m",
        "text 72,108 m",
        "text 72,126 h",
        "text 222,72 n",
        "text 222,90 n",
        "text 222,108 n",
        "text 222,126 n",
        "polygon (126,66)(90,66)(90,54)(78,54)(78,30)(138,30)(138,54)(126,54) " + kSilverPen,
        "text 90,34 TTX",
        "polygon (276,66)(240,66)(240,54)(228,54)(228,30)(288,30)(288,54)(276,54) " + kSilverPen,
        "text 240,34 TEA",
        // n gates, m gates, then h: open gates 6 wide at the left, closed ones 36 wide.
        "rect 240,72,246,85 " + kWhitePen,
        "rect 240,90,246,103 " + kWhitePen,
        "rect 240,108,276,121 " + kWhitePen,
        "rect 240,126,246,139 " + kWhitePen,
        "rect 90,72,96,85 " + kWhitePen,
        "rect 90,90,126,103 " + kWhitePen,
        "rect 90,108,96,121 " + kWhitePen,
        "rect 91,126,127,139 " + kWhitePen,
    };
    // Comparing the full list also catches an extra call, such as an arrow that should not be
    // there.
    EXPECT_EQ(canvas.ops, expected);
}

TEST_F(GatesCartoonTest, OpenChannelsShowTheirArrowsBetweenWallsAndLabels)
{
    // A new cartoon has all its gates open and no drugs, so both channels show their arrows
    // without any setup.
    cartoon.Paint(canvas);
    const QStringList arrows = {
        "line (108,186)(108,42) " + kBlackPen,           "line (102,54)(108,42)(114,54) " + kBlackPen,
        "line (102,174)(108,186)(114,174) " + kBlackPen, "line (258,186)(258,42) " + kBlackPen,
        "line (252,54)(258,42)(264,54) " + kBlackPen,    "line (252,174)(258,186)(264,174) " + kBlackPen,
    };
    ASSERT_GE(canvas.ops.size(), 14);
    // One background fill, three membrane pieces and four walls take places 0 to 7. The six arrow
    // lines, a shaft and two heads for each channel, take 8 to 13, and the first label follows at
    // 14.
    EXPECT_EQ(canvas.ops.mid(8, 6), arrows);
    EXPECT_TRUE(canvas.ops[7].startsWith("round 276,"));
    EXPECT_EQ(canvas.ops[14], "text 312,34 Outside");
    EXPECT_EQ(canvas.ops.last(), "rect 121,126,127,139 " + kWhitePen) << "the open h gate sits at the right";
}

TEST_F(GatesCartoonTest, OnlyChangedGatesAreDrawnAgain)
{
    // The sodium array holds the three m gates and then h; the potassium array holds four n gates.
    std::int32_t na[4] = {1, 1, 1, 1};
    std::int32_t k[4] = {1, 1, 1, 1};
    // The arrays equal what the new cartoon already holds, so neither call may draw anything.
    cartoon.DrawNaChannel(na, canvas);
    cartoon.DrawKChannel(k, canvas);
    EXPECT_TRUE(canvas.ops.isEmpty()) << canvas.ops.join("\n").toStdString();

    // Closing a gate draws its closed rectangle and erases the arrow, nothing else.
    na[1] = 0;
    cartoon.DrawNaChannel(na, canvas);
    // The arrow is erased by drawing the same lines in the background colour. That has to come
    // before the gate: the shaft at x = 108 crosses the closed gate, which spans 90 to 126, and
    // would cut a cyan line through it.
    EXPECT_EQ(canvas.ops, (QStringList{
                              "line (108,186)(108,42) " + kCyanPen,
                              "line (102,54)(108,42)(114,54) " + kCyanPen,
                              "line (102,174)(108,186)(114,174) " + kCyanPen,
                              "rect 90,90,126,103 " + kWhitePen,
                          }));
    EXPECT_EQ(cartoon.m_bNaArrow, 0);

    // Opening it again clears the closed area, draws the open gate, then the arrow.
    canvas.ops.clear();
    na[1] = 1;
    cartoon.DrawNaChannel(na, canvas);
    // The open rectangle covers just 6 of the 36 units, so the whole closed area is cleared first.
    // The arrow comes last and returns only because all four gates are open again.
    EXPECT_EQ(canvas.ops, (QStringList{
                              "fill 90,90,126,103 " + kCyanPen,
                              "rect 90,90,96,103 " + kWhitePen,
                              "line (108,186)(108,42) " + kBlackPen,
                              "line (102,54)(108,42)(114,54) " + kBlackPen,
                              "line (102,174)(108,186)(114,174) " + kBlackPen,
                          }));

    // The h gate closes over its whole width and opens at the right.
    canvas.ops.clear();
    na[3] = 0;
    cartoon.DrawNaChannel(na, canvas);
    EXPECT_EQ(canvas.ops.last(), "rect 91,126,127,139 " + kWhitePen);
    canvas.ops.clear();
    na[3] = 1;
    cartoon.DrawNaChannel(na, canvas);
    // The area cleared is the closed one, 91 to 127, of which the open gate then fills the last 6
    // units.
    EXPECT_EQ(canvas.ops[0], "fill 91,126,127,139 " + kCyanPen);
    EXPECT_EQ(canvas.ops[1], "rect 121,126,127,139 " + kWhitePen);

    // Two n gates closing: two rectangles, one arrow erased.
    canvas.ops.clear();
    k[0] = 0;
    k[3] = 0;
    // Two gates change in a single call, so the arrow must be erased once and not once for each
    // gate.
    cartoon.DrawKChannel(k, canvas);
    EXPECT_EQ(canvas.Count("rect"), 2);
    // Gates 0 and 3 have their tops at 72 and at 72 + 3 x 18 = 126.
    EXPECT_TRUE(canvas.ops.contains("rect 240,72,276,85 " + kWhitePen));
    EXPECT_TRUE(canvas.ops.contains("rect 240,126,276,139 " + kWhitePen));
    // Three lines make one arrow: the shaft and its two heads.
    EXPECT_EQ(canvas.Count("line"), 3);
    EXPECT_EQ(cartoon.m_bKArrow, 0);
}

TEST_F(GatesCartoonTest, TtxAndTeaHideTheArrowsHoweverTheGatesMove)
{
    cartoon.SetToxins(1, 1, 0);
    cartoon.Paint(canvas);
    EXPECT_EQ(canvas.Count("line"), 0);
    // The second and fourth rows open all four gates after some were closed. Those are the steps
    // at which an arrow would appear without the drugs.
    const std::int32_t states[][4] = {{0, 1, 1, 1}, {1, 1, 1, 1}, {1, 0, 0, 1}, {1, 1, 1, 1}};
    for (const auto& gates : states) {
        cartoon.DrawNaChannel(gates, canvas);
        cartoon.DrawKChannel(gates, canvas);
    }
    // The canvas is never cleared in this test, so the count covers the first painting and every
    // move, erasing lines included.
    EXPECT_EQ(canvas.Count("line"), 0) << canvas.ops.join("\n").toStdString();
    EXPECT_GT(canvas.Count("rect"), 0) << "the gates still move";
}

TEST_F(GatesCartoonTest, ScorpionToxinHoldsTheHGateOpen)
{
    cartoon.m_nHGate = 0;
    cartoon.SetToxins(0, 0, 1);
    // Setting the toxin opens a closed gate at once, before anything is drawn.
    EXPECT_EQ(cartoon.m_nHGate, 1);
    cartoon.Paint(canvas);
    EXPECT_TRUE(canvas.ops.contains("polygon (120,126)(120,150)(180,150)(180,174)(114,174)(114,126) " + kSilverPen));
    EXPECT_TRUE(canvas.ops.contains("text 120,156 Scorp Tx"));
    EXPECT_EQ(canvas.ops.last(), "rect 121,126,127,139 " + kWhitePen);

    // A closed h gate in the run's arrays does not close it, and the channel still opens.
    canvas.ops.clear();
    // The last entry is the h gate, the one the toxin holds; the three m gates are open.
    const std::int32_t closedH[4] = {1, 1, 1, 0};
    cartoon.DrawNaChannel(closedH, canvas);
    EXPECT_EQ(cartoon.m_nHGate, 1);
    EXPECT_EQ(cartoon.m_bNaArrow, 1);
    // The gate is held at 1 before it is compared, so nothing has changed and nothing is redrawn.
    EXPECT_EQ(canvas.Count("rect"), 0);

    // Without the toxin the gate follows the run again.
    cartoon.SetToxins(0, 0, 0);
    // The array is the same as before. With the toxin gone its closed h entry now counts, and the
    // arrow goes with it.
    cartoon.DrawNaChannel(closedH, canvas);
    EXPECT_EQ(cartoon.m_nHGate, 0);
    EXPECT_EQ(cartoon.m_bNaArrow, 0);
}

// Colour of the picture at a canvas point, the window being w x h pixels.
COLORREF CartoonPixel(CGatesCartoon& window, int w, int h, int x, int y)
{
    window.resize(w, h);
    const QImage image = window.grab().toImage();
    // Scales the canvas point to window pixels in whole numbers, rounding down: x = 65 in a window
    // 570 wide gives 65 x 570 / 380 = 97.
    const QRgb p = image.pixel(x * w / CGatesCartoon::kCanvasWidth, y * h / CGatesCartoon::kCanvasHeight);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

TEST_F(GatesCartoonTest, ThePictureStretchesOverTheWindow)
{
    // Closes the first m gate, so that the probe at 110, 78 falls on white; an open gate would end
    // at x = 96.
    cartoon.m_nMGate[0] = 0;
    cartoon.InitDialog();
    struct Probe {
        int x, y;
        COLORREF colour;
    };
    // Each point lies well inside its shape, so the rounding in CartoonPixel and the scaling of
    // the picture cannot move it over an edge.
    const Probe probes[] = {
        {10, 10, RGB(0, 255, 255)},    // water
        {30, 110, RGB(128, 128, 0)},   // membrane
        {65, 145, RGB(0, 128, 128)},   // Na channel's left wall
        {110, 78, RGB(255, 255, 255)}, // m gate 1 closed across the pore
        {230, 110, RGB(0, 128, 128)},  // K channel's left wall
        {350, 110, RGB(128, 128, 0)},  // membrane on the right
    };
    // The canvas size itself, an exact doubling, and a window stretched unequally, by 1.5 across
    // and 1.25 down.
    for (const auto& [w, h] : {std::pair{380, 240}, std::pair{760, 480}, std::pair{570, 300}})
        for (const Probe& p : probes)
            EXPECT_EQ(CartoonPixel(cartoon, w, h, p.x, p.y), p.colour) << w << "x" << h << " at " << p.x << "," << p.y;
}

// ---- Beside the results view ----

struct CartoonView {
    CartoonView() : doc(std::make_unique<CHHData>())
    {
        // The document has to be set before the initial update, which works on its data.
        view.SetDocument(&doc);
        view.resize(800, 600);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
    }
    CHHData& Data() { return static_cast<CHHData&>(*doc.m_pData); }
    QAbstractButton* Box() { return static_cast<QAbstractButton*>(GetDlgItem(&view, CHHResults::IDC_GATE_CARTOON)); }

    // Declared before the view and so destroyed after it, as the view keeps the document's
    // address.
    TestDocument doc;
    CHHResults view;
};

class GatesCartoonViewTest : public HHTest {
protected:
    // The list of suppressed notices belongs to the class and outlives a test. It is cleared
    // before and after each one, so that a notice switched off elsewhere cannot keep a scripted
    // dialog from appearing.
    GatesCartoonViewTest() { CNotifyNoShowAgain::ClearSuppressed(); }
    ~GatesCartoonViewTest() override { CNotifyNoShowAgain::ClearSuppressed(); }
    ScriptedServices services;
};

TEST_F(GatesCartoonViewTest, TheBoxOpensAndClosesTheCartoon)
{
    CartoonView v;
    // Set before the box is clicked, so the cartoon has to fetch the drug state when it is
    // created; no later update brings it.
    v.Data().m_bTEA = 1;
    v.Box()->click();
    CGatesCartoon* cartoon = v.view.GatesCartoon();
    ASSERT_NE(cartoon, nullptr);
    EXPECT_TRUE(v.Box()->isChecked());
    EXPECT_TRUE(cartoon->isVisible());
    EXPECT_EQ(cartoon->windowTitle(), QStringLiteral("Membrane Channel Model"));
    EXPECT_EQ(cartoon->m_bTEA, 1) << "it gets the drug state";
    // The arrows start shown only where every random gate came up open.
    EXPECT_EQ(cartoon->m_bNaArrow, cartoon->m_nMGate[0] && cartoon->m_nMGate[1] && cartoon->m_nMGate[2]);
    // The h gate starts open and not at random, which is why the arrow check above can leave it
    // out.
    EXPECT_EQ(cartoon->m_nHGate, 1);

    v.Box()->click();
    EXPECT_EQ(v.view.GatesCartoon(), nullptr);
    EXPECT_FALSE(v.Box()->isChecked());
}

TEST_F(GatesCartoonViewTest, ClosingTheWindowUnticksTheBox)
{
    // Three ways to close the window from its own side: the OK button, the window's close, and the
    // Escape key.
    const std::function<void(CGatesCartoon&)> closers[] = {
        [](CGatesCartoon& c) { c.ClickButton(IDOK); },
        [](CGatesCartoon& c) { c.close(); },
        [](CGatesCartoon& c) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&c, &escape);
        },
    };
    for (const auto& close : closers) {
        // A new view for each way, so that nothing left by one closing helps the next.
        CartoonView v;
        v.Box()->click();
        ASSERT_NE(v.view.GatesCartoon(), nullptr);
        close(*v.view.GatesCartoon());
        // The view has to drop its pointer at once, although the window object itself may be
        // deleted later.
        EXPECT_EQ(v.view.GatesCartoon(), nullptr);
        EXPECT_FALSE(v.Box()->isChecked());
        // No event loop runs here, so deletions put off with deleteLater are carried out by hand,
        // while the view is still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(GatesCartoonViewTest, ARunMovesTheGatesAndSurvivesTheWindowClosing)
{
    // The first round closes the window with its own button, the second by clicking the box in the
    // view.
    for (int byBox = 0; byBox < 2; ++byBox) {
        CartoonView v;
        v.Box()->click();
        v.view.OnStart();
        ASSERT_EQ(RunState, RUN_RUNNING);
        CHHData& d = v.Data();
        for (int i = 0; i < 200; ++i) {
            // With the cartoon open the gates must match the data after every single idle call, so
            // the comparison stands inside the loop.
            ASSERT_TRUE(v.doc.Run().IdleStep());
            const CGatesCartoon& c = *v.view.GatesCartoon();
            for (int g = 0; g < 3; ++g)
                ASSERT_EQ(c.m_nMGate[g], d.m_naGates[size_t(g)]) << "step " << i;
            for (int g = 0; g < 4; ++g)
                ASSERT_EQ(c.m_nNGate[g], d.m_kGates[size_t(g)]) << "step " << i;
            // No TEA is applied here, so the potassium arrow depends on the four n gates alone.
            ASSERT_EQ(c.m_bKArrow, d.m_kGates[0] && d.m_kGates[1] && d.m_kGates[2] && d.m_kGates[3]);
        }
        if (byBox)
            v.Box()->click();
        else
            v.view.GatesCartoon()->ClickButton(IDOK);
        // The run is still going at this point and has to continue without the window.
        EXPECT_EQ(v.view.GatesCartoon(), nullptr);
        // Without the cartoon each idle call steps a batch of samples.
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(v.doc.Run().IdleStep());
        // Deletes the window for good in the middle of the run, so the steps that follow would
        // reveal a pointer to it still in use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // IdleStep returns false once the run has finished, which ends the loop.
        while (v.doc.Run().IdleStep())
            ;
        EXPECT_EQ(RunState, RUN_STOPPED);
    }
}

TEST_F(GatesCartoonViewTest, OpenedDuringARunItFollowsTheGatesFromThen)
{
    CartoonView v;
    v.view.OnStart();
    // These steps pass without a cartoon, so it opens on a run that is already under way.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(v.doc.Run().IdleStep());
    v.Box()->click();
    ASSERT_NE(v.view.GatesCartoon(), nullptr);
    // Enough steps for the random gates of a newly opened cartoon to give way to those of the run.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(v.doc.Run().IdleStep());
    const CGatesCartoon& c = *v.view.GatesCartoon();
    const std::vector<std::int32_t>& na = v.Data().m_naGates;
    // The first four sodium entries are the three m gates and h, so the cartoon's members are put
    // in that order to compare.
    EXPECT_EQ((std::vector<std::int32_t>{c.m_nMGate[0], c.m_nMGate[1], c.m_nMGate[2], c.m_nHGate}),
              std::vector<std::int32_t>(na.begin(), na.begin() + 4));
    while (v.doc.Run().IdleStep())
        ;
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_NE(v.view.GatesCartoon(), nullptr) << "the cartoon stays open after the sweep";
}

TEST_F(GatesCartoonViewTest, HiddenDrugsRefuseTheCartoon)
{
    CartoonView v;
    v.Data().m_bPuzzle[HZ_DRUGS] = 0;
    // The message has to be expected before the click that brings it up.
    ui.ExpectMessage("The drug status is hidden and consequently the gate model cannot be shown.");
    v.Box()->click();
    EXPECT_EQ(v.view.GatesCartoon(), nullptr);
    // The click ticks the box before the view refuses, so the view has to untick it again.
    EXPECT_FALSE(v.Box()->isChecked());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].Icon(), UINT(MB_ICONSTOP));
}

TEST_F(GatesCartoonViewTest, TheCartoonAsksForProgressiveDisplay)
{
    const QString question = "The gate model is only available if Progressive Update is selected. Select now?";
    CartoonView v;
    v.Data().m_bProgressive = 0;
    ui.ExpectMessage(question, IDNO);
    v.Box()->click();
    EXPECT_EQ(v.view.GatesCartoon(), nullptr);
    EXPECT_FALSE(v.Box()->isChecked());
    // Answering No must leave the setting as it was, besides keeping the cartoon shut.
    EXPECT_EQ(v.Data().m_bProgressive, 0);

    ui.ExpectMessage(question, IDYES);
    v.Box()->click();
    EXPECT_NE(v.view.GatesCartoon(), nullptr);
    EXPECT_TRUE(v.Box()->isChecked());
    // Answering Yes changes the document's own setting, and the cartoon opens from the same click.
    EXPECT_EQ(v.Data().m_bProgressive, 1);
}

TEST_F(GatesCartoonViewTest, AWholeSweepRunClosesTheCartoonWithANotice)
{
    CartoonView v;
    v.Box()->click();
    ASSERT_NE(v.view.GatesCartoon(), nullptr);
    // Switched off in the data behind the open cartoon, so the conflict is first met when the run
    // starts.
    v.Data().m_bProgressive = 0;
    QString shown;
    // The cast relies on the notice being the one dialog that opens here. The text is copied out
    // because the dialog is gone by the time it is checked.
    ui.ScriptDialog([&](CDialog& dialog) {
        shown = static_cast<CNotifyNoShowAgain&>(dialog).m_strText;
        return IDOK;
    });
    v.view.OnStart();
    EXPECT_EQ(shown, "NOTE: The Gates Cartoon only updates when Progress update is selected. It will be closed.");
    EXPECT_EQ(v.view.GatesCartoon(), nullptr);
    EXPECT_FALSE(v.Box()->isChecked());
    // No IdleStep was called: without progressive display the whole sweep is done inside OnStart.
    EXPECT_EQ(RunState, RUN_STOPPED);
}

TEST_F(GatesCartoonViewTest, DrugChangesReachTheCartoon)
{
    CartoonView v;
    v.Box()->click();
    CGatesCartoon* cartoon = v.view.GatesCartoon();
    ASSERT_NE(cartoon, nullptr);
    // The gate starts open, so it is closed by hand; otherwise the last check would pass without
    // the toxin doing anything.
    cartoon->m_nHGate = 0;
    v.Data().m_bTTX = 1;
    v.Data().m_bScorpToxin = 1;
    // Changing the data alone does not reach the cartoon; the view passes the drug state on when
    // it gets this hint.
    v.view.OnUpdate(HH_HINT_DRUGS);
    EXPECT_EQ(cartoon->m_bTTX, 1);
    EXPECT_EQ(cartoon->m_bTEA, 0);
    EXPECT_EQ(cartoon->m_bScorpToxin, 1);
    EXPECT_EQ(cartoon->m_nHGate, 1);
}

} // namespace
