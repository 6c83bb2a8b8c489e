// The advanced HH model's setup view: a drawing of the experiment (a neuron in its bath, a
// recording and a stimulating electrode) with the clamp protocols, the neuron's size, the
// extracellular calcium, the channel and synapse lists and the drugs on it. Every control
// edits the document's CAdvHHData in place; the view keeps no model values. Runs start
// through the document's run.
#pragma once

#include "scope/VoltCurrClampSetup.h"
#include "views/FormSetup.h"
#include "views/ParamEdits.h"

#include <QString>
#include <array>
#include <memory>

class CAdvHHData;
class CAdvHHIntraCa;
class CAdvHHIntraNa;
class CAdvHHPassive;
class CSynapseProps;
class CVoltDepChanProps;
class QDialog;
class CBaseNeuron;
class CColorListBox;
class CNeuronChannelPanel;
class CFormScrollBars;
class CSizeNorm;
class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CAdvHHSetup : public CFormSetup, public CVoltCurrClampSetup {
    Q_OBJECT
public:
    enum { IDD = 501 };
    enum Control {
        IDC_START = 1003,
        IDC_PASSIVE = 1179,
        IDC_CALCIUM = 1180,
        IDC_SODIUM = 1181,
        IDC_CURRENT_CLAMP = 1083,
        IDC_VOLTAGE_CLAMP = 1084,
        IDC_SYNAPSE_ACTIVE = 1154,
        IDC_SYNAPSE_PROPS = 1399,
        IDC_KINETICS = 1454,
        IDC_DIAMETER = 1198,
        IDC_BLOCK = 1213,
        IDC_VC_EXPRESSION_ON = 1410,
        IDC_CC_EXPRESSION_ON = 1411,
        IDC_SYNAPSE_LIST = 1534,
        IDC_CADMIUM = 1546,
        IDC_DRUG1 = 1547,
        IDC_CA_OUT = 1552,
        IDC_CHANNEL_LIST = 1555,
        IDC_CHANNEL_PROPS = 1212,
        IDC_PLUS_DRUGS = 1659,
        IDC_SYNAPSES_LABEL = 1660,
        IDC_SYNAPSE_LETTERS = 1661,
        IDC_VC_EXPRESSION = 1846,
        IDC_CC_EXPRESSION = 1847,
    };
    enum Command : UINT {
        ID_NEURON_LOAD = 33440,
        ID_NEURON_SAVE = 33441,
        ID_NEURON_COPY = 33442,
        ID_NEURON_PASTE = 33443,
        ID_CHANNEL_ADD = 33444,
        ID_CHANNEL_DELETE = 33445,
        ID_CHANNEL_DELETE_ALL = 33446,
        ID_CHANNEL_LOAD = 33447,
        ID_CHANNEL_SAVE = 33448,
        ID_CHANNEL_COPY = 33449,
        ID_CHANNEL_PASTE = 33450,
        ID_EXPORT_TEXT_FILE = 33451,
        ID_EXPORT_TEXT_CLIPBOARD = 33452,
        ID_NEURON_PASSIVE = 33453,
        ID_DRUGS_DEFINE = 33454,
        ID_NEURON_CALCIUM = 33455,
        ID_SYNAPSE_PROPS = 33456,
        ID_NEURON_SODIUM = 33037,
        ID_CHANNEL_PROPERTIES = 33480,
        ID_SURFACE_SCALING = 33457,
    };
    // The template's size in dialog units.
    static constexpr int kFormWidth = 368;
    static constexpr int kFormHeight = 244;

    explicit CAdvHHSetup(QWidget* parent = nullptr);
    ~CAdvHHSetup() override;

    void OnInitialUpdate() override;
    void OnUpdate(int hint) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool IsEditableControl(int id) const override;

    // The control handlers, as the controls call them.
    void OnStart();
    void OnClampMode(int mode);
    // Cadmium is drug 0, the named drugs 1 to 5.
    void OnDrug(int drug);
    void OnExpressionSwitch(bool voltageClamp);
    void OnExpressionEdited(bool voltageClamp);
    void OnChannelSelected();
    void OnBlock();
    void OnSynapseSelected();
    void OnSynapseActive();
    void OnAddChannel();
    void OnDeleteChannel();
    void OnDeleteAllChannels();
    // "Define drugs", then the check boxes follow the names.
    void OnDefineDrugs();
    // Opens or closes the passive-properties dialog.
    void OnPassive();
    CAdvHHPassive* GetPassiveDialog() const { return m_pPassive; }
    // Opens or closes the intracellular calcium dialog.
    void OnCalcium();
    CAdvHHIntraCa* GetCalciumDialog() const;
    // Opens or closes the intracellular sodium dialog.
    void OnSodium();
    CAdvHHIntraNa* GetSodiumDialog() const;
    // "Configure view..." and "Set puzzle": the views follow at once.
    void OnConfigureView();
    void OnSetPuzzle();
    // Opens the surface scaling helper on the neuron's diameter, or closes it.
    void OnSurfaceScaling();
    CSizeNorm* SurfaceScalingHelper() const { return m_pSizeNorm; }
    // Opens or closes the synapse properties, on the selected type.
    void OnSynapseProps();
    CSynapseProps* GetSynapseDialog() const { return m_pSynapseProps; }
    // Opens or closes the channel editor on the selected channel (the first when none).
    void OnChannelProps();
    CVoltDepChanProps* GetChannelEditor() const;
    // An open editor shows the potentials of changed ion concentrations.
    void RefreshChannelEditorIons();

    // Neuron and channel files, the clipboard and the text of the neuron's parameters.
    void OnLoadNeuron();
    void OnPasteNeuron();
    void OnLoadChannel();
    void OnSaveChannel();
    void OnCopyChannel();
    void OnPasteChannel();
    void OnExportTextFile();
    void OnExportTextClipboard();
    // Copies the neuron part of loaded into the model's neuron and refreshes the views.
    void ApplyLoadedNeuron(std::unique_ptr<CBaseNeuron> loaded);
    QString& BuildNeuronParameterText(QString& out);

    void SelectChannel(int index);
    void RefreshChannelList();
    void FillChannelList();
    void FillSynapseList();
    void UpdateDrugControls();
    void ApplyViewConfiguration();
    void EnableClampControls();
    void ShowClampControls();

    // The drawing's geometry, in form pixels, captured from the template's frames.
    struct Layout {
        CRect bath, neuron, recording, cellProps, drugs, synapses, channels, recordingElectrode, stimElectrode,
            synapseTerminal, stimTop, stimBelow, stimLead;
    };
    const Layout& GetLayout() const { return m_layout; }
    // The six corners of the "Stimulating" panel: both modes' parameters shown, or one.
    std::array<CPoint, 6> StimulatingOutline(bool bothModes) const;
    bool RowsMoved() const { return m_bRowsMoved; }

protected:
    void OnDraw(CDC& dc) override;

private:
    CAdvHHData* Data() const;
    void CreateForm();
    void CreateChannelPanel();
    void SetupLabels();
    void CaptureLayout();
    void AddTooltips() override;
    void ConnectControls();
    void AddCommands();
    void BindEdits();
    // Puts the check boxes, radios and expressions at the data's values.
    void ExchangeControls();
    void SetStartText();
    void SetButtonChecked(int id, bool checked);
    int SelectedChannel() const;
    // The channel list changes only while no run is going on or paused: a run keeps
    // state for every gate of every channel.
    bool CanChangeChannels() const;
    bool ChannelOptionsShown() const;
    bool NeuronPuzzleOpen() const;
    void AfterChannelSetChange();
    // Closes a modeless dialog of the view and unchecks its button.
    template <class Dialog> void CloseDialog(Dialog*& dialog, int button);
    // Closes the neuron's property dialogs, as a new neuron comes in.
    void CloseNeuronDialogs();
    void DrawPreparation(CDC& dc);

    CAdvHHData* m_pData = nullptr; // the document's; not owned
    CParamEdits m_clampEdits;
    CParamEdits m_cellEdits;
    CurrentEdits m_currentEdits{};
    VoltageEdits m_voltageEdits{};
    QPushButton* m_pStart = nullptr;
    QRadioButton* m_pCurrentRadio = nullptr;
    QRadioButton* m_pVoltageRadio = nullptr;
    std::array<QCheckBox*, 6> m_drugChecks{}; // cadmium, then drugs 1 to 5
    QCheckBox* m_pCCExpressionOn = nullptr;
    QCheckBox* m_pVCExpressionOn = nullptr;
    QLineEdit* m_pCCExpression = nullptr;
    QLineEdit* m_pVCExpression = nullptr;
    CColorListBox* m_pChannelList = nullptr;
    CColorListBox* m_pSynapseList = nullptr;
    // List position to synapse type (A = 0 ... E = 4), -1 when unused.
    std::array<int, 5> m_synapseIndex{-1, -1, -1, -1, -1};
    Layout m_layout;
    bool m_bRowsMoved = false;
    // The modeless dialogs: child windows while open; not owned.
    CAdvHHPassive* m_pPassive = nullptr;
    CSynapseProps* m_pSynapseProps = nullptr;
    // The channel list and the channel editor, calcium and sodium windows it opens.
    std::unique_ptr<CNeuronChannelPanel> m_channelPanel;
    CSizeNorm* m_pSizeNorm = nullptr; // "Surface scaling helper"; clears this when it closes
};
