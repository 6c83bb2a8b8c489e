#include "models/network/dialogs/NetworkEditorHost.h"

#include "modelbase/AppState.h"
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

bool CNetworkEditorHost::TellNetwork(const NetworkEdit& edit)
{
    // Connexions changed with no run going on or paused: the next Start prepares them as
    // they are, and nothing is made for a run now (a million connexions' run values take
    // seconds).
    const bool connexions = edit.what == NetworkEdit::kConnexions || edit.what == NetworkEdit::kConnexionSettings;
    if (!connexions || RunState == RUN_RUNNING || RunState == RUN_PAUSED)
        Network().m_runControl.Edited(edit);
    switch (edit.what) {
    case NetworkEdit::kType:
    case NetworkEdit::kNeurons:
    case NetworkEdit::kConnexions:
    case NetworkEdit::kConnexionSettings:
    case NetworkEdit::kDrugs:
        return true;
    default:
        return false;
    }
}

void CNetworkEditorHost::Edited(const NetworkEdit& edit)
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
