// The names of the dockable panes that a model's views make. A window layout stored at exit
// may name them although none exists yet when it is read at the next start.
#pragma once

#include <QtCore/qcontainerfwd.h>

class QString;

// Adds a pane's name. Returns true, so that a model's library can register from a static
// initialiser.
bool RegisterViewPaneName(const QString& name);
const QStringList& ViewPaneNames();
