/*
 * Builds two check-box dialogs for the cable model, one for configuring the views and one for
 * choosing what a puzzle may show. Each dialog is described by two constant tables joined by
 * control id: one gives kind, text and place, the other ties a box to the flag it edits. The
 * constructors hand the first table to the shared flags dialog and then bind the second to the
 * model's data. Only the configuration dialog adds a step of its own on commit, for a box that is
 * an action and not a stored flag.
 */
#include "models/cable/CableConfig.h"

#include "controls/FormTable.h"
#include "models/cable/CableData.h"
#include "platform/Controls.h"

#include <QString>

namespace {

// Both buttons end at 108 + 14 = 122, which leaves 6 units below them in the 128-high form. OK
// ends at 76 + 50 = 126, 6 units before Cancel starts. If the form height passed in the
// constructor changes, move both.
constexpr DluRect kOkPlace{76, 108, 50, 14};
constexpr DluRect kCancelPlace{132, 108, 50, 14};

using Config = CCableConfig;

// Rows in a group are 13 units apart. In "Setup" the boxes start at 16, 29, 42 and 55, so the last
// ends at 65, just inside the frame's bottom edge at 4 + 64 = 68; a fifth box needs a taller
// frame. Frames carry no id because nothing looks them up.
constexpr FormControl kConfigControls[] = {
    {.kind = FormKind::Group, .text = "Setup", .rect = {6, 4, 120, 64}},
    {.kind = FormKind::Group, .text = "Results", .rect = {132, 4, 110, 52}},
    {.kind = FormKind::Group, .text = "Images", .rect = {132, 60, 110, 40}},
    {.id = Config::IDC_LOCK_ANNOTATIONS,
     .kind = FormKind::Check,
     .text = "Lock annotations",
     .tooltip = "Prevent editing or moving annotations",
     .rect = {140, 72, 98, 10}},
    {.id = Config::IDC_LOCK_IMAGES,
     .kind = FormKind::Check,
     .text = "Lock images",
     .tooltip = "Prevent editing or moving images",
     .rect = {140, 85, 98, 10}},
    {.id = Config::IDC_DIAMETER, .kind = FormKind::Check, .text = "Diameter", .rect = {14, 16, 108, 10}},
    {.id = Config::IDC_SPECIFIC,
     .kind = FormKind::Check,
     .text = "Specific electrical parameters",
     .tooltip = "Show the specific passive parameters (Rm, Cm, Ri)",
     .rect = {14, 29, 108, 10}},
    {.id = Config::IDC_DERIVED,
     .kind = FormKind::Check,
     .text = "Derived electrical parameters",
     .tooltip = "Show the derived passive parameters (time constant, space constant, input resistance)",
     .rect = {14, 42, 108, 10}},
    {.id = Config::IDC_MODE_SWITCH,
     .kind = FormKind::Check,
     .text = "Switch display modes",
     .tooltip = "Show option to switch display modes",
     .rect = {140, 16, 98, 10}},
    {.id = Config::IDC_ONE_ELECTRODE,
     .kind = FormKind::Check,
     .text = "Only 1 electrode",
     .tooltip = "Only show one recording electrode",
     .rect = {14, 55, 108, 10}},
    {.id = Config::IDC_TIMEBASE_SLIDER,
     .kind = FormKind::Check,
     .text = "Timebase slider",
     .tooltip = "Show the timebase slider bar at the base of the Results view",
     .rect = {140, 29, 98, 10}},
    {.id = Config::IDC_DEFAULT_SCALES,
     .kind = FormKind::Check,
     .text = "Set as default scales",
     .tooltip = "Set the current vertical axis scales as the default for reset",
     .rect = {140, 42, 98, 10}},
    {.id = IDOK, .kind = FormKind::DefaultButton, .text = "OK", .rect = kOkPlace},
    {.id = IDCANCEL, .kind = FormKind::Button, .text = "Cancel", .rect = kCancelPlace},
};
// Flags are matched to boxes by id alone, so a repeated id would leave a lookup ambiguous; the
// check stops that at compile time.
static_assert(HasUniqueIds(kConfigControls));

using D = CCableData;

// A new check box needs a row here as well as in the control table, or it edits nothing. The last
// row names no field: its box stands for a one-time action, which Commit carries out. Ticking does
// not mean "show" throughout: the two locks and the one-electrode flag restrict when set.
constexpr FlagRow<D> kConfigFlags[] = {
    {Config::IDC_LOCK_ANNOTATIONS, FieldOf<&D::m_bLockAnnotations>},
    {Config::IDC_LOCK_IMAGES, FieldOf<&D::m_bLockImages>},
    {Config::IDC_DIAMETER, FieldOf<&D::m_showDiameter>},
    {Config::IDC_SPECIFIC, FieldOf<&D::m_showSpecificParams>},
    {Config::IDC_DERIVED, FieldOf<&D::m_showDerivedParams>},
    {Config::IDC_MODE_SWITCH, FieldOf<&D::m_showModeSwitch>},
    {Config::IDC_ONE_ELECTRODE, FieldOf<&D::m_oneElectrode>},
    {Config::IDC_TIMEBASE_SLIDER, FieldOf<&D::m_bPositionBar>},
    {Config::IDC_DEFAULT_SCALES},
};

using Puzzle = CCablePuzzle;

// Some id names, such as IDC_DIAMETER and IDC_MODE_SWITCH, exist in both dialog classes, so each
// entry must be qualified with the class its table belongs to.
constexpr FormControl kPuzzleControls[] = {
    {.kind = FormKind::Static,
     .text = "Checked items MAY be shown.\nAll unchecked items will be hidden",
     .rect = {6, 4, 236, 18}},
    {.kind = FormKind::Group, .text = "Axon specific", .rect = {6, 24, 116, 64}},
    {.kind = FormKind::Group, .text = "Axon derived", .rect = {128, 24, 114, 52}},
    {.kind = FormKind::Group, .text = "Results", .rect = {6, 92, 116, 40}},
    {.id = Puzzle::IDC_CM,
     .kind = FormKind::Check,
     .text = "Membrane capacitance",
     .tooltip = "Show/hide specific membrane capacitance",
     .rect = {14, 36, 104, 10}},
    {.id = Puzzle::IDC_DIAMETER,
     .kind = FormKind::Check,
     .text = "Diameter",
     .tooltip = "Show/hide axon diameter",
     .rect = {14, 49, 104, 10}},
    {.id = Puzzle::IDC_INPUT_RES,
     .kind = FormKind::Check,
     .text = "Input resistance",
     .tooltip = "Show/hide calculated input resistance",
     .rect = {136, 36, 102, 10}},
    {.id = Puzzle::IDC_RI,
     .kind = FormKind::Check,
     .text = "Axoplasmic resistance",
     .tooltip = "Show/hide specific axoplasmic (intracellular) resistance",
     .rect = {14, 62, 104, 10}},
    {.id = Puzzle::IDC_RM,
     .kind = FormKind::Check,
     .text = "Membrane resistance",
     .tooltip = "Show/hide specific membrane resistance",
     .rect = {14, 75, 104, 10}},
    {.id = Puzzle::IDC_LENGTH_CONST,
     .kind = FormKind::Check,
     .text = "Space (length) constant",
     .tooltip = "Show/hide calculated space (length) constant",
     .rect = {136, 49, 102, 10}},
    {.id = Puzzle::IDC_MODE_SWITCH,
     .kind = FormKind::Check,
     .text = "Switch display modes",
     .tooltip = "Show/hide Results options to switch display mode",
     .rect = {14, 104, 104, 10}},
    {.id = Puzzle::IDC_TIME_CONST,
     .kind = FormKind::Check,
     .text = "Time constant",
     .tooltip = "Show/hide calculated time constant",
     .rect = {136, 62, 102, 10}},
    {.id = Puzzle::IDC_TRACE_IDS,
     .kind = FormKind::Check,
     .text = "Trace IDs",
     .tooltip = "Show/hide trace IDs ",
     .rect = {14, 117, 104, 10}},
    {.id = Puzzle::IDC_LOCK_CONFIG,
     .kind = FormKind::Check,
     .text = "Lock configuration",
     .tooltip = "Prevent any changes via Configure views",
     .rect = {136, 84, 106, 10}},
    {.id = Puzzle::IDC_FULL_SPIN_EDIT,
     .kind = FormKind::Check,
     .text = "Allow full spin edit",
     .tooltip = "Allow full configuration of spin buttons on edit controls",
     .rect = {136, 97, 106, 10}},
    {.id = IDOK, .kind = FormKind::DefaultButton, .text = "OK", .rect = {136, 118, 50, 14}},
    {.id = IDCANCEL, .kind = FormKind::Button, .text = "Cancel", .rect = {192, 118, 50, 14}},
};
static_assert(HasUniqueIds(kPuzzleControls));

// The diameter and mode-switch rows use puzzle fields separate from those in kConfigFlags, so the
// two dialogs do not overwrite each other's choice. The full spin edit row goes through its own
// accessor and not through a member of the cable data.
constexpr FlagRow<D> kPuzzleFlags[] = {
    {Puzzle::IDC_CM, FieldOf<&D::m_puzzleShowCm>},
    {Puzzle::IDC_DIAMETER, FieldOf<&D::m_puzzleShowDiameter>},
    {Puzzle::IDC_INPUT_RES, FieldOf<&D::m_puzzleShowInputRes>},
    {Puzzle::IDC_RI, FieldOf<&D::m_puzzleShowRi>},
    {Puzzle::IDC_RM, FieldOf<&D::m_puzzleShowRm>},
    {Puzzle::IDC_LENGTH_CONST, FieldOf<&D::m_puzzleShowLengthConst>},
    {Puzzle::IDC_MODE_SWITCH, FieldOf<&D::m_puzzleShowModeSwitch>},
    {Puzzle::IDC_TIME_CONST, FieldOf<&D::m_puzzleShowTimeConst>},
    {Puzzle::IDC_TRACE_IDS, FieldOf<&D::m_bTraceIDs>},
    {Puzzle::IDC_LOCK_CONFIG, FieldOf<&D::m_bLockSetup>},
    {Puzzle::IDC_FULL_SPIN_EDIT, FullSpinEditFlag},
};

} // namespace

// The data is held by reference because Commit needs it again, so it must outlive the dialog.
CCableConfig::CCableConfig(CCableData& data, QWidget* parent)
    : CFlagsDialog(IDD, QStringLiteral("Configure"), kConfigControls, 248, 128, parent), m_data(data)
{
    SetFlags(kConfigFlags, data);
}

void CCableConfig::Commit()
{
    // The base commit deals with the boxes that have a field. The default-scales box has none, so
    // its state is read straight from the control, and leaving it unticked keeps the existing
    // defaults as they are.
    CFlagsDialog::Commit();
    if (Value(IDC_DEFAULT_SCALES))
        m_data.KeepScalesAsDefaults();
}

CCablePuzzle::CCablePuzzle(CCableData& data, QWidget* parent)
    : CFlagsDialog(IDD, QStringLiteral("Puzzle"), kPuzzleControls, 248, 138, parent)
{
    // The control is fetched by id and used without a null check, so its entry must stay in
    // kPuzzleControls even though the user never sees it.
    SetFlags(kPuzzleFlags, data);
    // Kept for the files that set it, but not offered here.
    QWidget* fullSpin = GetDlgItem(IDC_FULL_SPIN_EDIT);
    fullSpin->hide();
    // Disabled as well as hidden, so that showing the box again would not by itself make it
    // editable.
    fullSpin->setEnabled(false);
}
