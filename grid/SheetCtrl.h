// The spreadsheet-like grid window: a table of cells with heading (fixed) rows and
// columns, a focus cell and a multi-cell selection, scrolling in pixels, in-place
// editing, sorting, printing and text exchange through the clipboard and drag and drop.
// Its parent hears of what happens through WM_NOTIFY records (GridNotify and friends),
// sent with the platform's SendMessage to the owner, or the parent when no owner is set.
//
// The implementation is split by concern: SheetCtrl.cpp (construction, cell access,
// notifications), SheetStructure.cpp, SheetSelection.cpp, SheetKeyboard.cpp,
// SheetMouse.cpp, SheetGeometry.cpp, SheetScroll.cpp, SheetPaint.cpp, SheetVirtual.cpp,
// SheetClipboard.cpp, SheetDragDrop.cpp, SheetSort.cpp, SheetEditing.cpp, SheetPrint.cpp.
#pragma once

#include "grid/CellSelection.h"
#include "grid/SheetCell.h"
#include "grid/SheetTypes.h"
#include "platform/Commands.h"
#include "platform/Messages.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <climits>
#include <memory>
#include <vector>

class CCellTip;
class QMimeData;
class QPainter;
class QPrinter;

// What a print job passes from page to page.
struct CSheetPrintInfo {
    int m_nMaxPage = 1;
    int m_nCurPage = 1;
};

class CSheetCtrl : public QAbstractScrollArea, public CMessageTarget, public CCmdTarget {
    Q_OBJECT
public:
    using GridCallback = BOOL (*)(GridDispInfo* info, LPARAM data);
    using PFNLVCOMPARE = int (*)(LPARAM cell1, LPARAM cell2, LPARAM data);
    using VirtualCompare = bool (*)(int row1, int row2);

    // Mouse modes.
    enum : int {
        MOUSE_NOTHING = 0,
        MOUSE_SELECT_ALL = 1,
        MOUSE_SELECT_COL = 2,
        MOUSE_SELECT_ROW = 3,
        MOUSE_SELECT_CELLS = 4,
        MOUSE_OVER_ROW_DIVIDE = 6,
        MOUSE_SIZING_ROW = 7,
        MOUSE_OVER_COL_DIVIDE = 8,
        MOUSE_SIZING_COL = 9,
        MOUSE_PREPARE_EDIT = 10,
        MOUSE_PREPARE_DRAG = 11,
        MOUSE_DRAGGING = 12,
    };
    // Grid-line modes.
    enum : int { GVL_NONE = 0, GVL_HORZ = 1, GVL_VERT = 2, GVL_BOTH = 3 };
    // Autosize style bits.
    enum : int { AUTOSIZE_HEADER = 1, AUTOSIZE_DATA = 2, AUTOSIZE_BOTH = 3 };
    // The edit commands the grid answers, with their standard ids.
    enum : UINT { IDC_EDIT_COPY = 57634, IDC_EDIT_CUT = 57635, IDC_EDIT_PASTE = 57637, IDC_EDIT_SELECT_ALL = 57642 };
    // The control id of the in-place editor, and the auto-scroll timer's id.
    enum : UINT { IDC_INPLACE_EDIT = 8, AUTOSCROLL_TIMER = 0x201 };

    explicit CSheetCtrl(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0, QWidget* parent = nullptr);
    ~CSheetCtrl() override;

    // The window that receives the notifications; the parent when none is set.
    void SetOwner(QObject* owner) { m_owner = owner; }
    QObject* GetOwner() const;

    // --- cells and notifications
    CSheetCellBase* GetCell(int row, int col) const;
    LRESULT SendMessageToParent(int row, int col, int code) const;
    LRESULT SendDispInfoToParent(GridDispInfo& info) const;
    void SendCacheHintToParent(const CCellBlock& range) const;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    CSheetDefaultCell* GetDefaultCell(BOOL fixedRow, BOOL fixedCol);
    const CSheetDefaultCell* GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const;

    // --- structure and cell state
    int GetRowCount() const { return m_rowCount; }
    int GetColumnCount() const { return m_colCount; }
    int GetFixedRowCount() const { return m_fixedRowCount; }
    int GetFixedColumnCount() const { return m_fixedColCount; }
    BOOL SetRowCount(int rows);
    BOOL SetColumnCount(int cols);
    BOOL SetFixedRowCount(int fixedRows);
    BOOL SetFixedColumnCount(int fixedCols);
    int InsertRow(const QString& heading);
    int InsertColumn(const QString& heading, UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE, int column = -1);
    BOOL DeleteRow(int row);
    BOOL DeleteColumn(int col);
    BOOL DeleteAllItems();
    void ResetRowOrder();
    BOOL SetItemState(int row, int col, UINT state);
    UINT GetItemState(int row, int col) const;
    BOOL SetItemText(int row, int col, const QString& text);
    QString GetItemText(int row, int col) const;
    BOOL IsCellSelected(int row, int col) const;
    BOOL IsCellSelected(const CCellID& cell) const { return IsCellSelected(cell.row, cell.col); }
    CCellBlock GetSelectedCellRange() const;
    int GetSelectedCount() const { return int(m_selectedCellMap.Size()); }
    void ResetSelectedRange();
    void SetModified(int row = -1, int col = -1);
    BOOL GetModified() const { return m_modified; }
    BOOL AutoSizeColumn(int col, UINT style = 0, BOOL resetScroll = TRUE);
    BOOL AutoSizeRow(int row, BOOL resetScroll = TRUE);
    void AutoSizeColumns();
    int GetRowHeight(int row) const;
    int GetColumnWidth(int col) const;
    BOOL SetRowHeight(int row, int height);
    BOOL SetColumnWidth(int col, int width);
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    // The new cells' class; it must derive from CSheetCellBase.
    BOOL SetCellClass(const CRuntimeClass* cellClass);
    const std::vector<int>& GetRowOrder() const { return m_rowOrder; }
    const std::vector<int>& GetColumnOrder() const { return m_colOrder; }

    // --- focus, selection, keyboard
    CCellID SetFocusCell(int row, int col);
    CCellID SetFocusCell(CCellID cell) { return SetFocusCell(cell.row, cell.col); }
    CCellID GetFocusCell() const { return m_focusCell; }
    void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL forceRepaint = FALSE,
                          BOOL selectCells = TRUE);
    void SetSelectedRange(const CCellBlock& range, BOOL forceRepaint = FALSE, BOOL selectCells = TRUE)
    {
        SetSelectedRange(range.minRow, range.minCol, range.maxRow, range.maxCol, forceRepaint, selectCells);
    }
    void SelectRows(CCellID cell, BOOL forceRepaint = FALSE, BOOL selectCells = TRUE);
    void SelectCells(CCellID cell, BOOL forceRepaint = FALSE, BOOL selectCells = TRUE);
    void OnSelecting(const CCellID& cell);
    void ReplaceCellText(int row, int col, const QString& text);
    // Key handling as the window receives it; returns whether the key was used.
    bool OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // A typed character starts an edit with it; returns whether it did.
    bool OnChar(UINT ch, Qt::KeyboardModifiers modifiers);
    void OnHScroll(UINT code);
    void OnVScroll(UINT code);
    void OnTimer(UINT id);
    void OnSysColorChange();

    // --- painting
    virtual void OnDraw(QPainter* dc);
    void EraseBkgnd(QPainter* dc);
    BOOL PaintCell(int row, int col, QPainter* dc = nullptr);

    // --- clipboard and drag and drop
    virtual void CutSelectedText();
    // The selected text as "text/plain"; null when nothing is selected.
    virtual std::unique_ptr<QMimeData> CopyTextFromGrid();
    virtual BOOL PasteTextToGrid(int row, int col, const QMimeData* data, BOOL selectPasted = TRUE);
    BOOL PasteTextToGrid(CCellID cell, const QMimeData* data, BOOL selectPasted = TRUE)
    {
        return PasteTextToGrid(cell.row, cell.col, data, selectPasted);
    }
    virtual void OnBeginDrag();
    virtual Qt::DropAction OnDragEnter(const QMimeData* data, Qt::KeyboardModifiers keys, CPoint point);
    virtual Qt::DropAction OnDragOver(const QMimeData* data, Qt::KeyboardModifiers keys, CPoint point);
    virtual void OnDragLeave();
    virtual BOOL OnDrop(const QMimeData* data, Qt::DropAction effect, CPoint point);
    virtual void OnEditCut();
    virtual void OnEditCopy();
    virtual void OnEditPaste();
    virtual void OnEditSelectAll();
    void OnUpdateEditCopy(CCmdUI* ui);
    void OnUpdateEditCut(CCmdUI* ui);
    void OnUpdateEditPaste(CCmdUI* ui);
    void OnUpdateEditSelectAll(CCmdUI* ui);

    // --- printing (the host runs the job: begin, a page at a time, end)
    virtual void OnBeginPrinting(QPainter* dc, CSheetPrintInfo* info);
    virtual void OnPrint(QPainter* dc, CSheetPrintInfo* info);
    virtual void OnEndPrinting(QPainter* dc, CSheetPrintInfo* info);
    virtual void PrintRowCells(int row, int firstCol, int endCol, CRect& rect, QPainter* dc, BOOL& firstColumnEdge);
    virtual void PrintColumnHeadings(QPainter* dc, CSheetPrintInfo* info);
    virtual void PrintHeader(QPainter* dc, CSheetPrintInfo* info);
    virtual void PrintFooter(QPainter* dc, CSheetPrintInfo* info);
    virtual void PrintRowButtons(QPainter* dc, CSheetPrintInfo* info);
    // The focus cell as drawn, masked with the normal background; null without one.
    virtual QPixmap CreateDragImage(CPoint* hotSpot);
    // A whole job on the printer (a PDF file when the printer's output is one); the page count.
    int Print(QPrinter& printer);
    struct PrintLayout {
        int charWidth = 0, charHeight = 0;
        int paperWidth = 0, paperHeight = 0; // logical units
        int pageWidth = 0, pageHeight = 0;   // device pixels
        int printableRowHeight = 0, printableColWidth = 0;
        int rowBands = 0, colBands = 0;
        int pageFirstRow = 0, pageFirstCol = 0;
    };
    const PrintLayout& GetPrintLayout() const { return m_printLayout; }

    // --- sorting
    BOOL SortItems(int col, BOOL ascending, LPARAM data = 0);
    BOOL SortItems(PFNLVCOMPARE compare, int col, BOOL ascending, LPARAM data = 0);
    BOOL SortItems(PFNLVCOMPARE compare, int col, BOOL ascending, LPARAM data, int low, int high);
    static int SortTextItems(LPARAM cell1, LPARAM cell2, LPARAM data);
    void SetCompareFunction(PFNLVCOMPARE compare) { m_compareFunction = compare; }
    void SetVirtualCompare(VirtualCompare compare) { m_virtualCompareFunction = compare; }
    int GetSortColumn() const { return m_sortColumn; }
    BOOL GetSortAscending() const { return m_sortAscending; }
    virtual void OnFixedRowClick(CCellID& cell);
    virtual void OnFixedColumnClick(CCellID& cell);

    // --- in-place edit
    virtual void OnEditCell(int row, int col, CPoint point, UINT firstChar);
    virtual void OnEndEditCell(int row, int col, const QString& text);
    virtual BOOL ValidateEdit(int row, int col, const QString& text);
    virtual void EndEditing();
    CCellTip* GetTitleTip() const { return m_titleTip.get(); }

    // --- geometry and scrolling
    CCellID GetCellFromPt(CPoint point, BOOL allowHeadings = TRUE) const;
    CCellID GetTopleftNonFixedCell(BOOL forceRecalculation = FALSE) const;
    CCellBlock GetVisibleNonFixedCellRange(CRect* rect = nullptr) const;
    BOOL GetCellOrigin(int row, int col, CPoint* point) const;
    BOOL GetCellRect(int row, int col, CRect* rect) const;
    BOOL IsCellVisible(int row, int col) const;
    void EnsureVisible(int row, int col);
    void EnsureVisible(CCellID cell) { EnsureVisible(cell.row, cell.col); }
    BOOL RedrawCell(int row, int col);
    void ResetScrollBars();
    int GetScrollPos(Qt::Orientation orientation) const;
    void OnSetFont(const QFont& font);
    QFont OnGetFont() const;
    // The viewport's rectangle, where the cells show.
    CRect GetClientRect() const;
    int GetScrollBarState() const { return m_scrollBarState; }

    // --- virtual mode
    // Switching empties the grid: stored cells and supplied cells do not mix.
    void SetVirtualMode(BOOL on);
    BOOL GetVirtualMode() const { return m_virtualMode; }
    void SetCallbackFunc(GridCallback callback, LPARAM data)
    {
        m_dispInfoCallback = callback;
        m_dispInfoData = data;
    }

    // --- settings
    void SetEditable(BOOL on) { m_editable = on; }
    BOOL IsEditable() const { return m_editable; }
    void EnableDragAndDrop(BOOL on) { m_dragDropEnabled = on; }
    BOOL GetDragAndDrop() const { return m_dragDropEnabled; }
    void SetDragRowMode(BOOL on) { m_dragRowMode = on != FALSE; }
    void SetListMode(BOOL on) { m_listMode = on; }
    BOOL GetListMode() const { return m_listMode; }
    void SetSingleRowSelection(BOOL on) { m_singleRowSelection = on; }
    void SetSingleColSelection(BOOL on) { m_singleColSelection = on; }
    void EnableSelection(BOOL on);
    BOOL IsSelectable() const { return m_enableSelection; }
    void SetFixedRowSelection(BOOL on) { m_fixedRowSelection = on; }
    void SetFixedColumnSelection(BOOL on) { m_fixedColSelection = on; }
    void SetHeaderSort(BOOL on) { m_sortOnClick = on; }
    void SetHandleTabKey(BOOL on) { m_handleTabKey = on; }
    void SetQuitFocusOnTab(BOOL on) { m_quitFocusOnTab = on != FALSE; }
    void SetDoubleBuffering(BOOL on) { m_doubleBuffer = on; }
    void EnableTitleTips(BOOL on) { m_titleTips = on; }
    void SetTitleTipColours(COLORREF text, COLORREF back) { m_titleTipTextClr = text, m_titleTipBackClr = back; }
    void SetGridLines(int lines);
    int GetGridLines() const { return m_gridLines; }
    void SetGridLineColor(COLORREF colour) { m_gridLineColor = colour; }
    COLORREF GetGridLineColor() const { return m_gridLineColor; }
    void SetGridBkColor(COLORREF colour) { m_gridBkColor = colour; }
    COLORREF GetGridBkColor() const { return m_gridBkColor; }
    void SetRedraw(BOOL allowDraw, BOOL resetScrollBars = FALSE);
    BOOL GetRedraw() const { return m_allowDraw; }
    void SetTrackFocusCell(BOOL on) { m_trackFocusCell = on; }
    BOOL GetTrackFocusCell() const { return m_trackFocusCell; }
    void SetFrameFocusCell(BOOL on) { m_frameFocus = on; }
    BOOL GetFrameFocusCell() const { return m_frameFocus; }
    void SetAutoSizeStyle(int style) { m_autoSizeStyle = style; }
    void SetRowResize(BOOL on) { m_allowRowResize = on; }
    void SetColumnResize(BOOL on) { m_allowColResize = on; }
    void SetColumnReorder(BOOL on) { m_allowReorderColumn = on != FALSE; }
    void SetSelectRowInFixedColumn(BOOL on) { m_allowSelectRowInFixedCol = on != FALSE; }
    void SetHiddenSizing(BOOL unhideRows, BOOL unhideCols, BOOL hideRows, BOOL hideCols);
    void SetWysiwygPrinting(BOOL on) { m_wysiwygPrinting = on; }
    void SetShadedPrintOut(BOOL on) { m_shadedPrintOut = on; }
    BOOL GetShadedPrintOut() const { return m_shadedPrintOut; }
    // Not owned; index i is image i of the cells.
    void SetImageList(const QList<QPixmap>* images) { m_imageList = images; }
    const QList<QPixmap>* GetImageList() const { return m_imageList; }
    void SetAutoScrollInterval(int milliseconds) { m_timerInterval = milliseconds; }
    int GetMouseMode() const { return m_mouseMode; }
    BOOL IsAutoScrolling() const { return m_timerId != 0; }

protected:
    // Runs a drag of the data; the grid's tests replace it. The action the drop took.
    virtual Qt::DropAction DoDragDrop(std::unique_ptr<QMimeData> data);
    virtual CSheetCellBase* CreateCell(int row, int col);
    virtual void DestroyCell(int row, int col);
    virtual void ShiftRowOrder(int row, int delta);

    // Qt's side of the window.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void scrollContentsBy(int dx, int dy) override;

public:
    // The mouse handlers, with points in client (viewport) coordinates.
    void OnLButtonDown(Qt::KeyboardModifiers keys, CPoint point);
    void OnMouseMove(Qt::MouseButtons buttons, CPoint point);
    void OnLButtonUp(CPoint point);
    void OnLButtonDblClk(CPoint point);
    void OnRButtonUp(CPoint point);
    void OnMouseWheel(int delta);

private:
    using Row = std::vector<std::unique_ptr<CSheetCellBase>>;
    struct PrintMargins {
        int header = 2, footer = 2, left = 4, right = 4, top = 1, bottom = 1, gap = 1;
    };

    // SheetCtrl.cpp
    void InitDefaultCells();
    void RememberSysColors();
    bool IsInGrid(const CCellID& cell) const;
    CSheetCellBase* StoredCell(int row, int col) const;
    // SheetVirtual.cpp
    CSheetCellBase* GetVirtualCell(int row, int col) const;
    // SheetStructure.cpp
    void SetRowHeightRaw(int row, int height);
    void SetColWidthRaw(int physicalCol, int width);
    void ResetColumnOrder();
    BOOL SetFixedCount(bool rows, int fixed);
    void RestyleHeadings(bool rows, int oldFixed, int newFixed);
    void ClearSortColumn();
    // Deselects every cell; the focus cell stays.
    void ClearSelection();
    std::unique_ptr<Row> MakeRow(int row);
    // SheetSelection.cpp
    struct ShownArea;
    ShownArea GetShownArea() const;
    void RepaintIfShown(const ShownArea& shown, int row, int col, BOOL forceRepaint);
    void RepaintFocusTrack(const CCellID& cell, bool colChanged, bool rowChanged);
    // Selects or deselects a cell known to be the other way; cell is its stored cell, if any.
    void MarkSelected(int row, int col, CSheetCellBase* cell, bool on);
    // Sets a cell's new text, keeping it only when the cell and the parent accept it.
    void CommitCellText(int row, int col, const QString& text);
    // SheetKeyboard.cpp
    bool NextCellForKey(int key, Qt::KeyboardModifiers modifiers, CCellID& next, bool& changedLine, int& scrollAction);
    int NextShownColumn(int col, int step, int limit) const;
    int NextShownRow(int row, int step, int limit) const;
    // SheetMouse.cpp
    bool IsOnColumnBorder(CPoint point) const;
    bool IsOnRowBorder(CPoint point) const;
    void HoverCheck(CPoint point);
    void BeginResize(CPoint point);
    // The tracking line of a resize at the coordinate.
    CRect ResizeBand(int at) const;
    // The pointer along a resize, kept right of (below) the edge being moved, as if the
    // cursor were clipped there; edge is that edge. False when the edge cannot be found.
    bool TrackResize(CPoint point, int& at, int& edge) const;
    void ShowTitleTipAt(CPoint point);
    void StopAutoScroll();
    void SetTrackBand(const CRect& band);
    CPoint RelativeToCell(const CCellID& cell, CPoint point) const;
    // SheetEditing.cpp
    void OnEndInPlaceEdit(const GridDispInfo& info);
    // SheetGeometry.cpp / SheetScroll.cpp
    void SetScrollPosition(Qt::Orientation orientation, int position);
    int NewScrollPosition(Qt::Orientation orientation, UINT code, int position) const;
    void OnScroll(Qt::Orientation orientation, UINT code);
    void OnScrollBarAction(Qt::Orientation orientation, int action);
    int ScrollPositionShowing(Qt::Orientation axis, int index) const;
    int PositionToShow(Qt::Orientation axis, int index) const;
    int ShownSize(Qt::Orientation axis, int index) const;
    int IndexAtPixel(Qt::Orientation axis, int pixel, BOOL allowHeadings, int firstScrolled) const;
    // The offset of the item from the client edge; the walk stops once it reaches limit.
    int OffsetOf(Qt::Orientation axis, int index, int firstScrolled, int limit = INT_MAX) const;
    int LastVisible(Qt::Orientation axis, int first, int limit, int& edge) const;
    // SheetSort.cpp
    void QuickSortRows(PFNLVCOMPARE compare, int col, BOOL ascending, LPARAM data, int low, int high);
    void SwapRows(int row1, int row2);
    // SheetPrint.cpp
    int CountBands(bool rows, int printable) const;
    int FirstOfBand(bool rows, int band, int printable) const;
    void PrintPageRows(QPainter* dc, int firstCol, int endCol);
    // SheetDragDrop.cpp
    void SetDropHighlight(const CCellID& cell, bool on);

    COLORREF m_gridBkColor;
    COLORREF m_gridLineColor = RGB(192, 192, 192);
    COLORREF m_sysColors[4] = {}; // window text, window, 3-D face, 3-D shadow
    COLORREF m_titleTipTextClr = CLR_DEFAULT;
    COLORREF m_titleTipBackClr = CLR_DEFAULT;
    BOOL m_virtualMode = FALSE;
    LPARAM m_dispInfoData = 0;
    GridCallback m_dispInfoCallback = nullptr;
    int m_gridLines = GVL_BOTH;
    BOOL m_editable = TRUE;
    BOOL m_modified = FALSE;
    BOOL m_dragDropEnabled = FALSE;
    BOOL m_listMode = FALSE;
    BOOL m_singleRowSelection = FALSE;
    BOOL m_singleColSelection = FALSE;
    BOOL m_allowDraw = TRUE;
    BOOL m_enableSelection = TRUE;
    BOOL m_fixedColSelection = TRUE;
    BOOL m_fixedRowSelection = TRUE;
    BOOL m_sortOnClick = FALSE;
    BOOL m_handleTabKey = TRUE;
    BOOL m_doubleBuffer = TRUE; // Qt's backing store already composes off-screen
    BOOL m_titleTips = TRUE;
    int m_scrollBarState = 0; // bit 1 horizontal shown, bit 2 vertical shown
    BOOL m_wysiwygPrinting = FALSE;
    BOOL m_hiddenColUnhide = TRUE;
    BOOL m_hiddenRowUnhide = TRUE;
    BOOL m_allowColHide = TRUE;
    BOOL m_allowRowHide = TRUE;
    BOOL m_trackFocusCell = TRUE;
    BOOL m_frameFocus = TRUE;
    int m_autoSizeStyle = AUTOSIZE_BOTH;
    int m_rowCount = 0;
    int m_fixedRowCount = 0;
    int m_colCount = 0;
    int m_fixedColCount = 0;
    // Signed: 0 or less hides the row or column. Widths are indexed by stored column.
    std::vector<int> m_rowHeights;
    std::vector<int> m_colWidths;
    // Sums of the shown sizes, kept up to date so that the scroll ranges need no walk.
    qint64 m_totalRowHeight = 0;
    qint64 m_totalColWidth = 0;
    int m_vScrollMax = 0;
    int m_hScrollMax = 0;
    const CRuntimeClass* m_cellClass;
    CSheetDefaultCell m_defaultCell[4]; // normal, fixed column, fixed row, corner
    QFont m_printerFont;
    const QList<QPixmap>* m_imageList = nullptr; // not owned
    std::vector<std::unique_ptr<Row>> m_rows;    // cells by row, then by stored column
    int m_mouseMode = MOUSE_NOTHING;
    BOOL m_leftButtonDown = FALSE;
    BOOL m_rightButtonDown = FALSE;
    CPoint m_leftClickDownPoint;
    CPoint m_lastMousePoint;
    CPoint m_cursorPoint; // the pointer as the last mouse event saw it
    CCellID m_leftClickDownCell;
    CCellID m_selectionStartCell;
    CCellID m_focusCell;
    mutable CCellID m_topLeftCache;
    int m_timerId = 0;
    int m_timerInterval = 25;
    int m_resizeCaptureRange = 3;
    BOOL m_allowRowResize = TRUE;
    BOOL m_allowColResize = TRUE;
    int m_rowsPerWheelNotch = 3;
    CCellSelection m_selectedCellMap;
    CCellSelection m_prevSelectedCellMap;
    std::unique_ptr<CCellTip> m_titleTip;
    CCellID m_lastDragOverCell;
    PrintLayout m_printLayout;
    BOOL m_sortAscending = TRUE;
    int m_sortColumn = -1;
    PFNLVCOMPARE m_compareFunction = nullptr;
    BOOL m_shadedPrintOut = TRUE;
    PrintMargins m_printMargins;
    int m_dragColumn = -1;
    std::vector<int> m_rowOrder; // kept in virtual mode only
    std::vector<int> m_colOrder; // position -> stored column
    bool m_dragRowMode = true;
    int m_dragRow = -1;
    VirtualCompare m_virtualCompareFunction = nullptr;
    bool m_inDestructor = false;
    bool m_allowReorderColumn = false;
    bool m_quitFocusOnTab = false;
    bool m_allowSelectRowInFixedCol = false;
    bool m_inResize = false;
    QPointer<QObject> m_owner;
    CRect m_trackBand; // the inverted band that follows a row or column resize
};
