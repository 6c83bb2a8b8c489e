// Traces heard as sound: the PCM bytes of one or two traces against values worked out by
// hand, the rate of a step, the resampling to a rate the output takes, and Play and Stop
// driven on the view with an output that stands in for the audio device (these machines
// have none; the last test is the view's answer to that).
#include "modelbase/BaseTestSupport.h"
#include "views/ViewTestSupport.h"

#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkResults.h"
#include "models/network/results/NetworkResultsCommands.h"
#include "models/network/results/NetworkSound.h"
#include "platform/ScriptedServices.h"
#include "scope/VertAxis.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QLabel>
#include <QTest>

using namespace basetest;
using viewtest::StateOf;

namespace {

CDatTrace TraceOf(std::initializer_list<float> samples)
{
    CDatTrace trace;
    trace.m_sweeps.push_back(samples);
    return trace;
}

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values)
{
    return {values.begin(), values.end()};
}

// An output that plays whatever it is given while `playing` is set; it takes rates from
// 8000 up to `highest` per second (none at all with 0).
struct FakeOutput : ISoundOutput {
    static inline bool playing = true;
    static inline int highest = 48000;
    static inline int starts = 0;
    int RateNear(int, int rate) override { return highest == 0 ? 0 : std::clamp(rate, 8000, highest); }
    bool Start(QIODevice*, int, int) override
    {
        ++starts;
        return true;
    }
    bool Playing() const override { return playing; }
    std::int64_t PlayedMicroseconds() const override { return 0; }
};

std::unique_ptr<ISoundOutput> MakeFake()
{
    return std::make_unique<FakeOutput>();
}

class NetworkSoundTest : public BaseTest {
protected:
    NetworkSoundTest()
    {
        FakeOutput::playing = true;
        FakeOutput::highest = 48000;
        FakeOutput::starts = 0;
        SetSoundOutputFactory(&MakeFake);
    }
    ~NetworkSoundTest() override { SetSoundOutputFactory(nullptr); }
};

// The default network's results view, shown and ready to run.
struct ShownResults {
    ShownResults()
    {
        view.SetDocument(&doc);
        view.resize(900, 600);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
    }
    CNetworkData& Data() { return doc.DataOf<CNetworkData>(); }

    static std::unique_ptr<CNetworkData> DefaultNetwork()
    {
        auto data = std::make_unique<CNetworkData>();
        data->CreateDefaultNetwork();
        return data;
    }

    ScriptedServices services;
    viewtest::TestDocument doc{DefaultNetwork()};
    CNetworkResults view;
};

} // namespace

TEST_F(NetworkSoundTest, BytesSpanTheWindowFromItsLowestToItsHighestValue)
{
    const CDatTrace rising = TraceOf({0, 1, 2, 3});
    const CDatTrace falling = TraceOf({3, 2, 1, 0});
    // (v - 0) x 255 / 3, truncated: 0, 85, 170, 255.
    EXPECT_EQ(FillSoundSamples(&rising, nullptr, 0, 0, 4), Bytes({0, 85, 170, 255}));
    // Two traces: 2n bytes, left then right.
    EXPECT_EQ(FillSoundSamples(&rising, &falling, 0, 0, 4), Bytes({0, 255, 85, 170, 170, 85, 255, 0}));
    // From sample 1: 1, 2, 3 span 0 to 255 by themselves.
    EXPECT_EQ(FillSoundSamples(&rising, nullptr, 0, 1, 3), Bytes({0, 127, 255}));
}

TEST_F(NetworkSoundTest, ASweepShorterThanTheWindowPlaysZeroesAfterItsEnd)
{
    const CDatTrace shortSweep = TraceOf({2, 4});
    // Samples 2, 4, then 0, 0: from 0 to 4, so 2 gives 2 x 255 / 4 = 127.5, truncated.
    EXPECT_EQ(FillSoundSamples(&shortSweep, nullptr, 0, 0, 4), Bytes({127, 255, 0, 0}));
    // A sweep the trace does not hold reads as all zeroes: a constant.
    EXPECT_EQ(FillSoundSamples(&shortSweep, nullptr, 3, 0, 2), Bytes({128, 128}));
}

TEST_F(NetworkSoundTest, AConstantTracePlaysTheMiddleByte)
{
    const CDatTrace flat = TraceOf({-65, -65, -65});
    EXPECT_EQ(FillSoundSamples(&flat, nullptr, 0, 0, 3), Bytes({128, 128, 128}));
}

TEST_F(NetworkSoundTest, OneSampleAStepGivesTheRate)
{
    EXPECT_EQ(SoundSampleRate(0.1), 10000);
    EXPECT_EQ(SoundSampleRate(1.5), 666);
    EXPECT_EQ(SoundSampleRate(0.001), 1000000);
    EXPECT_EQ(SoundSampleRate(0.0), 0);
}

TEST_F(NetworkSoundTest, RatesTheOutputRefusesAreResampledKeepingThePlayingTime)
{
    // 1000 samples at dt 0.001 ms last 1 ms: 48 frames at 48000 per second, frame j
    // playing sample floor(j x 1000000 / 48000).
    CDatTrace::Sweep ramp(1000);
    for (int k = 0; k < 1000; ++k)
        ramp[size_t(k)] = float(k);
    const SoundChannel channel = ScanSoundChannel(&ramp, 0, 1000);
    CNetworkSoundPlayer fast(channel, nullptr, 1000, 0.001);
    ASSERT_TRUE(fast.Start());
    EXPECT_EQ(fast.SourceRate(), 1000000);
    EXPECT_EQ(fast.OutputRate(), 48000);
    EXPECT_EQ(fast.OutputFrames(), 48);
    const QByteArray played = fast.Stream()->readAll();
    ASSERT_EQ(played.size(), 48);
    EXPECT_EQ(std::uint8_t(played[1]), 5);    // sample 20: 20 x 255 / 999 = 5.1
    EXPECT_EQ(std::uint8_t(played[47]), 249); // sample 979: 249.9
    // 10 samples at dt 1.5 ms (666 per second) last 15 ms: 120 frames at 8000.
    CNetworkSoundPlayer slow(ScanSoundChannel(&ramp, 0, 10), nullptr, 10, 1.5);
    ASSERT_TRUE(slow.Start());
    EXPECT_EQ(slow.OutputFrames(), 120);
    EXPECT_EQ(slow.Stream()->readAll().size(), 120);
}

TEST_F(NetworkSoundTest, PlayNeedsAStoppedRunAndASelectedAxisAndStopEndsIt)
{
    ShownResults shown;
    CNetworkResults& view = shown.view;
    CNetworkData& d = shown.Data();
    EXPECT_FALSE(StateOf(view, CNetworkResults::ID_PLAY_SOUND).enabled) << "no run yet";
    d.m_bProgressive = 0;
    view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED);
    EXPECT_TRUE(StateOf(view, CNetworkResults::ID_PLAY_SOUND).enabled);
    EXPECT_FALSE(StateOf(view, CNetworkResults::ID_STOP_SOUND).enabled);

    ui.ExpectMessage(QStringLiteral("Select the axis containing the trace you want to play by clicking on its "
                                    "label.\n(Select 2 axes for stereo.)"));
    view.OnCmdMsg(CNetworkResults::ID_PLAY_SOUND, nullptr);
    EXPECT_FALSE(view.Commands().Sound().IsPlaying());

    d.m_axes[0].m_bHighlighted = 1;
    view.OnCmdMsg(CNetworkResults::ID_PLAY_SOUND, nullptr);
    ASSERT_TRUE(view.Commands().Sound().IsPlaying());
    ASSERT_TRUE(view.Commands().Sound().Player());
    EXPECT_EQ(view.Commands().Sound().Player()->Channels(), 1) << "axis 0 shows N1";
    EXPECT_EQ(view.Commands().Sound().Player()->SourceRate(), 2000); // dt 0.5 ms
    EXPECT_EQ(view.Commands().Sound().CursorX(), view.m_rcFrame.left + 2);
    EXPECT_FALSE(StateOf(view, CNetworkResults::ID_PLAY_SOUND).enabled);
    EXPECT_TRUE(StateOf(view, CNetworkResults::ID_STOP_SOUND).enabled);
    view.OnCmdMsg(CNetworkResults::ID_STOP_SOUND, nullptr);
    EXPECT_FALSE(view.Commands().Sound().IsPlaying());
    EXPECT_FALSE(view.Commands().Sound().Player());

    // The end of the sound stops the playback at the next tick of the cursor.
    view.OnCmdMsg(CNetworkResults::ID_PLAY_SOUND, nullptr);
    ASSERT_TRUE(view.Commands().Sound().IsPlaying());
    FakeOutput::playing = false;
    // Within two seconds, however slow the first paint of the view.
    for (int i = 0; i < 100 && view.Commands().Sound().IsPlaying(); ++i)
        QTest::qWait(20);
    EXPECT_FALSE(view.Commands().Sound().IsPlaying());
    // Clearing the results stops a playback too.
    FakeOutput::playing = true;
    view.OnCmdMsg(CNetworkResults::ID_PLAY_SOUND, nullptr);
    ASSERT_TRUE(view.Commands().Sound().IsPlaying());
    view.ClearResults();
    EXPECT_FALSE(view.Commands().Sound().IsPlaying());
    // Two selected axes play in stereo.
    view.OnStart();
    d.m_axes[1].m_bHighlighted = 1;
    view.OnCmdMsg(CNetworkResults::ID_PLAY_SOUND, nullptr);
    ASSERT_TRUE(view.Commands().Sound().Player());
    EXPECT_EQ(view.Commands().Sound().Player()->Channels(), 2);
}

TEST_F(NetworkSoundTest, WithoutAnOutputTheViewSaysSoOnceAndPlayStaysDisabled)
{
    FakeOutput::highest = 0;
    ShownResults shown;
    CNetworkResults& view = shown.view;
    CNetworkData& d = shown.Data();
    d.m_bProgressive = 0;
    view.OnStart();
    d.m_axes[0].m_bHighlighted = 1;
    ui.ExpectMessage(QStringLiteral("No sound output is available, so the traces cannot be played."));
    view.OnCmdMsg(CNetworkResults::ID_PLAY_SOUND, nullptr);
    EXPECT_FALSE(view.Commands().Sound().IsPlaying());
    EXPECT_FALSE(StateOf(view, CNetworkResults::ID_PLAY_SOUND).enabled);
    view.Commands().Sound().Play(); // no second message
    EXPECT_EQ(FakeOutput::starts, 0);
}

// The axes to play are chosen as the message says: by clicks on their captions, one for
// mono, two for stereo, a second click on one taking it out again.
TEST_F(NetworkSoundTest, ClicksOnTheAxisCaptionsChooseMonoOrStereo)
{
    ShownResults shown;
    CNetworkResults& view = shown.view;
    CNetworkData& d = shown.Data();
    d.m_bProgressive = 0;
    view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED);
    const auto click = [&view](CVertAxis& axis) {
        QLabel* caption = axis.GetWindow()->CaptionLabel();
        QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {}, caption->mapTo(&view, caption->rect().center()));
    };
    ASSERT_TRUE(d.m_axes[1].GetWindow() && d.m_axes[1].GetWindow()->isVisible());
    click(d.m_axes[1]);
    view.OnCmdMsg(CNetworkResults::ID_PLAY_SOUND, nullptr);
    ASSERT_TRUE(view.Commands().Sound().Player());
    EXPECT_EQ(view.Commands().Sound().Player()->Channels(), 1);
    view.OnCmdMsg(CNetworkResults::ID_STOP_SOUND, nullptr);

    click(d.m_axes[0]);
    view.OnCmdMsg(CNetworkResults::ID_PLAY_SOUND, nullptr);
    ASSERT_TRUE(view.Commands().Sound().Player());
    EXPECT_EQ(view.Commands().Sound().Player()->Channels(), 2);
    view.OnCmdMsg(CNetworkResults::ID_STOP_SOUND, nullptr);

    click(d.m_axes[1]);
    click(d.m_axes[0]);
    ui.ExpectMessage(QStringLiteral("Select the axis containing the trace you want to play by clicking on its "
                                    "label.\n(Select 2 axes for stereo.)"));
    view.OnCmdMsg(CNetworkResults::ID_PLAY_SOUND, nullptr);
    EXPECT_FALSE(view.Commands().Sound().IsPlaying());
}
