/*
 * Lets the user define the agents row by row: name, targets, action and, for a modulating agent,
 * the neuromodulator type. Texts and actions pass between the controls and m_rows through
 * DoDataExchange, while the type letters are set in OnInitDialog and read in OnOK. RefreshRows
 * keeps a modulating row filled from its synapse type and closed to typing. OnOK closes only when
 * RowFault finds nothing wrong in any row; DefineNetworkDrugs then passes the rows to the run
 * control and updates the timing window if there is one.
 */
#include "models/network/dialogs/NetworkDrugs.h"

#include "controls/AlphaEditWithSpin.h"
#include "controls/ControlMessages.h"
#include "controls/DialogLayout.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkDrugTimeStrength.h"
#include "models/network/dialogs/NetworkEditorHost.h"
#include "platform/Controls.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Entry 0 takes channel mnemonics and the others type letters, so Build starts at 1 when it limits
// the length.
constexpr int kListColumns[] = {CNetworkDrugs::IDC_CHANNELS, CNetworkDrugs::IDC_SPIKING, CNetworkDrugs::IDC_NONSPIKING,
                                CNetworkDrugs::IDC_ELECTRICAL};
// RefreshRows fills these columns from an array in the same order, so the two must change
// together.
constexpr int kTextColumns[] = {CNetworkDrugs::IDC_NAME, CNetworkDrugs::IDC_CHANNELS, CNetworkDrugs::IDC_SPIKING,
                                CNetworkDrugs::IDC_NONSPIKING, CNetworkDrugs::IDC_ELECTRICAL};

QLabel* Heading(QWidget* parent, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

CNetworkDrugs::CNetworkDrugs(CNetworkEditorHost& host, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_network(host.Network()), m_rows(m_network.m_runControl.DrugDefinitions())
{
    setWindowTitle(QStringLiteral("Define Drugs and/or Light (optogenetics)"));
    Build();
}

void CNetworkDrugs::Build()
{
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("TTX: Blocks all integrate-and-fire spikes and voltage-dependent "
                                              "channels with short name containing 'Na'."),
                               this));
    root->addWidget(new QLabel(QStringLiteral("Cd: Blocks all chemical synapses and voltage-dependent channels "
                                              "with short name containing 'Ca'."),
                               this));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    root->addLayout(grid);
    grid->addWidget(Heading(this, "Synapse types"), 0, 3, 1, 3);
    grid->addWidget(Heading(this, "Action"), 0, 6, 1, 3);
    const char* headings[] = {
        "", "Agent name", "Voltage-dependent types (Pmp = Na/K pump)", "Spiking", "Non-Spiking", "Electrical", "", "",
        "", "Type (a-z)"};
    // An empty heading marks a column without a label of its own: the row number, and the three
    // actions, which share the "Action" heading above.
    for (int c = 0; c < int(std::size(headings)); ++c)
        if (*headings[c])
            grid->addWidget(Heading(this, headings[c]), 1, c);
    for (int i = 0; i < kRows; ++i) {
        const int row = i + 2;
        grid->addWidget(new QLabel(QString::number(i + 1), this), row, 0);
        auto* name = NewControl<QLineEdit>(this, IDC_NAME + i);
        name->setMinimumWidth(DluToPixelsX(24));
        grid->addWidget(name, row, 1);
        grid->addWidget(NewControl<QLineEdit>(this, IDC_CHANNELS + i), row, 2);
        // One letter names one type, so a list needs at most kCount letters. List column c goes to
        // grid column 2 + c: Spiking to 3, Electrical to 5.
        for (int c = 1; c < 4; ++c) {
            auto* letters = NewControl<QLineEdit>(this, kListColumns[c] + i);
            letters->setMaxLength(SynapseTypeTables::kCount);
            letters->setMinimumWidth(DluToPixelsX(10));
            grid->addWidget(letters, row, 2 + c);
        }
        const char* actions[] = {"Block", "Activate", "Modulate"};
        // Ids advance by four for each row though three are used: the row with i = 2 has
        // IDC_ACTION + 8 to + 10. The offset a doubles as the action's value in ShownAction, so
        // the buttons must stay in the order of the NetworkDrug constants.
        for (int a = 0; a < 3; ++a)
            grid->addWidget(NewControl<QRadioButton>(this, IDC_ACTION + 4 * i + a, QString::fromUtf8(actions[a])), row,
                            6 + a);
        // In Qt, radio buttons with the same parent exclude each other by default. Without a group
        // for each row, choosing an action in one row would clear the choice in another.
        GroupRadios(this, {IDC_ACTION + 4 * i, IDC_ACTION + 4 * i + 1, IDC_ACTION + 4 * i + 2});
        auto* type = new CAlphaEditWithSpin(this);
        type->Subclass(IDC_TYPE + i, IDC_TYPE_SPIN + i, this);
        type->SetRange(u'a', u'z');
        type->setFixedWidth(DluToPixelsX(20));
        grid->addWidget(type, row, 9);
        // RefreshRows goes through the whole table, so the handler need not know which row was
        // clicked.
        for (int a = 0; a < 3; ++a)
            AddCommand(UINT(IDC_ACTION + 4 * i + a), [this] { RefreshRows(); });
    }
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);
    root->addLayout(CreateOkCancelRow(this));
}

bool CNetworkDrugs::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    // DoDataExchange does not carry the type letters, so they are set here: modulator 2 shows as
    // 'c'. This has to precede RefreshRows, which looks up the synapse type by the letter shown.
    for (int i = 0; i < kRows; ++i)
        GetDlgItemAs<CAlphaEditWithSpin>(this, IDC_TYPE + i)
            ->SetValue(char16_t(u'a' + m_rows[size_t(i)].modulator), FALSE);
    AddTooltips();
    RefreshRows();
    return true;
}

void CNetworkDrugs::AddTooltips()
{
    for (int i = 0; i < kRows; ++i) {
        AddTooltip(IDC_NAME + i, QStringLiteral("Name of agent (drug, light)"));
        AddTooltip(IDC_CHANNELS + i, QStringLiteral("Affect voltage-dependent channels with these mnemonics (space "
                                                    "separated); Pmp refers to Na/K exchange pump"));
        AddTooltip(IDC_SPIKING + i, QStringLiteral("Affect spiking chemical synapses of these types"));
        AddTooltip(IDC_NONSPIKING + i, QStringLiteral("Affect non-spiking chemical synapses of these types"));
        AddTooltip(IDC_ELECTRICAL + i, QStringLiteral("Affect synapses of these types"));
        AddTooltip(IDC_ACTION + 4 * i, QStringLiteral("Agent blocks target"));
        AddTooltip(IDC_ACTION + 4 * i + 1, QStringLiteral("Agent activates target"));
        AddTooltip(IDC_ACTION + 4 * i + 2, QStringLiteral("Agent modulates target"));
        AddTooltip(IDC_TYPE + i, QStringLiteral("Neuromodulator synapse type defining properties"));
    }
}

void CNetworkDrugs::DoDataExchange(CDataExchange* pDX)
{
    for (int i = 0; i < kRows; ++i) {
        NetworkDrugDefinition& row = m_rows[size_t(i)];
        DDX_Text(pDX, IDC_NAME + i, row.name);
        DDX_Text(pDX, IDC_CHANNELS + i, row.channels);
        DDX_Text(pDX, IDC_SPIKING + i, row.spiking);
        DDX_Text(pDX, IDC_NONSPIKING + i, row.nonSpiking);
        DDX_Text(pDX, IDC_ELECTRICAL + i, row.electrical);
        // DDX_Radio takes an int by reference, so the action goes through a local and back. When
        // the controls are being filled, the write-back leaves it as it was.
        int action = row.action;
        DDX_Radio(pDX, IDC_ACTION + 4 * i, action);
        row.action = action;
    }
}

int CNetworkDrugs::ShownAction(int i) const
{
    // Asks the buttons rather than m_rows, which may lag behind the screen until OnOK runs
    // UpdateData(true). No button checked counts as Block.
    for (int a = 0; a < 3; ++a)
        if (GetDlgItemAs<QAbstractButton>(this, IDC_ACTION + 4 * i + a)->isChecked())
            return a;
    return NetworkDrug::kBlock;
}

void CNetworkDrugs::RefreshRows()
{
    for (int i = 0; i < kRows; ++i) {
        const bool modulate = ShownAction(i) == NetworkDrug::kModulate;
        auto* letter = GetDlgItemAs<CAlphaEditWithSpin>(this, IDC_TYPE + i);
        letter->setEnabled(modulate);
        // The type's texts replace the row's own on screen, and the exchange in OnOK reads them
        // into m_rows like typed ones. Going back to Block or Activate leaves them in place, open
        // to editing.
        if (modulate) {
            // The letter 'c' gives index 2; the clamp keeps any other character inside the type
            // table.
            const CNetworkNeuromodSynapse& type = m_network.m_types.m_neuromodTypes[size_t(
                std::clamp(int(letter->GetValue() - u'a'), 0, SynapseTypeTables::kCount - 1))];
            const QString texts[] = {type.m_strDescription, type.m_strChannelTargets, type.m_strSpikingTargets,
                                     type.m_strNonSpikingTargets, type.m_strElectricalTargets};
            for (int c = 0; c < 5; ++c)
                SetDlgItemText(kTextColumns[c] + i, texts[c]);
        }
        // Set in both directions on each pass, so a row that stops modulating can be typed in
        // again.
        for (int id : kTextColumns)
            GetDlgItemAs<QLineEdit>(this, id + i)->setReadOnly(modulate);
    }
}

LRESULT CNetworkDrugs::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A new letter picks another synapse type, so a modulating row has to fetch its texts again.
    if (message == WM_ALPHA_CHANGED) {
        RefreshRows();
        return 0;
    }
    return CExTooltipDialog::OnMessage(message, wParam, lParam);
}

// Looks at m_rows, so UpdateData(true) must have run. Gives the message for the first fault found,
// or an empty string when there is none.
QString CNetworkDrugs::RowFault(int i) const
{
    const NetworkDrugDefinition& row = m_rows[size_t(i)];
    // Matches "Pmp" anywhere in the text, with case respected.
    if (row.action == NetworkDrug::kActivate && row.channels.contains(QLatin1String("Pmp")))
        return QStringLiteral("A drug cannot Activate the Na/K pump (Block or Modulate choice must be selected).");
    if (row.action == NetworkDrug::kActivate && !row.electrical.isEmpty())
        return QStringLiteral(
            "A drug cannot Activate electrical synapses (Block or Modulate choice must be selected).");
    // Comparing with earlier rows is enough, as OnOK visits the rows in order: equal names at i =
    // 2 and i = 5 are found at 5. Unnamed rows may repeat. Two rows modulating through one type
    // both carry its description as their name, so they count as duplicates unless it is empty.
    if (!row.name.isEmpty())
        for (int k = 0; k < i; ++k)
            if (m_rows[size_t(k)].name == row.name)
                return QStringLiteral(
                    "You have specified duplicate drugs (same name). A drug can only appear once in the list .");
    return {};
}

void CNetworkDrugs::OnOK()
{
    // A failed exchange leaves the dialog open, before any row is checked.
    if (!UpdateData(true))
        return;
    for (int i = 0; i < kRows; ++i) {
        // The letter is stored whatever the row's action, not only for modulating rows.
        m_rows[size_t(i)].modulator =
            std::clamp(int(GetDlgItemAs<CAlphaEditWithSpin>(this, IDC_TYPE + i)->GetValue() - u'a'), 0,
                       SynapseTypeTables::kCount - 1);
        // The first fault ends the pass with the dialog still open. Later rows have not had their
        // letter read by then, but the next OK starts again from the first row.
        const QString fault = RowFault(i);
        if (!fault.isEmpty()) {
            AfxMessageBox(fault, MB_OK | MB_ICONSTOP);
            return;
        }
    }
    EndDialog(IDOK);
}

// True means that OK was accepted and DefineDrugs ran, even if no row was altered; after Cancel
// the definitions are not passed on.
bool DefineNetworkDrugs(CNetworkEditorHost& host, QWidget* parent)
{
    CNetworkDrugs dlg(host, parent);
    if (dlg.DoModal() != IDOK)
        return false;
    CNetworkData& network = host.Network();
    network.m_runControl.DefineDrugs(dlg.Edited());
    // The timing window is modeless, so it may be showing names, limits and tooltips from the old
    // definitions. RefreshEffects reads the network, so it must follow DefineDrugs.
    if (CNetworkDrugTimeStrength* timed = host.TimedDrugWindow())
        timed->RefreshEffects();
    network.m_runControl.ShowIllegalDrugLetters();
    return true;
}
