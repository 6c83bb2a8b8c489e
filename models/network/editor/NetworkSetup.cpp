#include "models/network/editor/NetworkSetup.h"

#include "models/network/core/NetworkData.h"

namespace {
const char kNotes[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 {\\b\\fs24 Network model}\\par "
    "A circuit of neurons joined by chemical, electrical and neuromodulatory synapses.\\par "
    "Set the parameters in the main window, then press Start. Your own notes can be written here and are "
    "saved with the parameters.\\par}";
} // namespace

CNetworkSetup::CNetworkSetup(QWidget* parent) : CPlaceholderSetup(QStringLiteral("Network model"), kNotes, parent) {}

void CNetworkSetup::OnInitialUpdate()
{
    CPlaceholderSetup::OnInitialUpdate();
    // A new network starts as the default circuit; one read from a file keeps its own.
    if (auto* network = dynamic_cast<CNetworkData*>(GetData()); network && network->NeuronCount() == 0)
        network->CreateDefaultNetwork();
}

IMPLEMENT_VIEW(CNetworkSetup)
