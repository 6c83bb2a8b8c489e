// The Membrane patch model's data.
#pragma once

#include "modelbase/AxonettaData.h"

class CPatchData : public CAxonettaData {
    DECLARE_SERIAL(CPatchData)
public:
    CPatchData() = default;
    void Serialize(CArchive& ar) override;
    // Only the common block until the model's own data is written.
    bool ReadsModelData() const override { return false; }
};
