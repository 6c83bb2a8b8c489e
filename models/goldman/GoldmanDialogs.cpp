/*
 * Builds the Configure and Puzzle dialogs from constant tables: a form table places the controls,
 * and a flag table ties check boxes to fields of the Goldman data by control id. The constructors
 * hand both tables to the flags dialog base, which carries the flags between the data and the
 * boxes. The Configure dialog adds what a flag table does not hold: four trace colours, edited as
 * copies until Commit, and a rule that greys out three boxes while only potassium is shown. A new
 * check box needs an id, a row in the form table and a row in the flag table.
 */
#include "models/goldman/GoldmanDialogs.h"

#include "controls/ClrButton.h"
#include "controls/FormTable.h"
#include "models/goldman/GoldmanData.h"
#include "platform/Controls.h"

#include <QAbstractButton>

namespace {

using K = FormKind;
using D = CGoldmanData;

// ---- Configuration ----

using Config = CGoldmanConfigSetup;

// A check box of the column at the left, by its row.
constexpr DluRect ConfigRow(int row)
{
    // The last row in use, 6, covers 78 to 88 and ends just above the "Colours" group at 92. A row
    // 7 would start at 90 and run into the group, so the group and the buttons below would have to
    // move down.
    return {8, 6 + 12 * row, 120, 10};
}

// The colour buttons and their labels in the "Colours" group, by their row.
constexpr DluRect ColourButton(int row)
{
    // Rows 0 to 3 start at 104, 117, 130 and 143; the last ends at 153, inside the group, which
    // ends at 92 + 64 = 156.
    return {14, 104 + 13 * row, 24, 10};
}

constexpr DluRect ColourLabel(int row)
{
    // One unit lower and two units less high than the button, so both share a middle line: in row
    // 0 the button covers 104 to 114 and the label 105 to 113.
    return {44, 105 + 13 * row, 84, 8};
}

constexpr const char* kColourTip = "Trace colour: click to change";

// The group and the static texts carry no id, since no code looks them up. The check boxes get
// their starting state through kConfigFlags, the colour buttons theirs in OnInitDialog.
constexpr FormControl kConfigForm[] = {
    {.id = Config::IDC_ONLY_K,
     .kind = K::Check,
     .text = "Only potassium",
     .tooltip = "Show only K ion concentrations",
     .rect = ConfigRow(0)},
    {.id = Config::IDC_TEMPERATURE,
     .kind = K::Check,
     .text = "Temperature",
     .tooltip = "Uncheck to hide the temperature",
     .rect = ConfigRow(1)},
    {.id = Config::IDC_CHLORIDE, .kind = K::Check, .text = "Chloride", .rect = ConfigRow(2)},
    {.id = Config::IDC_PERMEABILITIES,
     .kind = K::Check,
     .text = "Permeabilities",
     .tooltip = "Show full set of permeability ratios",
     .rect = ConfigRow(3)},
    {.id = Config::IDC_RATIO_SLIDER,
     .kind = K::Check,
     .text = "Ratio slider",
     .tooltip = "Show the Na/K permeability ratio slider",
     .rect = ConfigRow(4)},
    {.id = Config::IDC_LOCK_ANNOTATIONS,
     .kind = K::Check,
     .text = "Lock annotations",
     .tooltip = "Prevent editing or moving annotations",
     .rect = ConfigRow(5)},
    {.id = Config::IDC_LOCK_IMAGES,
     .kind = K::Check,
     .text = "Lock images",
     .tooltip = "Prevent editing or moving images",
     .rect = ConfigRow(6)},
    {.kind = K::Group, .text = "Colours", .rect = {6, 92, 128, 64}},
    {.id = Config::IDC_COLOUR_VM, .kind = K::ColourButton, .tooltip = kColourTip, .rect = ColourButton(0)},
    {.kind = K::Static, .text = "Membrane pot", .rect = ColourLabel(0)},
    {.id = Config::IDC_COLOUR_EK, .kind = K::ColourButton, .tooltip = kColourTip, .rect = ColourButton(1)},
    {.kind = K::Static, .text = "K eq", .rect = ColourLabel(1)},
    {.id = Config::IDC_COLOUR_ENA, .kind = K::ColourButton, .tooltip = kColourTip, .rect = ColourButton(2)},
    {.kind = K::Static, .text = "Na eq", .rect = ColourLabel(2)},
    {.id = Config::IDC_COLOUR_ECL, .kind = K::ColourButton, .tooltip = kColourTip, .rect = ColourButton(3)},
    {.kind = K::Static, .text = "Cl eq", .rect = ColourLabel(3)},
    {.id = IDOK, .kind = K::DefaultButton, .text = "OK", .rect = {28, 164, 50, 14}},
    {.id = IDCANCEL, .kind = K::Button, .text = "Cancel", .rect = {84, 164, 50, 14}},
};
// Controls are found by id, so a row copied with its old id would leave two controls answering to
// one number; this stops the build instead.
static_assert(HasUniqueIds(kConfigForm));

// Each id here must also stand in kConfigForm. The two lock flags are inherited from the general
// model data, not from the Goldman structs. The colours have no row because they are not flags;
// Commit writes them.
constexpr FlagRow<D> kConfigFlags[] = {
    {Config::IDC_ONLY_K, FieldOf<&D::m_onlyK>},
    {Config::IDC_TEMPERATURE, FieldOf<&D::m_showTemperature>},
    {Config::IDC_CHLORIDE, FieldOf<&D::m_showCl>},
    {Config::IDC_PERMEABILITIES, FieldOf<&D::m_showPerm>},
    {Config::IDC_RATIO_SLIDER, FieldOf<&D::m_showRatioSlider>},
    {Config::IDC_LOCK_ANNOTATIONS, FieldOf<&D::m_bLockAnnotations>},
    {Config::IDC_LOCK_IMAGES, FieldOf<&D::m_bLockImages>},
};

// ---- Puzzle ----

using Puzzle = CGoldmanPuzzle;

// The ion grid: rows Na, K, Cl; columns [in], [out], perm.
constexpr DluRect IonBox(int row, int column)
{
    // The permeability of K is row 1, column 2: 44 + 48 = 92 across and 41 + 14 = 55 down. The
    // headings and the ion names in the form have fixed places, so a new spacing here must be
    // repeated there.
    return {44 + 24 * column, 41 + 14 * row, 10, 10};
}

constexpr DluRect PotentialRow(int row)
{
    // Five rows fit: the last covers 74 to 84, and the "Potentials" group ends at 88.
    return {132, 30 + 11 * row, 104, 10};
}

constexpr DluRect LowerRow(int row)
{
    // These rows end at 112 across, clear of the OK button at 136; the third ends at 128 of the
    // dialog's 136 units.
    return {8, 94 + 12 * row, 104, 10};
}

// The nine ion boxes have no text of their own: the column headings and the ion names around them
// say what they mean, and the tooltips spell it out.
constexpr FormControl kPuzzleForm[] = {
    {.kind = K::Static,
     .text = "Checked items may be shown, all unchecked items will be hidden.",
     .rect = {6, 4, 236, 10}},
    {.kind = K::Group, .text = "Ions", .rect = {6, 18, 112, 70}},
    {.kind = K::Static, .text = "[in]", .rect = {40, 30, 20, 8}},
    {.kind = K::Static, .text = "[out]", .rect = {62, 30, 22, 8}},
    {.kind = K::Static, .text = "perm", .rect = {86, 30, 22, 8}},
    {.kind = K::Static, .text = "Na", .rect = {14, 42, 20, 8}},
    {.kind = K::Static, .text = "K", .rect = {14, 56, 20, 8}},
    {.kind = K::Static, .text = "Cl", .rect = {14, 70, 20, 8}},
    {.id = Puzzle::IDC_NA_IN,
     .kind = K::Check,
     .tooltip = "Uncheck to hide the intracellular sodium concentration",
     .rect = IonBox(0, 0)},
    {.id = Puzzle::IDC_NA_OUT,
     .kind = K::Check,
     .tooltip = "Uncheck to hide the extracellular sodium concentration",
     .rect = IonBox(0, 1)},
    {.id = Puzzle::IDC_NA_PERM,
     .kind = K::Check,
     .tooltip = "Uncheck to hide the sodium permeability ratio",
     .rect = IonBox(0, 2)},
    {.id = Puzzle::IDC_K_IN,
     .kind = K::Check,
     .tooltip = "Uncheck to hide the intracellular postassium concentration",
     .rect = IonBox(1, 0)},
    {.id = Puzzle::IDC_K_OUT,
     .kind = K::Check,
     .tooltip = "Uncheck to hide the extracellular postassium concentration",
     .rect = IonBox(1, 1)},
    {.id = Puzzle::IDC_K_PERM,
     .kind = K::Check,
     .tooltip = "Uncheck to hide the postassium permeability ratio",
     .rect = IonBox(1, 2)},
    {.id = Puzzle::IDC_CL_IN,
     .kind = K::Check,
     .tooltip = "Uncheck to hide the intracellular chloride concentration",
     .rect = IonBox(2, 0)},
    {.id = Puzzle::IDC_CL_OUT,
     .kind = K::Check,
     .tooltip = "Uncheck to hide the extracellular chloride concentration",
     .rect = IonBox(2, 1)},
    {.id = Puzzle::IDC_CL_PERM,
     .kind = K::Check,
     .tooltip = "Uncheck to hide the chloride permeability ratio",
     .rect = IonBox(2, 2)},
    {.kind = K::Group, .text = "Potentials", .rect = {124, 18, 118, 70}},
    {.id = Puzzle::IDC_VM,
     .kind = K::Check,
     .text = "Membrane",
     .tooltip = "Uncheck to hide the membrane (Goldman) potential trace",
     .rect = PotentialRow(0)},
    {.id = Puzzle::IDC_EK,
     .kind = K::Check,
     .text = "K equilibrium",
     .tooltip = "Uncheck to hide the potassium equilibrium (Nernst) potential trace",
     .rect = PotentialRow(1)},
    {.id = Puzzle::IDC_ENA,
     .kind = K::Check,
     .text = "Na equilibrium",
     .tooltip = "Uncheck to hide the sodium equilibrium (Nernst) potential trace",
     .rect = PotentialRow(2)},
    {.id = Puzzle::IDC_ECL,
     .kind = K::Check,
     .text = "Cl equilibrium",
     .tooltip = "Uncheck to hide the chloride equilibrium (Nernst) potential trace",
     .rect = PotentialRow(3)},
    {.id = Puzzle::IDC_CL_DISTRIBUTION,
     .kind = K::Check,
     .text = "Cl distribution",
     .tooltip = "Uncheck to hide the chloride distribution choice (regulated or passive)",
     .rect = PotentialRow(4)},
    {.id = Puzzle::IDC_TEMPERATURE,
     .kind = K::Check,
     .text = "Temperature",
     .tooltip = "Uncheck to hide the temperature value",
     .rect = LowerRow(0)},
    {.id = Puzzle::IDC_LOCK_CONFIG,
     .kind = K::Check,
     .text = "Lock configuration",
     .tooltip = "Prevent any changes via Configure views",
     .rect = LowerRow(1)},
    {.id = Puzzle::IDC_FULL_SPIN_EDIT,
     .kind = K::Check,
     .text = "Allow full spin edit",
     .tooltip = "Allow full configuration of spin buttons on edit controls",
     .rect = LowerRow(2)},
    {.id = IDOK, .kind = K::DefaultButton, .text = "OK", .rect = {136, 116, 50, 14}},
    {.id = IDCANCEL, .kind = K::Button, .text = "Cancel", .rect = {192, 116, 50, 14}},
};
static_assert(HasUniqueIds(kPuzzleForm));

// The Puzzle qualifier matters: IDC_TEMPERATURE is 1042 here but 1110 in the Configure dialog. The
// last row names an accessor instead of a field of the data; the base treats it like the others.
constexpr FlagRow<D> kPuzzleFlags[] = {
    {Puzzle::IDC_NA_IN, FieldOf<&D::m_puzzleShowNaIn>},
    {Puzzle::IDC_K_IN, FieldOf<&D::m_puzzleShowKIn>},
    {Puzzle::IDC_CL_IN, FieldOf<&D::m_puzzleShowClIn>},
    {Puzzle::IDC_NA_OUT, FieldOf<&D::m_puzzleShowNaOut>},
    {Puzzle::IDC_K_OUT, FieldOf<&D::m_puzzleShowKOut>},
    {Puzzle::IDC_CL_OUT, FieldOf<&D::m_puzzleShowClOut>},
    {Puzzle::IDC_NA_PERM, FieldOf<&D::m_puzzleShowPNa>},
    {Puzzle::IDC_K_PERM, FieldOf<&D::m_puzzleShowPK>},
    {Puzzle::IDC_CL_PERM, FieldOf<&D::m_puzzleShowPCl>},
    {Puzzle::IDC_TEMPERATURE, FieldOf<&D::m_puzzleShowTemperature>},
    {Puzzle::IDC_VM, FieldOf<&D::m_puzzleShowVm>},
    {Puzzle::IDC_EK, FieldOf<&D::m_puzzleShowEK>},
    {Puzzle::IDC_ENA, FieldOf<&D::m_puzzleShowENa>},
    {Puzzle::IDC_ECL, FieldOf<&D::m_puzzleShowECl>},
    {Puzzle::IDC_CL_DISTRIBUTION, FieldOf<&D::m_puzzleShowClDistribution>},
    {Puzzle::IDC_LOCK_CONFIG, FieldOf<&D::m_bLockSetup>},
    {Puzzle::IDC_FULL_SPIN_EDIT, FullSpinEditFlag},
};

} // namespace

// ---- CGoldmanConfigSetup ----

CGoldmanConfigSetup::CGoldmanConfigSetup(CGoldmanData& data, QWidget* parent)
    : CFlagsDialog(IDD, QStringLiteral("Configure"), kConfigForm, 140, 184, parent), m_data(data),
      m_colourVm(data.m_colourVm), m_colourEK(data.m_colourEK), m_colourENa(data.m_colourENa),
      m_colourECl(data.m_colourECl)
{
    // The colours were copied in the initialiser list, so a pick in this dialog changes the copies
    // and a cancelled dialog leaves the data's colours alone.
    SetFlags(kConfigFlags, data);
    // Qt does not emit clicked when code calls setChecked, so filling in the boxes does not run
    // the rule; OnInitDialog applies it for the starting state.
    connect(GetDlgItemAs<QAbstractButton>(this, IDC_ONLY_K), &QAbstractButton::clicked, this, [this] { OnOnlyK(); });
    // The id is captured by value, so each connection keeps its own and one handler serves the
    // four buttons.
    for (int id : {IDC_COLOUR_VM, IDC_COLOUR_EK, IDC_COLOUR_ENA, IDC_COLOUR_ECL})
        connect(GetDlgItemAs<QAbstractButton>(this, id), &QAbstractButton::clicked, this,
                [this, id] { OnColourButton(id); });
}

bool CGoldmanConfigSetup::OnInitDialog()
{
    if (!CFlagsDialog::OnInitDialog())
        return false;
    // The buttons show the colours as their faces, so each gets its copy before the dialog is
    // used.
    for (int id : {IDC_COLOUR_VM, IDC_COLOUR_EK, IDC_COLOUR_ENA, IDC_COLOUR_ECL})
        GetDlgItemAs<CClrButton>(this, id)->SetFaceColour(ColourOf(id));
    // Without this, a dialog opened with "Only potassium" already ticked would offer the three
    // boxes until the first click.
    ApplyEnableRule();
    return true;
}

void CGoldmanConfigSetup::Commit()
{
    CFlagsDialog::Commit();
    // The colours are written whether or not one was picked; an untouched copy puts back the value
    // it was taken from.
    m_data.m_colourVm = m_colourVm;
    m_data.m_colourEK = m_colourEK;
    m_data.m_colourENa = m_colourENa;
    m_data.m_colourECl = m_colourECl;
}

void CGoldmanConfigSetup::ApplyEnableRule()
{
    // Chloride, permeabilities and the ratio slider have no use while potassium alone is shown.
    // Only their enabled state changes: the ticks stay, so clearing "Only potassium" gives the
    // earlier choice back.
    for (int id : {int(IDC_CHLORIDE), int(IDC_PERMEABILITIES), int(IDC_RATIO_SLIDER)})
        GetDlgItem(id)->setEnabled(!Value(IDC_ONLY_K));
}

void CGoldmanConfigSetup::OnOnlyK()
{
    // Takes the boxes' new states into the dialog, so that the rule below decides by the tick just
    // made and not by the one before it.
    UpdateData(true);
    ApplyEnableRule();
}

// Returns a reference to the dialog's copy, so one lookup serves both for reading in OnInitDialog
// and for changing in OnColourButton.
COLORREF& CGoldmanConfigSetup::ColourOf(int id)
{
    switch (id) {
    case IDC_COLOUR_VM:
        return m_colourVm;
    case IDC_COLOUR_EK:
        return m_colourEK;
    case IDC_COLOUR_ENA:
        return m_colourENa;
    // Stands for IDC_COLOUR_ECL. The callers pass the four colour ids alone; another id would end
    // up here and reach the chloride colour.
    default:
        return m_colourECl;
    }
}

void CGoldmanConfigSetup::OnColourButton(int id)
{
    // The picker works on the dialog's copy, not on the field of the data.
    PickButtonColour(GetDlgItemAs<CClrButton>(this, id), ColourOf(id));
}

// ---- CGoldmanPuzzle ----

CGoldmanPuzzle::CGoldmanPuzzle(CGoldmanData& data, QWidget* parent)
    : CFlagsDialog(IDD, QStringLiteral("Puzzle"), kPuzzleForm, 248, 136, parent)
{
    // The table covers each check box of this dialog, and there are no colours and no enable rule,
    // so the base's own Commit is enough.
    SetFlags(kPuzzleFlags, data);
    // Kept out of sight; its state is still exchanged.
    GetDlgItem(IDC_FULL_SPIN_EDIT)->hide();
    GetDlgItem(IDC_FULL_SPIN_EDIT)->setEnabled(false);
}
