/*
 * Creates, edits and deletes connection matrices, each a record that joins a list of source
 * neurons to a list of target neurons with a given synapse kind, type, probability and delay.
 * m_nCurrent is the index of the stored matrix on show, or -1 when there is none, and the handlers
 * rely on it. LoadRecord fills the members from a stored matrix, and ReadRecord builds a new
 * record from the members and the two list edits. Both OK and a switch to another matrix pass that
 * record to Store, which makes the connexions and keeps the record only if the work was not
 * cancelled.
 */
#include "models/network/dialogs/NetworkCxMatrixDlg.h"

#include "controls/ControlMessages.h"
#include "controls/EditID.h"
#include "controls/FormTable.h"
#include "controls/IDLists.h"
#include "controls/InterruptProg.h"
#include "controls/NumericEditWithSpin.h"
#include "models/network/core/NetworkData.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>

namespace {
using MxK = FormKind;
using Mx = CNetworkCxMatrixDlg;

// Positions are row and column, then the rows and columns spanned where these are not one: {5, 1,
// 4, 2} puts the type list in column 1 from row 5 to row 8, beside the three radio buttons. The
// radio buttons must stay in the order of the synapse kinds, because m_nKind is exchanged as the
// position of the checked button in its group.
constexpr FormControl kCxMatrixForm[] = {
    {0, MxK::Static, "Source", nullptr, {0, 0}},
    {Mx::IDC_SOURCE, MxK::EnterEdit, "", "List of pre-synaptic neurons in the matrix", {0, 1, 1, 2}},
    {0, MxK::Static, "Target", nullptr, {1, 0}},
    {Mx::IDC_TARGET, MxK::EnterEdit, "", "List of post-synaptic neurons in the matrix", {1, 1, 1, 2}},
    {Mx::IDC_SELF,
     MxK::Check,
     "Allow connection to self",
     "Allow connection to self if neuron is in both source and target list",
     {2, 0, 1, 3}},
    {0, MxK::Static, "Connection probability (%)", nullptr, {3, 0}},
    {Mx::IDC_PROBABILITY,
     MxK::Edit,
     "",
     "Probability of source-to-target connection\n(drawn from uniform random distribution)",
     {3, 1}},
    {Mx::IDC_SPIKING,
     MxK::Radio,
     "Spiking chemical",
     "Connections are mediated by a spiking chemical synapse\nof the type selected in the list",
     {5, 0}},
    {Mx::IDC_NONSPIKING,
     MxK::Radio,
     "Non-spiking chemical",
     "Connections are mediated by a non-spiking chemical synapse\nof the type selected in the list",
     {6, 0}},
    {Mx::IDC_ELECTRICAL,
     MxK::Radio,
     "Electical",
     "Connections are mediated by an electrical synapse\nof the type selected in the list",
     {7, 0}},
    {0, MxK::Static, "Type", nullptr, {4, 1}},
    {Mx::IDC_TYPE, MxK::List, "", "Select connection type from this list", {5, 1, 4, 2}},
    {Mx::IDC_DELAY_LABEL, MxK::Static, "Delay (ms)", nullptr, {9, 0}},
    {Mx::IDC_DELAY,
     MxK::EnterEdit,
     "",
     "Delay between pre-synaptic spike and post-synaptic response\n(chemical spiking synapses only)",
     {9, 1}},
    {0,
     MxK::Static,
     "All neurons in the source group will connect to \nall neurons in the target set \n(unless probability < 100).",
     nullptr,
     {10, 0, 1, 3}},
    {0, MxK::Static, "Matrix ID", nullptr, {11, 0}},
    {Mx::IDC_MATRIX_ID, MxK::Edit, "", "Select existing matrix\n(disabled if none)", {11, 1}},
    {Mx::IDC_MATRIX_COUNT, MxK::Static, "", nullptr, {11, 2}},
    {Mx::IDC_DELETE, MxK::Button, "Delete", "Delete the selected existing matrix, and close dialog", kButtonRow},
    {IDOK, MxK::DefaultButton, "OK", nullptr, kButtonRow},
    {IDCANCEL, MxK::Button, "Cancel", nullptr, kButtonRow},
};
// The plain labels share the ID 0, which the check lets pass; a repeated ID on any other control
// stops the build.
static_assert(HasUniqueIds(kCxMatrixForm));

constexpr int kMatrixTypeListHeight = 140;

const QString kMatrixSaveQuestion = QStringLiteral(
    "Save changes to existing matrix before switching to another?\n(If you choose Yes, changes cannot be "
    "reverted by clicking dialog Cancel later.)");
// Asked after the user has already agreed to save, so it offers just Yes and No. The question for
// OK below has Cancel as well, which returns to the dialog.
const QString kMatrixReplaceOnSwitch =
    QStringLiteral("You have changed the connection pattern or synapse type of an existing matrix. Replace it?\nClick "
                   "Yes to replace the existing matrix, No to generate a new matrix.");
const QString kMatrixReplaceOnOK =
    QStringLiteral("You have changed the connection pattern or synapse type of an existing matrix. Replace it?\nClick "
                   "Yes to replace the existing matrix, No to generate a new matrix, Cancel to remain in dialog.");

} // namespace

// BuildForm has to come first, since the lines after it look up or take over the controls it
// makes. The probability edit is bound straight to m_nProbability, which is why DoDataExchange has
// no transfer for it and just refreshes it.
CNetworkCxMatrixDlg::CNetworkCxMatrixDlg(CNetworkData& network, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_network(network)
{
    setWindowTitle(QStringLiteral("Connection Matrix"));
    BuildForm(this, kCxMatrixForm);
    GroupRadios(this, {IDC_SPIKING, IDC_NONSPIKING, IDC_ELECTRICAL});
    GetDlgItemAs<QListWidget>(this, IDC_TYPE)->setFixedHeight(kMatrixTypeListHeight);
    m_pProbability = new CNumericEditWithSpin(this);
    m_pProbability->Bind(&m_nProbability, &m_probabilityProps);
    m_pProbability->Subclass(IDC_PROBABILITY, IDC_PROBABILITY_SPIN, this);
    m_pMatrixID = new CEditID(this);
    m_pMatrixID->Attach(IDC_MATRIX_ID, IDC_MATRIX_ID_SPIN, this, -1, 1, 1);
    for (int id : {IDC_SOURCE, IDC_TARGET})
        connect(GetDlgItemAs<QLineEdit>(this, id), &QLineEdit::editingFinished, this, [this, id] { OnListLeft(id); });
    // The chosen type reaches m_nType through this signal and not through DoDataExchange. Qt
    // reports row -1 when a list has no current item, and that must not overwrite the type.
    connect(GetDlgItemAs<QListWidget>(this, IDC_TYPE), &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_nType = row;
    });
    for (int id : {IDC_SPIKING, IDC_NONSPIKING, IDC_ELECTRICAL})
        AddCommand(UINT(id), [this] { OnKindClicked(); });
    AddCommand(UINT(IDC_DELETE), [this] { OnDelete(); });
}

// Closing moves the focus out of an edit: nothing may answer that any more.
CNetworkCxMatrixDlg::~CNetworkCxMatrixDlg()
{
    // The child edits live until the QWidget base is destroyed, by which time m_strSource and
    // m_strTarget, which OnListLeft uses, are already gone.
    for (int id : {IDC_SOURCE, IDC_TARGET})
        disconnect(GetDlgItem(id), nullptr, this, nullptr);
}

bool CNetworkCxMatrixDlg::OnInitDialog()
{
    // Starts at the matrix stored last: three matrices give index 2, and an empty store gives -1,
    // in which case nothing is loaded. The record is loaded before the base's OnInitDialog so that
    // the members are ready when the base sets the dialog up.
    m_nCurrent = int(m_network.m_circuit.m_matrices.size()) - 1;
    if (m_nCurrent >= 0)
        LoadRecord(m_nCurrent);
    CExTooltipDialog::OnInitDialog();
    AddFormTooltips(m_ToolTip, this, kCxMatrixForm);
    FillTypeList();
    EnableControls();
    return true;
}

// Fills the members alone; the caller must show them afterwards through UpdateData(false),
// FillTypeList and EnableControls. The index must be that of a stored matrix, as it is not checked
// here.
void CNetworkCxMatrixDlg::LoadRecord(int index)
{
    const CCxMatrix& m = m_network.m_circuit.m_matrices[size_t(index)];
    m_bAllowSelf = m.m_bAllowSelf;
    m_dDelay = m.m_dDelay;
    m_nType = m.m_nType;
    m_nKind = m.m_nKind;
    m_nProbability = m.m_nProbability;
    m_strSource = FormatIDList(std::vector<int>(m.m_pre.begin(), m.m_pre.end()));
    m_strTarget = FormatIDList(std::vector<int>(m.m_post.begin(), m.m_post.end()));
}

void CNetworkCxMatrixDlg::DoDataExchange(CDataExchange* pDX)
{
    // The two lists are only written out here. On the way in, OnListLeft and ReadRecord parse
    // them, so UpdateData(true) alone does not bring m_strSource and m_strTarget up to date.
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(IDC_SOURCE, m_strSource);
        SetDlgItemText(IDC_TARGET, m_strTarget);
        m_pProbability->Refresh();
    }
    DDX_Check(pDX, IDC_SELF, m_bAllowSelf);
    DDX_Radio(pDX, IDC_SPIKING, m_nKind);
    DDX_Text(pDX, IDC_DELAY, m_dDelay);
    DDV_MinMaxDouble(pDX, m_dDelay, 0, kMaxDelay);
}

// Rebuilds the list for the present m_nKind, because the descriptions depend on the kind. The
// chosen position is kept: with type 4 selected, a change of kind selects row 4, labelled e ('a' +
// 4), again. Signals are blocked until the end of the method so that clearing and refilling cannot
// change m_nType, and for that reason m_nType is set by hand before the row is.
void CNetworkCxMatrixDlg::FillTypeList()
{
    auto* list = GetDlgItemAs<QListWidget>(this, IDC_TYPE);
    const int type = m_nType;
    const QSignalBlocker quiet(list);
    list->clear();
    for (int i = 0; i < CNetworkConnexion::kTypes; ++i)
        list->addItem(FormatC("%c: ", char('a' + i)) + m_network.m_types.CxTypeDescription(m_nKind, i));
    m_nType = std::clamp(type, 0, CNetworkConnexion::kTypes - 1);
    list->setCurrentRow(m_nType);
}

// Must follow any change of m_nCurrent, m_nKind or the number of matrices. IDs count from 0, so
// three matrices allow 0 to 2 beside the text "of 3"; with none the limit is -1 and the ID edit is
// disabled.
void CNetworkCxMatrixDlg::EnableControls()
{
    const int count = int(m_network.m_circuit.m_matrices.size());
    m_pMatrixID->m_nMaxID = count - 1;
    m_pMatrixID->SetID(m_nCurrent, false, false);
    m_pMatrixID->setEnabled(count > 0);
    if (m_pMatrixID->GetSpin())
        m_pMatrixID->GetSpin()->setEnabled(count > 0);
    SetDlgItemText(IDC_MATRIX_COUNT, FormatC("of %d", count));
    for (int id : {IDC_DELAY, IDC_DELAY_LABEL})
        GetDlgItem(id)->setEnabled(m_nKind == CX_SPIKING);
    GetDlgItem(IDC_DELETE)->setEnabled(m_nCurrent >= 0);
}

void CNetworkCxMatrixDlg::OnKindClicked()
{
    // The result is not needed here: DoDataExchange transfers the radio buttons before the delay,
    // so m_nKind is already the new kind even if the delay is refused.
    UpdateData(true);
    FillTypeList();
    EnableControls();
}

// A list that parses is kept and shown in the form FormatIDList gives it; one that does not is
// replaced by the last accepted text. Leaving the edit without a change returns early.
void CNetworkCxMatrixDlg::OnListLeft(int id)
{
    QString& kept = id == IDC_SOURCE ? m_strSource : m_strTarget;
    const QString text = GetDlgItemText(id);
    if (text == kept)
        return;
    std::vector<int> ids;
    if (ParseIDList(ids, 1, text, m_network.m_circuit.NeuronCount(), false, true, true, true))
        kept = FormatIDList(ids);
    SetDlgItemText(id, kept);
}

// Parses the lists from the edits themselves, so text not yet taken over by OnListLeft counts too.
// The other values come from the members, so the caller must have called UpdateData(true) with
// success. If either list fails, the record is left untouched.
bool CNetworkCxMatrixDlg::ReadRecord(CCxMatrix& record)
{
    std::vector<int> pre, post;
    const int n = m_network.m_circuit.NeuronCount();
    if (!ParseIDList(pre, 1, GetDlgItemText(IDC_SOURCE), n, false, true, true, true) ||
        !ParseIDList(post, 1, GetDlgItemText(IDC_TARGET), n, false, true, true, true))
        return false;
    record.m_bAllowSelf = m_bAllowSelf ? 1 : 0;
    record.m_dDelay = m_dDelay;
    record.m_nType = m_nType;
    record.m_nKind = m_nKind;
    record.m_nProbability = m_nProbability;
    record.m_pre.assign(pre.begin(), pre.end());
    record.m_post.assign(post.begin(), post.end());
    return true;
}

// Replaces the stored matrix at index i, or appends the record when i is negative. Returns false
// if the work was cancelled or failed.
bool CNetworkCxMatrixDlg::Store(const CCxMatrix& record, int i)
{
    // A matrix of millions of pairs takes a while, and so does laying out what it made:
    // the bar shows both, each by its cost, and a cancel in either leaves the circuit and
    // the stored matrices as they were.
    const auto perSource = std::int64_t(record.m_post.size());
    // Counted in 64 bits, because 100,000 sources times 100,000 targets is 10,000,000,000 pairs,
    // more than 32 bits hold.
    const auto pairs = std::int64_t(record.m_pre.size()) * perSource;
    const double share = std::clamp(record.m_nProbability, 0, 100) / 100.0;
    // Each pair costs one unit for being visited, and the share expected to become connexions
    // costs kPairsPerConnexion more. With 100 sources, 200 targets and 50 %, that is 20,000 units
    // plus 10,000 times kPairsPerConnexion.
    const double perPair = 1.0 + share * double(CCxMatrix::kPairsPerConnexion);
    const auto making = std::int64_t(double(pairs) * perPair);
    // The later work is charged for the connexions already in the circuit as well as those
    // expected: 500 present and 10,000 expected count as 10,500. Without such work the bar ends
    // with the making.
    const std::int64_t after =
        m_afterMaking.work ? std::int64_t(double(m_network.m_circuit.m_cxList.GetSize()) + share * double(pairs)) *
                                 m_afterMaking.pairsPerConnexion
                           : 0;
    CWorkProgress progress(making + after, kQuietPairs, this);
    CxMatrixUndo undo;
    if (!record.Apply(
            m_network,
            [&](std::int64_t done, std::int64_t) {
                // Here done counts sources, so it is multiplied by the targets per source to give
                // pairs, then by the cost of a pair. The last source thus brings the bar to the
                // value of making.
                return progress.Reached(std::int64_t(double(done * perSource) * perPair));
            },
            &undo))
        return false;
    // Continues the bar from where the making ended. Multiplying before dividing keeps the
    // whole-number steps (100 * 1 / 4 is 25, while 1 / 4 would be 0), and a total of 0 counts as
    // finished instead of dividing by it.
    const bool laidOut = !m_afterMaking.work || m_afterMaking.work([&](std::int64_t done, std::int64_t total) {
        return progress.Reached(making + (total > 0 ? after * done / total : after));
    });
    // The connexions are already in the circuit at this point, so a cancel has to take them back
    // before returning. The stored matrices have not been touched yet.
    if (!laidOut || !progress.Finished()) {
        undo.TakeBack(m_network);
        return false;
    }
    if (i >= 0)
        m_network.m_circuit.m_matrices[size_t(i)] = record;
    else
        m_network.m_circuit.m_matrices.push_back(record);
    m_bChanged = true;
    return true;
}

// Until m_nCurrent is changed near the end, it still names the matrix being left, and the edits
// are compared with that one. Each early return puts the old ID back in the edit, so that the
// number and the values on show agree.
void CNetworkCxMatrixDlg::OnMatrixIdChanged(int id)
{
    CCxMatrix record;
    if (!UpdateData(true) || !ReadRecord(record)) {
        m_pMatrixID->SetID(m_nCurrent, false, false);
        return;
    }
    if (m_nCurrent >= 0 && !record.Matches(m_network.m_circuit.m_matrices[size_t(m_nCurrent)])) {
        const int save = AfxMessageBox(kMatrixSaveQuestion, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (save == IDCANCEL) {
            m_pMatrixID->SetID(m_nCurrent, false, false);
            return;
        }
        if (save == IDYES) {
            // A change that keeps the pattern replaces the matrix without a second question.
            // Otherwise Yes replaces it and No gives -1, which makes Store append a new one.
            const int at = record.SamePattern(m_network.m_circuit.m_matrices[size_t(m_nCurrent)]) ||
                                   AfxMessageBox(kMatrixReplaceOnSwitch, MB_YESNO | MB_ICONQUESTION) == IDYES
                               ? m_nCurrent
                               : -1;
            if (!Store(record, at)) {
                m_pMatrixID->SetID(m_nCurrent, false, false);
                return;
            }
        }
    }
    // Reached after a save, after No, or when nothing had changed; with No the edits are dropped
    // by the load below. An ID past the end falls back to the last matrix.
    m_nCurrent = id;
    if (m_nCurrent >= int(m_network.m_circuit.m_matrices.size()))
        m_nCurrent = int(m_network.m_circuit.m_matrices.size()) - 1;
    if (m_nCurrent >= 0)
        LoadRecord(m_nCurrent);
    UpdateData(false);
    FillTypeList();
    EnableControls();
}

LRESULT CNetworkCxMatrixDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // An ID equal to m_nCurrent is ignored, so putting the old number back does not start another
    // switch.
    if (message == WM_EDIT_IDCHANGED && int(wParam) == IDC_MATRIX_ID && int(lParam) != m_nCurrent)
        OnMatrixIdChanged(int(lParam));
    return 0;
}

void CNetworkCxMatrixDlg::OnOK()
{
    CCxMatrix record;
    if (!UpdateData(true) || !ReadRecord(record))
        return;
    auto& stored = m_network.m_circuit.m_matrices;
    int at = m_nCurrent;
    // With no matrix current, a stored one of the same pattern is replaced, so that the pattern is
    // not stored twice; if there is none, -1 makes Store append.
    if (m_nCurrent < 0) {
        const auto same = std::ranges::find_if(stored, [&](const CCxMatrix& m) { return m.SamePattern(record); });
        at = same == stored.end() ? -1 : int(same - stored.begin());
    } else if (!record.SamePattern(stored[size_t(m_nCurrent)])) {
        // Asked only when the pattern differs from the current matrix; other changes replace it
        // without a question.
        const int answer = AfxMessageBox(kMatrixReplaceOnOK, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        at = answer == IDYES ? m_nCurrent : -1;
    }
    // A cancelled making keeps the dialog open, with nothing changed.
    if (Store(record, at))
        EndDialog(IDOK);
}

// Works on the stored matrix and does not read the edits, so unfinished or invalid input cannot
// hold it up. The dialog closes with IDOK, and m_bChanged records the change as Store does.
void CNetworkCxMatrixDlg::OnDelete()
{
    if (m_nCurrent < 0)
        return;
    m_network.RemoveMatrixEntry(m_nCurrent);
    m_bChanged = true;
    EndDialog(IDOK);
}
