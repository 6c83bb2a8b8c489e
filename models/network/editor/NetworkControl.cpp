#include "models/network/editor/NetworkControl.h"
#include "views/ViewPanes.h"

#include "controls/ClrButton.h"
#include "controls/ControlMessages.h"
#include "controls/EditEnter.h"
#include "controls/IDLists.h"
#include "controls/NumericEditWithSpin.h"
#include "membrane/Stim.h"
#include "membrane/StimFields.h"
#include "modelbase/AppState.h"
#include "modelbase/RunController.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkDrugTimeStrength.h"
#include "models/network/editor/NetworkSetup.h"
#include "platform/Controls.h"
#include "views/FlagsDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The pane's name, which a window layout stored at exit may hold.
const QString kNetControlPaneName = QStringLiteral("NetworkControlPane");
[[maybe_unused]] const bool kNetControlPaneRegistered = RegisterViewPaneName(kNetControlPaneName);

using NC = CNetworkControlDlg;

// The configuration's sections of the pane, by their place in m_bSections.
constexpr int kNcStimTypesSection = 0;
constexpr int kNcStimAddDelSection = 1;

constexpr const char* kNcEditLabels[NC::kEdits] = {"Amp (nA)",      "Dur",    "Delay",       "Mean interval",
                                                   "Interval S.D.", "Period", "Sine offset", "Dur"};

constexpr StimFieldIds kNcFieldIds = {
    NC::IDC_STIM_LIST,
    NC::IDC_SINGLE,
    {NC::IDC_AMP, NC::IDC_DUR, NC::IDC_DELAY, NC::IDC_INTERVAL, NC::IDC_SD, NC::IDC_PERIOD, NC::IDC_OFFSET,
     NC::IDC_BURST_DUR},
    NC::IDC_EDIT_SPIN,
    NC::IDC_EDIT_LABEL,
    NC::IDC_BURST,
    NC::IDC_EQUATION,
    NC::IDC_FILE_NAME,
};

// The edit of a control id; -1 for another control.
int NcEditOf(int id)
{
    const auto* at = std::find(std::begin(kNcFieldIds.edits), std::end(kNcFieldIds.edits), id);
    return at == std::end(kNcFieldIds.edits) ? -1 : int(at - std::begin(kNcFieldIds.edits));
}

// A drug's caption: its name, with "*" when it is applied at set times.
QString NcDrugCaption(const QString& name, std::int32_t timed)
{
    return timed ? name + QLatin1Char('*') : name;
}

} // namespace

CNetworkControlDlg::CNetworkControlDlg(CDocumentBase* doc, CNetworkSetup* view, QWidget* parent)
    : CPaneForm(IDD, parent), m_pDoc(doc), m_pView(view)
{
    setWindowFlags(Qt::Widget);
    Build();
    if (m_pDoc)
        m_pDoc->AddView(this);
}

CNetworkControlDlg::~CNetworkControlDlg()
{
    if (m_pDoc)
        m_pDoc->RemoveView(this);
}

CNetworkData* CNetworkControlDlg::Data() const
{
    return m_pDoc ? dynamic_cast<CNetworkData*>(m_pDoc->m_pData.get()) : nullptr;
}

// ---- The form ----

void CNetworkControlDlg::Build()
{
    auto* root = new QVBoxLayout(this);
    // The time unit of the stimulus fields beside the Start button, always in sight.
    auto* top = new QHBoxLayout;
    root->addLayout(top);
    auto* start = NewControl<QPushButton>(this, IDC_START, QStringLiteral("&Start"));
    top->addWidget(start, 1);
    connect(start, &QPushButton::clicked, this, [this] { OnStart(); });
    for (int k = 0; k < 2; ++k) {
        auto* radio = NewControl<QRadioButton>(this, IDC_MS + k, k == 0 ? QStringLiteral("ms") : QStringLiteral("s"));
        connect(radio, &QRadioButton::clicked, this, [this, k] { OnTimeUnit(k == 0 ? 1 : 1000); });
        top->addWidget(radio);
    }
    GroupRadios(this, {IDC_MS, IDC_S});
    BuildStimulusGroup(root);
    BuildDrugGroup(root);
    root->addStretch();
}

void CNetworkControlDlg::BuildStimulusGroup(QBoxLayout* root)
{
    auto* group = NewControl<QGroupBox>(this, IDC_STIM_GROUP);
    group->setTitle(QStringLiteral("Stimulus"));
    root->addWidget(group);
    auto* layout = new QVBoxLayout(group);

    const StimFields fields = BuildStimFields(group, layout, kNcFieldIds, kNcEditLabels);
    m_pList = fields.list;
    std::copy(std::begin(fields.edits), std::end(fields.edits), m_edits);
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { OnListSelection(); });
    for (int t = 0; t < kTypes; ++t) {
        auto* radio = static_cast<QRadioButton*>(GetDlgItem(IDC_SINGLE + t));
        if (t == CEventTrigger::kSampleFile)
            connect(radio, &QRadioButton::clicked, this, [this] { OnOpenStimulusFile(); });
        else
            connect(radio, &QRadioButton::clicked, this, [this, t] { OnTypeRadio(t); });
    }
    connect(static_cast<QCheckBox*>(GetDlgItem(IDC_BURST)), &QCheckBox::clicked, this, [this] { OnBurst(); });
    connect(static_cast<QLineEdit*>(GetDlgItem(IDC_EQUATION)), &QLineEdit::editingFinished, this,
            [this] { OnEquationLeft(); });

    auto* targets = new QHBoxLayout;
    layout->addLayout(targets);
    targets->addWidget(NewControl<QLabel>(group, IDC_TARGETS_LABEL, QStringLiteral("Target neuron(s)")));
    auto* edit = NewControl<CEditEnter>(group, IDC_TARGETS);
    connect(edit, &QLineEdit::editingFinished, this, [this] { OnTargetsLeft(); });
    targets->addWidget(edit);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto* delSel = NewControl<QPushButton>(group, IDC_DEL_SEL, QStringLiteral("Del sel"));
    auto* delAll = NewControl<QPushButton>(group, IDC_DEL_ALL, QStringLiteral("Del all"));
    connect(delSel, &QPushButton::clicked, this, [this] { OnDeleteSelected(); });
    connect(delAll, &QPushButton::clicked, this, [this] { OnDeleteAll(); });
    buttons->addWidget(delSel);
    buttons->addWidget(delAll);
}

void CNetworkControlDlg::BuildDrugGroup(QBoxLayout* root)
{
    auto* group = NewControl<QGroupBox>(this, IDC_DRUG_GROUP);
    group->setTitle(QStringLiteral("Drugs and/or Light"));
    root->addWidget(group);
    auto* grid = new QGridLayout(group);
    const auto check = [this, group, grid](int id, int slot, int place) {
        auto* box = NewControl<QCheckBox>(group, id);
        connect(box, &QCheckBox::clicked, this, [this, slot] { OnDrugCheck(slot); });
        grid->addWidget(box, place / 2, place % 2);
    };
    check(IDC_TTX, kDrugs, 0);
    check(IDC_CD, kDrugs + 1, 1);
    for (int i = 0; i < kDrugs; ++i)
        check(IDC_DRUG + i, i, i + 2);
    auto* monitor = NewControl<QCheckBox>(group, IDC_MONITOR, QStringLiteral("Monitor"));
    connect(monitor, &QCheckBox::clicked, this, [this] { OnMonitor(); });
    grid->addWidget(monitor, (kDrugs + 2) / 2, 0);
    m_pColour = NewControl<CClrButton>(group, IDC_COLOUR);
    m_pColour->setFixedWidth(DluToPixelsX(20));
    connect(m_pColour, &QPushButton::clicked, this, [this] { OnMonitorColour(); });
    grid->addWidget(m_pColour, (kDrugs + 2) / 2, 1, Qt::AlignLeft);
}

void CNetworkControlDlg::AddTooltips()
{
    AddTooltip(IDC_DEL_SEL, QStringLiteral("Delete all stimuli of the selected type "));
    AddTooltip(IDC_DEL_ALL, QStringLiteral("Delete all stimuli"));
    AddTooltip(IDC_AMP, QStringLiteral("Set stimulus amplitude (nA)"));
    for (int i = 1; i < kEdits; ++i)
        AddTooltip(kNcFieldIds.edits[i], QString::fromLatin1(stimpanel::kEditTooltips[i]));
    AddTooltip(IDC_BURST, QStringLiteral("Specify a burst of pulse stimuli, or limit duration of sine wave"));
    for (int t = 0; t < kTypes; ++t)
        AddTooltip(IDC_SINGLE + t, QString::fromLatin1(stimpanel::kTypeRadios[t].tooltip));
    AddTooltip(IDC_EQUATION, QStringLiteral("User-defined equation for stimulus (t = time, ms)"));
    AddTooltip(IDC_FILE_NAME, QStringLiteral("Stimulus file name"));
    AddTooltip(IDC_TARGETS, QStringLiteral("Set/show neuron to which stimulus is applied"));
    AddTooltip(IDC_TTX, QStringLiteral("Apply TTX to the preparation (* if timed auto-apply)"));
    AddTooltip(IDC_CD, QStringLiteral("Apply cadmium to the preparation (* if timed auto-apply)"));
    for (int i = 0; i < kDrugs; ++i)
        AddTooltip(IDC_DRUG + i, QStringLiteral("Apply specified drug to the preparation (* if timed auto-apply)"));
    AddTooltip(IDC_MONITOR, QStringLiteral("Show time(s) of drug application by a solid bar"));
    AddTooltip(IDC_COLOUR, QStringLiteral("Colour of drug application monitor bar; click to change"));
}

bool CNetworkControlDlg::OnInitDialog()
{
    CPaneForm::OnInitDialog();
    AddTooltips();
    OnUpdate(0);
    return true;
}

void CNetworkControlDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_SINGLE, m_settings.type);
    DDX_Check(pDX, IDC_BURST, m_settings.burst);
    DDX_Radio(pDX, IDC_MS, m_nTimeUnit);
}

// The texts are taken only when the user leaves their edits.
void CNetworkControlDlg::ShowTexts()
{
    SetDlgItemText(IDC_EQUATION, m_settings.equation);
    SetDlgItemText(IDC_FILE_NAME, m_settings.fileName);
    SetDlgItemText(IDC_TARGETS, m_strTargets);
}

void CNetworkControlDlg::ShowValues()
{
    UpdateData(false);
    ShowTexts();
    for (CNumericEditWithSpin* edit : m_edits)
        edit->Refresh();
    ShowStimulusTypeFields();
    ShowStimulusTypeButtons();
    EnableDeleteButtons();
}

// ---- What the document tells ----

void CNetworkControlDlg::OnUpdate(int hint)
{
    if (!Data())
        return;
    switch (hint) {
    case HINT_RUN_STATE:
        SetDlgItemText(IDC_START, StartButtonText(RunState));
        EnableDeleteButtons();
        return;
    case 0:
    case 1:
    case HINT_VIEW_FLAGS:
    case HINT_NETWORK_CIRCUIT:
    case HINT_NETWORK_DRUGS:
    case HINT_NETWORK_TIME_UNITS:
        break;
    default:
        return;
    }
    FillStimulusList(hint == 0);
    UpdateDrugLabels();
    ShowDrugControls();
    ShowDeleteButtons();
    UpdateTimeStepFields();
    UpdateMonitorControls();
    SetDlgItemText(IDC_START, StartButtonText(RunState));
}

void CNetworkControlDlg::BindEdits()
{
    CNetworkData* data = Data();
    // The network keeps the eight records of the stimulus edits beside the frequency
    // monitor's settings, as its files hold them.
    for (int i = 0; i < kEdits; ++i)
        m_edits[i]->Bind(stimpanel::SettingsField(m_settings, i), &data->m_freqProps[i]);
}

void CNetworkControlDlg::FillStimulusList(bool reset)
{
    CNetworkData* data = Data();
    if (!data)
        return;
    BindEdits();
    const int count = int(data->m_stimuli.size());
    const QSignalBlocker quiet(m_pList);
    m_pList->clear();
    m_pList->addItem(QStringLiteral("0 (new)"));
    for (int s = 0; s < count; ++s)
        m_pList->addItem(QString::asprintf("%d", s + 1));
    if (reset || data->m_nSelectedStim < 0 || data->m_nSelectedStim >= count) {
        data->m_nSelectedStim = -1;
        m_pList->setCurrentRow(0);
        m_strTargets.clear();
        ShowValues();
        return;
    }
    m_pList->setCurrentRow(data->m_nSelectedStim + 1);
    ShowStimulus(data->m_stimuli[size_t(data->m_nSelectedStim)].get());
}

CStim* CNetworkControlDlg::SelectedStim() const
{
    const CNetworkData* data = Data();
    if (!data || data->m_nSelectedStim < 0 || data->m_nSelectedStim >= int(data->m_stimuli.size()))
        return nullptr;
    return data->m_stimuli[size_t(data->m_nSelectedStim)].get();
}

void CNetworkControlDlg::ShowStimulus(CStim* stim)
{
    CNetworkData* data = Data();
    if (!data)
        return;
    if (stim)
        m_settings = stimpanel::SettingsOf(*stim);
    ShowStimulusTargets(stim);
    data->m_nSelectedStim = stim ? data->GetStimIndex(stim) : -1;
    {
        const QSignalBlocker quiet(m_pList);
        m_pList->setCurrentRow(data->m_nSelectedStim + 1);
    }
    ShowValues();
    RepaintSetup();
}

void CNetworkControlDlg::ShowStimulusTargets(const CStim* stim)
{
    const CNetworkData* data = Data();
    m_strTargets = stim && data ? FormatIDList(data->GetStimulusTargets(stim)) : QString();
    SetDlgItemText(IDC_TARGETS, m_strTargets);
}

void CNetworkControlDlg::RefreshStimuli()
{
    CNetworkData* data = Data();
    data->m_nSelectedStim = int(data->m_stimuli.size()) - 1;
    FillStimulusList(false);
}

void CNetworkControlDlg::ShowStimulusTypeFields()
{
    UpdateData(true);
    // No radio checked reads as -1: the type stays a valid one.
    m_settings.type = std::clamp(m_settings.type, 0, kTypes - 1);
    ShowStimTypeFields(this, kNcFieldIds, m_edits, m_settings.type, m_settings.burst != 0);
}

void CNetworkControlDlg::ShowStimulusTypeButtons()
{
    const CNetworkData* data = Data();
    const bool all = data && data->m_bSections[kNcStimTypesSection] != 0;
    for (int t = 0; t < kTypes; ++t)
        GetDlgItem(IDC_SINGLE + t)->setVisible(all || t == m_settings.type);
}

void CNetworkControlDlg::ShowDeleteButtons()
{
    const CNetworkData* data = Data();
    const bool shown = data && data->m_bSections[kNcStimAddDelSection] != 0;
    GetDlgItem(IDC_DEL_SEL)->setVisible(shown);
    GetDlgItem(IDC_DEL_ALL)->setVisible(shown);
    static_cast<QLineEdit*>(GetDlgItem(IDC_TARGETS))->setReadOnly(!shown);
}

void CNetworkControlDlg::EnableDeleteButtons()
{
    const CNetworkData* data = Data();
    GetDlgItem(IDC_DEL_SEL)->setEnabled(m_pList->currentRow() > 0);
    GetDlgItem(IDC_DEL_ALL)->setEnabled(data && data->m_stimMarkers.GetSize() > 0);
}

void CNetworkControlDlg::UpdateDrugLabels()
{
    const CNetworkData* data = Data();
    if (!data)
        return;
    const auto show = [this](int id, const QString& caption, std::int32_t applied, bool named) {
        auto* box = static_cast<QCheckBox*>(GetDlgItem(id));
        box->setText(caption);
        box->setChecked(applied != 0);
        box->setEnabled(named);
    };
    show(IDC_TTX, data->m_ttx.timed ? QStringLiteral("TTX*") : QStringLiteral("TTX"), data->m_ttx.applied, true);
    show(IDC_CD, data->m_cd.timed ? QStringLiteral("Cd*") : QStringLiteral("Cd"), data->m_cd.applied, true);
    for (int i = 0; i < kDrugs; ++i) {
        const NetworkDrug& drug = data->m_drugs[i];
        show(IDC_DRUG + i, NcDrugCaption(drug.name, drug.timed), drug.applied, !drug.name.isEmpty());
    }
}

void CNetworkControlDlg::ShowDrugControls()
{
    const CNetworkData* data = Data();
    GetDlgItem(IDC_DRUG_GROUP)->setVisible(data && data->m_bDrugsSection != 0);
}

void CNetworkControlDlg::UpdateTimeStepFields()
{
    const CNetworkData* data = Data();
    const int factor = data && data->m_nTimeUnitFactor > 0 ? data->m_nTimeUnitFactor : 1;
    m_nTimeUnit = factor == 1 ? 0 : 1;
    static_cast<QRadioButton*>(GetDlgItem(IDC_MS + m_nTimeUnit))->setChecked(true);
    for (int i = 0; i < kEdits; ++i)
        if (stimpanel::IsTimeEdit(i))
            m_edits[i]->SetDisplayScale(1.0 / factor);
}

void CNetworkControlDlg::UpdateMonitorControls()
{
    const CNetworkData* data = Data();
    if (!data)
        return;
    static_cast<QCheckBox*>(GetDlgItem(IDC_MONITOR))->setChecked(data->m_monitorTrace.m_bVisible != 0);
    m_pColour->setEnabled(data->m_monitorTrace.m_bVisible != 0);
    m_pColour->SetFaceColour(data->m_monitorTrace.m_colour);
}

// ---- Editing ----

void CNetworkControlDlg::Modified()
{
    if (m_pDoc)
        m_pDoc->SetModifiedFlag(true);
}

void CNetworkControlDlg::RepaintSetup()
{
    if (m_pView)
        m_pView->update();
}

void CNetworkControlDlg::AutoRun()
{
    if (m_pDoc)
        m_pDoc->Run().RunIfAutoRun();
}

void CNetworkControlDlg::UpdateViews(int hint)
{
    if (m_pDoc)
        m_pDoc->UpdateAllViews(hint);
}

void CNetworkControlDlg::StimulusChanged(CStim* stim)
{
    if (stim) {
        Data()->StimulusEdited(*stim);
        Modified();
    }
    AutoRun();
}

void CNetworkControlDlg::OnStart()
{
    if (m_pDoc)
        m_pDoc->Run().Start();
}

void CNetworkControlDlg::OnListSelection()
{
    const int row = m_pList->currentRow();
    const CNetworkData* data = Data();
    if (!data)
        return;
    ShowStimulus(row > 0 && row <= int(data->m_stimuli.size()) ? data->m_stimuli[size_t(row - 1)].get() : nullptr);
    EnableDeleteButtons();
}

LRESULT CNetworkControlDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_NUMERIC_CHANGED)
        return CPaneForm::OnMessage(message, wParam, lParam);
    const int edit = NcEditOf(int(wParam));
    if (edit < 0)
        return 0;
    // With "0 (new)" the value waits for the next new stimulus.
    CStim* stim = SelectedStim();
    if (stim)
        stimpanel::SetStimValue(*stim, edit, *stimpanel::SettingsField(m_settings, edit));
    StimulusChanged(stim);
    return 0;
}

void CNetworkControlDlg::SetType(int type, const QString& fileName)
{
    m_settings.type = type;
    m_settings.fileName = fileName;
    UpdateData(false);
    ShowTexts();
    ShowStimulusTypeFields();
    ShowStimulusTypeButtons();
}

void CNetworkControlDlg::OnTypeRadio(int type)
{
    ShowStimulusTypeFields();
    CStim* stim = SelectedStim();
    if (stim)
        stim->trigger.kind = type;
    StimulusChanged(stim);
}

void CNetworkControlDlg::OnOpenStimulusFile()
{
    CStim* stim = SelectedStim();
    const stimpanel::FileChoice choice = stimpanel::ChooseSampleFile(stim ? stim->trigger.kind : m_settings.type);
    SetType(choice.type, choice.path);
    if (!stim)
        return;
    stim->fileName = choice.path;
    stim->trigger.kind = choice.type;
    if (choice.type == CEventTrigger::kSampleFile)
        StimulusChanged(stim);
    else
        Data()->StimulusEdited(*stim);
}

void CNetworkControlDlg::OnBurst()
{
    ShowStimulusTypeFields();
    CStim* stim = SelectedStim();
    if (stim)
        stim->trigger.burst = m_settings.burst;
    StimulusChanged(stim);
}

void CNetworkControlDlg::OnEquationLeft()
{
    CStim* stim = SelectedStim();
    const bool taken = stimpanel::TakeEquation(m_settings.equation, GetDlgItemText(IDC_EQUATION), stim);
    SetDlgItemText(IDC_EQUATION, m_settings.equation);
    if (taken)
        StimulusChanged(stim);
}

void CNetworkControlDlg::OnTargetsLeft()
{
    CNetworkData* data = Data();
    const QString previous = m_strTargets;
    const QString typed = GetDlgItemText(IDC_TARGETS);
    if (!data || typed == previous || data->m_bSections[kNcStimAddDelSection] == 0)
        return;
    std::vector<int> neurons;
    if (!ParseIDList(neurons, 1, typed, data->NeuronCount(), true, false, true, true)) {
        SetDlgItemText(IDC_TARGETS, previous);
        return;
    }
    m_strTargets = FormatIDList(neurons);
    SetDlgItemText(IDC_TARGETS, m_strTargets);
    if (CStim* stim = SelectedStim()) {
        data->SetStimulusTargets(neurons, stim);
        // The stimulus went with its last marker.
        if (neurons.empty() || data->GetStimIndex(stim) < 0)
            FillStimulusList(true);
    } else if (!neurons.empty()) {
        CStim* stim = data->AddStimulus(neurons.front(), stimpanel::MakeStim(m_settings), 0, -1);
        for (size_t k = 1; k < neurons.size(); ++k)
            data->AddStimUI(neurons[k], stim, 0, -1);
        data->StimulusEdited(*stim);
        RefreshStimuli();
    } else {
        return;
    }
    Modified();
    EnableDeleteButtons();
    RepaintSetup();
    AutoRun();
}

// Every marker of the current stimulus goes, and the stimulus with them (a stimulus's
// index is no place in the marker list).
void CNetworkControlDlg::OnDeleteSelected()
{
    CNetworkData* data = Data();
    const CStim* stim = SelectedStim();
    if (!stim)
        return;
    data->DeleteStimulus(stim);
    FillStimulusList(true);
    Modified();
    RepaintSetup();
    EnableDeleteButtons();
    AutoRun();
}

void CNetworkControlDlg::OnDeleteAll()
{
    CNetworkData* data = Data();
    if (!data)
        return;
    data->DeleteStimUIs();
    FillStimulusList(true);
    Modified();
    RepaintSetup();
    EnableDeleteButtons();
    AutoRun();
}

void CNetworkControlDlg::OnDrugCheck(int slot)
{
    CNetworkData* data = Data();
    if (!data)
        return;
    const int id = slot == kDrugs ? IDC_TTX : (slot == kDrugs + 1 ? IDC_CD : IDC_DRUG + slot);
    data->ApplyDrugByHand(slot, static_cast<QCheckBox*>(GetDlgItem(id))->isChecked());
    Modified();
    AutoRun();
}

void CNetworkControlDlg::OnTimeUnit(int factor)
{
    CNetworkData* data = Data();
    if (!data)
        return;
    data->m_nTimeUnitFactor = factor;
    Modified();
    UpdateViews(HINT_NETWORK_TIME_UNITS);
    if (m_pView)
        if (CNetworkDrugTimeStrength* timing = m_pView->TimedDrugWindow())
            timing->RefreshEffects();
}

void CNetworkControlDlg::OnMonitor()
{
    CNetworkData* data = Data();
    if (!data)
        return;
    CMonitorTrace& monitor = data->m_monitorTrace;
    monitor.m_bVisible = static_cast<QCheckBox*>(GetDlgItem(IDC_MONITOR))->isChecked() ? 1 : 0;
    if (!monitor.m_bVisible)
        monitor.m_bDrawn = 0;
    m_pColour->setEnabled(monitor.m_bVisible != 0);
    Modified();
    if (RunState == RUN_STOPPED)
        UpdateViews(HINT_ADDINS_DELETED);
}

void CNetworkControlDlg::OnMonitorColour()
{
    CNetworkData* data = Data();
    if (!data || !PickButtonColour(m_pColour, data->m_monitorTrace.m_colour))
        return;
    Modified();
    if (RunState == RUN_STOPPED && data->m_monitorTrace.m_bVisible)
        UpdateViews(HINT_ADDINS_DELETED);
}

// ---- The pane ----

CNetworkControlPane::CNetworkControlPane(CDocumentBase* doc, CNetworkSetup* view, QWidget* parent)
    : CFormPane(QStringLiteral("Experimental Control"), kNetControlPaneName, new CNetworkControlDlg(doc, view),
                CNetworkControlDlg::kTemplateWidth, CNetworkControlDlg::kPaneHeight, parent)
{
}
