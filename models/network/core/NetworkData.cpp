#include "models/network/core/NetworkData.h"

IMPLEMENT_SERIAL(CNetworkData, CAxonettaData, 1)

void CNetworkData::Serialize(CArchive& ar)
{
    CAxonettaData::Serialize(ar);
}
