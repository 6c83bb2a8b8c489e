// Where a point on the layout meets the connexions, on the paths of the last paint: the
// hit tests of the setup view's connexion layers, its tooltips and its commands.
#pragma once

#include "platform/Types.h"

class CNetworkConnexion;
class CNetworkData;

// What a point hits of a connexion: the connexion (-1: none), the node (a path point, 1
// to N), whether on that node, whether on the end symbol.
struct NetworkCxHit {
    int cx = -1;
    int node = -1;
    bool onNode = false;
    bool atEnd = false;
    explicit operator bool() const { return cx >= 0; }
};

// Whether connexions are shown and hit: both switches of the puzzle on.
bool ConnexionsHit(const CNetworkData& data);
// Whether the connexion is drawn (its type shown).
bool ConnexionShown(const CNetworkData& data, const CNetworkConnexion& cx);
// The symbol or, through its bounding box first, a segment or node of the path under the
// probe (the point inflated by 2 pixels); `hit` says which (its cx left as it was).
bool SegmentHit(const CNetworkConnexion& cx, CPoint pt, NetworkCxHit& hit);
// Whether the connexion's end symbol, as last painted, holds the point.
bool SymbolHit(const CNetworkData& data, const CNetworkConnexion& cx, CPoint pt);
// The connexion under a layout point, in list order.
NetworkCxHit HitTestConnexionSegment(const CNetworkData& data, CPoint layout);
// The top-most connexion whose symbol holds the point; -1 when none or when connexions
// are not hit.
int HitTestConnexions(const CNetworkData& data, CPoint layout);
// The connexion whose symbol, else whose line, holds the point; -1 when none.
int ConnexionAt(const CNetworkData& data, CPoint layout);
