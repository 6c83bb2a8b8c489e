// Scrolling: the line, page and end steps of both scroll bars, in pixels. A line step
// moves by the width (height) of the column (row) at the edge, so the view always starts
// at a whole cell.
#include "grid/SheetCtrl.h"

#include "grid/CellTip.h"

#include <QScrollBar>

// Turns scroll bar actions into pixel positions. OnScrollBarAction translates a Qt slider action
// to an SB_ code, while OnHScroll and OnVScroll take such a code directly; all of them meet in
// OnScroll, which has NewScrollPosition compute the target and passes a changed one to
// SetScrollPosition. When the bar's value changes, Qt calls scrollContentsBy, which asks for a
// repaint. The cached top left cell depends on the position, so it is emptied before the bar gets
// its new value.
void CSheetCtrl::SetScrollPosition(Qt::Orientation orientation, int position)
{
    QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    m_topLeftCache = CCellID();
    bar->setValue(position);
}

// Only computes and moves nothing. A step that can't be made returns the position unchanged, which
// OnScroll takes as nothing to do.
int CSheetCtrl::NewScrollPosition(Qt::Orientation orientation, UINT code, int position) const
{
    const bool horizontal = orientation == Qt::Horizontal;
    const CCellID topLeft = GetTopleftNonFixedCell();
    const int maximum = horizontal ? m_hScrollMax : m_vScrollMax;
    const int first = horizontal ? topLeft.col : topLeft.row;
    const int fixedCount = horizontal ? m_fixedColCount : m_fixedRowCount;
    const int last = (horizontal ? m_colCount : m_rowCount) - 1;
    const CRect client = GetClientRect();
    const int page = horizontal ? client.Width() - GetFixedColumnWidth() : client.Height() - GetFixedRowHeight();
    auto size = [&](int index) { return horizontal ? GetColumnWidth(index) : GetRowHeight(index); };

    switch (code) {
    case SB_LINEDOWN: // and SB_LINERIGHT
        if (position < maximum) {
            // Hidden columns or rows at the edge are passed over, or the step would be 0 and the
            // view would stick. From position 120, with the edge column hidden and the next 60
            // wide, the result is 180. It isn't capped here, as the bar keeps its value within its
            // range.
            int index = first;
            while (size(index) < 1 && index < last)
                ++index;
            return position + ShownExtent(size(index));
        }
        break;
    case SB_LINEUP: // and SB_LINELEFT
        if (position > 0 && first > fixedCount) {
            // The step back is the size of the nearest shown cell before the edge, never reaching
            // into the headings.
            int index = first - 1;
            while (size(index) < 1 && index > fixedCount)
                --index;
            return std::max(0, position - ShownExtent(size(index)));
        }
        break;
    case SB_PAGEDOWN:
        if (position < maximum)
            return std::min(maximum, position + page);
        break;
    case SB_PAGEUP:
        if (position > 0)
            return std::max(0, position - page);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // During a drag the slider can be ahead of the bar's value, so the slider is what is read.
        return (horizontal ? horizontalScrollBar() : verticalScrollBar())->sliderPosition();
    case SB_TOP:
        if (position > 0)
            return 0;
        break;
    case SB_BOTTOM:
        if (position < maximum)
            return maximum;
        break;
    default:
        break;
    }
    return position;
}

void CSheetCtrl::OnScroll(Qt::Orientation orientation, UINT code)
{
    // Editing ends and the tip goes away before the cells move, even if the position then stays
    // the same.
    EndEditing();
    if (m_titleTip)
        m_titleTip->Hide();
    const int position = GetScrollPos(orientation);
    const int newPosition = NewScrollPosition(orientation, code, position);
    if (newPosition != position)
        SetScrollPosition(orientation, newPosition);
}

void CSheetCtrl::OnHScroll(UINT code)
{
    OnScroll(Qt::Horizontal, code);
}

void CSheetCtrl::OnVScroll(UINT code)
{
    OnScroll(Qt::Vertical, code);
}

void CSheetCtrl::OnScrollBarAction(Qt::Orientation orientation, int action)
{
    UINT code = SB_ENDSCROLL;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        code = SB_LINEDOWN;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        code = SB_LINEUP;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = SB_PAGEDOWN;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = SB_PAGEUP;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = SB_TOP;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = SB_BOTTOM;
        break;
    case QAbstractSlider::SliderMove:
        code = SB_THUMBTRACK;
        break;
    default:
        // Other actions leave the bar alone, so its slider isn't reset either.
        return;
    }
    QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    OnScroll(orientation, code);
    // The bar has already moved its slider by its own step; ours replaces it.
    bar->setSliderPosition(bar->value());
}

void CSheetCtrl::scrollContentsBy(int, int)
{
    // Nothing is copied: the view is drawn again from the cells.
    m_topLeftCache = CCellID();
    viewport()->update();
}
