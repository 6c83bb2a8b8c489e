// "Randomize Connexion Strength": how far the strengths of the connexions of chosen
// synapse types vary at random about their nominal value, all in percent of it. Modal;
// SpecifyNetworkRandomStrength fills it from the network and, on OK, gives the settings
// back, every connexion drawing a new strength factor.
#pragma once

#include "controls/ExTooltipDialog.h"

class CNetworkData;
struct RandomStrengthPercent;

class CRandomPartialBlock : public CExTooltipDialog {
    Q_OBJECT
public:
    enum Control {
        IDD = 58171,
        IDC_UPPER = 3110,
        IDC_LOWER = 3111,
        IDC_SD = 3112,
        IDC_UPPER_LABEL = 3113,
        IDC_LOWER_LABEL = 3114,
        IDC_SD_LABEL = 3115,
        IDC_UNIFORM = 3116, // the three distributions, in order
        IDC_LOG = 3117,
        IDC_NORMAL = 3118,
        IDC_SPIKING = 3119,
        IDC_NONSPIKING = 3120,
        IDC_ELECTRICAL = 3121,
    };
    static constexpr double kMaxSD = 50;
    static constexpr double kMaxPercent = 1000;

    explicit CRandomPartialBlock(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    double m_dUpper = 75;
    double m_dLower = 25;
    double m_dSD = 1;
    int m_nMode = 0; // 0 uniform, 1 logarithmic, 2 normal
    QString m_strSpiking;
    QString m_strNonSpiking;
    QString m_strElectrical;

private:
    // The range edits for the two range distributions, the S.D. edit for the normal one.
    void EnableForMode();
};

// Runs the dialog on the network's settings; true when they were taken back (OK).
bool SpecifyNetworkRandomStrength(CNetworkData& network, QWidget* parent);
