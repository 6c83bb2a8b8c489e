/*
 * Keeps each pane name once, in a list built on first use, so static initialisers can register
 * early.
 */
#include "views/ViewPanes.h"

#include <QStringList>

namespace {
QStringList& Names()
{
    static QStringList names;
    return names;
}
} // namespace

bool RegisterViewPaneName(const QString& name)
{
    if (!Names().contains(name))
        Names().append(name);
    return true;
}

const QStringList& ViewPaneNames()
{
    return Names();
}
