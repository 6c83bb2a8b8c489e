// The Wilson-Cowan model's data.
#pragma once

#include "modelbase/AxonettaData.h"

class CWilCowData : public CAxonettaData {
    DECLARE_SERIAL(CWilCowData)
public:
    CWilCowData() = default;
    void Serialize(CArchive& ar) override;
    // Only the common block until the model's own data is written.
    bool ReadsModelData() const override { return false; }
};
