// The add-in lists of the model data, in their archive form.
#include "BaseTestSupport.h"

#include "modelbase/AddIn.h"
#include "platform/Archive.h"

using namespace basetest;

namespace {

// The class tag that stands before an object in the list: FF FF for a class not yet seen, the
// schema word, the length word 06 00, then six letters without a terminator. The schema is not the
// add-in's version, which follows as its own int32. The macro is a string literal, so it joins the
// hex text on either side of it.
#define CADDIN_CLASS "FF FF 01 00 06 00 43 41 64 64 49 6E" /* new class "CAddIn", schema 1 */

// One add-in at (20, 12) pixels named "A", tag 3, param 4: positions in dialog units
// of 8 x 16 base units, x * 4 / 8 = 10.0 and y * 8 / 16 = 6.0.
const char* const kListHex = "00 00 00 00"                       // list version 0
                             "01 00 " CADDIN_CLASS "01 00 00 00" // add-in version 1
                             "00 00 20 41"                       // x 10.0
                             "00 00 C0 40"                       // y 6.0
                             "FF FE FF 01 41 00"
                             "03 00 00 00"  // tag
                             "04 00 00 00"  // param
                             "D2 04 00 00"  // the add-in's marker
                             "D2 04 00 00"; // the list's marker

class AddInArchiveTest : public BaseTest {};

// Checks both directions against the same bytes, so a change of layout that writer and reader make
// together still fails. The list writes its version as an int32 but its count as a 16-bit word,
// then the tagged add-ins, then its own end marker 1234.
TEST_F(AddInArchiveTest, WritesAndReadsTheListForm)
{
    CAddInList list;
    auto item = std::make_unique<CAddIn>();
    item->x = 20;
    item->y = 12;
    item->name = QStringLiteral("A");
    item->tag = 3;
    item->param = 4;
    list.Add(std::move(item));
    CArchive out;
    list.Serialize(out);
    // Both sides pass through ToHex, so the spacing used in kListHex does not matter and a
    // mismatch prints as readable hex.
    EXPECT_EQ(ToHex(out.Buffer()), ToHex(Hex(kListHex)));

    CAddInList read;
    read.Add(std::make_unique<CAddIn>()); // what a list held before is replaced
    CArchive in(Hex(kListHex));
    read.Serialize(in);
    // Reaching the end shows that both trailing markers, the add-in's and the list's, were
    // consumed.
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(read.GetSize(), 1);
    const CAddIn* a = read.GetAt(0);
    EXPECT_EQ(a->x, 20);
    EXPECT_EQ(a->y, 12);
    EXPECT_EQ(a->name, QStringLiteral("A"));
    EXPECT_EQ(a->tag, 3);
    EXPECT_EQ(a->param, 4);
}

TEST_F(AddInArchiveTest, PositionsAreStoredInDialogUnitsOfFixedBaseUnits)
{
    // (100, 40) pixels with base units 8 x 16: 100 * 4 / 8 = 50.0 and 40 * 8 / 16 = 20.0.
    CAddIn a;
    a.x = 100;
    a.y = 40;
    // A new add-in has tag -1, which would be stored as FF FF FF FF; the expected bytes hold zero.
    a.tag = 0;
    CArchive out;
    a.Serialize(out);
    EXPECT_EQ(ToHex(out.Buffer()),
              ToHex(Hex("01 00 00 00  00 00 48 42  00 00 A0 41  FF FE FF 00  00 00 00 00  00 00 00 00  D2 04 00 00")));
    CAddIn b;
    b.name = QStringLiteral("held before");
    // Set to a nonzero value so that the 0 expected below can come from the record alone.
    b.param = 8;
    CArchive in(out.Buffer());
    b.Serialize(in);
    EXPECT_EQ(b.x, 100);
    EXPECT_EQ(b.y, 40);
    EXPECT_EQ(b.name, QString()); // the record's empty name replaces the one held
    EXPECT_EQ(b.tag, 0);
    EXPECT_EQ(b.param, 0);
    EXPECT_TRUE(in.AtEnd());
}

// A pixel position is read as x * 8 / 4 and y * 16 / 8, so both are doubled. The fractional x
// values decide the rounding: -2.6 must give -2, where rounding down or to nearest would give -3.
// The y values come out whole.
TEST_F(AddInArchiveTest, PositionsAreTruncatedTowardZero)
{
    const struct {
        const char* xy; // two float32
        int x, y;
    } cases[] = {
        {"66 66 A6 3F  00 00 60 40", 2, 7},   // 1.3 -> 2.6, 3.5 -> 7
        {"66 66 A6 BF  00 00 20 C0", -2, -5}, // -1.3 -> -2.6, -2.5 -> -5
        {"00 00 00 00  00 00 00 00", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xy);
        CArchive in(Hex("01 00 00 00") + Hex(c.xy) + Hex("FF FE FF 00  00 00 00 00  00 00 00 00  D2 04 00 00"));
        CAddIn a;
        a.Serialize(in);
        EXPECT_EQ(a.x, c.x);
        EXPECT_EQ(a.y, c.y);
    }
}

TEST_F(AddInArchiveTest, VersionZeroHasNoParamAndOlderFilesOnlyAPosition)
{
    CAddIn v0;
    // A version 0 record ends after the tag, so this value must survive the load; a reader that
    // took a param there would swallow the end marker instead.
    v0.param = 9;
    CArchive in0(Hex("00 00 00 00  00 00 20 41  00 00 C0 40  FF FE FF 01 42 00  05 00 00 00  D2 04 00 00"));
    v0.Serialize(in0);
    EXPECT_TRUE(in0.AtEnd());
    EXPECT_EQ(v0.name, QStringLiteral("B"));
    EXPECT_EQ(v0.tag, 5);
    EXPECT_EQ(v0.param, 9);

    // Selects the older file layout, in which an add-in is x, y and the end marker, with no
    // version in front. It must be set after the first read: in this layout the leading version 0
    // of that record would be taken for x.
    FileVersion = 1;
    CAddIn old;
    CArchive in1(Hex("00 00 20 41  00 00 C0 40  D2 04 00 00"));
    old.Serialize(in1);
    EXPECT_TRUE(in1.AtEnd());
    EXPECT_EQ(old.x, 20);
    EXPECT_EQ(old.y, 12);
}

TEST_F(AddInArchiveTest, BadRecordsFailTheLoad)
{
    // Each case spoils one thing in an otherwise readable list. The version cases also compare the
    // user's message; an empty message means that just the cause is compared.
    const struct {
        const char* name;
        QByteArray bytes;
        CArchiveException::Cause cause;
        QString message;
    } cases[] = {
        {"list version 1", Hex("01 00 00 00  00 00  D2 04 00 00"), CArchiveException::tooNewVersion,
         QStringLiteral("In function CAddInList::Serialize the archive version number stored in the file is 1 but the "
                        "maximum that this version of Axonetta can read is 0.\nThis probably means that the file was "
                        "stored with a more recent version of Axonetta than the one you are using.\nPlease check for "
                        "updates.")},
        {"add-in version 2",
         Hex("00 00 00 00  01 00 " CADDIN_CLASS " 02 00 00 00  00 00 20 41  00 00 C0 40  FF FE FF 00  00 00 00 00"
             "00 00 00 00  D2 04 00 00  D2 04 00 00"),
         CArchiveException::tooNewVersion,
         QStringLiteral("In function CAddIn::Serialize the archive version number stored in the file is 2 but the "
                        "maximum that this version of Axonetta can read is 1.\nThis probably means that the file was "
                        "stored with a more recent version of Axonetta than the one you are using.\nPlease check for "
                        "updates.")},
        {"model data in a list",
         Hex("00 00 00 00  01 00  FF FF 01 00 0D 00 43 41 78 6F 6E 65 74 74 61 44 61 74 61") + DataBlock() + I32(1234),
         CArchiveException::badClass, QString()},
        {"list marker missing",
         Hex("00 00 00 00  01 00 " CADDIN_CLASS " 01 00 00 00  00 00 20 41  00 00 C0 40  FF FE FF 00  00 00 00 00"
             "00 00 00 00  D2 04 00 00"),
         CArchiveException::endOfFile, QString()},
        {"x not a number",
         Hex("00 00 00 00  01 00 " CADDIN_CLASS " 01 00 00 00  00 00 C0 7F  00 00 C0 40  FF FE FF 00  00 00 00 00"
             "00 00 00 00  D2 04 00 00  D2 04 00 00"),
         CArchiveException::badValue, QString()},
        {"y 1e30",
         Hex("00 00 00 00  01 00 " CADDIN_CLASS " 01 00 00 00  00 00 20 41  CA F2 49 71  FF FE FF 00  00 00 00 00"
             "00 00 00 00  D2 04 00 00  D2 04 00 00"),
         CArchiveException::badValue, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAddInList list;
        CArchive in(c.bytes);
        try {
            list.Serialize(in);
            // Records the failure and goes on, so the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
            if (!c.message.isEmpty()) {
                EXPECT_EQ(e.UserMessage(), c.message);
            }
        }
        // A failed load leaves no partial content. In the case without the list marker the add-in
        // itself is complete, yet the list must still be empty.
        EXPECT_EQ(list.GetSize(), 0);
    }
}

// Here 600000000 * 4 and 300000000 * 8 are both 2400000000, above the 32-bit maximum of
// 2147483647. The writer clamps the position first, and at the limits both products are 2^30.
TEST_F(AddInArchiveTest, FarPositionsAreStoredSoThatTheyReadBack)
{
    // Positions beyond what a 32-bit x * 4 or y * 8 holds are stored at the limits every
    // reader accepts: 2^28 and 2^27 pixels, that is 2^27 and 2^26 dialog units.
    CAddInList list;
    auto item = std::make_unique<CAddIn>();
    item->x = 600000000;
    item->y = 300000000;
    item->tag = 0;
    list.Add(std::move(item));
    CArchive out;
    list.Serialize(out);
    // The stored limits are powers of two, which a float32 holds exactly, so reading them back
    // loses nothing.
    const QByteArray expected = Hex("00 00 00 00  01 00 " CADDIN_CLASS " 01 00 00 00"
                                    "00 00 00 4D  00 00 80 4C" // 134217728.0, 67108864.0
                                    "FF FE FF 00  00 00 00 00  00 00 00 00  D2 04 00 00  D2 04 00 00");
    EXPECT_EQ(ToHex(out.Buffer()), ToHex(expected));

    CAddInList read;
    CArchive in(out.Buffer());
    read.Serialize(in);
    ASSERT_EQ(read.GetSize(), 1);
    EXPECT_EQ(read.GetAt(0)->x, 268435456);
    EXPECT_EQ(read.GetAt(0)->y, 134217728);
}

TEST_F(AddInArchiveTest, PositionsBetweenTheWritersLimitAndTwiceItReadAsTheLimitAndSaveTheSame)
{
    // x = 1.5 * 2^27 and y = -1.25 * 2^26 dialog units: 1.5 * 2^28 and -1.25 * 2^27 pixels,
    // beyond what the writer stores but short of a damaged file. They read as the writer's
    // limits, so the position read is the position saved.
#define EMPTY_NAME_AND_WORDS "FF FE FF 00  00 00 00 00  00 00 00 00  D2 04 00 00  D2 04 00 00"
    CAddInList list;
    // The stored x is 201326592.0, or 402653184 pixels, and y is -83886080.0, or -167772160
    // pixels. Both lie past the writer's limit but within twice it, so they are clamped with their
    // sign kept instead of refused.
    CArchive in(Hex("00 00 00 00  01 00 " CADDIN_CLASS " 01 00 00 00  00 00 40 4D  00 00 A0 CC" EMPTY_NAME_AND_WORDS));
    list.Serialize(in);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetAt(0)->x, 268435456);
    EXPECT_EQ(list.GetAt(0)->y, -134217728);
    CArchive out;
    // Saving gives the limits, not the bytes that were read; from then on loading and saving no
    // longer change the position.
    list.Serialize(out);
    EXPECT_EQ(ToHex(out.Buffer()), ToHex(Hex("00 00 00 00  01 00 " CADDIN_CLASS
                                             " 01 00 00 00  00 00 00 4D  00 00 80 CC" EMPTY_NAME_AND_WORDS)));
#undef EMPTY_NAME_AND_WORDS
}

// The refusal starts beyond twice the writer's limit: for y that is 2^28 = 268435456 pixels, and
// 300000000 lies above it. The x of 10.0 is valid, so y alone causes the failure.
TEST_F(AddInArchiveTest, PositionsNoWriterCouldStoreFailTheLoad)
{
    // y = 1.5e8 dialog units is 3e8 pixels: y * 8 would not fit in 32 bits on saving.
    CAddInList list;
    CArchive in(Hex("00 00 00 00  01 00 " CADDIN_CLASS " 01 00 00 00  00 00 20 41  18 0D 0F 4D  FF FE FF 00"
                    "00 00 00 00  00 00 00 00  D2 04 00 00  D2 04 00 00"));
    EXPECT_EQ(CauseOf([&] { list.Serialize(in); }), CArchiveException::badValue);
    EXPECT_EQ(list.GetSize(), 0);
}

} // namespace
