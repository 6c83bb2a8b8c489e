// The Passive conduction model's data.
#pragma once

#include "app/base/AxonettaData.h"

class CCableData : public CAxonettaData {
    DECLARE_SERIAL(CCableData)
public:
    CCableData() = default;
    void Serialize(CArchive& ar) override;
};
