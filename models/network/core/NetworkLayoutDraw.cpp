// The drawing of the network's layout elements that are not neurons: connexions with
// their lanes, nodes and symbols, groups, and the stimulus and neuromodulator markers;
// and the layout's display settings as the neurons read them.
#include "controls/Colours.h"
#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkLanes.h"
#include "platform/Gdi.h"

#include <QFont>
#include <cstdlib>
#include <stdexcept>

namespace {

constexpr COLORREF kQueryDisc = 0xE0E0E0;
constexpr COLORREF kLitFill = RGB(255, 255, 0);

// What a connexion's end is drawn on: a neuron, or the group it is drawn in.
struct CxEnd {
    const CNetworkNeuron* neuron = nullptr;
    const CNetworkGroup* group = nullptr;

    // A set group wins over the neuron here and in the methods below, so a connexion to a grouped
    // neuron is drawn to the group's outline instead. The neuron pointer stays set either way,
    // because LayoutPath compares the neurons' tags.
    CPoint Centre() const { return group ? group->GetCentre() : neuron->GetCentre(); }
    CPoint Connect(CPoint target) const
    {
        return group ? group->GetConnectPoint(target) : neuron->GetConnectPoint(target);
    }
    CPoint Lane(CPoint target, int lane) const
    {
        return group ? group->GetConnectPointForLane(target, lane) : neuron->GetConnectPointForLane(target, lane);
    }
    const void* Element() const { return group ? static_cast<const void*>(group) : neuron; }
};

// The first lane whose symbol covers none placed before, taken; on the outline, and not
// taken, round a crowded element.
CPoint TakeLane(const CxEnd& target, CPoint aim, ConnexionLanes& lanes)
{
    const CPoint outline = target.Lane(aim, 0);
    if (lanes.IsCrowded(target.Element()))
        return outline;
    CPoint end = outline;
    // Lane 0 was tried as the outline, so the search goes on from 1. If the outline and lane 1 are
    // taken and lane 2 is free, end becomes the lane 2 point and the loop stops there. Reaching
    // kMaxLanes means that every lane below it was taken.
    for (int lane = 1; lanes.IsTaken(end); ++lane) {
        if (lane == ConnexionLanes::kMaxLanes) {
            lanes.MarkCrowded(target.Element());
            return outline;
        }
        end = target.Lane(aim, lane);
    }
    lanes.Take(end);
    return end;
}

const CNetworkNeuron& CheckedNeuron(const NetworkCircuit& circuit, int n)
{
    // Checked before the list is indexed, as the result is dereferenced at once; with 5 neurons, 0
    // to 4 pass and 5 or -1 throws.
    if (n < 0 || n >= circuit.NeuronCount())
        throw std::invalid_argument("connexion neuron index outside the neuron list");
    return *circuit.Neuron(n);
}

CxEnd EndOf(const NetworkCircuit& circuit, int n, bool groupView)
{
    const CNetworkNeuron& neuron = CheckedNeuron(circuit, n);
    return CxEnd{&neuron, groupView ? nullptr : circuit.GroupOf(neuron)};
}

CPoint Plus(CPoint a, CPoint b)
{
    return CPoint(a.x + b.x, a.y + b.y);
}

// A rectangle with its corners cut by `cut` pixels: the rounded boxes of the layout.
void RoundedBox(CDC& dc, const CRect& r, int cut)
{
    // The right and bottom of the rectangle lie one past the last pixel, hence the -1. For a box
    // from 0 to 18 with a cut of 3, the top edge runs from x = 3 to 14 and the right edge stands
    // at x = 17.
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
    default:
        break;
    }
}

COLORREF SymbolFill(const CNetworkConnexion& cx, const CNetworkData& network)
{
    if (network.m_bColourByType)
        return network.m_spikingTypes[size_t(cx.m_nType)].m_colour;
    const double v = cx.m_dHebbDisplay;
    const double lo = network.m_dHebbDisplayLow;
    const double hi = network.m_dHebbDisplayHigh;
    // The end tests come before the division, so equal limits never divide by zero: a value is
    // then either at or above hi, or below lo. With limits -1 and 4, a value of 1.5 gives 0.5.
    const double f = v >= hi ? 1.0 : v < lo ? 0.0 : (v - lo) / (hi - lo);
    if (network.m_bSingleColour)
        return ShadeColour(true, network.m_crShadeBase, f);
    if (v >= hi)
        return RGB(255, 255, 255);
    if (v < lo)
        return RGB(0, 0, 0);
    return ShadeColour(false, 0, f);
}

} // namespace

// ---- Connexions ----

CPoint CNetworkConnexion::SourceCentre(const NetworkCircuit& circuit, bool groupView) const
{
    return EndOf(circuit, m_nSource, groupView).Centre();
}

// Lays the path out afresh and stores the symbol's anchor. False means that both ends carry the
// same non-negative tag outside the group view, and m_path is then empty. Lanes go to whoever asks
// first, so the order in which connexions are laid out with one ConnexionLanes decides where their
// symbols sit.
bool CNetworkConnexion::LayoutPath(const NetworkCircuit& circuit, ConnexionLanes& lanes, bool groupView)
{
    m_path.clear();
    const CxEnd source = EndOf(circuit, m_nSource, groupView);
    const CxEnd target = EndOf(circuit, m_nTarget, groupView);
    if (!groupView && source.neuron->tag >= 0 && source.neuron->tag == target.neuron->tag)
        return false;
    const CPoint centre = source.Centre();
    // Nodes are offsets from the source centre. The last node sets the side of the target the line
    // arrives on, and the first sets the side it leaves from. With centre (100, 100) and nodes
    // (20, 0) and (40, 30), aim is (140, 130) and the start faces (120, 100).
    const CPoint aim = IsSelf() ? Plus(centre, m_loopOffset) : m_nodes.empty() ? centre : Plus(centre, m_nodes.back());
    const CPoint end = TakeLane(target, aim, lanes);
    // The group view keeps its own anchor, so laying it out leaves the x and y of the main layout
    // alone.
    if (groupView) {
        m_groupAnchor = end;
    } else {
        x = end.x;
        y = end.y;
    }
    const CPoint start = IsSelf()           ? source.Connect(Plus(centre, m_loopOffset))
                         : !m_nodes.empty() ? source.Connect(Plus(centre, m_nodes.front()))
                                            : source.Connect(target.Centre());
    m_path.reserve(m_nodes.size() + 2);
    m_path.push_back(start);
    for (const CPoint& node : m_nodes)
        m_path.push_back(Plus(centre, node));
    m_path.push_back(end);
    return true;
}

bool CNetworkConnexion::DrawWithPath(CDC& dc, const CNetworkData& network, ConnexionLanes& lanes, bool groupView)
{
    // Layout comes first because it sets the anchor DrawSymbol reads. The symbol is drawn after
    // the line so that it covers the line's end.
    if (!LayoutPath(network, lanes, groupView))
        return false;
    dc.Polyline(m_path.data(), int(m_path.size()));
    DrawSymbol(dc, network, groupView);
    return true;
}

CRect CNetworkConnexion::PathBounds() const
{
    CRect r = GetRect();
    for (const CPoint& p : m_path)
        r = Union(r, CRect(p.x, p.y, p.x + 1, p.y + 1));
    return r;
}

void CNetworkConnexion::DrawSymbol(CDC& dc, const CNetworkData& network, bool groupView, bool lit)
{
    const CPoint anchor = groupView ? m_groupAnchor : CPoint(x, y);
    const CRect r(anchor.x - 9, anchor.y - 9, anchor.x + 9, anchor.y + 9);
    // Without the permission the grey disc replaces everything below, so kind, type letter, gain
    // and selection stay hidden.
    if (!network.m_bPuzzle[NetworkLayoutSettings::kAllowConnexions]) {
        const CPen oldPen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
        const CBrush oldBrush = dc.SelectObject(CBrush(kQueryDisc));
        dc.Ellipse(r);
        CentredLabel(dc, anchor.x, anchor.y + 3, QStringLiteral("?"));
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
        return;
    }
    const int width = !selected && m_dGain == 1.0 ? 1 : 2;
    const COLORREF colour = m_dGain < 1.0 ? RGB(0, 0, 255) : m_dGain > 1.0 ? RGB(255, 0, 0) : RGB(0, 0, 0);
    const CPen oldPen = dc.SelectObject(CPen(PS_SOLID, width, colour));
    const CBrush oldBrush = dc.SelectObject(CBrush(lit ? kLitFill : SymbolFill(*this, network)));
    DrawSymbolShape(dc, m_nKind, r);
    // A wide pen is a second outline just inside the first.
    if (width > 1) {
        // oldBrush already holds the brush to put back, so the one returned here can be dropped.
        // The hollow brush makes the second pass add an outline only.
        dc.SelectObject(CBrush::Hollow());
        CRect inner = r;
        inner.DeflateRect(1, 1);
        DrawSymbolShape(dc, m_nKind, inner);
    }
    CentredLabel(dc, anchor.x, anchor.y + 3, QString(QChar('a' + m_nType)));
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

bool CNetworkConnexion::CheckNodeOutsideSource(const NetworkCircuit& circuit)
{
    const CNetworkNeuron& source = CheckedNeuron(circuit, m_nSource);
    const size_t before = m_nodes.size();
    if (!source.m_bCylinder) {
        // A plain neuron is tested by the square around its centre, edges included: with a radius
        // of 20, (20, -20) goes and (21, 0) stays.
        const int r = source.GetRadius();
        std::erase_if(m_nodes, [r](CPoint p) { return std::abs(p.x) <= r && std::abs(p.y) <= r; });
    } else {
        const CPoint c = source.GetCentre();
        CRect drawn = source.GetDrawRect();
        drawn.OffsetRect(-c.x, -c.y);
        std::erase_if(m_nodes, [&drawn](CPoint p) { return drawn.PtInRect(p); });
    }
    return m_nodes.size() != before;
}

// ---- Groups ----

std::int32_t ShowGroupDescription = 0;

void CNetworkGroup::Draw(CDC& dc, const NetworkLayoutDisplay& show) const
{
    const CRect r = GetDrawRect();
    const CPen oldPen = dc.SelectObject(selected ? show.selectionPen : dc.GetCurrentPen());
    const CBrush oldBrush = dc.SelectObject(CBrush(m_colour));
    RoundedBox(dc, r, 5);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    if (!(show.showDescriptions || show.showGroupDescriptions) || name.isEmpty())
        return;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const UINT oldAlign = dc.SetTextAlign(TA_CENTER | TA_TOP);
    const CPoint c = GetCentre();
    // With top alignment y is the text's upper edge, so half its height is taken off: a text 16
    // pixels high at centre 100 starts at 92.
    dc.TextOut(c.x, c.y - dc.GetTextExtent(name).cy / 2, name);
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
}

// ---- Markers ----

void CNetworkStimUI::Draw(CDC& dc) const
{
    CPoint p[2];
    GetAnchorPoints(p, kStimSize);
    dc.MoveTo(p[0]);
    dc.LineTo(p[1]);
    dc.Rectangle(CRect(p[1].x - 10, p[1].y - 8, p[1].x + 10, p[1].y + 8));
    const int index = m_pCircuit ? m_pCircuit->GetStimIndex(m_pStim) : -1;
    // The test for 0 or more keeps a missing circuit from being dereferenced, and an index of -1
    // from matching a selection of -1.
    const bool current = index >= 0 && index == m_pCircuit->m_nSelectedStim;
    QFont font = dc.GetCurrentFont();
    font.setBold(current);
    const QFont oldFont = dc.SelectObject(font);
    CentredLabel(dc, p[1].x, p[1].y + 4, QString::number(index + 1));
    dc.SelectObject(oldFont);
}

// The colour is the caller's choice. The line is drawn before the disc, which then covers its end;
// modulator 0 is labelled a, 1 is b.
void CNetworkNeuromodUI::Draw(CDC& dc, COLORREF colour) const
{
    CPoint p[2];
    GetAnchorPoints(p, kNeuromodSize);
    dc.MoveTo(p[0]);
    dc.LineTo(p[1]);
    const CBrush oldBrush = dc.SelectObject(CBrush(colour));
    dc.Ellipse(CRect(p[1].x - 9, p[1].y - 9, p[1].x + 9, p[1].y + 9));
    dc.SelectObject(oldBrush);
    CentredLabel(dc, p[1].x, p[1].y + 4, QString(QChar('a' + m_nModulator)));
}

// ---- The display settings ----

void NetworkEditing::FillLayoutDisplay()
{
    // Neurons added or read since the last run read their layout from this network too.
    Net().AttachNeurons();
    m_env.zoom = m_nDrawingScale;
    // The settings are copied, so one changed later does not reach m_env until they are copied
    // again.
    NetworkLayoutDisplay& show = m_env.display;
    show.ownColours = m_bNeuronDrawing;
    show.showNumbers = m_bShowID;
    show.showDescriptions = m_bShowDescription;
    show.showGroupDescriptions = ShowGroupDescription;
    show.colourMap.colour = m_bSingleColour ? m_crShadeBase : 0;
    show.colourMap.low = m_dColourBottom;
    show.colourMap.high = m_dColourTop;
}
