// "Configure View": what the network's layout draws (grid, neuron radius, IDs,
// descriptions, stimulus boxes), which optional controls the experimental control pane
// and the results view show, the locks of notes and pictures, the elapsed-time refresh,
// the gain modulator of the connexion dialog, and, through "Specific cx", which synapse
// types' connexions are drawn. It works on copies; only OK writes them back.
#pragma once

#include "views/FlagsDialog.h"

#include <cstdint>

class CNetworkData;

class CNetworkConfigSetup : public CFlagsDialog {
    Q_OBJECT
public:
    enum {
        IDD = 58202,
        IDC_DRUGS = 1740,
        IDC_STIM_TYPES,
        IDC_STIM_ADD_DEL,
        IDC_SHOW_GRID,
        IDC_SNAP_GRID,
        IDC_GRID_SPACING,
        IDC_NEURON_RADIUS,
        IDC_DISPLAY_MODE,
        IDC_TRIGGER_MODE,
        IDC_MANUAL_STIM,
        IDC_SPIKE_FREQ,
        IDC_REFRESH,
        IDC_SHOW_GAIN,
        IDC_SPECIFIC_CX,
        IDC_SHOW_ID,
        IDC_SHOW_DESCRIPTION,
        IDC_SHOW_STIM_BOX,
        IDC_RESPONSIVENESS,
        IDC_SHOW_LIGHT,
        IDC_LOCK_ANNOTATIONS = 1035,
        IDC_LOCK_IMAGES = 1037,
        IDC_TIMEBASE_SLIDER = 1413,
        IDC_DEFAULT_SCALES = 2047,
    };
    static constexpr int kMinRadius = 2;
    static constexpr int kMaxRadius = 200;
    static constexpr int kMinResponsiveness = 1;
    static constexpr int kMaxResponsiveness = 10000;

    CNetworkConfigSetup(CNetworkData& data, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The tables and numbers go back with the boxes; "Set as default scales" keeps the
    // present scales.
    void Commit() override;

    // The dialog's copies of the show-by-type tables (spiking, non-spiking, electrical).
    std::int32_t m_bShowTypes[3][26];

private:
    // "Specific cx": the show-by-type tables edited in their own dialog.
    void OnSpecificCx();

    CNetworkData& m_data; // the document's
    int m_nGridSpacing;
    int m_nRadius;
    double m_dRefresh;
    int m_nResponsiveness;
};
