#include "models/advhh/AdvHHData.h"

IMPLEMENT_SERIAL(CAdvHHData, CAxonettaData, 1)

void CAdvHHData::Serialize(CArchive& ar)
{
    CAxonettaData::Serialize(ar);
}
