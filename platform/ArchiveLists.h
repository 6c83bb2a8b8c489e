// For the readers of long lists (a network's thousands of neurons and connexions, the
// spin records of a parameter file): records compared and read in place, with one check
// of the bytes left, where the general reads of platform/Archive.h would check and call
// for every field. Markers and short texts compared a word at a time, and the objects of
// a list's usual class read without asking their class.
#pragma once

#include "platform/Archive.h"
#include "platform/ObArray.h"
#include "platform/Object.h"

#include <QString>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

// The eight bytes at p as one word, for compares a word at a time.
inline std::uint64_t WordAt(const void* p)
{
    return CArchive::FieldAt<std::uint64_t>(static_cast<const char*>(p));
}

// The length of the short wide text whose FF FE FF prefix and length byte are at p, or -1
// for any other form. Nearly every text of a file has this form.
inline qsizetype ShortWideLength(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return b[0] == 0xFF && b[1] == 0xFE && b[2] == 0xFF && b[3] < 0xFF ? qsizetype(b[3]) : -1;
}

// A short Latin-1 text as the archive stores it, worked out when compiled: a reader
// compares a marker's bytes with it inline.
template <size_t N> constexpr std::array<char, 4 + 2 * (N - 1)> StoredText(const char (&text)[N])
{
    static_assert(N - 1 < 0xFF, "a short text");
    std::array<char, 4 + 2 * (N - 1)> bytes{char(0xFF), char(0xFE), char(0xFF), char(N - 1)};
    for (size_t i = 0; i + 1 < N; ++i)
        bytes[4 + 2 * i] = text[i];
    return bytes;
}

// Whether the bytes at p are those of stored (a StoredText): compared a word at a time,
// inline, with no library call for the few dozen bytes of a marker.
template <size_t N> bool HoldsBytes(const char* p, const std::array<char, N>& stored)
{
    if constexpr (N < 8)
        return std::memcmp(p, stored.data(), N) == 0;
    std::uint64_t diff = 0;
    for (size_t i = 0; i + 8 <= N; i += 8)
        diff |= WordAt(p + i) ^ WordAt(stored.data() + i);
    if constexpr (N % 8 != 0) // the last word, overlapping the one before
        diff |= WordAt(p + N - 8) ^ WordAt(stored.data() + N - 8);
    return diff == 0;
}

// Whether text holds the count little-endian units at src (maybe odd-aligned). Inline,
// four units at a time where the host's order is the stored one: the texts compared are
// short names, markers and formats, for which a library call costs more than the
// comparison.
inline bool HoldsUnits(const QString& text, const char* src, qsizetype count)
{
    if (text.size() != count)
        return false;
    const QChar* units = text.constData();
    qsizetype i = 0;
    if constexpr (std::endian::native == std::endian::little)
        for (; i + 4 <= count; i += 4)
            if (WordAt(units + i) != WordAt(src + 2 * i))
                return false;
    const auto* b = reinterpret_cast<const unsigned char*>(src);
    for (; i < count; ++i)
        if (units[i].unicode() != char16_t(b[2 * i] | b[2 * i + 1] << 8))
            return false;
    return true;
}

// The count little-endian units at src as a string.
QString UnitsText(const char* src, qsizetype count);

// Passes over a marker, given as the bytes it is stored as (StoredText), comparing them in
// place; any other text in its place is read as the archive reads text.
inline void ReadOverMarker(CArchive& ar, std::string_view stored)
{
    const auto size = qsizetype(stored.size());
    if (const char* p = ar.Peek(size); p && std::memcmp(p, stored.data(), stored.size()) == 0) {
        ar.Skip(size);
        return;
    }
    QString other;
    ar >> other;
}
template <size_t N> void ReadOverMarker(CArchive& ar, const std::array<char, N>& stored)
{
    if (const char* p = ar.Peek(qsizetype(N)); p && HoldsBytes(p, stored)) [[likely]] {
        ar.Skip(qsizetype(N));
        return;
    }
    ReadOverMarker(ar, std::string_view(stored.data(), N));
}
// A plain text is not its stored bytes.
void ReadOverMarker(CArchive& ar, const char* text) = delete;

// CArchive::ReadOwnedObject for a long list nearly every object of which is of class U,
// derived from expected: an object that the short tag of U (read before) names is made
// and read through U's own Serialize, without asking its class; any other as the
// general reader reads it. Inline in the list's loop.
template <class U>
[[gnu::always_inline]] inline std::unique_ptr<CObject> ReadOwnedObjectOf(CArchive& ar, const CRuntimeClass* expected)
{
    if (!ar.TakeShortTagOf(U::ThisClass()))
        return ar.ReadOwnedObject(expected);
    std::unique_ptr<U> obj(static_cast<U*>(U::ThisClass()->CreateObject()));
    ar.MapAndRead(obj.get(), [&] { obj->U::Serialize(ar); });
    return obj;
}

// ReadObArray for a list nearly every element of which is of class Usual.
template <class T, class Usual, class Check>
void ReadObArrayOf(CArchive& ar, std::vector<std::unique_ptr<T>>& items, Check check)
{
    static_assert(std::is_base_of_v<T, Usual>);
    ReadObArrayWith(
        ar, items, [&ar] { return ReadOwnedObjectOf<Usual>(ar, T::ThisClass()); }, check);
}
