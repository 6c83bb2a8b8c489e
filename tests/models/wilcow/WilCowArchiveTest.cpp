// The Wilson-Cowan block of a parameter file: the layout against fixtures written from
// the layout tables, saving again byte for byte, too-new versions naming their class,
// and damaged files refused with nothing half-read.
#include "WilCowTestSupport.h"

#include <functional>

using namespace wctest;

namespace {

// The data of a new model, with no tutorial address.
class WilCowArchiveTest : public WilCowTest {
protected:
    // A new model carries a tutorial address but the fixtures hold none, so a model built in a
    // test has to be cleared before its bytes can match.
    static void NoTutorial(CWilCowData& d) { d.m_strTutorialURL.clear(); }
};

// Guards the writing side alone: the expected bytes come from the support code's fixture and not
// from a saved model, so a change in the order or width of a stored field shows up here.
TEST_F(WilCowArchiveTest, NewModelIsStoredAsTheLayoutTablesSay)
{
    CWilCowData d;
    NoTutorial(d);
    EXPECT_EQ(ToHex(Store(d)), ToHex(DefaultBlock()));
}

TEST_F(WilCowArchiveTest, DefaultBlockReadsBackAndSavesAgainByteForByte)
{
    CWilCowData d;
    // NoTutorial is not needed here, because loading has to overwrite everything a new model
    // starts with, the address included. Anything left over would show in the last comparison.
    Load(d, DefaultBlock());
    ASSERT_EQ(d.UnitCount(), 1);
    EXPECT_EQ(d.Unit(0).name, QStringLiteral("Wilson Cowan"));
    EXPECT_DOUBLE_EQ(d.Unit(0).m_dInit[WC_I], 0.11);
    EXPECT_EQ(d.Trace(1)->m_strName, QStringLiteral("WC I1"));
    EXPECT_EQ(ActiveObjectCount, 1);
    EXPECT_EQ(ToHex(Store(d)), ToHex(DefaultBlock()));
}

// Two units joined E1 -> I2 with weight "e"; one pulse stimulus on E of unit 1 and I of
// unit 2, the second selected; axis 2 shows unit 2's I drive.
QByteArray CircuitBlock(int stimUseCount = 2)
{
    QByteArray axes = I32(0) + I32(1) + I32(0) + I32(0) + I32(1) + I32(0);
    axes += I32(0) + I32(0) + I32(1) + I32(1) + I32(1);
    // The other 14 axes are written too, each as two empty lists, as the block always holds 16.
    for (int a = 2; a < 16; ++a)
        axes += I32(0) + I32(0) + I32(0) + I32(0);
    QByteArray scope = DefaultScopeBlocks();
    // Axis 2 shown: its record is the second after the 14 palette entries and the count.
    const QByteArray axis2 = F64(0.0) + F64(1.0) + Str("Ax 2") + I32(1) + I32(0);
    // The range, the name and the two flags together pick out this one record. Only the last flag
    // goes from 0 to 1, so the length stays the same and nothing behind it moves.
    const qsizetype at = scope.indexOf(axis2);
    scope.replace(at, axis2.size(), F64(0.0) + F64(1.0) + Str("Ax 2") + I32(1) + I32(1));
    QByteArray b = scope + HeaderUpToStimuli(axes);
    // The 4 skips the version that follows the start string. The next four bytes hold the index of
    // the selected stimulus, here 0 for the only one.
    b.replace(b.indexOf(Str("Start CWilCowData")) + Str("Start CWilCowData").size() + 4, 4, I32(0));
    b += I32(1);
    // The stimulus: version 2, amplitude 0.25, duration 5, period 100, offset 0, equation,
    // use count, no file; its trigger: version 0, single pulse at 20 ms.
    b += I32(2) + F64(0.25) + F64(5.0) + F64(100.0) + F64(0.0) + Str("t > 50 && t < 150 ? 0.5 : 0") +
         I32(stimUseCount) + Str("");
    b += I32(0) + I32(0) + F64(20.0) + F64(10.0) + F64(0.0) + I32(0) + F64(1000.0);
    QByteArray unit2 = DefaultUnitRecord();
    // Only the position in the leading add-in record differs between the two units. The name is
    // the same, so the rest of the record keeps its place.
    unit2.replace(0, AddInRecord(100, 100, "Wilson Cowan").size(), AddInRecord(200, 160, "Wilson Cowan"));
    // Objects are tagged as an MFC archive does it: classes and objects share one numbering from
    // 1, and a known class is written as 0x8000 plus its number. The unit class is 1 and the first
    // unit 2, so the second unit starts with 0x8001 and becomes 3.
    b += I32(0) + U16(2) + NewClass("CWilCowUnit") + DefaultUnitRecord() + U16(0x8001) + unit2 + I32(1234);
    // After the version come source unit 0, target unit 1, source part 0 (E), target part 1 (I)
    // and weight type 4. Weight letters count from a = 0, which makes 4 the letter "e".
    b += I32(0) + U16(1) + NewClass("CWilCowCx") + AddInRecord(0, 0, "") + Str("Start CWilCowCx") + I32(1) + I32(0) +
         I32(1) + I32(0) + I32(1) + I32(4) + Str("End CWilCowCx") + I32(1234);
    const auto marker = [](int unit, int dx, int dy, int flag) {
        return Str("Start CWilCowStim") + AddInRecord(0, 0, "") + I32(1) + I32(unit) + I32(dx) + I32(dy) + I32(flag) +
               I32(0) + Str("End CWilCowStim");
    };
    // The numbering runs on from the units: the connexion class is 4, its object 5, the marker
    // class 6 and the first marker 7. Hence 0x8006 for the second marker; another unit or
    // connexion ahead of it would change this tag.
    b += I32(0) + U16(2) + NewClass("CWilCowStim") + marker(0, 0, -2, 1) + U16(0x8006) + marker(1, 3, 0, 0) + I32(1234);
    b += I32(3) + EmptyTrace(0x00C000, "WC E1") + EmptyTrace(0x0000C0, "WC I1") + EmptyTrace(0x0000C0, "WC I2 stim");
    return b + Str("End CWilCowData");
}

// Makes through the model's own calls what CircuitBlock spells out in bytes, so the two must be
// changed together. A new model already has unit 1, so only the second is added. The connexion and
// markers name units by index and come after it, and SetupTraces comes last because it works from
// the trace lists.
void BuildCircuit(CWilCowData& d)
{
    CWilCowUnit& second = d.AddUnit(NewUnit(200, 160));
    second.name = QStringLiteral("Wilson Cowan");
    second.m_dInit[WC_I] = 0.11;
    d.AddConnection(std::make_unique<CWilCowCx>(0, 1, WC_E, WC_I, 4));
    CWilCowStim* m = d.AddStim(0, 1, Pulse(0.25, 20.0, 5.0), 0, -2);
    // The second marker is given the first one's stimulus instead of a new one, which makes the
    // use count 2.
    d.NewStimAddIn(1, 0, m->m_pStim, 3, 0);
    d.m_nSelectedStim = 0;
    d.m_axes[1].m_bVisible = 1;
    d.m_traceLists[WC_I][1] = WilCowTraceList{1, {1}};
    d.SetupTraces(true);
}

TEST_F(WilCowArchiveTest, CircuitWithSharedStimulusIsStoredOnceWithItsUseCount)
{
    CWilCowData d;
    NoTutorial(d);
    BuildCircuit(d);
    EXPECT_EQ(ToHex(Store(d)), ToHex(CircuitBlock()));
}

TEST_F(WilCowArchiveTest, CircuitReadsEveryValueAndSavesAgainByteForByte)
{
    CWilCowData d;
    Load(d, CircuitBlock());
    ASSERT_EQ(d.UnitCount(), 2);
    EXPECT_EQ(d.Unit(1).x, 200);
    EXPECT_EQ(d.Unit(1).y, 160);
    ASSERT_EQ(d.m_cxs.GetSize(), 1);
    EXPECT_EQ(d.Cx(0).m_nTarget, 1);
    EXPECT_EQ(d.Cx(0).m_nTargetPart, WC_I);
    EXPECT_EQ(d.Cx(0).m_nWeightType, 4);
    ASSERT_EQ(d.StimCount(), 1);
    EXPECT_EQ(d.Stim(0)->flag, 2);
    ASSERT_EQ(d.m_markers.GetSize(), 2);
    // The file holds indexes while the model holds pointers, so loading has to tie each marker to
    // the very unit and stimulus objects of this model.
    EXPECT_EQ(d.Marker(1).m_pUnit, &d.Unit(1));
    EXPECT_EQ(d.Marker(1).m_pStim, d.Stim(0));
    EXPECT_EQ(d.m_nSelectedStim, 0);
    EXPECT_EQ(d.FindTraceIndex(0, 0), 1) << "trace 2 shows the I part of unit 1";
    EXPECT_EQ(d.Trace(2)->m_strName, QStringLiteral("WC I2 stim"));
    EXPECT_EQ(ToHex(Store(d)), ToHex(CircuitBlock()));
}

TEST_F(WilCowArchiveTest, UseCountComesFromTheMarkersNotTheFile)
{
    // With a stored count of 1 taken as it is, the first deletion would drop the stimulus while
    // the other marker still points to it. With 7, it would outlive both markers. Counting the
    // markers gives 2 in either case.
    for (int stored : {1, 7}) {
        CWilCowData d;
        Load(d, CircuitBlock(stored));
        ASSERT_EQ(d.StimCount(), 1);
        EXPECT_EQ(d.Stim(0)->flag, 2) << "stored " << stored;
        d.DeleteMarker(0);
        EXPECT_EQ(d.StimCount(), 1) << "one marker still uses it";
        d.DeleteMarker(0);
        EXPECT_EQ(d.StimCount(), 0);
    }
}

// Replaces the first occurrence of from (which must be there) by to.
QByteArray Patched(QByteArray b, const QByteArray& from, const QByteArray& to)
{
    // Only the first match is replaced, so callers include neighbouring fields in the pattern to
    // hit the record they mean. The replacement may be shorter or longer than the pattern.
    const qsizetype at = b.indexOf(from);
    EXPECT_GE(at, 0);
    return b.replace(at, from.size(), to);
}

TEST_F(WilCowArchiveTest, GridSpacingFromAFileIsKeptWithinTheConfigurationsRange)
{
    const QByteArray spacing = I32(100) + I32(1) + F64(0.5);
    // A spacing outside 10 to 200 is moved to the nearer limit and the file still loads, unlike
    // the damaged values further down, which are refused.
    for (const auto& [stored, kept] : {std::pair{0, 10}, std::pair{-5, 10}, std::pair{1000, 200}, std::pair{40, 40}}) {
        CWilCowData d;
        Load(d, Patched(CircuitBlock(), spacing, I32(stored) + I32(1) + F64(0.5)));
        EXPECT_EQ(d.m_nGridSpacing, kept) << stored;
    }
}

TEST_F(WilCowArchiveTest, TooNewVersionsNameTheirClass)
{
    const QByteArray block = CircuitBlock();
    // Each case raises one class's version from 1 to 2. The marker's is found by the fields around
    // it, an empty add-in record before and unit 0 with offset (0, -2) after, which only the first
    // marker has.
    const struct {
        QByteArray from, to;
        const char* function;
    } cases[] = {
        {Str("Start CWilCowData") + I32(1), Str("Start CWilCowData") + I32(2), "CWilCowData::Serialize"},
        {Str("Start CWilCowUnit") + I32(1), Str("Start CWilCowUnit") + I32(2), "CWilCowUnit::Serialize"},
        {Str("Start CWilCowCx") + I32(1), Str("Start CWilCowCx") + I32(2), "CWilCowCx::Serialize"},
        {AddInRecord(0, 0, "") + I32(1) + I32(0) + I32(0) + I32(-2),
         AddInRecord(0, 0, "") + I32(2) + I32(0) + I32(0) + I32(-2), "CWilCowStim::Serialize"},
    };
    for (const auto& c : cases) {
        CWilCowData d;
        try {
            Load(d, Patched(block, c.from, c.to));
            ADD_FAILURE() << c.function << " read a too-new version";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::tooNewVersion);
            EXPECT_TRUE(e.UserMessage().contains(QString::fromLatin1(c.function))) << e.UserMessage().toStdString();
            EXPECT_TRUE(e.UserMessage().contains(QStringLiteral("is 2 but the maximum")));
        }
    }
}

TEST_F(WilCowArchiveTest, DamagedFilesAreRefusedCleanly)
{
    const QByteArray block = CircuitBlock();
    // The patterns below carry enough fields to be found in one place only. This one reads version
    // 1, unit 0, offset (0, -2), part flag 1, stimulus 0.
    const QByteArray marker1 = I32(1) + I32(0) + I32(0) + I32(-2) + I32(1) + I32(0) + Str("End CWilCowStim");
    const QByteArray unitTaus = F64(8.0) + F64(8.0) + F64(1.3);
    const QByteArray cxTail = I32(0) + I32(1) + I32(0) + I32(1) + I32(4) + Str("End CWilCowCx");
    const QByteArray axis1 = I32(0) + I32(1) + I32(0) + I32(0) + I32(1) + I32(0) + I32(0) + I32(0);
    const QByteArray traces = I32(3) + EmptyTrace(0x00C000, "WC E1");
    // The 30 is the unit size that ends the header; then come the stimulus count 1, the stimulus
    // version 2 and its amplitude.
    const QByteArray stimCount = I32(30) + I32(1) + I32(2) + F64(0.25);
    const QByteArray unitKind = I32(0) + Str("End CWilCowUnit");
    const struct {
        const char* what;
        QByteArray from, to;
    } cases[] = {
        {"an axis lists unit 3 of 2", axis1, I32(0) + I32(1) + I32(2) + I32(0) + I32(1) + I32(0) + I32(0) + I32(0)},
        {"an axis lists unit 0 of -1", axis1, I32(0) + I32(1) + I32(-1) + I32(0) + I32(1) + I32(0) + I32(0) + I32(0)},
        {"an axis count beyond the file", axis1, I32(0) + I32(0x7FFFFFF0) + I32(0) + I32(0) + I32(1) + I32(0)},
        {"a negative axis count", axis1, I32(0) + I32(-1) + I32(0) + I32(0) + I32(1) + I32(0)},
        {"a huge stimulus count", stimCount, I32(30) + I32(1000000) + I32(2) + F64(0.25)},
        {"a negative stimulus count", stimCount, I32(30) + I32(-1) + I32(2) + F64(0.25)},
        {"a connexion to unit 3 of 2", cxTail, I32(0) + I32(2) + I32(0) + I32(1) + I32(4) + Str("End CWilCowCx")},
        {"a connexion part 2", cxTail, I32(0) + I32(1) + I32(2) + I32(1) + I32(4) + Str("End CWilCowCx")},
        {"a weight letter beyond z", cxTail, I32(0) + I32(1) + I32(0) + I32(1) + I32(26) + Str("End CWilCowCx")},
        {"a unit kind 3", unitKind, I32(3) + Str("End CWilCowUnit")},
        {"a time constant of 0", unitTaus, F64(0.0) + F64(8.0) + F64(1.3)},
        {"a time constant that is no number", unitTaus, F64(std::nan("")) + F64(8.0) + F64(1.3)},
        {"a marker on unit 3 of 2", marker1,
         I32(1) + I32(2) + I32(0) + I32(-2) + I32(1) + I32(0) + Str("End CWilCowStim")},
        {"a marker of stimulus 2 of 1", marker1,
         I32(1) + I32(0) + I32(0) + I32(-2) + I32(1) + I32(1) + Str("End CWilCowStim")},
        {"a marker of stimulus -1", marker1,
         I32(1) + I32(0) + I32(0) + I32(-2) + I32(1) + I32(-1) + Str("End CWilCowStim")},
        {"a marker part flag 2", marker1,
         I32(1) + I32(0) + I32(0) + I32(-2) + I32(2) + I32(0) + Str("End CWilCowStim")},
        {"fewer traces than the axes bind", traces, I32(2) + EmptyTrace(0x00C000, "WC E1")},
        {"more traces than the axes bind", traces, I32(4) + EmptyTrace(0x00C000, "WC E1")},
        {"a unit size of 100000", I32(30) + I32(1) + I32(2), I32(100000) + I32(1) + I32(2)},
    };
    for (const auto& c : cases) {
        CWilCowData d;
        const QByteArray bytes = Patched(block, c.from, c.to);
        // A patch that left the block as it was would load normally, and the failure would then
        // seem to lie in the reader.
        ASSERT_NE(bytes, block) << c.what;
        EXPECT_THROW(Load(d, bytes), CArchiveException) << c.what;
    }
    // The last cut takes three bytes off the closing "End CWilCowData", so a file that has all its
    // values but not its end marker is refused as well.
    for (qsizetype cut : {qsizetype(10), block.size() / 3, block.size() / 2, block.size() - 3}) {
        CWilCowData d;
        EXPECT_THROW(Load(d, block.left(cut)), CArchiveException) << "cut at " << cut;
    }
}

TEST_F(WilCowArchiveTest, CountsNoFileHoldsAreRefusedByName)
{
    // The two messages are compared whole, since they have to name the count and the value found:
    // 0x7FFFFFF0 is 2147483632 in decimal, and -1 stands for the negative side.
    const QByteArray axis1 = I32(0) + I32(1) + I32(0) + I32(0) + I32(1) + I32(0) + I32(0) + I32(0);
    const QByteArray traces = I32(3) + EmptyTrace(0x00C000, "WC E1");
    const struct {
        QByteArray from, to;
        const char* message;
    } cases[] = {
        {axis1, I32(0) + I32(0x7FFFFFF0) + I32(0) + I32(0) + I32(1) + I32(0),
         "The file holds 2147483632 for the count of units a trace list shows, which must not be negative nor more "
         "than the rest of the file holds. The file cannot be read."},
        {traces, I32(-1) + EmptyTrace(0x00C000, "WC E1"),
         "The file holds -1 for the count of Wilson-Cowan traces, which must not be negative nor more than the rest "
         "of the file holds. The file cannot be read."},
    };
    for (const auto& c : cases) {
        CWilCowData d;
        try {
            Load(d, Patched(CircuitBlock(), c.from, c.to));
            ADD_FAILURE() << "loaded: " << c.message;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.UserMessage(), QLatin1String(c.message));
        }
    }
}

} // namespace
