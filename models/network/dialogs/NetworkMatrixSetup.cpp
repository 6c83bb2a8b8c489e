#include "models/network/dialogs/NetworkMatrixSetup.h"

#include "controls/FormTable.h"
#include "models/network/core/NetworkData.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>

namespace {

using MxK = FormKind;
using Mx = CNetworkMatrixSetup;

constexpr FormControl kMultiAddForm[] = {
    {0, MxK::Static, "Number of neurons to add: ", nullptr, {0, 0}},
    {CNetworkMultiAddNeuron::IDC_COUNT,
     MxK::Edit,
     "",
     "Enter the number of neurons to add to the circuit",
     {0, 1},
     {},
     40},
    {IDOK, MxK::DefaultButton, "OK", nullptr, kButtonRow},
    {IDCANCEL, MxK::Button, "Cancel", nullptr, kButtonRow},
};
static_assert(HasUniqueIds(kMultiAddForm));

constexpr FormControl kMatrixForm[] = {
    {0, MxK::Static, "Rows", nullptr, {0, 0}},
    {Mx::IDC_ROWS, MxK::Edit, "", "Number of rows in the matrix", {0, 1}, {}, 40},
    {0, MxK::Static, "Columns", nullptr, {1, 0}},
    {Mx::IDC_COLUMNS, MxK::Edit, "", "Number of columns in the matrix", {1, 1}, {}, 40},
    {Mx::IDC_ALIGN,
     MxK::Check,
     "Align on grid",
     "Align neurons on the grid, else distribute evenly in view",
     {2, 0},
     {}},
    {Mx::IDC_NONE, MxK::Radio, "None", "No pre-set connections between the neurons", {3, 0}},
    {Mx::IDC_CHAIN, MxK::Radio, "Chain sequence", "Connect neurons in a chain in ID order", {4, 0}},
    {Mx::IDC_RECIPROCAL,
     MxK::Radio,
     "Reciprocal neighbour",
     "Make reciprocal connections between adjacent neurons in 2D (both rows and columns) ",
     {5, 0}},
    {Mx::IDC_SPIKING,
     MxK::Radio,
     "Spiking chemical",
     "Connections are spiking chemical synapses of selected type",
     {0, 2}},
    {Mx::IDC_NONSPIKING,
     MxK::Radio,
     "Non-spiking chemical",
     "Connections are non-spiking chemical synapses of selected type",
     {1, 2}},
    {Mx::IDC_ELECTRICAL, MxK::Radio, "Electrical", "Connections are electrical synapses of selected type", {2, 2}},
    {Mx::IDC_TYPES, MxK::List, "", "List of available synaptic types", {3, 2, 3, 2}, {}, 110},
    {0, MxK::Static, "Synaptic delay (ms)", nullptr, {6, 2}},
    {Mx::IDC_DELAY, MxK::Edit, "", "Delay associated with spiking chemical synapses", {6, 3}, {}, 40},
    {IDOK, MxK::DefaultButton, "OK", nullptr, kButtonRow},
    {IDCANCEL, MxK::Button, "Cancel", nullptr, kButtonRow},
};
static_assert(HasUniqueIds(kMatrixForm));

// The names of the 26 types of a kind.
QString MatrixTypeName(const CNetworkData& network, int kind, int type)
{
    switch (kind) {
    case CX_NONSPIKING:
        return network.m_nonSpikingTypes[size_t(type)].m_strDescription;
    case CX_ELECTRICAL:
        return network.m_electricalTypes[size_t(type)].m_strDescription;
    default:
        return network.m_spikingTypes[size_t(type)].m_strDescription;
    }
}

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
    DDV_MinMaxInt(pDX, m_nCount, 1, 1000);
}

// ---- Network Matrix ----

CNetworkMatrixSetup::CNetworkMatrixSetup(const CNetworkData& network, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_network(network)
{
    setWindowTitle(QStringLiteral("Network Matrix"));
    BuildForm(this, kMatrixForm);
    GroupRadios(this, {IDC_NONE, IDC_CHAIN, IDC_RECIPROCAL});
    GroupRadios(this, {IDC_SPIKING, IDC_NONSPIKING, IDC_ELECTRICAL});
    m_pTypes = GetDlgItemAs<QListWidget>(this, IDC_TYPES);
    m_pTypes->setMinimumHeight(DluToPixelsY(64));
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
    DDX_Radio(pDX, IDC_NONE, m_nCircuit);
    DDX_Radio(pDX, IDC_SPIKING, m_nKind);
    DDX_Text(pDX, IDC_DELAY, m_dDelay);
    DDV_MinMaxDouble(pDX, m_dDelay, 0.0, kMaxDelay);
}

NetworkMatrixShape CNetworkMatrixSetup::Shape() const
{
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
    m_nType = std::clamp(m_nType, 0, SynapseTypeTables::kCount - 1);
    const int type = m_nType;
    const QSignalBlocker quiet(m_pTypes);
    m_pTypes->clear();
    for (int i = 0; i < SynapseTypeTables::kCount; ++i)
        m_pTypes->addItem(FormatC("%c: ", 'a' + i) + MatrixTypeName(m_network, m_nKind, i));
    m_pTypes->setCurrentRow(type);
}

void CNetworkMatrixSetup::EnableControls()
{
    const bool wired = m_nCircuit != NetworkMatrixShape::None;
    for (int id : {int(IDC_SPIKING), int(IDC_NONSPIKING), int(IDC_ELECTRICAL), int(IDC_TYPES)})
        GetDlgItem(id)->setEnabled(wired);
    GetDlgItem(IDC_DELAY)->setEnabled(wired && m_nKind == CX_SPIKING);
}

// Only the radios are read: a half-typed number elsewhere is left for OK to check.
void CNetworkMatrixSetup::OnKindOrCircuit()
{
    CDataExchange dx(this, true);
    const int kind = m_nKind;
    DDX_Radio(&dx, IDC_NONE, m_nCircuit);
    DDX_Radio(&dx, IDC_SPIKING, m_nKind);
    if (kind != m_nKind)
        FillTypeList();
    EnableControls();
}
