/*
 * Builds the form that drives a network experiment and keeps its controls in step with the
 * network's data. The constructor creates the controls through Build, OnInitDialog then loads them
 * with OnUpdate(0), and later document hints refresh them by the same path. Edits run the other
 * way: a control's signal calls a handler, which writes to CNetworkData and then passes the change
 * on. The base CStimControlForm builds the shared stimulus controls and reaches the network's
 * stimulus records through Stimuli. The target text last shown is kept in m_strTargets, so that an
 * untouched field is not taken for an edit.
 */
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
// The registration runs as this constant's initialiser, before main, and nothing reads the
// constant itself. The name must stay defined above it, since statics in one file are initialised
// in order.
[[maybe_unused]] const bool kNetControlPaneRegistered = RegisterViewPaneName(kNetControlPaneName);

using NC = CNetworkControlDlg;

// The configuration's sections of the pane, by their place in m_bSections.
constexpr int kNcStimTypesSection = 0;
// Governs more than the two delete buttons: with this section off the target edit is read-only and
// OnTargetsLeft ignores its text.
constexpr int kNcStimAddDelSection = 1;

// The order must match the edit IDs in kNcFieldIds, as both are indexed by edit number. The first
// "Dur" is edit 1, a pulse's duration, and the last is edit 7, IDC_BURST_DUR.
constexpr const char* kNcEditLabels[NC::kEdits] = {"Amp (nA)",      "Dur",    "Delay",       "Mean interval",
                                                   "Interval S.D.", "Period", "Sine offset", "Dur"};

// Filled by position, so the entries must follow the member order of StimFieldIds. The spin, label
// and type radio entries are first IDs of a run: the label of edit 3 is 2110 + 3 = 2113.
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

// A drug's caption: its name, with "*" when it is applied at set times.
QString NcDrugCaption(const QString& name, std::int32_t timed)
{
    return timed ? name + QLatin1Char('*') : name;
}

} // namespace

CNetworkControlDlg::CNetworkControlDlg(CDocumentBase* doc, CNetworkSetup* view, QWidget* parent)
    : CStimControlForm(IDD, doc, view, kNcFieldIds, IDC_MS, parent)
{
    // The controls must exist before OnInitDialog, whose tooltips and first update look them up by
    // ID.
    Build();
}

CNetworkData* CNetworkControlDlg::Data() const
{
    return DocumentData<CNetworkData>();
}

// Hands out the addresses of the network's own list and selected index, not copies, so what the
// base form writes through them lands in the network. Without a network the model is empty.
CStimControlForm::StimModel CNetworkControlDlg::Stimuli() const
{
    CNetworkData* data = Data();
    // The network keeps the eight records of the stimulus edits beside the frequency
    // monitor's settings, as its files hold them.
    return data ? StimModel{&data->m_circuit.m_stimuli, &data->m_circuit.m_nSelectedStim,
                            data->m_traceChoice.m_freqProps}
                : StimModel{};
}

// ---- The form ----

void CNetworkControlDlg::Build()
{
    auto* root = new QVBoxLayout(this);
    // The time unit of the stimulus fields beside the Start button, always in sight.
    auto* top = new QHBoxLayout;
    root->addLayout(top);
    top->addWidget(NewStartButton(IDC_START), 1);
    BuildTimeUnitRadios(top);
    BuildStimulusGroup(root);
    BuildDrugGroup(root);
    // Takes up the spare height, so the groups stay together at the top of a tall pane.
    root->addStretch();
}

void CNetworkControlDlg::BuildStimulusGroup(QBoxLayout* root)
{
    auto* group = NewControl<QGroupBox>(this, IDC_STIM_GROUP);
    group->setTitle(QStringLiteral("Stimulus"));
    root->addWidget(group);
    auto* layout = new QVBoxLayout(group);

    BuildStimulusControls(group, layout, kNcEditLabels);

    auto* targets = new QHBoxLayout;
    layout->addLayout(targets);
    targets->addWidget(NewControl<QLabel>(group, IDC_TARGETS_LABEL, QStringLiteral("Target neuron(s)")));
    auto* edit = NewControl<CEditEnter>(group, IDC_TARGETS);
    // Qt sends editingFinished on Enter and again when the focus leaves, so the handler has to
    // cope with a text it has already taken.
    connect(edit, &QLineEdit::editingFinished, this, [this] { OnTargetsLeft(); });
    targets->addWidget(edit);
    BuildDeleteButtons(group, layout, IDC_DEL_SEL, IDC_DEL_ALL);
}

void CNetworkControlDlg::BuildDrugGroup(QBoxLayout* root)
{
    auto* group = NewControl<QGroupBox>(this, IDC_DRUG_GROUP);
    group->setTitle(QStringLiteral("Drugs and/or Light"));
    root->addWidget(group);
    auto* grid = new QGridLayout(group);
    // The slot is what OnDrugCheck receives, while the place is the cell in a two-column grid:
    // place 5 is row 2, column 1.
    const auto check = [this, group, grid](int id, int slot, int place) {
        auto* box = NewControl<QCheckBox>(group, id);
        // Uses clicked, which only the user's action emits. UpdateDrugLabels calls setChecked on
        // these boxes, and a toggled signal would send each refresh back as a drug application.
        connect(box, &QCheckBox::clicked, this, [this, slot] { OnDrugCheck(slot); });
        grid->addWidget(box, place / 2, place % 2);
    };
    // TTX and Cd have the slots after the named drugs, 10 and 11, yet take the first row. Drug i
    // therefore sits two places on, the last one, 9, at place 11.
    check(IDC_TTX, kDrugs, 0);
    check(IDC_CD, kDrugs + 1, 1);
    for (int i = 0; i < kDrugs; ++i)
        check(IDC_DRUG + i, i, i + 2);
    auto* monitor = NewControl<QCheckBox>(group, IDC_MONITOR, QStringLiteral("Monitor"));
    connect(monitor, &QCheckBox::clicked, this, [this] { OnMonitor(); });
    // With ten drugs the twelve boxes fill rows 0 to 5 and this gives row 6. It relies on kDrugs
    // being even: with 11 the last drug would share the monitor's cell.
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
    // Starts at 1 because the amplitude has its own text above.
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

// The texts are taken only when the user leaves their edits.
void CNetworkControlDlg::ShowTexts()
{
    SetDlgItemText(IDC_EQUATION, m_settings.equation);
    SetDlgItemText(IDC_FILE_NAME, m_settings.fileName);
    SetDlgItemText(IDC_TARGETS, m_strTargets);
}

// ---- What the document tells ----

void CNetworkControlDlg::OnUpdate(int hint)
{
    if (!Data())
        return;
    switch (hint) {
    // A change of run state leaves the network's values alone, so only the caption and the delete
    // buttons are refreshed and the fields keep what they show.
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
    // Only hint 0 passes true here, as the handlers do after a deletion. The other hints refresh
    // the list with false.
    FillStimulusList(hint == 0);
    UpdateDrugLabels();
    ShowDrugControls();
    ShowDeleteButtons();
    UpdateTimeStepFields();
    UpdateMonitorControls();
    SetDlgItemText(IDC_START, StartButtonText(RunState));
}

void CNetworkControlDlg::ShowStimulusTargets(const CStim* stim)
{
    const CNetworkData* data = Data();
    // Must be the exact text put in the edit, because OnTargetsLeft compares the two. No stimulus,
    // as for the row of the next one, gives an empty text.
    m_strTargets = stim && data ? FormatIDList(data->m_editing.GetStimulusTargets(stim)) : QString();
    SetDlgItemText(IDC_TARGETS, m_strTargets);
}

void CNetworkControlDlg::ShowStimulusTypeButtons()
{
    const CNetworkData* data = Data();
    const bool all = data && data->m_layout.m_bSections[kNcStimTypesSection] != 0;
    // With the section off only the current type's radio stays: for type 2 that is IDC_SINGLE + 2,
    // so the user still sees the type but cannot pick another.
    for (int t = 0; t < kTypes; ++t)
        GetDlgItem(IDC_SINGLE + t)->setVisible(all || t == m_settings.type);
}

void CNetworkControlDlg::ShowDeleteButtons()
{
    const CNetworkData* data = Data();
    const bool shown = data && data->m_layout.m_bSections[kNcStimAddDelSection] != 0;
    GetDlgItem(IDC_DEL_SEL)->setVisible(shown);
    GetDlgItem(IDC_DEL_ALL)->setVisible(shown);
    // Typing targets can create or remove a stimulus, so the edit is locked along with the
    // buttons.
    static_cast<QLineEdit*>(GetDlgItem(IDC_TARGETS))->setReadOnly(!shown);
}

void CNetworkControlDlg::EnableDeleteButtons()
{
    const CNetworkData* data = Data();
    // Row 0 stands for the next stimulus and -1 means no current row, and neither can be deleted.
    GetDlgItem(IDC_DEL_SEL)->setEnabled(List()->currentRow() > 0);
    GetDlgItem(IDC_DEL_ALL)->setEnabled(data && data->m_circuit.m_stimMarkers.GetSize() > 0);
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
    show(IDC_TTX, data->m_params.m_ttx.timed ? QStringLiteral("TTX*") : QStringLiteral("TTX"),
         data->m_params.m_ttx.applied, true);
    show(IDC_CD, data->m_params.m_cd.timed ? QStringLiteral("Cd*") : QStringLiteral("Cd"), data->m_params.m_cd.applied,
         true);
    for (int i = 0; i < kDrugs; ++i) {
        const NetworkDrug& drug = data->m_params.m_drugs[i];
        // A slot without a name is disabled, but its box still shows whether the slot is applied.
        show(IDC_DRUG + i, NcDrugCaption(drug.name, drug.timed), drug.applied, !drug.name.isEmpty());
    }
}

void CNetworkControlDlg::ShowDrugControls()
{
    const CNetworkData* data = Data();
    // The monitor box and colour button are children of this group and disappear with it.
    GetDlgItem(IDC_DRUG_GROUP)->setVisible(data && data->m_layout.m_bDrugsSection != 0);
}

void CNetworkControlDlg::UpdateTimeStepFields()
{
    const CNetworkData* data = Data();
    // A factor of 0 or less is shown as 1, and the stored value is left as it is.
    ShowTimeUnit(data && data->m_nTimeUnitFactor > 0 ? data->m_nTimeUnitFactor : 1);
}

void CNetworkControlDlg::UpdateMonitorControls()
{
    const CNetworkData* data = Data();
    if (!data)
        return;
    static_cast<QCheckBox*>(GetDlgItem(IDC_MONITOR))->setChecked(data->m_runState.m_monitorTrace.m_bVisible != 0);
    m_pColour->setEnabled(data->m_runState.m_monitorTrace.m_bVisible != 0);
    m_pColour->SetFaceColour(data->m_runState.m_monitorTrace.m_colour);
}

// ---- Editing ----

void CNetworkControlDlg::UpdateViews(int hint)
{
    if (Document())
        Document()->UpdateAllViews(hint);
}

void CNetworkControlDlg::StimulusEdited(CStim& stim)
{
    // The view may be null, and then no window is told.
    if (auto* view = static_cast<CNetworkSetup*>(SetupView()))
        view->Windows().Edited(NetworkEdit::Stimulus(stim));
}

void CNetworkControlDlg::OnTargetsLeft()
{
    CNetworkData* data = Data();
    // Leaving the field unchanged must end here. Otherwise merely tabbing through it would rewrite
    // the targets and report a change.
    if (!data || GetDlgItemText(IDC_TARGETS) == m_strTargets || data->m_layout.m_bSections[kNcStimAddDelSection] == 0)
        return;
    std::vector<int> neurons;
    // A refused text ends the edit before the network is touched.
    if (!TakeTargets(IDC_TARGETS, m_strTargets, data->m_circuit.NeuronCount(), neurons))
        return;
    // Replaces the targets of an existing stimulus. An emptied list can remove the stimulus
    // itself, so afterwards it is looked up by index before the list is trusted to still match.
    if (CStim* stim = SelectedStim()) {
        data->m_editing.SetStimulusTargets(neurons, stim);
        // The stimulus went with its last marker.
        if (neurons.empty() || data->m_circuit.GetStimIndex(stim) < 0)
            FillStimulusList(true);
    } else if (!neurons.empty()) {
        // The first neuron creates the stimulus and the others are attached to that same one.
        // Neurons 2, 5 and 7 give AddStimulus for 2, then AddStimUI for 5 and 7: one stimulus with
        // three targets.
        CStim* stim = data->m_editing.AddStimulus(neurons.front(), stimpanel::MakeStim(m_settings), 0, -1);
        for (size_t k = 1; k < neurons.size(); ++k)
            data->m_editing.AddStimUI(neurons[k], stim, 0, -1);
        StimulusEdited(*stim);
        RefreshStimuli();
    } else {
        // No targets and no stimulus selected: nothing was made, so no change is reported.
        return;
    }
    StimuliChanged();
}

// Every marker of the current stimulus goes, and the stimulus with them (a stimulus's
// index is no place in the marker list).
void CNetworkControlDlg::OnDeleteSelected()
{
    CNetworkData* data = Data();
    const CStim* stim = SelectedStim();
    if (!stim)
        return;
    data->m_editing.DeleteStimulus(stim);
    // The deleted stimulus must not be used from here on, and the list is refilled before the
    // change is announced.
    FillStimulusList(true);
    StimuliChanged();
}

// Acts at once, where the command that deletes all connexions asks first.
void CNetworkControlDlg::OnDeleteAll()
{
    CNetworkData* data = Data();
    if (!data)
        return;
    data->m_editing.DeleteStimUIs();
    FillStimulusList(true);
    StimuliChanged();
}

void CNetworkControlDlg::OnDrugCheck(int slot)
{
    CNetworkData* data = Data();
    if (!data)
        return;
    // TTX and Cd have IDs outside the drug run, so their slots are mapped by hand: slot 3 is
    // IDC_DRUG + 3, but IDC_DRUG + 10 is no control.
    const int id = slot == kDrugs ? IDC_TTX : (slot == kDrugs + 1 ? IDC_CD : IDC_DRUG + slot);
    // The box has already switched when clicked arrives, so isChecked gives the new state.
    data->m_runControl.ApplyDrugByHand(slot, static_cast<QCheckBox*>(GetDlgItem(id))->isChecked());
    Modified();
    AutoRun();
}

void CNetworkControlDlg::OnTimeUnit(int factor)
{
    CNetworkData* data = Data();
    if (!data)
        return;
    // Stored before the views are told, since UpdateTimeStepFields reads it back from the network
    // on that hint.
    data->m_nTimeUnitFactor = factor;
    Modified();
    UpdateViews(HINT_NETWORK_TIME_UNITS);
    // The timed drug window is reached through the setup view and refreshed directly. Either may
    // be null.
    if (auto* view = static_cast<CNetworkSetup*>(SetupView()))
        if (CNetworkDrugTimeStrength* timing = view->Windows().TimedDrugWindow())
            timing->RefreshEffects();
}

void CNetworkControlDlg::OnMonitor()
{
    CNetworkData* data = Data();
    if (!data)
        return;
    CMonitorTrace& monitor = data->m_runState.m_monitorTrace;
    monitor.m_bVisible = static_cast<QCheckBox*>(GetDlgItem(IDC_MONITOR))->isChecked() ? 1 : 0;
    // Hiding the bar also clears its drawn mark, while showing it leaves the mark alone.
    if (!monitor.m_bVisible)
        monitor.m_bDrawn = 0;
    m_pColour->setEnabled(monitor.m_bVisible != 0);
    Modified();
    // The views are told only while stopped. In any other run state the new setting is just
    // stored.
    if (RunState == RUN_STOPPED)
        UpdateViews(HINT_ADDINS_DELETED);
}

void CNetworkControlDlg::OnMonitorColour()
{
    CNetworkData* data = Data();
    // When no colour is picked the network is not marked as modified.
    if (!data || !PickButtonColour(m_pColour, data->m_runState.m_monitorTrace.m_colour))
        return;
    Modified();
    // A hidden bar has nothing to repaint, so its new colour is only kept.
    if (RunState == RUN_STOPPED && data->m_runState.m_monitorTrace.m_bVisible)
        UpdateViews(HINT_ADDINS_DELETED);
}

// ---- The pane ----

CNetworkControlPane::CNetworkControlPane(CDocumentBase* doc, CNetworkSetup* view, QWidget* parent)
    : CFormPane(QStringLiteral("Experimental Control"), kNetControlPaneName, new CNetworkControlDlg(doc, view),
                CNetworkControlDlg::kTemplateWidth, CNetworkControlDlg::kPaneHeight, parent)
{
}
