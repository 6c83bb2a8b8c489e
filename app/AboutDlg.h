// The model chooser: at start-up the user picks the model by its label or number key;
// without the labels it is the "About" box.
#pragma once

#include "controls/ExTooltipDialog.h"

class CAboutDlg : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 100, IDC_CONTINUE = 1001, IDC_MODEL_FIRST = 1101 };
    // startup: the form with the model labels; otherwise the information form.
    CAboutDlg(bool startup, int presetModel, QWidget* parent = nullptr);

    // The model chosen (0 to 6).
    int m_nModel;

    // Any key ends the dialog: a number key picks its model, every other key Hodgkin-Huxley.
    void ChooseByKey(int key);
    void ChooseByNumber(int chooserNumber);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    bool m_bStartup;
};
