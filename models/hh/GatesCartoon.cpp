/*
 * Draws a scalable picture of two membrane channels, one with three m gates and an h gate, the
 * other with four n gates, and keeps it in step with the gate states handed in. Shapes are given
 * in fixed canvas units, and CartoonDC scales them to the window's pixels. Paint builds the whole
 * picture from the members, while DrawNaChannel and DrawKChannel touch only the gates and arrows
 * that changed, on a live device context. Both paths share the gate, arrow and toxin members, so a
 * full repaint shows the state the live drawing left. Live drawing starts on demand and lasts
 * until EndLiveDrawing, a resize or destruction.
 */
#include "models/hh/GatesCartoon.h"

#include "models/hh/HHResults.h"
#include "platform/Controls.h"
#include "platform/Gdi.h"

#include <QFont>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSizeGrip>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr COLORREF kMembrane = RGB(128, 128, 0);
constexpr COLORREF kWall = RGB(0, 128, 128);
constexpr COLORREF kDrug = RGB(192, 192, 192);
constexpr COLORREF kGate = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Top edges of the rows, in canvas units. They lie 18 apart and a gate is 13 high, so erasing one
// gate (72 to 85) never reaches the next row at 90.
constexpr int kGateRows[4] = {72, 90, 108, 126};
constexpr int kGateHeight = 13;
// Left edges and widths of the gates, closed and open.
constexpr int kMLeft = 90, kHClosedLeft = 91, kHOpenLeft = 121, kNLeft = 240;
// An m gate spans 90 to 126 closed and 90 to 96 open, keeping its left edge. The h gate spans 91
// to 127 closed and 121 to 127 open, keeping its right edge, which is why it needs two left
// positions.
constexpr int kClosedWidth = 36, kOpenWidth = 6;
// Each arrow runs down the middle of its pore: 90 + 36 / 2 = 108 and 240 + 36 / 2 = 258. A closed
// gate therefore lies across the shaft.
constexpr int kNaArrowX = 108, kKArrowX = 258;

// The canvas stretched over a device context of the given size.
class CartoonDC final : public CCartoonCanvas {
public:
    // The device context is held by reference and must outlive the canvas.
    CartoonDC(CDC& dc, int width, int height) : m_dc(dc), m_width(width), m_height(height) {}

    void FillRect(const CRect& r, COLORREF colour) override { m_dc.FillSolidRect(Map(r), colour); }
    void Rectangle(const CRect& r, COLORREF brush) override
    {
        Select(brush);
        m_dc.Rectangle(Map(r));
    }
    void RoundRect(const CRect& r, COLORREF brush) override
    {
        // A polygon through the quarter ellipses of the corners.
        constexpr int kArc = 5;
        CPoint points[4 * kArc];
        const CRect d = Map(r);
        const double rx = 5.0 * m_width / CGatesCartoon::kCanvasWidth;
        const double ry = 5.0 * m_height / CGatesCartoon::kCanvasHeight;
        // GDI rectangles exclude their right and bottom edges but polygon corners are drawn, hence
        // the 1 taken off on those two sides.
        const double cx[4] = {d.right - 1 - rx, d.left + rx, d.left + rx, d.right - 1 - rx};
        const double cy[4] = {d.top + ry, d.top + ry, d.bottom - 1 - ry, d.bottom - 1 - ry};
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < kArc; ++i) {
                // Corners run anticlockwise from the top right, a quarter turn each. For c = 1 and
                // i = 2 the angle is 90 * 1.5 = 135 degrees, the middle of the top left corner;
                // the sine is subtracted because y grows downwards.
                const double a = std::numbers::pi / 2 * (c + double(i) / (kArc - 1));
                points[c * kArc + i] =
                    CPoint(int(std::lround(cx[c] + rx * std::cos(a))), int(std::lround(cy[c] - ry * std::sin(a))));
            }
        Select(brush);
        m_dc.Polygon(points, 4 * kArc);
    }
    void Polygon(const CPoint* points, int n, COLORREF brush) override
    {
        CPoint mapped[16];
        // Points past the sixteenth are dropped to stay inside the fixed buffer; the largest shape
        // drawn here has eight.
        n = std::min(n, 16);
        for (int i = 0; i < n; ++i)
            mapped[i] = Map(points[i]);
        Select(brush);
        m_dc.Polygon(mapped, n);
    }
    void Polyline(const CPoint* points, int n, COLORREF pen) override
    {
        CPoint mapped[16];
        n = std::min(n, 16);
        for (int i = 0; i < n; ++i)
            mapped[i] = Map(points[i]);
        // The line is 2 canvas units thick, scaled by the width alone, and never thinner than one
        // pixel.
        const int width = std::max(1, int(std::lround(2.0 * m_width / CGatesCartoon::kCanvasWidth)));
        const CPen old = m_dc.SelectObject(CPen(PS_SOLID, width, pen));
        m_dc.Polyline(mapped, n);
        m_dc.SelectObject(old);
    }
    void Text(int x, int y, const QString& text) override
    {
        // Font, colour and alignment are set once per canvas object, at its first text, so a
        // canvas that only draws gates and arrows skips this work.
        if (!m_bTextReady) {
            QFont font = m_dc.GetCurrentFont();
            font.setPixelSize(std::max(6, int(std::lround(11.0 * m_height / CGatesCartoon::kCanvasHeight))));
            m_dc.SelectObject(font);
            m_dc.SetBkMode(TRANSPARENT);
            m_dc.SetTextColor(kBlack);
            m_dc.SetTextAlign(TA_LEFT | TA_TOP);
            m_bTextReady = true;
        }
        const CPoint p = Map(CPoint(x, y));
        m_dc.TextOut(p.x, p.y, text);
    }

private:
    CPoint Map(CPoint p) const
    {
        return CPoint(int(std::lround(double(p.x) * m_width / CGatesCartoon::kCanvasWidth)),
                      int(std::lround(double(p.y) * m_height / CGatesCartoon::kCanvasHeight)));
    }
    CRect Map(const CRect& r) const
    {
        // Both corners are rounded on their own instead of scaling a width, so shapes that share a
        // canvas coordinate also share the pixel edge at every window size.
        const CPoint a = Map(CPoint(r.left, r.top));
        const CPoint b = Map(CPoint(r.right, r.bottom));
        return CRect(a.x, a.y, b.x, b.y);
    }
    void Select(COLORREF brush)
    {
        m_dc.SelectObject(CPen(PS_SOLID, 1, kBlack));
        m_dc.SelectObject(CBrush(brush));
    }

    CDC& m_dc;
    int m_width;
    int m_height;
    bool m_bTextReady = false;
};

} // namespace

CGatesCartoon::CGatesCartoon(CHHResults* owner)
    : CFixMinSizeDlg(IDD, owner), m_pOwner(owner), m_pClose(new QPushButton(QStringLiteral("Close"), this)),
      m_backing(this)
{
    setWindowFlags(Qt::Tool);
    setWindowTitle(QStringLiteral("Membrane Channel Model"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetDlgCtrlID(m_pClose, IDOK);
    m_pClose->setAutoDefault(false);
    // The size is read at each rendering, so the picture always fits the window as it is then.
    m_backing.SetRenderer([this](CDC& dc) {
        CartoonDC canvas(dc, width(), height());
        Paint(canvas);
    });
    resize(kCanvasWidth, kCanvasHeight);
}

CGatesCartoon::~CGatesCartoon()
{
    m_backing.EndLive();
}

bool CGatesCartoon::OnInitDialog()
{
    ConnectButtons();
    if (!CFixMinSizeDlg::OnInitDialog())
        return false;
    AddTooltip(IDOK, QStringLiteral("Close the cartoon window"));
    return true;
}

void CGatesCartoon::OnOK()
{
    // The owner drops its pointer now; the window goes once this event is over.
    hide();
    // Cancelling comes through here as well, so the owner is told whichever way the window is
    // closed.
    if (m_pOwner)
        m_pOwner->ForgetGatesCartoon(this);
}

void CGatesCartoon::OnCancel()
{
    OnOK();
}

void CGatesCartoon::SetToxins(int ttx, int tea, int scorpToxin)
{
    // Any nonzero argument counts as present. Taking the scorpion toxin away does not close the h
    // gate here; it stays as it is until the next DrawNaChannel brings a new state.
    m_bTTX = ttx ? 1 : 0;
    m_bTEA = tea ? 1 : 0;
    m_bScorpToxin = scorpToxin ? 1 : 0;
    // The toxin holds the h gate open.
    if (m_bScorpToxin)
        m_nHGate = 1;
    update();
}

// ---- Drawing ----

void CGatesCartoon::DrawGate(CCartoonCanvas& canvas, int left, int width, int row)
{
    canvas.Rectangle(CRect(left, row, left + width, row + kGateHeight), kGate);
}

void CGatesCartoon::UpdateGate(CCartoonCanvas& canvas, std::int32_t& shown, std::int32_t state, int left, int row)
{
    // m and n gates open towards the left of the pore.
    state = state ? 1 : 0;
    // The member remembers what is on the picture, so an unchanged gate costs no drawing.
    if (state == shown)
        return;
    // Only opening needs the erase: the open gate covers 6 of the 36 units, while a closing gate
    // covers the open one completely.
    if (state)
        canvas.FillRect(CRect(left, row, left + kClosedWidth, row + kGateHeight), kBackground);
    DrawGate(canvas, left, state ? kOpenWidth : kClosedWidth, row);
    shown = state;
}

void CGatesCartoon::DrawArrow(int open, int x, CCartoonCanvas& canvas) const
{
    // A closed channel's arrow is removed by drawing the same lines again in the background
    // colour.
    const COLORREF colour = open ? kBlack : kBackground;
    const CPoint shaft[2] = {{x, 186}, {x, 42}};
    const CPoint top[3] = {{x - 6, 54}, {x, 42}, {x + 6, 54}};
    const CPoint bottom[3] = {{x - 6, 174}, {x, 186}, {x + 6, 174}};
    canvas.Polyline(shaft, 2, colour);
    canvas.Polyline(top, 3, colour);
    canvas.Polyline(bottom, 3, colour);
}

void CGatesCartoon::DrawNaArrow(int open, CCartoonCanvas& canvas) const
{
    // With TTX present the arrow is neither drawn nor erased, but m_bNaArrow still follows the
    // gates, so a repaint after the toxin is gone can show it.
    if (!m_bTTX)
        DrawArrow(open, kNaArrowX, canvas);
}

void CGatesCartoon::DrawKArrow(int open, CCartoonCanvas& canvas) const
{
    if (!m_bTEA)
        DrawArrow(open, kKArrowX, canvas);
}

void CGatesCartoon::Paint(CCartoonCanvas& canvas) const
{
    canvas.FillRect(CRect(0, 0, kCanvasWidth, kCanvasHeight), kBackground);
    // The membrane pieces overlap the channel walls by one unit (0 to 61 against 60 to 91), so the
    // walls drawn next hide the joint.
    for (const CRect& r : {CRect(0, 72, 61, 140), CRect(156, 72, 211, 140), CRect(306, 72, 379, 140)})
        canvas.Rectangle(r, kMembrane);
    for (const CRect& r :
         {CRect(60, 60, 91, 151), CRect(126, 60, 157, 151), CRect(210, 60, 241, 151), CRect(276, 60, 307, 151)})
        canvas.RoundRect(r, kWall);
    // The arrow flags are raised only when all four gates are open, which leaves the middle of the
    // pore free, so the gates drawn later do not cover the arrow.
    if (m_bNaArrow)
        DrawNaArrow(1, canvas);
    if (m_bKArrow)
        DrawKArrow(1, canvas);
    canvas.Text(312, 34, QStringLiteral("Outside"));
    canvas.Text(312, 90, QStringLiteral("Membrane"));
    canvas.Text(312, 186, QStringLiteral("Inside"));
    canvas.Text(72, 198, QStringLiteral("Na Channel"));
    canvas.Text(234, 198, QStringLiteral("K Channel"));
    for (int i = 0; i < 3; ++i)
        canvas.Text(72, kGateRows[i], QStringLiteral("m"));
    canvas.Text(72, kGateRows[3], QStringLiteral("h"));
    for (int row : kGateRows)
        canvas.Text(222, row, QStringLiteral("n"));
    if (m_bTTX) {
        const CPoint ttx[8] = {{126, 66}, {90, 66}, {90, 54}, {78, 54}, {78, 30}, {138, 30}, {138, 54}, {126, 54}};
        canvas.Polygon(ttx, 8, kDrug);
        canvas.Text(90, 34, QStringLiteral("TTX"));
    }
    if (m_bTEA) {
        const CPoint tea[8] = {{276, 66}, {240, 66}, {240, 54}, {228, 54}, {228, 30}, {288, 30}, {288, 54}, {276, 54}};
        canvas.Polygon(tea, 8, kDrug);
        canvas.Text(240, 34, QStringLiteral("TEA"));
    }
    // The toxin shapes go down before the gates, so the gates stay visible on top of them.
    if (m_bScorpToxin) {
        const CPoint scorp[6] = {{120, 126}, {120, 150}, {180, 150}, {180, 174}, {114, 174}, {114, 126}};
        canvas.Polygon(scorp, 6, kDrug);
        canvas.Text(120, 156, QStringLiteral("Scorp Tx"));
    }
    for (int i = 0; i < 4; ++i)
        DrawGate(canvas, kNLeft, m_nNGate[i] ? kOpenWidth : kClosedWidth, kGateRows[i]);
    for (int i = 0; i < 3; ++i)
        DrawGate(canvas, kMLeft, m_nMGate[i] ? kOpenWidth : kClosedWidth, kGateRows[i]);
    if (m_nHGate)
        DrawGate(canvas, kHOpenLeft, kOpenWidth, kGateRows[3]);
    else
        DrawGate(canvas, kHClosedLeft, kClosedWidth, kGateRows[3]);
}

// Expects four states: the three m gates, then h. The members are updated along with the picture,
// and a later Paint relies on them.
void CGatesCartoon::DrawNaChannel(const std::int32_t* gates, CCartoonCanvas& canvas)
{
    // The toxin holds the h gate open, whatever the draw at the run's start gave.
    const std::int32_t h = gates[3] || m_bScorpToxin ? 1 : 0;
    // With the toxin present, states 1, 1, 1, 0 still give h = 1, so the channel counts as open.
    const bool open = gates[0] && gates[1] && gates[2] && h;
    // The arrow must go before any gate closes: erasing its shaft at 108 afterwards would cut a
    // background line through gates spanning 90 to 126.
    if (m_bNaArrow && !open) {
        DrawNaArrow(0, canvas);
        m_bNaArrow = 0;
    }
    for (int i = 0; i < 3; ++i)
        UpdateGate(canvas, m_nMGate[i], gates[i], kMLeft, kGateRows[i]);
    if (h != m_nHGate) {
        if (h) {
            canvas.FillRect(CRect(kHClosedLeft, kGateRows[3], kHClosedLeft + kClosedWidth, kGateRows[3] + kGateHeight),
                            kBackground);
            DrawGate(canvas, kHOpenLeft, kOpenWidth, kGateRows[3]);
        } else {
            DrawGate(canvas, kHClosedLeft, kClosedWidth, kGateRows[3]);
        }
        m_nHGate = h;
    }
    // The arrow comes last because opening a gate clears its full closed width, which would wipe
    // out part of the shaft.
    if (open && !m_bNaArrow) {
        DrawNaArrow(1, canvas);
        m_bNaArrow = 1;
    }
}

void CGatesCartoon::DrawKChannel(const std::int32_t* gates, CCartoonCanvas& canvas)
{
    // All four n gates must be open to conduct. The order is that of the Na channel: old arrow
    // off, gates, new arrow on.
    const bool open = gates[0] && gates[1] && gates[2] && gates[3];
    if (m_bKArrow && !open) {
        DrawKArrow(0, canvas);
        m_bKArrow = 0;
    }
    for (int i = 0; i < 4; ++i)
        UpdateGate(canvas, m_nNGate[i], gates[i], kNLeft, kGateRows[i]);
    if (open && !m_bKArrow) {
        DrawKArrow(1, canvas);
        m_bKArrow = 1;
    }
}

CDC& CGatesCartoon::LiveDC()
{
    // The live context is opened at the first call and kept for later ones, so a run of gate
    // updates draws on the same picture.
    if (!m_backing.LiveDC())
        m_backing.BeginLive(CPoint(0, 0), CRect());
    return *m_backing.LiveDC();
}

void CGatesCartoon::EndLiveDrawing()
{
    m_backing.EndLive();
}

void CGatesCartoon::DrawNaChannel(const std::int32_t* gates)
{
    CartoonDC canvas(LiveDC(), width(), height());
    DrawNaChannel(gates, canvas);
}

void CGatesCartoon::DrawKChannel(const std::int32_t* gates)
{
    CartoonDC canvas(LiveDC(), width(), height());
    DrawKChannel(gates, canvas);
}

void CGatesCartoon::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    m_backing.Paint(painter, event->rect());
}

void CGatesCartoon::resizeEvent(QResizeEvent* event)
{
    CFixMinSizeDlg::resizeEvent(event);
    // The live drawing starts again on the new picture, with the new scale.
    m_backing.EndLive();
    m_backing.Resize(size());
    update();
    const QSize button = m_pClose->sizeHint();
    const QSize grip = m_SizeBox->sizeHint();
    // The button sits left of the size grip: with a window 400 wide, a button of 80 and a grip of
    // 16, its left edge is at 400 - 80 - 16 - 4 = 300.
    m_pClose->setGeometry(width() - button.width() - grip.width() - 4, height() - button.height() - 4, button.width(),
                          button.height());
}
