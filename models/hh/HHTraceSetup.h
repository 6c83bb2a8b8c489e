// The Hodgkin-Huxley results view's "Trace and Axis Setup": which of the ten axes show
// and how tall each is, which of the 23 traces are drawn and in what colour, and which
// axes get a grey zero line. Axes and traces are locked while results are on screen,
// until "Clear now" clears them; traces the puzzle hides stay locked.
#pragma once

#include "controls/ExTooltipDialog.h"
#include "models/hh/HHData.h"
#include "platform/Types.h"

class CClrButton;
class CHHResults;
class CLabel;

class CTraceSetupHH : public CExTooltipDialog {
    Q_OBJECT
public:
    enum {
        IDD = 377,
        IDC_AXIS_SHOWN = 1200, // to 1209, one per axis
        IDC_AXIS_SIZE = 1210,  // to 1219
        IDC_COLOUR = 1220,     // to 1242, one per trace
        IDC_WARNING = 1427,
        IDC_CLEAR_NOW = 1454,
    };
    static constexpr int kAxes = CHHData::kHHAxes;
    static constexpr int kTraces = CHHData::kTraces;
    // The zero-line boxes: the current, voltage and stimulus axes (the scope data's three
    // display flags, in that order), then the Na and K patch-current axes.
    static constexpr int kZeroLines = 5;
    static constexpr int kZeroLineAxis[kZeroLines] = {2, 0, 1, 7, 8};
    static constexpr int kZeroLineId[kZeroLines] = {1151, 1150, 1153, 1154, 1158};
    static constexpr int kAxisSizeMin = 1;
    static constexpr int kAxisSizeMax = 9;

    // The check box of a trace.
    static int TraceCheckId(int trace);

    CTraceSetupHH(CHHData* data, CHHResults* owner, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // The fields from the data (the present clamp mode's choices), and back after OK.
    void ReadFrom(const CHHData& data);
    void WriteTo(CHHData& data) const;

    void UpdateEnables();

    CHHData* m_pData;     // not owned
    CHHResults* m_pOwner; // not owned; cleared through "Clear now"
    int m_bEditEnabled = 1;
    int m_bAxisShown[kAxes] = {};
    int m_nAxisSize[kAxes] = {};
    COLORREF m_colours[kTraces] = {};
    int m_bTraceShown[kTraces] = {};
    int m_bZeroLine[kZeroLines] = {};

private:
    void Build();
    void RegisterTooltips();
    bool VoltageClamp() const;
    void OnAxisClicked();
    void OnColourClicked(int trace);
    void OnClearNow();
    // Whether the shown axes leave one that can be displayed.
    bool AnyAxisDisplayable() const;

    CClrButton* m_pColourButtons[kTraces] = {};
    CLabel* m_pWarning = nullptr;
};
