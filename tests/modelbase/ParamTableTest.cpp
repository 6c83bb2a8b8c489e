// The parameter table of the model kit: the spin records it sets, the runs of values and
// records it stores and reads (against bytes written from the record layout), and the
// check of loaded values against the table's own limits.
#include "TestSupport.h"

#include "modelbase/ParamTable.h"
#include "platform/Archive.h"

#include <cmath>

using namespace testsupport;

namespace {

// A small model: two doubles (one kept in an array, one shown in percent) and a count.
struct Data {
    double m_dGain = 2.5;
    double m_dShare[2] = {0.5, 0.25};
    std::int32_t m_nCount = 3;
    CNumericSpinProps m_gainRecord;
    CNumericSpinProps m_shareRecords[2];
    CNumericSpinPropsInt m_countRecord;
};

const ParamRow<Data> kRows[] = {
    {.name = "gain",
     .value = FieldOf<&Data::m_dGain>,
     .record = FieldOf<&Data::m_gainRecord>,
     .step = 0.5,
     .minimum = 0,
     .maximum = 10},
    {.name = "count",
     .intValue = FieldOf<&Data::m_nCount>,
     .intRecord = FieldOf<&Data::m_countRecord>,
     .minimum = 1,
     .maximum = 1000,
     .format = "%d"},
    {.name = "second share",
     .value = ElementOf<&Data::m_dShare, 1>,
     .record = ElementOf<&Data::m_shareRecords, 1>,
     .step = 5,
     .minimum = 0,
     .maximum = 100,
     .format = "%.0lf",
     .scale = 100},
};

QByteArray F64(double v)
{
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The records at the table's defaults: step, maximum, minimum, format, accelerated step
// 5 after 5 seconds.
const char* const kRecordsHex = "00 00 00 00 00 00 E0 3F"       // 0.5
                                "00 00 00 00 00 00 24 40"       // 10
                                "00 00 00 00 00 00 00 00"       // 0
                                "FF FE FF 03 25 00 6C 00 67 00" // "%lg"
                                "05 00 00 00 05 00 00 00"
                                "01 00 00 00 E8 03 00 00 01 00 00 00" // 1, 1000, 1
                                "FF FE FF 02 25 00 64 00"             // "%d"
                                "05 00 00 00 05 00 00 00"
                                "00 00 00 00 00 00 14 40" // 5
                                "00 00 00 00 00 00 59 40" // 100
                                "00 00 00 00 00 00 00 00"
                                "FF FE FF 05 25 00 2E 00 30 00 6C 00 66 00" // "%.0lf"
                                "05 00 00 00 05 00 00 00";

TEST(ParamTable, SetsTheSpinRecordsFromTheRows)
{
    Data d;
    SetSpinDefaults(kRows, d);
    CArchive out;
    ExchangeRecords(out, kRows, d);
    EXPECT_EQ(ToHex(out.Buffer()), ToHex(Hex(kRecordsHex)));
    // The record of the row not in the table is left alone.
    EXPECT_EQ(d.m_shareRecords[0].m_strFormat, QStringLiteral("%lf"));
}

TEST(ParamTable, StoresAndReadsARunOfValuesInTheOrderOfTheRows)
{
    Data d;
    CArchive out;
    ExchangeValues(out, kRows, d);
    EXPECT_EQ(ToHex(out.Buffer()), ToHex(F64(2.5) + I32(3) + F64(0.25)));

    CArchive in(F64(7.5) + I32(12) + F64(0.75) + Hex(kRecordsHex));
    Data r;
    ExchangeValues(in, kRows, r);
    ExchangeRecords(in, kRows, r);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(r.m_dGain, 7.5);
    EXPECT_EQ(r.m_nCount, 12);
    EXPECT_EQ(r.m_dShare[1], 0.75);
    EXPECT_EQ(r.m_dShare[0], 0.5);
    EXPECT_EQ(r.m_gainRecord.m_dMax, 10.0);
    EXPECT_EQ(r.m_countRecord.m_nMax, 1000);
    EXPECT_EQ(r.m_shareRecords[1].m_strFormat, QStringLiteral("%.0lf"));
}

TEST(ParamTable, ALoadedValueOutsideTheTablesLimitsIsRefusedByName)
{
    const struct {
        const char* name;
        void (*spoil)(Data&);
        const char* message; // null: accepted
    } cases[] = {
        {"within", [](Data&) {}, nullptr},
        {"at the limits",
         [](Data& d) {
             d.m_dGain = 10;
             d.m_nCount = 1;
             d.m_dShare[1] = 1;
         },
         nullptr},
        {"above", [](Data& d) { d.m_dGain = 3000; },
         "The file holds 3000 for the gain, which must lie between 0 and 10. The file cannot be read."},
        {"below", [](Data& d) { d.m_dGain = -0.3; },
         "The file holds -0.3 for the gain, which must lie between 0 and 10. The file cannot be read."},
        {"not a number", [](Data& d) { d.m_dGain = std::nan(""); },
         "The file holds nan for the gain, which must lie between 0 and 10. The file cannot be read."},
        {"an integer", [](Data& d) { d.m_nCount = 0; },
         "The file holds 0 for the count, which must lie between 1 and 1000. The file cannot be read."},
        // A scaled value is checked as it is shown.
        {"scaled", [](Data& d) { d.m_dShare[1] = 1.5; },
         "The file holds 150 for the second share, which must lie between 0 and 100. The file cannot be read."},
        // The records a file holds do not widen the limits.
        {"a widened record",
         [](Data& d) {
             d.m_gainRecord.m_dMax = 1e6;
             d.m_dGain = 20;
         },
         "The file holds 20 for the gain, which must lie between 0 and 10. The file cannot be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Data d;
        SetSpinDefaults(kRows, d);
        c.spoil(d);
        try {
            CheckLoadedValues(kRows, d);
            EXPECT_EQ(c.message, nullptr);
        } catch (const CArchiveException& e) {
            ASSERT_NE(c.message, nullptr) << e.UserMessage().toStdString();
            EXPECT_EQ(e.m_cause, CArchiveException::badValue);
            EXPECT_EQ(e.UserMessage(), QString::fromLatin1(c.message));
        }
    }
}

} // namespace
