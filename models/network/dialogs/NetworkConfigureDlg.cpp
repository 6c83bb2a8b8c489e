/*
 * Edits a network's view settings on copies held by the dialog. One table lays out the form, a
 * second ties check boxes to fields of the network data, and the numbers and show-by-type tables
 * are members filled by the constructor. DoDataExchange moves the numbers between members and
 * edits and checks their ranges; Commit then carries the copies into the network data. A new
 * setting with a check box needs an entry in both tables, while a new number needs a member, an
 * exchange with its range and a line in Commit.
 */
#include "models/network/dialogs/NetworkConfigureDlg.h"

#include "controls/FormTable.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkHideSynDlg.h"
#include "platform/Controls.h"

#include <QString>
#include <algorithm>

namespace {

using NcConfig = CNetworkConfigSetup;
using NcKind = FormKind;
using NcD = CNetworkData;
using NcL = NetworkLayoutSettings;

// Rectangles are left, top, width and height on the 262 by 238 form that the constructor asks for.
// The left column runs from 6 to 128 (6 + 122) and the right one from 134 to 256, which leaves a
// margin of 6 on both sides. Check boxes in a group are 13 apart (16, 29, 42), so adding one means
// moving what lies below it and making the group's frame taller.
constexpr FormControl kNcConfigControls[] = {
    {.kind = NcKind::Group, .text = "Layout", .rect = {6, 4, 122, 60}},
    {.id = NcConfig::IDC_SHOW_GRID,
     .kind = NcKind::Check,
     .text = "Show grid",
     .tooltip = "Show grid in main layout view",
     .rect = {14, 16, 108, 10}},
    {.id = NcConfig::IDC_SNAP_GRID,
     .kind = NcKind::Check,
     .text = "Snap to grid",
     .tooltip = "Snap neurons to grid in layout view",
     .rect = {14, 29, 108, 10}},
    {.kind = NcKind::Static, .text = "Grid spacing", .rect = {14, 45, 64, 10}},
    {.id = NcConfig::IDC_GRID_SPACING, .kind = NcKind::Edit, .tooltip = "Set grid spacing", .rect = {84, 43, 36, 13}},
    {.kind = NcKind::Static, .text = "Default neuron radius", .rect = {14, 72, 72, 10}},
    {.id = NcConfig::IDC_NEURON_RADIUS,
     .kind = NcKind::Edit,
     .tooltip = "Screen display radius of neurons with default diameter (50 μm)",
     .rect = {90, 70, 30, 13}},
    {.kind = NcKind::Group, .text = "Neuron", .rect = {6, 90, 122, 52}},
    {.id = NcConfig::IDC_SHOW_ID,
     .kind = NcKind::Check,
     .text = "Show ID",
     .tooltip = "Show the neuron ID number within the neuron marker in the Setup layout",
     .rect = {14, 102, 108, 10}},
    {.id = NcConfig::IDC_SHOW_DESCRIPTION,
     .kind = NcKind::Check,
     .text = "Show description",
     .tooltip = "Show the neuron text description in the Setup layout",
     .rect = {14, 115, 108, 10}},
    {.id = NcConfig::IDC_SHOW_STIM_BOX,
     .kind = NcKind::Check,
     .text = "Show stimulus box",
     .tooltip = "Show any stimulus applied to a neuron as an attached box",
     .rect = {14, 128, 108, 10}},
    {.kind = NcKind::Group, .text = "Annotations && Images", .rect = {6, 146, 122, 40}},
    {.id = NcConfig::IDC_LOCK_ANNOTATIONS,
     .kind = NcKind::Check,
     .text = "Lock annotations",
     .tooltip = "Lock annotations so they cannot be accidentally moved/edited",
     .rect = {14, 158, 108, 10}},
    {.id = NcConfig::IDC_LOCK_IMAGES,
     .kind = NcKind::Check,
     .text = "Lock images",
     .tooltip = "Lock images 7so they cannot be accidentally moved/edited",
     .rect = {14, 171, 108, 10}},
    {.kind = NcKind::Group, .text = "Connections", .rect = {6, 190, 122, 42}},
    {.id = NcConfig::IDC_SHOW_GAIN,
     .kind = NcKind::Check,
     .text = "Show gain modulator",
     .tooltip = "Show/hide gain modulator in connection edit dialog",
     .rect = {14, 202, 108, 10}},
    {.id = NcConfig::IDC_SPECIFIC_CX,
     .kind = NcKind::Button,
     .text = "Specific cx",
     .tooltip = "Show/hide synaptic connections made by specific types of synapses",
     .rect = {14, 214, 60, 14}},
    {.kind = NcKind::Group, .text = "Experimental control", .rect = {134, 4, 122, 52}},
    {.id = NcConfig::IDC_DRUGS,
     .kind = NcKind::Check,
     .text = "Drugs",
     .tooltip = "Show drug options in Experimental Control",
     .rect = {142, 16, 108, 10}},
    {.id = NcConfig::IDC_STIM_TYPES,
     .kind = NcKind::Check,
     .text = "Stimulus types",
     .tooltip = "Show the repetitive stimulus options in Experimental Control",
     .rect = {142, 29, 108, 10}},
    {.id = NcConfig::IDC_STIM_ADD_DEL,
     .kind = NcKind::Check,
     .text = "Stimulus add/delete",
     .tooltip = "Show the buttons for adding and deleting stimuli in Experimental Control",
     .rect = {142, 42, 108, 10}},
    {.kind = NcKind::Group, .text = "Results", .rect = {134, 60, 122, 66}},
    {.id = NcConfig::IDC_DISPLAY_MODE,
     .kind = NcKind::Check,
     .text = "Display mode",
     .tooltip = "Show display mode options in Results",
     .rect = {142, 72, 108, 10}},
    {.id = NcConfig::IDC_TRIGGER_MODE,
     .kind = NcKind::Check,
     .text = "Trigger mode",
     .tooltip = "Show trigger mode options in Results",
     .rect = {142, 85, 108, 10}},
    {.id = NcConfig::IDC_MANUAL_STIM,
     .kind = NcKind::Check,
     .text = "Manual stimulus",
     .tooltip = "Show the manual stimulus controls in Results",
     .rect = {142, 98, 108, 10}},
    {.id = NcConfig::IDC_SPIKE_FREQ,
     .kind = NcKind::Check,
     .text = "Spike freq graph",
     .tooltip = "Show the spike frequency graph option in Results",
     .rect = {142, 111, 108, 10}},
    {.id = NcConfig::IDC_TIMEBASE_SLIDER,
     .kind = NcKind::Check,
     .text = "Timebase slider",
     .tooltip = "Show the timebase slider bar at the base of the Results view",
     .rect = {142, 134, 108, 10}},
    {.id = NcConfig::IDC_DEFAULT_SCALES,
     .kind = NcKind::Check,
     .text = "Set as default scales",
     .tooltip = "Set the current vertical axis scales as the default for reset",
     .rect = {142, 147, 108, 10}},
    {.kind = NcKind::Static, .text = "Elapsed time refresh:", .rect = {142, 162, 108, 10}},
    {.id = NcConfig::IDC_REFRESH,
     .kind = NcKind::Edit,
     .tooltip = "Time between updates of elapsed time display in status bar",
     .rect = {142, 174, 56, 13}},
    {.kind = NcKind::Static, .text = "ms", .rect = {202, 176, 20, 10}},
    // Carried, not shown.
    {.id = NcConfig::IDC_RESPONSIVENESS, .kind = NcKind::Edit, .rect = {142, 192, 40, 13}},
    {.id = NcConfig::IDC_SHOW_LIGHT, .kind = NcKind::Check, .text = "Light", .rect = {190, 194, 60, 10}},
    {.id = IDOK, .kind = NcKind::DefaultButton, .text = "OK", .rect = {150, 218, 50, 14}},
    {.id = IDCANCEL, .kind = NcKind::Button, .text = "Cancel", .rect = {206, 218, 50, 14}},
};
// Controls are found by ID, so a number used twice stops the build here. Groups and labels without
// an ID do not count as duplicates.
static_assert(HasUniqueIds(kNcConfigControls));

// Ties a check box to one element of the layout's m_bSections array, with the index fixed at
// compile time.
template <int S> constexpr FieldRef<NcD, std::int32_t> NcSection = PartElementOf<&NcD::m_layout, &NcL::m_bSections, S>;

// IDC_DEFAULT_SCALES has no field beside it because it asks for an action and holds no setting;
// Commit reads its box directly. IDC_SHOW_LIGHT keeps its row although its box is hidden, so that
// its flag is carried along with the rest.
constexpr FlagRow<NcD> kNcConfigFlags[] = {
    {NcConfig::IDC_DRUGS, PartFieldOf<&NcD::m_layout, &NcL::m_bDrugsSection>},
    {NcConfig::IDC_STIM_TYPES, NcSection<NcL::kSectionStimTypes>},
    {NcConfig::IDC_STIM_ADD_DEL, NcSection<NcL::kSectionStimAddDel>},
    {NcConfig::IDC_SHOW_GRID, PartFieldOf<&NcD::m_layout, &NcL::m_bShowGrid>},
    {NcConfig::IDC_SNAP_GRID, PartFieldOf<&NcD::m_layout, &NcL::m_bSnapToGrid>},
    {NcConfig::IDC_DISPLAY_MODE, NcSection<NcL::kSectionDisplayMode>},
    {NcConfig::IDC_TRIGGER_MODE, NcSection<NcL::kSectionTriggerMode>},
    {NcConfig::IDC_MANUAL_STIM, NcSection<NcL::kSectionManualStim>},
    {NcConfig::IDC_SPIKE_FREQ, NcSection<NcL::kSectionSpikeFreq>},
    {NcConfig::IDC_LOCK_ANNOTATIONS, FieldOf<&NcD::m_bLockAnnotations>},
    {NcConfig::IDC_LOCK_IMAGES, FieldOf<&NcD::m_bLockImages>},
    {NcConfig::IDC_TIMEBASE_SLIDER, FieldOf<&NcD::m_bPositionBar>},
    {NcConfig::IDC_DEFAULT_SCALES},
    {NcConfig::IDC_SHOW_GAIN, PartFieldOf<&NcD::m_layout, &NcL::m_bShowGain>},
    {NcConfig::IDC_SHOW_ID, PartFieldOf<&NcD::m_layout, &NcL::m_bShowID>},
    {NcConfig::IDC_SHOW_DESCRIPTION, PartFieldOf<&NcD::m_layout, &NcL::m_bShowDescription>},
    {NcConfig::IDC_SHOW_STIM_BOX, PartFieldOf<&NcD::m_layout, &NcL::m_bShowStimBox>},
    {NcConfig::IDC_SHOW_LIGHT, PartFieldOf<&NcD::m_layout, &NcL::m_bShowLight>},
};

// Number of rows in m_bShowTypes, one for each kind of synapse. The copying loops also use it for
// the network's m_bCxVisible and the nested dialog's m_bShow, so the three tables must keep their
// rows in the same order.
constexpr int kNcTables = 3;

} // namespace

// The dialog keeps a reference to the data, so the data has to outlive it. The radius is taken
// from m_nDrawingScale and the elapsed-time refresh from m_dSpareTime; Commit writes to the same
// two fields, so a change of source here needs the same change there.
CNetworkConfigSetup::CNetworkConfigSetup(CNetworkData& data, QWidget* parent)
    : CFlagsDialog(IDD, QStringLiteral("Configure View"), kNcConfigControls, 262, 238, parent), m_data(data),
      m_nGridSpacing(data.m_layout.m_nGridSpacing), m_nRadius(data.m_layout.m_nDrawingScale),
      m_dRefresh(data.m_dSpareTime), m_nResponsiveness(data.m_layout.m_nUiResponsiveness)
{
    SetFlags(kNcConfigFlags, data);
    // m_bShowTypes has no initialiser, so this copy is what gives it defined values. Each row
    // takes kTypeLetters entries, a number that must not exceed the member's 26 columns.
    for (int k = 0; k < kNcTables; ++k)
        std::copy_n(data.m_layout.m_bCxVisible[k], NetworkLayoutSettings::kTypeLetters, m_bShowTypes[k]);
    // These two are built and then hidden, not left out, because DoDataExchange and the flag table
    // address them by ID and need the controls to exist.
    for (int hidden : {IDC_RESPONSIVENESS, IDC_SHOW_LIGHT})
        GetDlgItem(hidden)->hide();
    AddCommand(IDC_SPECIFIC_CX, [this] { OnSpecificCx(); });
}

bool CNetworkConfigSetup::OnInitDialog()
{
    // The button below is set only after the base has succeeded; a refusal by the base is passed
    // on as it is.
    if (!CFlagsDialog::OnInitDialog())
        return false;
    // A student whom the puzzle keeps from the connexions does not show them here either.
    GetDlgItem(IDC_SPECIFIC_CX)->setEnabled(m_data.m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowConnexions] != 0);
    return true;
}

// Serves both directions, filling the edits and reading them back. Each range check directly
// follows the transfer of its own value, as in MFC, where a refused value is reported against the
// control transferred last. With limits of 2 and 200, a radius of 1 or 201 is out of range, while
// 2 and 200 themselves are accepted.
void CNetworkConfigSetup::DoDataExchange(CDataExchange* pDX)
{
    CFlagsDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_GRID_SPACING, m_nGridSpacing);
    DDV_MinMaxInt(pDX, m_nGridSpacing, NetworkLayoutSettings::kMinGrid, NetworkLayoutSettings::kMaxGrid);
    DDX_Text(pDX, IDC_NEURON_RADIUS, m_nRadius);
    DDV_MinMaxInt(pDX, m_nRadius, kMinRadius, kMaxRadius);
    DDX_Text(pDX, IDC_REFRESH, m_dRefresh);
    DDV_MinMaxDouble(pDX, m_dRefresh, CScopeData::kMinRefresh, CScopeData::kMaxRefresh);
    // The edit is hidden, yet its value is exchanged and held to the range 1 to 10000 like the
    // visible numbers.
    DDX_Text(pDX, IDC_RESPONSIVENESS, m_nResponsiveness);
    DDV_MinMaxInt(pDX, m_nResponsiveness, kMinResponsiveness, kMaxResponsiveness);
}

// Takes the numbers from the members and not from the edits, so DoDataExchange must have read the
// edits first; otherwise the values from the constructor go back.
void CNetworkConfigSetup::Commit()
{
    for (int k = 0; k < kNcTables; ++k)
        std::copy_n(m_bShowTypes[k], NetworkLayoutSettings::kTypeLetters, m_data.m_layout.m_bCxVisible[k]);
    CFlagsDialog::Commit();
    m_data.m_layout.m_nGridSpacing = m_nGridSpacing;
    m_data.m_layout.m_nDrawingScale = m_nRadius;
    m_data.m_dSpareTime = m_dRefresh;
    m_data.m_layout.m_nUiResponsiveness = m_nResponsiveness;
    // The tick is acted on once, here, and is not stored as a setting.
    if (Value(IDC_DEFAULT_SCALES))
        m_data.KeepScalesAsDefaults();
}

// Hands the nested dialog this dialog's tables, not the network's, so opening it a second time
// shows choices that have not been committed yet.
void CNetworkConfigSetup::OnSpecificCx()
{
    CNetworkHideSyn dlg(this);
    for (int k = 0; k < kNcTables; ++k)
        std::copy_n(m_bShowTypes[k], NetworkLayoutSettings::kTypeLetters, dlg.m_bShow[k]);
    // Any result but OK leaves m_bShowTypes as it was.
    if (dlg.DoModal() != IDOK)
        return;
    // Accepted choices stop at this dialog's copy. They reach the network in Commit, so cancelling
    // the outer dialog still drops them.
    for (int k = 0; k < kNcTables; ++k)
        std::copy_n(dlg.m_bShow[k], NetworkLayoutSettings::kTypeLetters, m_bShowTypes[k]);
}
