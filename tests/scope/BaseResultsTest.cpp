// The results-view base: the measurement window opened and closed with its button and
// command, the measurement cursors the arrow keys move while it is open, and the copy
// menu button.
#include "ScopeTestSupport.h"
#include "views/ViewTestSupport.h"

#include "platform/Controls.h"
#include "scope/DatumLine.h"
#include "views/BaseResults.h"
#include "views/MeasureWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace scopetest;
using namespace viewtest;

namespace {

// A results view with a Measure button and, when asked, a Copy button.
class FormResults : public CBaseResults {
public:
    // Both buttons are children of the form, which deletes them. The control IDs given here are
    // what lookups such as MeasureButton go by, so a button without its ID would not be found.
    explicit FormResults(bool withCopy)
    {
        auto* measure = new QPushButton(QStringLiteral("Measure"), this);
        SetDlgCtrlID(measure, IDC_MEASURE);
        if (withCopy) {
            auto* copy = new QToolButton(this);
            copy->setText(QStringLiteral("Copy"));
            SetDlgCtrlID(copy, IDC_COPY);
        }
    }
    QStringList GetMeasureHeadings() override { return {QStringLiteral("Sweep"), QStringLiteral("Time (ms)")}; }
    std::vector<QStringList> GetMeasurements() override { return {{QStringLiteral("1"), QStringLiteral("2.5")}}; }
    // The copy test expects exactly this string on the clipboard.
    QString GetCopyText() override { return QStringLiteral("t\tV\n"); }
};

// Holds one document for the views that each test creates locally. Show hands a view the address
// of that document, which outlives it because the test body's locals are destroyed before the
// fixture.
class BaseResultsTest : public ScopeTest {
protected:
    BaseResultsTest() : doc(std::make_unique<CAxonettaData>()) {}

    // The document is set before the view is shown and before WM_INITIALUPDATE is sent, so neither
    // runs without one.
    void Show(CBaseResults& view)
    {
        view.SetDocument(&doc);
        view.resize(300, 200);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
    }
    // Fills the view's list directly, without going through the measurement window. Index 0 starts
    // at x = 50 and index 1 at x = 120; the key and drag tests count from these positions.
    static void AddCursors(CBaseResults& view)
    {
        for (int x : {50, 120}) {
            auto cursor = std::make_unique<CMeasureCursor>();
            cursor->x = x;
            view.m_measureCursors.Add(std::move(cursor));
        }
    }
    static QAbstractButton* MeasureButton(CBaseResults& view)
    {
        return GetDlgItemAs<QAbstractButton>(&view, CBaseResults::IDC_MEASURE);
    }

    TestDocument doc;
};

TEST_F(BaseResultsTest, MeasureTwiceOpensThenClosesAndTheChecksFollow)
{
    FormResults view(false);
    Show(view);
    // Opening goes through the button and closing below through the command, so both routes have
    // to act on the same open or closed state.
    MeasureButton(view)->click();
    ASSERT_NE(view.MeasureWindow(), nullptr);
    EXPECT_TRUE(MeasureButton(view)->isChecked());
    EXPECT_EQ(StateOf(view, CBaseResults::ID_MEASURE).check, 1);
    EXPECT_EQ(view.MeasureWindow()->m_bSelection, 0);
    EXPECT_EQ(view.MeasureWindow()->m_nSelected, 0);
    // Without cursors in the list, the IsEmpty check after closing would pass even if closing
    // cleared nothing.
    AddCursors(view);

    view.OnCmdMsg(CBaseResults::ID_MEASURE, nullptr);
    EXPECT_EQ(view.MeasureWindow(), nullptr);
    EXPECT_FALSE(MeasureButton(view)->isChecked());
    EXPECT_EQ(StateOf(view, CBaseResults::ID_MEASURE).check, 0);
    EXPECT_TRUE(view.m_measureCursors.IsEmpty());
}

TEST_F(BaseResultsTest, ClosingTheWindowItselfClosesItThroughTheView)
{
    FormResults view(false);
    Show(view);
    view.OnMeasure();
    AddCursors(view);
    view.MeasureWindow()->close();
    // Runs the events the close left queued before the view's state is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(view.MeasureWindow(), nullptr);
    EXPECT_TRUE(view.m_measureCursors.IsEmpty());
}

TEST_F(BaseResultsTest, LeftAndRightMoveTheDesignatedCursorWhileTheWindowIsOpen)
{
    FormResults view(false);
    Show(view);
    doc.m_pData->m_annotations.Add(Note(100, 100));
    // The selection is set directly on the annotation, so no mouse click is needed before the keys
    // act on it.
    doc.m_pData->m_annotations.GetAt(0)->selected = 1;

    // Closed: the keys nudge the selected annotation.
    EXPECT_TRUE(SendKey(&view, Qt::Key_Left));
    EXPECT_EQ(doc.m_pData->m_annotations.GetAt(0)->GetRect().TopLeft(), CPoint(99, 100));

    view.OnMeasure();
    AddCursors(view);
    // m_bSelection is still 0 here, so the key goes to cursor 0: 50 + 1 = 51.
    EXPECT_TRUE(SendKey(&view, Qt::Key_Right)); // the first cursor
    EXPECT_EQ(view.m_measureCursors.GetAt(0)->x, 51);
    // With m_bSelection at 1, m_nSelected picks the cursor by zero-based index: cursor 1 goes from
    // 120 to 119 and cursor 0 stays at 51.
    view.MeasureWindow()->m_bSelection = 1;
    view.MeasureWindow()->m_nSelected = 1;
    EXPECT_TRUE(SendKey(&view, Qt::Key_Left)); // the selected one
    EXPECT_EQ(view.m_measureCursors.GetAt(1)->x, 119);
    EXPECT_EQ(view.m_measureCursors.GetAt(0)->x, 51);
    EXPECT_EQ(doc.m_pData->m_annotations.GetAt(0)->GetRect().TopLeft(), CPoint(99, 100));
    // A selection beyond the cursors moves nothing, and the key is still the window's.
    view.MeasureWindow()->m_nSelected = 5;
    EXPECT_TRUE(SendKey(&view, Qt::Key_Left));
    // Other keys still reach the annotations.
    EXPECT_TRUE(SendKey(&view, Qt::Key_Up));
    // Up takes y from 100 to 99. That x is still 99 also shows that the Left with the selection
    // out of range did not fall through to the annotation.
    EXPECT_EQ(doc.m_pData->m_annotations.GetAt(0)->GetRect().TopLeft(), CPoint(99, 99));
}

TEST_F(BaseResultsTest, TheCopyButtonOffersBitmapAndText)
{
    FormResults view(true);
    Show(view);
    ASSERT_NE(view.CopyMenu(), nullptr);
    QStringList texts;
    for (QAction* a : view.CopyMenu()->actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList{"Copy as Bitmap", "Copy as Text"}));
    // The action is picked by position, so this relies on the order checked just above: index 1 is
    // the text entry.
    view.CopyMenu()->actions().at(1)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("t\tV\n"));

    // A form without the button works without the menu.
    FormResults plain(false);
    Show(plain);
    EXPECT_EQ(plain.CopyMenu(), nullptr);
    plain.OnMeasure();
    EXPECT_NE(plain.MeasureWindow(), nullptr);
}

TEST_F(BaseResultsTest, AMeasurementCursorIsDraggedWithinTheFrame)
{
    FormResults view(false);
    Show(view);
    // The frame is set by hand after Show, so the drag limits are known numbers: left 20, right
    // 280.
    view.m_rcFrame = CRect(20, 10, 280, 190);
    AddCursors(view);
    CScopeDisplay display; // the cursors span the frame of the view that shows them
    display.ScopeFrame = view.m_rcFrame;
    LendDisplay(view.m_measureCursors, &display);
    // The press lands 2 pixels right of cursor 0 at x = 50, close enough to grab it, and far from
    // cursor 1 at 120.
    Press(&view, {52, 100});
    // A move names no button of its own but lists the left one as held. Its x of 400 lies beyond
    // both the frame and the 300-pixel-wide view, so the limit has to act.
    QMouseEvent move(QEvent::MouseMove, QPointF(400, 100), QPointF(view.mapToGlobal(QPoint(400, 100))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(400, 100), QPointF(view.mapToGlobal(QPoint(400, 100))),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &release);
    // Clamped to the frame widened by 3 pixels.
    EXPECT_GE(view.m_measureCursors.GetAt(0)->x, 270);
    // The upper bound is 280 + 3 = 283. The lower bound of 270 rules out a cursor that never left
    // x = 50.
    EXPECT_LE(view.m_measureCursors.GetAt(0)->x, 283);
}

} // namespace
