#include "models/cable/CableResults.h"

IMPLEMENT_VIEW(CCableResults)
