#include "models/wilcow/WilCowData.h"

IMPLEMENT_SERIAL(CWilCowData, CAxonettaData, 1)

void CWilCowData::Serialize(CArchive& ar)
{
    CAxonettaData::Serialize(ar);
}
