/*
 * Keeps a drawing of the channel in an off-screen picture and edits that picture in place as the
 * state changes. A cartoon's DrawState opens a painter with Begin, paints the outdated parts over
 * in white, draws their new form, stores the new state and reports the touched area through
 * Changed. Changed gathers areas until a timer asks for a paint, and the paint event copies the
 * picture to the window. Erasing relies on the stored state and ligand position, so both must
 * still describe the picture when it starts.
 */
#include "models/patch/ChannelCartoons.h"

#include "models/patch/PatchData.h"
#include "platform/Random.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

namespace {

constexpr int kUnitsWide = 72;
constexpr int kUnitsHigh = 60;
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

// Shapes in drawing units; rectangles exclude their right and bottom edges.
const QRect kMembraneLeft(QPoint(0, 31), QPoint(7, 40));
const QRect kMembraneRight(QPoint(61, 31), QPoint(71, 40));
// The gate slides 8 units between its two places, and both cover the left wall of the pore at x 30
// (x 28 in the agonist cartoon). Wiping one place and drawing the other therefore mends the wall
// that the wipe cut.
const QRect kGateOpen(QPoint(20, 31), QPoint(31, 33));
const QRect kGateShut(QPoint(28, 31), QPoint(39, 33));
const QPoint kLeftHalf[] = {{8, 28}, {30, 28}, {30, 48}, {8, 48}, {8, 28}};
const QPoint kRightHalf[] = {{42, 28}, {61, 28}, {61, 48}, {42, 48}, {42, 28}};
// A single stroke draws the shaft and both heads by going back over each tip.
const QPoint kArrow[] = {{32, 26}, {36, 22}, {40, 26}, {36, 22}, {36, 54}, {32, 50}, {36, 54}, {40, 50}};
// A knob between x 17 and 22 rises to y 31 here; in kCleftFull it ends at y 41, which makes room
// for the docked agonist.
const QPoint kCleftEmpty[] = {{8, 28},  {14, 28}, {14, 42}, {17, 42}, {17, 31}, {22, 31},
                              {22, 42}, {26, 42}, {26, 28}, {28, 28}, {28, 48}, {8, 48}};
const QPoint kCleftFull[] = {{8, 28},  {14, 28}, {14, 42}, {17, 42}, {17, 41}, {22, 41},
                             {22, 42}, {26, 42}, {26, 28}, {28, 28}, {28, 48}, {8, 48}};
const QPoint kAgonist[] = {{0, 0}, {8, 0}, {8, 4}, {3, 4}, {3, 11}, {8, 11}, {8, 15}, {0, 15}};
const QPoint kBlocker[] = {{0, 0}, {18, 0}, {18, 7}, {12, 7}, {12, 16}, {6, 16}, {6, 7}, {0, 7}};

// The states of the general scheme, and the arrowhead of each transition by rate index.
const QPoint kStatePoints[5] = {{36, 15}, {58, 25}, {58, 45}, {14, 45}, {14, 25}};
// Row 4 * s + j belongs to exit j of state s, and the middle point is the tip. Row 0 ends at (52,
// 22), short of the disc at (58, 25), so the head stays visible.
const QPoint kArrowHeads[20][3] = {
    {{51, 20}, {52, 22}, {49, 23}}, {{54, 37}, {54, 39}, {51, 39}}, {{18, 37}, {18, 39}, {21, 39}},
    {{21, 20}, {20, 22}, {23, 23}}, {{42, 16}, {40, 17}, {41, 19}}, {{56, 38}, {58, 40}, {60, 38}},
    {{25, 38}, {24, 40}, {26, 42}}, {{33, 23}, {31, 25}, {33, 27}}, {{42, 21}, {40, 21}, {40, 23}},
    {{56, 32}, {58, 30}, {60, 32}}, {{31, 43}, {29, 45}, {31, 47}}, {{29, 34}, {29, 32}, {31, 32}},
    {{32, 23}, {32, 21}, {30, 21}}, {{41, 32}, {43, 32}, {43, 34}}, {{41, 43}, {44, 45}, {41, 47}},
    {{12, 32}, {14, 30}, {16, 32}}, {{30, 16}, {32, 17}, {31, 19}}, {{39, 23}, {41, 25}, {39, 27}},
    {{47, 38}, {48, 40}, {46, 42}}, {{12, 38}, {14, 40}, {16, 38}},
};

template <size_t Count> QPolygon Poly(const QPoint (&points)[Count], QPoint offset = {})
{
    QPolygon polygon(static_cast<int>(Count));
    for (size_t i = 0; i < Count; ++i)
        polygon[int(i)] = points[i] + offset;
    return polygon;
}

// Width 0 gives a line one pixel wide at any window size, while other widths are in drawing units
// and grow with the window. Without antialiasing, a white stroke with the same pen and points
// covers exactly the pixels of the coloured one, which is what erasing depends on.
void Pen(QPainter& p, const QColor& colour, int width = 0)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

void FillRect(QPainter& p, const QRect& r, const QColor& colour)
{
    Pen(p, colour);
    p.setBrush(colour);
    p.drawRect(r);
}

void Gate(QPainter& p, bool open, bool erase)
{
    FillRect(p, open ? kGateOpen : kGateShut, erase ? Qt::white : kGreen);
}

void IonArrow(QPainter& p, bool erase)
{
    Pen(p, erase ? Qt::white : Qt::black, 2);
    p.drawPolyline(kArrow, 8);
}

void Membrane(QPainter& p)
{
    FillRect(p, kMembraneLeft, kBlue);
    FillRect(p, kMembraneRight, kBlue);
}

// The agonist cartoon passes false because its cleft outline takes the place of the left half.
void Halves(QPainter& p, bool left)
{
    Pen(p, kBlue);
    p.setBrush(Qt::NoBrush);
    if (left)
        p.drawPolyline(kLeftHalf, 5);
    p.drawPolyline(kRightHalf, 5);
}

void Line(QPainter& p, const QColor& colour, std::initializer_list<QPoint> points)
{
    Pen(p, colour);
    p.drawPolyline(points.begin(), int(points.size()));
}

} // namespace

// ---- The common window ----

CCartoonWnd::CCartoonWnd(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background before a paint, so the picture has to cover the whole
    // window.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_repaintTimer.setSingleShot(true);
    m_repaintTimer.setInterval(16);
    connect(&m_repaintTimer, &QTimer::timeout, this, [this] {
        // The area is handed over and then emptied, so that the next change starts a new one.
        update(m_dirty);
        m_dirty = QRect();
    });
}

void CCartoonWnd::Invalidate()
{
    m_bStale = true;
    update();
}

void CCartoonWnd::Redraw()
{
    // A window of zero width or height still gets a picture of one pixel, since no painter can
    // open on an empty image.
    m_image = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_image.fill(Qt::white);
    QPainter p(&m_image);
    p.setWindow(0, 0, kUnitsWide, kUnitsHigh);
    p.setViewport(0, 0, m_image.width(), m_image.height());
    DrawWhole(p);
    ++m_nWholeDraws;
    m_bStale = false;
}

void CCartoonWnd::Begin(QPainter& p)
{
    // Redraw uses the state from before the change, so the erasing that follows finds what it
    // expects. Its own painter is gone before p opens, as an image takes one painter at a time.
    if (m_bStale || m_image.size() != size().expandedTo(QSize(1, 1)))
        Redraw();
    p.begin(&m_image);
    p.setWindow(0, 0, kUnitsWide, kUnitsHigh);
    p.setViewport(0, 0, m_image.width(), m_image.height());
}

void CCartoonWnd::Changed(const QRectF& units)
{
    const double sx = double(width()) / kUnitsWide;
    const double sy = double(height()) / kUnitsHigh;
    // Scales units to pixels, rounds outwards and adds 2 pixels for the pen. In a window of 720 by
    // 600, a part at (20, 21) of 22 by 35 units becomes (198, 208) with 224 by 354 pixels.
    m_dirty |= QRectF(units.x() * sx, units.y() * sy, units.width() * sx, units.height() * sy)
                   .toAlignedRect()
                   .adjusted(-2, -2, 2, 2);
    // A running timer is not restarted; otherwise a fast run of changes could put off the repaint
    // for ever.
    if (!m_repaintTimer.isActive())
        m_repaintTimer.start();
}

void CCartoonWnd::paintEvent(QPaintEvent* event)
{
    ++m_nPaints;
    if (m_bStale || m_image.size() != size().expandedTo(QSize(1, 1)))
        Redraw();
    QPainter p(this);
    p.drawImage(event->rect(), m_image, event->rect());
}

void CCartoonWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No update is asked for here, because Qt sends a paint after a resize.
    m_bStale = true;
}

// ---- Simple ----

void CSimpleCart::DrawWhole(QPainter& p)
{
    Membrane(p);
    Halves(p, true);
    Gate(p, m_nState != 0, false);
    if (m_nState != 0)
        IonArrow(p, false);
}

void CSimpleCart::DrawState(int state)
{
    QPainter p;
    Begin(p);
    const bool wasOpen = m_nState != 0;
    // The arrow goes first: its white stroke would otherwise cut through the shut gate, which lies
    // across the same x range.
    if (wasOpen)
        IonArrow(p, true);
    Gate(p, wasOpen, true);
    Gate(p, !wasOpen, false);
    if (!wasOpen)
        IonArrow(p, false);
    m_nState = state;
    Changed(QRect(QPoint(20, 21), QPoint(41, 55)));
}

// ---- Ligands ----

void CLigandCart::PlaceLigand(QPainter& p, QPoint at)
{
    // Has to run before m_nX and m_nY change, as they tell where the old ligand is.
    DrawLigand(p, QPoint(m_nX, m_nY), true);
    // The box fits either ligand, 0 to 18 by 0 to 16 units. A move from (2, 2) to (27, 19) reports
    // everything from (2, 2) to (45, 35).
    const QRect before = Poly(kBlocker).boundingRect().united(Poly(kAgonist).boundingRect()).translated(m_nX, m_nY);
    m_nX = at.x();
    m_nY = at.y();
    DrawLigand(p, at, false);
    Changed(before.united(before.translated(at.x() - before.x(), at.y() - before.y())));
}

// Moves the ligand alone: state, gate and cleft stay, so the next whole drawing places the ligand
// by the stored state again.
void CLigandCart::DrawBinding(bool bound)
{
    QPainter p;
    Begin(p);
    PlaceLigand(p, bound ? Docked() : RandomFree());
}

// ---- Agonist ----

QPoint CAgonistCart::RandomFree() const
{
    // The largest draw gives x 64 and y 7. With a ligand of 8 by 15 units that ends at x 72, the
    // window's edge, and at y 22, above the cleft's top at 28.
    const int x = int(CrtRand() * 64.0 / CRT_RAND_MAX);
    const int y = int(CrtRand() * 7.0 / CRT_RAND_MAX);
    return {x, y};
}

void CAgonistCart::DrawLigand(QPainter& p, QPoint at, bool erase) const
{
    Pen(p, erase ? Qt::white : kRed);
    p.setBrush(Qt::white);
    p.drawPolygon(Poly(kAgonist, at));
}

void CAgonistCart::DrawWhole(QPainter& p)
{
    Membrane(p);
    Halves(p, false);
    Pen(p, kBlue);
    p.setBrush(Qt::white);
    // The white fill would hide the tip of the open gate, so the cleft comes before the gate.
    p.drawPolygon(m_nState == 0 ? kCleftEmpty : kCleftFull, 12);
    Gate(p, m_nState == 2, false);
    if (m_nState == 2)
        IonArrow(p, false);
    // A free ligand returns to (2, 2) here instead of a random place; storing the position lets
    // the next erase find it.
    m_nX = m_nState == 0 ? 2 : Docked().x();
    m_nY = m_nState == 0 ? 2 : Docked().y();
    DrawLigand(p, QPoint(m_nX, m_nY), false);
}

void CAgonistCart::DrawState(int state)
{
    QPainter p;
    Begin(p);
    if (state == 0) { // unbinding: the ligand leaves, the cleft opens
        // The docked ligand overlaps the knob, so it must be wiped before the knob's outline is
        // drawn again.
        PlaceLigand(p, RandomFree());
        Line(p, Qt::white, {{17, 41}, {22, 41}});
        Line(p, kBlue, {{22, 41}, {22, 31}, {17, 31}, {17, 42}});
        m_nState = 0;
    } else if (state == 1) {
        if (m_nState == 2) { // closing
            IonArrow(p, true);
            Gate(p, true, true);
            // Mends the cleft wall at x 26, which the open gate crossed and the shut gate,
            // starting at x 28, does not cover.
            Line(p, kBlue, {{26, 34}, {26, 30}});
            Gate(p, false, false);
        } else if (m_nState == 0) { // binding: the cleft closes round the ligand
            // The knob is wiped before the ligand docks, because these white lines would cross the
            // ligand's outline.
            Line(p, Qt::white, {{17, 41}, {17, 31}, {22, 31}, {22, 41}});
            Line(p, kBlue, {{22, 41}, {17, 41}});
            PlaceLigand(p, Docked());
        }
        m_nState = 1;
    } else {
        // Cleft and ligand already have their bound form from state 1, so gate and arrow are
        // enough.
        Gate(p, false, true);
        Gate(p, true, false);
        IonArrow(p, false);
        m_nState = 2;
    }
    Changed(QRect(QPoint(14, 21), QPoint(41, 55)));
}

// ---- Antagonist ----

QPoint CAntagonistCart::RandomFree() const
{
    // With the blocker's 18 by 16 units, the largest draw, (54, 6), again ends at x 72 and y 22.
    const int x = int(CrtRand() * 54.0 / CRT_RAND_MAX);
    const int y = int(CrtRand() * 6.0 / CRT_RAND_MAX);
    return {x, y};
}

void CAntagonistCart::DrawLigand(QPainter& p, QPoint at, bool erase) const
{
    Pen(p, erase ? Qt::white : kRed);
    p.setBrush(Qt::white);
    p.drawPolygon(Poly(kBlocker, at));
}

void CAntagonistCart::DrawWhole(QPainter& p)
{
    Membrane(p);
    Halves(p, true);
    // The gate stays open in the blocked state 2; it is the ligand in the pore that stops the
    // flow.
    Gate(p, m_nState != 0, false);
    if (m_nState == 1)
        IonArrow(p, false);
    m_nX = m_nState == 2 ? Docked().x() : 2;
    m_nY = m_nState == 2 ? Docked().y() : 2;
    DrawLigand(p, QPoint(m_nX, m_nY), false);
}

void CAntagonistCart::DrawState(int state)
{
    QPainter p;
    Begin(p);
    if (state == 0) {
        IonArrow(p, true);
        Gate(p, true, true);
        Gate(p, false, false);
        m_nState = 0;
    } else if (state == 1) {
        if (m_nState != 0) { // unblocking
            // The blocker has to leave the pore before the arrow is drawn, or its white erase
            // would cut the arrow.
            PlaceLigand(p, RandomFree());
        } else { // opening
            Gate(p, false, true);
            Gate(p, true, false);
        }
        IonArrow(p, false);
        m_nState = 1;
    } else {
        // Wiping the arrow after docking would cut the blocker, whose stem reaches down to y 35 in
        // the same place.
        IonArrow(p, true);
        PlaceLigand(p, Docked());
        m_nState = 2;
    }
    Changed(QRect(QPoint(20, 19), QPoint(45, 55)));
}

// ---- General ----

bool CGeneralCart::Shown() const
{
    return m_pData && m_pData->m_showFlags[PatchParams::SHOW_GENERAL_CARTOON] > 0;
}

void CGeneralCart::DrawWhole(QPainter& p)
{
    if (!Shown())
        return;
    for (int s = 0; s < 5; ++s) {
        Pen(p, kBlue);
        p.setBrush(kBlue);
        p.drawEllipse(QRect(kStatePoints[s] - QPoint(3, 3), QSize(6, 6)));
        if (m_pData->m_generalOpen[s]) {
            Pen(p, Qt::white);
            p.setBrush(Qt::white);
            p.drawEllipse(QRect(kStatePoints[s] - QPoint(2, 2), QSize(4, 4)));
        }
    }
    Pen(p, Qt::black);
    p.setBrush(Qt::NoBrush);
    for (int s = 0; s < 5; ++s) {
        for (int j = 0; j < 4; ++j) {
            const int k = 4 * s + j;
            // Also skips a rate that is not a number. Two opposite transitions share one line and
            // differ by their arrowheads.
            if (!(m_pData->m_generalRates[k] > 0.0))
                continue;
            p.drawLine(kStatePoints[s], kStatePoints[PatchScheme::Target(s, j)]);
            p.drawPolyline(kArrowHeads[k], 3);
        }
    }
    // The labels in device pixels, so that the font keeps its size.
    const QTransform toDevice = p.combinedTransform();
    p.save();
    p.resetTransform();
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(8);
    p.setFont(font);
    const QFontMetrics fm(font);
    for (int s = 0; s < 5; ++s) {
        // State 1 is labelled above its disc, 2 and 3 to the right, 4 and 5 to the left. In a
        // picture of 720 by 600, label 1 is centred on x 360 with its base just above y 100.
        const QPoint offset = s == 0 ? QPoint(0, -5) : s < 3 ? QPoint(5, 0) : QPoint(-5, 0);
        const QPoint at = toDevice.map(kStatePoints[s] + offset);
        const QString label = QString::number(s + 1);
        p.drawText(at.x() - fm.horizontalAdvance(label) / 2, at.y() - fm.descent(), label);
    }
    p.restore();
    Pen(p, kRed, 2);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(kStatePoints[m_nState] - QPoint(4, 4), QSize(8, 8)));
}

void CGeneralCart::DrawState(int state)
{
    // A state outside 0 to 4 would read past the end of kStatePoints.
    if (!Shown() || state < 0 || state > 4)
        return;
    QPainter p;
    Begin(p);
    p.setBrush(Qt::NoBrush);
    Pen(p, Qt::white, 2);
    p.drawEllipse(QRect(kStatePoints[m_nState] - QPoint(4, 4), QSize(8, 8)));
    Pen(p, kRed, 2);
    p.drawEllipse(QRect(kStatePoints[state] - QPoint(4, 4), QSize(8, 8)));
    // The ring with its pen is 10 units across, so 12 leaves one to spare on each side. The old
    // ring is reported before m_nState is overwritten.
    Changed(QRect(kStatePoints[m_nState] - QPoint(6, 6), QSize(12, 12)));
    Changed(QRect(kStatePoints[state] - QPoint(6, 6), QSize(12, 12)));
    m_nState = state;
}
