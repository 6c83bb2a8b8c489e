#include "models/wilcow/WilCowResults.h"

IMPLEMENT_VIEW(CWilCowResults)
