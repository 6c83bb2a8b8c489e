// The cells of the grid. A cell keeps its own text, image, colours, font, format,
// margin and state bits; whatever it leaves at its default marker it takes from one of
// the grid's four default cells, chosen by whether it lies in a heading row, a heading
// column, both or neither.
#pragma once

#include "grid/SheetTypes.h"
#include "platform/Object.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <memory>

class CSheetCtrl;
class CSheetDefaultCell;
class QPainter;
class QWidget;

class CSheetCellBase : public CObject {
    DECLARE_DYNAMIC(CSheetCellBase)
public:
    CSheetCellBase() = default;
    CSheetCellBase(const CSheetCellBase&) = delete;
    CSheetCellBase& operator=(const CSheetCellBase&) = delete;
    ~CSheetCellBase() override = default;

    virtual void SetText(const QString& text) = 0;
    virtual void SetImage(int image) = 0;
    virtual void SetData(LPARAM data) = 0;
    virtual void SetState(DWORD state) { m_nState = state; }
    virtual void SetFormat(DWORD format) = 0;
    virtual void SetTextClr(COLORREF colour) = 0;
    virtual void SetBackClr(COLORREF colour) = 0;
    virtual void SetFont(const LOGFONT* font) = 0;
    virtual void SetMargin(UINT margin) = 0;
    virtual void SetGrid(CSheetCtrl* grid) = 0;
    virtual void SetCoords(int row, int col) = 0;

    virtual QString GetText() const = 0;
    virtual QString GetTipText() const { return GetText(); }
    virtual int GetImage() const = 0;
    virtual LPARAM GetData() const = 0;
    virtual DWORD GetState() const { return m_nState; }
    virtual DWORD GetFormat() const = 0;
    // Colours as stored, CLR_DEFAULT included.
    virtual COLORREF GetTextClr() const = 0;
    virtual COLORREF GetBackClr() const = 0;
    virtual const LOGFONT* GetFont() const = 0;
    virtual QFont GetFontObject() const = 0;
    virtual CSheetCtrl* GetGrid() const = 0;
    virtual QWidget* GetEditWnd() const = 0;
    virtual UINT GetMargin() const = 0;
    virtual CSheetDefaultCell* GetDefaultCell() const;
    virtual BOOL IsDefaultFont() const = 0;
    virtual BOOL IsEditing() const = 0;

    virtual BOOL IsFocused() const { return (GetState() & CELL_FOCUSED) != 0; }
    virtual BOOL IsFixed() const { return (GetState() & CELL_FIXED) != 0; }
    virtual BOOL IsFixedCol() const { return (GetState() & CELL_FIXEDCOL) != 0; }
    virtual BOOL IsFixedRow() const { return (GetState() & CELL_FIXEDROW) != 0; }
    virtual BOOL IsSelected() const { return (GetState() & CELL_SELECTED) != 0; }
    virtual BOOL IsReadOnly() const { return (GetState() & CELL_READONLY) != 0; }
    virtual BOOL IsModified() const { return (GetState() & CELL_MODIFIED) != 0; }
    virtual BOOL IsDropHighlighted() const { return (GetState() & CELL_DROPHILITED) != 0; }

    virtual void Assign(const CSheetCellBase& src);
    virtual void Reset() { m_nState = 0; }

    // rect is inclusive: its right and bottom are the cell's last pixels, where the grid
    // lines lie.
    virtual BOOL Draw(QPainter* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE);
    virtual BOOL GetTextRect(CRect* rect);
    virtual BOOL GetTipTextRect(CRect* rect) { return GetTextRect(rect); }
    // Measured with the painter's device, or the screen without one.
    virtual CSize GetTextExtent(const QString& text, QPainter* dc = nullptr);
    virtual CSize GetCellExtent(QPainter* dc);

    virtual BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch);
    virtual BOOL ValidateEdit(const QString& text);
    virtual void EndEdit() {}
    virtual BOOL PrintCell(QPainter* dc, int row, int col, CRect rect);
    virtual void OnEndEdit() {}

    virtual void OnMouseEnter() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseLeave() {}
    virtual void OnClick(CPoint) {}
    virtual void OnClickDown(CPoint) {}
    virtual void OnRClick(CPoint) {}
    virtual void OnDblClick(CPoint) {}
    virtual BOOL OnSetCursor();

protected:
    DWORD m_nState = 0;

private:
    void DrawFixedEdge(QPainter& dc, CRect& rect, int row, int col);
    void DrawSortArrow(QPainter& dc, CRect& rect, bool upright);
    // The text colour and fill of a printed cell; false when nothing is filled.
    bool PrintColours(COLORREF& text, COLORREF& back);
    int ImageWidth() const;
};

class CSheetCell : public CSheetCellBase {
    DECLARE_SERIAL(CSheetCell)
public:
    CSheetCell() = default;

    void SetText(const QString& text) override { m_strText = text; }
    void SetImage(int image) override { m_nImage = image; }
    void SetData(LPARAM data) override { m_lParam = data; }
    void SetFormat(DWORD format) override { m_nFormat = format; }
    void SetTextClr(COLORREF colour) override { m_crFgClr = colour; }
    void SetBackClr(COLORREF colour) override { m_crBkClr = colour; }
    void SetFont(const LOGFONT* font) override;
    void SetMargin(UINT margin) override { m_nMargin = margin; }
    void SetGrid(CSheetCtrl* grid) override { m_pGrid = grid; }
    void SetCoords(int, int) override {}

    QString GetText() const override { return m_strText; }
    int GetImage() const override { return m_nImage; }
    LPARAM GetData() const override { return m_lParam; }
    DWORD GetFormat() const override;
    COLORREF GetTextClr() const override { return m_crFgClr; }
    COLORREF GetBackClr() const override { return m_crBkClr; }
    const LOGFONT* GetFont() const override;
    QFont GetFontObject() const override;
    CSheetCtrl* GetGrid() const override { return m_pGrid; }
    QWidget* GetEditWnd() const override;
    UINT GetMargin() const override;
    BOOL IsDefaultFont() const override { return m_plfFont == nullptr; }
    BOOL IsEditing() const override { return m_bEditing; }

    void Reset() override;
    BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;
    void EndEdit() override;
    void OnEndEdit() override;

protected:
    std::unique_ptr<LOGFONT> m_plfFont; // null: the default cell's font

private:
    QString m_strText;
    LPARAM m_lParam = 0;
    int m_nImage = -1;
    DWORD m_nFormat = 0xFFFFFFFF; // all bits: the default cell's
    COLORREF m_crFgClr = CLR_DEFAULT;
    COLORREF m_crBkClr = CLR_DEFAULT;
    UINT m_nMargin = 0xFFFFFFFF; // all bits: the default cell's
    BOOL m_bEditing = FALSE;
    CSheetCtrl* m_pGrid = nullptr; // not owned
    QPointer<QWidget> m_pEditWnd;  // the open editor; it deletes itself
};

// One of the grid's four default cells: the look of every cell that keeps a default
// marker, plus the default row height and column width.
class CSheetDefaultCell : public CSheetCell {
    DECLARE_SERIAL(CSheetDefaultCell)
public:
    CSheetDefaultCell();

    void SetData(LPARAM) override {}
    void SetState(DWORD) override {}
    DWORD GetState() const override { return CSheetCell::GetState() | CELL_READONLY; }
    // Re-measures margin, width and height; null is ignored.
    void SetFont(const LOGFONT* font) override;
    const LOGFONT* GetFont() const override { return m_plfFont.get(); }
    QFont GetFontObject() const override { return m_font; }

    DWORD GetStyle() const { return m_dwStyle; }
    void SetStyle(DWORD style) { m_dwStyle = style; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    void SetWidth(int width) { m_nWidth = width; }
    void SetHeight(int height) { m_nHeight = height; }

private:
    int m_nWidth = 30;
    int m_nHeight = 10;
    QFont m_font;
    DWORD m_dwStyle = 0;
};
