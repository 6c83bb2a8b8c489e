// The gate archive against fixtures put together from its layout table, versions 0 to 4.
#include "ArchiveFixtures.h"
#include "MembraneTestSupport.h"

#include "membrane/ChanGate.h"

using namespace membranetest;

namespace {

// Checks the stored form of a gate in both directions. Most tests fill a GateFields, turn it into
// bytes of a chosen version with GateArchive, load these into a CChanGate and compare members;
// others serialize a gate and compare the bytes, or load them back. The text export, which has no
// reader here, is compared as strings. Loading also writes the global GateLookupTables, so a gate
// evaluated after a load depends on that switch as well as on its own members.
class GateArchiveTest : public MembraneTest {};

} // namespace

TEST_F(GateArchiveTest, TheStandardGateIsStoredAsVersionFour)
{
    CChanGate gate;
    gate.m_dVmid = -40;
    gate.m_dSmid = 5;
    gate.m_dTauMax = 2;
    CArchive ar;
    gate.Serialize(ar);
    EXPECT_EQ(ToHex(ar.Buffer()), ToHex(GateArchive(4, GateFields())));
}

TEST_F(GateArchiveTest, AVersionFourArchiveLoadsEveryField)
{
    GateFields f;
    f.form = CChanGate::kUserInfTau;
    f.vmid = -35;
    // Index 3 is D of the six generic values A to F, the one that only version 4 holds.
    f.genAlpha[3] = 2.5;
    f.genBeta[3] = 3.5;
    f.ok[1] = 1;
    // The equations are stored in the order alpha, beta, infinity, tau, so 2 and 3 belong to the
    // form chosen above.
    f.equations[2] = "1/(1+exp(-(v+35)/6))";
    f.equations[3] = "3";
    f.exponent = 2;
    f.description = "K: a";
    f.tables = 1;
    f.spinStep = 0.25;
    f.exponentStep = 2;
    CChanGate gate;
    LoadArchive(gate, GateArchive(4, f));
    EXPECT_EQ(gate.m_nForm, CChanGate::kUserInfTau);
    EXPECT_EQ(gate.m_dVmid, -35);
    EXPECT_EQ(gate.m_dGenAlpha[3], 2.5);
    EXPECT_EQ(gate.m_dGenBeta[3], 3.5);
    EXPECT_EQ(gate.m_nOK[CChanGate::kOkUserInfTau], 1);
    EXPECT_EQ(gate.m_strInfEqn, QStringLiteral("1/(1+exp(-(v+35)/6))"));
    EXPECT_EQ(gate.m_nExponent, 2);
    EXPECT_EQ(gate.m_strDescription, QStringLiteral("K: a"));
    EXPECT_EQ(GateLookupTables, 1); // reading a gate sets the program-wide switch
    EXPECT_EQ(gate.m_spinGenBeta[3].m_dStep, 0.25);
    EXPECT_EQ(gate.m_spinExponent.m_nStep, 2);
    // The equations were compiled: the gate evaluates its steady state.
    GateLookupTables = 0;
    // At v = -35 the exponent is 0, so inf = 1 / (1 + 1) is exactly 0.5. That needs direct
    // evaluation: table entries lie at accumulated voltages, slightly off the round ones.
    ASSERT_EQ(gate.SetSteadyState(-35, 1, 1), 1);
    EXPECT_EQ(gate.m_dInf, 0.5);
    EXPECT_EQ(gate.m_dTau, 3.0);
}

TEST_F(GateArchiveTest, OlderVersionsKeepWhatTheyDoNotHold)
{
    // The flags tell which groups the version holds: the spin records, the generic values, and
    // their D with its spin record.
    struct Case {
        int version;
        std::int32_t storedForm, form;
        bool spins, generic, genericD;
    };
    // Up to version 2 the numbering had no generic form, so stored numbers from 5 up move by one
    // on loading: 5 becomes 6 (kUserInfTau), while 4 stays. From version 3 the number is taken as
    // stored.
    const Case cases[] = {
        {0, 5, CChanGate::kUserInfTau, false, false, false},
        {1, 6, CChanGate::kUserAlphaBeta, false, false, false},
        {2, 5, CChanGate::kUserInfTau, true, false, false},
        {2, 4, CChanGate::kHHTypeAlphaBeta, true, false, false},
        {3, 5, CChanGate::kGenericAlphaBeta, true, true, false},
        {4, 6, CChanGate::kUserInfTau, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        GateFields f;
        f.form = c.storedForm;
        // 7 and 8 differ from the constructor values checked below, so each check shows whether
        // the archive or the constructor supplied the number.
        for (double& v : f.genAlpha)
            v = 7;
        for (double& v : f.genBeta)
            v = 8;
        // A new gate has 1 here, so a 0 after loading can only come from the archive.
        f.ok[3] = 0;
        f.spinStep = 0.5;
        f.exponentStep = 3;
        CChanGate gate;
        LoadArchive(gate, GateArchive(c.version, f));
        EXPECT_EQ(gate.m_nForm, c.form);
        // The generic values read when held; otherwise the constructor's (HH m).
        EXPECT_EQ(gate.m_dGenAlpha[0], c.generic ? 7 : -4.5);
        // Version 3 reads its neighbours but not D, which must keep the constructor's 1.
        EXPECT_EQ(gate.m_dGenAlpha[3], c.genericD ? 7 : 1);
        EXPECT_EQ(gate.m_dGenBeta[5], c.generic ? 8 : 18);
        EXPECT_EQ(gate.m_nOK[CChanGate::kOkGenericAlphaBeta], c.generic ? 0 : 1);
        EXPECT_EQ(gate.m_spinVmid.m_dStep, c.spins ? 0.5 : 0.1);
        EXPECT_EQ(gate.m_spinGenAlpha[0].m_dStep, c.generic ? 0.5 : 0.1);
        EXPECT_EQ(gate.m_spinGenAlpha[3].m_dStep, c.genericD ? 0.5 : 0.1);
        EXPECT_EQ(gate.m_spinExponent.m_nStep, c.spins ? 3 : 1);
    }
}

TEST_F(GateArchiveTest, RefusesANewerVersionAndAnUnknownForm)
{
    CChanGate gate;
    QByteArray bytes = GateArchive(4, GateFields());
    // The version is the four bytes right after the start mark; overwriting them in place leaves
    // the rest a valid version 4 archive.
    bytes.replace(WideString(QStringLiteral("start CChanGate")).size(), 4, I32(5));
    try {
        LoadArchive(gate, bytes);
        // Without this the test would pass if the load threw nothing.
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::tooNewVersion);
        EXPECT_TRUE(e.UserMessage().startsWith(
            QStringLiteral("In function CChanGate::Serialize the archive version number stored in the file is 5 but "
                           "the maximum that this version of Axonetta can read is 4.")));
    }
    GateFields unknown;
    // The highest form is 7, and version 4 numbers are not moved, so 8 is refused as it stands.
    unknown.form = 8;
    EXPECT_EQ(CauseOf([&] { LoadArchive(gate, GateArchive(4, unknown)); }), CArchiveException::badValue);
    unknown.form = 7; // read as 8 in version 2
    // 7 is valid in version 4, so the range check has to follow the renumbering of old forms.
    EXPECT_EQ(CauseOf([&] { LoadArchive(gate, GateArchive(2, unknown)); }), CArchiveException::badValue);
}

TEST_F(GateArchiveTest, AnInvalidEquationFromAFileIsReportedAndReplaced)
{
    GateFields f;
    f.form = CChanGate::kUserAlphaBeta;
    f.equations[0] = "2*w";
    CChanGate gate;
    // Announced before the load because the message appears while the archive is being read.
    // Positions count from 0: "w" is the third character, position 2.
    ui.ExpectMessage(QStringLiteral("The equation \"2*w\" of gate 'Na: m (activation)' cannot be used: Unexpected "
                                    "token \"w\" found at position 2.\nIt has been replaced by \"0\"."));
    LoadArchive(gate, GateArchive(4, f));
    EXPECT_EQ(gate.m_strAlphaEqn, QStringLiteral("0"));
    // Only the rejected equation is replaced; its partner keeps its text.
    EXPECT_EQ(gate.m_strBetaEqn, QStringLiteral("4*exp((v + 70) / -18)"));
}

TEST_F(GateArchiveTest, RoundTrip)
{
    CChanGate gate;
    gate.SetStandardHHn();
    gate.m_nForm = CChanGate::kGenericAlphaBeta;
    // Equality includes the spin records, so this changed format must survive the trip too.
    gate.m_spinGenBeta[3].m_strFormat = QStringLiteral("%.3lf");
    CArchive out;
    gate.Serialize(out);
    CChanGate back;
    LoadArchive(back, out.Buffer());
    EXPECT_TRUE(back == gate);
}

TEST_F(GateArchiveTest, TextExportByForm)
{
    CChanGate gate;
    QString text;
    gate.ToText(0, text);
    EXPECT_EQ(text, QStringLiteral("VDC Gate: ID\t1\nVDC Gate: Description\tNa: m (activation)\nVDC Gate: Exponent\t3\n"
                                   "VDC Gate: Kinetics\tAxonetta standard HH m\n"));
    gate.m_nForm = CChanGate::kSigmoidInfTau;
    gate.m_dVmid = -40;
    gate.m_dSmid = 5;
    gate.m_dTauMax = 2;
    text.clear();
    // The index counts from 0 and the printed ID from 1, hence ID 3 below.
    gate.ToText(2, text);
    EXPECT_TRUE(text.endsWith(QStringLiteral("VDC Gate: Kinetics\tPre-defined infinity tau\nVDC Gate: Mid\t-40.000000\n"
                                             "VDC Gate: Slope\t5.000000\nVDC Gate: Maximum \u03c4\t2.000000\n")))
        << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("VDC Gate: ID\t3\n")));
    gate.m_nForm = CChanGate::kHHTypeAlphaBeta;
    text.clear();
    gate.ToText(0, text);
    EXPECT_TRUE(text.endsWith(QStringLiteral("VDC Gate: Kinetics\tHH-type alpha beta\n\tA\tB\tC\tequation type\n"
                                             "alpha\t-0.100000\t45.000000\t-10.000000\t3\n"
                                             "beta\t4.000000\t70.000000\t-18.000000\t2\n")));
    gate.m_nForm = CChanGate::kGenericAlphaBeta;
    text.clear();
    gate.ToText(0, text);
    // These are the same rates as the HH-type ones, written as (A + B V) / (C + D exp((V + E) /
    // F)). For alpha, -0.1 (V + 45) gives A = -4.5 and B = -0.1. For beta the exponential stands
    // in the divisor, so F is 18 where the HH-type C is -18.
    EXPECT_TRUE(text.endsWith(QStringLiteral("VDC Gate: Kinetics\tGeneral alpha beta\n\tA\tB\tC\tD\tE\tF\n"
                                             "alpha\t-4.500000\t-0.100000\t-1.000000\t1.000000\t45.000000\t-10.000000\n"
                                             "beta\t4.000000\t0.000000\t0.000000\t1.000000\t70.000000\t18.000000\n")))
        << text.toStdString();
    gate.m_nForm = CChanGate::kUserInfTau;
    text.clear();
    gate.ToText(0, text);
    EXPECT_TRUE(text.endsWith(QStringLiteral("VDC Gate: Kinetics\tUser-defined infinity tau\n"
                                             "VDC Gate: infinity equation\t1\nVDC Gate: tau equation\t1\n")));
    gate.m_nForm = 8; // no kinetics lines
    text.clear();
    gate.ToText(0, text);
    // Ending at the exponent line proves that nothing was written for the unknown form.
    EXPECT_TRUE(text.endsWith(QStringLiteral("VDC Gate: Exponent\t3\n")));
    gate.m_nForm = CChanGate::kUserAlphaBeta;
    text.clear();
    gate.ToText(0, text);
    // With 45.001 instead of 45 the default alpha equation is finite at v = -45, where it would
    // otherwise be 0/0.
    EXPECT_TRUE(text.endsWith(QStringLiteral("VDC Gate: Kinetics\tUser-defined alpha beta\n"
                                             "VDC Gate: alpha equation\t-0.1*(v+45.001)/(exp((v+45.001)/-10)-1)\n"
                                             "VDC Gate: beta equation\t4*exp((v + 70) / -18)\n")));
}
