// The extra parser functions and the test evaluation of typed equations.
#include "MembraneTestSupport.h"

#include "membrane/UserEquations.h"

#include <set>
#include <vector>

using namespace membranetest;

namespace {

// Evaluates equations on a parser that has the extra functions and one variable, x, bound by
// address to a member. The member outlives the parsers the tests make, so the binding stays valid.
class UserEquationTest : public MembraneTest {
protected:
    // Makes a new parser for each call, so no expression carries over. A bad equation leaves as an
    // exception from CompileExpression.
    double Eval(const char* equation)
    {
        mu::Parser parser;
        DefineExtraParserFunctions(parser, {{QStringLiteral("x"), &x}});
        CompileExpression(parser, QString::fromLatin1(equation));
        return parser.Eval();
    }
    double x = 0;
};

} // namespace

TEST_F(UserEquationTest, FmodKeepsTheSignOfTheDividend)
{
    // The quotient is cut towards zero: -7.5 = -3 * 2 - 1.5 gives -1.5, and 7 = -2 * -3 + 1 gives
    // 1 whatever the sign of the divisor.
    const struct {
        const char* equation;
        double value;
    } cases[] = {
        {"fmod(7, 3)", 1}, {"fmod(-7, 3)", -1}, {"fmod(7, -3)", 1}, {"fmod(-7.5, 2)", -1.5}, {"fmod(6, 3)", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Eval(c.equation), c.value) << c.equation;
}

TEST_F(UserEquationTest, RnduStaysInItsRangeUntilANoisyRunSetsIt)
{
    mu::Parser parser;
    AddExtraParserFunctions(parser);
    CompileExpression(parser, QStringLiteral("rndu()"));
    for (int i = 0; i < 2000; ++i) {
        const double u = parser.Eval();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    // The range lives outside the parser, so the expression compiled above follows the change
    // without being compiled again.
    SetUniformRange(-2, 2); // a run whose neuron has membrane noise 2
    bool negative = false;
    for (int i = 0; i < 2000; ++i) {
        const double u = parser.Eval();
        ASSERT_GE(u, -2.0);
        ASSERT_LT(u, 2.0);
        negative = negative || u < 0;
    }
    // Staying within -2 to 2 would also hold for the old range; a negative draw proves that the
    // new one is used.
    EXPECT_TRUE(negative);
}

TEST_F(UserEquationTest, RandomFunctionsAreNotFoldedIntoConstants)
{
    for (const char* equation : {"rndn()", "2*rndu()+1", "rndp()*3", "rndn()+0*x"}) {
        mu::Parser parser;
        DefineExtraParserFunctions(parser, {{QStringLiteral("x"), &x}});
        CompileExpression(parser, QString::fromLatin1(equation));
        std::set<double> values;
        for (int i = 0; i < 50; ++i)
            values.insert(parser.Eval());
        // Folded into a constant, the expression would give one value 50 times. The bound of 25
        // leaves room for some repeats.
        EXPECT_GT(values.size(), 25u) << equation;
    }
}

TEST_F(UserEquationTest, BindingsSeeTheCurrentValue)
{
    EXPECT_EQ(Eval("x*2"), 0.0);
    mu::Parser parser;
    DefineExtraParserFunctions(parser, {{QStringLiteral("x"), &x}});
    CompileExpression(parser, QStringLiteral("x*2"));
    // Changed after compiling: the parser reads x through its address at each evaluation.
    x = 4;
    EXPECT_EQ(parser.Eval(), 8.0);
}

TEST_F(UserEquationTest, AnUnknownNameFailsTheDefaultTestWithTheParsersMessage)
{
    // The second argument is appended to the parser's message, as the expected text below shows.
    EXPECT_TRUE(TestUserEquationWithDefaults(QStringLiteral("v + c*Ca + Na/m + rndu()"), QStringLiteral(" (pump)")));
    EXPECT_TRUE(ui.messages.empty());
    // The pump's own parser knows n; the default test does not.
    ui.ExpectMessage(QStringLiteral("Unexpected token \"n\" found at position 0. (pump)"));
    EXPECT_FALSE(TestUserEquationWithDefaults(QStringLiteral("n*2"), QStringLiteral(" (pump)")));
    ui.AnswerMessage(IDOK);
    EXPECT_FALSE(TestUserEquation({{QStringLiteral("g"), 1.0}}, QStringLiteral("g*"), QString()));
    // Both failures reported and the success after them does not: no answer is queued for it.
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(TestUserEquation({{QStringLiteral("g"), 1.0}}, QStringLiteral("g*fmod(g, 2)"), QString()));
}

TEST_F(UserEquationTest, TheNParserNameWorksInThePumpParser)
{
    CBaseNeuron neuron;
    neuron.m_nPumpType = 2;
    neuron.m_strPumpEqn = QStringLiteral("n*2");
    // Compiling comes after the equation is set and before the run is prepared.
    neuron.CompilePumpEquation();
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(neuron.PrepareRun(-65), 1);
    // n is 50 here, so n*2 gives 100.
    EXPECT_EQ(neuron.CalcNaPumpCurrent(), 100.0);
}

TEST_F(UserEquationTest, ARejectedExpressionLeavesThePreviousOneCompiled)
{
    mu::Parser parser;
    DefineExtraParserFunctions(parser, {{QStringLiteral("x"), &x}});
    CompileExpression(parser, QStringLiteral("x+1"));
    // One expression fails on its syntax, the next on an unknown name; neither may disturb x+1,
    // which gives 2 + 1 = 3 below.
    EXPECT_THROW(CompileExpression(parser, QStringLiteral("x+")), mu::ParserError);
    EXPECT_THROW(CompileExpression(parser, QStringLiteral("y")), mu::ParserError);
    x = 2;
    EXPECT_EQ(parser.Eval(), 3.0);
}

// The normal distribution keeps the second value of each pair it makes: reseeding the
// engine alone would leave that spare for the next draw, so that a run after an odd number
// of draws would not repeat.
TEST_F(UserEquationTest, SeedingStartsTheNormalDrawsAfresh)
{
    const auto draws = [] {
        std::vector<double> values;
        // Four values are two whole pairs, so the sequence includes both members of a pair.
        for (int i = 0; i < 4; ++i)
            values.push_back(DrawStandardNormal());
        return values;
    };
    SeedRandomDraws(7);
    const std::vector<double> first = draws();
    SeedRandomDraws(7);
    DrawStandardNormal(); // the pair's second value left over
    SeedRandomDraws(7);
    // If the spare survived the seeding, it would come first and shift the rest by one.
    EXPECT_EQ(draws(), first);
}
