/*
 * Edits the voltage-dependent channels of a neuron, their gates and a graph of the gates'
 * kinetics, in a dialog that is not modal. Edits go straight into the live channel, while m_backup
 * keeps its state from when it was selected or last applied; Revert, Cancel and a refused switch
 * copy that back. SelectChannel is the central refresh: it sets the current channel and gate,
 * rebinds the controls and takes a new backup. Handlers store a change, redraw what depends on it
 * and then tell the owner through callbacks, each of which may be unset.
 */
#include "graphs/VoltDepChanProps.h"

#include "controls/Clipboard.h"
#include "controls/ClrButton.h"
#include "controls/ColorListBox.h"
#include "controls/ControlMessages.h"
#include "controls/EditID.h"
#include "controls/FileHelpers.h"
#include "controls/FormTable.h"
#include "controls/Label.h"
#include "controls/NumericEditWithSpin.h"
#include "graphs/ChannelReversal.h"
#include "graphs/EditRows.h"
#include "graphs/GateParamDlgs.h"
#include "graphs/GraphCopyButton.h"
#include "graphs/XYGraph.h"
#include "membrane/BaseNeuron.h"
#include "membrane/MembraneSupport.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Ui.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using K = FormKind;
using ChanRow = ParamRow<CVoltDepChan>;

// Each row ties an edit's id to the channel field it changes, the field of its spin and its
// tooltip. Create and Bind are given this same table, and the form table below leaves the tips of
// these edits null because they are supplied here.
const ChanRow kChanEditRows[] = {
    DoubleEditRow<CVoltDepChan>(
        CVoltDepChanProps::IDC_EQUILIBRIUM, FieldOf<&CVoltDepChan::m_dEquilibrium>,
        FieldOf<&CVoltDepChan::m_spinEquilibrium>,
        "Equilibrium (reversal) potential of the channel for unspecified ions (set from concentrations if "
        "Na, Ca, or GHK)"),
    DoubleEditRow<CVoltDepChan>(CVoltDepChanProps::IDC_MAX_COND, FieldOf<&CVoltDepChan::m_dMeanMaxCond>,
                                FieldOf<&CVoltDepChan::m_spinMaxCond>,
                                "Maximum (fully open) area-specific conductance of the channel"),
    DoubleEditRow<CVoltDepChan>(CVoltDepChanProps::IDC_FRACTION_CA, FieldOf<&CVoltDepChan::m_dFractionCa>,
                                FieldOf<&CVoltDepChan::m_spinFractionCa>,
                                "Fraction of the total current carried by calcium (0 : 1)"),
    DoubleEditRow<CVoltDepChan>(CVoltDepChanProps::IDC_FRACTION_NA, FieldOf<&CVoltDepChan::m_dFractionNa>,
                                FieldOf<&CVoltDepChan::m_spinFractionNa>,
                                "Fraction of the total current carried by sodium (0 : 1)"),
    DoubleEditRow<CVoltDepChan>(CVoltDepChanProps::IDC_PERMEABILITY, FieldOf<&CVoltDepChan::m_dGHKPermeability>,
                                FieldOf<&CVoltDepChan::m_spinPermeability>,
                                "Permeability: units generate GHK current density in µA/cm²"),
    IntEditRow<CVoltDepChan>(CVoltDepChanProps::IDC_VALENCY, FieldOf<&CVoltDepChan::m_nGHKValency>,
                             FieldOf<&CVoltDepChan::m_spinValency>, "Valency (charge) of carrier ion"),
    DoubleEditRow<CVoltDepChan>(
        CVoltDepChanProps::IDC_INNER, FieldOf<&CVoltDepChan::m_dGHKInner>, FieldOf<&CVoltDepChan::m_spinInner>,
        "Intracellular concentration of the carrier ion (may change if concentration is modelled)"),
    DoubleEditRow<CVoltDepChan>(CVoltDepChanProps::IDC_OUTER, FieldOf<&CVoltDepChan::m_dGHKOuter>,
                                FieldOf<&CVoltDepChan::m_spinOuter>, "Extracellular concentration of the carrier ion"),
};

// Kept apart from the channel rows because it binds to a gate: it is bound again when another gate
// is selected, while the channel edits stay as they are.
const ParamRow<CChanGate> kChanExponentRow[] = {IntEditRow<CChanGate>(
    CVoltDepChanProps::IDC_EXPONENT, FieldOf<&CChanGate::m_nExponent>, FieldOf<&CChanGate::m_spinExponent>,
    "Number of gates of selected type within channel (all must be open for channel to open)")};

using P = CVoltDepChanProps;

// The upper part, above the divider: the channel on the left, its gates on the right.
constexpr FormControl kChanPropsForm[] = {
    {0, K::Static, "ID", nullptr, {0, 0}},
    {P::IDC_ID, K::Edit, "", "Set the voltage-dependent channel to edit", {0, 1}, {}, 50},
    {0, K::Static, "Description", nullptr, {1, 0}},
    {P::IDC_DESCRIPTION, K::EnterEdit, "", "Text description of channel", {1, 1}, {}, 90},
    {0, K::Static, "Short name", nullptr, {2, 0}},
    {P::IDC_SHORT_NAME, K::EnterEdit, "", "Short text label for channel, no spaces", {2, 1}},
    {P::IDC_EQUILIBRIUM_LABEL, K::Static, "Equil pot (mV)", nullptr, {3, 0}},
    {P::IDC_EQUILIBRIUM, K::Edit, "", nullptr, {3, 1}},
    {P::IDC_MAX_COND_LABEL, K::Static, "Max cond (mS/cm²)", nullptr, {4, 0}},
    {P::IDC_MAX_COND, K::Edit, "", nullptr, {4, 1}},
    {0, K::Static, "Abs max cond (nS)", nullptr, {5, 0}},
    {P::IDC_ABS_COND, K::Edit, "", "Maximum (fully open) absolute conductance of the channel", {5, 1}},
    {0, K::Static, "Fraction carried by Ca", nullptr, {6, 0}},
    {P::IDC_FRACTION_CA, K::Edit, "", nullptr, {6, 1}},
    {0, K::Static, "Fraction carried by Na", nullptr, {7, 0}},
    {P::IDC_FRACTION_NA, K::Edit, "", nullptr, {7, 1}},
    {0, K::Static, "Effective equil pot (mV)", nullptr, {8, 0}},
    {P::IDC_EFFECTIVE,
     K::Edit,
     "",
     "Effective equilibrium potential combining Na, Ca and unspecified ions (read only). May vary if intracellular "
     "concentration varies.",
     {8, 1}},
    {0, K::Static, "Trace colour", nullptr, {9, 0}},
    {P::IDC_COLOUR, K::ColourButton, "", "Click to set colour of traces associated with this channel", {9, 1}},
    {P::IDC_BLOCK, K::Check, "Block", "Block channel (equivalent to zero conductance", {10, 0}},
    {P::IDC_REQUIRES_ACTIVATION,
     K::Check,
     "Requires Activation",
     "Channel needs drug or light activation to conduct",
     {10, 1}},
    {P::IDC_USE_GHK,
     K::Check,
     "Use GHK current",
     "Use Goldman-Hodgkin-Katz equation to calculate current",
     {11, 0, 1, 2}},
    {P::IDC_PERMEABILITY_LABEL, K::Static, "P (re µA/cm²)", nullptr, {12, 0}},
    {P::IDC_PERMEABILITY, K::Edit, "", nullptr, {12, 1}},
    {P::IDC_VALENCY_LABEL, K::Static, "z", nullptr, {13, 0}},
    {P::IDC_VALENCY, K::Edit, "", nullptr, {13, 1}},
    {P::IDC_INNER_LABEL, K::Static, "[in] (mM)", nullptr, {14, 0}},
    {P::IDC_INNER, K::Edit, "", nullptr, {14, 1}},
    {P::IDC_OUTER_LABEL, K::Static, "[out] (mM)", nullptr, {15, 0}},
    {P::IDC_OUTER, K::Edit, "", nullptr, {15, 1}},
    {CShrinkingDlg::IDC_EXPANDED,
     K::Check,
     "Show graph",
     "Show a graph of the voltage-dependency of kinetic variables",
     {16, 0, 1, 2}},

    {0, K::Static, "Gates", nullptr, {0, 3}},
    {P::IDC_ADD_GATE, K::Button, "Add", "Add a gate to the channel (max 5). Edit after addition.", {1, 7}},
    {P::IDC_DELETE_GATE, K::Button, "Del", "Delete selected gate from channel (must be at least 1 gate left)", {2, 7}},
    {0, K::Static, "Description", nullptr, {4, 3}},
    {P::IDC_GATE_DESCRIPTION, K::EnterEdit, "", nullptr, {4, 4, 1, 3}},
    {P::IDC_LOCK, K::Check, "Lock", "Lock kinetic parameters to prevent accidental change", {4, 7}},
    {0, K::Static, "Exp #", nullptr, {5, 3}},
    {P::IDC_EXPONENT, K::Edit, "", nullptr, {5, 4}},
    {0, K::Static, "Pre-defined", nullptr, {6, 3}},
    {P::IDC_FORM_FIRST + 0,
     K::Radio,
     "Na: m",
     "Gate uses pre-defined values for Hodgkin-Huxley sodium activation (m) gate. Not editable.",
     {6, 4}},
    {P::IDC_FORM_FIRST + 1,
     K::Radio,
     "Na: h",
     "Gate uses pre-defined values for Hodgkin-Huxley sodium inactivation (h) gate. Not editable.",
     {6, 6}},
    {P::IDC_FORM_FIRST + 2,
     K::Radio,
     "K: n",
     "Gate uses pre-defined values for Hodgkin-Huxley potassium activation (n) gate. Not editable.",
     {6, 7}},
    {P::IDC_FORM_FIRST + 3,
     K::Radio,
     "∞ τ",
     "Use time-infinity probability and time constant equations, with pre-defined forms",
     {7, 4}},
    {P::IDC_OK_FIRST + 0, K::Check, "", "Flag to indicate that parameters are satisfactory", {7, 5}},
    {P::IDC_FORM_FIRST + 4,
     K::Radio,
     "α β HH",
     "Use transition rate constant (alpha, beta) equations, with pre-defined forms similar to the original HH "
     "model",
     {7, 6}},
    {P::IDC_OK_FIRST + 1, K::Check, "", "Flag to indicate that parameters are satisfactory", {7, 7}},
    {P::IDC_FORM_FIRST + 5,
     K::Radio,
     "α β gen",
     "Use transition rate constant (alpha, beta) equations, with a pre-defined generic form",
     {8, 4}},
    {P::IDC_OK_FIRST + 2, K::Check, "", "Flag to indicate that parameters are satisfactory", {8, 5}},
    {0, K::Static, "User-defined", nullptr, {9, 3}},
    {P::IDC_FORM_FIRST + 6,
     K::Radio,
     "∞ τ",
     "Use user-defined time-infinity probability and time constant equations",
     {9, 4}},
    {P::IDC_OK_FIRST + 3, K::Check, "", "Flag to indicate that parameters are satisfactory", {9, 5}},
    {P::IDC_FORM_FIRST + 7,
     K::Radio,
     "α β",
     "Use user-defined transition rate constant (alpha, beta) equations",
     {9, 6}},
    {P::IDC_OK_FIRST + 4, K::Check, "", "Flag to indicate that parameters are satisfactory", {9, 7}},

    {IDOK, K::DefaultButton, "OK", nullptr, kButtonRow},
    {IDCANCEL, K::Button, "Cancel", "Abandon any changes (since last Apply) and close dialog", kButtonRow},
    {P::IDC_APPLY, K::Button, "Apply", "'Lock in' any changes without closing dialog", kButtonRow},
    {P::IDC_REVERT, K::Button, "Revert", "Abandon any changes (since last Apply) without closing dialog", kButtonRow},
};
// Controls are found by id throughout the dialog, so a repeated id would make a lookup ambiguous.
// The 0 shared by the plain labels does not count as a repeat.
static_assert(HasUniqueIds(kChanPropsForm));

// The gate's OK flag behind each "OK" box, in the order of the boxes (forms 3 to 7).
constexpr ChanGateParams::OkFlag kChanOkFlags[5] = {ChanGateParams::kOkPredefInfTau, ChanGateParams::kOkHHAlphaBeta,
                                                    ChanGateParams::kOkGenericAlphaBeta, ChanGateParams::kOkUserInfTau,
                                                    ChanGateParams::kOkUserAlphaBeta};

// The order is that of the radio ids from IDC_PROBABILITY up, and the tips below follow it; change
// all three together.
const char* const kChanDisplayTexts[4] = {"Probability (t inf)", "Time constant", "Alpha", "Beta"};
const char* const kChanDisplayTips[4] = {
    "Steady-state (time infinity) open probability v membrane potential",
    "Time constant with which steady-state open probability is approached v membrane potential",
    "Shut-to-open (alpha) transition rate constant v membrane potential",
    "Open-to-shut (beta) transition rate constant v membrane potential"};

// One colour for each gate the dialog lets a user add; GateColour makes up the colours of gates
// beyond these.
constexpr COLORREF kChanGateColours[5] = {RGB(192, 0, 0), RGB(32, 32, 255), RGB(255, 128, 0), RGB(255, 0, 255),
                                          RGB(0, 192, 0)};

// A refusal or adjustment, with the exclamation icon.
void ChanWarn(const char* text)
{
    AfxMessageBox(QString::fromUtf8(text), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

// Later gates step the hue by 67 degrees round the circle: gate 5 gets 335, and gate 6 gets 402 -
// 360 = 42. As 67 and 360 have no common factor, a hue comes round again only after 360 gates.
COLORREF CVoltDepChanProps::GateColour(int gate)
{
    if (gate < 5)
        return kChanGateColours[gate];
    // A file may bring more gates than the dialog adds: each further one a hue of its own.
    const QColor c = QColor::fromHsv((gate * 67) % 360, 255, 200);
    return RGB(c.red(), c.green(), c.blue());
}

CVoltDepChanProps::CVoltDepChanProps(CBaseNeuron& neuron, bool networkMode, Owner owner, QWidget* parent)
    : CShrinkingDlg(IDD, parent), m_neuron(neuron), m_bNetwork(networkMode), m_owner(std::move(owner))
{
    setWindowTitle(QStringLiteral("Voltage-Dependent Channel Properties"));
    setModal(false);
    m_bExpanded = 0;
    // The form has to exist before ConnectControls runs, which looks controls up by id and uses
    // m_pGateList directly.
    BuildForm();
    ConnectControls();
}

CVoltDepChanProps::~CVoltDepChanProps() = default;

// ---- Building ----

void CVoltDepChanProps::BuildForm()
{
    // The marked region: everything shown while the graph is hidden.
    auto* upper = NewControl<QFrame>(this, IDC_MARKER);
    // The leading :: picks the free function that fills a grid from a table, not this method of
    // the same name.
    QGridLayout* grid = ::BuildForm(upper, kChanPropsForm);
    // Column 2 holds no control; it is the gap between the channel's columns 0 and 1 and the
    // gates' columns from 3 on.
    grid->setColumnMinimumWidth(2, 12);
    // Each "OK" box right beside the radio of its form.
    for (int box = 0; box < 5; ++box) {
        // The first three forms are fixed presets without an "OK" box, so box 0 belongs to form 3
        // and box 4 to form 7.
        QWidget* radio = GetDlgItem(IDC_FORM_FIRST + 3 + box);
        QWidget* ok = GetDlgItem(IDC_OK_FIRST + box);
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        // The position must be read while the radio is still in the grid. Both widgets then leave
        // their own cells and share a row layout in the radio's cell.
        grid->getItemPosition(grid->indexOf(radio), &row, &column, &rowSpan, &columnSpan);
        grid->removeWidget(radio);
        grid->removeWidget(ok);
        auto* pair = new QHBoxLayout;
        pair->addWidget(radio);
        pair->addWidget(ok);
        pair->addStretch(1);
        grid->addLayout(pair, row, column);
    }

    m_pGateList = NewControl<CColorListBox>(upper, IDC_GATE_LIST);
    m_pGateList->setMinimumHeight(DluToPixelsY(30));
    // Covers rows 1 to 3 and columns 3 to 6, which leaves column 7 free for the Add and Del
    // buttons.
    grid->addWidget(m_pGateList, 1, 3, 3, 4);

    auto* equations = NewControl<QGroupBox>(upper, IDC_EQUATIONS);
    equations->setTitle(QStringLiteral("Equations"));
    m_pPageStack = new QStackedLayout(equations);
    // The order is the form number: ShowKineticsPage uses a gate's m_nForm as the index into this
    // list, so a page moved here would appear for the wrong form.
    m_pages = {new cHH_m(this),      new cHH_h(this),         new cHH_n(this),       new cInfTau(this),
               new cAlphaBeta(this), new cAlphaBetaGen(this), new cUserInfTau(this), new cUserAlphaBeta(this)};
    for (CGateFormDlg* page : m_pages)
        m_pPageStack->addWidget(page);
    grid->addWidget(equations, 10, 3, 7, 5);

    m_pID = new CEditID(this);
    m_pID->Attach(IDC_ID, 0, this, 0, 0, 0);
    // The edits are attached to controls that the form table has already created, so this has to
    // follow the building of the grid.
    m_channelEdits.Create(this, kChanEditRows);
    m_gateEdits.Create(this, kChanExponentRow);
    // These two show results worked out from other fields, so they can be read and copied but not
    // typed into.
    for (int id : {int(IDC_ABS_COND), int(IDC_EFFECTIVE)})
        GetDlgItemAs<QLineEdit>(this, id)->setReadOnly(true);
    m_pColour = GetDlgItemAs<CClrButton>(this, IDC_COLOUR);
    // The eight radios are one choice, although they stand under two captions and some of them sit
    // in nested layouts.
    GroupRadios(this, {IDC_FORM_FIRST, IDC_FORM_FIRST + 1, IDC_FORM_FIRST + 2, IDC_FORM_FIRST + 3, IDC_FORM_FIRST + 4,
                       IDC_FORM_FIRST + 5, IDC_FORM_FIRST + 6, IDC_FORM_FIRST + 7});

    auto* root = new QVBoxLayout(this);
    root->addWidget(upper);
    // The stretch of 1 gives the extra height of an enlarged window to the graph part and not to
    // the form.
    root->addWidget(BuildGraphPart(), 1);
}

QWidget* CVoltDepChanProps::BuildGraphPart()
{
    // The graph reports to its parent, the dialog: its controls are the dialog's children.
    auto* part = new QWidget(this);
    auto* row = new QHBoxLayout(part);
    row->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    m_pGraph = NewControl<CXYGraph>(this, CXYGraph::IDC_GRAPH);
    m_pGraph->setMinimumSize(420, 260);
    left->addWidget(m_pGraph, 1);
    left->addSpacing(DluToPixelsY(2));
    m_pLegendRow = new QHBoxLayout;
    m_pLegendRow->setSpacing(DluToPixelsX(6));
    m_pLegendRow->addStretch(1);
    left->addLayout(m_pLegendRow);
    row->addLayout(left, 1);

    auto* column = new QVBoxLayout;
    // Consecutive ids let the handlers and tooltips address the four displays by index.
    for (int i = 0; i < 4; ++i)
        column->addWidget(NewControl<QRadioButton>(this, IDC_PROBABILITY + i, QString::fromUtf8(kChanDisplayTexts[i])));
    GroupRadios(this, {IDC_PROBABILITY, IDC_PROBABILITY + 1, IDC_PROBABILITY + 2, IDC_PROBABILITY + 3});
    column->addWidget(NewControl<QCheckBox>(this, IDC_AUTOSCALE_Y, QStringLiteral("Autoscale Y")));
    auto* readouts = new QGridLayout;
    readouts->addWidget(NewControl<QLabel>(this, 0, QStringLiteral("X")), 0, 0);
    readouts->addWidget(NewControl<QLineEdit>(this, IDC_READ_X), 0, 1);
    readouts->addWidget(NewControl<QLabel>(this, 0, QStringLiteral("Y")), 1, 0);
    readouts->addWidget(NewControl<QLineEdit>(this, IDC_READ_Y), 1, 1);
    for (int id : {int(IDC_READ_X), int(IDC_READ_Y)}) {
        auto* edit = GetDlgItemAs<QLineEdit>(this, id);
        edit->setReadOnly(true);
        // Focus by click only keeps the read-outs out of the Tab order, while their text can still
        // be selected with the mouse.
        edit->setFocusPolicy(Qt::ClickFocus);
    }
    column->addLayout(readouts);
    column->addWidget(CreateGraphCopyButton(
        this, IDC_COPY, [this](UINT command) { OnCopyCommand(command); }, &m_pCopyMenu));
    column->addStretch(1);
    row->addLayout(column);
    // The children were made on the dialog; the part only lays them out.
    return part;
}

void CVoltDepChanProps::ConnectControls()
{
    // form is captured by value, so each radio passes on its own number, which is also the value
    // stored in the gate's m_nForm.
    for (int form = 0; form < 8; ++form)
        AddCommand(UINT(IDC_FORM_FIRST + form), [this, form] { OnFormRadio(form); });
    // Storing is all an "OK" box needs: UpdateData(true) writes the flags into the selected gate,
    // with no redraw and no notice to the owner.
    for (int box = 0; box < 5; ++box)
        AddCommand(UINT(IDC_OK_FIRST + box), [this] { UpdateData(true); });
    AddCommand(IDC_ADD_GATE, [this] { OnAddGate(); });
    AddCommand(IDC_DELETE_GATE, [this] { OnDeleteGate(); });
    AddCommand(IDC_LOCK, [this] { OnLock(); });
    AddCommand(IDC_BLOCK, [this] { OnBlock(); });
    AddCommand(IDC_REQUIRES_ACTIVATION, [this] { OnRequiresActivation(); });
    AddCommand(IDC_COLOUR, [this] { OnColour(); });
    AddCommand(IDC_USE_GHK, [this] { OnUseGhk(); });
    AddCommand(IDC_APPLY, [this] { OnApply(); });
    AddCommand(IDC_REVERT, [this] { OnRevert(); });
    for (int i = 0; i < 4; ++i)
        AddCommand(UINT(IDC_PROBABILITY + i), [this] { DrawKineticsGraph(); });
    AddCommand(IDC_AUTOSCALE_Y, [this] { DrawKineticsGraph(); });
    AddCommand(IDC_COPY, [this] { m_pGraph->CopyImageToClipboard(); });
    // This signal also comes when code changes the row, which is why the methods that refill the
    // list or move its row block the list's signals while they do so.
    connect(m_pGateList, &QListWidget::currentRowChanged, this, [this] { OnGateSelected(); });
    // editingFinished can come without a change of text, as pressing Enter is enough, so the two
    // description handlers compare with the stored text before doing anything.
    const auto onLeft = [this](int id, void (CVoltDepChanProps::*handler)()) {
        connect(GetDlgItemAs<QLineEdit>(this, id), &QLineEdit::editingFinished, this,
                [this, handler] { (this->*handler)(); });
    };
    onLeft(IDC_DESCRIPTION, &CVoltDepChanProps::OnDescriptionLeft);
    onLeft(IDC_SHORT_NAME, &CVoltDepChanProps::OnShortNameLeft);
    onLeft(IDC_GATE_DESCRIPTION, &CVoltDepChanProps::OnGateDescriptionLeft);
}

void CVoltDepChanProps::OnCopyCommand(UINT command)
{
    switch (command) {
    case ID_GRAPH_COPY_IMAGE:
        m_pGraph->CopyImageToClipboard();
        break;
    case ID_GRAPH_COPY_TEXT:
        CopyTextToClipboard(this, GraphDataAsText());
        break;
    case ID_GRAPH_SAVE_IMAGE:
        m_pGraph->SaveImage();
        break;
    case ID_GRAPH_SAVE_TEXT:
        SaveTextToFile(GraphDataAsText(), {}, QStringLiteral("Save data as text"));
        break;
    default:
        break;
    }
}

void CVoltDepChanProps::AddTooltips()
{
    AddFormTooltips(m_ToolTip, this, kChanPropsForm);
    m_channelEdits.AddTooltips(m_ToolTip);
    m_gateEdits.AddTooltips(m_ToolTip);
    AddTooltip(IDC_GATE_LIST, QStringLiteral("List types of gate present in channel"));
    // In a network the button only closes, since there is no backup to go back to there; otherwise
    // closing with it means keeping the edits.
    AddTooltip(IDOK, m_bNetwork ? QStringLiteral("Close dialog") : QStringLiteral("Apply changes and close dialog"));
    for (int i = 0; i < 4; ++i)
        AddTooltip(IDC_PROBABILITY + i, QString::fromUtf8(kChanDisplayTips[i]));
    AddTooltip(IDC_COPY, QStringLiteral("Copy graph image to clipboard (copy data as text via drop-down)"));
    AddTooltip(IDC_READ_X, QStringLiteral("X-value at current mouse location in graph"));
    AddTooltip(IDC_READ_Y, QStringLiteral("Y-value at current mouse location in graph"));
    AddTooltip(IDC_AUTOSCALE_Y, QStringLiteral("Select to adjust top Y axis scale to appropriate 'nice' value"));
}

bool CVoltDepChanProps::OnInitDialog()
{
    // The equation pages are dialogs of their own, and being placed in the stack does not
    // initialise them.
    for (CGateFormDlg* page : m_pages)
        page->InitDialog();
    CShrinkingDlg::OnInitDialog();
    AddTooltips();
    m_pGraph->m_xMin = -100;
    m_pGraph->m_xMax = 50;
    m_pGraph->AutoscaleY(FALSE);
    m_pGraph->m_xLabel = QStringLiteral("mV");
    m_pGraph->UpdateData(false);
    // In a network, edits stay as made: SelectChannel does not ask and OnCancel does not restore.
    // Apply, Revert and Cancel would have no meaning, so they are hidden and disabled, and OK
    // becomes "Close". OnRevert does not test the mode itself.
    if (m_bNetwork) {
        SetDlgItemText(IDOK, QStringLiteral("Close"));
        for (int id : {int(IDCANCEL), int(IDC_APPLY), int(IDC_REVERT)}) {
            GetDlgItem(id)->hide();
            GetDlgItem(id)->setEnabled(false);
        }
    } else {
        GetDlgItem(IDC_REQUIRES_ACTIVATION)->hide();
    }
    const int count = m_neuron.ChannelCount();
    // The remembered index may lie beyond the channels the neuron has now, in which case the first
    // one is taken.
    if (m_nChannel >= count)
        m_nChannel = 0;
    if (count > 0) {
        // A backup is needed from the start, because Cancel restores from it even if no channel
        // has been selected since. Here as elsewhere in the dialog DeleteGates clears the target
        // before CopyFrom; keep the two together.
        m_backup.DeleteGates();
        m_backup.CopyFrom(*GetChannel(m_nChannel));
    }
    ShowConductance();
    ShowIonEquilibrium();
    return true;
}

// ---- Reaching the channel ----

CVoltDepChan* CVoltDepChanProps::GetChannel(int index) const
{
    // Gives null for an index outside the neuron's channels, which also covers a neuron with none.
    // Callers take null to mean there is nothing to edit and return.
    return index >= 0 && index < m_neuron.ChannelCount() ? &m_neuron.Channel(index) : nullptr;
}

CChanGate* CVoltDepChanProps::SelectedGate() const
{
    CVoltDepChan* channel = GetChannel(m_nChannel);
    // m_nGate may be out of step with the gates for a moment, so it is checked against the current
    // count at each call. A gate that is not null also means that the channel exists.
    return channel && m_nGate >= 0 && m_nGate < channel->GateCount() ? &channel->Gate(m_nGate) : nullptr;
}

bool CVoltDepChanProps::ChannelSetChangeable() const
{
    // Without a callback, changes are always allowed. EnableControls uses the answer to grey the
    // controls, and the gate handlers ask again when they run, as it may have changed since.
    return !m_owner.canChangeChannels || m_owner.canChangeChannels();
}

// ---- Data exchange ----

void CVoltDepChanProps::DoDataExchange(CDataExchange* pDX)
{
    CShrinkingDlg::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_PROBABILITY, m_nDisplay);
    DDX_Check(pDX, IDC_AUTOSCALE_Y, m_bAutoscaleY);
    // This goes through a member of the dialog and not the channel's own field: SelectChannel
    // loads it and OnRequiresActivation stores it back.
    DDX_Check(pDX, IDC_REQUIRES_ACTIVATION, m_bRequiresActivation);
    // What comes before works without a channel. From here the exchange is with the live channel
    // itself, so UpdateData(true) changes the model at once and UpdateData(false) shows its
    // present state.
    CVoltDepChan* channel = GetChannel(m_nChannel);
    if (!channel)
        return;
    DDX_Check(pDX, IDC_BLOCK, channel->m_bBlocked);
    DDX_Check(pDX, IDC_LOCK, channel->m_bLocked);
    DDX_Check(pDX, IDC_USE_GHK, channel->m_bUseGHK);
    // The boxes belong to whichever gate m_nGate names at this moment. Code that changes m_nGate
    // must therefore store the boxes first if they matter, and show them again afterwards.
    if (CChanGate* gate = SelectedGate())
        for (int box = 0; box < 5; ++box)
            DDX_Check(pDX, IDC_OK_FIRST + box, gate->m_nOK[kChanOkFlags[box]]);
    // The texts travel only towards the dialog here. The way back is through the handlers run when
    // an edit is left, which can compare, correct and refresh the owner's list.
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(IDC_DESCRIPTION, channel->m_strDescription);
        SetDlgItemText(IDC_SHORT_NAME, channel->m_strShortName);
    }
}

LRESULT CVoltDepChanProps::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_readout.OnMessage(message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_NUMERIC_CHANGED:
        OnNumericChanged(int(wParam));
        return 0;
    case WM_EDIT_IDCHANGED:
        // An id without a channel behind it is ignored, and the dialog stays on the channel it
        // shows.
        if (GetChannel(int(lParam))) {
            if (m_owner.selectRow)
                m_owner.selectRow(int(lParam));
            SelectChannel(int(lParam));
        }
        return 0;
    case WM_GRAPH_XLIMITS:
        DrawKineticsGraph();
        return 0;
    default:
        return 0;
    }
}

// ---- Switching channels ----

void CVoltDepChanProps::RestoreFromBackup()
{
    CVoltDepChan* channel = GetChannel(m_nChannel);
    if (!channel)
        return;
    // Only the channel's data is put back. The edits still show the old values until SelectChannel
    // binds them again, which OnRevert and the switch to another channel both go on to do; on
    // Cancel the dialog closes instead.
    channel->DeleteGates();
    channel->CopyFrom(m_backup);
    if (m_owner.refreshList)
        m_owner.refreshList();
    ShowConductance();
}

void CVoltDepChanProps::SelectChannel(int index)
{
    CVoltDepChan* previous = GetChannel(m_nChannel);
    // Asks only when there is something to lose: the index really changes and the channel differs
    // from its backup. Yes needs no work, since the edits are already in the channel and the
    // backup is replaced below.
    if (!m_bNetwork && previous && index != m_nChannel && !previous->IsEqual(m_backup)) {
        if (AfxMessageBox(QStringLiteral("Click Yes to apply changes to previous channel, No to revert changes."),
                          MB_YESNO | MB_ICONQUESTION) == IDNO) {
            // Must run while m_nChannel still names the channel being left. The restore refreshes
            // the owner's list, so the new channel's row is selected again after it.
            RestoreFromBackup();
            if (m_owner.selectRow)
                m_owner.selectRow(index);
        }
    }
    CVoltDepChan* channel = GetChannel(index);
    if (!channel)
        return;
    m_nChannel = index;
    m_pID->m_nMaxID = std::max(0, m_neuron.ChannelCount() - 1);
    m_pID->SetID(index, FALSE, FALSE);
    // Loaded before BindGateEditors, whose UpdateData(false) puts this member into the check box.
    m_bRequiresActivation = channel->m_bRequiresActivation;
    m_pColour->SetFaceColour(channel->m_colour);
    // Filling the list selects its first row without a signal, so OnGateSelected does not run and
    // m_nGate is set by hand. An empty list has row -1, which becomes 0. This must come before
    // BindGateEditors, which finds its gate through m_nGate.
    FillGateList();
    m_nGate = std::max(0, m_pGateList->currentRow());
    BindChannelEdits();
    BindGateEditors();
    ShowEffectiveReversal();
    ShowConductance();
    DrawKineticsGraph();
    ApplyLock();
    // The state now shown becomes the one that Revert goes back to. Because this comes last, the
    // comparison at the top still had the previous channel's backup to work with.
    m_backup.DeleteGates();
    m_backup.CopyFrom(*channel);
    // Gives CheckValency a value to fall back on if 0 is typed before any other valency has been
    // entered.
    m_nLastValency = channel->m_nGHKValency;
}

void CVoltDepChanProps::RefreshFromChannel()
{
    // Selecting the same index skips the question about changes, but still goes back to the first
    // gate and takes a new backup, so a later Revert returns to this state and not to an earlier
    // one.
    if (GetChannel(m_nChannel))
        SelectChannel(m_nChannel);
}

void CVoltDepChanProps::BindChannelEdits()
{
    if (CVoltDepChan* channel = GetChannel(m_nChannel))
        m_channelEdits.Bind(kChanEditRows, *channel);
}

void CVoltDepChanProps::FillGateList()
{
    // Clearing the list and setting the row would otherwise call OnGateSelected in the middle of
    // the refill, and that stores the boxes into a gate.
    const QSignalBlocker quiet(m_pGateList);
    m_pGateList->clear();
    // The letter is only a label and starts again after 'z': gate 0 reads "a: ", gate 25 "z: " and
    // gate 26 "a: " again.
    if (CVoltDepChan* channel = GetChannel(m_nChannel))
        for (int i = 0; i < channel->GateCount(); ++i)
            m_pGateList->AddString(FormatC("%c: ", 'a' + i % 26) + channel->Gate(i).m_strDescription, RGB(16, 16, 16));
    // The selection falls back to the first gate after each refill, or to none in an empty list. A
    // caller that wants to keep its gate saves the row and sets it again.
    m_pGateList->setCurrentRow(m_pGateList->count() > 0 ? 0 : -1);
}

void CVoltDepChanProps::BindGateEditors()
{
    // Comes first so that the "OK" boxes show the gate m_nGate now names. Callers set m_nGate
    // before calling, or the boxes and edits would belong to different gates.
    UpdateData(false);
    CChanGate* gate = SelectedGate();
    if (gate) {
        SetDlgItemText(IDC_GATE_DESCRIPTION, gate->m_strDescription);
        m_gateEdits.Bind(kChanExponentRow, *gate);
        if (auto* radio = GetDlgItemAs<QAbstractButton>(this, IDC_FORM_FIRST + std::clamp(gate->m_nForm, 0, 7)))
            radio->setChecked(true);
    }
    // All the pages are bound again, not just the visible one, so that a later change of form does
    // not bring up a page still showing another gate.
    for (CGateFormDlg* page : m_pages)
        page->BindToGate();
    ShowKineticsPage();
    EnableControls();
}

void CVoltDepChanProps::ShowKineticsPage()
{
    const CChanGate* gate = SelectedGate();
    // A form outside the eight (a damaged file) shows the nearest page.
    const int form = gate ? std::clamp(gate->m_nForm, 0, 7) : 0;
    m_pPageStack->setCurrentWidget(m_pages[size_t(form)]);
}

// ---- Enabling ----

void CVoltDepChanProps::EnableEdit(int id, bool enabled)
{
    QWidget* w = GetDlgItem(id);
    if (!w)
        return;
    w->setEnabled(enabled);
    // The spin is a widget of its own and does not follow the edit's state. For labels, radios and
    // buttons the cast gives null and the first call is enough.
    if (auto* edit = qobject_cast<CNumericEditWithSpin*>(w); edit && edit->GetSpin())
        edit->GetSpin()->setEnabled(enabled);
}

void CVoltDepChanProps::SetEditLocked(int id, bool locked)
{
    auto* edit = GetDlgItemAs<CNumericEditWithSpin>(this, id);
    if (!edit)
        return;
    // Read-only instead of disabled keeps the value legible and selectable. The spin has to be
    // disabled separately, as its arrows are not typing in the edit.
    edit->setReadOnly(locked);
    if (edit->GetSpin())
        edit->GetSpin()->setEnabled(!locked);
}

void CVoltDepChanProps::EnableControls()
{
    const CVoltDepChan* channel = GetChannel(m_nChannel);
    const CChanGate* gate = SelectedGate();
    if (!channel)
        return;
    const bool locked = channel->m_bLocked != 0;
    const bool ghk = channel->m_bUseGHK != 0;
    // Gates are added, deleted and change form only between runs: a run keeps state for
    // every gate.
    const bool between = ChannelSetChangeable();
    // The exponent is open only for forms from kSigmoidInfTau up; the presets before it bring
    // their own. Without a selected gate it is disabled.
    EnableEdit(IDC_EXPONENT, !locked && gate && gate->m_nForm >= ChanGateParams::kSigmoidInfTau);
    // The two current rules use different inputs: GHK takes permeability, valency and the two
    // concentrations, the ohmic rule takes the maximum conductance. The set not in use is greyed
    // together with its labels.
    for (int id : {IDC_PERMEABILITY, IDC_VALENCY, IDC_INNER, IDC_OUTER, IDC_PERMEABILITY_LABEL, IDC_VALENCY_LABEL,
                   IDC_INNER_LABEL, IDC_OUTER_LABEL})
        EnableEdit(id, ghk);
    for (int id : {IDC_MAX_COND, IDC_MAX_COND_LABEL})
        EnableEdit(id, !ghk);
    for (int form = 0; form < 8; ++form)
        EnableEdit(IDC_FORM_FIRST + form, !locked && between);
    // Unlike the form radios, the "OK" boxes depend on the lock alone, so they can be changed even
    // when gates cannot be added or deleted.
    for (int box = 0; box < 5; ++box)
        EnableEdit(IDC_OK_FIRST + box, !locked);
    EnableEdit(IDC_ADD_GATE, !locked && between);
    EnableEdit(IDC_DELETE_GATE, !locked && between);
    GetDlgItemAs<QLineEdit>(this, IDC_GATE_DESCRIPTION)->setReadOnly(locked);
    for (CGateFormDlg* page : m_pages)
        page->EnableControls(locked);
}

void CVoltDepChanProps::ApplyLock()
{
    EnableControls();
}

int CVoltDepChanProps::OnExpandChanged()
{
    // The shrinking switched the lower part off or on: the enable rules hold again.
    EnableControls();
    return 0;
}

// ---- The gate handlers ----

void CVoltDepChanProps::OnFormRadio(int form)
{
    CChanGate* gate = SelectedGate();
    const CVoltDepChan* channel = GetChannel(m_nChannel);
    if (!gate || gate->m_nForm == form)
        return;
    // The click has already moved the radio's mark, so a refusal binds again to put it back on the
    // form the gate really has.
    if (channel->m_bLocked || !ChannelSetChangeable()) {
        BindGateEditors();
        return;
    }
    // The three presets are set through methods of the gate that load standard values. The other
    // forms change only the form number and then compile the equations, so the gate's parameters
    // are left for the page to show.
    switch (form) {
    case ChanGateParams::kHHm:
        gate->SetStandardHHm();
        break;
    case ChanGateParams::kHHh:
        gate->SetStandardHHh();
        break;
    case ChanGateParams::kHHn:
        gate->SetStandardHHn();
        break;
    default:
        gate->m_nForm = form;
        gate->CompileEquations();
        break;
    }
    // The list shows descriptions, which a preset may replace, so it is filled again. That moves
    // to the first row, hence the saved row is put back, with signals blocked as m_nGate has not
    // changed.
    if (form <= ChanGateParams::kHHn) {
        const int row = m_nGate;
        FillGateList();
        const QSignalBlocker quiet(m_pGateList);
        m_pGateList->setCurrentRow(row);
    }
    BindGateEditors();
    DrawKineticsGraph();
    NotifyModelChanged();
}

void CVoltDepChanProps::OnGateSelected()
{
    CVoltDepChan* channel = GetChannel(m_nChannel);
    const int row = m_pGateList->currentRow();
    if (!channel || row < 0 || row >= channel->GateCount())
        return;
    // Stores the "OK" boxes while m_nGate still names the gate being left. After the assignment
    // below, the same call would write that gate's flags into the newly selected one.
    UpdateData(true);
    m_nGate = row;
    BindGateEditors();
}

void CVoltDepChanProps::OnAddGate()
{
    CVoltDepChan* channel = GetChannel(m_nChannel);
    if (!channel || channel->m_bLocked || !ChannelSetChangeable())
        return;
    // The limit applies to adding only: a channel that already has more gates keeps them and is
    // still shown.
    if (channel->GateCount() >= kMaxGates) {
        ChanWarn("You cannot add more than 5 gate types to a voltage-dependent channel.");
        return;
    }
    CChanGate* gate = channel->AddGate();
    // A new gate starts from a complete standard gate, so it can be used at once. The description
    // is set after the preset so that the preset cannot overwrite it.
    gate->SetStandardHHm();
    gate->m_strDescription = QStringLiteral("another m gate");
    FillGateList();
    // The new gate is the last one: as the third gate it has index 2. Set after FillGateList,
    // whose own selection is row 0.
    m_nGate = channel->GateCount() - 1;
    {
        // m_nGate already names the new gate while the boxes still show the previous one, so a
        // signal here would make OnGateSelected store the old flags in the new gate.
        const QSignalBlocker quiet(m_pGateList);
        m_pGateList->setCurrentRow(m_nGate);
    }
    BindGateEditors();
    DrawKineticsGraph();
    NotifyModelChanged();
}

void CVoltDepChanProps::OnDeleteGate()
{
    CVoltDepChan* channel = GetChannel(m_nChannel);
    if (!channel || channel->m_bLocked || !ChannelSetChangeable())
        return;
    // At least one gate has to remain, and a channel that somehow has none is refused here as
    // well.
    if (channel->GateCount() <= 1) {
        ChanWarn("Each voltage-dependent channel must have at least 1 gate type.");
        return;
    }
    channel->DeleteGate(std::max(0, m_pGateList->currentRow()));
    FillGateList();
    // Matches the first row, which FillGateList has just selected without a signal.
    m_nGate = 0;
    BindGateEditors();
    DrawKineticsGraph();
    // The owner hears that gates have gone before NotifyModelChanged may set off a run with the
    // changed channel.
    if (m_owner.gatesChanged)
        m_owner.gatesChanged();
    NotifyModelChanged();
}

void CVoltDepChanProps::OnGateDescriptionLeft()
{
    CChanGate* gate = SelectedGate();
    const QString text = GetDlgItemText(IDC_GATE_DESCRIPTION);
    // The channel can be used without a test because a gate is only found through a valid one; the
    // order of the conditions matters. Unchanged text returns early, so merely leaving the field
    // redraws nothing.
    if (!gate || GetChannel(m_nChannel)->m_bLocked || text == gate->m_strDescription)
        return;
    gate->m_strDescription = text;
    const int row = m_nGate;
    FillGateList();
    {
        const QSignalBlocker quiet(m_pGateList);
        m_pGateList->setCurrentRow(row);
    }
    // Only a label has changed, so the graph is redrawn but no run is asked for.
    DrawKineticsGraph();
}

void CVoltDepChanProps::OnKineticsChanged()
{
    DrawKineticsGraph();
    NotifyModelChanged();
}

// ---- The channel handlers ----

void CVoltDepChanProps::OnDescriptionLeft()
{
    CVoltDepChan* channel = GetChannel(m_nChannel);
    const QString text = GetDlgItemText(IDC_DESCRIPTION);
    // The lock is not consulted: it guards the gates and their kinetics, while the channel's own
    // fields stay open to editing.
    if (!channel || text == channel->m_strDescription)
        return;
    channel->m_strDescription = text;
    if (m_owner.refreshList)
        m_owner.refreshList();
    if (m_owner.selectRow)
        m_owner.selectRow(m_nChannel);
}

void CVoltDepChanProps::OnShortNameLeft()
{
    CVoltDepChan* channel = GetChannel(m_nChannel);
    if (!channel)
        return;
    QString text = GetDlgItemText(IDC_SHORT_NAME);
    // "Na fast" becomes "Na_fast". The corrected text goes into the edit before the message box
    // opens, so if the box's taking the focus ends the editing once more, that second call finds
    // no space and gives no second warning.
    if (text.contains(u' ')) {
        text.replace(u' ', u'_');
        SetDlgItemText(IDC_SHORT_NAME, text);
        ChanWarn("Spaces are not allowed in brief names. One or more space characters have been replaced by the "
                 "underscore character '_'");
    }
    channel->m_strShortName = text;
}

void CVoltDepChanProps::OnLock()
{
    // Writes the box into the channel's m_bLocked, which ApplyLock then reads; the other way round
    // the controls would follow the old state.
    UpdateData(true);
    ApplyLock();
}

void CVoltDepChanProps::OnBlock()
{
    CVoltDepChan* channel = GetChannel(m_nChannel);
    if (!channel)
        return;
    // The exchange overwrites the flag, so the old value is kept to tell whether anything changed.
    // The list is refreshed in either case, but a run is asked for only after a real change.
    const std::int32_t was = channel->m_bBlocked;
    UpdateData(true);
    if (m_owner.refreshList)
        m_owner.refreshList();
    if (was != channel->m_bBlocked)
        NotifyModelChanged();
}

void CVoltDepChanProps::OnRequiresActivation()
{
    CVoltDepChan* channel = GetChannel(m_nChannel);
    if (!channel)
        return;
    UpdateData(true);
    // The exchange fills only the dialog's member, so the channel gets its value here.
    channel->m_bRequiresActivation = m_bRequiresActivation;
    if (m_owner.refreshList)
        m_owner.refreshList();
    NotifyModelChanged();
}

void CVoltDepChanProps::OnColour()
{
    CVoltDepChan* channel = GetChannel(m_nChannel);
    // The chain stops at a colour choice that is given up, so the list is refreshed only for a new
    // colour. A colour has no effect on results, and no run is asked for.
    if (channel && PickButtonColour(m_pColour, channel->m_colour) && m_owner.refreshList)
        m_owner.refreshList();
}

void CVoltDepChanProps::OnUseGhk()
{
    CVoltDepChan* channel = GetChannel(m_nChannel);
    if (!channel)
        return;
    UpdateData(true);
    // Only a fraction strictly between 0 and 1 means a shared current: Ca 1 with Na 0 passes, as
    // does 0 for both, while Ca 0.1 is refused.
    const auto mixed = [](double f) { return f > 0 && f < 1; };
    if (channel->m_bUseGHK && (mixed(channel->m_dFractionCa) || mixed(channel->m_dFractionNa))) {
        AfxMessageBox(QStringLiteral("When using the GHK equation in Axonetta, there can only be a single carrier ion "
                                     "(Na, Ca or unspecified). Returning to Ohmic rule."),
                      MB_OK | MB_ICONEXCLAMATION);
        // The exchange above has already set the flag in the channel. Clearing it and showing the
        // data again unticks the box, and the return leaves the model as it was, so no run is
        // needed.
        channel->m_bUseGHK = 0;
        UpdateData(false);
        return;
    }
    EnableControls();
    ShowEffectiveReversal();
    NotifyModelChanged();
}

void CVoltDepChanProps::CheckFractions(int id)
{
    CVoltDepChan* channel = GetChannel(m_nChannel);
    const bool caEdited = id == IDC_FRACTION_CA;
    // These refer to the channel's own fields, so the adjustments below change the channel
    // directly. The caller has already made sure that there is one.
    double& edited = caEdited ? channel->m_dFractionCa : channel->m_dFractionNa;
    double& other = caEdited ? channel->m_dFractionNa : channel->m_dFractionCa;
    if (!channel->m_bUseGHK) {
        // The tolerance lets sums such as 0.7 + 0.3 pass despite rounding. The field just edited
        // gives way: with Ca at 0.7, an Na of 0.5 becomes 0.3.
        if (edited + other > 1 + kEqualityTolerance) {
            ChanWarn("The total fractional current carried by Na and Ca cannot exceed 1. Adjusting.");
            edited = 1 - other;
        }
    } else if (edited > 0) {
        // Under GHK the ion edited last wins: 0.2 entered for Ca while Na is 1 gives Ca 1 and Na
        // 0. An edited value of 0 does not come here, which leaves the other ion or the
        // unspecified one as carrier.
        bool adjusted = false;
        if (edited < 1) {
            edited = 1;
            adjusted = true;
        }
        if (other > 0) {
            other = 0;
            adjusted = true;
        }
        if (adjusted)
            ChanWarn("When using the GHK equation in Axonetta, there can only be a single carrier ion (Na, Ca or "
                     "unspecified). Adjusting.");
    }
    // The edits do not follow changes made to the fields by code, so the adjusted values are shown
    // again, in the other fraction's edit as well.
    m_channelEdits.Refresh();
}

bool CVoltDepChanProps::CheckValency()
{
    CVoltDepChan* channel = GetChannel(m_nChannel);
    if (channel->m_nGHKValency != 0) {
        // Remembers each valid entry, so that a later 0 returns to it: after 2, typing 0 gives 2
        // again.
        m_nLastValency = channel->m_nGHKValency;
        return true;
    }
    // A valency of 0 has no GHK current: the potential and the current would divide by it.
    ChanWarn("The valency (charge) of the carrier ion cannot be 0.");
    channel->m_nGHKValency = m_nLastValency != 0 ? m_nLastValency : 1;
    m_channelEdits.Refresh();
    // Tells OnNumericChanged to stop, since the refused entry has been replaced and there is
    // nothing new to run with.
    return false;
}

void CVoltDepChanProps::OnNumericChanged(int id)
{
    CVoltDepChan* channel = GetChannel(m_nChannel);
    if (!channel)
        return;
    // The edit has already stored its value in the channel. The checks come first so that the
    // reversal potential and the run below work from corrected values.
    if (id == IDC_FRACTION_CA || id == IDC_FRACTION_NA)
        CheckFractions(id);
    if (id == IDC_VALENCY && !CheckValency())
        return;
    if (id == IDC_MAX_COND) {
        // The edit is bound to the mean value; the maximum follows it here, before the absolute
        // conductance is shown.
        channel->m_dMaxCond = channel->m_dMeanMaxCond;
        ShowConductance();
    }
    if (id == IDC_EXPONENT)
        DrawKineticsGraph();
    EnableControls();
    ShowEffectiveReversal();
    NotifyModelChanged();
}

// ---- Apply, Revert, OK and Cancel ----

void CVoltDepChanProps::OnApply()
{
    if (CVoltDepChan* channel = GetChannel(m_nChannel)) {
        // The model has had the edits all along, so applying only makes the present state the one
        // that Revert, Cancel and the question on switching go back to.
        m_backup.DeleteGates();
        m_backup.CopyFrom(*channel);
    }
}

void CVoltDepChanProps::OnRevert()
{
    if (!GetChannel(m_nChannel))
        return;
    // Saved because SelectChannel goes back to the first gate. It asks nothing here, as the index
    // is the same and the channel has just been made equal to its backup.
    const int row = m_nGate;
    RestoreFromBackup();
    SelectChannel(m_nChannel);
    CVoltDepChan* channel = GetChannel(m_nChannel);
    // The backup may have fewer gates than the channel had, for instance after one was added, so
    // the old row is selected again only if it still exists.
    if (row != m_nGate && row < channel->GateCount()) {
        {
            const QSignalBlocker quiet(m_pGateList);
            m_pGateList->setCurrentRow(row);
        }
        m_nGate = row;
        BindGateEditors();
    }
    NotifyModelChanged();
}

void CVoltDepChanProps::OnOK()
{
    // The edits are already in the channel, so nothing is left to store. Closing is left to the
    // owner: the dialog does not close itself, and without the callback it stays open.
    if (m_owner.close)
        m_owner.close();
}

void CVoltDepChanProps::OnCancel()
{
    // Undoes what was changed in the current channel since it was selected or last applied.
    // Channels left earlier were settled by the question in SelectChannel.
    if (!m_bNetwork)
        RestoreFromBackup();
    if (m_owner.close)
        m_owner.close();
}

void CVoltDepChanProps::NotifyModelChanged()
{
    // Callers store and correct their values before calling this, since the callback may use the
    // channel at once.
    if (m_owner.runOnChange)
        m_owner.runOnChange();
}
