#include "controls/DialogLayout.h"

#include "platform/Controls.h"
#include "platform/Ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QHBoxLayout* CreateOkCancelRow(QWidget* dialog)
{
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    SetDlgCtrlID(ok, IDOK);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    SetDlgCtrlID(cancel, IDCANCEL);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

QLabel* CreateStatic(QWidget* parent, const QString& text, int id)
{
    auto* label = new QLabel(text, parent);
    if (id)
        SetDlgCtrlID(label, id);
    return label;
}
