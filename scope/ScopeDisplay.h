// The display state of one scope view: where its frame and scope area lie, the x scales
// of its time window, its live drawing and the font and readouts of its cursors. Each
// scope view keeps its own and hands it to the traces it draws and the cursors and labels
// it shows, so that a trace drawn in any window is drawn at that window's scale.
#pragma once

#include "platform/Types.h"

#include <QString>

class CDC;
class CScopeData;
class QFont;

// What the cursors ask of the view that shows them.
class IScopeView {
public:
    virtual ~IScopeView() = default;
    // The time at pixel x: form 0 "t (ms): ..." for a readout, form 1 tab-separated.
    virtual QString FormatCursorTime(int x, int form) = 0;
    // The value at pixel y with its axis label, in the same two forms.
    virtual QString CopyCursorValues(int y, int form) = 0;
    virtual CScopeData* GetScopeData() = 0;
};

struct CScopeDisplay {
    // The view whose readouts the cursors show; null: lines draw without readouts. Not owned.
    IScopeView* pView = nullptr;
    // The scope frame (plotLeft, plotTop, plotRight, plotBottom) in client coordinates.
    CRect ScopeFrame;
    // The frame with the axes and time labels, which trace labels keep within; empty
    // until the view has laid itself out.
    CRect ScopeAreaRect;
    // The font of cursor readouts and trace labels, one of the application's shared fonts
    // (not owned); null leaves the DC's font.
    const QFont* ScopeLabelFont = nullptr;
    // Live drawing while a run steps: the DC new samples are drawn on (null when no run
    // draws; its origin is the frame's top-left corner) and the x pixel of the newest sample.
    CDC* LiveDrawDC = nullptr;
    int LiveDrawX = 0;
    // The x scales of the time window.
    double PixelsPerSample = 1.0;
    double PixelsPerMs = 1.0;
};

// The scope's cursors and trace labels are laid out in the frame of the view that shows
// them and show its readouts in its font: that view lends them its display.
class CScopeDisplayUser {
public:
    virtual ~CScopeDisplayUser() = default;
    const CScopeDisplay* m_pDisplay = nullptr; // the showing view's; not owned
};
