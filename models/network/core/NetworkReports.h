// The network's parameters as readable tab-separated text, section by section or as the
// whole circuit, for the text exports (to a file or the clipboard). Not read back.
#pragma once

#include <QString>

class CNetworkData;

namespace netreport {

// The separator line of six cells.
inline constexpr const char* kSeparator = "-----\t-----\t-----\t-----\t-----\t-----\t\n";

// "Axonetta Network model - <title>", then the separator: in front of every export.
QString Header(const QString& documentTitle);

// The sections. Those that show derived values prepare the run first (PrepareRun without
// opening files), as the whole circuit does.
QString GetNeuronsText(CNetworkData& network);
QString GetNeuronText(CNetworkData& network, int neuron);
QString GetCompartmentLinkMapText(const CNetworkData& network);
QString GetSpikingTypesText(const CNetworkData& network);
QString GetNonSpikingTypesText(const CNetworkData& network);
QString GetElectricalTypesText(const CNetworkData& network);
QString GetNeuromodTypesText(const CNetworkData& network);
QString GetDrugsText(const CNetworkData& network);
QString GetWholeCircuitText(CNetworkData& network);

// Whether the neuromodulator section has anything to tell: a neuromodulator marker, or a
// drug slot that modulates.
bool HasNeuromodulators(const CNetworkData& network);

} // namespace netreport
