#include "models/network/results/NetworkResults.h"

IMPLEMENT_VIEW(CNetworkResults)
