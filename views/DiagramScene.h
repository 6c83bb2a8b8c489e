// The picture of a circuit diagram as layers of add-in lists. The model names its lists
// once, in hit order (the top-most first: for a network its markers, neurons, groups,
// connexion nodes, connexion segments, then annotations and images); each layer says
// how it is drawn (its depth), whether it is shown and hit now, and whether its items
// are selected and moved with the selection. The elements stay the model's data: a
// layer adapts its list's items to drawing and hitting (by default as CViewItems, or
// through the layer's own functions for bare records).
//
// All points and rectangles here are layout coordinates.
#pragma once

#include "modelbase/AddIn.h"
#include "platform/Types.h"

#include <climits>
#include <functional>
#include <initializer_list>
#include <vector>

class CDC;

struct DiagramLayer {
    CAddInList* list = nullptr;
    // The model's name for the layer (which of its press handlers takes a hit on it).
    int role = 0;
    // Painted from the lowest depth up; the same depth keeps hit order reversed.
    int depth = 0;
    bool selectable = false;
    // Hit from index 0 up instead of from the last item down.
    bool firstFromStart = false;
    // A press drags the item (or the selection it belongs to); a press on a layer that
    // is not dragged goes to the model (a marker, a connexion's end, a bend node).
    bool dragged = false;
    // Shown and hit now (hidden connexions, a puzzle's lock); always when unset.
    std::function<bool()> shown;
    // Hit but left where it is by the selection's moves (locked notes and pictures).
    std::function<bool()> locked;
    // Whether an item holds the point; its hit rectangle when unset.
    std::function<bool(const CAddIn&, CPoint)> hits;
    // Paints an item; a CViewItem's own Draw when unset.
    std::function<void(CDC&, CAddIn&, int)> draw;

    bool IsShown() const { return !shown || shown(); }
    bool IsLocked() const { return locked && locked(); }
};

struct DiagramHit {
    int layer = -1; // index into the scene's layers; -1 when nothing was hit
    int index = -1; // the item's place in its list
    CAddIn* item = nullptr;
    explicit operator bool() const { return item != nullptr; }
};

// The grid that items snap to: spacing, the layout's margin and the lines drawn across
// each axis at the last paint. Snapping never chooses the margin line while lines exist.
struct DiagramGrid {
    int margin = 0;
    int spacing = 0;
    int linesX = 0;
    int linesY = 0;
    static int SnapCoord(int v, int margin, int spacing, int lines);
    CPoint Snap(CPoint pt) const;
    // Draws the dotted lines inside the layout rectangle and counts them.
    void Draw(CDC& dc, const CRect& layout);
};

// The smallest layout, grown from `layout` in whole steps, that holds `extent` plus the
// margin.
CSize GrowToFit(CSize layout, CPoint extent, int margin, int step);

class CDiagramScene {
public:
    // Layers are given in hit order, the top-most first.
    void AddLayer(DiagramLayer layer) { m_layers.push_back(std::move(layer)); }
    void ClearLayers() { m_layers.clear(); }
    const std::vector<DiagramLayer>& Layers() const { return m_layers; }
    const DiagramLayer& Layer(int i) const { return m_layers[size_t(i)]; }
    // The layer showing a list; -1 when none.
    int LayerOf(const CAddInList* list) const;

    // The top-most item under the point among the layers shown that `wanted` accepts
    // (all when unset).
    DiagramHit HitTest(CPoint pt, const std::function<bool(const DiagramLayer&)>& wanted = {}) const;
    // The top-most item under the point in the first role, in the order given, whose
    // layers shown hold one: a hit order of its own (a context menu's, a double click's)
    // over the same layers.
    DiagramHit HitInOrder(CPoint pt, std::initializer_list<int> roles) const;
    // Whether the item lies in one of the layers (it may have gone during a drag).
    bool Holds(const CAddIn* item) const;
    // Paints the layers shown whose depth lies in [from, to], lowest first, skipping
    // items that miss the clip.
    void Draw(CDC& dc, const CRect& clip, int from = INT_MIN, int to = INT_MAX) const;

    // Selects every item of a selectable layer lying wholly inside the band and
    // deselects the others; returns the union of the items whose state changed.
    CRect SelectInRect(const CRect& band) const;
    // The union of the selected items of the selectable layers.
    CRect SelectedRect() const;
    // The selected items, layer by layer (the layer's index and the item's).
    std::vector<DiagramHit> Selection() const;
    // Moves the selected items of the selectable layers that are not locked.
    void MoveSelection(CSize by) const;

private:
    std::vector<DiagramLayer> m_layers;
};
