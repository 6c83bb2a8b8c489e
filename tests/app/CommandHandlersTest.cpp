// Every command a model offers, from its menu bar, its toolbars and its context menus,
// reaches a handler. A command that no one knows is greyed out by the frame, and one with
// only an update rule looks enabled and does nothing: both are faults unless the table
// below says why the command is inert.
#include "AppFixture.h"

#include "app/NotesPane.h"
#include "app/ResultsPane.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkSetup.h"
#include "platform/Menu.h"
#include "scope/ScopeView.h"
#include "views/BaseResults.h"
#include "views/BaseView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <map>
#include <set>

namespace {

// The commands a model offers on purpose without a handler (the frame greys them out),
// with the reason.
const std::map<std::pair<int, UINT>, const char*> kInert = {
    // The shared Edit items of the results' text: the patch model's results view is no scope
    // and exports its dwell times through its own items instead.
    {{1, CScopeView::ID_COPY_RESULTS_TEXT}, "the patch results hold no traces to copy as text"},
    {{1, CScopeView::ID_SAVE_RESULTS_TEXT}, "the patch results hold no traces to save as text"},
    {{3, CScopeView::ID_TRACE_IDS_ALIGN}, "the network's results place no trace labels to align"},
    {{3, CScopeView::ID_TRACE_IDS_RESET}, "the network's results place no trace labels to reset"},
    {{5, CScopeView::ID_TRACE_IDS_ALIGN}, "the advanced HH results place no trace labels to align"},
    {{5, CScopeView::ID_TRACE_IDS_RESET}, "the advanced HH results place no trace labels to reset"},
    {{6, CScopeView::ID_TRACE_IDS_ALIGN}, "the Wilson-Cowan results place no trace labels to align"},
    {{6, CScopeView::ID_TRACE_IDS_RESET}, "the Wilson-Cowan results place no trace labels to reset"},
};

// One offer of a command: where it was found and how the program routes it from there.
struct Offer {
    UINT id;
    QString where;
    CommandRouter route;
};

void CollectActions(const QList<QAction*>& actions, const QString& where, const CommandRouter& route,
                    std::vector<Offer>& out)
{
    for (QAction* action : actions) {
        if (QMenu* sub = action->menu())
            CollectActions(sub->actions(), where + " > " + action->text(), route, out);
        else if (const UINT id = CommandId(action))
            out.push_back({id, where + " > " + action->text(), route});
    }
}

void CollectItems(const std::vector<MenuItem>& items, const QString& where, const CommandRouter& route,
                  std::vector<Offer>& out)
{
    for (const MenuItem& item : items) {
        if (item.IsPopup())
            CollectItems(item.items, where + " > " + item.text, route, out);
        else if (item.id != 0)
            out.push_back({item.id, where + " > " + item.text, route});
    }
}

CommandRouter RouterOf(CCmdTarget* target)
{
    return [target](UINT id, CCmdUI* ui) { return target->OnCmdMsg(id, ui); };
}

// The context menu a right click at `at` opens on the view, as the user sees it: taken
// from the screen and closed, whether the view runs it in a loop of its own or not.
void CollectContextMenu(QWidget* view, QPoint at, const QString& where, std::vector<Offer>& out)
{
    CCmdTarget* target = dynamic_cast<CCmdTarget*>(view);
    const auto take = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        CollectActions(menu->actions(), where, RouterOf(target), out);
        menu->close();
    };
    QTimer::singleShot(0, view, take);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
    QApplication::sendEvent(view, &event);
    take();
    QCoreApplication::processEvents();
}

// Right clicks all over the view, so that what lies anywhere on it offers its menu.
void CollectContextMenus(QWidget* view, const QString& where, std::vector<Offer>& out)
{
    for (int y = 4; y < view->height(); y += 16)
        for (int x = 4; x < view->width(); x += 16)
            CollectContextMenu(view, QPoint(x, y), where, out);
}

// The network's context menu for each thing it can be opened on, in every state that
// adds entries.
void CollectNetworkContextMenus(CNetworkSetup& view, std::vector<Offer>& out)
{
    CNetworkData& data = view.Windows().Network();
    using Target = CNetworkSetup::ContextTarget;
    CNetworkSetup::ContextMenuState state;
    state.neuronOnClipboard = state.circuitOnClipboard = state.groupOnClipboard = true;
    state.annotationUnder = state.imageUnder = state.insideLayout = true;
    data.m_circuit.Neuron(0)->selected = 1;
    data.m_circuit.m_compartLinks.m_links = {{0, 1}};
    const Target targets[] = {
        Target{.at = CPoint(50, 50), .set = true}, Target{.neuron = 0, .set = true},
        Target{.group = 0, .set = true},           Target{.cx = 0, .cxEnd = true, .set = true},
        Target{.cx = 0, .node = 0, .set = true},   Target{.stim = 0, .set = true},
        Target{.neuromod = 0, .set = true},
    };
    for (const Target& target : targets)
        CollectItems(NetworkContextMenu(data, target, state).items, "network context menu", RouterOf(&view), out);
    data.m_circuit.Neuron(0)->m_bZapped = 1;
    CollectItems(NetworkContextMenu(data, Target{.neuron = 0, .set = true}, state).items, "network context menu",
                 RouterOf(&view), out);
    data.m_circuit.Neuron(0)->m_bZapped = 0;
    data.m_circuit.Neuron(0)->selected = 0;
    data.m_circuit.m_compartLinks.m_links.clear();
}

// Every offer of the active model.
std::vector<Offer> OffersOfActiveModel(AppFixture& f)
{
    std::vector<Offer> offers;
    CMainFrame* frame = f.frame;
    const CommandRouter frameRoute = [frame](UINT id, CCmdUI* ui) { return frame->RouteCmd(id, ui); };
    CollectActions(frame->menuBar()->actions(), "menu", frameRoute, offers);
    const auto toolbars = frame->findChildren<QToolBar*>();
    for (QToolBar* toolbar : toolbars) {
        // A model without the navigation bar hides it.
        if (!toolbar->isVisibleTo(frame))
            continue;
        // Each toolbar's buttons go where the program sends them.
        CommandRouter route = frameRoute;
        if (frame->ResultsPane()->isAncestorOf(toolbar))
            route = RouterOf(frame->ResultsPane());
        else if (frame->NotesPane()->isAncestorOf(toolbar))
            route = RouterOf(frame->NotesPane());
        CollectActions(toolbar->actions(), "toolbar " + toolbar->objectName(), route, offers);
    }
    CBaseSetup* setup = f.app.GetSetupView();
    CBaseResults* results = f.app.GetResultsView();
    CollectContextMenus(setup, "setup context menu", offers);
    CollectContextMenus(results, "results context menu", offers);
    if (auto* network = dynamic_cast<CNetworkSetup*>(setup))
        CollectNetworkContextMenus(*network, offers);
    return offers;
}

TEST(CommandHandlers, EveryCommandAModelOffersReachesAHandler)
{
    AppFixture f;
    for (int model = 0; model < kModelCount; ++model) {
        SCOPED_TRACE(GetModelInfo(model).menuText);
        QAction* choose = FindMenuAction(f.frame->menuBar(), GetModelInfo(model).commandId);
        ASSERT_NE(choose, nullptr);
        choose->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(ModelIndex, model);
        std::set<std::pair<UINT, QString>> seen;
        const std::vector<Offer> offers = OffersOfActiveModel(f);
        // The walk found the menus, the toolbars and the context menus: every setup view
        // offers at least its notes and pictures, every results view but the patch model's
        // its copies.
        ASSERT_GT(offers.size(), 50u);
        const auto offeredIn = [&offers](const char* where) {
            return std::ranges::count_if(offers, [where](const Offer& o) { return o.where.startsWith(where); });
        };
        EXPECT_GT(offeredIn("toolbar"), 0);
        EXPECT_GT(offeredIn("setup context menu"), 0);
        if (model != 1) {
            EXPECT_GT(offeredIn("results context menu"), 0);
        }
        for (const Offer& offer : offers) {
            if (!seen.insert({offer.id, offer.where}).second)
                continue;
            CCmdUI ui(offer.id);
            const bool known = offer.route(offer.id, &ui);
            const auto inert = kInert.find({model, offer.id});
            if (inert != kInert.end()) {
                EXPECT_FALSE(known && ui.m_bHasHandler) << offer.id << " (" << offer.where.toStdString()
                                                        << ") is handled now, though inert because " << inert->second;
                continue;
            }
            EXPECT_TRUE(known && ui.m_bHasHandler)
                << offer.id << " (" << offer.where.toStdString() << ") "
                << (known ? "has an update rule and no handler" : "is known to no one");
        }
    }
}

} // namespace
