// "Drug/Light Timed Application and Strength": modeless, it edits in the network the
// strength of each of the ten agents and when each, TTX and Cd are applied automatically.
// A copy taken at opening and on "Apply" is what "Revert" and "Cancel" put back. "OK" and
// "Cancel" tell the editor (DialogClosed), which forgets the window and deletes it later.
#pragma once

#include "controls/ExTooltipDialog.h"
#include "models/network/core/NetworkParams.h"

#include <cstdint>

class CNetworkData;
class CNetworkEditorHost;
class CNumericEditWithSpin;

class CNetworkDrugTimeStrength : public CExTooltipDialog {
    Q_OBJECT
public:
    // Rows 0-9 are the slots, then TTX and Cd.
    static constexpr int kSlots = NetworkParams::kDrugs;
    static constexpr int kTtxRow = kSlots;
    static constexpr int kCdRow = kSlots + 1;
    static constexpr int kRows = kSlots + 2;
    // The first control of each column; row r's is first + r.
    enum Control {
        IDD = 2490,
        IDC_NAME = 2500,
        IDC_AUTO = 2520,
        IDC_ON = 2540,
        IDC_ON_SPIN = 2560,
        IDC_DURATION = 2580,
        IDC_DURATION_SPIN = 2600,
        IDC_REPEAT = 2620,
        IDC_GAP = 2640,
        IDC_GAP_SPIN = 2660,
        IDC_STRENGTH = 2680,
        IDC_STRENGTH_SPIN = 2700,
        IDC_EFFECT = 2720,
        IDC_APPLY = 2740,
        IDC_REVERT = 2741,
    };

    explicit CNetworkDrugTimeStrength(CNetworkEditorHost& host, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Each slot's name, effect, strength limit and tooltip from its kind, and the times in
    // the network's time unit (also after the drugs were defined anew).
    void RefreshEffects();
    void OnApply();
    void OnRevert();

private:
    // The timing fields of a row's agent.
    struct Timing {
        std::int32_t& timed;
        std::int32_t& repeat;
        double& on;
        double& duration;
        double& gap;
        CNumericSpinProps& onProps;
        CNumericSpinProps& durationProps;
        CNumericSpinProps& gapProps;
    };
    struct Saved {
        std::int32_t timed = 0, repeat = 0;
        double on = 0, duration = 0, gap = 0, strength = 0;
        bool operator==(const Saved&) const = default;
    };

    Timing TimingOf(int row) const;
    // A row's values as the snapshot keeps them.
    Saved Current(int row) const;
    void Build();
    void AddTooltips();
    void BindEdits();
    void EnableRows();
    void OnSwitch(bool captions);

    CNetworkEditorHost& m_host; // the editor that opened the window; not owned
    CNetworkData& m_network;    // the document's; not owned
    CNumericEditWithSpin* m_pOn[kRows] = {};
    CNumericEditWithSpin* m_pDuration[kRows] = {};
    CNumericEditWithSpin* m_pGap[kRows] = {};
    CNumericEditWithSpin* m_pStrength[kSlots] = {};
    Saved m_saved[kRows];
};
