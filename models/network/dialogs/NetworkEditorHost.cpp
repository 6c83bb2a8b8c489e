#include "models/network/dialogs/NetworkEditorHost.h"

#include "models/network/core/NetworkData.h"

CNetworkEditorHost::~CNetworkEditorHost() = default;

SynapseTypeTables& CNetworkEditorHost::SynapseTypes()
{
    return Network();
}

void CNetworkEditorHost::TypesEdited(int, int) {}
