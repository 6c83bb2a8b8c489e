#include "membrane/AdvHHIntraCa.h"

#include "controls/ControlMessages.h"
#include "controls/FormTable.h"
#include "membrane/BaseNeuron.h"
#include "modelbase/ParamTable.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QLineEdit>
#include <cmath>

namespace {

using K = FormKind;

double& IntraCaOut(CBaseNeuron&)
{
    return ExtracellularCa;
}
CNumericSpinProps& IntraCaOutRecord(CBaseNeuron&)
{
    return ExtracellularCaSpinProps;
}
template <auto Member> double& IntraCaField(CBaseNeuron& n)
{
    return n.*Member;
}
template <int R> CNumericSpinProps& IntraCaRecord(CBaseNeuron& n)
{
    return n.m_spinCa[R];
}

using CaRow = ParamRow<CBaseNeuron>;
const CaRow kIntraCaRows[] = {
    {"extracellular calcium", 1668, 1112, IntraCaOut, IntraCaOutRecord, nullptr, nullptr, 0.1, 1e-5, 1e8, "%lg",
     nullptr, nullptr, "Extracellular Ca concentration"},
    {"initial intracellular calcium", 1666, 1108, IntraCaField<&CBaseNeuron::m_dCaInitial>,
     IntraCaRecord<BaseNeuronRecords::kSpinCaInitial>, nullptr, nullptr, 0.1, 1e-5, 1e8, "%lg", nullptr, nullptr,
     "Intracellular calcium concentration at start of simulation"},
    {"flux scale", 1523, 1109, IntraCaField<&CBaseNeuron::m_dCaFluxFactor>,
     IntraCaRecord<BaseNeuronRecords::kSpinCaFlux>, nullptr, nullptr, 1, 1e-4, 1e6, "%lg", nullptr, nullptr,
     "Scale for current to flux conversion factor: set > 1 if effective volume less than actual volume"},
    {"sequestration time constant", 1665, 1110, IntraCaField<&CBaseNeuron::m_dCaSeqTau>,
     IntraCaRecord<BaseNeuronRecords::kSpinCaSeqTau>, nullptr, nullptr, 10, 0.1, 1e5, "%lg", nullptr, nullptr,
     "Time constant for calcium sequestration"},
    {"minimum intracellular calcium", 1667, 1111, IntraCaField<&CBaseNeuron::m_dCaMin>,
     IntraCaRecord<BaseNeuronRecords::kSpinCaMin>, nullptr, nullptr, 0.1, 1e-4, 1000, "%lg", nullptr, nullptr,
     "Minimum intracellular calcium concentration: level at which it will stabilize if no inflow"},
};

constexpr FormControl kIntraCaForm[] = {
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
    {0, K::Static, "Initial equil pot (mV)", nullptr, {5, 0}},
    {1675, K::Edit, "", nullptr, {5, 1}},
    {0, K::Static, "Current-flux factor (mM/s/nA)", nullptr, {6, 0}},
    {1958,
     K::Edit,
     "",
     "Current to concentration change (flux) conversion factor for spherical cell with complete instant mixing",
     {6, 1}},
    {1179,
     K::Check,
     "Use variable equil pot",
     "Adjust Ca equilibrium potential as intracellular concentration changes",
     {7, 0, 1, 2}},
    {1, K::DefaultButton, "OK", "Apply changes and close dialog", kButtonRow},
    {2, K::Button, "Cancel", "Abandon any changes (since last Apply) and close dialog", kButtonRow},
    {1003, K::Button, "Apply", "'Lock in' changes without closing dialog", kButtonRow},
    {1454, K::Button, "Revert", "Abandon any changes (since last Apply) without closing dialog", kButtonRow},
};
static_assert(HasUniqueIds(kIntraCaForm));

} // namespace

double CalciumEquilibrium(double extracellular_mM, double intracellular_nM)
{
    // The spin records keep both above 0; a file's values are not trusted to.
    if (!(extracellular_mM > 0) || !(intracellular_nM > 0))
        return 0;
    return kRTOver2F * std::log(extracellular_mM * 1e6 / intracellular_nM);
}

CAdvHHIntraCa::CAdvHHIntraCa(CBaseNeuron& neuron, QWidget* parent) : CExTooltipDialog(IDD, parent), m_neuron(neuron)
{
    setWindowTitle(QStringLiteral("Calcium Control"));
    setModal(false);
    BuildForm(this, kIntraCaForm);
    m_edits.Create(this, kIntraCaRows);
    for (int id : {int(IDC_EQUILIBRIUM), int(IDC_FLUX_FACTOR)})
        GetDlgItemAs<QLineEdit>(this, id)->setReadOnly(true);
    AddCommand(IDC_APPLY, [this] { OnApply(); });
    AddCommand(IDC_REVERT, [this] { OnRevert(); });
    AddCommand(IDC_VARIABLE_E, [this] {
        UpdateData(true);
        Changed();
    });
}

CAdvHHIntraCa::~CAdvHHIntraCa() = default;

bool CAdvHHIntraCa::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    m_edits.Bind(kIntraCaRows, m_neuron);
    m_edits.AddTooltips(m_ToolTip);
    AddFormTooltips(m_ToolTip, this, kIntraCaForm);
    m_snapshot = Take();
    UpdateData(false);
    ShowValues();
    return true;
}

void CAdvHHIntraCa::DoDataExchange(CDataExchange* pDX)
{
    m_bVariable = ECaVariable;
    DDX_Check(pDX, IDC_VARIABLE_E, m_bVariable);
    ECaVariable = m_bVariable;
}

CAdvHHIntraCa::Snapshot CAdvHHIntraCa::Take() const
{
    const CBaseNeuron& n = m_neuron;
    return {ECaVariable, ExtracellularCa, n.m_dCaInitial, n.m_dCaFluxFactor, n.m_dCaSeqTau, n.m_dCaMin};
}

void CAdvHHIntraCa::ShowEquilibriumPotential()
{
    SetDlgItemText(IDC_EQUILIBRIUM, FormatC("%.*lf", 1, CalciumEquilibrium(ExtracellularCa, m_neuron.m_dCaInitial)));
}

void CAdvHHIntraCa::ShowValues()
{
    m_edits.Refresh();
    ShowEquilibriumPotential();
    const double volume = m_neuron.CalcVolume();
    const double flux = volume > 0 ? 1e6 / (volume * kFaraday) * 0.5 * 1000 : 0;
    SetDlgItemText(IDC_FLUX_FACTOR, FormatC("%lg", flux));
}

void CAdvHHIntraCa::Changed()
{
    ShowValues();
    if (m_onChange)
        m_onChange();
}

LRESULT CAdvHHIntraCa::OnMessage(UINT message, WPARAM wParam, LPARAM)
{
    if (message != WM_NUMERIC_CHANGED)
        return 0;
    m_edits.OnValueChanged(int(wParam));
    if (int(wParam) == IDC_CA_OUT && m_onCaOutChanged)
        m_onCaOutChanged();
    Changed();
    return 0;
}

void CAdvHHIntraCa::OnApply()
{
    m_snapshot = Take();
}

void CAdvHHIntraCa::OnRevert()
{
    const Snapshot& s = m_snapshot;
    ECaVariable = s.variable;
    ExtracellularCa = s.caOut;
    m_neuron.m_dCaInitial = s.initial;
    m_neuron.m_dCaFluxFactor = s.flux;
    m_neuron.m_dCaSeqTau = s.seqTau;
    m_neuron.m_dCaMin = s.minimum;
    UpdateData(false);
    if (m_onCaOutChanged)
        m_onCaOutChanged();
    Changed();
}

void CAdvHHIntraCa::OnOK()
{
    if (m_onClose)
        m_onClose();
}

void CAdvHHIntraCa::OnCancel()
{
    OnRevert();
    if (m_onClose)
        m_onClose();
}
