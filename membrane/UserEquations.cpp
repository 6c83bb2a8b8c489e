/*
 * Lets user-typed equations run through muParser and holds the random sources they share with the
 * rest of the program. An equation is compiled into a caller's parser, where variables are bound
 * to the caller's storage, or tried in a parser cached here for its list of variable names.
 * Rejected definitions and rejected test equations end in a message box, while a failed
 * compilation is thrown on to the caller. The uniform and normal functions draw from one engine,
 * so evaluating an equation that uses them shifts the later draws of other users.
 */
#include "membrane/UserEquations.h"

#include "controls/Statistics.h"
#include "platform/Random.h"
#include "platform/Ui.h"

#include <cmath>
#include <map>
#include <memory>
#include <random>

namespace {

double g_uniformLower = 0.0;
double g_uniformUpper = 1.0;

// One instance serves all callers because the distribution may hold a spare value between draws;
// SeedRandomDraws must be able to clear that very instance.
std::normal_distribution<double>& SharedNormal()
{
    static std::normal_distribution<double> normal(0.0, 1.0);
    return normal;
}

double Rndu()
{
    return DrawUniform();
}

double Rndn()
{
    return DrawStandardNormal();
}

double Rndp()
{
    return PinkNoise();
}

// The result takes the sign of x: fmod(-7, 3) gives -1, not 2.
double Fmod(double x, double y)
{
    return std::fmod(x, y);
}

void DefineFunctions(mu::Parser& parser)
{
    // Not optimisable: every evaluation must call them again, never fold them.
    parser.DefineFun("rndu", Rndu, false);
    parser.DefineFun("rndn", Rndn, false);
    parser.DefineFun("rndp", Rndp, false);
    parser.DefineFun("fmod", Fmod, false);
}

void ShowParserError(const mu::ParserError& error, const QString& suffix = {})
{
    AfxMessageBox(ParserMessage(error) + suffix, MB_OK);
}

} // namespace

std::string ToParserText(const QString& text)
{
    return text.toStdString();
}

QString FromParserText(const std::string& text)
{
    return QString::fromStdString(text);
}

QString ParserMessage(const mu::ParserError& error)
{
    return FromParserText(error.GetMsg());
}

QString ParserFormula(const mu::ParserError& error)
{
    return FromParserText(error.GetExpr()).trimmed();
}

// The parser keeps the address of each binding, so the storage must outlive its use. The first
// rejected name ends the loop, and the bindings after it stay undefined.
void DefineExtraParserFunctions(mu::Parser& parser, const VarBindings& bindings)
{
    try {
        DefineFunctions(parser);
        for (const auto& [name, storage] : bindings)
            parser.DefineVar(ToParserText(name), storage);
    } catch (const mu::ParserError& e) {
        ShowParserError(e);
    }
}

void AddExtraParserFunctions(mu::Parser& parser)
{
    DefineExtraParserFunctions(parser, {});
}

void CompileExpression(mu::Parser& parser, const QString& text)
{
    // Taken before SetExpr replaces the text, since the error path needs it.
    const std::string previous = parser.GetExpr();
    try {
        parser.SetExpr(ToParserText(text));
        // SetExpr only stores the text; the first evaluation parses it. An equation with "rndu" or
        // "rndn" therefore uses up a draw here.
        parser.Eval();
    } catch (const mu::ParserError&) {
        try {
            // muParser keeps a blank after the text it was given.
            std::string restored = previous;
            // Without this, each rejected text would leave the restored expression one blank
            // longer.
            while (!restored.empty() && restored.back() == ' ')
                restored.pop_back();
            parser.SetExpr(restored);
            if (!restored.empty())
                parser.Eval();
        } catch (const mu::ParserError&) {
        }
        // The inner handler has ended by now, so this rethrows the error of the new text, not one
        // from restoring the old.
        throw;
    }
}

bool ExpressionUses(mu::Parser& parser, std::initializer_list<const char*> names)
{
    bool used = false;
    // An error in the query leaves the answer false; an error in the evaluation after it leaves
    // the answer already found.
    try {
        const mu::varmap_type& vars = parser.GetUsedVar();
        for (const char* name : names)
            used = used || vars.count(name) != 0;
        parser.Eval(); // the used-variable query dropped the compiled form
    } catch (const mu::ParserError&) {
    }
    return used;
}

namespace {

// A parser over one list of variable names, bound to values of its own, and the text it
// last accepted: the same text over the same names is accepted again without parsing.
struct EquationTester {
    std::vector<double> values;
    mu::Parser parser;
    QString accepted;
};

// The tester of the variables' names, made once: making a parser costs a hundred
// allocations, and a pasted table tests an equation or two a row, mostly the same text.
// The callers use a handful of name lists.
EquationTester& TesterFor(const VarList& variables)
{
    static std::map<QString, std::unique_ptr<EquationTester>> testers;
    // The line end keeps the names apart: "a", "bc" and "ab", "c" give different keys. Order
    // counts too.
    QString key;
    for (const auto& variable : variables)
        key += variable.first + QLatin1Char('\n');
    std::unique_ptr<EquationTester>& tester = testers[key];
    if (!tester) {
        // Built aside and stored only when complete: if a definition throws, the map entry stays
        // null and the next call tries again.
        auto made = std::make_unique<EquationTester>();
        // Sized before binding, because the parser holds the elements' addresses and a later
        // resize could move them.
        made->values.resize(variables.size());
        for (size_t i = 0; i < variables.size(); ++i)
            made->parser.DefineVar(ToParserText(variables[i].first), &made->values[i]);
        DefineFunctions(made->parser);
        tester = std::move(made);
    }
    // Refreshed on each call, or a new equation would be tried with the values of an earlier one.
    for (size_t i = 0; i < variables.size(); ++i)
        tester->values[i] = variables[i].second;
    return *tester;
}

} // namespace

bool TestUserEquation(const VarList& variables, const QString& equation, const QString& messageSuffix)
{
    try {
        EquationTester& tester = TesterFor(variables);
        if (equation == tester.accepted)
            return true;
        tester.parser.SetExpr(ToParserText(equation));
        tester.parser.Eval();
        // Set only after a successful evaluation, so a rejected text is parsed and reported again
        // each time it is tried.
        tester.accepted = equation;
    } catch (const mu::ParserError& e) {
        ShowParserError(e, messageSuffix);
        return false;
    }
    return true;
}

bool TestUserEquationWithDefaults(const QString& equation, const QString& messageSuffix)
{
    const VarList defaults = {{QStringLiteral("v"), -70.0},
                              {QStringLiteral("c"), 1.0},
                              {QStringLiteral("Ca"), 1.0},
                              {QStringLiteral("Na"), 10.0},
                              {QStringLiteral("m"), 1.0}};
    return TestUserEquation(defaults, equation, messageSuffix);
}

// Stops at the first negative value, so the user sees one message at most. Zero passes. Resetting
// the equation is left to the caller.
bool RefuseNegativeConductance(const std::function<double(int v)>& unitConductanceAt)
{
    for (int v = -100; v <= 100; ++v) {
        if (unitConductanceAt(v) < 0) {
            AfxMessageBox(QStringLiteral("User equation generates a negative conductance, which is not realistic. "
                                         "Resetting equation."),
                          MB_OK | MB_ICONEXCLAMATION);
            return true;
        }
    }
    return false;
}

void SetUniformRange(double lower, double upper)
{
    g_uniformLower = lower;
    g_uniformUpper = upper;
}

double UniformLower()
{
    return g_uniformLower;
}

double UniformUpper()
{
    return g_uniformUpper;
}

double DrawCanonical()
{
    // The standard library may round a draw up to 1.0.
    const double u = std::generate_canonical<double, 53>(RandomEngine());
    return u < 1.0 ? u : std::nextafter(1.0, 0.0);
}

double DrawUniform()
{
    // With the range [-2, 2), a canonical draw of 0.75 gives -2 + 4 * 0.75 = 1.
    const double x = g_uniformLower + (g_uniformUpper - g_uniformLower) * DrawCanonical();
    // Rounding in the scaling can land on the upper bound, which the range excludes; the nearest
    // double below it is returned then. An empty or reversed range has no such value, so x is
    // returned as computed.
    return x < g_uniformUpper || g_uniformUpper <= g_uniformLower ? x : std::nextafter(g_uniformUpper, g_uniformLower);
}

double DrawStandardNormal()
{
    return SharedNormal()(RandomEngine());
}

// The range set by SetUniformRange is left as it is.
void SeedRandomDraws(unsigned seed)
{
    RandomEngine().seed(seed);
    SharedNormal().reset();
}
