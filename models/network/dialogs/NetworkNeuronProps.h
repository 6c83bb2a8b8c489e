// "Neuron Properties": the modeless window of one network neuron, edited in place: its
// description and colours, passive membrane and compartment geometry, integrate-and-fire
// spikes, voltage-dependent channels (with the channel editor and the calcium and sodium
// windows as children) and tonic input. A copy of the neuron taken when it is shown and
// at every "Apply" is what "Revert" and "Cancel" restore, with the network-wide values the
// window can change (the compartment coupling, the ion environment); "Apply" also copies the
// properties whose permission boxes are checked to the neurons of the Extended Apply
// list. Every committed change is told to the editor (CNetworkEditorHost::Edited),
// so that a paused or running network takes it at its next step.
//
// "OK" and "Cancel" tell the editor (DialogClosed) from inside the window's own handler:
// the editor forgets the window and deletes it later (deleteLater), not at once.
#pragma once

#include "controls/ExTooltipDialog.h"
#include "models/network/core/NeuronEnvironment.h"
#include "models/network/dialogs/NeuronExtendedApply.h"
#include "views/ParamEdits.h"

#include <memory>
#include <vector>

class CAdvHHIntraCa;
class CAdvHHIntraNa;
class CColorListBox;
class CEditID;
class CNetworkData;
class CNetworkEditorHost;
class CNetworkNeuron;
class CNeuronChannelPanel;
class CVoltDepChanProps;
class QGridLayout;

class CNetworkNeuronProps : public CExTooltipDialog {
    Q_OBJECT
public:
    enum Control {
        IDC_APPLY = 1003,
        IDC_REVERT = 1454,
        IDC_SOURCE = 2001,
        IDC_SOURCE_SPIN,
        IDC_MAX_ID,
        IDC_COMPARTMENT_OPT,
        IDC_TONIC_INPUT,
        IDC_DESCRIPTION,
        IDC_LOAD_PROPS,
        IDC_SETUP_COLOUR,
        IDC_TRACE_COLOUR,
        IDC_ORIENT_LABEL,
        IDC_HORZ,
        IDC_VERT,
        IDC_SHAPE_LABEL,
        IDC_SPHERE,
        IDC_CYLINDER,
        IDC_RI_LABEL,
        IDC_RI,
        IDC_LINK_R_LABEL,
        IDC_LINK_R,
        IDC_LENGTH_LABEL,
        IDC_SURFACE_AREA,
        IDC_LEAK_NS,
        IDC_CAP_PF,
        IDC_INTEGRATE_AND_FIRE,
        IDC_NA,
        IDC_CA,
        IDC_OWN_ID,
        IDC_EXTENDED_LIST,
        IDC_SELECT_ALL,
        // The numeric edits, in the order of their rows (NeuronRows).
        IDC_DIAMETER = 2040,
        IDC_LENGTH,
        IDC_LEAK_E,
        IDC_LEAK_G,
        IDC_CAPACITANCE,
        IDC_INITIAL_V,
        IDC_TRIGGER_LEVEL,
        IDC_THRESHOLD,
        IDC_AHP_G,
        IDC_SPIKE_PEAK,
        IDC_AHP_TAU,
        IDC_SPIKE_STRENGTH,
        IDC_AHP_E,
        IDC_REL_ACCOMMODATION,
        IDC_REFRACTORY,
        IDC_ACCOMMODATION_TAU,
        IDC_SPIN_OFFSET = 100, // an edit's spin: the edit's id + this
        // The channel group.
        IDC_CHANNEL_LIST = 2200,
        IDC_ADD_CHANNEL,
        IDC_DELETE_CHANNEL,
        IDC_DELETE_ALL_CHANNELS,
        IDC_BLOCK,
        IDC_LOAD_CHANNEL,
        IDC_SAVE_CHANNEL,
        IDC_COPY_CHANNEL,
        IDC_PASTE_CHANNEL,
        IDC_CHANNEL_PROPS,
        IDC_CA_CONTROL,
        IDC_NA_CONTROL,
        IDC_NEEDS_ACTIVATION,
        // The permission boxes, in the order of NeuronPermission.
        IDC_PERM_FIRST = 2300,
    };

    // The permission box of a property.
    static int PermissionId(NeuronPermission p) { return int(IDC_PERM_FIRST) + int(p); }

    // neuron: the index of the neuron to show, within the host's network.
    CNetworkNeuronProps(CNetworkEditorHost& host, int neuron, QWidget* parent = nullptr);
    ~CNetworkNeuronProps() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The editor's calls: the number of neurons changed; compartments were linked or
    // unlinked; the neuron's channels changed.
    void ShowMaxId(int count);
    void CheckCompartmentLink();
    void FillChannelList();
    void UpdateBlockCheck();
    // Drops the channel and gate traces of the results when they show the edited neuron.
    void ClearChannelTraces();
    // Shows another neuron (after the question on unapplied changes).
    void SelectNeuron(int index);

    // Applies: false when Extended Apply has nothing to copy.
    bool OnApply();
    void OnRevert();
    void OnLoadProps();

    int EditedIndex() const { return m_nNeuron; }
    CNetworkNeuron& Neuron() const;
    const std::vector<int>& ExtendedList() const { return m_extended; }
    CVoltDepChanProps* ChannelEditor() const;
    CAdvHHIntraCa* CalciumDialog() const;
    CAdvHHIntraNa* SodiumDialog() const;

    // The tonic input window of the neuron shown ("Tonic input"), closed by its own button;
    // EditTonicInput opens it when closed.
    void TonicInputClosed();
    void EditTonicInput();
    CDialog* TonicInputDialog() const { return m_pTonic; }

    // "Compartment opt": for the whole program, kept from one window to the next.
    static int s_bCompartmentOptions;

private:
    CNetworkData& Network() const;
    void Build();
    QWidget* BuildTopRows();
    QWidget* BuildPassiveBox();
    QWidget* BuildSpikeBox();
    QWidget* BuildChannelBox();
    QWidget* BuildApplyRows();
    void AddPermission(QGridLayout* grid, int row, int column, NeuronPermission p);
    void ConnectControls();
    void ConnectChannelControls();
    void AddTooltips();
    void AddChannelTooltips();

    // The neuron into the window: its copy for Revert, the controls, the channel list.
    void LoadNeuron();
    void BindEdits();
    void UpdateControls();
    void ShowDerivedValues();
    void ShowLinkResistance();
    void EnableControls();
    void ShowCompartmentControls(bool shown);
    void OnValueChanged(int id);
    // A committed edit: the working values, the run, and the re-run.
    void Edited();
    void OnSourceChanged(int index);
    void OnDescriptionEdited();
    void OnColour(bool setup);
    void OnOrientation();
    void OnShape();
    void OnIntegrateAndFire();
    void OnCharge(bool sodium);
    void OnSelectAll();
    void OnCompartmentOption();
    void OnExtendedListEdited();
    NeuronPermissions Permissions() const;
    // The Ca and Na windows show the neuron's values again.
    void RefreshIonDialogs();
    // The children follow a newly shown neuron.
    void RebindChildren();
    void OnTonicInput();
    void CloseTonicInput();

    // The channel group (NeuronChannelList.cpp).
    // Whether the channel set may change (not while a run goes on or is paused); tell:
    // the refusal is shown.
    bool ChannelsChangeable(bool tell) const;
    void AfterChannelAdded();
    void AfterChannelDeleted();
    void OnAddChannel();
    void CloseChannelEditor();
    void CloseCalcium();
    void CloseSodium();
    void CloseChildren();
    // After a new neuron came into the window: the editor edits its channel 1, or closes.
    void FollowNeuronWithEditor();

    CNetworkEditorHost& m_host; // the editor that opened the window; not owned
    int m_nNeuron;
    std::unique_ptr<CNetworkNeuron> m_RevertCopy;
    double m_dSavedResistivity = 0;
    NeuronEnvironment m_savedEnvironment; // the network's ion environment, as for the copy
    QString m_strExtended;
    std::vector<int> m_extended;
    int m_nOrientation = 0;
    int m_nShape = 0;
    CParamEdits m_edits;
    CParamEdits m_resistivityEdit;
    CEditID* m_pSource = nullptr;
    CColorListBox* m_pChannels = nullptr;
    // The list and its child windows.
    std::unique_ptr<CNeuronChannelPanel> m_channelPanel;
    // Null while closed; deleted later when closed (deleteLater).
    CDialog* m_pTonic = nullptr;
};
