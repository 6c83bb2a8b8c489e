// The advanced HH model's "Configure" (which options the setup and results views show)
// and "Puzzle" (which parameters a student may see and edit), built from the model's
// flag rows.
#pragma once

#include "views/FlagsDialog.h"

class CAdvHHData;

class CAdvHHConfig : public CFlagsDialog {
    Q_OBJECT
public:
    enum {
        IDD = 57891,
        IDC_CLAMP_CHOICE = 1179,
        IDC_BOTH_MODES = 1609, // "Selected only" follows
        IDC_CHANNELS_FULL = 1600,
        IDC_SYNAPSES = 1410,
        IDC_DRUGS = 1108,
        IDC_CA_OUT = 1552,
        IDC_PASSIVE = 1399,
        IDC_CALCIUM = 1400,
        IDC_SODIUM = 1401,
        IDC_SIZE = 1402,
        IDC_TRACES = 1008,
        IDC_MANUAL_STIM = 1011,
        IDC_USER_EQUATION = 1413,
        IDC_LOCK_ANNOTATIONS = 1411,
        IDC_LOCK_IMAGES = 1412,
        IDC_ELAPSED = 1957,
        IDC_TIMEBASE_SLIDER = 1414,
        IDC_DEFAULT_SCALES = 2047,
    };
    CAdvHHConfig(CAdvHHData& data, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Also the elapsed-time interval, and "Set as default scales".
    void Commit() override;

    double m_dElapsed = 250;

private:
    void OnClampChoice();
    void EnableClampRadios();

    CAdvHHData& m_data; // the document's; not owned
};

class CAdvHHPuzzle : public CFlagsDialog {
    Q_OBJECT
public:
    enum {
        IDD = 57905,
        IDC_CHANNEL_PROPS = 1212,
        IDC_DIRECT_BLOCK = 1213,
        IDC_ADD_DELETE = 1419,
        IDC_PASSIVE = 1179,
        IDC_DERIVED = 1180,
        IDC_DIAMETER = 1402,
        IDC_CALCIUM = 1618,
        IDC_SODIUM = 1621,
        IDC_DRUGS = 1399,
        IDC_CA_OUT = 1400,
        IDC_SYNAPSE_PROPS = 1410,
        IDC_LOCK_CONFIG = 1411,
        IDC_FULL_SPIN_EDIT = 1412,
        IDC_TRACES = 1965,
    };
    CAdvHHPuzzle(CAdvHHData& data, QWidget* parent = nullptr);

    // Stores, then advises on a block that the channel editor could undo.
    void Commit() override;
};
