#include "controls/ExTooltipDialog.h"

#include <QApplication>
#include <QLayout>

CExTooltipDialog::CExTooltipDialog(int templateId, QWidget* parent) : CDialog(templateId, parent)
{
    // The events of every control pass the dialog first, as in a dialog's own message loop.
    qApp->installEventFilter(this);
}

CExTooltipDialog::~CExTooltipDialog()
{
    qApp->removeEventFilter(this);
}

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

bool CExTooltipDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this)
        return PreTranslateMessage(watched, event);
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
