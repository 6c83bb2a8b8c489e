/*
 * Edits a neuron's passive membrane properties in a modeless dialog and shows the size-dependent
 * values that follow from them. The edits are bound straight to the neuron, so a change is live at
 * once: OnMessage passes it on, recomputes the derived values and tells the owner. Apply therefore
 * only renews the snapshot that Revert and Cancel write back. One table, kPassiveRows, drives the
 * binding, the snapshot and the comparison, so its order ties them together.
 */
#include "models/advhh/AdvHHPassive.h"

#include "controls/ControlMessages.h"
#include "controls/DialogLayout.h"
#include "controls/FormTable.h"
#include "membrane/BaseNeuron.h"
#include "modelbase/ParamTable.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

namespace {

using K = FormKind;

// These accessors return references, so one table row serves both to read a field for the snapshot
// and to write it on Revert.
template <int P> double& PassiveMean(CBaseNeuron& n)
{
    return n.m_dMean[P];
}
double& PassiveInitialV(CBaseNeuron& n)
{
    return n.m_dInitialV;
}
double& PassiveNoise(CBaseNeuron& n)
{
    return n.m_dMembraneNoise;
}

// The five edited values, in the order of the snapshot. The records' limits are the
// neuron's own.
const ParamRow<CBaseNeuron> kPassiveRows[] = {
    {"leak conductance", 1061, 1193, PassiveMean<BaseNeuronParams::kLeakG>,
     CBaseNeuron::EditSpinProps<BaseNeuronRecords::kSpinLeakG>, nullptr, nullptr, 0.1, 1e-6, 1000, "%lg", nullptr,
     nullptr,
     "Specific leakage conductance (fixed baseline membrane conductance when all voltage-dependent and synaptic "
     "channels are shut)"},
    {"leak equilibrium potential", 1663, 1702, PassiveMean<BaseNeuronParams::kLeakE>,
     CBaseNeuron::EditSpinProps<BaseNeuronRecords::kSpinLeakE>, nullptr, nullptr, 1, -500, 500, "%lg", nullptr, nullptr,
     "Leakage equilibrium potential"},
    {"membrane capacitance", 1199, 1110, PassiveMean<BaseNeuronParams::kCapacitance>,
     CBaseNeuron::EditSpinProps<BaseNeuronRecords::kSpinCapacitance>, nullptr, nullptr, 0.1, 1e-4, 1000, "%lg", nullptr,
     nullptr, "Specific membrane capacitance due to insulating phospholipid bilayer"},
    {"noise amplitude", 1202, 1112, PassiveNoise, CBaseNeuron::EditSpinProps<BaseNeuronRecords::kSpinNoise>, nullptr,
     nullptr, 0.1, 0, 500, "%lg", nullptr, nullptr,
     "Membrane noise: a uniform random number +/- this limit is added to the membrane potential at each "
     "integration step of the simulation"},
    {"initial membrane potential", 1205, 1111, PassiveInitialV,
     CBaseNeuron::EditSpinProps<BaseNeuronRecords::kSpinInitialV>, nullptr, nullptr, 1, -500, 500, "%lg", nullptr,
     nullptr, "Membrane potential at start of simulation"},
};

// The ids of the five editable fields must match those in kPassiveRows, though the order may
// differ: noise is the fourth record but the fifth line of the form. Captions that are never
// addressed share id 0.
constexpr FormControl kPassiveForm[] = {
    {0, K::Static, "Leak conductance (mS/cm²)", nullptr, {0, 0}},
    {1061, K::Edit, "", nullptr, {0, 1}},
    {0, K::Static, "Leak equil pot (mV)", nullptr, {1, 0}},
    {1663, K::Edit, "", nullptr, {1, 1}},
    {0, K::Static, "Membrane cap (µF/cm²)", nullptr, {2, 0}},
    {1199, K::Edit, "", nullptr, {2, 1}},
    {0, K::Static, "Initial membrane pot (mV)", nullptr, {3, 0}},
    {1205, K::Edit, "", nullptr, {3, 1}},
    {0, K::Static, "Noise amplitude (mV)", nullptr, {4, 0}},
    {1202, K::Edit, "", nullptr, {4, 1}},
    {1969, K::Static, "Leak conductance (nS)", nullptr, {5, 0}},
    {1062, K::Edit, "", "Actual leakage conductance (size dependent)", {5, 1}},
    {1966, K::Static, "Leak resistance (M\u03a9)", nullptr, {6, 0}},
    {1063,
     K::Edit,
     "",
     "Actual leakage resistance (inverse conductance, passive input resistance: size dependent)",
     {6, 1}},
    {1967, K::Static, "Membrane cap (pF)", nullptr, {7, 0}},
    {1200, K::Edit, "", "Actual membrane capacitance (size dependent)", {7, 1}},
    {1968, K::Static, "Membrane time constant (ms)", nullptr, {8, 0}},
    {1203, K::Edit, "", "Passive membrane time constant", {8, 1}},
    {1, K::DefaultButton, "OK", "Apply changes and close dialog", kButtonRow},
    {2, K::Button, "Cancel", "Abandon any changes (since last Apply) and close dialog", kButtonRow},
    {1003, K::Button, "Apply", "'Lock in' any changes without closing dialog", kButtonRow},
    {1454, K::Button, "Revert", "Abandon any changes (since last Apply) without closing dialog", kButtonRow},
};
static_assert(HasUniqueIds(kPassiveForm));

// Each derived value is listed with its caption, so that hiding the values leaves no orphaned
// label.
constexpr int kPassiveDerivedIds[] = {1969, 1062, 1966, 1063, 1967, 1200, 1968, 1203};

} // namespace

// Multiplies the specific values by the surface of a sphere. For a diameter of 100 µm, 0.3 mS/cm²
// and 1 µF/cm², r is 0.005 cm and area about 314.16, which gives 94.25 nS, 314.16 pF, 10.61 MΩ and
// 3.33 ms.
PassiveDerived ComputePassiveDerived(double diameter, double specificLeakG, double specificCap)
{
    const double r = diameter * 0.0001 * 0.5; // cm
    // The factor 1e6 turns cm² times mS/cm² into nS, and cm² times µF/cm² into pF, so one area
    // serves both products.
    const double area = 4 * std::numbers::pi * r * r * 1e6;
    PassiveDerived d;
    d.leakG_nS = area * specificLeakG;
    d.cap_pF = area * specificCap;
    // A leak of 0 has no finite resistance or time constant: shown as 0, never as a NaN.
    d.resistance_MOhm = d.leakG_nS > 0 ? 1000 / d.leakG_nS : 0;
    // pF divided by nS gives ms directly. The area cancels out, so the time constant does not
    // depend on the diameter.
    d.tau_ms = d.leakG_nS > 0 ? d.cap_pF / d.leakG_nS : 0;
    return d;
}

CAdvHHPassive::CAdvHHPassive(CBaseNeuron& neuron, bool showDerived, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_neuron(neuron), m_bShowDerived(showDerived)
{
    setWindowTitle(QStringLiteral("Passive Properties"));
    setModal(false);
    BuildForm(this, kPassiveForm);
    m_edits.Create(this, kPassiveRows);
    // These are results, not inputs: nothing reads them back into the neuron.
    for (int id : {int(IDC_LEAK_G_ABS), int(IDC_RESISTANCE), int(IDC_CAP_ABS), int(IDC_TAU)})
        GetDlgItemAs<QLineEdit>(this, id)->setReadOnly(true);
    AddCommand(IDC_APPLY, [this] { OnApply(); });
    AddCommand(IDC_REVERT, [this] { OnRevert(); });
}

CAdvHHPassive::~CAdvHHPassive() = default;

bool CAdvHHPassive::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    m_edits.Bind(kPassiveRows, m_neuron);
    m_edits.AddTooltips(m_ToolTip);
    AddFormTooltips(m_ToolTip, this, kPassiveForm);
    // The values at opening serve as the first applied state, so Cancel without any Apply returns
    // to them.
    TakeSnapshot();
    // Hidden values are still computed and written; only their visibility depends on the flag.
    for (int id : kPassiveDerivedIds)
        GetDlgItem(id)->setVisible(m_bShowDerived);
    ShowDerivedValues();
    return true;
}

void CAdvHHPassive::ShowDerivedValues()
{
    const PassiveDerived d = ComputePassiveDerived(m_neuron.m_dDiameter, m_neuron.m_dMean[BaseNeuronParams::kLeakG],
                                                   m_neuron.m_dMean[BaseNeuronParams::kCapacitance]);
    const std::pair<int, double> shown[] = {{IDC_LEAK_G_ABS, d.leakG_nS},
                                            {IDC_RESISTANCE, d.resistance_MOhm},
                                            {IDC_CAP_ABS, d.cap_pF},
                                            {IDC_TAU, d.tau_ms}};
    for (const auto& [id, value] : shown)
        SetDlgItemText(id, FormatC("%.*lf", 4, value));
}

// Slot i belongs to row i of kPassiveRows. m_snapshot has room for five values, so a further row
// needs a larger array.
void CAdvHHPassive::TakeSnapshot()
{
    for (size_t i = 0; i < std::size(kPassiveRows); ++i)
        m_snapshot[i] = kPassiveRows[i].value(m_neuron);
}

// Compares exactly, without a tolerance. A value typed and then typed back to the same number does
// not count as a change.
bool CAdvHHPassive::ChangedSinceApply() const
{
    for (size_t i = 0; i < std::size(kPassiveRows); ++i)
        if (kPassiveRows[i].value(m_neuron) != m_snapshot[i])
            return true;
    return false;
}

// Sends no notice to the owner, who has already heard of each change as it was made.
void CAdvHHPassive::OnApply()
{
    TakeSnapshot();
}

void CAdvHHPassive::OnRevert()
{
    for (size_t i = 0; i < std::size(kPassiveRows); ++i)
        kPassiveRows[i].value(m_neuron) = m_snapshot[i];
    // The fields were written behind the edits' backs, so the edits and the derived values have to
    // be brought up to date before the owner is told.
    m_edits.Refresh();
    ShowDerivedValues();
    if (m_onChange)
        m_onChange();
}

// The message carries the changed control's id in wParam. The edit's value is taken in first,
// because the derived values and the owner's callback both work from the neuron.
LRESULT CAdvHHPassive::OnMessage(UINT message, WPARAM wParam, LPARAM)
{
    if (message != WM_NUMERIC_CHANGED)
        return 0;
    m_edits.OnValueChanged(int(wParam));
    ShowDerivedValues();
    if (m_onChange)
        m_onChange();
    return 0;
}

// The neuron already holds the edited values, so there is nothing to store. Closing is left to the
// owner's callback.
void CAdvHHPassive::OnOK()
{
    if (m_onClose)
        m_onClose();
}

void CAdvHHPassive::OnCancel()
{
    // With nothing typed since the last Apply there is nothing to take back: the document
    // stays unchanged and no run starts.
    if (ChangedSinceApply())
        OnRevert();
    if (m_onClose)
        m_onClose();
}
