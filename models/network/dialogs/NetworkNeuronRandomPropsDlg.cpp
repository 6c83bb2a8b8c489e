/*
 * Lets the user set how strongly a neuron's basic parameters and channel conductances vary at
 * random, and copies those settings from one source neuron to a list of others. The controls are
 * built on construction and filled by ShowSource, first when the dialog opens and again when
 * another source is chosen. Until OK the edits live only in the controls and the dialog's own
 * members, not in the neurons. OK then writes them through ApplyTo into the source and the listed
 * neurons, sets the network's random switch and tells the host. Coefficients of variation are
 * percentages on screen and fractions in the neurons.
 */
#include "models/network/dialogs/NetworkNeuronRandomPropsDlg.h"

#include "controls/ControlMessages.h"
#include "controls/DialogLayout.h"
#include "controls/EditID.h"
#include "controls/EditListCtrl.h"
#include "controls/IDLists.h"
#include "controls/NumericEditWithSpin.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkEditorHost.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

using P = BaseNeuronParams;

// The parameter of each row, in the dialog's order.
constexpr int kRowParam[CNetworkNeuronRandomPropsDlg::kParams] = {P::kCapacitance, P::kLeakE, P::kLeakG, P::kThreshold,
                                                                  P::kAhpG};
// Parallel to kRowParam, so both must be reordered together: row 2 pairs P::kLeakG with "Leak
// conductance".
const char* const kRowNames[CNetworkNeuronRandomPropsDlg::kParams] = {
    "Capacitance", "Leak equil pot", "Leak conductance", "Spike threshold", "AHP conductance"};

QString Number(const char* format, double value)
{
    return FormatC(format, value);
}

} // namespace

// Keeps references to the host and its network, so both must outlive the dialog. Only the controls
// are made here; their values arrive in OnInitDialog.
CNetworkNeuronRandomPropsDlg::CNetworkNeuronRandomPropsDlg(CNetworkEditorHost& host, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_host(host), m_network(host.Network())
{
    setWindowTitle(QStringLiteral("Randomize Basic Neuron Properties"));
    Build();
}

void CNetworkNeuronRandomPropsDlg::Build()
{
    auto* root = new QVBoxLayout(this);
    auto* source = new QHBoxLayout;
    source->addWidget(new QLabel(QStringLiteral("Source neuron"), this));
    m_pSource = new CEditID(this);
    m_pSource->Attach(IDC_SOURCE, IDC_SOURCE_SPIN, this, 0, 0, 0);
    // Highest neuron index, held at 0 so that a count of 0 does not give -1.
    m_pSource->m_nMaxID = std::max(0, m_network.m_circuit.NeuronCount() - 1);
    m_pSource->setFixedWidth(DluToPixelsX(24));
    source->addWidget(m_pSource);
    source->addWidget(NewControl<QLabel>(this, IDC_COUNT));
    source->addStretch();
    root->addLayout(source);
    auto* list = new QHBoxLayout;
    list->addWidget(new QLabel(QStringLiteral("Apply to source + neuron(s) s"), this));
    list->addWidget(NewControl<QLineEdit>(this, IDC_APPLY_LIST), 1);
    root->addLayout(list);

    auto* grid = new QGridLayout;
    const char* headings[] = {"Randomize parameter", "% Coeff Var", "Nominal", "Randomized"};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(QString::fromUtf8(headings[c]), this), 0, c);
    for (int r = 0; r < kParams; ++r) {
        grid->addWidget(NewControl<QCheckBox>(this, IDC_USE + r, QString::fromUtf8(kRowNames[r])), r + 1, 0);
        m_pCV[r] = new CNumericEditWithSpin(this);
        // Each row takes two consecutive ids, the edit and then its spin: row 2 uses IDC_CV + 4
        // and IDC_CV + 5. Code that addresses an edit by id must therefore step by 2, as
        // AddTooltips does.
        m_pCV[r]->Subclass(IDC_CV + 2 * r, IDC_CV + 2 * r + 1, this);
        m_pCV[r]->setMinimumWidth(DluToPixelsX(9));
        grid->addWidget(m_pCV[r], r + 1, 1);
        // The two read-only values of a row differ only in their base id, which also picks the
        // column: nominal in 2, randomized in 3.
        for (int id : {IDC_NOMINAL + r, IDC_RANDOMIZED + r}) {
            auto* value = NewControl<QLineEdit>(this, id);
            value->setReadOnly(true);
            grid->addWidget(value, r + 1, id == IDC_NOMINAL + r ? 2 : 3);
        }
    }
    root->addLayout(grid);

    root->addWidget(new QLabel(QStringLiteral("Voltage-dependent conductances"), this));
    m_pChannels = NewControl<CEditListCtrl>(this, IDC_CHANNELS);
    m_pChannels->setColumnCount(4);
    m_pChannels->setHorizontalHeaderLabels({QStringLiteral("Randomize"), QStringLiteral("% Coeff Var"),
                                            QStringLiteral("Nominal"), QStringLiteral("Randomized")});
    const int widths[] = {120, 75, 75, 75};
    for (int c = 0; c < 4; ++c)
        m_pChannels->setColumnWidth(c, widths[c]);
    // Only the coefficient column takes text; a finished edit comes back through OnMessage to
    // OnCellEdited.
    m_pChannels->m_editableColumns = {kColCV};
    m_pChannels->setMinimumHeight(DluToPixelsY(5));
    // Room for all four columns without scrolling sideways: 120 + 3 * 75 + 4 = 349 pixels. The
    // last three widths are taken as equal, so changing one of them means changing this sum.
    m_pChannels->setMinimumWidth(widths[0] + 3 * widths[1] + 4);
    root->addWidget(m_pChannels, 1);

    auto* onOk = new QGroupBox(QStringLiteral("On OK"), this);
    auto* checks = new QHBoxLayout(onOk);
    checks->addWidget(NewControl<QCheckBox>(onOk, IDC_RANDOMIZE, QStringLiteral("Randomize parameters")));
    checks->addWidget(NewControl<QCheckBox>(onOk, IDC_SET_USE, QStringLiteral("Set Use random parameters ")));
    root->addWidget(onOk);

    root->addLayout(CreateOkCancelRow(this));
}

bool CNetworkNeuronRandomPropsDlg::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    AddTooltips();
    SetDlgItemText(IDC_COUNT, FormatC("neuron count = %d", m_network.m_circuit.NeuronCount()));
    // Binding comes before ShowSource, which sets m_dCV and then refreshes these edits from it.
    for (int r = 0; r < kParams; ++r)
        m_pCV[r]->Bind(&m_dCV[r], &m_network.m_params.m_spareProps); // the network's CV record
    ShowSource();
    return true;
}

void CNetworkNeuronRandomPropsDlg::AddTooltips()
{
    AddTooltip(IDC_SOURCE, QStringLiteral("Select neuron source for randomization parameters"));
    AddTooltip(IDC_APPLY_LIST, QStringLiteral("Apply the randomization parameters to all neuron in this list"));
    for (int r = 0; r < kParams; ++r) {
        AddTooltip(IDC_USE + r, QStringLiteral("Use randomized value of this parameter when menu toggle 'Use random "
                                               "parameters' selected\n(else use nominal value)"));
        AddTooltip(IDC_CV + 2 * r, QStringLiteral("Percentage coefficient of variation used to randomize this "
                                                  "parameter\n(= 100 * standard deviation / mean, where mean = "
                                                  "nominal value)"));
        AddTooltip(IDC_NOMINAL + r, QStringLiteral("Nominal value of parameter as set in Neuron properties\n(= mean "
                                                   "of randomized value)"));
        AddTooltip(IDC_RANDOMIZED + r, QStringLiteral("Current randomized value of this parameter"));
    }
    AddTooltip(IDC_RANDOMIZE, QStringLiteral("Generate new random values when close dialog with OK"));
    AddTooltip(IDC_SET_USE, QStringLiteral("Toggle menu 'Use random parameters' ON when close dialog with OK"));
    AddTooltip(IDC_CHANNELS, QStringLiteral("List of voltage-dependent channels in source neuron.\n(Parameters as "
                                            "for basic properties above.)"));
}

// Carries the list, the two "On OK" boxes and the use boxes, in the direction given to UpdateData.
// The coefficients are absent because their edits are bound straight to m_dCV.
void CNetworkNeuronRandomPropsDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_APPLY_LIST, m_strApplyList);
    DDX_Check(pDX, IDC_RANDOMIZE, m_bRandomize);
    DDX_Check(pDX, IDC_SET_USE, m_bSetUseRandom);
    for (int r = 0; r < kParams; ++r)
        DDX_Check(pDX, IDC_USE + r, m_bUse[r]);
}

// Fills the dialog from neuron m_nSource, replacing whatever the rows and the channel table held.
// Callers must deal with unsaved edits first, as OnSourceChanged does through HasPendingEdits.
void CNetworkNeuronRandomPropsDlg::ShowSource()
{
    if (m_nSource >= m_network.m_circuit.NeuronCount())
        return; // a network always keeps a neuron
    const CNetworkNeuron& n = *m_network.m_circuit.Neuron(m_nSource);
    for (int r = 0; r < kParams; ++r) {
        const int p = kRowParam[r];
        // Stored as a fraction, shown as a percentage: 0.05 appears as 5, and ApplyTo divides by
        // 100 again.
        m_dCV[r] = n.m_dVariation[p] * 100;
        m_pCV[r]->Refresh();
        m_bUse[r] = n.m_bVary[p];
        SetDlgItemText(IDC_NOMINAL + r, Number("%lg", n.m_dMean[p]));
        SetDlgItemText(IDC_RANDOMIZED + r, Number("%lg", n.m_dVaried[p]));
    }
    m_pChannels->setRowCount(n.ChannelCount());
    for (int i = 0; i < n.ChannelCount(); ++i) {
        const CVoltDepChan& c = *n.m_channels[size_t(i)];
        auto* name = new QTableWidgetItem(c.m_strShortName);
        // Without the editable flag the name stays fixed, which matters because ApplyTo finds
        // channels by this text. The check box holds the channel's use flag.
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        name->setCheckState(c.m_bVaryCond ? Qt::Checked : Qt::Unchecked);
        m_pChannels->setItem(i, kColName, name);
        const double values[] = {c.m_dCondVariation * 100, c.m_dMeanMaxCond, c.m_dVariedMaxCond};
        for (int k = 0; k < 3; ++k)
            m_pChannels->setItem(i, kColCV + k, new QTableWidgetItem(Number("%g", values[k])));
    }
    // Puts m_bUse into the check boxes; the apply list and the "On OK" boxes are rewritten from
    // their members too.
    UpdateData(false);
}

// Compares the controls with the source neuron as stored, so it must run before m_nSource changes.
bool CNetworkNeuronRandomPropsDlg::HasPendingEdits()
{
    // Besides fetching the use boxes, this saves the typed apply list and the "On OK" boxes in
    // their members; otherwise the UpdateData(false) in ShowSource would overwrite them when the
    // source changes.
    UpdateData(true);
    const CNetworkNeuron& n = *m_network.m_circuit.Neuron(m_nSource);
    for (int r = 0; r < kParams; ++r) {
        const int p = kRowParam[r];
        // The tolerance absorbs rounding from the conversion between fraction and percentage.
        if (std::fabs(m_dCV[r] - n.m_dVariation[p] * 100) > 1e-7 || m_bUse[r] != n.m_bVary[p])
            return true;
    }
    for (int i = 0; i < std::min(m_pChannels->rowCount(), n.ChannelCount()); ++i) {
        const CVoltDepChan& c = *n.m_channels[size_t(i)];
        const bool checked = m_pChannels->item(i, kColName)->checkState() == Qt::Checked;
        double cv = 0;
        // A cell that cannot be read as a number counts as a change; cv is compared only after a
        // successful scan.
        if (checked != (c.m_bVaryCond != 0) || !ScanDouble(m_pChannels->item(i, kColCV)->text(), cv) ||
            std::fabs(cv - c.m_dCondVariation * 100) > 1e-7)
            return true;
    }
    return false;
}

void CNetworkNeuronRandomPropsDlg::OnSourceChanged(int source)
{
    if (source == m_nSource || source < 0 || source >= m_network.m_circuit.NeuronCount())
        return;
    if (HasPendingEdits() &&
        AfxMessageBox(QStringLiteral("If you change the source neuron, you will lose neuron-specific usage changes "
                                     "you have made. Continue?"),
                      MB_YESNO) != IDYES) {
        // The selector already shows the refused neuron, so it is put back to the one whose values
        // are still displayed.
        m_pSource->SetID(m_nSource, FALSE, FALSE);
        return;
    }
    m_nSource = source;
    ShowSource();
}

// Settles the text of an edited coefficient cell: unreadable input becomes 5, a number outside 0
// to 100 is clamped, and the result is written back in a uniform format.
void CNetworkNeuronRandomPropsDlg::OnCellEdited(int row, const QString& text)
{
    QTableWidgetItem* cell = m_pChannels->item(row, kColCV);
    if (!cell)
        return;
    double cv = 0;
    if (!ScanDouble(text, cv)) {
        AfxMessageBox(QStringLiteral("Please enter a number"), MB_OK | MB_ICONWARNING);
        cell->setText(QStringLiteral("5"));
        return;
    }
    if (cv < 0 || cv > 100) {
        AfxMessageBox(QStringLiteral("The % Coefficient of Variation must be in the range 0 - 100"),
                      MB_OK | MB_ICONWARNING);
        // Within the range the message names, and within the network's CV record.
        const CNumericSpinProps& record = m_network.m_params.m_spareProps;
        const double low = std::max(0.0, record.m_dMin);
        // The upper bound is raised to at least low because std::clamp requires ordered bounds.
        // With a record of 0 to 60, an entry of 150 becomes 60 and -5 becomes 0.
        cv = std::clamp(cv, low, std::max(low, std::min(100.0, record.m_dMax)));
    }
    cell->setText(Number("%lg", cv));
}

LRESULT CNetworkNeuronRandomPropsDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_EDIT_IDCHANGED && int(wParam) == IDC_SOURCE) {
        OnSourceChanged(int(lParam));
        return 0;
    }
    if (message == WM_EDITLIST_CELL_EDITED && int(wParam) == IDC_CHANNELS) {
        const auto* info = reinterpret_cast<const LVEditEndInfo*>(lParam);
        if (info->iSubItem == kColCV)
            OnCellEdited(info->iItem, info->text);
        return 0;
    }
    return CExTooltipDialog::OnMessage(message, wParam, lParam);
}

// Writes the dialog's settings into one neuron. It reads m_dCV, m_bUse and the channel table, so
// OnOK calls UpdateData(true) beforehand.
void CNetworkNeuronRandomPropsDlg::ApplyTo(int index)
{
    CNetworkNeuron& n = *m_network.m_circuit.Neuron(index);
    for (int r = 0; r < kParams; ++r) {
        n.m_dVariation[kRowParam[r]] = m_dCV[r] / 100;
        n.m_bVary[kRowParam[r]] = m_bUse[r];
    }
    for (int row = 0; row < m_pChannels->rowCount(); ++row) {
        const QString name = m_pChannels->item(row, kColName)->text();
        // Matched by short name, not by row, since a target neuron may hold other channels or
        // another order. The first match is taken; a channel the target lacks is reported and
        // skipped, and the remaining rows still apply.
        const auto channel = std::find_if(n.m_channels.begin(), n.m_channels.end(),
                                          [&](const auto& c) { return c->m_strShortName == name; });
        if (channel == n.m_channels.end()) {
            AfxMessageBox(FormatC("The voltage-dependent channel '%s' in the source neuron does not exist in neuron "
                                  "%d. Ignoring.",
                                  name.toUtf8().constData(), index + 1),
                          MB_OK | MB_ICONWARNING);
            continue;
        }
        (*channel)->m_bVaryCond = m_pChannels->item(row, kColName)->checkState() == Qt::Checked ? 1 : 0;
        double cv = 0;
        if (ScanDouble(m_pChannels->item(row, kColCV)->text(), cv))
            (*channel)->m_dCondVariation = cv / 100;
        else
            AfxMessageBox(QStringLiteral("Cannot read S.D. value. Ignoring."), MB_OK | MB_ICONWARNING);
    }
    // Comes last, once this neuron's new coefficients and use flags are in place.
    if (m_bRandomize)
        n.ApplyRandomVariation();
}

void CNetworkNeuronRandomPropsDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    std::vector<int> targets;
    // A list that cannot be parsed is cleared and the dialog stays open, with no neuron changed
    // yet.
    if (!ParseIDList(targets, 1, m_strApplyList, m_network.m_circuit.NeuronCount(), true, false, true, true)) {
        m_strApplyList.clear();
        UpdateData(false);
        return;
    }
    // The source receives its own edits even when the list leaves it out, and is not added a
    // second time when the list names it.
    if (std::find(targets.begin(), targets.end(), m_nSource) == targets.end())
        targets.push_back(m_nSource);
    for (int n : targets)
        ApplyTo(n);
    // Evaluated after the targets are written, so flags set just now count. The switch goes to 0
    // when the box is unchecked, and also when it is checked but no neuron is flagged.
    m_network.m_params.m_bUseRandomParams = m_bSetUseRandom && m_network.m_circuit.AnyNeuronFlagged() ? 1 : 0;
    // Every neuron's working values follow the use flags and the network's switch as it
    // now stands; a paused run takes them at its next step.
    m_network.m_editing.AnyNeuronMatchesRandomTarget();
    // One notice covers all the targets, sent after the neurons and the switch have their final
    // values.
    m_host.Edited({NetworkEdit::kNeurons});
    EndDialog(IDOK);
}
