// The Wilson-Cowan model's data.
#pragma once

#include "app/base/AxonettaData.h"

class CWilCowData : public CAxonettaData {
    DECLARE_SERIAL(CWilCowData)
public:
    CWilCowData() = default;
    void Serialize(CArchive& ar) override;
};
