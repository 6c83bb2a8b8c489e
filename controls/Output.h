// The "Results" window: text output with adjustable tab stops, copied to the clipboard
// whole or by selection.
#pragma once

#include "controls/FixMinSizeDlg.h"

class QPlainTextEdit;

class COutput : public CFixMinSizeDlg {
    Q_OBJECT
public:
    enum { IDD = 471, IDC_TEXT = 1176, IDC_COPY = 1003, IDC_WIDER = 1004, IDC_NARROWER = 1005 };
    explicit COutput(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    QString m_strText;
    QString m_strCaption;
    int m_bTruncated = 0; // the edit has no text limit here
    int m_nTabStop = 32;  // dialog units
    QPlainTextEdit* m_edit;

private:
    void OnCopy();
    void SetTabStop(int dlu);
};
