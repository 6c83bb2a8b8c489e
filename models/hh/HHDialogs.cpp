/*
 * Two dialogs are described here by constant tables and run by the shared flags dialog base. For
 * each one, a control table gives the layout and a flag table ties control ids to integer fields
 * of CHHData; the constructor passes both to the base along with the data. The id is the only link
 * between the two tables, so a box needs the same id in both to reach its field. The Puzzle dialog
 * needs no further code, while Configure adds rules for which boxes can be used. Its click
 * handlers work on the dialog's held values, which UpdateData moves to and from the controls, and
 * the model's scales are touched only in Commit.
 */
#include "models/hh/HHDialogs.h"

#include "controls/FormTable.h"
#include "models/hh/HHData.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QString>
#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// ---- Puzzle ----

using Puzzle = CHHPuzzle;

// Boxes of one column: a check box every 12 dialog units.
constexpr DluRect PuzzleBox(int x, int row, int firstY)
{
    // Rows count from 0 and the box is 10 units high, so 2 units stay free between rows. For
    // example, Kinetics is row 6 from 127, which puts it at y = 127 + 72 = 199, inside a group
    // that ends at 116 + 96 = 212.
    return {x, firstY + 12 * row, 76, 10};
}

// Left edges of the columns, in dialog units. A box is 76 wide, so the first trace column ends at
// 140 + 76 = 216, short of the second at 222, and that one ends at 298, inside the Traces group
// that ends at 302.
constexpr int kValuesX = 14;
constexpr int kTracesX = 140;
constexpr int kTracesX2 = 222;

// Rows without an id are captions and frames that no code looks up. The traces with a bare number
// have to carry the same number in kPuzzleFlags; the run breaks between 1136 and 1140 because 1137
// to 1139 belong to the label, drugs and temperature boxes. The two single channel rows spell out
// their rectangle because they are 104 wide: 48 and 60 are rows 4 and 5 at the usual 12 units,
// which is why Kinetics follows as row 6.
constexpr FormControl kPuzzleControls[] = {
    {.kind = FormKind::Static,
     .text = "Checked items may be shown.\nAll unchecked items will be hidden.",
     .rect = {6, 4, 296, 18}},
    {.kind = FormKind::Group, .text = "Patch recording", .rect = {6, 24, 120, 24}},
    {.id = Puzzle::IDC_PATCH_COUNT,
     .kind = FormKind::Check,
     .text = "Patch count",
     .tooltip = "Show/hide the number of channels in the patch recording",
     .rect = PuzzleBox(kValuesX, 0, 35)},
    {.kind = FormKind::Group, .text = "Ion concentrations", .rect = {6, 52, 120, 60}},
    {.id = Puzzle::IDC_EXT_K,
     .kind = FormKind::Check,
     .text = "[K] ext",
     .tooltip = "Show/hide the external K concentration",
     .rect = PuzzleBox(kValuesX, 0, 63)},
    {.id = Puzzle::IDC_EXT_NA,
     .kind = FormKind::Check,
     .text = "[Na] ext",
     .tooltip = "Show/hide the external Na concentration",
     .rect = PuzzleBox(kValuesX, 1, 63)},
    {.id = Puzzle::IDC_INT_K,
     .kind = FormKind::Check,
     .text = "[K] in",
     .tooltip = "Show/hide the internal K concentration",
     .rect = PuzzleBox(kValuesX, 2, 63)},
    {.id = Puzzle::IDC_INT_NA,
     .kind = FormKind::Check,
     .text = "[Na] in",
     .tooltip = "Show/hide the internal Na concentration",
     .rect = PuzzleBox(kValuesX, 3, 63)},
    {.kind = FormKind::Group, .text = "Membrane properties", .rect = {6, 116, 120, 96}},
    {.id = Puzzle::IDC_CAPACITANCE,
     .kind = FormKind::Check,
     .text = "Capacitance",
     .tooltip = "Show/hide the  membrane capacitance",
     .rect = PuzzleBox(kValuesX, 0, 127)},
    {.id = Puzzle::IDC_G_LEAK,
     .kind = FormKind::Check,
     .text = "Leakage cond",
     .tooltip = "Show/hide the leak conductance",
     .rect = PuzzleBox(kValuesX, 1, 127)},
    {.id = Puzzle::IDC_G_NA_MAX,
     .kind = FormKind::Check,
     .text = "Max Na cond",
     .tooltip = "Show/hide the maximum voltage-dependent Na conductance",
     .rect = PuzzleBox(kValuesX, 2, 127)},
    {.id = Puzzle::IDC_G_K_MAX,
     .kind = FormKind::Check,
     .text = "Max K cond",
     .tooltip = "Show/hide the maximum voltage-dependent K conductance",
     .rect = PuzzleBox(kValuesX, 3, 127)},
    {.id = Puzzle::IDC_GAMMA_NA,
     .kind = FormKind::Check,
     .text = "Na single chan cond",
     .rect = {kValuesX, 127 + 48, 104, 10}},
    {.id = Puzzle::IDC_GAMMA_K,
     .kind = FormKind::Check,
     .text = "K single chan cond",
     .rect = {kValuesX, 127 + 60, 104, 10}},
    {.id = Puzzle::IDC_KINETICS,
     .kind = FormKind::Check,
     .text = "Kinetics",
     .tooltip = "Show/hide the graph of channel gate voltage-dependent kinetics",
     .rect = PuzzleBox(kValuesX, 6, 127)},
    {.kind = FormKind::Group, .text = "Drugs", .rect = {6, 216, 58, 24}},
    {.id = Puzzle::IDC_DRUGS,
     .kind = FormKind::Check,
     .text = "Drugs",
     .tooltip = "Show/hide the drugs options (any applied drugs still function)",
     .rect = {12, 227, 48, 10}},
    {.kind = FormKind::Group, .text = "Temperature", .rect = {68, 216, 58, 24}},
    {.id = Puzzle::IDC_TEMPERATURE,
     .kind = FormKind::Check,
     .text = "Temperature",
     .tooltip = "Show/hide the temperature of the experiment",
     .rect = {72, 227, 52, 10}},
    {.kind = FormKind::Group, .text = "Traces", .rect = {132, 24, 170, 124}},
    {.id = 1122,
     .kind = FormKind::Check,
     .text = "Voltage",
     .tooltip = "Show/hide the voltage trace",
     .rect = PuzzleBox(kTracesX, 0, 36)},
    {.id = 1123,
     .kind = FormKind::Check,
     .text = "Na equilibrium",
     .tooltip = "Show/hide the Na equilibrium potential",
     .rect = PuzzleBox(kTracesX, 1, 36)},
    {.id = 1124,
     .kind = FormKind::Check,
     .text = "K equilibrium",
     .tooltip = "Show/hide the K equilibrium potential",
     .rect = PuzzleBox(kTracesX, 2, 36)},
    {.id = 1125,
     .kind = FormKind::Check,
     .text = "Stimulus",
     .tooltip = "Show/hide the stimulus trace",
     .rect = PuzzleBox(kTracesX, 3, 36)},
    {.id = 1126,
     .kind = FormKind::Check,
     .text = "Na current",
     .tooltip = "Show/hide the Na current trace",
     .rect = PuzzleBox(kTracesX, 4, 36)},
    {.id = 1127,
     .kind = FormKind::Check,
     .text = "K current",
     .tooltip = "Show/hide the K current trace",
     .rect = PuzzleBox(kTracesX, 5, 36)},
    {.id = 1128,
     .kind = FormKind::Check,
     .text = "Leak current",
     .tooltip = "Show/hide the leak current trace",
     .rect = PuzzleBox(kTracesX, 6, 36)},
    {.id = 1129,
     .kind = FormKind::Check,
     .text = "Total current",
     .tooltip = "Show/hide the total current trace",
     .rect = PuzzleBox(kTracesX, 7, 36)},
    {.id = 1130,
     .kind = FormKind::Check,
     .text = "Na cond",
     .tooltip = "Show/hide the Na conductance trace",
     .rect = PuzzleBox(kTracesX, 8, 36)},
    {.id = 1131,
     .kind = FormKind::Check,
     .text = "K cond",
     .tooltip = "Show/hide the K conductance trace",
     .rect = PuzzleBox(kTracesX2, 0, 36)},
    {.id = Puzzle::IDC_TRACE_M,
     .kind = FormKind::Check,
     .text = "m activation",
     .tooltip = "Show/hide the m (Na activation) variable",
     .rect = PuzzleBox(kTracesX2, 1, 36)},
    {.id = Puzzle::IDC_TRACE_H,
     .kind = FormKind::Check,
     .text = "h activation",
     .tooltip = "Show/hide the h (Na inactivation) variable",
     .rect = PuzzleBox(kTracesX2, 2, 36)},
    {.id = Puzzle::IDC_TRACE_N,
     .kind = FormKind::Check,
     .text = "n activation",
     .tooltip = "Show/hide the n (K activation) variable",
     .rect = PuzzleBox(kTracesX2, 3, 36)},
    {.id = 1135,
     .kind = FormKind::Check,
     .text = "Na patch cond",
     .tooltip = "Show/hide the Na patch channel conductance trace",
     .rect = PuzzleBox(kTracesX2, 4, 36)},
    {.id = 1136,
     .kind = FormKind::Check,
     .text = "K patch cond",
     .tooltip = "Show/hide the K patch channel conductance trace",
     .rect = PuzzleBox(kTracesX2, 5, 36)},
    {.id = 1140,
     .kind = FormKind::Check,
     .text = "Na patch curr",
     .tooltip = "Show/hide the Na patch channel current trace",
     .rect = PuzzleBox(kTracesX2, 6, 36)},
    {.id = 1141,
     .kind = FormKind::Check,
     .text = "K patch curr",
     .tooltip = "Show/hide the K patch channel current trace",
     .rect = PuzzleBox(kTracesX2, 7, 36)},
    {.id = Puzzle::IDC_RATES,
     .kind = FormKind::Check,
     .text = "Rates (α, β)",
     .tooltip = "Show / hide the rate constant (α, β) traces",
     .rect = PuzzleBox(kTracesX2, 8, 36)},
    {.id = Puzzle::IDC_TRACE_IDS,
     .kind = FormKind::Check,
     .text = "Trace ID labels",
     .tooltip = "Show/hide the trace ID labels",
     .rect = {kTracesX, 156, 100, 10}},
    {.id = Puzzle::IDC_LOCK_CONFIG,
     .kind = FormKind::Check,
     .text = "Lock configuration",
     .tooltip = "Prevent any changes via Configure views",
     .rect = {kTracesX, 170, 100, 10}},
    {.id = Puzzle::IDC_FULL_SPIN_EDIT,
     .kind = FormKind::Check,
     .text = "Allow full spin edit",
     .tooltip = "Allow full configuration of spin buttons on edit controls",
     .rect = {kTracesX, 184, 100, 10}},
    {.id = IDOK, .kind = FormKind::DefaultButton, .text = "OK", .rect = {196, 226, 50, 14}},
    {.id = IDCANCEL, .kind = FormKind::Button, .text = "Cancel", .rect = {252, 226, 50, 14}},
};
// Controls are fetched and tied to flags by id, so a number used twice would make a lookup
// ambiguous. The check stops the build instead of leaving this to show at run time.
static_assert(HasUniqueIds(kPuzzleControls));

using D = CHHData;

// Names one element of m_bPuzzle as a compile-time constant, so the flag tables can be constexpr.
// It refers to a member of the class and not to an object; the object comes in with SetFlags.
template <int Z> constexpr FieldRef<D, std::int32_t> Permission = ElementOf<&D::m_bPuzzle, Z>;
// The index is an HHTrace value, not a control number. The Rates row starts at HH_ALPHA_M and runs
// to the end of the trace list: with 23 traces and 17 listed before the rates, that is 23 - 17 = 6
// flags under one box. This relies on the rates staying last in HHTrace, since a trace added after
// them would fall under the Rates box too.
template <int T> constexpr FieldRef<D, std::int32_t> TracePermission = ElementOf<&D::m_bPuzzleTrace, T>;
// The same for m_nView, the array that holds what the setup view shows, as distinct from what the
// Puzzle dialog permits.
template <int V> constexpr FieldRef<D, std::int32_t> ViewFlag = ElementOf<&D::m_nView, V>;

// The value and control permissions, each trace before the rates (h and n sit in the
// dialog in the other order), the six rates under one box, and the locks.
constexpr FlagRow<D> kPuzzleFlags[] = {
    {Puzzle::IDC_PATCH_COUNT, Permission<HZ_PATCH_COUNT>},
    {Puzzle::IDC_EXT_K, Permission<HZ_EXT_K>},
    {Puzzle::IDC_EXT_NA, Permission<HZ_EXT_NA>},
    {Puzzle::IDC_INT_K, Permission<HZ_INT_K>},
    {Puzzle::IDC_INT_NA, Permission<HZ_INT_NA>},
    {Puzzle::IDC_CAPACITANCE, Permission<HZ_CAPACITANCE>},
    {Puzzle::IDC_G_LEAK, Permission<HZ_G_LEAK>},
    {Puzzle::IDC_G_NA_MAX, Permission<HZ_G_NA_MAX>},
    {Puzzle::IDC_G_K_MAX, Permission<HZ_G_K_MAX>},
    {Puzzle::IDC_GAMMA_NA, Permission<HZ_GAMMA_NA>},
    {Puzzle::IDC_GAMMA_K, Permission<HZ_GAMMA_K>},
    {Puzzle::IDC_KINETICS, Permission<HZ_KINETICS>},
    {Puzzle::IDC_DRUGS, Permission<HZ_DRUGS>},
    {Puzzle::IDC_TEMPERATURE, Permission<HZ_TEMPERATURE>},
    {1122, TracePermission<HH_VOLT>},
    {1123, TracePermission<HH_NA_EQUIL>},
    {1124, TracePermission<HH_K_EQUIL>},
    {1125, TracePermission<HH_STIM>},
    {1126, TracePermission<HH_I_NA>},
    {1127, TracePermission<HH_I_K>},
    {1128, TracePermission<HH_I_LEAK>},
    {1129, TracePermission<HH_I_CAP>},
    {1130, TracePermission<HH_G_NA>},
    {1131, TracePermission<HH_G_K>},
    {Puzzle::IDC_TRACE_M, TracePermission<HH_M>},
    {Puzzle::IDC_TRACE_H, TracePermission<HH_H>},
    {Puzzle::IDC_TRACE_N, TracePermission<HH_N>},
    {1135, TracePermission<HH_NA_OPEN>},
    {1136, TracePermission<HH_K_OPEN>},
    {1140, TracePermission<HH_NA_PATCH_I>},
    {1141, TracePermission<HH_K_PATCH_I>},
    {Puzzle::IDC_RATES, TracePermission<HH_ALPHA_M>, 0, HH_TRACE_COUNT - HH_ALPHA_M},
    {Puzzle::IDC_TRACE_IDS, FieldOf<&D::m_bTraceIDs>},
    {Puzzle::IDC_LOCK_CONFIG, FieldOf<&D::m_bLockSetup>},
    {Puzzle::IDC_FULL_SPIN_EDIT, FullSpinEditFlag},
};

// ---- Configure ----

using Config = CHHConfigSetup;

// The two radio buttons stand next to each other with consecutive ids, 1106 and 1107, and act as
// one choice. The doubled ampersand in a group title shows as a single one, because Qt reads a
// lone ampersand as a shortcut mark.
constexpr FormControl kConfigControls[] = {
    {.kind = FormKind::Group, .text = "Clamp parameters", .rect = {6, 4, 114, 40}},
    {.id = Config::IDC_BOTH_MODES,
     .kind = FormKind::Radio,
     .text = "Both modes",
     .tooltip = "Show both current- and voltage-clamp parameters",
     .rect = {14, 16, 100, 10}},
    {.id = Config::IDC_SELECTED_ONLY,
     .kind = FormKind::Radio,
     .text = "Selected only",
     .tooltip = "Only show paremeters for selected clamp mode (current- or voltage-clamp)",
     .rect = {14, 28, 100, 10}},
    {.id = Config::IDC_DRUGS,
     .kind = FormKind::Check,
     .text = "Drugs",
     .tooltip = "Show TTX, TEA and scorpion venom",
     .rect = {14, 52, 100, 10}},
    {.id = Config::IDC_PATCH_COUNT,
     .kind = FormKind::Check,
     .text = "Patch count",
     .tooltip = "Show the number of single channels captured in the patch-clamp simulation",
     .rect = {14, 64, 100, 10}},
    {.id = Config::IDC_TEMPERATURE,
     .kind = FormKind::Check,
     .text = "Temperature",
     .tooltip = "Show the experimental temperature",
     .rect = {14, 76, 100, 10}},
    {.id = Config::IDC_CONCENTRATIONS,
     .kind = FormKind::Check,
     .text = "Ion concentrations",
     .tooltip = "Show intracellular and extracellular ion concentrations",
     .rect = {14, 88, 100, 10}},
    {.id = Config::IDC_MEMBRANE,
     .kind = FormKind::Check,
     .text = "Membrane properties",
     .tooltip = "Show the membrane properties (capacitance, leakage conductance and maximum voltage-dependent "
                "conductances)",
     .rect = {14, 100, 100, 10}},
    {.kind = FormKind::Group, .text = "Setup View", .rect = {128, 4, 124, 64}},
    {.id = Config::IDC_BLANK_VIEW,
     .kind = FormKind::Check,
     .text = "Blank Setup View",
     .tooltip = "Only show annotations and images, otherwise blank",
     .rect = {136, 16, 112, 10}},
    {.id = Config::IDC_CLAMP_CHOICE,
     .kind = FormKind::Check,
     .text = "Clamp mode choice",
     .tooltip = "Show choice of voltage or current clamp",
     .rect = {136, 28, 112, 10}},
    {.id = Config::IDC_GAMMA,
     .kind = FormKind::Check,
     .text = "Single channel conductance",
     .tooltip = "Show the Na and K single channel conductance values in the Membrane Properties group",
     .rect = {136, 40, 112, 10}},
    {.id = Config::IDC_KINETICS,
     .kind = FormKind::Check,
     .text = "Kinetics",
     .tooltip = "Show the Kinetics button in the Membrane Properties group",
     .rect = {136, 52, 112, 10}},
    {.kind = FormKind::Group, .text = "Annotations && Images", .rect = {128, 72, 124, 40}},
    {.id = Config::IDC_LOCK_ANNOTATIONS,
     .kind = FormKind::Check,
     .text = "Lock annotations",
     .tooltip = "Prevent editing or moving annotations",
     .rect = {136, 84, 112, 10}},
    {.id = Config::IDC_LOCK_IMAGES,
     .kind = FormKind::Check,
     .text = "Lock images",
     .tooltip = "Prevent editing or moving images",
     .rect = {136, 96, 112, 10}},
    {.kind = FormKind::Group, .text = "Results View", .rect = {128, 116, 124, 40}},
    {.id = Config::IDC_TIMEBASE_SLIDER,
     .kind = FormKind::Check,
     .text = "Timebase slider",
     .tooltip = "Show the timebase slider bar at the base of the Results view",
     .rect = {136, 128, 112, 10}},
    {.id = Config::IDC_DEFAULT_SCALES,
     .kind = FormKind::Check,
     .text = "Set as default scales",
     .tooltip = "Set the current vertical axis scales as the default for reset",
     .rect = {136, 140, 112, 10}},
    {.id = IDOK, .kind = FormKind::DefaultButton, .text = "OK", .rect = {146, 162, 50, 14}},
    {.id = IDCANCEL, .kind = FormKind::Button, .text = "Cancel", .rect = {202, 162, 50, 14}},
};
// Ids need to be unique only within one dialog. The two dialogs do share numbers: 1111 is the
// patch count in Puzzle and the membrane box here, so the enum of the right class has to be used.
static_assert(HasUniqueIds(kConfigControls));

// The radio pair has a single row, under the id of its first button, and its flag holds the
// position of the chosen button; "Selected only" therefore has no row of its own. The default
// scales box has a row without a field, because it asks for an action on OK and is not a setting
// to be stored.
constexpr FlagRow<D> kConfigFlags[] = {
    {.check = Config::IDC_BOTH_MODES, .flag = ViewFlag<HV_CLAMP_PARAMS>, .radio = true},
    {Config::IDC_DRUGS, ViewFlag<HV_DRUGS>},
    {Config::IDC_PATCH_COUNT, ViewFlag<HV_PATCH_COUNT>},
    {Config::IDC_TEMPERATURE, ViewFlag<HV_TEMPERATURE>},
    {Config::IDC_CONCENTRATIONS, ViewFlag<HV_CONCENTRATIONS>},
    {Config::IDC_MEMBRANE, ViewFlag<HV_MEMBRANE>},
    {Config::IDC_CLAMP_CHOICE, ViewFlag<HV_CLAMP_CHOICE>},
    {Config::IDC_GAMMA, ViewFlag<HV_GAMMA>},
    {Config::IDC_KINETICS, ViewFlag<HV_KINETICS>},
    {Config::IDC_BLANK_VIEW, FieldOf<&D::m_bBlankSetup>},
    {Config::IDC_LOCK_ANNOTATIONS, FieldOf<&D::m_bLockAnnotations>},
    {Config::IDC_LOCK_IMAGES, FieldOf<&D::m_bLockImages>},
    {Config::IDC_TIMEBASE_SLIDER, FieldOf<&D::m_bPositionBar>},
    {Config::IDC_DEFAULT_SCALES},
};

} // namespace

// ---- CHHPuzzle ----

CHHPuzzle::CHHPuzzle(CHHData& data, QWidget* parent)
    : CFlagsDialog(IDD, QStringLiteral("Puzzle"), kPuzzleControls, 308, 246, parent)
{
    // The controls already exist at this point, as the base constructor was given their table, so
    // the lookup below can follow at once. This class keeps no reference to the data itself.
    SetFlags(kPuzzleFlags, data);
    // Kept for the files that set it, but not offered here.
    QWidget* fullSpin = GetDlgItem(IDC_FULL_SPIN_EDIT);
    // The pointer is used unchecked, so the row for this box has to stay in kPuzzleControls. A
    // child hidden explicitly stays hidden when Qt shows its parent, so doing this once in the
    // constructor is enough.
    fullSpin->hide();
    fullSpin->setEnabled(false);
}

// ---- CHHConfigSetup ----

CHHConfigSetup::CHHConfigSetup(CHHData& data, QWidget* parent)
    : CFlagsDialog(IDD, QStringLiteral("Configure"), kConfigControls, 258, 182, parent), m_data(data)
{
    // The table and the data go to the base, as in the other dialog; m_data is kept as well, for
    // the permissions read at opening and the scales set on OK.
    SetFlags(kConfigFlags, data);
    // The clicked signal comes from the user's action and not from setChecked, so filling in the
    // boxes does not run the handlers. That is why OnInitDialog has to set the starting enabled
    // states itself.
    connect(GetDlgItemAs<QAbstractButton>(this, IDC_CLAMP_CHOICE), &QAbstractButton::clicked, this,
            [this] { OnClampChoiceClicked(); });
    // The single channel conductance box depends on this one, so each click has to bring its
    // enabled state up to date.
    connect(GetDlgItemAs<QAbstractButton>(this, IDC_MEMBRANE), &QAbstractButton::clicked, this,
            [this] { OnMembraneClicked(); });
}

// Sets which controls can be used when the dialog opens, from the dialog's own values and from the
// Puzzle permissions in the data. It changes no values.
bool CHHConfigSetup::OnInitDialog()
{
    // The base goes first, and if it fails the failure is passed on before any control is touched.
    if (!CFlagsDialog::OnInitDialog())
        return false;
    // Only the enabled state is set here. The stored radio choice stays as it was read, whereas
    // unticking the box by hand also moves the choice to "Selected only".
    if (!Value(IDC_CLAMP_CHOICE))
        EnableClampRadios(false);
    // Called without a condition, since it handles both the ticked and the unticked case.
    EnableGamma();
    // What the puzzle hides cannot be shown from here.
    const std::pair<int, int> permitted[] = {{IDC_DRUGS, HZ_DRUGS},
                                             {IDC_KINETICS, HZ_KINETICS},
                                             {IDC_PATCH_COUNT, HZ_PATCH_COUNT},
                                             {IDC_TEMPERATURE, HZ_TEMPERATURE}};
    // The ids are this class's own, so IDC_DRUGS is 1108 here and not the 1138 of the Puzzle
    // dialog. Disabling leaves the tick alone: with HZ_DRUGS at 0 and the drugs view flag at 1,
    // the box appears ticked but greyed.
    for (const auto& [id, flag] : permitted)
        GetDlgItem(id)->setEnabled(m_data.m_bPuzzle[flag] != 0);
    return true;
}

// Carries out the one-time scales request in addition to the base's work on the flags. As this
// happens only on OK, cancelling leaves the scales used by revert as they were.
void CHHConfigSetup::Commit()
{
    CFlagsDialog::Commit();
    // The tick has no field in the model, so it has to be read from the dialog's value. The call
    // covers the scales of both clamp modes, not just the present one.
    if (Value(IDC_DEFAULT_SCALES))
        m_data.SetScalesAsDefaults();
}

// Both buttons are switched together, as they form one choice. Which of them is selected does not
// change.
void CHHConfigSetup::EnableClampRadios(bool enable)
{
    GetDlgItem(IDC_BOTH_MODES)->setEnabled(enable);
    GetDlgItem(IDC_SELECTED_ONLY)->setEnabled(enable);
}

// The single channel conductances are shown within the membrane properties group, so their box is
// usable only while that group is ticked. The test reads the held value and not the control, so
// after a click the values must be fetched first.
void CHHConfigSetup::EnableGamma()
{
    GetDlgItem(IDC_GAMMA)->setEnabled(Value(IDC_MEMBRANE) != 0);
}

// Unticking the clamp choice forces the radio pair to "Selected only" and greys it. Ticking it
// again only makes the pair usable: starting from "Both modes", off and then on ends with
// "Selected only" chosen.
void CHHConfigSetup::OnClampChoiceClicked()
{
    // Fetches the state of the controls into the held values; without it, the test below would see
    // the box as it was before the click.
    UpdateData(true);
    if (Value(IDC_CLAMP_CHOICE)) {
        EnableClampRadios(true);
        return;
    }
    // Without the choice on the view, only the present mode's parameters make sense.
    EnableClampRadios(false);
    // The pair's value is kept under its first button's id, so 1 here means the second button,
    // "Selected only", and does not tick "Both modes".
    SetValue(IDC_BOTH_MODES, 1);
    // Puts the held values back on the controls, so that the radio buttons show the forced choice.
    // Other boxes the user has changed keep their state because the handler fetched them at its
    // start.
    UpdateData(false);
}

// Only the enabled state of the conductance box follows the click; its tick is kept for when the
// membrane group is ticked again.
void CHHConfigSetup::OnMembraneClicked()
{
    // Must come before EnableGamma, which would otherwise act on the value from before the click.
    UpdateData(true);
    EnableGamma();
}
