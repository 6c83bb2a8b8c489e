// The Network model's data.
#pragma once

#include "app/base/AxonettaData.h"

class CNetworkData : public CAxonettaData {
    DECLARE_SERIAL(CNetworkData)
public:
    CNetworkData() = default;
    void Serialize(CArchive& ar) override;
};
