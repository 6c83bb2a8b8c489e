// The main window's layout in the settings: its geometry, and the state of its panes and
// toolbars. Settings are outside input: Qt restores a state without checking what it
// reads (an out-of-range dock area is an index past its array), and a geometry at any
// size (the window's image follows it), so both are checked before they are used.
#pragma once

class QByteArray;
class QMainWindow;

// Whether state is a main-window state of this version that names only the window's own
// panes and toolbars, in dock areas that exist, with no length beyond what its screens
// can show, and nothing after it.
bool IsRestorableWindowState(const QByteArray& state, int version, const QMainWindow& window);

// Restores the stored layout; false, with the window as it was or its geometry fitted to
// the screen, when none is stored or the stored one is damaged.
bool RestoreWindowLayout(QMainWindow& window, int version);
void SaveWindowLayout(const QMainWindow& window, int version);
// Stores an empty layout: the next start uses the default one.
void ClearWindowLayout();
