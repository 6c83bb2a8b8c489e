// The modeless editor of a neuron's voltage-dependent channels: one channel at a time
// with its gates, each gate's kinetic form on a page of its own, the reversal potentials
// and, below the divider, a graph of the gates' kinetics against membrane potential.
// Every control edits the live channel; on its own (not in a network) a copy of the
// channel kept at the last Apply or channel switch makes Apply, Revert and Cancel work.
// The editor knows only the neuron: its owner hears of changes through the callbacks.
#pragma once

#include "controls/ShrinkingDlg.h"
#include "graphs/GraphReadout.h"
#include "membrane/VoltDepChan.h"
#include "platform/Types.h"
#include "views/ParamEdits.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class CBaseNeuron;
class CChanGate;
class CClrButton;
class CColorListBox;
class CEditID;
class CGateFormDlg;
class CLabel;
class CXYGraph;
class QHBoxLayout;
class QMenu;
class QStackedLayout;

class CVoltDepChanProps : public CShrinkingDlg {
    Q_OBJECT
public:
    enum { IDD = 390 };
    enum Control {
        IDC_APPLY = 1003,
        IDC_REVERT = 1454,
        IDC_ID = 1520,
        IDC_DESCRIPTION = 1522,
        IDC_SHORT_NAME = 1523,
        IDC_EQUILIBRIUM = 1524,
        IDC_MAX_COND = 1525,
        IDC_ABS_COND = 1526,
        IDC_FRACTION_CA = 1527,
        IDC_FRACTION_NA = 1528,
        IDC_EFFECTIVE = 1529,
        IDC_COLOUR = 1530,
        IDC_BLOCK = 1531,
        IDC_REQUIRES_ACTIVATION = 1532,
        IDC_USE_GHK = 1533,
        IDC_PERMEABILITY = 1534,
        IDC_VALENCY = 1535,
        IDC_INNER = 1536,
        IDC_OUTER = 1537,
        IDC_PERMEABILITY_LABEL = 1538,
        IDC_VALENCY_LABEL = 1539,
        IDC_INNER_LABEL = 1540,
        IDC_OUTER_LABEL = 1541,
        IDC_MAX_COND_LABEL = 1542,
        IDC_EQUILIBRIUM_LABEL = 1543,
        IDC_GATE_LIST = 1544,
        IDC_GATE_DESCRIPTION = 1545,
        IDC_LOCK = 1546,
        IDC_EXPONENT = 1547,
        IDC_ADD_GATE = 1548,
        IDC_DELETE_GATE = 1549,
        IDC_FORM_FIRST = 1550, // the eight form radios, in form order
        IDC_OK_FIRST = 1558,   // the "OK" boxes of forms 3 to 7
        IDC_EQUATIONS = 1563,
        IDC_PROBABILITY = 1564, // the four display radios
        IDC_AUTOSCALE_Y = 1568,
        IDC_COPY = 1569,
        IDC_READ_X = 1570,
        IDC_READ_Y = 1571,
        IDC_LEGEND_FIRST = 1572,
    };
    enum Display { DISPLAY_PROBABILITY, DISPLAY_TAU, DISPLAY_ALPHA, DISPLAY_BETA };
    static constexpr int kMaxGates = 5;
    static constexpr int kPoints = 100;

    // The owner's side: each may be left empty.
    struct Owner {
        std::function<void()> refreshList;       // refill the channel list, keeping its row
        std::function<void(int)> selectRow;      // select a channel's row (and its block box)
        std::function<void()> runOnChange;       // the re-run rule after a change
        std::function<void()> gatesChanged;      // a channel's gates were deleted
        std::function<bool()> canChangeChannels; // false while a run is going on or paused
        std::function<void()> close;             // OK, Close or Cancel: the owner deletes it
    };

    // neuron is edited in place and must outlive the dialog. A network's editor has no
    // backup: Close only, and the activation box.
    CVoltDepChanProps(CBaseNeuron& neuron, bool networkMode, Owner owner, QWidget* parent = nullptr);
    ~CVoltDepChanProps() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    int OnExpandChanged() override;

    CVoltDepChan* GetChannel(int index) const;
    CChanGate* SelectedGate() const;
    int GetChannelIndex() const { return m_nChannel; }
    int GetGateIndex() const { return m_nGate; }
    bool IsNetworkMode() const { return m_bNetwork; }

    void SelectChannel(int index);
    void ShowConductance();
    void ShowIonEquilibrium();
    void ShowEffectiveReversal();
    // The controls follow the channel again (after the owner changed it).
    void RefreshFromChannel();
    // The kinetic controls follow the lock, the form, GHK and the run state.
    void EnableControls();
    void ApplyLock();
    void DrawKineticsGraph();
    QString GraphDataAsText() const;
    // A gate page changed a parameter: redraw and re-run.
    void OnKineticsChanged();
    void NotifyModelChanged();

    // The handlers, as the controls call them.
    void OnFormRadio(int form);
    void OnGateSelected();
    void OnAddGate();
    void OnDeleteGate();
    void OnGateDescriptionLeft();
    void OnDescriptionLeft();
    void OnShortNameLeft();
    void OnLock();
    void OnBlock();
    void OnRequiresActivation();
    void OnColour();
    void OnUseGhk();
    void OnApply();
    void OnRevert();

    CXYGraph* Graph() const { return m_pGraph; }
    CGateFormDlg* Page(int form) const { return m_pages[size_t(form)]; }
    int LegendCount() const { return int(m_legend.size()); }
    CLabel* Legend(int i) const { return m_legend[size_t(i)]; }
    // A gate's colour on the graph and in the legend.
    static COLORREF GateColour(int gate);

    std::int32_t m_nDisplay = DISPLAY_PROBABILITY;
    std::int32_t m_bAutoscaleY = 1;
    std::int32_t m_bRequiresActivation = 0;
    double m_x[kPoints] = {};
    std::vector<std::vector<double>> m_y; // one curve per gate

private:
    void BuildForm();
    QWidget* BuildGraphPart();
    void ConnectControls();
    void AddTooltips();
    void FillGateList();
    void BindGateEditors();
    void BindChannelEdits();
    void ShowKineticsPage();
    void ShowGhkValues();
    void FreeGraphCurves();
    void RestoreFromBackup();
    bool ChannelSetChangeable() const;
    void OnNumericChanged(int id);
    void CheckFractions(int id);
    bool CheckValency();
    void SetEditLocked(int id, bool locked);
    void EnableEdit(int id, bool enabled);
    void OnCopyCommand(UINT command);

    CBaseNeuron& m_neuron; // not owned
    bool m_bNetwork;
    Owner m_owner;
    CVoltDepChan m_backup;
    int m_nChannel = 0;
    int m_nGate = 0;
    std::int32_t m_nLastValency = 1;
    CParamEdits m_channelEdits;
    CParamEdits m_gateEdits; // the exponent
    CEditID* m_pID = nullptr;
    CColorListBox* m_pGateList = nullptr;
    CClrButton* m_pColour = nullptr;
    std::array<CGateFormDlg*, 8> m_pages{}; // children
    QStackedLayout* m_pPageStack = nullptr;
    CXYGraph* m_pGraph = nullptr;
    QMenu* m_pCopyMenu = nullptr;
    CGraphReadout m_readout{this, IDC_READ_X, IDC_READ_Y};
    QHBoxLayout* m_pLegendRow = nullptr;
    std::vector<CLabel*> m_legend; // children, one per gate drawn
};
