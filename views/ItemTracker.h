// A modal pick of a view's items, for callers that need the result before they go on:
// the next left press takes the first item (from index 0) under it. One capture loop
// runs it (controls/CaptureLoop.h): it returns at once with an empty result while
// another window holds the mouse. Points and clip rectangles are client coordinates of a
// view scrolled to `scroll`. The circuit diagrams pick without a modal loop, through
// their editor's armed picks (views/DiagramEditor.h).
#pragma once

#include "modelbase/AddIn.h"
#include "platform/Types.h"

class QWidget;

struct ItemTrackResult {
    bool done = false; // the left button ended it: not Escape, the right button or a lost capture
    CPoint press;      // where the left button went down
    int from = -1;     // the item pressed on; -1 for empty space
    bool ctrl = false; // Ctrl was held at the press on an item
};

// Runs one pick. Over an item the cursor shows that it can be taken.
ItemTrackResult TrackItems(QWidget* view, const CAddInList& list, const CRect& clip, CPoint scroll);
