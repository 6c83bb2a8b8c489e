#include "models/goldman/GoldmanResults.h"

IMPLEMENT_VIEW(CGoldmanResults)
