/*
 * Paints the cable setup view from rectangles recorded beforehand and from the current values in
 * the cable data. OnDraw works back to front: background, panel, cable bodies, the colour strip
 * during a run, then the cut ends, marker, circuit and electrodes that lie over them. The order
 * matters, because later shapes cover the edges of earlier ones. Each drawing helper puts back the
 * pens, brushes and fonts it selected, so the next starts from the same device context. Drag
 * feedback is not part of this sequence; paintEvent adds it on top.
 */
#include "models/cable/CableSetup.h"

#include "controls/Colours.h"
#include "modelbase/AppState.h"
#include "models/cable/CableData.h"
#include "models/cable/CableSetupForm.h"

#include <QFont>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace cableform;

namespace {

// A filled triangle (or any shape) outlined in one colour.
void FillCableShape(CDC& dc, const CPoint* points, int n, COLORREF colour)
{
    // SelectObject hands back the previous object, which is kept so that it can be restored after
    // drawing.
    const CPen pen = dc.SelectObject(CPen(PS_SOLID, 1, colour));
    const CBrush brush = dc.SelectObject(CBrush(colour));
    dc.Polygon(points, n);
    dc.SelectObject(pen);
    dc.SelectObject(brush);
}

// As in GDI, LineTo leaves out the end pixel, so callers that need it covered pass a coordinate
// one further.
void CableLine(CDC& dc, int x0, int y0, int x1, int y1)
{
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

} // namespace

void CCableSetup::paintEvent(QPaintEvent* event)
{
    // The base class must paint first, because the drag rectangle inverts the pixels it finds.
    CBaseSetup::paintEvent(event);
    if (m_nDragElectrode < 0)
        return;
    QPainter painter(this);
    // This mode inverts the destination and ignores the source colour, so the black below has no
    // effect and the rectangle shows on light and dark areas alike.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(m_rcFocus.ToQRect(), Qt::black);
}

void CCableSetup::OnDraw(CDC& dc)
{
    dc.FillSolidRect(CRect(0, 0, width(), height()), FromQColor(palette().color(QPalette::Window)));
    // Without data or a recorded layout the rectangles mean nothing, so only the background and
    // the add-ins appear.
    if (!Data() || !m_bInitialised) {
        DrawAddIns(dc);
        return;
    }
    DrawPanel(dc);
    DrawStructureCable(dc);
    // A paused run keeps its colours. The strip goes over the tube but under the cut ends, which
    // cover its right edge.
    if (RunState == RUN_RUNNING || RunState == RUN_PAUSED)
        DrawColourStrip(dc);
    DrawCutEnds(dc);
    DrawSpaceConstantMarker(dc);
    if (Data()->m_showDiameter)
        DrawDiameterArrows(dc);
    if (Data()->m_showSpecificParams)
        DrawEquivalentCircuit(dc);
    DrawStimulusElectrode(dc);
    DrawRecordingElectrodes(dc);
    DrawStructureTitle(dc);
    DrawAddIns(dc);
}

void CCableSetup::DrawPanel(CDC& dc)
{
    const QPolygon& shape = Data()->m_oneElectrode ? m_panelOneElectrode : m_panel;
    std::vector<CPoint> points;
    for (const QPoint& p : shape)
        points.emplace_back(p.x(), p.y());
    const CPen pen = dc.SelectObject(CPen(PS_DOT, 1, RGB(0, 0, 0)));
    const CBrush brush = dc.SelectObject(CBrush(RGB(255, 255, 128)));
    dc.Polygon(points.data(), int(points.size()));
    dc.SelectObject(pen);
    dc.SelectObject(brush);
    QFont bold = font();
    bold.setBold(true);
    const QFont oldFont = dc.SelectObject(bold);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    // The heading hangs off the polygon's first point, so both outlines must begin at the corner
    // where the title belongs.
    dc.TextOut(shape.first().x() + 8, shape.first().y() + 6, QStringLiteral("Stimulus and Recording"));
    dc.SelectObject(oldFont);
}

void CCableSetup::DrawBrokenOutline(CDC& dc, const CRect& cable)
{
    // Solid for two thirds, then three short dashes: the cable goes on.
    const CPen pen = dc.SelectObject(CPen(PS_SOLID, 3, RGB(0, 0, 0)));
    // For a cable from x = 0 to 300 the solid part ends at 200 and each segment is 33 wide, so the
    // 5-pixel dashes start at 214, 247 and 280.
    const int solidEnd = cable.left + cable.Width() * 2 / 3;
    const int segment = (cable.right - solidEnd) / 3;
    for (int y : {cable.top, cable.bottom - 1}) {
        CableLine(dc, cable.left, y, solidEnd, y);
        for (int k = 0; k < 3; ++k) {
            // The max stops a dash from starting before its own segment when that is narrower than
            // 5 pixels.
            const int x = solidEnd + k * segment + std::max(0, segment - 5) / 2;
            CableLine(dc, x, y, x + 5, y);
        }
    }
    dc.SelectObject(pen);
}

void CCableSetup::DrawStructureCable(CDC& dc)
{
    const COLORREF tube = RGB(0, 192, 192);
    // With a null pen, GDI's Rectangle fills one pixel less at the right and bottom; the + 1 on
    // those sides makes up for it.
    const CPen pen = dc.SelectObject(CPen::Stock(NULL_PEN));
    const CBrush brush = dc.SelectObject(CBrush(tube));
    const CRect& s = m_rcStructureCable;
    dc.Rectangle(CRect(s.left, s.top, s.right + 1, s.bottom + 1));
    dc.Ellipse(CRect(s.right - 10, s.top, s.right + 10, s.bottom));
    const CRect& r = m_rcRecordingCable;
    dc.Rectangle(CRect(r.left, r.top, r.right + 1, r.bottom + 1));
    dc.SelectObject(pen);
    dc.SelectObject(brush);
    DrawBrokenOutline(dc, s);
    DrawBrokenOutline(dc, r);
}

void CCableSetup::DrawColourStrip(CDC& dc)
{
    const CCableData& data = *Data();
    // The profile may hold fewer values than the strip has points; taking the smaller count avoids
    // reading past its end.
    const int points = std::min(int(data.m_profile.size()), int(CCableData::kProfilePoints));
    for (int k = 0; k < points; ++k)
        dc.FillSolidRect(StripRect(k), StripColour(data, data.m_profile[size_t(k)]));
}

COLORREF CCableSetup::StripColour(const CCableData& data, double value)
{
    const double lo = data.m_colourMapMin;
    const double hi = data.m_colourMapMax;
    const bool single = data.m_colourMapOn != 0;
    // Passing this test implies lo < hi, so the division cannot be by zero. With limits -80 and
    // 20, a value of -30 gives 0.5, while 20 itself counts as above the map.
    if (lo <= value && value < hi) {
        const double fraction = std::clamp((value - lo) / (hi - lo), 0.0, 1.0);
        // Infinite limits, or differences that overflow, can still make the fraction NaN, which
        // clamp lets through; it is then shaded as 0.
        return ShadeColour(single, data.m_colourMapColour, std::isnan(fraction) ? 0.0 : fraction);
    }
    if (value >= hi)
        return single ? ShadeColour(true, data.m_colourMapColour, 1.0) : RGB(255, 255, 255);
    // NaN fails both comparisons above and so ends here with the values below the map.
    return single ? ShadeColour(true, data.m_colourMapColour, 0.0) : RGB(0, 0, 0);
}

void CCableSetup::DrawCutEnds(CDC& dc)
{
    const CPen pen = dc.SelectObject(CPen(PS_SOLID, 2, RGB(0, 0, 0)));
    const CBrush brush = dc.SelectObject(CBrush(RGB(128, 255, 255)));
    const CRect& s = m_rcStructureCable;
    dc.Ellipse(CRect(s.right - 10, s.top, s.right + 10, s.bottom));
    const CRect& r = m_rcRecordingCable;
    dc.Ellipse(CRect(r.right - 5, r.top, r.right + 5, r.bottom));
    dc.SelectObject(pen);
    dc.SelectObject(brush);
}

void CCableSetup::DrawSpaceConstantMarker(CDC& dc)
{
    const CCableData& data = *Data();
    if (!m_bMarkerLine || !data.m_puzzleShowLengthConst || !data.m_showDerivedParams)
        return;
    const int x = SpaceConstantX();
    const int tip = m_rcRecordingCable.bottom;
    const CPen pen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 128, 0)));
    // The line runs level from the label to the space constant's x, then to the cable's underside.
    // The barbs lie below the tip, so the arrow points up.
    dc.MoveTo(m_ptMarker);
    dc.LineTo(x, m_ptMarker.y);
    dc.LineTo(x, tip);
    CableLine(dc, x, tip, x - 5, tip + 5);
    CableLine(dc, x, tip, x + 5, tip + 5);
    dc.SelectObject(pen);
}

void CCableSetup::DrawDiameterArrows(CDC& dc)
{
    const CRect& s = m_rcStructureCable;
    const int x = s.left + 24;
    const int top = m_rcStructureArea.top;
    const int bottom = m_rcStructureArea.bottom;
    const CPen pen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
    // Two arrows close in on the cable from the top and bottom of the structure area, their tips
    // marking its edges.
    CableLine(dc, x, top, x, s.top);
    CableLine(dc, x, s.top, x - 5, s.top - 5);
    CableLine(dc, x, s.top, x + 5, s.top - 5);
    CableLine(dc, x, bottom, x, s.bottom);
    CableLine(dc, x, s.bottom, x - 5, s.bottom + 5);
    CableLine(dc, x, s.bottom, x + 5, s.bottom + 5);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(x + 6, top, QStringLiteral("diameter"));
    dc.SelectObject(pen);
}

void CCableSetup::DrawEquivalentCircuit(CDC& dc)
{
    // A resistor and a capacitor side by side across the membrane at the cable's top,
    // from the inside of the cable to the outside.
    const CRect& s = m_rcStructureCable;
    const int centre = s.left + s.Width() * 11 / 20;
    const int outside = s.top - 26;
    const int inside = s.top + s.Height() / 2;
    const int rx = centre - 16;
    const int cx = centre + 16;
    const CPen pen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(128, 0, 0)));
    // The + 1 makes the wire include the pixel at cx, where the capacitor's lead joins.
    CableLine(dc, rx, outside, cx + 1, outside);
    CableLine(dc, rx, inside, cx + 1, inside);
    // The resistor: a zigzag of 6-pixel half-width.
    const int zigTop = outside + 8;
    const int zigBottom = inside - 8;
    CableLine(dc, rx, outside, rx, zigTop);
    dc.MoveTo(rx, zigTop);
    const int teeth = 6;
    for (int k = 1; k <= teeth; ++k) {
        // Multiplying before dividing makes the last tooth land exactly on zigBottom. From 82 to
        // 112 the points fall at 87, 92, 97, 102, 107 and 112, alternately right and left, with
        // the last back on the centre line.
        const int y = zigTop + (zigBottom - zigTop) * k / teeth;
        const int x = k == teeth ? rx : (k % 2 ? rx + 6 : rx - 6);
        dc.LineTo(x, y);
    }
    CableLine(dc, rx, zigBottom, rx, inside + 1);
    // The capacitor: two 16-pixel plates.
    const int mid = (outside + inside) / 2;
    CableLine(dc, cx, outside, cx, mid - 3);
    CableLine(dc, cx - 8, mid - 3, cx + 9, mid - 3);
    CableLine(dc, cx - 8, mid + 3, cx + 9, mid + 3);
    CableLine(dc, cx, mid + 3, cx, inside + 1);
    dc.SelectObject(pen);
}

void CCableSetup::DrawStimulusElectrode(CDC& dc)
{
    const int x0 = m_rcRecordingCable.left;
    const int y0 = m_rcRecordingCable.top;
    // A slanted triangle whose point touches the cable's top 10 pixels in from its left end.
    const CPoint tip[] = {{x0 - 1, y0 - 22}, {x0 + 10, y0}, {x0 - 7, y0 - 16}};
    FillCableShape(dc, tip, 3, Data()->m_traceColours[CCableData::kStimTrace]);
    const CPen pen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
    dc.MoveTo(m_rcStimulusGroup.right, y0 - 35);
    dc.LineTo(x0 - 16, y0 - 35);
    dc.LineTo(x0 - 3, y0 - 18);
    dc.SelectObject(pen);
}

void CCableSetup::DrawRecordingElectrodes(CDC& dc)
{
    const CCableData& data = *Data();
    const int top = CableTop();
    // The lowest-numbered electrode is drawn last, on top: it is the one a click picks.
    for (int i = CCableData::kElectrodes - 1; i >= 0; --i) {
        // In one-electrode mode only the first can appear, and it still needs its own check box
        // on.
        if (!data.m_electrodeOn[i] || (i > 0 && data.m_oneElectrode))
            continue;
        const int x = ElectrodeX(i);
        const CPoint marker[] = {{x - 4, top - 22}, {x, top}, {x + 4, top - 22}};
        FillCableShape(dc, marker, 3, data.m_traceColours[i]);
        // The lead comes down from the check box, behind its position edit.
        const int level = m_rcRecordingGroupFull.bottom + 25 + 2 * i;
        const CRect edit = ControlRect(this, IDC_ELECTRODE_POS1 + i);
        const CPen pen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
        dc.MoveTo(m_checkCentreX[size_t(i)], std::max(m_nCheckCentreY, edit.bottom));
        dc.LineTo(m_checkCentreX[size_t(i)], level);
        dc.LineTo(x, level);
        // The lead stops inside the marker, which reaches from 22 pixels above the cable down to
        // its top.
        dc.LineTo(x, top - 15);
        dc.SelectObject(pen);
    }
}

void CCableSetup::DrawStructureTitle(CDC& dc)
{
    QFont bold = font();
    bold.setBold(true);
    const QFont oldFont = dc.SelectObject(bold);
    const QString title = QStringLiteral("Dendrite/Axon Structure");
    // The bold font has to be selected before measuring, or the frame would not fit the text.
    const CSize extent = dc.GetTextExtent(title);
    // The full panel's outline is used even when the one-electrode outline is drawn, so the title
    // stays in place when that option changes.
    const CPoint at(m_rcStimulusGroup.left, m_panel.boundingRect().bottom() + 12);
    const CPen pen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
    const CBrush brush = dc.SelectObject(CBrush::Hollow());
    dc.Rectangle(CRect(at.x - 4, at.y - 3, at.x + extent.cx + 5, at.y + extent.cy + 3));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(at.x, at.y, title);
    dc.SelectObject(oldFont);
    dc.SelectObject(pen);
    dc.SelectObject(brush);
}
