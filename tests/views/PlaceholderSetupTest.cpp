// A model still to come says so in its view: its name above the middle, and under it, in
// the ordinary text colour, that it is not built yet.
#include "ViewTestSupport.h"

#include "views/PlaceholderSetup.h"

#include <QImage>

namespace {
// Rows between top and bottom where some pixel has the colour.
int RowsWithColour(const QImage& image, int top, int bottom, QRgb colour)
{
    int rows = 0;
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}
} // namespace

TEST(PlaceholderSetup, SaysPlainlyThatTheModelIsNotBuiltYet)
{
    EXPECT_TRUE(CPlaceholderSetup::NotBuiltText().contains(QStringLiteral("not built yet")));
    CPlaceholderSetup view(QStringLiteral("Membrane patch model"), "{\\rtf1 }");
    view.resize(640, 400);
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb text = view.palette().color(QPalette::Text).rgb();
    const QRgb name = view.palette().color(QPalette::PlaceholderText).rgb();
    // Three lines of message under the middle, the name above it, nothing near the edges.
    EXPECT_GE(RowsWithColour(image, 200, 300, text), 3 * view.fontMetrics().ascent() / 2);
    EXPECT_GT(RowsWithColour(image, 150, 200, name), 0);
    EXPECT_EQ(RowsWithColour(image, 0, 100, text) + RowsWithColour(image, 0, 100, name), 0);
}
