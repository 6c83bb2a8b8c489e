// Every command a model offers, from its menu bar, its toolbars, its keys and its context
// menus, reaches a handler. A command that no one knows is greyed out by the frame, and one
// with only an update rule looks enabled and does nothing: both are faults unless the table
// below says why the command is inert. The other way round, every command the model's
// views, panes, document, frame and application declare is offered somewhere: a handler
// nothing offers is work a user cannot reach, unless the second table says why.
#include "AppFixture.h"

#include "app/AxonettaDoc.h"
#include "app/NotesPane.h"
#include "app/ResultsPane.h"
#include "membrane/Stim.h"
#include "modelbase/AppState.h"
#include "models/cable/CableSetup.h"
#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkSetup.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "models/wilcow/WilCowData.h"
#include "models/wilcow/WilCowUnit.h"
#include "platform/Menu.h"
#include "scope/ScopeView.h"
#include "views/Annotation.h"
#include "views/BaseResults.h"
#include "views/BaseView.h"
#include "views/ImageAddIn.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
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

// The commands declared that no menu, toolbar, key or context menu offers, with the reason;
// model -1 for every model.
const std::map<std::pair<int, UINT>, const char*> kUnoffered = {
    {{-1, CBaseResults::ID_COPY_AS_BITMAP}, "every results view puts its own items on the Copy button's drop-down"},
    {{-1, CBaseResults::ID_COPY_AS_TEXT}, "every results view puts its own items on the Copy button's drop-down"},
    {{-1, CBaseResults::ID_MEASURE}, "the results bar's \"Measure\" button opens and closes the window itself"},
    {{1, CBaseResults::ID_ADD_ANNOTATION}, "the patch results view has no context menu for notes and pictures"},
    {{1, CBaseResults::ID_EDIT_ANNOTATION}, "the patch results view has no context menu for notes and pictures"},
    {{1, CBaseResults::ID_DEL_ANNOTATION}, "the patch results view has no context menu for notes and pictures"},
    {{1, CBaseResults::ID_ADD_IMAGE}, "the patch results view has no context menu for notes and pictures"},
    {{1, CBaseResults::ID_DEL_IMAGE}, "the patch results view has no context menu for notes and pictures"},
    {{1, CBaseResults::ID_SAVE_IMAGE}, "the patch results view has no context menu for notes and pictures"},
    {{2, CCableSetup::IDC_START}, "the setup view's \"Start\" button, which starts the results view's run"},
    {{3, CScopeView::ID_RUN_ON_CHANGE}, "the results bar's \"Run on change\" check box sets the same switch"},
    {{3, CBaseSetup::ID_COPY_SETUP_IMAGE}, "the network's Edit > Copy copies the selected circuit, not a picture"},
    {{3, ID_NET_EDIT_NEUROMOD_MARKER}, "a double click on a neuromodulator marker"},
    {{4, CBaseResults::ID_ADD_ANNOTATION}, "the Goldman chart's context menu copies the value at the mouse only"},
    {{4, CBaseResults::ID_EDIT_ANNOTATION}, "the Goldman chart's context menu copies the value at the mouse only"},
    {{4, CBaseResults::ID_DEL_ANNOTATION}, "the Goldman chart's context menu copies the value at the mouse only"},
    {{4, CBaseResults::ID_ADD_IMAGE}, "the Goldman chart's context menu copies the value at the mouse only"},
    {{4, CBaseResults::ID_DEL_IMAGE}, "the Goldman chart's context menu copies the value at the mouse only"},
    {{4, CBaseResults::ID_SAVE_IMAGE}, "the Goldman chart's context menu copies the value at the mouse only"},
    {{5, CScopeView::ID_RUN_ON_CHANGE}, "the results bar's \"Run on change\" check box sets the same switch"},
    {{6, CScopeView::ID_RUN_ON_CHANGE}, "the results bar's \"Run on change\" check box sets the same switch"},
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

// The drop-down menus of the view's buttons.
void CollectButtonMenus(QWidget* view, const QString& where, std::vector<Offer>& out)
{
    for (QAbstractButton* button : view->findChildren<QAbstractButton*>()) {
        QMenu* menu = nullptr;
        if (auto* push = qobject_cast<QPushButton*>(button))
            menu = push->menu();
        else if (auto* tool = qobject_cast<QToolButton*>(button))
            menu = tool->menu();
        if (menu)
            CollectActions(menu->actions(), where + " button " + button->text(),
                           RouterOf(dynamic_cast<CCmdTarget*>(view)), out);
    }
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

// A note and a picture on the view at `at` (a corner clear of a circuit, the middle of a
// plot), each right-clicked, so that the items that act on the one under the mouse are
// offered; both are gone again afterwards.
void CollectAddInMenus(CBaseView* view, QPoint at, const QString& where, std::vector<Offer>& out)
{
    CAddInList* notes = view->AnnotationList();
    CAddInList* pictures = view->ImageList();
    if (!notes || !pictures)
        return;
    LOGFONT font;
    font.lfHeight = -12;
    auto note = std::make_unique<CAnnotation>(QStringLiteral("note"), font, RGB(0, 0, 0), DT_LEFT);
    note->SetPos(at.x(), at.y());
    QImage image(30, 20, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    auto picture = std::make_unique<CImageAddIn>(image);
    picture->SetPos(at.x(), at.y() + 40);
    const CRect noteRect = note->GetRect();
    const CRect pictureRect = picture->GetRect();
    notes->Add(std::move(note));
    pictures->Add(std::move(picture));
    for (const CRect& r : {noteRect, pictureRect})
        CollectContextMenu(view, QPoint(r.CenterPoint().x, r.CenterPoint().y), where, out);
    notes->RemoveAll();
    pictures->RemoveAll();
}

// The Wilson-Cowan layout's context menu on a unit, a connexion and a stimulus marker, with
// a second unit so that a unit may be deleted; the circuit is put back afterwards.
void CollectWilCowContextMenus(CBaseSetup& view, std::vector<Offer>& out)
{
    auto* data = dynamic_cast<CWilCowData*>(view.GetData());
    if (!data)
        return;
    auto second = std::make_unique<CWilCowUnit>();
    second->MoveCentreTo(250, 200);
    data->AddUnit(std::move(second));
    data->AddConnection(std::make_unique<CWilCowCx>(0, 1, WC_E, WC_E, 0));
    data->AddStim(0, 1, std::make_unique<CStim>(), 0, -2);
    for (CAddInList* list : {&data->m_units, &data->m_cxs, &data->m_markers})
        for (int i = 0; i < list->GetSize(); ++i)
            CollectItems(view.BuildContextMenu(list->GetAt(i)->GetHitRect().CenterPoint()).items,
                         "Wilson-Cowan context menu", RouterOf(&view), out);
    data->DeleteMarker(0);
    data->DeleteConnexion(0);
    data->DeleteUnit(1);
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
    // The keys of the frame's actions.
    for (QAction* action : frame->findChildren<QAction*>())
        if (!action->shortcut().isEmpty() && CommandId(action))
            offers.push_back({CommandId(action), "key " + action->shortcut().toString(), frameRoute});
    CBaseSetup* setup = f.app.GetSetupView();
    CBaseResults* results = f.app.GetResultsView();
    CollectButtonMenus(setup, "setup", offers);
    CollectButtonMenus(results, "results", offers);
    CollectContextMenus(setup, "setup context menu", offers);
    CollectContextMenus(results, "results context menu", offers);
    CollectAddInMenus(setup, QPoint(8, 8), "setup context menu", offers);
    CollectAddInMenus(results, results->rect().center(), "results context menu", offers);
    if (auto* network = dynamic_cast<CNetworkSetup*>(setup))
        CollectNetworkContextMenus(*network, offers);
    CollectWilCowContextMenus(*setup, offers);
    return offers;
}

// Every command the targets of the active model declare, with the target's name: every
// id a target answers to, asked with an update so that no command runs.
std::vector<std::pair<UINT, QString>> DeclaredByActiveModel(AppFixture& f)
{
    std::vector<std::pair<UINT, QString>> declared;
    std::set<UINT> seen;
    const std::pair<CCmdTarget*, const char*> targets[] = {
        {f.app.GetSetupView(), "setup view"},
        {f.app.GetResultsView(), "results view"},
        {f.frame->ResultsPane(), "Results pane"},
        {f.frame->NotesPane(), "Notes pane"},
        {f.app.GetDocument(), "document"},
        {f.frame, "frame"},
        {&f.app, "application"},
    };
    for (const auto& [target, name] : targets) {
        if (!target)
            continue;
        for (UINT id = 1; id <= 0xFFFF; ++id) {
            CCmdUI ui(id);
            if (target->OnCmdMsg(id, &ui) && seen.insert(id).second)
                declared.push_back({id, QString::fromLatin1(name)});
        }
    }
    return declared;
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
        std::set<UINT> offered;
        for (const Offer& offer : offers)
            offered.insert(offer.id);
        for (const auto& [id, target] : DeclaredByActiveModel(f)) {
            const auto unoffered =
                kUnoffered.count({model, id}) ? kUnoffered.find({model, id}) : kUnoffered.find({-1, id});
            if (unoffered != kUnoffered.end()) {
                EXPECT_FALSE(offered.count(id))
                    << id << " (" << target.toStdString() << ") is offered now, though listed as not because "
                    << unoffered->second;
                continue;
            }
            EXPECT_TRUE(offered.count(id)) << id << " (" << target.toStdString() << ") is offered nowhere";
        }
    }
}

} // namespace
