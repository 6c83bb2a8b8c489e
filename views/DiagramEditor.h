// The mouse editing of a circuit diagram (views/DiagramScene.h), shared by the models
// that draw one. One press dispatch: a press in a mode other than Move goes to the
// model; else the layout's handle, then the top-most item: an item of a dragged layer
// is moved (or the selection it belongs to; with Ctrl a copy is made), any other item
// is offered to the model (markers, connexion ends, bend nodes), and empty layout
// starts a rubber band. Every drag is one CAddInDrag that the view runs from its own
// mouse events; Escape and the right button cancel it and nothing moves. Every edit
// ends in one tail: the document is marked modified, the layout grows to hold the
// circuit, the items snap, the tooltips are rebuilt and the view repaints.
#pragma once

#include "views/DiagramScene.h"
#include "views/ViewItem.h"

#include <memory>
#include <vector>

class CNetworkLayoutBox;

// What the next left press does. Move: the press dispatch above; the others are the
// model's own picks (a new item placed, two items connected, a line drawn, one picked).
enum class DiagramMode { Move, Place, Connect, Line, Pick };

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
    // A press in a mode other than Move: true when it was used.
    virtual bool ModePress(DiagramMode /*mode*/, CPoint /*client*/, bool /*ctrl*/) { return false; }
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
    void SetLayoutBox(CNetworkLayoutBox* box) { m_pBox = box; }
    CDiagramScene& Scene() const { return m_scene; }

    DiagramMode Mode() const { return m_mode; }
    // The next press goes to the model in that mode; it then falls back to Move.
    void SetMode(DiagramMode mode) { m_mode = mode; }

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

private:
    CDiagramScene& m_scene;
    IDiagramHost& m_host;
    int m_nGrowStep;
    CNetworkLayoutBox* m_pBox = nullptr;
    DiagramMode m_mode = DiagramMode::Move;
};
