// The part every synapse type of the network shares: its name, colour and table index,
// written first in every type's archive, and the pieces of the types' user equations,
// table rows and archives that are alike for all four kinds.
#pragma once

#include "platform/Object.h"
#include "platform/Types.h"

#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <muParser.h>
#include <string_view>
#include <utility>

class CArchive;

class CNetworkSynapse : public CObject {
    DECLARE_SERIAL(CNetworkSynapse)
public:
    static constexpr std::int32_t kVersion = 0;
    static constexpr int kTypeCount = 26; // the letters a to z

    CNetworkSynapse() = default;
    CNetworkSynapse(const CNetworkSynapse&) = default;
    CNetworkSynapse& operator=(const CNetworkSynapse&) = default;

    void Serialize(CArchive& ar) override;

    // The description as the first column of a table row: "_" when empty.
    QString DescriptionColumn() const;
    // The colour as C's "%#X" writes it: 0X and upper-case digits, a bare 0 for black.
    QString ColourColumn() const;
    // "Description\t" (or the label given) with the description, when there is one.
    void AppendDescriptionLine(QString& text, const char* label = "Description") const;

    QString m_strDescription;
    COLORREF m_colour = RGB(0, 255, 255);
    std::int32_t m_nTypeIndex = 0;

protected:
    // The report lines of a voltage-dependent block ("Voltage dependent\ttrue" and its
    // function), and of the Ca and Na fractions above 0.
    static void AppendVoltDepLines(QString& text, std::int32_t function, double threshold, double saturation,
                                   double mid, double slope, const QString& equation);
    static void AppendFractionLines(QString& text, double fracCa, double fracNa);

    // The class's marker (as stored: StoredText) and version after the common
    // part. Loading: the stored version, or -1 when the older layout follows (without a
    // version); a version above the class's own is refused.
    std::int32_t SerializeHeader(CArchive& ar, std::string_view marker, std::int32_t version, const char* function,
                                 bool hasLegacyLayout = true);
};

// A type's user-equation parser, built when first needed: a network holds 104 of them and
// most never evaluate anything, while building and compiling one costs tens of
// microseconds. Its default text compiles, so it waits for the first evaluation; any other
// text is compiled when given, so that a bad one shows at once.
class CSynapseParser {
public:
    using Var = std::pair<const char*, double*>; // a name and its storage in the owner
    CSynapseParser(const QString& defaultEquation, std::initializer_list<Var> vars);
    CSynapseParser(const CSynapseParser&) = delete;
    CSynapseParser& operator=(const CSynapseParser&) = delete;
    ~CSynapseParser();

    // A rejected equation shows the parser's message; the parser keeps what it had.
    void Compile(const QString& equation);
    double Eval() { return Parser().Eval(); }
    // Makes the parser now, so that evaluating it during a run allocates nothing.
    void Prepare() { Parser(); }
    bool Ready() const { return m_parser != nullptr; }

private:
    mu::Parser& Parser()
    {
        if (!m_parser)
            Build();
        return *m_parser;
    }
    void Build();

    QString m_strDefault;
    std::array<Var, 3> m_vars{};
    size_t m_nVars = 0;
    std::unique_ptr<mu::Parser> m_parser;
};

// Compiles an equation whose variables are already bound. A rejected equation shows the
// parser's message; the text is kept and the parser keeps the expression it had.
void CompileSynapseEquation(mu::Parser& parser, const QString& equation);

// a / b for a law's ramp, with 0 when the ramp has no width (threshold at saturation).
inline double RampFraction(double a, double b)
{
    return b > 0 ? a / b : 0.0;
}

// 1 / (1 + exp((mid - v) / slope)); a slope of 0 gives the step it tends to.
double Sigmoid(double v, double mid, double slope);
