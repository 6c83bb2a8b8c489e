// Editing a circuit: renumbering units with their connexions and axis lists following,
// and connexions written as text and read back with the checks of every line.
#include "WilCowTestSupport.h"

#include "models/wilcow/WilCowCxText.h"

namespace {

using namespace wctest;

// Checks that editing a circuit keeps its references right and that connexions survive the trip to
// text and back. The fixture holds three named units, A, B and C, so a test can tell a unit from
// its number. Moving a unit changes the indices held by connexions and trace lists, which must go
// on meaning the same units. The text side writes numbers from 1 and letters for weight types,
// while the rows read back hold indices from 0. Reading changes no model: it returns the accepted
// rows together with a notice for each refused line.
class WilCowEditTest : public WilCowTest {
protected:
    WilCowEditTest()
    {
        // A new model already holds one unit, which becomes A, so two additions make three.
        d.AddUnit(NewUnit(300, 100)); // B
        d.AddUnit(NewUnit(500, 100)); // C
        d.Unit(0).name = QStringLiteral("A");
        d.Unit(1).name = QStringLiteral("B");
        d.Unit(2).name = QStringLiteral("C");
    }
    // Joins the names in index order, so one string shows the whole numbering.
    QString Names()
    {
        QString s;
        for (int i = 0; i < d.UnitCount(); ++i)
            s += d.Unit(i).name;
        return s;
    }
    CWilCowData d;
};

TEST_F(WilCowEditTest, RenumberingByClicksOnUnitsThreeOneTwoNumbersThemOneTwoThree)
{
    d.AddConnection(std::make_unique<CWilCowCx>(0, 2, WC_E, WC_I, 1)); // A -> C
    d.AddConnection(std::make_unique<CWilCowCx>(2, 1, WC_I, WC_E, 2)); // C -> B
    d.m_traceLists[WC_E][1].units = {2, 1};
    // Each click moves the unit clicked to the next number: C (index 2) to 0, then A (now
    // at 1) to 1, then B (now at 2) to 2.
    d.MoveUnitTo(2, 0);
    // After the first move the order is already C, A, B, so this move and the next go from an
    // index to itself and must change nothing.
    d.MoveUnitTo(1, 1);
    d.MoveUnitTo(2, 2);
    EXPECT_EQ(Names(), QStringLiteral("CAB"));
    EXPECT_EQ(std::pair(d.Cx(0).m_nSource, d.Cx(0).m_nTarget), std::pair(1, 0)); // A -> C
    EXPECT_EQ(std::pair(d.Cx(1).m_nSource, d.Cx(1).m_nTarget), std::pair(0, 2)); // C -> B
    // The axis lists keep showing the same units.
    EXPECT_EQ(d.m_traceLists[WC_E][1].units, (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(d.m_traceLists[WC_E][0].units, (std::vector<std::int32_t>{1})); // A, shown at the defaults
}

TEST_F(WilCowEditTest, MovingAUnitDownShiftsTheOnesBetweenUp)
{
    d.AddConnection(std::make_unique<CWilCowCx>(0, 1, WC_E, WC_E, 0));
    // A goes from 0 to 2, B from 1 to 0 and C from 2 to 1, which turns the connexion A -> B from
    // (0, 1) into (2, 0).
    d.MoveUnitTo(0, 2);
    EXPECT_EQ(Names(), QStringLiteral("BCA"));
    EXPECT_EQ(std::pair(d.Cx(0).m_nSource, d.Cx(0).m_nTarget), std::pair(2, 0));
    // With three units the last valid index is 2; a target beyond it throws instead of being
    // clamped.
    EXPECT_THROW(d.MoveUnitTo(0, 3), std::invalid_argument);
}

TEST_F(WilCowEditTest, ConnexionsAreWrittenAsTabSeparatedLinesUnderAHeader)
{
    d.AddConnection(std::make_unique<CWilCowCx>(0, 1, WC_E, WC_I, 2));
    // Weight types count from a, so 2 is written as c and 25, the last, as z.
    d.AddConnection(std::make_unique<CWilCowCx>(2, 0, WC_I, WC_E, 25));
    EXPECT_EQ(WilCowConnexionsText(d), QStringLiteral("Source ID\tSource E/I\tTarget ID\tTarget E/I\tWeight type\r\n"
                                                      "1\tE\t2\tI\tc\r\n"
                                                      "3\tI\t1\tE\tz\r\n"));
}

TEST_F(WilCowEditTest, CopiedConnexionsReadBackTheSameWithoutANoticeForTheHeader)
{
    d.AddConnection(std::make_unique<CWilCowCx>(0, 1, WC_E, WC_I, 2));
    d.AddConnection(std::make_unique<CWilCowCx>(2, 0, WC_I, WC_E, 25));
    // The second argument is the number of units, which sets the highest ID accepted.
    const WilCowCxPaste paste = ReadWilCowConnexions(WilCowConnexionsText(d), 3);
    EXPECT_TRUE(paste.notices.empty());
    ASSERT_EQ(paste.rows.size(), 2u);
    const WilCowCxRow& r = paste.rows[1];
    // The text line for this row is 3 I 1 E z; both IDs drop by one to become indices.
    EXPECT_EQ(std::tuple(r.source, r.sourcePart, r.target, r.targetPart, r.weightType),
              std::tuple(2, int(WC_I), 0, int(WC_E), 25));
}

TEST(WilCowCxTextTest, EachBadLineIsSkippedWithItsNotice)
{
    struct Case {
        const char* line2;
        const char* notice; // empty: read
    } cases[] = {
        {"1 E 2 I a", ""}, // blanks stand for tabs, as scanf reads them
        {"1\tE\t2\tI\tA", "Error on line 2. Weight type must be in the range a : z."},
        {"1\te\t2\tI\ta", "Error on line 2. Skipping line. Connection Source/Target must be either 'E' or 'I'"},
        {"1\tE\t2\tX\ta", "Error on line 2. Skipping line. Connection Source/Target must be either 'E' or 'I'"},
        {"0\tE\t2\tI\ta", "Error on line 2. Skipping line.\r\nSource and Target neurons must be in the range 1 : 3."},
        {"1\tE\t4\tI\ta", "Error on line 2. Skipping line.\r\nSource and Target neurons must be in the range 1 : 3."},
        {"99999999999999\tE\t1\tI\ta",
         "Error on line 2. Skipping line.\r\nSource and Target neurons must be in the range 1 : 3."},
        {"1\tE\t2", "Only able to read 3 fields from line 2. Skipping line."},
        {"x", "Only able to read 0 fields from line 2. Skipping line."},
    };
    for (const Case& c : cases) {
        const WilCowCxPaste paste =
            ReadWilCowConnexions(QStringLiteral("\n1\tE\t1\tI\tb\r\n\r\n") + QString::fromLatin1(c.line2), 3);
        ASSERT_FALSE(paste.rows.empty()) << c.line2;
        EXPECT_EQ(paste.rows[0].weightType, 1);
        // An empty notice marks a line that must be read, giving a second row and no notices.
        if (!*c.notice) {
            EXPECT_EQ(paste.rows.size(), 2u) << c.line2;
            EXPECT_TRUE(paste.notices.empty()) << c.line2;
            continue;
        }
        EXPECT_EQ(paste.rows.size(), 1u) << c.line2;
        ASSERT_EQ(paste.notices.size(), 1u) << c.line2;
        // Only the start is compared, so a notice may go on after the expected words. The ASSERT
        // on the size above guards this index.
        EXPECT_TRUE(paste.notices[0].startsWith(QString::fromLatin1(c.notice))) << paste.notices[0].toStdString();
    }
}

TEST(WilCowCxTextTest, AShortFirstLineIsTakenForTheHeaderAndSkippedQuietly)
{
    const WilCowCxPaste paste = ReadWilCowConnexions(QStringLiteral("Source\r\nnot a line\r\n"), 2);
    EXPECT_TRUE(paste.rows.empty());
    ASSERT_EQ(paste.notices.size(), 1u);
    EXPECT_TRUE(paste.notices[0].startsWith(QStringLiteral("Only able to read 0 fields from line 2.")));
}

} // namespace
