#include "models/advhh/AdvHHResults.h"

IMPLEMENT_VIEW(CAdvHHResults)
