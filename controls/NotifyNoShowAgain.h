// Optional warnings and questions with a "Do not show again this session" box. A notice
// suppressed by its key stays suppressed until the program ends.
#pragma once

#include "controls/ExTooltipDialog.h"

class QCheckBox;
class QLabel;
class QPushButton;

class CNotifyNoShowAgain : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 467, IDC_TEXT = 1437, IDC_NOSHOWAGAIN = 1438 };

    CNotifyNoShowAgain(const QString& text, int hideSecondButton, const QString& caption, int yesNoMode,
                       QWidget* parent = nullptr);

    void ShowUnlessSuppressed(const QString& key);
    // The default answer when suppressed; otherwise 1 for OK / "Yes", 0 for the other button.
    int AskUnlessSuppressed(const QString& key, int defaultAnswer);

    static bool IsSuppressed(const QString& key);
    // Forgets every suppressed key (program exit; tests).
    static void ClearSuppressed();

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    bool m_bYesNo;
    int m_bDoNotShowAgain = 0;
    QString m_strText;
    QString m_strCaption;
    int m_bHideSecondButton;

private:
    void OnCheckClicked();
    int RunAndRemember(const QString& key);
};
