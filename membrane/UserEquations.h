// User equations: muParser with the program's four extra functions ("rndu", "rndn",
// "rndp", "fmod"), variables bound to the caller's storage, the test evaluation of a
// typed equation, and the shared random sources the functions draw from.
//
// muParser is the narrow-character build: texts cross its boundary as UTF-8.
#pragma once

#include <QString>
#include <functional>
#include <muParser.h>
#include <string>
#include <utility>
#include <vector>

// Named test values.
using VarList = std::vector<std::pair<QString, double>>;
// Named variables bound to storage the caller owns; the equation sees the current value.
using VarBindings = std::vector<std::pair<QString, double*>>;

std::string ToParserText(const QString& text);
QString FromParserText(const std::string& text);
// The parser's own message.
QString ParserMessage(const mu::ParserError& error);
// The expression the error concerns, without the blank muParser appends.
QString ParserFormula(const mu::ParserError& error);

// Defines the four functions, then each binding in order. A rejected definition shows
// the parser's message; the definitions made before it stay.
void DefineExtraParserFunctions(mu::Parser& parser, const VarBindings& bindings);
void AddExtraParserFunctions(mu::Parser& parser);

// Sets the expression and evaluates it once, so that a syntax error shows now and the
// parser holds its compiled form (later evaluations allocate nothing). On an error the
// parser gets its previous expression back and the error is thrown on.
void CompileExpression(mu::Parser& parser, const QString& text);
// Whether the compiled expression uses any of the names (the parser stays compiled).
bool ExpressionUses(mu::Parser& parser, std::initializer_list<const char*> names);

// Evaluates the equation once with the variables bound to the list's values. A
// rejected equation shows the parser's message followed by the suffix; false then.
bool TestUserEquation(const VarList& variables, const QString& equation, const QString& messageSuffix);
// The same with v = -70, c = 1, Ca = 1, Na = 10, m = 1.
bool TestUserEquationWithDefaults(const QString& equation, const QString& messageSuffix);
// Whether a synapse's voltage dependence turns a unit conductance negative at a whole
// potential from -100 to 100 mV (as a student reads its curve); if so, the user is told
// "User equation generates a negative conductance, ..." and the answer is true.
bool RefuseNegativeConductance(const std::function<double(int v)>& unitConductanceAt);

// The shared uniform distribution behind "rndu" and the membrane noise: [0, 1) until
// a run with membrane noise sets [-noise, +noise).
void SetUniformRange(double lower, double upper);
double UniformLower();
double UniformUpper();
double DrawUniform();
// The shared standard normal distribution behind "rndn" and the parameter variation.
double DrawStandardNormal();
// A double in [0, 1) with 53 random bits, from two outputs of the shared engine.
double DrawCanonical();
// The shared engine started from the seed, and the normal distribution's spare draw
// forgotten: the draws that follow depend on the seed alone.
void SeedRandomDraws(unsigned seed);
