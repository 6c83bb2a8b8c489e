// The network editor's text and clipboard commands as plain calls on the network data:
// the connexion list and the neuron descriptions as text, the circuit on the clipboard,
// and the parameter reports to a file or the clipboard. Each shows its own messages
// (through the program's message boxes and keyed notices) and tells the caller what
// changed, so that the view only repaints, rebuilds its tooltips and refreshes the
// windows it has open.
#pragma once

#include "platform/Types.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CNetworkData;
class CNetworkNeuron;
class QWidget;

namespace netfiles {

struct PasteOutcome {
    bool changed = false;             // the network changed (the document is marked)
    bool descriptionsChanged = false; // tooltips and an open neuron window need refreshing
    int firstNewNeuron = -1;          // a pasted circuit: its first neuron's index
};

// Which of the neuron, circuit and group formats the clipboard holds.
void ClipboardFormatsNow(bool& neuron, bool& circuit, bool& group);

// Connexions as text: "Copy" and "Paste" of the connexion commands. A paste checks every
// line first; a bad one shows its notice (key "NetworkCxTxFormatErr") and "You must
// correct syntax errors before pasting.", and nothing changes. With connexions already
// there the user chooses to delete them first, to append, or to cancel.
int CopyConnexions(QWidget* owner, const CNetworkData& network);
PasteOutcome PasteConnexionText(CNetworkData& network, const QString& text, QWidget* parent = nullptr);
PasteOutcome PasteConnexions(CNetworkData& network, QWidget* parent = nullptr);

// Neuron descriptions as text ("Copy descriptions", "Paste descriptions"): lines before a
// bad one stay applied; the bad one is reported with a stop icon.
int CopyDescriptions(QWidget* owner, const CNetworkData& network);
PasteOutcome PasteDescriptionsText(CNetworkData& network, const QString& text);
PasteOutcome PasteDescriptions(CNetworkData& network);

// A neuron from the neuron clipboard format, the receiving environment kept (a neuron
// file is read with AskAndLoadNetworkNeuron).
std::unique_ptr<CNetworkNeuron> PasteNeuron(QWidget* owner);

// The context menu's "Paste neuron" on an empty point: the pasted neuron appended with its
// centre on the click point plus the scroll position (on the grid with "Snap to grid");
// its index, or -1 when nothing was pasted.
int PasteNeuronAt(QWidget* owner, CNetworkData& network, CPoint click, CPoint scroll);
// The same on neuron n: it keeps its place and identity and takes every property of the
// pasted neuron. rectChanged tells whether its drawing changed size.
bool PasteNeuronOnto(QWidget* owner, CNetworkData& network, int n, bool& rectChanged);

// Whether the selection holds every compartment of each compartmental neuron it touches.
bool HoldsWholeCompartmentNeurons(const CNetworkData& network, const std::vector<int>& selection);
// "Copy selected circuit": the selection's top-left corner (layout coordinates) and the
// selected circuit. A selection holding part of a compartmental neuron is refused with a
// message, the clipboard left as it was. 1 when copied.
int CopyCircuit(QWidget* owner, CNetworkData& network, const std::vector<int>& selection, CPoint corner);
// The same for the selected neurons, from the top-left corner of their rectangles.
int CopySelectedCircuit(QWidget* owner, CNetworkData& network);
// Pastes a circuit payload (origin, then the circuit) so that the copied corner lands on
// the click point (client coordinates) plus the scroll position; then every neuron snaps
// to the grid when "Snap to grid" is on. A short or damaged payload changes nothing and is reported.
PasteOutcome PasteCircuitBytes(CNetworkData& network, const QByteArray& payload, CPoint click, CPoint scroll);
PasteOutcome PasteCircuitAt(QWidget* owner, CNetworkData& network, CPoint click, CPoint scroll);

// "Copy group": the group's box and contents under the group format. "Paste group": a
// new group (the default box) with the pasted contents, moved so that its stored
// position lands on the click point plus the scroll position.
int CopyGroup(QWidget* owner, CNetworkData& network, int group);
PasteOutcome PasteGroupBytes(CNetworkData& network, const QByteArray& payload, CPoint click, CPoint scroll);
PasteOutcome PasteGroupAt(QWidget* owner, CNetworkData& network, CPoint click, CPoint scroll);

// One synapse-type table as text (kind 0 spiking, 1 non-spiking, 2 electrical, 3
// neuromodulator), and a table pasted from text: the kind it filled, or -1 (nothing
// changed; a clipboard without text is reported).
int CopySynapseTypes(QWidget* owner, const CNetworkData& network, int kind);
int PasteSynapseTypes(CNetworkData& network);

// "List randomized parameters": the varied values of the neurons in the text window.
void ShowRandomizedParameters(QWidget* parent, const CNetworkData& network);

// A report (one of the netreport sections) with its header, to a text file chosen under
// the save dialog's title (lines end in "\r\n", as text files of the program do), or to
// the clipboard. 1 when written.
int ExportReportToFile(const QString& section, const QString& documentTitle, const QString& dialogTitle,
                       const QString& fileName = {});
int ExportReportToClipboard(QWidget* owner, const QString& section, const QString& documentTitle);

} // namespace netfiles
