// The Advanced HH model's data.
#pragma once

#include "modelbase/AxonettaData.h"

class CAdvHHData : public CAxonettaData {
    DECLARE_SERIAL(CAdvHHData)
public:
    CAdvHHData() = default;
    void Serialize(CArchive& ar) override;
    // Only the common block until the model's own data is written.
    bool ReadsModelData() const override { return false; }
};
