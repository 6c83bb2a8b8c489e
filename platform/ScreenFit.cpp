#include "platform/ScreenFit.h"

#include "platform/Controls.h"
#include "platform/Ui.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

namespace {
const char* const kFurniture = "windowFurniture";
// A frame assumed until the desktop has drawn one: a title bar and thin borders.
const QMargins kAssumedFrame(8, 40, 8, 8);
// The space above and below the button row in the foot strip.
const int kFootGap = 6;
// A row that ends this close to the content's foot is the last thing in the window.
const int kLastRowSlack = 24;

int BarThickness(const QWidget* window)
{
    return window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
}

// The least scroll that shows a control of the window, its top left corner first.
QPoint ShiftShowing(const QWidget* control, const QWidget* window, QSize client)
{
    const QRect at(control->mapTo(window, QPoint()), control->size());
    const auto shift = [](int start, int length, int room) {
        if (start < 0)
            return start;
        return start + length > room ? std::min(start, start + length - room) : 0;
    };
    return {shift(at.x(), at.width(), client.width()), shift(at.y(), at.height(), client.height())};
}
} // namespace

QMargins WindowFrameMargins(const QWidget* window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins shown(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    return window->isVisible() && !shown.isNull() ? shown : kAssumedFrame;
}

QPoint WheelScrollPixels(const QWheelEvent* event)
{
    QPoint delta = event->angleDelta();
    if (delta.x() == 0 && (event->modifiers() & Qt::ShiftModifier))
        delta = QPoint(delta.y(), 0);
    // A notch (120) scrolls 30 pixels; turning the wheel away scrolls towards the end.
    return -delta / 4;
}

namespace {
class ShiftWheelAcross : public QObject {
public:
    explicit ShiftWheelAcross(QAbstractScrollArea* area) : QObject(area), m_pArea(area) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->angleDelta().x() != 0 || !(wheel->modifiers() & Qt::ShiftModifier))
            return false;
        QScrollBar* across = m_pArea->horizontalScrollBar();
        across->setValue(across->value() + WheelScrollPixels(wheel).x());
        return true;
    }

private:
    QAbstractScrollArea* m_pArea; // the owner; not owned
};
} // namespace

void ScrollAcrossWithShift(QAbstractScrollArea* area)
{
    area->viewport()->installEventFilter(new ShiftWheelAcross(area));
}

void MarkWindowFurniture(QWidget* child)
{
    child->setProperty(kFurniture, true);
}

bool IsWindowFurniture(const QWidget* child)
{
    return child->property(kFurniture).toBool();
}

void MoveContent(QWidget* window, QPoint offset)
{
    if (offset.isNull())
        return;
    const auto children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        if (!child->isWindow() && !IsWindowFurniture(child))
            child->move(child->pos() + offset);
}

void FreezeLayout(QWidget* window)
{
    QLayout* layout = window->layout();
    if (!layout || !layout->isEnabled())
        return;
    layout->activate();
    layout->setEnabled(false);
    window->setMinimumSize(0, 0);
}

CScreenFit::CScreenFit(QWidget* window)
    : QObject(window), m_pWindow(window), m_pHorizontal(new QScrollBar(Qt::Horizontal, window)),
      m_pVertical(new QScrollBar(Qt::Vertical, window))
{
    for (QScrollBar* bar : {m_pHorizontal, m_pVertical}) {
        MarkWindowFurniture(bar);
        bar->setObjectName(QStringLiteral("ScreenFitBar"));
        bar->setSingleStep(20);
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this,
                [this] { ScrollTo(QPoint(m_pHorizontal->value(), m_pVertical->value())); });
    }
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            // A control that Tab reaches is scrolled into view; the focus the window takes
            // when it opens or comes back leaves the view where it was.
            if (!m_bScrolling || !old || !now || old->window() != m_pWindow || now->window() != m_pWindow ||
                now == m_pWindow || IsWindowFurniture(now) || (m_pFoot && m_pFoot->isAncestorOf(now)))
                return;
            const int bar = BarThickness(m_pWindow);
            const QSize client(m_pWindow->width() - (m_pVertical->isHidden() ? 0 : bar),
                               m_pWindow->height() - (m_pHorizontal->isHidden() ? 0 : bar) - FootHeight());
            const QPoint shift = ShiftShowing(now, m_pWindow, client);
            m_pHorizontal->setValue(m_pos.x() + shift.x());
            m_pVertical->setValue(m_pos.y() + shift.y());
        });
}

void CScreenFit::Shown()
{
    // A dialog placed inside another window (a pane's form) is that window's to fit.
    if (!m_pWindow->isWindow())
        return;
    if (!m_bScrolling)
        m_content = m_pWindow->size();
    Fit();
}

void CScreenFit::Resized(QSize size, bool spontaneous)
{
    if (m_bFitting || !m_pWindow->isWindow())
        return;
    if (!spontaneous) {
        // The program sized the window for its content.
        ScrollTo(QPoint());
        m_content = size;
    } else if (!m_bScrolling) {
        m_content = size;
    }
    // Sized by the user or the desktop while scrolling, the content stays and the bars follow;
    // sized by the program, the window takes its bars' room as well.
    Fit(!spontaneous);
}

void CScreenFit::Fit(bool forContent)
{
    const QScreen* screen = m_pWindow->screen() ? m_pWindow->screen() : QGuiApplication::primaryScreen();
    if (!screen || m_content.isEmpty())
        return;
    const QSize room = screen->availableGeometry().marginsRemoved(WindowFrameMargins(m_pWindow)).size();
    const int bar = BarThickness(m_pWindow);
    // Each bar takes room from the other direction.
    bool down = m_content.height() > room.height();
    bool across = m_content.width() + (down ? bar : 0) > room.width();
    down = m_content.height() + (across ? bar : 0) > room.height();
    const bool scrolling = down || across;
    // Only a shown window's layout has put the row in its place.
    if (scrolling && m_buttons.empty() && m_pWindow->isVisible()) {
        PullOutButtons();
        // A row that leaves the content's flow takes room of its own at the foot.
        down = Extent() + (across ? bar : 0) > room.height();
        across = m_content.width() + (down ? bar : 0) > room.width();
        down = Extent() + (across ? bar : 0) > room.height();
    } else if (!scrolling && !m_buttons.empty()) {
        ScrollTo(QPoint());
        PutBackButtons();
    }
    if (!scrolling && !m_bScrolling) {
        KeepOnScreen();
        return;
    }
    QSize size = m_content;
    if (scrolling) {
        FreezeLayout(m_pWindow);
        m_pWindow->setMinimumSize(m_pWindow->minimumSize().boundedTo(room));
        // The window may be made smaller by the user, never larger than the room.
        const QSize wanted(m_content.width() + (down ? bar : 0), Extent() + (across ? bar : 0));
        size = m_pWindow->isVisible() && m_bScrolling && !forContent ? m_pWindow->size().boundedTo(wanted) : wanted;
        size = size.boundedTo(room);
    } else {
        ScrollTo(QPoint());
    }
    m_bScrolling = scrolling;
    if (size != m_pWindow->size()) {
        m_bFitting = true;
        m_pWindow->resize(size);
        m_bFitting = false;
    }
    m_pHorizontal->setVisible(across);
    m_pVertical->setVisible(down);
    UpdateBars();
    KeepOnScreen();
}

void CScreenFit::UpdateBars()
{
    const int bar = BarThickness(m_pWindow);
    const bool across = !m_pHorizontal->isHidden();
    const bool down = !m_pVertical->isHidden();
    const QSize client(m_pWindow->width() - (down ? bar : 0), m_pWindow->height() - (across ? bar : 0) - FootHeight());
    const auto setUp = [](QScrollBar* bar, bool shown, int content, int page) {
        const QSignalBlocker quiet(bar);
        bar->setRange(0, shown ? std::max(0, content - page) : 0);
        bar->setPageStep(std::max(page, 1));
    };
    setUp(m_pHorizontal, across, m_content.width(), client.width());
    setUp(m_pVertical, down, ScrolledHeight(), client.height());
    PlaceBars();
    ScrollTo(QPoint(std::min(m_pos.x(), m_pHorizontal->maximum()), std::min(m_pos.y(), m_pVertical->maximum())));
}

void CScreenFit::ScrollTo(QPoint pos)
{
    const QPoint change = pos - m_pos;
    m_pos = pos;
    MoveContent(m_pWindow, -change);
    const QSignalBlocker quietAcross(m_pHorizontal);
    const QSignalBlocker quietDown(m_pVertical);
    m_pHorizontal->setValue(pos.x());
    m_pVertical->setValue(pos.y());
}

bool CScreenFit::Wheel(const QWheelEvent* event)
{
    if (!m_bScrolling)
        return false;
    const QPoint pixels = WheelScrollPixels(event);
    m_pHorizontal->setValue(m_pHorizontal->value() + pixels.x());
    m_pVertical->setValue(m_pVertical->value() + pixels.y());
    return true;
}

void CScreenFit::PlaceBars()
{
    const int bar = BarThickness(m_pWindow);
    const int w = m_pWindow->width();
    const int h = m_pWindow->height();
    const bool across = !m_pHorizontal->isHidden();
    const bool down = !m_pVertical->isHidden();
    const int foot = FootHeight();
    m_pHorizontal->setGeometry(0, h - foot - bar, w - (down ? bar : 0), bar);
    m_pVertical->setGeometry(w - bar, 0, bar, h - foot - (across ? bar : 0));
    m_pHorizontal->raise();
    m_pVertical->raise();
    if (!m_pFoot || m_buttons.empty())
        return;
    m_pFoot->setGeometry(0, h - foot, w, foot);
    // The row keeps its own spacing; narrowed, it keeps to the window's right edge.
    const int shift = std::max(-m_row.left(), std::min(0, w - m_content.width()));
    for (const MovedButton& b : m_buttons)
        if (b.control)
            b.control->move(b.inWindow.x() + shift, kFootGap + b.inWindow.y() - m_row.top());
    m_pFoot->raise();
}

int CScreenFit::FootHeight() const
{
    if (m_buttons.empty())
        return 0;
    // The last row takes the content's foot with it; one above other content leaves a gap there.
    if (m_row.bottom() + 1 + kLastRowSlack >= m_content.height())
        return std::max(m_content.height() - (m_row.top() - kFootGap), m_row.height() + 2 * kFootGap);
    return m_row.height() + 2 * kFootGap;
}

int CScreenFit::ScrolledHeight() const
{
    if (m_buttons.empty())
        return m_content.height();
    if (m_row.bottom() + 1 + kLastRowSlack >= m_content.height())
        return std::max(0, m_row.top() - kFootGap);
    return m_content.height();
}

int CScreenFit::Extent() const
{
    return ScrolledHeight() + FootHeight();
}

void CScreenFit::PullOutButtons()
{
    // The row of a dialog's own OK or Cancel button: the short controls beside it.
    QWidget* anchor = nullptr;
    for (int id : {int(IDOK), int(IDCANCEL)}) {
        QWidget* b = GetDlgItem(m_pWindow, id);
        if (qobject_cast<QPushButton*>(b) && b->window() == m_pWindow && !b->isHidden()) {
            anchor = b;
            break;
        }
    }
    if (!anchor || !anchor->parentWidget())
        return;
    QWidget* parent = anchor->parentWidget();
    const QRect at = anchor->geometry();
    const int middle = at.center().y();
    std::vector<QWidget*> row;
    const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->isWindow() || child->isHidden() || IsWindowFurniture(child))
            continue;
        const QRect g = child->geometry();
        if (g.top() > middle || g.bottom() < middle)
            continue;
        // Buttons beside a list or a box are a column of the form, not a row at its foot.
        if (g.height() > 2 * at.height())
            return;
        row.push_back(child);
    }
    QRect rowRect;
    for (QWidget* child : row)
        rowRect |= child->geometry();
    if (rowRect.height() > 2 * at.height())
        return;
    // OK and Cancel side by side, when the dialog has both.
    for (int id : {int(IDOK), int(IDCANCEL)}) {
        QWidget* b = GetDlgItem(m_pWindow, id);
        if (b && b->parentWidget() == parent && !b->isHidden() && std::find(row.begin(), row.end(), b) == row.end())
            return;
    }
    // The layouts around the row keep the rest of the content where it is.
    for (QWidget* w = parent; w; w = w->parentWidget()) {
        FreezeLayout(w);
        if (w == m_pWindow)
            break;
    }
    if (!m_pFoot) {
        m_pFoot = new QWidget(m_pWindow);
        m_pFoot->setObjectName(QStringLiteral("ScreenFitFoot"));
        m_pFoot->setAutoFillBackground(true);
        MarkWindowFurniture(m_pFoot);
    }
    QWidget* focus = m_pWindow->focusWidget();
    m_row = QRect();
    for (QWidget* child : row) {
        const QPoint inWindow = child->mapTo(m_pWindow, QPoint()) + m_pos;
        m_buttons.push_back({child, parent, child->geometry(), inWindow, child->isHidden()});
        m_row |= QRect(inWindow, child->size());
    }
    for (QWidget* child : row) {
        child->setParent(m_pFoot);
        child->show();
    }
    m_pFoot->show();
    if (focus && m_pFoot->isAncestorOf(focus))
        focus->setFocus();
}

void CScreenFit::PutBackButtons()
{
    QWidget* focus = m_pWindow->focusWidget();
    for (const MovedButton& b : m_buttons) {
        if (!b.control)
            continue;
        b.control->setParent(b.parent);
        b.control->setGeometry(b.geometry);
        b.control->setVisible(!b.hidden);
    }
    m_buttons.clear();
    if (m_pFoot)
        m_pFoot->hide();
    if (focus && focus->window() == m_pWindow && focus->isVisible())
        focus->setFocus();
}

void CScreenFit::KeepOnScreen()
{
    const QScreen* screen = m_pWindow->screen();
    if (!screen || !m_pWindow->isVisible())
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = WindowFrameMargins(m_pWindow);
    const QRect outer = m_pWindow->geometry().marginsAdded(frame);
    if (available.contains(outer))
        return;
    // The top left corner last, so that the title bar stays within reach.
    QPoint topLeft = outer.topLeft();
    topLeft.setX(std::max(available.left(), std::min(topLeft.x(), available.right() + 1 - outer.width())));
    topLeft.setY(std::max(available.top(), std::min(topLeft.y(), available.bottom() + 1 - outer.height())));
    m_pWindow->move(topLeft);
}
