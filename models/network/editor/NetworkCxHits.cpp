/*
 * Finds which connexion lies under a layout point, from the path and symbol place each connexion
 * holds. ConnexionAt tries the symbols first and falls back on the lines; both searches give
 * nothing while either puzzle switch is off, and both pass over connexions that are not shown.
 */
#include "models/network/editor/NetworkCxHits.h"

#include "controls/Geometry.h"
#include "models/network/core/NetworkData.h"

#include <vector>

bool ConnexionsHit(const CNetworkData& data)
{
    return data.m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowConnexions] &&
           data.m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowSynTypes];
}

bool ConnexionShown(const CNetworkData& data, const CNetworkConnexion& cx)
{
    // The casts turn a negative kind or type into a huge value, so one comparison each keeps the
    // table indices in range: a type of -1 becomes 4294967295 and fails.
    if (unsigned(cx.m_nKind) >= 3u || unsigned(cx.m_nType) >= 26u)
        return false;
    return data.m_layout.m_bCxVisible[cx.m_nKind][cx.m_nType] != 0;
}

bool SegmentHit(const CNetworkConnexion& cx, CPoint pt, NetworkCxHit& hit)
{
    const std::vector<CPoint>& path = cx.m_path;
    if (path.size() < 2)
        return false;
    // The symbol goes before the path, or a point on it could be reported as part of the last
    // segment.
    if (cx.GetRect().PtInRect(pt)) {
        hit.atEnd = hit.onNode = true;
        hit.node = int(cx.m_nodes.size()) - 1;
        return true;
    }
    const CRect probe(pt.x - 2, pt.y - 2, pt.x + 2, pt.y + 2);
    CRect box = cx.PathBounds();
    box.InflateRect(2, 2);
    if (!box.PtInRect(pt))
        return false;
    for (size_t k = 1; k < path.size(); ++k) {
        // Inner points alone count as nodes, each tried before the segment ending there: of four
        // points, 1 and 2.
        if (k + 1 < path.size() && probe.PtInRect(path[k])) {
            hit.onNode = true;
            hit.node = int(k);
            return true;
        }
        if (SegmentIntersectsRect(path[k - 1].x, path[k - 1].y, path[k].x, path[k].y, probe)) {
            hit.node = int(k);
            return true;
        }
    }
    return false;
}

bool SymbolHit(const CNetworkData& data, const CNetworkConnexion& cx, CPoint pt)
{
    return !cx.m_path.empty() && ConnexionShown(data, cx) && cx.GetRect().PtInRect(pt);
}

NetworkCxHit HitTestConnexionSegment(const CNetworkData& data, CPoint layout)
{
    if (!ConnexionsHit(data))
        return {};
    for (int i = 0; i < data.m_circuit.m_cxList.GetSize(); ++i) {
        const CNetworkConnexion& cx = *data.m_circuit.m_cxList.At(i);
        NetworkCxHit hit;
        if (ConnexionShown(data, cx) && SegmentHit(cx, layout, hit)) {
            hit.cx = i;
            return hit;
        }
    }
    return {};
}

int HitTestConnexions(const CNetworkData& data, CPoint layout)
{
    if (!ConnexionsHit(data))
        return -1;
    // Backwards, so the later of two overlapping symbols wins; the segment search runs forwards
    // and returns the earlier connexion.
    for (int i = data.m_circuit.m_cxList.GetSize() - 1; i >= 0; --i) {
        if (SymbolHit(data, *data.m_circuit.m_cxList.At(i), layout))
            return i;
    }
    return -1;
}

int ConnexionAt(const CNetworkData& data, CPoint layout)
{
    const int cx = HitTestConnexions(data, layout);
    return cx >= 0 ? cx : HitTestConnexionSegment(data, layout).cx;
}
