// Gate kinetics against values worked out independently (a short Python script of the
// textbook rate equations), the exponential-Euler step against the analytic relaxation,
// table mode, and the guards against impossible values.
#include "MembraneTestSupport.h"

#include "membrane/ChanGate.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace membranetest;

namespace {

// Relative agreement of two values computed in different order.
::testing::AssertionResult Near(double actual, double expected, double relative = 1e-12)
{
    if (std::fabs(actual - expected) <= relative * std::max(1.0, std::fabs(expected)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " differs from " << expected;
}

class GateTest : public MembraneTest {};

void SetHHType(CChanGate& g, int alphaType, double a0, double a1, double a2, int betaType, double b0, double b1,
               double b2)
{
    g.m_nForm = CChanGate::kHHTypeAlphaBeta;
    g.m_nAlphaType = alphaType;
    g.m_dAlphaABC[0] = a0;
    g.m_dAlphaABC[1] = a1;
    g.m_dAlphaABC[2] = a2;
    g.m_nBetaType = betaType;
    g.m_dBetaABC[0] = b0;
    g.m_dBetaABC[1] = b1;
    g.m_dBetaABC[2] = b2;
}

void SetUser(CChanGate& g, int form, const char* first, const char* second)
{
    g.m_nForm = form;
    if (form == CChanGate::kUserInfTau) {
        g.m_strInfEqn = QString::fromLatin1(first);
        g.m_strTauEqn = QString::fromLatin1(second);
    } else {
        g.m_strAlphaEqn = QString::fromLatin1(first);
        g.m_strBetaEqn = QString::fromLatin1(second);
    }
    g.CompileEquations();
}

} // namespace

TEST_F(GateTest, ANewGateIsTheStandardHHmGate)
{
    CChanGate g;
    EXPECT_EQ(g.m_nForm, CChanGate::kHHm);
    EXPECT_EQ(g.m_nExponent, 3);
    EXPECT_EQ(g.m_strDescription, QStringLiteral("Na: m (activation)"));
    EXPECT_EQ(g.m_bTablesBuilt, 0);
    ASSERT_EQ(g.SetSteadyState(-70, 1, 1), 1);
    // alpha = -0.1 (V + 45) / (exp(-(V + 45) / 10) - 1), beta = 4 exp(-(V + 70) / 18)
    EXPECT_TRUE(Near(g.m_dValue, 0.05293248525724958));
}

TEST_F(GateTest, RatesSteadyStatesAndTimeConstantsOfTheAlphaBetaForms)
{
    // form, setup, V, alpha, beta, inf = alpha / (alpha + beta), tau = 1 / (alpha + beta);
    // from the Python rate equations (the singular potentials moved by 0.001 mV there too).
    const auto hhm = [](CChanGate& g) { g.SetStandardHHm(); };
    const auto hhh = [](CChanGate& g) { g.SetStandardHHh(); };
    const auto hhn = [](CChanGate& g) { g.SetStandardHHn(); };
    // alpha type 1 (2, 30, -5), beta type 3 (0.1, 40, 10)
    const auto types13 = [](CChanGate& g) { SetHHType(g, 1, 2, 30, -5, 3, 0.1, 40, 10); };
    // alpha type 2 (0.5, 60, -20), beta type 2 (1.5, 20, 15)
    const auto types22 = [](CChanGate& g) { SetHHType(g, 2, 0.5, 60, -20, 2, 1.5, 20, 15); };
    // generic form with the m and n gates' generic values
    const auto genericM = [](CChanGate& g) { g.m_nForm = CChanGate::kGenericAlphaBeta; };
    const auto genericN = [](CChanGate& g) {
        g.SetStandardHHn();
        g.m_nForm = CChanGate::kGenericAlphaBeta;
    };
    // user alpha 0.1 exp(v / 30), beta 0.2 exp(-v / 25)
    const auto user = [](CChanGate& g) { SetUser(g, CChanGate::kUserAlphaBeta, "0.1*exp(v/30)", "0.2*exp(-v/25)"); };
    struct Case {
        const char* name;
        std::function<void(CChanGate&)> setup;
        double v, alpha, beta, inf, tau;
    };
    const Case cases[] = {
        {"m", hhm, -100.0, 0.022569479214587553, 21.17796020188012, 0.001064571477886875, 0.04716863281447806},
        {"m", hhm, -70.0, 0.22356372458463003, 4.0, 0.05293248525724958, 0.2367668786856876},
        {"m at -45", hhm, -45.0, 1.0000500008332098, 0.9973534250464171, 0.5006750203168409, 0.5006499874003244},
        {"m", hhm, -20.0, 2.72356372458463, 0.24870609608846528, 0.9163245226396896, 0.3364432101839064},
        {"m", hhm, 0.0, 4.550552067161185, 0.08187230285740194, 0.9823262515871202, 0.2158696872575143},
        {"m", hhm, 30.0, 7.504150428313138, 0.01546368055789123, 0.9979435539731156, 0.13298554759881645},
        {"h", hhh, -100.0, 0.3137182349236645, 0.0024726231566347743, 0.9921799663290491, 3.162646782615207},
        {"h", hhh, -70.0, 0.07, 0.04742587317756678, 0.5961207535084603, 8.516010764406575},
        {"h", hhh, -20.0, 0.005745949903672916, 0.8807970779778823, 0.006481298394961369, 1.1279768364876284},
        {"h", hhh, 30.0, 0.00047165628993598276, 0.9990889488055994, 0.0004718636244081499, 1.000439588057217},
        {"n", hhn, -100.0, 0.00746294414550962, 0.18187392682727516, 0.03941622203412425, 5.281591455811793},
        {"n at -60", hhn, -60.0, 0.10000500008332097, 0.11031073393028223, 0.4754993750341696, 4.754756008579558},
        {"n", hhn, -20.0, 0.40746294414550965, 0.06690767856487378, 0.8589548438253041, 2.1080563427101766},
        {"n", hhn, 30.0, 0.9001110825323516, 0.03581309960752376, 0.9617350419073033, 1.0684626159713313},
        {"types 1, 3", types13, -80.0, 9.079573740486879e-05, 4.074629441455096, 2.2282692337039418e-05,
         0.24541562163516875},
        {"types 1, 3 at -B", types13, -40.0, 0.2384058440442351, 0.9999500008327905, 0.19251804320260618,
         0.807522332241509},
        {"types 1, 3", types13, -30.0, 1.0, 0.5819767068693265, 0.6321205588285577, 0.6321205588285577},
        {"types 1, 3", types13, 10.0, 1.9993292997390673, 0.03391827453152116, 0.9833181777955944, 0.491824022147791},
        {"types 2, 2", types22, -80.0, 1.3591409142295225, 0.027473458333101268, 0.9801866626534909,
         0.7211810434013346},
        {"types 2, 2", types22, -20.0, 0.06766764161830635, 1.5, 0.04316453297999626, 0.6378903113466692},
        {"generic m", genericM, -70.0, 0.22356372458463003, 4.0, 0.05293248525724958, 0.2367668786856876},
        // 0/0 at -45 mV: the divisor is zero, so V moves by 0.001 mV for alpha only
        {"generic m at -45", genericM, -45.0, 1.0000500008332098, 0.9974088351091848, 0.5006611314527488,
         0.5006360992306523},
        {"generic m", genericM, -44.0, 1.0508331944775007, 0.9435083319428, 0.526907342878063, 0.5014186320408862},
        {"generic n at -60", genericN, -60.0, 0.10000500008309893, 0.11031211282307442, 0.4754962575380785,
         4.754724835187901},
        {"generic n", genericN, -30.0, 0.3157187089473768, 0.07581633246407918, 0.8063613101122017, 2.5540498147881503},
        {"user", user, -50.0, 0.018887560283756183, 1.4778112197861302, 0.0126194799750383, 0.6681371116994606},
        {"user", user, 0.0, 0.1, 0.2, 0.3333333333333333, 3.333333333333333},
        {"user", user, 20.0, 0.1947734041054676, 0.08986579282344431, 0.6842817370445008, 3.5132195804000528},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.v));
        CChanGate g;
        c.setup(g);
        ASSERT_EQ(g.SetSteadyState(c.v, 1, 1), 1);
        EXPECT_TRUE(Near(g.m_dAlpha, c.alpha));
        EXPECT_TRUE(Near(g.m_dBeta, c.beta));
        EXPECT_TRUE(Near(g.m_dInf, c.inf));
        EXPECT_TRUE(Near(g.m_dTau, c.tau));
        EXPECT_DOUBLE_EQ(g.m_dValue, g.m_dInf);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(GateTest, SteadyStateAndTimeConstantForms)
{
    // Form 3 (Vmid -40, Smid 5, taumax 4): e = exp((Vmid - V) / Smid), inf = 1 / (1 + e),
    // tau = 2 taumax inf sqrt(e), alpha = inf / tau, beta = (1 - alpha tau) / tau.
    struct Sigmoid {
        double v, inf, tau, alpha, beta;
    };
    const Sigmoid sigmoid[] = {
        {-70.0, 0.0024726231566347743, 0.3973117096777328, 0.006223383545982993, 2.5106921153984585},
        {-40.0, 0.5, 4.0, 0.125, 0.125},
        {-10.0, 0.9975273768433653, 0.3973117096777329, 2.5106921153984585, 0.006223383545982696},
        {-39.0, 0.549833997312478, 3.980082995812906, 0.13814636475945596, 0.11310467725449494},
    };
    for (const Sigmoid& c : sigmoid) {
        SCOPED_TRACE(c.v);
        CChanGate g;
        g.m_nForm = CChanGate::kSigmoidInfTau;
        g.m_dVmid = -40;
        g.m_dSmid = 5;
        g.m_dTauMax = 4;
        ASSERT_EQ(g.SetSteadyState(c.v, 1, 1), 1);
        EXPECT_TRUE(Near(g.m_dInf, c.inf));
        EXPECT_TRUE(Near(g.m_dTau, c.tau));
        EXPECT_TRUE(Near(g.m_dAlpha, c.alpha));
        EXPECT_TRUE(Near(g.m_dBeta, c.beta, 1e-10));
    }
    // Form 6: inf 1 / (1 + exp(-(v + 30) / 7)), tau 1 + 10 exp(-((v + 40) / 20)^2).
    const double user[][3] = {{-80.0, 0.0007898659417364615, 1.1831563888873418},
                              {-30.0, 0.5, 8.788007830714049},
                              {0.0, 0.9864230830562556, 1.1831563888873418}};
    for (const auto& c : user) {
        SCOPED_TRACE(c[0]);
        CChanGate g;
        SetUser(g, CChanGate::kUserInfTau, "1/(1+exp(-(v+30)/7))", "1+10*exp(-((v+40)/20)^2)");
        ASSERT_EQ(g.SetSteadyState(c[0], 1, 1), 1);
        EXPECT_TRUE(Near(g.m_dInf, c[1]));
        EXPECT_TRUE(Near(g.m_dTau, c[2]));
    }
}

TEST_F(GateTest, HHTypeRateTypeThreeIsFiniteAtMinusB)
{
    // A x / (exp(x / C) - 1) at x = 0.001: 0.1 * 0.001 / (exp(0.0001) - 1)
    EXPECT_TRUE(Near(CChanGate::HHTypeRate(3, -40, 0.1, 40, 10), 0.9999500008327905));
    // Any type other than 1 and 2 is type 3.
    EXPECT_EQ(CChanGate::HHTypeRate(7, -40, 0.1, 40, 10), CChanGate::HHTypeRate(3, -40, 0.1, 40, 10));
}

TEST_F(GateTest, ExponentialEulerAtFixedVoltageIsTheAnalyticRelaxation)
{
    // value(t) = inf + (value(0) - inf) exp(-t / tau), with inf and tau from the table above.
    struct Case {
        const char* name;
        std::function<void(CChanGate&)> setup;
        double v, inf, tau;
    };
    const Case cases[] = {
        {"h at -20", [](CChanGate& g) { g.SetStandardHHh(); }, -20.0, 0.006481298394961369, 1.1279768364876284},
        {"m at -70", [](CChanGate& g) { g.SetStandardHHm(); }, -70.0, 0.05293248525724958, 0.2367668786856876},
        {"sigmoid at -39",
         [](CChanGate& g) {
             g.m_nForm = CChanGate::kSigmoidInfTau;
             g.m_dVmid = -40;
             g.m_dSmid = 5;
             g.m_dTauMax = 4;
         },
         -39.0, 0.549833997312478, 3.980082995812906},
        {"user inf/tau at -30",
         [](CChanGate& g) { SetUser(g, CChanGate::kUserInfTau, "1/(1+exp(-(v+30)/7))", "1+10*exp(-((v+40)/20)^2)"); },
         -30.0, 0.5, 8.788007830714049},
        {"types 1, 3 at -30", [](CChanGate& g) { SetHHType(g, 1, 2, 30, -5, 3, 0.1, 40, 10); }, -30.0,
         0.6321205588285577, 0.6321205588285577},
        {"generic n at -30",
         [](CChanGate& g) {
             g.SetStandardHHn();
             g.m_nForm = CChanGate::kGenericAlphaBeta;
         },
         -30.0, 0.8063613101122017, 2.5540498147881503},
        {"user alpha/beta at 20",
         [](CChanGate& g) { SetUser(g, CChanGate::kUserAlphaBeta, "0.1*exp(v/30)", "0.2*exp(-v/25)"); }, 20.0,
         0.6842817370445008, 3.5132195804000528},
        // Table mode: entry 600 (V = -70.00000000000341, accumulated) of the m gate.
        {"m from the tables at -70",
         [](CChanGate& g) {
             GateLookupTables = 1;
             ASSERT_EQ(g.SetSteadyState(-70, 1, 1), 1);
         },
         -70.0, 0.05293248525722829, 0.23676687868564808},
    };
    const double dt = 0.01;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GateLookupTables = 0;
        CChanGate g;
        c.setup(g);
        const double start = 0.9;
        g.m_dValue = start;
        for (int n = 1; n <= 1000; ++n) {
            ASSERT_EQ(g.Advance(dt, c.v, 1, 1), 1);
            if (n % 250 == 0) {
                const double expected = c.inf + (start - c.inf) * std::exp(-n * dt / c.tau);
                EXPECT_NEAR(g.m_dValue, expected, 1e-12) << "after " << n << " steps";
            }
        }
    }
}

TEST_F(GateTest, TableIndexTruncatesAsTheArithmeticDoes)
{
    // The table holds the steady state at V = -130 + 0.1 + 0.1 ... (accumulated); entry i
    // is i = (v + 130) * 10 truncated, clamped to 0 ... 1999. Values of the m gate at the
    // accumulated voltages from the Python script.
    GateLookupTables = 1;
    CChanGate g;
    ASSERT_EQ(g.SetSteadyState(-70, 1, 1), 1);
    ASSERT_EQ(g.m_bTablesBuilt, 1);
    struct Case {
        double v;
        double inf, tau; // of the entry the index selects
    };
    const double inf0 = 1.5427275646766653e-05, tau0 = 0.0089183607486809;    // entry 0, -130
    const double inf1 = 1.5650725956737366e-05, tau1 = 0.008968043077588155;  // entry 1, -129.9
    const double inf600 = 0.05293248525722829, tau600 = 0.23676687868564808;  // -70.00000000000341
    const double inf601 = 0.05355992853810859, tau601 = 0.23792817612507855;  // -69.90000000000342
    const double inf1999 = 0.9998533646743046, tau1999 = 0.08701854954499177; // 69.89999999999719
    const Case cases[] = {
        {-140.0, inf0, tau0},                           // below the table
        {-130.0, inf0, tau0},     {-129.9, inf0, tau0}, // (v + 130) * 10 = 0.99999999999994
        {-129.8, inf1, tau1},                           // 1.99999999999989
        {-70.0, inf600, tau600},  {-69.9, inf601, tau601},
        {69.9, inf1999, tau1999}, {200.0, inf1999, tau1999}, // above the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        g.m_dValue = 0.5;
        ASSERT_EQ(g.Advance(0.01, c.v, 1, 1), 1);
        EXPECT_TRUE(Near(g.m_dInf, c.inf, 1e-10));
        EXPECT_TRUE(Near(g.m_dTau, c.tau, 1e-10));
        EXPECT_TRUE(Near(g.m_dValue, 0.5 + (1 - std::exp(-0.01 / c.tau)) * (c.inf - 0.5), 1e-10));
    }
    // A potential that is not a number is reported, not used as an index.
    ui.AnswerMessage(IDOK);
    EXPECT_EQ(g.Advance(0.01, std::nan(""), 1, 1), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].Icon(), UINT(MB_ICONERROR));
}

TEST_F(GateTest, SigmoidWithoutTimeConstantJumpsToTheSteadyState)
{
    CChanGate g;
    g.m_nForm = CChanGate::kSigmoidInfTau;
    g.m_dVmid = -40;
    g.m_dSmid = 5;
    g.m_dTauMax = 0;
    g.m_dValue = 0.9;
    ASSERT_EQ(g.Advance(0.01, -70, 1, 1), 1);
    EXPECT_TRUE(Near(g.m_dValue, 0.0024726231566347743));
    ASSERT_EQ(g.Advance(0.01, -40, 1, 1), 1);
    EXPECT_EQ(g.m_dValue, 0.5);
}

TEST_F(GateTest, ZeroDivisorsGiveTheLimitValues)
{
    // Slope 0: a step at Vmid (inf 0.5 and tau = taumax there, 0 or 1 and tau 0 elsewhere).
    CChanGate g;
    g.m_nForm = CChanGate::kSigmoidInfTau;
    g.m_dVmid = -40;
    g.m_dSmid = 0;
    g.m_dTauMax = 4;
    const double expected[][3] = {{-60, 0, 0}, {-40, 0.5, 4}, {-20, 1, 0}};
    for (const auto& e : expected) {
        ASSERT_EQ(g.SetSteadyState(e[0], 1, 1), 1) << e[0];
        EXPECT_EQ(g.m_dInf, e[1]);
        EXPECT_EQ(g.m_dTau, e[2]);
    }
    // A sigmoid far from its midpoint stays finite (no infinity times zero).
    g.m_dSmid = 0.01;
    ASSERT_EQ(g.SetSteadyState(60, 1, 1), 1);
    EXPECT_EQ(g.m_dInf, 1.0);
    EXPECT_EQ(g.m_dTau, 0.0);

    // HH-type rates with C = 0 at V = -B: exp(0 / 0) is taken as its limit 1.
    EXPECT_EQ(CChanGate::HHTypeRate(1, -30, 2, 30, 0), 1.0);
    EXPECT_EQ(CChanGate::HHTypeRate(2, -30, 2, 30, 0), 2.0);
    EXPECT_TRUE(std::isfinite(CChanGate::HHTypeRate(3, -31, 2, 30, 0)));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(GateTest, ImpossibleValuesAreReportedAndFailTheCall)
{
    // No rate at all: no steady state at run start, and a step leaves the value alone.
    for (int i = 0; i < 4; ++i)
        ui.AnswerMessage(IDOK);
    CChanGate still;
    SetHHType(still, 2, 0, 0, 1, 2, 0, 0, 1);
    EXPECT_EQ(still.SetSteadyState(-70, 1, 1), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("not-a-number")));
    still.m_dValue = 0.3;
    EXPECT_EQ(still.Advance(0.01, -70, 1, 1), 1);
    EXPECT_EQ(still.m_dValue, 0.3);

    // A user steady state that is not a number: at run start and in a step.
    CChanGate nan;
    SetUser(nan, CChanGate::kUserInfTau, "0/0", "1");
    EXPECT_EQ(nan.SetSteadyState(-70, 1, 1), 0);
    nan.m_dValue = 0.5;
    EXPECT_EQ(nan.Advance(0.01, -70, 1, 1), 0);
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[2].text,
              QStringLiteral("A channel gate variable has generated an impossible value (not-a-number).\nMaybe try "
                             "reducing the integration step size (or make model more realistic)."));
    EXPECT_EQ(ui.messages[2].Icon(), UINT(MB_ICONERROR));

    // Table mode: a table with a not-a-number entry fails its build, with one message.
    GateLookupTables = 1;
    CChanGate tabled;
    SetUser(tabled, CChanGate::kUserInfTau, "v > 0 ? 0/0 : 0.5", "1");
    EXPECT_EQ(tabled.SetSteadyState(-70, 1, 1), 0);
    EXPECT_EQ(ui.messages.size(), 4u);
    EXPECT_EQ(tabled.m_bTablesBuilt, 0);
}

TEST_F(GateTest, AParserErrorAtRunStartFailsTheSteadyState)
{
    CChanGate g;
    SetUser(g, CChanGate::kUserAlphaBeta, "1", "1");
    g.EquationParser(CChanGate::kAlphaEqn).SetExpr("1+"); // as a damaged parser would hold it
    ui.AnswerMessage(IDOK);
    EXPECT_EQ(g.SetSteadyState(-70, 1, 1), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].Buttons(), UINT(MB_OK));
    EXPECT_EQ(ui.messages[0].Icon(), 0u);
}

TEST_F(GateTest, AStepErrorIsReportedOncePerGateAndRun)
{
    CChanGate g;
    SetUser(g, CChanGate::kUserAlphaBeta, "1", "1");
    g.EquationParser(CChanGate::kAlphaEqn).SetExpr("1+");
    g.m_bReportParserErrors = 1;
    ui.AnswerMessage(IDOK);
    EXPECT_EQ(g.Advance(0.01, -70, 1, 1), 0);
    EXPECT_EQ(g.Advance(0.01, -65, 1, 1), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    const QString text = ui.messages[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("An error '"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(".\nFormula: 1+.\nGate: Na: m (activation).\nVoltage = -70.000000.\n")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Results in this simulation run will be innaccurate.")));
}

TEST_F(GateTest, ASteadyStateOutOfRangeIsNoticedOncePerRunStartAndClamped)
{
    CChanGate g;
    SetUser(g, CChanGate::kUserInfTau, "1.5", "2");
    const auto acknowledge = [](CDialog&) { return IDOK; };
    for (int i = 0; i < 3; ++i)
        ui.ScriptDialog(acknowledge);
    ASSERT_EQ(g.SetSteadyState(-70, 1, 1), 1);
    EXPECT_EQ(Notices(), 1);
    EXPECT_EQ(g.m_dValue, 1.0);
    g.m_dValue = 0.5;
    ASSERT_EQ(g.Advance(0.01, -70, 1, 1), 1);
    EXPECT_LE(g.m_dValue, 1.0);
    EXPECT_EQ(Notices(), 1); // steps clamp without a notice

    // Table mode: one notice for the whole build and the run start, not one per entry.
    GateLookupTables = 1;
    CChanGate tabled;
    SetUser(tabled, CChanGate::kUserInfTau, "1.5", "-1");
    ASSERT_EQ(tabled.SetSteadyState(-70, 1, 1), 1);
    EXPECT_EQ(Notices(), 3); // the steady state and the time constant, once each
    EXPECT_EQ(tabled.m_dTau, 0.0);

    // Ticking "Do not show again" silences the notice until the program ends.
    ui.ScriptDialog([](CDialog& d) {
        static_cast<CNotifyNoShowAgain&>(d).m_bDoNotShowAgain = 1;
        return IDOK;
    });
    ASSERT_EQ(g.SetSteadyState(-70, 1, 1), 1);
    ASSERT_EQ(g.SetSteadyState(-70, 1, 1), 1);
    EXPECT_EQ(Notices(), 4);
}

TEST_F(GateTest, GatesReadingCaOrNaStayDirectInTableMode)
{
    // The tables hold Ca = Na = 1; a gate of c is evaluated at the neuron's Ca.
    GateLookupTables = 1;
    CChanGate g;
    SetUser(g, CChanGate::kUserInfTau, "c/(c+1)", "1");
    ASSERT_TRUE(g.UsesIonConcentrations());
    ASSERT_EQ(g.SetSteadyState(-70, 3, 1), 1);
    EXPECT_EQ(g.m_dInf, 0.75);
    ASSERT_EQ(g.Advance(0.01, -70, 9, 1), 1);
    EXPECT_EQ(g.m_dInf, 0.9);

    CChanGate byNa;
    SetUser(byNa, CChanGate::kUserAlphaBeta, "Na", "1");
    EXPECT_TRUE(byNa.UsesIonConcentrations());
    CChanGate byV;
    SetUser(byV, CChanGate::kUserAlphaBeta, "exp(v/20)", "1");
    EXPECT_FALSE(byV.UsesIonConcentrations());
}

TEST_F(GateTest, ARejectedEquationLeavesTheCompiledOneInForce)
{
    CChanGate g;
    SetUser(g, CChanGate::kUserInfTau, "0.25", "1");
    g.m_strInfEqn = QStringLiteral("0.5*");
    ui.AnswerMessage(IDOK);
    g.SetUserEquation3(g.m_strInfEqn);
    ASSERT_EQ(ui.messages.size(), 1u);
    ASSERT_EQ(g.SetSteadyState(-70, 1, 1), 1);
    EXPECT_EQ(g.m_dInf, 0.25);
    // An accepted one clears the tables.
    g.m_bTablesBuilt = 1;
    g.SetUserEquation3(QStringLiteral("0.75"));
    EXPECT_EQ(g.m_bTablesBuilt, 0);
    ASSERT_EQ(g.SetSteadyState(-70, 1, 1), 1);
    EXPECT_EQ(g.m_dInf, 0.75);
}

TEST_F(GateTest, EquivalenceIgnoresSpinRecordsAndEqualityDoesNot)
{
    CChanGate a;
    CChanGate b;
    b.m_spinVmid.m_dStep = 0.5;
    EXPECT_TRUE(a.IsEquivalent(b));
    EXPECT_FALSE(a == b);
    const CChanGate copy(a);
    EXPECT_TRUE(copy == a);
    // Doubles are equal within 1e-7.
    CChanGate c;
    c.m_dGenAlpha[2] += 5e-8;
    EXPECT_TRUE(c == a);
    c.m_dGenAlpha[2] += 1e-6;
    EXPECT_FALSE(c == a);
}

TEST_F(GateTest, ACopyHasItsOwnParsers)
{
    auto original = std::make_unique<CChanGate>();
    SetUser(*original, CChanGate::kUserAlphaBeta, "0.1*exp(v/30)", "0.2*exp(-v/25)");
    CChanGate g(*original);
    original.reset();
    ASSERT_EQ(g.SetSteadyState(0.0, 1, 1), 1);
    EXPECT_TRUE(Near(g.m_dInf, 0.3333333333333333));
    EXPECT_EQ(g.m_bTablesBuilt, 0);
}

TEST_F(GateTest, GatesOfTheSameKineticsShareATableThatFollowsTheirOwnNumbers)
{
    // Table mode; a very long step lands on the table's steady state at V = -60 (entry 700)
    // or -20 (entry 1100). Values from the Python rate equations.
    GateLookupTables = 1;
    const auto sigmoid = [](double vmid, double smid) {
        return [=](CChanGate& g) {
            g.m_nForm = CChanGate::kSigmoidInfTau;
            g.m_dVmid = vmid;
            g.m_dSmid = smid;
            g.m_dTauMax = 4;
        };
    };
    struct Case {
        const char* name;
        std::function<void(CChanGate&)> setup;
        double v, inf;
    };
    const Case cases[] = {
        {"sigmoid -40, 5", sigmoid(-40, 5), -60, 0.01798620996209156},
        {"sigmoid -60, 5", sigmoid(-60, 5), -60, 0.5},
        {"sigmoid -40, 10", sigmoid(-40, 10), -60, 0.11920292202211755},
        {"types 2, 2", [](CChanGate& g) { SetHHType(g, 2, 0.5, 60, -20, 2, 1.5, 20, 15); }, -20, 0.04316453297999626},
        {"types 1, 2", [](CChanGate& g) { SetHHType(g, 1, 0.5, 60, -20, 2, 1.5, 20, 15); }, -20, 0.22696293062476436},
        {"sigmoid -40, 5 again", sigmoid(-40, 5), -60, 0.01798620996209156},
    };
    std::vector<std::unique_ptr<CChanGate>> gates; // all alive together
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gates.push_back(std::make_unique<CChanGate>());
        CChanGate& g = *gates.back();
        c.setup(g);
        ASSERT_EQ(g.SetSteadyState(-70, 1, 1), 1);
        ASSERT_EQ(g.Advance(1e6, c.v, 1, 1), 1);
        EXPECT_TRUE(Near(g.m_dValue, c.inf, 1e-9));
    }
    // 32 KB once per kinetics, not once per gate.
    EXPECT_EQ(gates[0]->m_table, gates[5]->m_table);
    EXPECT_NE(gates[0]->m_table, gates[1]->m_table);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(GateTest, AGateTakingASharedTableGetsTheNoticesOfItsBuild)
{
    // A negative alpha gives a steady state outside 0 - 1 and a negative time constant.
    GateLookupTables = 1;
    const auto acknowledge = [](CDialog&) { return IDOK; };
    for (int i = 0; i < 4; ++i)
        ui.ScriptDialog(acknowledge);
    CChanGate first;
    SetHHType(first, 2, -0.1, 60, -20, 2, 1.5, 20, 15);
    CChanGate second(first);
    ASSERT_EQ(first.SetSteadyState(-70, 1, 1), 1);
    EXPECT_EQ(Notices(), 2);
    ASSERT_EQ(second.SetSteadyState(-70, 1, 1), 1);
    EXPECT_EQ(second.m_table, first.m_table);
    EXPECT_EQ(Notices(), 4);
}

TEST_F(GateTest, ChangingOneGatesEquationLeavesTheOthersWithTheSameText)
{
    CChanGate a;
    CChanGate b;
    SetUser(a, CChanGate::kUserInfTau, "0.25", "1");
    SetUser(b, CChanGate::kUserInfTau, "0.25", "1");
    a.SetUserEquation3(QStringLiteral("0.75"));
    ASSERT_EQ(a.SetSteadyState(-70, 1, 1), 1);
    ASSERT_EQ(b.SetSteadyState(-70, 1, 1), 1);
    EXPECT_EQ(a.m_dInf, 0.75);
    EXPECT_EQ(b.m_dInf, 0.25);
    // A damaged parser of one gate is that gate's alone.
    b.EquationParser(CChanGate::kInfEqn).SetExpr("1+");
    CChanGate d;
    SetUser(d, CChanGate::kUserInfTau, "0.25", "1");
    ASSERT_EQ(d.SetSteadyState(-70, 1, 1), 1);
    EXPECT_EQ(d.m_dInf, 0.25);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(GateTest, EquationsThatDrawRandomNumbersDrawAtEachGatesCompilation)
{
    // Compiling evaluates an equation: a second gate of "rndu()" draws as the first did,
    // as when every gate compiled its own, so the numbers drawn after it move on.
    const auto drawAfter = [](int gates) {
        RandomEngine().seed(777);
        std::vector<std::unique_ptr<CChanGate>> all;
        for (int i = 0; i < gates; ++i) {
            all.push_back(std::make_unique<CChanGate>());
            SetUser(*all.back(), CChanGate::kUserInfTau, "rndu()", "1");
        }
        return DrawUniform();
    };
    EXPECT_NE(drawAfter(2), drawAfter(1));
    // The same texts without a random function compile once for all gates.
    RandomEngine().seed(777);
    const double first = DrawUniform();
    RandomEngine().seed(777);
    CChanGate a;
    CChanGate b;
    SetUser(a, CChanGate::kUserInfTau, "0.5", "1");
    SetUser(b, CChanGate::kUserInfTau, "0.5", "1");
    EXPECT_EQ(DrawUniform(), first);
    EXPECT_EQ(a.m_equations, b.m_equations);
}
