// The two connexion dialogs of the Wilson-Cowan circuit. "Inter-Unit Connection
// Properties" (modal) edits one connexion between two different units: its ends, their
// parts and its weight type, starting from the last weight type chosen in the program.
// "Connection Weights" (modeless) edits the table of 26 weights that the connexions and
// the units' inner connexions share; Cancel puts back what changed since it opened.
#pragma once

#include "controls/ExTooltipDialog.h"
#include "controls/NumericSpinProps.h"
#include "models/wilcow/WilCowUnit.h"

#include <array>
#include <functional>

class CWilCowCx;
class CWilCowData;
class CNeuronEditID;
class Ca2zEdit;
class CNumericEditWithSpin;

// The weight type the last confirmed connexion dialog chose; the next one starts there.
extern std::int32_t WilCowLastWeightType;

class CWilCowCxPropsDlg : public CExTooltipDialog {
    Q_OBJECT
public:
    enum {
        IDD = 541,
        IDC_SOURCE = 1410,
        IDC_TARGET = 1411,
        IDC_SOURCE_E = 1412,
        IDC_SOURCE_I = 1413,
        IDC_TARGET_E = 1420,
        IDC_TARGET_I = 1421,
        IDC_WEIGHT_TYPE = 1416,
        IDC_WEIGHT_VALUE = 1417,
        kSpinOffset = 1000,
    };
    // cx (not owned) is changed only by OK; data gives the weights and their permission.
    CWilCowCxPropsDlg(CWilCowCx& cx, const CWilCowData& data, QWidget* parent = nullptr);
    ~CWilCowCxPropsDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowWeightValue();

    CWilCowCx& m_cx;
    const CWilCowData& m_data;
    int m_nSource = 0;
    int m_nTarget = 0;
    int m_nSourcePart = 0; // the radio: 0 E, 1 I
    int m_nTargetPart = 0;
    int m_nWeightType = 0;
    CNeuronEditID* m_pSource = nullptr; // children of the dialog
    CNeuronEditID* m_pTarget = nullptr;
    Ca2zEdit* m_pWeightType = nullptr;
};

// What the weights window keeps to put back on Cancel.
struct WilCowWeightBackup {
    std::array<double, kWilCowWeightTypes> weights{};
    std::array<CNumericSpinProps, kWilCowWeightTypes> records{};
};
WilCowWeightBackup BackUpWeights(const CWilCowData& data);
// Puts back each weight and record that differs from the backup (doubles by 1e-7 or
// more); true when anything was put back.
bool RestoreWeights(CWilCowData& data, const WilCowWeightBackup& backup);

class CWilCowCxWtDlg : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 542, IDC_FIRST_WEIGHT = 1500, kSpinOffset = 100 };
    CWilCowCxWtDlg(CWilCowData& data, QWidget* parent = nullptr);
    ~CWilCowCxWtDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    CNumericEditWithSpin* Edit(int type) const { return m_edits[size_t(type)]; }

    // A weight changed (the owner refreshes what shows weights and runs on change); the
    // window closed (the owner forgets it and deletes it).
    std::function<void()> m_onChange;
    std::function<void()> m_onClose;

private:
    CWilCowData& m_data; // the document's
    WilCowWeightBackup m_backup;
    std::array<CNumericEditWithSpin*, kWilCowWeightTypes> m_edits{}; // children of the dialog
};
