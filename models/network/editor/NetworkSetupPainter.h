// The setup view's circuit painted on its layout: the layout's frame and resize box, the
// scene's layers in their order (images, the grid, markers, neurons, groups, annotations),
// the connexions with their lanes, the compartment links and the group tracker. The
// connexions are laid out and painted into a layer of the view's client that is kept from
// one paint to the next and built again only where they changed.
#pragma once

#include "models/network/editor/NetworkCxLayout.h"
#include "models/network/editor/NetworkCxTiles.h"
#include "platform/Types.h"
#include "views/DiagramLayoutBox.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <cstdint>
#include <vector>

class CDC;
class CDiagramScene;
class CNetworkData;
class CNetworkNeuron;
struct DiagramGrid;

// The line that shows a compartment link between two neurons drawn as spheres or
// cylinders: from the outline of one to the outline (or the nearer end) of the other;
// false when they overlap and no line shows.
bool CompartmentLinkLine(const CNetworkNeuron& a, const CNetworkNeuron& b, CPoint& from, CPoint& to);

class CNetworkSetupPainter {
public:
    // What a paint reads of its view.
    struct Frame {
        CDiagramScene& scene; // bound to the data's lists
        DiagramGrid& grid;    // its lines counted by the paint, for snapping
        QSize size;           // the client's
        CPoint scroll;
        CRect layout; // the layout less its margin
        COLORREF background;
        int trackedGroup; // the group with the resize tracker, -1 for none
    };
    // The whole client: its background, then the circuit when there is data.
    void Draw(CDC& dc, CNetworkData* data, const Frame& frame);
    CDiagramLayoutBox& LayoutBox() { return m_layoutBox; }
    // The connexions' layout brought up to date before a paint, with its progress told
    // when it lays out the whole list: false when progress stopped it.
    bool LayOutConnexions(CNetworkData& data, const CNetworkCxLayout::Progress& progress);

    // What the paints drew so far, for tests and benches.
    struct Counts {
        int draws = 0;          // whole pictures drawn
        int wholeLayers = 0;    // connexion layers painted whole
        int tiles = 0;          // tiles of the layer painted again after edits
        std::int64_t lines = 0; // connexions drawn into the layer
    };
    const Counts& PaintCounts() const { return m_counts; }

private:
    void DrawLayoutBitmap(CDC& dc, const CNetworkData& data);
    static void CountGridLines(DiagramGrid& grid, const CRect& layout);
    void DrawConnexions(CDC& dc, CNetworkData& data, const Frame& frame, const CRect& clip);
    // A digest of what every connexion's look reads beside its own fields: how the symbols
    // are filled, the text's font and colour, and the layer's size.
    static std::uint64_t LookDigest(const CNetworkData& data, const CDC& dc, QSize size);
    // How far beyond its square a connexion's symbol may colour: its wide pen and its
    // letter in the font the paint draws it with.
    static int SymbolReach(const CDC& dc);
    // The box a symbol at that place may colour.
    CRect SymbolBox(CPoint anchor) const;
    CNetworkCxTiles::Picture PictureOf(const CNetworkConnexion& cx) const;
    void PaintConnexionLayer(const CNetworkData& data, const CDC& like, const Frame& frame,
                             const std::vector<CRect>& parts);
    void ScrollConnexionLayer(const CNetworkData& data, const CDC& like, const Frame& frame);
    // The tiles the changed connexions met or meet painted again, with the index of the
    // tiles brought up to date first.
    void PaintChangedTiles(const CNetworkData& data, const CDC& like, const Frame& frame);
    void IndexTiles(const CNetworkData& data, const Frame& frame);
    std::vector<CRect> MarkedAreas() const;
    // A DC over the layer, drawing as `like` does, at the frame's scroll.
    static void PrepareLayerDC(CDC& dc, const CDC& like, const Frame& frame);
    // The connexions among `which` that meet the clip, in list order.
    void PaintConnexions(const CNetworkData& data, CDC& dc, const CRect& clip, const std::vector<int>& which);
    // The connexions whose pictures may meet the layout area.
    void ConnexionsIn(const CRect& area, std::vector<int>& which) const;
    static void DrawCompartmentLinks(CDC& dc, const CNetworkData& data);

    CDiagramLayoutBox m_layoutBox;
    CNetworkCxLayout m_layout;
    std::uint64_t m_look = 0; // LookDigest as m_cxLayer was painted
    int m_nSymbolReach = 0;   // SymbolReach as m_cxLayer was painted
    bool m_bLayingOut = false;
    std::vector<int> m_which;           // a paint's connexions, kept to spare their allocation
    QImage m_cxLayer;                   // the connexions over the client, on transparency
    CPoint m_cxLayerScroll;             // the scroll position m_cxLayer was painted at
    CNetworkCxTiles m_tiles;            // of m_cxLayer, built at the first edit after it is painted whole or scrolled
    std::vector<std::uint8_t> m_marked; // a paint's tiles to paint again
    Counts m_counts;
    QByteArray m_bitmapBytes; // the layout bitmap decoded last: its picture, and as drawn
    QImage m_bitmap;
    QImage m_bitmapShown;
};
