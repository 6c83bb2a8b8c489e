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

} // namespace testsupport
