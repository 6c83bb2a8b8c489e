// "Show/Hide Synapse Types": letter by letter, which synapse types' connexions the layout
// draws, one column of check boxes per kind (spiking, non-spiking, electrical). The
// caller fills the tables and takes them back on OK.
#pragma once

#include "controls/ExTooltipDialog.h"

#include <cstdint>

class CNetworkHideSyn : public CExTooltipDialog {
    Q_OBJECT
public:
    static constexpr int kKinds = 3;
    static constexpr int kLetters = 26;
    enum {
        IDD = 58200,
        IDC_HIDE_ALL = 1800,
        IDC_SHOW_ALL,
        // The columns' Hide and Show buttons, two per kind.
        IDC_HIDE_KIND = 1810,
        // The check boxes: IDC_FIRST_BOX + kind * kLetters + letter.
        IDC_FIRST_BOX = 1900,
    };
    static constexpr int BoxId(int kind, int letter) { return IDC_FIRST_BOX + kind * kLetters + letter; }
    static constexpr int HideId(int kind) { return IDC_HIDE_KIND + 2 * kind; }
    static constexpr int ShowId(int kind) { return IDC_HIDE_KIND + 2 * kind + 1; }

    explicit CNetworkHideSyn(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // 1: the connexions of that kind and letter are shown.
    std::int32_t m_bShow[kKinds][kLetters] = {};

private:
    // Sets a kind's column (all kinds when kind < 0) and shows it.
    void SetAll(int kind, std::int32_t shown);
};
