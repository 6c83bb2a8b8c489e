#include "scope/BaseView.h"

#include "app/AppState.h"
#include "app/AxonettaDoc.h"

#include <QClipboard>
#include <QGuiApplication>

CBaseView::CBaseView(QWidget* parent) : QWidget(parent) {}

CAxonettaData* CBaseView::GetData() const
{
    return m_pDocument ? m_pDocument->m_pData.get() : nullptr;
}

LRESULT CBaseView::OnMessage(UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITIALUPDATE)
        OnInitialUpdate();
    return 0;
}

int CBaseResults::IdleStep()
{
    RunState = RUN_STOPPED;
    return 0;
}

void CBaseView::CopyViewImage()
{
    QGuiApplication::clipboard()->setPixmap(grab());
}
