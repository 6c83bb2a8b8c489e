// The Membrane patch model's data.
#pragma once

#include "app/base/AxonettaData.h"

class CPatchData : public CAxonettaData {
    DECLARE_SERIAL(CPatchData)
public:
    CPatchData() = default;
    void Serialize(CArchive& ar) override;
};
