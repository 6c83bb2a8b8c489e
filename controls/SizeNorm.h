// The "Spherical Surface Scaling Helper": converts between absolute values and values per
// cm² of membrane for a spherical cell of diameter d (µm). Modeless; its owner keeps a
// pointer to it, which closing clears.
#pragma once

#include "controls/ExTooltipDialog.h"

// The check every edit of the helper applies: 1 with the value, or 0 with the message.
bool CheckCellValue(const QString& text, bool positive, double& value, QString& message);

class CSizeNorm : public CExTooltipDialog {
    Q_OBJECT
public:
    enum {
        IDD = 57939,
        IDC_DIAMETER = 1198,
        IDC_STIM_ABS = 1199,
        IDC_STIM_DENSITY = 1200,
        IDC_CAP_ABS = 1201,
        IDC_CAP_SPEC = 1202,
        IDC_COND_ABS = 1203,
        IDC_COND_SPEC = 1204,
        IDC_RESISTANCE = 1205,
        IDC_AREA_RESISTANCE = 1206,
        IDC_VOLUME_PL = 2064,
        IDC_AREA_UM2 = 2065,
        IDC_AREA_CM2 = 2066,
        IDC_VOLUME_UM3 = 2067,
        IDC_EXPLICIT = 1694,
        IDC_FROM_CAP = 1695,
        IDC_FROM_VOLUME = 1696,
        IDC_FROM_AREA = 1697,
    };
    enum Source { Explicit = 0, FromCapacitance = 1, FromVolume = 2, FromArea = 3 };

    // slot, when given, is the owner's pointer to this window, cleared on closing.
    explicit CSizeNorm(CSizeNorm** slot = nullptr, QWidget* parent = nullptr);

    // Opens the window modelessly.
    void Open();
    // Sets the diameter and recomputes every dependent value, and shows them all.
    void SetCellValues(double diameter);
    void SetSource(int source);
    // The user left the edit with the id.
    void OnEditLeft(int id);
    void OnCancel() override;

    double m_dArea = 1.0; // X: area in cm² x 1e6
    double m_dDiameter = 10;
    double m_dStimAbs = 0;
    double m_dStimDensity = 0;
    double m_dCapAbs = 0;
    double m_dCapSpec = 1.0;
    double m_dCondAbs = 0;
    double m_dCondSpec = 1.0;
    int m_nSource = Explicit;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void ShowAll();
    void UpdateWritable();
    double AreaCm2() const { return m_dArea * 1e-6; }
    double VolumePl() const;
    bool Read(int id, bool positive, double& value);

    CSizeNorm** m_ppSlot; // the owner's pointer, not owned
};
