// A file saved, opened and saved again holds the same bytes, for every model with settings
// of its own: opening a file must not move, round or reset anything it holds.
#include "AppTestSupport.h"

#include "models/advhh/AdvHHData.h"
#include "models/cable/CableData.h"
#include "models/goldman/GoldmanData.h"
#include "models/hh/HHData.h"
#include "models/network/core/NetworkData.h"
#include "models/patch/PatchData.h"
#include "models/wilcow/WilCowData.h"
#include "models/wilcow/WilCowSetup.h"
#include "models/wilcow/WilCowUnit.h"
#include "views/ViewTestSupport.h"

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <functional>

using namespace apptest;

namespace {

// The offset of the first byte where two files differ, -1 when they are the same.
qsizetype FirstDifference(const QByteArray& a, const QByteArray& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return i;
    return a.size() == b.size() ? -1 : n;
}

class SaveOpenSaveTest : public AppTest {
protected:
    template <class Data> Data& ModelData() { return dynamic_cast<Data&>(*Doc()->m_pData); }

    // Saves, opens what was saved and saves again; both files' bytes.
    std::pair<QByteArray, QByteArray> SaveOpenSave()
    {
        const QString first = Path(QStringLiteral("first.kvtm"));
        const QString second = Path(QStringLiteral("second.kvtm"));
        EXPECT_TRUE(Doc()->DoSave(first));
        EXPECT_TRUE(Open(first));
        EXPECT_TRUE(Doc()->DoSave(second));
        return {ReadFile(first), ReadFile(second)};
    }
};

TEST_F(SaveOpenSaveTest, EveryModelReadsBackToTheSameBytes)
{
    const struct {
        int chooserNumber;
        std::function<void()> change;
    } cases[] = {
        {1,
         [this] {
             ModelData<CHHData>().m_dStim1Amp = 37.5;
             ModelData<CHHData>().m_dExtK = 20;
         }},
        {2, [this] { ModelData<CGoldmanData>().m_KOut = 7.5; }},
        {3, [this] { ModelData<CPatchData>().m_nOpenLimit = 1000; }},
        {4, [this] { ModelData<CCableData>().m_diameter = 12.5; }},
        {5, [this] { ModelData<CNetworkData>().m_layout.m_dColourTop = -35.0; }},
        {6, [this] { ModelData<CAdvHHData>().m_dTriggerLevel = -20.0; }},
        {7,
         [this] {
             // A smaller grid and an E-only unit, snapped as the view snaps after a change.
             auto& data = ModelData<CWilCowData>();
             data.m_nGridSpacing = 25;
             data.Unit(0).m_nKind = WC_KIND_E;
             data.Unit(0).x = 90;
             dynamic_cast<CWilCowSetup*>(app->GetSetupView())->SnapAllUnits();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chooserNumber);
        ASSERT_TRUE(Start(c.chooserNumber));
        c.change();
        const auto [first, second] = SaveOpenSave();
        ASSERT_FALSE(first.isEmpty());
        EXPECT_EQ(FirstDifference(first, second), -1) << "of " << first.size() << " and " << second.size() << " bytes";
    }
}

// A circuit edited with the mouse: a neuron dragged to an odd place and a bend pulled out of
// its connexion. The file opened again holds the same bytes and draws the same picture.
TEST_F(SaveOpenSaveTest, AnEditedNetworkReadsBackToTheSameBytesAndPicture)
{
    ASSERT_TRUE(Start(5));
    auto& data = ModelData<CNetworkData>();
    data.m_layout.m_bSnapToGrid = 0;
    Frame()->resize(1366, 768);
    QWidget* setup = app->GetSetupView();
    const auto at = [](CPoint p) { return QPoint(p.x, p.y); };
    setup->grab();
    const CPoint target = data.m_circuit.Neuron(1)->GetCentre();
    viewtest::Drag(setup, at(target), at(CPoint(target.x + 137, target.y + 93)));
    ASSERT_EQ(data.m_circuit.Neuron(1)->GetCentre(), CPoint(target.x + 137, target.y + 93));
    const CPoint a = data.m_circuit.Neuron(0)->GetCentre(), b = data.m_circuit.Neuron(1)->GetCentre();
    const CPoint middle((a.x + b.x) / 2, (a.y + b.y) / 2);
    setup->grab();
    viewtest::Drag(setup, at(middle), at(CPoint(middle.x + 13, middle.y - 41)));
    ASSERT_EQ(data.m_circuit.m_cxList.At(0)->m_nodes.size(), 1u);
    const QImage before = setup->grab().toImage();
    const auto [first, second] = SaveOpenSave();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(FirstDifference(first, second), -1) << "of " << first.size() << " and " << second.size() << " bytes";
    EXPECT_TRUE(app->GetSetupView()->grab().toImage() == before);
}

} // namespace
