/*
 * Draws the pieces of a network layout on a device context: neurons, connexion symbols, groups,
 * stimulus and neuromodulator markers, and the bars of monitor traces. Each painter puts back the
 * pen, brush, font and text settings it changes, and where it selects none of its own it draws
 * with those the caller left selected. Some painting also leaves values behind: PaintNeuron stores
 * the size of the label it drew, and PaintMonitorTrace stores the bar height at which
 * DrawMonitorPoint later extends the bar during a run. A full paint of a trace therefore has to
 * come before its point by point drawing.
 */
#include "models/network/editor/NetworkPainters.h"

#include "controls/Colours.h"
#include "modelbase/AppState.h"
#include "models/network/core/MonitorTrace.h"
#include "models/network/core/NetworkData.h"
#include "platform/Gdi.h"

#include <QFont>
#include <algorithm>
#include <cmath>

namespace {

// Red, green and blue are equal in the hexadecimal greys here, so the byte order of a COLORREF
// makes no difference to them.
constexpr COLORREF kQueryDisc = 0xE0E0E0;
constexpr COLORREF kLitFill = RGB(255, 255, 0);
constexpr COLORREF kMonitorGrey = 0xC4C4C4;

// The neuron's number centred in its drawing r, in a smaller font where the number is
// wider than the room the outline leaves (a circle's curve takes a little of its width).
void DrawNumber(CDC& dc, const CRect& r, const QString& number)
{
    // A drawing 20 by 20 leaves 12 pixels of room. A number 24 wide is then scaled by 0.5, and a
    // 16 pixel font becomes 8. The least size keeps the digits from vanishing, even if they then
    // overrun the outline.
    constexpr int kPenAndCurve = 8;
    constexpr qreal kLeastPixels = 5;
    const int room = std::min(r.Width(), r.Height() * 2) - kPenAndCurve;
    const int wide = dc.GetTextExtent(number).cx;
    // A very small drawing can leave no room or a negative one; taking at least 1 keeps the scale
    // above zero.
    const qreal scale = wide > room ? qreal(std::max(room, 1)) / wide : 1.0;
    QFont font = dc.GetCurrentFont();
    if (scale < 1.0) {
        // Qt gives a pixel size of -1 for a font that was set in points, so such a font is scaled
        // by its point size. The factor 0.75 turns the least pixels into points at 96 dots per
        // inch.
        if (font.pixelSize() > 0)
            font.setPixelSize(int(std::max(kLeastPixels, font.pixelSize() * scale)));
        else
            font.setPointSizeF(std::max(kLeastPixels * 0.75, font.pointSizeF() * scale));
    }
    const QFont oldFont = dc.SelectObject(font);
    // The baseline half a digit below the middle.
    const int below = std::max(2, int(std::lround(4 * scale)));
    // The point means centre and baseline only because PaintNeuron has set that alignment before
    // calling. The offset shrinks with the font: 4 at full size, 2 at half.
    dc.TextOut((r.left + r.right) / 2, (r.top + r.bottom) / 2 + below, number);
    dc.SelectObject(oldFont);
}

// A rectangle with its corners cut by `cut` pixels: the rounded boxes of the layout.
void RoundedBox(CDC& dc, const CRect& r, int cut)
{
    // The right and bottom edges are exclusive, so the last pixel is at right - 1. For a box from
    // 0 to 18 with a cut of 3, the top edge runs from x = 3 to 14 and the right side stands at x =
    // 17.
    const CPoint p[8] = {{r.left + cut, r.top},
                         {r.right - 1 - cut, r.top},
                         {r.right - 1, r.top + cut},
                         {r.right - 1, r.bottom - 1 - cut},
                         {r.right - 1 - cut, r.bottom - 1},
                         {r.left + cut, r.bottom - 1},
                         {r.left, r.bottom - 1 - cut},
                         {r.left, r.top + cut}};
    dc.Polygon(p, 8);
}

// A label centred on x with its baseline at y, on a transparent background.
void CentredLabel(CDC& dc, int x, int y, const QString& text)
{
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const UINT oldAlign = dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    dc.TextOut(x, y, text);
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
}

// The shape of a connexion's kind in the square r: a diamond, a rounded or a square box.
void DrawSymbolShape(CDC& dc, int kind, const CRect& r)
{
    const CPoint c = r.CenterPoint();
    switch (kind) {
    case CX_SPIKING: {
        const CPoint diamond[4] = {{c.x, r.top}, {r.right, c.y}, {c.x, r.bottom}, {r.left, c.y}};
        dc.Polygon(diamond, 4);
        break;
    }
    case CX_NONSPIKING:
    case CX_ELECTRICAL: {
        // The boxes are made smaller than the diamond, which uses the whole square. A square from
        // 0 to 18 gives a box from 2 to 17 across and 1 to 16 down, 15 pixels each way.
        CRect box = r;
        box.DeflateRect(1, 1);
        box.left += 1;
        box.bottom -= 1;
        if (kind == CX_NONSPIKING)
            RoundedBox(dc, box, 3);
        else
            dc.Rectangle(box);
        break;
    }
    // An unknown kind gets no shape; PaintConnexionSymbol still writes its letter.
    default:
        break;
    }
}

} // namespace

void PaintNeuron(CDC& dc, CNetworkNeuron& neuron, int index)
{
    const NetworkLayoutDisplay& show = neuron.Display();
    // An unselected neuron keeps the pen already in the device context, so the caller decides its
    // outline.
    const CPen oldPen = dc.SelectObject(neuron.selected ? show.selectionPen : dc.GetCurrentPen());
    // While RunState is 1 the stored m_runRect is used and not worked out here, so it has to be
    // filled before a paint in that state.
    const CRect r = RunState == 1 ? neuron.m_runRect : neuron.GetDrawRect();
    CBrush brush(show.ownColours ? neuron.m_fillColour : ColourMapLookup(show.colourMap, neuron.m_dV));
    // The hatching replaces either brush and uses the neuron's own colour, so a zapped neuron no
    // longer shows its m_dV through the colour map.
    if (neuron.m_bZapped)
        brush = CBrush::Hatched(HS_DIAGCROSS, neuron.m_fillColour);
    const CBrush oldBrush = dc.SelectObject(brush);
    if (neuron.m_bCylinder)
        dc.Rectangle(r);
    else
        dc.Ellipse(r);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    if (!show.showNumbers && !show.showDescriptions)
        return;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const UINT oldAlign = dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    if (show.showNumbers)
        DrawNumber(dc, r, QString::number(index + 1));
    if (show.showDescriptions) {
        // The text is placed by its baseline, so its own height is added to the drawing's: with y
        // = 100, a drawing 40 high and a label 12 high, the baseline is at 152. The stored sizes
        // change only when descriptions are drawn.
        const CSize label = dc.GetTextExtent(neuron.name);
        neuron.m_nLabelWidth = label.cx;
        neuron.m_nLabelHeight = label.cy;
        // Below the drawing: an upright cylinder is taller than its width.
        dc.TextOut(neuron.x + neuron.GetRadius(), neuron.y + neuron.GetDrawSize().cy + neuron.m_nLabelHeight,
                   neuron.name);
    }
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
}

void FlashNeuron(CDC& dc, const CNetworkNeuron& neuron)
{
    // The fill is opaque and no number is written, so a flash over a painted neuron hides its
    // number until PaintNeuron draws it again.
    const CBrush oldBrush = dc.SelectObject(CBrush(kLitFill));
    const CRect r = neuron.GetDrawRect();
    if (neuron.m_bCylinder)
        dc.Rectangle(r);
    else
        dc.Ellipse(r);
    dc.SelectObject(oldBrush);
}

COLORREF ConnexionSymbolFill(const CNetworkConnexion& cx, const CNetworkData& network)
{
    if (network.m_layout.m_bColourByType)
        return network.m_types.m_spikingTypes[size_t(cx.m_nType)].m_colour;
    const double v = cx.m_dHebbDisplay;
    const double lo = network.m_layout.m_dHebbDisplayLow;
    const double hi = network.m_layout.m_dHebbDisplayHigh;
    // The upper end is tested first, so the division is reached only when hi is above lo, and
    // equal limits cannot divide by zero. With limits 0 and 2, a value of 0.5 gives 0.25.
    const double f = v >= hi ? 1.0 : v < lo ? 0.0 : (v - lo) / (hi - lo);
    // A single colour is shaded over the whole range, ends included. Only the many-coloured scale
    // goes on to mark values at or above the top in white and those below the bottom in black.
    if (network.m_layout.m_bSingleColour)
        return ShadeColour(true, network.m_layout.m_crShadeBase, f);
    if (v >= hi)
        return RGB(255, 255, 255);
    if (v < lo)
        return RGB(0, 0, 0);
    return ShadeColour(false, 0, f);
}

void PaintConnexionSymbol(CDC& dc, const CNetworkConnexion& cx, const CNetworkData& network, bool groupView, bool lit)
{
    const CPoint anchor = cx.SymbolAnchor(groupView);
    const CRect r(anchor.x - 9, anchor.y - 9, anchor.x + 9, anchor.y + 9);
    // When the puzzle setting does not allow connexions, the early return keeps back everything
    // the symbol would tell: kind, type letter, strength, selection and flash.
    if (!network.m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowConnexions]) {
        const CPen oldPen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
        const CBrush oldBrush = dc.SelectObject(CBrush(kQueryDisc));
        dc.Ellipse(r);
        CentredLabel(dc, anchor.x, anchor.y + 3, QStringLiteral("?"));
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
        return;
    }
    // The thin outline is for an unselected connexion with a gain of exactly 1. A gain of 0.5
    // gives a wide blue outline and 1.5 a wide red one, selected or not; selection alone gives a
    // wide black one.
    const int width = !cx.selected && cx.m_dGain == 1.0 ? 1 : 2;
    const COLORREF colour = cx.m_dGain < 1.0 ? RGB(0, 0, 255) : cx.m_dGain > 1.0 ? RGB(255, 0, 0) : RGB(0, 0, 0);
    const CPen oldPen = dc.SelectObject(CPen(PS_SOLID, width, colour));
    const CBrush oldBrush = dc.SelectObject(CBrush(lit ? kLitFill : ConnexionSymbolFill(cx, network)));
    DrawSymbolShape(dc, cx.m_nKind, r);
    // A wide pen is a second outline just inside the first.
    if (width > 1) {
        // Hollow, so that the second shape adds only its outline. The returned brush is dropped on
        // purpose: oldBrush already holds the caller's, which is restored at the end.
        dc.SelectObject(CBrush::Hollow());
        CRect inner = r;
        inner.DeflateRect(1, 1);
        DrawSymbolShape(dc, cx.m_nKind, inner);
    }
    CentredLabel(dc, anchor.x, anchor.y + 3, QString(QChar('a' + cx.m_nType)));
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void PaintGroup(CDC& dc, const CNetworkGroup& group, const NetworkLayoutDisplay& show)
{
    const CRect r = group.GetDrawRect();
    const CPen oldPen = dc.SelectObject(group.selected ? show.selectionPen : dc.GetCurrentPen());
    const CBrush oldBrush = dc.SelectObject(CBrush(group.m_colour));
    RoundedBox(dc, r, 5);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    if (!(show.showDescriptions || show.showGroupDescriptions) || group.name.isEmpty())
        return;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const UINT oldAlign = dc.SetTextAlign(TA_CENTER | TA_TOP);
    const CPoint c = group.GetCentre();
    // With top alignment, half the text height is taken off to centre the name vertically: a name
    // 14 high in a group centred at y = 100 starts at 93.
    dc.TextOut(c.x, c.y - dc.GetTextExtent(group.name).cy / 2, group.name);
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
}

void PaintStimMarker(CDC& dc, const CNetworkStimUI& marker)
{
    CPoint p[2];
    marker.GetMarkerPoint(p);
    dc.MoveTo(p[0]);
    dc.LineTo(p[1]);
    // Drawn after the line, so that the box, filled with the caller's brush, covers the line's end
    // and the number stands clear of it.
    dc.Rectangle(CRect(p[1].x - 10, p[1].y - 8, p[1].x + 10, p[1].y + 8));
    QFont font = dc.GetCurrentFont();
    font.setBold(marker.StimIsCurrent());
    const QFont oldFont = dc.SelectObject(font);
    CentredLabel(dc, p[1].x, p[1].y + 4, QString::number(marker.StimIndex() + 1));
    dc.SelectObject(oldFont);
}

void PaintNeuromodMarker(CDC& dc, const CNetworkNeuromodUI& marker, COLORREF colour)
{
    CPoint p[2];
    marker.GetAnchorPoints(p, CNeuromodStimUIbase::kNeuromodSize);
    dc.MoveTo(p[0]);
    dc.LineTo(p[1]);
    const CBrush oldBrush = dc.SelectObject(CBrush(colour));
    // The disc likewise goes over the end of the line, and the letter over the disc: modulator 0
    // is a, 2 is c.
    dc.Ellipse(CRect(p[1].x - 9, p[1].y - 9, p[1].x + 9, p[1].y + 9));
    dc.SelectObject(oldBrush);
    CentredLabel(dc, p[1].x, p[1].y + 4, QString(QChar('a' + marker.m_nModulator)));
}

void PaintMonitorTrace(CDC& dc, CMonitorTrace& trace, int firstStep, int lastStep, int selectedSweep, int plotHeight,
                       double pixelsPerStep)
{
    if (trace.m_sweeps.empty() || !trace.m_bVisible)
        return;
    // A fraction of 0.25 in a plot 200 high puts the bar at 50. All sweeps of the trace share this
    // height, so later ones are drawn over earlier ones.
    trace.m_nBarY = int(std::lround(plotHeight * double(trace.m_fYFraction)));
    trace.m_bDrawn = 0;
    const CPen barPen(PS_SOLID, trace.m_nPenWidth, trace.m_colour);
    const CPen greyPen(PS_SOLID, 1, kMonitorGrey);
    const CPen old = dc.GetCurrentPen();
    // Turns a step into a pixel column counted from the first step shown: with firstStep 1000 and
    // 0.1 pixels per step, step 1250 falls in column 25.
    const auto column = [&](std::int32_t s) { return int(std::lround((s - firstStep) * pixelsPerStep)); };
    for (int i = 0; i < int(trace.m_sweeps.size()); ++i) {
        // A selected sweep of -1 means all of them in the trace's own pen; otherwise the others
        // turn grey.
        dc.SelectObject(selectedSweep == -1 || selectedSweep == i ? barPen : greyPen);
        const std::vector<std::int32_t>& changes = trace.m_sweeps[size_t(i)];
        // Pairs of (on, off) steps; an unpaired last entry (still on) is left out.
        for (size_t k = 0; k + 1 < changes.size(); k += 2) {
            // The entries 100, 250, 400 give one bar from 100 to 250, and the 400 waits for its
            // partner. Leaving the loop at the first start past the window relies on the steps
            // being in ascending order.
            const std::int32_t on = changes[k], off = changes[k + 1];
            if (on > lastStep)
                break;
            if (off < firstStep)
                continue;
            // Cut to the window: a pair from 50 to 150 in a window from 100 to 200 is drawn from
            // 100 to 150.
            dc.MoveTo(column(std::max(on, std::int32_t(firstStep))), trace.m_nBarY);
            dc.LineTo(column(std::min(off, std::int32_t(lastStep))), trace.m_nBarY);
            trace.m_bDrawn = 1;
        }
    }
    dc.SelectObject(old);
}

void DrawMonitorPoint(CMonitorTrace& trace, CDC& dc, int x)
{
    // Several steps can fall in one pixel column; a repeated x has no width to draw and is passed
    // over.
    if (trace.m_nCurrentSweep < 0 || trace.m_nCurrentSweep >= int(trace.m_sweeps.size()) || !trace.m_pFlag ||
        x == trace.m_nLastX)
        return;
    if (*trace.m_pFlag && trace.m_bVisible) {
        const CPen old = dc.SelectObject(CPen(PS_SOLID, trace.m_nPenWidth, trace.m_colour));
        dc.MoveTo(trace.m_nLastX, trace.m_nBarY);
        dc.LineTo(x, trace.m_nBarY);
        dc.SelectObject(old);
        trace.m_bDrawn = 1;
    }
    // Moved on even when the flag is off, so that a gap stays empty: from 10, off at 12 and on at
    // 13, only the stretch from 12 to 13 is drawn.
    trace.m_nLastX = x;
}
