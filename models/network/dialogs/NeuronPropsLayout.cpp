// The neuron window's controls: made, laid out, connected and given their tooltips.
#include "controls/ClrButton.h"
#include "controls/ColorListBox.h"
#include "controls/DialogLayout.h"
#include "controls/EditEnter.h"
#include "models/network/dialogs/NetworkNeuronProps.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <tuple>

namespace {

using ND = CNetworkNeuronProps;

// The place of a numeric edit (its control comes later, by id) or a read-out.
QLineEdit* NewEditPlace(QWidget* parent, int id)
{
    // The width is measured in the widget's own font from a sample of the widest expected number,
    // plus room for the frame, so all the number fields come out equally wide.
    auto* place = NewControl<QLineEdit>(parent, id);
    place->setFixedWidth(place->fontMetrics().horizontalAdvance(QStringLiteral("-0000.000")) + 28);
    return place;
}

QLineEdit* NewReadout(QWidget* parent, int id)
{
    // Same width as an edit, so the column lines up. Without focus it is skipped by Tab and can't
    // be mistaken for an entry field.
    QLineEdit* edit = NewEditPlace(parent, id);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QCheckBox* NewPermission(QWidget* parent, NeuronPermission p)
{
    // The id comes from PermissionId, which AddTooltips also uses, so box and tooltip meet without
    // a separate table of ids.
    return NewControl<QCheckBox>(parent, ND::PermissionId(p));
}

// A row of a group: label, edit (or read-out) and, when it has one, permission box.
void EditRow(QGridLayout* grid, int row, QWidget* parent, int labelId, const char* label, QWidget* edit,
             int permission = -1)
{
    // A labelId of 0 makes a plain static text; any other value gives the label an id by which it
    // can be found later.
    const QString text = QString::fromUtf8(label);
    grid->addWidget(labelId ? NewControl<QLabel>(parent, labelId, text) : CreateStatic(parent, text), row, 0);
    grid->addWidget(edit, row, 1);
    // PermTonicInput is 0, so "no box" has to be a negative value and the test has to be >= 0.
    // Without a box, column 2 of the row stays empty.
    if (permission >= 0)
        grid->addWidget(NewPermission(parent, NeuronPermission(permission)), row, 2);
}

// Two radios with their ids, side by side.
QWidget* RadioPair(QWidget* parent, int first, const char* a, int second, const char* b)
{
    // The radios get a parent widget of their own. Qt makes radio buttons exclusive within one
    // parent, so the pair doesn't interfere with other radios in the same group box.
    auto* pair = new QWidget(parent);
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(NewControl<QRadioButton>(pair, first, QString::fromUtf8(a)));
    row->addWidget(NewControl<QRadioButton>(pair, second, QString::fromUtf8(b)));
    row->addStretch();
    GroupRadios(pair, {first, second});
    return pair;
}

} // namespace

// Creates all the controls, so it has to run before ConnectControls, AddTooltips and
// ConnectChannelControls, which find them by id or through m_pChannels.
void CNetworkNeuronProps::Build()
{
    auto* column = new QVBoxLayout(this);
    column->addWidget(BuildTopRows());
    auto* groups = new QHBoxLayout;
    // Top alignment keeps each group at its natural height; otherwise the shorter ones would be
    // stretched to match the tallest.
    groups->addWidget(BuildPassiveBox(), 0, Qt::AlignTop);
    groups->addWidget(BuildSpikeBox(), 0, Qt::AlignTop);
    groups->addWidget(BuildChannelBox(), 0, Qt::AlignTop);
    column->addLayout(groups);
    column->addWidget(BuildApplyRows());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const std::pair<int, const char*> texts[] = {
        {IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDC_APPLY, "Apply"}, {IDC_REVERT, "Revert"}};
    for (const auto& [id, text] : texts)
        buttons->addWidget(NewControl<QPushButton>(this, id, QString::fromUtf8(text)));
    // The default button of a Qt dialog answers Enter.
    GetDlgItemAs<QPushButton>(this, IDOK)->setDefault(true);
    column->addLayout(buttons);
}

// Fills a grid of three rows: source neuron and options, description and colours, orientation. A
// control and its permission box share a small layout in one cell, so they stay side by side
// whatever the column widths are.
QWidget* CNetworkNeuronProps::BuildTopRows()
{
    auto* top = new QWidget(this);
    auto* grid = new QGridLayout(top);
    // Without its own margins this nested widget lines up with the group boxes below it.
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(CreateStatic(top, QStringLiteral("Source neuron")), 0, 0);
    auto* id = NewControl<QLineEdit>(top, IDC_SOURCE);
    id->setFixedWidth(id->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    grid->addWidget(id, 0, 1);
    grid->addWidget(NewControl<QLabel>(top, IDC_MAX_ID, QStringLiteral("Max ID")), 0, 2);
    grid->addWidget(NewControl<QCheckBox>(top, IDC_COMPARTMENT_OPT, QStringLiteral("Compartment opt")), 0, 3);
    auto* tonic = new QHBoxLayout;
    tonic->addWidget(NewControl<QCheckBox>(top, IDC_TONIC_INPUT, QStringLiteral("Tonic input")));
    tonic->addWidget(NewPermission(top, PermTonicInput));
    tonic->addStretch();
    grid->addLayout(tonic, 0, 4);
    grid->addWidget(NewControl<QPushButton>(top, IDC_LOAD_PROPS, QStringLiteral("Load props")), 0, 5);

    grid->addWidget(CreateStatic(top, QStringLiteral("Description")), 1, 0);
    auto* description = new QHBoxLayout;
    description->addWidget(NewControl<CEditEnter>(top, IDC_DESCRIPTION), 1);
    description->addWidget(NewPermission(top, PermDescription));
    // Spans columns 1 to 3, and the colours take columns 4 and 5 of the same row. The stretch of 1
    // gives the text edit the width that its permission box leaves over.
    grid->addLayout(description, 1, 1, 1, 3);
    auto* colours = new QHBoxLayout;
    colours->addWidget(CreateStatic(top, QStringLiteral("Colour:")));
    colours->addWidget(CreateStatic(top, QStringLiteral("Setup")));
    colours->addWidget(NewControl<CClrButton>(top, IDC_SETUP_COLOUR));
    colours->addWidget(NewPermission(top, PermSetupColour));
    colours->addWidget(CreateStatic(top, QStringLiteral("Trace")));
    colours->addWidget(NewControl<CClrButton>(top, IDC_TRACE_COLOUR));
    colours->addWidget(NewPermission(top, PermTraceColour));
    colours->addStretch();
    grid->addLayout(colours, 1, 4, 1, 2);
    // Found by id because the buttons were created inline above, without a variable to hold them.
    for (int button : {IDC_SETUP_COLOUR, IDC_TRACE_COLOUR})
        GetDlgItem(button)->setFixedSize(32, 20);

    auto* orient = new QHBoxLayout;
    orient->addWidget(NewControl<QLabel>(top, IDC_ORIENT_LABEL, QStringLiteral("Orient")));
    orient->addWidget(RadioPair(top, IDC_HORZ, "Horz", IDC_VERT, "Vert"));
    orient->addWidget(NewPermission(top, PermOrientation));
    orient->addStretch();
    grid->addLayout(orient, 2, 0, 1, 3);
    // Columns 0 to 5 hold controls. The empty column 6 takes up any extra width, so they stay
    // packed to the left.
    grid->setColumnStretch(6, 1);
    return top;
}

// The row counter moves on with each call, so a row can be inserted or moved without renumbering
// the others. Rows of derived values have no permission box, because on a target neuron they
// follow from the copied size and membrane values.
QWidget* CNetworkNeuronProps::BuildPassiveBox()
{
    auto* box = new QGroupBox(QStringLiteral("Passive properties"), this);
    auto* grid = new QGridLayout(box);
    int row = 0;
    EditRow(grid, row++, box, IDC_SHAPE_LABEL, "Shape", RadioPair(box, IDC_SPHERE, "Sphere", IDC_CYLINDER, "Cylinder"),
            PermShape);
    // Resistivity has no entry in NeuronPermission, so this row gets no box and Extended Apply
    // doesn't copy the value.
    EditRow(grid, row++, box, IDC_RI_LABEL, "R i  (Ω.cm)", NewEditPlace(box, IDC_RI));
    // Worked out from the resistivity and the neuron's size (see LinkResistanceMOhm), so it is
    // only shown.
    EditRow(grid, row++, box, IDC_LINK_R_LABEL, "Link R (MΩ)", NewReadout(box, IDC_LINK_R));
    EditRow(grid, row++, box, 0, "Diameter (µm)", NewEditPlace(box, IDC_DIAMETER), PermDiameter);
    EditRow(grid, row++, box, IDC_LENGTH_LABEL, "Length (µm)", NewEditPlace(box, IDC_LENGTH), PermLength);
    EditRow(grid, row++, box, 0, "Leak equil pot (mV)", NewEditPlace(box, IDC_LEAK_E), PermLeakE);
    EditRow(grid, row++, box, 0, "Surface area (µm²)", NewReadout(box, IDC_SURFACE_AREA));
    EditRow(grid, row++, box, 0, "Leak cond (mS/cm²)", NewEditPlace(box, IDC_LEAK_G), PermLeakG);
    EditRow(grid, row++, box, 0, "Capacitance (µF/cm²)", NewEditPlace(box, IDC_CAPACITANCE), PermCapacitance);
    EditRow(grid, row++, box, 0, "Leak cond (nS)", NewReadout(box, IDC_LEAK_NS));
    EditRow(grid, row++, box, 0, "Capacitance (pF)", NewReadout(box, IDC_CAP_PF));
    EditRow(grid, row++, box, 0, "Initial mem pot (mV)", NewEditPlace(box, IDC_INITIAL_V), PermInitialV);
    EditRow(grid, row++, box, 0, "Synapse trig lev (mV)", NewEditPlace(box, IDC_TRIGGER_LEVEL), PermTriggerLevel);
    return box;
}

QWidget* CNetworkNeuronProps::BuildSpikeBox()
{
    auto* box = new QGroupBox(QStringLiteral("Integrate-and-Fire"), this);
    auto* grid = new QGridLayout(box);
    // Covers the label and edit columns, which puts its permission box in column 2, in line with
    // those of the rows below.
    grid->addWidget(NewControl<QCheckBox>(box, IDC_INTEGRATE_AND_FIRE, QStringLiteral("Use integrate-and-fire spikes")),
                    0, 0, 1, 2);
    grid->addWidget(NewPermission(box, PermIntegrateAndFire), 0, 2);
    // The order here is the order on screen. Each entry ties an edit to its permission, so a wrong
    // pairing would let one box permit the copying of another parameter.
    const std::tuple<const char*, int, NeuronPermission> rows[] = {
        {"Initial threshold (mV)", IDC_THRESHOLD, PermThreshold},
        {"AHP cond (mS/cm²)", IDC_AHP_G, PermAhpG},
        {"Spike peak (mV)", IDC_SPIKE_PEAK, PermSpikePeak},
        {"AHP time const (ms)", IDC_AHP_TAU, PermAhpTau},
        {"Spike \"strength\"", IDC_SPIKE_STRENGTH, PermSpikeStrength},
        {"AHP equil pot (mV)", IDC_AHP_E, PermAhpE},
        {"Relative accom", IDC_REL_ACCOMMODATION, PermRelAccommodation},
        {"Abs refr period (ms)", IDC_REFRACTORY, PermRefractory},
        {"Accom tau (ms)", IDC_ACCOMMODATION_TAU, PermAccommodationTau},
    };
    // Row 0 holds the check box above.
    int row = 1;
    for (const auto& [label, id, p] : rows)
        EditRow(grid, row++, box, 0, label, NewEditPlace(box, id), p);
    // Two boxes with a permission each don't fit the single-edit shape of EditRow, so this row is
    // laid out by hand.
    auto* charge = new QHBoxLayout;
    charge->addWidget(CreateStatic(box, QStringLiteral("Incr Q")));
    charge->addWidget(NewControl<QCheckBox>(box, IDC_NA, QStringLiteral("Na")));
    charge->addWidget(NewPermission(box, PermNaCharge));
    charge->addSpacing(12);
    charge->addWidget(NewControl<QCheckBox>(box, IDC_CA, QStringLiteral("Ca")));
    charge->addWidget(NewPermission(box, PermCaCharge));
    charge->addStretch();
    // After the loop row is 10, that is, 1 plus the nine table rows, so this line lands just below
    // the last edit.
    grid->addLayout(charge, row, 0, 1, 3);
    return box;
}

QWidget* CNetworkNeuronProps::BuildChannelBox()
{
    auto* box = new QGroupBox(QStringLiteral("Voltage-dependent channels"), this);
    auto* grid = new QGridLayout(box);
    // Kept as a member because ConnectChannelControls hands it to the panel and connects its
    // signals. The group box is its Qt parent and deletes it.
    m_pChannels = NewControl<CColorListBox>(box, IDC_CHANNEL_LIST);
    m_pChannels->setMinimumSize(230, 120);
    grid->addWidget(m_pChannels, 0, 0, 1, 3);
    const std::pair<int, const char*> buttons[] = {
        {IDC_ADD_CHANNEL, "Add"},    {IDC_DELETE_CHANNEL, "Del"}, {IDC_DELETE_ALL_CHANNELS, "Del all"},
        {IDC_LOAD_CHANNEL, "Load"},  {IDC_SAVE_CHANNEL, "Save"},  {IDC_COPY_CHANNEL, "Copy"},
        {IDC_PASTE_CHANNEL, "Paste"}};
    int place = 0;
    for (const auto& [id, text] : buttons) {
        // Three buttons to a row, starting at row 1. Place 2 (Del all) goes to row 1, column 2;
        // place 3 (Load) to row 2, column 0; place 6 (Paste) to row 3, column 0.
        grid->addWidget(NewControl<QPushButton>(box, id, QString::fromUtf8(text)), 1 + place / 3, place % 3);
        ++place;
    }
    // Shares row 3 with Paste, in columns 1 and 2. An eighth button in the table above would land
    // in column 1 of this row, on top of this box.
    grid->addWidget(NewControl<QCheckBox>(box, IDC_BLOCK, QStringLiteral("Block")), 3, 1, 1, 2, Qt::AlignLeft);
    const std::tuple<int, const char*, NeuronPermission> children[] = {
        {IDC_CHANNEL_PROPS, "Channel properties", PermChannels},
        {IDC_CA_CONTROL, "[Ca] control", PermCaControl},
        {IDC_NA_CONTROL, "[Na] control", PermNaControl}};
    // The first row below Paste and Block.
    int row = 4;
    for (const auto& [id, text, p] : children) {
        grid->addWidget(NewControl<QCheckBox>(box, id, QString::fromUtf8(text)), row, 0, 1, 2, Qt::AlignLeft);
        // The increment sits in the second call so that the check box and its permission box get
        // the same row.
        grid->addWidget(NewPermission(box, p), row++, 2, Qt::AlignLeft);
    }
    grid->addWidget(NewControl<QLabel>(box, IDC_NEEDS_ACTIVATION, QStringLiteral("* needs activation")), row, 0, 1, 3);
    // Starts hidden. Its id is passed to the channel panel as activationNoteId, and the panel is
    // made later, in ConnectChannelControls.
    GetDlgItem(IDC_NEEDS_ACTIVATION)->hide();
    return box;
}

// The read-only field shows the neuron's own id, and the list beside it takes the further targets.
// That list has the stretch, so it gets all the spare width.
QWidget* CNetworkNeuronProps::BuildApplyRows()
{
    auto* rows = new QWidget(this);
    auto* line = new QHBoxLayout(rows);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(CreateStatic(rows, QStringLiteral("Apply to neuron(s)")));
    auto* own = NewControl<QLineEdit>(rows, IDC_OWN_ID);
    own->setReadOnly(true);
    own->setFocusPolicy(Qt::NoFocus);
    own->setFixedWidth(own->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    line->addWidget(own);
    line->addWidget(CreateStatic(rows, QStringLiteral("+")));
    line->addWidget(NewControl<CEditEnter>(rows, IDC_EXTENDED_LIST), 1);
    line->addSpacing(12);
    line->addWidget(NewControl<QCheckBox>(rows, IDC_SELECT_ALL, QStringLiteral("Select all params")));
    return rows;
}

// Connects the controls outside the channel group; those inside it are connected in
// ConnectChannelControls. The lambdas capture this and call one handler each, which keeps the
// handlers free of control ids.
void CNetworkNeuronProps::ConnectControls()
{
    AddCommand(IDC_APPLY, [this] { OnApply(); });
    AddCommand(IDC_REVERT, [this] { OnRevert(); });
    AddCommand(IDC_LOAD_PROPS, [this] { OnLoadProps(); });
    // The two colour buttons share a handler: true stands for the setup colour, false for the
    // trace colour. OnCharge works the same way, with true for Na and false for Ca.
    AddCommand(IDC_SETUP_COLOUR, [this] { OnColour(true); });
    AddCommand(IDC_TRACE_COLOUR, [this] { OnColour(false); });
    // Both radios of a pair call the same handler without an argument, so the handler has to find
    // out for itself which one is checked. Sphere and Cylinder do likewise.
    AddCommand(IDC_HORZ, [this] { OnOrientation(); });
    AddCommand(IDC_VERT, [this] { OnOrientation(); });
    AddCommand(IDC_SPHERE, [this] { OnShape(); });
    AddCommand(IDC_CYLINDER, [this] { OnShape(); });
    AddCommand(IDC_INTEGRATE_AND_FIRE, [this] { OnIntegrateAndFire(); });
    AddCommand(IDC_NA, [this] { OnCharge(true); });
    AddCommand(IDC_CA, [this] { OnCharge(false); });
    AddCommand(IDC_SELECT_ALL, [this] { OnSelectAll(); });
    AddCommand(IDC_COMPARTMENT_OPT, [this] { OnCompartmentOption(); });
    AddCommand(IDC_TONIC_INPUT, [this] { OnTonicInput(); });
    // Qt emits editingFinished on Enter and when the field loses focus, not at each keystroke.
    // Half-typed text therefore isn't taken over, but the handler may also be called when the text
    // hasn't changed.
    connect(GetDlgItemAs<QLineEdit>(this, IDC_DESCRIPTION), &QLineEdit::editingFinished, this,
            [this] { OnDescriptionEdited(); });
    connect(GetDlgItemAs<QLineEdit>(this, IDC_EXTENDED_LIST), &QLineEdit::editingFinished, this,
            [this] { OnExtendedListEdited(); });
}

void CNetworkNeuronProps::AddTooltips()
{
    // The numeric edits supply their own tooltips, which is why the table below names none of
    // them. They have to be set up before this runs.
    m_edits.AddTooltips(m_ToolTip);
    m_resistivityEdit.AddTooltips(m_ToolTip);
    const std::pair<int, const char*> tips[] = {
        {IDC_SOURCE, "Select neuron source for properties"},
        {IDC_SELECT_ALL, "Check/uncheck all parameter permissions for Extended Apply list"},
        {IDC_DESCRIPTION, "Text description of neuron (will appear as tooltip in Setup View)"},
        {IDC_SETUP_COLOUR, "Colour of neuron in Setup View (click to edit)"},
        {IDC_TRACE_COLOUR, "Colour of neuron's trace in Results View (click to edit)"},
        {IDC_CAP_PF, "Actual membrane capacitance (size-dependent)"},
        {IDC_LEAK_NS, "Actual membrane leak conductance (non voltage-dependent, size-dependent)"},
        {IDC_INTEGRATE_AND_FIRE, "Use integrate-and-fire algorithm (speeds up simulation but spikes are not modelled)"},
        {IDC_TONIC_INPUT, "Show/edit tonic input to neuron"},
        {IDC_EXTENDED_LIST, "Apply properties with checked permission boxes to neurons in this list (space "
                            "separated, n-n for range"},
        {IDC_APPLY, "Apply all current parameters to the primary neuron source, and parameters with checked "
                    "permission boxes to neurons in the Extended Apply list"},
        {IDC_REVERT, "Revert neuron properties to initial values or values at last Apply"},
        {IDOK, "Close the Properties dialog. If you have made changes but not Applied them they will be reverted "
               "unless you Apply when queried."},
        {IDC_LOAD_PROPS, "Load properties from a previously-saved neuron"},
        {IDC_COMPARTMENT_OPT, "Show options relevant for compartmental model properties"},
        {IDC_HORZ, "Show cylindrical compartments with horizontal orientation in Setup view"},
        {IDC_VERT, "Show cylindrical compartments with vertical orientation in Setup view"},
        {IDC_SPHERE, "Compartment/neuron has spherical anatomy (suitable for soma)"},
        {IDC_CYLINDER, "Compartment/neuron has cylindrical anatomy (suitable for axon/dendrite)"},
        {IDC_SURFACE_AREA, "Surface area of neuron (sphere) or compartment (sphere or open-ended cylinder)"},
        {IDC_LINK_R, "Axial resistance of link to adjacent compartment(s)"},
        {IDC_NA, "Each integrate-and-fire spike carries Na charge to increase [Na]int (amount set in [Na] control)"},
        {IDC_CA, "Each integrate-and-fire spike carries Ca charge to increase [Ca]int  (amount set in [Ca] control)"},
    };
    for (const auto& [id, text] : tips)
        AddTooltip(id, QString::fromUtf8(text));
    // Runs over the whole enum, so a new permission placed before PermCount gets its tooltip here
    // without further work, provided that PermissionId covers it and a box is created for it.
    // PermCount has to stay last.
    for (int p = 0; p < PermCount; ++p)
        AddTooltip(PermissionId(NeuronPermission(p)),
                   QStringLiteral("Check for permission to copy this parameter to neurons in the Extended Apply list"));
    // The channel group keeps its tooltip table next to its commands, in the file that connects
    // them.
    AddChannelTooltips();
}
