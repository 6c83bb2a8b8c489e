// The patch model's data: defaults, the chain of each scheme, and its block of the
// parameter file against bytes written by hand from the layout.
#include "TestSupport.h"

#include "modelbase/AppState.h"
#include "modelbase/ArchiveState.h"
#include "models/patch/PatchData.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cmath>
#include <limits>

namespace {

using testsupport::CauseOf;
using testsupport::Hex;
using testsupport::I32;

// The block at the defaults, up to the dwell counts.
const char* const kDefaultsHex = "00 00 00 00"                                     // version 0
                                 "00 00 00 00"                                     // model type: simple
                                 "7B 14 AE 47 E1 7A 84 3F"                         // sample interval 0.01 ms
                                 "00 00 00 00 01 00 00 00 C4 09 00 00"             // fast 0, show choice 1, limit 2500
                                 "00 00 80 40 96 00 00 00 00 00 80 40 96 00 00 00" // histograms: 4 ms, 150; 4 ms, 150
                                 "00 00 00 00 00 40 8F 40 00 00 00 00 00 40 6F 40" // simple alpha 1000, beta 250
                                 "00 00 00 00 00 00 F0 3F 00 00 00 00 00 40 9F 40" // agonist 1 uM, alpha 2000,
                                 "00 00 00 00 00 40 9F 40 00 00 00 00 00 00 59 40" //   beta 2000, K+ 100,
                                 "00 00 00 00 00 40 7F 40"                         //   K- 500
                                 "00 00 00 00 00 00 F0 3F 00 00 00 00 00 40 8F 40" // antagonist 1 uM, alpha 1000,
                                 "00 00 00 00 00 40 7F 40 00 00 00 00 00 40 7F 40" //   beta 500, K+ 500,
                                 "00 00 00 00 00 00 59 40";                        //   K- 100

const char* const kRate1000 = "00 00 00 00 00 40 8F 40";

const char* const kFlagsHex = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00" // open: state 5
                              "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00"
                              "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00"  // nine show flags
                              "00 00 00 00 00 00 10 40 00 00 00 00 00 00 10 40"; // the two stored 4.0

// The guard, the marker, the common block at its defaults (version 2, slow-down enabled,
// layout 200 x 200, no tutorial, four empty lists) and the end marker.
const char* const kTailHex = "FF FE FF 11 65 00 6E 00 64 00 20 00 6F 00 66 00 20 00 70 00 61 00 74 00 63 00 68 00"
                             "20 00 64 00 61 00 74 00 61 00"
                             "2E 16 00 00"
                             "02 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                             "C8 00 00 00 C8 00 00 00 00 00 00 00 00 00 00 00 FF FE FF 00"
                             "00 00 00 00 00 00 D2 04 00 00 00 00 00 00 00 00 D2 04 00 00"
                             "00 00 00 00 00 00 D2 04 00 00 00 00 00 00 00 00 D2 04 00 00"
                             "D2 04 00 00"
                             "A3 23 00 00";

QByteArray Head()
{
    QByteArray b = Hex(kDefaultsHex);
    for (int i = 0; i < 20; ++i)
        b += Hex(kRate1000);
    return b + Hex(kFlagsHex);
}

// Two openings of 0.5 and 2 ms, three shut times of 3, 0.25 and 1 ms.
QByteArray WithDwells()
{
    return Head() + Hex("02 00 00 00 00 00 00 00 00 00 E0 3F 00 00 00 00 00 00 00 40") +
           Hex("03 00 00 00 00 00 00 00 00 00 08 40 00 00 00 00 00 00 D0 3F 00 00 00 00 00 00 F0 3F") + Hex(kTailHex);
}

QByteArray Store(CPatchData& d)
{
    CArchive ar;
    d.Serialize(ar);
    return ar.Buffer();
}

void Load(CPatchData& d, const QByteArray& bytes)
{
    CArchiveVersionGuard guard;
    CArchive ar(bytes);
    d.Serialize(ar);
    EXPECT_TRUE(ar.AtEnd());
}

class PatchData : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
};

TEST_F(PatchData, StartsAtTheDefaults)
{
    CPatchData d;
    EXPECT_EQ(d.m_nModelType, 0);
    EXPECT_EQ(d.m_simpleBeta, 250.0);
    EXPECT_EQ(d.m_simpleAlpha, 1000.0);
    EXPECT_EQ(d.m_dSampleInterval, 0.01);
    EXPECT_EQ(d.m_nOpenLimit, 2500);
    EXPECT_EQ(d.m_bFastMode, 0);
    EXPECT_TRUE(d.m_openDwells.empty());
    EXPECT_TRUE(d.m_closedDwells.empty());
    EXPECT_GE(d.m_openDwells.capacity(), 2500u);
    d.m_openDwells = {1.0, 2.0};
    const size_t room = d.m_openDwells.capacity();
    d.DeleteContents();
    EXPECT_TRUE(d.m_openDwells.empty());
    EXPECT_EQ(d.m_openDwells.capacity(), room);
}

// Each scheme's transitions, per ms, as the table of the model gives them.
TEST_F(PatchData, EachSchemeHasItsTransitionsPerMillisecond)
{
    CPatchData d;
    PatchScheme s = d.BuildScheme();
    EXPECT_EQ(s.states, 2);
    EXPECT_EQ(s.exit[0][0], 0.25); // 1 to 2: beta
    EXPECT_EQ(s.exit[1][0], 1.0);  // 2 to 1: alpha
    EXPECT_EQ(s.open[0], 0);
    EXPECT_EQ(s.open[1], 1);
    EXPECT_EQ(s.total[0], 0.25);

    d.m_nModelType = PatchParams::AGONIST;
    d.m_agonistConc = 3.0;
    s = d.BuildScheme();
    EXPECT_EQ(s.states, 3);
    EXPECT_DOUBLE_EQ(s.exit[0][0], 0.3); // 1 to 2: K+ c
    EXPECT_EQ(s.exit[1][0], 0.5);        // 2 to 1: K-
    EXPECT_EQ(s.exit[1][1], 2.0);        // 2 to 3: beta
    EXPECT_EQ(s.exit[2][1], 2.0);        // 3 to 2: alpha
    EXPECT_EQ(s.exit[0][1] + s.exit[2][0], 0.0);
    EXPECT_DOUBLE_EQ(s.total[1], 2.5);
    EXPECT_EQ(s.open[2], 1);
    EXPECT_EQ(s.open[0] + s.open[1], 0);

    d.m_nModelType = PatchParams::ANTAGONIST;
    s = d.BuildScheme();
    EXPECT_EQ(s.exit[0][0], 0.5); // 1 to 2: beta
    EXPECT_EQ(s.exit[1][0], 1.0); // 2 to 1: alpha
    EXPECT_EQ(s.exit[1][1], 0.5); // 2 to 3: K+ c
    EXPECT_EQ(s.exit[2][1], 0.1); // 3 to 2: K-
    EXPECT_EQ(s.open[1], 1);
    EXPECT_EQ(s.open[0] + s.open[2], 0);
}

TEST_F(PatchData, TheGeneralRateFromStateIToStateKIsEntryFourIPlusTheRankOfK)
{
    CPatchData d;
    d.m_nModelType = PatchParams::GENERAL;
    for (int k = 0; k < 20; ++k)
        d.m_generalRates[k] = 1000.0 * (k + 1);
    const PatchScheme s = d.BuildScheme();
    EXPECT_EQ(s.states, 5);
    // State 3 to state 4 is entry 4 x 2 + 2 = 10; state 3 to state 1 is entry 8.
    EXPECT_EQ(s.exit[2][2], 11.0);
    EXPECT_EQ(PatchScheme::Target(2, 2), 3);
    EXPECT_EQ(s.exit[2][0], 9.0);
    EXPECT_EQ(PatchScheme::Target(2, 0), 0);
    // State 5 to state 4 is the last entry.
    EXPECT_EQ(s.exit[4][3], 20.0);
    EXPECT_EQ(PatchScheme::Target(4, 3), 3);
    EXPECT_EQ(s.total[0], 1.0 + 2.0 + 3.0 + 4.0);
}

// A state from which the other level cannot be reached ends a run.
TEST_F(PatchData, KnowsTheStatesThatCanNoLongerReachTheOtherLevel)
{
    CPatchData d;
    d.m_nModelType = PatchParams::GENERAL;
    std::fill(std::begin(d.m_generalRates), std::end(d.m_generalRates), 0.0);
    d.m_generalRates[0] = 100.0;  // 1 to 2
    d.m_generalRates[7] = 100.0;  // 2 to 5 (open)
    d.m_generalRates[9] = 100.0;  // 3 to 2
    d.m_generalRates[19] = 100.0; // 5 to 4, which has no exit
    const PatchScheme s = d.BuildScheme();
    EXPECT_TRUE(s.canLeaveLevel[0]);
    EXPECT_TRUE(s.canLeaveLevel[1]);
    EXPECT_TRUE(s.canLeaveLevel[2]);
    EXPECT_FALSE(s.canLeaveLevel[3]);
    EXPECT_TRUE(s.canLeaveLevel[4]);

    std::fill(std::begin(d.m_generalOpen), std::end(d.m_generalOpen), 0);
    const PatchScheme shut = d.BuildScheme();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(shut.canLeaveLevel[i]) << i;
}

TEST_F(PatchData, StoresTheDefaultsAsTheLayoutGives)
{
    CPatchData d;
    d.m_strTutorialURL.clear(); // the common block's own default is tested with it
    EXPECT_EQ(testsupport::ToHex(Store(d)),
              testsupport::ToHex(Head() + Hex("00 00 00 00 00 00 00 00") + Hex(kTailHex)));
    // The counts come after 372 bytes of the block.
    EXPECT_EQ(Head().size(), 372);
}

TEST_F(PatchData, ReadsEveryFieldAndTheDwellListsAndStoresThemAgainByteForByte)
{
    QByteArray bytes = WithDwells();
    // Not the defaults: the general scheme, fast, limit 100, 50 kHz, rates 123 and 7.
    bytes.replace(4, 4, I32(3));
    bytes.replace(8, 8, Hex("7B 14 AE 47 E1 7A 94 3F"));
    bytes.replace(16, 4, I32(1));
    bytes.replace(24, 4, I32(100));
    bytes.replace(140 + 10 * 8, 8, Hex("00 00 00 00 00 C0 5E 40"));
    bytes.replace(300 + 2 * 4, 4, I32(1));
    CPatchData d;
    Load(d, bytes);
    EXPECT_EQ(d.m_nModelType, 3);
    EXPECT_EQ(d.m_dSampleInterval, 0.02);
    EXPECT_EQ(d.m_bFastMode, 1);
    EXPECT_EQ(d.m_nOpenLimit, 100);
    EXPECT_EQ(d.m_generalRates[10], 123.0);
    EXPECT_EQ(d.m_generalOpen[2], 1);
    EXPECT_EQ(d.m_openDwells, (std::vector<double>{0.5, 2.0}));
    EXPECT_EQ(d.m_closedDwells, (std::vector<double>{3.0, 0.25, 1.0}));
    EXPECT_EQ(testsupport::ToHex(Store(d)), testsupport::ToHex(bytes));
}

TEST_F(PatchData, AVersionAboveZeroIsRefusedNamingTheFunction)
{
    QByteArray bytes = WithDwells();
    bytes.replace(0, 4, I32(1));
    CPatchData d;
    try {
        Load(d, bytes);
        ADD_FAILURE() << "read a version 1 block";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::tooNewVersion);
        EXPECT_TRUE(e.UserMessage().startsWith(QStringLiteral(
            "In function CPatchData::Serialize the archive version number stored in the file is 1 but the maximum "
            "that this version of Axonetta can read is 0.")))
            << e.UserMessage().toStdString();
    }
    // A negative version is read as the current layout.
    bytes.replace(0, 4, I32(-1));
    Load(d, bytes);
    EXPECT_EQ(d.m_openDwells.size(), 2u);
}

// Values the edits would never take, and counts the bytes cannot hold, refuse the file.
TEST_F(PatchData, RefusesValuesOutsideTheEditsAndCountsBeyondTheBytes)
{
    struct Case {
        const char* what;
        int offset;
        QByteArray bytes;
    };
    const QByteArray nan = Hex("00 00 00 00 00 00 F8 7F");
    const Case cases[] = {
        {"model type 4", 4, I32(4)},
        {"model type -1", 4, I32(-1)},
        {"sample interval 0", 8, Hex("00 00 00 00 00 00 00 00")},
        {"sample interval NaN", 8, nan},
        {"fast 2", 16, I32(2)},
        {"limit 99", 24, I32(99)},
        {"limit 2^31 - 1", 24, I32(0x7FFFFFFF)},
        {"open range 0.5", 28, Hex("00 00 00 3F")},
        {"open ceiling 0", 32, I32(0)},
        {"closed range -4", 36, Hex("00 00 80 C0")},
        {"closed ceiling 99", 40, I32(99)},
        {"simple alpha -1", 44, Hex("00 00 00 00 00 00 F0 BF")},
        {"antagonist K- 1e5", 132, Hex("00 00 00 00 00 6A F8 40")},
        {"general rate NaN", 140 + 19 * 8, nan},
        {"open flag 2", 300 + 4 * 4, I32(2)},
        {"open count -1", 372, I32(-1)},
        {"open count 2^31 - 1", 372, I32(0x7FFFFFFF)},
        {"open count beyond the bytes", 372, I32(60)},
        {"a negative dwell", 376, Hex("00 00 00 00 00 00 E0 BF")},
    };
    for (const Case& c : cases) {
        QByteArray bytes = WithDwells();
        bytes.replace(c.offset, c.bytes.size(), c.bytes);
        CPatchData d;
        CArchiveVersionGuard guard;
        CArchive ar(bytes);
        const auto cause = CauseOf([&] { d.Serialize(ar); });
        EXPECT_TRUE(cause == CArchiveException::badValue || cause == CArchiveException::endOfFile) << c.what;
    }
}

TEST_F(PatchData, ATruncatedBlockEndsTheRead)
{
    const QByteArray bytes = WithDwells();
    for (int cut : {0, 3, 100, 372, 380, 420, int(bytes.size()) - 1}) {
        CPatchData d;
        CArchiveVersionGuard guard;
        CArchive ar(bytes.left(cut));
        // Cut within the open dwell times, the count itself is refused for the bytes left.
        EXPECT_EQ(CauseOf([&] { d.Serialize(ar); }),
                  cut == 380 ? CArchiveException::badValue : CArchiveException::endOfFile)
            << cut;
    }
}

// A block of the older layout: no version, no run settings and no dwell times.
QByteArray OlderBlock()
{
    QByteArray b = Hex("D2 04 00 00 00 00 00 00") + I32(1);
    for (int i = 0; i < 12; ++i)
        b += Hex("00 00 00 00 00 00 59 40"); // 100 each
    for (int i = 0; i < 20; ++i)
        b += Hex("00 00 00 00 00 00 F0 3F");                                 // 1 each
    b += Hex("01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"); // state 1 open
    b += Hex("00 00 00 00 00 00 00 40 00 00 00 00 00 00 08 40");             // 2, 3
    for (int i = 0; i < 9; ++i)
        b += I32(i % 2);
    b += I32(0) + Hex("D2 04 00 00");
    // The older common block: annotation lock 1, slow-down 2, one empty list and its marker.
    return b + Hex("01 00 00 00 02 00 00 00 00 00 D2 04 00 00 D2 04 00 00");
}

TEST_F(PatchData, ReadsTheOlderLayout)
{
    CPatchData d;
    d.m_openDwells = {1.0};
    {
        CArchiveVersionGuard legacy(1);
        CArchive ar(OlderBlock());
        d.Serialize(ar);
        EXPECT_TRUE(ar.AtEnd());
    }
    EXPECT_EQ(d.m_nModelType, 1);
    EXPECT_EQ(d.m_simpleAlpha, 100.0);
    EXPECT_EQ(d.m_antagonistKMinus, 100.0);
    EXPECT_EQ(d.m_generalRates[19], 1.0);
    EXPECT_EQ(d.m_generalOpen[0], 1);
    EXPECT_EQ(d.m_storedExtra[1], 3.0);
    EXPECT_EQ(d.m_showFlags[1], 1);
    EXPECT_EQ(d.m_showFlags[0], 0);
    EXPECT_EQ(d.m_bShowModelChoice, 0);
    EXPECT_EQ(d.m_nSlowDown, 2);
    // What the layout does not hold keeps the defaults.
    EXPECT_EQ(d.m_nOpenLimit, 2500);
    EXPECT_EQ(d.m_dSampleInterval, 0.01);
    EXPECT_TRUE(d.m_openDwells.empty());
}

// A switch is 0 or 1: another value refuses the file, naming the switch and the value,
// in the older layout too (kept, it would be saved and the file then refused).
TEST_F(PatchData, ASwitchHoldingAnotherValueThanZeroOrOneIsRefusedByName)
{
    constexpr std::int32_t kNanHighWord = 2146959360;
    const struct {
        bool older;
        int offset;
        std::int32_t value;
        const char* switchName;
    } cases[] = {
        {false, 16, 2, "fast"},
        {false, 20, -1, "show model change options"},
        {false, 300, kNanHighWord, "open state"},
        {false, 320 + 8 * 4, 2, "puzzle"},
        {true, 268 + 4, 2, "open state"},
        {true, 304, -1, "puzzle"},
        {true, 340, 2, "show model change options"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.switchName << (c.older ? " older" : "") << " " << c.value);
        QByteArray bytes = c.older ? OlderBlock() : WithDwells();
        ASSERT_LE(qFromLittleEndian<std::int32_t>(bytes.constData() + c.offset), 1);
        bytes.replace(c.offset, 4, I32(c.value));
        CPatchData d;
        CArchiveVersionGuard guard(c.older ? 1 : kCurrentFileVersion);
        CArchive ar(bytes);
        try {
            d.Serialize(ar);
            ADD_FAILURE() << "loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.UserMessage(), testsupport::SwitchRefusal(c.value, c.switchName));
        }
    }
}

// The two values kept only to be written back may not be infinite or not a number either.
TEST_F(PatchData, KeptValuesThatAreNotFiniteAreRefused)
{
    for (double v : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        CPatchData source;
        source.m_storedExtra[1] = v;
        const QByteArray bytes = Store(source);
        CPatchData d;
        CArchiveVersionGuard guard;
        CArchive ar(bytes);
        try {
            d.Serialize(ar);
            ADD_FAILURE() << v;
        } catch (const CArchiveException& e) {
            EXPECT_TRUE(e.UserMessage().contains(QStringLiteral("for the kept value, which must lie between")))
                << e.UserMessage().toStdString();
        }
    }
}

} // namespace
