#include "graphs/AdvHHIntraNa.h"

#include "controls/Clipboard.h"
#include "controls/ControlMessages.h"
#include "controls/DialogLayout.h"
#include "controls/EditEnter.h"
#include "controls/FileHelpers.h"
#include "controls/NumericEditWithSpin.h"
#include "controls/Rounding.h"
#include "graphs/GraphCopyButton.h"
#include "graphs/GraphFrame.h"
#include "graphs/XYGraph.h"
#include "membrane/BaseNeuron.h"
#include "membrane/UserEquations.h"
#include "modelbase/ParamTable.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// RT/F (mV) at the model's temperature.
constexpr double kIntraNaRTOverF = 25.334959790239893;

double& IntraNaOut(CBaseNeuron&)
{
    return ExtracellularNa;
}
template <auto Member> double& IntraNaField(CBaseNeuron& n)
{
    return n.*Member;
}
template <int R> CNumericSpinProps& IntraNaRecord(CBaseNeuron& n)
{
    return n.m_spinProps[R];
}

using NaRow = ParamRow<CBaseNeuron>;
using B = CBaseNeuron;
using R = BaseNeuronRecords;

const NaRow kIntraNaOut{"extracellular sodium",
                        CAdvHHIntraNa::IDC_NA_OUT,
                        1113,
                        IntraNaOut,
                        IntraNaRecord<R::kSpinGroupB>,
                        nullptr,
                        nullptr,
                        5,
                        1e-4,
                        1000,
                        "%lg",
                        nullptr,
                        nullptr,
                        "Extracellular Na concentration"};

// The rows every pump law has.
const NaRow kIntraNaInitial = {"initial intracellular sodium",
                               CAdvHHIntraNa::IDC_NA_INITIAL,
                               1108,
                               IntraNaField<&B::m_dNaInitial>,
                               IntraNaRecord<R::kSpinGroupB + 1>,
                               nullptr,
                               nullptr,
                               0.1,
                               1e-4,
                               1000,
                               "%lg",
                               nullptr,
                               nullptr,
                               "Intracellular sodium concentration at start of simulation"};
const NaRow kIntraNaFluxScale = {
    "sodium flux scale",
    CAdvHHIntraNa::IDC_FLUX_SCALE,
    1109,
    IntraNaField<&B::m_dNaFluxFactor>,
    IntraNaRecord<R::kSpinGroupB + 2>,
    nullptr,
    nullptr,
    1,
    1e-4,
    10000,
    "%lg",
    nullptr,
    nullptr,
    "Scale for current-to-flux conversion factor: set > 1 if accessible volume less than actual volume (scale is "
    "the reciprocal of fractional accessible volume)"};
const NaRow kIntraNaPumpMax = {"maximum pump current density",
                               CAdvHHIntraNa::IDC_PUMP_MAX,
                               1110,
                               IntraNaField<&B::m_dPumpMax>,
                               IntraNaRecord<R::kSpinGroupB + 3>,
                               nullptr,
                               nullptr,
                               0.1,
                               0,
                               10000,
                               "%lg",
                               nullptr,
                               nullptr,
                               "Maximum current density carried by Na/K exchange pump"};
const NaRow kIntraNaPumpTau = {
    "pump time constant",
    CAdvHHIntraNa::IDC_PUMP_TAU,
    1114,
    IntraNaField<&B::m_dPumpTau>,
    IntraNaRecord<R::kSpinPumpTau>,
    nullptr,
    nullptr,
    1000,
    0,
    100000,
    "%lg",
    nullptr,
    nullptr,
    "Time constant (seconds) with which pump reaches its [Na]-dependent value (0 = instantaneous)"};

// The rows of a pump law: the two pump edits take the mid-activation and the inverse
// sensitivity, or for the linear law the turn-on and the saturation levels.
const NaRow kIntraNaRows[2][7] = {
    {kIntraNaOut,
     kIntraNaInitial,
     kIntraNaFluxScale,
     kIntraNaPumpMax,
     {"pump turn-on level", CAdvHHIntraNa::IDC_PUMP_FIRST, 1111, IntraNaField<&B::m_dPumpTurnOn>,
      IntraNaRecord<R::kSpinPumpTurnOn>, nullptr, nullptr, 1, 0, 10000, "%lg", nullptr, nullptr,
      "Threshold intracellular [Na] at which Na pump activates"},
     {"pump saturation level", CAdvHHIntraNa::IDC_PUMP_SECOND, 1112, IntraNaField<&B::m_dPumpSaturation>,
      IntraNaRecord<R::kSpinPumpSaturation>, nullptr, nullptr, 1, 0, 10000, "%lg", nullptr, nullptr,
      "Intracellular [Na] at which Na pump activity reaches maximum"},
     kIntraNaPumpTau},
    {kIntraNaOut,
     kIntraNaInitial,
     kIntraNaFluxScale,
     kIntraNaPumpMax,
     {"pump mid-activation", CAdvHHIntraNa::IDC_PUMP_FIRST, 1111, IntraNaField<&B::m_dPumpMid>,
      IntraNaRecord<R::kSpinGroupB + 4>, nullptr, nullptr, 0.1, 1e-5, 10000, "%lg", nullptr, nullptr,
      "Intracellular [Na] for mid-activation of the pump"},
     {"pump inverse sensitivity", CAdvHHIntraNa::IDC_PUMP_SECOND, 1112, IntraNaField<&B::m_dPumpInvSens>,
      IntraNaRecord<R::kSpinGroupB + 5>, nullptr, nullptr, 0.1, 1e-5, 10000, "%lg", nullptr, nullptr,
      "Slope (sensitivity) of the pump to intracellular [Na] at mid activation"},
     kIntraNaPumpTau},
};

const std::pair<int, const char*> kIntraNaTooltips[] = {
    {CAdvHHIntraNa::IDC_EQUILIBRIUM, "Nernst equilibrium potential calculated from initial concentration values"},
    {CAdvHHIntraNa::IDC_FLUX_FACTOR,
     "Current to concentration change (flux) conversion factor for cell with complete instant mixing in full volume"},
    {CAdvHHIntraNa::IDC_MAX_CURRENT, "Actual maximum current carried by Na/K exchange pump (Na flux = 3x current)"},
    {CAdvHHIntraNa::IDC_VARIABLE_E, "Adjust Na equilibrium potential as intracellular concentration changes"},
    {CShrinkingDlg::IDC_EXPANDED,
     "Show graph of steady-state (time infinity) pump current relative to intracellular sodium concentration"},
    {CAdvHHIntraNa::IDC_AUTOSCALE_Y, "Select to adjust top Y axis scale to appropriate 'nice' value"},
    {IDOK, "Apply changes and close dialog"},
    {IDCANCEL, "Abandon any changes (since last Apply) and close dialog"},
    {CAdvHHIntraNa::IDC_APPLY, "'Lock in' changes without closing dialog"},
    {CAdvHHIntraNa::IDC_REVERT, "Abandon any changes (since last Apply) without closing dialog"},
};

QLineEdit* IntraNaReadout(QWidget* parent, int id)
{
    auto* edit = NewControl<QLineEdit>(parent, id);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

} // namespace

double SodiumEquilibrium(double extracellular_mM, double intracellular_mM)
{
    if (!(extracellular_mM > 0) || !(intracellular_mM > 0))
        return 0;
    return kIntraNaRTOverF * std::log(extracellular_mM / intracellular_mM);
}

CAdvHHIntraNa::CAdvHHIntraNa(CBaseNeuron& neuron, QWidget* parent) : CShrinkingDlg(IDD, parent), m_neuron(neuron)
{
    setWindowTitle(QStringLiteral("Sodium Control"));
    setModal(false);
    m_bExpanded = 0;
    Build();
    m_edits.Create(this, kIntraNaRows[0]);
    AddCommand(IDC_APPLY, [this] { OnApply(); });
    AddCommand(IDC_REVERT, [this] { OnRevert(); });
    AddCommand(IDC_VARIABLE_E, [this] {
        UpdateData(true);
        Changed();
    });
    AddCommand(IDC_AUTOSCALE_Y, [this] {
        UpdateData(true);
        RedrawCurve();
    });
    AddCommand(IDC_COPY, [this] { m_pGraph->CopyImageToClipboard(); });
    AddCommand(ID_GRAPH_COPY_IMAGE, [this] { m_pGraph->CopyImageToClipboard(); });
    AddCommand(ID_GRAPH_SAVE_IMAGE, [this] { m_pGraph->SaveImage(); });
    AddCommand(ID_GRAPH_COPY_TEXT, [this] { CopyTextToClipboard(this, CurveAsText()); });
    AddCommand(ID_GRAPH_SAVE_TEXT, [this] { SaveTextToFile(CurveAsText(), {}, QStringLiteral("Save data as text")); });
    connect(GetDlgItemAs<QComboBox>(this, IDC_PUMP_TYPE), &QComboBox::activated, this, [this] { OnPumpType(); });
    connect(GetDlgItemAs<QLineEdit>(this, IDC_EQUATION), &QLineEdit::editingFinished, this,
            [this] { OnEquationEdited(); });
}

CAdvHHIntraNa::~CAdvHHIntraNa() = default;

void CAdvHHIntraNa::Build()
{
    auto* top = NewControl<QWidget>(this, IDC_MARKER);
    auto* grid = new QGridLayout(top);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    const auto edit = [&](const char* label, int id, int labelId = 0) {
        grid->addWidget(CreateStatic(top, QString::fromUtf8(label), labelId), row, 0);
        grid->addWidget(NewControl<QLineEdit>(top, id), row++, 1);
    };
    edit("Extracellular [Na] (mM)", IDC_NA_OUT);
    edit("Initial intra [Na] (mM)", IDC_NA_INITIAL);
    edit("Scale (B = scl * factor)", IDC_FLUX_SCALE);
    grid->addWidget(CreateStatic(top, QStringLiteral("Pump")), row, 0);
    auto* type = NewControl<QComboBox>(top, IDC_PUMP_TYPE);
    type->addItems({QStringLiteral("Linear"), QStringLiteral("Sigmoid"), QStringLiteral("User-defined")});
    grid->addWidget(type, row++, 1);
    edit("Max current density (µA/cm²)", IDC_PUMP_MAX);
    edit("Pump turn-on level (mM)", IDC_PUMP_FIRST, IDC_FIRST_LABEL);
    edit("Pump saturate level (mM)", IDC_PUMP_SECOND, IDC_SECOND_LABEL);
    edit("Pump time const (s)", IDC_PUMP_TAU);
    grid->addWidget(CreateStatic(top, QStringLiteral("I = f(v,Na,m); v=mem pot, Na=[Na]i, m=max"), IDC_EQUATION_LABEL),
                    row++, 0, 1, 2);
    grid->addWidget(NewControl<CEditEnter>(top, IDC_EQUATION), row++, 0, 1, 2);
    const auto readout = [&](const char* label, int id) {
        grid->addWidget(CreateStatic(top, QString::fromUtf8(label)), row, 0);
        grid->addWidget(IntraNaReadout(top, id), row++, 1);
    };
    readout("Initial equil pot (mV)", IDC_EQUILIBRIUM);
    readout("Current-flux factor (mM/s/nA)", IDC_FLUX_FACTOR);
    readout("Max current (nA)", IDC_MAX_CURRENT);
    grid->addWidget(NewControl<QCheckBox>(top, IDC_VARIABLE_E, QStringLiteral("Use variable equil pot")), row++, 0, 1,
                    2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(NewControl<QCheckBox>(top, IDC_EXPANDED, QStringLiteral("Show graph")));
    buttons->addStretch();
    auto* ok = NewControl<QPushButton>(top, IDOK, QStringLiteral("OK"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(NewControl<QPushButton>(top, IDCANCEL, QStringLiteral("Cancel")));
    buttons->addWidget(NewControl<QPushButton>(top, IDC_APPLY, QStringLiteral("Apply")));
    buttons->addWidget(NewControl<QPushButton>(top, IDC_REVERT, QStringLiteral("Revert")));
    grid->addLayout(buttons, row++, 0, 1, 2);

    auto* part = new QWidget(this);
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    m_pGraph = NewControl<CXYGraph>(part, CXYGraph::IDC_GRAPH);
    m_pGraph->setMinimumSize(360, 220);
    column->addWidget(m_pGraph, 1);
    auto* controls = new QHBoxLayout;
    controls->addWidget(NewControl<QCheckBox>(part, IDC_AUTOSCALE_Y, QStringLiteral("Autoscale Y")));
    controls->addStretch();
    for (int id : {int(IDC_READ_X), int(IDC_READ_Y)}) {
        controls->addWidget(CreateStatic(part, id == IDC_READ_X ? QStringLiteral("X") : QStringLiteral("Y")));
        auto* r = IntraNaReadout(part, id);
        r->setFixedWidth(r->fontMetrics().horizontalAdvance(QStringLiteral("-0000.00000")) + 10);
        controls->addWidget(r);
    }
    controls->addWidget(CreateGraphCopyButton(
        part, IDC_COPY, [this](UINT command) { OnCmdMsg(command, nullptr); }, &m_pCopyMenu));
    column->addLayout(controls);

    auto* root = new QVBoxLayout(this);
    root->addWidget(top);
    root->addWidget(part, 1);
}

bool CAdvHHIntraNa::OnInitDialog()
{
    m_pGraph->m_xMin = 0;
    m_pGraph->m_xMax = 100;
    m_pGraph->m_xLabel = QStringLiteral("[Na]int");
    m_pGraph->m_yLabel = QStringLiteral("Pump (nA)");
    m_pGraph->AutoscaleY(FALSE);
    m_pGraph->UpdateData(false);
    m_snapshot = Take();
    // The values first: the base takes the form's sizes as they show them.
    Rebind();
    // Its natural size: the base would otherwise fit it into part of a small screen.
    resize(sizeHint());
    CShrinkingDlg::OnInitDialog();
    m_edits.AddTooltips(m_ToolTip);
    for (const auto& [id, tip] : kIntraNaTooltips)
        AddTooltip(id, QString::fromUtf8(tip));
    return true;
}

void CAdvHHIntraNa::DoDataExchange(CDataExchange* pDX)
{
    CShrinkingDlg::DoDataExchange(pDX);
    m_bVariable = ENaVariable;
    DDX_Check(pDX, IDC_VARIABLE_E, m_bVariable);
    ENaVariable = m_bVariable;
    DDX_Check(pDX, IDC_AUTOSCALE_Y, m_bAutoscaleY);
}

void CAdvHHIntraNa::Rebind()
{
    const int type = std::clamp(int(m_neuron.m_nPumpType), 0, 2);
    m_edits.Bind(kIntraNaRows[type == 0 ? 0 : 1], m_neuron);
    // Stored in ms, shown in s.
    m_edits.Edit(IDC_PUMP_TAU)->SetDisplayScale(0.001);
    GetDlgItemAs<QComboBox>(this, IDC_PUMP_TYPE)->setCurrentIndex(type);
    SetDlgItemText(IDC_FIRST_LABEL,
                   type == 0 ? QStringLiteral("Pump turn-on level (mM)") : QStringLiteral("Pump [mid] (mM)"));
    SetDlgItemText(IDC_SECOND_LABEL, type == 0 ? QStringLiteral("Pump saturate level (mM)")
                                               : QStringLiteral("Pump inv sensitivity (mM/nA)"));
    SetDlgItemText(IDC_EQUATION, m_neuron.m_strPumpEqn);
    UpdateData(false);
    EnableControls();
    ShowValues();
}

void CAdvHHIntraNa::EnableControls()
{
    const bool user = m_neuron.m_nPumpType == 2;
    GetDlgItem(IDC_EQUATION)->setEnabled(user);
    GetDlgItem(IDC_EQUATION_LABEL)->setEnabled(user);
    for (int id : {int(IDC_FIRST_LABEL), int(IDC_SECOND_LABEL), int(IDC_PUMP_FIRST), int(IDC_PUMP_SECOND)})
        GetDlgItem(id)->setEnabled(!user);
}

void CAdvHHIntraNa::ShowValues()
{
    m_edits.Refresh();
    SetDlgItemText(IDC_EQUILIBRIUM, FormatC("%.*lf", 1, SodiumEquilibrium(ExtracellularNa, m_neuron.m_dNaInitial)));
    const double volume = m_neuron.CalcVolume();
    SetDlgItemText(IDC_FLUX_FACTOR, FormatC("%lg", volume > 0 ? 1e6 / (volume * kFaraday) * 1000 : 0.0));
    // The pump's largest current, which the pump law scales.
    m_neuron.m_dTotalPumpMax = m_neuron.CalcSurfaceArea() * 1e-8 * (m_neuron.m_dPumpMax * 1000);
    SetDlgItemText(IDC_MAX_CURRENT, FormatC("%lg", m_neuron.m_dTotalPumpMax));
    RedrawCurve();
}

void CAdvHHIntraNa::RedrawCurve()
{
    m_pGraph->DeleteAllCurves();
    CBaseNeuron& n = m_neuron;
    n.m_dPumpLinearRange = n.m_dPumpSaturation - n.m_dPumpTurnOn;
    // The curve borrows the neuron's [Na]int and gives it back.
    const double na = n.m_dNa;
    const double x0 = m_pGraph->m_xMin;
    const double step = (m_pGraph->m_xMax - x0) / (kPoints - 1);
    double top = 0;
    for (int i = 0; i < kPoints; ++i) {
        m_x[i] = x0 + i * step;
        n.m_dNa = m_x[i];
        m_y[i] = n.CalcNaPumpCurrent();
        top = std::max(top, m_y[i]);
    }
    n.m_dNa = na;
    m_pGraph->AddCurve(m_x, m_y, kPoints, RGB(0, 0, 255), 0, 1);
    if (m_bAutoscaleY) {
        m_pGraph->m_yMin = 0;
        m_pGraph->m_yMax = top > 0 ? RoundUpTo125(top) : 1;
    }
    m_pGraph->UpdateData(false);
    m_pGraph->update();
}

QString CAdvHHIntraNa::CurveAsText() const
{
    QString text = QStringLiteral("[Na]int\tPump cur (nA)\n");
    for (int i = 0; i < kPoints; ++i)
        text += FormatC("%lg\t%lg\n", m_x[i], m_y[i]);
    return text;
}

void CAdvHHIntraNa::Changed()
{
    ShowValues();
    if (m_onChange)
        m_onChange();
}

void CAdvHHIntraNa::OnPumpType()
{
    m_neuron.m_nPumpType = std::clamp(GetDlgItemAs<QComboBox>(this, IDC_PUMP_TYPE)->currentIndex(), 0, 2);
    if (m_neuron.m_nPumpType == 2)
        m_neuron.CompilePumpEquation();
    Rebind();
    if (m_onChange)
        m_onChange();
}

void CAdvHHIntraNa::OnEquationEdited()
{
    const QString old = m_neuron.m_strPumpEqn;
    const QString typed = GetDlgItemText(IDC_EQUATION);
    if (typed == old)
        return;
    if (!TestUserEquationWithDefaults(typed, QString())) {
        SetDlgItemText(IDC_EQUATION, old);
        return;
    }
    m_neuron.m_strPumpEqn = typed;
    m_neuron.CompilePumpEquation();
    Changed();
}

LRESULT CAdvHHIntraNa::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NUMERIC_CHANGED:
        m_edits.OnValueChanged(int(wParam));
        Changed();
        break;
    case WM_GRAPH_MOUSEMOVE:
        SetDlgItemText(IDC_READ_X, FormatC("%.*lf", 3, *reinterpret_cast<const double*>(wParam)));
        SetDlgItemText(IDC_READ_Y, FormatC("%.*lf", 5, *reinterpret_cast<const double*>(lParam)));
        break;
    case WM_GRAPH_XLIMITS:
        RedrawCurve();
        break;
    default:
        break;
    }
    return 0;
}

CAdvHHIntraNa::Snapshot CAdvHHIntraNa::Take() const
{
    const CBaseNeuron& n = m_neuron;
    return {ENaVariable,  n.m_nPumpType,    ExtracellularNa, n.m_dNaInitial,      n.m_dNaFluxFactor, n.m_dPumpMax,
            n.m_dPumpMid, n.m_dPumpInvSens, n.m_dPumpTurnOn, n.m_dPumpSaturation, n.m_dPumpTau,      n.m_strPumpEqn};
}

void CAdvHHIntraNa::OnApply()
{
    m_snapshot = Take();
}

void CAdvHHIntraNa::OnRevert()
{
    const Snapshot& s = m_snapshot;
    CBaseNeuron& n = m_neuron;
    ENaVariable = s.variable;
    n.m_nPumpType = s.type;
    ExtracellularNa = s.naOut;
    n.m_dNaInitial = s.initial;
    n.m_dNaFluxFactor = s.flux;
    n.m_dPumpMax = s.pumpMax;
    n.m_dPumpMid = s.mid;
    n.m_dPumpInvSens = s.invSens;
    n.m_dPumpTurnOn = s.turnOn;
    n.m_dPumpSaturation = s.saturation;
    n.m_dPumpTau = s.tau;
    if (n.m_strPumpEqn != s.equation) {
        n.m_strPumpEqn = s.equation;
        n.CompilePumpEquation();
    }
    Rebind();
    if (m_onChange)
        m_onChange();
}

void CAdvHHIntraNa::OnOK()
{
    if (m_onClose)
        m_onClose();
}

void CAdvHHIntraNa::OnCancel()
{
    OnRevert();
    if (m_onClose)
        m_onClose();
}
