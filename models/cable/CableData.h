// The Passive conduction model's data.
#pragma once

#include "app/base/AxonettaData.h"

class CCableData : public CAxonettaData {
    DECLARE_SERIAL(CCableData)
public:
    CCableData() = default;
    void Serialize(CArchive& ar) override;
    // Only the common block until the model's own data is written.
    bool ReadsModelData() const override { return false; }
};
