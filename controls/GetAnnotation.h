// The "Annotation" dialog: the text, font, colour and alignment of a note on a view.
#pragma once

#include "controls/ExTooltipDialog.h"

#include "platform/Types.h"

#include <QFont>

class QPlainTextEdit;

class CGetAnnotation : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 356, IDC_TEXT = 1140, IDC_LEFT = 1179, IDC_CENTRE = 1180, IDC_RIGHT = 1181, IDC_FONT = 1003 };
    explicit CGetAnnotation(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_bFontChanged = 0;
    QFont m_font;
    QString m_strText;
    COLORREF m_crText = RGB(0, 0, 0);
    int m_nAlign = 0; // 0 left, 1 centre, 2 right
    QPlainTextEdit* m_edit;

private:
    void OnFont();
    void ShowFontAndColour();
};
