// Private blocks, text and images on the clipboard, and images inside archives.
#include "TestSupport.h"

#include "controls/Clipboard.h"
#include "controls/FileHelpers.h"

#include "platform/Archive.h"
#include "platform/ScriptedUi.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;

// PutBlock and the copy and paste calls must all use this same format name, or a paste would find
// no block at all.
const QString kFormat = QStringLiteral("application/x-axonetta-test");
const QString kWrongFormat = QStringLiteral("The Clipboard does not contain data in the correct format.");

// Puts raw bytes on the clipboard without going through CopyMemFileToClipboard, so that a test can
// make the count disagree with the bytes that follow it.
void PutBlock(const QByteArray& block)
{
    auto* data = new QMimeData;
    data->setData(kFormat, block);
    // The clipboard takes ownership of the object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

// The block is a four-byte count, lowest byte first, and then the bytes: three bytes give 03 00 00
// 00 0a 0b 0c.
TEST(PrivateClipboardBlock, CountThenArchiveBytes)
{
    QByteArray mem = Hex("0a0b0c");
    EXPECT_EQ(CopyMemFileToClipboard(nullptr, mem, kFormat), 1);
    EXPECT_TRUE(mem.isEmpty()); // the memory file gave up its bytes
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(kFormat), Hex("030000000a0b0c"));
    QByteArray back;
    EXPECT_EQ(PasteMemFileFromClipboard(nullptr, back, kFormat), 1);
    EXPECT_EQ(back, Hex("0a0b0c"));
}

TEST(PrivateClipboardBlock, EmptyFileIsFourBytes)
{
    QByteArray mem;
    ASSERT_EQ(CopyMemFileToClipboard(nullptr, mem, kFormat), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(kFormat), Hex("00000000"));
    // Starting from "junk" shows that pasting an empty block clears what the caller's array held.
    QByteArray back("junk");
    EXPECT_EQ(PasteMemFileFromClipboard(nullptr, back, kFormat), 1);
    EXPECT_TRUE(back.isEmpty());
}

// The count is 2 but four bytes follow: aa and bb are taken, cc and dd are dropped.
TEST(PrivateClipboardBlock, ExtraBytesAfterTheBlockAreIgnored)
{
    PutBlock(Hex("02000000aabbccdd"));
    QByteArray back;
    EXPECT_EQ(PasteMemFileFromClipboard(nullptr, back, kFormat), 1);
    EXPECT_EQ(back, Hex("aabb"));
}

TEST(PrivateClipboardBlock, RefusedBlocks)
{
    // The first block promises 5 bytes and holds 2, the second has the largest 32-bit count and no
    // bytes, and the third is too short to hold a count.
    const QByteArray blocks[] = {Hex("05000000aabb"), Hex("ffffffff"), Hex("0100")};
    for (const QByteArray& block : blocks) {
        // A new ScriptedUi for each block keeps the message count below at one per round.
        ScriptedUi ui;
        PutBlock(block);
        QByteArray back("junk");
        // The answer must be set before the paste, because the message box comes up inside that
        // call.
        ui.AnswerMessage(IDOK);
        EXPECT_EQ(PasteMemFileFromClipboard(nullptr, back, kFormat), 0) << block.toHex().constData();
        // A refused paste empties the array too, so the caller never keeps old bytes.
        EXPECT_TRUE(back.isEmpty());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.LastMessage(), kWrongFormat);
        EXPECT_EQ(ui.messages[0].Icon(), UINT(MB_ICONEXCLAMATION));
    }
}

// The clipboard is shared by the whole process, so the test puts its own content there first and
// does not depend on what an earlier test left.
TEST(PrivateClipboardBlock, TextOnlyClipboardIsTheWrongFormat)
{
    ScriptedUi ui;
    CopyTextToClipboard(nullptr, QStringLiteral("hello"));
    QByteArray back;
    ui.AnswerMessage(IDOK);
    EXPECT_EQ(PasteMemFileFromClipboard(nullptr, back, kFormat), 0);
    EXPECT_EQ(ui.LastMessage(), kWrongFormat);
}

TEST(ClipboardText, CopyAndPaste)
{
    EXPECT_EQ(CopyTextToClipboard(nullptr, QStringLiteral("a\tb\nµ")), 1);
    EXPECT_TRUE(IsTextOnClipboard());
    QString text;
    EXPECT_EQ(PasteTextFromClipboard(text), 1);
    EXPECT_EQ(text, QStringLiteral("a\tb\nµ"));
    // Copying a private block replaces the text, after which the clipboard no longer counts as
    // holding any.
    QByteArray mem("x");
    CopyMemFileToClipboard(nullptr, mem, kFormat);
    EXPECT_FALSE(IsTextOnClipboard());
    EXPECT_EQ(PasteTextFromClipboard(text), 0);
    // On failure the out parameter receives this sentence, so a caller has to look at the return
    // value and not at whether the text is empty.
    EXPECT_EQ(text, QStringLiteral("No data in text format available on clipboard"));
}

class Painted : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.fillRect(QRect(9, 19, 1, 1), Qt::red); // one pixel above and left of (10, 20)
    }
};

// The size is the plain difference of the edges, 40 - 10 = 30 by 35 - 20 = 15, but the picture
// starts at (9, 19). The red pixel painted there must therefore land at (0, 0).
TEST(CopyWindowRectAsBitmap, StartsOnePixelUpAndLeft)
{
    Painted w;
    w.resize(100, 100);
    EXPECT_EQ(CopyWindowRectAsBitmap(&w, 10, 20, 40, 35), 1);
    const QImage image = QGuiApplication::clipboard()->image();
    EXPECT_EQ(image.size(), QSize(30, 15));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
    // Left and right are both 10, so the width is zero and the call reports failure.
    EXPECT_EQ(CopyWindowRectAsBitmap(&w, 10, 20, 10, 35), 0);
}

// The same function writes or reads depending on the archive: one built without bytes stores, one
// built from bytes loads.
TEST(SerializeBitmap, CountThenPngBytes)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    CArchive out;
    SerializeBitmap(image, out);
    const QByteArray bytes = out.Buffer();
    // The count is put together lowest byte first. The top byte is widened to quint32 before the
    // shift by 24, which could otherwise run into the sign bit of an int.
    const quint32 n =
        quint8(bytes[0]) | quint8(bytes[1]) << 8 | quint8(bytes[2]) << 16 | quint32(quint8(bytes[3])) << 24;
    // The count covers the PNG bytes only and not its own four.
    EXPECT_EQ(qsizetype(n) + 4, bytes.size());
    EXPECT_EQ(bytes.mid(4, 8), Hex("89504e470d0a1a0a")); // the PNG signature
    CArchive in(bytes);
    QImage back;
    SerializeBitmap(back, in);
    EXPECT_EQ(back.size(), QSize(3, 2));
    EXPECT_EQ(back.pixelColor(2, 1), QColor(10, 200, 30));
}

// A picture beyond 4096 x 4096 pixels is refused from the size it declares, before
// anything is decoded; the bytes of a parameter file are no exception.
TEST(SerializeBitmap, PictureBeyondTheLargestRefusesTheArchive)
{
    ScriptedUi ui;
    // 4097 x 4097 is 16,785,409 pixels, just over the limit of 16,777,216.
    const QByteArray png = PngDeclaring(4097, 4097);
    CArchive in(I32(int(png.size())) + png);
    QImage image;
    try {
        SerializeBitmap(image, in);
        ADD_FAILURE() << "a 4097 x 4097 picture was read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badValue);
        EXPECT_EQ(e.UserMessage(), QStringLiteral("The picture is 4097 x 4097 pixels; a picture may have at most "
                                                  "16,777,216 pixels (4096 x 4096)."));
    }
    EXPECT_TRUE(image.isNull());
    // The largest size is not refused for its size: a header with no pixels after it is
    // only left out.
    const QByteArray largest = PngDeclaring(4096, 4096);
    // 4096 x 4096 is exactly the limit, which is still allowed. The read then fails for want of
    // pixels, so it returns false after a message instead of throwing.
    CArchive fine(I32(int(largest.size())) + largest);
    ui.AnswerMessage(IDOK);
    EXPECT_FALSE(SerializeBitmap(image, fine));
    EXPECT_TRUE(image.isNull());
}

// Encodes a small picture in the named format. If Qt has no writer for that format the result is
// empty, which the caller has to check.
QByteArray PictureAs(const char* format)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The record holds a PNG file: any other bytes, whatever decoder they would suit, give
// no picture, with a word to the user, and what follows the record still reads.
TEST(SerializeBitmap, AnythingButAPngIsLeftOutWithAWord)
{
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"an icon container declaring 2 GB", IcnsDeclaringTwoGigabytes()},
        {"an icon container", PictureAs("icns")},
        {"a bitmap file", PictureAs("bmp")},
        {"a GIF file", GifDeclaring(3, 2)},
        {"three bytes", Hex("010203")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.isEmpty());
        ScriptedUi ui;
        ui.AnswerMessage(IDOK);
        // The number after the record shows where reading stopped: 1234 comes back only if exactly
        // the counted bytes were consumed.
        CArchive in(I32(int(c.bytes.size())) + c.bytes + I32(1234));
        // The image starts out non-null, so the null check below proves that the failed read
        // cleared it.
        QImage image(2, 2, QImage::Format_RGB32);
        EXPECT_FALSE(SerializeBitmap(image, in));
        EXPECT_TRUE(image.isNull());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.LastMessage(), QStringLiteral("A picture in the file cannot be read; it has been left out."));
        EXPECT_EQ(in.ReadInt(), 1234);
    }
    // An empty record is no picture, without a word.
    ScriptedUi ui;
    CArchive empty(I32(0));
    QImage image;
    // A count of zero is a success without a picture; false is kept for a record whose bytes
    // cannot be read.
    EXPECT_TRUE(SerializeBitmap(image, empty));
    EXPECT_TRUE(image.isNull());
    EXPECT_TRUE(ui.messages.empty());
}

TEST(SerializeBitmap, ShortIsRefused)
{
    QImage image;
    // The count is 0x10, that is 16, but only three bytes follow. The archive itself ends too
    // early, so this throws rather than leaving the picture out.
    CArchive shortBlock(Hex("10000000010203"));
    EXPECT_THROW(SerializeBitmap(image, shortBlock), CArchiveException);
}

} // namespace
