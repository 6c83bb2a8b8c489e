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
