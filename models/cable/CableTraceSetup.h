// The two dialogs of the cable results view's "Traces" button: in the voltage-time
// display the trace colours, the relative heights of the electrode and stimulus axes,
// whether the stimulus axis shows and whether the electrodes share one axis; in the
// distance display the colour of the distance trace. The first is locked while results
// are on screen, until "Clear now" clears them.
#pragma once

#include "controls/ExTooltipDialog.h"
#include "platform/Types.h"

class CCableData;
class CCableResults;
class CClrButton;
class CLabel;

class CCableTraceSetup : public CExTooltipDialog {
    Q_OBJECT
public:
    enum {
        IDD = 481,
        IDC_COLOUR_E1 = 1014, // to 1018 for electrode 5
        IDC_SINGLE_AXIS = 1019,
        IDC_SEPARATE_AXES = 1020,
        IDC_STIM_COLOUR = 1223,
        IDC_WARNING = 1427,
        IDC_CLEAR_NOW = 1454,
        IDC_SHOW_STIM_AXIS = 1460,
        IDC_ELECTRODE_SIZE = 1478,
        IDC_STIM_SIZE = 1479,
    };
    static constexpr int kColours = 6;

    explicit CCableTraceSetup(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The fields from the data, and back after OK.
    void ReadFrom(const CCableData& data);
    void WriteTo(CCableData& data) const;

    int m_nElectrodeAxisSize = 1;
    int m_nStimAxisSize = 1;
    int m_bShowStimAxis = 1;
    int m_nAxisChoice = 0; // 0 single axis, 1 separate axes
    COLORREF m_colours[kColours] = {};
    CCableResults* m_pResultsView = nullptr; // not owned; cleared through "Clear now"
    int m_bEditable = 1;

private:
    void Build();
    void PickColour(int index);
    void OnClearNow();
    void EnableEditing(bool enable);

    CClrButton* m_pColourButtons[kColours];
    CLabel* m_pWarning;
};

class CCableVoltVsDistTrace : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 329, IDC_COLOUR = 1223 };

    explicit CCableVoltVsDistTrace(QWidget* parent = nullptr);
    bool OnInitDialog() override;

    COLORREF m_colour = 0;

private:
    CClrButton* m_pColourButton;
};
