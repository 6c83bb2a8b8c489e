/*
 * Collects the numbers for two neuron commands and hands them back as plain members, without
 * touching the network. Both dialogs build their controls from a static table and move values
 * through DoDataExchange, where the range checks sit. The matrix dialog also reacts while it is
 * open: a radio click goes through OnKindOrCircuit, which rereads both radio sets, refills the
 * type list if the kind has changed and then enables what applies. The network is held by
 * reference, only to describe the types, and must outlive the dialog.
 */
#include "models/network/dialogs/NetworkMatrixSetup.h"

#include "controls/FormTable.h"
#include "models/network/core/NetworkData.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>

namespace {

using NMxK = FormKind;
using NMx = CNetworkMatrixSetup;

constexpr FormControl kMultiAddForm[] = {
    {0, NMxK::Static, "Number of neurons to add: ", nullptr, {0, 0}},
    {CNetworkMultiAddNeuron::IDC_COUNT,
     NMxK::Edit,
     "",
     "Enter the number of neurons to add to the circuit",
     {0, 1},
     {},
     40},
    {IDOK, NMxK::DefaultButton, "OK", nullptr, kButtonRow},
    {IDCANCEL, NMxK::Button, "Cancel", nullptr, kButtonRow},
};
static_assert(HasUniqueIds(kMultiAddForm));

constexpr FormControl kMatrixForm[] = {
    {0, NMxK::Static, "Rows", nullptr, {0, 0}},
    {NMx::IDC_ROWS, NMxK::Edit, "", "Number of rows in the matrix", {0, 1}, {}, 40},
    {0, NMxK::Static, "Columns", nullptr, {1, 0}},
    {NMx::IDC_COLUMNS, NMxK::Edit, "", "Number of columns in the matrix", {1, 1}, {}, 40},
    {NMx::IDC_ALIGN,
     NMxK::Check,
     "Align on grid",
     "Align neurons on the grid, else distribute evenly in view",
     {2, 0},
     {}},
    {NMx::IDC_NONE, NMxK::Radio, "None", "No pre-set connections between the neurons", {3, 0}},
    {NMx::IDC_CHAIN, NMxK::Radio, "Chain sequence", "Connect neurons in a chain in ID order", {4, 0}},
    {NMx::IDC_RECIPROCAL,
     NMxK::Radio,
     "Reciprocal neighbour",
     "Make reciprocal connections between adjacent neurons in 2D (both rows and columns) ",
     {5, 0}},
    {NMx::IDC_SPIKING,
     NMxK::Radio,
     "Spiking chemical",
     "Connections are spiking chemical synapses of selected type",
     {0, 2}},
    {NMx::IDC_NONSPIKING,
     NMxK::Radio,
     "Non-spiking chemical",
     "Connections are non-spiking chemical synapses of selected type",
     {1, 2}},
    {NMx::IDC_ELECTRICAL, NMxK::Radio, "Electrical", "Connections are electrical synapses of selected type", {2, 2}},
    {NMx::IDC_TYPES, NMxK::List, "", "List of available synaptic types", {3, 2, 3, 2}, {}, 110},
    {0, NMxK::Static, "Synaptic delay (ms)", nullptr, {6, 2}},
    {NMx::IDC_DELAY, NMxK::Edit, "", "Delay associated with spiking chemical synapses", {6, 3}, {}, 40},
    {IDOK, NMxK::DefaultButton, "OK", nullptr, kButtonRow},
    {IDCANCEL, NMxK::Button, "Cancel", nullptr, kButtonRow},
};
static_assert(HasUniqueIds(kMatrixForm));

} // namespace

// ---- Add Multiple Neurons ----

CNetworkMultiAddNeuron::CNetworkMultiAddNeuron(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Add Multiple Neurons"));
    BuildForm(this, kMultiAddForm);
}

bool CNetworkMultiAddNeuron::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    AddFormTooltips(m_ToolTip, this, kMultiAddForm);
    return true;
}

void CNetworkMultiAddNeuron::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_COUNT, m_nCount);
    // Checks the member that the line above has filled from the edit, so the two must stay in this
    // order.
    DDV_MinMaxInt(pDX, m_nCount, 1, 1000);
}

// ---- Network Matrix ----

CNetworkMatrixSetup::CNetworkMatrixSetup(const CNetworkData& network, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_network(network)
{
    setWindowTitle(QStringLiteral("Network Matrix"));
    BuildForm(this, kMatrixForm);
    // Two separate sets: choosing a circuit must not clear the kind. The ids are listed in the
    // order of the values they stand for.
    GroupRadios(this, {IDC_NONE, IDC_CHAIN, IDC_RECIPROCAL});
    GroupRadios(this, {IDC_SPIKING, IDC_NONSPIKING, IDC_ELECTRICAL});
    m_pTypes = GetDlgItemAs<QListWidget>(this, IDC_TYPES);
    m_pTypes->setMinimumHeight(DluToPixelsY(64));
    // Row -1 means that no row is current, as in an emptied list; m_nType then keeps its last
    // valid value.
    connect(m_pTypes, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_nType = row;
    });
    for (int id : {IDC_NONE, IDC_CHAIN, IDC_RECIPROCAL, IDC_SPIKING, IDC_NONSPIKING, IDC_ELECTRICAL})
        AddCommand(id, [this] { OnKindOrCircuit(); });
}

bool CNetworkMatrixSetup::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    AddFormTooltips(m_ToolTip, this, kMatrixForm);
    FillTypeList();
    EnableControls();
    return true;
}

void CNetworkMatrixSetup::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_ROWS, m_nRows);
    DDV_MinMaxInt(pDX, m_nRows, 1, kMaxSide);
    DDX_Text(pDX, IDC_COLUMNS, m_nColumns);
    DDV_MinMaxInt(pDX, m_nColumns, 1, kMaxSide);
    DDX_Check(pDX, IDC_ALIGN, m_bAlign);
    // The first id names the set and the value is the offset within it: IDC_RECIPROCAL, 1012,
    // gives 1012 - 1010 = 2.
    DDX_Radio(pDX, IDC_NONE, m_nCircuit);
    DDX_Radio(pDX, IDC_SPIKING, m_nKind);
    DDX_Text(pDX, IDC_DELAY, m_dDelay);
    DDV_MinMaxDouble(pDX, m_dDelay, 0.0, kMaxDelay);
}

NetworkMatrixShape CNetworkMatrixSetup::Shape() const
{
    // A plain copy with no checks of its own, so it holds checked values only after a data
    // exchange has succeeded.
    NetworkMatrixShape shape;
    shape.rows = m_nRows;
    shape.columns = m_nColumns;
    shape.delay = m_dDelay;
    shape.kind = m_nKind;
    shape.type = m_nType;
    shape.circuit = m_nCircuit;
    shape.alignOnGrid = m_bAlign;
    return shape;
}

void CNetworkMatrixSetup::FillTypeList()
{
    // The caller may have set m_nType to anything; clamping makes it a row that exists, so 40
    // would become the last type.
    m_nType = std::clamp(m_nType, 0, SynapseTypeTables::kCount - 1);
    const int type = m_nType;
    // Clearing and refilling moves the current row. With signals live, the handler from the
    // constructor would write those passing rows into m_nType; they stay blocked until the method
    // returns.
    const QSignalBlocker quiet(m_pTypes);
    m_pTypes->clear();
    for (int i = 0; i < SynapseTypeTables::kCount; ++i)
        m_pTypes->addItem(FormatC("%c: ", 'a' + i) + m_network.m_types.CxTypeDescription(m_nKind, i));
    m_pTypes->setCurrentRow(type);
}

void CNetworkMatrixSetup::EnableControls()
{
    // With no circuit there are no connexions to describe, so kind, types and delay are all
    // greyed. The delay needs the spiking kind as well.
    const bool wired = m_nCircuit != NetworkMatrixShape::None;
    for (int id : {int(IDC_SPIKING), int(IDC_NONSPIKING), int(IDC_ELECTRICAL), int(IDC_TYPES)})
        GetDlgItem(id)->setEnabled(wired);
    GetDlgItem(IDC_DELAY)->setEnabled(wired && m_nKind == CX_SPIKING);
}

// Only the radios are read: a half-typed number elsewhere is left for OK to check.
void CNetworkMatrixSetup::OnKindOrCircuit()
{
    // The exchange is made by hand because UpdateData would go through DoDataExchange and its
    // range checks.
    CDataExchange dx(this, true);
    const int kind = m_nKind;
    DDX_Radio(&dx, IDC_NONE, m_nCircuit);
    DDX_Radio(&dx, IDC_SPIKING, m_nKind);
    // The descriptions depend on the kind alone, so a change of circuit leaves the list as it is.
    // The letter chosen carries over: type c of one kind becomes type c of the next.
    if (kind != m_nKind)
        FillTypeList();
    EnableControls();
}
