// The "Measure" window of a results view: one or two measurement cursors (red, blue) on
// the view, and a grid that collects the view's values at them, one MEASURE click at a
// time, with an optional free-text column, copy, clear and an XY scatter plot of any
// column against another.
#pragma once

#include "views/MeasureWindow.h"

#include <QStringList>
#include <cstdint>

class CDenseMatrix;
class CSheetCtrl;

class CMeasureGrid : public CMeasureWindow {
    Q_OBJECT
public:
    enum {
        IDC_HINT = 1001,
        IDC_COPY = 1003,
        IDC_CLEAR = 1005,
        IDC_MEASURE = 1006,
        IDC_GRID = 1390,
        IDC_TWO_CURSORS = 1399,
        IDC_ONLY_DIFFERENCE = 1410,
        IDC_LEFT = 1454,
        IDC_RIGHT = 1455,
        IDC_PLOT = 1599,
        IDC_USER = 1600,
        IDC_RED = 1694,
        IDC_BLUE = 1695,
    };
    enum : UINT { ID_CLEAR_ALL = 33324, ID_CLEAR_SELECTED = 33326 };
    // Which cursor a measurement row belongs to; kept with the row.
    enum CursorRole { kRoleRed = 0, kRoleBlue = 1, kRoleDifference = 2 };

    explicit CMeasureGrid(CBaseResults* owner);
    ~CMeasureGrid() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Rebuilds the columns when the view's headings changed.
    void Refresh() override;

    // New columns from the headings; asks first whether to copy measurements that would go.
    void OnTraceSetupChanged(const QStringList& headings);
    void OnMeasureClicked();
    void WidenColumnsToFit(int firstRow);
    void OnCopy();
    // The whole grid as text: every cell followed by a tab, CR LF rows, a closing CR LF.
    QString GetGridText() const;
    void OnClearAll();
    void OnClearSelected();
    void OnUserColumn();
    void OnTwoCursors();
    void OnPlot();
    // The values of the rows and columns a plot uses, with the column names; false when
    // no row is of the cursor the plot targets.
    bool BuildPlotTable(CDenseMatrix& matrix, QStringList& names) const;

    CSheetCtrl* Grid() const { return m_pGrid; }
    int MeasurementCount() const { return m_nMeasureCount; }
    std::int32_t m_bUserColumn = 0;

protected:
    // A click on the window's background clears the grid's selection.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Build();
    void CreateCursor(COLORREF colour, int offset);
    void ShowCursorControls();
    CursorRole RowRole(const QStringList& row, int index, int count) const;
    CursorRole PlottedRole() const;
    void EditUserHeading();

    CSheetCtrl* m_pGrid = nullptr; // a child of the window
    int m_nMeasureCount = 0;
    QStringList m_headings;
};

// The factory the application registers for the results views.
std::unique_ptr<CMeasureWindow> CreateMeasureGrid(CBaseResults* owner);
