/*
 * Edits a model's integration step settings in a dialog: fixed or adaptive stepping, the time step
 * and the adaptive limits. One table, indexed by value number, gives each edit its id, label,
 * range and tooltip, and SpeedValue maps the same number to the field in the data. The settings
 * are copied into the dialog's own members when it opens, pass between members and controls in
 * DoDataExchange, and reach the data only in OnOK, so leaving by another way changes nothing.
 */
#include "models/advhh/AdvHHSpeed.h"

#include "controls/DialogLayout.h"
#include "controls/EditEnter.h"
#include "models/advhh/AdvHHData.h"
#include "platform/Controls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

struct SpeedEdit {
    int id;
    const char* label;
    double minimum;
    double maximum;
    const char* tooltip;
};

using D = CAdvHHData;
// Takes the range from the data's own limit table, so the dialog and the model cannot disagree on
// what is allowed.
constexpr SpeedEdit LimitEdit(int id, const char* label, D::AdaptiveLimit limit, const char* tooltip)
{
    return {id, label, D::kAdaptiveLimitRanges[limit].minimum, D::kAdaptiveLimitRanges[limit].maximum, tooltip};
}

// In the order of CAdvHHSpeed::Value.
const SpeedEdit kSpeedEdits[CAdvHHSpeed::VALUES] = {
    {CAdvHHSpeed::IDC_STEP, "Time step (min)", 0.0001, 50,
     "Sets the integration time step. Smaller means more accurate but slower. ONLY editable with screen cleared."},
    LimitEdit(CAdvHHSpeed::IDC_MAX_STEP, "Max time step", D::MAX_STEP, "The maximum time step allowed"),
    LimitEdit(CAdvHHSpeed::IDC_MAX_DV, "Max Δ mV", D::MAX_DV,
              "A voltage change greater than this between integration steps will cause recalculation with a reduced "
              "the step size"),
    LimitEdit(CAdvHHSpeed::IDC_MIN_DV, "Min Δ mV", D::MIN_DV,
              "A voltage change less than this between integration steps may cause an increase in step size at the "
              "next iteration"),
    LimitEdit(CAdvHHSpeed::IDC_MAX_DPROB, "Max Δ prob", D::MAX_DGATE,
              "An activation probability change greater than this between integration steps will cause "
              "recalculation with a reduced the step size."),
    LimitEdit(CAdvHHSpeed::IDC_MIN_DPROB, "Min Δ prob", D::MIN_DGATE,
              "An activation probability change less than this between integration steps may cause an increase in "
              "step size at the next iteration"),
};

// Where each edited value lives in the data.
double& SpeedValue(CAdvHHData& d, int value)
{
    // Returns a reference so that the same mapping serves reading at start-up and writing on OK.
    // The default case stands for MIN_DPROB, so a new value needs its own case or it would share
    // that field.
    switch (value) {
    case CAdvHHSpeed::STEP:
        return d.m_dStep;
    case CAdvHHSpeed::MAX_STEP:
        return d.m_dAdaptive[CAdvHHData::MAX_STEP];
    case CAdvHHSpeed::MAX_DV:
        return d.m_dAdaptive[CAdvHHData::MAX_DV];
    case CAdvHHSpeed::MIN_DV:
        return d.m_dAdaptive[CAdvHHData::MIN_DV];
    case CAdvHHSpeed::MAX_DPROB:
        return d.m_dAdaptive[CAdvHHData::MAX_DGATE];
    default:
        return d.m_dAdaptive[CAdvHHData::MIN_DGATE];
    }
}

} // namespace

CAdvHHSpeed::CAdvHHSpeed(CAdvHHData& data, bool editable, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_data(data), m_bEditable(editable)
{
    setWindowTitle(QStringLiteral("Speed options"));
    const auto edit = [](QWidget* box, QGridLayout* grid, int row, int value) {
        grid->addWidget(CreateStatic(box, QString::fromUtf8(kSpeedEdits[value].label)), row, 0);
        auto* e = NewControl<CEditEnter>(box, kSpeedEdits[value].id);
        // Measures a long sample number in the edit's own font, so that small steps stay readable
        // at any font size.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0.00000001")) + 12);
        grid->addWidget(e, row, 1);
    };

    auto* integration = new QGroupBox(QStringLiteral("Integration"), this);
    auto* top = new QGridLayout(integration);
    top->addWidget(NewControl<QRadioButton>(integration, IDC_FIXED, QStringLiteral("Fixed step")), 0, 0);
    top->addWidget(NewControl<QRadioButton>(integration, IDC_ADAPTIVE, QStringLiteral("Adaptive step")), 0, 1);
    GroupRadios(integration, {IDC_FIXED, IDC_ADAPTIVE});
    edit(integration, top, 1, STEP);

    auto* adaptive = new QGroupBox(QStringLiteral("Adaptive step parameters"), this);
    auto* limits = new QGridLayout(adaptive);
    // Relies on STEP coming before MAX_STEP and the limits running on to VALUES. Subtracting
    // MAX_STEP starts the group's rows at 0.
    for (int v = MAX_STEP; v < VALUES; ++v)
        edit(adaptive, limits, v - MAX_STEP, v);
    // Row 0 is the maximum time step, the one limit here whose label carries no unit.
    limits->addWidget(CreateStatic(adaptive, QStringLiteral("(ms)")), 0, 2);

    auto* root = new QVBoxLayout(this);
    root->addWidget(integration);
    root->addWidget(adaptive);
    root->addLayout(CreateOkCancelRow(this));

    AddCommand(IDC_FIXED, [this] { OnStepKind(); });
    AddCommand(IDC_ADAPTIVE, [this] { OnStepKind(); });
}

bool CAdvHHSpeed::OnInitDialog()
{
    // Must come before the base call, which fills the controls from these members.
    for (int v = 0; v < VALUES; ++v)
        m_dValue[v] = SpeedValue(m_data, v);
    m_nStepKind = m_data.m_bAdaptive ? 1 : 0;
    // The base fills the controls, then makes the tooltip window afresh.
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    for (const SpeedEdit& e : kSpeedEdits)
        AddTooltip(e.id, QString::fromUtf8(e.tooltip));
    AddTooltip(IDC_FIXED, QStringLiteral("Use a fixed time step size for integration"));
    AddTooltip(IDC_ADAPTIVE,
               QStringLiteral("Use an adaptive time step size for integration, using larger steps for slowly-changing "
                              "data"));
    // Needs m_nStepKind, set above, to decide whether the limits can be edited.
    EnableControls();
    return true;
}

void CAdvHHSpeed::DoDataExchange(CDataExchange* pDX)
{
    // The two radios' ids are not consecutive.
    auto* adaptive = static_cast<QRadioButton*>(GetDlgItem(IDC_ADAPTIVE));
    // The radios are read before the edits, so m_nStepKind is already current if an edit below
    // fails its range check.
    if (pDX->m_bSaveAndValidate) {
        m_nStepKind = adaptive->isChecked() ? 1 : 0;
    } else {
        adaptive->setChecked(m_nStepKind == 1);
        static_cast<QRadioButton*>(GetDlgItem(IDC_FIXED))->setChecked(m_nStepKind != 1);
    }
    for (int v = 0; v < VALUES; ++v) {
        // The range check follows its own edit's transfer directly, as it applies to the control
        // exchanged last.
        DDX_Text(pDX, kSpeedEdits[v].id, m_dValue[v]);
        DDV_MinMaxDouble(pDX, m_dValue[v], kSpeedEdits[v].minimum, kSpeedEdits[v].maximum);
    }
}

void CAdvHHSpeed::EnableControls()
{
    for (int id : {int(IDC_FIXED), int(IDC_ADAPTIVE), int(IDC_STEP)})
        GetDlgItem(id)->setEnabled(m_bEditable);
    // The limits need both conditions: with an editable dialog on fixed step, the time step stays
    // enabled while the limits are greyed.
    for (int v = MAX_STEP; v < VALUES; ++v)
        GetDlgItem(kSpeedEdits[v].id)->setEnabled(m_bEditable && m_nStepKind == 1);
}

void CAdvHHSpeed::OnStepKind()
{
    // The result is not needed: only the radio choice matters for enabling, and it is read first.
    UpdateData(true);
    EnableControls();
}

void CAdvHHSpeed::OnOK()
{
    // An entry that fails validation keeps the dialog open with the data untouched.
    if (!UpdateData(true))
        return;
    for (int v = 0; v < VALUES; ++v)
        SpeedValue(m_data, v) = m_dValue[v];
    // Adaptive stepping is refused while either clamp uses a user expression. The choice falls
    // back to fixed, but the step and limits stored just above are kept and the dialog still
    // closes with OK.
    if (m_nStepKind == 1 && (m_data.m_bCCExpression || m_data.m_bVCExpression)) {
        AfxMessageBox(AdvHHAdaptiveRefusal(), MB_OK | MB_ICONEXCLAMATION);
        m_nStepKind = 0;
    }
    m_data.m_bAdaptive = m_nStepKind;
    EndDialog(IDOK);
}
