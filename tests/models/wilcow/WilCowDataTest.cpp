// The Wilson-Cowan model's data: its defaults, deleting units, connexions, shared stimuli
// and their sample files, and the layout objects' geometry.
#include "WilCowTestSupport.h"

#include <QTemporaryDir>

using namespace wctest;

namespace {

// The fixture adds nothing to its base; deriving it gives these tests a suite name of their own.
class WilCowDataTest : public WilCowTest {};

TEST_F(WilCowDataTest, NewModelHoldsTheDefaultExperiment)
{
    CWilCowData d;
    ASSERT_EQ(d.UnitCount(), 1);
    const CWilCowUnit& u = d.Unit(0);
    EXPECT_EQ(u.name, QStringLiteral("Wilson Cowan"));
    EXPECT_EQ(u.m_dInit[WC_E], 0.2);
    EXPECT_EQ(u.m_dInit[WC_I], 0.11);
    EXPECT_EQ(u.m_dTau[WC_E], 8.0);
    EXPECT_EQ(u.m_dSlope[WC_I], 2.0);
    EXPECT_EQ(u.m_dThreshold[WC_I], 3.7);
    EXPECT_EQ(u.m_dTonic[WC_E], 1.7);
    EXPECT_EQ(d.m_dSweepDuration, 200.0);
    EXPECT_EQ(d.m_dStep, 0.05);
    EXPECT_EQ(d.m_traceLists[WC_E][0].units, std::vector<std::int32_t>{0});
    EXPECT_EQ(d.m_traceLists[WC_I][0].units, std::vector<std::int32_t>{0});
    EXPECT_EQ(d.CountTraces(), 2);
    EXPECT_EQ(ActiveObjectCount, 1);
    // One weight for each letter, so index 0 is "a" with 16, index 4 is "e" with 20 and index 25
    // is "z", the single 0.
    const double weights[26] = {16, 15, 12, 3, 20, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(d.m_dWeight[i], weights[i]) << i;
        EXPECT_EQ(d.m_weightProps[i].m_dMax, 500.0);
        EXPECT_EQ(d.m_weightProps[i].m_strFormat, QStringLiteral("%.2lf"));
    }
    // The unit records, E then I; the stimulus records.
    const double unitMin[6] = {-1.0, 0.01, 0, 0, -500, 0};
    const double unitMax[6] = {1.0, 50000, 500, 500, 500, 1.0};
    // The twelve records are the same six limits twice over. Record 7, for instance, is checked
    // against entry 7 % 6 = 1, a range of 0.01 to 50000.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(d.m_unitProps[i].m_dMin, unitMin[i % 6]) << i;
        EXPECT_EQ(d.m_unitProps[i].m_dMax, unitMax[i % 6]) << i;
        EXPECT_EQ(d.m_unitProps[i].m_nAccelStep, 5);
    }
    EXPECT_EQ(d.m_unitProps[5].m_strFormat, QStringLiteral("%.4lf"));
    const double stimStep[8] = {0.1, 10, 10, 10, 10, 100, 0.1, 100};
    const double stimMin[8] = {-100000, 0, 0, 0.1, 0, 0.1, -100000, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(d.m_stimProps[i].m_dStep, stimStep[i]) << i;
        EXPECT_EQ(d.m_stimProps[i].m_dMin, stimMin[i]) << i;
        EXPECT_EQ(d.m_stimProps[i].m_strFormat, QStringLiteral("%lg"));
    }
    // The selection is an index from 0, so -1 stands for no stimulus selected.
    EXPECT_EQ(d.m_nSelectedStim, -1);
    EXPECT_EQ(d.m_nUnitSize, 30);
    EXPECT_EQ(d.m_nGridSpacing, 100);
    EXPECT_EQ(d.m_crActivity, COLORREF(0xff0000));
}

TEST_F(WilCowDataTest, LastUnitCannotBeDeleted)
{
    CWilCowData d;
    // The message has to be announced before the call that raises it. A refused delete returns 0
    // and leaves the count alone.
    ui.ExpectMessage(QStringLiteral("There must be at least one Wilson Cowan unit in the model. Ignoring delete."));
    EXPECT_EQ(d.DeleteUnit(0), 0);
    EXPECT_EQ(d.UnitCount(), 1);
}

TEST_F(WilCowDataTest, DeletingUnitTwoOfFourRenumbersListsAndConnexions)
{
    CWilCowData d;
    for (int i = 1; i < 4; ++i)
        d.AddUnit(NewUnit(100, 100 + 60 * i));
    // Unit 1 is about to go: {0, 2} must become {0, 1}, because unit 2 moves down one place, and
    // {1} must become empty.
    d.m_traceLists[WC_E][0].units = {0, 2};
    d.m_traceLists[WC_I][0].units = {1};
    // This connexion misses unit 1 and survives as 2 to 0, its source renumbered. The next one
    // starts at unit 1 and goes with it.
    d.AddConnection(std::make_unique<CWilCowCx>(3, 0, WC_E, WC_I, 0));
    d.AddConnection(std::make_unique<CWilCowCx>(1, 2, WC_E, WC_E, 0));
    // The address is kept to show that the later units stay the same objects when they move down
    // an index. They are neither copied nor rebuilt.
    const CWilCowUnit* third = &d.Unit(2);
    ASSERT_EQ(d.DeleteUnit(1), 1);
    EXPECT_EQ(d.UnitCount(), 3);
    EXPECT_EQ(&d.Unit(1), third);
    EXPECT_EQ(d.m_traceLists[WC_E][0].units, (std::vector<std::int32_t>{0, 1}));
    EXPECT_TRUE(d.m_traceLists[WC_I][0].units.empty());
    ASSERT_EQ(d.m_cxs.GetSize(), 1);
    EXPECT_EQ(d.Cx(0).m_nSource, 2);
    EXPECT_EQ(d.Cx(0).m_nTarget, 0);
    EXPECT_EQ(ActiveObjectCount, 3);
    EXPECT_EQ(d.CountTraces(), 2);
    // Trace 1 is the second entry of the E list, now unit index 1. Names count units from 1, hence
    // "E2".
    EXPECT_EQ(d.Trace(1)->m_strName, QStringLiteral("WC E2"));
}

TEST_F(WilCowDataTest, ShownUnitAsksBeforeClearingAndNoUnitGoesDuringARun)
{
    CWilCowData d;
    d.AddUnit(NewUnit(100, 200));
    RunState = RUN_STOPPED;
    // Unit 0 is on the default trace lists, so it counts as shown. Answering No must leave both
    // the unit and the screen's lists in use, so the delete returns 0.
    ui.ExpectMessage(QStringLiteral("You cannot delete a unit showing on the Results screen. Clear screen?"), IDNO);
    EXPECT_EQ(d.DeleteUnit(0), 0);
    EXPECT_EQ(d.UnitCount(), 2);
    // A unit no axis shows goes while stopped, not while a run is open.
    EXPECT_EQ(d.DeleteUnit(1), 1);
    // The unit deleted above is replaced so that index 1 exists again. It is on no axis, so the
    // refusal that follows comes from the run state alone.
    d.AddUnit(NewUnit(100, 200));
    RunState = RUN_PAUSED;
    ui.ExpectMessage(QStringLiteral("Units cannot be deleted while a run is going on or paused. End the run first."));
    EXPECT_EQ(d.DeleteUnit(1), 0);
    EXPECT_EQ(d.UnitCount(), 2);
}

TEST_F(WilCowDataTest, ConnexionsDifferingOnlyInWeightAreDuplicates)
{
    CWilCowData d;
    d.AddUnit(NewUnit(100, 200));
    ASSERT_NE(d.AddConnection(std::make_unique<CWilCowCx>(0, 1, WC_E, WC_I, 0)), nullptr);
    ui.ExpectMessage(
        QStringLiteral("Duplicate connections are not allowed in the Wilson-Cowan module. Connection ignored."));
    // Weight 7 instead of 0 makes no difference: units and parts alone decide what is a duplicate.
    // The refused connexion is not stored and the caller gets a null pointer.
    EXPECT_EQ(d.AddConnection(std::make_unique<CWilCowCx>(0, 1, WC_E, WC_I, 7)), nullptr);
    EXPECT_NE(d.AddConnection(std::make_unique<CWilCowCx>(0, 1, WC_I, WC_I, 0)), nullptr) << "another source part";
    EXPECT_NE(d.AddConnection(std::make_unique<CWilCowCx>(1, 0, WC_E, WC_I, 0)), nullptr) << "the other way";
    EXPECT_EQ(d.m_cxs.GetSize(), 3);
}

TEST_F(WilCowDataTest, SharedStimulusLivesWhileAMarkerUsesIt)
{
    CWilCowData d;
    d.AddUnit(NewUnit(100, 200));
    // The second argument picks the part, 1 for E and 0 for I; the last two place the marker
    // relative to that part.
    CWilCowStim* first = d.AddStim(0, 1, Pulse(1, 0, 1), 0, -2);
    CWilCowStim* other = d.AddStim(1, 0, Pulse(2, 0, 1), 0, -2);
    CStim* shared = first->m_pStim;
    CStim* later = other->m_pStim;
    // These two calls add markers to a stimulus already in the model instead of adding another
    // stimulus. Its flag counts the markers using it: one from AddStim and two from here make 3.
    d.NewStimAddIn(1, 1, shared, 0, -2);
    d.NewStimAddIn(0, 0, shared, 0, -2);
    EXPECT_EQ(shared->flag, 3);
    d.m_nSelectedStim = 1;
    EXPECT_EQ(d.GetStimTargets(shared, 1), (std::vector<int>{0, 1}));
    // Markers are numbered in the order they were added, so 3 and 2 are the two extra ones.
    // Deleting the higher index first keeps the other index valid.
    d.DeleteMarker(3);
    d.DeleteMarker(2);
    EXPECT_EQ(d.StimCount(), 2);
    EXPECT_EQ(shared->flag, 1);
    // This is the last marker of the shared stimulus, so the stimulus goes with it, and the
    // selected index drops from 1 to 0.
    d.DeleteMarker(0);
    ASSERT_EQ(d.StimCount(), 1);
    EXPECT_EQ(d.Stim(0), later) << "the later stimulus is now number 1";
    EXPECT_EQ(d.m_nSelectedStim, 0) << "the selection follows it";
}

TEST_F(WilCowDataTest, SettingTargetsToNoneRemovesTheStimulus)
{
    CWilCowData d;
    d.AddUnit(NewUnit(100, 200));
    d.AddUnit(NewUnit(100, 300));
    CStim* stim = d.AddStim(0, 1, Pulse(1, 0, 1), 0, -2)->m_pStim;
    // The list replaces the old targets rather than adding to them: unit 0 loses its marker, units
    // 1 and 2 gain one, and the flag ends at 2.
    d.SetStimTargets({1, 2}, 1, stim);
    EXPECT_EQ(d.GetStimTargets(stim, 1), (std::vector<int>{1, 2}));
    EXPECT_EQ(stim->flag, 2);
    EXPECT_EQ(d.Marker(1).m_nDy, -2);
    // With no target left the stimulus is removed from the model, so the pointer must not be read
    // after this call. The checks below look at the counts alone.
    d.SetStimTargets({}, 1, stim);
    EXPECT_EQ(d.StimCount(), 0);
    EXPECT_EQ(d.m_markers.GetSize(), 0);
}

TEST_F(WilCowDataTest, FileStimuliNamingOneFileShareItsSlot)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("samples.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0.5\n1.5\n");
    // Closing flushes the two lines to disk, so that the run can read them through a file of its
    // own.
    file.close();
    CWilCowData d;
    d.AddUnit(NewUnit(100, 200));
    // Each unit gets a separate stimulus object; the file name is all they have in common.
    for (int u = 0; u < 2; ++u) {
        auto stim = Pulse(0, 0, 1, CEventTrigger::kSampleFile);
        stim->fileName = path;
        d.AddStim(u, 1, std::move(stim), 0, -2);
    }
    auto missing = Pulse(0, 0, 1, CEventTrigger::kSampleFile);
    missing->fileName = dir.filePath(QStringLiteral("none.txt"));
    d.AddStim(0, 0, std::move(missing), 0, -2);
    d.m_dStep = 0.1;
    d.InitRun();
    ui.ExpectMessage(QStringLiteral("Unable to open stimulus file %1. Stimulus will be 0.")
                         .arg(dir.filePath(QStringLiteral("none.txt"))));
    d.OpenStimulusFiles();
    EXPECT_EQ(StimulusFileCount(), 1);
    // Both stimuli point at slot 0, the one open file. The stimulus whose file is missing gets -1
    // and feeds 0 into its part.
    EXPECT_EQ(d.Stim(0)->fileSlot, 0);
    EXPECT_EQ(d.Stim(1)->fileSlot, 0);
    EXPECT_EQ(d.Stim(2)->fileSlot, -1);
    // Both units must see 0.5 in this step. If each stimulus took a line for itself, unit 1 would
    // already get 1.5 here.
    d.Step(false);
    EXPECT_EQ(d.Unit(0).m_dStimIn[WC_E], 0.5);
    EXPECT_EQ(d.Unit(1).m_dStimIn[WC_E], 0.5);
    EXPECT_EQ(d.Unit(0).m_dStimIn[WC_I], 0.0);
    d.Step(false);
    EXPECT_EQ(d.Unit(1).m_dStimIn[WC_E], 1.5) << "one line per step for both";
    // The open files are held outside the data object, so they have to be closed here, before the
    // temporary directory is removed.
    CloseStimulusFiles();
}

TEST_F(WilCowDataTest, LayoutGeometryAtTheWorkedExamples)
{
    CWilCowData d;
    const CWilCowUnit& u = d.Unit(0);
    EXPECT_EQ(u.GetEAnchor(), CPoint(130, 115));
    EXPECT_EQ(u.GetIAnchor(), CPoint(160, 115));
    EXPECT_EQ(u.GetRect(), CRect(100, 100, 190, 130));
    // (145, 115) is already the centre of the rectangle, as (100 + 190) / 2 = 145, so the unit
    // must stay where it is.
    d.Unit(0).MoveCentreTo(145, 115);
    EXPECT_EQ(u.x, 100);
    EXPECT_EQ(u.y, 100);
    CWilCowCx* cx = d.AddConnection(std::make_unique<CWilCowCx>(0, 0, WC_E, WC_I, 0));
    CPoint from;
    CPoint to;
    // The two parts are 30 apart with a radius of 15, so their outlines touch at x = 145. The line
    // ends 9 left of that, and the badge is a square of 7 to each side of the end, 129 to 143.
    cx->GetLine(from, to);
    EXPECT_EQ(from, CPoint(145, 115));
    EXPECT_EQ(to, CPoint(136, 115));
    EXPECT_EQ(cx->GetRect(), CRect(129, 108, 143, 122));
    const CWilCowStim* m = d.AddStim(0, 1, Pulse(1, 0, 1), 0, -2);
    // The marker offset counts in half unit sizes: -2 times 15 puts it 30 above the E centre, at
    // 115 - 30 = 85.
    EXPECT_EQ(m->MarkerPoint(), CPoint(130, 85));
    EXPECT_EQ(m->GetRect(), CRect(120, 77, 140, 93));
    EXPECT_EQ(d.GetUnitsExtent(), CPoint(190, 130));
    // The part under a point.
    EXPECT_EQ(u.PartAt(CPoint(130, 115)), WC_E);
    EXPECT_EQ(u.PartAt(CPoint(160, 115)), WC_I);
    EXPECT_EQ(u.PartAt(CPoint(300, 115)), -1);
    // A unit with a single part has one anchor for both, and its rectangle is narrower: it runs
    // from 115 to 160 instead of from 100 to 190.
    auto& only = d.AddUnit(NewUnit(100, 200, WC_KIND_I));
    EXPECT_EQ(only.GetIAnchor(), only.GetEAnchor());
    EXPECT_EQ(only.GetRect(), CRect(115, 200, 160, 230));
    EXPECT_EQ(only.PartAt(CPoint(130, 215)), WC_I);
}

} // namespace
