// The resize tracker that "Set Group Size" shows on group g of the circuit: its drawing
// (in layout coordinates), the cursor over it, and a press while it is shown. Client points
// go with the view's scroll position.
#pragma once

#include "platform/Types.h"

#include <Qt>
#include <memory>
#include <optional>

class CAddInDrag;
class CDC;
class CNetworkData;
class INetworkSetupView;

void DrawGroupTracker(CDC& dc, const CNetworkData& data, int g);
// The cursor over the tracker; none when g is not a group.
std::optional<Qt::CursorShape> GroupTrackerCursor(const CNetworkData& data, int g, CPoint client, CPoint scroll);
// The drag of a handle or of the box, which ends the tracker and sizes or moves the group;
// null when the press only ended it.
std::unique_ptr<CAddInDrag> GroupTrackerPress(INetworkSetupView& view, int g, CPoint client, CPoint scroll);
