// The picture of a view that draws while a run steps. Qt paints on a widget only inside
// its paint event, so such a view keeps its picture in an image:
//  - live drawing (a trace's new segment) goes through the DC that BeginLive gives, into
//    the image; what it touched is copied to the screen at most once per screen refresh,
//    however fast the model steps;
//  - the paint event calls Paint, which copies the exposed part from the image, after
//    asking the view's renderer to draw that part again whenever the repaint was asked
//    for by anyone but the live drawing (an invalidated rectangle, an uncovered window);
//  - drag feedback (rubber bands, moving outlines) is not drawn into the image: the view
//    paints it over the copy, from the state of the drag, after Paint; where the feedback
//    moves, the view asks for RepaintAsIs, so that a drag step costs a copy of what it
//    covers however large the picture.
//
// Typical view:
//   CMyView() : m_backing(this) { m_backing.SetRenderer([this](CDC& dc) { DrawAll(dc); }); }
//   void resizeEvent(QResizeEvent*) override { m_backing.Resize(size()); }
//   void paintEvent(QPaintEvent* e) override { QPainter p(this); m_backing.Paint(p, e->rect()); ...feedback... }
//   run start:  liveDC = m_backing.BeginLive(frameTopLeft, frameClip);
//   run end:    m_backing.EndLive(); liveDC = nullptr;
// A live drawing left open costs nothing once it stops drawing: the flush timer rests
// until the next drawing, but a view should still end it when its run ends.
#pragma once

#include "platform/Gdi.h"

#include <QImage>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class QPainter;
class QRegion;
class QWidget;

class CBackingImage : public QObject {
public:
    // Draws the view's picture, background included, into the DC, whose clip is the part
    // to draw (client coordinates); drawing outside it costs little.
    using Renderer = std::function<void(CDC& dc)>;

    explicit CBackingImage(QWidget* view);
    ~CBackingImage() override;

    void SetRenderer(Renderer renderer) { m_renderer = std::move(renderer); }
    // The image follows the view's size; a new size draws everything again at the next
    // paint. A live DC goes on drawing into the resized image. A size larger than any
    // screen, or one there is no memory for, keeps the image as it is.
    void Resize(const QSize& size);
    QImage& Image() { return m_image; }

    // Starts live drawing: a DC with its origin at origin and clipped to clip (client
    // coordinates), valid until EndLive. Ends a live drawing still going.
    CDC* BeginLive(CPoint origin, const CRect& clip);
    // Copies what the live drawing touched to the screen and ends it.
    void EndLive();
    CDC* LiveDC() const;

    // Copies what the live drawing touched so far to the screen now.
    void FlushLive();

    // Asks for a repaint of a part whose picture has not changed (a drag's feedback moved
    // over it): the paint copies it from the image without drawing it again.
    void RepaintAsIs(const CRect& rect);
    // The picture changed: the next paint draws everything it covers again, even where a
    // repaint as is is asked for after this call and before that paint.
    void ForgetAsIs()
    {
        m_asIsRect = CRect();
        m_bRedraw = true;
    }

    // For the view's paint event: each rectangle of the region is drawn again on its
    // own, so that a control's repaint beside the plot does not draw the plot again.
    void Paint(QPainter& painter, const QRegion& exposed);

private:
    class CLiveDC;
    void ScheduleFlush();

    QWidget* m_pView;                           // not owned; owns this object
    QImage m_image{1, 1, QImage::Format_RGB32}; // never null: the DCs draw into it
    Renderer m_renderer;
    std::unique_ptr<CLiveDC> m_live;
    bool m_bRedraw = false; // the picture changed since the last paint
    QTimer m_flushTimer;
    int m_quietFlushes = 0; // flushes in a row that found nothing drawn
    CRect m_liveRect;       // asked for by the live drawing since the last paint
    CRect m_asIsRect;       // asked for by RepaintAsIs since the last paint
};
