/*
 * Runs the window that collects measurements taken at the cursors of a results view and shows them
 * in a grid. The owner view supplies the headings and the rows and holds the cursors, red at index
 * 0 and blue at index 1. Grid row 0 holds the headings, and the optional user column sits at
 * column 0 and pushes the others one to the right, so methods that address columns start from
 * m_bUserColumn. Each measured row keeps its cursor role as data in its number cell, and plotting
 * later picks rows by that role. A change of headings empties the table.
 */
#include "graphs/MeasureGrid.h"

#include "controls/Clipboard.h"
#include "controls/Label.h"
#include "controls/OneValueDlgs.h"
#include "graphs/DenseMatrix.h"
#include "graphs/XYScatter.h"
#include "grid/SheetCell.h"
#include "grid/SheetCtrl.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Ui.h"
#include "scope/DatumLine.h"
#include "views/BaseResults.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The number a cell's text starts with; 0 when it starts with none.
double LeadingNumber(const QString& text)
{
    // Text such as "12.5 mV" gives 12.5. Infinity and NaN count as no number, so they cannot reach
    // the plot.
    double value = 0;
    if (!ScanDouble(text, value) || !std::isfinite(value))
        return 0.0;
    return value;
}

} // namespace

CMeasureGrid::CMeasureGrid(CBaseResults* owner) : CMeasureWindow(owner, OwnControls{})
{
    Build();
    AddCommand(IDC_MEASURE, [this] { OnMeasureClicked(); });
    AddCommand(IDC_COPY, [this] { OnCopy(); });
    AddCommand(IDC_CLEAR, [this] { OnClearAll(); });
    AddCommand(ID_CLEAR_ALL, [this] { OnClearAll(); });
    AddCommand(ID_CLEAR_SELECTED, [this] { OnClearSelected(); });
    AddCommand(IDC_USER, [this] { OnUserColumn(); });
    AddCommand(IDC_TWO_CURSORS, [this] { OnTwoCursors(); });
    AddCommand(IDC_PLOT, [this] { OnPlot(); });
    AddCommand(IDC_LEFT, [this] { m_pOwnerView->MoveMeasureCursor(-1); });
    AddCommand(IDC_RIGHT, [this] { m_pOwnerView->MoveMeasureCursor(1); });
    // These controls need no action of their own; their state is only copied into the members that
    // measuring and plotting consult.
    for (UINT id : {UINT(IDC_RED), UINT(IDC_BLUE), UINT(IDC_ONLY_DIFFERENCE)})
        AddCommand(id, [this] { UpdateData(true); });
}

CMeasureGrid::~CMeasureGrid() = default;

void CMeasureGrid::Build()
{
    auto* hint = NewControl<CLabel>(this, IDC_HINT);
    hint->SetText(QStringLiteral(
        "Drag the red/blue cursor to the desired location in the Results View and click MEASURE (below)"));
    hint->setWordWrap(true);

    m_pGrid = new CSheetCtrl(1, 1, 1, 0, this);
    SetDlgCtrlID(m_pGrid, IDC_GRID);
    m_pGrid->SetEditable(TRUE);
    m_pGrid->setMinimumSize(420, 160);

    auto* cursors = new QHBoxLayout;
    auto* measure = NewControl<QPushButton>(this, IDC_MEASURE, QStringLiteral("MEASURE"));
    QFont bold = measure->font();
    bold.setBold(true);
    measure->setFont(bold);
    // In a Qt dialog an auto-default button takes Enter when it has the focus. Switching that off
    // here and on the other push buttons leaves Enter to Close.
    measure->setAutoDefault(false);
    cursors->addWidget(measure);
    cursors->addWidget(NewControl<QCheckBox>(this, IDC_TWO_CURSORS, QStringLiteral("2 cursors")));
    cursors->addWidget(NewControl<QRadioButton>(this, IDC_RED, QStringLiteral("Red")));
    cursors->addWidget(NewControl<QRadioButton>(this, IDC_BLUE, QStringLiteral("Blue")));
    cursors->addWidget(NewControl<QCheckBox>(this, IDC_ONLY_DIFFERENCE, QStringLiteral("Only difference")));
    cursors->addStretch(1);
    cursors->addWidget(new QLabel(QStringLiteral("Move"), this));
    for (auto [id, text] : {std::pair{int(IDC_LEFT), "<"}, {int(IDC_RIGHT), ">"}}) {
        auto* move = NewControl<QPushButton>(this, id, QString::fromLatin1(text));
        move->setFixedWidth(28);
        move->setAutoDefault(false);
        cursors->addWidget(move);
    }

    auto* actions = new QHBoxLayout;
    for (auto [id, text] : {std::pair{int(IDC_PLOT), "Plot"}, {int(IDC_USER), "+ User"}, {int(IDC_COPY), "Copy"}}) {
        auto* button = NewControl<QPushButton>(this, id, QString::fromLatin1(text));
        button->setAutoDefault(false);
        actions->addWidget(button);
    }
    auto* clear = NewControl<QToolButton>(this, IDC_CLEAR);
    clear->setText(QStringLiteral("Clear"));
    auto* clearMenu = new QMenu(this);
    for (auto [id, text] : {std::pair{ID_CLEAR_ALL, "All"}, {ID_CLEAR_SELECTED, "Row(s) w sel"}})
        connect(clearMenu->addAction(QString::fromLatin1(text)), &QAction::triggered, this,
                [this, id = id] { OnCmdMsg(id, nullptr); });
    clear->setMenu(clearMenu);
    // A click on the button itself runs IDC_CLEAR, which clears everything; only the arrow beside
    // it opens the menu.
    clear->setPopupMode(QToolButton::MenuButtonPopup);
    actions->addWidget(clear);
    actions->addStretch(1);
    auto* close = NewControl<QPushButton>(this, IDOK, QStringLiteral("Close"));
    close->setDefault(true);
    actions->addWidget(close);

    auto* root = new QVBoxLayout(this);
    root->addWidget(hint);
    root->addWidget(m_pGrid, 1);
    root->addLayout(cursors);
    root->addLayout(actions);
    resize(560, 300);
}

bool CMeasureGrid::OnInitDialog()
{
    CMeasureWindow::OnInitDialog();
    for (const auto& [id, tip] : std::initializer_list<std::pair<int, const char*>>{
             {IDC_MEASURE, "Measure time and data values at the re/blue measurement cursor(s) in the Results view"},
             {IDC_COPY, "Copy measurements to the clipboard"},
             {IDC_CLEAR, "Clear all measurements, or rows with selected cells through drop-down menu"},
             {IDC_GRID, "Shows the time and data values for each sweep at the cursor position(s) when Measure was "
                        "clicked"},
             {IDC_LEFT, "Move the measure cursor left in pixel steps"},
             {IDC_RIGHT, "Move the measure cursor right in pixel steps"},
             {IDC_PLOT, "Make an XY scatterplot of one variable against another"},
             {IDC_USER, "Add (+) or Remove (-) a user column"},
             {IDC_TWO_CURSORS, "Show two cursors (red and blue) to allow measuring red-blue difference"},
             {IDC_RED, "Move and Plot commands target the red cursor"},
             {IDC_BLUE, "Move and Plot commands target the blue cursor"},
             {IDC_ONLY_DIFFERENCE, "Only Measure or Plot the red-blue difference"}})
        AddTooltip(id, QString::fromLatin1(tip));
    // The grid still has just its heading row here, so this first setup asks nothing about
    // copying.
    OnTraceSetupChanged(m_pOwnerView->GetMeasureHeadings());
    GetDlgItemAs<CLabel>(this, IDC_HINT)->SetTextColour(RGB(192, 0, 192));
    // The red cursor is made first and so takes index 0, which OnTwoCursors relies on when it
    // removes index 1.
    CreateCursor(RGB(255, 0, 0), 3);
    ShowCursorControls();
    return true;
}

void CMeasureGrid::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_TWO_CURSORS, m_bSelection);
    // The radio pair is stored as a position in its group: 0 for red, 1 for blue.
    DDX_Radio(pDX, IDC_RED, m_nSelected);
    DDX_Check(pDX, IDC_ONLY_DIFFERENCE, m_bDifferencesOnly);
}

// Unchanged headings leave the table alone, so this can be called at any time without losing
// measurements.
void CMeasureGrid::Refresh()
{
    const QStringList headings = m_pOwnerView->GetMeasureHeadings();
    if (headings != m_headings)
        OnTraceSetupChanged(headings);
}

LRESULT CMeasureGrid::OnMessage(UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_GRID_LBUTTONDOWN && wParam) {
        // The message carries a pointer to the cell, which is copied at once because the work
        // below is queued. Cell 0,0 is the user heading only while the user column is shown;
        // otherwise it holds the "#" heading.
        const CCellID cell = *reinterpret_cast<const CCellID*>(wParam);
        // The dialog opens once the grid has finished with the click.
        if (cell == CCellID(0, 0) && m_bUserColumn)
            QMetaObject::invokeMethod(
                this, [this] { EditUserHeading(); }, Qt::QueuedConnection);
    }
    return 0;
}

// ---- Columns ----

void CMeasureGrid::OnTraceSetupChanged(const QStringList& headings)
{
    // More than one row means that measurements exist. The question has to come before
    // DeleteAllItems, while there is still something to copy.
    if (m_pGrid->GetRowCount() > 1 &&
        AfxMessageBox(QStringLiteral("Changing the Trace setup will erase all measurements. Do you want to Copy them "
                                     "to the clipboard first?"),
                      MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
        OnCopy();
    m_headings = headings;
    m_pGrid->DeleteAllItems();
    m_pGrid->SetRowCount(1);
    // The extra column is for the measurement number, so heading i goes to column i + 1.
    m_pGrid->SetColumnCount(int(headings.size()) + 1);
    m_pGrid->SetFixedRowCount(1);
    m_pGrid->SetItemText(0, 0, QStringLiteral("#"));
    for (int i = 0; i < headings.size(); ++i) {
        m_pGrid->SetItemText(0, i + 1, headings[i]);
        m_pGrid->AutoSizeColumn(i + 1);
    }
    m_pGrid->SetColumnWidth(0, 30);
    if (headings.size() >= 1)
        m_pGrid->SetColumnWidth(1, 70);
    // A user column that was shown stays, so that its button and the columns agree.
    if (m_bUserColumn) {
        // The column is inserted only after the headings are in place, because it moves them all
        // one to the right. Its own heading and cells start out empty again.
        m_pGrid->InsertColumn(QString(), DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0);
        m_pGrid->SetColumnWidth(0, m_pGrid->GetColumnWidth(3 < m_pGrid->GetColumnCount() ? 3 : 1));
    }
    m_nMeasureCount = 0;
    m_pGrid->ResetScrollBars();
    m_pGrid->viewport()->update();
}

// Adds or removes the user column at the left edge. Removing it discards whatever the user typed
// there.
void CMeasureGrid::OnUserColumn()
{
    // An open cell editor is closed first, since the columns are about to move under it.
    m_pGrid->EndEditing();
    if (!m_bUserColumn) {
        m_pGrid->InsertColumn(QString(), DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0);
        if (m_pGrid->GetColumnCount() >= 4)
            m_pGrid->SetColumnWidth(0, m_pGrid->GetColumnWidth(3));
    } else {
        m_pGrid->DeleteColumn(0);
    }
    // The flag changes together with the grid, because the other methods work out their first
    // column from it. A flag out of step would shift every column by one.
    m_bUserColumn = !m_bUserColumn;
    m_pGrid->ResetScrollBars();
    m_pGrid->viewport()->update();
    SetDlgItemText(IDC_USER, m_bUserColumn ? QStringLiteral("- User") : QStringLiteral("+ User"));
}

void CMeasureGrid::EditUserHeading()
{
    // The call was queued by OnMessage, so the column may have gone in the meantime.
    if (!m_bUserColumn)
        return;
    CSingleEdit dialog(this);
    dialog.m_strCaption = QStringLiteral("Column header");
    dialog.m_strText = m_pGrid->GetItemText(0, 0);
    if (dialog.DoModal() != IDOK)
        return;
    m_pGrid->SetItemText(0, 0, dialog.m_strText);
    m_pGrid->RedrawCell(0, 0);
}

// ---- Measuring ----

CMeasureGrid::CursorRole CMeasureGrid::RowRole(const QStringList& row, int index, int count) const
{
    // The view labels rows of two cursors "1 red", "1 blue", "1 red-blue".
    const QString label = row.value(0).trimmed();
    if (label.endsWith(QStringLiteral(" red-blue")))
        return kRoleDifference;
    // The leading space matters: "1 red-blue" ends in "-blue" and does not match.
    if (label.endsWith(QStringLiteral(" blue")))
        return kRoleBlue;
    if (label.endsWith(QStringLiteral(" red")))
        return kRoleRed;
    if (!m_bSelection)
        return kRoleRed;
    if (m_bDifferencesOnly)
        return kRoleDifference;
    // Unlabelled rows of two cursors are taken as repeating groups of three, with the place in the
    // group used as the role: row 4 of 6 gives 4 % 3 = 1. The role values must therefore follow
    // the view's row order. A count that is no multiple of three makes every such row red.
    return count % 3 == 0 ? CursorRole(index % 3) : kRoleRed;
}

// A value wider than its heading is shown whole; a column never narrows, so that the
// widths the user set stay. Only the headings and the rows from firstRow on are measured:
// the earlier rows were fitted when they came, so a long table costs a click no more than
// a short one.
void CMeasureGrid::WidenColumnsToFit(int firstRow)
{
    // The search starts from the width passed in, so the result is never smaller: a column of 50
    // with cells of 40 and 64 becomes 64.
    const auto widest = [this](int col, int from, int to, int width) {
        for (int row = from; row < to; ++row)
            if (CSheetCellBase* cell = m_pGrid->GetCell(row, col))
                width = std::max(width, int(cell->GetCellExtent(nullptr).cx));
        return width;
    };
    const int headings = m_pGrid->GetFixedRowCount();
    for (int col = 0; col < m_pGrid->GetColumnCount(); ++col) {
        const int width = m_pGrid->GetColumnWidth(col);
        if (width < 1)
            continue; // a hidden column stays hidden
        const int headingWidth = widest(col, 0, headings, width);
        // The larger of the two starting rows is used so that a firstRow of 0 does not measure the
        // headings twice.
        m_pGrid->SetColumnWidth(col, widest(col, std::max(headings, firstRow), m_pGrid->GetRowCount(), headingWidth));
    }
    m_pGrid->ResetScrollBars();
}

// Adds one row to the grid for each row the view returns, all under the same measurement number.
// An answer without usable rows changes nothing and uses up no number.
void CMeasureGrid::OnMeasureClicked()
{
    std::vector<QStringList> rows = m_pOwnerView->GetMeasurements();
    // A view with nothing to measure may answer with an empty row.
    std::erase_if(rows, [](const QStringList& row) { return row.isEmpty(); });
    if (rows.empty())
        return;
    const QString label = FormatC("%d", m_nMeasureCount + 1);
    const int c0 = m_bUserColumn ? 1 : 0;
    const int columns = m_pGrid->GetColumnCount();
    // This is taken before any insertion, so that it marks the first new row for the width
    // fitting.
    const int firstNew = m_pGrid->GetRowCount();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = m_pGrid->InsertRow(QString());
        // The loop starts at c0, so a user column stays editable while the measured cells become
        // read-only.
        for (int col = c0; col < columns; ++col) {
            // With a user column c0 is 1: column 1 gives j = -1 and gets the label, column 2 gets
            // value 0 of the row. Where a row is shorter than the headings, value() supplies an
            // empty string.
            const int j = col - c0 - 1;
            m_pGrid->SetItemText(row, col, j < 0 ? label : rows[i].value(j));
            m_pGrid->SetItemState(row, col, m_pGrid->GetItemState(row, col) | CELL_READONLY);
        }
        // The role is kept with the row, so rows measured under earlier cursor settings can still
        // be plotted correctly.
        if (CSheetCellBase* cell = m_pGrid->GetCell(row, c0))
            cell->SetData(LPARAM(RowRole(rows[i], int(i), int(rows.size()))));
    }
    WidenColumnsToFit(firstNew);
    // The newest rows come into sight, however many came before.
    m_pGrid->EnsureVisible(m_pGrid->GetRowCount() - 1, c0);
    m_pGrid->viewport()->update();
    ++m_nMeasureCount;
}

// ---- Copy and clear ----

QString CMeasureGrid::GetGridText() const
{
    QString text;
    const int rows = m_pGrid->GetRowCount(), columns = m_pGrid->GetColumnCount();
    // The factor of 10 is only an estimate of characters per cell to save reallocation; longer
    // text still fits.
    text.reserve(qsizetype(rows) * columns * 10);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            text += m_pGrid->GetItemText(row, col);
            // A tab follows each cell, the last of a row included, and one blank line closes the
            // text.
            text += QLatin1Char('\t');
        }
        text += QStringLiteral("\r\n");
    }
    text += QStringLiteral("\r\n");
    return text;
}

// A selection takes precedence; without one the whole table is copied, headings included.
void CMeasureGrid::OnCopy()
{
    if (m_pGrid->GetSelectedCount() > 0)
        m_pGrid->OnEditCopy();
    else
        CopyTextToClipboard(this, GetGridText());
}

void CMeasureGrid::OnClearAll()
{
    if (m_nMeasureCount == 0)
        return;
    // Selection and focus are dropped before the rows go, so that neither refers to a row that has
    // been removed.
    m_pGrid->ResetSelectedRange();
    m_pGrid->SetFocusCell(-1, -1);
    m_pGrid->SetRowCount(1);
    // Numbering starts again at 1 with the next measurement.
    m_nMeasureCount = 0;
    m_pGrid->viewport()->update();
}

// Deletes the rows that contain a selected cell. The measurement count stays as it is, so numbers
// already given out are not used again.
void CMeasureGrid::OnClearSelected()
{
    if (m_nMeasureCount == 0)
        return;
    std::vector<int> marked;
    const CCellBlock range = m_pGrid->GetSelectedCellRange();
    // The range is only the block around the selection, so each cell is tested on its own. Rows
    // are limited to 1 up to the last row, which protects the headings, and the break lists a row
    // once however many of its cells are selected.
    if (m_pGrid->GetSelectedCount() > 0 && range.IsValid())
        for (int row = std::min(range.maxRow, m_pGrid->GetRowCount() - 1); row >= std::max(1, range.minRow); --row)
            for (int col = range.minCol; col <= range.maxCol; ++col)
                if (m_pGrid->IsCellSelected(row, col)) {
                    marked.push_back(row);
                    break;
                }
    if (marked.empty()) {
        AfxMessageBox(QStringLiteral("There are no rows with selected cells."), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Deleting row 3 before row 5 would move row 5 up to 4, and the wrong row would go.
    for (int row : marked) // highest first
        m_pGrid->DeleteRow(row);
    m_pGrid->viewport()->update();
}

// A left press on the window outside its controls clears the grid's selection, after which Copy
// takes the whole table.
void CMeasureGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pGrid->ResetSelectedRange();
        m_pGrid->viewport()->update();
    }
    CMeasureWindow::mousePressEvent(event);
}

// ---- Cursors ----

void CMeasureGrid::CreateCursor(COLORREF colour, int offset)
{
    auto cursor = std::make_unique<CMeasureCursor>();
    const CRect& frame = m_pOwnerView->m_rcFrame;
    // The cursor starts left of the frame's middle by the offset. In a frame from 100 to 500 red
    // starts at 297 and blue at 288, so a new blue cursor does not cover an unmoved red one.
    cursor->x = (frame.left + frame.right) / 2 - offset;
    cursor->colour = colour;
    m_pOwnerView->m_measureCursors.Add(std::move(cursor));
    m_pOwnerView->update();
}

void CMeasureGrid::ShowCursorControls()
{
    for (int id : {int(IDC_RED), int(IDC_BLUE), int(IDC_ONLY_DIFFERENCE)})
        GetDlgItem(id)->setEnabled(m_bSelection != 0);
}

void CMeasureGrid::OnTwoCursors()
{
    // The check box is read first, because everything below depends on m_bSelection. The size
    // tests keep a second blue cursor from being added.
    UpdateData(true);
    ShowCursorControls();
    CAddInList& cursors = m_pOwnerView->m_measureCursors;
    if (m_bSelection && cursors.GetSize() < 2) {
        CreateCursor(RGB(0, 0, 255), 12);
    } else if (!m_bSelection && cursors.GetSize() >= 2) {
        cursors.RemoveAt(1);
        m_pOwnerView->update();
    }
}

// ---- Plot ----

CMeasureGrid::CursorRole CMeasureGrid::PlottedRole() const
{
    if (!m_bSelection)
        return kRoleRed;
    // The difference setting overrides the choice between red and blue.
    if (m_bDifferencesOnly)
        return kRoleDifference;
    return m_nSelected == 1 ? kRoleBlue : kRoleRed;
}

// Gathers the rows of the plotted role into a matrix, one column per variable, with names in the
// same order. When no row or column qualifies it returns false and leaves both outputs untouched.
bool CMeasureGrid::BuildPlotTable(CDenseMatrix& matrix, QStringList& names) const
{
    const int c0 = m_bUserColumn ? 1 : 0;
    const int columns = m_pGrid->GetColumnCount();
    // Every column but the measurement number and the sweep that follows it.
    std::vector<int> used;
    // With a user column c0 is 1, so columns 1 and 2 are left out and 0, 3, 4 and so on are used.
    for (int col = 0; col < columns; ++col)
        if (col != c0 && col != c0 + 1)
            used.push_back(col);
    std::vector<int> rows;
    const LPARAM wanted = PlottedRole();
    for (int row = 1; row < m_pGrid->GetRowCount(); ++row)
        if (const CSheetCellBase* cell = m_pGrid->GetCell(row, c0); cell && cell->GetData() == wanted)
            rows.push_back(row);
    if (rows.empty() || used.empty())
        return false;
    matrix = CDenseMatrix(int(rows.size()), int(used.size()));
    double* values = matrix.MutableData();
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < used.size(); ++c)
            values[r * used.size() + c] = LeadingNumber(m_pGrid->GetItemText(rows[r], used[c]));
    names.clear();
    for (int col : used)
        names.push_back(m_pGrid->GetItemText(0, col));
    return true;
}

void CMeasureGrid::OnPlot()
{
    CDenseMatrix matrix;
    QStringList names;
    // The table can hold rows and still fail here, when none of them has the role now chosen for
    // plotting.
    if (m_pGrid->GetRowCount() - 1 < 1 || !BuildPlotTable(matrix, names)) {
        AfxMessageBox(QStringLiteral("Make some measurements before attempting to plot."), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CXYScatter scatter(this);
    scatter.m_names = names;
    // The matrix is moved rather than copied, as it is not needed here again.
    scatter.m_data = std::move(matrix);
    scatter.DoModal();
}

// Callers receive the window through its base class and own it.
std::unique_ptr<CMeasureWindow> CreateMeasureGrid(CBaseResults* owner)
{
    return std::make_unique<CMeasureGrid>(owner);
}
