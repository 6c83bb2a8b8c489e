#include "models/hh/HHResults.h"

IMPLEMENT_VIEW(CHHResults)
