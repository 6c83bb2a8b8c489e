#include "controls/ExTooltipDialog.h"

#include <QApplication>
#include <QLayout>

class CExTooltipDialog::MessageHook : public QObject {
public:
    explicit MessageHook(CExTooltipDialog* dialog) : m_pDialog(dialog) { qApp->installEventFilter(this); }
    ~MessageHook() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == m_pDialog)
            return m_pDialog->PreTranslateMessage(watched, event);
        return false;
    }

private:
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
    if (!layout())
        return;
    layout()->activate();
    layout()->setEnabled(false);
    setMinimumSize(0, 0);
}
