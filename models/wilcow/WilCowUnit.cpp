/*
 * Lays out, draws, hit-tests and serializes the units, connexions and stimulus markers of a
 * circuit. A unit's x, y and the unit size fix the anchors of its parts; connexions and attached
 * markers work out their place from those anchors when asked, so they follow a unit that is moved.
 * Connexions name units by index and look them up in the owner, whereas markers hold pointers,
 * which are saved as indices and stay indices on loading until the model resolves them. Serialize
 * must read fields in the order it writes them, since the stream carries no field names.
 */
#include "models/wilcow/WilCowUnit.h"

#include "controls/Colours.h"
#include "controls/Geometry.h"
#include "models/wilcow/WilCowData.h"
#include "platform/Archive.h"
#include "platform/Gdi.h"

#include <cmath>

IMPLEMENT_SERIAL(CWilCowUnit, CAddIn, 1)
IMPLEMENT_SERIAL(CWilCowCx, CAddIn, 1)
IMPLEMENT_SERIAL(CWilCowStim, CAddIn, 1)

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// COLORREF keeps red in the low byte and blue in the third, so 0xFFFF00 is cyan and 0x80FFFF a
// pale yellow.
constexpr COLORREF kUnitBadge = 0xFFFF00;
constexpr COLORREF kCxBadge = 0x80FFFF;
// Room for a unit's number above it, pixels.
constexpr int kWilCowLabelRoom = 40;

// Both limits are allowed values: with 0 to 25, a 25 passes and a 26 throws. Nothing is clamped,
// so a damaged file stops the load before the caller stores the value.
std::int32_t ReadIntWithin(CArchive& ar, std::int32_t low, std::int32_t high, const char* what)
{
    const std::int32_t v = ar.ReadInt();
    if (v < low || v > high)
        throw CArchiveException::OutOfRange(what, v, low, high);
    return v;
}

QString WeightLetter(int type)
{
    return QString(QChar(char16_t(u'a' + type)));
}

// A badge of side s/2 at the top-left corner (x, y): a square for a weight from an E part,
// a circle for one from an I part, holding the weight's letter.
void DrawBadge(CDC& dc, CRect r, int sourcePart, int type, COLORREF fill)
{
    const CBrush old = dc.SelectObject(CBrush(fill));
    if (sourcePart == WC_E)
        dc.Rectangle(r);
    else
        dc.Ellipse(r);
    dc.SelectObject(old);
    // Needs TA_CENTER | TA_BASELINE, set by the caller: the baseline goes half an ascent below the
    // middle, which centres the letter's height in the badge.
    dc.TextOut((r.left + r.right) / 2, (r.top + r.bottom) / 2 + dc.GetTextMetrics().tmAscent / 2, WeightLetter(type));
}

} // namespace

int CWilCowOwned::UnitSize() const
{
    return m_pOwner ? m_pOwner->m_nUnitSize : kWilCowDefaultUnitSize;
}

// ---- Units ----

CWilCowUnit::CWilCowUnit()
{
    x = 100;
    y = 100;
    name = QStringLiteral("Wilson Cowan unit");
}

// The middle of the left circle, which spans x + s/2 to x + 3s/2. A unit at (100, 100) with s = 30
// has that circle from 115 to 145 and this anchor at (130, 115).
CPoint CWilCowUnit::GetEAnchor() const
{
    const int s = UnitSize();
    return CPoint(x + s, y + s / 2);
}

CPoint CWilCowUnit::GetIAnchor() const
{
    const int s = UnitSize();
    return m_nKind == WC_KIND_EI ? CPoint(x + 2 * s, y + s / 2) : GetEAnchor();
}

CRect CWilCowUnit::GetDrawRect() const
{
    // The number sits above the unit's left circle; room for a few digits of any font.
    const int s = UnitSize();
    const CRect r = GetRect();
    return Union(r, CRect(x + s / 2, y - 3 * kWilCowLabelRoom / 4, x + s / 2 + kWilCowLabelRoom, y));
}

CRect CWilCowUnit::GetRect() const
{
    const int s = UnitSize();
    switch (m_nKind) {
    case WC_KIND_E:
        return CRect(x, y, x + 3 * s / 2, y + s);
    case WC_KIND_I:
        return CRect(x + s / 2, y, x + 2 * s, y + s);
    default:
        return CRect(x, y, x + 3 * s, y + s);
    }
}

void CWilCowUnit::GetMargins(int& top, int& bottom, int& left, int& right) const
{
    top = bottom = left = right = UnitSize();
}

CPoint CWilCowUnit::GetCentre() const
{
    const int s = UnitSize();
    return CPoint(m_nKind == WC_KIND_EI ? x + s / 2 + s : x + s, y + s / 2);
}

void CWilCowUnit::MoveCentreTo(int cx, int cy)
{
    const int s = UnitSize();
    x = m_nKind == WC_KIND_EI ? cx - s / 2 - s : cx - s;
    y = cy - s / 2;
}

int CWilCowUnit::PartAt(CPoint pt) const
{
    if (!GetRect().PtInRect(pt))
        return -1;
    if (m_nKind != WC_KIND_EI)
        return m_nKind == WC_KIND_E ? WC_E : WC_I;
    const int s = UnitSize();
    const CPoint e = GetEAnchor();
    // Points in the box around the E circle count as E and the rest of the unit, both margins
    // included, as I. Adding s after taking s/2 off keeps the box s wide when s is odd.
    const CRect square(e.x - s / 2, e.y - s / 2, e.x - s / 2 + s, e.y - s / 2 + s);
    return square.PtInRect(pt) ? WC_E : WC_I;
}

// Compares parameters, not run state, so activities changed by a run leave a unit equal to an
// earlier copy. Doubles match within 1e-7, an absolute tolerance.
bool CWilCowUnit::IsEqual(const CWilCowUnit& o) const
{
    if (!CAddIn::IsEqual(o) || m_nKind != o.m_nKind)
        return false;
    const auto near = [](const double* a, const double* b) {
        return std::fabs(a[0] - b[0]) < 1e-7 && std::fabs(a[1] - b[1]) < 1e-7;
    };
    for (int p = 0; p < 2; ++p)
        if (m_crLine[p] != o.m_crLine[p] || m_crFill[p] != o.m_crFill[p])
            return false;
    for (int w = 0; w < 4; ++w)
        if (m_nWeight[w] != o.m_nWeight[w])
            return false;
    return near(m_dInit, o.m_dInit) && near(m_dTau, o.m_dTau) && near(m_dSlope, o.m_dSlope) &&
           near(m_dThreshold, o.m_dThreshold) && near(m_dTonic, o.m_dTonic);
}

COLORREF CWilCowUnit::GetActivityColour(int part) const
{
    const double v = m_dAct[part];
    const double top = m_pOwner ? m_pOwner->m_dActivityMax : 0.5;
    const double bottom = m_pOwner ? m_pOwner->m_dActivityMin : 0.0;
    const bool shade = m_pOwner && m_pOwner->m_bActivityShading;
    const COLORREF colour = m_pOwner ? m_pOwner->m_crActivity : 0xff0000;
    double a = 0.0;
    // Tested from the top down: v at or above top is full scale even if the limits coincide, and
    // top > bottom keeps the division from zero. On a scale of 0 to 0.5, v = 0.125 gives a = 0.25.
    if (v >= top)
        a = 1.0;
    else if (v >= bottom && top > bottom)
        a = (v - bottom) / (top - bottom);
    if (!shade && a >= 1.0)
        return kWhite;
    if (!shade && v < bottom)
        return kBlack;
    return ShadeColour(shade, colour, a);
}

void CWilCowUnit::Draw(CDC& dc, int index)
{
    const int s = UnitSize();
    const bool fixed = !m_pOwner || m_pOwner->m_bFixedColours;
    dc.SetBkMode(TRANSPARENT);
    const UINT oldAlign = dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    const CPen oldPen = dc.SelectObject(selected ? CPen(PS_SOLID, 2, kBlack) : CPen(PS_SOLID, 1, kBlack));
    const int ascent = dc.GetTextMetrics().tmAscent;
    const CRect circles[2] = {CRect(x + s / 2, y, x + 3 * s / 2, y + s), CRect(x + 3 * s / 2, y, x + 5 * s / 2, y + s)};
    const bool has[2] = {m_nKind != WC_KIND_I, m_nKind != WC_KIND_E};
    for (int p = 0; p < 2; ++p) {
        if (!has[p])
            continue;
        // An I-only unit draws its part in the left circle, where GetIAnchor puts it.
        const CRect& r = m_nKind == WC_KIND_I ? circles[0] : circles[p];
        const CBrush old = dc.SelectObject(CBrush(fixed ? m_crFill[p] : GetActivityColour(p)));
        dc.Ellipse(r);
        dc.SelectObject(old);
        dc.TextOut((r.left + r.right) / 2, (r.top + r.bottom) / 2 + ascent / 2,
                   p == WC_E ? QStringLiteral("E") : QStringLiteral("I"));
    }
    dc.SelectObject(CPen(PS_SOLID, 1, kBlack));
    // The number stands on y with its left edge at x + s/2, in the room GetDrawRect adds above the
    // unit. DrawBadge needs the centred alignment back afterwards.
    dc.SetTextAlign(TA_LEFT | TA_BOTTOM);
    dc.TextOut(x + s / 2, y, QString::number(index + 1));
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    // The unit's own weights: left margin into E, right margin into I.
    const int h = s / 2;
    const auto badge = [&](int left, int top, int sourcePart, int weight) {
        DrawBadge(dc, CRect(left, top, left + h, top + h), sourcePart, m_nWeight[weight], kUnitBadge);
    };
    if (m_nKind == WC_KIND_EI) {
        badge(x, y, WC_E, WC_EE);
        badge(x, y + h, WC_I, WC_IE);
        badge(x + 5 * s / 2, y, WC_E, WC_EI);
        badge(x + 5 * s / 2, y + h, WC_I, WC_II);
    } else if (m_nKind == WC_KIND_E) {
        badge(x, y + s / 4, WC_E, WC_EE);
    } else {
        badge(x + 3 * s / 2, y + s / 4, WC_I, WC_II);
    }
    dc.SelectObject(oldPen);
    dc.SetTextAlign(oldAlign);
}

void CWilCowUnit::Serialize(CArchive& ar)
{
    CAddIn::Serialize(ar);
    if (ar.IsStoring()) {
        ar << QStringLiteral("Start CWilCowUnit") << kVersion;
        ar << std::int32_t(m_crLine[0]) << std::int32_t(m_crLine[1]) << std::int32_t(m_crFill[0])
           << std::int32_t(m_crFill[1]) << m_dInit[0] << m_dInit[1];
        for (std::int32_t w : m_nWeight)
            ar << w;
        ar << m_dTau[0] << m_dTau[1] << m_dSlope[0] << m_dSlope[1] << m_dThreshold[0] << m_dThreshold[1] << m_dTonic[0]
           << m_dTonic[1] << m_nKind << QStringLiteral("End CWilCowUnit");
        return;
    }
    QString marker;
    ar >> marker;
    CArchive::CheckVersion(ar.ReadInt(), kVersion, "CWilCowUnit::Serialize");
    for (COLORREF* c : {&m_crLine[0], &m_crLine[1], &m_crFill[0], &m_crFill[1]})
        *c = COLORREF(ar.ReadInt());
    ar >> m_dInit[0] >> m_dInit[1];
    for (std::int32_t& w : m_nWeight)
        w = ReadIntWithin(ar, 0, kWilCowWeightTypes - 1, "connexion weight type of a unit");
    ar >> m_dTau[0] >> m_dTau[1] >> m_dSlope[0] >> m_dSlope[1] >> m_dThreshold[0] >> m_dThreshold[1] >> m_dTonic[0] >>
        m_dTonic[1];
    m_nKind = ReadIntWithin(ar, WC_KIND_EI, WC_KIND_I, "kind of a unit");
    ar >> marker;
    // Held to what the unit's edits take: beyond them (a time constant of 0, an initial
    // level of 1e308) the run divides by nothing or grows without bound.
    CWilCowData::CheckLoadedUnit(*this);
    // Activities are not stored; a loaded unit shows its initial levels until a run changes them.
    m_dAct[0] = m_dInit[0];
    m_dAct[1] = m_dInit[1];
}

// ---- Connexions ----

CWilCowCx::CWilCowCx(int source, int target, int sourcePart, int targetPart, int weightType)
    : m_nSource(source), m_nTarget(target), m_nSourcePart(sourcePart), m_nTargetPart(targetPart),
      m_nWeightType(weightType)
{
}

// The weight type is left out, and direction counts: 1 to 2 and 2 to 1 have different ends.
bool CWilCowCx::SameEnds(const CWilCowCx& o) const
{
    return m_nSource == o.m_nSource && m_nTarget == o.m_nTarget && m_nSourcePart == o.m_nSourcePart &&
           m_nTargetPart == o.m_nTargetPart;
}

// Needs an owner and valid unit indices; callers test m_pOwner first. With s = 30 and anchors at x
// = 130 and 330, the line runs from 145, the source circle's edge, to 330 - 24 = 306. The badge
// reaches 7 either side, to 313, leaving 2 pixels before the target circle at 315.
void CWilCowCx::GetLine(CPoint& from, CPoint& to) const
{
    const CWilCowUnit& source = m_pOwner->Unit(m_nSource);
    const CWilCowUnit& target = m_pOwner->Unit(m_nTarget);
    const int s = UnitSize();
    const CPoint a = source.Anchor(m_nSourcePart);
    const CPoint b = target.Anchor(m_nTargetPart);
    from = PointAtDistance(a, b, s / 2);
    to = PointAtDistance(b, a, s / 2 + 2 + s / 4);
}

CRect CWilCowCx::GetRect() const
{
    if (!m_pOwner)
        return CAddIn::GetRect();
    CPoint from;
    CPoint to;
    GetLine(from, to);
    const int g = UnitSize() / 4;
    return CRect(to.x - g, to.y - g, to.x + g, to.y + g);
}

CRect CWilCowCx::GetDrawRect() const
{
    if (!m_pOwner)
        return GetRect();
    CPoint from;
    CPoint to;
    GetLine(from, to);
    CRect line(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y));
    line.InflateRect(2, 2); // the selected line's width
    return Union(line, GetRect());
}

void CWilCowCx::Draw(CDC& dc, int)
{
    if (!m_pOwner)
        return;
    CPoint from;
    CPoint to;
    GetLine(from, to);
    const CPen old = dc.SelectObject(CPen(PS_SOLID, selected ? 2 : 1, kBlack));
    dc.MoveTo(from);
    dc.LineTo(to);
    dc.SetBkMode(TRANSPARENT);
    const UINT oldAlign = dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    // Drawn after the line, which ends at the badge's centre, so that the badge covers the end.
    DrawBadge(dc, GetRect(), m_nSourcePart, m_nWeightType, kCxBadge);
    dc.SetTextAlign(oldAlign);
    dc.SelectObject(old);
}

void CWilCowCx::Serialize(CArchive& ar)
{
    CAddIn::Serialize(ar);
    if (ar.IsStoring()) {
        ar << QStringLiteral("Start CWilCowCx") << kVersion << m_nSource << m_nTarget << m_nSourcePart << m_nTargetPart
           << m_nWeightType << QStringLiteral("End CWilCowCx");
        return;
    }
    QString marker;
    ar >> marker;
    CArchive::CheckVersion(ar.ReadInt(), kVersion, "CWilCowCx::Serialize");
    // The unit indices are checked by the model once its units are read.
    ar >> m_nSource >> m_nTarget;
    m_nSourcePart = ReadIntWithin(ar, WC_E, WC_I, "source part of a connexion");
    m_nTargetPart = ReadIntWithin(ar, WC_E, WC_I, "target part of a connexion");
    m_nWeightType = ReadIntWithin(ar, 0, kWilCowWeightTypes - 1, "weight type of a connexion");
    ar >> marker;
}

// ---- Stimulus markers ----

CPoint CWilCowStim::MarkerPoint() const
{
    if (!m_pUnit)
        return CPoint(x, y);
    const int s = UnitSize();
    const CPoint a = m_pUnit->Anchor(PartOfFlag(m_nPartFlag));
    if (m_nDx == 0 && m_nDy == 0)
        return CPoint(a.x + s, a.y);
    // Just the offset's direction counts: (0, -3) from an anchor at (130, 115) with s = 30 gives
    // (130, 85). A zero offset has no direction, hence the fixed place to the right above.
    return PointAtDistance(a, CPoint(a.x + m_nDx, a.y + m_nDy), s);
}

CRect CWilCowStim::GetRect() const
{
    const CPoint p = MarkerPoint();
    return CRect(p.x - 10, p.y - 8, p.x + 10, p.y + 8);
}

CRect CWilCowStim::GetDrawRect() const
{
    if (!m_pUnit)
        return GetRect();
    const CPoint a = m_pUnit->Anchor(PartOfFlag(m_nPartFlag));
    return Union(GetRect(), CRect(a.x - 1, a.y - 1, a.x + 2, a.y + 2));
}

void CWilCowStim::SetPos(int px, int py)
{
    if (!m_pUnit)
        return CAddIn::SetPos(px, py);
    const CPoint a = m_pUnit->Anchor(PartOfFlag(m_nPartFlag));
    // Keeps a short offset of length 3, enough for a direction. A point dropped on the anchor
    // gives none, so the old direction stays and the offset does not become zero.
    const CPoint p = PointAtDistance(a, CPoint(px, py), 3);
    if (p == a)
        return;
    m_nDx = p.x - a.x;
    m_nDy = p.y - a.y;
}

void CWilCowStim::Draw(CDC& dc, int)
{
    if (!m_pUnit)
        return;
    const CPoint a = m_pUnit->Anchor(PartOfFlag(m_nPartFlag));
    const CPoint p = MarkerPoint();
    const CPen old = dc.SelectObject(CPen(PS_SOLID, 1, kBlack));
    dc.MoveTo(a);
    dc.LineTo(p);
    dc.FillSolidRect(GetRect(), kWhite);
    const int number = m_pOwner ? m_pOwner->StimIndex(m_pStim) : -1;
    QFont font = dc.GetCurrentFont();
    // The test number >= 0 keeps a marker without a known stimulus, at -1, from matching a
    // selection of -1.
    font.setBold(m_pOwner && number >= 0 && number == m_pOwner->m_nSelectedStim);
    const QFont oldFont = dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    const UINT oldAlign = dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    dc.TextOut(p.x, p.y + dc.GetTextMetrics().tmAscent / 2, QString::number(number + 1));
    dc.SetTextAlign(oldAlign);
    dc.SelectObject(oldFont);
    dc.SelectObject(old);
}

void CWilCowStim::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Unlike units and connexions, a marker writes its start string before the base class's
        // data, and loading follows the same order.
        ar << QStringLiteral("Start CWilCowStim");
        CAddIn::Serialize(ar);
        // Pointers mean nothing in a file, so the unit and stimulus go out as indices, -1 without
        // an owner.
        const std::int32_t unit = m_pOwner ? m_pOwner->IndexOfUnit(m_pUnit) : -1;
        const std::int32_t stim = m_pOwner ? m_pOwner->StimIndex(m_pStim) : -1;
        ar << kVersion << unit << m_nDx << m_nDy << m_nPartFlag << stim << QStringLiteral("End CWilCowStim");
        return;
    }
    QString marker;
    ar >> marker;
    CAddIn::Serialize(ar);
    CArchive::CheckVersion(ar.ReadInt(), kVersion, "CWilCowStim::Serialize");
    // The indices are resolved by the model, which holds the units and stimuli.
    m_nUnitIndex = ar.ReadInt();
    ar >> m_nDx >> m_nDy;
    m_nPartFlag = ReadIntWithin(ar, 0, 1, "part of a stimulus marker");
    m_nStimIndex = ar.ReadInt();
    ar >> marker;
}
