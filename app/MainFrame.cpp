#include "app/MainFrame.h"

#include "app/AppState.h"
#include "app/AxonettaApp.h"
#include "app/AxonettaData.h"
#include "app/AxonettaDoc.h"
#include "app/ModelFactory.h"
#include "platform/Menu.h"
#include "resources/CommandIds.h"
#include "resources/Menus.h"
#include "scope/BaseView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

CResultsPane::CResultsPane(QWidget* parent) : QDockWidget(QStringLiteral("Results"), parent)
{
    setObjectName(QStringLiteral("ResultsPane"));
}

CBaseResults* CResultsPane::CreateResultsView(int model, CAxonettaDoc* doc)
{
    if (m_pView) {
        doc->RemoveView(m_pView);
        delete m_pView;
        m_pView = nullptr;
    }
    m_pView = ::CreateResultsView(model);
    if (!m_pView)
        return nullptr;
    doc->AddView(m_pView);
    setWidget(m_pView);
    m_pView->show();
    return m_pView;
}

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("Axonetta"));
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    CreateToolbar();
    statusBar()->showMessage(QStringLiteral("Ready"));

    m_wndNotesPane = new QDockWidget(QStringLiteral("Notes"), this);
    m_wndNotesPane->setObjectName(QStringLiteral("NotesPane"));
    addDockWidget(Qt::BottomDockWidgetArea, m_wndNotesPane);
    m_wndResultsPane = new CResultsPane(this);
    addDockWidget(Qt::RightDockWidgetArea, m_wndResultsPane);

    AddCommand(ID_RESET_WINDOW_LAYOUT, [this] { OnResetWindowLayout(); });
    CAxonettaData::ShowSlowDownLevel = [this](int level) { ShowSlowDownLevel(level); };
}

void CMainFrame::CreateToolbar()
{
    auto* toolbar = addToolBar(QStringLiteral("Standard"));
    toolbar->setObjectName(QStringLiteral("StandardToolbar"));
    toolbar->addWidget(new QLabel(QStringLiteral("Slow down: "), toolbar));
    m_pSlowDownBox = new QComboBox(toolbar);
    for (int i = 0; i <= 10; ++i)
        m_pSlowDownBox->addItem(QString::number(i));
    m_pSlowDownBox->addItem(QStringLiteral("> 10"));
    m_pSlowDownBox->setToolTip(QStringLiteral("Select >0 to slow down calculations"));
    toolbar->addWidget(m_pSlowDownBox);
    connect(m_pSlowDownBox, &QComboBox::activated, this, &CMainFrame::OnSlowDownSelected);
}

void CMainFrame::OnSlowDownSelected(int entry)
{
    CAxonettaApp* app = AfxGetApp();
    if (!app || !app->GetDocument() || !app->GetDocument()->m_pData)
        return;
    if (entry <= 10)
        app->GetDocument()->m_pData->m_nSlowDown = entry;
}

void CMainFrame::ShowSlowDownLevel(int level)
{
    m_pSlowDownBox->setCurrentIndex(std::min(std::max(level, 0), 11));
}

void CMainFrame::SetModelMenu(int model)
{
    if (model < 0 || model >= kModelCount)
        return;
    const MenuDef& def = ModelMenu(model);
    m_nMenuResourceId = def.resourceId;
    BuildMenuBar(menuBar(), def, [this](UINT id, CCmdUI* ui) { return RouteCmd(id, ui); });
}

void CMainFrame::SetSetupView(QWidget* view)
{
    QWidget* old = takeCentralWidget();
    setCentralWidget(view);
    if (old && old != view) {
        // A command of the old view may still be on the stack.
        old->hide();
        old->deleteLater();
    }
}

void CMainFrame::SetNotesView(QWidget* view)
{
    m_wndNotesPane->setWidget(view);
    view->show();
}

CBaseView* CMainFrame::GetActiveView() const
{
    return dynamic_cast<CBaseView*>(centralWidget());
}

bool CMainFrame::RouteCmd(UINT id, CCmdUI* pCmdUI)
{
    CAxonettaApp* app = AfxGetApp();
    CBaseView* results = m_wndResultsPane->GetView();
    const bool focusInResults = results && m_wndResultsPane->isAncestorOf(QApplication::focusWidget());
    std::vector<CCmdTarget*> targets;
    targets.push_back(focusInResults ? results : GetActiveView());
    if (app)
        targets.push_back(app->GetDocument());
    targets.push_back(this);
    targets.push_back(app);
    return RouteCommand(targets, id, pCmdUI);
}

void CMainFrame::UpdateToolbar()
{
    CCmdUI ui(ID_SLOWDOWN);
    CAxonettaApp* app = AfxGetApp();
    const bool enabled = app && app->GetDocument() && app->GetDocument()->m_pData &&
                         app->GetDocument()->m_pData->m_bSlowDownEnabled;
    m_pSlowDownBox->setEnabled(enabled);
}

void CMainFrame::OnResetWindowLayout()
{
    resize(1390, 810);
    for (QDockWidget* pane : {static_cast<QDockWidget*>(m_wndResultsPane), m_wndNotesPane}) {
        pane->setFloating(false);
        pane->show();
    }
    addDockWidget(Qt::RightDockWidgetArea, m_wndResultsPane);
    addDockWidget(Qt::BottomDockWidgetArea, m_wndNotesPane);
    resizeDocks({m_wndResultsPane}, {600}, Qt::Horizontal);
    resizeDocks({m_wndNotesPane}, {120}, Qt::Vertical);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    event->accept();
    QApplication::quit();
}
