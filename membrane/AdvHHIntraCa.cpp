/*
 * Runs a dialog that edits one neuron's calcium parameters while the model stays usable. A row
 * table ties each edit and spin control to a neuron field or a shared global, and m_edits moves
 * the values. A change arrives in OnMessage, which stores it first, then renews the computed
 * readouts and calls the owner's callbacks. Values reach the neuron at once, so Apply only records
 * a Snapshot and Revert writes the last one back.
 */
#include "membrane/AdvHHIntraCa.h"

#include "controls/ControlMessages.h"
#include "controls/NotifyNoShowAgain.h"
#include "membrane/BaseNeuron.h"
#include "modelbase/ParamTable.h"
#include "platform/CFormat.h"

#include <cmath>

namespace {

using K = FormKind;
using B = CBaseNeuron;

template <int R> CNumericSpinProps& IntraCaRecord(CBaseNeuron& n)
{
    return n.EditRecords().m_spinCa[R];
}

using CaRow = ParamRow<CBaseNeuron>;
// The edit ids repeat those in kIntraCaOwnRows, for example 1668 in both, so the two tables must
// change together. The limits stand as minimum, then maximum.
const CaRow kIntraCaRows[] = {
    {"extracellular calcium", 1668, 1112, IonGlobal<ExtracellularCa>, IonGlobal<ExtracellularCaSpinProps>, nullptr,
     nullptr, 0.1, kMinExtracellularCa, kMaxExtracellularCa, "%lg", nullptr, nullptr, "Extracellular Ca concentration"},
    {"initial intracellular calcium", 1666, 1108, IonField<&B::m_dCaInitial>,
     IntraCaRecord<BaseNeuronRecords::kSpinCaInitial>, nullptr, nullptr, 0.1, 1e-5, 1e8, "%lg", nullptr, nullptr,
     "Intracellular calcium concentration at start of simulation"},
    {"flux scale", 1523, 1109, IonField<&B::m_dCaFluxFactor>, IntraCaRecord<BaseNeuronRecords::kSpinCaFlux>, nullptr,
     nullptr, 1, 1e-4, 1e6, "%lg", nullptr, nullptr,
     "Scale for current to flux conversion factor: set > 1 if effective volume less than actual volume"},
    {"sequestration time constant", 1665, 1110, IonField<&B::m_dCaSeqTau>,
     IntraCaRecord<BaseNeuronRecords::kSpinCaSeqTau>, nullptr, nullptr, 10, 0.1, 1e5, "%lg", nullptr, nullptr,
     "Time constant for calcium sequestration"},
    {"minimum intracellular calcium", 1667, 1111, IonField<&B::m_dCaMin>, IntraCaRecord<BaseNeuronRecords::kSpinCaMin>,
     nullptr, nullptr, 0.1, 1e-4, 1000, "%lg", nullptr, nullptr,
     "Minimum intracellular calcium concentration: level at which it will stabilize if no inflow"},
    {"calcium charge per spike", IonDialogIds::IDC_CHARGE, IonDialogIds::IDC_CHARGE_SPIN,
     IonField<&B::m_dCaChargePerSpike>, IonRecord<&BaseNeuronRecords::m_spinCaCharge>, nullptr, nullptr, 0.1, 0, 1000,
     "%lg", nullptr, nullptr, "Ca charge (µC/cm²) carried by an integrate-and-fire spike"},
};

constexpr const char* kIntraCaVariableTip = "Adjust Ca equilibrium potential as intracellular concentration changes";

constexpr FormControl kIntraCaOwnRows[] = {
    {0, K::Static, "Extra [Ca] (mM)", nullptr, {0, 0}},
    {1668, K::Edit, "", nullptr, {0, 1}},
    {0, K::Static, "Initial intra [Ca] (nM)", nullptr, {1, 0}},
    {1666, K::Edit, "", nullptr, {1, 1}},
    {0, K::Static, "Scale (B = scl * factor)", nullptr, {2, 0}},
    {1523, K::Edit, "", nullptr, {2, 1}},
    {0, K::Static, "Depletion time const (\u03c4, ms)", nullptr, {3, 0}},
    {1665, K::Edit, "", nullptr, {3, 1}},
    {0, K::Static, "Minimum intra [Ca] (nM)", nullptr, {4, 0}},
    {1667, K::Edit, "", nullptr, {4, 1}},
};
constexpr auto kIntraCaForm = JoinForm(
    kIntraCaOwnRows,
    IonDialogRows(5, 8,
                  {CAdvHHIntraCa::IDC_FLUX_FACTOR, nullptr,
                   "Current to concentration change (flux) conversion factor for spherical cell with complete instant "
                   "mixing",
                   kIntraCaVariableTip}));
// A repeated control id stops the build, since controls are found by id. The labels' shared id 0
// does not count as a repeat.
static_assert(HasUniqueIds(kIntraCaForm));

} // namespace

double CalciumEquilibrium(double extracellular_mM, double intracellular_nM)
{
    // The spin records keep both above 0; a file's values are not trusted to.
    if (!(extracellular_mM > 0) || !(intracellular_nM > 0))
        return 0;
    // The factor 1e6 turns mM into nM so that the ratio has no unit: 3 mM outside and 100 nM
    // inside give 3e6 / 100 = 30000, whose logarithm is about 10.31.
    return kRTOver2F * std::log(extracellular_mM * 1e6 / intracellular_nM);
}

CAdvHHIntraCa::CAdvHHIntraCa(const CIonDialogNeurons& neurons, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_neurons(neurons), m_pNeuron(neurons.Edited())
{
    setWindowTitle(QStringLiteral("Calcium Control"));
    setModal(false);
    BuildForm(this, kIntraCaForm);
    // The edits attach to controls of the form, so BuildForm has to come first. They have no
    // neuron until OnInitDialog binds them.
    m_edits.Create(this, kIntraCaRows);
    MakeIonReadouts(this, {IDC_EQUILIBRIUM, IDC_FLUX_FACTOR});
    AddCommand(IDC_APPLY, [this] { OnApply(); });
    AddCommand(IDC_REVERT, [this] { OnRevert(); });
    AddCommand(IDC_VARIABLE_E, [this] {
        // Brings the new check state into ECaVariable before the owner hears of the change.
        UpdateData(true);
        Changed();
    });
}

CAdvHHIntraCa::~CAdvHHIntraCa() = default;

bool CAdvHHIntraCa::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    m_edits.Bind(kIntraCaRows, *m_pNeuron);
    m_edits.AddTooltips(m_ToolTip);
    AddFormTooltips(m_ToolTip, this, kIntraCaForm);
    ApplyIonDialogMode(*this, m_edits, IsNetworkMode(), IDC_CA_OUT,
                       "Extracellular Ca concentration (global property common to all neurons; does not affect "
                       "chemical synaptic transmission)",
                       kIntraCaVariableTip);
    // Until the first Apply, Revert goes back to these opening values.
    m_snapshot = Take();
    UpdateData(false);
    EnableControls();
    ShowValues();
    return true;
}

bool CAdvHHIntraCa::Rebind()
{
    CBaseNeuron* neuron = m_neurons.Edited();
    if (!neuron)
        return false;
    // Replaced only after the null test, so a failed call leaves the former binding working.
    m_pNeuron = neuron;
    m_edits.Bind(kIntraCaRows, *m_pNeuron);
    UpdateData(false);
    EnableControls();
    ShowValues();
    return true;
}

void CAdvHHIntraCa::EnableControls()
{
    // The charge counts only when the neuron is integrate-and-fire and also has Ca per spike
    // switched on.
    EnableIonCharge(this, m_edits, IsNetworkMode(), m_pNeuron->m_bCaPerSpike && m_pNeuron->m_bIntegrateAndFire);
}

void CAdvHHIntraCa::DoDataExchange(CDataExchange* pDX)
{
    // The same three lines serve both directions: when showing, the last one writes back an
    // unchanged value; when saving, it stores the check box.
    m_bVariable = ECaVariable;
    DDX_Check(pDX, IDC_VARIABLE_E, m_bVariable);
    ECaVariable = m_bVariable;
}

CAdvHHIntraCa::Snapshot CAdvHHIntraCa::Take() const
{
    const CBaseNeuron& n = *m_pNeuron;
    // The order must follow the members of Snapshot. Nearly all are doubles, so two swapped values
    // would still compile.
    return {ECaVariable,   ExtracellularCa, n.m_dCaInitial,       n.m_dCaFluxFactor,
            n.m_dCaSeqTau, n.m_dCaMin,      n.m_dCaChargePerSpike};
}

void CAdvHHIntraCa::ShowEquilibriumPotential()
{
    // Uses the initial concentration, not the running m_dCa, and shows one decimal.
    SetDlgItemText(IDC_EQUILIBRIUM, FormatC("%.*lf", 1, CalciumEquilibrium(ExtracellularCa, m_pNeuron->m_dCaInitial)));
}

void CAdvHHIntraCa::ShowValues()
{
    m_edits.Refresh();
    ShowEquilibriumPotential();
    const double volume = m_pNeuron->CalcVolume();
    // This is 1000 times the Ca factor of CBaseNeuron::PrepareConstants without the neuron's own
    // scale m_dCaFluxFactor. The 0.5 stands for the two charges of a calcium ion. A cell without
    // volume shows 0 instead of dividing by zero.
    const double flux = volume > 0 ? 1e6 / (volume * kFaraday) * 0.5 * 1000 : 0;
    SetDlgItemText(IDC_FLUX_FACTOR, FormatC("%lg", flux));
}

void CAdvHHIntraCa::Changed()
{
    ShowValues();
    // Calling an empty std::function throws, so each callback is tested before use.
    if (m_onChange)
        m_onChange();
}

LRESULT CAdvHHIntraCa::OnMessage(UINT message, WPARAM wParam, LPARAM)
{
    if (message != WM_NUMERIC_CHANGED)
        return 0;
    const int id = int(wParam);
    // Must come first: the readouts and callbacks below read the stored value.
    m_edits.OnValueChanged(id);
    if (id == IDC_CA_OUT) {
        if (IsNetworkMode()) {
            CNotifyNoShowAgain notice(QStringLiteral("Note: changing extracellular calcium concentration does NOT "
                                                     "affect transmitter release at chemical synapses in the Network "
                                                     "model."),
                                      1, QStringLiteral("Information"), 0, this);
            notice.ShowUnlessSuppressed(QStringLiteral("WarnChangeCaExtNoEffectNetworkSynapses"));
        } else if (m_onCaOutChanged) {
            m_onCaOutChanged();
        }
    }
    // Only these two concentrations enter the equilibrium potential; the other fields just go
    // through Changed.
    if (id == IDC_CA_OUT || id == IDC_CA_INITIAL) {
        ShowEquilibriumPotential();
        if (m_onIonsChanged)
            m_onIonsChanged();
    }
    Changed();
    return 0;
}

void CAdvHHIntraCa::OnApply()
{
    // The neuron already holds the typed values; this only moves the point Revert and Cancel
    // return to.
    m_snapshot = Take();
}

void CAdvHHIntraCa::OnRevert()
{
    const Snapshot& s = m_snapshot;
    CBaseNeuron& n = *m_pNeuron;
    ECaVariable = s.variable;
    ExtracellularCa = s.caOut;
    n.m_dCaInitial = s.initial;
    n.m_dCaFluxFactor = s.flux;
    n.m_dCaSeqTau = s.seqTau;
    n.m_dCaMin = s.minimum;
    n.m_dCaChargePerSpike = s.charge;
    // Shows the restored ECaVariable in the check box; the edits are refreshed later, through
    // Changed.
    UpdateData(false);
    if (m_onCaOutChanged)
        m_onCaOutChanged();
    ShowEquilibriumPotential();
    if (m_onIonsChanged)
        m_onIonsChanged();
    Changed();
}

void CAdvHHIntraCa::OnOK()
{
    // Keeps the values as they stand and leaves the closing itself to the owner.
    if (m_onClose)
        m_onClose();
}

void CAdvHHIntraCa::OnCancel()
{
    // Network mode has nothing to take back: its values are the neuron's as typed. Nor
    // has a dialog closed untouched since the last Apply: the document stays unchanged.
    if (!IsNetworkMode() && !(Take() == m_snapshot))
        OnRevert();
    if (m_onClose)
        m_onClose();
}
