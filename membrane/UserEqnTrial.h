// The "User Equation Calculator": a modeless window in which a user tries an equation
// with six test variables and sees its value.
#pragma once

#include "controls/ExTooltipDialog.h"
#include "controls/NumericSpinProps.h"

#include <muParser.h>

class CUserEqnTrial : public CExTooltipDialog {
    Q_OBJECT
public:
    enum {
        IDD = 57943,
        IDC_EQUATION = 2135,
        IDC_RESULT = 2134,
        IDC_V = 2129,
        IDC_T = 2130,
        IDC_G = 2131,
        IDC_M = 2132,
        IDC_NA = 2133,
        IDC_CA = 2136,
        IDC_DECIMALS = 2137,
        IDC_V_SPIN = 1109,
        IDC_T_SPIN = 1110,
        IDC_G_SPIN = 1111,
        IDC_M_SPIN = 1112,
        IDC_NA_SPIN = 1113,
        IDC_CA_SPIN = 1114,
        IDC_DECIMALS_SPIN = 1108,
        IDC_CALCULATE = 1003,
    };
    // The six variables, in the order of their edits.
    enum Variable { kV, kT, kG, kM, kNa, kCa, kVariableCount };

    explicit CUserEqnTrial(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The equation edit was left.
    void OnEquationLeft();
    // Evaluates and shows the value with the chosen number of decimals.
    void Calculate();

    QString m_strEquation = QStringLiteral("0");
    double m_dVars[kVariableCount] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    CNumericSpinProps m_varProps[kVariableCount];
    double m_dRemembered[kVariableCount] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    int m_nDecimals = 3;
    CNumericSpinPropsInt m_decimalsProps;
    mu::Parser m_parser;

protected:
    bool PreTranslateMessage(QObject* watched, QEvent* event) override;

private:
    void Build();
    void ShowResult();
    void OnValueChanged(int id);
};

// Creates the calculator for the frame's command, ready to be shown.
QWidget* CreateUserEqnTrial(QWidget* parent);
