#include "models/network/dialogs/NetworkEditorHost.h"

#include "modelbase/DocumentBase.h"
#include "models/network/core/NetworkData.h"
#include "models/network/core/NeuronEnvironment.h"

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
    Network().Edited({NetworkEdit::kNeurons});
    RunIfAutoRun(Network());
}

std::unique_ptr<CNetworkNeuron> CNetworkEditorHost::LoadNeuronFile()
{
    return AskAndLoadNetworkNeuron();
}

void CNetworkEditorHost::DrugsEdited(bool)
{
    Network().Edited({NetworkEdit::kDrugs});
    RunIfAutoRun(Network());
}

CNetworkDrugTimeStrength* CNetworkEditorHost::TimedDrugWindow()
{
    return nullptr;
}
