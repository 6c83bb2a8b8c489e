/*
 * Defines display state with program-wide lifetime, starting with null view, area, font and DC
 * pointers and scales of 1.
 */
#include "scope/ScopeDisplay.h"

IScopeView* CurrentScopeView = nullptr;
CRect ScopeFrame;
const CRect* ScopeAreaRect = nullptr;
int ShowTimeFlag = 1;
int ShowValueFlag = 1;
const QFont* ScopeLabelFont = nullptr;
CDC* LiveDrawDC = nullptr;
int LiveDrawX = 0;
double PixelsPerSample = 1.0;
double PixelsPerMs = 1.0;
int AxisPixelOffset = 0;
