// The "XY Scatter" dialog: any column of a table of measurements plotted against any
// other, with symbols, colour, a connecting line, gridlines, zero lines, log axes in
// base 10 or e, sorting of the rows, a least-squares trendline and text or image export.
#pragma once

#include "controls/FixMinSizeDlg.h"
#include "controls/NumericSpinProps.h"
#include "graphs/DenseMatrix.h"
#include "graphs/GraphCopyButton.h"
#include "graphs/GraphReadout.h"
#include "graphs/GraphWindow.h"
#include "platform/Types.h"

#include <QStringList>
#include <cstdint>
#include <vector>

class CXYGraph;
class QComboBox;
class QMenu;
class QVBoxLayout;

// A straight line fitted by ordinary least squares. It fails (ok false) with fewer than
// two points, when the X values do not spread, or when the result is not finite.
struct TrendFit {
    bool ok = false;
    double slope = 0.0;
    double intercept = 0.0;
};
TrendFit FitTrendline(const double* x, const double* y, int n);

class CXYScatter : public CFixMinSizeDlg, private CGraphWindowBase {
    Q_OBJECT
public:
    enum { IDD = 523 };
    enum {
        IDC_READ_X = 1101,
        IDC_READ_Y = 1102,
        IDC_INTERCEPT = 1104,
        IDC_SIZE_SPIN = 1108,
        IDC_AUTO_Y = 1164,
        IDC_AUTO_X = 1179,
        IDC_SLOPE = 1232,
        IDC_COPY = 1268,
        IDC_LOG_X = 1081,
        IDC_LOG_Y = 1082,
        IDC_GRID = 1399,
        IDC_LINE = 1400,
        IDC_ZERO_X = 1410,
        IDC_ZERO_Y = 1411,
        IDC_TREND = 1412,
        IDC_SORT_X = 1454,
        IDC_SORT_Y = 1455,
        IDC_BASE_10 = 1694,
        IDC_BASE_E = 1695,
        IDC_X_PARAM = 1936,
        IDC_COUNT = 1937,
        IDC_SIZE = 1943,
        IDC_COLOUR = 1945,
        IDC_Y_PARAM = 1947,
        IDC_SYMBOL = 1948,
        IDC_BASE_LABEL = 1954,
    };
    enum : UINT {
        ID_COPY_IMAGE = ID_GRAPH_COPY_IMAGE,
        ID_COPY_TEXT = ID_GRAPH_COPY_TEXT,
        ID_SAVE_IMAGE = ID_GRAPH_SAVE_IMAGE,
        ID_SAVE_TEXT = ID_GRAPH_SAVE_TEXT,
    };

    explicit CXYScatter(QWidget* parent = nullptr);
    ~CXYScatter() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Rebuilds the plot from the present choices.
    void Replot();
    // The plotted pairs as text: the names, then one line per row.
    QString GetDataAsText() const;
    CXYGraph* Graph() const { return m_pGraph; }

    // Filled by the opener.
    QStringList m_names; // one per column, with units
    CDenseMatrix m_data;

    std::int32_t m_bAutoscaleX = 1, m_bAutoscaleY = 1;
    std::int32_t m_bDrawGrid = 0;
    std::int32_t m_bConnectingLine = 1;
    std::int32_t m_bLogX = 0, m_bLogY = 0;
    COLORREF m_colour = RGB(0, 0, 255);
    std::int32_t m_nSymbolSize = 3;
    std::int32_t m_bZeroX = 1, m_bZeroY = 1;
    std::int32_t m_nLogBase = 0; // 0 base 10, 1 base e
    std::int32_t m_bTrendline = 0;
    // The plotted columns; the graph's data curve points into them.
    std::vector<double> m_plotX, m_plotY;
    double m_slope = 0.0, m_intercept = 0.0;
    double m_trendX[2] = {0, 0}, m_trendY[2] = {0, 0};

private:
    void Build();
    void BuildControls(QVBoxLayout* column);
    int XColumn() const;
    int YColumn() const;
    int SymbolChoice() const;
    // Turns a log axis off with its message when its data hold a value <= 0.
    void CancelLogForData(bool xAxis);
    // False, with the trendline turned off, when it cannot be fitted.
    bool AddTrendline();
    void OnAutoscale(bool xAxis);
    void OnLog(bool xAxis);
    void OnZeroLine(bool xAxis);
    void OnSort(bool xAxis);
    void OnColour();
    void ShowBaseState();

    CXYGraph* m_pGraph = nullptr; // a child of the dialog
    QComboBox* m_pXParam = nullptr;
    QComboBox* m_pYParam = nullptr;
    QComboBox* m_pSymbol = nullptr;
    QMenu* m_pCopyMenu = nullptr;
    CGraphReadout m_readout{this, IDC_READ_X, IDC_READ_Y};
    CNumericSpinPropsInt m_sizeProps;
};
