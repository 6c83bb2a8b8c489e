/*
 * Draws a trace's label from the name and colour the trace holds, read through pointers at the
 * time of use, so that a rename or a new colour shows at the next Draw. GetRect depends on the
 * size Measure stores, so the text is measured before the rectangle is used. Draw puts back the
 * device context settings it changes.
 */
#include "scope/TraceID.h"

#include "platform/Gdi.h"
#include "scope/ScopeData.h"
#include "scope/ScopeDisplay.h"

#include <QImage>

IMPLEMENT_SERIAL(CTraceID, CViewItem, 1)

CTraceID::CTraceID(const QString* name, const COLORREF* colour, const CScopeDisplay* display)
    : traceName(name), traceColour(colour)
{
    m_pDisplay = display;
    // No device context is at hand here, so a one-pixel image lends one for measuring.
    QImage scratch(1, 1, QImage::Format_RGB32);
    CDC dc(scratch);
    Measure(dc);
}

QString CTraceID::Text() const
{
    return traceName ? prefix + *traceName : prefix;
}

void CTraceID::Measure(CDC& dc)
{
    const QFont* font = m_pDisplay ? m_pDisplay->ScopeLabelFont : nullptr;
    const QFont old = font ? dc.SelectObject(*font) : dc.GetCurrentFont();
    const CSize extent = dc.GetTextExtent(Text());
    width = extent.cx;
    height = extent.cy;
    dc.SelectObject(old);
}

void CTraceID::Draw(CDC& dc, int index)
{
    if (m_pDisplay && m_pDisplay->pView) {
        const CScopeData* data = m_pDisplay->pView->GetScopeData();
        if (data && !data->IsTraceVisible(index))
            return;
    }
    const int mode = dc.SetBkMode(TRANSPARENT);
    const QFont* font = m_pDisplay ? m_pDisplay->ScopeLabelFont : nullptr;
    const QFont oldFont = font ? dc.SelectObject(*font) : dc.GetCurrentFont();
    // The name may have changed since the label was made.
    Measure(dc);
    // Outside the scope area the label stands on white, so that it reads over anything.
    CRect inside;
    const CRect area = m_pDisplay ? m_pDisplay->ScopeAreaRect : CRect();
    // The intersection equals the label's own rectangle just when the label lies wholly inside: a
    // label from x 90 to 130 in an area ending at 100 gets the white ground. With an empty area
    // there is none.
    if (!area.IsRectEmpty() && !(inside.IntersectRect(GetRect(), area) && inside == GetRect()))
        dc.FillRect(GetRect(), CBrush::Stock(WHITE_BRUSH));
    const COLORREF oldColour = dc.SetTextColor(traceColour ? *traceColour : RGB(0, 0, 0));
    const UINT align = dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(x, y, Text());
    dc.SetTextAlign(align);
    dc.SetTextColor(oldColour);
    dc.SelectObject(oldFont);
    dc.SetBkMode(mode);
}
