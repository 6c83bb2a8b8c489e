// The measurement window: its cursors, the labelled rows per MEASURE, copy and clear,
// the user column, the question before a trace-setup change, and the table it plots.
#include "GraphTestSupport.h"

#include "controls/OneValueDlgs.h"
#include "graphs/MeasureGrid.h"
#include "graphs/XYScatter.h"
#include "grid/SheetCell.h"
#include "grid/SheetCtrl.h"
#include "platform/Controls.h"
#include "platform/ScriptedServices.h"
#include "platform/ScriptedUi.h"
#include "scope/DatumLine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

using namespace graphtest;

namespace {

// Builds the string lists these tests use as headings, as the rows the fake view hands over and as
// expected columns. The cells are read as Latin-1, so other characters in a literal would come out
// wrong.
QStringList Row(std::initializer_list<const char*> cells)
{
    QStringList row;
    for (const char* cell : cells)
        row << QString::fromLatin1(cell);
    return row;
}

// Puts a real measurement window over a fake results view. A test fills view.rows, Measure()
// clicks the button, and the window copies those rows into its grid behind a column with the
// measurement number. A view cell at index n therefore sits in grid column n + 1, and grid row 0
// holds the headings. Messages and modal dialogs are answered through ui, so a test must register
// its answer before the click that needs it.
class MeasureGridTest : public ::testing::Test {
protected:
    MeasureGridTest()
    {
        // The factory has to be in place before OnMeasure() opens the window, and so do the
        // headings, since the grid already shows them on opening. release() gives up the smart
        // pointer's ownership, which passes to the view.
        services.measureWindow = [](CBaseResults* owner) { return CreateMeasureGrid(owner).release(); };
        view.headings = Row({"Sweep", "Time (ms)", "Voltage (mV)"});
        view.OnMeasure();
        // The cast yields null if another kind of window, or none, was opened; the first test
        // asserts on it.
        window = dynamic_cast<CMeasureGrid*>(view.MeasureWindow());
    }
    CSheetCtrl* Grid() const { return window->Grid(); }
    QString Cell(int row, int col) const { return Grid()->GetItemText(row, col); }
    QStringList Column(int col) const
    {
        QStringList texts;
        // Starts at row 1 to leave out the heading, so an empty grid gives an empty list.
        for (int row = 1; row < Grid()->GetRowCount(); ++row)
            texts << Cell(row, col);
        return texts;
    }
    void Measure() { window->ClickButton(CMeasureGrid::IDC_MEASURE); }
    // Runs Plot and returns the table the scatter window was given.
    CDenseMatrix Plot(QStringList* names = nullptr)
    {
        CDenseMatrix plotted;
        // The handler runs while the click below is being handled and writes to locals by
        // reference, so it must be registered first and must finish before Plot() returns. The
        // matrix is copied because the dialog need not outlive the click. If no dialog opens, the
        // returned matrix is still the default one.
        ui.ScriptDialog([&plotted, names](CDialog& dialog) {
            auto& scatter = dynamic_cast<CXYScatter&>(dialog);
            plotted = scatter.m_data;
            if (names)
                *names = scatter.m_names;
            return IDOK;
        });
        window->ClickButton(CMeasureGrid::IDC_PLOT);
        return plotted;
    }

    // Members are destroyed in reverse order, so the view, and the window it owns, go before the
    // scripted services and the scripted user interface they may call.
    ScriptedUi ui;
    ScriptedServices services;
    FakeResults view;
    CMeasureGrid* window = nullptr; // owned by the view
};

TEST_F(MeasureGridTest, OpensWithTheHeadingsAndTheRedCursor)
{
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Grid()->GetRowCount(), 1);
    EXPECT_EQ(Grid()->GetFixedRowCount(), 1);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("#"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Sweep"));
    EXPECT_EQ(Cell(0, 3), QStringLiteral("Voltage (mV)"));
    EXPECT_EQ(Grid()->GetColumnWidth(0), 30);
    EXPECT_EQ(Grid()->GetColumnWidth(1), 70);
    ASSERT_EQ(view.m_measureCursors.GetSize(), 1);
    auto* red = dynamic_cast<CMeasureCursor*>(view.m_measureCursors.GetAt(0));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->colour, RGB(255, 0, 0));
    // The expected start is 480 / 2 - 3 = 237.
    EXPECT_EQ(red->x, (40 + 440) / 2 - 3);
    EXPECT_FALSE(window->GetDlgItem(CMeasureGrid::IDC_BLUE)->isEnabled());
}

TEST_F(MeasureGridTest, EachMeasureLabelsItsRowsWithOneNumber)
{
    // Three rows per click give rows 1 to 3 the number 1 and rows 4 to 6 the number 2. The number
    // belongs to the click, not to the row, and the second click appends below the first.
    view.rows = {Row({"1", "2.500000", "-65"}), Row({"2", "2.500000", "-64"}), Row({"3", "2.500000", "-63"})};
    Measure();
    Measure();
    EXPECT_EQ(Column(0), Row({"1", "1", "1", "2", "2", "2"}));
    EXPECT_EQ(Column(1), Row({"1", "2", "3", "1", "2", "3"}));
    EXPECT_EQ(Cell(6, 3), QStringLiteral("-63"));
    EXPECT_TRUE(Grid()->GetItemState(4, 2) & CELL_READONLY);
    EXPECT_EQ(window->MeasurementCount(), 2);
}

// A measured value wider than its heading is read whole: its column grows to it, and no
// column narrows below the width it had.
TEST_F(MeasureGridTest, EachColumnGrowsToShowItsValuesWhole)
{
    view.rows = {Row({"1", "124.728398", "-60.000000123"})};
    Measure();
    for (int col = 0; col < Grid()->GetColumnCount(); ++col) {
        SCOPED_TRACE(col);
        EXPECT_GE(Grid()->GetColumnWidth(col), Grid()->GetCell(1, col)->GetCellExtent(nullptr).cx);
    }
    // The number and the sweep are short enough to fit, so these two columns keep their opening
    // widths of 30 and 70; only columns with longer text grow.
    EXPECT_EQ(Grid()->GetColumnWidth(0), 30);
    EXPECT_EQ(Grid()->GetColumnWidth(1), 70);
    const int voltage = Grid()->GetColumnWidth(3);
    // A shorter value follows the long one: the width must stay as the longest value so far left
    // it.
    view.rows = {Row({"1", "2.5", "-6"})};
    Measure();
    EXPECT_EQ(Grid()->GetColumnWidth(3), voltage);
}

TEST_F(MeasureGridTest, NothingToMeasureAddsNothing)
{
    // The list holds one row without cells, which differs from holding no rows. It must neither
    // add a blank grid row nor use up a measurement number.
    view.rows = {QStringList()}; // what a view without a completed sweep answers
    Measure();
    EXPECT_EQ(Grid()->GetRowCount(), 1);
    EXPECT_EQ(window->MeasurementCount(), 0);
}

TEST_F(MeasureGridTest, CopyGivesEveryCellWithATabAndAClosingBlankLine)
{
    view.rows = {Row({"1", "2.5", "-65"})};
    Measure();
    window->ClickButton(CMeasureGrid::IDC_COPY);
    // Without a selection the headings are copied too. Each cell is followed by a tab, even the
    // last in its row, each row ends in CR LF, and one more CR LF closes the text. The selected
    // range copied below has a tab only between its cells and no line end.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("#\tSweep\tTime (ms)\tVoltage (mV)\t\r\n1\t1\t2.5\t-65\t\r\n\r\n"));
    // With cells selected, only they are copied.
    Grid()->SetSelectedRange(1, 2, 1, 3);
    window->ClickButton(CMeasureGrid::IDC_COPY);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2.5\t-65"));
}

TEST_F(MeasureGridTest, ClearAllEmptiesAndRestartsTheNumbering)
{
    view.rows = {Row({"1", "2.5", "-65"})};
    Measure();
    Measure();
    // Two measurements were made, so a counter that survived the clearing would label the next row
    // 3 instead of 1.
    window->ClickButton(CMeasureGrid::IDC_CLEAR);
    EXPECT_EQ(Grid()->GetRowCount(), 1);
    EXPECT_EQ(window->MeasurementCount(), 0);
    Measure();
    EXPECT_EQ(Column(0), Row({"1"}));
}

TEST_F(MeasureGridTest, ClearingSelectedRowsKeepsTheNumbering)
{
    view.rows = {Row({"1", "2.5", "-65"}), Row({"2", "2.5", "-60"})};
    Measure();
    Measure();
    // Nothing is selected yet, so the command only reports that. The grid keeps its five rows: one
    // heading and two measurements of two rows each.
    ui.ExpectMessage(QStringLiteral("There are no rows with selected cells."));
    window->OnCmdMsg(CMeasureGrid::ID_CLEAR_SELECTED, nullptr);
    EXPECT_EQ(Grid()->GetRowCount(), 5);

    // The selection covers two columns of rows 2 and 3, yet whole rows go. They are the -60 of
    // measurement 1 and the -65 of measurement 2, which leaves -65 from the first and -60 from the
    // second.
    Grid()->SetSelectedRange(2, 1, 3, 2);
    window->OnCmdMsg(CMeasureGrid::ID_CLEAR_SELECTED, nullptr);
    EXPECT_EQ(Column(3), Row({"-65", "-60"}));

    // This removes the last two data rows. Unlike clearing everything, emptying the grid this way
    // does not restart the count: the next measurement is number 3.
    Grid()->SetSelectedRange(1, 0, 2, 3);
    window->OnCmdMsg(CMeasureGrid::ID_CLEAR_SELECTED, nullptr);
    EXPECT_EQ(Grid()->GetRowCount(), 1);
    Measure();
    EXPECT_EQ(Column(0), Row({"3", "3"}));
}

TEST_F(MeasureGridTest, TheUserColumnComesRenamedAndGoes)
{
    view.rows = {Row({"1", "2.5", "-65"})};
    // The button is a toggle. Its first click inserts the user column at index 0 and moves every
    // other column one place right, so the number is now in column 1 and the voltage in column 4.
    // The new column's data cells stay editable, while its heading is empty until renamed.
    window->ClickButton(CMeasureGrid::IDC_USER);
    EXPECT_EQ(window->GetDlgItemText(CMeasureGrid::IDC_USER), QStringLiteral("- User"));
    EXPECT_EQ(Grid()->GetColumnCount(), 5);
    EXPECT_EQ(Cell(0, 0), QString());
    EXPECT_EQ(Cell(0, 1), QStringLiteral("#"));
    EXPECT_EQ(Grid()->GetColumnWidth(0), Grid()->GetColumnWidth(3));
    Measure();
    EXPECT_EQ(Cell(1, 1), QStringLiteral("1"));
    EXPECT_EQ(Cell(1, 4), QStringLiteral("-65"));
    EXPECT_FALSE(Grid()->GetItemState(1, 0) & CELL_READONLY);

    ui.ScriptDialog([](CDialog& dialog) {
        auto& edit = dynamic_cast<CSingleEdit&>(dialog);
        EXPECT_EQ(edit.m_strCaption, QStringLiteral("Column header"));
        edit.m_strText = QStringLiteral("Dose (uM)");
        return IDOK;
    });
    CCellID heading(0, 0);
    // The message carries the address of heading, a local that must stay alive while it is
    // handled. Pending events are run before the check, so a rename put off to the event loop is
    // finished too.
    SendMessage(window, WM_GRID_LBUTTONDOWN, WPARAM(&heading), 0);
    QApplication::processEvents();
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Dose (uM)"));

    // The typed doses are plotted with the measured columns.
    Grid()->SetItemText(1, 0, QStringLiteral("30"));
    QStringList names;
    const CDenseMatrix plotted = Plot(&names);
    // The number and sweep columns are left out of the plot, and the user column comes first, so
    // the voltage is matrix column 2 although it is grid column 4.
    EXPECT_EQ(names, Row({"Dose (uM)", "Time (ms)", "Voltage (mV)"}));
    ASSERT_EQ(plotted.Rows(), 1);
    EXPECT_EQ(plotted(0, 0), 30.0);
    EXPECT_EQ(plotted(0, 2), -65.0);

    window->ClickButton(CMeasureGrid::IDC_USER);
    EXPECT_EQ(window->GetDlgItemText(CMeasureGrid::IDC_USER), QStringLiteral("+ User"));
    EXPECT_EQ(Grid()->GetColumnCount(), 4);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("#"));
}

TEST_F(MeasureGridTest, ATraceSetupChangeAsksOnlyWhenThereAreMeasurements)
{
    // Three columns are the number column plus the two headings passed in. Without a scripted
    // answer, this call also relies on no question being asked.
    window->OnTraceSetupChanged(Row({"Sweep", "Time (ms)"})); // nothing to lose: no question
    EXPECT_EQ(Grid()->GetColumnCount(), 3);

    view.rows = {Row({"1", "2.5"})};
    Measure();
    // The clipboard is shared by the whole application. Emptying it first makes the later check
    // for empty text prove that No copied nothing.
    QApplication::clipboard()->clear();
    ui.ExpectMessage(QStringLiteral("Changing the Trace setup will erase all measurements. Do you want to Copy them to "
                                    "the clipboard first?"),
                     IDNO);
    // Answering No skips only the copy: the measurements are erased all the same and the new
    // headings take effect.
    window->OnTraceSetupChanged(Row({"Sweep", "Time (ms)", "m"}));
    EXPECT_EQ(ui.messages.back().Buttons(), UINT(MB_YESNO));
    EXPECT_EQ(QApplication::clipboard()->text(), QString());
    EXPECT_EQ(Grid()->GetRowCount(), 1);

    Measure();
    ui.AnswerMessage(IDYES);
    // The copy is taken before the new headings replace the old ones, so it still has the "m"
    // column. The view's row has only two cells, which leaves that column's cell empty and puts
    // two tabs in a row after 2.5.
    window->OnTraceSetupChanged(Row({"Sweep"}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("#\tSweep\tTime (ms)\tm\t\r\n1\t1\t2.5\t\t\r\n\r\n"));
    EXPECT_EQ(window->MeasurementCount(), 0);
}

TEST_F(MeasureGridTest, PlotRefusesWithoutMeasurements)
{
    ui.ExpectMessage(QStringLiteral("Make some measurements before attempting to plot."));
    window->ClickButton(CMeasureGrid::IDC_PLOT);
}

TEST_F(MeasureGridTest, PlotPicksRowsByTheirCursorNotByPosition)
{
    // The second cursor is added behind the red one, at index 1, and the button that makes blue
    // the target becomes available.
    window->ClickButton(CMeasureGrid::IDC_TWO_CURSORS);
    ASSERT_EQ(view.m_measureCursors.GetSize(), 2);
    EXPECT_EQ(dynamic_cast<CMeasureCursor*>(view.m_measureCursors.GetAt(1))->colour, RGB(0, 0, 255));
    EXPECT_TRUE(window->GetDlgItem(CMeasureGrid::IDC_BLUE)->isEnabled());

    // The text after the number in the sweep cell tells which cursor a row belongs to. The
    // difference rows have no voltage cell.
    view.rows = {Row({"1 red", "2.0", "-60"}), Row({"1 blue", "4.0", "-70"}), Row({"1 red-blue", "10"})};
    Measure();
    view.rows = {Row({"1 red", "3.0", "-61"}), Row({"1 blue", "5.0", "-71"}), Row({"1 red-blue", "10"})};
    Measure();
    // Deleting the first red row shifts every later row by one place.
    Grid()->SetSelectedRange(1, 1, 1, 1);
    window->OnCmdMsg(CMeasureGrid::ID_CLEAR_SELECTED, nullptr);

    // The grid now reads blue, red-blue, red, blue, red-blue. Taking every third row from the top
    // would pick blue rows as red ones; going by the label finds the single red row left, 3.0 and
    // -61, and then both blue rows.
    CDenseMatrix red = Plot();
    ASSERT_EQ(red.Rows(), 1);
    ASSERT_EQ(red.Cols(), 2);
    EXPECT_EQ(red(0, 0), 3.0);
    EXPECT_EQ(red(0, 1), -61.0);

    window->ClickButton(CMeasureGrid::IDC_BLUE);
    CDenseMatrix blue = Plot();
    ASSERT_EQ(blue.Rows(), 2);
    EXPECT_EQ(blue(0, 1), -70.0);
    EXPECT_EQ(blue(1, 1), -71.0);

    window->ClickButton(CMeasureGrid::IDC_ONLY_DIFFERENCE);
    EXPECT_EQ(Plot().Rows(), 2);

    // One cursor again: only red rows count, and the blue cursor goes.
    window->ClickButton(CMeasureGrid::IDC_TWO_CURSORS);
    EXPECT_EQ(view.m_measureCursors.GetSize(), 1);
    EXPECT_FALSE(window->GetDlgItem(CMeasureGrid::IDC_BLUE)->isEnabled());
    EXPECT_EQ(Plot().Rows(), 1);
}

TEST_F(MeasureGridTest, PlotRefusesWhenNoRowIsOfTheTargetCursor)
{
    // The row is measured with one cursor and its label names no colour. It does not count as
    // blue, so plotting for the blue cursor is refused although the grid is not empty.
    view.rows = {Row({"1", "2.0", "-60"})};
    Measure();
    window->ClickButton(CMeasureGrid::IDC_TWO_CURSORS);
    window->ClickButton(CMeasureGrid::IDC_BLUE);
    ui.ExpectMessage(QStringLiteral("Make some measurements before attempting to plot."));
    window->ClickButton(CMeasureGrid::IDC_PLOT);
}

TEST_F(MeasureGridTest, TextThatIsNotANumberPlotsAsZero)
{
    // The headings are changed before anything is measured, so no question comes up. Five headings
    // give four plotted columns, since the sweep is left out.
    view.headings = Row({"Sweep", "Time (ms)", "a", "b", "c"});
    window->OnTraceSetupChanged(view.headings);
    view.rows = {Row({"1", "12.5ms", "n/a", "nan", "-inf"})};
    Measure();
    const CDenseMatrix plotted = Plot();
    ASSERT_EQ(plotted.Cols(), 4);
    // A leading number is used and the text after it ignored. "nan" and "-inf", which many parsers
    // accept as numbers, must give zero as well, so that no non-finite value reaches the plot.
    EXPECT_EQ(plotted(0, 0), 12.5);
    EXPECT_EQ(plotted(0, 1), 0.0);
    EXPECT_EQ(plotted(0, 2), 0.0);
    EXPECT_EQ(plotted(0, 3), 0.0);
}

TEST_F(MeasureGridTest, MoveButtonsMoveTheTargetCursor)
{
    window->ClickButton(CMeasureGrid::IDC_TWO_CURSORS);
    window->ClickButton(CMeasureGrid::IDC_BLUE);
    // Blue is the target, at index 1. Two steps right and one left leave it one unit further
    // right, so each click moves it by one.
    const int blueX = view.m_measureCursors.GetAt(1)->x;
    window->ClickButton(CMeasureGrid::IDC_RIGHT);
    window->ClickButton(CMeasureGrid::IDC_RIGHT);
    window->ClickButton(CMeasureGrid::IDC_LEFT);
    EXPECT_EQ(view.m_measureCursors.GetAt(1)->x, blueX + 1);
}

TEST_F(MeasureGridTest, CloseAsksTheViewToCloseTheWindow)
{
    // Events are run before the checks, so a queued close is carried out. The checks go through
    // the view because the window pointer may no longer be valid by then.
    window->ClickButton(IDOK);
    QApplication::processEvents();
    EXPECT_EQ(view.MeasureWindow(), nullptr);
    EXPECT_EQ(view.m_measureCursors.GetSize(), 0);
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 for a paint and 0 for any other event. Returning false lets the
        // event go on to the widget, which still paints itself.
        paints += event->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

TEST_F(MeasureGridTest, TheGridShowsItsNewColumns)
{
    window->show();
    QApplication::processEvents();
    // The counter is installed only after the window has been shown and its events run, so the
    // opening paints are not counted. It watches the viewport, where a Qt scroll area draws its
    // contents. At least one paint is asked for, not an exact number, because Qt may merge or
    // split repaints.
    PaintCounter counter;
    Grid()->viewport()->installEventFilter(&counter);
    window->ClickButton(CMeasureGrid::IDC_USER);
    QApplication::processEvents();
    EXPECT_GE(counter.paints, 1);
}

} // namespace
