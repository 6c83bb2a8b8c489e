// The Network model's data: for now its four synapse-type tables; the neurons, connexions
// and run come with the network's own archive.
#pragma once

#include "modelbase/AxonettaData.h"
#include "models/network/core/SynapseTables.h"

class CNetworkData : public CAxonettaData, public SynapseTypeTables {
    DECLARE_SERIAL(CNetworkData)
public:
    CNetworkData() = default;
    void Serialize(CArchive& ar) override;
    // Only the common block until the model's own data is written.
    bool ReadsModelData() const override { return false; }
};
