/*
 * Gives connexions the points where they meet a layout element and keeps a group's box in step
 * with its neurons. A group holds no list of members: it looks up its own index in the circuit's
 * group list, and the circuit gathers the neurons by that index. Drawing, moving and connexion
 * points all go through this lookup, so a group outside a circuit falls back on its stored
 * position and size.
 */
#include "models/network/core/NetworkGroup.h"

#include "controls/Geometry.h"
#include "models/network/core/NetworkCircuit.h"
#include "platform/Archive.h"

#include <cmath>
#include <stdexcept>

IMPLEMENT_SERIAL(CNetworkConnectable, CAddIn, 1)
IMPLEMENT_SERIAL(CNetworkGroup, CNetworkConnectable, 1)
IMPLEMENT_SERIAL(CNetworkGroupList, CAddInList, 1)

CPoint CNetworkConnectable::GetConnectPoint(CPoint) const
{
    return CPoint(-1, -1);
}

CPoint CNetworkConnectable::GetConnectPointForLane(CPoint, int) const
{
    return CPoint(-1, -1);
}

bool CNetworkConnectable::IsSameAs(const CNetworkConnectable& o) const
{
    return x == o.x && y == o.y && tag == o.tag && param == o.param && name == o.name;
}

CNetworkGroup::CNetworkGroup()
{
    x = 200;
    y = 200;
    name = QStringLiteral("Group");
}

void CNetworkGroup::Serialize(CArchive& ar)
{
    CAddIn::Serialize(ar);
    if (ar.IsStoring()) {
        ar << QStringLiteral("Network Group") << kVersion << std::int32_t(m_colour) << m_nWidth << m_nHeight;
        return;
    }
    QString marker;
    ar >> marker;
    // The reads follow the order of the writes above; a new field needs both branches changed
    // alike.
    CArchive::CheckVersion(ar.ReadInt(), kVersion, "CNetworkGroup::Serialize");
    m_colour = COLORREF(ar.ReadInt());
    ar >> m_nWidth >> m_nHeight;
}

void CNetworkGroup::SetSize(int width, int height, int snap)
{
    if (snap <= 0) {
        m_nWidth = width;
        m_nHeight = height;
        return;
    }
    // With snap 10 a width of 107 gives 10.7, rounded to 11, so 110; a side under half a snap
    // becomes 0.
    const double h = snap;
    m_nWidth = int(std::lround(std::lround(width / h) * h));
    m_nHeight = int(std::lround(std::lround(height / h) * h));
}

CRect CNetworkGroup::GetDrawRect() const
{
    const int index = m_pCircuit ? m_pCircuit->m_groups.IndexOf(this) : -1;
    const CRect r = index >= 0 ? m_pCircuit->GetGroupRect(index) : CRect();
    // Without neurons to enclose, the stored box is used as it is, with no margins added.
    if (r.IsRectEmpty())
        return CRect(x, y, x + m_nWidth, y + m_nHeight);
    int top = 0, bottom = 0, left = 0, right = 0;
    GetMargins(top, bottom, left, right);
    return CRect(r.left - left, r.top - top, r.right + right, r.bottom + bottom);
}

CRect NetworkCircuit::GetGroupRect(int group) const
{
    if (group < 0 || group >= m_groups.GetSize())
        throw std::invalid_argument("group index outside the group list");
    CRect r;
    for (int n : GetNeuronsInGroup(group))
        r.UnionRect(r, Neuron(n)->GetDrawRect());
    return r;
}

void CNetworkGroup::GetMargins(int& top, int& bottom, int& left, int& right) const
{
    top = bottom = left = right = 20;
}

void CNetworkGroup::Offset(int dx, int dy)
{
    // The stored box moves too, so that its position stays in step for when the group has no
    // neurons left.
    CAddIn::Offset(dx, dy);
    const int index = m_pCircuit ? m_pCircuit->m_groups.IndexOf(this) : -1;
    if (index < 0)
        return;
    for (int n : m_pCircuit->GetNeuronsInGroup(index))
        m_pCircuit->Neuron(n)->Offset(dx, dy);
}

CPoint CNetworkGroup::GetConnectPoint(CPoint target) const
{
    return RectEdgePointToward(GetDrawRect(), target);
}

CPoint CNetworkGroup::GetConnectPointForLane(CPoint target, int lane) const
{
    CRect r = GetDrawRect();
    // Lane 0 lies 13 pixels outside the box, lane 1 31 and lane 2 49; the step of 18 equals
    // ConnexionLanes::kSymbolSide.
    r.InflateRect(18 * lane + 13, 18 * lane + 13);
    return RectEdgePointToward(r, target);
}
