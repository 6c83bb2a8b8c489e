#include "scope/ScrollingScopeView.h"

#include "platform/AppServices.h"
#include "platform/CFormat.h"
#include "scope/ScrollingScopeData.h"

CScrollingScopeView::CScrollingScopeView(QWidget* parent) : CScopeView(parent) {}

void CScrollingScopeView::OnInitialUpdate()
{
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
    const int factor = m_pScopeData ? m_pScopeData->m_nTimeUnitFactor : 1;
    if (factor == 1 || factor == 0)
        return FormatC("El T: %.0lf", elapsedMs);
    return FormatC("El T: %.1lf", elapsedMs / factor);
}

void CScrollingScopeView::DrawRunTime(double elapsedMs)
{
    IAppServices::Get().SetStatusText(2, RunTimeText(elapsedMs));
}
