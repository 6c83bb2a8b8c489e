// The Network model's data.
#pragma once

#include "modelbase/AxonettaData.h"

class CNetworkData : public CAxonettaData {
    DECLARE_SERIAL(CNetworkData)
public:
    CNetworkData() = default;
    void Serialize(CArchive& ar) override;
    // Only the common block until the model's own data is written.
    bool ReadsModelData() const override { return false; }
};
