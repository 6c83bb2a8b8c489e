/*
 * Runs two settings dialogs from tables. For each dialog a form table gives the controls and their
 * places, and a flag table ties control ids to fields of the model data; the constructors hand
 * both to CFlagsDialog, which holds the values while the dialog is open. Commit then stores them
 * in the model. CAdvHHConfig adds what flag rows can't express: an edit for a time interval, radio
 * buttons that depend on a check box, and a one-off copying of axis scales.
 */
#include "models/advhh/AdvHHConfig.h"

#include "controls/FormTable.h"
#include "modelbase/ParamTable.h"
#include "models/advhh/AdvHHData.h"
#include "platform/Controls.h"

#include <QAbstractButton>

namespace {

using Config = CAdvHHConfig;
using Puzzle = CAdvHHPuzzle;
using D = CAdvHHData;
using K = FormKind;

// A row gives id, kind, text, tooltip and, last, a rectangle as x, y, width, height. The Clamp
// group {6, 4, 124, 52} thus ends at y = 56, just above the Channels group at 60. Rows that no
// code looks up have id 0. Radio buttons of one group need consecutive ids, because code reaches
// the later ones as first id + 1 or + 2.
constexpr FormControl kAdvConfigForm[] = {
    {0, K::Group, "Clamp", nullptr, {}, {6, 4, 124, 52}},
    {Config::IDC_CLAMP_CHOICE,
     K::Check,
     "Clamp mode choice",
     "Show choice of voltage or current clamp",
     {},
     {12, 16, 112, 10}},
    {Config::IDC_BOTH_MODES,
     K::Radio,
     "Both modes",
     "Show both current- and voltage-clamp parameters",
     {},
     {20, 29, 104, 10}},
    {Config::IDC_BOTH_MODES + 1,
     K::Radio,
     "Selected only",
     "Only show paremeters for selected clamp mode (current- or voltage-clamp)",
     {},
     {20, 41, 104, 10}},
    {0, K::Group, "Channels", nullptr, {}, {6, 60, 124, 50}},
    {Config::IDC_CHANNELS_FULL, K::Radio, "Full", "Show all voltage-dependent channel options", {}, {12, 72, 112, 10}},
    {Config::IDC_CHANNELS_FULL + 1,
     K::Radio,
     "Names only",
     "Only show names of voltage-dependent channels",
     {},
     {12, 84, 112, 10}},
    {Config::IDC_CHANNELS_FULL + 2, K::Radio, "None", "Hide voltage-dependent channel options", {}, {12, 96, 112, 10}},
    {0, K::Group, "Synapses", nullptr, {}, {6, 114, 124, 26}},
    {Config::IDC_SYNAPSES, K::Check, "Show", "Show all synapse options", {}, {12, 126, 112, 10}},
    {Config::IDC_USER_EQUATION,
     K::Check,
     "User equation choice",
     "Show the options to use a general-purpose user-defined equations to control the stimuli or voltage-clamp "
     "protocol",
     {},
     {12, 146, 118, 10}},
    {0, K::Group, "Images", nullptr, {}, {6, 160, 124, 40}},
    {Config::IDC_LOCK_ANNOTATIONS, K::Check, "Lock annotations", nullptr, {}, {12, 172, 112, 10}},
    {Config::IDC_LOCK_IMAGES, K::Check, "Lock images", nullptr, {}, {12, 185, 112, 10}},
    {0, K::Group, "Neuron", nullptr, {}, {136, 4, 122, 88}},
    {Config::IDC_DRUGS, K::Check, "Drugs", "Show drug options", {}, {142, 16, 110, 10}},
    {Config::IDC_CA_OUT, K::Check, "Extracellular Ca", "Show extracellular calcium", {}, {142, 28, 110, 10}},
    {Config::IDC_PASSIVE, K::Check, "Passive", "Show options for passive membrane properties", {}, {142, 40, 110, 10}},
    {Config::IDC_CALCIUM,
     K::Check,
     "Calcium control",
     "Show options for intracellular calcium properties",
     {},
     {142, 52, 110, 10}},
    {Config::IDC_SODIUM,
     K::Check,
     "Sodium control",
     "Show options for intracelular sodium properties",
     {},
     {142, 64, 110, 10}},
    {Config::IDC_SIZE, K::Check, "Size", "Show cell size", {}, {142, 76, 110, 10}},
    {0, K::Group, "Results", nullptr, {}, {136, 96, 122, 78}},
    {Config::IDC_TRACES, K::Check, "Traces", "Show button for Trace edit in the Results View", {}, {142, 108, 110, 10}},
    {Config::IDC_MANUAL_STIM,
     K::Check,
     "Manual stimulus",
     "Show the manual stimulus options in the Results View in current clamp mode",
     {},
     {142, 120, 110, 10}},
    {Config::IDC_TIMEBASE_SLIDER,
     K::Check,
     "Timebase slider",
     "Show the timebase slider bar at the base of the Results view",
     {},
     {142, 132, 110, 10}},
    {Config::IDC_DEFAULT_SCALES,
     K::Check,
     "Set as default scales",
     "Set the current vertical axis scales as the default for reset",
     {},
     {142, 144, 110, 10}},
    {0, K::Static, "Elapsed time refresh:", nullptr, {}, {142, 158, 70, 8}},
    {Config::IDC_ELAPSED,
     K::EnterEdit,
     "",
     "Time between updates of elapsed time display in status bar",
     {},
     {212, 156, 30, 12}},
    {0, K::Static, "ms", nullptr, {}, {244, 158, 12, 8}},
    {IDOK, K::DefaultButton, "OK", nullptr, {}, {152, 184, 50, 14}},
    {IDCANCEL, K::Button, "Cancel", nullptr, {}, {208, 184, 50, 14}},
};
// Checked at compile time. Id 0 occurs many times in the table and still passes, so only the other
// ids have to differ.
static_assert(HasUniqueIds(kAdvConfigForm));

// Turns a switch number into a function of its own, which a flag row can store as a plain
// accessor. It returns a reference, so the same function serves for reading the switch and for
// writing it.
template <int N> std::int32_t& AdvConfigSwitch(D& d)
{
    return d.Switch(N);
}

// Rows find their control by id, not by position. The two rows that end in true are radio groups:
// the id is that of the first button and the value is the index of the chosen one, so
// SW_CHANNEL_OPTIONS is 0 for "Full", 1 for "Names only" and 2 for "None". IDC_DEFAULT_SCALES has
// no accessor, as it is a request that Commit acts on and not a setting kept in the model.
const FlagRow<D> kAdvConfigFlags[] = {
    {Config::IDC_CLAMP_CHOICE, AdvConfigSwitch<D::SW_CLAMP_CHOICE>},
    {Config::IDC_BOTH_MODES, AdvConfigSwitch<D::SW_SELECTED_MODE_ONLY>, 0, 1, true},
    {Config::IDC_CHANNELS_FULL, AdvConfigSwitch<D::SW_CHANNEL_OPTIONS>, 0, 1, true},
    {Config::IDC_SYNAPSES, AdvConfigSwitch<D::SW_SYNAPSES>},
    {Config::IDC_DRUGS, AdvConfigSwitch<D::SW_DRUGS>},
    {Config::IDC_CA_OUT, AdvConfigSwitch<D::SW_EXTRACELLULAR_CA>},
    {Config::IDC_PASSIVE, AdvConfigSwitch<D::SW_PASSIVE>},
    {Config::IDC_CALCIUM, AdvConfigSwitch<D::SW_CALCIUM>},
    {Config::IDC_SODIUM, AdvConfigSwitch<D::SW_SODIUM>},
    {Config::IDC_SIZE, AdvConfigSwitch<D::SW_CELL_SIZE>},
    {Config::IDC_TRACES, AdvConfigSwitch<D::SW_TRACES_BUTTON>},
    {Config::IDC_MANUAL_STIM, AdvConfigSwitch<D::SW_MANUAL_STIM>},
    {Config::IDC_USER_EQUATION, FieldOf<&D::m_bUserEqnChoice>},
    {Config::IDC_LOCK_ANNOTATIONS, FieldOf<&D::m_bLockAnnotations>},
    {Config::IDC_LOCK_IMAGES, FieldOf<&D::m_bLockImages>},
    {Config::IDC_TIMEBASE_SLIDER, FieldOf<&D::m_bPositionBar>},
    {Config::IDC_DEFAULT_SCALES},
};

// Same row layout as the configuration form. A tick permits an item, except for "Lock
// configuration", where a tick forbids changes.
constexpr FormControl kAdvPuzzleForm[] = {
    {0, K::Static, "Checked items may be shown, all unchecked items will be hidden.", nullptr, {}, {6, 4, 240, 10}},
    {0, K::Group, "Channels", nullptr, {}, {6, 18, 116, 50}},
    {Puzzle::IDC_CHANNEL_PROPS,
     K::Check,
     "Properties",
     "Allow show/edit voltage-dependent channel properties",
     {},
     {12, 30, 104, 10}},
    {Puzzle::IDC_DIRECT_BLOCK,
     K::Check,
     "Direct block",
     "Allow direct block of voltage-dependent channels",
     {},
     {12, 42, 104, 10}},
    {Puzzle::IDC_ADD_DELETE,
     K::Check,
     "Add/delete",
     "Allow adding or deleting voltage-dependent channels",
     {},
     {12, 54, 104, 10}},
    {0, K::Group, "Conditions", nullptr, {}, {6, 72, 116, 38}},
    {Puzzle::IDC_DRUGS, K::Check, "Drug properties", "Allow show/edit drug definitions", {}, {12, 84, 104, 10}},
    {Puzzle::IDC_CA_OUT,
     K::Check,
     "[Ca] external",
     "Allow show/edit external calcium concentration",
     {},
     {12, 96, 104, 10}},
    {0, K::Group, "Synapses", nullptr, {}, {6, 114, 116, 26}},
    {Puzzle::IDC_SYNAPSE_PROPS, K::Check, "Properties", nullptr, {}, {12, 126, 104, 10}},
    {0, K::Group, "Neuron", nullptr, {}, {128, 18, 118, 76}},
    {Puzzle::IDC_PASSIVE,
     K::Check,
     "Passive properties",
     "Allow show/edit passive neural properties",
     {},
     {134, 30, 108, 10}},
    {Puzzle::IDC_DERIVED, K::Check, "Derived params", nullptr, {}, {134, 42, 108, 10}},
    {Puzzle::IDC_DIAMETER, K::Check, "Neuron diameter", "Allow show/edit neuron size", {}, {134, 54, 108, 10}},
    {Puzzle::IDC_CALCIUM,
     K::Check,
     "Calcium control",
     "Allow show/edit intracellular calcium properties",
     {},
     {134, 66, 108, 10}},
    {Puzzle::IDC_SODIUM,
     K::Check,
     "Sodium control",
     "Allow show/edit intracellular sodium propterties",
     {},
     {134, 78, 108, 10}},
    {0, K::Group, "Results", nullptr, {}, {128, 98, 118, 26}},
    {Puzzle::IDC_TRACES,
     K::Check,
     "Allow view/edit trace display",
     "Allow the trace display to be viewed/edited",
     {},
     {134, 110, 108, 10}},
    {Puzzle::IDC_LOCK_CONFIG,
     K::Check,
     "Lock configuration",
     "Prevent any changes via Configure views",
     {},
     {134, 130, 108, 10}},
    {Puzzle::IDC_FULL_SPIN_EDIT,
     K::Check,
     "Allow full spin edit",
     "Allow full configuration of spin buttons on edit controls",
     {},
     {134, 142, 108, 10}},
    {IDOK, K::DefaultButton, "OK", nullptr, {}, {140, 158, 50, 14}},
    {IDCANCEL, K::Button, "Cancel", nullptr, {}, {196, 158, 50, 14}},
};
// Ids need to be unique only within one form. The two dialogs reuse numbers: 1179 is
// IDC_CLAMP_CHOICE in one and IDC_PASSIVE in the other. An id taken from the wrong class would
// therefore compile and could reach a different control.
static_assert(HasUniqueIds(kAdvPuzzleForm));

// The PZ_ numbers go through the same Switch() accessor as the SW_ numbers of the configuration,
// so the two sets share one numbering. The last two rows use a data field and a function instead.
const FlagRow<D> kAdvPuzzleFlags[] = {
    {Puzzle::IDC_CHANNEL_PROPS, AdvConfigSwitch<D::PZ_CHANNEL_PROPS>},
    {Puzzle::IDC_DIRECT_BLOCK, AdvConfigSwitch<D::PZ_DIRECT_BLOCK>},
    {Puzzle::IDC_ADD_DELETE, AdvConfigSwitch<D::PZ_ADD_DELETE>},
    {Puzzle::IDC_PASSIVE, AdvConfigSwitch<D::PZ_PASSIVE>},
    {Puzzle::IDC_DERIVED, AdvConfigSwitch<D::PZ_DERIVED>},
    {Puzzle::IDC_DIAMETER, AdvConfigSwitch<D::PZ_DIAMETER>},
    {Puzzle::IDC_CALCIUM, AdvConfigSwitch<D::PZ_CALCIUM>},
    {Puzzle::IDC_SODIUM, AdvConfigSwitch<D::PZ_SODIUM>},
    {Puzzle::IDC_DRUGS, AdvConfigSwitch<D::PZ_DRUG_DEFS>},
    {Puzzle::IDC_CA_OUT, AdvConfigSwitch<D::PZ_EXTRACELLULAR_CA>},
    {Puzzle::IDC_SYNAPSE_PROPS, AdvConfigSwitch<D::PZ_SYNAPSE_PROPS>},
    {Puzzle::IDC_TRACES, AdvConfigSwitch<D::PZ_TRACES>},
    {Puzzle::IDC_LOCK_CONFIG, FieldOf<&D::m_bLockSetup>},
    {Puzzle::IDC_FULL_SPIN_EDIT, FullSpinEditFlag},
};

} // namespace

CAdvHHConfig::CAdvHHConfig(CAdvHHData& data, QWidget* parent)
    : CFlagsDialog(IDD, QStringLiteral("Configure"), kAdvConfigForm, 264, 204, parent), m_data(data)
{
    // The interval is edited in a copy, so the model keeps its old value until Commit.
    m_dElapsed = data.m_dSpareTime;
    SetFlags(kAdvConfigFlags, data);
    AddCommand(IDC_CLAMP_CHOICE, [this] { OnClampChoice(); });
}

bool CAdvHHConfig::OnInitDialog()
{
    if (!CFlagsDialog::OnInitDialog())
        return false;
    // Has to follow the base call, so that the radio buttons open in the state that matches the
    // stored clamp choice.
    EnableClampRadios();
    return true;
}

void CAdvHHConfig::DoDataExchange(CDataExchange* pDX)
{
    // The range check comes directly after the exchange of the same edit, as the DDX and DDV
    // convention asks, so that a refused value is reported against that control.
    CFlagsDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ELAPSED, m_dElapsed);
    DDV_MinMaxDouble(pDX, m_dElapsed, CScopeData::kMinRefresh, CScopeData::kMaxRefresh);
}

// The two radio buttons are usable only while the clamp choice is ticked. This runs on opening and
// after each click on the tick.
void CAdvHHConfig::EnableClampRadios()
{
    const bool choice = Value(IDC_CLAMP_CHOICE) != 0;
    GetDlgItem(IDC_BOTH_MODES)->setEnabled(choice);
    GetDlgItem(IDC_BOTH_MODES + 1)->setEnabled(choice);
}

void CAdvHHConfig::OnClampChoice()
{
    // Brings the new state of the tick into the dialog's values; without it Value would still
    // return the state before the click.
    UpdateData(true);
    // Without the choice only the mode in force can be shown.
    if (!Value(IDC_CLAMP_CHOICE)) {
        // Stored value and button are set together. The value alone would leave the wrong button
        // marked, and the button alone would leave Value(IDC_BOTH_MODES) out of date until the
        // next exchange.
        SetValue(IDC_BOTH_MODES, 1);
        static_cast<QAbstractButton*>(GetDlgItem(IDC_BOTH_MODES + 1))->setChecked(true);
    }
    EnableClampRadios();
}

// The flags and the interval are stored each time, the axis scales only when "Set as default
// scales" is ticked.
void CAdvHHConfig::Commit()
{
    CFlagsDialog::Commit();
    m_data.m_dSpareTime = m_dElapsed;
    if (!Value(IDC_DEFAULT_SCALES))
        return;
    // Only the clamp mode in force gets new defaults; those of the other mode stay. The numbers
    // come from the live axes, as m_fTop and m_fBottom follow an axis only when SaveAxisRanges
    // runs. RestoreDefaultAxisRanges later reads what is stored here.
    const int mode = m_data.Mode();
    for (int a = 0; a < CAdvHHData::kAxes; ++a) {
        m_data.m_fDefTop[mode][a] = float(m_data.m_axes[a].m_dTop);
        m_data.m_fDefBottom[mode][a] = float(m_data.m_axes[a].m_dBottom);
    }
}

// Keeps no reference to the data, since every setting of this dialog passes through a flag row.
CAdvHHPuzzle::CAdvHHPuzzle(CAdvHHData& data, QWidget* parent)
    : CFlagsDialog(IDD, QStringLiteral("Puzzle"), kAdvPuzzleForm, 252, 178, parent)
{
    SetFlags(kAdvPuzzleFlags, data);
}

void CAdvHHPuzzle::Commit()
{
    CFlagsDialog::Commit();
    // The values are already stored, so this is advice and does not hold the dialog back. It
    // appears only when properties are permitted and direct block is not; with both ticked or both
    // clear there is no message.
    if (Value(IDC_CHANNEL_PROPS) && !Value(IDC_DIRECT_BLOCK))
        AfxMessageBox(QStringLiteral("If you want to prevent direct block of channels you are advised to also prevent "
                                     "editing channel properties (or channel can be blocked by setting conductance to "
                                     "0)."),
                      MB_OK | MB_ICONWARNING);
}
