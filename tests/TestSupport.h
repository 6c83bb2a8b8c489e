// Helpers every test folder shares: byte fixtures written as hex, little-endian pieces
// of archives, and the cause of an archive exception.
#pragma once

#include "platform/Archive.h"

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

// Qt values as a person reads them in a failure.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
inline void PrintTo(const QSize& s, std::ostream* os)
{
    *os << s.width() << "x" << s.height();
}

namespace testsupport {

inline QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text); // spaces are skipped
}

inline std::string ToHex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toUpper().toStdString();
}

inline QByteArray I32(std::int32_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The wide string form for short strings: FF FE FF, one length byte, UTF-16LE.
inline QByteArray WideString(const QString& s)
{
    QByteArray b = Hex("FF FE FF");
    b.append(char(s.size()));
    for (QChar c : s) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

// The one-byte string form of older files.
inline QByteArray NarrowString(const QByteArray& s)
{
    return QByteArray(1, char(s.size())) + s;
}

// A 43-byte GIF whose screen and only frame declare width x height pixels (at most
// 65535 each), with a two-colour table and a few bytes of picture data.
inline QByteArray GifDeclaring(int width, int height)
{
    QByteArray size(4, '\0');
    qToLittleEndian(std::uint16_t(width), size.data());
    qToLittleEndian(std::uint16_t(height), size.data() + 2);
    return Hex("47 49 46 38 39 61") + size +          // "GIF89a", the screen's size
           Hex("80 00 00  00 00 00 FF FF FF") +       // a table of two colours, black and white
           Hex("21 F9 04 01 00 00 00 00") +           // graphic control: colour 0 is transparent
           Hex("2C 00 00 00 00") + size + Hex("00") + // the frame at 0, 0 and its size
           Hex("02 02 4C 01 00 3B");                  // code size 2, two data bytes, end
}

// A 54-byte bitmap file whose info header declares width x height pixels at 24 bits,
// with no pixels after it: enough for its size, never a whole picture.
inline QByteArray BmpDeclaring(int width, int height)
{
    QByteArray size(8, '\0');
    qToLittleEndian(std::int32_t(width), size.data());
    qToLittleEndian(std::int32_t(height), size.data() + 4);
    return Hex("42 4D 36 00 00 00 00 00 00 00 36 00 00 00") + // "BM", file size, offset 54
           Hex("28 00 00 00") + size +                        // info header of 40 bytes
           Hex("01 00 18 00 00 00 00 00") +                   // one plane, 24 bits, no compression
           Hex("00 00 00 00  00 00 00 00 00 00 00 00 00 00 00 00");
}

// The CRC-32 of a PNG chunk's type and data.
inline std::uint32_t PngCrc(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= std::uint8_t(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG chunk: its length, type, data and CRC.
inline QByteArray PngChunk(const QByteArray& typeAndData)
{
    QByteArray length(4, '\0');
    qToBigEndian(std::uint32_t(typeAndData.size() - 4), length.data());
    QByteArray crc(4, '\0');
    qToBigEndian(PngCrc(typeAndData), crc.data());
    return length + typeAndData + crc;
}

// A PNG file declaring width x height 8-bit grey pixels, with empty image data: enough
// for its size, never a whole picture.
inline QByteArray PngDeclaring(int width, int height)
{
    QByteArray header = Hex("49 48 44 52") + QByteArray(8, '\0') + Hex("08 00 00 00 00"); // "IHDR"
    qToBigEndian(std::uint32_t(width), header.data() + 4);
    qToBigEndian(std::uint32_t(height), header.data() + 8);
    return Hex("89 50 4E 47 0D 0A 1A 0A") + PngChunk(header) + PngChunk(Hex("49 44 41 54")) + // "IDAT"
           PngChunk(Hex("49 45 4E 44"));                                                      // "IEND"
}

// An icon container whose own header declares 8 bytes and whose one icon, a PNG by its
// first bytes, declares 2 GB: the container's decoder asks for all of it at once.
inline QByteArray IcnsDeclaringTwoGigabytes()
{
    return Hex("69 63 6E 73 00 00 00 08") +            // "icns", 8 bytes
           Hex("69 63 30 38 7F FF FF F0") +            // "ic08", 2 GB
           Hex("89 50 4E 47 0D 0A 1A 0A 00 00 00 0D"); // the start of a PNG
}

// The cause of the archive exception f throws; a failure when it throws none.
template <class F> CArchiveException::Cause CauseOf(F&& f)
{
    try {
        f();
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    ADD_FAILURE() << "no CArchiveException";
    return CArchiveException::generic;
}

// The message of the archive exception f throws, or "read" when it throws none.
template <class F> QString MessageOf(F&& f)
{
    try {
        f();
    } catch (const CArchiveException& e) {
        return e.UserMessage();
    }
    return QStringLiteral("read");
}

// A reader's refusal of a switch that holds another value than 0 or 1, as the file shows
// the value.
inline QString SwitchRefusal(const QString& value, const char* name)
{
    return QStringLiteral("The file holds %1 for the %2 switch, which must lie between 0 and 1. The file cannot be "
                          "read.")
        .arg(value, QLatin1String(name));
}
inline QString SwitchRefusal(std::int32_t value, const char* name)
{
    return SwitchRefusal(QString::number(value), name);
}

} // namespace testsupport
