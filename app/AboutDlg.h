// The model chooser: at start-up the user picks the model by its label or number key;
// without the labels it is the "About" box.
#pragma once

#include "controls/ExTooltipDialog.h"

class CAboutDlg : public CExTooltipDialog {
    Q_OBJECT
public:
    enum {
        IDD = 100,
        IDC_TITLE = 1000,
        IDC_ANIMATE = 1002,
        IDC_VERSION = 1010,
        IDC_CREDIT = 1011,
        IDC_CONTINUE = 1012,
        IDC_WHAT_TO_DO = 1179,
        IDC_HIDDEN = 1740,
    };
    // startup: the form with the model labels; otherwise the information form.
    CAboutDlg(bool startup, int presetModel, QWidget* parent = nullptr);

    // The model chosen (0 to 6).
    int m_nModel;
    int m_bStartup;

    // The label of a chooser number (1 to 7).
    static int ModelButtonId(int chooserNumber);

    // Any key ends the dialog with result 0: a number key picks its model, every other
    // key Hodgkin-Huxley.
    void ChooseByKey(int key);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ChooseModel(int model);
    void OnWhatToDo();
};
