// Bitmaps inside archives, against bytes worked out from the layout.
#include "TestSupport.h"

#include "controls/Dib.h"

#include "platform/Archive.h"
#include "platform/ScriptedUi.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;

// A 1 x 1 24-bit bitmap file: 14-byte file header, 40-byte info header, one padded row
// holding blue 0x10, green 0x20, red 0x30.
const char* kBmpHex =
    "424d3a000000000000003600000028000000010000000100000001001800000000000400000000000000000000000000000000000000"
    "10203000";

TEST(Dib, StoresMarkerSizeAndTheFileAsItIs)
{
    CDib dib(Hex(kBmpHex));
    EXPECT_EQ(dib.GetBitCount(), 24);
    CArchive ar;
    dib.Serialize(ar);
    EXPECT_EQ(ar.Buffer(), Hex("42413a000000") + Hex(kBmpHex));
}

TEST(Dib, EmptyWritesMarkerAndZeroOnly)
{
    CDib dib;
    CArchive ar;
    dib.Serialize(ar);
    EXPECT_EQ(ar.Buffer(), Hex("424100000000"));
    ScriptedUi ui;
    CArchive in(Hex("424100000000"));
    CDib back(Hex(kBmpHex));
    back.Serialize(in);
    EXPECT_TRUE(back.IsEmpty());
    EXPECT_EQ(back.GetBitCount(), 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(Dib, LoadsAndDecodes)
{
    CArchive in(Hex("42413a000000") + Hex(kBmpHex));
    CDib dib;
    dib.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(dib.Bytes(), Hex(kBmpHex));
    const QImage image = dib.ToImage();
    ASSERT_EQ(image.size(), QSize(1, 1));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0x30, 0x20, 0x10));
}

TEST(Dib, PictureBeyondTheLargestDoesNotDecode)
{
    EXPECT_TRUE(CDib(BmpDeclaring(4097, 4097)).ToImage().isNull());
    EXPECT_EQ(CDib(Hex(kBmpHex)).ToImage().size(), QSize(1, 1));
}

QByteArray RedSquareAs(const char* format)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The record holds a bitmap file: bytes of any other format, whatever decoder they
// would suit, are left out as the record is read, with a word to the user, and what
// follows the record still reads.
TEST(Dib, ARecordOfAnotherFormatIsLeftOutWithAWord)
{
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"an icon container declaring 2 GB", IcnsDeclaringTwoGigabytes()},
        {"an icon container", RedSquareAs("icns")},
        {"a PNG file", RedSquareAs("png")},
        {"a GIF file", GifDeclaring(3, 2)},
        {"bytes that only start as a bitmap file", Hex("42 4D 01 02 03 04")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.isEmpty());
        ScriptedUi ui;
        ui.AnswerMessage(IDOK);
        CArchive in(Hex("4241") + I32(int(c.bytes.size())) + c.bytes + I32(1234));
        CDib dib;
        dib.Serialize(in);
        EXPECT_TRUE(dib.IsEmpty());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.LastMessage(), QStringLiteral("A picture in the file cannot be read; it has been left out."));
        EXPECT_EQ(in.ReadInt(), 1234);
    }
}

TEST(Dib, WrongMarkerFailsWithItsMessage)
{
    ScriptedUi ui;
    CArchive in(Hex("00003a000000") + Hex(kBmpHex));
    CDib dib;
    ui.AnswerMessage(IDOK);
    dib.Serialize(in);
    EXPECT_TRUE(dib.IsEmpty());
    EXPECT_EQ(dib.GetBitCount(), 0);
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("Invalid DIB archive"));
    EXPECT_TRUE(in.AtEnd()); // the block is passed over, so what follows still reads
}

TEST(Dib, SizeBeyondTheDataIsRefused)
{
    CArchive in(Hex("4241ffffff7f00"));
    CDib dib;
    EXPECT_THROW(dib.Serialize(in), CArchiveException);
    EXPECT_TRUE(dib.IsEmpty());
}

} // namespace
