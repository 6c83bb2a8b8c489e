// The eight small pages of the channel editor that show or edit the kinetic parameters of
// one gate, one page for each kinetic form. They live inside the editor's "Equations"
// group and reach the edited gate through the editor; they keep nothing of their own
// besides their controls.
#pragma once

#include "controls/ExTooltipDialog.h"
#include "views/ParamEdits.h"

#include <QString>

class CChanGate;
class CVoltDepChanProps;
class QLineEdit;

class CGateFormDlg : public CExTooltipDialog {
    Q_OBJECT
public:
    CGateFormDlg(int templateId, CVoltDepChanProps* parent);

    // The gate this page edits: the editor's selected gate (null when it has none).
    CChanGate* Gate() const;
    // Binds the controls to the editor's selected gate and shows its values.
    virtual void BindToGate() {}
    // Enables the editors, or disables them (read-only for equations) while locked.
    virtual void EnableControls(bool /*locked*/) {}

protected:
    CVoltDepChanProps* m_pParent; // the editor, which owns this page
};

// Forms 0 to 2: the fixed Hodgkin-Huxley constants, shown only.
class CHHGateDlg : public CGateFormDlg {
    Q_OBJECT
public:
    CHHGateDlg(int templateId, int form, CVoltDepChanProps* parent);
};

class cHH_m : public CHHGateDlg {
    Q_OBJECT
public:
    enum { IDD = 415 };
    explicit cHH_m(CVoltDepChanProps* parent) : CHHGateDlg(IDD, 0, parent) {}
};

class cHH_h : public CHHGateDlg {
    Q_OBJECT
public:
    enum { IDD = 497 };
    explicit cHH_h(CVoltDepChanProps* parent) : CHHGateDlg(IDD, 1, parent) {}
};

class cHH_n : public CHHGateDlg {
    Q_OBJECT
public:
    enum { IDD = 419 };
    explicit cHH_n(CVoltDepChanProps* parent) : CHHGateDlg(IDD, 2, parent) {}
};

// Forms 3 to 5: numbers of the gate, each a numeric edit bound to the gate's field and
// its spin record.
class CGateNumbersDlg : public CGateFormDlg {
    Q_OBJECT
public:
    CGateNumbersDlg(int templateId, int form, CVoltDepChanProps* parent);
    ~CGateNumbersDlg() override;

    void BindToGate() override;
    void EnableControls(bool locked) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;

private:
    int m_nForm;
    CParamEdits m_edits;
};

class cInfTau : public CGateNumbersDlg {
    Q_OBJECT
public:
    enum { IDD = 493 };
    enum { IDC_VMID = 1101, IDC_SMID = 1102, IDC_TAUMAX = 1103 };
    explicit cInfTau(CVoltDepChanProps* parent) : CGateNumbersDlg(IDD, 3, parent) {}
};

class cAlphaBeta : public CGateNumbersDlg {
    Q_OBJECT
public:
    enum { IDD = 433 };
    // Alpha A, B, C, type; beta A, B, C, type.
    enum { IDC_ALPHA_A = 1111, IDC_ALPHA_TYPE = 1114, IDC_BETA_A = 1115, IDC_BETA_TYPE = 1118 };
    explicit cAlphaBeta(CVoltDepChanProps* parent) : CGateNumbersDlg(IDD, 4, parent) {}
};

class cAlphaBetaGen : public CGateNumbersDlg {
    Q_OBJECT
public:
    enum { IDD = 519 };
    // Alpha A to F, then beta A to F.
    enum { IDC_ALPHA_A = 1121, IDC_BETA_A = 1127 };
    explicit cAlphaBetaGen(CVoltDepChanProps* parent) : CGateNumbersDlg(IDD, 5, parent) {}
};

// Forms 6 and 7: two user equations, each tested before it is stored.
class CGateEquationsDlg : public CGateFormDlg {
    Q_OBJECT
public:
    enum { IDC_FIRST = 1141, IDC_SECOND = 1142 };
    CGateEquationsDlg(int templateId, int form, CVoltDepChanProps* parent);

    void BindToGate() override;
    void EnableControls(bool locked) override;
    // An edit was left: a changed text is tested, then stored and compiled, or put back.
    void ApplyEquation(int id);

private:
    QString& GateText(int id) const;

    int m_nForm;
};

class cUserInfTau : public CGateEquationsDlg {
    Q_OBJECT
public:
    enum { IDD = 498 };
    explicit cUserInfTau(CVoltDepChanProps* parent) : CGateEquationsDlg(IDD, 6, parent) {}
};

class cUserAlphaBeta : public CGateEquationsDlg {
    Q_OBJECT
public:
    enum { IDD = 499 };
    explicit cUserAlphaBeta(CVoltDepChanProps* parent) : CGateEquationsDlg(IDD, 7, parent) {}
};
