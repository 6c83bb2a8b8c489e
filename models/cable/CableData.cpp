#include "models/cable/CableData.h"

IMPLEMENT_SERIAL(CCableData, CAxonettaData, 1)

void CCableData::Serialize(CArchive& ar)
{
    CAxonettaData::Serialize(ar);
}
