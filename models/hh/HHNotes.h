// The notes a student finds beside a fresh Hodgkin-Huxley model: what it shows and what
// to try first. Rich text, as the notes pane and the parameter file hold it.
#pragma once

extern const char kHHNotesRtf[];
