// The Hodgkin-Huxley model's data.
#pragma once

#include "app/base/AxonettaData.h"

class CHHData : public CAxonettaData {
    DECLARE_SERIAL(CHHData)
public:
    CHHData() = default;
    void Serialize(CArchive& ar) override;
};
