/*
 * Edits the noise, currents, conductances and spontaneous synaptic input of one neuron, writing
 * straight into it. FillSpontaneousInputList is the full refresh: it rebuilds the list, binds the
 * edits to the neuron's fields, then shows the frequency and the switches. It must follow
 * SetNeuron, since until then the edits still point into the former neuron. Number changes come
 * back through OnMessage, switches through OnSwitch and OnDistribution, and they report to the
 * host through Edited. The neuron stores an interval in ms for each synapse type, while
 * m_dFrequency holds the same thing in Hz for the selected type m_nType only.
 */
#include "models/network/dialogs/NetworkTonicInputSub.h"

#include "controls/ControlMessages.h"
#include "controls/NumericEditWithSpin.h"
#include "controls/RunLock.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkEditorHost.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using T = CNetworkTonicInputSub;

// Control id of value k of conductance g. Each value takes two ids, the edit and its spin, so four
// values fill a block of 8: g = 1, k = 2 gives 2820 + 8 + 4 = 2832, with the spin at 2833.
constexpr int CondId(int g, int k)
{
    return T::IDC_COND + 8 * g + 2 * k;
}

// The twelve value edits in the order of m_pEdits.
constexpr int kEditIds[12] = {T::IDC_NOISE, T::IDC_CURRENT, T::IDC_CURRENT_SD, T::IDC_CURRENT_TAU,
                              CondId(0, 0), CondId(0, 1),   CondId(0, 2),      CondId(0, 3),
                              CondId(1, 0), CondId(1, 1),   CondId(1, 2),      CondId(1, 3)};

// Index k means the same here, in the tips, in CondId and in the values array of BindEdits, so a
// new order has to be made in all of them.
const char* const kCondLabels[4] = {"Equil pot (mV)", "Avg cond (mS/cm²)", "S.D. (mS/cm²)", "Time const (ms)"};
// The %d is filled with g + 1, so the user reads of conductances 1 and 2.
const char* const kCondTips[4] = {
    "The equilibrium potential of the varying conductance %d.", "The average of the varying conductance %d.",
    "The standard deviation of the varying conductance %d.", "The time constant of the varying conductance %d."};

// The spin takes the id after the edit, so that id must be left free in the Control enum, as 2804
// is after IDC_CURRENT.
CNumericEditWithSpin* NewEdit(QWidget* parent, int id)
{
    auto* edit = new CNumericEditWithSpin(parent);
    edit->Subclass(id, id + 1, parent);
    edit->setMinimumWidth(DluToPixelsX(10));
    return edit;
}

// The text goes through UTF-8 because some labels hold characters outside ASCII, such as the ² in
// mS/cm².
QLabel* Label(QWidget* parent, const char* text)
{
    return new QLabel(QString::fromUtf8(text), parent);
}

} // namespace

// Keeps only a pointer to the neuron, which must outlive its use here. The edits stay unbound
// until OnInitDialog fills the window.
CNetworkTonicInputSub::CNetworkTonicInputSub(CNetworkEditorHost& host, CNetworkNeuron& neuron, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_host(host), m_pNeuron(&neuron)
{
    setWindowTitle(QStringLiteral("Tonic Input"));
    Build();
}

// Creates the controls and connects them. The row counter moves on with the last widget of each
// line, so a widget added to a line must go before the one that has row++.
void CNetworkTonicInputSub::Build()
{
    auto* root = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    root->addLayout(top);
    int row = 0;
    top->addWidget(Label(this, "Target neuron"), row, 0);
    auto* target = NewControl<QLineEdit>(this, IDC_TARGET);
    target->setReadOnly(true);
    target->setFixedWidth(DluToPixelsX(20));
    top->addWidget(target, row, 1);
    top->addWidget(Label(this, "(adjust through Source:\nNeuron Properties dialog)"), row++, 2, 1, 2);
    top->addWidget(Label(this, "Membrane noise (+/- mV)"), row, 0, 1, 2);
    top->addWidget(m_pEdits[0] = NewEdit(this, IDC_NOISE), row++, 2);
    top->addWidget(Label(this, "Constant current stimulus (nA)"), row, 0, 1, 2);
    top->addWidget(m_pEdits[1] = NewEdit(this, IDC_CURRENT), row++, 2);
    top->addWidget(
        NewControl<QCheckBox>(this, IDC_OU_CURRENT, QStringLiteral("Current with Ornstein-Uhlenbeck variation")), row++,
        0, 1, 4, Qt::AlignLeft);
    top->addWidget(Label(this, "S.D."), row, 0);
    top->addWidget(m_pEdits[2] = NewEdit(this, IDC_CURRENT_SD), row, 1);
    top->addWidget(Label(this, "Time const (ms)"), row, 2);
    top->addWidget(m_pEdits[3] = NewEdit(this, IDC_CURRENT_TAU), row++, 3);

    auto* conductances = new QGroupBox(QStringLiteral("Conductance with Ornstein-Uhlenbeck variation"), this);
    auto* cg = new QGridLayout(conductances);
    for (int g = 0; g < 2; ++g)
        cg->addWidget(NewControl<QCheckBox>(conductances, IDC_ACTIVATE1 + g, FormatC("Activate %d", g + 1)), 0, 1 + g,
                      Qt::AlignLeft);
    for (int k = 0; k < 4; ++k) {
        cg->addWidget(Label(conductances, kCondLabels[k]), 1 + k, 0);
        // Slots 0 to 3 of m_pEdits hold the noise and current edits, and the conductances follow
        // in fours: g = 1, k = 2 is slot 4 + 4 + 2 = 10. BindEdits and EnableControls use the same
        // sum.
        for (int g = 0; g < 2; ++g)
            cg->addWidget(m_pEdits[4 + 4 * g + k] = NewEdit(conductances, CondId(g, k)), 1 + k, 1 + g);
    }
    root->addWidget(conductances);

    auto* spontaneous = new QGroupBox(QStringLiteral("Spiking chemical synaptic input"), this);
    auto* sg = new QGridLayout(spontaneous);
    m_pTypes = NewControl<QListWidget>(spontaneous, IDC_TYPES);
    m_pTypes->setMinimumHeight(DluToPixelsY(5));
    sg->addWidget(m_pTypes, 0, 0, 4, 1);
    sg->addWidget(Label(spontaneous, "Frequency (Hz)\n(non-zero to activate)"), 0, 1);
    sg->addWidget(m_pFrequency = NewEdit(spontaneous, IDC_FREQUENCY), 1, 1);
    sg->addWidget(NewControl<QRadioButton>(spontaneous, IDC_REGULAR, QStringLiteral("Regular")), 2, 1);
    sg->addWidget(NewControl<QRadioButton>(spontaneous, IDC_REGULAR + 1, QStringLiteral("Poisson")), 3, 1);
    root->addWidget(spontaneous);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = NewControl<QPushButton>(this, IDC_CLOSE, QStringLiteral("Close"));
    MarkAsWayOut(*close);
    buttons->addWidget(close);
    root->addLayout(buttons);

    AddCommand(IDC_CLOSE, [this] { OnCancel(); });
    for (int id : {int(IDC_OU_CURRENT), int(IDC_ACTIVATE1), IDC_ACTIVATE1 + 1})
        AddCommand(UINT(id), [this] { OnSwitch(); });
    AddCommand(IDC_REGULAR, [this] { OnDistribution(); });
    AddCommand(IDC_REGULAR + 1, [this] { OnDistribution(); });
    // Qt reports row -1 when the list has no current row, and that is no type to select. The type
    // already selected is passed over too.
    connect(m_pTypes, &QListWidget::currentRowChanged, this, [this](int type) {
        if (type >= 0 && type != m_nType)
            SelectType(type);
    });
}

// The base class is set up first; the fill at the end binds the edits and shows the neuron for the
// first time.
bool CNetworkTonicInputSub::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    AddTooltips();
    FillSpontaneousInputList();
    return true;
}

void CNetworkTonicInputSub::AddTooltips()
{
    const std::pair<int, const char*> tips[] = {
        {IDC_CURRENT, "Apply current to the neuron"},
        {IDC_OU_CURRENT, "Check to apply current varying with Ornstein–Uhlenbeck distribution"},
        {IDC_CURRENT_SD, "Standard deviation of Ornstein–Uhlenbeck distribution"},
        {IDC_CURRENT_TAU, "Time constant of Ornstein–Uhlenbeck distribution"},
        {IDC_NOISE, "Membrane noise: a uniform random number +/- this limit is added to the membrane potential at "
                    "each integration step of the simulation"},
        {IDC_TYPES, "Available types of spontaneous synaptic input"},
        {IDC_FREQUENCY, "Set average interval (1/frequency) between spontaneous synaptic inputs of selected type (0 "
                        "= no input)"},
        {IDC_REGULAR, "Spontaneous synaptic input has a regular distribution (constant intervals)"},
        {IDC_REGULAR + 1, "Spontaneous synaptic input follows a Poisson distribution (exponential interval "
                          "distribution)"},
        {IDC_CLOSE, "Close tonic input dialog. Click Apply in Neuron Properties dialog to lock in changes."},
    };
    for (const auto& [id, text] : tips)
        AddTooltip(id, QString::fromUtf8(text));
    // The tips of the two conductances differ only in their number, so they are made from one
    // pattern each.
    for (int g = 0; g < 2; ++g) {
        AddTooltip(IDC_ACTIVATE1 + g,
                   FormatC("Check to apply conductance %d varying with Ornstein–Uhlenbeck distribution.", g + 1));
        for (int k = 0; k < 4; ++k)
            AddTooltip(CondId(g, k), FormatC(kCondTips[k], g + 1));
    }
}

// Gives each edit the address of a field in the neuron and the matching spin settings. These are
// plain pointers, so the binding has to be made again whenever m_pNeuron changes.
void CNetworkTonicInputSub::BindEdits()
{
    CNetworkNeuron& n = *m_pNeuron;
    BaseNeuronRecords& r = n.EditRecords();
    m_pEdits[0]->Bind(&n.m_dMembraneNoise, &r.m_spinProps[BaseNeuronRecords::kSpinNoise]);
    m_pEdits[1]->Bind(&n.m_dTonicCurrent, &r.m_spinProps[BaseNeuronRecords::kSpinTonicCurrent]);
    m_pEdits[2]->Bind(&n.m_dOUCurrentSD, &r.m_spinProps[BaseNeuronRecords::kSpinOUCurrentSD]);
    m_pEdits[3]->Bind(&n.m_dOUCurrentTau, &r.m_spinProps[BaseNeuronRecords::kSpinOUCurrentTau]);
    for (int g = 0; g < 2; ++g) {
        BaseNeuronParams::OUConductance& c = n.m_OU[g];
        double* values[4] = {&c.equilibrium, &c.average, &c.sd, &c.tau};
        for (int k = 0; k < 4; ++k)
            m_pEdits[4 + 4 * g + k]->Bind(values[k], &r.m_spinOU[g][k]);
    }
    // The frequency is bound to a member of this window, because the neuron has no such field. Its
    // spin settings belong to the synapse type, so SelectType binds it again.
    m_pFrequency->Bind(&m_dFrequency, &n.m_spinSpont.Edit()[size_t(m_nType)]);
}

// Moves the switches and the distribution of the selected type; the numbers travel through the
// bound edits instead.
void CNetworkTonicInputSub::DoDataExchange(CDataExchange* pDX)
{
    CNetworkNeuron& n = *m_pNeuron;
    DDX_Check(pDX, IDC_OU_CURRENT, n.m_bOUCurrent);
    DDX_Check(pDX, IDC_ACTIVATE1, n.m_OU[0].active);
    DDX_Check(pDX, IDC_ACTIVATE1 + 1, n.m_OU[1].active);
    // Any non-zero value counts as Poisson, so a stored 3 would select button 1. The radio group
    // has only the positions 0 and 1.
    int distribution = n.m_nSpontDist[m_nType] ? 1 : 0;
    DDX_Radio(pDX, IDC_REGULAR, distribution);
    n.m_nSpontDist[m_nType] = distribution;
}

void CNetworkTonicInputSub::FillSpontaneousInputList()
{
    const CNetworkData& network = m_host.Network();
    SetDlgItemText(IDC_TARGET, QString::number(network.m_circuit.GetNeuronIndex(m_pNeuron) + 1));
    // Clearing the list and setting its row would otherwise signal a change of row, and SelectType
    // would run in the middle of the rebuild.
    const QSignalBlocker quiet(m_pTypes);
    m_pTypes->clear();
    for (int i = 0; i < CNetworkNeuron::kTypes; ++i) {
        // An interval of 0 means no input. Other types are marked with stars, so an active first
        // type reads "*** a: name ***".
        const bool active = m_pNeuron->m_dSpontInterval[i] != 0;
        m_pTypes->addItem((active ? QStringLiteral("*** ") : QString()) + FormatC("%c: ", 'a' + i) +
                          network.m_types.m_spikingTypes[size_t(i)].m_strDescription +
                          (active ? QStringLiteral(" ***") : QString()));
    }
    m_pTypes->setCurrentRow(m_nType);
    // The edits must point at this neuron before ShowFrequency refreshes one of them.
    BindEdits();
    ShowFrequency();
    UpdateData(false);
    EnableControls();
}

// Makes a synapse type current, whether picked in the list or asked for by a caller. A number out
// of range goes to the nearest valid one, which keeps m_nType fit to index the arrays of the
// neuron.
void CNetworkTonicInputSub::SelectType(int type)
{
    m_nType = std::clamp(type, 0, CNetworkNeuron::kTypes - 1);
    if (m_pTypes->currentRow() != m_nType) {
        const QSignalBlocker quiet(m_pTypes);
        m_pTypes->setCurrentRow(m_nType);
    }
    // Of the edits only the frequency depends on the type; the rest belong to the neuron as a
    // whole and keep their binding.
    m_pFrequency->Bind(&m_dFrequency, &m_pNeuron->m_spinSpont.Edit()[size_t(m_nType)]);
    ShowFrequency();
    UpdateData(false);
}

// Turns the stored interval into a frequency: 250 ms gives 4 Hz. An interval of 0 gives 0 Hz and
// avoids the division. The edit is refreshed because its value has been changed from outside.
void CNetworkTonicInputSub::ShowFrequency()
{
    const double interval = m_pNeuron->m_dSpontInterval[m_nType];
    m_dFrequency = interval > 0 ? 1000 / interval : 0;
    m_pFrequency->Refresh();
}

// The S.D. and time constant of the current, and all four values of a conductance, are open only
// while their switch is on. The constant current itself stays open, as it applies without the
// variation.
void CNetworkTonicInputSub::EnableControls()
{
    const CNetworkNeuron& n = *m_pNeuron;
    m_pEdits[2]->setEnabled(n.m_bOUCurrent != 0);
    m_pEdits[3]->setEnabled(n.m_bOUCurrent != 0);
    for (int g = 0; g < 2; ++g)
        for (int k = 0; k < 4; ++k)
            m_pEdits[4 + 4 * g + k]->setEnabled(n.m_OU[g].active != 0);
}

void CNetworkTonicInputSub::OnSwitch()
{
    // EnableControls reads the flags from the neuron, so the checks must be stored there first.
    UpdateData(true);
    EnableControls();
    Edited();
}

void CNetworkTonicInputSub::OnDistribution()
{
    // The old value is kept so that a click on the button already chosen does not report an edit.
    const std::int32_t before = m_pNeuron->m_nSpontDist[m_nType];
    UpdateData(true);
    if (m_pNeuron->m_nSpontDist[m_nType] != before)
        Edited();
}

void CNetworkTonicInputSub::Edited()
{
    m_host.Edited({NetworkEdit::kNeurons});
}

// Handles a changed number. The bound edits have the neuron's own fields as their target, so only
// the frequency needs work here: 40 Hz is stored as an interval of 25 ms, and 0 Hz as 0, which
// turns the input off.
LRESULT CNetworkTonicInputSub::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_NUMERIC_CHANGED)
        return CExTooltipDialog::OnMessage(message, wParam, lParam);
    if (int(wParam) == IDC_FREQUENCY)
        m_pNeuron->m_dSpontInterval[m_nType] = m_dFrequency > 0 ? 1000 / m_dFrequency : 0;
    Edited();
    return 0;
}

// Replaces the usual cancel: the window is hidden and no value is taken back. The signal comes
// last because the owner may delete the window in answer to it.
void CNetworkTonicInputSub::OnCancel()
{
    hide();
    emit closed();
}
