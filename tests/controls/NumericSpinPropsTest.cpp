// The stored spin records against byte layouts written out by hand.
#include "TestSupport.h"

#include "controls/NumericSpinProps.h"
#include "controls/SharedSpinRecords.h"
#include "controls/SpinRecordRun.h"

#include "platform/Archive.h"
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace {

using namespace testsupport;
template <class Record> QByteArray Stored(const Record& r)
{
    CArchive ar;
    r.Write(ar);
    return ar.Buffer();
}

template <class Record> Record Loaded(const QByteArray& bytes)
{
    CArchive ar(bytes);
    Record r;
    r.Read(ar);
    EXPECT_TRUE(ar.AtEnd());
    return r;
}

// step 1.0, the largest double, its negative; "%lf"; 5 and 5.
const char* const kDefaultDouble = "00 00 00 00 00 00 F0 3F  FF FF FF FF FF FF EF 7F  FF FF FF FF FF FF EF FF"
                                   "FF FE FF 03 25 00 6C 00 66 00"
                                   "05 00 00 00 05 00 00 00";
// step 1, 2147483647, -2147483647; "%d"; 5 and 5.
const char* const kDefaultInt = "01 00 00 00 FF FF FF 7F 01 00 00 80"
                                "FF FE FF 02 25 00 64 00"
                                "05 00 00 00 05 00 00 00";
} // namespace

TEST(NumericSpinProps, DefaultDoubleRecordIs42BytesAsLaidOut)
{
    const QByteArray expected = Hex(kDefaultDouble);
    ASSERT_EQ(expected.size(), 42);
    EXPECT_EQ(Stored(CNumericSpinProps()).toHex(' '), expected.toHex(' '));

    const CNumericSpinProps r = Loaded<CNumericSpinProps>(expected);
    EXPECT_EQ(r.m_dStep, 1.0);
    EXPECT_EQ(r.m_dMax, 1.7976931348623157e308);
    EXPECT_EQ(r.m_dMin, -1.7976931348623157e308);
    EXPECT_EQ(r.m_strFormat, QStringLiteral("%lf"));
    EXPECT_EQ(r.m_nAccelStep, 5);
    EXPECT_EQ(r.m_nAccelDelay, 5);
}

TEST(NumericSpinProps, DefaultIntRecordIs28BytesAsLaidOut)
{
    const QByteArray expected = Hex(kDefaultInt);
    ASSERT_EQ(expected.size(), 28);
    EXPECT_EQ(Stored(CNumericSpinPropsInt()).toHex(' '), expected.toHex(' '));

    const CNumericSpinPropsInt r = Loaded<CNumericSpinPropsInt>(expected);
    EXPECT_EQ(r.m_nStep, 1);
    EXPECT_EQ(r.m_nMax, 2147483647);
    EXPECT_EQ(r.m_nMin, -2147483647);
    EXPECT_EQ(r.m_strFormat, QStringLiteral("%d"));
    EXPECT_EQ(r.m_nAccelStep, 5);
    EXPECT_EQ(r.m_nAccelDelay, 5);
}

// A record made with a format holds exactly that text: the common ones, those that
// begin or end like them, and any other.
TEST(NumericSpinProps, AMadeRecordHoldsItsFormat)
{
    for (const char* format : {"%lg", "%lf", "%d", "%.2lf", "%l", "%lgx", "%.2l", "%.2lf\t", "%.3lf", "", "%g"}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(CNumericSpinProps(1, 2, 0, format).m_strFormat, QString::fromLatin1(format));
        EXPECT_EQ(CNumericSpinPropsInt(1, 2, 0, format).m_strFormat, QString::fromLatin1(format));
    }
}

TEST(NumericSpinProps, OwnValuesTakeTheirPlaces)
{
    CNumericSpinProps r;
    r.m_dStep = 0.5;
    r.m_dMax = 100.0;
    r.m_dMin = 0.0;
    r.m_strFormat = QStringLiteral("%.1lf");
    r.m_nAccelStep = 10;
    r.m_nAccelDelay = 2;
    // 0.5 = 3FE0..., 100 = 4059..., 0; "%.1lf"; 10 and 2.
    const QByteArray expected = Hex("00 00 00 00 00 00 E0 3F  00 00 00 00 00 00 59 40  00 00 00 00 00 00 00 00"
                                    "FF FE FF 05 25 00 2E 00 31 00 6C 00 66 00"
                                    "0A 00 00 00 02 00 00 00");
    EXPECT_EQ(Stored(r).toHex(' '), expected.toHex(' '));
}

TEST(NumericSpinProps, FormatsOfEveryLengthFormRoundTrip)
{
    struct Case {
        int length;
        const char* header; // the string's prefix and length bytes
    };
    const Case cases[] = {
        {0, "FF FE FF 00"},
        {254, "FF FE FF FE"},
        {255, "FF FE FF FF FF 00"},
        {70000, "FF FE FF FF FF FF 70 11 01 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        CNumericSpinProps r;
        r.m_strFormat = c.length ? QStringLiteral("%lf") + QString(c.length - 3, u'x') : QString();
        const QByteArray bytes = Stored(r);
        const QByteArray header = Hex(c.header);
        EXPECT_EQ(bytes.mid(24, header.size()).toHex(' '), header.toHex(' '));
        EXPECT_EQ(bytes.size(), 24 + header.size() + 2 * c.length + 8);
        const CNumericSpinProps back = Loaded<CNumericSpinProps>(bytes);
        EXPECT_EQ(back.m_strFormat, r.m_strFormat);
        EXPECT_EQ(back.m_nAccelDelay, 5);
    }
}

TEST(NumericSpinProps, RecordsInARowKeepOrTakeTheirFormats)
{
    // Step 2.5, max 10, min -1, then the format and 3 and 1; the second format "\u2030%g"
    // has a unit above 0xFF.
    const QByteArray numbers = Hex("00 00 00 00 00 00 04 40  00 00 00 00 00 00 24 40  00 00 00 00 00 00 F0 BF");
    const QByteArray lf = Hex("FF FE FF 03 25 00 6C 00 66 00");
    const QByteArray permille = Hex("FF FE FF 03 30 20 25 00 67 00");
    const QByteArray tail = Hex("03 00 00 00 01 00 00 00");
    const QByteArray bytes = numbers + lf + tail + numbers + permille + tail + numbers + permille + tail;
    CArchive ar(bytes);
    CNumericSpinProps records[3];
    records[2].m_strFormat = QStringLiteral("\u2030%g");
    for (CNumericSpinProps& r : records) {
        r.Read(ar);
        EXPECT_EQ(r.m_dStep, 2.5);
        EXPECT_EQ(r.m_dMax, 10.0);
        EXPECT_EQ(r.m_dMin, -1.0);
        EXPECT_EQ(r.m_nAccelStep, 3);
        EXPECT_EQ(r.m_nAccelDelay, 1);
    }
    EXPECT_TRUE(ar.AtEnd());
    EXPECT_EQ(records[0].m_strFormat, QStringLiteral("%lf"));
    EXPECT_EQ(records[1].m_strFormat, QStringLiteral("\u2030%g"));
    EXPECT_EQ(records[2].m_strFormat, QStringLiteral("\u2030%g"));
}

TEST(NumericSpinProps, OneByteStringFormReads)
{
    // The older form: the length byte and the characters, without the wide prefix.
    const QByteArray bytes = Hex("00 00 00 00 00 00 04 40  00 00 00 00 00 00 24 40  00 00 00 00 00 00 F0 BF"
                                 "04 25 2E 32 66"
                                 "03 00 00 00 01 00 00 00");
    const CNumericSpinProps r = Loaded<CNumericSpinProps>(bytes);
    EXPECT_EQ(r.m_dStep, 2.5);
    EXPECT_EQ(r.m_dMax, 10.0);
    EXPECT_EQ(r.m_dMin, -1.0);
    EXPECT_EQ(r.m_strFormat, QStringLiteral("%.2f"));
    EXPECT_EQ(r.m_nAccelStep, 3);
    EXPECT_EQ(r.m_nAccelDelay, 1);

    const CNumericSpinPropsInt i = Loaded<CNumericSpinPropsInt>(Hex("02 00 00 00 64 00 00 00 00 00 00 00"
                                                                    "02 25 64 07 00 00 00 09 00 00 00"));
    EXPECT_EQ(i.m_nStep, 2);
    EXPECT_EQ(i.m_nMax, 100);
    EXPECT_EQ(i.m_strFormat, QStringLiteral("%d"));
    EXPECT_EQ(i.m_nAccelDelay, 9);
}

TEST(NumericSpinProps, TruncatedRecordThrowsAndLeavesTheRecord)
{
    for (const char* hex : {kDefaultDouble, kDefaultInt}) {
        QByteArray bytes = Hex(hex);
        bytes.chop(1);
        CArchive ar(bytes);
        CNumericSpinProps d;
        d.m_dStep = 7.0;
        CNumericSpinPropsInt n;
        n.m_nStep = 7;
        try {
            if (hex == kDefaultDouble)
                d.Read(ar);
            else
                n.Read(ar);
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
        EXPECT_EQ(d.m_dStep, 7.0);
        EXPECT_EQ(n.m_nStep, 7);
    }
    // Cut after a format of its own: the record keeps its format too.
    CArchive ar(Hex("00 00 00 00 00 00 04 40  00 00 00 00 00 00 24 40  00 00 00 00 00 00 F0 BF"
                    "04 25 2E 32 66  03 00 00 00 01 00 00"));
    CNumericSpinProps d;
    EXPECT_THROW(d.Read(ar), CArchiveException);
    EXPECT_EQ(d.m_strFormat, "%lf");
    EXPECT_EQ(d.m_dStep, 1.0);
}

// A record is passed over only when every byte of it is the held record's: each field
// changed in turn (a limit, the format's text and its length, an acceleration) is read.
// A record's step and limits are finite numbers and its lower limit lies at or below its
// upper one; any other is refused with a message that names it, and the record stays as
// it was. Both the fast read and the one field by field (the one-byte format) check.
TEST(NumericSpinProps, LimitsThatAreNotFiniteOrOutOfOrderAreRefusedByName)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double step;
        double max;
        double min;
        const char* message;
    } cases[] = {
        {std::nan(""), 10, 0, "nan for the step of an edit, which is not a finite number"},
        {1, inf, 0, "inf for the upper limit of an edit, which is not a finite number"},
        {1, -inf, 0, "-inf for the upper limit of an edit, which is not a finite number"},
        {1, 10, -inf, "-inf for the lower limit of an edit, which must lie between -1.79769e+308 and 10"},
        {1, 10, std::nan(""), "nan for the lower limit of an edit, which must lie between -1.79769e+308 and 10"},
        {1, 10, 10.5, "10.5 for the lower limit of an edit, which must lie between -1.79769e+308 and 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        CArchive wide;
        wide << c.step << c.max << c.min << QStringLiteral("%lg") << std::int32_t(5) << std::int32_t(5);
        const QByteArray oneByte = wide.Buffer().left(24) + Hex("03") + QByteArray("%lg") + Hex("05000000 05000000");
        for (const QByteArray& bytes : {wide.Buffer(), oneByte}) {
            CNumericSpinProps r(0.5, 100, -100);
            CArchive ar(bytes);
            try {
                r.Read(ar);
                ADD_FAILURE() << "read";
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.UserMessage().toStdString(),
                          "The file holds " + std::string(c.message) + ". The file cannot be read.");
            }
            EXPECT_EQ(r.m_dStep, 0.5);
            EXPECT_EQ(r.m_dMax, 100);
            EXPECT_EQ(r.m_dMin, -100);
        }
    }
    // Equal limits, and the widest, are taken.
    for (const auto& [max, min] : {std::pair{3.0, 3.0}, std::pair{DBL_MAX, -DBL_MAX}}) {
        CArchive out;
        CNumericSpinProps(1, max, min).Write(out);
        const CNumericSpinProps r = Loaded<CNumericSpinProps>(out.Buffer());
        EXPECT_EQ(r.m_dMax, max);
        EXPECT_EQ(r.m_dMin, min);
    }
    // The integer record's limits are kept in order too.
    CArchive ints;
    CNumericSpinPropsInt(1, 2, 3).Write(ints);
    CArchive ar(ints.Buffer());
    CNumericSpinPropsInt r;
    try {
        r.Read(ar);
        ADD_FAILURE() << "read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.UserMessage(), QStringLiteral("The file holds 3 for the lower limit of an edit, which must lie "
                                                  "between -2.14748e+09 and 2. The file cannot be read."));
    }
}

TEST(NumericSpinProps, SkipsOnlyTheSameBytes)
{
    const CNumericSpinProps held;
    const QByteArray same = Hex(kDefaultDouble);
    {
        CArchive ar(same + Hex("AA"));
        EXPECT_TRUE(held.SkipIfSame(ar));
        EXPECT_EQ(ar.BytesLeft(), 1);
    }
    struct Case {
        const char* what;
        qsizetype at;
        const char* bytes;
    };
    const Case cases[] = {
        {"step", 0, "01"},         {"minimum", 16, "FE"},    {"format length", 27, "02"},
        {"format text", 30, "67"}, {"accel step", 34, "06"}, {"accel delay", 41, "01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray other = same;
        other.replace(c.at, 1, Hex(c.bytes));
        CArchive ar(other);
        EXPECT_FALSE(held.SkipIfSame(ar));
        EXPECT_EQ(ar.BytesLeft(), other.size());
    }
    // Cut short: nothing is passed over, so that the read after it reports the file.
    CArchive cut(same.left(41));
    EXPECT_FALSE(held.SkipIfSame(cut));
    EXPECT_EQ(cut.BytesLeft(), 41);
}

namespace {
using Pair = std::array<CNumericSpinProps, 2>;
const Pair kPairDefaults{CNumericSpinProps(1, 10, 0, "%lg"), CNumericSpinProps(2, 20, 0, "%lg")};
} // namespace

// Holders share the defaults until one changes a record; its own block then stays where
// it is (an edit bound to it stays good) when defaults or another's values are assigned.
TEST(SharedSpinRecords, ShareUntilChangedThenKeepTheirOwnBlock)
{
    SharedSpinRecords<Pair> a(kPairDefaults);
    SharedSpinRecords<Pair> b(kPairDefaults);
    EXPECT_EQ(&*a, &*b);
    CNumericSpinProps* bound = &a.Edit()[1];
    bound->m_dStep = 7;
    EXPECT_EQ((*b)[1].m_dStep, 2);
    EXPECT_EQ((*a)[1].m_dStep, 7);
    SharedSpinRecords<Pair> copy = a; // a copy of an own block is the copy's own
    copy.Edit()[1].m_dStep = 8;
    EXPECT_EQ(bound->m_dStep, 7);
    a = SharedSpinRecords<Pair>(kPairDefaults);
    EXPECT_EQ(&(*a)[1], bound);
    EXPECT_EQ(bound->m_dStep, 2);
    a = copy;
    EXPECT_EQ(&(*a)[1], bound);
    EXPECT_EQ(bound->m_dStep, 8);
    b = std::move(copy); // a shared holder takes the other's block
    EXPECT_FALSE(b.IsShared());
    EXPECT_EQ((*b)[1].m_dStep, 8);
}

// Reading: a record whose bytes are the held one's leaves the block shared; another is
// read into the holder's own block, the records read before it kept.
TEST(SharedSpinRecords, ReadTakesAnOwnBlockOnlyForAChangedRecord)
{
    CArchive out;
    for (const CNumericSpinProps& r : kPairDefaults)
        r.Write(out);
    const QByteArray defaults = out.Buffer();
    const auto readPair = [](const QByteArray& bytes, SharedSpinRecords<Pair>& records) {
        CArchive ar(bytes);
        for (size_t i = 0; i < 2; ++i)
            ReadSpinRecord(
                ar, records, [i](auto& block) -> auto& { return block[i]; });
        EXPECT_TRUE(ar.AtEnd());
    };
    SharedSpinRecords<Pair> same(kPairDefaults);
    readPair(defaults, same);
    EXPECT_TRUE(same.IsShared());

    Pair changed = kPairDefaults;
    changed[1].m_nAccelDelay = 9;
    CArchive changedOut;
    for (const CNumericSpinProps& r : changed)
        r.Write(changedOut);
    SharedSpinRecords<Pair> other(kPairDefaults);
    readPair(changedOut.Buffer(), other);
    EXPECT_FALSE(other.IsShared());
    EXPECT_EQ((*other)[1].m_nAccelDelay, 9);
    EXPECT_EQ((*other)[0].m_dMax, 10);
    EXPECT_EQ(kPairDefaults[1].m_nAccelDelay, 5);
}

// A run of records: a holder sharing the defaults passes over the defaults' bytes and
// stays shared; a holder with its own block, or a file whose run differs anywhere (here
// only the last record's last byte), is read record by record, so that every value read
// is the file's and the defaults stay as they were.
TEST(SharedSpinRecords, RunPassesOverOnlyTheDefaultsBytesIntoASharedHolder)
{
    const SpinRecordRun run(
        kPairDefaults, 2, [](auto& block, int i) -> auto& { return block[size_t(i)]; });
    const auto readRun = [&run](const QByteArray& bytes, SharedSpinRecords<Pair>& records) {
        CArchive ar(bytes);
        run.Read(ar, records);
        EXPECT_TRUE(ar.AtEnd());
    };
    const QByteArray defaults = Stored(kPairDefaults[0]) + Stored(kPairDefaults[1]);

    SharedSpinRecords<Pair> same(kPairDefaults);
    readRun(defaults, same);
    EXPECT_TRUE(same.IsShared());

    SharedSpinRecords<Pair> own(kPairDefaults);
    own.Edit()[0].m_dStep = 3;
    readRun(defaults, own);
    EXPECT_FALSE(own.IsShared());
    EXPECT_EQ((*own)[0].m_dStep, 1);

    Pair changed = kPairDefaults;
    changed[1].m_nAccelDelay = 6;
    QByteArray last = defaults;
    last[last.size() - 4] = 6; // the last record's delay, little-endian
    EXPECT_EQ(last, Stored(changed[0]) + Stored(changed[1]));
    SharedSpinRecords<Pair> other(kPairDefaults);
    readRun(last, other);
    EXPECT_FALSE(other.IsShared());
    EXPECT_EQ((*other)[1].m_nAccelDelay, 6);
    EXPECT_EQ((*other)[0].m_dMax, 10);
    EXPECT_EQ(kPairDefaults[1].m_nAccelDelay, 5);

    // Cut short: the run is not passed over, and the record cut refuses the file.
    SharedSpinRecords<Pair> cut(kPairDefaults);
    CArchive ar(defaults.left(defaults.size() - 1));
    EXPECT_THROW(run.Read(ar, cut), CArchiveException);
}
