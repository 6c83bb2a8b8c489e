// A network neuron on the layout: its colour from its own fill or from the colour map,
// the cross-hatch of a zapped neuron, the selection outline, the run's rectangle, its
// number, and the description that widens its rectangle and moves where it is placed.
#include "network/NetworkTestSupport.h"

#include "modelbase/AppState.h"
#include "models/network/core/NetworkNeuron.h"
#include "models/network/core/SynapseTables.h"
#include "models/network/editor/NetworkPainters.h"
#include "platform/Gdi.h"

#include <QImage>

#include <cmath>
#include <limits>

namespace networktest {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);

COLORREF At(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

int Near(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= 1 && std::abs(GetGValue(a) - GetGValue(b)) <= 1 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 1;
}

TEST(NetworkColourMap, LightnessFromWhereThePotentialLies)
{
    // HSL lightness (a 211 + 30) / 255: grey for a map colour of 0, a paler or darker red for red.
    struct Case {
        COLORREF colour;
        double value;
        COLORREF expected;
    } cases[] = {
        {0, 50, kWhite},
        {0, 90, kWhite},
        {0, -80.5, kBlack},
        {0, std::numeric_limits<double>::quiet_NaN(), kBlack},
        {0, -15, RGB(136, 136, 136)},             // a = 0.5: L = 135.5 / 255
        {0, -80, RGB(30, 30, 30)},                // a = 0
        {RGB(255, 0, 0), 60, RGB(255, 227, 227)}, // a = 1: L = 241 / 255, saturation 1
        {RGB(255, 0, 0), -100, RGB(60, 0, 0)},    // a = 0: L = 30 / 255
    };
    for (const Case& c : cases) {
        const NetworkColourMap map{c.colour, -80, 50};
        const COLORREF got = ColourMapLookup(map, c.value);
        EXPECT_TRUE(Near(got, c.expected)) << c.value << " " << std::hex << got << " " << c.expected;
    }
    // A map of no span divides by nothing.
    const NetworkColourMap flat{0, 10, 10};
    EXPECT_EQ(ColourMapLookup(flat, 10), kWhite);
    EXPECT_EQ(ColourMapLookup(flat, 9.99), kBlack);
}

class NetworkNeuronDrawTest : public MembraneTest {
protected:
    NetworkNeuronDrawTest() : image(120, 80, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        env.types = &types;
        n.SetEnv(&env);
        n.m_dNeuronFactor = 25; // radius 10 at zoom 2: 20 x 20
        n.x = 10;
        n.y = 10;
    }
    ~NetworkNeuronDrawTest() override { RunState = 0; }
    void Draw(int index = 0)
    {
        CDC dc(image);
        PaintNeuron(dc, n, index);
        dc.EndPainting();
    }
    // Pixels other than white inside the rectangle (text is smoothed).
    int Ink(const CRect& r) const { return r.Width() * r.Height() - Count(r, kWhite); }
    // Pixels of the colour inside the rectangle.
    int Count(const CRect& r, COLORREF c) const
    {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                count += At(image, x, y) == c ? 1 : 0;
        return count;
    }
    SynapseTypeTables types;
    NetworkNeuronEnv env;
    CNetworkNeuron n;
    QImage image;
};

TEST_F(NetworkNeuronDrawTest, ASphereInItsOwnColour)
{
    Draw();
    EXPECT_EQ(At(image, 20, 20), kYellow);
    EXPECT_EQ(At(image, 10, 10), kWhite); // a circle leaves its corners
    EXPECT_EQ(At(image, 10, 20), kBlack); // its outline
    EXPECT_EQ(Count(CRect(0, 0, 120, 80), kYellow), Count(CRect(10, 10, 30, 30), kYellow));
}

TEST_F(NetworkNeuronDrawTest, ACylinderIsARectangle)
{
    n.m_bCylinder = 1;
    n.m_dLength = 5000; // long side 2 * trunc(sqrt(100) * 2) = 40
    Draw();
    EXPECT_EQ(At(image, 10, 10), kBlack);
    EXPECT_EQ(At(image, 49, 29), kBlack);
    EXPECT_EQ(At(image, 11, 11), kYellow);
    EXPECT_EQ(At(image, 48, 28), kYellow);
    EXPECT_EQ(At(image, 50, 20), kWhite);
}

TEST_F(NetworkNeuronDrawTest, TheColourMapShadesByThePotential)
{
    env.display.ownColours = 0;
    n.m_dV = -15;
    Draw();
    EXPECT_EQ(At(image, 20, 20), ColourMapLookup(env.display.colourMap, -15));
    EXPECT_TRUE(Near(At(image, 20, 20), RGB(136, 136, 136)));
}

TEST_F(NetworkNeuronDrawTest, AZappedNeuronIsCrossHatchedInItsColour)
{
    n.m_bZapped = 1;
    env.display.ownColours = 0; // the hatch keeps the neuron's own colour
    Draw();
    const CRect inside(14, 14, 26, 26);
    const int yellow = Count(inside, kYellow);
    const int white = Count(inside, kWhite);
    EXPECT_EQ(yellow + white, inside.Width() * inside.Height());
    EXPECT_GT(yellow, 12);
    EXPECT_GT(white, 60);
    EXPECT_EQ(At(image, 10, 20), kBlack); // the same outline
}

TEST_F(NetworkNeuronDrawTest, ASelectedNeuronIsOutlinedWithTheSelectionPen)
{
    env.display.selectionPen = CPen(PS_SOLID, 2, RGB(255, 0, 0));
    n.selected = 1;
    Draw();
    EXPECT_GT(Count(CRect(8, 8, 32, 32), RGB(255, 0, 0)), 40);
    n.selected = 0;
    image.fill(Qt::white);
    Draw();
    EXPECT_EQ(Count(CRect(8, 8, 32, 32), RGB(255, 0, 0)), 0);
}

TEST_F(NetworkNeuronDrawTest, DuringARunTheRunsRectangleIsDrawn)
{
    n.PrepareRun();
    n.x = 70;
    RunState = 1;
    Draw();
    EXPECT_EQ(At(image, 20, 20), kYellow);
    EXPECT_EQ(At(image, 80, 20), kWhite);
    RunState = 3;
    image.fill(Qt::white);
    Draw();
    EXPECT_EQ(At(image, 80, 20), kYellow);
}

TEST_F(NetworkNeuronDrawTest, TheNumberAtTheCentre)
{
    const CRect middle(15, 13, 26, 25);
    Draw(6);
    EXPECT_EQ(Count(middle, kBlack), 0);
    env.display.showNumbers = 1;
    image.fill(Qt::white);
    Draw(6);
    EXPECT_GT(Count(middle, kBlack), 3); // "7" over the centre, its baseline 4 pixels low
    EXPECT_EQ(Count(CRect(16, 25, 25, 28), kBlack), 0);
}

TEST_F(NetworkNeuronDrawTest, TheDescriptionWidensTheRectangleAndMovesThePlacing)
{
    QImage scratch(10, 10, QImage::Format_RGB32);
    const CSize label = CDC(scratch).GetTextExtent(QStringLiteral("Neuron"));
    ASSERT_GT(label.cx, 22); // wider than the neuron's rectangle
    n.x = 40;
    EXPECT_EQ(n.GetRect(), CRect(39, 8, 61, 32));
    env.display.showDescriptions = 1;
    Draw();
    EXPECT_EQ(n.m_nLabelWidth, label.cx);
    EXPECT_EQ(n.m_nLabelHeight, label.cy);
    // The draw rectangle inflated (22 x 24), the label's height more below, as wide as
    // the label, widened equally on both sides.
    const int half = (label.cx - 22) / 2;
    EXPECT_EQ(n.GetRect(), CRect(39 - half, 8, 61 + half, 32 + label.cy));
    // Centred under the neuron, its baseline at y + 2r + the label's height.
    const int baseline = 30 + label.cy;
    EXPECT_GT(Ink(CRect(50 - label.cx / 2, 31, 50 + label.cx / 2 + 1, baseline + 1)), 20);
    EXPECT_EQ(Ink(CRect(0, baseline + 4, 120, 80)), 0);
    EXPECT_EQ(Ink(CRect(0, 31, 50 - label.cx / 2 - 2, 80)), 0);
    // Placing puts the description's left end at the point.
    n.SetPos(50, 60);
    EXPECT_EQ(n.x, 50 + label.cx / 2 - 10);
    EXPECT_EQ(n.y, 60);
    env.display.showDescriptions = 0;
    n.SetPos(50, 60);
    EXPECT_EQ(n.x, 50);
    EXPECT_EQ(n.GetRect(), CRect(49, 58, 71, 82));
}

TEST_F(NetworkNeuronDrawTest, AnUprightCylindersDescriptionIsBelowIt)
{
    n.x = 40;
    n.m_bCylinder = 1;
    n.m_nCompartment = 1;
    n.m_dLength = 5000; // 20 x 40: (40, 10) to (60, 50)
    env.display.showDescriptions = 1;
    Draw();
    EXPECT_EQ(Ink(CRect(0, 0, 40, 50)) + Ink(CRect(60, 0, 120, 50)), 0);
    EXPECT_GT(Ink(CRect(0, 50, 120, 52 + n.m_nLabelHeight)), 20);
}

} // namespace
} // namespace networktest
