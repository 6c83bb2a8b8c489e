/*
 * Lets the user edit the five synapse types and see the selected one as a graph of conductance
 * against time or voltage. Controls write straight into the model's data, so a change acts at
 * once; a handler corrects conflicting values, updates what is enabled and drawn, and then calls
 * the owner's callbacks. Snapshots taken on opening and at Apply are what Revert and Cancel go
 * back to. Showing another type means binding the edits to it again, which RefreshAll does along
 * with the rest of the display.
 */
#include "models/advhh/SynapseProps.h"

#include "controls/AlphaEditWithSpin.h"
#include "controls/Clipboard.h"
#include "controls/ClrButton.h"
#include "controls/ControlMessages.h"
#include "controls/DialogLayout.h"
#include "controls/EditEnter.h"
#include "controls/FileHelpers.h"
#include "controls/NotifyNoShowAgain.h"
#include "controls/NumericEditWithSpin.h"
#include "controls/Rounding.h"
#include "graphs/CurveText.h"
#include "graphs/GraphCopyButton.h"
#include "graphs/XYGraph.h"
#include "membrane/AdvHHIntraCa.h"
#include "membrane/UserEquations.h"
#include "modelbase/ParamTable.h"
#include "models/advhh/AdvHHData.h"
#include "platform/Archive.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// RT/F at the model's temperature: the sodium potential's factor (mV).
constexpr double kSynRTOverF = 25.334959790239893;

struct SynEditRow {
    int spin; // the type's record, CSynapse::Spin
    int edit;
    int spinId;
    const char* tooltip;
};

// Latency, interval and count are absent because each type has a timing row of its own. The order
// here is free, as each row names its record.
const SynEditRow kSynPropRows[] = {
    {CSynapse::kSpinReversal, CSynapseProps::IDC_REVERSAL, 1701,
     "Equilibrium (reversal) potential of unspecified carrier ions (modulated if carrier current includes Na or Ca)"},
    {CSynapse::kSpinConductance, CSynapseProps::IDC_CONDUCTANCE, 1110,
     "Baseline synaptic conductance (before facilitation, voltage-dependent unblock etc.)"},
    {CSynapse::kSpinFractionCa, CSynapseProps::IDC_FRACTION_CA, 1111,
     "Proportion of synaptic current carried by calcium"},
    {CSynapse::kSpinFractionNa, CSynapseProps::IDC_FRACTION_NA, 1122,
     "Proportion of synaptic current carried by sodium"},
    {CSynapse::kSpinDuration, CSynapseProps::IDC_DURATION, 1112,
     "Duration of conductance change waveform if square, or decay time constant x 7 if exponential"},
    {CSynapse::kSpinRiseFraction, CSynapseProps::IDC_RISE, 1113,
     "Time constant of rising phase of dual-exponential conductance change as fraction of falling phase"},
    {CSynapse::kSpinCaCeiling, CSynapseProps::IDC_CA_CEILING, 1114,
     "Extracellular calcium concentration ceiling for synapse"},
    {CSynapse::kSpinUnblockMultiple, CSynapseProps::IDC_UNBLOCK_MULTIPLE, 1115,
     "Multiple of baseline conductance in fully unblocked state"},
    {CSynapse::kSpinFullUnblock, CSynapseProps::IDC_FULL_UNBLOCK, 1116,
     "Post-synaptic voltage at which full unblock achieved"},
    {CSynapse::kSpinThresholdUnblock, CSynapseProps::IDC_THRESHOLD_UNBLOCK, 1117,
     "Post-synaptic voltage at which unblocking starts"},
    {CSynapse::kSpinFacilitation, CSynapseProps::IDC_FACILITATION, 1118,
     "Relative facilitation (1 = none, >1 = facilitate, <1 = decrement)"},
    {CSynapse::kSpinFacilTau, CSynapseProps::IDC_FACIL_TAU, 1119,
     "Rate at which facilitation decays when synapse is silent"},
    {CSynapse::kSpinPoolSize, CSynapseProps::IDC_POOL, 1120,
     "Set the size of the releasable pool of synaptic vesicles"},
    {CSynapse::kSpinMeanContent, CSynapseProps::IDC_MEAN_CONTENT, 1121,
     "Set the mean (average) number of vesicles released per activation"},
};

// The type's table rows with the dialog's controls in place of the setup view's none.
std::vector<ParamRow<CSynapse>> SynRows(std::initializer_list<SynEditRow> rows)
{
    std::vector<ParamRow<CSynapse>> out;
    for (const SynEditRow& r : rows) {
        // Starts from a copy of the shared table row, so the limits, step and format stay in one
        // place and only the controls and the tooltip are added.
        ParamRow<CSynapse> row = CSynapse::ParamTable()[size_t(r.spin)];
        row.edit = r.edit;
        row.spin = r.spinId;
        row.tooltip = r.tooltip;
        out.push_back(row);
    }
    return out;
}

const std::vector<ParamRow<CSynapse>>& SynPropRows()
{
    // Built once and then returned by reference, so creating and binding the edits use the same
    // rows.
    static const std::vector<ParamRow<CSynapse>> rows = [] {
        std::vector<ParamRow<CSynapse>> all;
        for (const SynEditRow& r : kSynPropRows)
            all.push_back(SynRows({r}).front());
        return all;
    }();
    return rows;
}

// The latency, interval and count of type i.
std::vector<ParamRow<CSynapse>> SynTimingRows(int i)
{
    using P = CSynapseProps;
    // Each control id is a base plus the type's index, so the ids of one column must leave room
    // for kTypes consecutive values.
    return SynRows(
        {{CSynapse::kSpinLatency, P::IDC_LATENCY_ROW + i, P::IDC_LATENCY_SPIN + i, nullptr},
         {CSynapse::kSpinInterval, P::IDC_INTERVAL_ROW + i, P::IDC_INTERVAL_SPIN + i,
          "Set interval for repetitive activity"},
         {CSynapse::kSpinCount, P::IDC_COUNT_ROW + i, P::IDC_COUNT_SPIN + i, "Set count for repetitive activity"}});
}

QLabel* SynLabel(QWidget* parent, const char* text)
{
    return CreateStatic(parent, QString::fromUtf8(text));
}

// A placeholder that the numeric edit takes the place of.
QLineEdit* SynPlace(QWidget* parent, int id)
{
    // The width is measured from sample text in the control's font, so it follows the font; the 28
    // pixels are extra room.
    auto* edit = NewControl<QLineEdit>(parent, id);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-000.000")) + 28);
    return edit;
}

const std::pair<int, const char*> kSynTooltips[] = {
    {CSynapseProps::IDC_LETTER, "Select synaptic type to view/edit properties"},
    {CSynapseProps::IDC_DESCRIPTION, "Name of synaptic sub-type"},
    {CSynapseProps::IDC_EFFECTIVE,
     "Effective equilibrium potential combining Na, Ca and unspecified ions (read only). May vary if intracellular "
     "concentration varies."},
    {CSynapseProps::IDC_SQUARE, "Synaptic conductance change has square profile"},
    {CSynapseProps::IDC_SQUARE + 1, "Conductance has instant onset, exponential decay"},
    {CSynapseProps::IDC_SQUARE + 2, "Conductance has exponential rise and decay"},
    {CSynapseProps::IDC_CA_DEPENDENT, "Conductance is linearly dependent on extracellular calcium concentration"},
    {CSynapseProps::IDC_VOLT_DEP, "Post-synaptic depolarization relieves voltage-dependent block"},
    {CSynapseProps::IDC_LINEAR, "Use a linear voltage-dependency"},
    {CSynapseProps::IDC_USER_DEFINED, "Use a user-defined equation for the voltage-dependency"},
    {CSynapseProps::IDC_EQUATION, "The voltage-dependent equation"},
    {CSynapseProps::IDC_INCREASE, "Synapse effect mediated by a conductance increase"},
    {CSynapseProps::IDC_DECREASE, "Synapse effect mediated by a conductance decrease"},
    {CSynapseProps::IDC_QUANTAL, "Synaptic conductance shows quantal variation"},
    {CShrinkingDlg::IDC_EXPANDED, "Show graph of conductance profile or post-synaptic voltage vs conductance"},
    {CSynapseProps::IDC_PROFILE_GRAPH, "Show the time-dependent conductance profile of the synapse"},
    {CSynapseProps::IDC_VOLTAGE_GRAPH, "Show the voltage-dependent conductance of the synapses"},
    {CSynapseProps::IDC_AUTOSCALE_Y, "Select to adjust top Y axis scale to appropriate 'nice' value"},
    {CSynapseProps::IDC_COPY, "Copy graph to clipboard (copy data via drop-down)"},
    {CSynapseProps::IDC_READ_X, "X-value at current mouse location in graph"},
    {CSynapseProps::IDC_READ_Y, "Y-value at current mouse location in graph"},
    {IDOK, "Apply changes and close dialog"},
    {IDCANCEL, "Abandon any changes (since last Apply) and close dialog"},
    {CSynapseProps::IDC_APPLY, "'Lock in' changes without closing dialog"},
    {CSynapseProps::IDC_REVERT, "Revert properties of all synapses to their initial values (or since last Apply)"},
};

} // namespace

// The type is clamped, so an index out of range opens the nearest one. Build must come before the
// edits are created, since they take the place of the controls it makes.
CSynapseProps::CSynapseProps(CAdvHHData& data, int type, QWidget* parent)
    : CTypeGraphDlg(IDD, parent), m_data(data), m_nType(std::clamp(type, 0, int(kTypes) - 1))
{
    setWindowTitle(QStringLiteral("Synapse Properties"));
    setModal(false);
    // Opens collapsed: the graph comes with "Show graph".
    m_bExpanded = 0;
    Build();
    m_props.Create(this, SynPropRows());
    for (int i = 0; i < kTypes; ++i)
        m_rows[size_t(i)].Create(this, SynTimingRows(i));
    AttachLetter(u'A', kTypes);

    for (int i = 0; i < kTypes; ++i) {
        AddCommand(UINT(IDC_TYPE_A + i), [this, i] { ChooseType(i); });
        // Switching a type on or off alters what other views show and what a run computes, so both
        // callbacks are called. Controls are enabled first, from the flag UpdateData has just
        // stored.
        AddCommand(UINT(IDC_ACTIVE_ROW + i), [this] {
            UpdateData(true);
            EnableControls();
            if (m_onViewChanged)
                m_onViewChanged();
            if (m_onTypeSelected)
                m_onTypeSelected(m_nType);
            Changed();
        });
        AddCommand(UINT(IDC_REPEAT_ROW + i), [this] { OnSwitch(false, true); });
    }
    // These switches change the result of a run with each click, so OnSwitch is told to report a
    // change every time.
    AddCommand(IDC_QUANTAL, [this] { OnSwitch(false, true); });
    AddCommand(IDC_CA_DEPENDENT, [this] { OnSwitch(false, true); });
    AddCommand(IDC_VOLT_DEP, [this] { OnSwitch(true, true); });
    // Clicking a radio button that is already chosen changes nothing, so these are reported only
    // when a value differs.
    for (int id : {int(IDC_LINEAR), int(IDC_USER_DEFINED), int(IDC_SQUARE), IDC_SQUARE + 1, IDC_SQUARE + 2})
        AddCommand(UINT(id), [this] { OnSwitch(true, false); });
    AddCommand(IDC_INCREASE, [this] { OnIncreaseDecrease(); });
    AddCommand(IDC_DECREASE, [this] { OnIncreaseDecrease(); });
    // A colour affects the display alone: the view is told, but no change is reported through
    // Changed().
    AddCommand(IDC_COLOUR, [this] {
        if (PickButtonColour(m_pColour, Type().m_colour) && m_onViewChanged)
            m_onViewChanged();
    });
    for (int id : {int(IDC_PROFILE_GRAPH), int(IDC_VOLTAGE_GRAPH)})
        AddCommand(UINT(id), [this] {
            // Reads the chosen graph type first, then sets the X range for it, and draws last.
            UpdateData(true);
            SetGraphXRange();
            DrawGraph();
        });
    AddCommand(IDC_APPLY, [this] { OnApply(); });
    AddCommand(IDC_REVERT, [this] { OnRevert(); });
    AddGraphCommands();
    auto* description = GetDlgItemAs<QLineEdit>(this, IDC_DESCRIPTION);
    connect(description, &QLineEdit::editingFinished, this, [this] {
        UpdateData(true);
        if (m_onViewChanged)
            m_onViewChanged();
        // Writes the values back to the controls, so that the read-only name in the timing row
        // shows the new description.
        UpdateData(false);
    });
    connect(GetDlgItemAs<QLineEdit>(this, IDC_EQUATION), &QLineEdit::editingFinished, this,
            [this] { OnEquationEdited(); });
}

CSynapseProps::~CSynapseProps() = default;

// Returns the model's live synapse, not a copy. Whatever is written through it is in force at
// once, and only the snapshots can bring the old values back.
CSynapse& CSynapseProps::Type() const
{
    return m_data.m_synapses[m_nType];
}

// ---- Building ----

void CSynapseProps::Build()
{
    // Everything but the graph lies in the marked region that stays when shrunk.
    auto* top = NewControl<QWidget>(this, IDC_MARKER);
    auto* column = new QVBoxLayout(top);
    column->setContentsMargins(0, 0, 0, 0);
    auto* typeRow = new QHBoxLayout;
    for (int i = 0; i < kTypes; ++i)
        typeRow->addWidget(NewControl<QRadioButton>(top, IDC_TYPE_A + i, QString(QChar(char16_t('A' + i)))));
    typeRow->addSpacing(12);
    typeRow->addWidget(SynLabel(top, "Type (A-E)"));
    auto* letter = NewControl<QLineEdit>(top, IDC_LETTER);
    letter->setFixedWidth(letter->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 28);
    typeRow->addWidget(letter);
    typeRow->addStretch();
    column->addLayout(typeRow);
    column->addWidget(BuildRows(top));
    column->addWidget(BuildProperties(top));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(NewControl<QCheckBox>(top, IDC_EXPANDED, QStringLiteral("Show graph")));
    buttons->addStretch();
    buttons->addWidget(NewControl<QPushButton>(top, IDC_APPLY, QStringLiteral("Apply")));
    buttons->addWidget(NewControl<QPushButton>(top, IDC_REVERT, QStringLiteral("Revert")));
    auto* ok = NewControl<QPushButton>(top, IDOK, QStringLiteral("OK"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(NewControl<QPushButton>(top, IDCANCEL, QStringLiteral("Cancel")));
    column->addLayout(buttons);

    auto* root = new QVBoxLayout(this);
    root->addWidget(top);
    // The stretch of 1 gives extra height to the graph, while the upper part keeps its own.
    root->addWidget(BuildGraphPart(), 1);
}

QWidget* CSynapseProps::BuildRows(QWidget* parent)
{
    auto* box = new QGroupBox(QStringLiteral("Timing"), parent);
    auto* grid = new QGridLayout(box);
    const char* const headings[] = {"", "Active", "Latency (ms)", "Repeat", "Interval (ms)", "Count"};
    for (int c = 0; c < 6; ++c)
        grid->addWidget(SynLabel(box, headings[c]), 0, c);
    for (int i = 0; i < kTypes; ++i) {
        auto* name = NewControl<QLineEdit>(box, IDC_NAME_ROW + i);
        // The name is only shown here and is edited as the description below, so the field takes
        // neither typing nor focus.
        name->setReadOnly(true);
        name->setFocusPolicy(Qt::NoFocus);
        name->setMinimumWidth(name->fontMetrics().horizontalAdvance(QStringLiteral("Nicotinic ACh WWW")));
        grid->addWidget(name, i + 1, 0);
        grid->addWidget(NewControl<QCheckBox>(box, IDC_ACTIVE_ROW + i), i + 1, 1, Qt::AlignHCenter);
        grid->addWidget(SynPlace(box, IDC_LATENCY_ROW + i), i + 1, 2);
        grid->addWidget(NewControl<QCheckBox>(box, IDC_REPEAT_ROW + i), i + 1, 3, Qt::AlignHCenter);
        grid->addWidget(SynPlace(box, IDC_INTERVAL_ROW + i), i + 1, 4);
        grid->addWidget(SynPlace(box, IDC_COUNT_ROW + i), i + 1, 5);
    }
    return box;
}

QWidget* CSynapseProps::BuildProperties(QWidget* parent)
{
    auto* box = new QGroupBox(QStringLiteral("Properties of selected type"), parent);
    auto* grid = new QGridLayout(box);
    int row = 0;
    // Puts a label and its control side by side in the current row. The helper captures row by
    // reference and does not advance it, so two pairs can share a row and the caller steps on.
    const auto pair = [&](int column, const char* label, QWidget* w) {
        grid->addWidget(SynLabel(box, label), row, column);
        grid->addWidget(w, row, column + 1);
    };
    pair(0, "Description", NewControl<CEditEnter>(box, IDC_DESCRIPTION));
    m_pColour = NewControl<CClrButton>(box, IDC_COLOUR);
    m_pColour->setFixedSize(28, 22);
    grid->addWidget(m_pColour, row++, 2);
    pair(0, "Equil pot (mV)", SynPlace(box, IDC_REVERSAL));
    auto* effective = NewControl<QLineEdit>(box, IDC_EFFECTIVE);
    effective->setReadOnly(true);
    effective->setFocusPolicy(Qt::NoFocus);
    pair(2, "Effective equil pot (mV)", effective);
    ++row;
    pair(0, "Cond (mS/cm²)", SynPlace(box, IDC_CONDUCTANCE));
    ++row;
    pair(0, "Fraction Ca", SynPlace(box, IDC_FRACTION_CA));
    pair(2, "Fraction Na", SynPlace(box, IDC_FRACTION_NA));
    ++row;
    auto* shapes = new QHBoxLayout;
    const char* const shapeTexts[] = {"Square", "1 Exp", "2 Exp"};
    for (int s = 0; s < 3; ++s)
        shapes->addWidget(NewControl<QRadioButton>(box, IDC_SQUARE + s, QString::fromLatin1(shapeTexts[s])));
    grid->addLayout(shapes, row++, 0, 1, 2);
    pair(0, "dur", SynPlace(box, IDC_DURATION));
    pair(2, "rise exp frac", SynPlace(box, IDC_RISE));
    ++row;
    grid->addWidget(NewControl<QCheckBox>(box, IDC_CA_DEPENDENT, QStringLiteral("[Ca]ext dependent")), row, 0, 1, 2);
    pair(2, "[Ca]ext for max", SynPlace(box, IDC_CA_CEILING));
    ++row;
    auto* effect = new QHBoxLayout;
    effect->addWidget(NewControl<QRadioButton>(box, IDC_INCREASE, QStringLiteral("Increase")));
    effect->addWidget(NewControl<QRadioButton>(box, IDC_DECREASE, QStringLiteral("Decrease")));
    grid->addLayout(effect, row++, 0, 1, 2);
    grid->addWidget(NewControl<QCheckBox>(box, IDC_VOLT_DEP, QStringLiteral("Make voltage dependent")), row, 0, 1, 2);
    auto* forms = new QHBoxLayout;
    forms->addWidget(NewControl<QRadioButton>(box, IDC_LINEAR, QStringLiteral("Linear")));
    forms->addWidget(NewControl<QRadioButton>(box, IDC_USER_DEFINED, QStringLiteral("User-defined")));
    grid->addLayout(forms, row++, 2, 1, 2);
    pair(0, "Max unblocked rel cond", SynPlace(box, IDC_UNBLOCK_MULTIPLE));
    pair(2, "Full unblock pot (mV)", SynPlace(box, IDC_FULL_UNBLOCK));
    ++row;
    pair(2, "Thresh unblock pot (mV)", SynPlace(box, IDC_THRESHOLD_UNBLOCK));
    ++row;
    grid->addWidget(SynLabel(box, "Cond = f(v,g)"), row, 0);
    grid->addWidget(NewControl<CEditEnter>(box, IDC_EQUATION), row++, 1, 1, 3);
    grid->addWidget(SynLabel(box, "Facilitation"), row++, 0);
    pair(0, "Rate", SynPlace(box, IDC_FACILITATION));
    pair(2, "Time const (ms)", SynPlace(box, IDC_FACIL_TAU));
    ++row;
    grid->addWidget(NewControl<QCheckBox>(box, IDC_QUANTAL, QStringLiteral("Quantal")), row++, 0);
    pair(0, "Releasable pool", SynPlace(box, IDC_POOL));
    pair(2, "Mean content", SynPlace(box, IDC_MEAN_CONTENT));
    // Qt makes all the radio buttons of one parent exclude each other. Three independent choices
    // share this box, so each needs a group; otherwise choosing a shape would clear the increase
    // or decrease choice.
    GroupRadios(box, {IDC_SQUARE, IDC_SQUARE + 1, IDC_SQUARE + 2});
    GroupRadios(box, {IDC_INCREASE, IDC_DECREASE});
    GroupRadios(box, {IDC_LINEAR, IDC_USER_DEFINED});
    return box;
}

QWidget* CSynapseProps::BuildGraphPart()
{
    auto* part = new QWidget(this);
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(NewControl<QLabel>(part, IDC_GRAPH_TITLE), 0, Qt::AlignHCenter);
    // The graph and its buttons sit outside the marked region, so they disappear when the dialog
    // is shrunk.
    m_pGraph = NewControl<CXYGraph>(part, CXYGraph::IDC_GRAPH);
    m_pGraph->setMinimumSize(420, 220);
    column->addWidget(m_pGraph, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(NewControl<QRadioButton>(part, IDC_PROFILE_GRAPH, QStringLiteral("Conductance profile")));
    row->addWidget(NewControl<QRadioButton>(part, IDC_VOLTAGE_GRAPH, QStringLiteral("Voltage-dependency")));
    auto* quantal = NewControl<QRadioButton>(part, IDC_QUANTAL_GRAPH, QStringLiteral("Quantal counts"));
    quantal->hide();
    quantal->setEnabled(false);
    row->addWidget(quantal);
    GroupRadios(part, {IDC_PROFILE_GRAPH, IDC_VOLTAGE_GRAPH, IDC_QUANTAL_GRAPH});
    row->addWidget(NewControl<QCheckBox>(part, IDC_AUTOSCALE_Y, QStringLiteral("Autoscale Y")));
    row->addStretch();
    for (int id : {int(IDC_READ_X), int(IDC_READ_Y)}) {
        row->addWidget(CreateStatic(part, id == IDC_READ_X ? QStringLiteral("X") : QStringLiteral("Y")));
        auto* readout = NewControl<QLineEdit>(part, id);
        readout->setReadOnly(true);
        readout->setFocusPolicy(Qt::NoFocus);
        readout->setFixedWidth(readout->fontMetrics().horizontalAdvance(QStringLiteral("-0000.000")) + 10);
        row->addWidget(readout);
    }
    row->addWidget(CreateGraphCopyButton(
        part, IDC_COPY, [this](UINT command) { OnCmdMsg(command, nullptr); }, &m_pCopyMenu));
    column->addLayout(row);
    return part;
}

void CSynapseProps::AddTooltips()
{
    for (int i = 0; i < kTypes; ++i) {
        AddTooltip(IDC_TYPE_A + i, QStringLiteral("Select this synaptic type to view/edit properties"));
        AddTooltip(IDC_ACTIVE_ROW + i, QStringLiteral("Check to make this synaptic type active"));
        AddTooltip(IDC_REPEAT_ROW + i,
                   QStringLiteral("Check to make this synaptic type repetitively active at fixed intervals"));
        m_rows[size_t(i)].AddTooltips(m_ToolTip);
    }
    m_props.AddTooltips(m_ToolTip);
    for (const auto& [id, tip] : kSynTooltips)
        AddTooltip(id, QString::fromUtf8(tip));
}

// ---- Data ----

bool CSynapseProps::OnInitDialog()
{
    // The snapshot comes before any control can write to the model, so Revert and Cancel go back
    // to the state at opening.
    SaveCopy();
    BindEdits();
    CShrinkingDlg::OnInitDialog();
    AddTooltips();
    m_pGraph->m_yLabel = QStringLiteral("cond");
    m_pGraph->AutoscaleY(FALSE);
    RefreshAll();
    return true;
}

// Runs in both directions: with m_bSaveAndValidate set it reads the controls into the model,
// otherwise it fills them. The selected type's controls are read into Type(), so m_nType must name
// the type on show. The numeric edits are not exchanged here but bound in BindEdits.
void CSynapseProps::DoDataExchange(CDataExchange* pDX)
{
    CTypeGraphDlg::DoDataExchange(pDX);
    for (int i = 0; i < kTypes; ++i) {
        CSynapse& s = m_data.m_synapses[i];
        DDX_Check(pDX, IDC_ACTIVE_ROW + i, s.m_bActive);
        DDX_Check(pDX, IDC_REPEAT_ROW + i, s.m_bRepeat);
        if (!pDX->m_bSaveAndValidate)
            SetDlgItemText(IDC_NAME_ROW + i, s.m_strName);
    }
    CSynapse& t = Type();
    // Set only on the way out: the selected type changes through SetType, not through a read of
    // the buttons.
    if (!pDX->m_bSaveAndValidate)
        static_cast<QRadioButton*>(GetDlgItem(IDC_TYPE_A + m_nType))->setChecked(true);
    DDX_Text(pDX, IDC_DESCRIPTION, t.m_strName);
    // The button's position is the value, so the buttons must follow the Shape enum: Square 0, 1
    // Exp 1, 2 Exp 2.
    DDX_Radio(pDX, IDC_SQUARE, t.m_nShape);
    // This setting belongs to the model, so the box shows the same state whichever type is
    // selected.
    DDX_Check(pDX, IDC_CA_DEPENDENT, m_data.m_caSettings.m_bDependent);
    DDX_Check(pDX, IDC_VOLT_DEP, t.m_bVoltDep);
    DDX_Radio(pDX, IDC_LINEAR, t.m_nDepForm);
    // Increase is the first button, so it stores 0 in m_bDecrease and Decrease stores 1.
    DDX_Radio(pDX, IDC_INCREASE, t.m_bDecrease);
    DDX_Check(pDX, IDC_QUANTAL, t.m_bQuantal);
    DDX_Radio(pDX, IDC_PROFILE_GRAPH, m_nGraphType);
    // Only shown here. Typed text goes through OnEquationEdited, which tests it before the model
    // takes it.
    if (!pDX->m_bSaveAndValidate)
        SetDlgItemText(IDC_EQUATION, t.m_strEquation);
}

void CSynapseProps::BindEdits()
{
    // The property edits follow the selected type and must be bound again when it changes; each
    // timing row is tied to its own type.
    CSynapse& t = Type();
    m_props.Bind(SynPropRows(), t);
    for (int i = 0; i < kTypes; ++i)
        m_rows[size_t(i)].Bind(SynTimingRows(i), m_data.m_synapses[i]);
    m_bBound = true;
}

void CSynapseProps::RefreshAll()
{
    // Brings the whole dialog in line with the model after the type or its values have changed
    // from outside the controls.
    UpdateData(false);
    BindEdits();
    m_pLetter->SetValue(char16_t('A' + m_nType), FALSE);
    m_pColour->SetFaceColour(Type().m_colour);
    // May switch from the voltage graph back to the profile, so the range and the drawing come
    // after it.
    EnableControls();
    SetGraphXRange();
    DrawGraph();
    ShowEffectiveEquilibrium();
}

// Keeps two forms of the state: copies to restore from, and the stored bytes to compare with on
// Cancel.
void CSynapseProps::SaveCopy()
{
    for (int i = 0; i < kTypes; ++i)
        m_saved[size_t(i)].CopyFrom(m_data.m_synapses[i]);
    // CopyFrom leaves the calcium settings out, so they are saved on their own.
    m_savedCa = m_data.m_caSettings;
    m_savedStored = Stored();
}

// Comparing archived bytes covers the settings Serialize writes without a field-by-field test that
// would need upkeep.
QByteArray CSynapseProps::Stored()
{
    CArchive ar;
    for (CSynapse& type : m_data.m_synapses)
        type.Serialize(ar);
    return ar.Buffer();
}

// Puts the values back but does not refresh the edits; both callers run RefreshAll next, and then
// report the change.
void CSynapseProps::RestoreSaved()
{
    for (int i = 0; i < kTypes; ++i)
        m_data.m_synapses[i].CopyFrom(m_saved[size_t(i)]);
    m_data.m_caSettings = m_savedCa;
    m_pColour->SetFaceColour(Type().m_colour);
    if (m_onViewChanged)
        m_onViewChanged();
    EnableControls();
}

// ---- Types ----

void CSynapseProps::SetType(int type)
{
    // An index out of range is ignored and the present type stays. The owner is not told of the
    // selection here, so it can call this without being called back.
    if (type < 0 || type >= kTypes)
        return;
    m_nType = type;
    RefreshAll();
}

// The path for a choice made in the dialog: it also tells the owner, which SetType alone does not.
void CSynapseProps::ChooseType(int type)
{
    SetType(type);
    if (m_onTypeSelected)
        m_onTypeSelected(m_nType);
}

// Derives each control's state from the model, so it must run after UpdateData(true) has stored
// the latest clicks.
void CSynapseProps::EnableControls()
{
    const CSynapse& t = Type();
    for (int i = 0; i < kTypes; ++i) {
        const CSynapse& s = m_data.m_synapses[i];
        // Only the selected type's row can be edited. Its latency needs the type to be active, and
        // its interval and count need repeat as well.
        const bool current = i == m_nType;
        const bool active = current && s.m_bActive;
        const bool repeating = active && s.m_bRepeat;
        GetDlgItem(IDC_ACTIVE_ROW + i)->setEnabled(current);
        m_rows[size_t(i)].Edit(IDC_LATENCY_ROW + i)->setEnabled(active);
        GetDlgItem(IDC_REPEAT_ROW + i)->setEnabled(active);
        m_rows[size_t(i)].Edit(IDC_INTERVAL_ROW + i)->setEnabled(repeating);
        m_rows[size_t(i)].Edit(IDC_COUNT_ROW + i)->setEnabled(repeating);
    }
    // A decrease cannot facilitate, be voltage dependent or release quanta here.
    const bool increase = !t.m_bDecrease;
    const bool voltDep = increase && t.m_bVoltDep;
    // The three unblock edits belong to the linear form and the equation to the user-defined one,
    // so at most one of the two sets is enabled.
    const bool linear = voltDep && t.m_nDepForm == 0;
    const bool quantal = increase && t.m_bQuantal;
    m_props.Edit(IDC_RISE)->setEnabled(t.m_nShape == CSynapse::kDualExp);
    // Depends on the model's switch, not on the selected type.
    m_props.Edit(IDC_CA_CEILING)->setEnabled(m_data.m_caSettings.m_bDependent != 0);
    GetDlgItem(IDC_VOLT_DEP)->setEnabled(increase);
    GetDlgItem(IDC_LINEAR)->setEnabled(voltDep);
    GetDlgItem(IDC_USER_DEFINED)->setEnabled(voltDep);
    for (int id : {int(IDC_UNBLOCK_MULTIPLE), int(IDC_FULL_UNBLOCK), int(IDC_THRESHOLD_UNBLOCK)})
        m_props.Edit(id)->setEnabled(linear);
    GetDlgItem(IDC_EQUATION)->setEnabled(voltDep && t.m_nDepForm == 1);
    m_props.Edit(IDC_FACILITATION)->setEnabled(increase);
    m_props.Edit(IDC_FACIL_TAU)->setEnabled(increase);
    GetDlgItem(IDC_QUANTAL)->setEnabled(increase);
    m_props.Edit(IDC_POOL)->setEnabled(quantal);
    m_props.Edit(IDC_MEAN_CONTENT)->setEnabled(quantal);
    // Runs last, because a switch just changed may have taken away the voltage graph now on show.
    OnExpandChanged();
}

int CSynapseProps::OnExpandChanged()
{
    // No voltage-dependency graph for a type without the dependence.
    const bool voltDep = Type().m_bVoltDep && !Type().m_bDecrease;
    GetDlgItem(IDC_VOLTAGE_GRAPH)->setEnabled(m_bExpanded && voltDep);
    // If the voltage graph is showing when the dependence goes, the profile takes its place, with
    // its own X range and a fresh drawing. Otherwise the graph on show would no longer apply to
    // the type.
    if (m_nGraphType == 1 && !voltDep) {
        m_nGraphType = 0;
        static_cast<QRadioButton*>(GetDlgItem(IDC_PROFILE_GRAPH))->setChecked(true);
        SetGraphXRange();
        DrawGraph();
    }
    return 0;
}

// ---- Changes ----

void CSynapseProps::Changed()
{
    // The callback is optional; without one a change still takes effect in the model.
    if (m_onChange)
        m_onChange();
}

void CSynapseProps::OnSwitch(bool redrawGraph, bool rerunAlways)
{
    const CSynapse& t = Type();
    // The values are copied, because t refers to the live synapse and UpdateData changes it
    // underneath.
    const int before[] = {t.m_nShape, t.m_nDepForm, t.m_bVoltDep};
    UpdateData(true);
    EnableControls();
    if (redrawGraph)
        DrawGraph();
    const int after[] = {t.m_nShape, t.m_nDepForm, t.m_bVoltDep};
    // Without rerunAlways, a change is reported only if the shape, the form or the voltage
    // dependence now differs.
    if (rerunAlways || !std::equal(std::begin(before), std::end(before), std::begin(after)))
        Changed();
}

void CSynapseProps::OnIncreaseDecrease()
{
    const CSynapse& t = Type();
    const int before = t.m_bDecrease;
    UpdateData(true);
    // The settings stay in the data and apply again once the type is an increase. The note appears
    // for each click that finds a decrease with one of them set; a facilitation within 1e-7 of 1
    // counts as none.
    if (t.m_bDecrease && (t.m_bVoltDep || t.m_bQuantal || std::fabs(t.m_dFacilitation - 1) >= 1e-7))
        AfxMessageBox(QStringLiteral("NOTE: conductance decrease synapses cannot facilitate, be voltage dependent, or "
                                     "show quantal release in this simulation. These settings will be ignored."),
                      MB_OK | MB_ICONINFORMATION);
    EnableControls();
    DrawGraph();
    // A click on the button already chosen does not report a change.
    if (before != t.m_bDecrease)
        Changed();
}

void CSynapseProps::Notify(const char* text, const char* key)
{
    CNotifyNoShowAgain notice(QString::fromUtf8(text), 1, QStringLiteral("Information"), 0, this);
    notice.ShowUnlessSuppressed(QString::fromUtf8(key));
}

// Keeps the interval above the duration, so that one event is over before the next begins. With a
// duration of 25 and an interval of 20 the interval becomes 26. The rule holds whether or not the
// type repeats.
void CSynapseProps::CheckInterval()
{
    CSynapse& t = Type();
    if (t.m_dDuration < t.m_dInterval)
        return;
    t.m_dInterval = t.m_dDuration + 1;
    // The value was changed behind the edit, which must be told to show it.
    m_rows[size_t(m_nType)].Refresh();
    Notify("Interval between synapse repetitions must be greater than synaptic duration. Increasing interval.",
           "AdvancedHH::CSynapseProps::OnValChange  IDC_SQUARE_DUR");
}

void CSynapseProps::OnNumericChanged(int id)
{
    // By now the edit has put the new value into the synapse. Conflicts are settled first, so that
    // the display and the reported change work with the corrected values.
    CSynapse& t = Type();
    const char* const fractionKey = "AdvancedHH::CSynapseProps::OnValChange  frac Na/Ca";
    const char* const unblockKey = "AdvancedHH::CSynapseProps::OnValChange  volt-dep thresh";
    switch (id) {
    case IDC_FRACTION_CA:
        // The value just edited gives way, not the other: with Na at 0.4, a Ca fraction of 0.7 is
        // cut to 0.6. This keeps the share left for the other ions from going negative.
        if (t.m_dFractionCa + t.m_dFractionNa > 1) {
            t.m_dFractionCa = 1 - t.m_dFractionNa;
            m_props.Refresh();
            Notify("NOTE: the fractional Ca current plus fractional Na current cannot be greater than 1. Adjusting "
                   "fractional Ca current.",
                   fractionKey);
        }
        break;
    case IDC_FRACTION_NA:
        // The mirror case: the Na fraction gives way to the Ca fraction already set.
        if (t.m_dFractionNa + t.m_dFractionCa > 1) {
            t.m_dFractionNa = 1 - t.m_dFractionCa;
            m_props.Refresh();
            Notify("NOTE: the fractional Na current plus fractional Ca current cannot be greater than 1. Adjusting "
                   "fractional Na current.",
                   fractionKey);
        }
        break;
    case IDC_FULL_UNBLOCK:
        // Moves the edited potential to 1 mV above the other: a full unblock of -65 with a
        // threshold of -60 becomes -59. The linear form needs a rising span between the two.
        if (t.m_dThresholdUnblockV >= t.m_dFullUnblockV) {
            t.m_dFullUnblockV = t.m_dThresholdUnblockV + 1;
            m_props.Refresh();
            Notify("NOTE: the full unblock potential must be above the threshold unblock potential. Adjusting.",
                   unblockKey);
        }
        break;
    case IDC_THRESHOLD_UNBLOCK:
        // Here the threshold was edited, so it moves to 1 mV below the full potential: -20 against
        // -30 becomes -31.
        if (t.m_dThresholdUnblockV >= t.m_dFullUnblockV) {
            t.m_dThresholdUnblockV = t.m_dFullUnblockV - 1;
            m_props.Refresh();
            Notify("NOTE: the threshold unblock potential must be below the full unblock potential. Adjusting.",
                   unblockKey);
        }
        break;
    default:
        break;
    }
    // A typed interval at or below the duration would overlap its events: raised too.
    if (id == IDC_DURATION || id == IDC_LATENCY_ROW + m_nType || id == IDC_INTERVAL_ROW + m_nType)
        CheckInterval();
    // Fractions, conductance and reversal potential all enter the effective potential, so it is
    // worked out again after any edit.
    ShowEffectiveEquilibrium();
    DrawGraph();
    Changed();
}

// A new equation must pass two tests before it is kept: it has to evaluate at a sample point, and
// it must not give a negative conductance. Failing either brings back the old text.
void CSynapseProps::OnEquationEdited()
{
    CSynapse& t = Type();
    const QString old = t.m_strEquation;
    const QString typed = GetDlgItemText(IDC_EQUATION);
    // editingFinished also fires when the field merely loses focus, so unchanged text ends here
    // without a new run.
    if (typed == old)
        return;
    const auto restore = [&] {
        t.m_strEquation = old;
        SetDlgItemText(IDC_EQUATION, old);
    };
    // At this point the parser still holds the old equation, so a failure needs only the text put
    // back.
    if (!TestUserEquation({{QStringLiteral("v"), -70.0}, {QStringLiteral("g"), 1.0}}, typed, QString())) {
        restore();
        return;
    }
    // The second test runs through the synapse's own evaluation, so the equation has to be
    // installed and compiled first. The field is enabled only for the user-defined form, so
    // ApplyVoltageDependence takes the parser's branch.
    t.m_strEquation = typed;
    t.DefineParserFunctions();
    if (RefuseNegativeConductance([&t](int v) {
            double g = 1;
            t.ApplyVoltageDependence(g, v);
            return g;
        })) {
        restore();
        // The parser now holds the refused equation; without this call the run would use it while
        // the dialog shows the old one.
        t.DefineParserFunctions();
        return;
    }
    DrawGraph();
    Changed();
}

// ---- The effective potential and the graph ----

void CSynapseProps::ShowEffectiveEquilibrium()
{
    // Shows the mean of the carriers' equilibrium potentials weighted by their shares. With a Na
    // fraction of 0.2, sodium at 60 mV and the other ions at 0 mV, the result is 12 mV.
    const CSynapse& t = Type();
    const CSingleNeuron& n = m_data.m_neuron;
    const double eCa = CalciumEquilibrium(ExtracellularCa, n.m_dCa);
    // Sodium's Nernst potential: a tenfold excess outside gives 25.335 × ln 10 = 58.3 mV. The
    // logarithm needs both concentrations above 0; otherwise 0 is shown.
    const double eNa = ExtracellularNa > 0 && n.m_dNa > 0 ? kSynRTOverF * std::log(ExtracellularNa / n.m_dNa) : 0.0;
    const double fCa = t.m_dFractionCa;
    const double fNa = t.m_dFractionNa;
    double shown = t.m_dEquilibrium;
    bool ownPotential = true;
    // One ion carries everything, so its potential is the answer and the type's own reversal
    // potential has no effect.
    if (fCa == 1 || fNa == 1) {
        shown = fCa == 1 ? eCa : eNa;
        ownPotential = false;
    } else if (fCa != 0 || fNa != 0) {
        const double g = t.m_dCondDensity;
        const double gCa = fCa * g;
        const double gNa = fNa * g;
        const double gX = (1 - fCa - fNa) * g;
        // Fractions that add up to 1 can leave a tiny remainder: 1 - 0.7 - 0.3 comes to about
        // 5.6e-17 in doubles. The tolerance treats that as no share for the other ions.
        ownPotential = std::fabs(gX) >= 1e-7;
        const double total = gCa + gNa + (ownPotential ? gX : 0);
        // No conductance at all leaves nothing to weigh: the ions' own potential.
        if (std::fabs(total) < 1e-12)
            shown = ownPotential ? t.m_dEquilibrium : (fCa >= fNa ? eCa : eNa);
        else
            shown = (eCa * gCa + eNa * gNa + (ownPotential ? t.m_dEquilibrium * gX : 0)) / total;
    }
    SetDlgItemText(IDC_EFFECTIVE, FormatC("%.*lf", 1, shown));
    // The reversal edit is disabled when the type's own potential does not enter the result.
    m_props.Edit(IDC_REVERSAL)->setEnabled(ownPotential);
}

void CSynapseProps::SetGraphXRange()
{
    // The margin of 1 ms on each side shows the curve at 0 before and after the event: a duration
    // of 2 gives -1 to 3.
    if (m_nGraphType == 0)
        SetGraphX(-1, Type().m_dDuration + 1);
    else
        SetGraphX(-80, 10);
}

// Draws from the settings alone, so no run is needed. The values are densities, not scaled by the
// membrane area as a run's are.
void CSynapseProps::DrawGraph()
{
    CSynapse& t = Type();
    const bool profile = m_nGraphType == 0;
    SetDlgItemText(IDC_GRAPH_TITLE, profile ? QStringLiteral("Conductance vs Time")
                                            : QStringLiteral("Conductance vs Post-Synaptic Membrane Potential"));
    m_pGraph->m_xLabel = profile ? QStringLiteral("ms") : QStringLiteral("mV");
    // The lines are cleared at each drawing, so that the marker at 0 mV neither piles up nor stays
    // on the time graph.
    m_pGraph->m_horzLines.clear();
    if (!profile)
        m_pGraph->m_horzLines.push_back(0.0);
    // Fixes the bottom of the axis at 0, so that autoscaling moves only the top.
    if (m_bAutoscaleY)
        m_pGraph->m_yMin = 0;
    DrawCurve(
        [&t, profile](double x) {
            // Both curves start from the baseline density. The profile multiplies it by the time
            // course, which is 0 outside the event; the voltage curve passes it through the same
            // method a run uses.
            double y = t.m_dCondDensity;
            if (profile)
                y *= SynapseTimeCourse(t, x);
            else
                t.ApplyVoltageDependence(y, x);
            return y;
        },
        t.m_colour);
}

QString CSynapseProps::GraphHeader() const
{
    // The units must match the axis labels set in DrawGraph, as both describe the same two
    // columns.
    return m_nGraphType == 0 ? QStringLiteral("ms\tCond\n") : QStringLiteral("mV\tCond\n");
}

// ---- Closing ----

void CSynapseProps::OnApply()
{
    // The model already has the values, so Apply only moves the point that Revert and Cancel
    // return to.
    SaveCopy();
}

void CSynapseProps::OnRevert()
{
    // Goes back to the last Apply, or to the opening if there was none. The change is reported
    // even if nothing differed.
    RestoreSaved();
    RefreshAll();
    Changed();
}

void CSynapseProps::OnOK()
{
    // The edits are already in the model, so nothing is written here; closing is left to the
    // owner's callback.
    if (m_onClose)
        m_onClose();
}

void CSynapseProps::OnCancel()
{
    // Closed untouched since the last Apply, there is nothing to take back: the document
    // stays unchanged and no run starts.
    if (Stored() != m_savedStored) {
        // The values go back before the display is refreshed, and the owner hears of the change
        // last, so that it finds the restored state.
        RestoreSaved();
        RefreshAll();
        Changed();
    }
    if (m_onClose)
        m_onClose();
}
