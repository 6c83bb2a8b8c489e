// A greyed control takes no click, not even one the window system delivers only after the
// control was enabled: a click made while the program was busy waits in the event queue
// and would otherwise act on a control the user saw greyed.
#pragma once

class QWidget;

// From now on the control drops a mouse press (and its release) made before the control
// was last enabled, as the event's time stamp says. Events without a time of the
// monotonic clock (posted by the program itself, or from a platform that stamps them
// otherwise) pass as before.
void IgnoreClicksMadeWhileGreyed(QWidget* control);
