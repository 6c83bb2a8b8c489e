// The tooltips' costs: measuring and drawing a typical text (a sentence, a 10 x 3 table)
// beside Qt's own rich-text layout of the same sentence, a worst-case text of 16 KB, the
// relay of one mouse move over an owner with 50 tools, and the wake-ups of 30 idle owners.
#include "platform/Gdi.h"
#include "tooltip/HtmlDrawer.h"
#include "tooltip/RichToolTip.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QHoverEvent>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// Measured by CHtmlDrawer and by QTextDocument alike, so the figures of the two engines are for
// identical input.
const QString kSentence = QStringLiteral("Select the parameter to plot on the Y axis (normally dV/dt or n)");

// Ten rows of three cells, numbered from "cell 0.0" to "cell 9.2".
QString Table()
{
    QString text = QStringLiteral("<table border=1 cellpadding=2>");
    for (int row = 0; row < 10; ++row) {
        text += QStringLiteral("<tr>");
        for (int column = 0; column < 3; ++column)
            text += QStringLiteral("<td>cell %1.%2</td>").arg(row).arg(column);
        text += QStringLiteral("</tr>");
    }
    return text + QStringLiteral("</table>");
}

// 16 KB of what a hostile parameter file could put in a description.
QString WorstCase()
{
    QString text;
    // The fragment is 63 characters long and closes none of its tags, so each repeat opens another
    // table inside the last. The loop ends at 261 repeats, 16443 characters, and the cut to 16384
    // leaves the final repeat as a bare "<tab", a tag broken off in the middle.
    while (text.size() < 16384)
        text += QStringLiteral("<table><tr><td colspan=64 rowspan=64><b><i>x&lt;<br=100><t=100>");
    return text.left(16384);
}

void Measure(benchmark::State& state, const QString& text)
{
    // The drawer is built once, outside the timed loop, while the device context is made anew in
    // each pass and so counts towards the time.
    CHtmlDrawer drawer;
    // One pixel is enough, as the image only gives the device context something to measure
    // against; the result comes back in size.
    QImage image(1, 1, QImage::Format_RGB32);
    CSize size;
    for (auto _ : state) {
        CDC dc(image);
        drawer.MeasureHtml(dc, text, size);
        benchmark::DoNotOptimize(size);
    }
    state.counters["width"] = size.cx;
    state.counters["height"] = size.cy;
}

void Draw(benchmark::State& state, const QString& text)
{
    // DrawHtml is given a rectangle but no text: it draws what the preceding MeasureHtml left in
    // this same drawer. The measuring must therefore come first, and on this object.
    CHtmlDrawer drawer;
    QImage measureImage(1, 1, QImage::Format_RGB32);
    CSize size;
    {
        CDC dc(measureImage);
        drawer.MeasureHtml(dc, text, size);
    }
    // A measured width or height of 0 would make a null QImage, which cannot be painted on, hence
    // the minimum of 1.
    QImage image(std::max(size.cx, 1), std::max(size.cy, 1), QImage::Format_RGB32);
    for (auto _ : state) {
        // Each pass starts from a blank picture, so no text is drawn over that of the pass before.
        // The fill is part of the measured time.
        image.fill(Qt::white);
        CDC dc(image);
        drawer.DrawHtml(dc, CRect(0, 0, size.cx, size.cy));
    }
}

void BM_MeasureSentence(benchmark::State& state)
{
    Measure(state, kSentence);
}

void BM_DrawSentence(benchmark::State& state)
{
    Draw(state, kSentence);
}

// The yardstick: Qt's rich-text engine laying out the same sentence.
void BM_QtRichTextSentence(benchmark::State& state)
{
    for (auto _ : state) {
        // A new document for each pass, since a kept one could reuse its finished layout. Asking
        // for size() is what makes Qt lay the text out.
        QTextDocument document;
        document.setHtml(kSentence);
        benchmark::DoNotOptimize(document.size());
    }
}

void BM_MeasureTable10x3(benchmark::State& state)
{
    Measure(state, Table());
}

void BM_DrawTable10x3(benchmark::State& state)
{
    Draw(state, Table());
}

void BM_QtRichTextTable10x3(benchmark::State& state)
{
    // Built before the loop, so that putting the string together is not timed.
    const QString table = Table();
    for (auto _ : state) {
        QTextDocument document;
        document.setHtml(table);
        benchmark::DoNotOptimize(document.size());
    }
}

void BM_MeasureWorstCase16K(benchmark::State& state)
{
    Measure(state, WorstCase());
}

// One mouse move over an owner with 50 registered controls, relayed as the owner's hover
// event: the tool is found and its balloon scheduled.
void BM_RelayMouseMove50Tools(benchmark::State& state)
{
    QWidget owner;
    // The buttons form a grid of 10 columns by 5 rows at a pitch of 50 pixels; being 45 wide and
    // high, they leave gaps of 5.
    owner.setGeometry(0, 0, 500, 500);
    CRichToolTip tip;
    tip.Create(&owner);
    std::vector<QPushButton*> buttons;
    for (int i = 0; i < 50; ++i) {
        auto* button = new QPushButton(&owner);
        button->setGeometry((i % 10) * 50, (i / 10) * 50, 45, 45);
        tip.AddTool(button, QStringLiteral("Tool %1").arg(i));
        buttons.push_back(button);
    }
    owner.show();
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        // Each step goes to the next button, and after 50 steps back to the first. For i = 11 the
        // point is (61, 60), inside the button that starts at (50, 50). Successive moves thus
        // never stay on one tool.
        const QPoint global = owner.mapToGlobal(QPoint((i % 10) * 50 + 10 + (i & 1), (i / 10 % 5) * 50 + 10));
        QHoverEvent move(QEvent::HoverMove, QPointF(global), QPointF(global), QPointF());
        // The event is handed over directly, so Qt's own event delivery is not in the time.
        tip.RelayEvent(&owner, &move);
        ++i;
    }
}

// Events the program wakes for in a second while 30 owners with tooltips sit idle.
void BM_WakeUps30IdleOwners(benchmark::State& state)
{
    // Declared before the tips, so that the tips are destroyed while their owners still exist.
    std::vector<std::unique_ptr<QWidget>> owners;
    std::vector<std::unique_ptr<CRichToolTip>> tips;
    for (int i = 0; i < 30; ++i) {
        owners.push_back(std::make_unique<QWidget>());
        auto* button = new QPushButton(owners.back().get());
        tips.push_back(std::make_unique<CRichToolTip>());
        tips.back()->Create(owners.back().get());
        tips.back()->AddTool(button, QStringLiteral("idle"));
        owners.back()->show();
    }
    // Handles the events of showing the windows now, before the counting starts.
    QApplication::processEvents();
    // Installed on the application object, the filter sees events before their receivers do. It
    // counts timer events alone and returns false, so that each one still reaches its receiver.
    struct Counter : QObject {
        int timers = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            timers += event->type() == QEvent::Timer ? 1 : 0;
            return false;
        }
    } counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
    // An iteration lasts about one second, so the count per iteration is a rate: 60 timer events
    // in 2 iterations give 30. The name is qualified because the local struct Counter hides
    // nothing but would be found first.
    state.counters["wakeups_per_s"] = benchmark::Counter(counter.timers / double(state.iterations()));
}

} // namespace

BENCHMARK(BM_MeasureSentence)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawSentence)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtRichTextSentence)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeasureTable10x3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTable10x3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtRichTextTable10x3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeasureWorstCase16K)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelayMouseMove50Tools)->Unit(benchmark::kMicrosecond);
// The count is fixed because each iteration takes a whole second by design.
BENCHMARK(BM_WakeUps30IdleOwners)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    // Must precede the QApplication, which chooses its platform plugin when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
