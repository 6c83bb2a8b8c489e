#include "models/hh/HHData.h"

IMPLEMENT_SERIAL(CHHData, CAxonettaData, 1)

void CHHData::Serialize(CArchive& ar)
{
    CAxonettaData::Serialize(ar);
}
