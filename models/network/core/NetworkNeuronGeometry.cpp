// Where a network neuron lies on the layout and where connexions attach to it.
#include "models/network/core/NetworkNeuron.h"

#include <algorithm>
#include <cmath>

namespace {
// max(3, trunc(sqrt(v) * zoom)); a negative size from a file counts as none.
int ScaledRadius(double v, int zoom)
{
    // The cap comes before the conversion to int, which is undefined for a double that does not
    // fit. For v = 4 and zoom = 5 the radius is 2 * 5 = 10.
    const double r = std::sqrt(std::max(0.0, v)) * zoom;
    return std::max(3, int(std::min(r, 1e6)));
}

int RoundAway(double v)
{
    return int(std::lround(v));
}

// Where the line from the rectangle's centre towards the target leaves the rectangle.
CPoint EdgeToward(const CRect& r, CPoint target)
{
    const double cx = (r.left + r.right) / 2.0;
    const double cy = (r.top + r.bottom) / 2.0;
    const double dx = target.x - cx;
    const double dy = target.y - cy;
    // A target on the centre gives no direction, so the centre itself is the answer.
    if (dx == 0 && dy == 0)
        return CPoint(RoundAway(cx), RoundAway(cy));
    const double hw = (r.right - r.left) / 2.0;
    const double hh = (r.bottom - r.top) / 2.0;
    // s is the share of the way to the target at which the nearer side is reached; 1e300 takes an
    // axis without movement out of the choice. In a 40 x 20 rectangle at the origin with target
    // (120, 50), the shares are 20/100 and 10/40, so s = 0.2 and the point is (40, 18). A target
    // inside gives s above 1, which still ends on the edge.
    const double s = std::min(dx != 0 ? hw / std::fabs(dx) : 1e300, dy != 0 ? hh / std::fabs(dy) : 1e300);
    return CPoint(RoundAway(cx + dx * s), RoundAway(cy + dy * s));
}

CPoint CircleToward(CPoint centre, double radius, CPoint target)
{
    const double dx = target.x - centre.x;
    const double dy = target.y - centre.y;
    const double d = std::hypot(dx, dy);
    // Without a direction the division below would be 0/0, so the rightmost point of the circle
    // stands in.
    if (d == 0)
        return CPoint(centre.x + RoundAway(radius), centre.y);
    return CPoint(centre.x + RoundAway(dx / d * radius), centre.y + RoundAway(dy / d * radius));
}
} // namespace

int CNetworkNeuron::GetRadius() const
{
    return ScaledRadius(m_dNeuronFactor, m_pEnv->zoom);
}

CSize CNetworkNeuron::GetDrawSize() const
{
    const int shortSide = 2 * GetRadius();
    if (!m_bCylinder)
        return CSize(shortSide, shortSide);
    // The length goes through the same square root as the size: 200 at zoom 5 gives sqrt(4) * 5 =
    // 10, a side of 20.
    const int longSide = 2 * ScaledRadius(m_dLength / 50, m_pEnv->zoom);
    return m_nCompartment ? CSize(shortSide, longSide) : CSize(longSide, shortSide);
}

CRect CNetworkNeuron::GetDrawRect() const
{
    const CSize s = GetDrawSize();
    return CRect(x, y, x + s.cx, y + s.cy);
}

CRect CNetworkNeuron::GetRect() const
{
    CRect r = GetDrawRect();
    r.InflateRect(1, 2);
    if (!m_pEnv->display.showDescriptions)
        return r;
    r.bottom += m_nLabelHeight;
    // The width already includes the inflation. A label of 50 over a width of 22 adds 14 on each
    // side.
    const int wider = m_nLabelWidth - r.Width();
    if (wider > 0) {
        r.left -= wider / 2;
        r.right += wider / 2;
    }
    return r;
}

void CNetworkNeuron::SetPos(int px, int py)
{
    y = py;
    // With descriptions shown, px is the label's left edge and a round neuron is centred over the
    // label: px 100, label width 40 and radius 10 give x = 110 and a centre at 120.
    x = m_pEnv->display.showDescriptions ? px + m_nLabelWidth / 2 - GetRadius() : px;
}

CPoint CNetworkNeuron::GetCentre() const
{
    const CSize s = GetDrawSize();
    // Both sides of the size are twice a whole radius, so halving loses nothing and this exactly
    // undoes MoveCentreTo.
    return CPoint((s.cx + 2 * x) / 2, (s.cy + 2 * y) / 2);
}

void CNetworkNeuron::MoveCentreTo(int cx, int cy)
{
    const CSize s = GetDrawSize();
    x = cx - s.cx / 2;
    y = cy - s.cy / 2;
}

void CNetworkNeuron::GetMargins(int& top, int& bottom, int& left, int& right) const
{
    top = bottom = left = right = GetRadius();
}

CPoint CNetworkNeuron::GetConnectPoint(CPoint target) const
{
    return GetConnectPointForLane(target, -1);
}

CPoint CNetworkNeuron::GetConnectPointForLane(CPoint target, int lane) const
{
    // Lanes lie on ever larger outlines: 13 out for lane 0, 31 for lane 1, 49 for lane 2. A
    // negative lane means the neuron's own outline.
    const int grow = lane < 0 ? 0 : 18 * lane + 13;
    if (m_bCylinder) {
        CRect r = GetDrawRect();
        r.InflateRect(grow, grow);
        return EdgeToward(r, target);
    }
    const double radius = std::sqrt(std::max(0.0, m_dNeuronFactor)) * m_pEnv->zoom + grow;
    return CircleToward(GetCentre(), radius, target);
}

void CNetworkNeuron::GetConnectPoints(std::vector<CPoint>& points) const
{
    if (!m_bCylinder)
        return;
    const CRect r = GetDrawRect();
    const int midX = (r.left + r.right) / 2;
    const int midY = (r.top + r.bottom) / 2;
    if (m_nCompartment) {
        points.push_back(CPoint(midX, r.top));
        // The right and bottom of a CRect lie just outside it, hence the 1 taken off to stay on
        // the last pixel.
        points.push_back(CPoint(midX, r.bottom - 1));
    } else {
        points.push_back(CPoint(r.right - 1, midY));
        points.push_back(CPoint(r.left, midY));
    }
}
