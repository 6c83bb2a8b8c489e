// The histogram of the dwell-time analysis with fitted curves drawn over its bars, in
// the display mode of the bars. The owner computes the curves (one point per x value)
// and adds them; they stay until it removes them (m_curves.clear()), a rebin keeps them.
#pragma once

#include "graphs/Hist.h"

#include <cstdint>
#include <vector>

// The histogram's clicks and moves go to the graph base as they are.
class CHistWithCursors : public CHist {
    Q_OBJECT
public:
    using CHist::CHist;
};

class CHistCursorsCurves : public CHistWithCursors {
    Q_OBJECT
public:
    struct cHistCurve {
        std::vector<float> y; // at least as many as x; extra values are not drawn
        std::vector<float> x;
        COLORREF colour = RGB(255, 0, 0);
        int penStyle = 0; // PS_SOLID
        int penWidth = 1;
        bool visible = true;
    };

    using CHistWithCursors::CHistWithCursors;

    // Appends a curve holding copies of the arrays, red, solid, one pixel wide.
    void AddCurve(const float* x, int xCount, const float* y, int yCount);
    void Draw(QPainter& p) override;

    std::vector<cHistCurve> m_curves;

private:
    void DrawCurve(QPainter& p, const cHistCurve& curve);
};
