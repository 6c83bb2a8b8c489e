/*
 * Keeps the results view of a continuous run in step with the simulation. ScrollFrame moves the
 * finished pixels instead of redrawing the curves, and shifts each trace's last x by the same
 * amount so that the next segment joins on. At the end of a run live drawing stops first, then the
 * analysis and the repaint follow.
 */
#include "scope/ScrollingScopeView.h"

#include "platform/AppServices.h"
#include "platform/CFormat.h"
#include "scope/ScrollingScopeData.h"

#include <QImage>
#include <algorithm>
#include <cstring>

CScrollingScopeView::CScrollingScopeView(QWidget* parent) : CScopeView(parent) {}

void CScrollingScopeView::OnInitialUpdate()
{
    // The cast gives null when the document's data is of another class.
    m_pScrollData = dynamic_cast<CScrollingScopeData*>(GetData());
    CScopeView::OnInitialUpdate();
}

void CScrollingScopeView::OnRunEnded()
{
    EndLiveDrawing();
    if (m_pTimingAnalysis)
        m_pTimingAnalysis->Analyse();
    InvalidateRect(this, m_rcPositionStrip);
}

QString CScrollingScopeView::RunTimeText(double elapsedMs) const
{
    // A factor of 0 counts as 1, which keeps the division below defined; 2500 ms with a factor of
    // 1000 gives "El T: 2.5".
    const int factor = m_pScopeData ? m_pScopeData->m_nTimeUnitFactor : 1;
    if (factor == 1 || factor == 0)
        return FormatC("El T: %.0lf", elapsedMs);
    return FormatC("El T: %.1lf", elapsedMs / factor);
}

void CScrollingScopeView::DrawRunTime(double elapsedMs)
{
    IAppServices::Get().SetStatusText(2, RunTimeText(elapsedMs));
}

void CScrollingScopeView::ScrollFrame(int pixels)
{
    if (!m_pScopeData)
        return;
    for (const auto& trace : m_pScopeData->m_traces)
        trace->m_nLastX -= pixels;
    CDC* dc = m_display.LiveDrawDC;
    QImage* image = dc ? dc->GetImage() : nullptr;
    if (!image)
        return;
    const CRect f = m_rcFrame;
    const int left = std::max(0, f.left);
    const int right = std::min(image->width(), f.right);
    for (int y = std::max(0, f.top); y < std::min(image->height(), f.bottom); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image->scanLine(y));
        // Source and target overlap, hence memmove. When pixels reaches the frame's width nothing
        // is left to move and the fill whitens the whole row.
        if (right - left > pixels)
            std::memmove(row + left, row + left + pixels, size_t(right - left - pixels) * sizeof(QRgb));
        std::fill(row + std::max(left, right - pixels), row + right, qRgb(255, 255, 255));
    }
    // The moved picture reaches the screen with the live drawing, copied, not drawn again.
    dc->MarkDrawn(f);
}
