#include "models/network/dialogs/NetworkEditorHost.h"

#include "controls/FileHelpers.h"
#include "membrane/BaseNeuron.h"
#include "models/network/core/NetworkData.h"

CNetworkEditorHost::~CNetworkEditorHost() = default;

SynapseTypeTables& CNetworkEditorHost::SynapseTypes()
{
    return Network();
}

void CNetworkEditorHost::TypesEdited(int, int) {}

void CNetworkEditorHost::NeuronsEdited()
{
    Network().NeuronsEdited();
}

std::unique_ptr<CNetworkNeuron> CNetworkEditorHost::LoadNeuronFile()
{
    const QString path =
        AskOpenFileName(QStringLiteral("Load Neuron"), QStringLiteral("neuron (.kvtm-nrn)|*.kvtm-nrn||"));
    if (path.isEmpty())
        return nullptr;
    auto neuron = std::make_unique<CNetworkNeuron>();
    if (!LoadNeuronFromFile(path, *neuron))
        return nullptr;
    return neuron;
}
