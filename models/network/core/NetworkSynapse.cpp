/*
 * Holds what the synapse types have in common: the opening part of their stored records, the text
 * for table columns and parameter listings, and the handling of user equations. A derived type's
 * record is the common part, then the type's own marker and version, after which the type goes on
 * with its own fields. Equations are compiled by a parser bound to a fixed set of variables, which
 * starts out with a default equation. A sigmoid function for voltage dependence stands beside
 * them.
 */
#include "models/network/core/NetworkSynapse.h"

#include "membrane/UserEquations.h"
#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/ArchiveLists.h"
#include "platform/CFormat.h"
#include "platform/Ui.h"

#include <cmath>

IMPLEMENT_SERIAL(CNetworkSynapse, CObject, 1)

namespace {
// The text every synapse type's record opens with, as stored.
constexpr auto kSynapseMarker = StoredText("Network Synapse");
} // namespace

void CNetworkSynapse::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.Write(kSynapseMarker);
        ar << kVersion << m_strDescription << std::uint32_t(m_colour) << m_nTypeIndex;
        return;
    }
    ReadOverMarker(ar, kSynapseMarker);
    if (!IsOldLayout())
        CArchive::CheckVersion(ar.ReadInt(), kVersion, "CNetworkSynapse::Serialize");
    // The colour is read through a 32-bit local, matching the width it is written with whatever
    // the member's own type is.
    std::uint32_t colour = 0;
    ar >> m_strDescription >> colour >> m_nTypeIndex;
    m_colour = colour;
}

// Returns the version of the derived type's part: the current one when storing, the stored one
// when reading, or -1 for an old layout that has no version number there. The caller can tell from
// it which fields follow.
std::int32_t CNetworkSynapse::SerializeHeader(CArchive& ar, std::string_view marker, std::int32_t version,
                                              const char* function, bool hasLegacyLayout)
{
    // The qualified call runs the common part itself; a virtual call would land in the derived
    // type's override, which may be the one calling here.
    CNetworkSynapse::Serialize(ar);
    if (ar.IsStoring()) {
        ar.Write(marker.data(), qsizetype(marker.size()));
        ar << version;
        return version;
    }
    ReadOverMarker(ar, marker);
    if (hasLegacyLayout && IsOldLayout())
        return -1;
    const std::int32_t stored = ar.ReadInt();
    CArchive::CheckVersion(stored, version, function);
    return stored;
}

QString CNetworkSynapse::DescriptionColumn() const
{
    return m_strDescription.isEmpty() ? QStringLiteral("_") : m_strDescription;
}

QString CNetworkSynapse::ColourColumn() const
{
    // Hexadecimal without padding, so 255 becomes 0XFF; zero is written as a plain 0 without the
    // prefix.
    return m_colour == 0 ? QStringLiteral("0") : QStringLiteral("0X") + QString::number(m_colour, 16).toUpper();
}

void CNetworkSynapse::AppendDescriptionLine(QString& text, const char* label) const
{
    if (!m_strDescription.isEmpty())
        text += QString::fromLatin1(label) + QLatin1Char('\t') + m_strDescription + QLatin1Char('\n');
}

void CNetworkSynapse::AppendVoltDepLines(QString& text, std::int32_t function, double threshold, double saturation,
                                         double mid, double slope, const QString& equation)
{
    text += QStringLiteral("Voltage dependent\ttrue\n");
    // Function 0 is linear and 1 is sigmoid; every other value is listed as a user equation. Only
    // the parameters of the chosen form are written, and the rest are ignored.
    if (function == 0)
        text += FormatC("Dependency function\tLinear\nPost-synaptic threshold\t%lf\nPost-synaptic saturate\t%lf\n",
                        threshold, saturation);
    else if (function == 1)
        text += FormatC("Dependency function\tSigmoid\nPost-synaptic mid point\t%lf\nInverse slope\t%lf\n", mid, slope);
    else
        text += QStringLiteral("Transfer function\tUser equation\nEquation\t") + equation + QLatin1Char('\n');
}

void CNetworkSynapse::AppendFractionLines(QString& text, double fracCa, double fracNa)
{
    // A fraction of zero or less gets no line, so its absence from the listing means that the ion
    // carries no part of the current.
    if (fracCa > 0)
        text += FormatC("Fraction current Ca\t%lf\n", fracCa);
    if (fracNa > 0)
        text += FormatC("Fraction current Na\t%lf\n", fracNa);
}

void CompileSynapseEquation(mu::Parser& parser, const QString& equation)
{
    try {
        CompileExpression(parser, equation);
    } catch (const mu::ParserError& e) {
        // A faulty equation is reported to the user here and the exception goes no further, so
        // callers carry on as after a success.
        AfxMessageBox(ParserMessage(e), MB_OK);
    }
}

CSynapseParser::CSynapseParser(const QString& defaultEquation, std::initializer_list<Var> vars)
    : m_strDefault(defaultEquation)
{
    for (const Var& var : vars)
        if (m_nVars < m_vars.size())
            m_vars[m_nVars++] = var;
}

CSynapseParser::~CSynapseParser() = default;

void CSynapseParser::Build()
{
    auto parser = std::make_unique<mu::Parser>();
    VarBindings bindings;
    for (size_t i = 0; i < m_nVars; ++i)
        bindings.emplace_back(QString::fromLatin1(m_vars[i].first), m_vars[i].second);
    DefineExtraParserFunctions(*parser, bindings);
    // A default equation that does not compile is passed over without a message, and the parser is
    // kept with its variables and functions defined.
    try {
        CompileExpression(*parser, m_strDefault);
    } catch (const mu::ParserError&) {
    }
    m_parser = std::move(parser);
}

void CSynapseParser::Compile(const QString& equation)
{
    // Build compiles the default equation itself, so while no parser exists a request for that
    // same text needs no work.
    if (!m_parser && equation == m_strDefault)
        return;
    CompileSynapseEquation(Parser(), equation);
}

double Sigmoid(double v, double mid, double slope)
{
    // A zero slope would divide by zero, so the curve becomes a step at mid, with 0.5 exactly on
    // it. Otherwise v = -40, mid = -50 and slope = 5 give 1 / (1 + exp(-2)), about 0.88; a
    // negative slope makes the curve fall with v.
    if (slope == 0)
        return v > mid ? 1.0 : v < mid ? 0.0 : 0.5;
    return 1.0 / (1.0 + std::exp((mid - v) / slope));
}
