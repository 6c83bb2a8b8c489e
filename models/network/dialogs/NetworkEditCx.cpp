/*
 * Edits one connexion, or the settings of a chain, in public fields that the caller sets before
 * the dialog runs, because OnInitDialog reads them to choose captions, visible rows and contents.
 * While the dialog is open, the radio and list handlers write the kind and type at once, and
 * DoDataExchange collects numbers still being typed when OnOK asks for them. A change of kind
 * refills the type list and switches the delay edit on or off, and that enabled state later
 * decides whether a typed delay is read.
 */
#include "models/network/dialogs/NetworkEditCx.h"

#include "controls/EditID.h"
#include "controls/FormTable.h"
#include "controls/NumericEditWithSpin.h"
#include "models/network/core/NetworkData.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <algorithm>
#include <cfloat>

namespace {

using EcK = FormKind;
using Ec = CNetworkEditCx;

// Column 0-1: the ends, the kind, the delay and the factors; column 2: the type list.
constexpr FormControl kEditCxForm[] = {
    {Ec::IDC_FROM_LABEL, EcK::Static, "Source neuron", nullptr, {0, 0}},
    {Ec::IDC_FROM, EcK::Edit, "", nullptr, {0, 1}, {}, 36},
    {Ec::IDC_TO_LABEL, EcK::Static, "Target neuron", nullptr, {1, 0}},
    {Ec::IDC_TO, EcK::Edit, "", nullptr, {1, 1}, {}, 36},
    {Ec::IDC_SPIKING,
     EcK::Radio,
     "Spiking chemical",
     "Connexion is mediated by a spiking chemical synapse of the type selected in the list",
     {2, 0, 1, 2}},
    {Ec::IDC_NONSPIKING,
     EcK::Radio,
     "Non-spiking chemical",
     "Connexion is mediated by a non-spiking chemical synapse of the type selected in the list",
     {3, 0, 1, 2}},
    {Ec::IDC_ELECTRICAL,
     EcK::Radio,
     "Electical",
     "Connexion is mediated by an electrical synapse of the type selected in the list",
     {4, 0, 1, 2}},
    {0, EcK::Static, "Delay (ms)", nullptr, {5, 0}},
    {Ec::IDC_DELAY,
     EcK::Edit,
     "",
     "Delay between pre-synaptic spike and post-synaptic response (chemical spiking synapses only)",
     {5, 1},
     {},
     36},
    {Ec::IDC_RANDOM_LABEL, EcK::Static, "Random factor", nullptr, {6, 0}},
    {Ec::IDC_RANDOM, EcK::Edit, "", "Factor by which to modulate nominal strength of specified synaptic type", {6, 1}},
    {Ec::IDC_GAIN_LABEL, EcK::Static, "Gain modulator", nullptr, {7, 0}},
    {Ec::IDC_GAIN, EcK::Edit, "", "Factor by which to modulate nominal strength of this specific connection", {7, 1}},
    {0, EcK::Static, "Type", nullptr, {0, 2}},
    {Ec::IDC_TYPE_LIST, EcK::List, "", "Select connexion type from this list", {1, 2, 7, 1}, {}, 100},
    {IDOK, EcK::DefaultButton, "OK", nullptr, kButtonRow},
    {IDCANCEL, EcK::Button, "Cancel", nullptr, kButtonRow},
};
// Several labels share id 0, so the check has to pass over them. A repeated real id would make
// lookups by id ambiguous, and this stops the build instead.
static_assert(HasUniqueIds(kEditCxForm));

const QString kEditCxSameChainEnds = QStringLiteral("The first and last neurons in a chain must be different.");

// A factor edit: read only when the user typed in it, so that a value is never changed by
// being shown and read back; 0 up to the largest double.
void EditCxFactor(CDataExchange* pDX, int id, double& value)
{
    // On saving, a factor whose row OnInitDialog hid keeps the value the caller gave. isHidden
    // asks about the edit's own state, whereas isVisible would also be false whenever the dialog
    // itself is not on screen.
    auto* edit = GetDlgItemAs<QLineEdit>(pDX->m_pDlgWnd, id);
    if (pDX->m_bSaveAndValidate && (!edit || edit->isHidden() || !edit->isModified()))
        return;
    // The text goes through a local, so the field is assigned only after the conversion and the
    // range check.
    double typed = value;
    DDX_Text(pDX, id, typed);
    DDV_MinMaxDouble(pDX, typed, 0.0, DBL_MAX);
    value = typed;
}

// A neuron ID typed and not yet left: 1 to the number of neurons.
void EditCxNeuron(CDataExchange* pDX, int id, int& index, int count)
{
    // Nothing is done when showing, because OnInitDialog puts the IDs in the edits through SetID.
    auto* edit = GetDlgItemAs<QLineEdit>(pDX->m_pDlgWnd, id);
    if (!pDX->m_bSaveAndValidate || !edit || !edit->isModified())
        return;
    // The edit shows 1-based IDs and the field holds a 0-based index: with 5 neurons, typing 3
    // passes the range 1 to 5 and stores 2. With no neurons, std::max keeps the range at 1 to 1
    // instead of turning it upside down.
    int shown = index + 1;
    DDX_Text(pDX, id, shown);
    DDV_MinMaxInt(pDX, shown, 1, std::max(1, count));
    index = shown - 1;
}

} // namespace

CNetworkEditCx::CNetworkEditCx(CNetworkData& network, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_network(network)
{
    setWindowTitle(QStringLiteral("Synaptic Connection"));
    BuildForm(this, kEditCxForm);
    GroupRadios(this, {IDC_SPIKING, IDC_NONSPIKING, IDC_ELECTRICAL});
    // The highest 0-based index: 5 neurons give 4, and an empty network gives 0 rather than -1.
    const int maxId = std::max(0, network.m_circuit.NeuronCount() - 1);
    m_pFrom = new CEditID(this);
    m_pFrom->AttachBound(IDC_FROM, IDC_FROM_SPIN, this, &m_nFrom);
    m_pFrom->m_nMaxID = maxId;
    m_pTo = new CEditID(this);
    m_pTo->AttachBound(IDC_TO, IDC_TO_SPIN, this, &m_nTo);
    m_pTo->m_nMaxID = maxId;
    m_pDelay = new CNumericEditWithSpin(this);
    // The limits come from the same record that DoDataExchange checks a typed delay against, so
    // the two must stay together.
    m_pDelay->Bind(&m_dDelay, &m_network.m_params.m_spareProps);
    m_pDelay->Subclass(IDC_DELAY, IDC_DELAY_SPIN, this);
    // clicked is sent for the user's choice but not when code checks a radio, so OnInitDialog has
    // to fill the list and set the delay's state itself.
    for (int id : {IDC_SPIKING, IDC_NONSPIKING, IDC_ELECTRICAL})
        connect(GetDlgItemAs<QRadioButton>(this, id), &QRadioButton::clicked, this, [this, id] {
            // The three radio ids are consecutive and in kind order, so the difference is the
            // kind: IDC_ELECTRICAL gives 2. Inserting an id between them would break this.
            m_nKind = id - IDC_SPIKING;
            FillTypeList();
            ShowKind();
        });
    connect(GetDlgItemAs<QListWidget>(this, IDC_TYPE_LIST), &QListWidget::currentRowChanged, this, [this](int row) {
        // The list reports row -1 when no row is current; the type keeps its last value then.
        if (row >= 0)
            m_nType = row;
    });
}

CNetworkEditCx::~CNetworkEditCx() = default;

bool CNetworkEditCx::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    AddFormTooltips(m_ToolTip, this, kEditCxForm);
    // The chain flag is read here and not in the constructor, since the caller sets it after
    // constructing the dialog.
    const bool chain = m_bChain != 0;
    SetDlgItemText(IDC_FROM_LABEL, chain ? QStringLiteral("First source neuron") : QStringLiteral("Source neuron"));
    SetDlgItemText(IDC_TO_LABEL, chain ? QStringLiteral("Last target neuron") : QStringLiteral("Target neuron"));
    AddTooltip(IDC_FROM, chain ? QStringLiteral("ID of first source neuron in sequential chain")
                               : QStringLiteral("ID of connexion source neuron"));
    AddTooltip(IDC_TO, chain ? QStringLiteral("ID of last target neuron in sequential chain")
                             : QStringLiteral("ID of connexion target neuron"));
    const bool random = !chain && m_bShowRandom;
    const bool gain = m_network.m_layout.m_bShowGain != 0;
    for (int id : {IDC_RANDOM_LABEL, IDC_RANDOM})
        GetDlgItem(id)->setVisible(random);
    for (int id : {IDC_GAIN_LABEL, IDC_GAIN})
        GetDlgItem(id)->setVisible(gain);
    // The kind and type are brought into range before UpdateData checks a radio and FillTypeList
    // selects a row from them.
    m_nKind = std::clamp(m_nKind, 0, 2);
    m_nType = std::clamp(m_nType, 0, SynapseTypeTables::kCount - 1);
    m_pFrom->SetID(m_nFrom, FALSE, FALSE);
    m_pTo->SetID(m_nTo, FALSE, FALSE);
    m_pDelay->Refresh();
    UpdateData(false);
    FillTypeList();
    ShowKind();
    SettleOpeningSize();
    return true;
}

void CNetworkEditCx::FillTypeList()
{
    auto* list = GetDlgItemAs<QListWidget>(this, IDC_TYPE_LIST);
    // Clearing and refilling must not reach the currentRowChanged handler. The type index
    // therefore survives a change of kind, and the same letter is selected again in the new list.
    const QSignalBlocker quiet(list);
    list->clear();
    for (int i = 0; i < SynapseTypeTables::kCount; ++i) {
        // The tables hold three different classes, so each branch is cast to the common base for
        // the conditional to have one type. Any kind other than the two tested takes the spiking
        // table.
        const CNetworkSynapse& type =
            m_nKind == CX_NONSPIKING
                ? static_cast<const CNetworkSynapse&>(m_network.m_types.m_nonSpikingTypes[size_t(i)])
            : m_nKind == CX_ELECTRICAL
                ? static_cast<const CNetworkSynapse&>(m_network.m_types.m_electricalTypes[size_t(i)])
                : static_cast<const CNetworkSynapse&>(m_network.m_types.m_spikingTypes[size_t(i)]);
        // Types are lettered from their index: 0 gives "a: " and 25 gives "z: ".
        list->addItem(FormatC("%c: ", char('a' + i)) + type.m_strDescription);
    }
    list->setCurrentRow(m_nType);
}

void CNetworkEditCx::ShowKind()
{
    const bool spiking = m_nKind == CX_SPIKING;
    m_pDelay->setEnabled(spiking);
    if (m_pDelay->GetSpin())
        m_pDelay->GetSpin()->setEnabled(spiking);
}

void CNetworkEditCx::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_SPIKING, m_nKind);
    EditCxNeuron(pDX, IDC_FROM, m_nFrom, m_network.m_circuit.NeuronCount());
    EditCxNeuron(pDX, IDC_TO, m_nTo, m_network.m_circuit.NeuronCount());
    // A disabled delay edit is skipped, so text typed before switching to a non-spiking or
    // electrical kind leaves m_dDelay alone. Clearing the modified flag keeps a later exchange
    // from reading the same text again.
    if (pDX->m_bSaveAndValidate && m_pDelay->isEnabled() && m_pDelay->isModified()) {
        const CNumericSpinProps& limits = m_network.m_params.m_spareProps;
        double typed = m_dDelay;
        DDX_Text(pDX, IDC_DELAY, typed);
        DDV_MinMaxDouble(pDX, typed, limits.m_dMin, limits.m_dMax);
        m_dDelay = typed;
        m_pDelay->setModified(false);
    }
    EditCxFactor(pDX, IDC_RANDOM, m_dRandomFactor);
    EditCxFactor(pDX, IDC_GAIN, m_dGain);
}

void CNetworkEditCx::OnOK()
{
    // The fields must be updated first, so that the comparison below sees IDs still being typed.
    if (!UpdateData(true))
        return;
    // Only a chain needs two different ends; a single connexion from a neuron to itself is
    // accepted. After the message the dialog stays open for correction.
    if (m_bChain && m_nFrom == m_nTo) {
        AfxMessageBox(kEditCxSameChainEnds, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}
