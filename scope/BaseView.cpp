/*
 * Ties a view to its document's data, answers the initial-update message and makes views from a
 * table of class names. Registrars fill the table as static objects, before CreateViewByName looks
 * names up in it.
 */
#include "scope/BaseView.h"

#include "app/base/AppState.h"
#include "app/base/AxonettaData.h"
#include "app/base/DocumentBase.h"
#include "platform/Controls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <map>
#include <string>

CBaseView::CBaseView(QWidget* parent) : QWidget(parent)
{
    // A form of its own: its control ids never mix with those of the frame or other views.
    MarkDlgRoot(this);
}

// Null as long as no document is set.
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

namespace {
std::map<std::string, ViewFactory>& ViewClasses()
{
    // Built on first use, so registrars in other .cpp files may run in any order.
    static std::map<std::string, ViewFactory> classes;
    return classes;
}
}  // namespace

void RegisterViewClass(const char* name, ViewFactory factory)
{
    // A name registered twice keeps the later factory.
    ViewClasses()[name] = factory;
}

CBaseView* CreateViewByName(const char* name)
{
    const auto it = ViewClasses().find(name);
    return it == ViewClasses().end() ? nullptr : it->second();
}
