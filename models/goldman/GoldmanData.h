// The Goldman model's data.
#pragma once

#include "app/base/AxonettaData.h"

class CGoldmanData : public CAxonettaData {
    DECLARE_SERIAL(CGoldmanData)
public:
    CGoldmanData() = default;
    void Serialize(CArchive& ar) override;
    // Only the common block until the model's own data is written.
    bool ReadsModelData() const override { return false; }

    // Appends the current potentials to the histories.
    void IdleStep() { ++m_nIdleSteps; }
    long m_nIdleSteps = 0;
};
