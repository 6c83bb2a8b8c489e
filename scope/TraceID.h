// A label in a trace's colour naming the trace, placed by the scope view beside its
// axes. It points at the trace's name and colour, which the trace owns: the view makes
// its labels again whenever it makes the traces again. In files only the position is
// kept (the add-in part).
#pragma once

#include "scope/ScopeDisplay.h"
#include "views/ViewItem.h"

class CTraceID : public CViewItem, public CScopeDisplayUser {
    DECLARE_SERIAL(CTraceID)
public:
    CTraceID() = default;
    // Measures the label with the label font of the display (may be null). The pointers
    // are not owned.
    CTraceID(const QString* name, const COLORREF* colour, const CScopeDisplay* display = nullptr);

    void Draw(CDC& dc, int index) override;
    CRect GetRect() const override { return CRect(x, y, x + width, y + height); }

    QString Text() const;

    const QString* traceName = nullptr; // the trace's name
    QString prefix;
    const COLORREF* traceColour = nullptr; // the trace's colour
    int width = 0;
    int height = 0;

private:
    void Measure(CDC& dc);
};
