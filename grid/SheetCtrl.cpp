// Construction and destruction, cell access, the default cells and the records sent to
// the parent.
#include "grid/SheetCtrl.h"

#include "grid/CellEdit.h"
#include "grid/CellTip.h"
#include "grid/SheetText.h"
#include "platform/Controls.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>

// Sets up and tears down the grid, looks up its cells, keeps the four default cells in step with
// the desktop colours and sends the parent its records. A lookup enters at GetCell and goes either
// to the virtual supplier or to StoredCell, which maps the shown column to the stored one. The
// three senders share one pattern: find the receiver, fill the header, send WM_NOTIFY.
// Construction needs its order, since later steps use the colours and cells set by earlier ones.
CSheetCtrl::CSheetCtrl(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent)
    : QAbstractScrollArea(parent), m_cellClass(RUNTIME_CLASS(CSheetCell)), m_titleTip(std::make_unique<CCellTip>())
{
    setObjectName(QStringLiteral("SheetCtrl"));
    // Must come before InitDefaultCells and the grid background, which both take their colours
    // from m_sysColors.
    RememberSysColors();
    InitDefaultCells();
    m_gridBkColor = m_sysColors[3];
    const int wheelLines = QApplication::wheelScrollLines();
    m_rowsPerWheelNotch = wheelLines != 0 ? wheelLines : 3;

    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
    viewport()->setAutoFillBackground(false);
    // Qt no longer clears the viewport before a paint event, so painting has to cover every
    // exposed pixel itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // actionTriggered reports user actions and not setValue(), so positions set by the grid itself
    // do not come back through this handler.
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollBarAction(Qt::Horizontal, action); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollBarAction(Qt::Vertical, action); });

    AddCommand(IDC_EDIT_COPY, &CSheetCtrl::OnEditCopy, &CSheetCtrl::OnUpdateEditCopy);
    AddCommand(IDC_EDIT_CUT, &CSheetCtrl::OnEditCut, &CSheetCtrl::OnUpdateEditCut);
    AddCommand(IDC_EDIT_PASTE, &CSheetCtrl::OnEditPaste, &CSheetCtrl::OnUpdateEditPaste);
    AddCommand(IDC_EDIT_SELECT_ALL, &CSheetCtrl::OnEditSelectAll, &CSheetCtrl::OnUpdateEditSelectAll);

    SetRowCount(rows);
    SetColumnCount(cols);
    SetFixedRowCount(fixedRows);
    SetFixedColumnCount(fixedCols);
    m_titleTip->Create(this);
}

CSheetCtrl::~CSheetCtrl()
{
    m_inDestructor = true;
    // An editor still open reports nothing to a grid that is going away.
    for (CCellEdit* edit : viewport()->findChildren<CCellEdit*>())
        delete edit;
    DeleteAllItems();
    m_titleTip.reset();
    // What was copied stays on the clipboard: the clipboard owns it.
}

// Records the desktop colours the defaults were made from. OnSysColorChange compares against them,
// so refreshing them before that comparison would lose the old values.
void CSheetCtrl::RememberSysColors()
{
    m_sysColors[0] = SheetSysColor(SysColor::WindowText);
    m_sysColors[1] = SheetSysColor(SysColor::Window);
    m_sysColors[2] = SheetSysColor(SysColor::Face3D);
    m_sysColors[3] = SheetSysColor(SysColor::Shadow3D);
}

void CSheetCtrl::InitDefaultCells()
{
    for (int i = 0; i < 4; ++i) {
        m_defaultCell[i].SetGrid(this);
        m_defaultCell[i].SetTextClr(m_sysColors[0]);
        m_defaultCell[i].SetBackClr(i == 0 ? m_sysColors[1] : m_sysColors[2]);
    }
}

CSheetDefaultCell* CSheetCtrl::GetDefaultCell(BOOL fixedRow, BOOL fixedCol)
{
    // The corner is tested first; otherwise it would be taken for a plain heading row. The pointer
    // is to a member of the grid and must not be deleted.
    if (fixedRow && fixedCol)
        return &m_defaultCell[3];
    if (fixedRow)
        return &m_defaultCell[2];
    if (fixedCol)
        return &m_defaultCell[1];
    return &m_defaultCell[0];
}

const CSheetDefaultCell* CSheetCtrl::GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const
{
    return const_cast<CSheetCtrl*>(this)->GetDefaultCell(fixedRow, fixedCol);
}

// Rows are indexed directly, columns through m_colOrder: with the order {2, 0, 1}, shown column 0
// reads stored column 2. Bounds come from the containers themselves, not from m_rowCount and
// m_colCount, and a missing row gives null. The cell stays owned by m_rows.
CSheetCellBase* CSheetCtrl::StoredCell(int row, int col) const
{
    if (row < 0 || row >= int(m_rows.size()) || !m_rows[row] || col < 0 || col >= int(m_colOrder.size()))
        return nullptr;
    const Row& cells = *m_rows[row];
    const int stored = m_colOrder[col];
    if (stored < 0 || stored >= int(cells.size()))
        return nullptr;
    return cells[stored].get();
}

CSheetCellBase* CSheetCtrl::GetCell(int row, int col) const
{
    // Checked before the mode is, so the virtual supplier is not asked for a cell outside the
    // grid.
    if (row < 0 || col < 0 || row >= m_rowCount || col >= m_colCount)
        return nullptr;
    if (m_virtualMode)
        return GetVirtualCell(row, col);
    return StoredCell(row, col);
}

bool CSheetCtrl::IsInGrid(const CCellID& cell) const
{
    return cell.row >= 0 && cell.col >= 0 && cell.row < m_rowCount && cell.col < m_colCount;
}

QObject* CSheetCtrl::GetOwner() const
{
    // m_owner is a QPointer: it turns null when the owner is destroyed, and the parent then
    // receives the records.
    return m_owner ? m_owner.data() : parentWidget();
}

LRESULT CSheetCtrl::SendMessageToParent(int row, int col, int code) const
{
    QObject* owner = GetOwner();
    if (!owner)
        return 0;
    // The record lives on the stack, so the receiver may use its address only during the call.
    GridNotify notify;
    notify.hdr.hwndFrom = const_cast<CSheetCtrl*>(this);
    notify.hdr.idFrom = UINT(GetDlgCtrlID(this));
    notify.hdr.code = code;
    notify.row = row;
    notify.col = col;
    return SendMessage(owner, WM_NOTIFY, notify.hdr.idFrom, LPARAM(&notify));
}

LRESULT CSheetCtrl::SendDispInfoToParent(GridDispInfo& info) const
{
    QObject* owner = GetOwner();
    if (!owner)
        return 0;
    // Only the header is filled here; the rest of the record belongs to the caller, who can read
    // the receiver's answer from it afterwards.
    info.hdr.hwndFrom = const_cast<CSheetCtrl*>(this);
    info.hdr.idFrom = UINT(GetDlgCtrlID(this));
    info.hdr.code = LVN_GETDISPINFOW;
    return SendMessage(owner, WM_NOTIFY, info.hdr.idFrom, LPARAM(&info));
}

void CSheetCtrl::SendCacheHintToParent(const CCellBlock& range) const
{
    QObject* owner = GetOwner();
    if (!owner)
        return;
    GridCacheHint hint;
    hint.hdr.hwndFrom = const_cast<CSheetCtrl*>(this);
    hint.hdr.idFrom = UINT(GetDlgCtrlID(this));
    hint.hdr.code = LVN_ODCACHEHINT;
    hint.range = range;
    SendMessage(owner, WM_NOTIFY, hint.hdr.idFrom, LPARAM(&hint));
}

LRESULT CSheetCtrl::OnMessage(UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_NOTIFY || !lParam)
        return 0;
    // Reading the record as its header first relies on the header being its first member. Only the
    // matching code and control id together show that it is the in-place editor's GridDispInfo.
    const auto* hdr = reinterpret_cast<const GridNMHDR*>(lParam);
    if (hdr->code == LVN_ENDLABELEDITW && hdr->idFrom == IDC_INPLACE_EDIT)
        OnEndInPlaceEdit(*reinterpret_cast<const GridDispInfo*>(lParam));
    return 0;
}

void CSheetCtrl::OnSysColorChange()
{
    // The new colours are held in locals while m_sysColors still has the old ones. A colour set by
    // the user that equals the old desktop colour cannot be told apart and follows too.
    const COLORREF windowText = SheetSysColor(SysColor::WindowText);
    const COLORREF window = SheetSysColor(SysColor::Window);
    const COLORREF face = SheetSysColor(SysColor::Face3D);
    const COLORREF shadow = SheetSysColor(SysColor::Shadow3D);
    // Only colours still showing the previous desktop colours follow; a user's own stay.
    for (int i = 0; i < 4; ++i) {
        CSheetDefaultCell& cell = m_defaultCell[i];
        if (cell.GetTextClr() == m_sysColors[0])
            cell.SetTextClr(windowText);
        const COLORREF previousBack = i == 0 ? m_sysColors[1] : m_sysColors[2];
        if (cell.GetBackClr() == previousBack)
            cell.SetBackClr(i == 0 ? window : face);
    }
    if (m_gridBkColor == m_sysColors[3])
        m_gridBkColor = shadow;
    RememberSysColors();
    viewport()->update();
}

void CSheetCtrl::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        OnSysColorChange();
}

void CSheetCtrl::resizeEvent(QResizeEvent*)
{
    if (m_inResize)
        return;
    // Showing or hiding a scroll bar resizes the viewport and can bring another resize event from
    // within ResetScrollBars; the flag makes that nested call return at once.
    m_inResize = true;
    EndEditing();
    ResetScrollBars();
    m_inResize = false;
}

void CSheetCtrl::SetRedraw(BOOL allowDraw, BOOL resetScrollBars)
{
    // With drawing off, a request to reset the scroll bars is dropped, not remembered; ask for it
    // again when drawing is turned back on.
    m_allowDraw = allowDraw;
    if (allowDraw && resetScrollBars)
        ResetScrollBars();
    if (allowDraw)
        viewport()->update();
}

void CSheetCtrl::SetGridLines(int lines)
{
    m_gridLines = lines;
    viewport()->update();
}

void CSheetCtrl::EnableSelection(BOOL on)
{
    // Cleared while selection is still enabled; enabling it again later does not bring the old
    // selection back.
    if (!on)
        ClearSelection();
    m_enableSelection = on;
}

void CSheetCtrl::SetHiddenSizing(BOOL unhideRows, BOOL unhideCols, BOOL hideRows, BOOL hideCols)
{
    m_hiddenRowUnhide = unhideRows;
    m_hiddenColUnhide = unhideCols;
    m_allowRowHide = hideRows;
    m_allowColHide = hideCols;
}
