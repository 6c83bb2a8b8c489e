/*
 * Builds a small form in code and moves one level between its spin box and the dialog's member.
 */
#include "app/SlowDownPrompt.h"

#include "platform/Controls.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

CSlowDownPrompt::CSlowDownPrompt(int level, QWidget* parent) : CExTooltipDialog(IDD, parent), m_nLevel(level)
{
    setWindowTitle(QStringLiteral("Slow Down"));
    auto* layout = new QFormLayout(this);
    auto* spin = new QSpinBox(this);
    spin->setRange(0, 1000);
    spin->setSingleStep(1);
    // DoDataExchange finds the box by this number, not by a kept pointer.
    SetDlgCtrlID(spin, IDC_LEVEL);
    auto* label = new QLabel(QStringLiteral("Slow down"), this);
    SetDlgCtrlID(label, IDC_LABEL);
    layout->addRow(label, spin);
    auto* buttons = new QDialogButtonBox(this);
    SetDlgCtrlID(buttons->addButton(QDialogButtonBox::Ok), IDOK);
    SetDlgCtrlID(buttons->addButton(QDialogButtonBox::Cancel), IDCANCEL);
    layout->addRow(buttons);
    AddTooltip(IDC_LEVEL, QStringLiteral("Enter a number > 0 to slow down the calculation so that changes in the gate "
                                         "positions can more easily be observed."));
}

void CSlowDownPrompt::DoDataExchange(CDataExchange* pDX)
{
    auto* spin = GetDlgItemAs<QSpinBox>(this, IDC_LEVEL);
    // Saving needs no range check, as the box holds only 0 to 1000. On filling, a level of 5000
    // shows as 1000, while m_nLevel itself changes only on a save.
    if (pDX->m_bSaveAndValidate)
        m_nLevel = spin->value();
    else
        spin->setValue(std::clamp(m_nLevel, 0, 1000));
}
