// The model data base: its class versions, the stored spin permission and the slow-down
// throttle.
#include "BaseTestSupport.h"

#include "modelbase/ArchiveState.h"
#include "modelbase/AxonettaData.h"
#include "platform/Archive.h"

using namespace basetest;

namespace {

class AxonettaDataTest : public BaseTest {};

const char* const kDefaultURL = "https://axonetta.org/tutorials/tutorial-base.html";

TEST_F(AxonettaDataTest, ReadsEachClassVersion)
{
    struct Case {
        int version;
        QByteArray tail; // after the eight int32
        int allowEditAllSpin;
        QString url;
    };
    const QByteArray lists = Hex(kEmptyListHex) + Hex(kEmptyListHex) + Hex(kEmptyListHex) + Hex(kEmptyListHex);
    const Case cases[] = {
        {2, I32(1) + WideString(QStringLiteral("https://t.org")) + lists + I32(1234), 1,
         QStringLiteral("https://t.org")},
        {1, I32(1) + lists + I32(1234), 1, QString::fromLatin1(kDefaultURL)},
        {0, lists + I32(1234), 0, QString::fromLatin1(kDefaultURL)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        m_bAllowEditAllSpin = 0;
        // Switches set against their defaults, so that each is seen read into its own place.
        const QByteArray fields = I32(1) + I32(0) + I32(1) + I32(1) + I32(5) + I32(6) + I32(7) + I32(1);
        CArchive ar(I32(c.version) + fields + c.tail);
        CAxonettaData d;
        d.Serialize(ar);
        EXPECT_TRUE(ar.AtEnd());
        EXPECT_EQ(d.m_bAutoRun, 1);
        EXPECT_EQ(d.m_bSlowDownEnabled, 0);
        EXPECT_EQ(d.m_bLockAnnotations, 1);
        EXPECT_EQ(d.m_bLockImages, 1);
        EXPECT_EQ(d.m_nSlowDown, 5);
        EXPECT_EQ(d.m_nLayoutWidth, 6);
        EXPECT_EQ(d.m_nLayoutHeight, 7);
        EXPECT_EQ(d.m_bLockSetup, 1);
        EXPECT_EQ(m_bAllowEditAllSpin, c.allowEditAllSpin);
        EXPECT_EQ(d.m_strTutorialURL, c.url);
    }
}

TEST_F(AxonettaDataTest, ClassVersion3IsTooNew)
{
    CArchive ar(DataBlock(3));
    CAxonettaData d;
    try {
        d.Serialize(ar);
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::tooNewVersion);
        EXPECT_EQ(e.UserMessage(),
                  QStringLiteral("In function CAxonettaData::Serialize the archive version number stored in the file "
                                 "is 3 but the maximum that this version of Axonetta can read is 2.\nThis probably "
                                 "means that the file was stored with a more recent version of Axonetta than the one "
                                 "you are using.\nPlease check for updates."));
    }
    EXPECT_TRUE(ui.exits.empty());
}

// Stored data with an empty tutorial address: the spin permission is the tenth int32.
QByteArray StoredData(int spinPermission)
{
    return Hex("02 00 00 00  00 00 00 00  01 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00"
               "C8 00 00 00  C8 00 00 00  00 00 00 00") +
           I32(spinPermission) + Hex("FF FE FF 00") + Hex(kEmptyListHex) + Hex(kEmptyListHex) + Hex(kEmptyListHex) +
           Hex(kEmptyListHex) + Hex("D2 04 00 00");
}

TEST_F(AxonettaDataTest, StoresTheSpinPermissionOnlyWhenSetAndAllowed)
{
    struct Case {
        int allow;   // the program's permission
        int toStore; // what the caller decided may go into the file
        int stored;
    };
    const Case cases[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.allow << " " << c.toStore);
        m_bAllowEditAllSpin = c.allow;
        CAxonettaData d;
        d.m_strTutorialURL.clear();
        d.m_nSpinPermissionToStore = c.toStore;
        CArchive ar;
        d.Serialize(ar);
        EXPECT_EQ(ToHex(ar.Buffer()), ToHex(StoredData(c.stored)));
    }
    // The data never asks from its archive code.
    EXPECT_TRUE(ui.dialogsShown.isEmpty());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AxonettaDataTest, ThrottleSleepsByLevel)
{
    struct Case {
        int level;
        int steps;
        std::vector<int> sleepSteps; // 1-based steps after which a sleep happened
        int ms;
    };
    const Case cases[] = {
        {0, 300, {}, 0},          {1, 300, {100, 200, 300}, 1}, {2, 120, {50, 100}, 1}, {3, 60, {20, 40, 60}, 1},
        {4, 30, {10, 20, 30}, 1}, {5, 12, {5, 10}, 1},          {6, 5, {2, 4}, 1},      {7, 3, {1, 2, 3}, 1},
        {10, 2, {1, 2}, 4},       {1000, 3, {1, 2, 3}, 994},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SlowDownCounter = 0;
        ScriptedUi local;
        CAxonettaData d;
        d.m_nSlowDown = c.level;
        std::vector<int> at;
        for (int step = 1; step <= c.steps; ++step) {
            const size_t before = local.sleeps.size();
            d.SlowDown();
            if (local.sleeps.size() != before)
                at.push_back(step);
        }
        EXPECT_EQ(at, c.sleepSteps);
        for (int ms : local.sleeps)
            EXPECT_EQ(ms, c.ms);
    }
}

TEST_F(AxonettaDataTest, ALevelReadFromAFileStaysWithinTheDialogsRange)
{
    const struct {
        int stored;
        int level;
    } cases[] = {{1000, 1000}, {1001, 1000}, {86400000, 1000}, {-5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        CArchive ar(DataBlock(2, c.stored));
        CAxonettaData d;
        d.Serialize(ar);
        EXPECT_EQ(d.m_nSlowDown, c.level);
    }
}

// A switch is 0 or 1: another value refuses the file, naming the switch and the value, in
// the older layout too (kept, it would be saved as a switch and the file then refused).
TEST_F(AxonettaDataTest, ASwitchHoldingAnotherValueThanZeroOrOneIsRefusedByName)
{
    const struct {
        bool older;
        int field; // int32 index after the version (the older layout has none)
        std::int32_t value;
        const char* message;
    } cases[] = {
        {false, 0, 2, "2 for the run when a parameter changes switch"},
        {false, 1, -1, "-1 for the slow down box enabled switch"},
        {false, 2, 2146959360, "2146959360 for the annotations locked switch"},
        {false, 3, 2, "2 for the images locked switch"},
        {false, 7, INT32_MIN, "-2147483648 for the setup locked switch"},
        {true, 0, 2, "2 for the annotations locked switch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The older layout starts with lock annotations and the slow-down level; the
        // refusal comes before the rest.
        QByteArray bytes = c.older ? I32(0) + I32(0) : DataBlock();
        bytes.replace((c.older ? 0 : 4) + 4 * c.field, 4, I32(c.value));
        CArchiveVersionGuard guard(c.older ? 1 : kCurrentFileVersion);
        CArchive ar(bytes);
        CAxonettaData d;
        try {
            d.Serialize(ar);
            ADD_FAILURE() << "loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.UserMessage(), QStringLiteral("The file holds %1, which must lie between 0 and 1. The file "
                                                      "cannot be read.")
                                           .arg(QLatin1String(c.message)));
        }
    }
}

} // namespace
