// The balloon of the tooltip: where it goes, its shape, and its picture (a soft shadow,
// the filled body with its border and the text).
#include "tooltip/RichToolTip.h"

#include "platform/SysColors.h"
#include "tooltip/BalloonWindow.h"
#include "tooltip/HtmlDrawer.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr int kBelow = 0;  // anchor on the body's top side
constexpr int kAbove = 16; // anchor on its bottom side
constexpr int kLeftEnd = 0;
constexpr int kRightEnd = 1;
constexpr int kCentred = 2;

// Gives an empty image on platforms other than xcb, or when no screen holds the centre of the
// area; RenderBalloon then starts from transparent pixels.
QImage GrabScreen(const QRect& area)
{
    // Only where the platform lets a program read the screen; elsewhere the window is
    // translucent and the desktop shows through.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    QScreen* screen = QGuiApplication::screenAt(area.center());
    if (!screen)
        return {};
    // With window 0, grabWindow counts from the screen's own corner: on a screen that starts at x
    // = 1920, an area at 2000 is grabbed from 80.
    const QPoint origin = screen->geometry().topLeft();
    return screen->grabWindow(0, area.x() - origin.x(), area.y() - origin.y(), area.width(), area.height()).toImage();
}

} // namespace

// Settles the anchor's end first, then above or below, and last the tip's place along the window.
// For a screen of 1920 by 1080, a body of 200 by 60 and the cursor at (1850, 40), direction 16
// becomes 17 because 1850 - 16 + 200 passes 1920, then 1 because 40 - 76 lies above the screen.
// The tip is (184, 0) and the window covers x from 1666 to 1866.
BalloonPlacement CRichToolTip::PlaceBalloon(int direction, CPoint cursor, CSize body, const CRect& screen)
{
    const int m = kAnchorMargin;
    const int W = body.cx;
    const int H = body.cy + kAnchorHeight;
    const int px = cursor.x;
    const int py = cursor.y;
    const int L = screen.left;
    const int T = screen.top;
    const int R = screen.right;
    const int B = screen.bottom;
    int d = direction;
    // XOR changes the low bits and leaves the 16 alone: 1 swaps left and right, 2 turns centred
    // into left, 3 swaps right and centred. An end anchor is mirrored if the window then fits, and
    // centred otherwise.
    switch (d & 15) {
    case kLeftEnd:
        if (px - m + W > R)
            d = m - W + px < L ? (d | kCentred) : (d ^ 1);
        break;
    case kRightEnd:
        if (m - W + px < L)
            d = px - m + W <= R ? (d ^ 1) : (d ^ 3);
        break;
    default:
        if (px - L <= m)
            d ^= 2;
        else if (R - px <= m)
            d ^= 3;
        break;
    }
    if (d < kAbove ? py + H > B : py - H < T)
        d ^= kAbove;

    BalloonPlacement p;
    p.direction = d;
    p.window = CSize(W, H);
    p.tip.y = d < kAbove ? 0 : H;
    switch (d & 15) {
    case kLeftEnd:
        p.tip.x = m;
        break;
    case kRightEnd:
        p.tip.x = W - m;
        break;
    default: {
        p.tip.x = W / 2;
        // A centred window that crosses one edge slides back to touch it, and the tip shifts to
        // stay on the cursor. With W = 200, R = 1920 and px = 1850, the tip goes from 100 to 130
        // and the window covers 1720 to 1920. A window crossing both edges is left to the check
        // below, which aligns it with the left edge.
        const bool crossesRight = px - W / 2 + W > R;
        const bool crossesLeft = px - W / 2 < L;
        if (crossesRight && !crossesLeft)
            p.tip.x = W / 2 + (px + W / 2 - R);
        else if (crossesLeft && !crossesRight)
            p.tip.x = W / 2 + (px - W / 2 - L);
        break;
    }
    }
    // A right-end anchor keeps the window's right edge on the screen, the others its left edge. At
    // the right end with px = 1910, W = 200 and R = 1920, the tip moves from 184 to 190.
    if ((d & 15) == kRightEnd) {
        if (px - p.tip.x + W > R)
            p.tip.x = px - R + W;
    } else if (px - p.tip.x < L) {
        p.tip.x = px - L;
    }
    return p;
}

CRgn CRichToolTip::BuildBalloonRegion(int direction, CPoint tip, CSize window)
{
    const int W = window.cx;
    const int H = window.cy;
    const bool anchorOnTop = direction < kAbove;
    const int bodyTop = anchorOnTop ? kAnchorHeight : 0;
    const int bodyBottom = anchorOnTop ? H : H - kAnchorHeight;
    const CRgn body = CRgn::RoundRect(0, bodyTop, W, bodyBottom, kCorner, kCorner);
    const int baseY = anchorOnTop ? kAnchorHeight : H - kAnchorHeight;
    int a = 0;
    int b = 0;
    // The base of an end anchor stays 16 to 28 pixels from its side even when PlaceBalloon has
    // shifted the tip, so the triangle leans. A centred base follows the tip: 94 to 106 for a tip
    // at 100.
    switch (direction & 15) {
    case kLeftEnd:
        a = kAnchorMargin;
        b = kAnchorMargin + kAnchorWidth;
        break;
    case kRightEnd:
        a = W - kAnchorMargin;
        b = W - kAnchorMargin - kAnchorWidth;
        break;
    default:
        a = tip.x - kAnchorWidth / 2;
        b = a + kAnchorWidth;
        break;
    }
    const CPoint triangle[] = {tip, CPoint(a, baseY), CPoint(b, baseY)};
    CRgn region;
    region.Combine(body, CRgn::Polygon(triangle, 3, ALTERNATE), RGN_OR);
    return region;
}

CRect CRichToolTip::ScreenFor(QPoint global) const
{
    const QScreen* screen = QGuiApplication::screenAt(global);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? CRect::From(screen->geometry()) : CRect(0, 0, 1 << 16, 1 << 16);
}

bool CRichToolTip::ShowTool(QPoint cursor)
{
    if (m_nextTool.text.isEmpty())
        return false;
    if (m_measureImage.isNull())
        m_measureImage = QImage(1, 1, QImage::Format_RGB32);
    CSize content;
    {
        CDC dc(m_measureImage);
        m_pDrawer->MeasureHtml(dc, m_nextTool.text, content);
    }
    // However long the text, the balloon stays within the screen; what does not fit is cut.
    const CRect screen = ScreenFor(cursor);
    // The inner max keeps the upper bound above 0, since std::clamp needs its bounds in order. On
    // a screen 1920 wide the content gets at most 1920 - 24 - 6 = 1890.
    content.cx = std::clamp(content.cx, 0, std::max(1, screen.Width() - 2 * kMargin - kShadowOffset));
    content.cy = std::clamp(content.cy, 0, std::max(1, screen.Height() - 2 * kMargin - kAnchorHeight - kShadowOffset));
    m_content = CRect(kMargin, kMargin, kMargin + content.cx, kMargin + content.cy);
    m_body = CRect(0, 0, content.cx + 2 * kMargin, content.cy + 2 * kMargin);
    m_placement = PlaceBalloon(kAbove, CPoint::From(cursor), m_body.Size(), screen);
    if (m_placement.direction < kAbove) {
        m_body.OffsetRect(0, kAnchorHeight);
        m_content.OffsetRect(0, kAnchorHeight);
    }
    const CSize size = m_placement.window;
    m_background = QImage();
    m_backdrop = QImage();
    m_region = BuildBalloonRegion(m_placement.direction, m_placement.tip, size);

    // The filled body, and the anchor's band filled with the body's row beside it.
    m_background = QImage(size.cx, size.cy, QImage::Format_RGB32);
    m_background.fill(0);
    {
        CDC dc(m_background);
        const COLORREF fill = GetSysColor(COLOR_INFOBK);
        m_pDrawer->GetDrawManager().FillEffect(dc, FILL_SOLID, m_body, fill, fill, fill, 0, 0);
        const bool anchorOnTop = m_placement.direction < kAbove;
        const int row = anchorOnTop ? m_body.top + 1 : m_body.bottom - 2;
        const QImage line = m_background.copy(0, row, size.cx, 1);
        CDrawManager::TileBlt(dc, 0, anchorOnTop ? 0 : m_body.bottom, size.cx, kAnchorHeight, line);
    }
    m_nTransparency = 0;

    CRgn shadow = m_region;
    shadow.Offset(kShadowOffset, kShadowOffset);
    m_windowRegion.Combine(m_region, shadow, RGN_OR);
    // Subtracting the tip puts the anchor's point on the cursor. The shadow only adds to the right
    // and bottom, so it does not move that point.
    const QRect area(cursor.x() - m_placement.tip.x, cursor.y() - m_placement.tip.y, size.cx + kShadowOffset,
                     size.cy + kShadowOffset);
    // Read before show(), as a later grab would contain the balloon itself.
    m_backdrop = m_backdropSource ? m_backdropSource(area) : GrabScreen(area);
    if (!m_balloon)
        m_balloon = new CBalloonWindow(this, m_owner ? m_owner->window() : nullptr);
    m_balloon->setMask(m_windowRegion.Region());
    m_balloon->setGeometry(area);
    m_balloon->show();
    m_balloon->raise();
    m_displayedWindow = m_nextWindow;
    m_displayedTool = m_nextTool;
    if (!m_pDrawer->GetAnimations().empty())
        StartTimer(ANIMATION_TIMER, 100);
    return true;
}

QImage CRichToolTip::RenderBalloon(int transparency)
{
    if (m_background.isNull())
        return {};
    const int w0 = m_background.width();
    const int h0 = m_background.height();
    // Text and border go on a copy, so that m_background stays bare for the next frame.
    QImage body = m_background.copy();
    {
        CDC dc(body);
        m_pDrawer->DrawHtml(dc, m_content);
        OnDrawBorder(dc, m_region);
    }
    QImage composite(w0 + kShadowOffset, h0 + kShadowOffset, QImage::Format_ARGB32_Premultiplied);
    if (!m_backdrop.isNull() && m_backdrop.size() == composite.size())
        composite = m_backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    else
        composite.fill(0);

    // The shadow: the balloon's shape in grey on white, blurred and laid under it.
    QImage mask(w0, h0, QImage::Format_RGB32);
    mask.fill(0xFFFFFFFFu);
    // With a darkness of 50, c is 128, as MulDiv rounds 127.5 up. The grey is 128 at transparency
    // 0, 191 at 50 and 255 at 100, where the shape merges with the mask's white and the shadow is
    // gone.
    const int c = MulDiv(255, 100 - kShadowDarkness, 100);
    const int grey = c + (255 - c) * transparency / 100;
    {
        CDC dc(mask);
        dc.FillRgn(m_region, CBrush(RGB(grey, grey, grey)));
    }
    CDrawManager::DrawShadow(composite, kShadowOffset, kShadowOffset, w0, h0, mask, true, kShadowDepth, kShadowDepth);
    // The body, within the balloon's outline, over the shadow.
    for (const QRect& r : m_region.Region())
        CDrawManager::AlphaBitBlt(composite, r.x(), r.y(), r.width(), r.height(), body.copy(r), 100 - transparency);
    return composite;
}

void CRichToolTip::OnDrawBorder(CDC& dc, const CRgn& region)
{
    dc.FrameRgn(region, CBrush(GetSysColor(COLOR_INFOTEXT)), 1, 1);
}
