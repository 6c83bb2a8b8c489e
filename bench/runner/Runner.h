// The headless runner: loads a parameter file as File Open does, with the application on
// the offscreen platform, runs the model's sweep whole N times through the model's own
// run, with no widget, and reports the best time per step; optionally writes the last
// run's values.
//
//   axonetta_run FILE [--dump OUT.tsv] [--repeat N] [--seed S]
//
// --seed S seeds the shared random engine with S just before every run.
//
// Exit status: 0 done, 1 bad arguments or output file, 2 the file was refused or failed
// to load (its message on standard error; nothing is run), 3 no runner for the model or
// the run was refused.
#pragma once

#include <QStringList>

// Needs a QApplication. arguments are those after the program's name.
int RunAxonettaFile(const QStringList& arguments);
