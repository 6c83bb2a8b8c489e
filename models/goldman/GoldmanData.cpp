#include "models/goldman/GoldmanData.h"

IMPLEMENT_SERIAL(CGoldmanData, CAxonettaData, 1)

void CGoldmanData::Serialize(CArchive& ar)
{
    CAxonettaData::Serialize(ar);
}
