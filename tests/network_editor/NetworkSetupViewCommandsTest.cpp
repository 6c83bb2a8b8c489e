// The setup view's layout-area commands, its colour map and Stimulus > "Add", run from
// their menu items.
#include "NetworkSetupTestSupport.h"

#include "controls/ColourMap.h"
#include "controls/Colours.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "platform/Controls.h"
#include "platform/ScriptedServices.h"

#include <QAbstractButton>
#include <QTest>
#include <cmath>
#include <utility>

using namespace nettest;

namespace {

class NetworkViewCommandsTest : public NetworkSetupTest {
protected:
    void Run(UINT id) { ASSERT_TRUE(view.OnCmdMsg(id, nullptr)) << id; }
    std::pair<int, int> LayoutSize() { return {Data().m_nLayoutWidth, Data().m_nLayoutHeight}; }
    // How far the view scrolls at most: the scroll sizes less the client.
    CPoint ScrollLimit()
    {
        view.ScrollToPosition(CPoint(100000, 100000));
        const CPoint limit = view.GetScrollPosition();
        view.ScrollToPosition(CPoint(0, 0));
        return limit;
    }
    // The pixels of one colour inside a rectangle of the view's picture.
    int Count(const QImage& image, const CRect& r, COLORREF colour)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += PixelAt(image, x, y) == colour ? 1 : 0;
        return n;
    }
    // Answers the colour map: the four limits typed, then OK or Cancel.
    void AnswerColourMap(const char* voltTop, const char* voltBottom, const char* condTop, const char* condBottom,
                         int button)
    {
        ui.ScriptDialog([=](CDialog& dlg) {
            dlg.SetDlgItemText(CColourMap::IDC_VOLT_TOP, QString::fromLatin1(voltTop));
            dlg.SetDlgItemText(CColourMap::IDC_VOLT_BOTTOM, QString::fromLatin1(voltBottom));
            dlg.SetDlgItemText(CColourMap::IDC_COND_TOP, QString::fromLatin1(condTop));
            dlg.SetDlgItemText(CColourMap::IDC_COND_BOTTOM, QString::fromLatin1(condBottom));
            dlg.ClickButton(button);
            return button;
        });
    }

    ScriptedServices services;
};

// The layout runs past the 800 x 600 view: both bars show (each taking its thickness from
// the other direction) and scroll over the whole layout.
TEST_F(NetworkViewCommandsTest, EachLayoutCommandGrowsTheLayoutBy250AndTheScrollBarsFollow)
{
    struct Case {
        UINT id;
        std::pair<int, int> size;
    } cases[] = {
        {CNetworkSetup::ID_LAYOUT_H, {1050, 600}},
        {CNetworkSetup::ID_LAYOUT_V, {1050, 850}},
        {CNetworkSetup::ID_LAYOUT_HV, {1300, 1100}},
    };
    const auto [across, down] = viewtest::ScrollBarsOf(view);
    ASSERT_NE(across, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_FALSE(across->isVisibleTo(&view));
    EXPECT_FALSE(down->isVisibleTo(&view));
    for (const Case& c : cases) {
        Run(c.id);
        EXPECT_EQ(LayoutSize(), c.size) << c.id;
        const CPoint limit(viewtest::BarMaximum(view, c.size.first, 800),
                           viewtest::BarMaximum(view, c.size.second, 600));
        EXPECT_TRUE(across->isVisibleTo(&view)) << c.id;
        EXPECT_TRUE(down->isVisibleTo(&view)) << c.id;
        EXPECT_EQ(CPoint(across->maximum(), down->maximum()), limit) << c.id;
        EXPECT_EQ(ScrollLimit(), limit) << c.id;
    }
    EXPECT_EQ(doc.hints, (std::vector<int>{13, 13, 13}));
}

// Dragging a bar's handle scrolls the picture and the clicks with it; the layout reset to
// the view takes the bars away.
TEST_F(NetworkViewCommandsTest, DraggingTheScrollBarsScrollsTheCircuit)
{
    Run(CNetworkSetup::ID_LAYOUT_HV);
    Run(CNetworkSetup::ID_LAYOUT_HV);
    const auto [across, down] = viewtest::ScrollBarsOf(view);
    ASSERT_NE(across, nullptr);
    ASSERT_NE(down, nullptr);
    const CPoint centre = N(1).GetCentre();
    const QRect neuron = N(1).GetDrawRect().ToQRect();
    const QImage before = Paint().copy(neuron);
    viewtest::DragScrollBarHandle(across, 20);
    viewtest::DragScrollBarHandle(down, 15);
    const CPoint scroll = view.GetScrollPosition();
    EXPECT_GT(scroll.x, 0);
    EXPECT_GT(scroll.y, 0);
    EXPECT_EQ(scroll, CPoint(across->value(), down->value()));
    // The neuron is drawn, and picked, where it moved to.
    ASSERT_LE(scroll.x, neuron.left());
    ASSERT_LE(scroll.y, neuron.top());
    const QImage after = Paint();
    EXPECT_EQ(after.copy(neuron.translated(-scroll.x, -scroll.y)), before);
    EXPECT_NE(after.copy(neuron), before);
    const QPoint shown(centre.x - scroll.x, centre.y - scroll.y);
    viewtest::Drag(&view, shown, shown);
    EXPECT_TRUE(N(1).selected);
    // Bars stay at the view's edges.
    EXPECT_EQ(across->geometry().bottom(), view.height() - 1);
    EXPECT_EQ(down->geometry().right(), view.width() - 1);

    Run(CNetworkSetup::ID_LAYOUT_RESET);
    EXPECT_FALSE(across->isVisibleTo(&view));
    EXPECT_FALSE(down->isVisibleTo(&view));
    EXPECT_EQ(view.GetScrollPosition(), CPoint(0, 0));
}

TEST_F(NetworkViewCommandsTest, ResetLayoutAreaHoldsNeuronsOutsideTheDefaultAreaAndOtherwiseFillsTheClient)
{
    Run(CNetworkSetup::ID_LAYOUT_HV);
    Run(CNetworkSetup::ID_LAYOUT_HV);
    // Everything inside the client: back to the client's size, nothing left to scroll.
    Run(CNetworkSetup::ID_LAYOUT_RESET);
    EXPECT_EQ(LayoutSize(), std::pair(800, 600));
    EXPECT_EQ(ScrollLimit(), CPoint(0, 0));
    // A neuron beyond the right edge only: the width reaches its right side.
    const int wide = AddNeuronAt(1200, 300);
    Run(CNetworkSetup::ID_LAYOUT_RESET);
    EXPECT_EQ(LayoutSize(), std::pair(int(N(wide).GetRect().right), 600));
    // And one below the bottom as well.
    const int low = AddNeuronAt(400, 1500);
    Run(CNetworkSetup::ID_LAYOUT_RESET);
    EXPECT_EQ(LayoutSize(), std::pair(int(N(wide).GetRect().right), int(N(low).GetRect().bottom)));
    EXPECT_EQ(ScrollLimit(), CPoint(viewtest::BarMaximum(view, N(wide).GetRect().right, 800),
                                    viewtest::BarMaximum(view, N(low).GetRect().bottom, 600)));
    EXPECT_EQ(doc.hints, (std::vector<int>{13, 13, 13, 13, 13}));
}

TEST_F(NetworkViewCommandsTest, TheColourMapStartsFromTheNetworksScalesAndItsEditReachesNeuronsAndSynapses)
{
    Data().m_layout.m_bShowID = 0;
    Data().m_layout.m_bNeuronDrawing = 0; // neurons coloured from their voltage
    Data().m_layout.m_bColourByType = 0;  // synapses from their strength
    Data().m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowConnexions] = 1;
    N(1).m_dV = -55;
    Cx(0).m_dHebbDisplay = 1.0;
    const CRect neuron = N(1).GetRect();
    QImage before = Paint();
    const CRect symbol(Cx(0).x - 5, Cx(0).y - 8, Cx(0).x + 5, Cx(0).y - 4);
    // -55 in -70..-40 is half way; 1 in -1..4 is 0.4 of the way.
    const COLORREF neuronBefore = ShadeColour(true, 0, 0.5);
    const COLORREF synapseBefore = ShadeColour(false, 0, 0.4);
    ASSERT_GT(Count(before, neuron, neuronBefore), 20);
    ASSERT_GT(Count(before, symbol, synapseBefore), 5);

    ui.ScriptDialog([](CDialog& dlg) {
        auto& map = static_cast<CColourMap&>(dlg);
        EXPECT_EQ(map.m_dVoltTop, -40.0);
        EXPECT_EQ(map.m_dVoltBottom, -70.0);
        EXPECT_EQ(map.m_dCondTop, 4.0);
        EXPECT_EQ(map.m_dCondBottom, -1.0);
        EXPECT_EQ(map.m_nColourMode, 0);
        EXPECT_TRUE(dlg.GetDlgItem(CColourMap::IDC_COND_TOP)->isVisibleTo(&dlg));
        dlg.SetDlgItemText(CColourMap::IDC_VOLT_TOP, QStringLiteral("-50"));
        dlg.SetDlgItemText(CColourMap::IDC_VOLT_BOTTOM, QStringLiteral("-60"));
        dlg.SetDlgItemText(CColourMap::IDC_COND_TOP, QStringLiteral("3"));
        dlg.SetDlgItemText(CColourMap::IDC_COND_BOTTOM, QStringLiteral("0"));
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    Run(ID_NET_EDIT_COLOUR_MAP);
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(Data().m_layout.m_dColourTop, -50.0);
    EXPECT_EQ(Data().m_layout.m_dColourBottom, -60.0);
    EXPECT_EQ(Data().m_layout.m_dHebbDisplayHigh, 3.0);
    EXPECT_EQ(Data().m_layout.m_dHebbDisplayLow, 0.0);
    const QImage after = Paint();
    // -55 in -60..-50 is still half way; 1 in 0..3 is a third of the way.
    EXPECT_EQ(Count(after, neuron, neuronBefore), Count(before, neuron, neuronBefore));
    EXPECT_EQ(Count(after, symbol, synapseBefore), 0);
    EXPECT_GT(Count(after, symbol, ShadeColour(false, 0, 1.0 / 3)), 5);
    // A neuron at -52 is now 0.8 of the way, where it was 0.6.
    N(1).m_dV = -52;
    view.update();
    const QImage moved = Paint();
    EXPECT_EQ(Count(moved, neuron, ShadeColour(true, 0, 0.6)), 0);
    EXPECT_GT(Count(moved, neuron, ShadeColour(true, 0, 0.8)), 20);
}

TEST_F(NetworkViewCommandsTest, MonochromeShadesNeuronsAndSynapsesInTheChosenColour)
{
    Data().m_layout.m_bShowID = 0;
    Data().m_layout.m_bNeuronDrawing = 0;
    Data().m_layout.m_bColourByType = 0;
    N(1).m_dV = -55;
    Cx(0).m_dHebbDisplay = 1.5;
    ui.ScriptDialog([](CDialog& dlg) {
        GetDlgItemAs<QAbstractButton>(&dlg, CColourMap::IDC_MONOCHROME)->setChecked(true);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    Run(ID_NET_EDIT_COLOUR_MAP);
    EXPECT_EQ(Data().m_layout.m_bSingleColour, 1);
    const QImage image = Paint();
    const COLORREF base = Data().m_layout.m_crShadeBase;
    EXPECT_GT(Count(image, N(1).GetRect(), ShadeColour(true, base, 0.5)), 20);
    const CRect symbol(Cx(0).x - 5, Cx(0).y - 8, Cx(0).x + 5, Cx(0).y - 4);
    EXPECT_GT(Count(image, symbol, ShadeColour(true, base, 0.5)), 5);
}

TEST_F(NetworkViewCommandsTest, CancelledColourMapChangesNothing)
{
    Data().m_layout.m_bShowID = 0;
    Data().m_layout.m_bNeuronDrawing = 0;
    Data().m_layout.m_bColourByType = 0;
    N(1).m_dV = -55;
    const QImage before = Paint();
    AnswerColourMap("-50", "-60", "3", "0", IDCANCEL);
    Run(ID_NET_EDIT_COLOUR_MAP);
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(Data().m_layout.m_dColourTop, -40.0);
    EXPECT_EQ(Data().m_layout.m_dColourBottom, -70.0);
    EXPECT_EQ(Data().m_layout.m_dHebbDisplayHigh, 4.0);
    EXPECT_EQ(Data().m_layout.m_dHebbDisplayLow, -1.0);
    EXPECT_EQ(Data().m_layout.m_bSingleColour, 0);
    EXPECT_EQ(Paint(), before);
}

TEST_F(NetworkViewCommandsTest, StimulusAddPutsAMarkerOnTheNeuronTowardsWhereTheLineFromItEnds)
{
    const int markers = Data().m_circuit.m_stimMarkers.GetSize();
    const int stimuli = int(Data().m_circuit.m_stimuli.size());
    Data().m_circuit.m_nSelectedStim = -1;
    Run(ID_NET_ADD_STIM);
    // Drawn from neuron 0 straight to the right.
    const CPoint c = N(0).GetCentre();
    Drag(c, CPoint(c.x + 60, c.y + 60));
    ASSERT_EQ(Data().m_circuit.m_stimMarkers.GetSize(), markers + 1);
    EXPECT_EQ(int(Data().m_circuit.m_stimuli.size()), stimuli + 1);
    const CNetworkStimUI& marker = *Data().m_circuit.StimMarker(markers);
    EXPECT_EQ(marker.m_pNeuron, &N(0));
    // 3 / sqrt(2) = 2.12 each way.
    EXPECT_EQ(marker.m_offset, CPoint(2, 2));
    EXPECT_TRUE(doc.modified);
    // Escape gives the next one up.
    Run(ID_NET_ADD_STIM);
    QTest::keyClick(&view, Qt::Key_Escape);
    Drag(c, CPoint(c.x, c.y + 60));
    EXPECT_EQ(Data().m_circuit.m_stimMarkers.GetSize(), markers + 1);
}

// Stimulus > "Add" asks for its drag in the status bar. A click that never leaves the
// neuron gives no direction: the marker goes where it covers no synapse symbol, whichever
// side of the neuron was clicked, here the side of the synapse symbol.
TEST_F(NetworkViewCommandsTest, StimulusAddPromptsForItsDragAndAClickPutsTheMarkerClearOfTheSymbols)
{
    const int markers = Data().m_circuit.m_stimMarkers.GetSize();
    Data().m_circuit.m_nSelectedStim = -1;
    ASSERT_GE(Data().m_circuit.m_cxList.GetSize(), 1);
    const CNetworkConnexion& cx = Cx(0);
    CNetworkNeuron& target = N(cx.m_nTarget);
    const CRect symbol = cx.GetRect();
    const CPoint c = target.GetCentre();
    const CPoint s((symbol.left + symbol.right) / 2, (symbol.top + symbol.bottom) / 2);
    // Inside the neuron, on the symbol's side of its centre.
    const double d = std::hypot(double(s.x - c.x), double(s.y - c.y));
    const int r = target.GetRadius() / 2;
    const CPoint click(c.x + int(std::lround((s.x - c.x) * r / d)), c.y + int(std::lround((s.y - c.y) * r / d)));
    Run(ID_NET_ADD_STIM);
    EXPECT_EQ(services.statusTexts[0], QStringLiteral("Drag from the neuron towards where its stimulus marker goes."));
    Drag(click, click);
    EXPECT_EQ(services.statusTexts[0], QString());
    ASSERT_EQ(Data().m_circuit.m_stimMarkers.GetSize(), markers + 1);
    const CNetworkStimUI& marker = *Data().m_circuit.StimMarker(markers);
    EXPECT_EQ(marker.m_pNeuron, &target);
    CRect both;
    EXPECT_FALSE(both.IntersectRect(marker.GetRect(), symbol)) << "the marker covers the synapse symbol";
    // Escape gives the prompt up too.
    Run(ID_NET_ADD_STIM);
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(services.statusTexts[0], QString());
}

} // namespace
