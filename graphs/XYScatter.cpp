/*
 * Runs a dialog that plots one column of a data table against another, with log axes, sorting,
 * zero lines and a fitted trendline. UpdateData moves the check boxes and log base to and from
 * members, and the command handlers pass those on to the graph, followed by a repaint or, where
 * points or fit may change, by Replot. Replot copies the chosen columns into m_plotX and m_plotY,
 * settles the log flags against that data, then adds the data curve and the trendline. The graph
 * only points at these arrays, so they must stay in place for as long as its curves exist.
 */
#include "graphs/XYScatter.h"

#include "controls/Clipboard.h"
#include "controls/ClrButton.h"
#include "controls/ControlMessages.h"
#include "controls/FileHelpers.h"
#include "controls/NumericEditWithSpin.h"
#include "graphs/GraphCopyButton.h"
#include "graphs/XYGraph.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

const char* const kLogMessage = "You can't take the log of 0 or less";

// An axis title: the column name without its units.
QString TitleWithoutUnits(const QString& name)
{
    // Cuts at the first space and opening bracket, so "Depth (m)" becomes "Depth"; a name without
    // one is returned whole.
    const qsizetype bracket = name.indexOf(QStringLiteral(" ("));
    return bracket < 0 ? name : name.left(bracket);
}

} // namespace

// Least-squares line of y on x. For the points (0,1), (1,3) and (2,5) the means are 1 and 3, sxx
// is 2 and sxy is 4, which gives slope 2 and intercept 3 - 2 * 1 = 1. Fewer than two points return
// before any fitting, and callers must look at ok before using the line.
TrendFit FitTrendline(const double* x, const double* y, int n)
{
    TrendFit fit;
    if (n < 2)
        return fit;
    // Sums about the means: the same line as the textbook sums, without their
    // cancellation when X is large next to its spread.
    double meanX = 0, meanY = 0, squares = 0;
    for (int i = 0; i < n; ++i) {
        meanX += x[i];
        meanY += y[i];
        // Gives the sameness test below its scale: for x values 1000 and 1000 the sum is 2e6, so
        // sxx, here 0, would have to exceed 2e-18.
        squares += x[i] * x[i];
    }
    meanX /= n;
    meanY /= n;
    double sxx = 0, sxy = 0;
    for (int i = 0; i < n; ++i) {
        sxx += (x[i] - meanX) * (x[i] - meanX);
        sxy += (x[i] - meanX) * (y[i] - meanY);
    }
    // X values that are all the same (to rounding) give no slope.
    if (!(sxx > 1e-24 * squares))
        return fit;
    fit.slope = sxy / sxx;
    fit.intercept = meanY - fit.slope * meanX;
    // A NaN or infinite y does not affect sxx and so passes the test above; it shows up here as a
    // slope or intercept that is not finite.
    fit.ok = std::isfinite(fit.slope) && std::isfinite(fit.intercept);
    return fit;
}

CXYScatter::CXYScatter(QWidget* parent) : CFixMinSizeDlg(IDD, parent)
{
    setWindowTitle(QStringLiteral("XY Scatter"));
    // The symbol size box steps by 1 between 0 and 9; the properties are bound to the control in
    // OnInitDialog.
    m_sizeProps.m_nStep = 1;
    m_sizeProps.m_nMin = 0;
    m_sizeProps.m_nMax = 9;
    m_sizeProps.m_strFormat = QStringLiteral("%d");
    Build();
    AddCommand(IDC_COPY, [this] { m_pGraph->CopyImageToClipboard(); });
    AddCommand(ID_COPY_IMAGE, [this] { m_pGraph->CopyImageToClipboard(); });
    AddCommand(ID_SAVE_IMAGE, [this] { m_pGraph->SaveImage(); });
    AddCommand(ID_COPY_TEXT, [this] { CopyTextToClipboard(this, GetDataAsText()); });
    AddCommand(ID_SAVE_TEXT, [this] { SaveTextToFile(GetDataAsText()); });
    AddCommand(IDC_AUTO_X, [this] { OnAutoscale(true); });
    AddCommand(IDC_AUTO_Y, [this] { OnAutoscale(false); });
    // The grid affects neither the limits nor the curves, so a repaint is enough and Replot is not
    // needed.
    AddCommand(IDC_GRID, [this] {
        UpdateData(true);
        m_pGraph->m_bGrid = m_bDrawGrid;
        m_pGraph->update();
    });
    AddCommand(IDC_LINE, [this] {
        UpdateData(true);
        // Curve 0 is the data, since Replot adds it first; the trendline after it stays joined
        // whatever this box says. With no rows there is no curve to change.
        if (m_pGraph->GetCurveCount() > 0)
            m_pGraph->Curve(0).joined = m_bConnectingLine;
        m_pGraph->update();
    });
    AddCommand(IDC_COLOUR, [this] { OnColour(); });
    AddCommand(IDC_ZERO_X, [this] { OnZeroLine(true); });
    AddCommand(IDC_ZERO_Y, [this] { OnZeroLine(false); });
    AddCommand(IDC_SORT_X, [this] { OnSort(true); });
    AddCommand(IDC_SORT_Y, [this] { OnSort(false); });
    AddCommand(IDC_LOG_X, [this] { OnLog(true); });
    AddCommand(IDC_LOG_Y, [this] { OnLog(false); });
    for (UINT id : {UINT(IDC_BASE_10), UINT(IDC_BASE_E)})
        AddCommand(id, [this] {
            // The radio index serves directly as the graph's flag: 0 is base 10 and 1 is base e.
            // Replot follows because a trendline fitted on a log axis has a different slope or
            // intercept in the new base.
            UpdateData(true);
            m_pGraph->m_bNaturalLog = m_nLogBase;
            Replot();
        });
    AddCommand(IDC_TREND, [this] {
        UpdateData(true);
        Replot();
    });
}

CXYScatter::~CXYScatter() = default;

void CXYScatter::Build()
{
    // The graph comes last in the tab order: its limit boxes keep Tab to themselves.
    BuildControls(LayOutGraphWindow(this));
    m_pGraph = NewControl<CXYGraph>(this, CXYGraph::IDC_GRAPH);
    m_pGraph->setMinimumSize(460, 330);
    PlaceGraph(m_pGraph);
}

void CXYScatter::BuildControls(QVBoxLayout* column)
{
    const auto readout = [this](int id) {
        QLineEdit* edit = NewReadout(this, id);
        edit->setMinimumWidth(70);
        return edit;
    };

    auto* params = new QGridLayout;
    m_pXParam = NewControl<QComboBox>(this, IDC_X_PARAM);
    m_pYParam = NewControl<QComboBox>(this, IDC_Y_PARAM);
    m_pSymbol = NewControl<QComboBox>(this, IDC_SYMBOL);
    // The position in this list is the symbol code given to the graph: 0 single pixel, 1 circle, 2
    // plus, 3 cross. Reordering the entries would change what is drawn.
    for (const char* symbol : {" ", "o", "+", "x"})
        m_pSymbol->addItem(QString::fromLatin1(symbol));
    params->addWidget(new QLabel(QStringLiteral("X axis"), this), 0, 0);
    params->addWidget(m_pXParam, 0, 1, 1, 3);
    params->addWidget(new QLabel(QStringLiteral("Y axis"), this), 1, 0);
    params->addWidget(m_pYParam, 1, 1, 1, 3);
    auto* size = NewControl<QLineEdit>(this, IDC_SIZE);
    size->setMaximumWidth(50);
    auto* colour = NewControl<CClrButton>(this, IDC_COLOUR);
    colour->setFixedSize(24, 20);
    params->addWidget(m_pSymbol, 2, 0);
    params->addWidget(size, 2, 1);
    params->addWidget(colour, 2, 2);
    column->addLayout(params);

    auto* checks = new QGridLayout;
    checks->addWidget(NewControl<QCheckBox>(this, IDC_LINE, QStringLiteral("Connecting line")), 0, 0, 1, 2);
    checks->addWidget(NewControl<QCheckBox>(this, IDC_GRID, QStringLiteral("Draw grid")), 1, 0, 1, 2);
    const auto pair = [this](const QString& title, int xId, int yId) {
        auto* box = new QGroupBox(title, this);
        auto* row = new QHBoxLayout(box);
        row->addWidget(NewControl<QCheckBox>(this, xId, QStringLiteral("X")));
        row->addWidget(NewControl<QCheckBox>(this, yId, QStringLiteral("Y")));
        return box;
    };
    checks->addWidget(pair(QStringLiteral("Autoscale"), IDC_AUTO_X, IDC_AUTO_Y), 2, 0);
    checks->addWidget(pair(QStringLiteral("Show zero"), IDC_ZERO_X, IDC_ZERO_Y), 2, 1);
    auto* log = pair(QStringLiteral("Log"), IDC_LOG_X, IDC_LOG_Y);
    // The cast holds because the pair helper gives each group box a QHBoxLayout; the base label
    // and radio buttons join that same row.
    auto* logRow = static_cast<QHBoxLayout*>(log->layout());
    auto* baseLabel = NewControl<QLabel>(this, IDC_BASE_LABEL, QStringLiteral("base"));
    logRow->addWidget(baseLabel);
    logRow->addWidget(NewControl<QRadioButton>(this, IDC_BASE_10, QStringLiteral("10")));
    logRow->addWidget(NewControl<QRadioButton>(this, IDC_BASE_E, QStringLiteral("e")));
    checks->addWidget(log, 3, 0, 1, 2);
    auto* sort = new QGroupBox(QStringLiteral("Sort"), this);
    auto* sortRow = new QHBoxLayout(sort);
    sortRow->addWidget(NewControl<QPushButton>(this, IDC_SORT_X, QStringLiteral("X")));
    sortRow->addWidget(NewControl<QPushButton>(this, IDC_SORT_Y, QStringLiteral("Y")));
    checks->addWidget(sort, 4, 0, 1, 2);
    column->addLayout(checks);

    auto* trend = new QGridLayout;
    trend->addWidget(NewControl<QCheckBox>(this, IDC_TREND, QStringLiteral("Linear trendline")), 0, 0, 1, 2);
    trend->addWidget(new QLabel(QStringLiteral("slope"), this), 1, 0);
    trend->addWidget(readout(IDC_SLOPE), 1, 1);
    trend->addWidget(new QLabel(QStringLiteral("intercept"), this), 2, 0);
    trend->addWidget(readout(IDC_INTERCEPT), 2, 1);
    // Made ahead of the call below because C++ does not fix the order in which arguments are
    // evaluated, and Qt's default tab order follows creation order.
    QLineEdit* readX = readout(IDC_READ_X);
    AddReadoutRows(trend, 3, readX, readout(IDC_READ_Y));
    trend->addWidget(new QLabel(QStringLiteral("count"), this), 5, 0);
    trend->addWidget(readout(IDC_COUNT), 5, 1);
    column->addLayout(trend);
    column->addStretch(1);

    // Choices from the drop-down go to OnCmdMsg as command ids, the same kind of ids the
    // constructor registers with AddCommand.
    QToolButton* copy = NewCopyButton(
        this, IDC_COPY, [this](UINT command) { OnCmdMsg(command, nullptr); }, false, &m_pCopyMenu);
    AddButtonRow({copy, NewCloseButton(this)}, true);
}

bool CXYScatter::OnInitDialog()
{
    CFixMinSizeDlg::OnInitDialog();
    for (const auto& [id, tip] : std::initializer_list<std::pair<int, const char*>>{
             {IDC_COPY, "Copy graph image to clipboard (copy data as text via drop-down)"},
             {IDC_COUNT, "Show how many items in graph"},
             {IDC_READ_X, "X-value at current mouse location in graph"},
             {IDC_READ_Y, "Y-value at current mouse location in graph"},
             {IDC_AUTO_X, "Autoscale the X axis"},
             {IDC_AUTO_Y, "Autoscale the Y axis"},
             {IDC_GRID, "Draw gridlines on the graph"},
             {IDC_LINE, "Draw line connecting graph points"},
             {IDC_ZERO_X, "Draw line showing zero value of X axis"},
             {IDC_ZERO_Y, "Draw line showing zero value of Y axis"},
             {IDC_X_PARAM, "Select parameter to show on X axis"},
             {IDC_Y_PARAM, "Select parameter to show on Y axis"},
             {IDC_SYMBOL, "Select shape of symbol from list"},
             {IDC_SIZE, "Set the relative symbol size"},
             {IDC_COLOUR, "Symbol and line colour; click to change"},
             {IDC_SORT_X, "Sort data by X column"},
             {IDC_SORT_Y, "Sort data by Y column"},
             {IDC_BASE_10, "Use log base 10 for log plots"},
             {IDC_BASE_E, "Use log base e (natural logarithm) for log plots"},
             {IDC_TREND, "Check to show a linear trendline fitted to the data"},
             {IDC_SLOPE, "Slope of the trendline (dY/dX)"},
             {IDC_INTERCEPT, "Intercept of the trendline (Y at X = 0)"}})
        AddTooltip(id, QString::fromLatin1(tip));

    m_pXParam->addItems(m_names);
    m_pYParam->addItems(m_names);
    m_pXParam->setCurrentIndex(0);
    m_pYParam->setCurrentIndex(0);
    m_pSymbol->setCurrentIndex(1);
    // Connected only after the lists are filled and the first choices made, so that setting them
    // up does not set off a Replot for each change.
    for (QComboBox* combo : {m_pXParam, m_pYParam, m_pSymbol})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { Replot(); });

    auto* size = new CNumericEditWithSpin;
    // The control works on m_nSymbolSize itself, which is why OnMessage can take the size from the
    // member and DoDataExchange does not list it.
    size->Bind(&m_nSymbolSize, &m_sizeProps);
    size->Subclass(IDC_SIZE, IDC_SIZE_SPIN, this);
    GetDlgItemAs<CClrButton>(this, IDC_COLOUR)->SetFaceColour(m_colour);

    m_pGraph->m_bGrid = m_bDrawGrid;
    m_pGraph->m_symbolSize = m_nSymbolSize;
    // The graph has no curves yet, so these calls only store the flags and set the boxes read-only
    // or editable; the scaling itself happens when Replot adds the data.
    m_pGraph->AutoscaleX(m_bAutoscaleX);
    m_pGraph->AutoscaleY(m_bAutoscaleY);
    if (m_bZeroX)
        m_pGraph->m_vertLines.push_back(0.0);
    if (m_bZeroY)
        m_pGraph->m_horzLines.push_back(0.0);
    UpdateData(false);
    Replot();
    SetDlgItemText(IDC_COUNT, QString::number(m_data.Rows()));
    // Comes after Replot, which may have cancelled a log axis because of the data, so the base
    // buttons follow the final flags.
    ShowBaseState();
    SettleOpeningSize();
    return true;
}

// One list serves both directions, so a handler that changes one of these members itself must call
// UpdateData(false), or the next read would bring back the control's old state. The column and
// symbol lists are not here; they are read directly when plotting.
void CXYScatter::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_AUTO_X, m_bAutoscaleX);
    DDX_Check(pDX, IDC_AUTO_Y, m_bAutoscaleY);
    DDX_Check(pDX, IDC_GRID, m_bDrawGrid);
    DDX_Check(pDX, IDC_LINE, m_bConnectingLine);
    DDX_Check(pDX, IDC_LOG_X, m_bLogX);
    DDX_Check(pDX, IDC_LOG_Y, m_bLogY);
    DDX_Check(pDX, IDC_ZERO_X, m_bZeroX);
    DDX_Check(pDX, IDC_ZERO_Y, m_bZeroY);
    DDX_Radio(pDX, IDC_BASE_10, m_nLogBase);
    DDX_Check(pDX, IDC_TREND, m_bTrendline);
}

LRESULT CXYScatter::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The mouse readout gets each message first, and one that it takes goes no further.
    if (m_readout.OnMessage(message, wParam, lParam))
        return 0;
    if (message == WM_NUMERIC_CHANGED && int(wParam) == IDC_SIZE) {
        m_pGraph->m_symbolSize = m_nSymbolSize;
        m_pGraph->update();
    }
    return 0;
}

int CXYScatter::XColumn() const
{
    // No selection is index -1 and becomes column 0, and an index past the end becomes the last
    // column. A table without columns also gives 0, so Replot has to check for that case before
    // reading any cell.
    return std::clamp(m_pXParam->currentIndex(), 0, std::max(0, m_data.Cols() - 1));
}

int CXYScatter::YColumn() const
{
    return std::clamp(m_pYParam->currentIndex(), 0, std::max(0, m_data.Cols() - 1));
}

int CXYScatter::SymbolChoice() const
{
    // No selection counts as 0, the single pixel.
    return std::max(0, m_pSymbol->currentIndex());
}

void CXYScatter::CancelLogForData(bool xAxis)
{
    // A reference to the dialog's own flag, so that clearing it below also unticks the box once
    // UpdateData(false) has run.
    std::int32_t& flag = xAxis ? m_bLogX : m_bLogY;
    const std::vector<double>& values = xAxis ? m_plotX : m_plotY;
    // The test for an empty column must come first, since min_element then returns the end
    // iterator, which must not be dereferenced. One value of 0 or less is enough to cancel the log
    // axis.
    if (flag && !values.empty() && *std::min_element(values.begin(), values.end()) <= 0) {
        AfxMessageBox(xAxis ? QStringLiteral("X data contains values <= 0. You can't take the log of 0 or less. "
                                             "Cancelling log X.")
                            : QStringLiteral("Y data contains values <= 0. You can't take the log of 0 or less. "
                                             "Cancelling log Y."),
                      MB_OK | MB_ICONERROR);
        flag = 0;
        UpdateData(false);
    }
    (xAxis ? m_pGraph->m_bLogX : m_pGraph->m_bLogY) = flag;
}

void CXYScatter::Replot()
{
    // The curves point into m_plotX and m_plotY, and the resize below may move those buffers, so
    // the curves have to go first. That also leaves nothing stale to paint while a message box is
    // open.
    m_pGraph->DeleteAllCurves();
    // Without columns there is no cell to read, so the row count is taken as 0 and both arrays end
    // up empty.
    const int rows = m_data.Cols() > 0 ? m_data.Rows() : 0;
    const int xCol = XColumn(), yCol = YColumn();
    m_plotX.resize(size_t(rows));
    m_plotY.resize(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        m_plotX[size_t(r)] = m_data(r, xCol);
        m_plotY[size_t(r)] = m_data(r, yCol);
    }
    // Settled before AddCurve, because its autoscale loads the limit boxes with logs or plain
    // values according to the graph's flags.
    CancelLogForData(false);
    CancelLogForData(true);
    // Must be the first curve added, as the connecting line command changes curve 0. With 0 rows
    // the graph adds nothing.
    m_pGraph->AddCurve(m_plotX.data(), m_plotY.data(), rows, m_colour, SymbolChoice(), m_bConnectingLine);
    if (!m_bTrendline) {
        SetDlgItemText(IDC_SLOPE, QString());
        SetDlgItemText(IDC_INTERCEPT, QString());
    } else if (!AddTrendline()) {
        return;
    }
    m_pGraph->m_xLabel = TitleWithoutUnits(m_pXParam->currentText());
    m_pGraph->m_yLabel = TitleWithoutUnits(m_pYParam->currentText());
    m_pGraph->update();
}

bool CXYScatter::AddTrendline()
{
    const size_t n = m_plotX.size();
    // The fit uses the values as the axes show them, logs on a log axis, so the result is a
    // straight line on screen and the slope and intercept shown are in those units.
    // CancelLogForData has already ruled out values of 0 or less on a log axis.
    std::vector<double> x(n), y(n);
    for (size_t i = 0; i < n; ++i) {
        x[i] = m_bLogX ? m_pGraph->LogValue(m_plotX[i]) : m_plotX[i];
        y[i] = m_bLogY ? m_pGraph->LogValue(m_plotY[i]) : m_plotY[i];
    }
    const TrendFit fit = FitTrendline(x.data(), y.data(), int(n));
    if (!fit.ok) {
        // A failed fit turns the option off and unticks its box, so the next Replot does not try
        // again; the data curve is already in the graph and stays.
        m_bTrendline = 0;
        UpdateData(false);
        SetDlgItemText(IDC_SLOPE, QString());
        SetDlgItemText(IDC_INTERCEPT, QString());
        AfxMessageBox(QStringLiteral("Error calculating trendline. Cancelling."), MB_OK | MB_ICONERROR);
        m_pGraph->update();
        return false;
    }
    m_slope = fit.slope;
    m_intercept = fit.intercept;
    // Shown to three decimals, so 1.23456 reads 1.235; the line itself is drawn from the unrounded
    // values.
    SetDlgItemText(IDC_SLOPE, FormatC("%.*lf", 3, m_slope));
    SetDlgItemText(IDC_INTERCEPT, FormatC("%.*lf", 3, m_intercept));
    // Safe to dereference, because a successful fit means at least two points.
    const auto [lo, hi] = std::minmax_element(m_plotX.begin(), m_plotX.end());
    m_trendX[0] = *lo;
    m_trendX[1] = *hi;
    // Two end points are enough, as the line is straight in axis units. With both axes in base 10,
    // x from 1 to 100, slope 0.5 and intercept 1, the abscissas are 0 and 2, the values 1 and 2,
    // and the stored y 10 and 100.
    for (int i = 0; i < 2; ++i) {
        const double abscissa = m_bLogX ? m_pGraph->LogValue(m_trendX[i]) : m_trendX[i];
        const double value = m_slope * abscissa + m_intercept;
        m_trendY[i] = m_bLogY ? m_pGraph->InverseLogValue(value) : value;
    }
    // The end points are members because the graph keeps pointers to them after this returns.
    // Symbol 0 with joining on draws the line alone, and an autoscaled axis takes these points
    // into its range too.
    m_pGraph->AddCurve(m_trendX, m_trendY, 2, RGB(192, 192, 192), 0, 1);
    return true;
}

QString CXYScatter::GetDataAsText() const
{
    const auto name = [this](int column, bool logAxis) {
        // A column index beyond the name list gives an empty heading here, not an out-of-range
        // access.
        const QString full = m_names.value(column);
        return logAxis ? QStringLiteral("Log(") + full + QStringLiteral(")") : full;
    };
    QString text = name(XColumn(), m_bLogX) + QLatin1Char('\t') + name(YColumn(), m_bLogY) + QLatin1Char('\n');
    // Writes the plotted copies, so the rows come out in their current order and as logs on a log
    // axis: in base 10 a value of 1000 is written as 3.000000.
    for (size_t i = 0; i < m_plotX.size(); ++i) {
        const double x = m_bLogX ? m_pGraph->LogValue(m_plotX[i]) : m_plotX[i];
        const double y = m_bLogY ? m_pGraph->LogValue(m_plotY[i]) : m_plotY[i];
        text += FormatC("%lf\t%lf\n", x, y);
    }
    return text;
}

void CXYScatter::OnAutoscale(bool xAxis)
{
    // The box has to be read first, since the flag passed on is the member. Switching off keeps
    // the present limits and only opens their boxes for typing.
    UpdateData(true);
    if (xAxis)
        m_pGraph->AutoscaleX(m_bAutoscaleX);
    else
        m_pGraph->AutoscaleY(m_bAutoscaleY);
}

void CXYScatter::OnLog(bool xAxis)
{
    UpdateData(true);
    ShowBaseState();
    std::int32_t& flag = xAxis ? m_bLogX : m_bLogY;
    // This checks the axis limit, which may be 0 or less even when all the data is positive; the
    // data itself is checked later, in Replot.
    const double lowLimit = xAxis ? m_pGraph->m_xMin : m_pGraph->m_yMin;
    if (flag && lowLimit <= 0) {
        AfxMessageBox(QString::fromLatin1(kLogMessage), MB_OK | MB_ICONERROR);
        // Undoes the tick in the member, the box and the base buttons. The graph's flag has not
        // been touched yet, so its axis stays linear.
        flag = 0;
        UpdateData(false);
        ShowBaseState();
        return;
    }
    (xAxis ? m_pGraph->m_bLogX : m_pGraph->m_bLogY) = flag;
    // Needed when autoscaling is off, as AddCurve then leaves the boxes alone and they would still
    // show the limits in the former units. It must follow the change of the graph's flag.
    m_pGraph->UpdateData(false);
    Replot();
}

void CXYScatter::OnZeroLine(bool xAxis)
{
    UpdateData(true);
    // The zero line is just an entry of 0.0 in the graph's list for that axis. Unticking clears
    // the whole list, so any other reference line added to it would be lost as well.
    std::vector<double>& lines = xAxis ? m_pGraph->m_vertLines : m_pGraph->m_horzLines;
    if (xAxis ? m_bZeroX : m_bZeroY)
        lines.push_back(0.0);
    else
        lines.clear();
    m_pGraph->update();
}

void CXYScatter::OnSort(bool xAxis)
{
    // The sort is given the table, not the plotted copies, so Replot has to copy both columns
    // again before the new order shows in the graph and in the exported text.
    SortRowsByColumn(m_data, xAxis ? XColumn() : YColumn());
    Replot();
}

void CXYScatter::OnColour()
{
    // The chooser works on a copy, so cancelling leaves m_colour alone, and picking the same
    // colour again changes nothing.
    COLORREF chosen = m_colour;
    if (!Ui::Get().ChooseColour(chosen) || chosen == m_colour)
        return;
    m_colour = chosen;
    GetDlgItemAs<CClrButton>(this, IDC_COLOUR)->SetFaceColour(m_colour);
    // Each curve carries its own colour, so setting m_colour alone would show only after the next
    // Replot.
    for (int i = 0; i < m_pGraph->GetCurveCount(); ++i)
        m_pGraph->Curve(i).colour = m_colour;
    m_pGraph->update();
}

void CXYScatter::ShowBaseState()
{
    // Reads the members, not the check boxes, so it must run after UpdateData(true) or after a
    // flag has been changed. One log axis is enough to make the choice of base matter.
    const bool on = m_bLogX || m_bLogY;
    for (int id : {int(IDC_BASE_10), int(IDC_BASE_E), int(IDC_BASE_LABEL)})
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(on);
}
