/*
 * Builds the setup form from a table, stacks one pane per kinetic scheme at the same place and
 * keeps form, data and run in step. Edits come in through the radios and the panes' signals, are
 * passed to the other views by a hint to the document, and may start a run. In the other direction
 * OnUpdate receives the hints and refreshes as much as each one calls for, from a repaint to all
 * panes. The panes need their data before the first update, which OnInitialUpdate sees to.
 */
#include "models/patch/PatchSetup.h"

#include "controls/FormTable.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "modelbase/RunController.h"
#include "models/patch/PatchData.h"
#include "models/patch/PatchDialogs.h"
#include "models/patch/PatchPanes.h"
#include "platform/Controls.h"
#include "views/FlagsDialog.h"

#include <QAbstractButton>
#include <QPushButton>

namespace {

// Adjacent literals join without a separator, and in RTF the space after a control word ends that
// word. The trailing spaces inside the quotes are therefore syntax and have to stay.
const char kPatchNotes[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20"
    "{\\b\\fs28 Help}\\par "
    "This panel can be undocked and resized. Hover the mouse over a control to see what it does. Tutorials are on "
    "the maker's support website.\\par\\par "
    "{\\b\\fs24 Patch model}\\par "
    "The model simulates the kinetic properties of single ion channels. A channel may have up to 5 internal "
    "states, each of which is open or shut, and it moves between them at random with the rate constants you "
    "set. By default a simple two-state model runs, with one shut and one open state.\\par "
    "The Results view shows the channel and its state as it runs, and histograms of the open and closed "
    "durations. After a run, the Analysis menu fits them with mixtures of exponentials.\\par\\par "
    "This text is saved in the parameter file and can be edited.\\par}";

using K = FormKind;

// The four radios must keep consecutive ids in scheme order, because the code reaches them as
// IDC_SIMPLE plus the scheme: 1047 + 2 is 1049, Antagonist. The last entry only marks where the
// panes go and is hidden once the form is built.
constexpr FormControl kPatchSetupForm[] = {
    {.id = CPatchSetup::IDC_START, .kind = K::Button, .text = "&Start", .rect = {8, 8, 56, 14}},
    {.id = CPatchSetup::IDC_MODEL_GROUP, .kind = K::Group, .text = "Model Type", .rect = {6, 30, 70, 66}},
    {.id = 1047,
     .kind = K::Radio,
     .text = "Simple",
     .tooltip = "Simulate a simple open-shut channel",
     .rect = {12, 42, 60, 10}},
    {.id = 1048,
     .kind = K::Radio,
     .text = "Agonist",
     .tooltip = "Simulate a 3-state agonist-activated channel",
     .rect = {12, 54, 60, 10}},
    {.id = 1049,
     .kind = K::Radio,
     .text = "Antagonist",
     .tooltip = "Simulate a 3-state antagonist-blocked channel",
     .rect = {12, 66, 60, 10}},
    {.id = 1050,
     .kind = K::Radio,
     .text = "General",
     .tooltip = "Simulate a general 5-state channel",
     .rect = {12, 78, 60, 10}},
    {.id = CBaseView::IDC_PLACEHOLDER, .kind = K::Static, .rect = {84, 6, 10, 10}},
};
// Controls are looked up by id, so a duplicate would make a lookup ambiguous; this stops it at
// compile time.
static_assert(HasUniqueIds(kPatchSetupForm));

} // namespace

CPatchSetup::CPatchSetup(QWidget* parent) : CBaseSetup(parent)
{
    CreateControls();
    AddCommand(
        ID_CONFIGURE_VIEW, [this] { OnConfigureView(); }, [this](CCmdUI* ui) { OnUpdateConfigureView(ui); });
    AddCommand(ID_SET_PUZZLE, [this] { OnSetPuzzle(); });
    AddCommand(ID_COPY_SETUP_IMAGE, [this] { CopyViewImage(); });
    AddCommand(
        ID_RUN_ON_CHANGE,
        [this] {
            if (CPatchData* d = Data())
                d->m_bAutoRun = d->m_bAutoRun ? 0 : 1;
        },
        [this](CCmdUI* ui) { ui->SetCheck(Data() && Data()->m_bAutoRun ? 1 : 0); });
}

CPatchData* CPatchSetup::Data() const
{
    return dynamic_cast<CPatchData*>(GetData());
}

void CPatchSetup::CreateControls()
{
    BuildForm(this, kPatchSetupForm);
    GetDlgItem(this, IDC_PLACEHOLDER)->hide();
    connect(GetDlgItemAs<QAbstractButton>(this, IDC_START), &QAbstractButton::clicked, this, [this] { OnStart(); });
    for (int type = PatchParams::SIMPLE; type <= PatchParams::GENERAL; ++type) {
        connect(GetDlgItemAs<QAbstractButton>(this, IDC_SIMPLE + type), &QAbstractButton::clicked, this,
                [this, type] { OnModelChoice(type); });
        // All four panes exist from the start and share one place, so changing the scheme is only
        // a matter of visibility. Simple shows until OnUpdate has read the data.
        auto* pane = new CPatchPane(type, this);
        MoveToPlaceholder(pane);
        pane->setVisible(type == PatchParams::SIMPLE);
        connect(pane, &CPatchPane::valueChanged, this, [this] { OnValueEdited(); });
        connect(pane, &CPatchPane::openFlagsChanged, this, [this] {
            SetDocumentModified();
            OnValueEdited();
        });
        m_panes[size_t(type)] = pane;
    }
}

void CPatchSetup::OnInitialUpdate()
{
    // The notes and tooltips are set up once, so a repeated initial update does not put the
    // default text over notes the user has edited. The panes below get their data on every call.
    if (!m_bInitialised) {
        if (GetDocument())
            GetDocument()->SetNotesRtf(QByteArray(kPatchNotes));
        m_toolTip.Create(this);
        AddFormTooltips(m_toolTip, this, kPatchSetupForm);
        m_bInitialised = true;
    }
    for (CPatchPane* pane : m_panes)
        pane->SetData(Data());
    CBaseSetup::OnInitialUpdate();
    OnUpdate(0);
    GetDlgItem(this, IDC_START)->setFocus();
}

void CPatchSetup::OnUpdate(int hint)
{
    if (hint == HINT_RUN_STATE) {
        OnRunState();
        return;
    }
    if (hint == HINT_ADDINS_DELETED) {
        update();
        return;
    }
    if (hint == HINT_PATCH_SCHEME)
        return; // the pane that made the edit shows it already
    CPatchData* d = Data();
    if (!d)
        return;
    for (CPatchPane* pane : m_panes)
        pane->UpdatePane();
    ShowModelChoice();
    // A scheme outside 0 to 3 would index past the panes: 7 shows General and -1 shows Simple. The
    // clamped value serves the display and is not written back.
    const int type = std::clamp(d->m_nModelType, 0, 3);
    for (int i = 0; i < 4; ++i)
        m_panes[size_t(i)]->setVisible(i == type);
    // In Qt setChecked does not emit clicked, so this does not run OnModelChoice again.
    GetDlgItemAs<QAbstractButton>(this, IDC_SIMPLE + type)->setChecked(true);
    OnRunState();
    update();
    CBaseSetup::OnUpdate(hint);
}

void CPatchSetup::OnRunState()
{
    // A paused run counts as active. The run copied its scheme when it started but still reads the
    // model type at each animated step, so a change of model in between would set the two at odds;
    // the radios and panes stay locked until it ends.
    const bool active = RunState == RUN_RUNNING || RunState == RUN_PAUSED;
    const QString text = StartButtonText(RunState);
    auto* start = GetDlgItemAs<QPushButton>(this, IDC_START);
    if (start->text() != text)
        start->setText(text);
    for (int id = IDC_SIMPLE; id <= IDC_GENERAL; ++id)
        GetDlgItem(this, id)->setEnabled(!active);
    for (CPatchPane* pane : m_panes)
        pane->EnableEditing(!active);
}

void CPatchSetup::ShowModelChoice()
{
    const CPatchData* d = Data();
    // Without data the choice is hidden, just as for a flag of zero or less.
    const bool shown = d && d->m_bShowModelChoice > 0;
    for (int id = IDC_SIMPLE; id <= IDC_GENERAL; ++id)
        GetDlgItem(this, id)->setVisible(shown);
    GetDlgItem(this, IDC_MODEL_GROUP)->setVisible(shown);
}

bool CPatchSetup::IsEditableControl(int id) const
{
    return (id >= 1016 && id <= 1035) || id == 1049 || id == 1050 || id == 1057 || id == 1061;
}

void CPatchSetup::OnStart()
{
    if (GetDocument())
        GetDocument()->Run().Start();
}

void CPatchSetup::OnModelChoice(int modelType)
{
    CPatchData* d = Data();
    // Clicking the scheme already in use must not mark the document as modified. For a real
    // change, hint 0 brings a full update, in which OnUpdate swaps the visible pane; unlike
    // OnValueEdited, this method does not ask for a run.
    if (!d || d->m_nModelType == modelType)
        return;
    d->m_nModelType = modelType;
    SetDocumentModified();
    if (GetDocument())
        GetDocument()->UpdateAllViews(0);
}

void CPatchSetup::OnValueEdited()
{
    if (!GetDocument())
        return;
    // The views hear of the new values before a run may start on them. This view ignores the hint,
    // so the pane being edited is not rewritten under the user.
    GetDocument()->UpdateAllViews(HINT_PATCH_SCHEME);
    GetDocument()->Run().RunIfAutoRun();
}

void CPatchSetup::OnConfigureView()
{
    if (CPatchData* d = Data()) {
        CPatchConfigView dlg(*d, this);
        RunFlagsDialog(dlg, GetDocument());
    }
}

void CPatchSetup::OnSetPuzzle()
{
    CPatchData* d = Data();
    // The data is tested first, so the password check is not reached when there is nothing to hide
    // or show.
    if (!d || !WarnNoPuzzlePassword())
        return;
    CPatchHideShow dlg(*d, this);
    RunFlagsDialog(dlg, GetDocument());
}

void CPatchSetup::OnDraw(CDC& dc)
{
    // The background goes first, since it covers the whole view and would wipe out the add-ins.
    dc.FillSolidRect(CRect(0, 0, width(), height()), FromQColor(palette().color(QPalette::Window)));
    DrawAddIns(dc);
}

IMPLEMENT_VIEW(CPatchSetup)
