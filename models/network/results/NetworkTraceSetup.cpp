/*
 * Runs the dialog that chooses the axes, traces, neuron IDs and colours of a run, working on its
 * own members and only reading the network. The constructor creates the controls, with IDs formed
 * as a base plus an axis slot, group or kind index, and OnInitDialog fills them from the members.
 * While the dialog is open, handlers read the controls directly, because the members are brought
 * up to date only by UpdateData(true) in OnOK. OnOK then checks the members and closes only if all
 * tests pass. What can be changed depends on m_bCanEdit, which OnClear switches on.
 */
#include "models/network/results/NetworkTraceSetup.h"

#include "controls/ClrButton.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkTraceLists.h"
#include "models/network/results/NetworkTraceSet.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace {

// Text of a kind's check box and its tooltip; the row index is the kind number added to IDC_KIND.
struct KindRow {
    const char* text;
    const char* tip;
};
// In kind order; NetworkRunControl::TraceKindToAxis gives each one's axis.
constexpr KindRow kKindRows[CNetworkTraceSetup::kKinds] = {
    {"Membrane potential", "Show membrane potential"},
    {"Ca equilibrium potential", "Show calcium equilibrium potential"},
    {"Na equilibrium potential", "Show sodium equilibrium potential"},
    {"Leak", "Show leak current"},
    {"AHP", "Show after-hyperpolarization current (integrate-and-fire only)"},
    {"Na pump", "Show sodium pump current"},
    {"AHP", "Show after-hyperpolarization conductance (integrate-and-fire on"},
    {"Total", "Show total conductance"},
    {"Stimulus", "Show stimulus current"},
    {"Concentration", "Show intracellular calcium concentration"},
    {"Concentration", "Show intracellular sodium concentration"},
    {"Total Ca", "Show the total current entering through channels which have calcium as the designated carrier ion"},
    {"Total Na", "Show the total current entering through channels which have sodium as the designated carrier ion"},
    {"Chem syn", "Show the total current through chemical synapse channels"},
    {"Chem syn", "Show the total conductance of all chemical synapse channels"},
    {"Elec syn", "Show the total current through electrical synapse channels"},
};
// Indexed by group, where group g uses axis slot kVoltageSlot + g. The order must match the
// tooltips below and the group numbers used for the monitored neurons, such as 4 for the gates.
constexpr const char* kGroupNames[CNetworkTraceSetup::kGroups] = {
    "Voltage", "Stimulus", "Current", "Conductance", "Gate open prob", "[Ca] internal", "[Na] internal"};
constexpr const char* kGroupIDTips[CNetworkTraceSetup::kGroups] = {
    "Set ID of neuron for voltage trace",           "Set ID of neuron for stimulus trace",
    "Set ID of neuron for current trace",           "Set ID of neuron for conductance trace",
    "Set ID of neuron for gate probability trace",  "Set ID of neuron for intracellular [Ca] trace",
    "Set ID of neuron for intracellular [Na] trace"};
// The %1 is filled in by QString::arg for each of the three channel lists.
constexpr const char* kListTip = "List channels whose %1 will show on this axis (space separated, n - n for range)";

} // namespace

// Creates every control before any value is loaded. ApplyEnableRules looks up controls from all
// sections, so its handlers must not run until both pages are complete; setting a check box or
// text in here could trigger them too early.
CNetworkTraceSetup::CNetworkTraceSetup(const CNetworkData& data, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_data(data)
{
    // Sizes must lie in 1 to 9, so 1 gives an axis that the caller leaves unset a value that
    // passes the check in DoDataExchange.
    m_nSize.fill(1);
    setWindowTitle(QStringLiteral("Trace and Axis Setup"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    auto* lists = new QWidget(this);
    BuildListAxes(lists);
    top->addWidget(lists);
    m_pSingle = new QWidget(this);
    BuildSingleNeuron(m_pSingle);
    top->addWidget(m_pSingle);
    // Starts collapsed; OnInitDialog opens it when one of its axes is in use.
    m_pSingle->hide();
    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    auto* clearLabel = NewControl<QLabel>(this, IDC_CLEAR_LABEL, QStringLiteral("CLEAR SCREEN TO ENABLE EDIT"));
    QPalette red = clearLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    clearLabel->setPalette(red);
    buttons->addWidget(clearLabel);
    buttons->addWidget(NewControl<QPushButton>(this, IDC_CLEAR, QStringLiteral("Clear")));
    auto* single = NewControl<QCheckBox>(this, IDC_SINGLE, QStringLiteral("Single neuron options"));
    AddTooltip(IDC_SINGLE, QStringLiteral("Expand dialog to show options for single neuron details"));
    buttons->addWidget(single);
    buttons->addStretch();
    auto* ok = NewControl<QPushButton>(this, IDOK, QStringLiteral("OK"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(NewControl<QPushButton>(this, IDCANCEL, QStringLiteral("Cancel")));
    AddCommand(IDC_CLEAR, [this] { OnClear(); });
    connect(single, &QCheckBox::toggled, this, [this](bool on) { SetExpanded(on); });
}

// Lays out one grid row per list axis, below the headings in row 0, so axis a sits in row a + 1.
// The same offset a is added to each base ID, which is how the other methods find a row's
// controls.
void CNetworkTraceSetup::BuildListAxes(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    const char* headings[] = {"", "Rel size", "Axis label", "Neuron(s) ", "Stimulus applied to neuron"};
    for (int c = 0; c < 5; ++c)
        grid->addWidget(new QLabel(QString::fromUtf8(headings[c]), page), 0, c);
    for (int a = 0; a < kListAxes; ++a) {
        // One-digit numbers get two more trailing spaces than two-digit ones, to even out the
        // width: "9   " against "10 ".
        auto* show = NewControl<QCheckBox>(page, IDC_SHOW + a, FormatC(a < 9 ? "%d   " : "%d ", a + 1));
        connect(show, &QCheckBox::toggled, this, [this] { ApplyEnableRules(); });
        auto* size = NewControl<QLineEdit>(page, IDC_SIZE + a);
        size->setFixedWidth(28);
        auto* label = NewControl<QLineEdit>(page, IDC_LABEL + a);
        auto* neurons = NewControl<QLineEdit>(page, IDC_NEURONS + a);
        auto* stimuli = NewControl<QLineEdit>(page, IDC_STIMULI + a);
        // The neuron and stimulus lists of an axis exclude each other, so a change in either has
        // to re-evaluate whether the other can be used.
        for (QLineEdit* list : {neurons, stimuli})
            connect(list, &QLineEdit::textChanged, this, [this] { ApplyEnableRules(); });
        grid->addWidget(show, a + 1, 0);
        grid->addWidget(size, a + 1, 1);
        grid->addWidget(label, a + 1, 2);
        grid->addWidget(neurons, a + 1, 3);
        grid->addWidget(stimuli, a + 1, 4);
        AddTooltip(IDC_SHOW + a, QStringLiteral("Show this axis"));
        AddTooltip(IDC_SIZE + a, QStringLiteral("Set relative size of axis"));
        AddTooltip(IDC_LABEL + a, QStringLiteral("Set axis label text"));
        AddTooltip(IDC_NEURONS + a, QStringLiteral("List neurons whose membrane potentials will show on this axis "
                                                   "(space separated, n - n for range)"));
        AddTooltip(IDC_STIMULI + a, QStringLiteral("List neurons whose stimulus current will show on this axis "
                                                   "(space separated, n - n for range)"));
    }
    // The item order is the meaning of m_nQuantity: index 0 is potential and index 1 is calcium.
    // DoDataExchange stores the index itself.
    auto* combo = NewControl<QComboBox>(page, IDC_QUANTITY);
    combo->addItems({QStringLiteral("mem pot (mV)"), QStringLiteral(" [Ca]i (nM)")});
    grid->addWidget(combo, kListAxes + 1, 3);
    // Adds its rows to this same grid, so it has to run before the stretch row is placed after the
    // last one.
    BuildNeuromod(page);
    // Rows keep their height when the single-neuron part beside them is taller.
    grid->setRowStretch(grid->rowCount(), 1);
}

// Expects the page to carry the grid made by BuildListAxes, as the cast is unchecked. With 16 list
// axes the check box goes in row 18, the headings in row 19 and the two kinds in rows 20 and 21.
void CNetworkTraceSetup::BuildNeuromod(QWidget* page)
{
    auto* grid = static_cast<QGridLayout*>(page->layout());
    const int row = kListAxes + 2;
    auto* check = NewControl<QCheckBox>(page, IDC_NEUROMOD, QStringLiteral("Neuromodulation options"));
    AddTooltip(IDC_NEUROMOD, QStringLiteral("Show axis and trace options for neuromodulation"));
    connect(check, &QCheckBox::toggled, this, [this](bool on) { ShowNeuromod(on); });
    grid->addWidget(check, row, 0, 1, 3);
    const char* heads[] = {"Neuromodulation", "Show axis", "Size", "Types"};
    for (int c = 0; c < 4; ++c) {
        // These labels get IDs, 2190 to 2193 here and 2194 to 2195 for the row names, so that
        // ShowNeuromod can hide them with the rest.
        auto* head = NewControl<QLabel>(page, 2190 + c, QString::fromUtf8(heads[c]));
        grid->addWidget(head, row + 1, c);
    }
    const char* names[] = {"Conc", "Multiplier"};
    const char* typeTips[] = {"Neuromodulator (a-z) concentrations to show",
                              "Neuromodulator (a-z) multipliers to show"};
    for (int k = 0; k < 2; ++k) {
        // Relies on the multiplier's slot coming directly after the concentration's.
        const int slot = kConcSlot + k;
        grid->addWidget(NewControl<QLabel>(page, 2194 + k, QString::fromUtf8(names[k])), row + 2 + k, 0);
        auto* show = NewControl<QCheckBox>(page, IDC_SHOW + slot);
        connect(show, &QCheckBox::toggled, this, [this] { ApplyEnableRules(); });
        grid->addWidget(show, row + 2 + k, 1);
        auto* size = NewControl<QLineEdit>(page, IDC_SIZE + slot);
        size->setFixedWidth(28);
        grid->addWidget(size, row + 2 + k, 2);
        auto* types = NewControl<QLineEdit>(page, k == 0 ? IDC_CONC_TYPES : IDC_MULT_TYPES);
        // Leaves room for each letter a to z once.
        types->setMaxLength(26);
        grid->addWidget(types, row + 2 + k, 3);
        AddTooltip(IDC_SHOW + slot, QStringLiteral("Show this axis"));
        AddTooltip(IDC_SIZE + slot, QStringLiteral("Set relative size of axis"));
        AddTooltip(k == 0 ? IDC_CONC_TYPES : IDC_MULT_TYPES, QString::fromUtf8(typeTips[k]));
    }
}

// Stacks the seven groups in one grid, with row as the running position. Each group takes a header
// row, then rows for its kinds, then a channel list and a "Show 0" box where it has them. Every
// step must leave row on the next free line, or later controls land on top of earlier ones.
void CNetworkTraceSetup::BuildSingleNeuron(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(8, 0, 0, 0);
    int row = 0;
    auto* common = NewControl<QLineEdit>(page, IDC_COMMON_ID);
    common->setFixedWidth(48);
    // textEdited reports typing only, not text set by the program. Loading the dialog therefore
    // does not copy the common ID over the groups' own IDs.
    connect(common, &QLineEdit::textEdited, this, [this] { OnCommonIDEdited(); });
    grid->addWidget(new QLabel(QStringLiteral("Common neuron ID"), page), row, 0, 1, 2);
    grid->addWidget(common, row, 2);
    auto* separate = NewControl<QCheckBox>(page, IDC_SEPARATE, QStringLiteral("Set separate neuron IDs"));
    connect(separate, &QCheckBox::toggled, this, [this] { OnSeparate(); });
    grid->addWidget(separate, row++, 3, 1, 2);
    AddTooltip(IDC_COMMON_ID, QStringLiteral("Set ID of neuron whose details will show in these axes"));
    AddTooltip(IDC_SEPARATE, QStringLiteral("Set individual neuron IDs for each axis category"));
    for (int g = 0; g < kGroups; ++g) {
        const int slot = kVoltageSlot + g;
        grid->addWidget(new QLabel(QString::fromUtf8(kGroupNames[g]), page), row, 0);
        auto* show = NewControl<QCheckBox>(page, IDC_SHOW + slot, QStringLiteral("Show"));
        connect(show, &QCheckBox::toggled, this, [this] { ApplyEnableRules(); });
        grid->addWidget(show, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("size"), page), row, 2);
        auto* size = NewControl<QLineEdit>(page, IDC_SIZE + slot);
        size->setFixedWidth(28);
        grid->addWidget(size, row, 3);
        grid->addWidget(new QLabel(QStringLiteral("Neuron ID"), page), row, 4);
        auto* id = NewControl<QLineEdit>(page, IDC_GROUP_ID + g);
        id->setFixedWidth(48);
        grid->addWidget(id, row, 5);
        AddTooltip(IDC_SHOW + slot, QStringLiteral("Show this axis"));
        AddTooltip(IDC_SIZE + slot, QStringLiteral("Set relative size of axis"));
        AddTooltip(IDC_GROUP_ID + g, QString::fromUtf8(kGroupIDTips[g]));
        // The kinds of this axis, each with its colour.
        int column = 1;
        ++row;
        // Goes through all kinds and picks those of this axis, so the grouping follows
        // TraceKindToAxis and needs no table of its own.
        for (int k = 0; k < kKinds; ++k) {
            if (NetworkRunControl::TraceKindToAxis(k) != slot)
                continue;
            auto* check = NewControl<QCheckBox>(page, IDC_KIND + k, QString::fromUtf8(kKindRows[k].text));
            auto* colour = NewControl<CClrButton>(page, IDC_KIND_COLOUR + k);
            colour->setFixedSize(20, 16);
            // The kind is captured by value, since k has moved on by the time the button is
            // clicked.
            connect(colour, &QPushButton::clicked, this, [this, k] { OnKindColour(k); });
            AddTooltip(IDC_KIND + k, QString::fromUtf8(kKindRows[k].tip));
            AddTooltip(IDC_KIND_COLOUR + k, QStringLiteral("Click to set trace colour"));
            auto* cell = new QHBoxLayout;
            cell->addWidget(colour);
            cell->addWidget(check);
            grid->addLayout(cell, row, column, 1, 2);
            // Each kind spans two columns, so three fit in a row, at columns 1, 3 and 5. A fourth
            // starts again at column 1 one row down.
            column += 2;
            if (column > 5) {
                column = 1;
                ++row;
            }
        }
        // Steps past a partly filled row. After exactly three kinds the wrap above has already
        // moved on, and a second step would leave an empty row.
        if (column > 1)
            ++row;
        // Captures row by reference and advances it, so whatever follows is placed below the list.
        const auto addList = [&](int id, const QString& tip) {
            grid->addWidget(new QLabel(QStringLiteral("Voltage-dependent channels"), page), row, 1, 1, 2);
            grid->addWidget(NewControl<QLineEdit>(page, id), row++, 3, 1, 3);
            AddTooltip(id, tip);
        };
        if (slot == kCurrentSlot)
            addList(IDC_CURRENTS, QString::fromUtf8(kListTip).arg(QStringLiteral("current")));
        if (slot == kConductanceSlot)
            addList(IDC_CONDUCTANCES, QString::fromUtf8(kListTip).arg(QStringLiteral("conductance")));
        if (slot == kGateSlot)
            addList(IDC_GATES, QString::fromUtf8(kListTip).arg(QStringLiteral("gate open probabilities")));
        // Index into m_bShowZero and the texts below: 0 current, 1 voltage, 2 stimulus. Groups
        // without a zero line get -1 and no box.
        const int zero = slot == kCurrentSlot ? 0 : slot == kVoltageSlot ? 1 : slot == kStimulusSlot ? 2 : -1;
        if (zero >= 0) {
            grid->addWidget(NewControl<QCheckBox>(page, IDC_SHOW_ZERO + zero, QStringLiteral("Show 0")), row++, 1, 1,
                            2);
            const char* what[] = {"current", "voltage", "stimulus"};
            AddTooltip(IDC_SHOW_ZERO + zero,
                       FormatC("Draw a horizontal grey line in the Results view at the zero %s position", what[zero]));
        }
    }
}

// Prepares the members first, then loads the controls, then sets which parts are visible. The
// enable rules come last, through SetExpanded, because they read the check boxes that
// UpdateData(false) has just filled.
bool CNetworkTraceSetup::OnInitDialog()
{
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    GetDlgItem(IDC_CLEAR_LABEL)->setVisible(!m_bCanEdit);
    GetDlgItem(IDC_CLEAR)->setVisible(!m_bCanEdit);
    // Colours take no part in DoDataExchange, so the buttons are painted here, and later by
    // OnKindColour.
    for (int k = 0; k < kKinds; ++k)
        static_cast<CClrButton*>(GetDlgItem(IDC_KIND_COLOUR + k))->SetFaceColour(m_crKind[size_t(k)]);
    GetDlgItem(IDC_QUANTITY)->setVisible(m_bOfferQuantity != 0);
    // The single-neuron part opens by itself if any slot from kVoltageSlot upwards is shown, so an
    // axis in use is not hidden from the user.
    bool single = false;
    for (int s = kVoltageSlot; s < kAxes; ++s)
        single = single || m_bShow[size_t(s)];
    const bool neuromod = !m_data.m_editing.GetNeuromodTypesInUse().empty();
    // Set before UpdateData(false) so that the check box shows the same state. The options also
    // appear when no type is in use but one of the two axes is still shown.
    m_bNeuromod = neuromod || m_bShow[kConcSlot] || m_bShow[kMultSlot];
    UpdateData(false);
    static_cast<QCheckBox*>(GetDlgItem(IDC_SINGLE))->setChecked(single);
    // Called outright because setChecked sends no signal when the state does not change. An
    // unticked box would otherwise leave the size and the enable rules unapplied; ShowNeuromod
    // below is called for the same reason.
    SetExpanded(single);
    ShowNeuromod(m_bNeuromod != 0);
    return true;
}

// Serves both directions: members to controls when loading, controls to members when
// m_bSaveAndValidate is set. A new setting has to be added here to reach its control and to come
// back on OK.
void CNetworkTraceSetup::DoDataExchange(CDataExchange* pDX)
{
    // Covers every slot, list axes, single-neuron groups and neuromodulators alike, and requires
    // each size to be 1 to 9 even when its axis is hidden.
    for (int s = 0; s < kAxes; ++s) {
        DDX_Check(pDX, IDC_SHOW + s, m_bShow[size_t(s)]);
        DDX_Text(pDX, IDC_SIZE + s, m_nSize[size_t(s)]);
        DDV_MinMaxInt(pDX, m_nSize[size_t(s)], 1, 9);
    }
    for (int a = 0; a < kListAxes; ++a) {
        DDX_Text(pDX, IDC_LABEL + a, m_strLabel[size_t(a)]);
        DDX_Text(pDX, IDC_NEURONS + a, m_strNeurons[size_t(a)]);
        DDX_Text(pDX, IDC_STIMULI + a, m_strStimuli[size_t(a)]);
    }
    for (int k = 0; k < kKinds; ++k)
        DDX_Check(pDX, IDC_KIND + k, m_bKind[size_t(k)]);
    for (int z = 0; z < 3; ++z)
        DDX_Check(pDX, IDC_SHOW_ZERO + z, m_bShowZero[size_t(z)]);
    DDX_Text(pDX, IDC_CURRENTS, m_strCurrents);
    DDX_Text(pDX, IDC_CONDUCTANCES, m_strConductances);
    DDX_Text(pDX, IDC_GATES, m_strGates);
    // Exchanged before the IDs: if the box changes while loading, OnSeparate may run and copy the
    // common ID into the groups, and the IDs loaded afterwards then put the right values back.
    DDX_Check(pDX, IDC_SEPARATE, m_bSeparate);
    // Neuron IDs are shown 1-based.
    const auto id = [pDX](int control, int& value) {
        // Works in both directions. On loading, a stored 4 is shown as 5 and comes back as 4; on
        // saving, the typed number replaces shown before 1 is taken off. The limits test the shown
        // number, so what is saved lies in 0 to 32766. Whether such a neuron exists is not tested
        // here.
        int shown = value + 1;
        DDX_Text(pDX, control, shown);
        DDV_MinMaxInt(pDX, shown, 1, 32767);
        value = shown - 1;
    };
    id(IDC_COMMON_ID, m_nCommonID);
    for (int g = 0; g < kGroups; ++g)
        id(IDC_GROUP_ID + g, m_nGroupID[size_t(g)]);
    DDX_Check(pDX, IDC_NEUROMOD, m_bNeuromod);
    DDX_Text(pDX, IDC_CONC_TYPES, m_strConcTypes);
    DDV_MaxChars(pDX, m_strConcTypes, 26);
    DDX_Text(pDX, IDC_MULT_TYPES, m_strMultTypes);
    DDV_MaxChars(pDX, m_strMultTypes, 26);
    // The combo box is exchanged by hand. On loading, an index outside the two items is brought to
    // the nearest one, so 3 selects item 1, and the member itself stays as it was.
    auto* combo = static_cast<QComboBox*>(GetDlgItem(IDC_QUANTITY));
    if (pDX->m_bSaveAndValidate)
        m_nQuantity = combo->currentIndex();
    else
        combo->setCurrentIndex(std::clamp(m_nQuantity, 0, 1));
}

// Combines a control's own rule with the edit state. With the last argument true, a line edit that
// the rule allows stays enabled but read-only while editing is off, so its text can still be read
// and selected. Without it, the control is disabled until editing is on.
void CNetworkTraceSetup::Enable(int id, bool enabled, bool readOnlyUnlessEditable)
{
    QWidget* w = GetDlgItem(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w); edit && readOnlyUnlessEditable) {
        edit->setEnabled(enabled);
        edit->setReadOnly(!m_bCanEdit);
        return;
    }
    // With the flag set, a control that is not a line edit follows its own rule alone, whatever
    // the edit state.
    w->setEnabled(enabled && (m_bCanEdit || readOnlyUnlessEditable));
}

// isVisibleTo asks whether the part would show once the dialog does, so the answer is right even
// before the dialog is on screen, when isVisible would still say no.
bool CNetworkTraceSetup::IsExpanded() const
{
    return m_pSingle->isVisibleTo(this);
}

// Recomputes every control's state from the check boxes and texts as they stand now, so it can be
// called after any change and in any order. It reads controls and not members, which lag behind
// until OK.
void CNetworkTraceSetup::ApplyEnableRules()
{
    const auto shown = [this](int slot) { return static_cast<QCheckBox*>(GetDlgItem(IDC_SHOW + slot))->isChecked(); };
    const auto empty = [this](int id) { return GetDlgItemText(id).trimmed().isEmpty(); };
    const bool edit = m_bCanEdit != 0;
    // Applies the general rule to every slot, the neuromodulator slots included; the loop further
    // down then replaces it for those two and must stay after this one.
    for (int s = 0; s < kAxes; ++s) {
        GetDlgItem(IDC_SHOW + s)->setEnabled(edit);
        Enable(IDC_SIZE + s, shown(s), true);
    }
    GetDlgItem(IDC_QUANTITY)->setEnabled(edit);
    for (int a = 0; a < kListAxes; ++a) {
        Enable(IDC_LABEL + a, shown(a), true);
        // A list can be used only while the other one of its axis is blank. With neurons "1 2"
        // entered the stimulus list is greyed, and clearing the neurons brings it back. Spaces
        // alone count as blank.
        Enable(IDC_NEURONS + a, shown(a) && empty(IDC_STIMULI + a), true);
        Enable(IDC_STIMULI + a, shown(a) && empty(IDC_NEURONS + a), true);
    }
    // Kinds sharing an axis switch together, since each follows the check box of the axis it is
    // drawn on.
    for (int k = 0; k < kKinds; ++k)
        Enable(IDC_KIND + k, shown(NetworkRunControl::TraceKindToAxis(k)));
    Enable(IDC_CURRENTS, shown(kCurrentSlot));
    Enable(IDC_SHOW_ZERO + 0, shown(kCurrentSlot));
    Enable(IDC_CONDUCTANCES, shown(kConductanceSlot));
    Enable(IDC_GATES, shown(kGateSlot));
    Enable(IDC_SHOW_ZERO + 1, shown(kVoltageSlot));
    Enable(IDC_SHOW_ZERO + 2, shown(kStimulusSlot));
    // Without a neuromodulator type in use, both axes and their fields are disabled even when
    // editing is allowed.
    const bool neuromod = !m_data.m_editing.GetNeuromodTypesInUse().empty();
    for (int k = 0; k < 2; ++k) {
        const int slot = kConcSlot + k;
        GetDlgItem(IDC_SHOW + slot)->setEnabled(neuromod && edit);
        Enable(IDC_SIZE + slot, neuromod && shown(slot));
        Enable(k == 0 ? IDC_CONC_TYPES : IDC_MULT_TYPES, neuromod && shown(slot));
    }
    const bool separate = static_cast<QCheckBox*>(GetDlgItem(IDC_SEPARATE))->isChecked();
    GetDlgItem(IDC_SEPARATE)->setEnabled(edit);
    // The common ID and the group IDs are never open together: the first needs separate IDs off,
    // the others need them on and their own axis shown.
    Enable(IDC_COMMON_ID, !separate);
    for (int g = 0; g < kGroups; ++g)
        Enable(IDC_GROUP_ID + g, separate && shown(kVoltageSlot + g));
}

// Visibility changes before adjustSize, so that the dialog grows or shrinks to the new content.
void CNetworkTraceSetup::SetExpanded(bool expanded)
{
    m_pSingle->setVisible(expanded);
    adjustSize();
    ApplyEnableRules();
}

// Affects visibility only. Hidden fields keep their values and are still exchanged and checked on
// OK. The numbers are the label IDs given out in BuildNeuromod, so a label added there must be
// listed here too.
void CNetworkTraceSetup::ShowNeuromod(bool shown)
{
    for (int id :
         std::initializer_list<int>{2190, 2191, 2192, 2193, 2194, 2195, IDC_SHOW + kConcSlot, IDC_SHOW + kMultSlot,
                                    IDC_SIZE + kConcSlot, IDC_SIZE + kMultSlot, IDC_CONC_TYPES, IDC_MULT_TYPES})
        GetDlgItem(id)->setVisible(shown);
}

// The callback is optional and runs before editing is opened, so the screen is cleared by the time
// settings can change. m_bCanEdit has to be set before the rules are applied, because Enable reads
// it.
void CNetworkTraceSetup::OnClear()
{
    if (m_clearScreen)
        m_clearScreen();
    GetDlgItem(IDC_CLEAR_LABEL)->hide();
    GetDlgItem(IDC_CLEAR)->hide();
    m_bCanEdit = 1;
    ApplyEnableRules();
}

// While separate IDs are off, the greyed group boxes follow the common ID at every keystroke. They
// are read on OK like the others, so they should not keep an old number.
void CNetworkTraceSetup::OnCommonIDEdited()
{
    if (static_cast<QCheckBox*>(GetDlgItem(IDC_SEPARATE))->isChecked())
        return;
    for (int g = 0; g < kGroups; ++g)
        SetDlgItemText(IDC_GROUP_ID + g, GetDlgItemText(IDC_COMMON_ID));
}

// Turning separate IDs off overwrites each group's ID with the common one. Turning them on copies
// nothing, so the groups start from the numbers already in their boxes.
void CNetworkTraceSetup::OnSeparate()
{
    if (!static_cast<QCheckBox*>(GetDlgItem(IDC_SEPARATE))->isChecked())
        for (int g = 0; g < kGroups; ++g)
            SetDlgItemText(IDC_GROUP_ID + g, GetDlgItemText(IDC_COMMON_ID));
    ApplyEnableRules();
}

// Works on a copy, so cancelling the colour choice leaves the kind as it was. Member and button
// are updated together because UpdateData does not carry colours.
void CNetworkTraceSetup::OnKindColour(int kind)
{
    COLORREF colour = m_crKind[size_t(kind)];
    if (!Ui::Get().ChooseColour(colour))
        return;
    m_crKind[size_t(kind)] = colour;
    static_cast<CClrButton*>(GetDlgItem(IDC_KIND_COLOUR + kind))->SetFaceColour(colour);
}

// Keeps only the leading run of letters a to z and drops everything from the first other
// character: "ab3c" becomes "ab", losing the c as well. The message appears whenever something is
// cut, but the result is false only if nothing is left, as with "3ab". Text that was empty from
// the start is accepted without a message.
bool CNetworkTraceSetup::CutTypes(QString& types, const char* message)
{
    qsizetype keep = 0;
    while (keep < types.size() && types[keep] >= u'a' && types[keep] <= u'z')
        ++keep;
    if (keep == types.size())
        return true;
    types.truncate(keep);
    AfxMessageBox(QString::fromUtf8(message), MB_OK | MB_ICONEXCLAMATION);
    return !types.isEmpty();
}

// Reads members, so it must follow UpdateData(true). The parsed records are thrown away; the call
// serves to find errors, and ParseGateProbList shows the message itself.
bool CNetworkTraceSetup::CheckGateList()
{
    // Index 4 is the gate group, the same choice that NetworkMonitoredNeuron makes when the traces
    // are built.
    const int neuron = m_bSeparate ? m_nGroupID[4] : m_nCommonID;
    std::vector<NetworkGateTrace> parsed;
    if (neuron < 0 || neuron >= m_data.m_circuit.NeuronCount())
        return true; // the view skips the lists of a neuron that does not exist
    return ParseGateProbList(m_data, neuron, m_strGates, parsed) != 0;
}

// Each failed test returns before EndDialog, so the dialog stays open with the user's entries.
// UpdateData(true) has to come first, as all the later tests look at the members.
void CNetworkTraceSetup::OnOK()
{
    if (!UpdateData(true))
        return;
    if (std::none_of(m_bShow.begin(), m_bShow.end(), [](int s) { return s != 0; })) {
        AfxMessageBox(QStringLiteral("At least one axis must be visible"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The enable rules already keep both lists from being filled by typing, but values loaded into
    // the dialog can still hold both, so the pair is tested again here.
    for (int a = 0; a < kListAxes; ++a)
        if (!m_strNeurons[size_t(a)].trimmed().isEmpty() && !m_strStimuli[size_t(a)].trimmed().isEmpty()) {
            AfxMessageBox(
                QStringLiteral("You cannot display stimulus current and membrane potential on the same axis."),
                MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    // Both texts are cut before either result is tested, so one press of OK reports problems in
    // both.
    const bool conc = CutTypes(m_strConcTypes, "Neuromodulation concentration types must be in range a-z. Illegal "
                                               "characters have been excluded.");
    const bool mult = CutTypes(m_strMultTypes, "Neuromodulation multiplier types must be in range a-z. Illegal "
                                               "characters have been excluded.");
    // Reached only if a text was left empty by the cut. The boxes are reloaded so that they show
    // what remains. If some letters survived, OK carries on with the shortened text.
    if (!conc || !mult) {
        UpdateData(false);
        ApplyEnableRules();
        return;
    }
    // Comes last because it depends on the neuron IDs just read. An error in the list keeps the
    // dialog open with the text as typed, ready for correction.
    if (!CheckGateList())
        return;
    EndDialog(IDOK);
}
