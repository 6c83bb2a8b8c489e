#include "tooltip/RichToolTip.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

bool CRichToolTip::Create(QWidget* parent)
{
    for (const Tool& tool : m_tools)
        if (tool.control)
            tool.control->removeEventFilter(this);
    m_tools.clear();
    m_parent = parent;
    return parent != nullptr;
}

void CRichToolTip::AddTool(QWidget* control, const QString& text, const QRect* rect, unsigned /*behaviour*/)
{
    if (!control)
        return;
    // A control (or a rectangle of it) registered again takes the new text; other
    // rectangles of the same window keep theirs.
    const std::optional<QRect> area = rect ? std::optional<QRect>(*rect) : std::nullopt;
    std::erase_if(m_tools,
                  [control, &area](const Tool& t) { return !t.control || (t.control == control && t.rect == area); });
    m_tools.push_back({control, text, area});
    control->removeEventFilter(this);
    control->installEventFilter(this);
    // The whole control: Qt's own tooltip does it; a part of it needs the filter.
    control->setToolTip(rect ? QString() : text);
}

void CRichToolTip::RelayEvent(QObject*, QEvent*)
{
    // Qt's tooltips follow the mouse themselves; the filter on each tool does the rest.
}

const CRichToolTip::Tool* CRichToolTip::FindTool(const QWidget* control, QPoint pos) const
{
    for (const Tool& tool : m_tools)
        if (tool.control == control && (!tool.rect || tool.rect->contains(pos)))
            return &tool;
    return nullptr;
}

QString CRichToolTip::GetToolText(const QWidget* control, QPoint pos) const
{
    const Tool* tool = FindTool(control, pos);
    return tool ? tool->text : QString();
}

bool CRichToolTip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return false;
    auto* control = static_cast<QWidget*>(watched);
    auto* help = static_cast<QHelpEvent*>(event);
    const Tool* tool = FindTool(control, help->pos());
    if (!tool || !tool->rect)
        return false;
    QToolTip::showText(help->globalPos(), tool->text, control, *tool->rect);
    return true;
}
