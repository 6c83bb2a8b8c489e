#include "scope/BaseView.h"

#include "app/AppState.h"
#include "app/AxonettaDoc.h"
#include "platform/Controls.h"

#include <QClipboard>
#include <QGuiApplication>

CBaseView::CBaseView(QWidget* parent) : QWidget(parent)
{
    // A form of its own: its control ids never mix with those of the frame or other views.
    MarkDlgRoot(this);
}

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
