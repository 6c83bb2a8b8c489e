/*
 * Answers the controls' questions through one shared set of hooks.
 */
#include "controls/ControlHooks.h"

#include <QCoreApplication>

ControlHooks& ControlHooks::Get()
{
    static ControlHooks hooks;
    return hooks;
}

bool HasActiveDocument()
{
    // Tested first, so the hook is not called during shutdown.
    if (QCoreApplication::closingDown())
        return false;
    const auto& query = ControlHooks::Get().hasActiveDocument;
    return !query || query();
}

QWidget* ActiveResultsView()
{
    const auto& query = ControlHooks::Get().activeResultsView;
    return query ? query() : nullptr;
}
