/*
 * Moves connexions, descriptions, neurons, circuits, groups and synapse-type tables between a
 * network and the clipboard, and writes reports out. The circuit and group pastes share one path:
 * the neuron environment is saved, the archive is read, and the paste ends in RefusePaste, which
 * puts the environment back, or in FinishPaste, which checks it, snaps and marks the document. The
 * text pastes take a string, report an error or apply it, then mark the document. The functions
 * that take a payload or text work without the clipboard; thin callers fetch the data and pass it
 * on. A default PasteOutcome means that nothing changed.
 */
#include "models/network/editor/NetworkFileCommands.h"

#include "controls/Clipboard.h"
#include "controls/FileHelpers.h"
#include "controls/NotifyNoShowAgain.h"
#include "controls/Output.h"
#include "membrane/BaseNeuron.h"
#include "modelbase/AppState.h"
#include "modelbase/ArchiveState.h"
#include "modelbase/DocumentBase.h"
#include "models/network/core/NetworkCxText.h"
#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkReports.h"
#include "models/network/core/NeuronEnvironment.h"
#include "platform/Archive.h"
#include "platform/CFormat.h"
#include "platform/Ui.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cmath>
#include <set>

namespace netfiles {
namespace {

// A network may have no document; it is then changed without a mark being set anywhere.
void MarkModified(CNetworkData& network)
{
    if (network.m_pDoc)
        network.m_pDoc->SetModifiedFlag(true);
}

// Turns the helper's int into a bool, zero meaning that no block was read, so that the callers can
// answer with an empty outcome.
bool ReadBlock(QWidget* owner, QByteArray& payload, ClipboardFormat format)
{
    return PasteMemFileFromClipboard(owner, payload, ClipboardMimeType(format)) != 0;
}

// A paste whose archive failed: nothing was added; the environment it may have read is
// put back.
PasteOutcome RefusePaste(const NeuronEnvironment& saved, const CArchiveException& e)
{
    // Restored before the message box opens, so that the failed paste's environment is not in
    // force while the modal box runs.
    saved.Restore();
    AfxMessageBox(e.UserMessage(), MB_OK | MB_ICONEXCLAMATION);
    return {};
}

// The shared ending of the circuit and group pastes. first is the neuron count taken before the
// paste, hence the index of the first neuron appended: with 5 neurons before, the new ones start
// at index 5. If the payload held none, first equals the neuron count and is no valid index.
PasteOutcome FinishPaste(CNetworkData& network, const NeuronEnvironment& saved, int first)
{
    CheckPasteEnvironment(saved);
    network.m_editing.SnapAllToGrid();
    MarkModified(network);
    return {true, false, first};
}

} // namespace

void ClipboardFormatsNow(bool& neuron, bool& circuit, bool& group)
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // mimeData() can be null, so the pointer is tested first and the flag becomes false. The three
    // flags are independent of one another.
    neuron = mime && mime->hasFormat(ClipboardMimeType(CF_NEURON));
    circuit = mime && mime->hasFormat(ClipboardMimeType(CF_CIRCUIT));
    group = mime && mime->hasFormat(ClipboardMimeType(CF_GROUP));
}

// ---- Connexions as text ----

int CopyConnexions(QWidget* owner, const CNetworkData& network)
{
    return CopyTextToClipboard(owner, GetConnexionText(network));
}

PasteOutcome PasteConnexionText(CNetworkData& network, const QString& text, QWidget* parent)
{
    PasteOutcome outcome;
    // The whole text is parsed before the network is touched, so a syntax error, an empty text or
    // a cancelled question leaves the old connexions in place. The parse is given the present
    // neuron count, so the rows belong to the circuit as it stands now.
    const NetworkCxTextRead read = ReadConnexionText(text, network.m_circuit.NeuronCount());
    if (!read.error.isEmpty()) {
        // The detailed notice can be suppressed under its key; the message box after it appears
        // regardless, so the user still learns that nothing was pasted.
        CNotifyNoShowAgain notice(read.error, 1, QStringLiteral("Notification"), 0, parent);
        notice.ShowUnlessSuppressed(QStringLiteral("NetworkCxTxFormatErr"));
        AfxMessageBox(QStringLiteral("You must correct syntax errors before pasting."), MB_OK | MB_ICONEXCLAMATION);
        return outcome;
    }
    // Text without a syntax error can still yield no row. Leaving here comes before the delete
    // question, so such a text cannot empty the list.
    if (read.rows.empty()) {
        AfxMessageBox(
            QStringLiteral("The text holds no connexion: each line of a connexion starts with its source ID."),
            MB_OK | MB_ICONEXCLAMATION);
        return outcome;
    }
    if (network.m_circuit.m_cxList.GetSize() > 0) {
        const int answer = AfxMessageBox(QStringLiteral("Delete existing connexions before pasting?"),
                                         MB_YESNOCANCEL | MB_ICONQUESTION);
        // Cancel must be handled before RemoveAll, because nothing here can bring the old list
        // back. With No, neither branch is taken and the rows join the existing connexions.
        if (answer == IDCANCEL)
            return outcome;
        if (answer == IDYES)
            network.m_circuit.m_cxList.RemoveAll();
    }
    outcome.descriptionsChanged = ApplyConnexionText(network, read.rows);
    // Set whatever ApplyConnexionText returns: at least one row has reached it, and its result
    // tells of the descriptions alone.
    outcome.changed = true;
    MarkModified(network);
    return outcome;
}

PasteOutcome PasteConnexions(CNetworkData& network, QWidget* parent)
{
    QString text;
    // The string serves two ends: on success it holds the clipboard's text, on failure the message
    // to show.
    if (!PasteTextFromClipboard(text)) {
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return {};
    }
    return PasteConnexionText(network, text, parent);
}

// ---- Descriptions ----

int CopyDescriptions(QWidget* owner, const CNetworkData& network)
{
    return CopyTextToClipboard(owner, GetDescriptionsText(network));
}

PasteOutcome PasteDescriptionsText(CNetworkData& network, const QString& text)
{
    const NetworkDescriptionPaste paste = PasteDescriptionText(network, text);
    // There is no return after this box: an error and a change can come together, and the document
    // must then still be marked.
    if (!paste.error.isEmpty())
        AfxMessageBox(paste.error, MB_OK | MB_ICONSTOP);
    PasteOutcome outcome;
    outcome.changed = outcome.descriptionsChanged = paste.changed;
    if (paste.changed)
        MarkModified(network);
    return outcome;
}

PasteOutcome PasteDescriptions(CNetworkData& network)
{
    QString text;
    if (!PasteTextFromClipboard(text)) {
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return {};
    }
    return PasteDescriptionsText(network, text);
}

// ---- Single neurons ----

std::unique_ptr<CNetworkNeuron> PasteNeuron(QWidget* owner)
{
    // Taken before the read, because reading a neuron may alter the environment in force. A failed
    // read puts it back; a successful one hands the snapshot to CheckPasteEnvironment.
    const NeuronEnvironment saved = NeuronEnvironment::Current();
    auto neuron = std::make_unique<CNetworkNeuron>();
    if (!PasteNeuronFromClipboard(owner, *neuron)) {
        saved.Restore();
        return nullptr;
    }
    CheckPasteEnvironment(saved);
    return neuron;
}

int PasteNeuronAt(QWidget* owner, CNetworkData& network, CPoint click, CPoint scroll)
{
    std::unique_ptr<CNetworkNeuron> neuron = PasteNeuron(owner);
    if (!neuron)
        return -1;
    // Client point plus scroll gives layout coordinates: a click at x 100 in a view scrolled by
    // 250 aims the centre at x 350, before any snapping.
    CPoint at(click.x + scroll.x, click.y + scroll.y);
    if (network.m_layout.m_bSnapToGrid)
        at = network.m_editing.SnapToGrid(at.x, at.y);
    // Taken before the move, which leaves the local pointer null; the neuron is still needed below
    // for its placing.
    CNetworkNeuron* added = neuron.get();
    network.m_circuit.m_neurons.Add(std::move(neuron));
    // Its drawn size, which places its centre, is the network's once it belongs to it.
    network.m_editing.FillLayoutDisplay();
    added->MoveCentreTo(at.x, at.y);
    MarkModified(network);
    return network.m_circuit.NeuronCount() - 1;
}

bool PasteNeuronOnto(QWidget* owner, CNetworkData& network, int n, bool& rectChanged)
{
    // Cleared first, so that it reads false after each early return.
    rectChanged = false;
    // Tested before the clipboard is read, so a bad index leaves the environment alone and shows
    // no paste message.
    if (n < 0 || n >= network.m_circuit.NeuronCount())
        return false;
    const std::unique_ptr<CNetworkNeuron> pasted = PasteNeuron(owner);
    if (!pasted)
        return false;
    CNetworkNeuron& target = *network.m_circuit.Neuron(n);
    const CRect before = target.GetRect();
    // The target is filled in place, not replaced, so its index and the pointers that markers hold
    // to it stay good.
    target.CopyFrom(CNetworkNeuron(*pasted));
    // The whole rectangle is compared, so a shifted corner counts as well as a new size.
    rectChanged = target.GetRect() != before;
    MarkModified(network);
    return true;
}

// ---- The circuit on the clipboard ----

bool HoldsWholeCompartmentNeurons(const CNetworkData& network, const std::vector<int>& selection)
{
    // A link with one end selected and the other not betrays a split neuron. Testing single links
    // is enough for longer chains: with links 1-2 and 2-3 and the selection 1, 2, the link 2-3
    // fails. An empty selection passes.
    const std::set<int> selected(selection.begin(), selection.end());
    for (const auto& [a, b] : network.m_circuit.m_compartLinks.m_links)
        if (selected.contains(a) != selected.contains(b))
            return false;
    return true;
}

int CopyCircuit(QWidget* owner, CNetworkData& network, const std::vector<int>& selection, CPoint corner)
{
    if (!HoldsWholeCompartmentNeurons(network, selection)) {
        AfxMessageBox(QStringLiteral("A circuit to be copied cannot contain just part of a compartmental neuron, it "
                                     "must contain all or none of it."),
                      MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    CArchive ar;
    // The corner goes first, as two 32-bit integers. PasteCircuitBytes reads them in this order
    // ahead of the circuit, so the two functions must change together.
    ar << std::int32_t(corner.x) << std::int32_t(corner.y);
    network.m_editing.SerializeSelectedCircuit(ar, selection, -1);
    QByteArray bytes = ar.Buffer();
    return CopyMemFileToClipboard(owner, bytes, ClipboardMimeType(CF_CIRCUIT));
}

int CopySelectedCircuit(QWidget* owner, CNetworkData& network)
{
    return CopyCircuit(owner, network, network.m_circuit.GetSelectedNeurons(),
                       network.m_circuit.GetSelectionRect().TopLeft());
}

PasteOutcome PasteCircuitBytes(CNetworkData& network, const QByteArray& payload, CPoint click, CPoint scroll)
{
    const NeuronEnvironment saved = NeuronEnvironment::Current();
    const int first = network.m_circuit.NeuronCount();
    try {
        // Its scope is the try block, so it has ended by the time RefusePaste or FinishPaste runs.
        const CArchiveVersionGuard guard;
        CArchive ar(payload);
        const std::int32_t x = ar.ReadInt();
        const std::int32_t y = ar.ReadInt();
        // The offset is worked out wide: corners from the clipboard may lie anywhere.
        const long long dx = static_cast<long long>(click.x) - x + scroll.x;
        const long long dy = static_cast<long long>(click.y) - y + scroll.y;
        // A click at 300, a scroll of 100 and a stored corner at 250 give an offset of 150, so a
        // neuron copied at 260 lands at 410. The limits are tested before the offset is narrowed
        // to int and before anything is appended, so a far-off corner leaves the network
        // unchanged.
        if (std::llabs(dx) > CAddIn::kMaxStoredX || std::llabs(dy) > CAddIn::kMaxStoredY)
            throw CArchiveException::BadValue("corner of a copied circuit", double(x),
                                              QStringLiteral("lies beyond any layout"));
        network.m_editing.SerializeSelectedCircuit(ar, {}, -1); // appends all or nothing
        // Starts at the old neuron count, so the neurons already there are not moved.
        for (int i = first; i < network.m_circuit.NeuronCount(); ++i)
            network.m_circuit.Neuron(i)->Offset(int(dx), int(dy));
    } catch (const CArchiveException& e) {
        return RefusePaste(saved, e);
    }
    return FinishPaste(network, saved, first);
}

PasteOutcome PasteCircuitAt(QWidget* owner, CNetworkData& network, CPoint click, CPoint scroll)
{
    QByteArray payload;
    return ReadBlock(owner, payload, CF_CIRCUIT) ? PasteCircuitBytes(network, payload, click, scroll) : PasteOutcome();
}

// ---- Groups ----

int CopyGroup(QWidget* owner, CNetworkData& network, int group)
{
    // A group index out of range leaves the clipboard as it was.
    if (group < 0 || group >= network.m_circuit.m_groups.GetSize())
        return 0;
    CArchive ar;
    network.m_editing.SerializeGroupContents(ar, *network.m_circuit.Group(group), group);
    QByteArray bytes = ar.Buffer();
    return CopyMemFileToClipboard(owner, bytes, ClipboardMimeType(CF_GROUP));
}

PasteOutcome PasteGroupBytes(CNetworkData& network, const QByteArray& payload, CPoint click, CPoint scroll)
{
    const NeuronEnvironment saved = NeuronEnvironment::Current();
    const int first = network.m_circuit.NeuronCount();
    // Built outside the circuit and added once its contents have been read, so a failed read
    // leaves no empty group in the list.
    auto group = std::make_unique<CNetworkGroup>();
    try {
        const CArchiveVersionGuard guard;
        CArchive ar(payload);
        // The group count is the index the new group is going to have: with 2 groups present it is
        // read as group 2. No group may be added or removed between this call and AddGroup.
        network.m_editing.SerializeGroupContents(ar, *group, network.m_circuit.m_groups.GetSize()); // all or nothing
    } catch (const CArchiveException& e) {
        return RefusePaste(saved, e);
    }
    // A position read is held within the layout, so the offset stays within range.
    const int dx = click.x - group->x + scroll.x;
    const int dy = click.y - group->y + scroll.y;
    // The offset had to be worked out above, since the move leaves the local pointer null.
    network.m_circuit.AddGroup(std::move(group))->Offset(dx, dy);
    return FinishPaste(network, saved, first);
}

PasteOutcome PasteGroupAt(QWidget* owner, CNetworkData& network, CPoint click, CPoint scroll)
{
    QByteArray payload;
    return ReadBlock(owner, payload, CF_GROUP) ? PasteGroupBytes(network, payload, click, scroll) : PasteOutcome();
}

// ---- Synapse-type tables ----

int CopySynapseTypes(QWidget* owner, const CNetworkData& network, int kind)
{
    return CopyTextToClipboard(owner, network.m_types.CopySynapseTypesAsText(kind));
}

int PasteSynapseTypes(CNetworkData& network)
{
    QString text;
    // This paste shows its own fixed message, not the reason left in the string.
    if (!PasteTextFromClipboard(text)) {
        AfxMessageBox(QStringLiteral("Unable to read clipboard data."), MB_OK | MB_ICONSTOP);
        return -1;
    }
    // The text decides which table is filled. Kind 0 is a valid table, so success is tested as
    // zero or more.
    const int kind = network.m_types.PasteSynapseTypesFromText(text);
    if (kind >= 0)
        MarkModified(network);
    return kind;
}

// ---- Reports ----

void ShowRandomizedParameters(QWidget* parent, const CNetworkData& network)
{
    // The dialog is modal, and its text is a snapshot taken before it opens.
    COutput output(parent);
    output.m_strText = network.m_circuit.CopyNeuronPropertiesAsText();
    output.m_strCaption = QStringLiteral("Randomized Neuron parameters");
    output.m_nTabStop = 64;
    output.DoModal();
}

int ExportReportToFile(const QString& section, const QString& documentTitle, const QString& dialogTitle,
                       const QString& fileName)
{
    QString text = netreport::Header(documentTitle) + section;
    // Line ends are first reduced to "\n" and then widened. Widening alone would turn an existing
    // "\r\n" into "\r\r\n"; this way "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return SaveTextToFile(text, fileName, dialogTitle);
}

int ExportReportToClipboard(QWidget* owner, const QString& section, const QString& documentTitle)
{
    // The line ends go to the clipboard helper as the header and the section have them, without
    // the conversion made for files.
    return CopyTextToClipboard(owner, netreport::Header(documentTitle) + section);
}

} // namespace netfiles
