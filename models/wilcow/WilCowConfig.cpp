/*
 * Describes two option dialogs mostly as data: one table lays out the controls, and a second pairs
 * each check box with the model flag it shows. The constructors hand both tables to the shared
 * flags dialog, which carries the boxes. The three numeric settings of the first dialog take a
 * path of their own: copied from the model on construction, exchanged with the edits under range
 * checks, and stored in Commit.
 */
#include "models/wilcow/WilCowConfig.h"

#include "controls/FormTable.h"
#include "models/wilcow/WilCowData.h"
#include "platform/Controls.h"

#include <QLabel>
#include <QString>

namespace {

using WcConfig = CWilCowConfig;
using WcPuzzle = CWilCowPuzzle;
using WcKind = FormKind;

// The range of the elapsed time's refresh, ms.

constexpr FormControl kWcConfigControls[] = {
    {.kind = WcKind::Group, .text = "Layout", .rect = {6, 4, 118, 78}},
    {.kind = WcKind::Group, .text = "Annotations and images", .rect = {6, 86, 118, 40}},
    {.kind = WcKind::Group, .text = "Experimental Control", .rect = {130, 4, 114, 40}},
    {.kind = WcKind::Group, .text = "Results", .rect = {130, 48, 114, 96}},
    {.id = WcConfig::IDC_SHOW_GRID,
     .kind = WcKind::Check,
     .text = "Show grid",
     .tooltip = "Show grid in main layout view",
     .rect = {14, 16, 104, 10}},
    {.id = WcConfig::IDC_SNAP_GRID,
     .kind = WcKind::Check,
     .text = "Snap to grid",
     .tooltip = "Snap neurons to grid in layout view",
     .rect = {14, 29, 104, 10}},
    {.kind = WcKind::Static, .text = "Grid spacing", .rect = {14, 45, 62, 10}},
    {.id = WcConfig::IDC_GRID_SPACING, .kind = WcKind::Edit, .tooltip = "Set grid spacing", .rect = {80, 43, 36, 13}},
    {.kind = WcKind::Static, .text = "Default E/I radius", .rect = {14, 63, 62, 10}},
    {.id = WcConfig::IDC_UNIT_SIZE,
     .kind = WcKind::Edit,
     .tooltip = "Screen display diameter of E/I componentents in Wilson Cowan unit",
     .rect = {80, 61, 36, 13}},
    {.id = WcConfig::IDC_LOCK_ANNOTATIONS,
     .kind = WcKind::Check,
     .text = "Lock annotations",
     .tooltip = "Lock annotations so they cannot be accidentally moved/edited",
     .rect = {14, 98, 104, 10}},
    {.id = WcConfig::IDC_LOCK_IMAGES,
     .kind = WcKind::Check,
     .text = "Lock images",
     .tooltip = "Lock images 7so they cannot be accidentally moved/edited",
     .rect = {14, 111, 104, 10}},
    {.id = WcConfig::IDC_STIM_TYPES,
     .kind = WcKind::Check,
     .text = "Stimulus types",
     .tooltip = "Show the repetitive stimulus options in Experimental Control",
     .rect = {138, 16, 100, 10}},
    {.id = WcConfig::IDC_STIM_ADD_DEL,
     .kind = WcKind::Check,
     .text = "Stimulus add/delete",
     .tooltip = "Show the buttons for adding and deleting stimuli in Experimental Control",
     .rect = {138, 29, 100, 10}},
    {.id = WcConfig::IDC_PHASE_PLANE,
     .kind = WcKind::Check,
     .text = "Phase plane",
     .tooltip = "Show the phase plane graph option in Results",
     .rect = {138, 60, 100, 10}},
    {.id = WcConfig::IDC_MANUAL_STIM,
     .kind = WcKind::Check,
     .text = "Manual stimulus",
     .tooltip = "Show the manual stimulus controls in Results",
     .rect = {138, 73, 100, 10}},
    {.id = WcConfig::IDC_TIMEBASE_SLIDER,
     .kind = WcKind::Check,
     .text = "Timebase slider",
     .tooltip = "Show the timebase slider bar at the base of the Results view",
     .rect = {138, 86, 100, 10}},
    {.id = WcConfig::IDC_DEFAULT_SCALES,
     .kind = WcKind::Check,
     .text = "Set as default scales",
     .tooltip = "Set the current vertical axis scales as the default for reset",
     .rect = {138, 99, 100, 10}},
    {.kind = WcKind::Static, .text = "Elapsed time refresh:", .rect = {138, 113, 100, 10}},
    {.id = WcConfig::IDC_REFRESH,
     .kind = WcKind::Edit,
     .tooltip = "Time between updates of elapsed time display in status bar",
     .rect = {138, 125, 50, 13}},
    {.kind = WcKind::Static, .text = "ms", .rect = {192, 127, 20, 10}},
    {.id = IDOK, .kind = WcKind::DefaultButton, .text = "OK", .rect = {138, 150, 50, 14}},
    {.id = IDCANCEL, .kind = WcKind::Button, .text = "Cancel", .rect = {194, 150, 50, 14}},
};
// The edits and boxes are found by id, so a duplicate stops the build here. Labels and group boxes
// give no id and may repeat.
static_assert(HasUniqueIds(kWcConfigControls));

using WcD = CWilCowData;

// A new check box needs a row here as well as its entry in the control table. The last row names
// no model field, because that box is a request and not a setting: Commit reads it and acts on it
// once.
constexpr FlagRow<WcD> kWcConfigFlags[] = {
    {WcConfig::IDC_SHOW_GRID, FieldOf<&WcD::m_bShowGrid>},
    {WcConfig::IDC_SNAP_GRID, FieldOf<&WcD::m_bSnapGrid>},
    {WcConfig::IDC_LOCK_ANNOTATIONS, FieldOf<&WcD::m_bLockAnnotations>},
    {WcConfig::IDC_LOCK_IMAGES, FieldOf<&WcD::m_bLockImages>},
    {WcConfig::IDC_PHASE_PLANE, FieldOf<&WcD::m_bShowPhasePlane>},
    {WcConfig::IDC_MANUAL_STIM, FieldOf<&WcD::m_bShowManualStim>},
    {WcConfig::IDC_STIM_TYPES, FieldOf<&WcD::m_bShowStimTypes>},
    {WcConfig::IDC_STIM_ADD_DEL, FieldOf<&WcD::m_bShowStimAddDel>},
    {WcConfig::IDC_TIMEBASE_SLIDER, FieldOf<&WcD::m_bPositionBar>},
    {WcConfig::IDC_DEFAULT_SCALES},
};

// The note has to stay the first label in this table, since the constructor turns on word wrap for
// the first QLabel it finds. The positions are in the same units as the dialog size given to the
// base class: the Cancel button ends at 214 by 144 in a dialog of 220 by 150, which leaves a
// margin of 6.
constexpr FormControl kWcPuzzleControls[] = {
    {.kind = WcKind::Static,
     .text = "Checked items may be shown, all unchecked items will be hidden.",
     .rect = {6, 4, 208, 18}},
    {.kind = WcKind::Group, .text = "Circuit", .rect = {6, 24, 208, 52}},
    {.kind = WcKind::Group, .text = "Results", .rect = {6, 80, 208, 26}},
    {.id = WcPuzzle::IDC_CHANGE_CIRCUIT,
     .kind = WcKind::Check,
     .text = "Allow change circuit",
     .tooltip = "Allow changes to be made to the circuit",
     .rect = {14, 36, 196, 10}},
    {.id = WcPuzzle::IDC_UNIT_PROPS,
     .kind = WcKind::Check,
     .text = "Allow show/edit unit properties",
     .tooltip = "Allow editing/viewing unit properties",
     .rect = {14, 49, 196, 10}},
    {.id = WcPuzzle::IDC_CX_WEIGHTS,
     .kind = WcKind::Check,
     .text = "Allow show/edit connection weights",
     .tooltip = "Allow editing/viewing connection weights",
     .rect = {14, 62, 196, 10}},
    {.id = WcPuzzle::IDC_EDIT_TRACES,
     .kind = WcKind::Check,
     .text = "Allow edit trace display",
     .tooltip = "All editing/viewing the Results trace setup",
     .rect = {14, 92, 196, 10}},
    {.id = WcPuzzle::IDC_LOCK_CONFIG,
     .kind = WcKind::Check,
     .text = "Lock configuration",
     .tooltip = "Prevent any changes via Configure views",
     .rect = {14, 112, 100, 10}},
    {.id = WcPuzzle::IDC_FULL_SPIN_EDIT,
     .kind = WcKind::Check,
     .text = "Allow full spin edit",
     .tooltip = "Allow full configuration of spin buttons on edit controls",
     .rect = {114, 112, 100, 10}},
    {.id = IDOK, .kind = WcKind::DefaultButton, .text = "OK", .rect = {108, 130, 50, 14}},
    {.id = IDCANCEL, .kind = WcKind::Button, .text = "Cancel", .rect = {164, 130, 50, 14}},
};
static_assert(HasUniqueIds(kWcPuzzleControls));

// The last row uses FullSpinEditFlag where the others point at a field of the Wilson-Cowan data
// with FieldOf.
constexpr FlagRow<WcD> kWcPuzzleFlags[] = {
    {WcPuzzle::IDC_CHANGE_CIRCUIT, FieldOf<&WcD::m_bAllowChangeCircuit>},
    {WcPuzzle::IDC_UNIT_PROPS, FieldOf<&WcD::m_bAllowUnitProps>},
    {WcPuzzle::IDC_CX_WEIGHTS, FieldOf<&WcD::m_bAllowCxWeights>},
    {WcPuzzle::IDC_EDIT_TRACES, FieldOf<&WcD::m_bAllowEditTraces>},
    {WcPuzzle::IDC_LOCK_CONFIG, FieldOf<&WcD::m_bLockSetup>},
    {WcPuzzle::IDC_FULL_SPIN_EDIT, FullSpinEditFlag},
};

} // namespace

// The dialog keeps a reference to the data, which must therefore outlive it. The numbers are
// copied into members so that editing them leaves the model alone until Commit. The refresh time
// lives in the model under the name m_dSpareTime.
CWilCowConfig::CWilCowConfig(CWilCowData& data, QWidget* parent)
    : CFlagsDialog(IDD, QStringLiteral("Configure Views"), kWcConfigControls, 250, 170, parent), m_data(data),
      m_nGridSpacing(data.m_nGridSpacing), m_nUnitSize(data.m_nUnitSize), m_dRefresh(data.m_dSpareTime)
{
    // Ties the check boxes to the model's flags through the table; this has to wait for the base
    // class to have taken the control table.
    SetFlags(kWcConfigFlags, data);
}

// Serves both directions, from the members to the edits and back, as pDX directs. Each range check
// follows directly on the exchange of its own edit, because in the MFC pattern a failed check
// refers to the edit exchanged last. Keep each pair together when adding a field.
void CWilCowConfig::DoDataExchange(CDataExchange* pDX)
{
    CFlagsDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_GRID_SPACING, m_nGridSpacing);
    DDV_MinMaxInt(pDX, m_nGridSpacing, CWilCowData::kMinGridSpacing, CWilCowData::kMaxGridSpacing);
    DDX_Text(pDX, IDC_UNIT_SIZE, m_nUnitSize);
    DDV_MinMaxInt(pDX, m_nUnitSize, CWilCowData::kMinUnitSize, CWilCowData::kMaxUnitSize);
    DDX_Text(pDX, IDC_REFRESH, m_dRefresh);
    // The refresh limits come from the general scope data, unlike the grid and unit limits, which
    // belong to this model.
    DDV_MinMaxDouble(pDX, m_dRefresh, CScopeData::kMinRefresh, CScopeData::kMaxRefresh);
}

// The base class stores the check boxes first, then the numbers follow from the members that the
// exchange has filled. A number added to the dialog needs four places: a member, its start value
// in the constructor, its exchange and a line here.
void CWilCowConfig::Commit()
{
    CFlagsDialog::Commit();
    m_data.m_nGridSpacing = m_nGridSpacing;
    m_data.m_nUnitSize = m_nUnitSize;
    m_data.m_dSpareTime = m_dRefresh;
    // The box has no field behind it, so its state is asked of the dialog itself. Left unticked,
    // the earlier default scales stay as they are.
    if (Value(IDC_DEFAULT_SCALES))
        m_data.KeepScalesAsDefaults();
}

// This dialog holds flags alone, so it needs no exchange or Commit of its own and keeps no
// reference to the data as a member.
CWilCowPuzzle::CWilCowPuzzle(CWilCowData& data, QWidget* parent)
    : CFlagsDialog(IDD, QStringLiteral("Puzzle"), kWcPuzzleControls, 220, 150, parent)
{
    SetFlags(kWcPuzzleFlags, data);
    // The sentence is longer than one line of its 208 by 18 rectangle. If no label is found,
    // value(0) yields null, the cast passes it on and the wrap is skipped.
    if (auto* note = qobject_cast<QLabel*>(findChildren<QLabel*>().value(0)))
        note->setWordWrap(true);
    // Offered greyed, as the program's other puzzles do not let a student unlock it here.
    GetDlgItem(IDC_FULL_SPIN_EDIT)->setEnabled(false);
}
