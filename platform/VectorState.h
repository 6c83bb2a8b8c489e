// Long numeric loops of compiled SSE code run up to twice as slow while the upper halves
// of the processor's wide vector registers hold values: the event loop and the libraries
// under it (system calls, wide copies) may leave them so. Clearing them before such a
// loop costs a few cycles.
#pragma once

// Clears the upper halves of the wide vector registers where the processor has them; no
// effect elsewhere.
void ClearUpperVectorState();
