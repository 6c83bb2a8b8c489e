// The tooltip of a dialog or a view: its controls, or rectangles of its own area, are
// registered with a text each; when the mouse rests on one for half a second a balloon
// shows the text (drawn by the HTML drawer) above the cursor, with a soft shadow. Moving
// inside the tool, a click, a key, the wheel or leaving the program hides it; it hides by
// itself after five seconds.
//
// The tooltip watches its owner's mouse moves (hover events of the owner, which Qt sends
// whatever the children do) and, only while a balloon is waiting or shown, the program's
// clicks and keys. Idle, it runs no timer and watches nothing else.
#pragma once

#include "platform/Messages.h"
#include "platform/Region.h"
#include "platform/Types.h"

#include <QBasicTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QEvent;
class CBalloonWindow;
class CDC;
class CHtmlDrawer;

// One registered tool: an empty rectangle is the whole window.
struct CRichToolInfo {
    UINT id = 0;
    CRect rect; // client coordinates of the tool's window
    QString text;
};

// Where the balloon goes for a cursor: its direction (16 above the cursor, 0 below; + 0
// anchor near the left end, 1 near the right end, 2 centred), the anchor's tip in window
// coordinates and the window's size.
struct BalloonPlacement {
    int direction = 16;
    CPoint tip;
    CSize window;
};

class CRichToolTip : public QObject, public CMessageTarget {
    Q_OBJECT
public:
    enum Timer : int { SHOW_TIMER = 256, HIDE_TIMER = 257, ANIMATION_TIMER = 260 };
    enum State : int { HIDDEN = 0, APPEARING = 1, SHOWN = 2, DISAPPEARING = 3 };
    static constexpr UINT WM_LINKHOTCHANGED = WM_USER + 101;

    static constexpr int kInitialTime = 500;
    static constexpr int kAutoPopTime = 5000;
    static constexpr int kMargin = 12;
    static constexpr int kCorner = 16;
    static constexpr int kAnchorWidth = 12;
    static constexpr int kAnchorHeight = 16;
    static constexpr int kAnchorMargin = 16;
    static constexpr int kShadowOffset = 6;
    static constexpr int kShadowDepth = 7;
    static constexpr int kShadowDarkness = 50;

    explicit CRichToolTip(QObject* parent = nullptr);
    ~CRichToolTip() override;

    // Binds the tooltip to its owner (the dialog or view whose controls it serves). Created
    // again for the same owner, it forgets its tools, so that an owner can register them
    // anew (regions that moved); tools added before the first Create are kept.
    bool Create(QWidget* parent);
    // Registers a window (a control, or the owner for one of its rectangles) with its
    // text; a rectangle equal to one already registered for the window takes the new text.
    void AddTool(QWidget* window, const QString& text, const QRect* rect = nullptr, unsigned id = 0);
    // Removes the window's tools: the one with that rectangle, or all of them.
    void RemoveTool(QWidget* window, const QRect* rect = nullptr);
    void RemoveAllTools();
    // Lets the tooltip see an event of the owner's windows before they handle it; true
    // when the event was a click on a link of the balloon, which the tooltip took.
    bool RelayEvent(QObject* watched, QEvent* event);
    // Hides the balloon and lets it go.
    void DestroyWindow();

    QWidget* GetParent() const { return m_owner; }
    // The text hovering the window at pos would show; empty when none.
    QString GetToolText(const QWidget* window, QPoint pos = {}) const;
    // The tooltip that serves the widget: that of the nearest owner at or above it.
    static CRichToolTip* Of(const QWidget* widget);
    // A control replaced by another keeps its tooltip.
    static void ReplaceToolWindow(QWidget* old, QWidget* replacement);

    // The pieces of the balloon, for tests and for drawing.
    static BalloonPlacement PlaceBalloon(int direction, CPoint cursor, CSize body, const CRect& screen);
    static CRgn BuildBalloonRegion(int direction, CPoint tip, CSize window);

    State GetState() const { return m_state; }
    bool IsTimerRunning(int id) const;
    void OnTimer(int id);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    CHtmlDrawer& GetDrawer() { return *m_pDrawer; }
    // The balloon's window while it exists.
    QWidget* GetBalloon() const;
    // The balloon's geometry of the current show: its direction and anchor, the body and
    // the content rectangles (window coordinates).
    const BalloonPlacement& GetPlacement() const { return m_placement; }
    const CRect& GetBodyRect() const { return m_body; }
    const CRect& GetContentRect() const { return m_content; }
    const CRgn& GetWindowRegion() const { return m_windowRegion; }
    // The tool waiting to show and the one last shown: window and record.
    QWidget* GetNextToolWindow() const { return m_nextWindow; }
    QWidget* GetDisplayedToolWindow() const { return m_displayedWindow; }
    // What lies under a balloon about to show, in screen coordinates; by default the
    // screen's own pixels where the platform can read them, else nothing (a translucent
    // window lets the desktop show through).
    void SetBackdropSource(std::function<QImage(const QRect&)> source) { m_backdropSource = std::move(source); }
    // Where the cursor is (QCursor by default).
    void SetCursorSource(std::function<QPoint()> source) { m_cursorSource = std::move(source); }
    // Draws the balloon as it shows now into an image of the window's size; transparency
    // from 0 (opaque) to 100.
    QImage RenderBalloon(int transparency);
    int GetTransparency() const { return m_nTransparency; }
    // Frames the balloon's outline; a subclass may draw another border.
    virtual void OnDrawBorder(CDC& dc, const CRgn& region);

protected:
    friend void AddToolTip(QWidget* control, const QString& text, const QRect* rect);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct Candidate {
        QPointer<QWidget> window;
        CRichToolInfo tool;
    };

    void Bind(QWidget* owner);
    void Unbind();
    void Watch(QWidget* window);
    std::vector<CRichToolInfo>* ToolsOf(const QWidget* window);
    const CRichToolInfo* FindTool(const QWidget* window, QPoint global) const;
    bool ToolWindowFromPoint(QPoint global, Candidate& found) const;
    void OnMouseMove(QPoint global);
    bool OnLeftButtonDown(QPoint global);
    bool IsCursorOverTip(QPoint global) const;
    void ScheduleTool(const Candidate& candidate);
    void ShowStep();
    bool ShowTool(QPoint cursor);
    void StartHide();
    void HideStep();
    void HideNow();
    void WatchProgram(bool on);
    void StartTimer(int id, int milliseconds);
    void KillTimer(int id);
    void ReleaseBalloon();
    CRect ScreenFor(QPoint global) const;

    std::unique_ptr<CHtmlDrawer> m_pDrawer;
    QPointer<QWidget> m_owner;
    bool m_bAuto = false;     // made by AddToolTip for an owner that had none
    bool m_bCreated = false;  // Create was called (not only bound by the first tool)
    bool m_bOwnHover = false; // the tooltip, not the owner, wants the owner's hover events
    // The tools by window, each with its records in the order they were added.
    std::vector<std::pair<QPointer<QWidget>, std::vector<CRichToolInfo>>> m_tools;
    QPointer<QWidget> m_nextWindow;
    CRichToolInfo m_nextTool;
    QPointer<QWidget> m_displayedWindow;
    CRichToolInfo m_displayedTool;
    QPoint m_lastPos;
    State m_state = HIDDEN;
    int m_nTransparency = 0;
    bool m_bWatchingProgram = false;
    QBasicTimer m_showTimer;
    QBasicTimer m_hideTimer;
    QBasicTimer m_animationTimer;

    // The balloon of the current show: window, geometry and pictures.
    QPointer<CBalloonWindow> m_balloon;
    BalloonPlacement m_placement;
    CRect m_body;
    CRect m_content;
    CRgn m_region;       // the balloon: rounded body and anchor
    CRgn m_windowRegion; // with its shadow
    QImage m_background; // the filled balloon without text
    QImage m_backdrop;   // what lay under the window
    QImage m_measureImage;
    std::function<QImage(const QRect&)> m_backdropSource;
    std::function<QPoint()> m_cursorSource;
};

// The one way to give a control, or a rectangle of a window, its tooltip: the text goes
// to the tooltip of the nearest dialog or view that holds the control (made on first use
// when that owner has none).
void AddToolTip(QWidget* control, const QString& text, const QRect* rect = nullptr);
// The text the whole control shows in its balloon; empty when it has none.
QString ToolTipText(const QWidget* control);
