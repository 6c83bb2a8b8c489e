// What the entry controls ask of the application shell, which sits above them: the
// shell installs the answers at start-up; without them the controls assume a running
// program with no results view.
#pragma once

#include <functional>

class QWidget;

struct ControlHooks {
    // False while the program closes or switches model: edits then skip their checks.
    std::function<bool()> hasActiveDocument;
    // The active model's results view, which Escape in a double edit goes back to.
    std::function<QWidget*()> activeResultsView;

    static ControlHooks& Get();
};

bool HasActiveDocument();
QWidget* ActiveResultsView();
