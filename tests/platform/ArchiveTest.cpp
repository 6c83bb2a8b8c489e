// Values, strings and counts of the archive against bytes worked out by hand.
#include "TestSupport.h"

#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/ArchiveLists.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>
#include <concepts>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

// n UTF-16 units of 'x' as stored: 78 00 each.
QByteArray WideX(qsizetype n)
{
    QByteArray body;
    body.reserve(n * 2);
    for (qsizetype i = 0; i < n; ++i)
        body.append("x\0", 2);
    return body;
}

// int8 -2, uint8 0xAB, int16 -2, uint16 0x1234, int32 -123456 (0xFFFE1DC0), uint32 0xDEADBEEF,
// int64 -2, uint64 0x0102030405060708, float 1.5 (0x3FC00000), float -2 (0xC0000000),
// double 0.1 (0x3FB999999999999A), double -2.5 (0xC004000000000000),
// CPoint(1, -1), CSize(2, 3), CRect(10, 20, 30, 40).
const char* const kValuesHex = "FE"
                               "AB"
                               "FE FF"
                               "34 12"
                               "C0 1D FE FF"
                               "EF BE AD DE"
                               "FE FF FF FF FF FF FF FF"
                               "08 07 06 05 04 03 02 01"
                               "00 00 C0 3F"
                               "00 00 00 C0"
                               "9A 99 99 99 99 99 B9 3F"
                               "00 00 00 00 00 00 04 C0"
                               "01 00 00 00 FF FF FF FF"
                               "02 00 00 00 03 00 00 00"
                               "0A 00 00 00 14 00 00 00 1E 00 00 00 28 00 00 00";

TEST(ArchiveValues, WritesEveryWidthLittleEndian)
{
    CArchive ar;
    ar << std::int8_t(-2) << std::uint8_t(0xAB) << std::int16_t(-2) << std::uint16_t(0x1234) << std::int32_t(-123456)
       << std::uint32_t(0xDEADBEEF);
    ar.WriteInt64(-2);
    ar.WriteUInt64(0x0102030405060708);
    ar << 1.5f << -2.0f << 0.1 << -2.5 << CPoint(1, -1) << CSize(2, 3) << CRect(10, 20, 30, 40);
    EXPECT_EQ(ToHex(ar.Buffer()), ToHex(Hex(kValuesHex)));
    EXPECT_EQ(ar.Position(), ar.Buffer().size());
}

TEST(ArchiveValues, ReadsEveryWidthFromHandWrittenBytes)
{
    CArchive ar(Hex(kValuesHex));
    std::int8_t i8;
    std::uint8_t u8;
    std::int16_t i16;
    std::uint16_t u16;
    std::int32_t i32;
    std::uint32_t u32;
    float f1, f2;
    double d1, d2;
    CPoint p;
    CSize s;
    CRect r;
    ar >> i8 >> u8 >> i16 >> u16 >> i32 >> u32;
    const std::int64_t i64 = ar.ReadInt64();
    const std::uint64_t u64 = ar.ReadUInt64();
    ar >> f1 >> f2 >> d1 >> d2 >> p >> s >> r;
    EXPECT_EQ(i8, -2);
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(i32, -123456);
    EXPECT_EQ(u32, 0xDEADBEEFu);
    EXPECT_EQ(i64, -2);
    EXPECT_EQ(u64, 0x0102030405060708u);
    EXPECT_EQ(f1, 1.5f);
    EXPECT_EQ(f2, -2.0f);
    EXPECT_EQ(d1, 0.1);
    EXPECT_EQ(d2, -2.5);
    EXPECT_EQ(p, CPoint(1, -1));
    EXPECT_EQ(s, CSize(2, 3));
    EXPECT_EQ(r, CRect(10, 20, 30, 40));
    EXPECT_TRUE(ar.AtEnd());
}

// A field's width is chosen by the type its caller names, never by promotion: only the
// exact-width types may be stored or loaded with the operators.
template <class T>
concept Storable = requires(CArchive& ar)
{
    ar << std::declval<T>();
};
template <class T>
concept StorableLvalue = requires(CArchive& ar, const T& v)
{
    ar << v;
};
template <class T>
concept Loadable = requires(CArchive& ar, T& v)
{
    ar >> v;
};

enum PlainEnum { plainValue };
enum class ScopedEnum : std::int32_t { scopedValue };

// These would have been widened (bool, the characters to four bytes; long, size_t to eight).
static_assert(!Storable<bool> && !Storable<char> && !Storable<wchar_t> && !Storable<char8_t> && !Storable<char16_t> &&
              !Storable<char32_t>);
static_assert(!Storable<long> && !Storable<unsigned long> && !Storable<long long> && !Storable<unsigned long long>);
static_assert(!Storable<std::size_t> && !Storable<std::ptrdiff_t> && !Storable<qsizetype> && !Storable<qint64> &&
              !Storable<std::int64_t> && !Storable<std::uint64_t>);
static_assert(!Storable<PlainEnum> && !Storable<ScopedEnum> && !Storable<long double> && !Storable<const char*>);
static_assert(!StorableLvalue<bool> && !StorableLvalue<long> && !StorableLvalue<PlainEnum>);
static_assert(!Loadable<bool> && !Loadable<char> && !Loadable<long> && !Loadable<std::size_t> && !Loadable<long long> &&
              !Loadable<std::int64_t> && !Loadable<std::uint64_t> && !Loadable<PlainEnum> && !Loadable<ScopedEnum>);
static_assert(!Loadable<const std::int32_t>);

static_assert(Storable<std::int8_t> && Storable<std::uint8_t> && Storable<std::int16_t> && Storable<std::uint16_t> &&
              Storable<std::int32_t> && Storable<std::uint32_t> && Storable<float> && Storable<double>);
static_assert(Storable<QString> && Storable<CPoint> && Storable<CSize> && Storable<CRect> && Storable<COLORREF>);
static_assert(StorableLvalue<std::int32_t> && StorableLvalue<std::uint16_t> && StorableLvalue<QString> &&
              StorableLvalue<CRect>);
static_assert(Loadable<std::int8_t> && Loadable<std::uint8_t> && Loadable<std::int16_t> && Loadable<std::uint16_t> &&
              Loadable<std::int32_t> && Loadable<std::uint32_t> && Loadable<float> && Loadable<double> &&
              Loadable<QString> && Loadable<CPoint> && Loadable<CSize> && Loadable<CRect> && Loadable<COLORREF>);

// The very lines that used to compile with a width nobody chose.
template <class Archive>
concept TakesBoolLiteral = requires(Archive& ar)
{
    ar << true;
};
template <class Archive>
concept TakesCharLiteral = requires(Archive& ar)
{
    ar << 'x';
};
template <class Archive>
concept TakesSize = requires(Archive& ar)
{
    ar << std::size_t(1);
};
template <class Archive>
concept TakesLong = requires(Archive& ar)
{
    ar << long(7);
};
static_assert(!TakesBoolLiteral<CArchive> && !TakesCharLiteral<CArchive> && !TakesSize<CArchive> &&
              !TakesLong<CArchive>);

// Each form alone writes its own width, and reading those bytes gives the value back.
TEST(ArchiveValues, EachFormWritesItsOwnWidth)
{
    struct Case {
        const char* name;
        std::function<void(CArchive&)> write;
        std::function<bool(CArchive&)> readsBack;
        const char* hex;
    };
    const auto form = [](const char* name, auto value, const char* hex) {
        using T = decltype(value);
        return Case{name, [value](CArchive& ar) { ar << value; },
                    [value](CArchive& ar) {
                        T read{};
                        ar >> read;
                        return read == value;
                    },
                    hex};
    };
    const Case cases[] = {
        form("int8", std::int8_t(-1), "FF"),
        form("uint8", std::uint8_t(0x80), "80"),
        form("int16", std::int16_t(-2), "FE FF"),
        form("uint16", std::uint16_t(0xA1B2), "B2 A1"),
        form("int32", std::int32_t(1), "01 00 00 00"),
        form("uint32", std::uint32_t(0x80000000), "00 00 00 80"),
        form("COLORREF", RGB(1, 2, 3), "01 02 03 00"),
        form("float", 0.25f, "00 00 80 3E"),
        form("double", 1.0, "00 00 00 00 00 00 F0 3F"),
        form("CPoint", CPoint(-2, 3), "FE FF FF FF 03 00 00 00"),
        Case{"int64", [](CArchive& ar) { ar.WriteInt64(-3); }, [](CArchive& ar) { return ar.ReadInt64() == -3; },
             "FD FF FF FF FF FF FF FF"},
        // An int argument is still written in eight bytes: the call names the width.
        Case{"int64 from int", [](CArchive& ar) { ar.WriteInt64(7); }, [](CArchive& ar) { return ar.ReadInt64() == 7; },
             "07 00 00 00 00 00 00 00"},
        Case{"uint64", [](CArchive& ar) { ar.WriteUInt64(0xF0E0D0C0B0A09080); },
             [](CArchive& ar) { return ar.ReadUInt64() == 0xF0E0D0C0B0A09080; }, "80 90 A0 B0 C0 D0 E0 F0"},
        Case{"int32 call", [](CArchive& ar) { ar.WriteInt(-2); }, [](CArchive& ar) { return ar.ReadInt() == -2; },
             "FE FF FF FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArchive out;
        c.write(out);
        EXPECT_EQ(ToHex(out.Buffer()), ToHex(Hex(c.hex)));

        CArchive in(Hex(c.hex));
        EXPECT_TRUE(c.readsBack(in));
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(ArchiveValues, SixtyFourBitReadsStopAtTheEnd)
{
    CArchive in(Hex("01 02 03 04 05 06 07"));
    EXPECT_EQ(CauseOf([&] { in.ReadInt64(); }), CArchiveException::endOfFile);
    EXPECT_EQ(CauseOf([&] { in.ReadUInt64(); }), CArchiveException::endOfFile);
    EXPECT_EQ(in.Position(), 0);
}

TEST(ArchiveValues, RawReadsStopAtTheEnd)
{
    CArchive ar(Hex("01 02 03"));
    EXPECT_EQ(CauseOf([&] { ar.ReadBytes(4); }), CArchiveException::endOfFile);
    EXPECT_EQ(CauseOf([&] { ar.ReadBytes(-1); }), CArchiveException::endOfFile);
    EXPECT_EQ(ar.Position(), 0);
    EXPECT_EQ(ToHex(ar.ReadBytes(1)), "01");
    EXPECT_EQ(ToHex(ar.ReadToEnd()), "02 03");
    EXPECT_TRUE(ar.AtEnd());
}

TEST(ArchiveValues, TakeGivesTheNextBytesAndPassesThem)
{
    CArchive ar(Hex("01 02 03 04 05"));
    const char* p = ar.Take(4);
    EXPECT_EQ(CArchive::FieldAt<std::int32_t>(p), 0x04030201);
    EXPECT_EQ(ar.Position(), 4);
    EXPECT_EQ(CauseOf([&] { ar.Take(2); }), CArchiveException::endOfFile);
    EXPECT_EQ(CauseOf([&] { ar.Take(-1); }), CArchiveException::endOfFile);
    EXPECT_EQ(ar.Position(), 4);
    EXPECT_EQ(*ar.Take(1), 5);
    EXPECT_TRUE(ar.AtEnd());
    CArchive storing;
    EXPECT_EQ(CauseOf([&] { storing.Take(0); }), CArchiveException::writeOnly);
}

// A loading archive moved reads on from where it was, over the same bytes; a storing one
// gives no byte to take, whatever it has written.
TEST(ArchiveValues, ALoadingArchiveMovedReadsOnAndAStoringOneGivesNothingToTake)
{
    CArchive ar(Hex("01 02 03 04 05 06"));
    ar.Skip(2);
    CArchive moved(std::move(ar));
    EXPECT_EQ(moved.BytesLeft(), 4);
    ASSERT_NE(moved.Peek(4), nullptr);
    EXPECT_EQ(CArchive::FieldAt<std::int32_t>(moved.Peek(4)), 0x06050403);
    EXPECT_EQ(moved.Peek(5), nullptr);
    EXPECT_EQ(moved.Peek(-1), nullptr);
    CArchive other;
    other = std::move(moved);
    EXPECT_EQ(*other.Take(1), 3);
    const char* rest = other.Take(3);
    EXPECT_EQ(CArchive::FieldAt<std::uint8_t>(rest + 2), 6);
    EXPECT_EQ(other.Peek(0), rest + 3);
    EXPECT_TRUE(other.AtEnd());

    CArchive storing;
    EXPECT_EQ(storing.Peek(0), nullptr);
    storing << std::int32_t(1);
    EXPECT_EQ(storing.Peek(0), nullptr);
    EXPECT_EQ(storing.Peek(1), nullptr);
    EXPECT_EQ(storing.BytesLeft(), 0);
}

// The bytes taken while writing keep what they held, however much is written after them
// (past the room the archive makes ahead, and after it is moved); each time, the bytes
// are exactly those written.
TEST(ArchiveValues, BytesTakenWhileWritingStayAsTheyWere)
{
    CArchive ar;
    ar << std::int32_t(0x04030201);
    const QByteArray first = ar.Buffer();
    EXPECT_EQ(first, Hex("01 02 03 04"));
    QByteArray expected = first;
    for (int i = 0; i < 5000; ++i) {
        ar << std::int16_t(i);
        expected.append(char(i & 0xFF)).append(char(i >> 8 & 0xFF));
    }
    EXPECT_EQ(first, Hex("01 02 03 04"));
    EXPECT_EQ(ar.Buffer(), expected);
    EXPECT_EQ(ar.Position(), expected.size());
    CArchive moved(std::move(ar));
    moved << std::uint8_t(7);
    expected.append(char(7));
    EXPECT_EQ(moved.Buffer(), expected);
    moved = CArchive();
    moved << std::uint8_t(9);
    EXPECT_EQ(moved.Buffer(), Hex("09"));
}

// A refusal shows the value the file holds: the short form where it is exact, a whole
// number it would round (the high word of a NaN read as a switch) in full.
TEST(ArchiveRefusals, NameTheFieldAndTheValueTheFileHolds)
{
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        {2146959360, "2146959360"},
        {2000001, "2000001"},
        {-2147483648.0, "-2147483648"},
        {2, "2"},
        {-1, "-1"},
        {2e6, "2e+06"},
        {1e20, "1e+20"},
        {0.5, "0.5"},
        {1e-300, "1e-300"},
        {-INFINITY, "-inf"},
        {NAN, "nan"},
        {2000000.5, "2e+06"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CArchiveException::OutOfRange("TEA switch", c.value, 0, 1).UserMessage(),
                  QStringLiteral("The file holds %1 for the TEA switch, which must lie between 0 and 1. The file "
                                 "cannot be read.")
                      .arg(QLatin1String(c.shown)))
            << c.shown;
}

// A stretch of fixed-width fields: double 1.5, double 2.5 (or a value that is not finite),
// int32 7. Taken whole or field by field, it gives the same values and the same refusal:
// a value that is not finite is named when the file holds it whole, and a file cut before
// it ends where it is cut.
TEST(ArchiveStretch, TakenWholeOrFieldByFieldAlike)
{
    const char* const kFirst = "00 00 00 00 00 00 F8 3F";
    const char* const kNaN = "00 00 00 00 00 00 F8 7F";
    const char* const kInfinity = "00 00 00 00 00 00 F0 7F";
    const char* const kSecond = "00 00 00 00 00 00 04 40";
    const char* const kSeven = "07 00 00 00";
    struct Result {
        double first = 0, second = 0;
        std::int32_t seven = 0;
    };
    const auto read = [](CArchive& ar, Result& r) {
        ReadStretch(ar, 20, [&](auto& f) {
            r.first = f.Finite("first value");
            r.second = f.Finite("second value");
            r.seven = f.Int();
        });
    };
    const struct {
        const char* second;
        qsizetype cut; // bytes of the stretch the file holds
        CArchiveException::Cause cause;
    } cases[] = {
        {kSecond, 20, CArchiveException::generic},    // read
        {kSecond, 19, CArchiveException::endOfFile},  // cut in the last field
        {kNaN, 20, CArchiveException::badValue},      // taken whole
        {kInfinity, 16, CArchiveException::badValue}, // cut after the value
        {kNaN, 15, CArchiveException::endOfFile},     // cut in the value
        {kNaN, 8, CArchiveException::endOfFile},      // cut before it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cut);
        // One byte more than the stretch when it is whole: the next field stays to be read.
        const QByteArray bytes = (Hex(kFirst) + Hex(c.second) + Hex(kSeven) + Hex("AA")).left(c.cut + (c.cut == 20));
        CArchive ar(bytes);
        Result r;
        if (c.cause == CArchiveException::generic) {
            read(ar, r);
            EXPECT_EQ(r.first, 1.5);
            EXPECT_EQ(r.second, 2.5);
            EXPECT_EQ(r.seven, 7);
            EXPECT_EQ(ar.Position(), 20);
            continue;
        }
        try {
            read(ar, r);
            ADD_FAILURE() << "read";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
            if (c.cause == CArchiveException::badValue) {
                EXPECT_TRUE(e.UserMessage().contains(QStringLiteral("second value"))) << e.UserMessage().toStdString();
            }
        }
    }
}

// The length forms on either side of each boundary: one byte below 255, then 0xFF and a
// u16 below 0xFFFE, then 0xFFFF and a u32.
TEST(ArchiveStrings, WideLengthFormsAtTheirBoundaries)
{
    struct Case {
        qsizetype length;
        const char* header;
    };
    const Case cases[] = {
        {0, "FF FE FF 00"},
        {3, "FF FE FF 03"},
        {254, "FF FE FF FE"},
        {255, "FF FE FF FF FF 00"},
        {0xFFFD, "FF FE FF FF FD FF"},
        {0xFFFE, "FF FE FF FF FF FF FE FF 00 00"},
        {0xFFFF, "FF FE FF FF FF FF FF FF 00 00"},
        {0x10000, "FF FE FF FF FF FF 00 00 01 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const QString text(c.length, QLatin1Char('x'));
        const QByteArray stored = Hex(c.header) + WideX(c.length);

        CArchive out;
        out << text;
        EXPECT_TRUE(out.Buffer() == stored) << ToHex(out.Buffer().left(12));

        CArchive in(stored);
        QString read;
        in >> read;
        EXPECT_EQ(read, text);
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(ArchiveStrings, WideTextKeepsUtf16UnitsAtAnyAlignment)
{
    // A leading byte puts the code units at an odd offset. U+1F600 is D83D DE00.
    const QByteArray stored = Hex("2A FF FE FF 05 61 00 62 00 E9 00 3D D8 00 DE");
    const QString text = QStringLiteral("ab\u00E9") + QString::fromUcs4(U"\U0001F600");

    CArchive out;
    out << std::uint8_t(0x2A) << text;
    EXPECT_EQ(ToHex(out.Buffer()), ToHex(stored));

    CArchive in(stored);
    std::uint8_t lead;
    QString read;
    in >> lead >> read;
    EXPECT_EQ(read, text);
    EXPECT_TRUE(in.AtEnd());
}

TEST(ArchiveStrings, AMarkerIsPassedWhateverTextIsStored)
{
    // Markers are read, not compared: the expected text is passed with one compare, any
    // other (or the one-byte form) read over as text; a cut text is refused.
    struct Case {
        const char* name;
        const char* stored;
        qsizetype passed;
    };
    const Case cases[] = {
        {"the expected text", "FF FE FF 02 61 00 62 00 2A", 8},
        {"another text", "FF FE FF 03 61 00 62 00 63 00 2A", 10},
        {"another of its length", "FF FE FF 02 61 00 63 00 2A", 8},
        {"a unit beyond Latin-1", "FF FE FF 02 61 01 62 00 2A", 8},
        {"the one-byte form", "02 61 62 2A", 3},
        {"empty", "FF FE FF 00 2A", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArchive in(Hex(c.stored));
        ReadOverMarker(in, StoredText("ab"));
        EXPECT_EQ(in.Position(), c.passed);
    }
    CArchive cut(Hex("FF FE FF 02 61 00 62"));
    EXPECT_EQ(CauseOf([&] { ReadOverMarker(cut, StoredText("ab")); }), CArchiveException::endOfFile);
}

TEST(ArchiveStrings, AStoredTextWorkedOutWhenCompiledIsWhatTheArchiveWrites)
{
    constexpr auto ab = StoredText("ab");
    static_assert(ab.size() == 8);
    EXPECT_EQ(QByteArray(ab.data(), qsizetype(ab.size())), Hex("FF FE FF 02 61 00 62 00"));
    constexpr auto empty = StoredText("");
    EXPECT_EQ(QByteArray(empty.data(), qsizetype(empty.size())), Hex("FF FE FF 00"));
    CArchive out;
    out << QStringLiteral("Network Connexion");
    constexpr auto marker = StoredText("Network Connexion");
    EXPECT_EQ(QByteArray(marker.data(), qsizetype(marker.size())), out.Buffer());
}

// The inline compare of a stored text: held only where every byte is the same, whatever
// the length (a whole number of words or not, shorter than a word).
TEST(ArchiveStrings, BytesAreHeldOnlyWhenEveryOneIsTheSame)
{
    const auto check = [](const auto& stored) {
        SCOPED_TRACE(stored.size());
        std::vector<char> bytes(stored.begin(), stored.end());
        EXPECT_TRUE(HoldsBytes(bytes.data(), stored));
        for (size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] ^= 0x20;
            EXPECT_FALSE(HoldsBytes(bytes.data(), stored)) << "byte " << i;
            bytes[i] ^= 0x20;
        }
    };
    check(StoredText(""));
    check(StoredText("ab"));
    check(StoredText("abcd"));
    check(StoredText("Network Connexion"));
}

// The compare of a text with stored units, at an odd address as in a file: held only where
// every unit is the same, for lengths shorter than, equal to and beyond a word of units.
TEST(ArchiveStrings, UnitsAreHeldOnlyWhenEveryOneIsTheSame)
{
    for (const QString& text : {QString(), QStringLiteral("ab"), QStringLiteral("abcd"), QStringLiteral("Neuron 12"),
                                QStringLiteral("\u00e9t\u00e9 \u03b1\u03b2")}) {
        SCOPED_TRACE(text.toStdString());
        std::vector<char> bytes(1 + 2 * size_t(text.size()) + 1);
        char* units = bytes.data() + 1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            units[2 * i] = char(text[i].unicode() & 0xFF);
            units[2 * i + 1] = char(text[i].unicode() >> 8);
        }
        EXPECT_TRUE(HoldsUnits(text, units, text.size()));
        EXPECT_FALSE(HoldsUnits(text, units, text.size() + 1));
        for (qsizetype i = 0; i < 2 * text.size(); ++i) {
            units[i] ^= 0x01;
            EXPECT_FALSE(HoldsUnits(text, units, text.size())) << "byte " << i;
            units[i] ^= 0x01;
        }
    }
}

TEST(ArchiveStrings, ReadOverAStringGivesTheStoredText)
{
    // A string read keeps what it holds when that is the stored text: every other holding
    // must still give way, down to a unit that differs in its high byte only (U+0161 is
    // 61 01, 'a' 61 00). The leading byte puts the units at an odd offset.
    struct Case {
        const char* name;
        QString held;
        const char* stored;
        QString text;
    };
    const Case cases[] = {
        {"the same text", QStringLiteral("%lg"), "2A FF FE FF 03 25 00 6C 00 67 00", QStringLiteral("%lg")},
        {"same length, other text", QStringLiteral("%lf"), "2A FF FE FF 03 25 00 6C 00 67 00", QStringLiteral("%lg")},
        {"high byte only", QStringLiteral("a"), "2A FF FE FF 01 61 01", QStringLiteral("\u0161")},
        {"shorter", QStringLiteral("%lg"), "2A FF FE FF 02 25 00 64 00", QStringLiteral("%d")},
        {"empty over text", QStringLiteral("%lg"), "2A FF FE FF 00", QString()},
        {"text over empty", QString(), "2A FF FE FF 01 78 00", QStringLiteral("x")},
        {"one-byte form over the same text", QStringLiteral("x"), "2A 01 78", QStringLiteral("x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArchive in(Hex(c.stored));
        std::uint8_t lead;
        QString read = c.held;
        in >> lead >> read;
        EXPECT_EQ(read, c.text);
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(ArchiveStrings, ReadsOneByteAndOddLengthForms)
{
    struct Case {
        const char* name;
        QByteArray stored;
        QString text;
    };
    const Case cases[] = {
        // Windows-1252: 0x80 is the euro sign, 0xE9 e acute.
        {"one-byte", Hex("03 80 E9 41"), QStringLiteral("\u20AC\u00E9A")},
        {"one-byte empty", Hex("00"), QString()},
        {"one-byte u16 length", Hex("FF 2C 01") + QByteArray(300, 'a'), QString(300, QLatin1Char('a'))},
        {"one-byte u32 length", Hex("FF FF FF 00 00 01 00") + QByteArray(0x10000, 'b'),
         QString(0x10000, QLatin1Char('b'))},
        {"wide u64 length", Hex("FF FE FF FF FF FF FF FF FF FF 02 00 00 00 00 00 00 00 61 00 62 00"),
         QStringLiteral("ab")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArchive in(c.stored);
        QString read;
        in >> read;
        EXPECT_EQ(read, c.text);
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(ArchiveStrings, Windows1252BothWays)
{
    struct Case {
        unsigned char byte;
        char16_t unit;
    };
    const Case cases[] = {
        {0x41, u'A'},   {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D},
        {0x8F, 0x008F}, {0x90, 0x0090}, {0x92, 0x2019}, {0x96, 0x2013}, {0x99, 0x2122},
        {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        const QString decoded = DecodeWindows1252(QByteArray(1, char(c.byte)));
        ASSERT_EQ(decoded.size(), 1);
        EXPECT_EQ(int(decoded.at(0).unicode()), int(c.unit)) << "byte " << int(c.byte);
    }

    // Every byte has its own character, so the whole code page comes back unchanged.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_TRUE(EncodeWindows1252(DecodeWindows1252(all)) == all);

    // CJK and a character outside the BMP each become a single '?'.
    const QString foreign =
        QStringLiteral("\u20AC\u4E2D") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("\u0085");
    EXPECT_EQ(ToHex(EncodeWindows1252(foreign)), "80 3F 3F 3F");
}

TEST(ArchiveStrings, LengthBeyondTheDataThrowsBeforeAllocating)
{
    const char* const cases[] = {
        "FF FE FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF 61 00", // wide, u64 length 2^64-1
        "FF FE FF FF FF FF FE FF FF FF 61 00",                         // wide, u32 length 0xFFFFFFFE
        "FF FF FF FF FF FF 7F 61 62",                                  // one-byte, u32 length 0x7FFFFFFF
        "FF FE FF 02 61 00 62",                                        // two units, three bytes
        "05 61 62 63 64",                                              // five bytes, four left
    };
    for (const char* hex : cases) {
        SCOPED_TRACE(hex);
        CArchive in(Hex(hex));
        QString read;
        EXPECT_EQ(CauseOf([&] { in >> read; }), CArchiveException::endOfFile);
    }
}

TEST(ArchiveTruncation, EveryPrefixOfARecordThrows)
{
    // int32 7, double 0.1, wide "ab", one-byte "A", CRect(1, 2, 3, 4), count 2 of u8 elements.
    const QByteArray record = Hex("07 00 00 00"
                                  "9A 99 99 99 99 99 B9 3F"
                                  "FF FE FF 02 61 00 62 00"
                                  "01 41"
                                  "01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00"
                                  "02 00 05 06");
    const auto readRecord = [](CArchive& ar) {
        std::int32_t i;
        double d;
        QString wide, narrow;
        CRect r;
        ar >> i >> d >> wide >> narrow >> r;
        const auto n = ar.ReadCount(1);
        for (std::uint64_t k = 0; k < n; ++k) {
            std::uint8_t b;
            ar >> b;
        }
        return wide + narrow;
    };
    for (qsizetype len = 0; len < record.size(); ++len) {
        SCOPED_TRACE(len);
        CArchive in(record.left(len));
        const auto cause = CauseOf([&] { readRecord(in); });
        // A cut inside the elements leaves a count larger than the bytes left.
        EXPECT_TRUE(cause == CArchiveException::endOfFile || cause == CArchiveException::badValue) << cause;
        EXPECT_LE(in.Position(), len);
    }
    CArchive whole(record);
    EXPECT_EQ(readRecord(whole), QStringLiteral("abA"));
    EXPECT_TRUE(whole.AtEnd());
}

TEST(ArchiveCounts, FormsAtTheirBoundaries)
{
    struct Case {
        std::uint64_t count;
        const char* hex;
    };
    const Case cases[] = {
        {0, "00 00"},
        {0xFFFE, "FE FF"},
        {0xFFFF, "FF FF FF FF 00 00"},
        {0x10000, "FF FF 00 00 01 00"},
        {0x12345678, "FF FF 78 56 34 12"},
        {0xFFFFFFFE, "FF FF FE FF FF FF"},
        {0xFFFFFFFF, "FF FF FF FF FF FF FF FF FF FF 00 00 00 00"},
        {0x123456789A, "FF FF FF FF FF FF 9A 78 56 34 12 00 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        CArchive out;
        out.WriteCount(c.count);
        EXPECT_EQ(ToHex(out.Buffer()), ToHex(Hex(c.hex)));
        if (c.count <= 0x10000) {
            // One byte per element must be there for the count to be believed.
            CArchive in(Hex(c.hex) + QByteArray(qsizetype(c.count), '\0'));
            EXPECT_EQ(in.ReadCount(1), c.count);
        }
    }
}

TEST(ArchiveCounts, CountBeyondTheBytesLeftIsRefused)
{
    struct Case {
        const char* hex;
        qsizetype minBytes;
        bool accepted;
    };
    const Case cases[] = {
        {"03 00  01 02 03 04 05 06", 2, true},
        {"03 00  01 02 03 04 05", 2, false},
        {"03 00  01 02 03", 1, true},
        {"03 00  01 02", 1, false},
        {"FF FF 00 00 00 80", 1, false},
        // 0x8000000000000001 elements of two bytes: a product that wraps would give 2.
        {"FF FF FF FF FF FF 01 00 00 00 00 00 00 80  01 02", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        CArchive in(Hex(c.hex));
        if (c.accepted)
            EXPECT_NO_THROW(in.ReadCount(c.minBytes));
        else
            EXPECT_EQ(CauseOf([&] { in.ReadCount(c.minBytes); }), CArchiveException::badValue);
    }
}

TEST(ArchiveModes, WrongDirectionThrows)
{
    CArchive storing;
    CArchive loading(Hex("00 00 00 00 00 00 00 00"));
    std::int32_t i;
    QString s;
    const std::vector<std::pair<std::function<void()>, CArchiveException::Cause>> cases = {
        {[&] { storing >> i; }, CArchiveException::writeOnly},
        {[&] { storing >> s; }, CArchiveException::writeOnly},
        {[&] { storing.ReadCount(); }, CArchiveException::writeOnly},
        {[&] { storing.ReadObject(nullptr); }, CArchiveException::writeOnly},
        {[&] { storing.ReadToEnd(); }, CArchiveException::writeOnly},
        {[&] { storing.ReadInt64(); }, CArchiveException::writeOnly},
        {[&] { storing.ReadUInt64(); }, CArchiveException::writeOnly},
        {[&] { loading << std::int32_t(1); }, CArchiveException::readOnly},
        {[&] { loading << QString(); }, CArchiveException::readOnly},
        {[&] { loading.WriteCount(1); }, CArchiveException::readOnly},
        {[&] { loading.WriteInt64(1); }, CArchiveException::readOnly},
        {[&] { loading.WriteUInt64(1); }, CArchiveException::readOnly},
        {[&] { loading.WriteObject(nullptr); }, CArchiveException::readOnly},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(CauseOf(cases[k].first), cases[k].second);
    }
    EXPECT_TRUE(storing.Buffer().isEmpty());
    EXPECT_EQ(loading.Position(), 0);
}

TEST(ArchiveVersion, TooNewVersionGivesTheExactMessage)
{
    EXPECT_NO_THROW(CArchive::CheckVersion(0, 3, "CThing::Serialize"));
    EXPECT_NO_THROW(CArchive::CheckVersion(3, 3, "CThing::Serialize"));
    EXPECT_EQ(CauseOf([] { CArchive::CheckVersion(-1, 3, "CThing::Serialize"); }), CArchiveException::badValue);
    try {
        CArchive::CheckVersion(4, 3, "CThing::Serialize");
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::tooNewVersion);
        const QString expected = QStringLiteral(
            "In function CThing::Serialize the archive version number stored in the file is 4 but the maximum that "
            "this version of Axonetta can read is 3.\nThis probably means that the file was stored with a more "
            "recent version of Axonetta than the one you are using.\nPlease check for updates.");
        EXPECT_EQ(e.UserMessage(), expected);
        EXPECT_EQ(std::string(e.what()), expected.toStdString());
    }
}

TEST(ArchiveException, EveryCauseHasItsOwnMessage)
{
    const CArchiveException::Cause causes[] = {
        CArchiveException::generic,   CArchiveException::readOnly,      CArchiveException::writeOnly,
        CArchiveException::endOfFile, CArchiveException::badIndex,      CArchiveException::badClass,
        CArchiveException::badSchema, CArchiveException::tooNewVersion, CArchiveException::badValue,
    };
    QStringList seen;
    for (auto cause : causes) {
        const QString text = CArchiveException(cause).UserMessage();
        EXPECT_FALSE(text.isEmpty()) << cause;
        EXPECT_FALSE(seen.contains(text)) << cause;
        seen << text;
    }
    EXPECT_EQ(CArchiveException(CArchiveException::endOfFile).UserMessage(),
              QStringLiteral("The file ended unexpectedly: it is truncated or damaged."));
    EXPECT_EQ(CArchiveException(CArchiveException::badValue, QStringLiteral("Bad count.")).UserMessage(),
              QStringLiteral("Bad count."));
}

} // namespace
