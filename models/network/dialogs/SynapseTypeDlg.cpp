/*
 * Runs what the synapse-type windows have in common, editing the network's tables directly while a
 * derived class supplies the table, the parameter panel and the curve. Build creates the controls
 * and must come before OnInitDialog, which takes the snapshot and fills them. m_nType is the
 * shared state: list, letter, edits and graph all follow it through ShowAll. A change is stored
 * first, then shown and drawn, and then told to the host. Revert puts the snapshot back, and
 * Cancel does so when the serialized types differ from those saved with it.
 */
#include "models/network/dialogs/SynapseTypeDlg.h"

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
#include "controls/RunLock.h"
#include "graphs/CurveText.h"
#include "graphs/GraphCopyButton.h"
#include "graphs/XYGraph.h"
#include "models/network/dialogs/NetworkEditorHost.h"
#include "platform/Archive.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Tips for controls that Build creates, added by OnInitDialog; a derived class adds those for its
// own controls in AddOwnTooltips.
const std::pair<int, const char*> kSharedTooltips[] = {
    {CSynapseTypeDlg::IDC_COPY_GRAPH, "Copy graph to clipboard (copy data via drop-down)"},
    {CSynapseTypeDlg::IDC_READ_X, "X-value at current mouse location in graph"},
    {CSynapseTypeDlg::IDC_READ_Y, "Y-value at current mouse location in graph"},
    {IDOK, "Apply changes and close dialog"},
    {IDCANCEL, "Abandon any changes (since last Apply) and close dialog"},
    {CSynapseTypeDlg::IDC_APPLY, "'Lock in' changes without closing dialog"},
    {CSynapseTypeDlg::IDC_REVERT, "Revert properties of all synapses to their initial values (or since last Apply)"},
    {CSynapseTypeDlg::IDC_LETTER, "Select synaptic type to view/edit properties"},
    {CSynapseTypeDlg::IDC_TYPES, "Select synaptic type for property display/edit"},
    {CSynapseTypeDlg::IDC_DESCRIPTION, "Name of synaptic sub-type"},
    {CSynapseTypeDlg::IDC_COLOUR, "Click to edit layout colour"},
    {CSynapseTypeDlg::IDC_AUTOSCALE_Y, "Select to adjust top Y axis scale to appropriate 'nice' value"},
    {CSynapseTypeDlg::IDC_COPY_TYPE,
     "Copy properties of the selected synapse to the clipboard (Axonetta specific format)"},
    {CSynapseTypeDlg::IDC_PASTE_TYPE,
     "Paste properties from the clipboard into the selected synapse (Axonetta specific format)"},
};

// Makes a field that shows a number but takes neither typing nor focus, so the Tab key passes it
// by. The fixed width keeps the row from shifting as the mouse moves over the graph.
QLineEdit* ReadOut(QWidget* parent, int id)
{
    auto* readout = NewControl<QLineEdit>(parent, id);
    readout->setReadOnly(true);
    readout->setFocusPolicy(Qt::NoFocus);
    readout->setFixedWidth(readout->fontMetrics().horizontalAdvance(QStringLiteral("-0000.000")) + 10);
    return readout;
}

} // namespace

// Only registers handlers here. Type() and the clipboard methods are pure virtual at this level,
// and m_pColour is still null until Build, so none of them may be used before the derived object
// is complete; the lambdas touch them on a click.
CSynapseTypeDlg::CSynapseTypeDlg(CNetworkEditorHost& host, int kind, const QString& title, QWidget* parent)
    : CTypeGraphDlg(0, parent), m_nKind(kind), m_host(host)
{
    setWindowTitle(title);
    setModal(false);
    // Opens shrunk: the graph comes with "Show graph".
    m_bExpanded = 0;
    AddCommand(IDC_APPLY, [this] { OnApply(); });
    AddCommand(IDC_REVERT, [this] { OnRevert(); });
    AddCommand(IDC_COLOUR, [this] {
        // The colour belongs to the drawing of the circuit, so this reports a circuit edit and not
        // a change of the type's parameters.
        if (PickButtonColour(m_pColour, Type(m_nType).m_colour))
            m_host.Edited({NetworkEdit::kCircuit});
    });
    AddCommand(IDC_COPY_TYPE, [this] { CopyTypeToClipboard(); });
    AddCommand(IDC_PASTE_TYPE, [this] {
        if (PasteTypeFromClipboard())
            SelectType();
    });
    AddGraphCommands();
}

// The derived part is already destroyed when this body runs, while the child widgets live until
// the base destructor deletes them. A late signal from one of them would end in handlers that call
// pure virtual methods such as Type(), so the connections to this window are cut first.
CSynapseTypeDlg::~CSynapseTypeDlg()
{
    // An edit that has the focus finishes its editing as the window's widgets go: by then
    // there is no window left to take it.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

SynapseTypeTables& CSynapseTypeDlg::Tables() const
{
    // Asked of the host at each call; the window keeps no pointer to the tables.
    return m_host.SynapseTypes();
}

// ---- Building ----

void AddEditRow(QGridLayout* grid, int row, QWidget* parent, int labelId, const char* label, int edit)
{
    const QString text = QString::fromUtf8(label);
    // A label with an id can be renamed or greyed later, as ShowBlockLaw does; one without stays
    // as built.
    grid->addWidget(labelId ? NewControl<QLabel>(parent, labelId, text) : CreateStatic(parent, text), row, 0);
    auto* place = NewControl<QLineEdit>(parent, edit);
    place->setFixedWidth(place->fontMetrics().horizontalAdvance(QStringLiteral("-0000.000")) + 28);
    grid->addWidget(place, row, 1);
}

// Must run once before OnInitDialog, which uses the list, colour button and graph without testing
// for null. The panel and graph choice passed in are given new parents here, so the window owns
// and deletes them.
void CSynapseTypeDlg::Build(QWidget* panel, QWidget* graphChoice, const char* descriptionLabel)
{
    auto* left = NewControl<QWidget>(this, IDC_MARKER);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    auto* types = new QGridLayout;
    types->addWidget(CreateStatic(left, QStringLiteral("Type (a-z)")), 0, 0);
    auto* letter = NewControl<QLineEdit>(left, IDC_LETTER);
    letter->setFixedWidth(letter->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 28);
    types->addWidget(letter, 1, 0, Qt::AlignTop);
    types->addWidget(CreateStatic(left, QStringLiteral("ID colour")), 2, 0);
    m_pColour = NewControl<CClrButton>(left, IDC_COLOUR);
    m_pColour->setFixedSize(36, 22);
    types->addWidget(m_pColour, 3, 0, Qt::AlignTop);
    types->addWidget(CreateStatic(left, QStringLiteral("Types")), 0, 1);
    m_pList = NewControl<QListWidget>(left, IDC_TYPES);
    m_pList->setFixedHeight(m_pList->fontMetrics().height() * 7);
    m_pList->setMinimumWidth(m_pList->fontMetrics().horizontalAdvance(QStringLiteral("m: a fairly long type name")));
    // The list spans rows 1 to 3, beside the letter, the colour caption and the colour button.
    types->addWidget(m_pList, 1, 1, 3, 1);
    auto* copyPaste = new QVBoxLayout;
    copyPaste->addWidget(NewControl<QPushButton>(left, IDC_COPY_TYPE, QStringLiteral("Copy")));
    copyPaste->addWidget(NewControl<QPushButton>(left, IDC_PASTE_TYPE, QStringLiteral("Paste")));
    copyPaste->addStretch();
    types->addLayout(copyPaste, 1, 2, 3, 1);
    types->setColumnStretch(1, 1);
    column->addLayout(types);
    auto* description = new QHBoxLayout;
    description->addWidget(CreateStatic(left, QString::fromUtf8(descriptionLabel)));
    description->addWidget(NewControl<CEditEnter>(left, IDC_DESCRIPTION));
    column->addLayout(description);
    panel->setParent(left);
    column->addWidget(panel);
    auto* buttons = new QHBoxLayout;
    auto* ok = NewControl<QPushButton>(left, IDOK, QStringLiteral("OK"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(NewControl<QPushButton>(left, IDCANCEL, QStringLiteral("Cancel")));
    buttons->addWidget(NewControl<QPushButton>(left, IDC_APPLY, QStringLiteral("Apply")));
    buttons->addWidget(NewControl<QPushButton>(left, IDC_REVERT, QStringLiteral("Revert")));
    buttons->addStretch();
    buttons->addWidget(NewControl<QCheckBox>(left, IDC_EXPANDED, QStringLiteral("Show graph")));
    column->addLayout(buttons);
    column->addStretch();

    auto* right = new QWidget(this);
    auto* graphColumn = new QVBoxLayout(right);
    graphColumn->setContentsMargins(0, 0, 0, 0);
    graphChoice->setParent(right);
    graphColumn->addWidget(graphChoice);
    auto* title = NewControl<QLabel>(right, IDC_GRAPH_TITLE);
    title->setAlignment(Qt::AlignHCenter);
    graphColumn->addWidget(title);
    m_pGraph = NewControl<CXYGraph>(right, CXYGraph::IDC_GRAPH);
    m_pGraph->setMinimumSize(400, 260);
    graphColumn->addWidget(m_pGraph, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(CreateStatic(right, QStringLiteral("X")));
    row->addWidget(ReadOut(right, IDC_READ_X));
    row->addWidget(CreateStatic(right, QStringLiteral("Y")));
    row->addWidget(ReadOut(right, IDC_READ_Y));
    row->addStretch();
    row->addWidget(NewControl<QCheckBox>(right, IDC_AUTOSCALE_Y, QStringLiteral("Autoscale Y")));
    // Choices from the button's menu are sent through OnCmdMsg, so they are handled as commands of
    // this window.
    row->addWidget(CreateGraphCopyButton(
        right, IDC_COPY_GRAPH, [this](UINT command) { OnCmdMsg(command, nullptr); }, &m_pCopyMenu));
    graphColumn->addLayout(row);

    auto* root = new QHBoxLayout(this);
    root->addWidget(left, 0, Qt::AlignTop);
    root->addWidget(right, 1);

    // Needs the letter edit created above. Starting at 'a' with kCount letters makes the letter's
    // offset from 'a' the table index.
    AttachLetter(u'a', SynapseTypeTables::kCount);
    connect(m_pList, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means the list has no current row, and a row equal to m_nType is already shown;
        // neither is a new choice.
        if (row >= 0 && row != m_nType)
            ChooseType(row);
    });
    OnEditFinished(IDC_DESCRIPTION, [this] { OnDescriptionEdited(); });
}

// ---- Opening and the current type ----

bool CSynapseTypeDlg::OnInitDialog()
{
    // The snapshot and its serialized form have to be taken before any control can change a type,
    // as they define what Cancel goes back to.
    TakeSnapshot();
    m_savedStored = StoredTypes();
    // Sets captions and binds the edits before the window is measured, so that adjustSize sees the
    // texts in use.
    ShowType();
    // Lay the parts out at the window's own size now: a window not yet shown has Qt's
    // default size, and its layout, once frozen, would keep the parts placed for that.
    adjustSize();
    layout()->setGeometry(rect());
    CShrinkingDlg::OnInitDialog();
    m_edits.AddTooltips(m_ToolTip);
    for (const auto& [id, tip] : kSharedTooltips)
        AddTooltip(id, QString::fromUtf8(tip));
    AddOwnTooltips();
    m_pGraph->AutoscaleY(FALSE);
    // ShowAll draws the graph, so the range has to be set before it.
    SetGraphXRange();
    ShowAll();
    return true;
}

void CSynapseTypeDlg::FillList()
{
    // Clearing and refilling the list changes its current row; without the blocker those changes
    // would come back as choices of a type and re-enter ShowAll.
    const QSignalBlocker quiet(m_pList);
    m_pList->clear();
    // Index 2 with the description "Fast" is listed as "c: Fast".
    for (int i = 0; i < SynapseTypeTables::kCount; ++i)
        m_pList->addItem(FormatC("%c: ", 'a' + i) + Type(i).m_strDescription);
    m_pList->setCurrentRow(m_nType);
}

// Refills the controls from the table for the type m_nType names. It does not itself report an
// edit, so it serves for a new selection as well as after a paste or Revert; callers that changed
// data report that themselves.
void CSynapseTypeDlg::ShowAll()
{
    FillList();
    SetDlgItemText(IDC_DESCRIPTION, Type(m_nType).m_strDescription);
    m_pLetter->SetValue(char16_t(u'a' + m_nType), FALSE);
    m_pColour->SetFaceColour(Type(m_nType).m_colour);
    UpdateData(false);
    ShowType();
    DrawGraph();
}

void CSynapseTypeDlg::ChooseType(int type)
{
    // An index outside the table is ignored and the current type stays.
    if (type < 0 || type >= SynapseTypeTables::kCount)
        return;
    m_nType = type;
    // Comes after m_nType is set and before anything is shown, so a derived class can adjust its
    // own state for the new type.
    TypeChanged();
    ShowAll();
}

void CSynapseTypeDlg::SelectType()
{
    ShowAll();
}

void CSynapseTypeDlg::OnDescriptionEdited()
{
    QString& description = Type(m_nType).m_strDescription;
    const QString typed = GetDlgItemText(IDC_DESCRIPTION);
    // The signal also arrives when the focus leaves an untouched edit; returning here avoids
    // reporting a change that did not happen.
    if (typed == description)
        return;
    description = typed;
    // The list repeats the descriptions, so it has to be rebuilt with the new one.
    FillList();
    m_host.Edited({NetworkEdit::kCircuit});
}

// ---- Changes ----

void CSynapseTypeDlg::Edited()
{
    // Kind and index together name the type: with 'c' chosen, the index is 2. OnRevert passes -1
    // instead, as it concerns the whole table.
    m_host.Edited(NetworkEdit::Type(m_nKind, m_nType));
}

void CSynapseTypeDlg::AddGraphChoices(std::initializer_list<int> ids)
{
    for (int id : ids)
        AddCommand(UINT(id), [this] {
            // The choice must reach its member before the range and the curve are worked out from
            // it. Only the view changes, so no edit is reported.
            UpdateData(true);
            SetGraphXRange();
            DrawGraph();
            OnExpandChanged();
        });
}

void CSynapseTypeDlg::AddSwitches(std::initializer_list<int> ids)
{
    for (int id : ids)
        AddCommand(UINT(id), [this] { OnSwitch(); });
}

// The order matters: the click is stored first, the controls and curve are then matched to it, and
// the host hears of it last, when the type is complete.
void CSynapseTypeDlg::OnSwitch()
{
    UpdateData(true);
    ShowType();
    DrawGraph();
    Edited();
}

void CSynapseTypeDlg::AddEquationTypeChoice(int combo, std::function<std::int32_t&()> field)
{
    // The activated signal comes from a user's choice and not from setting the index in code, so
    // ShowType can set the combo without starting this again. field() is called at each choice and
    // so refers to the type current then, not to the one current when the connection was made.
    connect(GetDlgItemAs<QComboBox>(this, combo), &QComboBox::activated, this, [this, field](int index) {
        field() = index;
        ShowType();
        DrawGraph();
        Edited();
    });
}

// The edit must already exist, since it is looked up by id. Enter and loss of focus both give this
// signal, so a handler can run twice for one text and should compare before acting, as
// OnDescriptionEdited does.
void CSynapseTypeDlg::OnEditFinished(int edit, std::function<void()> handler)
{
    connect(GetDlgItemAs<QLineEdit>(this, edit), &QLineEdit::editingFinished, this, std::move(handler));
}

QWidget* CSynapseTypeDlg::CarrierIonBox(QWidget* parent)
{
    auto* box = new QGroupBox(QStringLiteral("Carrier ion"), parent);
    auto* grid = new QGridLayout(box);
    AddEditRow(grid, 0, box, 0, "Fraction carried by Ca", IDC_FRACTION_CA);
    AddEditRow(grid, 1, box, 0, "Fraction carried by Na", IDC_FRACTION_NA);
    return box;
}

QComboBox* CSynapseTypeDlg::EquationTypeBox(QWidget* parent, int id)
{
    auto* combo = NewControl<QComboBox>(parent, id);
    // The position in this list is the number stored in the type: 0 linear, 1 sigmoid, 2
    // user-defined. Reordering the items would change the meaning of stored types.
    combo->addItems({QStringLiteral("Linear"), QStringLiteral("Sigmoid"), QStringLiteral("User-defined")});
    return combo;
}

// The check and the two law edits have ids common to the chemical kinds, while the caller passes
// ids for the combo, the equation and their labels. The captions start as those of the linear law;
// ShowBlockLaw changes them.
void CSynapseTypeDlg::AddBlockRows(QGridLayout* grid, QWidget* box, const char* check, int type, int typeLabel,
                                   int equationLabel, const char* equationText, int equation)
{
    grid->addWidget(NewControl<QCheckBox>(box, IDC_VOLT_DEP, QString::fromUtf8(check)), 0, 0, 1, 2);
    grid->addWidget(NewControl<QLabel>(box, typeLabel, QStringLiteral("Equation type")), 1, 0);
    grid->addWidget(EquationTypeBox(box, type), 1, 1);
    AddEditRow(grid, 2, box, IDC_FULL_LABEL, "Full unblock pot (mV)", IDC_FULL_UNBLOCK);
    AddEditRow(grid, 3, box, IDC_THRESHOLD_LABEL, "Thresh unblock pot (mV)", IDC_THRESHOLD_UNBLOCK);
    grid->addWidget(NewControl<QLabel>(box, equationLabel, QString::fromUtf8(equationText)), 4, 0, 1, 2);
    grid->addWidget(NewControl<CEditEnter>(box, equation), 5, 0, 1, 2);
}

// The same two edits serve both laws: two potentials in mV for the linear one, a mid-point in mV
// and an inverse slope for the sigmoid. Captions and tips must therefore follow the law, or the
// numbers would be misread.
void CSynapseTypeDlg::ShowBlockLaw(bool linear)
{
    SetCaption(IDC_FULL_LABEL, linear ? "Full unblock pot (mV)" : "Unblock mid-point (mV)");
    SetCaption(IDC_THRESHOLD_LABEL, linear ? "Thresh unblock pot (mV)" : "Unblock inverse slope");
    SetTooltip(IDC_FULL_UNBLOCK, linear ? kBlockFullTip : kBlockMidTip);
    SetTooltip(IDC_THRESHOLD_UNBLOCK, linear ? kBlockThresholdTip : kBlockSlopeTip);
}

// The key is what a "don't show again" choice is remembered under, so each message needs its own.
void CSynapseTypeDlg::Notify(const char* text, const char* caption, const char* key)
{
    CNotifyNoShowAgain notice(QString::fromUtf8(text), 1, QString::fromUtf8(caption), 0, this);
    notice.ShowUnlessSuppressed(QString::fromUtf8(key));
}

void CSynapseTypeDlg::SetCaption(int id, const char* text)
{
    SetDlgItemText(id, QString::fromUtf8(text));
}

void CSynapseTypeDlg::SetTooltip(int id, const char* text)
{
    AddTooltip(id, QString::fromUtf8(text));
}

void CSynapseTypeDlg::Enable(std::initializer_list<int> ids, bool enabled)
{
    for (int id : ids) {
        // Numeric edits are looked up in m_edits first, so that the composite control is switched;
        // other controls are found by id, and an id that matches nothing is skipped.
        if (CNumericEditWithSpin* edit = m_edits.Edit(id))
            edit->setEnabled(enabled);
        else if (QWidget* control = GetDlgItem(id))
            control->setEnabled(enabled);
    }
}

void CSynapseTypeDlg::OnNumericChanged(int id)
{
    // The edit set handles the new value first, so that the derived class's OnValueChanged can
    // work from it.
    m_edits.OnValueChanged(id);
    OnValueChanged(id);
}

bool CSynapseTypeDlg::TypedEquation(int id, const QString& current, QString& typed) const
{
    // The text is handed back in either case; the result tells whether it differs from the current
    // equation. The comparison is exact, so an added space counts as a change.
    typed = GetDlgItemText(id);
    return typed != current;
}

void CSynapseTypeDlg::KeepLawOrdered(double& low, double& high, bool moveLow, double minimum, double maximum,
                                     const char* note)
{
    // The pair is already back in order when the message appears; the edits still show the typed
    // numbers until Refresh.
    if (!KeepBelow(low, high, moveLow, minimum, maximum))
        return;
    AfxMessageBox(QString::fromUtf8(note), MB_OK | MB_ICONINFORMATION);
    m_edits.Refresh();
}

void CSynapseTypeDlg::TakeCarrierFraction(int id, double& fracCa, double& fracNa)
{
    if (id != IDC_FRACTION_CA && id != IDC_FRACTION_NA)
        return;
    // The typed fraction is a reference, so it can be corrected in place; the other is a copy and
    // keeps its value. With Na at 0.6 and Ca typed as 0.7 the sum is 1.3, so Ca becomes 0.4. A sum
    // of exactly 1 is accepted.
    double& typed = id == IDC_FRACTION_CA ? fracCa : fracNa;
    const double other = id == IDC_FRACTION_CA ? fracNa : fracCa;
    if (typed + other > 1) {
        Notify("The sum of the current fraction carried by Na and Ca must be less than or equal to 1. Adjusting",
               "WARNING", "WarnSynFracCaNa>1");
        typed = 1 - other;
        m_edits.Refresh();
    }
    // Na comes first in this call, the reverse of this method's own parameter order.
    UpdateCarrierIonState(fracNa, fracCa);
}

void CSynapseTypeDlg::UpdateCarrierIonState(double fracNa, double fracCa)
{
    const std::initializer_list<int> equilibrium = {IDC_EQUILIBRIUM, IDC_EQUILIBRIUM_LABEL};
    // Enabled first, so that lowering a fraction from a full sum brings the edit back. Fractions 0
    // and 0 leave it enabled with no notice, 0.2 and 0 leave it enabled with one, and 0.4 and 0.6
    // disable it.
    Enable(equilibrium, true);
    // The tolerance absorbs rounding in decimal fractions, whose sum may miss 1 by a tiny amount.
    if (std::fabs(1 - (fracNa + fracCa)) < 1e-7) {
        Notify("The current is wholly carried by Na or Ca or a combination, so the equilibrium potential is set by "
               "the concentrations of those ions as specified in the Ca or Na control dialog.",
               "Information", "WarnSynFracCa+Na==1");
        Enable(equilibrium, false);
    } else if (fracCa > 0 || fracNa > 0) {
        Notify("The current is partly carried by Na and/or Ca, so the user-specified equilibrium potential will be "
               "affected by the concentrations of those ions as specified in the Ca or Na control dialog.",
               "Information", "NotifiySynFracCaNa>0");
    }
}

// Time and decay share one unit, and decay must be positive because it divides. The single form
// starts at 1 and has fallen to about 0.37 at t = decay.
double SpikeProfile(double t, double decay, double riseFraction, bool dual)
{
    if (t < 0)
        return 0;
    if (!dual)
        return std::exp(-t / decay);
    const double rise = decay * riseFraction;
    // Both exponentials are 1 at t = 0, so the curve starts at 0; peakNorm scales its top to 1.
    // With decay 10 and riseFraction 0.2 the rise constant is 2, the difference peaks at about
    // 0.535 near t = 4, and the factor is about 1.87.
    return MakeDualExponential(decay, riseFraction, 1).peakNorm * (std::exp(-t / decay) - std::exp(-t / rise));
}

bool KeepBelow(double& low, double& high, bool moveLow, double minimum, double maximum)
{
    // Equal values count as out of order. With low typed as 50 and high at 40, low becomes 39; had
    // high been the one typed, it would become 51.
    if (low < high)
        return false;
    if (moveLow)
        low = high - 1;
    else
        high = low + 1;
    // At a limit both ends are set, so the one not typed may move too: with a minimum of -100 and
    // both values at -100, moving low gives -101, which ends as -100 and -99. The range must be at
    // least 1 wide for both to fit.
    if (low < minimum) {
        low = minimum;
        high = minimum + 1;
    } else if (high > maximum) {
        high = maximum;
        low = maximum - 1;
    }
    return true;
}

// ---- The graph ----

void CSynapseTypeDlg::DrawGraph()
{
    // Titles, axes and marker lines are set up before the curve, which asks the derived class for
    // a y at each x.
    PrepareGraph();
    DrawCurve([this](double x) { return GraphY(x); }, RGB(0, 0, 0));
}

// ---- Apply, Revert, closing ----

void CSynapseTypeDlg::OnApply()
{
    // Table copy and serialized bytes are renewed together; if they described different moments,
    // Cancel would compare with one state and restore another.
    TakeSnapshot();
    m_savedStored = StoredTypes();
}

// Serializes the types in index order into one buffer, so two states can be compared as bytes
// without knowing the fields of the derived kind.
QByteArray CSynapseTypeDlg::StoredTypes()
{
    CArchive ar;
    for (int i = 0; i < SynapseTypeTables::kCount; ++i)
        Type(i).Serialize(ar);
    return ar.Buffer();
}

void CSynapseTypeDlg::OnRevert()
{
    // Brings back the whole table, not just the type on show. The selection stays, and so does the
    // snapshot, so Revert can be used again.
    RestoreSnapshot();
    // Descriptions and colours may have come back as well, so the circuit is reported in addition
    // to the types.
    m_host.Edited({NetworkEdit::kCircuit});
    ShowAll();
    m_host.Edited(NetworkEdit::Type(m_nKind, -1));
}

void CSynapseTypeDlg::OnOK()
{
    // The edits are already in the network's table, so there is nothing to store here.
    m_host.DialogClosed(this);
}

// Locked by a run, the window only closes: the run goes on with the values it took. Closed
// untouched since the last Apply, it has nothing to take back and tells the editor of no
// change (which would mark the file changed and run the model again).
void CSynapseTypeDlg::OnCancel()
{
    // Comparing contents, not counting edits, means that a value typed back to what it was leaves
    // nothing to revert.
    if (!IsLockedForRun(*this) && StoredTypes() != m_savedStored)
        OnRevert();
    m_host.DialogClosed(this);
}
