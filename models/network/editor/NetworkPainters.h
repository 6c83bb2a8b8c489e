// How the network's elements look. The data holds where each element lies and what it
// is; these paint it onto a drawing context for the setup view, the group view and the
// results view.
#pragma once

#include "platform/Types.h"

class CDC;
class CMonitorTrace;
class CNetworkConnexion;
class CNetworkData;
class CNetworkGroup;
class CNetworkNeuromodUI;
class CNetworkNeuron;
class CNetworkStimUI;
struct NetworkLayoutDisplay;

// The neuron in its colour (hatched when zapped), with its number (index + 1) and
// description as the layout shows them; the description's measure goes to the neuron,
// whose hit rectangle holds it.
void PaintNeuron(CDC& dc, CNetworkNeuron& neuron, int index);
// A neuron that spiked since the last refresh of a run's activity flashes: filled yellow.
void FlashNeuron(CDC& dc, const CNetworkNeuron& neuron);
// A connexion's symbol at its anchor on the setup view or on the group view; lit: a spike
// has just arrived.
void PaintConnexionSymbol(CDC& dc, const CNetworkConnexion& cx, const CNetworkData& network, bool groupView,
                          bool lit = false);
// The fill of a connexion's symbol: its type's colour, or, while the layout shows the
// Hebbian memory, a shade of its display value within the memory display's range.
COLORREF ConnexionSymbolFill(const CNetworkConnexion& cx, const CNetworkData& network);
// The rounded box in the group's colour, with the selection pen when selected and its
// name when the layout shows descriptions.
void PaintGroup(CDC& dc, const CNetworkGroup& group, const NetworkLayoutDisplay& show);
// The line from the element, the numbered box (the number in bold when its stimulus is
// the one selected).
void PaintStimMarker(CDC& dc, const CNetworkStimUI& marker);
// The line from the element and the lettered disc in the modulator type's colour.
void PaintNeuromodMarker(CDC& dc, const CNetworkNeuromodUI& marker, COLORREF colour);

// The monitored flag's bars over steps firstStep to lastStep, step s at column
// (s - firstStep) * pixelsPerStep: the selected sweep (every sweep with -1) in the trace's
// colour, the others grey. Nothing unless the trace is visible.
void PaintMonitorTrace(CDC& dc, CMonitorTrace& trace, int firstStep, int lastStep, int selectedSweep, int plotHeight,
                       double pixelsPerStep);
// The live bar, after the step that recorded the flag: it grows to column x while the flag is
// on. Nothing while no sweep is recorded.
void DrawMonitorPoint(CMonitorTrace& trace, CDC& dc, int x);
