// The colour dialog of the notes, run through the dialog seam like every other dialog.
#pragma once

#include "platform/Dialog.h"

#include <QColor>

class QColorDialog;

class CColourDlg : public CDialog {
    Q_OBJECT
public:
    explicit CColourDlg(const QColor& initial, QWidget* parent = nullptr);
    QColor m_colour;
    // Sets the colour shown, as the user picking it would.
    void SetCurrentColour(const QColor& colour);

    void OnOK() override;

private:
    QColorDialog* m_pPicker;
};
