// The Wilson-Cowan results view's "Trace and Axis Setup": per axis, whether it is shown,
// its relative height, its label, and the units whose E and I activities, or else whose
// E and I stimuli, it draws (ID lists such as "1-5 7"). Everything is locked while
// results are on screen, until "Clear now" clears them.
#pragma once

#include "controls/ExTooltipDialog.h"

#include <QString>

class CLabel;
class CWilCowResults;

class CWilCowTraceSetup : public CExTooltipDialog {
    Q_OBJECT
public:
    static constexpr int kAxes = 16;
    enum {
        IDD = 545,
        IDC_SHOW = 1200,       // to 1215, one per axis
        IDC_SIZE = 1220,       // to 1235
        IDC_LABEL = 1240,      // to 1255
        IDC_E_ACTIVITY = 1260, // to 1275
        IDC_I_ACTIVITY = 1280, // to 1295
        IDC_E_STIMULUS = 1300, // to 1315
        IDC_I_STIMULUS = 1320, // to 1335
        IDC_WARNING = 1427,
        IDC_CLEAR_NOW = 1454,
    };

    explicit CWilCowTraceSetup(CWilCowResults* owner, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void EnableRows();

    struct Row {
        int show = 0;
        int size = 1;
        QString label;
        QString eActivity, iActivity, eStimulus, iStimulus;
    };
    Row m_rows[kAxes];
    int m_bEditable = 1;
    CWilCowResults* m_pOwner; // not owned; cleared through "Clear now"

private:
    void Build();
    void OnClearNow();
    CLabel* m_pWarning = nullptr;
};
