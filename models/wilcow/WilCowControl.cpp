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
// The variable exists for its initialiser, which registers the name at program start. It must stay
// below kWilCowPaneName, as statics in one source file are initialised in order.
[[maybe_unused]] const bool kWilCowPaneRegistered = RegisterViewPaneName(kWilCowPaneName);

using D = CWilCowControlDlg;

// The edits' labels, in edit order; the burst duration's is the "Burst" check beside it.
constexpr const char* kWcEditLabels[D::kEdits] = {"Amp",  "Dur",    "Delay",       "Mean interval",
                                                  "S.D.", "Period", "Sine offset", ""};

// The edit ids stand in the same order as the labels above. OnInitDialog also reaches them as
// IDC_AMP + i, so their values must be consecutive.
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
    : CStimControlForm(IDD, doc, view, kWcFieldIds, IDC_MS, parent)
{
    Build();
}

CWilCowData* CWilCowControlDlg::Data() const
{
    return DocumentData<CWilCowData>();
}

// Hands out pointers into the document, so the shared form changes the list and the selection in
// place. Without a document the model is empty.
CStimControlForm::StimModel CWilCowControlDlg::Stimuli() const
{
    CWilCowData* data = Data();
    return data ? StimModel{&data->m_stims, &data->m_nSelectedStim, data->m_stimProps} : StimModel{};
}

void CWilCowControlDlg::Build()
{
    auto* root = new QVBoxLayout(this);
    root->addWidget(NewStartButton(IDC_START));

    auto* group = NewControl<QGroupBox>(this, IDC_STIM_GROUP);
    group->setTitle(QStringLiteral("Stimulus"));
    root->addWidget(group);
    auto* layout = new QVBoxLayout(group);

    BuildStimulusControls(group, layout, kWcEditLabels);

    auto* targets = new QGridLayout;
    layout->addLayout(targets);
    const int targetIds[2] = {IDC_E_TARGETS, IDC_I_TARGETS};
    for (int k = 0; k < 2; ++k) {
        targets->addWidget(new QLabel(k == 0 ? QStringLiteral("E units") : QStringLiteral("I units"), group), k, 0);
        auto* edit = NewControl<CEditEnter>(group, targetIds[k]);
        const int partFlag = k == 0 ? 1 : 0;
        // Qt sends this on Enter as well as on loss of focus, so it can come with nothing changed;
        // OnTargetsLeft checks for that.
        connect(edit, &QLineEdit::editingFinished, this, [this, partFlag] { OnTargetsLeft(partFlag); });
        targets->addWidget(edit, k, 1);
    }
    BuildDeleteButtons(group, layout, IDC_DEL_SEL, IDC_DEL_ALL);

    auto* units = new QHBoxLayout;
    root->addLayout(units);
    BuildTimeUnitRadios(units);
    units->addStretch();
    root->addStretch();
}

bool CWilCowControlDlg::OnInitDialog()
{
    CPaneForm::OnInitDialog();
    AddTooltip(IDC_DEL_SEL, QStringLiteral("Delete all stimuli of the selected type "));
    AddTooltip(IDC_DEL_ALL, QStringLiteral("Delete all stimuli"));
    AddTooltip(IDC_AMP, QStringLiteral("Set stimulus amplitude"));
    // Starts at 1 because the amplitude has its own tooltip above.
    for (int i = 1; i < kEdits; ++i)
        AddTooltip(IDC_AMP + i, QString::fromLatin1(stimpanel::kEditTooltips[i]));
    AddTooltip(IDC_E_TARGETS, QStringLiteral("Set/show Excitatory Unit to which stimulus is applied"));
    AddTooltip(IDC_I_TARGETS, QStringLiteral("Set/show Inhibitory Unit to which stimulus is applied"));
    for (int t = 0; t < kTypes; ++t)
        AddTooltip(IDC_SINGLE + t, QString::fromLatin1(stimpanel::kTypeRadios[t].tooltip));
    AddTooltip(IDC_BURST, QStringLiteral("Specify a burst of pulse stimuli, or limit duration of sine wave"));
    AddTooltip(IDC_EQUATION, QStringLiteral("User-defined equation for stimulus (t = time, ms)"));
    // Hint 1 takes the fullest refresh, which also shows or hides the type and delete buttons;
    // hint 0 would leave those out.
    OnUpdate(1);
    return true;
}

// The texts are taken only when the user leaves their edits.
void CWilCowControlDlg::ShowTexts()
{
    SetDlgItemText(IDC_EQUATION, m_settings.equation);
    SetDlgItemText(IDC_FILE_NAME, m_settings.fileName);
    SetDlgItemText(IDC_E_TARGETS, m_strETargets);
    SetDlgItemText(IDC_I_TARGETS, m_strITargets);
}

// ---- What the document tells ----

void CWilCowControlDlg::OnUpdate(int hint)
{
    // ApplyTimeUnits and the two functions that show buttons use the data without testing it, so
    // they rely on this return.
    if (!Data())
        return;
    switch (hint) {
    // A change of run state touches only what is enabled; the list and the texts are not filled
    // again.
    case HINT_RUN_STATE:
        EnableEditing();
        return;
    case 0:
        FillStimulusList(true);
        ApplyTimeUnits();
        break;
    case WC_HINT_TIME_UNITS:
        ApplyTimeUnits();
        return;
    case 1:
    case WC_HINT_UNITS:
    case WC_HINT_STIMULI:
        FillStimulusList(false);
        ApplyTimeUnits();
        ShowStimulusTypeButtons();
        ShowAddDeleteButtons();
        break;
    default:
        return;
    }
    // Comes after the refill, because the delete buttons depend on the list's current row.
    EnableEditing();
}

// The stored texts serve twice: they are shown here, and OnTargetsLeft compares the edits with
// them to tell whether the user changed anything. No stimulus empties both.
void CWilCowControlDlg::ShowStimulusTargets(const CStim* stim)
{
    const CWilCowData* data = Data();
    m_strETargets = stim ? FormatIDList(data->GetStimTargets(stim, 1)) : QString();
    m_strITargets = stim ? FormatIDList(data->GetStimTargets(stim, 0)) : QString();
    ShowTexts();
}

void CWilCowControlDlg::ShowStimulusTypeButtons()
{
    const CWilCowData* data = Data();
    // With the type options hidden, the button of the current type stays visible so the user can
    // still see what is set. The loop stops one short, so the last type's button is not touched
    // here.
    for (int t = 0; t < kTypes - 1; ++t)
        GetDlgItem(IDC_SINGLE + t)->setVisible(data->m_bShowStimTypes || t == m_settings.type);
}

void CWilCowControlDlg::ShowAddDeleteButtons()
{
    const CWilCowData* data = Data();
    GetDlgItem(IDC_DEL_SEL)->setVisible(data->m_bShowStimAddDel != 0);
    GetDlgItem(IDC_DEL_ALL)->setVisible(data->m_bShowStimAddDel != 0);
    // Editing the targets adds and removes stimuli, so these edits follow the same flag; they
    // become read-only instead of vanishing, and still show the targets.
    for (int id : {int(IDC_E_TARGETS), int(IDC_I_TARGETS)})
        static_cast<QLineEdit*>(GetDlgItem(id))->setReadOnly(!data->m_bShowStimAddDel);
}

void CWilCowControlDlg::EnableDeleteButtons()
{
    const CWilCowData* data = Data();
    const bool editing = EditingAllowed();
    // Row 0, or no current row (-1), leaves the button grey.
    GetDlgItem(IDC_DEL_SEL)->setEnabled(editing && List()->currentRow() > 0);
    GetDlgItem(IDC_DEL_ALL)->setEnabled(editing && data && data->m_markers.GetSize() > 0);
}

void CWilCowControlDlg::ApplyTimeUnits()
{
    const CWilCowData* data = Data();
    // A factor of zero or less is shown as 1.
    ShowTimeUnit(data->m_nTimeUnitFactor > 0 ? data->m_nTimeUnitFactor : 1);
}

// ---- Editing and the run ----

bool CWilCowControlDlg::EditingAllowed() const
{
    // A paused run still counts as a run.
    return RunState != RUN_RUNNING && RunState != RUN_PAUSED;
}

void CWilCowControlDlg::EnableEditing()
{
    const bool editing = EditingAllowed();
    SetDlgItemText(IDC_START, StartButtonText(RunState));
    for (QWidget* control : GetDlgItems(this)) {
        const int id = GetDlgCtrlID(control);
        // The start button and the time unit stay usable during a run. The group box is passed
        // over because in Qt disabling a parent disables all its children.
        if (id != IDC_START && id != IDC_MS && id != IDC_S && id != IDC_STIM_GROUP)
            control->setEnabled(editing);
    }
    for (int i = 0; i < kEdits; ++i)
        if (QWidget* spin = EditAt(i)->GetSpin())
            spin->setEnabled(editing);
    // The loop has enabled all the fields alike, so the ones belonging to the current type must be
    // sorted out again afterwards.
    if (editing)
        ShowStimulusTypeFields();
    // Last, since the loop has also overwritten the state of the delete buttons.
    EnableDeleteButtons();
}

// Applies an edited target list. With a stimulus selected its targets are replaced; with none, the
// listed units get a new stimulus made from the panel's current settings.
void CWilCowControlDlg::OnTargetsLeft(int partFlag)
{
    CWilCowData* data = Data();
    QString& text = partFlag ? m_strETargets : m_strITargets;
    const int id = partFlag ? IDC_E_TARGETS : IDC_I_TARGETS;
    // Leaving the edit unchanged must not create or alter a stimulus.
    if (GetDlgItemText(id) == text || !EditingAllowed())
        return;
    std::vector<int> units;
    if (!TakeTargets(id, text, data->UnitCount(), units))
        return;
    if (CStim* stim = SelectedStim()) {
        data->SetStimTargets(units, partFlag, stim);
        // The stimulus went with its last marker: the model has cleared the selection.
        if (units.empty() || data->m_nSelectedStim < 0)
            FillStimulusList(true);
    } else if (!units.empty()) {
        auto made = stimpanel::MakeStim(m_settings);
        // The pointer is taken before ownership moves to the data. For three units, AddStim places
        // the stimulus on the first, and the loop adds two more markers that share it.
        CStim* stim = made.get();
        data->AddStim(units.front(), partFlag, std::move(made), 0, -1);
        for (size_t k = 1; k < units.size(); ++k)
            data->NewStimAddIn(units[k], partFlag, stim, 0, -1);
        RefreshStimuli();
    }
    StimuliChanged();
}

// Every marker of the selected stimulus goes, and the stimulus with them.
void CWilCowControlDlg::OnDeleteSelected()
{
    CWilCowData* data = Data();
    const CStim* stim = SelectedStim();
    if (!stim || !EditingAllowed())
        return;
    // Runs from the end, so that a deletion does not shift the markers still to be visited.
    for (int m = data->m_markers.GetSize() - 1; m >= 0; --m)
        if (data->Marker(m).m_pStim == stim) {
            // Read before the deletion, since the stimulus goes with its last marker and must not
            // be touched after that. With flag at 3, the third deletion finds it at 1 and ends the
            // loop.
            const bool last = stim->flag <= 1;
            data->DeleteMarker(m);
            if (last)
                break;
        }
    FillStimulusList(true);
    StimuliChanged();
}

void CWilCowControlDlg::OnDeleteAll()
{
    if (!EditingAllowed())
        return;
    // The setup view clears the markers itself when there is one; otherwise they are deleted here,
    // from the end of the list.
    if (auto* view = static_cast<CWilCowSetup*>(SetupView()))
        view->DeleteAllMarkers();
    else if (CWilCowData* data = Data())
        while (data->m_markers.GetSize() > 0)
            data->DeleteMarker(data->m_markers.GetSize() - 1);
    FillStimulusList(true);
    EnableDeleteButtons();
}

void CWilCowControlDlg::OnTimeUnit(int factor)
{
    // The factor is kept in the model, so the other views can pick it up when the hint reaches
    // them.
    Data()->m_nTimeUnitFactor = factor;
    ApplyTimeUnits();
    if (Document())
        Document()->UpdateAllViews(WC_HINT_TIME_UNITS);
}

// ---- The pane ----

CWilCowControlPane::CWilCowControlPane(CDocumentBase* doc, CWilCowSetup* view, QWidget* parent)
    : CFormPane(QStringLiteral("Experimental Control"), kWilCowPaneName, new CWilCowControlDlg(doc, view),
                CWilCowControlDlg::kTemplateWidth, 400, parent)
{
}
