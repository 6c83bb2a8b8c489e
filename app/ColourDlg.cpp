/*
 * Embeds Qt's colour picker in a dialog with its own OK and Cancel, and hands the choice back in
 * m_colour.
 */
#include "app/ColourDlg.h"

#include "platform/Controls.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

CColourDlg::CColourDlg(const QColor& initial, QWidget* parent) : CDialog(0, parent), m_colour(initial)
{
    setWindowTitle(QStringLiteral("Colour"));
    auto* layout = new QVBoxLayout(this);
    m_pPicker = new QColorDialog(initial, this);
    // A QColorDialog is a window of its own even with a parent; this flag makes it a plain child
    // the layout can hold.
    m_pPicker->setWindowFlags(Qt::Widget);
    m_pPicker->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    layout->addWidget(m_pPicker);
    auto* buttons = new QDialogButtonBox(this);
    SetDlgCtrlID(buttons->addButton(QDialogButtonBox::Ok), IDOK);
    SetDlgCtrlID(buttons->addButton(QDialogButtonBox::Cancel), IDCANCEL);
    layout->addWidget(buttons);
}

void CColourDlg::SetCurrentColour(const QColor& colour)
{
    m_pPicker->setCurrentColor(colour);
}

void CColourDlg::OnOK()
{
    // The picker's colour reaches m_colour only here.
    m_colour = m_pPicker->currentColor();
    EndDialog(IDOK);
}
