/*
 * Builds the four limit boxes of a graph, moves the focus among them and turns their text into
 * checked limits. Loading a box also stores its text as a property, and both reading and the check
 * on leaving compare against that property to tell whether the user changed anything. Keys reach
 * MoveFromBox through the event filter, while a box that loses the focus reports by message and,
 * if the check allows, goes to the derived class's OnBoxLeft. A box must therefore be loaded
 * before it is read.
 */
#include "graphs/LimitBoxGraph.h"

#include "controls/ControlMessages.h"
#include "controls/EditEnter.h"
#include "controls/EditSupport.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <cmath>

namespace {

const char* const kShownText = "graphShownText";
// These values index m_boxes and must keep the order of the ids in BoxId.
enum { kYMaxBox, kYMinBox, kXMinBox, kXMaxBox };

} // namespace

CLimitBoxGraph::CLimitBoxGraph(QWidget* parent, QSize boxSize, LimitBoxIds ids, LimitBoxTabOrder order)
    : QWidget(parent), m_ids(ids), m_order(order)
{
    // The limit boxes keep their ids to the graph, as children of a window of their own.
    MarkDlgRoot(this);
    setObjectName(QStringLiteral("GraphWnd"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Qt no longer clears the background, so the derived class's painting has to cover the whole
    // window.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    for (int i = 0; i < 4; ++i) {
        auto* edit = NewControl<CDoubleEdit>(this, BoxId(i));
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setFixedSize(boxSize);
        edit->setTextMargins(0, 0, 0, 0);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Text, QColor(255, 0, 0));
        palette.setColor(QPalette::Base, QColor(255, 255, 255));
        edit->setPalette(palette);
        // The filter sees Tab before the edit does, which Qt would otherwise use for its own focus
        // order.
        edit->installEventFilter(this);
        m_boxes[i] = edit;
    }
}

int CLimitBoxGraph::BoxId(int cycleIndex) const
{
    const int ids[] = {m_ids.yMax, m_ids.yMin, m_ids.xMin, m_ids.xMax};
    return ids[cycleIndex];
}

int CLimitBoxGraph::CycleIndex(int id) const
{
    for (int i = 0; i < 4; ++i)
        if (BoxId(i) == id)
            return i;
    return -1;
}

CDoubleEdit* CLimitBoxGraph::LimitBox(int id) const
{
    const int i = CycleIndex(id);
    return i < 0 ? nullptr : m_boxes[i];
}

QString CLimitBoxGraph::LimitText(double shown)
{
    const double magnitude = std::fabs(shown);
    // The choice is made before rounding, so 9.9996 still gets 3 decimals and shows as 10.000. The
    // sign plays no part: -250.04 shows as -250.0.
    const int decimals = magnitude < 1 ? 4 : magnitude < 10 ? 3 : magnitude < 100 ? 2 : magnitude < 1000 ? 1 : 0;
    return FormatC("%.*lf", decimals, shown);
}

void CLimitBoxGraph::LoadBox(int id, double shown)
{
    LoadBoxText(id, LimitText(shown));
}

void CLimitBoxGraph::LoadBoxText(int id, const QString& text)
{
    CDoubleEdit* box = LimitBox(id);
    // The box the focus has just reached keeps its text selected, so typing replaces it.
    const bool allSelected = box->hasFocus() && box->hasSelectedText() && box->selectedText() == box->text();
    box->setText(text);
    box->setProperty(kShownText, text);
    if (allSelected)
        box->selectAll();
    else if (!box->hasFocus())
        box->setCursorPosition(0); // a text longer than the box shows its beginning
}

bool CLimitBoxGraph::ReadBox(int id, double current, double low, double high, double& value,
                             const std::function<double(double)>& fromShown)
{
    CDoubleEdit* box = LimitBox(id);
    const QString text = box->text().trimmed();
    // A limit the user did not touch stays exact, not rounded to the shown decimals.
    if (text == box->property(kShownText).toString().trimmed()) {
        // A limit of 0.123456 is shown as 0.1235 and comes back as 0.123456. Typing the same text
        // again counts as untouched too.
        value = current;
        return true;
    }
    bool ok = false;
    double typed = text.toDouble(&ok);
    // The conversion comes before the checks, so low and high are in converted units, and a
    // conversion that overflows to infinity is refused below.
    if (ok && fromShown)
        typed = fromShown(typed);
    if (!ok || !std::isfinite(typed)) {
        RefuseEntry(box, QStringLiteral("Please enter a number."));
        return false;
    }
    if (!(typed >= low && typed <= high)) {
        RefuseEntry(box, FormatC("Please enter a number between %g and %g.", low, high));
        return false;
    }
    value = typed;
    return true;
}

bool CLimitBoxGraph::ShouldCheckLeftBox(CDoubleEdit* box) const
{
    if (!box || EntryCheckScope::Active() || box->hasFocus())
        return false;
    const bool touched = box->text().trimmed() != box->property(kShownText).toString().trimmed();
    const QWidget* focus = QApplication::focusWidget();
    // The parent is compared as well as the id, since a control elsewhere may carry the same
    // number.
    const bool focusInAnotherBox = focus && focus->parentWidget() == this && CycleIndex(GetDlgCtrlID(focus)) >= 0;
    return touched || !focusInAnotherBox;
}

LRESULT CLimitBoxGraph::OnMessage(UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_DOUBLEEDIT_LEFT && ShouldCheckLeftBox(LimitBox(int(wParam))))
        OnBoxLeft(int(wParam));
    return 0;
}

bool CLimitBoxGraph::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        const int at = CycleIndex(GetDlgCtrlID(static_cast<QWidget*>(watched)));
        if ((tab || IsEnterKey(key)) && at >= 0) {
            MoveFromBox(at, key->modifiers().testFlag(Qt::ShiftModifier) || key->key() == Qt::Key_Backtab);
            // The key ends here, so neither the edit nor Qt's focus handling acts on it a second
            // time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CLimitBoxGraph::MoveFromBox(int at, bool backwards)
{
    const Qt::FocusReason reason = backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason;
    // Adding 3 modulo 4 steps back by one without going negative: from box 0 it gives 3, and
    // forwards box 3 gives 0.
    if (m_order == LimitBoxTabOrder::RoundTheBoxes)
        m_boxes[(at + (backwards ? 3 : 1)) % 4]->setFocus(reason);
    else if (backwards && at == kYMinBox)
        m_boxes[kYMaxBox]->setFocus(reason);
    else
        MoveFocusPast(this, backwards);
}

void CLimitBoxGraph::focusInEvent(QFocusEvent* event)
{
    // The graph passes the focus on to a box: the last one when reached backwards.
    m_boxes[event->reason() == Qt::BacktabFocusReason ? kXMaxBox : kYMaxBox]->setFocus(event->reason());
}
