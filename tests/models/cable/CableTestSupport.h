// Shared set-up of the cable model tests: the program-wide and scope display state back
// at their start, a scripted Ui, and the message of a run refused for its memory.
#pragma once

#include "scope/ScopeTestSupport.h"

#include "models/cable/CableData.h"

#include <QString>

namespace cabletest {

using namespace scopetest;

inline const QString kMemoryText = QStringLiteral(
    "The simulation is likely to require more than 800 MB of memory to store the output with the current "
    "settings.\nThis may exceed the available memory and cause program failure.\n\nSuggest that you End the "
    "simulation early.\n\nTo avoid this warning in future reduce the sweep or maximum scroll duration and/or the "
    "number of traces, or increase the integration step size.");

class CableTest : public ScopeTest {};

} // namespace cabletest
