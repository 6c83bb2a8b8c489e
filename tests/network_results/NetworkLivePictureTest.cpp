// What a run of the network draws on the results view as it goes, pixel for pixel: in
// every display and run mode, the picture the live drawing leaves inside the plot is the
// one in tests/files/network-live/. Those references were drawn by the run when it drew
// each step itself; the view now draws what the run records.
//
// AXONETTA_WRITE_LIVE_PICTURES=<folder> writes the pictures there instead of comparing.
#include "modelbase/BaseTestSupport.h"
#include "views/ViewTestSupport.h"

#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkResults.h"
#include "platform/ScriptedServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <algorithm>

using namespace basetest;

namespace {

// The live drawing's picture, with the pixels the run left as they were before it started
// in a colour no drawing uses: the test looks at what the run drew, not at the frame,
// the axes or their text.
constexpr QRgb kUntouched = qRgb(254, 254, 254);

class PictureResults : public CNetworkResults {
public:
    const QImage& Picture() { return m_backing.Image(); }
};

struct LiveCase {
    const char* name;
    int display;
    int run;
    int style;        // "Voltage vs Neuron": 2 bars, 1 line
    float preTrigger; // ms
    bool bar = true;  // the drug bar shown
};

class NetworkLivePictureTest : public BaseTest, public ::testing::WithParamInterface<LiveCase> {
protected:
    NetworkLivePictureTest() : doc(NewNetwork())
    {
        view.SetDocument(&doc);
        view.resize(900, 600);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
    }
    static std::unique_ptr<CNetworkData> NewNetwork()
    {
        auto data = std::make_unique<CNetworkData>();
        data->CreateDefaultNetwork();
        return data;
    }
    CNetworkData& Data() { return doc.DataOf<CNetworkData>(); }

    // The run to its end through the idle loop, the screen copying the live drawing every
    // ten steps (the only thing "Voltage vs Neuron" waits for): what it drew in the plot.
    QImage RunAndTakePicture(const LiveCase& c)
    {
        CNetworkData& d = Data();
        d.m_nDisplayMode = c.display;
        d.m_nScrollMode = c.run;
        d.m_traceChoice.m_nResultsWordsB[1] = c.style;
        d.m_traceChoice.m_fResultsFloat = c.preTrigger;
        d.m_traceChoice.m_nFollowedNeuron = 1;
        d.m_traceChoice.m_indexRange = {1, 2};
        d.m_dMaxScrollTime = 350.0; // scrolls the second neuron's spikes and the drug bar in
        d.m_bAutoClear = 0;
        d.m_bProgressive = 1;
        d.m_nSlowDown = 0;
        // The drug bar from 200 ms for 300 ms: in the sweeps' last part, and scrolling.
        d.m_runState.m_monitorTrace.m_bVisible = c.bar ? 1 : 0;
        d.m_params.m_cd.timed = 1;
        d.m_params.m_cd.onTime = 200.0;
        d.m_params.m_cd.duration = 300.0;
        view.WriteForm();
        view.ApplyDisplayMode();
        QCoreApplication::processEvents();
        const QImage before = view.Picture().copy();
        view.OnStart();
        EXPECT_EQ(RunState, RUN_RUNNING);
        for (long calls = 1; RunState == RUN_RUNNING; ++calls) {
            CDC* dc = view.m_display.LiveDrawDC;
            if (dc && calls % 10 == 0)
                dc->TakeDirtyRect();
            if (!doc.Run().IdleStep())
                break;
        }
        EXPECT_EQ(RunState, RUN_STOPPED);
        CRect clip = view.m_rcFrame;
        clip.left -= CScopeView::kFrameLeftInset;
        const QRect area = clip.ToQRect();
        QImage drawn = view.Picture().copy(area);
        const QImage was = before.copy(area);
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixel(x, y) == was.pixel(x, y))
                    drawn.setPixel(x, y, kUntouched);
        return drawn.convertToFormat(QImage::Format_RGB32);
    }

    ScriptedServices services;
    viewtest::TestDocument doc;
    PictureResults view;
};

TEST_P(NetworkLivePictureTest, TheRunDrawsThePictureItAlwaysDrew)
{
    const LiveCase c = GetParam();
    const QImage picture = RunAndTakePicture(c);
    const QString file = QStringLiteral("%1.png").arg(QLatin1String(c.name));
    if (const QByteArray out = qgetenv("AXONETTA_WRITE_LIVE_PICTURES"); !out.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(out));
        ASSERT_TRUE(picture.save(QDir(QString::fromLocal8Bit(out)).filePath(file)));
        return;
    }
    const QImage reference =
        QImage(QStringLiteral(AXONETTA_TESTS_DIR "/files/network-live/") + file).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull()) << "no reference " << file.toStdString();
    ASSERT_EQ(picture.size(), reference.size());
    int differ = 0, inked = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            inked += picture.pixel(x, y) != kUntouched ? 1 : 0;
            if (picture.pixel(x, y) != reference.pixel(x, y) && differ++ == 0)
                first = QPoint(x, y);
        }
    EXPECT_GT(inked, 0) << "the run drew nothing";
    EXPECT_EQ(differ, 0) << "pixels unlike the reference, the first at (" << first.x() << ", " << first.y() << ")";
    if (differ > 0)
        picture.save(QDir::temp().filePath(QStringLiteral("network-live-") + file));
}

// The modes, the pre-trigger that replays its rings at a trigger, and a sweep without the
// drug bar (its steps are drawn a screen refresh at a time).
const LiveCase kLiveCases[] = {
    {"traces-sweep", 0, 0, 2, 0.0f},
    {"traces-scroll", 0, 1, 2, 0.0f},
    {"traces-triggered", 0, 2, 2, 0.0f},
    {"traces-pretriggered", 0, 2, 2, 5.0f},
    {"raster-sweep", 1, 0, 2, 0.0f},
    {"raster-scroll", 1, 1, 2, 0.0f},
    {"raster-triggered", 1, 2, 2, 0.0f},
    {"raster-pretriggered", 1, 2, 2, 5.0f},
    {"voltage-bars", 2, 0, 2, 0.0f},
    {"voltage-line", 2, 0, 1, 0.0f},
    {"traces-sweep-without-bar", 0, 0, 2, 0.0f, false},
};

INSTANTIATE_TEST_SUITE_P(Modes, NetworkLivePictureTest, ::testing::ValuesIn(kLiveCases),
                         [](const ::testing::TestParamInfo<LiveCase>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
