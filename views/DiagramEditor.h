// The mouse editing of a circuit diagram (views/DiagramScene.h), shared by the models
// that draw one. One press dispatch: the layout's handle, then the top-most item: an
// item of a dragged layer is moved (or the selection it belongs to; with Ctrl a copy is
// made), any other item is offered to the model (markers, connexion ends, bend nodes),
// and empty layout starts a rubber band; an armed pick (DiagramMode) takes the presses
// itself while it lasts. Every drag is one CAddInDrag that the view runs from its own
// mouse events; Escape and the right button cancel it and nothing moves. Every edit
// ends in one tail: the document is marked modified, the layout grows to hold the
// circuit, the items snap, the tooltips are rebuilt and the view repaints.
#pragma once

#include "views/DiagramScene.h"
#include "views/ViewItem.h"

#include <QtCore/qnamespace.h>
#include <functional>
#include <memory>
#include <vector>

class CDiagramLayoutBox;

// What the next left press does. Move: the press dispatch above. The others are armed
// picks (Arm), each run as one drag that outlives the button: Place takes the next
// press wherever it is; Pick the top-most item of a layer under the next press; Connect
// a press on an item, a rubber line, and the item the button is released on; Line a
// press on an item and a rubber line to where the button is released; ConnectClicks a
// click on an item, a rubber line, and the item clicked next (clicks on no item are let
// pass). Connect and Line end at once on a press that misses every item. Escape and the
// right button give a pick up. When it is done or given up, the mode falls back to Move.
enum class DiagramMode { Move, Place, Connect, Line, Pick, ConnectClicks };

// What an armed pick found, in layout coordinates.
struct DiagramPick {
    CPoint press;          // where the left button went down (the first click)
    DiagramHit from;       // the item pressed on; none for Place or a miss
    CPoint release;        // Connect, Line: where the button went up; ConnectClicks: the second click
    DiagramHit to;         // Connect: the item released on; ConnectClicks: the item clicked second
    bool ctrl = false;     // Ctrl was held at the press
    bool leftFrom = false; // Connect: the pointer went off the item pressed before the release
};

// An armed pick: its mode, the layer whose items it takes (an index into the scene's
// layers; none for Place), and what to do when it is done or given up.
struct DiagramArm {
    DiagramMode mode = DiagramMode::Place;
    int layer = -1;
    std::function<void(const DiagramPick&)> done;
    std::function<void()> cancelled;
};

// A press taken by the editor or the model: the drag that follows it, if any.
struct DiagramPress {
    bool taken = false;
    std::unique_ptr<CAddInDrag> drag;
    static DiagramPress Taken(std::unique_ptr<CAddInDrag> drag = nullptr) { return {true, std::move(drag)}; }
};

// The model's and the view's side of the editing.
class IDiagramHost {
public:
    virtual ~IDiagramHost() = default;
    // The view's scroll position and client rectangle (where drags may go).
    virtual CPoint ScrollPos() const = 0;
    virtual CRect ClientBounds() const = 0;
    // Repaints a layout rectangle; everything when it is empty.
    virtual void Repaint(const CRect& layout) = 0;

    virtual int Margin() const = 0;
    // What the layout must hold, the layout's size, and a new size (the view tells the
    // other views).
    virtual CPoint Extent() const = 0;
    virtual CSize LayoutSize() const = 0;
    virtual void SetLayoutSize(CSize size) = 0;
    virtual void SnapAll() = 0;
    virtual void RebuildTooltips() = 0;
    virtual void MarkModified() = 0;

    // Copies of the items, moved by the offset (with what joins them).
    virtual void Duplicate(const std::vector<DiagramHit>& items, CSize offset) = 0;
    // Deletes the selected items (with what joins them).
    virtual void DeleteSelection() = 0;
    // Whether a press may take the items of a layer now (a puzzle may lock some).
    virtual bool Pressable(const DiagramLayer& /*layer*/) const { return true; }
    // Whether a press on empty layout starts a rubber band.
    virtual bool CanBand() const { return true; }
    // A press on an item of a layer that is not dragged.
    virtual DiagramPress PressOn(const DiagramHit& /*hit*/, CPoint /*client*/, bool /*ctrl*/) { return {}; }
    // The cursor of an armed pick: whether the item under it can be taken; the arrow again
    // when the pick ends.
    virtual void ShowModeCursor(Qt::CursorShape /*shape*/) {}
};

class CDiagramEditor {
public:
    // A press that moves less than this in both directions is a click.
    static constexpr int kClickSlop = 2;

    CDiagramEditor(CDiagramScene& scene, IDiagramHost& host, int growStep)
        : m_scene(scene), m_host(host), m_nGrowStep(growStep)
    {
    }
    // The handle by which the layout is resized; none when null.
    void SetLayoutBox(CDiagramLayoutBox* box) { m_pBox = box; }
    CDiagramScene& Scene() const { return m_scene; }

    DiagramMode Mode() const { return m_mode; }
    // Arms a pick: the drag the view runs until the pick is done or given up. The mode is
    // the pick's until then, and Move again after.
    std::unique_ptr<CAddInDrag> Arm(DiagramArm arm);
    // The top-most item of a layer under a client point (none for no layer).
    DiagramHit HitIn(int layer, CPoint client) const;

    // A left press at a client point.
    DiagramPress Press(CPoint client, bool ctrl);
    // A press on an item: its drag (the selection's when it is selected).
    std::unique_ptr<CAddInDrag> DragItem(const DiagramHit& hit, CPoint client, bool ctrl);
    // A rectangle (layout coordinates) dragged from the press; `drop` gets the movement.
    std::unique_ptr<CAddInDrag> MoveRect(CPoint client, const CRect& layout, std::function<CRect(CSize)> drop) const;
    std::unique_ptr<CAddInDrag> RubberBand(CPoint client);
    std::unique_ptr<CAddInDrag> LayoutBoxDrag(CPoint client);

    // A key: Delete deletes the selection. True when it was used.
    bool Key(int key);

    // The drop of an item's drag (public for the model's own drags of items).
    void DropItem(CAddIn* pressed, CSize moved, bool ctrl);
    // Selects what a band (layout coordinates) encloses, deselects the rest, repaints.
    void SelectInRect(const CRect& band);
    // Grows the layout to hold the circuit; true when it grew.
    bool GrowToFit();
    // The tail of every edit.
    void AfterEdit();

    CPoint ToLayout(CPoint client) const;
    CRect ToClient(const CRect& layout) const;
    IDiagramHost& Host() const { return m_host; }

private:
    CDiagramScene& m_scene;
    IDiagramHost& m_host;
    int m_nGrowStep;
    CDiagramLayoutBox* m_pBox = nullptr;
    DiagramMode m_mode = DiagramMode::Move;
};
