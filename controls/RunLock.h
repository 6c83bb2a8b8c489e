// While a run goes on or is paused, a modeless editing window shows what it edits but
// takes no edit: every control greys except the ways out (Cancel, a button marked as one)
// and the window's own scroll bars, so that Cancel, Escape and the close box still close
// it. Windows opened from a locked window are locked the same way. Unlocking gives back
// exactly the controls the lock greyed; those the window had disabled itself stay so.
#pragma once

class QWidget;

void LockForRun(QWidget& window, bool locked);
bool IsLockedForRun(const QWidget& window);
// A control other than Cancel that closes its window.
void MarkAsWayOut(QWidget& control);
