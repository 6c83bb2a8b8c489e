#include "models/patch/PatchData.h"

IMPLEMENT_SERIAL(CPatchData, CAxonettaData, 1)

void CPatchData::Serialize(CArchive& ar)
{
    CAxonettaData::Serialize(ar);
}
