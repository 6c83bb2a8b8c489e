// What the scope view publishes for the traces, axes, datum lines and trace labels it
// shows. One scope view is current at a time; it sets these on its initial update, in
// every layout pass and around a run, and the add-ins and traces read them.
#pragma once

#include "platform/Types.h"

#include <QString>

class CDC;
class CScopeData;
class QFont;

// What scope add-ins ask of the current scope view.
class IScopeView {
public:
    virtual ~IScopeView() = default;
    // The time at pixel x: form 0 "t (ms): ..." for a readout, form 1 tab-separated.
    virtual QString FormatCursorTime(int x, int form) = 0;
    // The value at pixel y with its axis label, in the same two forms.
    virtual QString CopyCursorValues(int y, int form) = 0;
    virtual CScopeData* GetScopeData() = 0;
};

// The current scope view; null until one is initialised (datum lines then draw no
// readouts). Not owned: the view clears it when it goes.
extern IScopeView* CurrentScopeView;

// The scope frame (plotLeft, plotTop, plotRight, plotBottom) in client coordinates.
extern CRect ScopeFrame;
// The scope area of the current view (the frame with the axes and time labels), which
// trace labels keep within; null until a view publishes it. Not owned.
extern const CRect* ScopeAreaRect;

// "Show time" and "Show value": readouts of the vertical and horizontal cursors.
extern int ShowTimeFlag;
extern int ShowValueFlag;

// The font of cursor readouts and trace labels: one of the application's shared fonts,
// handed down by the view (not owned); null leaves the DC's font.
extern const QFont* ScopeLabelFont;

// Live drawing while a run steps: the DC that new samples are drawn on (null when no
// run draws; its origin is the frame's top-left corner), the x pixel of the newest
// sample, and the x scales of the whole drawing.
extern CDC* LiveDrawDC;
extern int LiveDrawX;
extern double PixelsPerSample;
extern double PixelsPerMs;
// The vertical offset of the trace area that axis pixels are given relative to.
extern int AxisPixelOffset;
