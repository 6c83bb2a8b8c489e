// The spike-frequency graph of the network results: its pane opened and closed by the
// check box, the geometry and drawing of its slots and bars, its monitor list, its text,
// and the rates the view counts while a run goes on.
#include "modelbase/BaseTestSupport.h"
#include "views/ViewTestSupport.h"

#include "controls/NotifyNoShowAgain.h"
#include "controls/SubPane.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkResults.h"
#include "models/network/results/NetworkSpikeFreqDlg.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/ScriptedServices.h"
#include "tooltip/RichToolTip.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <array>
#include <tuple>

using namespace basetest;

namespace {

// Drives a real results view in a main window through its own widgets, then reads back pixels,
// readouts, clipboard and stored settings. Open clicks the check box and hands out the graph
// dialog; TypeList, UpdateGraph and Graph then choose its neurons, give it rates and picture it.
// Message boxes and dialogs are answered by script, so an answer has to be queued before the call
// that raises the box. The counting tests run in progressive mode, step the idle loop by hand and
// compare the rates with a second, equal network stepped on its own.
const QString kNotDigits =
    QStringLiteral("The list should only contain digits, spaces or hyphens; e.g. \"1-5 7 10-12\".");

class NetworkSpikeFreqTest : public BaseTest {
protected:
    // The order matters: the view is in the frame and has its document before it is shown, and
    // WM_INITIALUPDATE comes after that. The closing processEvents lets the first layout and paint
    // happen before a test asks for positions.
    NetworkSpikeFreqTest() : doc(MakeNetwork())
    {
        view = new CNetworkResults;
        frame.setCentralWidget(view);
        view->SetDocument(&doc);
        frame.resize(900, 600);
        frame.show();
        SendMessage(view, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
    }

    // Static, because the initializer of doc calls it before the fixture is complete.
    // ReferenceSpikes calls it again and relies on the default network coming out the same each
    // time.
    static std::unique_ptr<CNetworkData> MakeNetwork()
    {
        auto data = std::make_unique<CNetworkData>();
        data->CreateDefaultNetwork();
        return data;
    }

    CNetworkData& Data() { return doc.DataOf<CNetworkData>(); }
    QCheckBox* Check() { return GetDlgItemAs<QCheckBox>(view, CNetworkResults::IDC_SPIKE_FREQ_GRAPH); }
    // A click toggles the box, so this opens the graph only while the box is unchecked; called
    // with the graph open it would close it and return null. The pointer is valid until the graph
    // closes, after which a test has to call Open again.
    CNetworkSpikeFreqDlg* Open()
    {
        Check()->click();
        return view->SpikeFreqGraph();
    }
    void TypeList(CNetworkSpikeFreqDlg* dlg, const QString& text)
    {
        auto* edit = GetDlgItemAs<QLineEdit>(dlg, CNetworkSpikeFreqDlg::IDC_MONITOR_LIST);
        // QLineEdit::setText does not emit editingFinished, which otherwise comes with Enter or
        // the loss of focus. Emitting it by hand runs the dialog's handling of the list before
        // TypeList returns.
        edit->setText(text);
        emit edit->editingFinished();
    }
    // The graph window sized so that its graph is width by height pixels.
    QImage Graph(CNetworkSpikeFreqDlg* dlg, int width, int height)
    {
        // The graph keeps 10 pixels free on the left, top and right and 30 below: 200 by 90 makes
        // a 220 by 130 window with the graph at (10, 10) to (210, 100).
        dlg->GraphWindow()->setFixedSize(width + 20, height + 40);
        QCoreApplication::processEvents();
        // RGB32 reads back with full alpha, as qRgb() gives, so pixels can be compared with qRgb()
        // values directly. The picture covers the whole window, so its coordinates are those of
        // Geometry() and MoveOver.
        return dlg->GraphWindow()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    void MoveOver(CNetworkSpikeFreqDlg* dlg, QPoint p)
    {
        // The point is in the graph window's own coordinates. sendEvent delivers at once and
        // leaves the real pointer alone, so the readouts can be checked on the next line.
        QMouseEvent move(QEvent::MouseMove, QPointF(p), dlg->GraphWindow()->mapToGlobal(QPointF(p)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dlg->GraphWindow(), &move);
    }
    // Step the idle loop n times; the view's counting runs after each network step.
    void Steps(int n)
    {
        // The loop ends early when the run does, so fewer than n steps may be made; the test's own
        // checks have to notice that.
        for (int i = 0; i < n && RunState == RUN_RUNNING; ++i)
            doc.Run().IdleStep();
    }
    // How often neuron n of the network, stepped on its own, spiked in steps from..to.
    int ReferenceSpikes(int n, int from, int to)
    {
        auto ref = MakeNetwork();
        // Only the time step is taken over from the document. A test that changes neurons or other
        // model settings would have to copy those too, or the reference would count a different
        // network.
        ref->m_dStep = Data().m_dStep;
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that returns int.
        EXPECT_TRUE(ref->m_runControl.PrepareRun(true));
        int spikes = 0;
        // Steps count from 1 and both ends are included. Those before `from` are made too,
        // uncounted, because the network's state at `from` depends on them.
        for (int step = 1; step <= to; ++step) {
            EXPECT_TRUE(ref->m_runControl.Step());
            if (step >= from && ref->m_runControl.SpikedInStep(n))
                ++spikes;
        }
        ref->m_runControl.ClearSpikeQueues();
        return spikes;
    }

    // Members are destroyed from the last to the first: the frame goes before doc and deletes its
    // central widget, the view, while the document still exists. Moving doc below frame would
    // leave the view with a dead document.
    ScriptedServices services;
    viewtest::TestDocument doc;
    QMainWindow frame;
    CNetworkResults* view; // the frame's
};

TEST_F(NetworkSpikeFreqTest, ThePaneOpensBesideTheViewLeavingStartFree)
{
    const QRect screen = frame.screen()->availableGeometry();
    // The frame leaves 420 pixels of screen free on its left, enough for the pane's 400, and is
    // itself only 360 wide, so a pane laid over it would easily cover Start.
    frame.setGeometry(screen.left() + 420, screen.top() + 20, 360, 500);
    QCoreApplication::processEvents();
    Open();
    ASSERT_NE(view->SpikeFreqPane(), nullptr);
    const QWidget* start = GetDlgItem(view, CNetworkResults::IDC_START);
    // The pane floats as a window of its own, so its frameGeometry is in screen coordinates;
    // Start's rectangle has to be mapped there before the two can be compared.
    const QRect startOnScreen(start->mapToGlobal(QPoint(0, 0)), start->size());
    EXPECT_FALSE(view->SpikeFreqPane()->frameGeometry().intersects(startOnScreen));
}

TEST_F(NetworkSpikeFreqTest, CheckBoxOpensAndClosesTheDockedPane)
{
    EXPECT_EQ(Check()->text(), QStringLiteral("Spike freq graph"));
    EXPECT_EQ(ToolTipText(Check()), QStringLiteral("Show a separate bar graph of cumulative spike frequency for "
                                                   "selected individual neurons,\r\nwith X axis categories "
                                                   "corresponding to the neuron ID number"));
    CNetworkSpikeFreqDlg* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    CSubPane* pane = view->SpikeFreqPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->windowTitle(), QStringLiteral("Spike Frequency"));
    EXPECT_EQ(pane->HostedWindow(), dlg);
    EXPECT_EQ(pane->parentWidget(), &frame);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_TRUE(pane->isFloating());
    EXPECT_EQ(pane->size(), QSize(400, 350));
    EXPECT_EQ(dlg->Monitored(), std::vector<int>{0}) << "the stored list, neuron 1";

    Check()->click();
    EXPECT_EQ(view->SpikeFreqGraph(), nullptr);
    EXPECT_EQ(view->SpikeFreqPane(), nullptr);

    // Closed by its caption button or its own Close button, the check goes off.
    Open();
    view->SpikeFreqPane()->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Check()->isChecked());
    EXPECT_EQ(view->SpikeFreqGraph(), nullptr);
    // The earlier dlg went with the pane that was closed, so the pointer is taken afresh before
    // its Close button is used.
    dlg = Open();
    GetDlgItemAs<QAbstractButton>(dlg, CNetworkSpikeFreqDlg::IDC_CLOSE)->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Check()->isChecked());
    EXPECT_EQ(view->SpikeFreqPane(), nullptr);
}

// Needs no fixture: the geometry is a plain value made of a rectangle, a slot count and a scale,
// so its arithmetic is checked without any window.
TEST(SpikeFreqGeometryTest, SlotsLabelsAndBarsLieOnTheirPixels)
{
    // Four slots in a 200-pixel graph: 50 each, labels 25 right of each slot's left.
    SpikeFreqGeometry g{CRect(10, 10, 210, 110), 4, 1.0};
    const int lefts[] = {10, 60, 110, 160};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g.SlotLeft(i), lefts[i]);
        EXPECT_EQ(g.LabelX(i), lefts[i] + 25);
    }
    struct Bar {
        int slot;
        float hz;
        bool drawn;
        int x0 = 0, x1 = 0, y = 0;
    };
    // A bar runs from 2 right of its slot's left to 4 short of the next slot, at bottom - hz x
    // pixelsPerHz: slot 0 at 50 Hz gives 12, 56 and 110 - 50 = 60. 100 Hz lands exactly on the
    // top, 10, and is still drawn; 101 would be at 9 and is refused, as is a negative rate.
    for (const Bar& b : {Bar{0, 50.0f, true, 12, 56, 60}, Bar{3, 0.0f, true, 162, 206, 110},
                         Bar{1, 100.0f, true, 62, 106, 10}, Bar{1, 101.0f, false}, Bar{2, -1.0f, false}}) {
        int x0 = 0, x1 = 0, y = 0;
        ASSERT_EQ(g.BarLine(b.slot, b.hz, x0, x1, y), b.drawn) << b.hz;
        if (b.drawn) {
            EXPECT_EQ((std::array{x0, x1, y}), (std::array{b.x0, b.x1, b.y})) << b.hz;
        }
    }
    // A slot holds its left pixel but not the next slot's: 59 is still slot 0 and 60 is slot 1.
    // The rectangle's right edge, 210, is outside in the same way, and -1 stands for no slot.
    EXPECT_EQ(g.SlotAt(CPoint(10, 50)), 0);
    EXPECT_EQ(g.SlotAt(CPoint(59, 50)), 0);
    EXPECT_EQ(g.SlotAt(CPoint(60, 50)), 1);
    EXPECT_EQ(g.SlotAt(CPoint(209, 50)), 3);
    EXPECT_EQ(g.SlotAt(CPoint(210, 50)), -1);
    EXPECT_EQ(g.SlotAt(CPoint(100, 5)), -1);
    // Three slots: the widths round to the nearest pixel.
    const SpikeFreqGeometry three{CRect(10, 10, 210, 110), 3, 1.0};
    // 200 / 3 is 66.67 a slot: 10 + 66.67 = 76.67 gives 77, 10 + 133.33 gives 143, and the first
    // label at 10 + 33.33 gives 43. Rounding each position from the start keeps errors from adding
    // up.
    EXPECT_EQ(three.SlotLeft(1), 77);
    EXPECT_EQ(three.SlotLeft(2), 143);
    EXPECT_EQ(three.LabelX(0), 43);
}

TEST_F(NetworkSpikeFreqTest, GraphDrawsBarsInTheirSlotsAndNothingAboveTheTop)
{
    CNetworkData& d = Data();
    d.m_editing.AddNeuron(400, 100);
    d.m_editing.AddNeuron(500, 100);
    d.m_traceChoice.m_fFreqValue = 90.0f; // 1 pixel per Hz in a 90-pixel graph
    // The stored colour is a COLORREF with red in the lowest byte, while qRgb() puts red in the
    // third. The two forms must not be compared as numbers, hence the separate `red` below.
    d.m_traceChoice.m_nFreqWord = std::int32_t(RGB(255, 0, 0));
    CNetworkSpikeFreqDlg* dlg = Open();
    TypeList(dlg, QStringLiteral("1-4"));
    ASSERT_EQ(dlg->Monitored(), (std::vector<int>{0, 1, 2, 3}));
    // One rate for each monitored neuron, in list order. 120 is above the 90 Hz top and -1 means
    // no rate yet; 0 is a real rate and does get a bar.
    dlg->UpdateGraph({30.0f, 120.0f, -1.0f, 0.0f});
    const QImage image = Graph(dlg, 200, 90);
    const SpikeFreqGeometry g = dlg->Geometry();
    ASSERT_EQ(g.rect, CRect(10, 10, 210, 100));
    const QRgb red = qRgb(255, 0, 0);
    // Slot 0 at 30 Hz: three rows of red about y = 70, from x 12 to 55 (the pen's round
    // ends reach a pixel further), in its slot only.
    for (int y : {69, 70, 71})
        for (int x : {12, 30, 55})
            EXPECT_EQ(image.pixel(x, y), red) << x << "," << y;
    EXPECT_NE(image.pixel(8, 70), red);
    EXPECT_NE(image.pixel(59, 70), red);
    EXPECT_NE(image.pixel(30, 66), red);
    EXPECT_NE(image.pixel(30, 74), red);
    // Slot 1 above the top, slot 2 without a value: no red in them; slot 3 at 0 Hz on the bottom.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 61; x < 160; ++x)
            ASSERT_NE(image.pixel(x, y), red) << x << "," << y;
    // At 0 Hz the bar is centred on the bottom row, 100, so row 99 is the upper row of its
    // three-pixel pen.
    EXPECT_EQ(image.pixel(180, 99), red);
    // The grid stays: grey slot lines and the black left and bottom edges.
    EXPECT_EQ(image.pixel(60, 50), qRgb(196, 196, 196));
    EXPECT_EQ(image.pixel(110, 20), qRgb(196, 196, 196));
    EXPECT_EQ(image.pixel(10, 50), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(100, 100), qRgb(0, 0, 0));

    // The readout under the pointer.
    MoveOver(dlg, QPoint(70, 40));
    // x = 70 lies in slot 1 (60 to 109), shown as neuron 2 because numbers on screen count from 1.
    // That slot has no bar, so the rate is the height: (100 - 40) / 1 = 60 Hz. At x = 5 the
    // pointer is left of the graph and both fields go blank.
    EXPECT_EQ(GetDlgItemText(dlg, CNetworkSpikeFreqDlg::IDC_NEURON_AT), QStringLiteral("2"));
    EXPECT_EQ(GetDlgItemText(dlg, CNetworkSpikeFreqDlg::IDC_FREQ_AT), QStringLiteral("60.000"));
    MoveOver(dlg, QPoint(5, 40));
    EXPECT_TRUE(GetDlgItemText(dlg, CNetworkSpikeFreqDlg::IDC_NEURON_AT).isEmpty());
    EXPECT_TRUE(GetDlgItemText(dlg, CNetworkSpikeFreqDlg::IDC_FREQ_AT).isEmpty());
}

// Pointing at a bar reads the bar's own rate, 12 Hz for 3 spikes in 0.25 s, though a pixel
// of the graph spans more than a hertz; off the bar, the height under the pointer.
TEST_F(NetworkSpikeFreqTest, PointingAtABarReadsItsOwnRate)
{
    CNetworkData& d = Data();
    d.m_editing.AddNeuron(400, 100);
    d.m_traceChoice.m_fFreqValue = 200.0f; // about 2.2 Hz a pixel in a 90-pixel graph
    CNetworkSpikeFreqDlg* dlg = Open();
    dlg->UpdateGraph({12.0f});
    Graph(dlg, 200, 90);
    // Taken after Graph has sized the window, since the rectangle and the scale follow from that
    // size.
    const SpikeFreqGeometry g = dlg->Geometry();
    int x0 = 0, x1 = 0, y = 0;
    ASSERT_TRUE(g.BarLine(0, 12.0f, x0, x1, y));
    // One pixel above the bar's line to two below it count as pointing at the bar. By height alone
    // these rows would read about 2.2 Hz apart, so the same 12.000 on all four shows that the
    // stored rate is used.
    for (int dy : {-1, 0, 1, 2}) {
        MoveOver(dlg, QPoint((x0 + x1) / 2, y + dy));
        EXPECT_EQ(GetDlgItemText(dlg, CNetworkSpikeFreqDlg::IDC_FREQ_AT), QStringLiteral("12.000")) << dy;
    }
    MoveOver(dlg, QPoint((x0 + x1) / 2, y - 20));
    EXPECT_EQ(GetDlgItemText(dlg, CNetworkSpikeFreqDlg::IDC_FREQ_AT),
              FormatC("%.3f", (g.rect.bottom - (y - 20)) / g.pixelsPerHz));
}

// The button itself puts the graph on the clipboard as a picture.
TEST_F(NetworkSpikeFreqTest, TheCopyButtonPutsTheGraphOnTheClipboard)
{
    Data().m_editing.AddNeuron(400, 100);
    CNetworkSpikeFreqDlg* dlg = Open();
    dlg->UpdateGraph({12.0f});
    Graph(dlg, 200, 90);
    // Emptied first, so that a picture left by something else cannot pass for the copy. The size
    // checks are lower bounds, which leaves room for a copy with more pixels than the widget has.
    QGuiApplication::clipboard()->clear();
    GetDlgItemAs<QToolButton>(dlg, CNetworkSpikeFreqDlg::IDC_COPY)->click();
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_GE(copied.width(), dlg->GraphWindow()->width());
    EXPECT_GE(copied.height(), dlg->GraphWindow()->height());
}

TEST_F(NetworkSpikeFreqTest, UnusableListFallsBackToNeuronOneAndAnEmptyListShowsNothing)
{
    CNetworkSpikeFreqDlg* dlg = Open();
    // Neuron 2 is chosen first because neuron 1 is also the stored default; otherwise the fallback
    // to neuron 1 could not be told from a list that was simply left alone.
    TypeList(dlg, QStringLiteral("2"));
    ASSERT_EQ(dlg->Monitored(), std::vector<int>{1});
    ui.ExpectMessage(kNotDigits);
    TypeList(dlg, QStringLiteral("two"));
    EXPECT_EQ(dlg->Monitored(), std::vector<int>{0});
    EXPECT_EQ(dlg->Frequencies(), std::vector<float>{-1.0f});
    EXPECT_EQ(Data().m_traceChoice.m_strFreqText, QStringLiteral("1"));
    EXPECT_EQ(GetDlgItemText(dlg, CNetworkSpikeFreqDlg::IDC_MONITOR_LIST), QStringLiteral("1"));

    // An empty list also brings a message but is kept as it is, without the fallback. With no
    // slots even a point inside the graph belongs to no neuron, so the readouts stay blank.
    ui.ExpectMessage(QStringLiteral("The list is empty."));
    TypeList(dlg, QString());
    EXPECT_TRUE(dlg->Monitored().empty());
    EXPECT_TRUE(dlg->Frequencies().empty());
    EXPECT_TRUE(dlg->GetFrequencyText().isEmpty());
    const QImage image = Graph(dlg, 200, 90);
    EXPECT_EQ(image.pixel(10, 50), qRgb(0, 0, 0)) << "the axes stay";
    EXPECT_EQ(image.pixel(100, 50), qRgb(255, 255, 255));
    MoveOver(dlg, QPoint(100, 50));
    EXPECT_TRUE(GetDlgItemText(dlg, CNetworkSpikeFreqDlg::IDC_NEURON_AT).isEmpty());
    EXPECT_TRUE(GetDlgItemText(dlg, CNetworkSpikeFreqDlg::IDC_FREQ_AT).isEmpty());
}

TEST_F(NetworkSpikeFreqTest, CopyTextGivesOneLinePerMonitoredNeuron)
{
    for (int i = 0; i < 3; ++i)
        Data().m_editing.AddNeuron(300 + 100 * i, 100);
    CNetworkSpikeFreqDlg* dlg = Open();
    TypeList(dlg, QStringLiteral("2,5"));
    // The rates go by place in the list, not by neuron number: the second value, 0, belongs to
    // neuron 5.
    dlg->UpdateGraph({10.0f, 0.0f});
    const QString expected = QStringLiteral("N\t2\t10.000000\tHz\nN\t5\t0.000000\tHz\n");
    EXPECT_EQ(dlg->GetFrequencyText(), expected);
    auto* copy = GetDlgItemAs<QToolButton>(dlg, CNetworkSpikeFreqDlg::IDC_COPY);
    ASSERT_NE(copy->menu(), nullptr);
    const QList<QAction*> items = copy->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Copy text"));
    items[0]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    // "Save text" writes the same lines to the file the user names.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rates.txt"));
    ui.AnswerFile(path);
    EXPECT_EQ(items[2]->text(), QStringLiteral("Save text"));
    items[2]->trigger();
    ASSERT_FALSE(ui.fileRequests.empty());
    EXPECT_EQ(ui.fileRequests.back().title, QStringLiteral("Save data as text"));
    QFile file(path);
    // Opened without QIODevice::Text, so line ends are not converted and the file must hold
    // exactly the "\n" that the clipboard text has.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), expected);
}

TEST_F(NetworkSpikeFreqTest, RunCountsSpikesIntoCumulativeRates)
{
    CNetworkData& d = Data();
    d.m_dStep = 0.1;
    d.m_traceChoice.m_fFreqStart = 0.0f;
    d.m_traceChoice.m_fFreqTime = 50.0f; // every 500 steps
    d.m_traceChoice.m_bFreqReset = 0;
    d.m_bProgressive = 1;
    CNetworkSpikeFreqDlg* dlg = Open();
    // In progressive mode OnStart returns with the run still going, and Steps then carries it on.
    // 50 ms at 0.1 ms a step is 500 steps, so the 499 below stop one short of the first update.
    view->OnStart();
    ASSERT_EQ(RunState, RUN_RUNNING);
    EXPECT_FALSE(Check()->isEnabled()) << "the graph stays while a run goes on";
    EXPECT_TRUE(GetDlgItemAs<QLineEdit>(dlg, CNetworkSpikeFreqDlg::IDC_MONITOR_LIST)->isReadOnly());
    Steps(499);
    EXPECT_EQ(dlg->Frequencies(), std::vector<float>{-1.0f}) << "nothing before the first update";
    Steps(1);
    const int spikes = ReferenceSpikes(0, 1, 500);
    ASSERT_EQ(spikes, 3);
    EXPECT_FLOAT_EQ(dlg->Frequencies()[0], 60.0f) << "3 spikes in 50 ms";
    Steps(500);
    // Without a restart the count and the time both go back to the first step: all spikes of 1000
    // steps over 100 ms, not those of the last 50 ms.
    EXPECT_FLOAT_EQ(dlg->Frequencies()[0], float(ReferenceSpikes(0, 1, 1000) * 1000.0 / 100.0));
    view->OnEnd();
    EXPECT_TRUE(Check()->isEnabled());
    EXPECT_FALSE(GetDlgItemAs<QLineEdit>(dlg, CNetworkSpikeFreqDlg::IDC_MONITOR_LIST)->isReadOnly());
    view->ClearResults();
    EXPECT_EQ(dlg->Frequencies(), std::vector<float>{-1.0f});
}

TEST_F(NetworkSpikeFreqTest, RestartIntervalStartsTheAverageAgain)
{
    CNetworkData& d = Data();
    d.m_dStep = 0.1;
    d.m_traceChoice.m_fFreqStart = 10.0f; // from step 100
    d.m_traceChoice.m_fFreqTime = 50.0f;  // every 500 steps counted
    d.m_traceChoice.m_bFreqReset = 1;
    d.m_traceChoice.m_fFreqResetInterval = 100.0f; // every 1000 steps counted
    d.m_bProgressive = 1;
    CNetworkSpikeFreqDlg* dlg = Open();
    view->OnStart();
    // The first 100 steps are not counted. Updates then fall at steps 600, 1100 and 1600, and the
    // restart after 1000 counted steps falls at 1100, so the last update covers 500 steps, or 50
    // ms.
    Steps(100 + 1500);
    // Steps 101 to 1100 were averaged and dropped; the last update covers 1101 to 1600.
    const int window = ReferenceSpikes(0, 1101, 1600);
    const int cumulative = ReferenceSpikes(0, 101, 1600);
    EXPECT_FLOAT_EQ(dlg->Frequencies()[0], float(window * 1000.0 / 50.0));
    // If both rates happened to be equal, a graph that never restarted would pass the check above.
    EXPECT_NE(window * 1000.0 / 50.0, cumulative * 1000.0 / 150.0) << "the case tells the two apart";
    view->OnEnd();
}

TEST_F(NetworkSpikeFreqTest, BarColourIsStoredAndDrawn)
{
    CNetworkSpikeFreqDlg* dlg = Open();
    dlg->UpdateGraph({50.0f});
    ui.AnswerColour(RGB(0, 128, 0));
    GetDlgItemAs<QAbstractButton>(dlg, CNetworkSpikeFreqDlg::IDC_BAR_COLOUR)->click();
    EXPECT_EQ(COLORREF(Data().m_traceChoice.m_nFreqWord), RGB(0, 128, 0));
    const QImage image = Graph(dlg, 200, 100); // 0.5 pixel per Hz at the top scale of 200
    // 50 Hz x 0.5 is 25 pixels above the bottom at 110, so the bar is at y = 85. The single slot
    // spans the whole graph, which puts x = 100 well inside the bar.
    EXPECT_EQ(image.pixel(100, 85), qRgb(0, 128, 0));
}

TEST_F(NetworkSpikeFreqTest, WholeRunClosesTheGraphAfterItsNotice)
{
    Open();
    Data().m_bProgressive = 0;
    QString text, title;
    // The notice is open only while OnStart runs, so its title and text are copied out here.
    // Should it never appear, both strings stay empty and the comparisons fail.
    ui.ScriptDialog([&](CDialog& dlg) {
        title = dlg.windowTitle();
        text = GetDlgItemText(&dlg, CNotifyNoShowAgain::IDC_TEXT);
        return IDOK;
    });
    view->OnStart();
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(title, QStringLiteral("Information"));
    EXPECT_EQ(text, QStringLiteral("NOTE: The Frequency graph only updates when Progress update is selected. It will "
                                   "be closed."));
    EXPECT_EQ(view->SpikeFreqGraph(), nullptr);
    EXPECT_FALSE(Check()->isChecked());
    EXPECT_TRUE(Check()->isEnabled());
}

} // namespace

TEST_F(NetworkSpikeFreqTest, ResetWindowLayoutFloatsTheDockedPaneBesideTheViewAgain)
{
    Open();
    CSubPane* pane = view->SpikeFreqPane();
    ASSERT_NE(pane, nullptr);
    // Docking gives the pane another place and size; the assertion below makes sure the reset has
    // something to undo.
    pane->setFloating(false);
    frame.addDockWidget(Qt::LeftDockWidgetArea, pane);
    QCoreApplication::processEvents();
    ASSERT_FALSE(pane->isFloating());

    view->ResetPaneLayout();
    QCoreApplication::processEvents();
    EXPECT_TRUE(pane->isFloating());
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->size(), QSize(400, 350));
    EXPECT_EQ(view->SpikeFreqGraph(), pane->HostedWindow()) << "the same graph, not a new one";
}

TEST_F(NetworkSpikeFreqTest, TimesFollowTheNetworksTimeUnit)
{
    Data().m_traceChoice.m_fFreqStart = 1500.0f;
    Data().m_traceChoice.m_fFreqTime = 200.0f;
    Data().m_dMaxScrollTime = 2500.0;
    CNetworkSpikeFreqDlg* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    const auto shown = [](QWidget* w, int id) { return GetDlgItemText(w, id).toDouble(); };
    // Seconds first, then back to milliseconds: 1500 ms shows as 1.5 and then as 1500 again. The
    // second pass would reveal a value that had been rescaled in storage instead of only on
    // display.
    for (const auto& [factor, label, scale] :
         {std::tuple{1000, "Time units: s", 0.001}, std::tuple{1, "Time units: ms", 1.0}}) {
        Data().m_nTimeUnitFactor = factor;
        view->UpdateTimeUnits();
        EXPECT_EQ(GetDlgItemText(view, CScopeView::IDC_TIME_UNITS), QString::fromUtf8(label));
        EXPECT_DOUBLE_EQ(shown(view, CNetworkResults::IDC_MAX_TIME), 2500.0 * scale);
        EXPECT_DOUBLE_EQ(shown(dlg, CNetworkSpikeFreqDlg::IDC_START), 1500.0 * scale);
        EXPECT_DOUBLE_EQ(shown(dlg, CNetworkSpikeFreqDlg::IDC_UPDATE_INTERVAL), 200.0 * scale);
    }
    EXPECT_FLOAT_EQ(Data().m_traceChoice.m_fFreqStart, 1500.0f) << "the stored milliseconds stay";
}

// The box around a picture's dark pixels.
QRect InkBox(QWidget* w)
{
    // At its size hint the whole text fits, so no ink is cut off.
    w->resize(w->sizeHint());
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect ink;
    // Greys of 128 and lighter, such as the soft edges of letters, are left out. Uniting with the
    // initially null rectangle gives the first pixel alone, and a picture without dark pixels
    // returns a null rectangle of size 0 by 0.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST_F(NetworkSpikeFreqTest, AxisCaptionsReadUpwardsOnWhite)
{
    CNetworkSpikeFreqDlg* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    for (int id : {CNetworkSpikeFreqDlg::IDC_MAX_FREQ_LABEL, CNetworkSpikeFreqDlg::IDC_FREQ_LABEL}) {
        auto* label = GetDlgItemAs<QLabel>(dlg, id);
        ASSERT_NE(label, nullptr);
        QLabel flat(label->text());
        flat.setFont(label->font());
        // The same ink as the text written flat, turned a quarter.
        const QSize turned = InkBox(label).size();
        // Turned a quarter, width and height change places: ink 60 wide and 9 high when flat
        // becomes 9 wide and 60 high. The two pixels of tolerance allow for edges smoothed
        // differently in the two directions.
        const QSize written = InkBox(&flat).size().transposed();
        EXPECT_NEAR(turned.width(), written.width(), 2) << label->text().toStdString();
        EXPECT_NEAR(turned.height(), written.height(), 2) << label->text().toStdString();
        const QImage image = label->grab().toImage();
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)) << "on white";
    }
}
