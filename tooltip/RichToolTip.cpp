/*
 * Shows a balloon for the registered rectangle under a resting mouse and takes it away when the
 * mouse moves on, a button or key is pressed, or the owner is hidden. An owner window carries its
 * tooltip object in a dynamic property, and m_tools lists the rectangles and texts for each
 * registered window. Events arrive in eventFilter and pass through RelayEvent to OnMouseMove,
 * which looks up the tool and starts the show timer. When that timer fires, ShowStep displays the
 * tool if the cursor has not moved since, and the hide timer limits how long it stays. m_state
 * guards these steps, so a new balloon has to wait until the old one is hidden.
 */
#include "tooltip/RichToolTip.h"

#include "platform/Controls.h"
#include "tooltip/BalloonWindow.h"
#include "tooltip/HtmlDrawer.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>
#include <QVariant>

namespace {

// The owner's tooltip, kept on the owner.
constexpr char kToolTipProperty[] = "axonettaToolTip";

// The nearest window of its own (a dialog, a view, a top-level window) at or above widget.
QWidget* OwnerWindowOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (IsDlgRoot(w))
            return w;
    return widget ? widget->window() : nullptr;
}

} // namespace

CRichToolTip::CRichToolTip(QObject* parent) : QObject(parent), m_pDrawer(std::make_unique<CHtmlDrawer>())
{
    m_pDrawer->SetMaxWidth(0); // tooltips never wrap
}

CRichToolTip::~CRichToolTip()
{
    WatchProgram(false);
    ReleaseBalloon();
    // The owner's own event filter is left in place here and removed by Unbind afterwards.
    RemoveAllTools();
    Unbind();
}

// ---- Owner and tools ----

bool CRichToolTip::Create(QWidget* parent)
{
    // A null parent takes the other branch, which unbinds from the present owner and makes Create
    // return false.
    if (parent && parent == m_owner) {
        // Tools added before the first Create stay; a second Create starts afresh.
        if (m_bCreated)
            RemoveAllTools();
    } else {
        Bind(parent);
    }
    m_bCreated = parent != nullptr;
    return m_bCreated;
}

void CRichToolTip::Bind(QWidget* owner)
{
    Unbind();
    if (!owner)
        return;
    // Read before the property is overwritten below, or the tooltip to take over from would be
    // lost.
    auto* previous = qobject_cast<CRichToolTip*>(owner->property(kToolTipProperty).value<QObject*>());
    m_owner = owner;
    owner->setProperty(kToolTipProperty, QVariant::fromValue<QObject*>(this));
    // Hover events reach the owner for every mouse move over it or its children.
    m_bOwnHover = !owner->testAttribute(Qt::WA_Hover);
    owner->setAttribute(Qt::WA_Hover);
    owner->installEventFilter(this);
    // The drawer reports a change of the hot link to this object as a message, which OnMessage
    // answers with a repaint.
    m_pDrawer->SetHotLinkTarget({this, WM_LINKHOTCHANGED, 0, 0});
    // An owner served so far by a tooltip made on demand hands its tools over.
    if (previous && previous != this && previous->m_bAuto) {
        // A copy, because the next line empties the list it is taken from.
        const auto tools = previous->m_tools;
        previous->RemoveAllTools();
        owner->removeEventFilter(previous);
        // Deletion waits for the event loop. Without an owner the old object ignores relayed
        // events until then, and its destructor leaves the owner's property alone.
        previous->m_owner = nullptr;
        previous->deleteLater();
        for (const auto& [window, records] : tools)
            if (window)
                for (const CRichToolInfo& tool : records) {
                    const QRect r = tool.rect.ToQRect();
                    // An empty rectangle stands for the whole window and is handed on as null, as
                    // AddTool expects it.
                    AddTool(window, tool.text, tool.rect.IsRectEmpty() ? nullptr : &r, tool.id);
                }
    }
}

void CRichToolTip::Unbind()
{
    HideNow();
    if (!m_owner)
        return;
    m_owner->removeEventFilter(this);
    // Another tooltip may have bound itself to the owner since; its entry must stay.
    if (m_owner->property(kToolTipProperty).value<QObject*>() == this)
        m_owner->setProperty(kToolTipProperty, QVariant());
    m_owner = nullptr;
}

void CRichToolTip::Watch(QWidget* window)
{
    // Qt's own tooltip of a registered window would be a second balloon: the filter
    // swallows it.
    window->installEventFilter(this);
}

// The pointer returned leads into m_tools and is good until an entry is added or erased there.
// Entries whose window has been destroyed are passed over.
std::vector<CRichToolInfo>* CRichToolTip::ToolsOf(const QWidget* window)
{
    for (auto& [w, tools] : m_tools)
        if (w && w.data() == window)
            return &tools;
    return nullptr;
}

void CRichToolTip::AddTool(QWidget* window, const QString& text, const QRect* rect, unsigned id)
{
    if (!window)
        return;
    // The first tool of an unbound tooltip decides its owner: the nearest dialog root or top-level
    // window around it.
    if (!m_owner)
        Bind(OwnerWindowOf(window));
    // Clears out entries of destroyed windows before the lookup, since erasing afterwards could
    // move the list that tools points to.
    std::erase_if(m_tools, [](const auto& entry) { return entry.first.isNull(); });
    CRichToolInfo info{id, rect ? CRect::From(*rect) : CRect(), text};
    std::vector<CRichToolInfo>* tools = ToolsOf(window);
    if (!tools) {
        m_tools.emplace_back(window, std::vector<CRichToolInfo>{});
        tools = &m_tools.back().second;
        Watch(window);
    }
    for (CRichToolInfo& tool : *tools)
        if (tool.rect == info.rect) {
            tool = info;
            return;
        }
    tools->push_back(info);
}

// Without a rect all tools of the window go. When the last one is gone, the window's entry and its
// event filter go too, except for the filter of the owner, which still has to report mouse moves.
void CRichToolTip::RemoveTool(QWidget* window, const QRect* rect)
{
    std::vector<CRichToolInfo>* tools = ToolsOf(window);
    if (!tools)
        return;
    if (rect)
        std::erase_if(*tools, [r = CRect::From(*rect)](const CRichToolInfo& tool) { return tool.rect == r; });
    if (!rect || tools->empty()) {
        if (window != m_owner)
            window->removeEventFilter(this);
        std::erase_if(m_tools, [window](const auto& entry) { return entry.first.data() == window; });
    }
    if (m_displayedWindow == window && !ToolsOf(window))
        m_displayedWindow = nullptr;
}

void CRichToolTip::RemoveAllTools()
{
    // The owner's filter stays, since the hover events that drive the tooltip come through it.
    for (auto& [window, tools] : m_tools)
        if (window && window != m_owner)
            window->removeEventFilter(this);
    m_tools.clear();
    m_displayedWindow = nullptr;
    m_nextWindow = nullptr;
}

// pos is in the window's own coordinates. A single tool with an empty rectangle answers for any
// position; otherwise the first rectangle that contains pos wins, in the order the tools were
// added.
QString CRichToolTip::GetToolText(const QWidget* window, QPoint pos) const
{
    for (const auto& [w, tools] : m_tools) {
        if (!w || w.data() != window)
            continue;
        if (tools.size() == 1 && tools.front().rect.IsRectEmpty())
            return tools.front().text;
        for (const CRichToolInfo& tool : tools)
            if (tool.rect.PtInRect(CPoint::From(pos)))
                return tool.text;
    }
    return {};
}

// The same choice as in GetToolText, made for a global position. The pointer returned leads into
// m_tools, so callers that keep the tool must copy it.
const CRichToolInfo* CRichToolTip::FindTool(const QWidget* window, QPoint global) const
{
    for (const auto& [w, tools] : m_tools) {
        if (!w || w.data() != window)
            continue;
        if (tools.size() == 1 && tools.front().rect.IsRectEmpty())
            return &tools.front();
        const CPoint client = CPoint::From(w->mapFromGlobal(global));
        for (const CRichToolInfo& tool : tools)
            if (tool.rect.PtInRect(client))
                return &tool;
    }
    return nullptr;
}

// The nearest tooltip wins: the search climbs from the widget itself through its parents.
CRichToolTip* CRichToolTip::Of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* tip = qobject_cast<CRichToolTip*>(w->property(kToolTipProperty).value<QObject*>()))
            return tip;
    return nullptr;
}

void CRichToolTip::ReplaceToolWindow(QWidget* old, QWidget* replacement)
{
    // Tooltips may sit on nested owners. The loop moves outwards from one to the next until it
    // meets the one that knows the old window.
    for (CRichToolTip* tip = Of(old); tip; tip = tip->m_owner ? Of(tip->m_owner->parentWidget()) : nullptr) {
        std::vector<CRichToolInfo>* tools = tip->ToolsOf(old);
        if (!tools)
            continue;
        // RemoveTool erases the list behind tools, so the records are copied first.
        const std::vector<CRichToolInfo> moved = *tools;
        tip->RemoveTool(old);
        for (const CRichToolInfo& tool : moved) {
            const QRect r = tool.rect.ToQRect();
            tip->AddTool(replacement, tool.text, tool.rect.IsRectEmpty() ? nullptr : &r, tool.id);
        }
        return;
    }
}

void AddToolTip(QWidget* control, const QString& text, const QRect* rect)
{
    if (!control)
        return;
    QWidget* owner = OwnerWindowOf(control);
    CRichToolTip* tip = nullptr;
    // The search ends at the owner window, so that a dialog gets its own tooltip and does not
    // borrow that of the window around it.
    for (QWidget* w = control; w && !tip; w = w == owner ? nullptr : w->parentWidget())
        tip = qobject_cast<CRichToolTip*>(w->property(kToolTipProperty).value<QObject*>());
    if (!tip) {
        // The owner is the parent and deletes the tooltip with itself. The mark set below lets a
        // tooltip created explicitly for this owner later take over the tools.
        tip = new CRichToolTip(owner);
        tip->Create(owner);
        tip->m_bAuto = true;
    }
    tip->AddTool(control, text, rect);
}

QString ToolTipText(const QWidget* control)
{
    const CRichToolTip* tip = CRichToolTip::Of(control);
    return tip ? tip->GetToolText(control) : QString();
}

// ---- Finding the tool under the cursor ----

bool CRichToolTip::ToolWindowFromPoint(QPoint global, Candidate& found) const
{
    QWidget* w = QApplication::widgetAt(global);
    if (w && w->window()->windowType() == Qt::ToolTip && m_owner) {
        // A balloon takes no input: what lies beneath it counts.
        QWidget* top = m_owner->window();
        const QPoint local = top->mapFromGlobal(global);
        // childAt gives null over a bare part of the window, in which case the window itself is
        // meant.
        w = top->rect().contains(local) ? top->childAt(local) : nullptr;
        if (!w && top->rect().contains(local))
            w = top;
    }
    // A disabled control shows nothing, not even what lies beneath it.
    if (!w || !w->isEnabled())
        return false;
    // A window without tools of its own (the edit of a spin box or of a combo box, a
    // label on a drawing) lets the tools of the window beneath it show.
    auto& self = const_cast<CRichToolTip&>(*this);
    // The climb stops at a dialog root even when it has no tools, so the tools of a window around
    // the dialog do not show through.
    while (w && !self.ToolsOf(w) && !IsDlgRoot(w))
        w = w->parentWidget();
    if (!w)
        return false;
    const CRichToolInfo* tool = FindTool(w, global);
    if (!tool)
        return false;
    found.window = w;
    found.tool = *tool;
    return true;
}

bool CRichToolTip::IsCursorOverTip(QPoint global) const
{
    // The region is relative to the balloon's corner, so the balloon's position is subtracted from
    // the global one.
    return m_balloon && m_balloon->isVisible() &&
           m_windowRegion.PtInRegion(global.x() - m_balloon->x(), global.y() - m_balloon->y());
}

// ---- Relaying events ----

bool CRichToolTip::RelayEvent(QObject*, QEvent* event)
{
    if (!m_owner)
        return false;
    bool link = false;
    switch (event->type()) {
    case QEvent::MouseMove:
        OnMouseMove(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        break;
    case QEvent::HoverMove:
        OnMouseMove(static_cast<QHoverEvent*>(event)->globalPosition().toPoint());
        break;
    case QEvent::MouseButtonPress:
        // The link has to be looked up before HideNow, since the hit test needs a visible balloon.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            link = OnLeftButtonDown(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        HideNow();
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
        HideNow();
        break;
    default:
        break;
    }
    return link;
}

bool CRichToolTip::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        // Just windows with tools lose Qt's tooltip; others keep theirs.
        return watched->isWidgetType() && ToolsOf(static_cast<QWidget*>(watched));
    case QEvent::HoverMove:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
        return RelayEvent(watched, event);
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        // An owner that asked for no hover events would repaint itself on these.
        return watched == m_owner && m_bOwnHover;
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        if (watched == m_owner)
            HideNow();
        break;
    case QEvent::ApplicationStateChange:
        if (QGuiApplication::applicationState() != Qt::ApplicationActive)
            HideNow();
        break;
    default:
        break;
    }
    return false;
}

void CRichToolTip::OnMouseMove(QPoint global)
{
    // One movement can arrive several times, as hover and as mouse move and through more than one
    // filter. Handling the repeats would restart the timer or hide the balloon without any real
    // motion.
    if (global == m_lastPos)
        return;
    m_lastPos = global;
    // The balloon never stays under a moving mouse.
    if (IsCursorOverTip(global)) {
        StartHide();
        return;
    }
    Candidate candidate;
    if (!ToolWindowFromPoint(global, candidate)) {
        // Forgetting the tool last shown lets it appear again when the mouse comes back to it.
        m_displayedWindow = nullptr;
        KillTimer(SHOW_TIMER);
        StartHide();
        WatchProgram(false);
        return;
    }
    // The first move inside the tool last shown hides it until the mouse leaves the tool.
    if (candidate.window == m_displayedWindow && candidate.tool.rect == m_displayedTool.rect) {
        StartHide();
        return;
    }
    // While no window of the program is active, no balloon is scheduled.
    if (QApplication::activeWindow())
        ScheduleTool(candidate);
}

bool CRichToolTip::OnLeftButtonDown(QPoint global)
{
    if (!IsCursorOverTip(global))
        return false;
    const int hit = m_pDrawer->HitTestHotAreas(CPoint::From(global - m_balloon->pos()));
    if (hit < 0)
        return false;
    // A copy, so that the text stays valid if following the link changes the drawer's list of
    // areas.
    const HtmlHotArea area = m_pDrawer->GetHotAreas()[std::size_t(hit)];
    if (area.text.isEmpty())
        return false;
    if (area.kind == 1) {
        m_pDrawer->OpenLink(area.text);
    } else if (area.kind == 2) {
        const HtmlNotifyTarget& target = m_pDrawer->GetMessageTarget();
        // The receiver gets a pointer to the local text, which is good just for the duration of
        // the call.
        if (target.window && target.message)
            SendMessage(target.window, target.message, reinterpret_cast<WPARAM>(&area.text), target.lParam);
    }
    return true;
}

// ---- Showing and hiding ----

void CRichToolTip::ScheduleTool(const Candidate& candidate)
{
    // ShowStep refuses to run unless the state is HIDDEN, so the old balloon has to go first.
    if (m_state == APPEARING || m_state == SHOWN)
        StartHide();
    m_nextWindow = candidate.window;
    m_nextTool = candidate.tool;
    WatchProgram(true);
    // Starting a running timer begins the wait anew, so the balloon appears once the mouse has
    // rested for the full time.
    StartTimer(SHOW_TIMER, kInitialTime);
}

void CRichToolTip::ShowStep()
{
    KillTimer(SHOW_TIMER);
    // m_cursorSource, when set, stands in for the real cursor position.
    const QPoint cursor = m_cursorSource ? m_cursorSource() : QCursor::pos();
    // The cursor can have moved without an event reaching this object. The tool found for the old
    // position is then given up, and the next move looks again.
    if (cursor != m_lastPos) {
        StartHide();
        WatchProgram(m_state != HIDDEN);
        return;
    }
    if (m_state != HIDDEN)
        return;
    // The state is set before ShowTool so that a hide during it is not ignored by StartHide. If
    // nothing can be shown it falls back to HIDDEN, or later attempts would be refused.
    m_state = APPEARING;
    if (!ShowTool(m_lastPos)) {
        m_state = HIDDEN;
        WatchProgram(false);
        return;
    }
    m_state = SHOWN;
    StartTimer(HIDE_TIMER, kAutoPopTime);
}

void CRichToolTip::StartHide()
{
    if (m_state == APPEARING || m_state == SHOWN)
        HideStep();
}

void CRichToolTip::HideStep()
{
    // Hiding the window can trigger events that lead back here; the state set below stops the
    // second round.
    if (m_state == DISAPPEARING)
        return;
    KillTimer(SHOW_TIMER);
    KillTimer(HIDE_TIMER);
    KillTimer(ANIMATION_TIMER);
    m_state = DISAPPEARING;
    m_nTransparency = 100;
    if (m_balloon)
        m_balloon->hide();
    m_state = HIDDEN;
    WatchProgram(false);
}

// Unlike StartHide this works in any state, so it also cancels a tool that is still waiting for
// its timer. The state changes before the window is hidden, so events caused by hiding find
// nothing left to do.
void CRichToolTip::HideNow()
{
    m_state = HIDDEN;
    KillTimer(SHOW_TIMER);
    KillTimer(HIDE_TIMER);
    KillTimer(ANIMATION_TIMER);
    if (m_balloon && m_balloon->isVisible())
        m_balloon->hide();
    WatchProgram(false);
}

void CRichToolTip::DestroyWindow()
{
    // Hiding first stops the timers, so none of them fires for a balloon that is gone.
    HideNow();
    ReleaseBalloon();
}

void CRichToolTip::WatchProgram(bool on)
{
    // Clicks, keys and moves anywhere in the program matter only while a balloon is
    // waiting or shown.
    on = on && (m_state != HIDDEN || m_showTimer.isActive());
    // The flag keeps the filter from being installed twice, and the check for the application
    // object covers calls made after it has been destroyed.
    if (on == m_bWatchingProgram || !QCoreApplication::instance())
        return;
    m_bWatchingProgram = on;
    if (on)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

// ---- Timers ----

void CRichToolTip::StartTimer(int id, int milliseconds)
{
    // Any id other than SHOW_TIMER and HIDE_TIMER selects the animation timer; KillTimer and
    // IsTimerRunning map ids the same way.
    QBasicTimer& timer = id == SHOW_TIMER ? m_showTimer : id == HIDE_TIMER ? m_hideTimer : m_animationTimer;
    timer.start(milliseconds, this);
}

void CRichToolTip::KillTimer(int id)
{
    QBasicTimer& timer = id == SHOW_TIMER ? m_showTimer : id == HIDE_TIMER ? m_hideTimer : m_animationTimer;
    timer.stop();
}

bool CRichToolTip::IsTimerRunning(int id) const
{
    const QBasicTimer& timer = id == SHOW_TIMER ? m_showTimer : id == HIDE_TIMER ? m_hideTimer : m_animationTimer;
    return timer.isActive();
}

void CRichToolTip::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_showTimer.timerId())
        OnTimer(SHOW_TIMER);
    else if (event->timerId() == m_hideTimer.timerId())
        OnTimer(HIDE_TIMER);
    else if (event->timerId() == m_animationTimer.timerId())
        OnTimer(ANIMATION_TIMER);
    else
        QObject::timerEvent(event);
}

void CRichToolTip::OnTimer(int id)
{
    if (id == SHOW_TIMER) {
        // These timers repeat until stopped. ShowStep and HideStep stop their own, which makes
        // each act once per start.
        ShowStep();
    } else if (id == HIDE_TIMER) {
        HideStep();
    } else if (id == ANIMATION_TIMER) {
        if (!m_balloon || !m_balloon->isVisible() || m_state != SHOWN)
            return;
        bool advanced = false;
        for (HtmlImageAnimation& a : m_pDrawer->GetAnimations()) {
            // Skipping pictures without frames also keeps the modulo below from dividing by zero.
            if (a.frameCount <= 0)
                continue;
            // With 3 ticks per frame the picture moves on at every third timer event, and after
            // the last frame it returns to the first.
            if (++a.ticks >= a.ticksPerFrame) {
                a.frame = (a.frame + 1) % a.frameCount;
                a.ticks = 0;
                advanced = true;
            }
        }
        // One repaint serves all pictures that moved on in this tick.
        if (advanced)
            m_balloon->update();
    }
}

// Returns 1 for the message it handles, even when no balloon is visible, and 0 for others.
LRESULT CRichToolTip::OnMessage(UINT message, WPARAM, LPARAM)
{
    if (message != WM_LINKHOTCHANGED)
        return 0;
    if (m_balloon && m_balloon->isVisible()) {
        m_nTransparency = 0;
        // repaint draws at once, where update would wait for the event loop.
        m_balloon->repaint();
    }
    return 1;
}

// Null while there is no balloon. The tooltip keeps ownership, and the pointer is invalid after
// ReleaseBalloon.
QWidget* CRichToolTip::GetBalloon() const
{
    return m_balloon.data();
}

void CRichToolTip::ReleaseBalloon()
{
    // Deleting null does nothing, so this may be called without a balloon. The two images are
    // dropped along with it.
    delete m_balloon.data();
    m_balloon = nullptr;
    m_background = QImage();
    m_backdrop = QImage();
}
