#include "models/network/dialogs/NetworkEditorHost.h"

#include "modelbase/DocumentBase.h"
#include "models/network/core/NetworkData.h"
#include "models/network/core/NeuronEnvironment.h"

CNetworkEditorHost::~CNetworkEditorHost() = default;

SynapseTypeTables& CNetworkEditorHost::SynapseTypes()
{
    return Network().m_types;
}

namespace {
void RunIfAutoRun(CNetworkData& network)
{
    if (network.m_pDoc)
        network.m_pDoc->Run().RunIfAutoRun();
}
} // namespace

bool CNetworkEditorHost::TellNetwork(const EditorEdit& edit)
{
    switch (edit.what) {
    case EditorEdit::kCircuit:
        return false;
    case EditorEdit::kType:
        Network().m_runControl.Edited(NetworkEdit::Type(edit.kind, edit.letter));
        return true;
    case EditorEdit::kNeurons:
        Network().m_runControl.Edited({NetworkEdit::kNeurons});
        return true;
    case EditorEdit::kDrugs:
        Network().m_runControl.Edited({NetworkEdit::kDrugs});
        return true;
    }
    return false;
}

void CNetworkEditorHost::Edited(const EditorEdit& edit)
{
    if (TellNetwork(edit))
        RunIfAutoRun(Network());
}

std::unique_ptr<CNetworkNeuron> CNetworkEditorHost::LoadNeuronFile()
{
    return AskAndLoadNetworkNeuron();
}

CNetworkDrugTimeStrength* CNetworkEditorHost::TimedDrugWindow()
{
    return nullptr;
}
