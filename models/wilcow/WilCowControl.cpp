#include "models/wilcow/WilCowControl.h"
#include "views/ViewPanes.h"

#include "controls/ControlMessages.h"
#include "controls/EditEnter.h"
#include "controls/IDLists.h"
#include "controls/NumericEditWithSpin.h"
#include "membrane/Stim.h"
#include "membrane/StimFields.h"
#include "modelbase/AppState.h"
#include "modelbase/RunController.h"
#include "models/wilcow/WilCowData.h"
#include "models/wilcow/WilCowSetup.h"
#include "platform/Controls.h"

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
const QString kWilCowPaneName = QStringLiteral("WilCowControlPane");
[[maybe_unused]] const bool kWilCowPaneRegistered = RegisterViewPaneName(kWilCowPaneName);

using D = CWilCowControlDlg;

// The edits' labels, in edit order; the burst duration's is the "Burst" check beside it.
constexpr const char* kWcEditLabels[D::kEdits] = {"Amp",  "Dur",    "Delay",       "Mean interval",
                                                  "S.D.", "Period", "Sine offset", ""};

constexpr StimFieldIds kWcFieldIds = {
    D::IDC_STIM_LIST,
    D::IDC_SINGLE,
    {D::IDC_AMP, D::IDC_DUR, D::IDC_DELAY, D::IDC_INTERVAL, D::IDC_SD, D::IDC_PERIOD, D::IDC_OFFSET, D::IDC_BURST_DUR},
    D::IDC_AMP_SPIN,
    D::IDC_AMP_LABEL,
    D::IDC_BURST,
    D::IDC_EQUATION,
    D::IDC_FILE_NAME,
};

} // namespace

CWilCowControlDlg::CWilCowControlDlg(CDocumentBase* doc, CWilCowSetup* view, QWidget* parent)
    : CPaneForm(IDD, parent), m_pDoc(doc), m_pView(view)
{
    setWindowFlags(Qt::Widget);
    Build();
    if (m_pDoc)
        m_pDoc->AddView(this);
}

CWilCowControlDlg::~CWilCowControlDlg()
{
    if (m_pDoc)
        m_pDoc->RemoveView(this);
}

CWilCowData* CWilCowControlDlg::Data() const
{
    return m_pDoc ? dynamic_cast<CWilCowData*>(m_pDoc->m_pData.get()) : nullptr;
}

void CWilCowControlDlg::Build()
{
    auto* root = new QVBoxLayout(this);
    auto* start = NewControl<QPushButton>(this, IDC_START, QStringLiteral("&Start"));
    root->addWidget(start);
    connect(start, &QPushButton::clicked, this, [this] { OnStart(); });

    auto* group = NewControl<QGroupBox>(this, IDC_STIM_GROUP);
    group->setTitle(QStringLiteral("Stimulus"));
    root->addWidget(group);
    auto* layout = new QVBoxLayout(group);

    const StimFields fields = BuildStimFields(group, layout, kWcFieldIds, kWcEditLabels);
    m_pList = fields.list;
    std::copy(std::begin(fields.edits), std::end(fields.edits), m_edits);
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { OnListSelection(); });
    for (int t = 0; t < kTypes; ++t) {
        auto* radio = static_cast<QRadioButton*>(GetDlgItem(IDC_SINGLE + t));
        if (t == CEventTrigger::kSampleFile)
            connect(radio, &QRadioButton::clicked, this, [this] { OnFileRadio(); });
        else
            connect(radio, &QRadioButton::clicked, this, [this, t] { OnTypeRadio(t); });
    }
    connect(static_cast<QCheckBox*>(GetDlgItem(IDC_BURST)), &QCheckBox::clicked, this, [this] { OnBurst(); });
    connect(static_cast<QLineEdit*>(GetDlgItem(IDC_EQUATION)), &QLineEdit::editingFinished, this,
            [this] { OnEquationLeft(); });

    auto* targets = new QGridLayout;
    layout->addLayout(targets);
    const int targetIds[2] = {IDC_E_TARGETS, IDC_I_TARGETS};
    for (int k = 0; k < 2; ++k) {
        targets->addWidget(new QLabel(k == 0 ? QStringLiteral("E units") : QStringLiteral("I units"), group), k, 0);
        auto* edit = NewControl<CEditEnter>(group, targetIds[k]);
        const int partFlag = k == 0 ? 1 : 0;
        connect(edit, &QLineEdit::editingFinished, this, [this, partFlag] { OnTargetsLeft(partFlag); });
        targets->addWidget(edit, k, 1);
    }
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto* delSel = NewControl<QPushButton>(group, IDC_DEL_SEL, QStringLiteral("Del sel"));
    auto* delAll = NewControl<QPushButton>(group, IDC_DEL_ALL, QStringLiteral("Del all"));
    connect(delSel, &QPushButton::clicked, this, [this] { OnDeleteSelected(); });
    connect(delAll, &QPushButton::clicked, this, [this] { OnDeleteAll(); });
    buttons->addWidget(delSel);
    buttons->addWidget(delAll);

    auto* units = new QHBoxLayout;
    root->addLayout(units);
    for (int k = 0; k < 2; ++k) {
        auto* radio = NewControl<QRadioButton>(this, IDC_MS + k, k == 0 ? QStringLiteral("ms") : QStringLiteral("s"));
        connect(radio, &QRadioButton::clicked, this, [this, k] { OnTimeUnit(k == 0 ? 1 : 1000); });
        units->addWidget(radio);
    }
    GroupRadios(this, {IDC_MS, IDC_S});
    units->addStretch();
    root->addStretch();
}

bool CWilCowControlDlg::OnInitDialog()
{
    CPaneForm::OnInitDialog();
    AddTooltip(IDC_DEL_SEL, QStringLiteral("Delete all stimuli of the selected type "));
    AddTooltip(IDC_DEL_ALL, QStringLiteral("Delete all stimuli"));
    AddTooltip(IDC_AMP, QStringLiteral("Set stimulus amplitude"));
    for (int i = 1; i < kEdits; ++i)
        AddTooltip(IDC_AMP + i, QString::fromLatin1(stimpanel::kEditTooltips[i]));
    AddTooltip(IDC_E_TARGETS, QStringLiteral("Set/show Excitatory Unit to which stimulus is applied"));
    AddTooltip(IDC_I_TARGETS, QStringLiteral("Set/show Inhibitory Unit to which stimulus is applied"));
    for (int t = 0; t < kTypes; ++t)
        AddTooltip(IDC_SINGLE + t, QString::fromLatin1(stimpanel::kTypeRadios[t].tooltip));
    AddTooltip(IDC_BURST, QStringLiteral("Specify a burst of pulse stimuli, or limit duration of sine wave"));
    AddTooltip(IDC_EQUATION, QStringLiteral("User-defined equation for stimulus (t = time, ms)"));
    OnUpdate(1);
    return true;
}

void CWilCowControlDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_SINGLE, m_settings.type);
    DDX_Check(pDX, IDC_BURST, m_settings.burst);
    DDX_Radio(pDX, IDC_MS, m_nTimeUnit);
}

// The texts are taken only when the user leaves their edits.
void CWilCowControlDlg::ShowTexts()
{
    SetDlgItemText(IDC_EQUATION, m_settings.equation);
    SetDlgItemText(IDC_FILE_NAME, m_settings.fileName);
    SetDlgItemText(IDC_E_TARGETS, m_strETargets);
    SetDlgItemText(IDC_I_TARGETS, m_strITargets);
}

void CWilCowControlDlg::Modified()
{
    if (m_pDoc)
        m_pDoc->SetModifiedFlag(true);
}

// ---- What the document tells ----

void CWilCowControlDlg::OnUpdate(int hint)
{
    if (!Data())
        return;
    switch (hint) {
    case HINT_RUN_STATE:
        EnableEditing();
        return;
    case 0:
        ReloadStimList(true);
        ApplyTimeUnits();
        break;
    case WC_HINT_TIME_UNITS:
        ApplyTimeUnits();
        return;
    case 1:
    case WC_HINT_UNITS:
    case WC_HINT_STIMULI:
        ReloadStimList(false);
        ApplyTimeUnits();
        ShowTypeRadios();
        ShowAddDeleteButtons();
        break;
    default:
        return;
    }
    EnableEditing();
}

void CWilCowControlDlg::BindEdits()
{
    CWilCowData* data = Data();
    for (int i = 0; i < kEdits; ++i)
        m_edits[i]->Bind(stimpanel::SettingsField(m_settings, i), &data->m_stimProps[i]);
}

void CWilCowControlDlg::ReloadStimList(bool clearSelection)
{
    CWilCowData* data = Data();
    if (!data)
        return;
    BindEdits();
    const QSignalBlocker quiet(m_pList);
    m_pList->clear();
    m_pList->addItem(QStringLiteral("0 (new)"));
    for (int s = 0; s < data->StimCount(); ++s)
        m_pList->addItem(QString::asprintf("%d", s + 1));
    if (clearSelection || data->m_nSelectedStim < 0 || data->m_nSelectedStim >= data->StimCount()) {
        data->m_nSelectedStim = -1;
        m_pList->setCurrentRow(0);
        m_strETargets.clear();
        m_strITargets.clear();
    } else {
        m_pList->setCurrentRow(data->m_nSelectedStim + 1);
        LoadStim(data->Stim(data->m_nSelectedStim));
        return;
    }
    UpdateData(false);
    ShowTexts();
    for (CNumericEditWithSpin* edit : m_edits)
        edit->Refresh();
    ShowTypeControls();
    UpdateButtons();
}

CStim* CWilCowControlDlg::SelectedStim() const
{
    const CWilCowData* data = Data();
    if (!data || data->m_nSelectedStim < 0 || data->m_nSelectedStim >= data->StimCount())
        return nullptr;
    return data->Stim(data->m_nSelectedStim);
}

void CWilCowControlDlg::LoadStim(CStim* stim)
{
    CWilCowData* data = Data();
    if (stim)
        m_settings = stimpanel::SettingsOf(*stim);
    ShowTargetUnits(stim);
    data->m_nSelectedStim = stim ? data->StimIndex(stim) : -1;
    UpdateData(false);
    ShowTexts();
    for (CNumericEditWithSpin* edit : m_edits)
        edit->Refresh();
    ShowTypeControls();
    ShowTypeRadios();
    UpdateButtons();
    RepaintSetup();
}

void CWilCowControlDlg::ShowTargetUnits(const CStim* stim)
{
    const CWilCowData* data = Data();
    m_strETargets = stim ? FormatIDList(data->GetStimTargets(stim, 1)) : QString();
    m_strITargets = stim ? FormatIDList(data->GetStimTargets(stim, 0)) : QString();
    ShowTexts();
}

void CWilCowControlDlg::SelectLastStim()
{
    CWilCowData* data = Data();
    data->m_nSelectedStim = data->StimCount() - 1;
    ReloadStimList(false);
}

void CWilCowControlDlg::ShowTypeControls()
{
    UpdateData(true);
    // No radio checked reads as -1: the type stays a valid one.
    m_settings.type = std::clamp(m_settings.type, 0, kTypes - 1);
    ShowStimTypeFields(this, kWcFieldIds, m_edits, m_settings.type, m_settings.burst != 0 && EditingAllowed());
}

void CWilCowControlDlg::ShowTypeRadios()
{
    const CWilCowData* data = Data();
    for (int t = 0; t < kTypes - 1; ++t)
        GetDlgItem(IDC_SINGLE + t)->setVisible(data->m_bShowStimTypes || t == m_settings.type);
}

void CWilCowControlDlg::ShowAddDeleteButtons()
{
    const CWilCowData* data = Data();
    GetDlgItem(IDC_DEL_SEL)->setVisible(data->m_bShowStimAddDel != 0);
    GetDlgItem(IDC_DEL_ALL)->setVisible(data->m_bShowStimAddDel != 0);
    for (int id : {int(IDC_E_TARGETS), int(IDC_I_TARGETS)})
        static_cast<QLineEdit*>(GetDlgItem(id))->setReadOnly(!data->m_bShowStimAddDel);
}

void CWilCowControlDlg::UpdateButtons()
{
    const CWilCowData* data = Data();
    const bool editing = EditingAllowed();
    GetDlgItem(IDC_DEL_SEL)->setEnabled(editing && m_pList->currentRow() > 0);
    GetDlgItem(IDC_DEL_ALL)->setEnabled(editing && data && data->m_markers.GetSize() > 0);
}

void CWilCowControlDlg::ApplyTimeUnits()
{
    const CWilCowData* data = Data();
    const int factor = data->m_nTimeUnitFactor > 0 ? data->m_nTimeUnitFactor : 1;
    m_nTimeUnit = factor == 1 ? 0 : 1;
    static_cast<QRadioButton*>(GetDlgItem(IDC_MS + m_nTimeUnit))->setChecked(true);
    for (int i = 0; i < kEdits; ++i)
        if (stimpanel::IsTimeEdit(i))
            m_edits[i]->SetDisplayScale(1.0 / factor);
}

// ---- Editing and the run ----

bool CWilCowControlDlg::EditingAllowed() const
{
    return RunState != RUN_RUNNING && RunState != RUN_PAUSED;
}

// A paused run goes on with the stimuli it started with: nothing it uses can change.
void CWilCowControlDlg::EnableEditing()
{
    const bool editing = EditingAllowed();
    SetDlgItemText(IDC_START, StartButtonText(RunState));
    for (QWidget* control : GetDlgItems(this)) {
        const int id = GetDlgCtrlID(control);
        if (id != IDC_START && id != IDC_MS && id != IDC_S && id != IDC_STIM_GROUP)
            control->setEnabled(editing);
    }
    for (CNumericEditWithSpin* edit : m_edits)
        if (edit->GetSpin())
            edit->GetSpin()->setEnabled(editing);
    if (editing)
        ShowTypeControls();
    UpdateButtons();
}

void CWilCowControlDlg::RepaintSetup()
{
    if (m_pView)
        m_pView->update();
}

void CWilCowControlDlg::AutoRun()
{
    if (m_pDoc)
        m_pDoc->Run().RunIfAutoRun();
}

void CWilCowControlDlg::OnStart()
{
    if (m_pDoc)
        m_pDoc->Run().Start();
}

void CWilCowControlDlg::OnListSelection()
{
    const int row = m_pList->currentRow();
    const CWilCowData* data = Data();
    LoadStim(row > 0 && row <= data->StimCount() ? data->Stim(row - 1) : nullptr);
    UpdateButtons();
}

LRESULT CWilCowControlDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_NUMERIC_CHANGED)
        return CPaneForm::OnMessage(message, wParam, lParam);
    const int edit = int(wParam) - IDC_AMP;
    if (edit < 0 || edit >= kEdits || !EditingAllowed())
        return 0;
    if (CStim* stim = SelectedStim()) {
        stimpanel::SetStimValue(*stim, edit, *stimpanel::SettingsField(m_settings, edit));
        Modified();
    }
    AutoRun();
    return 0;
}

void CWilCowControlDlg::SetType(int type, const QString& fileName)
{
    m_settings.type = type;
    m_settings.fileName = fileName;
    UpdateData(false);
    ShowTexts();
    ShowTypeControls();
    ShowTypeRadios();
}

void CWilCowControlDlg::OnTypeRadio(int type)
{
    ShowTypeControls();
    if (CStim* stim = SelectedStim()) {
        stim->trigger.kind = type;
        Modified();
    }
    AutoRun();
}

void CWilCowControlDlg::OnFileRadio()
{
    CStim* stim = SelectedStim();
    const stimpanel::FileChoice choice = stimpanel::ChooseSampleFile(stim ? stim->trigger.kind : m_settings.type);
    SetType(choice.type, choice.path);
    if (stim) {
        stim->fileName = choice.path;
        stim->trigger.kind = choice.type;
        if (choice.type == CEventTrigger::kSampleFile)
            AutoRun();
    }
}

void CWilCowControlDlg::OnBurst()
{
    ShowTypeControls();
    if (CStim* stim = SelectedStim()) {
        stim->trigger.burst = m_settings.burst;
        Modified();
    }
    AutoRun();
}

void CWilCowControlDlg::OnEquationLeft()
{
    const bool taken = stimpanel::TakeEquation(m_settings.equation, GetDlgItemText(IDC_EQUATION), SelectedStim());
    SetDlgItemText(IDC_EQUATION, m_settings.equation);
    if (taken)
        AutoRun();
}

void CWilCowControlDlg::OnTargetsLeft(int partFlag)
{
    CWilCowData* data = Data();
    QString& text = partFlag ? m_strETargets : m_strITargets;
    const int id = partFlag ? IDC_E_TARGETS : IDC_I_TARGETS;
    const QString previous = text;
    text = GetDlgItemText(id);
    if (text == previous || !EditingAllowed())
        return;
    std::vector<int> units;
    if (!ParseIDList(units, 1, text, data->UnitCount(), true, false, true, true)) {
        text = previous;
        SetDlgItemText(id, previous);
        return;
    }
    text = FormatIDList(units);
    SetDlgItemText(id, text);
    if (CStim* stim = SelectedStim()) {
        data->SetStimTargets(units, partFlag, stim);
        // The stimulus went with its last marker: the model has cleared the selection.
        if (units.empty() || data->m_nSelectedStim < 0)
            ReloadStimList(true);
    } else if (!units.empty()) {
        auto made = stimpanel::MakeStim(m_settings);
        CStim* stim = made.get();
        data->AddStim(units.front(), partFlag, std::move(made), 0, -1);
        for (size_t k = 1; k < units.size(); ++k)
            data->NewStimAddIn(units[k], partFlag, stim, 0, -1);
        SelectLastStim();
    }
    Modified();
    UpdateButtons();
    RepaintSetup();
    AutoRun();
}

// Every marker of the selected stimulus goes, and the stimulus with them.
void CWilCowControlDlg::OnDeleteSelected()
{
    CWilCowData* data = Data();
    const CStim* stim = SelectedStim();
    if (!stim || !EditingAllowed())
        return;
    for (int m = data->m_markers.GetSize() - 1; m >= 0; --m)
        if (data->Marker(m).m_pStim == stim) {
            const bool last = stim->flag <= 1;
            data->DeleteMarker(m);
            if (last)
                break;
        }
    ReloadStimList(true);
    Modified();
    RepaintSetup();
    UpdateButtons();
    AutoRun();
}

void CWilCowControlDlg::OnDeleteAll()
{
    if (!EditingAllowed())
        return;
    if (m_pView)
        m_pView->DeleteAllMarkers();
    else if (CWilCowData* data = Data())
        while (data->m_markers.GetSize() > 0)
            data->DeleteMarker(data->m_markers.GetSize() - 1);
    ReloadStimList(true);
    UpdateButtons();
}

void CWilCowControlDlg::OnTimeUnit(int factor)
{
    Data()->m_nTimeUnitFactor = factor;
    ApplyTimeUnits();
    if (m_pDoc)
        m_pDoc->UpdateAllViews(WC_HINT_TIME_UNITS);
}

// ---- The pane ----

CWilCowControlPane::CWilCowControlPane(CDocumentBase* doc, CWilCowSetup* view, QWidget* parent)
    : CFormPane(QStringLiteral("Experimental Control"), kWilCowPaneName, new CWilCowControlDlg(doc, view),
                CWilCowControlDlg::kTemplateWidth, 400, parent)
{
}
