// The cable results view's Vantrell exports: the base's file and clipboard commands reach
// the view, are offered only for stopped voltage-time runs, and carry the electrode and
// stimulus traces of the run.
#include "CableResultsFixture.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>

using namespace cabletest;

namespace {

class CableVantrellTest : public CableResultsTest {
protected:
    CableVantrellTest()
    {
        Data().m_bProgressive = 0;
        ui.now = 1709726400; // 2024-03-06 12:00 UTC
    }

    bool Enabled(UINT id)
    {
        CCmdUI cmd(id);
        EXPECT_TRUE(view.OnCmdMsg(id, &cmd));
        return cmd.m_bEnabled;
    }

    // The clipboard's block without its byte count, after checking the count.
    static QByteArray ClipboardBytes()
    {
        const QByteArray block =
            QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("AxonettaForVantrellClipboard"));
        if (block.size() < 4)
            return {};
        EXPECT_EQ(qFromLittleEndian<std::int32_t>(block.constData()), block.size() - 4);
        return block.mid(4);
    }

    // Sample k of channel c in a file of n channels of one 1001-sample sweep each: the
    // samples follow the 14-byte head and the channels' 6-byte counts.
    static float Sample(const QByteArray& bytes, int channels, int c, int k)
    {
        const qsizetype at = 14 + 6 * channels + 4 * (qsizetype(c) * 1001 + k);
        float v = -999.0f;
        if (at + 4 <= bytes.size())
            std::memcpy(&v, bytes.constData() + at, 4);
        return v;
    }

    QTemporaryDir dir;
};

TEST_F(CableVantrellTest, OfferedOnlyAfterAVoltageTimeRunHasStopped)
{
    const struct {
        int runState;
        int mode;
        bool enabled;
    } cases[] = {{RUN_NONE, 0, false},   {RUN_RUNNING, 0, false}, {RUN_PAUSED, 0, false},
                 {RUN_STOPPED, 0, true}, {RUN_STOPPED, 3, false}, {RUN_NONE, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "run state " << c.runState << ", mode " << c.mode);
        SetMode(c.mode);
        RunState = c.runState;
        EXPECT_EQ(Enabled(CScopeView::ID_SAVE_VANTRELL), c.enabled);
        EXPECT_EQ(Enabled(CScopeView::ID_COPY_VANTRELL), c.enabled);
    }
    RunState = RUN_NONE;
}

TEST_F(CableVantrellTest, TheClipboardAndTheFileHoldTheRunsSixTraces)
{
    view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED);
    ASSERT_TRUE(view.OnCmdMsg(CScopeView::ID_COPY_VANTRELL, nullptr));
    const QByteArray bytes = ClipboardBytes();

    // Format code 39, step 0.1 ms, six channels of one sweep of 1001 samples (0x3E9).
    QByteArray head = Hex("27 00  9A 99 99 99 99 99 B9 3F  06 00 00 00");
    for (int c = 0; c < 6; ++c)
        head += Hex("01 00  E9 03 00 00");
    EXPECT_EQ(ToHex(bytes.left(head.size())), ToHex(head));
    // The electrodes share the first axis; the stimulus has its own.
    for (const char* name : {"E1", "E2", "E3", "E4", "E5", "stim"})
        EXPECT_TRUE(bytes.contains(WideString(QString::fromLatin1(name)))) << name;
    EXPECT_TRUE(bytes.contains(WideString(QStringLiteral("E1-5 (mV)"))));
    EXPECT_TRUE(bytes.contains(WideString(QStringLiteral("Stim (nA)"))));

    // Worked out with erfc (cable_reference.py): 1 nA from 5 ms on an infinite cable of
    // lambda 2.236 mm, tau 10 ms; at 55 ms, 3.553242 mV at 0 mm and 0.590006 mV at 4 mm.
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(Sample(bytes, 6, c, 0), 0.0f) << c;
    EXPECT_NEAR(Sample(bytes, 6, 0, 550), 3.553242, 1e-4);
    EXPECT_NEAR(Sample(bytes, 6, 4, 550), 0.590006, 1e-4);
    EXPECT_EQ(Sample(bytes, 6, 5, 300), 1.0f);
    EXPECT_EQ(Sample(bytes, 6, 5, 600), 0.0f);

    const QString path = dir.filePath(QStringLiteral("cable.vntl-dat"));
    ui.AnswerFile(path);
    ASSERT_TRUE(view.OnCmdMsg(CScopeView::ID_SAVE_VANTRELL, nullptr));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

TEST_F(CableVantrellTest, ASwitchedOffElectrodeIsLeftOut)
{
    Data().m_electrodeOn[2] = 0;
    view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED);
    ASSERT_TRUE(view.OnCmdMsg(CScopeView::ID_COPY_VANTRELL, nullptr));
    const QByteArray bytes = ClipboardBytes();
    EXPECT_EQ(ToHex(bytes.mid(10, 4)), ToHex(Hex("05 00 00 00")));
    EXPECT_FALSE(bytes.contains(WideString(QStringLiteral("E3"))));
    // E4 at 3 mm, 55 ms, is the third channel: 0.925176 mV.
    EXPECT_NEAR(Sample(bytes, 5, 2, 550), 0.925176, 1e-4);
}

} // namespace
