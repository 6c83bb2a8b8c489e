// The Wilson-Cowan setup view's two option dialogs. "Configure Views" sets the layout's
// grid and unit size, the locks of notes and pictures, which optional controls the
// control panel and the results view show, and the results' default scales. "Puzzle"
// lets a teacher lock the circuit, hide the unit and weight windows and the trace setup,
// and lock the configuration. Both start from the model's values and write them back
// only on OK.
#pragma once

#include "views/FlagsDialog.h"

class CWilCowData;

class CWilCowConfig : public CFlagsDialog {
    Q_OBJECT
public:
    enum {
        IDD = 543,
        IDC_SHOW_GRID = 1720,
        IDC_SNAP_GRID = 1721,
        IDC_GRID_SPACING = 1722,
        IDC_UNIT_SIZE = 1723,
        IDC_LOCK_ANNOTATIONS = 1035,
        IDC_LOCK_IMAGES = 1037,
        IDC_PHASE_PLANE = 1724,
        IDC_MANUAL_STIM = 1725,
        IDC_STIM_TYPES = 1726,
        IDC_STIM_ADD_DEL = 1727,
        IDC_REFRESH = 1728,
        IDC_TIMEBASE_SLIDER = 1413,
        IDC_DEFAULT_SCALES = 2047,
    };
    CWilCowConfig(CWilCowData& data, QWidget* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    // The numbers go back with the boxes; "Set as default scales" keeps the present ones.
    void Commit() override;

private:
    CWilCowData& m_data; // the document's
    int m_nGridSpacing;
    int m_nUnitSize;
    double m_dRefresh;
};

class CWilCowPuzzle : public CFlagsDialog {
    Q_OBJECT
public:
    enum {
        IDD = 544,
        IDC_CHANGE_CIRCUIT = 1730,
        IDC_UNIT_PROPS = 1731,
        IDC_CX_WEIGHTS = 1732,
        IDC_EDIT_TRACES = 1733,
        IDC_LOCK_CONFIG = 1411,
        IDC_FULL_SPIN_EDIT = 1412,
    };
    CWilCowPuzzle(CWilCowData& data, QWidget* parent = nullptr);
};
