// The setup view's circuit painted on its layout: the layout's frame and resize box, the
// scene's layers in their order (images, the grid, markers, neurons, groups, annotations),
// the connexions with their lanes, the compartment links and the group tracker. The
// connexions are laid out and painted into a layer of the view's client that is kept from
// one paint to the next and built again only where they changed.
#pragma once

#include "models/network/editor/NetworkCxLayout.h"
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

private:
    void DrawLayoutBitmap(CDC& dc, const CNetworkData& data);
    static void CountGridLines(DiagramGrid& grid, const CRect& layout);
    void DrawConnexions(CDC& dc, CNetworkData& data, const Frame& frame, const CRect& clip);
    // A digest of what every connexion's look reads beside its own fields: how the symbols
    // are filled, the text's font and colour, and the layer's size.
    static std::uint64_t LookDigest(const CNetworkData& data, const CDC& dc, QSize size);
    // The client areas where the layout changed, on a grid of tiles joined into rows.
    std::vector<CRect> ChangedClientAreas(const Frame& frame) const;
    void PaintConnexionLayer(const CNetworkData& data, const CDC& like, const Frame& frame,
                             const std::vector<CRect>& parts);
    void ScrollConnexionLayer(const CNetworkData& data, const CDC& like, const Frame& frame);
    // The connexions among `which` that meet the clip, in list order.
    void PaintConnexions(const CNetworkData& data, CDC& dc, const CRect& clip, const std::vector<int>& which) const;
    // The connexions whose bounds meet the layout area.
    void ConnexionsIn(const CRect& area, std::vector<int>& which) const;
    static void DrawCompartmentLinks(CDC& dc, const CNetworkData& data);

    CDiagramLayoutBox m_layoutBox;
    CNetworkCxLayout m_layout;
    std::uint64_t m_look = 0; // LookDigest as m_cxLayer was painted
    bool m_bLayingOut = false;
    std::vector<int> m_which; // a paint's connexions, kept to spare their allocation
    QImage m_cxLayer;         // the connexions over the client, on transparency
    QImage m_scratch;         // where the parts painted again are drawn before they are copied
    CPoint m_cxLayerScroll;   // the scroll position m_cxLayer was painted at
    QByteArray m_bitmapBytes; // the layout bitmap decoded last: its picture, and as drawn
    QImage m_bitmap;
    QImage m_bitmapShown;
};
