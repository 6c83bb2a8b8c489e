// The Hodgkin-Huxley model's data.
#pragma once

#include "app/base/AxonettaData.h"

class CHHData : public CAxonettaData {
    DECLARE_SERIAL(CHHData)
public:
    CHHData() = default;
    void Serialize(CArchive& ar) override;
    // Only the common block until the model's own data is written.
    bool ReadsModelData() const override { return false; }
};
