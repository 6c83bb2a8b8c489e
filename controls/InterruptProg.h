// A modeless progress window with Cancel for long operations that pump messages.
#pragma once

#include "platform/Dialog.h"

#include <QPointer>

class QProgressBar;

class CInterruptProg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 57945, IDC_PROGRESS = 2137, IDC_TEXT = 2138 };
    // Disables toDisable (none = the main window) while it is shown.
    explicit CInterruptProg(QWidget* toDisable = nullptr);
    ~CInterruptProg() override;

    void Start();
    void SetProgress(int percent);
    void OnCancel() override;

    int m_bCancelled = 0;

private:
    QPointer<QWidget> m_disabled;
    QProgressBar* m_bar;
};
