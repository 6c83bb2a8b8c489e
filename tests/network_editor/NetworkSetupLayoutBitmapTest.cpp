// The picture an older network file keeps on its layout: drawn 5 pixels inside the
// margin, as it is when its display size is within 2 pixels of its own, else stretched.
#include "NetworkSetupTestSupport.h"

#include "controls/Dib.h"

#include <QBuffer>

namespace {

using namespace nettest;

constexpr COLORREF kRed = RGB(255, 0, 0);

// A 20 x 10 red bitmap file; the layout's margin is 10, so it starts at (15, 15).
QByteArray RedBitmapFile()
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

class LayoutBitmapTest : public NetworkSetupTest {
protected:
    QImage PaintWith(CPoint displaySize)
    {
        Data().m_pLayoutBitmap = std::make_unique<CDib>(RedBitmapFile());
        Data().m_layoutBitmapPos = displaySize;
        return Paint();
    }
};

TEST_F(LayoutBitmapTest, WithinTwoPixelsOfItsOwnSizeItIsDrawnAsItIs)
{
    const QImage image = PaintWith(CPoint(21, 11));
    EXPECT_EQ(PixelAt(image, 15, 15), kRed);
    EXPECT_EQ(PixelAt(image, 34, 24), kRed);
    EXPECT_NE(PixelAt(image, 35, 20), kRed);
    EXPECT_NE(PixelAt(image, 20, 25), kRed);
    EXPECT_NE(PixelAt(image, 14, 20), kRed);
}

TEST_F(LayoutBitmapTest, OtherwiseItIsStretchedToItsDisplaySize)
{
    const QImage image = PaintWith(CPoint(40, 22));
    EXPECT_EQ(PixelAt(image, 54, 36), kRed);
    EXPECT_NE(PixelAt(image, 55, 30), kRed);
    EXPECT_NE(PixelAt(image, 30, 37), kRed);
}

TEST_F(LayoutBitmapTest, WithoutABitmapOrWithBytesThatDoNotDecodeNothingIsDrawn)
{
    EXPECT_NE(PixelAt(Paint(), 20, 20), kRed);
    Data().m_pLayoutBitmap = std::make_unique<CDib>(QByteArray("BM not a bitmap"));
    Data().m_layoutBitmapPos = CPoint(20, 10);
    EXPECT_NE(PixelAt(Paint(), 20, 20), kRed);
}

} // namespace
