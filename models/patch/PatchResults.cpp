#include "models/patch/PatchResults.h"

IMPLEMENT_VIEW(CPatchResults)
