// The setup view keeps its connexions' layout and their picture from one paint to the
// next: after every kind of edit its picture must be the one a view painting the circuit
// for the first time makes.
#include "NetworkSetupTestSupport.h"
#include "ProgressCancel.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace {

using namespace nettest;

struct LayerEdit {
    const char* name;
    std::function<void(CNetworkData&, CNetworkSetup&)> edit;
};

// Five neurons with names shown, connexions of every kind and several types (one bent,
// one with a gain), on a layout larger than the view so that it scrolls.
class NetworkLayersTest : public NetworkSetupTest, public ::testing::WithParamInterface<LayerEdit> {
protected:
    NetworkLayersTest()
    {
        view.GrowLayout(true, true);
        view.GrowLayout(true, true);
        N(0).MoveCentreTo(100, 150);
        N(1).MoveCentreTo(400, 150);
        AddNeuronAt(250, 400);
        AddNeuronAt(600, 300);
        AddNeuronAt(700, 520);
        for (int i = 0; i < Data().m_circuit.NeuronCount(); ++i)
            N(i).name = QStringLiteral("cell %1").arg(i + 1);
        Data().m_layout.m_bShowDescription = 1;
        Data().m_editing.AddConnexion(1, 2, CX_SPIKING, 1, 1.0);
        Data().m_editing.AddConnexion(2, 0, CX_NONSPIKING, 0, 1.0)->m_nodes = {CPoint(-50, -120)};
        Data().m_editing.AddConnexion(3, 1, CX_ELECTRICAL, 2, 1.0);
        Data().m_editing.AddConnexion(0, 3, CX_SPIKING, 0, 1.0)->m_dGain = 2.0;
        Data().m_editing.AddConnexion(4, 3, CX_SPIKING, 3, 1.0);
        before = Paint();
    }

    // The circuit as a new view on the same document paints it, at the same size and scroll.
    QImage FreshPaint()
    {
        CNetworkSetup fresh;
        fresh.SetDocument(&doc);
        fresh.resize(view.size());
        fresh.show();
        SendMessage(&fresh, WM_INITIALUPDATE);
        fresh.ScrollToPosition(view.GetScrollPosition());
        return fresh.grab().toImage();
    }

    QImage before;
};

// Pictures of different sizes differ everywhere.
int PixelsApart(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return std::max(a.width() * a.height(), b.width() * b.height());
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            apart += a.pixel(x, y) != b.pixel(x, y);
    return apart;
}

TEST_P(NetworkLayersTest, AfterTheEditThePictureIsTheOneAFreshViewPaints)
{
    GetParam().edit(Data(), view);
    view.update();
    const QImage after = Paint();
    ASSERT_GT(PixelsApart(before, after), 0) << "the edit shows";
    EXPECT_EQ(PixelsApart(after, FreshPaint()), 0);
}

// Only the tiles along the changed lines are painted again, their lines drawn whole: after
// each of many moves of neurons whose lines cross the view in every direction, the picture
// is the one a fresh view paints, to the pixel.
TEST_F(NetworkLayersTest, AfterEachOfManyMovesThePictureIsTheOneAFreshViewPaints)
{
    for (int i = 0; i < 12; ++i)
        AddNeuronAt(80 + 60 * i, 100 + 37 * (i % 5) + 11 * i);
    const int n = Data().m_circuit.NeuronCount();
    for (int i = 0; i < n; ++i)
        for (int k = 1; k <= 3; ++k)
            Data().m_editing.AddConnexion(i, (i + 1 + (3 * i + 5 * k) % (n - 1)) % n, CX_SPIKING, k, 1.0);
    const QImage start = Paint();
    ASSERT_EQ(PixelsApart(start, FreshPaint()), 0) << "before any move";
    std::uint32_t seed = 12345;
    const auto next = [&seed](int below) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(below));
    };
    for (int move = 0; move < 16; ++move) {
        SCOPED_TRACE(move);
        CNetworkNeuron& neuron = N(next(n));
        const CPoint c = neuron.GetCentre();
        // Nudges of a pixel or two, and longer moves.
        const int reach = move % 2 ? 3 : 120;
        neuron.MoveCentreTo(std::clamp(c.x + next(2 * reach + 1) - reach, 40, 760),
                            std::clamp(c.y + next(2 * reach + 1) - reach, 40, 560));
        view.update();
        const QImage after = Paint(); // before a fresh view lays the connexions out on the data
        ASSERT_EQ(PixelsApart(after, FreshPaint()), 0);
    }
}

// A nudge paints again only the tiles its lines crossed or cross, and draws there only the
// lines that meet those tiles: not a bundle that lies between them, far from both.
TEST_F(NetworkLayersTest, ANudgeDrawsOnlyTheLinesOfTheTilesItChanged)
{
    const int top = AddNeuronAt(760, 60);
    const int left = AddNeuronAt(60, 560);
    const int corner = AddNeuronAt(60, 60);
    Data().m_editing.AddConnexion(corner, top, CX_SPIKING, 0, 1.0);
    Data().m_editing.AddConnexion(corner, left, CX_SPIKING, 0, 1.0);
    const int from = AddNeuronAt(330, 470);
    const int to = AddNeuronAt(730, 470);
    constexpr int kBundle = 100;
    for (int k = 0; k < kBundle; ++k)
        Data().m_editing.AddConnexion(from, to, CX_SPIKING, k % 26, 1.0);
    Paint();
    const CNetworkSetupPainter::Counts was = view.PaintCounts();
    const CPoint c = N(corner).GetCentre();
    N(corner).MoveCentreTo(c.x + 1, c.y);
    view.update();
    const QImage after = Paint();
    const CNetworkSetupPainter::Counts now = view.PaintCounts();
    EXPECT_EQ(now.wholeLayers, was.wholeLayers);
    // The tiles along the corner's two lines, each with a line or two.
    const int tiles = ((view.width() + 31) / 32) * ((view.height() + 31) / 32);
    EXPECT_GT(now.tiles - was.tiles, 0);
    EXPECT_LT(now.tiles - was.tiles, tiles / 4);
    EXPECT_LT(now.lines - was.lines, kBundle);
    EXPECT_EQ(PixelsApart(after, FreshPaint()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, NetworkLayersTest,
    ::testing::Values(
        LayerEdit{"MovedNeuron",
                  [](CNetworkData& d, CNetworkSetup&) { d.m_circuit.Neuron(1)->MoveCentreTo(450, 220); }},
        // Moves the connexions lay out again by parts: a pixel, onto another neuron's lanes,
        // and with a scroll in the same turn.
        LayerEdit{"NudgedNeuron",
                  [](CNetworkData& d, CNetworkSetup&) {
                      const CPoint c = d.m_circuit.Neuron(3)->GetCentre();
                      d.m_circuit.Neuron(3)->MoveCentreTo(c.x + 1, c.y);
                  }},
        LayerEdit{"MovedOntoAnothersLanes",
                  [](CNetworkData& d, CNetworkSetup&) { d.m_circuit.Neuron(4)->MoveCentreTo(630, 330); }},
        LayerEdit{"MovedAndScrolled",
                  [](CNetworkData& d, CNetworkSetup& v) {
                      d.m_circuit.Neuron(0)->MoveCentreTo(160, 260);
                      v.ScrollToPosition(CPoint(40, 30));
                  }},
        LayerEdit{"DeletedConnexion", [](CNetworkData& d, CNetworkSetup&) { d.m_circuit.m_cxList.RemoveAt(2); }},
        LayerEdit{"AddedConnexion",
                  [](CNetworkData& d, CNetworkSetup&) { d.m_editing.AddConnexion(4, 0, CX_SPIKING, 4, 1.0); }},
        LayerEdit{"RenamedLabel",
                  [](CNetworkData& d, CNetworkSetup&) { d.m_circuit.Neuron(2)->name = QStringLiteral("renamed"); }},
        LayerEdit{"Zoomed", [](CNetworkData& d, CNetworkSetup&) { d.m_layout.m_nDrawingScale = 4; }},
        LayerEdit{"BentConnexion",
                  [](CNetworkData& d, CNetworkSetup&) { d.m_circuit.m_cxList.At(0)->m_nodes = {CPoint(60, 120)}; }},
        LayerEdit{"SelectedConnexion",
                  [](CNetworkData& d, CNetworkSetup&) { d.m_circuit.m_cxList.At(1)->selected = true; }},
        LayerEdit{"GainChanged", [](CNetworkData& d, CNetworkSetup&) { d.m_circuit.m_cxList.At(5)->m_dGain = 0.5; }},
        LayerEdit{"RetypedConnexion", [](CNetworkData& d, CNetworkSetup&) { d.m_circuit.m_cxList.At(1)->m_nType = 5; }},
        LayerEdit{"TypeHidden", [](CNetworkData& d, CNetworkSetup&) { d.m_layout.m_bCxVisible[CX_SPIKING][1] = 0; }},
        LayerEdit{"ColouredByType",
                  [](CNetworkData& d, CNetworkSetup&) {
                      d.m_layout.m_bColourByType = 1;
                      d.m_types.m_spikingTypes[0].m_colour = RGB(0, 160, 0);
                  }},
        LayerEdit{"Scrolled", [](CNetworkData&, CNetworkSetup& v) { v.ScrollToPosition(CPoint(90, 70)); }},
        LayerEdit{"Resized", [](CNetworkData&, CNetworkSetup& v) { v.resize(640, 480); }}),
    [](const ::testing::TestParamInfo<LayerEdit>& info) { return std::string(info.param.name); });

} // namespace

namespace {

using LargeLayoutTest = nettest::NetworkSetupTest;

// A whole layout of a large circuit after its update shows its progress; Cancel hides
// every connexion, as "Hide all connections" does, and the document is marked.
TEST_F(LargeLayoutTest, CancellingTheLayoutOfALargeCircuitHidesItsConnexions)
{
    for (int i = 0; i < 260000; ++i)
        Data().m_editing.AddConnexion(0, 1, CX_SPIKING, 0, 1.0);
    doc.modified = false;
    CancelProgressWhenShown cancel;
    doc.UpdateAllViews(HINT_NETWORK_CIRCUIT);
    EXPECT_TRUE(cancel.Shown());
    EXPECT_FALSE(Data().m_layout.AnyCxTypeShown());
    EXPECT_TRUE(doc.modified);
    Data().m_layout.ToggleHideAllCx();
    EXPECT_TRUE(Data().m_layout.AnyCxTypeShown());
}

} // namespace

namespace {

using NetworkDropTest = nettest::NetworkSetupTest;

// The press and the moves of a neuron's drag copy the picture under the outline; only
// the drop draws the view again, once.
TEST_F(NetworkDropTest, ADragDrawsTheViewOnlyAtItsDrop)
{
    QCoreApplication::processEvents();
    const int before = view.PaintCounts().draws;
    const QPoint at = Q(N(0).GetCentre());
    viewtest::SendMouse(&view, QEvent::MouseButtonPress, at);
    QCoreApplication::processEvents();
    viewtest::SendMouse(&view, QEvent::MouseMove, at + QPoint(40, 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.PaintCounts().draws, before);
    viewtest::SendMouse(&view, QEvent::MouseButtonRelease, at + QPoint(40, 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.PaintCounts().draws, before + 1);
    EXPECT_EQ(N(0).GetCentre(), CPoint(at.x() + 40, at.y() + 30));
}

} // namespace
