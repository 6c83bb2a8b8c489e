// Colour and bitmap buttons, flashing and link labels, coloured list items.
#include "controls/BitmapCheckButton.h"
#include "controls/ClrButton.h"
#include "controls/ColorListBox.h"
#include "controls/Label.h"
#include "controls/RotatedLabel.h"

#include "platform/ScriptedUi.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Each colour is distinct, so a sampled pixel tells which part of the painting covered it. On the
// 60 by 24 button, (30, 12) is the middle of the face, while (0, 0) and (59, 23) are opposite
// corners of the frame.
TEST(ClrButton, FaceDisabledFaceAndFrames)
{
    CClrButton b;
    b.resize(60, 24);
    b.m_face = RGB(200, 10, 10);
    b.m_disabledFace = RGB(90, 90, 90);
    b.m_highlight = RGB(255, 255, 255);
    b.m_shadow = RGB(0, 0, 200);
    b.m_darkShadow = RGB(0, 0, 0);
    QImage img = b.grab().toImage();
    EXPECT_EQ(img.pixelColor(30, 12).rgb(), QColor(200, 10, 10).rgb());
    EXPECT_EQ(img.pixelColor(0, 0).rgb(), QColor(255, 255, 255).rgb()); // raised: highlight top-left
    EXPECT_EQ(img.pixelColor(59, 23).rgb(), QColor(0, 0, 0).rgb());     // dark shadow bottom-right

    // setDown changes the look without emitting pressed or clicked, so only the painting is under
    // test.
    b.setDown(true);
    img = b.grab().toImage();
    EXPECT_EQ(img.pixelColor(0, 0).rgb(), QColor(0, 0, 200).rgb()); // sunken: shadow all round
    EXPECT_EQ(img.pixelColor(59, 23).rgb(), QColor(0, 0, 200).rgb());
    b.setDown(false);

    // The text comes only now, because it could cover the middle pixel read above; the disabled
    // face is therefore read at (5, 12), left of the text.
    b.setText(QStringLiteral("WWWW"));
    b.setEnabled(false);
    img = b.grab().toImage();
    EXPECT_EQ(img.pixelColor(5, 12).rgb(), QColor(90, 90, 90).rgb());
    // The scan covers x 10 to 49 and y 3 to 20, which keeps it off the frame: the frame uses the
    // same two colours and would satisfy the check without any text.
    bool highlightText = false, shadowText = false;
    for (int y = 3; y < 21; ++y)
        for (int x = 10; x < 50; ++x) {
            highlightText |= img.pixelColor(x, y).rgb() == QColor(255, 255, 255).rgb();
            shadowText |= img.pixelColor(x, y).rgb() == QColor(0, 0, 200).rgb();
        }
    EXPECT_TRUE(highlightText && shadowText); // embossed: once in each colour
}

// The four widths, 10 to 13, act as labels: the button takes the size of the bitmap it shows, so
// width 11 means pm[1] (unchecked) and width 10 means pm[0] (checked).
TEST(BitmapCheckButton, ClickTogglesTheBitmap)
{
    QPixmap pm[4];
    for (int i = 0; i < 4; ++i) {
        pm[i] = QPixmap(10 + i, 10);
        // A new QPixmap has undefined pixels until it is filled.
        pm[i].fill(Qt::black);
    }
    CBitmapCheckButton b;
    b.SetBitmaps(pm[0], pm[1], pm[2], pm[3]);
    EXPECT_EQ(b.size(), QSize(11, 10)); // unchecked
    b.click();
    EXPECT_EQ(b.m_bChecked, 1);
    EXPECT_EQ(b.size(), QSize(10, 10));
    b.click();
    EXPECT_EQ(b.m_bChecked, 0);
}

TEST(RotatedLabel, TextReadsUpwardsTurnedALeftQuarter)
{
    CRotatedLabel label(QStringLiteral("T"));
    QFont font = label.font();
    font.setPixelSize(40);
    label.setFont(font);
    // The label gets exactly its hinted size, so the turned letter has the room the label asks
    // for.
    label.resize(label.sizeHint());
    QLabel flat(QStringLiteral("T"));
    flat.setFont(font);
    // Transposed swaps width and height: a flat hint of 30 by 48 must become 48 by 30.
    EXPECT_EQ(label.sizeHint(), flat.sizeHint().transposed());
    const QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // A T turned a quarter to the left has its bar on the left: the column with the most
    // ink lies in the left half of the ink (the stem's, written flat, in the middle; turned
    // to the right, the bar's on the right).
    std::vector<int> column(size_t(image.width()), 0);
    // The bounds start inside out, so the first dark pixel sets all four. Without ink, right stays
    // below left, and the assertion after the loop stops the test.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ++column[size_t(x)];
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "some ink";
    const int fullest = int(std::max_element(column.begin(), column.end()) - column.begin());
    EXPECT_LT(fullest, (left + right) / 2);
    // With ink from row 5 to row 28 the limit is 23 * 3 / 4 = 17 in whole numbers, so the column
    // needs at least 18 dark pixels.
    EXPECT_GT(column[size_t(fullest)], (bottom - top) * 3 / 4) << "the bar runs top to bottom";
}

// Ticks come from calling OnTimer directly, so the test needs neither waiting nor an event loop.
// The first tick hides the text and the second brings it back; four ticks show two full rounds.
TEST(Label, TextFlashAlternatesOnEveryTick)
{
    CLabel label;
    label.SetText(QStringLiteral("Running"));
    label.Flash(CLabel::FlashText);
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        label.OnTimer();
        seen << label.text();
    }
    EXPECT_EQ(seen, (QStringList{QString(), QStringLiteral("Running"), QString(), QStringLiteral("Running")}));
    label.Flash(CLabel::FlashNone);
    EXPECT_EQ(label.text(), QStringLiteral("Running"));
}

// The flash colour shows as soon as Flash is called, and the first tick returns to the normal
// background. The label has no text, so pixel (2, 2) is pure background.
TEST(Label, BackgroundFlashShowsTheFlashColour)
{
    CLabel label;
    label.resize(50, 20);
    label.SetBkColour(RGB(0, 200, 0));
    label.SetFlashColour(RGB(250, 250, 0));
    label.Flash(CLabel::FlashBackground);
    EXPECT_EQ(label.grab().toImage().pixelColor(2, 2).rgb(), QColor(250, 250, 0).rgb());
    label.OnTimer();
    EXPECT_EQ(label.grab().toImage().pixelColor(2, 2).rgb(), QColor(0, 200, 0).rgb());
}

TEST(Label, LinkOpensItsText)
{
    ScriptedUi ui;
    CLabel label;
    label.SetText(QStringLiteral("https://example.org/lesson"));
    label.SetLink(true);
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The press alone opens the link, with no release needed. sendEvent returns after the label
    // has handled it, so the result can be checked at once.
    QApplication::sendEvent(&label, &press);
    EXPECT_EQ(ui.opened, QStringList{QStringLiteral("https://example.org/lesson")});
}

TEST(ColorListBox, ItemsKeepTheirColours)
{
    CColorListBox list;
    list.resize(120, 60);
    EXPECT_EQ(list.AddString(QStringLiteral("red\titem"), RGB(255, 0, 0)), 0);
    EXPECT_EQ(list.AddString(QStringLiteral("plain")), 1);
    EXPECT_EQ(list.GetItemColour(0), RGB(255, 0, 0));
    // An item added without a colour reads back as 0, the same value as RGB(0, 0, 0).
    EXPECT_EQ(list.GetItemColour(1), 0u);
    list.setCurrentRow(1);
    list.show();
    QCoreApplication::processEvents();
    // visualItemRect gives viewport coordinates, so the viewport is grabbed and not the whole list
    // with its frame.
    const QImage img = list.viewport()->grab().toImage();
    const QRect selected = list.visualItemRect(list.item(1));
    // The sample lies two pixels in from the right edge, beyond the short text, and so reads the
    // background of the selected row.
    EXPECT_EQ(img.pixelColor(selected.right() - 2, selected.center().y()).rgb(), QColor(232, 232, 232).rgb());
}

} // namespace
