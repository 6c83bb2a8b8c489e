#include "platform/Controls.h"

#include <QWidget>

namespace {
const char* const kIdProperty = "dlgCtrlId";
}

void SetDlgCtrlID(QWidget* control, int id)
{
    control->setProperty(kIdProperty, id);
    if (control->objectName().isEmpty())
        control->setObjectName(QStringLiteral("id%1").arg(id));
}

int GetDlgCtrlID(const QWidget* control)
{
    return control ? control->property(kIdProperty).toInt() : 0;
}

QWidget* GetDlgItem(const QWidget* parent, int id)
{
    if (!parent)
        return nullptr;
    const auto children = parent->findChildren<QWidget*>();
    for (QWidget* child : children)
        if (GetDlgCtrlID(child) == id)
            return child;
    return nullptr;
}

int DluToPixelsX(int dlu)
{
    return dlu * 8 / 4;
}

int DluToPixelsY(int dlu)
{
    return dlu * 16 / 8;
}
