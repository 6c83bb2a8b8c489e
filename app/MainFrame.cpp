/*
 * Builds the main window and ties menu, toolbar, panes and views together through command ids.
 * Menu items, toolbar buttons and F1 go through RouteCmd, which lists the targets in order of
 * preference; the same route with a CCmdUI asks for a command's state instead of running it. The
 * frame registers its own commands in the constructor, while the menu and the views arrive later
 * through SetModelMenu, SetSetupView and SetNotesView. Document data is fetched anew for each use,
 * and having none is a normal case.
 */
#include "app/MainFrame.h"

#include "app/AxonettaApp.h"
#include "app/AxonettaDoc.h"
#include "app/EditFocus.h"
#include "app/NotesPane.h"
#include "app/NotesView.h"
#include "controls/OneValueDlgs.h"
#include "membrane/UserEqnTrial.h"
#include "modelbase/AppState.h"
#include "modelbase/AxonettaData.h"
#include "platform/Menu.h"
#include "platform/Messages.h"
#include "platform/ScreenFit.h"
#include "platform/Ui.h"
#include "resources/CommandIds.h"
#include "resources/Menus.h"
#include "tooltip/RichToolTip.h"
#include "views/BaseResults.h"
#include "views/BaseView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const char* const kStatusDummy1 = "This is some dummy text which should set the pane to an OK size.";
const char* const kStatusDummy2 = "some more dummy text";

// Null when there is no application, document or data. The pointer is not kept between calls,
// because the document may replace its data.
CAxonettaData* ActiveData()
{
    CAxonettaApp* app = AfxGetApp();
    return app && app->GetDocument() ? app->GetDocument()->m_pData.get() : nullptr;
}
} // namespace

QString& CMainFrame::HelpFilePath()
{
    // Set at the first call, which needs the QApplication to exist for its directory. The
    // reference lets a caller change the path for later calls.
    static QString path = QApplication::applicationDirPath() + QStringLiteral("/help/Axonetta.html");
    return path;
}

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("Axonetta"));
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    setAcceptDrops(true);

    // A setup form larger than the room the panes leave it scrolls rather than pushing the
    // window beyond a small screen.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("MainScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    // Lets the form grow with the window; scroll bars appear once the room falls below the form's
    // minimum size.
    scroller->setWidgetResizable(true);
    ScrollAcrossWithShift(scroller);
    m_pMainArea = new QWidget(scroller);
    m_pMainArea->setObjectName(QStringLiteral("MainArea"));
    auto* mainLayout = new QVBoxLayout(m_pMainArea);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    scroller->setWidget(m_pMainArea);
    setCentralWidget(scroller);

    CreateToolbar();
    CreateStatusBar();
    if (CAxonettaApp* app = AfxGetApp())
        app->m_fonts = CSharedFonts::Create();

    m_wndNotesPane = new CNotesPane(this);
    addDockWidget(Qt::BottomDockWidgetArea, m_wndNotesPane);
    m_wndResultsPane = new CResultsPane(this);
    addDockWidget(Qt::RightDockWidgetArea, m_wndResultsPane);
    for (CDockPane* pane : {static_cast<CDockPane*>(m_wndNotesPane), static_cast<CDockPane*>(m_wndResultsPane)})
        connect(pane, &CDockPane::ClosedByUser, this, &CMainFrame::OnPaneClosed);

    // Held as a function so that another maker can be put in its place.
    m_newUserEqnCalc = [](QWidget* parent) { return CreateUserEqnTrial(parent); };
    AddCommand(ID_RESET_WINDOW_LAYOUT, [this] { OnResetWindowLayout(); });
    AddCommand(
        ID_USER_EQN_CALC, [this] { OnUserEqnCalc(); },
        [this](CCmdUI* ui) {
            // Stays enabled while the calculator is open even without a maker, since the same
            // command closes it.
            ui->Enable(bool(m_newUserEqnCalc) || m_pUserEqnCalc);
            ui->SetCheck(m_pUserEqnCalc ? 1 : 0);
        });
    AddCommand(ID_HELP, [this] { OnHelp(); });
    AddEditCommands();

    auto* help = new QAction(this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    SetCommandId(help, ID_HELP);
    // F1 takes the common route, so the views and the document come before the frame's own OnHelp.
    connect(help, &QAction::triggered, this, [this] { RouteCmd(ID_HELP, nullptr); });
    // A shortcut works only for an action that belongs to a widget; this one is in no menu or
    // toolbar here.
    addAction(help);
}

void CMainFrame::CreateToolbar()
{
    m_pStandardToolbar = addToolBar(QStringLiteral("Standard"));
    QToolBar* toolbar = m_pStandardToolbar;
    toolbar->setObjectName(QStringLiteral("StandardToolbar"));
    toolbar->setIconSize(QSize(16, 16));
    const struct {
        UINT id;
        QStyle::StandardPixmap icon;
        const char* tip;
    } buttons[] = {
        {ID_FILE_NEW, QStyle::SP_FileIcon, "New"},
        {ID_FILE_OPEN, QStyle::SP_DialogOpenButton, "Open"},
        {ID_FILE_SAVE, QStyle::SP_DialogSaveButton, "Save"},
        {ID_APP_ABOUT, QStyle::SP_MessageBoxQuestion, "About"},
    };
    for (const auto& b : buttons) {
        QAction* action = toolbar->addAction(style()->standardIcon(b.icon), QString::fromLatin1(b.tip));
        SetCommandId(action, b.id);
        AddToolTip(toolbar->widgetForAction(action), QString::fromLatin1(b.tip));
        // Copied because the lambda outlives both the loop variable and the local array.
        const UINT id = b.id;
        connect(action, &QAction::triggered, this, [this, id] { RouteCmd(id, nullptr); });
    }
    toolbar->addSeparator();
    toolbar->addWidget(new QLabel(QStringLiteral("Slow down: "), toolbar));
    m_pSlowDownBox = new QComboBox(toolbar);
    m_pSlowDownBox->setObjectName(QStringLiteral("SlowDownBox"));
    // Index and level are the same from 0 to 10; the entry added after them, at index 11, leads to
    // the dialog. OnSlowDownSelected and ShowSlowDownLevel both rely on this order.
    for (int i = 0; i <= 10; ++i)
        m_pSlowDownBox->addItem(QString::number(i));
    m_pSlowDownBox->addItem(QStringLiteral("> 10"));
    const QString prompt = QStringLiteral("Select >0 to slow down calculations\nSlow down");
    // The part of the prompt before the line break goes to the status bar, the part after it to
    // the tooltip.
    m_pSlowDownBox->setStatusTip(prompt.section(QLatin1Char('\n'), 0, 0));
    AddToolTip(m_pSlowDownBox, prompt.section(QLatin1Char('\n'), 1, 1));
    m_pSlowDownBox->setMinimumWidth(50);
    // The style may draw the list's items wider than the box: the list is as wide as they
    // are, so that a click where an item shows lands on it, not outside the list.
    QAbstractItemView* list = m_pSlowDownBox->view();
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth());
    toolbar->addWidget(m_pSlowDownBox);
    // The activated signal comes from user choices only, so ShowSlowDownLevel can set the index
    // without opening the dialog or changing the data.
    connect(m_pSlowDownBox, &QComboBox::activated, this, &CMainFrame::OnSlowDownSelected);
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    // The stretch of 1 gives the message line the room that the two fixed readouts leave.
    m_pStatusPanes[0] = new QLabel(QStringLiteral("Ready"), bar);
    bar->addWidget(m_pStatusPanes[0], 1);
    const char* dummies[] = {kStatusDummy1, kStatusDummy2};
    for (int i = 1; i <= 2; ++i) {
        auto* pane = new QLabel(bar);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        // The dummy text is only measured, never shown. With the width fixed, a changing readout
        // does not shift its neighbours.
        const int text = pane->fontMetrics().horizontalAdvance(QString::fromLatin1(dummies[i - 1]));
        pane->setFixedWidth(text + 2 * pane->frameWidth() + 2 * pane->margin() + 6);
        bar->addPermanentWidget(pane);
        m_pStatusPanes[i] = pane;
    }
}

// Null outside 0 to 2, which makes SetPaneText ignore such a pane number.
QLabel* CMainFrame::StatusPane(int pane) const
{
    return pane >= 0 && pane < 3 ? m_pStatusPanes[pane] : nullptr;
}

void CMainFrame::SetPaneText(int pane, const QString& text)
{
    if (QLabel* label = StatusPane(pane))
        label->setText(text);
}

// ---- Slow-down box ----

void CMainFrame::OnSlowDownSelected(int entry)
{
    CAxonettaData* data = ActiveData();
    if (!data)
        return;
    // Entry 7 stores level 7 at once; only entry 11 goes on to ask for a level.
    if (entry <= 10) {
        data->m_nSlowDown = entry;
        return;
    }
    CSlowDownOnly dlg(nullptr, this);
    dlg.m_nLevel = data->m_nSlowDown;
    if (dlg.DoModal() == IDOK)
        data->m_nSlowDown = dlg.m_nLevel;
    // Needed after a cancel as well: the box already shows "> 10" and must return to the stored
    // level, for instance to entry 3 for level 3.
    ShowSlowDownLevel(data->m_nSlowDown);
}

void CMainFrame::ShowSlowDownLevel(int level)
{
    // Levels above 10 share the last entry: 25 selects index 11, and a negative level selects 0.
    m_pSlowDownBox->setCurrentIndex(std::min(std::max(level, 0), 11));
}

// ---- Menu, views and routing ----

void CMainFrame::SetModelMenu(int model)
{
    // An unknown model leaves the present menu and its resource id as they are.
    if (model < 0 || model >= kModelCount)
        return;
    const MenuDef& def = ModelMenu(model);
    // Kept for HelpTopic, which derives the active model's help topic from it.
    m_nMenuResourceId = def.resourceId;
    BuildMenuBar(menuBar(), def, [this](UINT id, CCmdUI* ui) { return RouteCmd(id, ui); });
}

// Replaces the setup view; the layout makes the new one a child of the main area, which then owns
// it. Setting the present view again does nothing, which also keeps it from being deleted. To
// replace an existing view the new one must not be null.
void CMainFrame::SetSetupView(QWidget* view)
{
    QWidget* old = m_pSetupView;
    if (old == view)
        return;
    // Swapped inside the main area, which stays: taking the main window's central widget
    // away, even for a moment, lets the docked panes take its room for good.
    m_pMainArea->layout()->addWidget(view);
    view->show();
    // Set before the old view goes, so that GetActiveView already gives the new one.
    m_pSetupView = view;
    if (old) {
        m_pMainArea->layout()->removeWidget(old);
        // A command of the old view may still be on the stack.
        old->hide();
        // Deletion waits until control is back in the event loop, so code still running in the old
        // view can finish.
        old->deleteLater();
    }
}

void CMainFrame::SetNotesView(CNotesView* view)
{
    m_wndNotesPane->SetView(view);
}

// Null when there is no setup view or when it is not a CBaseView, so callers check before use.
CBaseView* CMainFrame::GetActiveView() const
{
    return dynamic_cast<CBaseView*>(m_pSetupView.data());
}

bool CMainFrame::RouteCmd(UINT id, CCmdUI* pCmdUI)
{
    CAxonettaApp* app = AfxGetApp();
    QWidget* focus = QApplication::focusWidget();
    // With the focus in the notes, in the toolbar or nowhere, this is false and the setup view
    // comes first.
    const bool focusInResults = focus && m_wndResultsPane->isAncestorOf(focus);
    // The view with the focus first, then the other one: a model's menu holds commands of
    // both its views, and either may have the focus when one is chosen.
    CCmdTarget* results = m_wndResultsPane;
    CCmdTarget* setup = GetActiveView();
    // The order is the priority: views, document, frame, application. Entries can be null, for
    // example before a setup view is set, so RouteCommand has to cope with them.
    std::vector<CCmdTarget*> targets;
    targets.push_back(focusInResults ? results : setup);
    targets.push_back(focusInResults ? setup : results);
    if (app)
        targets.push_back(app->GetDocument());
    targets.push_back(this);
    targets.push_back(app);
    return RouteCommand(targets, id, pCmdUI);
}

void CMainFrame::UpdateToolbar()
{
    // Passes the CCmdUI along the same route as a click, so a button's state is asked of the same
    // targets that would run its command.
    const CommandRouter router = [this](UINT id, CCmdUI* ui) { return RouteCmd(id, ui); };
    const auto actions = m_pStandardToolbar->actions();
    for (QAction* action : actions)
        UpdateCommandAction(action, router);
    CAxonettaData* data = ActiveData();
    // The box has no command id of its own; its state comes straight from the data, and without
    // data it is disabled.
    m_pSlowDownBox->setEnabled(data && data->m_bSlowDownEnabled);
    m_wndNotesPane->UpdateCmdUI();
    m_wndResultsPane->UpdateCmdUI();
}

// ---- Panes and layout ----

QSize FitWindowSize(const QSize& wanted, const QRect& available, const QMargins& frame)
{
    // Works on width and height separately. For 1390 by 810 wanted on 1366 by 768 available, with
    // margins of 8, 40, 8 and 8, the room is 1350 by 720, and that is the result. The last step
    // keeps at least one pixel each way when the frame is larger than the area.
    return wanted.boundedTo(available.marginsRemoved(frame).size()).expandedTo(QSize(1, 1));
}

void CMainFrame::OnResetWindowLayout()
{
    // Falls back to the primary screen when the window has none.
    const QRect available = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // The frame is known once the window is shown; before, room for a title bar is kept.
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    // Each margin is the gap between the outer and the inner rectangle on that side.
    const QMargins shownFrame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                              outer.bottom() - inner.bottom());
    const QMargins frame = isVisible() && !shownFrame.isNull() ? shownFrame : QMargins(8, 40, 8, 8);
    // The window takes the free area of its screen, whatever its size.
    const QSize size = FitWindowSize(available.size(), available, frame);
    // Qt's resize sets the area inside the frame while move places the frame's corner, so the
    // margins had to come off the size but not off the position.
    resize(size);
    move(available.topLeft());
    for (QDockWidget* pane : {static_cast<QDockWidget*>(m_wndResultsPane), static_cast<QDockWidget*>(m_wndNotesPane)}) {
        // A floating pane must be docked and a closed one shown again before the docks are sized.
        pane->setFloating(false);
        pane->show();
    }
    // Brings panes that the user has dragged elsewhere back to their default sides; the sizes
    // below assume these areas.
    addDockWidget(Qt::RightDockWidgetArea, m_wndResultsPane);
    addDockWidget(Qt::BottomDockWidgetArea, m_wndNotesPane);
    // On a smaller screen every pane keeps its share.
    auto scaled = [](int length, int actual, int wanted) { return length * actual / wanted; };
    // Multiplies before dividing, as whole numbers would otherwise lose the ratio: at a window
    // width of 1920 the Results pane gets 600 * 1920 / 1390 = 828 pixels.
    resizeDocks({m_wndResultsPane}, {scaled(kResultsWidth, size.width(), kDefaultSize.width())}, Qt::Horizontal);
    resizeDocks({m_wndNotesPane}, {scaled(kNotesHeight, size.height(), kDefaultSize.height())}, Qt::Vertical);
    resizeDocks({m_wndResultsPane}, {scaled(kResultsHeight, size.height(), kDefaultSize.height())}, Qt::Vertical);
    // Either view may be missing, hence the test inside the loop.
    for (CBaseView* view : {GetActiveView(), static_cast<CBaseView*>(m_wndResultsPane->GetView())})
        if (view)
            view->ResetPaneLayout();
}

// Both views get the id whichever pane was closed, so the id is what tells them which one it was.
void CMainFrame::OnPaneClosed(int id)
{
    // The views release their own panes on it.
    PostMessage(GetActiveView(), WM_PANECLOSED, WPARAM(id));
    PostMessage(m_wndResultsPane->GetView(), WM_PANECLOSED, WPARAM(id));
}

void CMainFrame::OnUserEqnCalc()
{
    // The command is a toggle. Deleting the window clears the QPointer, which also happens when
    // the window is destroyed in another way, so the next call makes a new one.
    if (m_pUserEqnCalc) {
        delete m_pUserEqnCalc.data();
        return;
    }
    if (!m_newUserEqnCalc)
        return;
    m_pUserEqnCalc = m_newUserEqnCalc(this);
    // The maker may return null; the command then has no effect.
    if (m_pUserEqnCalc) {
        m_pUserEqnCalc->show();
        m_pUserEqnCalc->activateWindow(); // typing goes to the equation at once
    }
}

// ---- Help ----

UINT CMainFrame::HelpTopic(UINT requested) const
{
    // Only the frame's own topic, 0x20000 + 128 = 0x20080, is exchanged. With a menu resource id
    // of 130 it becomes 0x20082; other topics pass unchanged.
    return requested == kHelpIdBase + IDR_MAINFRAME ? kHelpIdBase + UINT(m_nMenuResourceId) : requested;
}

void CMainFrame::OnHelp()
{
    if (!QFileInfo(HelpFilePath()).isFile()) {
        AfxMessageBox(QStringLiteral("No help is installed for Axonetta on this computer."),
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    QUrl url = QUrl::fromLocalFile(HelpFilePath());
    // The topic is passed as the page's fragment in upper-case hexadecimal, such as 0x20082, so
    // the help page needs anchors of that form.
    url.setFragment(QString::asprintf("0x%X", HelpTopic(kHelpIdBase + IDR_MAINFRAME)));
    Ui::Get().ShellOpen(url.toString());
}

// ---- Edit commands ----

QWidget* CMainFrame::FocusArea() const
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return nullptr;
    // The pane itself is compared as well, because isAncestorOf is false for a widget and itself.
    if (focus == m_wndResultsPane || m_wndResultsPane->isAncestorOf(focus))
        return m_wndResultsPane;
    if (focus == m_wndNotesPane || m_wndNotesPane->isAncestorOf(focus))
        return m_wndNotesPane;
    if (focus == m_pMainArea || m_pMainArea->isAncestorOf(focus))
        return m_pMainArea;
    // The focus is elsewhere, for instance in the toolbar, and OnEditCopy then copies nothing.
    return nullptr;
}

void CMainFrame::OnEditCopy()
{
    CEditFocus focus(QApplication::focusWidget());
    if (focus.IsTextField()) {
        // A text field without a selection ends the command here, so that the image of the whole
        // view does not replace the clipboard unexpectedly.
        if (focus.HasSelection())
            focus.Copy();
        return;
    }
    QWidget* area = FocusArea();
    if (area == m_wndResultsPane) {
        if (CBaseResults* view = m_wndResultsPane->GetView())
            view->CopyViewImage();
    } else if (area == m_wndNotesPane) {
        if (m_wndNotesPane->GetView())
            m_wndNotesPane->GetView()->copy();
    } else if (area && GetActiveView()) {
        // The main area holds the setup view, so this copies the picture of that view.
        GetActiveView()->CopyViewImage();
    }
}

void CMainFrame::AddEditCommands()
{
    // Looks at the focus anew in each call. CEditFocus holds a plain pointer to the widget, so one
    // must not be kept from one command to the next.
    auto focus = [] { return CEditFocus(QApplication::focusWidget()); };
    AddCommand(
        ID_EDIT_COPY, [this] { OnEditCopy(); },
        [focus](CCmdUI* ui) {
            const CEditFocus f = focus();
            // Outside a text field Copy stays enabled, because OnEditCopy can then copy a view or
            // the notes; Cut, Paste and Undo work on text fields only.
            ui->Enable(!f.IsTextField() || f.HasSelection());
        });
    AddCommand(
        ID_EDIT_CUT,
        [focus] {
            // Tested again when the command runs, as the focus may have moved since the state was
            // last updated.
            CEditFocus f = focus();
            if (f.IsTextField() && f.HasSelection())
                f.Cut();
        },
        [focus](CCmdUI* ui) {
            const CEditFocus f = focus();
            ui->Enable(f.IsTextField() && f.HasSelection());
        });
    AddCommand(
        ID_EDIT_PASTE,
        [focus] {
            CEditFocus f = focus();
            if (f.IsTextField())
                f.Paste();
        },
        [focus](CCmdUI* ui) { ui->Enable(focus().IsTextField()); });
    AddCommand(
        ID_EDIT_UNDO,
        [focus] {
            CEditFocus f = focus();
            // Needs no CanUndo test, since Qt's undo does nothing on an empty history.
            if (f.IsTextField())
                f.Undo();
        },
        [focus](CCmdUI* ui) {
            const CEditFocus f = focus();
            ui->Enable(f.IsTextField() && f.CanUndo());
        });
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    CAxonettaApp* app = AfxGetApp();
    // When SaveModified returns false the window stays open and the program goes on.
    if (app && app->GetDocument() && !app->GetDocument()->SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
    // Asked for explicitly, so the exit does not depend on this being the last open window.
    QApplication::quit();
}

// ---- Dropped files ----

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the first item decides whether the drag is accepted; dropEvent then tests each one and
    // skips those that are not local files.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.front().isLocalFile())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    CAxonettaApp* app = AfxGetApp();
    if (!app)
        return;
    event->acceptProposedAction();
    activateWindow();
    // One document: each file replaces the one before, as opening them in turn would.
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            app->OpenDocumentFile(url.toLocalFile());
}
