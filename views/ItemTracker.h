// Modal picks of a view's items, for callers that need the result before they go on
// (placing a new item, picking one, connecting two). One capture loop serves them all
// (controls/CaptureLoop.h): it returns at once with an empty result while another
// window holds the mouse. Points and clip rectangles are client coordinates of a view
// scrolled to `scroll`; a press takes the first item (from index 0) it hits.
#pragma once

#include "modelbase/AddIn.h"
#include "platform/Types.h"

#include <memory>

class QWidget;

enum class ItemTrackMode {
    Place,   // ends at the next left press, wherever it is
    Pick,    // ends at the next left press: the item under it
    Connect, // a rubber line from the item pressed to the item released on
    Line,    // a rubber line from the item pressed to where the button is released
    // A click on an item, then a rubber line from it to the item clicked next; clicks that
    // miss every item are let pass.
    ConnectClicks,
};

struct ItemTrackResult {
    bool done = false; // the left button ended it: not Escape, the right button or a lost capture
    CPoint press;      // where the left button went down
    int from = -1;     // the item pressed on; -1 for empty space
    int to = -1;       // Connect: the item released on; ConnectClicks: the item clicked second
    CPoint release;    // Connect and Line: where the button went up; ConnectClicks: the second click
    CSize extent;      // Line: from the pressed item's centre to the release
    bool ctrl = false; // Pick: Ctrl was held at the press on an item
};

// Runs one pick. Over an item the cursor shows that it can be taken. Connect and Line end
// at once when the press misses every item.
ItemTrackResult TrackItems(QWidget* view, const CAddInList& list, ItemTrackMode mode, const CRect& clip, CPoint scroll);

// Places a new item where the left button goes down, kept wholly within the clip, and
// repaints it; true when placed (the item joins the list), false (the item is dropped) on
// Escape or the right button.
bool PlaceItem(CAddInList& list, std::unique_ptr<CAddIn> item, QWidget* view, const CRect& clip, CPoint scroll);
