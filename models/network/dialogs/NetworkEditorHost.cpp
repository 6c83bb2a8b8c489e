#include "models/network/dialogs/NetworkEditorHost.h"

#include "controls/FileHelpers.h"
#include "membrane/BaseNeuron.h"
#include "modelbase/DocumentBase.h"
#include "models/network/core/NetworkData.h"

CNetworkEditorHost::~CNetworkEditorHost() = default;

SynapseTypeTables& CNetworkEditorHost::SynapseTypes()
{
    return Network();
}

void CNetworkEditorHost::TypesEdited(int, int) {}

namespace {
void RunIfAutoRun(CNetworkData& network)
{
    if (network.m_pDoc)
        network.m_pDoc->Run().RunIfAutoRun();
}
} // namespace

void CNetworkEditorHost::NeuronsEdited()
{
    Network().NeuronsEdited();
    RunIfAutoRun(Network());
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

void CNetworkEditorHost::DrugsEdited(bool)
{
    Network().DrugsEdited();
    RunIfAutoRun(Network());
}

CNetworkDrugTimeStrength* CNetworkEditorHost::TimedDrugWindow()
{
    return nullptr;
}
