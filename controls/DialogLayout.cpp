/*
 * Creates the button row and the labels that dialogs place in their own layouts.
 */
#include "controls/DialogLayout.h"

#include "platform/Controls.h"
#include "platform/Ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QHBoxLayout* CreateOkCancelRow(QWidget* dialog)
{
    auto* ok = NewControl<QPushButton>(dialog, IDOK, QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = NewControl<QPushButton>(dialog, IDCANCEL, QStringLiteral("Cancel"));
    auto* row = new QHBoxLayout;
    // The stretch takes the spare width and so pushes the buttons to the right; a control inserted
    // at index 0 lands at the left.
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
