#include "app/ModelFactory.h"

#include "models/advhh/AdvHHData.h"
#include "models/advhh/AdvHHResults.h"
#include "models/advhh/AdvHHSetup.h"
#include "models/cable/CableData.h"
#include "models/cable/CableResults.h"
#include "models/cable/CableSetup.h"
#include "models/goldman/GoldmanData.h"
#include "models/goldman/GoldmanResults.h"
#include "models/goldman/GoldmanSetup.h"
#include "models/hh/HHData.h"
#include "models/hh/HHResults.h"
#include "models/hh/HHSetup.h"
#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkSetup.h"
#include "models/network/results/NetworkResults.h"
#include "models/patch/PatchData.h"
#include "models/patch/PatchResults.h"
#include "models/patch/PatchSetup.h"
#include "models/wilcow/WilCowData.h"
#include "models/wilcow/WilCowResults.h"
#include "models/wilcow/WilCowSetup.h"

#include <stdexcept>

std::unique_ptr<CAxonettaData> CreateModelDataObject(int model)
{
    switch (model) {
    case 0: return std::make_unique<CHHData>();
    case 1: return std::make_unique<CPatchData>();
    case 2: return std::make_unique<CCableData>();
    case 3: return std::make_unique<CNetworkData>();
    case 4: return std::make_unique<CGoldmanData>();
    case 5: return std::make_unique<CAdvHHData>();
    case 6: return std::make_unique<CWilCowData>();
    default: throw std::invalid_argument("model index");
    }
}

CBaseSetup* CreateSetupView(int model)
{
    switch (model) {
    case 0: return new CHHSetup;
    case 1: return new CPatchSetup;
    case 2: return new CCableSetup;
    case 3: return new CNetworkSetup;
    case 4: return new CGoldmanSetup;
    case 5: return new CAdvHHSetup;
    case 6: return new CWilCowSetup;
    default: return nullptr;
    }
}

CBaseResults* CreateResultsView(int model)
{
    switch (model) {
    case 0: return new CHHResults;
    case 1: return new CPatchResults;
    case 2: return new CCableResults;
    case 3: return new CNetworkResults;
    case 4: return new CGoldmanResults;
    case 5: return new CAdvHHResults;
    case 6: return new CWilCowResults;
    default: return nullptr;
    }
}
