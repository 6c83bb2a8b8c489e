// The advanced HH results view's "Trace and Axis Setup": for the clamp mode in force,
// which of the seven axes show and how tall, which fixed traces record, which channels and
// synapse types show their current or conductance (typed as lists), and which gates show
// their open probability; with the zero lines and the fixed traces' colours. Locked while
// results are on screen, until "Clear now" clears them; the colours stay free.
#pragma once

#include "controls/ExTooltipDialog.h"
#include "platform/Types.h"

#include <QString>
#include <vector>

class CAdvHHData;
class CAdvHHResults;
class CClrButton;
class CLabel;

// A list of channel numbers (1 to channels) and synapse letters (A to E) in blanks or
// commas, as 0-based channels and synapse types, sorted, without repeats.
struct AdvHHTraceList {
    std::vector<int> channels;
    std::vector<int> synapses;
};
// False, with the message to show, for a channel out of range or a token that is no
// synapse letter. conductanceList picks the conductance list's wording.
bool ParseAdvHHTraceList(const QString& text, int channels, bool conductanceList, AdvHHTraceList& out, QString& error);
// The gate list ("2 1ab"): for each channel (0-based), its listed gates ascending. False,
// with the message to show, for an illegal character, an item without a channel, a channel
// out of range or a gate the channel does not have.
bool ParseAdvHHGateList(const QString& text, const std::vector<int>& gateCounts,
                        std::vector<std::vector<std::int32_t>>& out, QString& error);

class CAdvHHTraces : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 57902 };
    enum Control {
        IDC_AXIS = 1200,      // to 1206, in axis order
        IDC_AXIS_SIZE = 1210, // to 1216
        IDC_ZERO_VOLTAGE = 1150,
        IDC_ZERO_CURRENT = 1151,
        IDC_ZERO_STIM = 1153,
        IDC_CURRENT_LIST = 1615,
        IDC_CONDUCTANCE_LIST = 1017,
        IDC_GATE_LIST = 1018,
        IDC_WARNING = 1427,
        IDC_CLEAR_NOW = 1454,
    };
    static constexpr int kAxes = 7;
    static constexpr int kTraces = 11;
    // The zero lines in the order of the scope's display flags: current, voltage, stimulus.
    static constexpr int kZeroLineId[3] = {IDC_ZERO_CURRENT, IDC_ZERO_VOLTAGE, IDC_ZERO_STIM};
    // The check box and the colour button of each fixed trace.
    static int TraceCheckId(int trace);
    static int ColourId(int trace);

    CAdvHHTraces(CAdvHHData& data, CAdvHHResults* owner, bool editable, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    void EnableControls();

    int m_bAxis[kAxes] = {};
    int m_nAxisSize[kAxes] = {};
    int m_bTrace[kTraces] = {};
    int m_bZero[3] = {};
    QString m_strCurrent;
    QString m_strConductance;
    QString m_strGates;
    COLORREF m_colours[kTraces] = {};

private:
    void Build();
    void AddTooltips();
    void ReadData();
    QString GateListText() const;
    void OnAxisCheck();
    void OnClearNow();
    bool ParseLists(AdvHHTraceList& current, AdvHHTraceList& conductance);
    void Store(const AdvHHTraceList& current, const AdvHHTraceList& conductance);
    bool ParseGateList();

    CAdvHHData& m_data;      // the document's; not owned
    CAdvHHResults* m_pOwner; // not owned; clears its results for "Clear now"
    bool m_bEditable;
    CClrButton* m_pColour[kTraces] = {};
    CLabel* m_pWarning = nullptr;
};
