/*
 * Hosts one results view at a time below a shared toolbar and routes commands to it.
 * CreateResultsView and SetView both go through RemoveView, so an old view is detached before a
 * new one takes its place. A toolbar click and UpdateCmdUI use the same OnCmdMsg, which asks the
 * view before the pane's own handlers; a null CCmdUI means execute, a non-null one asks for the
 * button's state.
 */
#include "app/ResultsPane.h"

#include "app/AxonettaDoc.h"
#include "app/ModelFactory.h"
#include "modelbase/AppState.h"
#include "platform/Menu.h"
#include "scope/ScopeView.h"
#include "views/BaseResults.h"
#include "views/BaseView.h"

#include <QAction>
#include <QIcon>
#include <QVBoxLayout>

namespace {
// The scope view's paging, time base and axis commands, in toolbar order.
const ToolbarButton kNavButtons[] = {
    {CScopeView::ID_GO_TO_START, "nav-start", "Go to the start\nGo to start"},
    {CScopeView::ID_PAGE_EARLIER, "nav-page-earlier", "Shift page earlier\nShift page earlier"},
    {CScopeView::ID_PART_PAGE_EARLIER, "nav-part-earlier", "Shift part page earlier\nShift part page earlier"},
    {CScopeView::ID_PART_PAGE_LATER, "nav-part-later", "Shift part page later\nShift part page later"},
    {CScopeView::ID_PAGE_LATER, "nav-page-later", "Shift page later\nShift page later"},
    {CScopeView::ID_GO_TO_END, "nav-end", "Go to the end\nGo to end"},
    {CScopeView::ID_SHOW_ALL, "nav-show-all", "Show complete recording\nShow complete recording"},
    {0, nullptr, nullptr},
    {CScopeView::ID_MAGNIFY, "nav-magnify",
     "Magnify timebase\nDrag a horizontal box across the screen to expand timebase to match box"},
    {CScopeView::ID_COMPRESS, "nav-compress", "\nCompress timebase"},
    {CScopeView::ID_EXPAND, "nav-expand", "Expand timebase\nExpand timebase"},
    {CScopeView::ID_VIEWPORT, "nav-viewport", "Set duration of viewport\nViewport duration"},
    {0, nullptr, nullptr},
    {CScopeView::ID_GAIN_UP, "gain-up", "\nIncrease gain of selected axes  (cntrl-click for all)"},
    {CScopeView::ID_GAIN_DOWN, "gain-down", "\nDecrease gain of selected axes  (cntrl-click for all)"},
    {CScopeView::ID_SHIFT_UP, "shift-up", "\nShift traces on selected axes up (cntrl-click for all)"},
    {CScopeView::ID_SHIFT_DOWN, "shift-down", "\nShift traces on selected axes down  (cntrl-click for all)"},
    {CScopeView::ID_AUTOSCALE, "autoscale", "\nAutoscale selected axes  (cntrl-click for all)"},
    {CScopeView::ID_ZOOM_BOX, "zoom-box", "\nDrag vertical box on screen to expand local axis scales to match box"},
    {0, nullptr, nullptr},
    {CScopeView::ID_SELECT_ALL_AXES, "axes-select", "\nSelect all axes"},
    {CScopeView::ID_DESELECT_ALL_AXES, "axes-deselect", "\nDeselect all axes"},
};
} // namespace

CNavGainToolbar::CNavGainToolbar(QWidget* parent) : QToolBar(QStringLiteral("Navigation"), parent)
{
    // Qt identifies toolbars and docks by object name when it saves and restores a window layout,
    // so the name must stay stable.
    setObjectName(QStringLiteral("NavGainToolbar"));
    setIconSize(QSize(16, 16));
    AddToolbarCommands(this, kNavButtons);
}

QAction* CNavGainToolbar::AddCommandButton(unsigned id, const QIcon& icon, const QString& prompt)
{
    return AddToolbarCommand(this, id, icon, prompt);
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
    // One connection serves all the buttons. An action whose command id is 0 is ignored.
    connect(m_pToolbar, &QToolBar::actionTriggered, this, [this](QAction* action) {
        if (const UINT id = CommandId(action))
            OnCmdMsg(id, nullptr);
    });
}

void CResultsPane::RemoveView()
{
    if (!m_pView)
        return;
    // Deletion waits for the event loop, so the document is detached now and the view has none
    // while it waits.
    m_pView->SetDocument(nullptr);
    // A command of the old view may still be on the stack.
    m_pView->hide();
    m_pView->deleteLater();
    // OnCmdMsg tests this pointer, so commands stop reaching the old view at once.
    m_pView = nullptr;
}

CBaseResults* CResultsPane::CreateResultsView(int model, CAxonettaDoc* doc)
{
    // The old view goes even when no new one can be made; an invalid index leaves the pane empty.
    RemoveView();
    // The range test comes first so that GetModelInfo is not asked about an index outside the
    // table.
    m_pToolbar->setVisible(model >= 0 && model < kModelCount && GetModelInfo(model).Has(MODEL_NAVIGATION_BAR));
    // The leading :: selects the free factory function; the member of the same name would hide it.
    CBaseResults* view = ::CreateResultsView(model);
    if (view)
        SetView(view, doc);
    return view;
}

void CResultsPane::SetView(CBaseResults* view, CAxonettaDoc* doc)
{
    // Does nothing when called from CreateResultsView, which has already cleared the pane; it
    // matters to direct callers.
    RemoveView();
    m_pView = view;
    // Adding the view to the layout makes the body widget its parent, which then owns it.
    widget()->layout()->addWidget(view);
    view->SetDocument(doc);
    // Qt does not show a child that is added to an already visible parent by itself.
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
    // isHidden reports only an explicit hide, such as the one CreateResultsView makes for models
    // without a navigation bar.
    if (m_pToolbar->isHidden())
        return;
    const CommandRouter router = [this](UINT id, CCmdUI* ui) { return OnCmdMsg(id, ui); };
    const auto actions = m_pToolbar->actions();
    for (QAction* action : actions)
        UpdateCommandAction(action, router);
}
