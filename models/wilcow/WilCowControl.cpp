#include "models/wilcow/WilCowControl.h"

#include "controls/ControlMessages.h"
#include "controls/EditEnter.h"
#include "controls/FileHelpers.h"
#include "controls/IDLists.h"
#include "controls/NumericEditWithSpin.h"
#include "membrane/Stim.h"
#include "membrane/UserEquations.h"
#include "modelbase/AppState.h"
#include "modelbase/RunController.h"
#include "models/wilcow/WilCowData.h"
#include "models/wilcow/WilCowSetup.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

namespace {

using D = CWilCowControlDlg;

// Each edit: its label, its tooltip, and whether it holds a time (shown in the panel's
// time unit).
struct WcPanelEdit {
    const char* label;
    const char* tooltip;
    bool time;
};
constexpr WcPanelEdit kWcPanelEdits[D::kEdits] = {
    {"Amp", "Set stimulus amplitude", false},
    {"Dur", "Set stimulus pulse duration", true},
    {"Delay", "Set delay to onset of stimulus", true},
    {"Mean interval", "Mean interval of repetitive pulse stimuli", true},
    {"S.D.", "Standard deviation of Gaussian interval distribution", true},
    {"Period", "Set sine wave period", true},
    {"Sine offset", "Offset of sine wave", false},
    {"Burst dur", "Duration of burst of pulse stimuli, or duration of sine wave", true},
};

struct WcPanelType {
    const char* text;
    const char* tooltip;
};
constexpr WcPanelType kWcPanelTypes[D::kTypes] = {
    {"Single", "A single stimulus pulse"},
    {"Gauss", "Repeat pulse stimuli with Gaussian interval distribution"},
    {"Poisson", "Repeat pulse stimuli with Poisson probability distribution"},
    {"Sine wave", "Stimulus is a sine wave"},
    {"User eqn", "Stimulus is from a user-defined equation (t = time, ms)"},
    {"File", "Stimulus is read sample-by-sample from a file"},
};

// The controls each type shows (the edits with their spins and labels).
const std::vector<int> kWcTypeControls[D::kTypes] = {
    {D::IDC_AMP, D::IDC_DELAY, D::IDC_DUR},
    {D::IDC_AMP, D::IDC_DELAY, D::IDC_DUR, D::IDC_INTERVAL, D::IDC_SD, D::IDC_BURST, D::IDC_BURST_DUR},
    {D::IDC_AMP, D::IDC_DELAY, D::IDC_DUR, D::IDC_INTERVAL, D::IDC_BURST, D::IDC_BURST_DUR},
    {D::IDC_AMP, D::IDC_DELAY, D::IDC_OFFSET, D::IDC_BURST, D::IDC_BURST_DUR, D::IDC_PERIOD},
    {D::IDC_EQUATION},
    {D::IDC_FILE_NAME},
};

double* WcSettingsField(WilCowStimSettings& s, int edit)
{
    double* fields[D::kEdits] = {&s.amplitude,  &s.duration, &s.delay,  &s.interval,
                                 &s.intervalSD, &s.period,   &s.offset, &s.burstDuration};
    return fields[edit];
}

// The number at the start of a sample file's first line, as "%lf" reads it.
bool WcReadsNumber(QByteArray line)
{
    line = line.trimmed();
    if (line.startsWith('+'))
        line.remove(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(line.constData(), line.constData() + line.size(), value);
    return error == std::errc() && end != line.constData();
}

} // namespace

QString WilCowSampleFileProblem(const QString& path)
{
    QFile file(path);
    QByteArray line;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text) && !file.atEnd())
        line = file.readLine(4096);
    if (line.isEmpty())
        return QString::asprintf("Unable to read any line from file %s.", qUtf8Printable(path));
    if (!WcReadsNumber(line))
        return QString::asprintf("Unable to read a number from first line in file %s.", qUtf8Printable(path));
    return {};
}

std::unique_ptr<CStim> MakeWilCowStim(const WilCowStimSettings& s)
{
    return std::make_unique<CStim>(s.amplitude, s.duration, s.type, s.delay, s.interval, s.intervalSD, s.burst,
                                   s.burstDuration, s.period, s.offset, s.equation, s.fileName);
}

CWilCowControlDlg::CWilCowControlDlg(CDocumentBase* doc, CWilCowSetup* view, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_pDoc(doc), m_pView(view)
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

    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    m_pList = NewControl<QListWidget>(group, IDC_STIM_LIST);
    m_pList->setFixedWidth(DluToPixelsX(30));
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { OnListSelection(); });
    top->addWidget(m_pList);
    auto* types = new QVBoxLayout;
    top->addLayout(types);
    for (int t = 0; t < kTypes; ++t) {
        auto* radio = NewControl<QRadioButton>(group, IDC_SINGLE + t, QString::fromLatin1(kWcPanelTypes[t].text));
        types->addWidget(radio);
        if (t == CEventTrigger::kSampleFile)
            connect(radio, &QRadioButton::clicked, this, [this] { OnFileRadio(); });
        else
            connect(radio, &QRadioButton::clicked, this, [this, t] { OnTypeRadio(t); });
    }
    GroupRadios(group, {IDC_SINGLE, IDC_GAUSS, IDC_POISSON, IDC_SINE, IDC_EQN, IDC_FILE});

    // The period shares the duration's place and the sine offset the mean interval's:
    // no type shows both of a pair.
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const int rowOf[kEdits] = {0, 2, 1, 3, 4, 2, 3, 5};
    for (int i = 0; i < kEdits; ++i) {
        auto* label = NewControl<QLabel>(group, IDC_AMP_LABEL + i, QString::fromLatin1(kWcPanelEdits[i].label));
        auto* edit = NewControl<CNumericEditWithSpin>(group, IDC_AMP + i);
        edit->Subclass(IDC_AMP + i, IDC_AMP_SPIN + i, group);
        m_edits[i] = edit;
        if (i == IDC_BURST_DUR - IDC_AMP) {
            auto* burst = NewControl<QCheckBox>(group, IDC_BURST, QStringLiteral("Burst"));
            connect(burst, &QCheckBox::clicked, this, [this] { OnBurst(); });
            grid->addWidget(burst, rowOf[i], 0);
            grid->addWidget(label, rowOf[i], 1);
            label->setText(QString());
        } else {
            grid->addWidget(label, rowOf[i], 0, 1, 2);
        }
        grid->addWidget(edit, rowOf[i], 2);
    }
    auto* equation = NewControl<CEditEnter>(group, IDC_EQUATION);
    connect(equation, &QLineEdit::editingFinished, this, [this] { OnEquationLeft(); });
    grid->addWidget(equation, 0, 0, 1, 3);
    auto* file = NewControl<QLineEdit>(group, IDC_FILE_NAME);
    file->setReadOnly(true);
    grid->addWidget(file, 0, 0, 1, 3);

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
    CExTooltipDialog::OnInitDialog();
    AddTooltip(IDC_DEL_SEL, QStringLiteral("Delete all stimuli of the selected type "));
    AddTooltip(IDC_DEL_ALL, QStringLiteral("Delete all stimuli"));
    for (int i = 0; i < kEdits; ++i)
        AddTooltip(IDC_AMP + i, QString::fromLatin1(kWcPanelEdits[i].tooltip));
    AddTooltip(IDC_E_TARGETS, QStringLiteral("Set/show Excitatory Unit to which stimulus is applied"));
    AddTooltip(IDC_I_TARGETS, QStringLiteral("Set/show Inhibitory Unit to which stimulus is applied"));
    for (int t = 0; t < kTypes; ++t)
        AddTooltip(IDC_SINGLE + t, QString::fromLatin1(kWcPanelTypes[t].tooltip));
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
        m_edits[i]->Bind(WcSettingsField(m_settings, i), &data->m_stimProps[i]);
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
    if (stim) {
        for (int i = 0; i < kEdits; ++i)
            *WcSettingsField(m_settings, i) = *CWilCowData::StimField(*stim, i);
        m_settings.equation = stim->equation;
        m_settings.burst = stim->trigger.burst;
        m_settings.type = stim->trigger.kind;
        m_settings.fileName = stim->fileName;
    }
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
    const auto show = [this](int id, bool shown) {
        GetDlgItem(id)->setVisible(shown);
        if (id >= IDC_AMP && id <= IDC_BURST_DUR) {
            GetDlgItem(id - IDC_AMP + IDC_AMP_LABEL)->setVisible(shown);
            if (QWidget* spin = Edit(id)->GetSpin(); spin && spin->parentWidget() != Edit(id))
                spin->setVisible(shown);
        }
    };
    for (int id = IDC_AMP; id <= IDC_BURST_DUR; ++id)
        show(id, false);
    for (int id : {int(IDC_BURST), int(IDC_EQUATION), int(IDC_FILE_NAME)})
        show(id, false);
    // No radio checked reads as -1: the type stays a valid one.
    m_settings.type = std::clamp(m_settings.type, 0, kTypes - 1);
    for (int id : kWcTypeControls[m_settings.type])
        show(id, true);
    const bool burst = m_settings.burst != 0 && EditingAllowed();
    Edit(IDC_BURST_DUR)->setEnabled(burst);
    if (QWidget* spin = Edit(IDC_BURST_DUR)->GetSpin())
        spin->setEnabled(burst);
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
        if (kWcPanelEdits[i].time)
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
        return CExTooltipDialog::OnMessage(message, wParam, lParam);
    const int edit = int(wParam) - IDC_AMP;
    if (edit < 0 || edit >= kEdits || !EditingAllowed())
        return 0;
    if (CStim* stim = SelectedStim()) {
        *CWilCowData::StimField(*stim, edit) = *WcSettingsField(m_settings, edit);
        if (edit == IDC_DELAY - IDC_AMP)
            stim->trigger.nextTime = stim->trigger.start;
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
    const int previous = SelectedStim() ? SelectedStim()->trigger.kind : m_settings.type;
    const int before = previous == CEventTrigger::kSampleFile ? CEventTrigger::kSinglePulse : previous;
    const QString path = AskOpenFileName(QStringLiteral("Open stimulus file"),
                                         QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*||"));
    if (!path.isEmpty()) {
        const QString problem = WilCowSampleFileProblem(path);
        if (problem.isEmpty()) {
            SetType(CEventTrigger::kSampleFile, path);
            if (CStim* stim = SelectedStim()) {
                stim->fileName = path;
                stim->trigger.kind = CEventTrigger::kSampleFile;
                AutoRun();
            }
            return;
        }
        AfxMessageBox(problem, MB_OK | MB_ICONEXCLAMATION);
    }
    SetType(before, QString());
    if (CStim* stim = SelectedStim()) {
        stim->fileName.clear();
        stim->trigger.kind = before;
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
    const QString previous = m_settings.equation;
    m_settings.equation = GetDlgItemText(IDC_EQUATION);
    if (m_settings.equation == previous)
        return;
    if (!TestUserEquation({{QStringLiteral("t"), 10.0}}, m_settings.equation, QString())) {
        m_settings.equation = previous;
        SetDlgItemText(IDC_EQUATION, previous);
        return;
    }
    if (CStim* stim = SelectedStim()) {
        try {
            stim->SetEquation(m_settings.equation);
        } catch (const mu::ParserError&) {
            m_settings.equation = stim->equation;
            SetDlgItemText(IDC_EQUATION, stim->equation);
            return;
        }
    }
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
        auto made = MakeWilCowStim(m_settings);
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
    : QDockWidget(QStringLiteral("Experimental Control"), parent), m_pDlg(new CWilCowControlDlg(doc, view, this)),
      m_nTemplateWidth(DluToPixelsX(CWilCowControlDlg::kTemplateWidth))
{
    setObjectName(QStringLiteral("WilCowControlPane"));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    // On a short screen the form scrolls in its pane rather than making the window taller.
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(m_pDlg);
    setWidget(scroller);
    m_pDlg->InitDialog();
    resize(m_nTemplateWidth, 400);
}
