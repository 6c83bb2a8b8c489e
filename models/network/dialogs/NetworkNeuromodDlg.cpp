/*
 * Edits one neuromodulator type at a time, the one Current() returns, and draws its release
 * profile or its multiplier curve. Numeric edits are bound to the type's fields by ShowType and
 * report through OnValueChanged; the radios go through DoDataExchange; the target lists are stored
 * by OnTargetsEdited. Each of these ends in Edited(), and those that affect a curve redraw it
 * first. For drawing, PrepareGraph copies the type into m_curve and GraphY computes points from
 * that copy, so PrepareGraph has to run before GraphY.
 */
#include "models/network/dialogs/NetworkNeuromodDlg.h"

#include "controls/DialogLayout.h"
#include "controls/EditEnter.h"
#include "controls/IDLists.h"
#include "graphs/XYGraph.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <vector>

namespace {

using ModType = CNetworkNeuromodSynapse;
using ModDlg = CNetworkNeuromodDlg;

// The time step the curves are prepared with; the curves do not depend on it.
constexpr double kCurveStep = 0.1;

// Built on the first call and kept; Create and Bind both use this one list, so edits and fields
// stay matched.
const std::vector<ParamRow<ModType>>& NeuromodRows()
{
    static const std::vector<ParamRow<ModType>> rows = {
        TypeEditRow<ModType>(ModType::SpinBase, ModDlg::IDC_BASE, 1109,
                             "Nominal multiplier when concentration = 1\n(greater than 1: up-regulation, less than 1: "
                             "down-regulation"),
        TypeEditRow<ModType>(ModType::SpinMax, ModDlg::IDC_MAX, 1110,
                             "Maximum modulation multiplier (only relevant to up-regulation; base multiplier > 1)"),
        TypeEditRow<ModType>(ModType::SpinDecayTau, ModDlg::IDC_DECAY, 1111,
                             "Time constant with which synaptic conductance decays"),
        TypeEditRow<ModType>(
            ModType::SpinRiseFraction, ModDlg::IDC_RISE, 1112,
            "Time constant of rising phase of dual-exponential conductance change as fraction of falling "
            "phase"),
    };
    return rows;
}

// Drives the building, the wiring and the filling of the target edits. An id added here also needs
// a case in Targets, which otherwise falls back to the channel list.
const std::pair<int, const char*> kTargets[] = {
    {ModDlg::IDC_CHANNEL_TARGETS, "Voltage-dependent"},
    {ModDlg::IDC_SPIKING_TARGETS, "Spiking synapse"},
    {ModDlg::IDC_NON_SPIKING_TARGETS, "Non-spiking synapse"},
    {ModDlg::IDC_ELECTRICAL_TARGETS, "Electrical synapse"},
};

} // namespace

CNetworkNeuromodDlg::CNetworkNeuromodDlg(CNetworkEditorHost& host, QWidget* parent)
    : CSynapseTypeDlgOf(host, SynapseTypeTables::KindNeuromod, QStringLiteral("Neuromodulator"), parent)
{
    // The controls must exist before the edits and commands below can be attached to them.
    Build(BuildPanel(), BuildGraphChoice(), "Name");
    m_edits.Create(this, NeuromodRows());
    for (int id : {int(IDC_SINGLE_EXP), IDC_SINGLE_EXP + 1})
        AddCommand(UINT(id), [this] {
            // The radio is read into the type first, because both the enabling and the curve
            // depend on m_bDoubleExp.
            UpdateData(true);
            EnableControls();
            DrawGraph();
            Edited();
        });
    AddGraphChoices({IDC_PROFILE_GRAPH, IDC_PROFILE_GRAPH + 1});
    // The init-capture gives each handler its own copy of the id, which outlives the loop.
    for (const auto& [id, label] : kTargets)
        OnEditFinished(id, [this, id = id] { OnTargetsEdited(id); });
}

QWidget* CNetworkNeuromodDlg::BuildPanel()
{
    auto* panel = new QWidget;
    auto* columns = new QHBoxLayout(panel);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* kinetics = new QGroupBox(QStringLiteral("Synapse release kinetics"), panel);
    auto* grid = new QGridLayout(kinetics);
    grid->addWidget(NewControl<QRadioButton>(kinetics, IDC_SINGLE_EXP, QStringLiteral("1 Exponential")), 0, 0);
    grid->addWidget(NewControl<QRadioButton>(kinetics, IDC_SINGLE_EXP + 1, QStringLiteral("2 Exponential")), 0, 1);
    GroupRadios(kinetics, {IDC_SINGLE_EXP, IDC_SINGLE_EXP + 1});
    AddEditRow(grid, 1, kinetics, 0, "Decay rate (ms)", IDC_DECAY);
    AddEditRow(grid, 2, kinetics, 0, "Rise rate (fract decay)", IDC_RISE);
    grid->addWidget(CreateStatic(kinetics, QStringLiteral("Multiplier: ")), 3, 0);
    AddEditRow(grid, 4, kinetics, 0, "Base (nominal)", IDC_BASE);
    AddEditRow(grid, 5, kinetics, 0, "Max", IDC_MAX);
    grid->addWidget(CreateStatic(kinetics, QStringLiteral("actual")), 6, 0);
    auto* actual = NewControl<QLineEdit>(kinetics, IDC_ACTUAL);
    // Output only: PrepareGraph fills it, and without focus it is skipped when tabbing through the
    // edits.
    actual->setReadOnly(true);
    actual->setFocusPolicy(Qt::NoFocus);
    actual->setFixedWidth(actual->fontMetrics().horizontalAdvance(QStringLiteral("000.00")) + 12);
    grid->addWidget(actual, 6, 1);
    // The empty row 7 takes up the spare height, keeping the rows above together at the top.
    grid->setRowStretch(7, 1);
    columns->addWidget(kinetics);

    auto* targets = new QGroupBox(QStringLiteral("Target(s)"), panel);
    auto* column = new QVBoxLayout(targets);
    for (const auto& [id, label] : kTargets) {
        column->addWidget(CreateStatic(targets, QString::fromUtf8(label)));
        column->addWidget(NewControl<CEditEnter>(targets, id));
    }
    column->addStretch();
    columns->addWidget(targets);
    return panel;
}

QWidget* CNetworkNeuromodDlg::BuildGraphChoice()
{
    auto* box = new QGroupBox(QStringLiteral("Graph type"));
    auto* column = new QVBoxLayout(box);
    column->addWidget(
        NewControl<QRadioButton>(box, IDC_PROFILE_GRAPH, QStringLiteral("Release profile (concentration vs time)")));
    column->addWidget(
        NewControl<QRadioButton>(box, IDC_PROFILE_GRAPH + 1, QStringLiteral("Modulation multiplier vs concentration")));
    GroupRadios(box, {IDC_PROFILE_GRAPH, IDC_PROFILE_GRAPH + 1});
    return box;
}

void CNetworkNeuromodDlg::AddOwnTooltips()
{
    SetTooltip(IDC_CHANNEL_TARGETS,
               "Short-form name of voltage-dependent channels that are modulated (space separated)");
    SetTooltip(IDC_SPIKING_TARGETS, "ID (a-z) of spiking synapses that are modulated");
    SetTooltip(IDC_NON_SPIKING_TARGETS, "ID (a-z) of non-spiking synapses that are modulated");
    SetTooltip(IDC_ELECTRICAL_TARGETS, "ID (a-z) of electrical synapses that are modulated");
    SetTooltip(IDC_SINGLE_EXP, "Conductance has instant onset, exponential decay");
    SetTooltip(IDC_SINGLE_EXP + 1, "Conductance has exponential rise and decay");
    SetTooltip(IDC_EXPANDED, "Show graph of conductance profile or post-synaptic voltage vs conductance");
    SetTooltip(IDC_PROFILE_GRAPH,
               "Modulator release profile (concentration vs time) from a single spike in the source neuron");
    SetTooltip(IDC_PROFILE_GRAPH + 1, "Modulator effect multiplier vs concentration");
}

QString& CNetworkNeuromodDlg::Targets(int id)
{
    // The reference points into the type that is current now, so fetch it again after the
    // selection changes.
    ModType& t = Current();
    switch (id) {
    case IDC_SPIKING_TARGETS:
        return t.m_strSpikingTargets;
    case IDC_NON_SPIKING_TARGETS:
        return t.m_strNonSpikingTargets;
    case IDC_ELECTRICAL_TARGETS:
        return t.m_strElectricalTargets;
    default:
        return t.m_strChannelTargets;
    }
}

void CNetworkNeuromodDlg::DoDataExchange(CDataExchange* pDX)
{
    CSynapseTypeDlgOf::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_SINGLE_EXP, Current().m_bDoubleExp);
    DDX_Radio(pDX, IDC_PROFILE_GRAPH, m_nGraphType);
    // The lists are only written out here. Reading them back is left to OnTargetsEdited, which
    // checks the letters before storing them.
    if (!pDX->m_bSaveAndValidate)
        for (const auto& [id, label] : kTargets)
            SetDlgItemText(id, Targets(id));
}

void CNetworkNeuromodDlg::ShowType()
{
    m_edits.Bind(NeuromodRows(), Current());
    EnableControls();
}

void CNetworkNeuromodDlg::EnableControls()
{
    // The rise fraction matters only with two exponentials, and the maximum only when the base
    // raises the effect: a base of 1.5 enables Max, 0.5 greys it.
    Enable({IDC_RISE}, Current().m_bDoubleExp != 0);
    Enable({IDC_MAX}, Current().m_dBaseMultiplier > 1);
}

void CNetworkNeuromodDlg::OnValueChanged(int)
{
    ModType& t = Current();
    // A base of exactly 1 is replaced at once by 0.99, and Refresh shows the new value in the edit
    // before the curve is drawn from it.
    if (t.m_dBaseMultiplier == 1.0) {
        Notify("Do NOT set the base multiplier = 1.\nThis would produce no modulation and so will be adjusted to 0.99 "
               "at run-time.\n (A value of 1 would cause a divide-by-zero error.)",
               "Notification", "WarnModulationBaseMult1");
        t.m_dBaseMultiplier = 0.99;
        m_edits.Refresh();
    }
    EnableControls();
    DrawGraph();
    Edited();
}

void CNetworkNeuromodDlg::OnTargetsEdited(int id)
{
    QString& targets = Targets(id);
    QString typed = GetDlgItemText(id);
    // Channel targets are names, not single letters, so they skip this check. For the others the
    // filtered text is put back into the edit, so that what is shown is what gets stored.
    if (id != IDC_CHANNEL_TARGETS && !ValidateLetterList(typed)) {
        AfxMessageBox(QStringLiteral("Illegal characters and/or duplicates have been excluded."),
                      MB_OK | MB_ICONEXCLAMATION);
        SetDlgItemText(id, typed);
    }
    // Leaving the edit without a change must not count as an edit.
    if (typed == targets)
        return;
    targets = typed;
    Edited();
}

void CNetworkNeuromodDlg::SetGraphXRange()
{
    const bool profile = m_nGraphType == 0;
    // The profile starts 1 ms before the spike and runs for seven decay constants plus 1: a decay
    // of 10 ms gives -1 to 71. By then an exponential has fallen to about 0.1%. The multiplier is
    // drawn for concentrations 0 to 10.
    SetGraphX(profile ? -1 : 0, profile ? 7 * Current().m_dDecayTau + 1 : 10);
}

void CNetworkNeuromodDlg::PrepareGraph()
{
    m_curve = Current();
    m_curve.InitForRun(kCurveStep);
    // The "actual" field shows the multiplier at concentration 1, worked out by the same
    // UpdateMultiplier that draws the curve.
    m_curve.m_dReleased = 1;
    m_curve.UpdateMultiplier();
    SetDlgItemText(IDC_ACTUAL, FormatC("%.*lf", 2, m_curve.m_dMultiplier));
    const bool profile = m_nGraphType == 0;
    SetGraphTitles(profile ? "Release profile (concentration vs time)" : "Modulation multiplier vs concentration",
                   profile ? "ms" : "conc", profile ? "conc" : "mult");
    m_pGraph->m_vertLines.clear();
    m_pGraph->m_horzLines.clear();
    if (!profile) {
        // The two lines cross where the concentration is 1 and where the multiplier is 1, the
        // level of no modulation.
        m_pGraph->m_vertLines.push_back(1.0);
        m_pGraph->m_horzLines.push_back(1.0);
    }
}

double CNetworkNeuromodDlg::GraphY(double x)
{
    // The profile is computed straight from the parameters, while the multiplier needs the
    // concentration x put into the copy first. m_dReleased therefore holds the last x drawn, until
    // PrepareGraph copies the type again.
    if (m_nGraphType == 0)
        return SpikeProfile(x, m_curve.m_dDecayTau, m_curve.m_dRiseFraction, m_curve.m_bDoubleExp != 0);
    m_curve.m_dReleased = x;
    m_curve.UpdateMultiplier();
    return m_curve.m_dMultiplier;
}

QString CNetworkNeuromodDlg::GraphHeader() const
{
    return m_nGraphType == 0 ? QStringLiteral("ms\tEffect\n") : QStringLiteral("conc\tmult\n");
}
