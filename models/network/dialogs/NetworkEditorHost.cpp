#include "models/network/dialogs/NetworkEditorHost.h"

CNetworkEditorHost::~CNetworkEditorHost() = default;
