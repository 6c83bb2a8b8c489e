// The drawing of the preparation on the Hodgkin-Huxley setup view: the bath with its
// walls, the axon, the two panels, the boxes of the groups that are shown, the
// electrodes with their leads, and the tooltips of the drawing's regions.
#include "HHSetupTestSupport.h"

#include <QDir>
#include <QScrollBar>

namespace {

using namespace hhsetuptest;

// Samples are compared with these values for exact equality, so even a slightly different shade in
// the drawing fails a test.
constexpr COLORREF kBath = RGB(0, 192, 192);
constexpr COLORREF kAxon = RGB(0, 255, 0);
constexpr COLORREF kPanel = RGB(255, 255, 128);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

class HHSetupDrawingTest : public HHSetupTest {
protected:
    // Returns a reference to the view's own layout. Its frames are in unscrolled form coordinates,
    // so a test that scrolls has to subtract the scroll offset itself before sampling a pixel.
    const CHHSetup::Layout& L() { return view.GetLayout(); }
    COLORREF PixelAt(const QImage& image, int x, int y) { return At(image, x, y); }
    // Whether any pixel of a horizontal run has the colour.
    bool AnyOnRow(const QImage& image, int y, int x0, int x1, COLORREF colour)
    {
        // The run is half-open: x1 itself is not looked at, and an empty run (x0 >= x1) yields
        // false. A caller that expects false must therefore make sure that there is something to
        // scan.
        for (int x = x0; x < x1; ++x)
            if (At(image, x, y) == colour)
                return true;
        return false;
    }
};

TEST_F(HHSetupDrawingTest, TheFramesLieWhereTheDrawingNeedsThem)
{
    const CHHSetup::Layout& l = L();
    // The axon sits in the bath, the electrodes dip into the axon, the leads reach
    // their panels.
    EXPECT_TRUE(CRect().IntersectRect(l.axon, l.bath));
    // The intersection above only proves an overlap; these two bounds add that the axon does not
    // stick out of the bath sideways.
    EXPECT_GE(l.axon.left, l.bath.left);
    EXPECT_LE(l.axon.right, l.bath.right);
    // The tip of an electrode is the middle of its frame's last row. That row is bottom - 1,
    // because a CRect's bottom edge lies outside the rectangle.
    for (const CRect* electrode : {&l.recordingElectrode, &l.stimElectrode})
        EXPECT_TRUE(l.axon.PtInRect(CPoint(electrode->CenterPoint().x, electrode->bottom - 1)));
    EXPECT_EQ(l.recordingLead.right, l.recordingElectrode.CenterPoint().x);
    EXPECT_EQ(l.recordingLead.left, l.recording.right);
    // The lead meets the panel whether or not the panel holds the channel count.
    EXPECT_GT(l.recordingLead.top, l.recordingNoCount.top);
    EXPECT_LT(l.recordingLead.top, l.recordingNoCount.bottom);
    // The stimulus side mirrors the recording side: its lead starts at the electrode and runs
    // right to the panel, where the recording lead runs left.
    EXPECT_EQ(l.stimLead.left, l.stimElectrode.CenterPoint().x);
    EXPECT_EQ(l.stimLead.right, l.stimTop.left);
    // No frame is left as a window.
    for (int id : {1053, 1038, 1020, 1023, 1064, 1065, 1043, 1039, 1031, 1021, 1054, 1037, 1102, 1036, 1103})
        EXPECT_EQ(Item(id), nullptr) << id;
    // Every control lies within the form.
    const QRect form(0, 0, DluToPixelsX(CHHSetup::kFormWidth), DluToPixelsY(CHHSetup::kFormHeight));
    for (QWidget* w : GetDlgItems(&view)) {
        // A widget's geometry is relative to its parent, so only direct children of the view can
        // be compared with the form's rectangle.
        if (w->parentWidget() == &view) {
            EXPECT_TRUE(form.contains(w->geometry())) << GetDlgCtrlID(w);
        }
    }
}

TEST_F(HHSetupDrawingTest, TheGroupsOfAPanelLieWithinItsBorder)
{
    // A group's title drawn across the panel's dotted border would be crossed out by it.
    const struct {
        int group;
        CRect panel;
    } cases[] = {
        {1067, L().stimTop},   // "Clamp mode"
        {1068, L().stimTop},   // "Current clamp"
        {1028, L().recording}, // "Patch channels"
    };
    for (const auto& c : cases) {
        // Built from width and height rather than from right and bottom, because a CRect's right
        // and bottom are exclusive while QRect counts its last column and row as inside.
        const QRect panel(c.panel.left, c.panel.top, c.panel.Width(), c.panel.Height());
        // Fatal, since the next line dereferences the item.
        ASSERT_NE(Item(c.group), nullptr) << c.group;
        EXPECT_TRUE(panel.contains(Item(c.group)->geometry())) << c.group;
    }
}

TEST_F(HHSetupDrawingTest, TheBathAndTheAxonAreDrawnInTheirColours)
{
    const QImage image = Picture();
    const CHHSetup::Layout& l = L();
    const CRect& bath = l.bath;
    // Six pixels in and eight up keeps the sample clear of the black wall and floor, which are
    // centred on the frame's edges.
    EXPECT_EQ(PixelAt(image, bath.left + 6, bath.bottom - 8), kBath);
    // Walls 3 pixels wide rise a sixth of the bath's height above the water.
    const int rise = bath.Height() / 6;
    // This sample and the one three pixels above the expected top bracket the wall's upper end.
    // With a bath 120 high the rise is 20: black is required at top - 18 and ruled out at top -
    // 23.
    EXPECT_EQ(PixelAt(image, bath.left, bath.top - rise + 2), kBlack);
    // Halfway up the rise there is no water beside the wall, so the columns on either side of the
    // frame's edge show its thickness.
    EXPECT_EQ(PixelAt(image, bath.left - 1, bath.top - rise / 2), kBlack);
    EXPECT_EQ(PixelAt(image, bath.left + 1, bath.top - rise / 2), kBlack);
    EXPECT_NE(PixelAt(image, bath.left, bath.top - rise - 3), kBlack);
    EXPECT_EQ(PixelAt(image, bath.right, bath.top - rise / 2), kBlack);
    EXPECT_EQ(PixelAt(image, (bath.left + bath.right) / 2, bath.bottom), kBlack);
    // The axon: green inside a red ring.
    const CRect& axon = l.axon;
    const int midY = axon.CenterPoint().y;
    // At mid-height the ring touches the left side of its frame, so one pixel in hits the red and
    // twelve pixels in is past it. At another height the same offsets would miss the ring.
    EXPECT_EQ(PixelAt(image, axon.left + 12, midY), kAxon);
    EXPECT_EQ(PixelAt(image, axon.left + 1, midY), kRed);
}

TEST_F(HHSetupDrawingTest, ThePanelsAreLightYellowAndFollowTheConfiguration)
{
    const CHHSetup::Layout& l = L();
    // Lies near the lower right corner of the stimulus panel and has the panel's colour only while
    // the panel extends below stimTop.
    const CPoint lower(l.stimTop.right - 4, l.stimBelow.bottom - 4);
    // Lies in the upper left corner of stimBelow, which must not show the panel's colour even when
    // the panel reaches down: the extension does not fill that whole frame.
    const CPoint notch(l.stimBelow.left + 4, l.stimBelow.top + 4);
    QImage image = Picture();
    EXPECT_EQ(PixelAt(image, l.recording.right - 4, l.recording.bottom - 3), kPanel);
    EXPECT_EQ(PixelAt(image, l.stimTop.left + 4, l.stimTop.bottom - 4), kPanel);
    EXPECT_EQ(PixelAt(image, lower.x, lower.y), kPanel); // both modes: the panel reaches down
    EXPECT_NE(PixelAt(image, notch.x, notch.y), kPanel);

    Data().m_nView[HV_CLAMP_PARAMS] = 1;
    Data().m_nView[HV_PATCH_COUNT] = 0;
    // The flags are plain data; the view takes them up on this update. The picture is a snapshot
    // and has to be taken again afterwards.
    view.OnUpdate(2);
    image = Picture();
    EXPECT_NE(PixelAt(image, lower.x, lower.y), kPanel);
    EXPECT_EQ(PixelAt(image, l.stimTop.left + 4, l.stimTop.bottom - 4), kPanel);
    // The same corner was yellow before the channel count was hidden. Together with the next check
    // it shows that the panel shrank to recordingNoCount and did not vanish.
    EXPECT_NE(PixelAt(image, l.recording.right - 4, l.recording.bottom - 3), kPanel);
    EXPECT_EQ(PixelAt(image, l.recordingNoCount.right - 4, l.recordingNoCount.bottom - 3), kPanel);
}

TEST_F(HHSetupDrawingTest, TheMembraneCallOutGoesWithTheMembraneProperties)
{
    const CHHSetup::Layout& l = L();
    const int y = l.callout.CenterPoint().y;
    // Between the bath's wall and the box.
    const int x0 = l.bath.right + 3;
    // Guards the negative check at the end: with an empty run AnyOnRow returns false, and the test
    // would pass without having looked at a pixel. Starting at right + 3 skips the wall, whose
    // black reaches right + 1.
    ASSERT_LT(x0, l.membrane.left - 1);
    QImage image = Picture();
    EXPECT_TRUE(AnyOnRow(image, y, x0, l.membrane.left - 1, kBlack));
    Data().m_nView[HV_MEMBRANE] = 0;
    view.OnUpdate(2);
    image = Picture();
    EXPECT_FALSE(AnyOnRow(image, y, x0, l.membrane.left - 1, kBlack));
}

TEST_F(HHSetupDrawingTest, TheLeadsRunFromTheElectrodesToTheirPanels)
{
    const CHHSetup::Layout& l = L();
    const QImage image = Picture();
    // Two pixels are left off at both ends so that black belonging to the panel's border or the
    // electrode is not taken for the lead.
    EXPECT_TRUE(AnyOnRow(image, l.recordingLead.top, l.recordingLead.left + 2, l.recordingLead.right - 2, kBlack));
    EXPECT_TRUE(AnyOnRow(image, l.stimLead.top, l.stimLead.left + 2, l.stimLead.right - 2, kBlack));
    // The V of each electrode: its tip at the middle of the frame's bottom.
    for (const CRect* e : {&l.recordingElectrode, &l.stimElectrode}) {
        const int x = e->CenterPoint().x;
        // The run covers x - 2 to x + 2, which allows the tip to be a little off the exact middle.
        EXPECT_TRUE(AnyOnRow(image, e->bottom - 1, x - 2, x + 3, kBlack));
        EXPECT_TRUE(AnyOnRow(image, e->top + 1, e->left, e->left + 3, kBlack));
    }
}

TEST_F(HHSetupDrawingTest, TheRegionsOfTheDrawingHaveTooltips)
{
    const CHHSetup::Layout& l = L();
    const CRichToolTip& tips = view.GetToolTip();
    // The axon lies in the bath, so the two regions overlap here and the axon's text has to win
    // over the bath's.
    EXPECT_EQ(tips.GetToolText(&view, QPoint(l.axon.left + 8, l.axon.CenterPoint().y)),
              QStringLiteral("Green circle represents a (squid) axon in cross-section"));
    EXPECT_EQ(tips.GetToolText(&view, QPoint(l.bath.left + 4, l.bath.bottom - 4)),
              QStringLiteral("Blue rectangle represents an experimental bath containing an axon"));
    // The point is the corner of the electrode's frame, so the tooltip answers for the frame and
    // not just for the lines of the V.
    EXPECT_EQ(tips.GetToolText(&view, QPoint(l.recordingElectrode.left + 1, l.recordingElectrode.top + 1)),
              QStringLiteral("V-shape represents a recording electrode placed in the axon"));
    EXPECT_EQ(
        tips.GetToolText(&view, QPoint(l.stimElectrode.left + 1, l.stimElectrode.top + 1)),
        QStringLiteral("V-shape represents a stimulating electrode (current- or voltage-clamp) placed in the axon"));
    // The thermometer is a control of its own, so its text is looked up by widget, without a
    // position.
    EXPECT_EQ(tips.GetToolText(Item(CHHSetup::IDC_THERMOMETER)), QStringLiteral("A thermometer!"));
}

TEST_F(HHSetupDrawingTest, SectionTitlesAreBoldItalic)
{
    for (int id : {1030, 1032, 1040, 1044, 1066, 1055}) {
        const QFont font = Item(id)->font();
        EXPECT_TRUE(font.bold()) << id;
        EXPECT_TRUE(font.italic()) << id;
        EXPECT_EQ(font.pixelSize(), 14) << id;
    }
    // A counterexample: the bold font must not spread to the other controls.
    EXPECT_FALSE(Item(1029)->font().bold());
    // The texts are compared verbatim, including double blanks and the trailing blank of "Clamp 1
    // ".
    EXPECT_EQ(GetDlgItemText(&view, 1044), QStringLiteral("Ion Concs  (mM)"));
    EXPECT_EQ(GetDlgItemText(&view, 1058), QStringLiteral("Na:  max cond (mS)"));
    EXPECT_EQ(GetDlgItemText(&view, 1059), QStringLiteral("K:    max cond (mS)"));
    EXPECT_EQ(GetDlgItemText(&view, 1086), QStringLiteral("Clamp 1 "));
}

TEST_F(HHSetupDrawingTest, AViewSmallerThanTheFormScrollsControlsAndDrawingTogether)
{
    // Taken before the resize, as the reference for both the scrolled and the restored position.
    const QPoint start = Item(CHHSetup::IDC_START)->pos();
    view.resize(500, 300);
    QCoreApplication::processEvents();
    const auto [horizontal, vertical] = setuptest::ScrollBarsOf(view);
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    EXPECT_TRUE(horizontal->isVisibleTo(&view));
    EXPECT_TRUE(vertical->isVisibleTo(&view));
    // At least, not exactly: a vertical bar that takes room from the 500 pixels lengthens the
    // horizontal range.
    EXPECT_GE(horizontal->maximum(), DluToPixelsX(CHHSetup::kFormWidth) - 500);

    horizontal->setValue(200);
    vertical->setValue(300);
    EXPECT_EQ(Item(CHHSetup::IDC_START)->pos(), start - QPoint(200, 300));
    // QRect::right() is left + width - 1, so this means flush with the view's edge. The bars stay
    // put while the controls move.
    EXPECT_EQ(vertical->geometry().right(), view.width() - 1);
    EXPECT_EQ(horizontal->geometry().bottom(), view.height() - 1);
    const CRect& axon = L().axon;
    const QImage image = Picture();
    // The layout is not shifted by scrolling, so the point 12 pixels into the axon is found 200
    // further left and 300 further up in the picture.
    EXPECT_EQ(PixelAt(image, axon.left + 12 - 200, axon.CenterPoint().y - 300), kAxon);
    EXPECT_EQ(PixelAt(image, axon.left + 1 - 200, axon.CenterPoint().y - 300), kRed);
    // The tooltip lookup takes positions in the view, so it has to allow for the scroll offset
    // just as the painting does.
    EXPECT_EQ(view.GetToolTip().GetToolText(&view, QPoint(axon.left + 12 - 200, axon.CenterPoint().y - 300)),
              QStringLiteral("Green circle represents a (squid) axon in cross-section"));

    // Large enough again: nothing left to scroll.
    view.resize(1200, 800);
    QCoreApplication::processEvents();
    EXPECT_FALSE(horizontal->isVisibleTo(&view));
    EXPECT_FALSE(vertical->isVisibleTo(&view));
    // The view was still scrolled by (200, 300) when it grew; hiding the bars is not enough, the
    // offset has to go back to zero too.
    EXPECT_EQ(Item(CHHSetup::IDC_START)->pos(), start);
}

} // namespace
