#include "controls/ExTooltipDialog.h"

void CExTooltipDialog::AddTooltip(int id, const QString& text)
{
    if (QWidget* w = GetDlgItem(id))
        w->setToolTip(text);
}
