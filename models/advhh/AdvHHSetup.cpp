#include "models/advhh/AdvHHSetup.h"

#include "controls/ColorListBox.h"
#include "controls/ControlMessages.h"
#include "controls/EditSupport.h"
#include "controls/Label.h"
#include "controls/NumericEditWithSpin.h"
#include "controls/SizeNorm.h"
#include "graphs/AdvHHIntraNa.h"
#include "graphs/NeuronChannelPanel.h"
#include "graphs/VoltDepChanProps.h"
#include "membrane/AdvHHIntraCa.h"
#include "membrane/BaseNeuron.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "modelbase/RunController.h"
#include "models/advhh/AdvHHCompKinetics.h"
#include "models/advhh/AdvHHConfig.h"
#include "models/advhh/AdvHHData.h"
#include "models/advhh/AdvHHDrugs.h"
#include "models/advhh/AdvHHPassive.h"
#include "models/advhh/AdvHHResults.h"
#include "models/advhh/AdvHHSetupForm.h"
#include "models/advhh/SynapseProps.h"
#include "platform/Controls.h"
#include "platform/Gdi.h"
#include "platform/Menu.h"
#include "platform/Ui.h"
#include "views/FormScrollBars.h"
#include "views/ModelMenus.h"
#include "views/PreparationDrawing.h"

#include <QByteArray>
#include <QCheckBox>
#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr COLORREF kAdvBathColour = RGB(0, 192, 192);
constexpr COLORREF kAdvNeuronColour = RGB(0, 255, 0);
constexpr COLORREF kAdvPanelColour = RGB(255, 255, 128);

constexpr int kAdvDrugChecks[] = {1546, 1547, 1548, 1549, 1550, 1551};
constexpr int kAdvClampChoice[] = {1067, 1083, 1084};

const char kAdvNotes[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 {\\b\\fs24 Help}\\par "
    "Hold the mouse over a control or a part of the drawing to see what it does.\\par\\par "
    "{\\b\\fs24 Advanced HH model}\\par "
    "The model allows up to 9 voltage-dependent channels with properties of your own, and five types of "
    "synaptic input.\\par "
    "The default experiment is a neuron with standard HH properties stimulated by a brief depolarising "
    "pulse. A cholinergic synapse gives regular timed input; its first event is sub-threshold.\\par "
    "The Results view shows the membrane potential, the stimulus, the sodium, potassium and synaptic "
    "currents and conductances.\\par}";

constexpr const char* kAdvNeuronTip = "Green circle represents a neuron";
constexpr const char* kAdvBathTip = "Blue rectangle represents an experimental bath containing a neuron";
constexpr const char* kAdvRecordingTip = "V-shape represents a recording electrode placed in the neuron";
constexpr const char* kAdvStimulatingTip =
    "V-shape represents a stimulating electrode (current- or voltage-clamp) placed in the neuron";

// Control tooltips of the form.
const std::pair<int, const char*> kAdvTips[] = {
    {1003, "Start an experiment"},
    {1179, "Specify passive properties of neuron"},
    {1180, "Specify parameters controlling calcium inflow and sequestration"},
    {1181, "Specify parameters controlling sodium inflow and the Na/K exchange pump"},
    {1083, "Run experiment in current clamp mode"},
    {1084, "Run experiment in voltage clamp mode"},
    {1411, "Use a general-purpose user-defined equation to control the stimuli"},
    {1410, "Use a general-purpose user-defined equation to control the voltage-clamp protocol"},
    {1847, "User-defined equation for stimulus (t = time)"},
    {1846, "User-defined equation for voltage clamp protocol (t = time)"},
    {1546, "Cadmium blocks voltage-dependent and synaptic calcium channels"},
    {1547, "Blocks channel/synapse as specified in definition"},
    {1548, "Blocks channel/synapse as specified in definition"},
    {1549, "Blocks channel/synapse as specified in definition"},
    {1550, "Blocks channel/synapse as specified in definition"},
    {1551, "Blocks channel/synapse as specified in definition"},
    {1212, "Specify properties of selected voltage-dependent channel"},
    {1213, "Block selected voltage-dependent channel"},
    {1154, "Activate/inactivate selected synapse"},
    {1399, "Specify properties of synapses"},
    {1454, "Show graph comparing voltage-dependency of activation and inactivation variables of channels"},
    {1555, "List of voltage-dependent channels in neuron. Click to select one."},
    {1534, "List of synapses impinging on neuron. Click to select one."},
};

constexpr int kAdvHHModel = 5;

[[maybe_unused]] const bool kAdvPopups = RegisterModelPopups(
    kAdvHHModel,
    {MenuPopup("Neuron",
               {MenuCommand(CAdvHHSetup::ID_NEURON_PASSIVE, "Passive properties"),
                MenuCommand(CAdvHHSetup::ID_NEURON_CALCIUM, "Intracellular calcium"),
                MenuCommand(CAdvHHSetup::ID_NEURON_SODIUM, "Intracellular sodium"), Separator(),
                MenuCommand(CAdvHHSetup::ID_NEURON_LOAD, "Load"), MenuCommand(CAdvHHSetup::ID_NEURON_SAVE, "Save"),
                MenuCommand(CAdvHHSetup::ID_NEURON_COPY, "Copy"), MenuCommand(CAdvHHSetup::ID_NEURON_PASTE, "Paste")}),
     MenuPopup("Channels",
               {MenuCommand(CAdvHHSetup::ID_CHANNEL_ADD, "Add"), MenuCommand(CAdvHHSetup::ID_CHANNEL_DELETE, "Delete"),
                MenuCommand(CAdvHHSetup::ID_CHANNEL_DELETE_ALL, "Delete all"),
                MenuCommand(CAdvHHSetup::ID_CHANNEL_PROPERTIES, "Properties"), Separator(),
                MenuCommand(CAdvHHSetup::ID_CHANNEL_LOAD, "Load"), MenuCommand(CAdvHHSetup::ID_CHANNEL_SAVE, "Save"),
                MenuCommand(CAdvHHSetup::ID_CHANNEL_COPY, "Copy"),
                MenuCommand(CAdvHHSetup::ID_CHANNEL_PASTE, "Paste")}),
     MenuPopup("Synapses", {MenuCommand(CAdvHHSetup::ID_SYNAPSE_PROPS, "Properties")}),
     MenuPopup("Drugs", {MenuCommand(CAdvHHSetup::ID_DRUGS_DEFINE, "Define")})});
[[maybe_unused]] const bool kAdvOptionItems =
    RegisterModelOptionItems(kAdvHHModel, {MenuCommand(CAdvHHSetup::ID_SURFACE_SCALING, "Surface scaling helper")});
[[maybe_unused]] const bool kAdvFileItems = RegisterModelFileItems(
    kAdvHHModel, {MenuPopup("Export neuron parameters as text",
                            {MenuCommand(CAdvHHSetup::ID_EXPORT_TEXT_FILE, "To File"),
                             MenuCommand(CAdvHHSetup::ID_EXPORT_TEXT_CLIPBOARD, "To Clipboard")})});

// The neuron's diameter and the extracellular calcium: edits of their own, on the drawing.
double& AdvDiameter(CAdvHHData& d)
{
    return d.m_neuron.m_dDiameter;
}
CNumericSpinProps& AdvDiameterSpin(CAdvHHData& d)
{
    return d.m_diameterSpin;
}
double& AdvCaOut(CAdvHHData&)
{
    return ExtracellularCa;
}
CNumericSpinProps& AdvCaOutSpin(CAdvHHData&)
{
    return ExtracellularCaSpinProps;
}
template <int N> std::int32_t& AdvSwitch(CAdvHHData& d)
{
    return d.Switch(N);
}

const ParamRow<CAdvHHData> kAdvCellRows[] = {
    {"neuron diameter", 1198, 1108, AdvDiameter, AdvDiameterSpin, nullptr, nullptr, 1, BaseNeuronParams::kMinDiameter,
     BaseNeuronParams::kMaxDiameter, "%lg", AdvSwitch<CAdvHHData::PZ_DIAMETER>, AdvSwitch<CAdvHHData::SW_CELL_SIZE>,
     "Diameter of the cell"},
    {"extracellular calcium", 1552, 1109, AdvCaOut, AdvCaOutSpin, nullptr, nullptr, 0.1, 1e-5, 1e8, "%lg",
     AdvSwitch<CAdvHHData::PZ_EXTRACELLULAR_CA>, AdvSwitch<CAdvHHData::SW_EXTRACELLULAR_CA>,
     "External calcium concentration"},
};

void AdvShowItem(QWidget* view, int id, bool show)
{
    if (QWidget* w = GetDlgItem(view, id))
        w->setVisible(show);
}

template <class Ids> void AdvShowItems(QWidget* view, const Ids& ids, bool show)
{
    for (int id : ids)
        AdvShowItem(view, id, show);
}

template <class Edits> void AdvShowEdits(const Edits& edits, bool show)
{
    for (CNumericEditWithSpin* edit : edits) {
        edit->setVisible(show);
        if (edit->GetSpin())
            edit->GetSpin()->setVisible(show);
    }
}

bool AdvClipboardHas(ClipboardFormat format)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(ClipboardMimeType(format));
}

} // namespace

CAdvHHSetup::CAdvHHSetup(QWidget* parent) : CFormSetup(parent, kFormWidth, kFormHeight)
{
    CreateForm();
    SetupLabels();
    ConnectControls();
    AddCommands();
    CreateScrollBars();
}

CAdvHHSetup::~CAdvHHSetup() = default;

void CAdvHHSetup::OnSurfaceScaling()
{
    if (m_pSizeNorm) {
        m_pSizeNorm->OnCancel();
        return;
    }
    const CAdvHHData* d = Data();
    m_pSizeNorm = new CSizeNorm(&m_pSizeNorm, this);
    m_pSizeNorm->Open();
    m_pSizeNorm->SetCellValues(d ? d->m_neuron.m_dDiameter : 50.0);
}

CAdvHHData* CAdvHHSetup::Data() const
{
    return dynamic_cast<CAdvHHData*>(GetData());
}

// ---- Building the form ----

void CAdvHHSetup::CreateForm()
{
    BuildForm(this, advhhform::Controls());
    m_pStart = GetDlgItemAs<QPushButton>(this, IDC_START);
    m_pCurrentRadio = GetDlgItemAs<QRadioButton>(this, IDC_CURRENT_CLAMP);
    m_pVoltageRadio = GetDlgItemAs<QRadioButton>(this, IDC_VOLTAGE_CLAMP);
    GroupRadios(this, {IDC_CURRENT_CLAMP, IDC_VOLTAGE_CLAMP});
    for (size_t i = 0; i < m_drugChecks.size(); ++i)
        m_drugChecks[i] = GetDlgItemAs<QCheckBox>(this, kAdvDrugChecks[i]);
    m_pCCExpressionOn = GetDlgItemAs<QCheckBox>(this, IDC_CC_EXPRESSION_ON);
    m_pVCExpressionOn = GetDlgItemAs<QCheckBox>(this, IDC_VC_EXPRESSION_ON);
    m_pCCExpression = GetDlgItemAs<QLineEdit>(this, IDC_CC_EXPRESSION);
    m_pVCExpression = GetDlgItemAs<QLineEdit>(this, IDC_VC_EXPRESSION);
    for (int id : {int(IDC_BLOCK), int(IDC_SYNAPSE_ACTIVE), int(IDC_PASSIVE), int(IDC_CALCIUM), int(IDC_SODIUM),
                   int(IDC_SYNAPSE_PROPS), int(IDC_CHANNEL_PROPS)})
        GetDlgItemAs<QPushButton>(this, id)->setCheckable(true);

    m_pChannelList = new CColorListBox(this);
    SubclassDlgItem(m_pChannelList, IDC_CHANNEL_LIST, this);
    CreateChannelPanel();
    m_pSynapseList = new CColorListBox(this);
    SubclassDlgItem(m_pSynapseList, IDC_SYNAPSE_LIST, this);

    m_clampEdits.Create(this, CAdvHHData::ParamTable());
    m_cellEdits.Create(this, kAdvCellRows);
    for (size_t i = 0; i < m_currentEdits.size(); ++i)
        m_currentEdits[i] = m_clampEdits.Edit(int(1075 + i));
    for (size_t i = 0; i < m_voltageEdits.size(); ++i)
        m_voltageEdits[i] = m_clampEdits.Edit(int(1092 + i));
    CVoltCurrClampSetup::Init(this, m_currentEdits, m_voltageEdits);
}

void CAdvHHSetup::SetupLabels()
{
    SubclassFormLabels(advhhform::TitleLabels(), advhhform::PlainLabels());
    // The labels on the drawing take the colour under them.
    for (int id : {1553, 1557, 1659})
        GetDlgItemAs<CLabel>(this, id)->SetBkColour(id == 1557 ? kAdvNeuronColour : kAdvBathColour);
}

void CAdvHHSetup::ConnectControls()
{
    connect(m_pStart, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(m_pCurrentRadio, &QAbstractButton::clicked, this, [this] { OnClampMode(CAdvHHData::CURRENT_CLAMP); });
    connect(m_pVoltageRadio, &QAbstractButton::clicked, this, [this] { OnClampMode(CAdvHHData::VOLTAGE_CLAMP); });
    for (size_t i = 0; i < m_drugChecks.size(); ++i)
        connect(m_drugChecks[i], &QAbstractButton::clicked, this, [this, i] { OnDrug(int(i)); });
    connect(m_pCCExpressionOn, &QAbstractButton::clicked, this, [this] { OnExpressionSwitch(false); });
    connect(m_pVCExpressionOn, &QAbstractButton::clicked, this, [this] { OnExpressionSwitch(true); });
    connect(m_pCCExpression, &QLineEdit::editingFinished, this, [this] { OnExpressionEdited(false); });
    connect(m_pVCExpression, &QLineEdit::editingFinished, this, [this] { OnExpressionEdited(true); });
    connect(m_pChannelList, &QListWidget::currentRowChanged, this, [this] { OnChannelSelected(); });
    connect(m_pSynapseList, &QListWidget::currentRowChanged, this, [this] { OnSynapseSelected(); });
    connect(GetDlgItemAs<QPushButton>(this, IDC_CHANNEL_PROPS), &QAbstractButton::clicked, this,
            [this] { OnChannelProps(); });
    connect(m_pChannelList, &QListWidget::itemDoubleClicked, this, [this] {
        const CAdvHHData* d = Data();
        if (!GetChannelEditor() && d && d->Switch(CAdvHHData::PZ_CHANNEL_PROPS))
            OnChannelProps();
    });
    connect(GetDlgItemAs<QPushButton>(this, IDC_BLOCK), &QAbstractButton::clicked, this, [this] { OnBlock(); });
    connect(GetDlgItemAs<QPushButton>(this, IDC_PASSIVE), &QAbstractButton::clicked, this, [this] { OnPassive(); });
    connect(GetDlgItemAs<QPushButton>(this, IDC_CALCIUM), &QAbstractButton::clicked, this, [this] { OnCalcium(); });
    connect(GetDlgItemAs<QPushButton>(this, IDC_SODIUM), &QAbstractButton::clicked, this, [this] { OnSodium(); });
    connect(GetDlgItemAs<QPushButton>(this, IDC_SYNAPSE_ACTIVE), &QAbstractButton::clicked, this,
            [this] { OnSynapseActive(); });
    connect(GetDlgItemAs<QPushButton>(this, IDC_SYNAPSE_PROPS), &QAbstractButton::clicked, this,
            [this] { OnSynapseProps(); });
    connect(GetDlgItemAs<QPushButton>(this, IDC_KINETICS), &QAbstractButton::clicked, this, [this] {
        if (CAdvHHData* d = Data())
            CAdvHHCompKinetics::Open(*d, this);
    });
    connect(m_pSynapseList, &QListWidget::itemDoubleClicked, this, [this] {
        const CAdvHHData* d = Data();
        if (!m_pSynapseProps && d && d->Switch(CAdvHHData::PZ_SYNAPSE_PROPS))
            OnSynapseProps();
    });
}

void CAdvHHSetup::AddCommands()
{
    const auto channelsChange = [this](CCmdUI* ui) { ui->Enable(CanChangeChannels() && ChannelOptionsShown()); };
    AddCommand(ID_COPY_SETUP_IMAGE, [this] { CopyViewImage(); });
    AddCommand(
        ID_CONFIGURE_VIEW, [this] { OnConfigureView(); }, [this](CCmdUI* ui) { OnUpdateConfigureView(ui); });
    AddCommand(ID_SET_PUZZLE, [this] { OnSetPuzzle(); });
    AddCommand(
        ID_SURFACE_SCALING, [this] { OnSurfaceScaling(); },
        [this](CCmdUI* ui) { ui->SetCheck(m_pSizeNorm != nullptr); });
    AddCommand(
        ID_DRUGS_DEFINE, [this] { OnDefineDrugs(); },
        [this](CCmdUI* ui) {
            const CAdvHHData* d = Data();
            ui->Enable(d && d->Switch(CAdvHHData::SW_DRUGS) && d->Switch(CAdvHHData::PZ_DRUG_DEFS));
        });
    AddCommand(
        ID_NEURON_PASSIVE, [this] { OnPassive(); },
        [this](CCmdUI* ui) {
            const CAdvHHData* d = Data();
            ui->Enable(d && d->Switch(CAdvHHData::SW_PASSIVE) && d->Switch(CAdvHHData::PZ_PASSIVE));
            ui->SetCheck(m_pPassive != nullptr);
        });
    AddCommand(
        ID_SYNAPSE_PROPS, [this] { OnSynapseProps(); },
        [this](CCmdUI* ui) {
            const CAdvHHData* d = Data();
            ui->Enable(d && d->Switch(CAdvHHData::PZ_SYNAPSE_PROPS));
            ui->SetCheck(m_pSynapseProps != nullptr);
        });
    AddCommand(
        ID_NEURON_SODIUM, [this] { OnSodium(); },
        [this](CCmdUI* ui) {
            const CAdvHHData* d = Data();
            ui->Enable(d && d->Switch(CAdvHHData::SW_SODIUM) && d->Switch(CAdvHHData::PZ_SODIUM));
            ui->SetCheck(GetSodiumDialog() != nullptr);
        });
    AddCommand(
        ID_NEURON_CALCIUM, [this] { OnCalcium(); },
        [this](CCmdUI* ui) {
            const CAdvHHData* d = Data();
            ui->Enable(d && d->Switch(CAdvHHData::SW_CALCIUM) && d->Switch(CAdvHHData::PZ_CALCIUM));
            ui->SetCheck(GetCalciumDialog() != nullptr);
        });
    AddCommand(
        ID_CHANNEL_PROPERTIES, [this] { OnChannelProps(); },
        [this](CCmdUI* ui) {
            const CAdvHHData* d = Data();
            ui->Enable(d && ChannelOptionsShown() && d->Switch(CAdvHHData::PZ_CHANNEL_PROPS) &&
                       d->m_neuron.ChannelCount() > 0);
            ui->SetCheck(GetChannelEditor() != nullptr);
        });
    AddCommand(
        ID_CHANNEL_ADD, [this] { OnAddChannel(); },
        [this, channelsChange](CCmdUI* ui) {
            channelsChange(ui);
            if (Data() && !Data()->Switch(CAdvHHData::PZ_ADD_DELETE))
                ui->Enable(false);
        });
    const auto deleteUpdate = [this](CCmdUI* ui) {
        const CAdvHHData* d = Data();
        ui->Enable(d && CanChangeChannels() && ChannelOptionsShown() && d->Switch(CAdvHHData::PZ_ADD_DELETE) &&
                   d->m_neuron.ChannelCount() > 0);
    };
    AddCommand(
        ID_CHANNEL_DELETE, [this] { OnDeleteChannel(); }, deleteUpdate);
    AddCommand(
        ID_CHANNEL_DELETE_ALL, [this] { OnDeleteAllChannels(); }, deleteUpdate);
    AddCommand(
        ID_CHANNEL_LOAD, [this] { OnLoadChannel(); }, channelsChange);
    const auto channelOut = [this](CCmdUI* ui) {
        const CAdvHHData* d = Data();
        ui->Enable(d && d->Switch(CAdvHHData::PZ_CHANNEL_PROPS) && d->m_neuron.ChannelCount() > 0 &&
                   ChannelOptionsShown());
    };
    AddCommand(
        ID_CHANNEL_SAVE, [this] { OnSaveChannel(); }, channelOut);
    AddCommand(
        ID_CHANNEL_COPY, [this] { OnCopyChannel(); }, channelOut);
    AddCommand(
        ID_CHANNEL_PASTE, [this] { OnPasteChannel(); },
        [channelsChange](CCmdUI* ui) {
            channelsChange(ui);
            if (!AdvClipboardHas(CF_VOLTDEPCHAN))
                ui->Enable(false);
        });
    AddCommand(
        ID_NEURON_LOAD, [this] { OnLoadNeuron(); }, [](CCmdUI* ui) { ui->Enable(RunState == RUN_NONE); });
    AddCommand(
        ID_NEURON_SAVE,
        [this] {
            if (Data())
                Data()->m_neuron.SaveToFile();
        },
        [this](CCmdUI* ui) { ui->Enable(NeuronPuzzleOpen()); });
    AddCommand(
        ID_NEURON_COPY,
        [this] {
            if (Data())
                Data()->m_neuron.CopyToClipboard(this);
        },
        [this](CCmdUI* ui) { ui->Enable(NeuronPuzzleOpen()); });
    AddCommand(
        ID_NEURON_PASTE, [this] { OnPasteNeuron(); },
        [this](CCmdUI* ui) { ui->Enable(CanChangeChannels() && AdvClipboardHas(CF_NEURON)); });
    const auto exportUpdate = [this](CCmdUI* ui) {
        const CAdvHHData* d = Data();
        ui->Enable(NeuronPuzzleOpen() && d->Switch(CAdvHHData::PZ_EXTRACELLULAR_CA) &&
                   d->Switch(CAdvHHData::PZ_DERIVED));
    };
    AddCommand(
        ID_EXPORT_TEXT_FILE, [this] { OnExportTextFile(); }, exportUpdate);
    AddCommand(
        ID_EXPORT_TEXT_CLIPBOARD, [this] { OnExportTextClipboard(); }, exportUpdate);
}

void CAdvHHSetup::BindEdits()
{
    if (!m_pData)
        return;
    m_clampEdits.Bind(CAdvHHData::ParamTable(), *m_pData);
    m_cellEdits.Bind(kAdvCellRows, *m_pData);
}

void CAdvHHSetup::CaptureLayout()
{
    const auto take = [this](int id) { return TakeFrame(id); };
    Layout& l = m_layout;
    l.bath = take(1038);
    l.neuron = take(1053);
    l.recording = take(1020);
    l.cellProps = take(1021);
    l.drugs = take(1031);
    l.synapses = take(1543);
    l.channels = take(1554);
    l.recordingElectrode = take(1037);
    l.stimElectrode = take(1102);
    l.synapseTerminal = take(1662);
    l.stimTop = take(1064);
    l.stimBelow = take(1065);
    l.stimLead = take(1103);
    m_nRowShift = GetDlgItem(this, 1101)->y() - GetDlgItem(this, 1068)->y();
}

void CAdvHHSetup::AddTooltips()
{
    m_toolTip.Create(this);
    m_clampEdits.AddTooltips(m_toolTip);
    m_cellEdits.AddTooltips(m_toolTip);
    for (const auto& [id, tip] : kAdvTips)
        if (QWidget* w = GetDlgItem(this, id))
            m_toolTip.AddTool(w, QString::fromUtf8(tip));
    AddRegionTooltips({{&m_layout.neuron, QString::fromUtf8(kAdvNeuronTip)},
                       {&m_layout.bath, QString::fromUtf8(kAdvBathTip)},
                       {&m_layout.recordingElectrode, QString::fromUtf8(kAdvRecordingTip)},
                       {&m_layout.stimElectrode, QString::fromUtf8(kAdvStimulatingTip)}});
}

void CAdvHHSetup::OnInitialUpdate()
{
    if (GetDocument())
        GetDocument()->SetNotesRtf(QByteArray(kAdvNotes));
    m_pData = Data();
    BindEdits();
    CaptureLayout();
    AddTooltips();
    SetScrollSizes(CSize(DluToPixelsX(kFormWidth), DluToPixelsY(kFormHeight)));
    OnUpdate(ADVHH_HINT_LOADED);
}

// ---- Updates ----

void CAdvHHSetup::OnUpdate(int hint)
{
    CAdvHHData* d = Data();
    if (d != m_pData) {
        // Another data object came in: the edits follow it.
        m_pData = d;
        BindEdits();
    }
    if (!d)
        return;
    switch (hint) {
    case ADVHH_HINT_LOADED:
        ApplyViewConfiguration();
        [[fallthrough]];
    case ADVHH_HINT_GENERAL:
        EnableClampControls();
        if (hint == ADVHH_HINT_GENERAL)
            UpdateDrugControls();
        FillChannelList();
        FillSynapseList();
        ExchangeControls();
        m_clampEdits.Refresh();
        m_cellEdits.Refresh();
        update();
        return;
    case HINT_RUN_STATE:
        SetStartText();
        if (CVoltDepChanProps* editor = GetChannelEditor())
            editor->EnableControls();
        return;
    case 4:
    case 6:
        setEnabled(hint == 6);
        return;
    case 7:
        m_clampEdits.Refresh();
        m_cellEdits.Refresh();
        ExchangeControls();
        return;
    case HINT_ADDINS_DELETED:
        InvalidateLayoutRect(GetLayoutRect());
        return;
    case HINT_VIEW_FLAGS:
        ApplyViewConfiguration();
        return;
    default:
        return;
    }
}

void CAdvHHSetup::SetStartText()
{
    m_pStart->setText(StartButtonText(RunState));
}

void CAdvHHSetup::ExchangeControls()
{
    const CAdvHHData* d = Data();
    if (!d)
        return;
    m_drugChecks[0]->setChecked(d->m_bCadmium != 0);
    for (int i = 0; i < CAdvHHData::kDrugs; ++i)
        m_drugChecks[size_t(i) + 1]->setChecked(d->m_drugs[i].applied != 0);
    m_pCurrentRadio->setChecked(d->m_nClampMode != CAdvHHData::VOLTAGE_CLAMP);
    m_pVoltageRadio->setChecked(d->m_nClampMode == CAdvHHData::VOLTAGE_CLAMP);
    m_pCCExpressionOn->setChecked(d->m_bCCExpression != 0);
    m_pVCExpressionOn->setChecked(d->m_bVCExpression != 0);
    m_pCCExpression->setText(d->m_strCCExpression);
    m_pVCExpression->setText(d->m_strVCExpression);
}

LRESULT CAdvHHSetup::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_NUMERIC_CHANGED)
        return CBaseSetup::OnMessage(message, wParam, lParam);
    CAdvHHData* d = Data();
    if (d && int(wParam) == IDC_DIAMETER) {
        d->m_neuron.m_dNeuronFactor = d->m_neuron.m_dDiameter / 50;
        if (m_pPassive)
            m_pPassive->ShowDerivedValues();
        if (CVoltDepChanProps* editor = GetChannelEditor())
            editor->ShowConductance();
    }
    if (d && GetCalciumDialog() && (int(wParam) == IDC_DIAMETER || int(wParam) == IDC_CA_OUT))
        GetCalciumDialog()->ShowValues();
    if (d && GetSodiumDialog() && int(wParam) == IDC_DIAMETER)
        GetSodiumDialog()->ShowValues();
    RunOnChange();
    return 0;
}

bool CAdvHHSetup::IsEditableControl(int id) const
{
    return id == IDC_CC_EXPRESSION || id == IDC_VC_EXPRESSION || m_clampEdits.Owns(id) || m_cellEdits.Owns(id);
}

// ---- Running ----

void CAdvHHSetup::OnStart()
{
    StartRun();
}

// ---- Clamp mode and protocols ----

void CAdvHHSetup::OnClampMode(int mode)
{
    CAdvHHData* d = Data();
    if (!d || d->m_nClampMode == mode)
        return;
    if (RunState != RUN_NONE) {
        if (AfxMessageBox(QStringLiteral("Warning: this will erase stored data in the Results screen. Continue?"),
                          MB_YESNO | MB_ICONWARNING) != IDYES) {
            ExchangeControls();
            return;
        }
        if (GetDocument()) {
            GetDocument()->Run().End();
            GetDocument()->UpdateAllViews(HINT_CLEAR_RESULTS);
        }
    }
    d->m_nClampMode = mode;
    SetDocumentModified();
    EnableClampControls();
    ShowClampControls();
    if (GetDocument())
        GetDocument()->UpdateAllViews(ADVHH_HINT_CLAMP_MODE);
}

void CAdvHHSetup::EnableClampControls()
{
    const CAdvHHData* d = Data();
    if (!d)
        return;
    const bool voltage = d->m_nClampMode == CAdvHHData::VOLTAGE_CLAMP;
    EnableForMode(voltage ? 1 : 0);
    m_pCCExpressionOn->setEnabled(!voltage);
    m_pCCExpression->setEnabled(!voltage);
    m_pVCExpressionOn->setEnabled(voltage);
    m_pVCExpression->setEnabled(voltage);
}

void CAdvHHSetup::ShowClampControls()
{
    const CAdvHHData* d = Data();
    if (!d)
        return;
    AdvShowItems(this, kAdvClampChoice, d->Switch(CAdvHHData::SW_CLAMP_CHOICE) != 0);
    const bool both = !d->Switch(CAdvHHData::SW_SELECTED_MODE_ONLY);
    if (both == m_bRowsMoved) {
        // The voltage-clamp rows, their expression and its check box move together.
        m_bShiftDown = both ? 1 : 0;
        ShiftRows();
        for (int id : {1410, 1846, 1849}) {
            QWidget* w = GetDlgItem(this, id);
            w->move(w->x(), w->y() + (both ? m_nRowShift : -m_nRowShift));
        }
        m_bShiftDown = 0;
        m_bRowsMoved = !both;
    }
    const bool voltageMode = d->m_nClampMode == CAdvHHData::VOLTAGE_CLAMP;
    const bool choice = d->m_bUserEqnChoice != 0;
    const auto showGroup = [&](bool voltage, bool shown) {
        const bool expression = voltage ? d->m_bVCExpression : d->m_bCCExpression;
        if (voltage)
            AdvShowEdits(m_voltageEdits, shown && !expression);
        else
            AdvShowEdits(m_currentEdits, shown && !expression);
        const auto& labels = voltage ? std::span<const int>(kVoltageLabels) : std::span<const int>(kCurrentLabels);
        for (int id : labels.subspan(1))
            AdvShowItem(this, id, shown && !expression);
        AdvShowItem(this, labels[0], shown);
        AdvShowItem(this, voltage ? IDC_VC_EXPRESSION : IDC_CC_EXPRESSION, shown && expression);
        AdvShowItem(this, voltage ? 1849 : 1848, shown && expression);
        AdvShowItem(this, voltage ? IDC_VC_EXPRESSION_ON : IDC_CC_EXPRESSION_ON, shown && choice);
    };
    showGroup(false, both || !voltageMode);
    showGroup(true, both || voltageMode);
    update();
}

void CAdvHHSetup::OnExpressionSwitch(bool voltageClamp)
{
    CAdvHHData* d = Data();
    if (!d)
        return;
    std::int32_t& flag = voltageClamp ? d->m_bVCExpression : d->m_bCCExpression;
    flag = (voltageClamp ? m_pVCExpressionOn : m_pCCExpressionOn)->isChecked() ? 1 : 0;
    if (flag && d->m_bAdaptive) {
        AfxMessageBox(AdvHHAdaptiveRefusal(), MB_OK | MB_ICONWARNING);
        d->m_bAdaptive = 0;
    }
    ShowClampControls();
    RunOnChange();
}

void CAdvHHSetup::OnExpressionEdited(bool voltageClamp)
{
    CAdvHHData* d = Data();
    if (!d)
        return;
    QString& stored = voltageClamp ? d->m_strVCExpression : d->m_strCCExpression;
    QLineEdit* edit = voltageClamp ? m_pVCExpression : m_pCCExpression;
    if (edit->text() == stored)
        return;
    const QString old = stored;
    stored = edit->text();
    if (!d->CompileClampExpression()) {
        stored = old;
        edit->setText(old);
        return;
    }
    RunOnChange();
}

// ---- Drugs ----

void CAdvHHSetup::OnDrug(int drug)
{
    CAdvHHData* d = Data();
    if (!d)
        return;
    std::int32_t& applied = drug == 0 ? d->m_bCadmium : d->m_drugs[drug - 1].applied;
    applied = m_drugChecks[size_t(drug)]->isChecked() ? 1 : 0;
    UpdateDrugControls();
    if (RunState == RUN_RUNNING || RunState == RUN_PAUSED)
        d->CheckDrugBlocks();
    RunOnChange();
}

void CAdvHHSetup::OnDefineDrugs()
{
    CAdvHHData* d = Data();
    if (!d)
        return;
    CAdvHHDrugs dialog(*d, this);
    if (dialog.DoModal() == IDOK)
        UpdateDrugControls();
}

void CAdvHHSetup::UpdateDrugControls()
{
    const CAdvHHData* d = Data();
    if (!d)
        return;
    if (!d->Switch(CAdvHHData::SW_DRUGS)) {
        AdvShowItems(this, kAdvDrugChecks, false);
        AdvShowItems(this, std::array{1032, int(IDC_PLUS_DRUGS)}, false);
        return;
    }
    AdvShowItems(this, std::array{int(IDC_CADMIUM), 1032}, true);
    bool anyApplied = d->m_bCadmium != 0;
    for (int i = 0; i < CAdvHHData::kDrugs; ++i) {
        const CAdvHHData::Drug& drug = d->m_drugs[i];
        QCheckBox* check = m_drugChecks[size_t(i) + 1];
        check->setVisible(!drug.name.isEmpty());
        if (drug.name.isEmpty())
            continue;
        check->setText(drug.name);
        anyApplied = anyApplied || drug.applied;
    }
    AdvShowItem(this, IDC_PLUS_DRUGS, anyApplied);
}

// ---- Channels ----

bool CAdvHHSetup::CanChangeChannels() const
{
    return RunState == RUN_NONE || RunState == RUN_STOPPED;
}

bool CAdvHHSetup::ChannelOptionsShown() const
{
    const CAdvHHData* d = Data();
    return d && d->Switch(CAdvHHData::SW_CHANNEL_OPTIONS) != CAdvHHData::CHANNELS_NONE;
}

bool CAdvHHSetup::NeuronPuzzleOpen() const
{
    const CAdvHHData* d = Data();
    if (!d)
        return false;
    for (int role : {CAdvHHData::PZ_CHANNEL_PROPS, CAdvHHData::PZ_PASSIVE, CAdvHHData::PZ_CALCIUM,
                     CAdvHHData::PZ_SODIUM, CAdvHHData::PZ_DIAMETER})
        if (!d->Switch(role))
            return false;
    return true;
}

void CAdvHHSetup::CreateChannelPanel()
{
    CNeuronChannelPanel::Controls controls;
    controls.window = this;
    controls.list = m_pChannelList;
    controls.blockId = IDC_BLOCK;
    controls.editorId = IDC_CHANNEL_PROPS;
    controls.calciumId = IDC_CALCIUM;
    controls.sodiumId = IDC_SODIUM;
    CNeuronChannelPanel::Owner owner;
    owner.neuron = [this]() -> CBaseNeuron* {
        CAdvHHData* d = Data();
        return d ? &d->m_neuron : nullptr;
    };
    owner.canChange = [this](bool) { return CanChangeChannels(); };
    owner.edited = [this] { RunOnChange(); };
    // The results view builds its traces from the gates that are left.
    owner.gatesChanged = [this] {
        if (GetDocument())
            GetDocument()->UpdateAllViews(ADVHH_HINT_GENERAL);
    };
    m_channelPanel = std::make_unique<CNeuronChannelPanel>(controls, std::move(owner));
}

CAdvHHIntraCa* CAdvHHSetup::GetCalciumDialog() const
{
    return m_channelPanel->Calcium();
}

CAdvHHIntraNa* CAdvHHSetup::GetSodiumDialog() const
{
    return m_channelPanel->Sodium();
}

CVoltDepChanProps* CAdvHHSetup::GetChannelEditor() const
{
    return m_channelPanel->Editor();
}

int CAdvHHSetup::SelectedChannel() const
{
    return m_channelPanel->SelectedChannel();
}

void CAdvHHSetup::SetButtonChecked(int id, bool checked)
{
    if (auto* button = GetDlgItemAs<QAbstractButton>(this, id))
        button->setChecked(checked);
}

void CAdvHHSetup::FillChannelList()
{
    m_channelPanel->FillList();
}

void CAdvHHSetup::SelectChannel(int index)
{
    const CAdvHHData* d = Data();
    if (d && index >= 0 && index < d->m_neuron.ChannelCount())
        m_channelPanel->SelectRow(index);
}

void CAdvHHSetup::RefreshChannelList()
{
    m_channelPanel->RefreshList();
}

void CAdvHHSetup::OnChannelSelected()
{
    if (SelectedChannel() >= 0)
        m_channelPanel->OnSelectionChanged();
}

void CAdvHHSetup::OnBlock()
{
    CAdvHHData* d = Data();
    if (!d)
        return;
    if (d->m_neuron.ChannelCount() == 0) {
        AfxMessageBox(QStringLiteral("There are no voltage-dependent channels in the neuron."), MB_OK | MB_ICONWARNING);
        SetButtonChecked(IDC_BLOCK, false);
        return;
    }
    m_channelPanel->Block();
}

void CAdvHHSetup::OnAddChannel()
{
    CAdvHHData* d = Data();
    if (!d || !CanChangeChannels())
        return;
    d->AddStandardNaChannel();
    FillChannelList();
    const int last = d->m_neuron.ChannelCount() - 1;
    SelectChannel(last);
    if (!GetChannelEditor())
        OnChannelProps();
    if (CVoltDepChanProps* editor = GetChannelEditor())
        editor->SelectChannel(last);
}

void CAdvHHSetup::AfterChannelSetChange()
{
    // The results view builds its traces from the channels that are left.
    if (GetDocument())
        GetDocument()->UpdateAllViews(ADVHH_HINT_GENERAL);
    else
        FillChannelList();
}

void CAdvHHSetup::OnDeleteChannel()
{
    if (m_channelPanel->DeleteSelected())
        AfterChannelSetChange();
}

void CAdvHHSetup::OnDeleteAllChannels()
{
    if (m_channelPanel->DeleteAll())
        AfterChannelSetChange();
}

// ---- The neuron's property dialogs ----

void CAdvHHSetup::OnPassive()
{
    CAdvHHData* d = Data();
    if (m_pPassive || !d) {
        CloseDialog(m_pPassive, IDC_PASSIVE);
        return;
    }
    m_pPassive = new CAdvHHPassive(d->m_neuron, d->Switch(CAdvHHData::PZ_DERIVED) != 0, this);
    m_pPassive->m_onChange = [this] { RunOnChange(); };
    m_pPassive->m_onClose = [this] { CloseDialog(m_pPassive, IDC_PASSIVE); };
    m_pPassive->InitDialog();
    m_pPassive->show();
    SetButtonChecked(IDC_PASSIVE, true);
}

void CAdvHHSetup::OnCalcium()
{
    if (CAdvHHIntraCa* calcium = m_channelPanel->ToggleCalcium())
        calcium->m_onCaOutChanged = [this] { m_cellEdits.Refresh(); };
}

void CAdvHHSetup::OnSodium()
{
    m_channelPanel->ToggleSodium();
}

void CAdvHHSetup::RefreshChannelEditorIons()
{
    m_channelPanel->RefreshEditorIons();
}

void CAdvHHSetup::OnChannelProps()
{
    CAdvHHData* d = Data();
    if (!GetChannelEditor() && d && d->m_neuron.ChannelCount() == 0) {
        AfxMessageBox(QStringLiteral("There are no voltage-dependent channels in the neuron."), MB_OK | MB_ICONWARNING);
        SetButtonChecked(IDC_CHANNEL_PROPS, false);
        return;
    }
    m_channelPanel->ToggleEditor();
}

template <class Dialog> void CAdvHHSetup::CloseDialog(Dialog*& dialog, int button)
{
    if (dialog) {
        // It may be closing itself from one of its own handlers.
        dialog->hide();
        dialog->deleteLater();
        dialog = nullptr;
    }
    SetButtonChecked(button, false);
}

void CAdvHHSetup::CloseNeuronDialogs()
{
    CloseDialog(m_pPassive, IDC_PASSIVE);
    m_channelPanel->CloseCalcium();
    m_channelPanel->CloseSodium();
    m_channelPanel->CloseEditor();
}

// ---- Synapses ----

void CAdvHHSetup::FillSynapseList()
{
    const CAdvHHData* d = Data();
    const QSignalBlocker quiet(m_pSynapseList);
    m_synapseIndex.fill(-1);
    m_pSynapseList->clear();
    if (!d)
        return;
    for (int i = 0; i < CAdvHHData::kSynapses; ++i) {
        const CSynapse& s = d->m_synapses[i];
        const QString row = (s.m_bActive ? QStringLiteral("* ") : QString()) + QChar(u'A' + i) + QStringLiteral(": ");
        m_pSynapseList->AddString(row + s.m_strName, s.m_colour);
        m_synapseIndex[size_t(i)] = i;
    }
    GetDlgItem(this, IDC_SYNAPSE_ACTIVE)->setEnabled(m_pSynapseList->count() > 0);
}

void CAdvHHSetup::OnSynapseSelected()
{
    const CAdvHHData* d = Data();
    const int row = m_pSynapseList->currentRow();
    if (d && row >= 0 && row < CAdvHHData::kSynapses) {
        SetButtonChecked(IDC_SYNAPSE_ACTIVE, d->m_synapses[m_synapseIndex[size_t(row)]].m_bActive != 0);
        if (m_pSynapseProps)
            m_pSynapseProps->SetType(m_synapseIndex[size_t(row)]);
    }
}

void CAdvHHSetup::OnConfigureView()
{
    RunConfigureDialog<CAdvHHConfig>(Data());
}

void CAdvHHSetup::OnSetPuzzle()
{
    RunPuzzleDialog<CAdvHHPuzzle>(Data());
}

void CAdvHHSetup::OnSynapseProps()
{
    CAdvHHData* d = Data();
    if (m_pSynapseProps || !d) {
        CloseDialog(m_pSynapseProps, IDC_SYNAPSE_PROPS);
        return;
    }
    if (m_pSynapseList->currentRow() < 0) {
        int first = 0;
        while (first < CAdvHHData::kSynapses && !d->m_synapses[first].m_bActive)
            ++first;
        m_pSynapseList->setCurrentRow(first < CAdvHHData::kSynapses ? first : 0);
    }
    const int row = m_pSynapseList->currentRow();
    const int type = row >= 0 && row < CAdvHHData::kSynapses ? m_synapseIndex[size_t(row)] : 0;
    m_pSynapseProps = new CSynapseProps(*d, std::max(type, 0), this);
    m_pSynapseProps->m_onChange = [this] { RunOnChange(); };
    m_pSynapseProps->m_onViewChanged = [this] {
        const int current = m_pSynapseList->currentRow();
        FillSynapseList();
        const QSignalBlocker quiet(m_pSynapseList);
        m_pSynapseList->setCurrentRow(current);
        update();
    };
    m_pSynapseProps->m_onTypeSelected = [this](int type) {
        const QSignalBlocker quiet(m_pSynapseList);
        for (int r = 0; r < CAdvHHData::kSynapses; ++r)
            if (m_synapseIndex[size_t(r)] == type)
                m_pSynapseList->setCurrentRow(r);
        SetButtonChecked(IDC_SYNAPSE_ACTIVE, Data() && Data()->m_synapses[type].m_bActive != 0);
    };
    m_pSynapseProps->m_onClose = [this] { CloseDialog(m_pSynapseProps, IDC_SYNAPSE_PROPS); };
    m_pSynapseProps->InitDialog();
    m_pSynapseProps->show();
    SetButtonChecked(IDC_SYNAPSE_PROPS, true);
}

void CAdvHHSetup::OnSynapseActive()
{
    CAdvHHData* d = Data();
    const int row = m_pSynapseList->currentRow();
    if (!d)
        return;
    if (row < 0 || row >= CAdvHHData::kSynapses) {
        AfxMessageBox(QStringLiteral("Select the synapse type that you want to make active/inactive."),
                      MB_OK | MB_ICONINFORMATION);
        SetButtonChecked(IDC_SYNAPSE_ACTIVE, false);
        return;
    }
    d->m_synapses[m_synapseIndex[size_t(row)]].m_bActive =
        GetDlgItemAs<QAbstractButton>(this, IDC_SYNAPSE_ACTIVE)->isChecked() ? 1 : 0;
    FillSynapseList();
    {
        const QSignalBlocker quiet(m_pSynapseList);
        m_pSynapseList->setCurrentRow(row);
    }
    update(m_layout.bath.ToQRect());
    if (m_pSynapseProps)
        m_pSynapseProps->RefreshAll();
    RunOnChange();
}

// ---- View configuration and puzzle ----

void CAdvHHSetup::ApplyViewConfiguration()
{
    const CAdvHHData* d = Data();
    if (!d)
        return;
    UpdateDrugControls();
    m_cellEdits.ApplyPuzzle();
    m_cellEdits.ApplyView();
    AdvShowItem(this, 1553, d->Switch(CAdvHHData::SW_EXTRACELLULAR_CA) != 0);
    AdvShowItem(this, 1557, d->Switch(CAdvHHData::SW_CELL_SIZE) != 0);
    const bool passive = d->Switch(CAdvHHData::SW_PASSIVE) && d->Switch(CAdvHHData::PZ_PASSIVE);
    const bool calcium = d->Switch(CAdvHHData::SW_CALCIUM) && d->Switch(CAdvHHData::PZ_CALCIUM);
    AdvShowItem(this, IDC_PASSIVE, passive);
    const bool sodium = d->Switch(CAdvHHData::SW_SODIUM) && d->Switch(CAdvHHData::PZ_SODIUM);
    AdvShowItem(this, IDC_CALCIUM, calcium);
    AdvShowItem(this, IDC_SODIUM, sodium);
    AdvShowItem(this, 1055, passive || calcium || sodium);
    ShowClampControls();

    const int options = d->Switch(CAdvHHData::SW_CHANNEL_OPTIONS);
    const bool full = options == CAdvHHData::CHANNELS_FULL;
    AdvShowItems(this, std::array{1545, int(IDC_CHANNEL_LIST)}, options != CAdvHHData::CHANNELS_NONE);
    AdvShowItem(this, IDC_BLOCK, full && d->Switch(CAdvHHData::PZ_DIRECT_BLOCK));
    AdvShowItem(this, IDC_KINETICS, full && d->Switch(CAdvHHData::PZ_CHANNEL_PROPS));
    AdvShowItem(this, IDC_CHANNEL_PROPS, full && d->Switch(CAdvHHData::PZ_CHANNEL_PROPS));

    const bool synapses = d->Switch(CAdvHHData::SW_SYNAPSES) != 0;
    AdvShowItems(this, std::array{1544, int(IDC_SYNAPSE_LIST), int(IDC_SYNAPSE_ACTIVE)}, synapses);
    AdvShowItem(this, IDC_SYNAPSE_PROPS, synapses && d->Switch(CAdvHHData::PZ_SYNAPSE_PROPS));
    if (synapses)
        FillSynapseList();
    update();
}

// ---- Drawing ----

std::array<CPoint, 6> CAdvHHSetup::StimulatingOutline(bool bothModes) const
{
    const CRect& r1 = m_layout.stimTop;
    const CRect& r2 = m_layout.stimBelow;
    if (bothModes)
        return {CPoint(r1.left, r1.top),     CPoint(r1.right, r1.top), CPoint(r1.right, r2.bottom),
                CPoint(r2.right, r2.bottom), CPoint(r2.right, r2.top), CPoint(r2.left, r2.top)};
    return {CPoint(r1.left, r1.top),     CPoint(r1.right, r1.top), CPoint(r1.right, r1.bottom),
            CPoint(r2.right, r1.bottom), CPoint(r2.right, r2.top), CPoint(r2.left, r2.top)};
}

void CAdvHHSetup::OnDraw(CDC& dc)
{
    dc.FillSolidRect(CRect(0, 0, width(), height()), FromQColor(palette().color(QPalette::Window)));
    const CAdvHHData* d = Data();
    if (d) {
        // A blank view keeps only its annotations and images.
        if ((d->m_bBlankSetup != 0) != m_pStart->isHidden()) {
            for (QWidget* control : GetDlgItems(this))
                control->setVisible(!d->m_bBlankSetup);
            if (!d->m_bBlankSetup)
                ApplyViewConfiguration();
        }
        if (!d->m_bBlankSetup) {
            // The drawing lies in form coordinates, like the controls on it.
            const CPoint origin = dc.SetViewportOrg(-GetScrollPosition().x, -GetScrollPosition().y);
            DrawPreparation(dc);
            dc.SetViewportOrg(origin.x, origin.y);
        }
    }
    DrawAddIns(dc);
}

void CAdvHHSetup::DrawPreparation(CDC& dc)
{
    const CAdvHHData& d = *Data();
    const Layout& l = m_layout;
    const CPen oldPen = dc.GetCurrentPen();
    const CBrush oldBrush = dc.GetCurrentBrush();

    DrawBath(dc, l.bath, kAdvBathColour);

    dc.SelectObject(CPen(PS_SOLID, 3, RGB(255, 0, 0)));
    dc.SelectObject(CBrush(kAdvNeuronColour));
    dc.Ellipse(l.neuron);

    // The two panels.
    dc.SelectObject(CPen(PS_DOT, 1, RGB(0, 0, 0)));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(CBrush(kAdvPanelColour));
    dc.Rectangle(l.recording);
    const std::array<CPoint, 6> outline = StimulatingOutline(!d.Switch(CAdvHHData::SW_SELECTED_MODE_ONLY));
    dc.Polygon(outline.data(), int(outline.size()));

    // The boxes around the other groups.
    dc.SelectObject(CBrush::Hollow());
    if (d.Switch(CAdvHHData::SW_DRUGS))
        dc.Rectangle(l.drugs);
    if (d.Switch(CAdvHHData::SW_SYNAPSES))
        dc.Rectangle(l.synapses);
    if (d.Switch(CAdvHHData::SW_CHANNEL_OPTIONS) != CAdvHHData::CHANNELS_NONE)
        dc.Rectangle(l.channels);
    if (!GetDlgItem(this, 1055)->isHidden())
        dc.Rectangle(l.cellProps);

    // The electrodes and their leads.
    dc.SelectStockObject(BLACK_PEN);
    DrawElectrode(dc, l.stimElectrode);
    const int stimCentre = (l.stimElectrode.left + l.stimElectrode.right) / 2;
    dc.MoveTo(l.stimLead.right, l.stimLead.top);
    dc.LineTo(l.stimLead.left, l.stimLead.top);
    dc.LineTo(l.stimLead.left, (l.stimElectrode.top + l.recording.bottom) / 2);
    dc.LineTo(stimCentre, (l.stimElectrode.top + l.recording.bottom) / 2);
    dc.LineTo(stimCentre, l.stimLead.bottom);
    DrawElectrode(dc, l.recordingElectrode);
    const int recordingCentre = (l.recordingElectrode.left + l.recordingElectrode.right) / 2;
    dc.MoveTo(recordingCentre, l.recordingElectrode.top);
    dc.LineTo(recordingCentre, l.recording.bottom);

    // The synaptic input: the letters of the active types and a terminal on the neuron.
    const bool synapses = d.Switch(CAdvHHData::SW_SYNAPSES) != 0;
    QString letters;
    for (int i = 0; synapses && i < CAdvHHData::kSynapses; ++i)
        if (d.m_synapses[i].m_bActive)
            letters += QChar(u'A' + i) + QStringLiteral(" ");
    SetDlgItemText(this, IDC_SYNAPSE_LETTERS, letters);
    AdvShowItem(this, IDC_SYNAPSE_LETTERS, synapses);
    AdvShowItem(this, IDC_SYNAPSES_LABEL, !letters.isEmpty());
    if (!letters.isEmpty()) {
        const CRect& t = l.synapseTerminal;
        const int y = (t.top + t.bottom) / 2;
        dc.MoveTo(t.left, y);
        dc.LineTo(t.right, y);
        dc.SelectObject(CBrush(kAdvNeuronColour));
        dc.Ellipse(CRect(t.right, t.top, t.right + t.Height(), t.bottom));
    }

    dc.SetBkMode(oldMode);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

IMPLEMENT_VIEW(CAdvHHSetup)
