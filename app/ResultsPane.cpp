#include "app/ResultsPane.h"

#include "app/AxonettaDoc.h"
#include "app/ModelFactory.h"
#include "modelbase/AppState.h"
#include "platform/Menu.h"
#include "views/BaseResults.h"
#include "views/BaseView.h"

#include <QAction>
#include <QVBoxLayout>

CNavGainToolbar::CNavGainToolbar(QWidget* parent) : QToolBar(QStringLiteral("Navigation"), parent)
{
    setObjectName(QStringLiteral("NavGainToolbar"));
    setIconSize(QSize(16, 16));
}

QAction* CNavGainToolbar::AddCommandButton(unsigned id, const QIcon& icon, const QString& tooltip)
{
    QAction* action = addAction(icon, tooltip);
    SetCommandId(action, id);
    return action;
}

CResultsPane::CResultsPane(QWidget* parent) : CDockPane(IDD, QStringLiteral("Results"), parent)
{
    setObjectName(QStringLiteral("ResultsPane"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pToolbar = new CNavGainToolbar(body);
    layout->addWidget(m_pToolbar);
    setWidget(body);
    connect(m_pToolbar, &QToolBar::actionTriggered, this, [this](QAction* action) {
        if (const UINT id = CommandId(action))
            OnCmdMsg(id, nullptr);
    });
}

void CResultsPane::RemoveView()
{
    if (!m_pView)
        return;
    m_pView->SetDocument(nullptr);
    // A command of the old view may still be on the stack.
    m_pView->hide();
    m_pView->deleteLater();
    m_pView = nullptr;
}

CBaseResults* CResultsPane::CreateResultsView(int model, CAxonettaDoc* doc)
{
    RemoveView();
    m_pToolbar->setVisible(model >= 0 && model < kModelCount && GetModelInfo(model).Has(MODEL_NAVIGATION_BAR));
    CBaseResults* view = ::CreateResultsView(model);
    if (view)
        SetView(view, doc);
    return view;
}

void CResultsPane::SetView(CBaseResults* view, CAxonettaDoc* doc)
{
    RemoveView();
    m_pView = view;
    widget()->layout()->addWidget(view);
    view->SetDocument(doc);
    view->show();
}

bool CResultsPane::OnCmdMsg(UINT id, CCmdUI* pCmdUI)
{
    if (m_pView && m_pView->OnCmdMsg(id, pCmdUI))
        return true;
    return CCmdTarget::OnCmdMsg(id, pCmdUI);
}

void CResultsPane::UpdateCmdUI()
{
    if (m_pToolbar->isHidden())
        return;
    const CommandRouter router = [this](UINT id, CCmdUI* ui) { return OnCmdMsg(id, ui); };
    const auto actions = m_pToolbar->actions();
    for (QAction* action : actions)
        UpdateCommandAction(action, router);
}
