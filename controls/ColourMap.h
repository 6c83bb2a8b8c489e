// The "Colour Mapping" dialog: the activity colour scale of the diagrams, in the heat
// scale or in shades of one base colour, with the values it spans.
#pragma once

#include "controls/ExTooltipDialog.h"

#include "platform/Types.h"

class CClrButton;
class QLabel;
class QLineEdit;
class QRadioButton;

class CColourMap : public CExTooltipDialog {
    Q_OBJECT
public:
    enum {
        IDD = 420,
        IDC_COND_TOP = 1019,
        IDC_VOLT_TOP = 1017,
        IDC_COND_BOTTOM = 1018,
        IDC_VOLT_BOTTOM = 1250,
        IDC_POLYCHROME = 1695,
        IDC_MONOCHROME = 1696,
        IDC_COLOUR = 1697,
        IDC_MV_CAPTION = 1541,
        IDC_COND_CAPTION = 1699,
        IDC_STRIP = 1251,
    };
    explicit CColourMap(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The strip's colour of bar i counted from the bottom, and the number of bars.
    COLORREF StripColour(int i) const;
    int StripBars() const;

    double m_dCondTop = 1.0;
    double m_dVoltTop = 50.0;
    double m_dCondBottom = 0.0;
    double m_dVoltBottom = -80.0;
    COLORREF m_crBase = RGB(255, 128, 0);
    int m_nColourMode = 0; // 0 polychrome, 1 monochrome
    int m_nShowConductance = 1;
    QString m_strCaption;

private:
    void OnColour();
    void OnMode();
    void Build();

    CClrButton* m_colourButton = nullptr;
    QWidget* m_strip = nullptr;
};
