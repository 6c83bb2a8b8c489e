// The Goldman model's data.
#pragma once

#include "app/base/AxonettaData.h"

class CGoldmanData : public CAxonettaData {
    DECLARE_SERIAL(CGoldmanData)
public:
    CGoldmanData() = default;
    void Serialize(CArchive& ar) override;

    // Appends the current potentials to the histories.
    void IdleStep() { ++m_nIdleSteps; }
    long m_nIdleSteps = 0;
};
