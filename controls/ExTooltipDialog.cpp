#include "controls/ExTooltipDialog.h"

#include "platform/ScreenFit.h"

#include <QChildEvent>
#include <QLayout>
#include <QWidget>

// Watches the dialog and every widget of it, never the rest of the program: the hook
// follows widgets as they are added, and moves to the front of a control's filters when
// the control is polished, so that it sees the events before the filters the dialog's
// own code installed while building it.
class CExTooltipDialog::MessageHook : public QObject {
public:
    explicit MessageHook(CExTooltipDialog* dialog) : m_pDialog(dialog) { Watch(dialog); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
            Watch(static_cast<QChildEvent*>(event)->child());
        if (static_cast<QWidget*>(watched)->window() == m_pDialog)
            return m_pDialog->PreTranslateMessage(watched, event);
        return false;
    }

private:
    void Watch(QObject* object)
    {
        if (!object->isWidgetType())
            return;
        // A window of its own (a menu, another dialog) filters its own events.
        if (object != m_pDialog && static_cast<QWidget*>(object)->isWindow())
            return;
        object->installEventFilter(this);
        for (QObject* child : object->children())
            Watch(child);
    }

    CExTooltipDialog* m_pDialog; // not owned: the dialog owns this hook
};

CExTooltipDialog::CExTooltipDialog(int templateId, QWidget* parent)
    : CDialog(templateId, parent), m_pHook(std::make_unique<MessageHook>(this))
{
    // The events of every control pass the dialog first, as in a dialog's own message loop.
}

CExTooltipDialog::~CExTooltipDialog() = default;

bool CExTooltipDialog::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return false;
    m_ToolTip.Create(this);
    return true;
}

void CExTooltipDialog::AddTooltip(int id, const QString& text)
{
    m_ToolTip.AddTool(GetDlgItem(id), text);
}

bool CExTooltipDialog::PreTranslateMessage(QObject* watched, QEvent* event)
{
    m_ToolTip.RelayEvent(watched, event);
    return false;
}

void CExTooltipDialog::SettleOpeningSize()
{
    if (layout())
        layout()->activate();
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
}

void CExTooltipDialog::FreezeLayout()
{
    ::FreezeLayout(this);
}
