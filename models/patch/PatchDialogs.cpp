/*
 * Lays out the two dialogs as constant tables and ties their check boxes to fields of CPatchData.
 * For each dialog one table of FormControl rows places the controls, and a second table of FlagRow
 * entries pairs a check box id with the accessor of the field behind it. The constructors hand the
 * first table to CFlagsDialog and the second, together with the data, to SetFlags, so no exchange
 * logic stands here. A new switch needs an id, a row in the form and a row in the flag table.
 */
#include "models/patch/PatchDialogs.h"

#include "controls/FormTable.h"
#include "models/patch/PatchData.h"
#include "platform/Controls.h"

namespace {

using K = FormKind;
using PD = CPatchData;
using Config = CPatchConfigView;
using Puzzle = CPatchHideShow;

// The right edge is 8 + 130 = 138 and the lowest 56 + 14 = 70; both must stay inside the 144 by 76
// that the constructor gives the dialog.
constexpr FormControl kPatchConfigForm[] = {
    {.id = Config::IDC_SHOW_MODEL_CHOICE,
     .kind = K::Check,
     .text = "Show model change options",
     .tooltip = "Uncheck to hide the options to change the model (Simple, Agonist etc.).",
     .rect = {8, 8, 130, 10}},
    {.id = Config::IDC_LOCK_ANNOTATIONS,
     .kind = K::Check,
     .text = "Lock annotations",
     .tooltip = "Prevent editing or moving annotations",
     .rect = {8, 22, 130, 10}},
    {.id = Config::IDC_LOCK_IMAGES,
     .kind = K::Check,
     .text = "Lock images",
     .tooltip = "Prevent editing or moving images",
     .rect = {8, 36, 130, 10}},
    {.id = IDOK, .kind = K::DefaultButton, .text = "OK", .rect = {30, 56, 50, 14}},
    {.id = IDCANCEL, .kind = K::Button, .text = "Cancel", .rect = {86, 56, 50, 14}},
};
// An id used twice in the form stops the build here. The flag rows find their check boxes by id,
// so each id has to stand for one control.
static_assert(HasUniqueIds(kPatchConfigForm));

// The model choice flag is one of PatchParams' own fields; the two locks are inherited through
// CAxonettaData, not declared with the patch parameters.
constexpr FlagRow<PD> kPatchConfigFlags[] = {
    {Config::IDC_SHOW_MODEL_CHOICE, FieldOf<&PD::m_bShowModelChoice>},
    {Config::IDC_LOCK_ANNOTATIONS, FieldOf<&PD::m_bLockAnnotations>},
    {Config::IDC_LOCK_IMAGES, FieldOf<&PD::m_bLockImages>},
};

// A check box inside a group box, by the group's left edge and its row.
constexpr DluRect PuzzleBox(int left, int top, int row)
{
    // Rows are 12 units apart and boxes 10 high. PuzzleBox(6, 52, 1), the second box of the
    // agonist group, gives {12, 76, 84, 10}.
    return {left + 6, top + 12 + 12 * row, 84, 10};
}

// A group box with n check boxes is 18 + 12 n units high: 30 for one, 42 for two and 66 for the
// four of the general model. Adding a box means raising the group's height by 12 and moving what
// lies below it.
constexpr FormControl kPatchPuzzleForm[] = {
    {.kind = K::Static,
     .text = "Checked items may be shown, all unchecked items will be hidden.",
     .rect = {6, 4, 236, 10}},
    {.kind = K::Group, .text = "Simple model", .rect = {6, 18, 96, 30}},
    {.id = Puzzle::IDC_SIMPLE_KINETICS,
     .kind = K::Check,
     .text = "Kinetics",
     .tooltip = "Hide/show the kinetic parameters in the Setup View of the Simple model",
     .rect = PuzzleBox(6, 18, 0)},
    {.kind = K::Group, .text = "Agonist model", .rect = {6, 52, 96, 42}},
    {.id = Puzzle::IDC_AGONIST_CONC,
     .kind = K::Check,
     .text = "Concentration",
     .tooltip = "Hide/show the agonist concentration in the Setup View of the Agonist model",
     .rect = PuzzleBox(6, 52, 0)},
    {.id = Puzzle::IDC_AGONIST_KINETICS,
     .kind = K::Check,
     .text = "Kinetics",
     .tooltip = "Hide/show the kinetic parameters in the Setup View of the Agonist model",
     .rect = PuzzleBox(6, 52, 1)},
    {.kind = K::Group, .text = "Antagonist model", .rect = {6, 98, 96, 42}},
    {.id = Puzzle::IDC_ANTAGONIST_CONC,
     .kind = K::Check,
     .text = "Concentration",
     .tooltip = "Hide/show the antagonist concentration in the Setup View of the Antagonist model",
     .rect = PuzzleBox(6, 98, 0)},
    {.id = Puzzle::IDC_ANTAGONIST_KINETICS,
     .kind = K::Check,
     .text = "Kinetics",
     .tooltip = "Hide/show the kinetic parameters in the Setup View of the Antagonist model",
     .rect = PuzzleBox(6, 98, 1)},
    {.kind = K::Group, .text = "General 5-State model", .rect = {110, 18, 120, 66}},
    {.id = Puzzle::IDC_GENERAL_KINETICS,
     .kind = K::Check,
     .text = "Kinetics",
     .tooltip = "Hide/show the kinetic parameters in the Setup View of the General model",
     .rect = PuzzleBox(110, 18, 0)},
    {.id = Puzzle::IDC_GENERAL_OPEN,
     .kind = K::Check,
     .text = "Open/Shut State",
     .tooltip = "Hide/show the open/shut state in the Setup View of the General model",
     .rect = PuzzleBox(110, 18, 1)},
    {.id = Puzzle::IDC_GENERAL_CARTOON,
     .kind = K::Check,
     .text = "Cartoon",
     .tooltip = "Hide/show the state cartoon in the Results View of the General model",
     .rect = PuzzleBox(110, 18, 2)},
    {.id = Puzzle::IDC_GENERAL_GRAPH,
     .kind = K::Check,
     .text = "State Graph",
     .tooltip = "Hide/show the state graph in the Results View of the General model",
     .rect = PuzzleBox(110, 18, 3)},
    {.id = Puzzle::IDC_LOCK_CONFIG,
     .kind = K::Check,
     .text = "Lock configuration",
     .tooltip = "Prevent any changes via Configure views",
     .rect = {116, 92, 110, 10}},
    {.id = Puzzle::IDC_FULL_SPIN_EDIT, .kind = K::Check, .text = "Allow full spin edit", .rect = {116, 106, 110, 10}},
    {.id = IDOK, .kind = K::DefaultButton, .text = "OK", .rect = {124, 126, 50, 14}},
    {.id = IDCANCEL, .kind = K::Button, .text = "Cancel", .rect = {180, 126, 50, 14}},
};
// Rows that leave out the id, here the heading text and the group boxes, do not count as
// duplicates.
static_assert(HasUniqueIds(kPatchPuzzleForm));

// The nine show flags in stored order, then the lock.
constexpr FlagRow<PD> kPatchPuzzleFlags[] = {
    {Puzzle::IDC_SIMPLE_KINETICS, ElementOf<&PD::m_showFlags, PD::SHOW_SIMPLE_KINETICS>},
    {Puzzle::IDC_AGONIST_CONC, ElementOf<&PD::m_showFlags, PD::SHOW_AGONIST_CONC>},
    {Puzzle::IDC_AGONIST_KINETICS, ElementOf<&PD::m_showFlags, PD::SHOW_AGONIST_KINETICS>},
    {Puzzle::IDC_ANTAGONIST_CONC, ElementOf<&PD::m_showFlags, PD::SHOW_ANTAGONIST_CONC>},
    {Puzzle::IDC_ANTAGONIST_KINETICS, ElementOf<&PD::m_showFlags, PD::SHOW_ANTAGONIST_KINETICS>},
    {Puzzle::IDC_GENERAL_KINETICS, ElementOf<&PD::m_showFlags, PD::SHOW_GENERAL_RATES>},
    {Puzzle::IDC_GENERAL_OPEN, ElementOf<&PD::m_showFlags, PD::SHOW_GENERAL_OPEN>},
    {Puzzle::IDC_GENERAL_CARTOON, ElementOf<&PD::m_showFlags, PD::SHOW_GENERAL_CARTOON>},
    {Puzzle::IDC_GENERAL_GRAPH, ElementOf<&PD::m_showFlags, PD::SHOW_GENERAL_GRAPH>},
    {Puzzle::IDC_LOCK_CONFIG, FieldOf<&PD::m_bLockSetup>},
    {Puzzle::IDC_FULL_SPIN_EDIT, FullSpinEditFlag},
};

} // namespace

CPatchConfigView::CPatchConfigView(CPatchData& data, QWidget* parent)
    : CFlagsDialog(IDD, QStringLiteral("Configure"), kPatchConfigForm, 144, 76, parent)
{
    // The flags are written back when the user presses OK, long after this call, so the data must
    // outlive the dialog.
    SetFlags(kPatchConfigFlags, data);
}

CPatchHideShow::CPatchHideShow(CPatchData& data, QWidget* parent)
    : CFlagsDialog(IDD, QStringLiteral("Puzzle"), kPatchPuzzleForm, 238, 146, parent)
{
    // The flag table includes the hidden full spin edit box, so that control must stay in the form
    // even though the user never sees it.
    SetFlags(kPatchPuzzleFlags, data);
    // Kept out of sight; its state is still exchanged.
    GetDlgItem(IDC_FULL_SPIN_EDIT)->hide();
    // A hidden button can still be clicked from code; a disabled one ignores click(), so the box
    // keeps the state it was loaded with.
    GetDlgItem(IDC_FULL_SPIN_EDIT)->setEnabled(false);
}
