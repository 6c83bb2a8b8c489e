/*
 * Computes how one gate of a voltage-dependent channel behaves: its steady state and time constant
 * at a potential, and its value as time steps pass. Some kinetic forms give the rates alpha and
 * beta first, others the steady state and time constant directly. SetSteadyState starts a run,
 * making or borrowing a lookup table if tables are on, and AdvanceAnyForm then moves the value
 * step by step, from the table or by direct evaluation. Compiled equations and tables are shared
 * between gates with the same texts or numbers, so a gate takes a private equation set before
 * changing it. The rest compares gates, archives them and writes them as text.
 */
#include "membrane/ChanGate.h"

#include "controls/NotifyNoShowAgain.h"
#include "membrane/MembraneSupport.h"
#include "membrane/UserEquations.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/CFormat.h"
#include "platform/Ui.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <deque>
#include <map>

// One switch for the whole program, yet every gate's archive carries it and every gate read sets
// it, so the gate read last decides.
std::int32_t GateLookupTables = 0;

namespace {

// (A + B V) / (C + D exp((V + E) / F)); a zero divisor moves V by 0.001 mV, as the
// standard forms do at their singular potentials.
double GenericRate(const double p[6], double v)
{
    // With A to F = -4.5, -0.1, -1, 1, 45, -10 the divisor at -45 mV is -1 + 1 = 0. At -44.999 mV
    // both numerator and divisor are about -0.0001, and the rate comes out close to 1.
    double den = p[2] + p[3] * std::exp(ExpArgument(v + p[4], p[5]));
    if (den == 0) {
        v += 0.001;
        den = p[2] + p[3] * std::exp(ExpArgument(v + p[4], p[5]));
    }
    return (p[0] + p[1] * v) / den;
}

// The forms that compute alpha and beta first and derive the steady state and time constant from
// them. The sigmoid and user inf/tau forms work the other way round.
bool IsAlphaBetaForm(std::int32_t form)
{
    return form == CChanGate::kHHm || form == CChanGate::kHHh || form == CChanGate::kHHn ||
           form == CChanGate::kHHTypeAlphaBeta || form == CChanGate::kGenericAlphaBeta ||
           form == CChanGate::kUserAlphaBeta;
}

// No count is stored with the numbers, so n here must match the n of the WriteDoubles that wrote
// them. The same holds for ReadSpins and WriteSpins.
void ReadDoubles(CArchive& ar, double* values, int n)
{
    for (int i = 0; i < n; ++i)
        ar >> values[i];
}

// A gate's numbers as a file brings them: none may be infinite or not a number, which
// would spoil every step of the channel.
void CheckLoadedNumbers(const CChanGate& gate)
{
    const auto finite = [](const char* what, const double* values, int n) {
        for (int i = 0; i < n; ++i)
            if (!std::isfinite(values[i])) [[unlikely]]
                RefuseNotFinite(what, values[i]);
    };
    finite("mid-point potential of a gate", &gate.m_dVmid, 1);
    finite("slope of a gate", &gate.m_dSmid, 1);
    finite("maximum time constant of a gate", &gate.m_dTauMax, 1);
    finite("alpha constant of a gate", gate.m_dAlphaABC, 3);
    finite("beta constant of a gate", gate.m_dBetaABC, 3);
    finite("generic alpha constant of a gate", gate.m_dGenAlpha, 6);
    finite("generic beta constant of a gate", gate.m_dGenBeta, 6);
}

void WriteDoubles(CArchive& ar, const double* values, int n)
{
    for (int i = 0; i < n; ++i)
        ar << values[i];
}

template <class Props> void ReadSpins(CArchive& ar, Props* props, int n)
{
    for (int i = 0; i < n; ++i)
        props[i].Read(ar);
}

template <class Props> void WriteSpins(CArchive& ar, const Props* props, int n)
{
    for (int i = 0; i < n; ++i)
        props[i].Write(ar);
}

template <class Props> bool SpinsEqual(const Props* a, const Props* b, int n)
{
    for (int i = 0; i < n; ++i)
        if (!SpinPropsEqual(a[i], b[i]))
            return false;
    return true;
}

// Within the tolerance, for operator==. DoublesEqual below is the exact comparison that
// IsEquivalent uses.
bool DoublesNearlyEqual(const double* a, const double* b, int n)
{
    for (int i = 0; i < n; ++i)
        if (!IsNearlyEqual(a[i], b[i], kEqualityTolerance))
            return false;
    return true;
}

bool DoublesEqual(const double* a, const double* b, int n)
{
    return std::equal(a, a + n, b);
}

// The equation texts a set was compiled from, in slot order.
using EquationTexts = std::array<QString, 4>;

// Live sets by the texts they were compiled from. Only sets that compiled without a
// message are listed, and none that draws random numbers: compiling evaluates once, and
// every gate's compilation must draw as it always has.
std::map<EquationTexts, std::weak_ptr<ChanGateEquations>>& SharedEquations()
{
    // The weak pointers keep no set alive, so an entry found here may have expired: a caller has
    // to lock it and be ready for null.
    static std::map<EquationTexts, std::weak_ptr<ChanGateEquations>> sets;
    return sets;
}

// The sets listed last, kept alive when no gate holds them any more: a model's defaults
// and the file opened next use the same few sets, which then need not be compiled again.
// Bounded, the oldest going first, as a set holds four parsers.
void KeepRecentSet(std::shared_ptr<ChanGateEquations> set)
{
    // A gate that finds its set in the shared list does not renew the set's place here. The order
    // is that of compilation, and the 33rd newly compiled set pushes out the first.
    constexpr size_t kKeptSets = 32;
    static std::deque<std::shared_ptr<ChanGateEquations>> kept;
    if (kept.size() == kKeptSets)
        kept.pop_front();
    kept.push_back(std::move(set));
}

// A plain search for the letters, so any name that contains "rnd" counts as well. That errs on the
// harmless side: the set is merely compiled anew for each gate.
bool DrawsRandomNumbers(const EquationTexts& texts)
{
    return std::any_of(texts.begin(), texts.end(),
                       [](const QString& text) { return text.contains(QLatin1String("rnd")); });
}

// A form's kinetics: every number a table entry depends on, bit for bit.
using KineticsKey = std::array<std::uint64_t, 24>;

KineticsKey KeyOf(const ChanGateParams& p)
{
    // The 24 places are 6 single numbers, 2 × 3 HH-type constants and 2 × 6 generic ones. A
    // further parameter that affects a table entry must be added here and the array enlarged, or
    // gates with different kinetics would share one table. Comparing bits keeps the map's ordering
    // valid even for a NaN; 0.0 and -0.0 merely count as different.
    KineticsKey key{};
    size_t n = 0;
    const auto add = [&](double x) { key[n++] = std::bit_cast<std::uint64_t>(x); };
    add(p.m_nForm);
    add(p.m_dVmid);
    add(p.m_dSmid);
    add(p.m_dTauMax);
    add(p.m_nAlphaType);
    add(p.m_nBetaType);
    // for_each takes a copy of the lambda, but the lambda refers to key and n themselves, so the
    // count runs on from one group to the next.
    for (const double* values : {p.m_dAlphaABC, p.m_dBetaABC})
        std::for_each(values, values + 3, add);
    for (const double* values : {p.m_dGenAlpha, p.m_dGenBeta})
        std::for_each(values, values + 6, add);
    return key;
}

std::map<KineticsKey, std::weak_ptr<const ChanGateTable>>& SharedTables()
{
    static std::map<KineticsKey, std::weak_ptr<const ChanGateTable>> tables;
    return tables;
}

template <class Map, class Key, class Value> void Share(Map& map, const Key& key, const std::shared_ptr<Value>& value)
{
    // Expired entries are swept out whenever something is added, so the map does not grow with
    // every set or table that has gone out of use.
    std::erase_if(map, [](const auto& entry) { return entry.second.expired(); });
    map[key] = value;
}

std::string WithoutTrailingBlanks(std::string text)
{
    // muParser keeps a blank after the text it was given.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

// The four parsers of a gate with the variables they read. The parsers hold the addresses of v, ca
// and na, so a member-wise copy would go on reading the variables of its source; Copy therefore
// builds a new object and compiles again. Several gates may hold one set, each writing the
// variables before it evaluates, so evaluations of a shared set must follow one another and not
// overlap.
struct ChanGateEquations {
    ChanGateEquations()
    {
        // "c" and "Ca" are two names for the same variable.
        const VarBindings bindings = {{QStringLiteral("v"), &v},
                                      {QStringLiteral("c"), &ca},
                                      {QStringLiteral("Ca"), &ca},
                                      {QStringLiteral("Na"), &na}};
        for (mu::Parser& parser : parsers)
            DefineExtraParserFunctions(parser, bindings);
    }
    ChanGateEquations(const ChanGateEquations&) = delete;
    ChanGateEquations& operator=(const ChanGateEquations&) = delete;

    // A private copy: the same expressions, compiled again.
    std::shared_ptr<ChanGateEquations> Copy() const
    {
        auto copy = std::make_shared<ChanGateEquations>();
        for (int i = 0; i < 4; ++i) {
            const std::string text = WithoutTrailingBlanks(parsers[i].GetExpr());
            // An expression that cannot be evaluated is passed over without a message. An empty
            // one is not tried, as muParser throws for it.
            try {
                copy->parsers[i].SetExpr(text);
                if (!text.empty())
                    copy->parsers[i].Eval();
            } catch (const mu::ParserError&) {
            }
        }
        // The expressions are the same, so the flags still hold. The copy's own shared flag stays
        // false, which is what lets its gate change it.
        std::copy_n(usesIons, 4, copy->usesIons);
        return copy;
    }

    // Has to run after every change to a parser. UsesIonConcentrations relies on these flags, and
    // a stale false would let a table that knows only the potential stand in for an equation that
    // also follows Ca or Na.
    void NoteIonUse()
    {
        for (int i = 0; i < 4; ++i)
            usesIons[i] = ExpressionUses(parsers[i], {"c", "Ca", "Na"});
    }

    double Eval(CChanGate::EquationSlot slot, double vm, double caIn, double naIn)
    {
        // The parsers read these by address, so they must be set before Eval. A mu::ParserError
        // goes on to the caller.
        v = vm;
        ca = caIn;
        na = naIn;
        return parsers[slot].Eval();
    }

    mu::Parser parsers[4];
    // The variables the parsers read.
    double v = 0.0;
    // Together with v = 0, these are the values an equation sees when compiling evaluates it for
    // the first time.
    double ca = 1.0;
    double na = 1.0;
    // Whether each equation reads c, Ca or Na.
    bool usesIons[4] = {};
    // Listed for sharing: never changed again.
    bool shared = false;
};

// Steady state and time constant over the potential: entry i belongs to kTableStart + i *
// kTableStep. Once shared, a table is held as const, since other gates may be reading it.
struct ChanGateTable {
    struct Entry {
        double inf;
        double tau;
    };
    // An entry holds both values, read together.
    Entry entries[CChanGate::kTableSize];
    // What the build left behind, for a gate that takes the table over.
    CChanGate::RangeIssues issues;
    // The rates at the last potential of the table, where the build ends.
    double alpha = 0.0;
    double beta = 0.0;
};

// A new gate is a standard Na activation gate. Reading an older archive counts on this: fields
// that the archive lacks keep these values.
CChanGate::CChanGate()
{
    SetStandardHHm();
}

// The parsers are not copied but found or compiled from the stored texts. For texts that are
// already listed this costs only a lookup.
CChanGate::CChanGate(const CChanGate& other) : ChanGateParams(other)
{
    CompileEquations();
}

CChanGate::~CChanGate() = default;

// Gives the gate a set it may change: a new one if it has none, a private copy if its set is
// shared, otherwise the one it holds. Changing a shared set directly would alter the kinetics of
// every gate that holds it.
ChanGateEquations& CChanGate::OwnEquations()
{
    if (!m_equations)
        m_equations = std::make_shared<ChanGateEquations>();
    else if (m_equations->shared)
        m_equations = m_equations->Copy();
    return *m_equations;
}

// The caller receives a parser it can change, so the gate leaves any shared set first, even if the
// caller only reads.
mu::Parser& CChanGate::EquationParser(EquationSlot slot)
{
    return OwnEquations().parsers[slot];
}

// ---- Standard settings and equations ----

void CChanGate::SetStandard(std::int32_t form, const double* numbers, const char* alphaEqn, const char* betaEqn,
                            std::int32_t exponent, const char* description)
{
    // numbers: alpha type, A, B, C; beta type, A, B, C; generic alpha A-F; generic beta A-F.
    m_nForm = form;
    // The numbers describe the same kinetics twice, in HH-type and in generic terms, and the
    // equation texts do so a third time. A gate switched from a standard form to one of those
    // forms thus begins with practically the same rates.
    m_nAlphaType = std::int32_t(numbers[0]);
    std::copy_n(numbers + 1, 3, m_dAlphaABC);
    m_nBetaType = std::int32_t(numbers[4]);
    std::copy_n(numbers + 5, 3, m_dBetaABC);
    std::copy_n(numbers + 8, 6, m_dGenAlpha);
    std::copy_n(numbers + 14, 6, m_dGenBeta);
    m_strAlphaEqn = QString::fromLatin1(alphaEqn);
    m_strBetaEqn = QString::fromLatin1(betaEqn);
    // The inf/tau equations get only a constant that compiles, not an equivalent of the standard
    // kinetics; the flags below are 0 for both inf/tau forms.
    m_strInfEqn = QStringLiteral("1");
    m_strTauEqn = QStringLiteral("1");
    m_nExponent = exponent;
    m_nOK[kOkHHAlphaBeta] = 1;
    m_nOK[kOkGenericAlphaBeta] = 1;
    m_nOK[kOkUserAlphaBeta] = 1;
    m_nOK[kOkPredefInfTau] = 0;
    m_nOK[kOkUserInfTau] = 0;
    CompileEquations();
    m_strDescription = QString::fromLatin1(description);
}

void CChanGate::SetStandardHHm()
{
    // The generic A is the HH-type A times B: -0.1 × 45 = -4.5. The generic beta has its
    // exponential in the divisor, so its slope is 18 where the HH-type one is -18. The equation
    // text has 45.001 because a text has no zero check like HHTypeRate's: its 0/0 point then lies
    // at -45.001 mV and not at the round -45.
    static const double numbers[] = {3, -0.1, 45, -10, 2, 4, 70, -18, -4.5, -0.1, -1, 1, 45, -10, 4, 0, 0, 1, 70, 18};
    SetStandard(kHHm, numbers, "-0.1*(v+45.001)/(exp((v+45.001)/-10)-1)", "4*exp((v + 70) / -18)", 3,
                "Na: m (activation)");
}

void CChanGate::SetStandardHHh()
{
    // At -70 mV these give alpha = 0.07 and beta = 1 / (1 + exp(3)) = 0.0474, so a steady state of
    // 0.07 / 0.1174 = 0.596 and a time constant of 8.5 ms.
    static const double numbers[] = {2, 0.07, 70, -20, 1, 1, 40, -10, 0.07, 0, 0, 1, 70, 20, 1, 0, 1, 1, 40, -10};
    SetStandard(kHHh, numbers, "0.07*exp((v+70)/-20)", "1/(1+exp((v+40)/-10))", 1, "Na: h (inactivation)");
}

void CChanGate::SetStandardHHn()
{
    // At -70 mV alpha is 0.1 / (e - 1) = 0.0582 and beta 0.125, so the steady state is 0.318 and
    // the time constant 5.46 ms.
    static const double numbers[] = {3,  -0.01, 60, -10, 2,     0.125, 70, -80, -0.6, -0.01,
                                     -1, 1,     60, -10, 0.125, 0,     0,  1,   70,   80};
    SetStandard(kHHn, numbers, "-0.01 * (v + 60.001)/(exp((v + 60.001)/-10) - 1)", "0.125 * exp((v + 70)/-80)", 4,
                "K: n (activation)");
}

void CChanGate::CompileEquation(mu::Parser& parser, QString& text, bool replaceInvalid, bool& failed)
{
    // Forms that do not use an equation often leave it empty: that is reported only if
    // the gate is evaluated with it.
    if (text.trimmed().isEmpty()) {
        // Clears what the parser held before, so that an emptied equation does not go on giving
        // its old values.
        parser.SetExpr(std::string());
        return;
    }
    try {
        CompileExpression(parser, text);
    } catch (const mu::ParserError& e) {
        // Stays set even when "0" takes the equation's place, so that CompileAllEquations keeps
        // the set out of the shared list.
        failed = true;
        // For an equation that does not come from a file the text is left as it was entered, so
        // that it can be corrected.
        if (!replaceInvalid) {
            AfxMessageBox(ParserMessage(e), MB_OK);
            return;
        }
        // An equation read from a file: say so and put a harmless one in its place.
        AfxMessageBox(
            QStringLiteral("The equation \"%1\" of gate '%2' cannot be used: %3\nIt has been replaced by \"0\".")
                .arg(text, m_strDescription, ParserMessage(e)),
            MB_OK | MB_ICONEXCLAMATION);
        text = QStringLiteral("0");
        CompileExpression(parser, text);
    }
}

void CChanGate::CompileAllEquations(bool replaceInvalid)
{
    // Copied before compiling, which may replace a text by "0".
    const EquationTexts texts = {m_strAlphaEqn, m_strBetaEqn, m_strInfEqn, m_strTauEqn};
    auto& sets = SharedEquations();
    // A hit ends the work here. Only sets that compiled without a message are listed, so nothing
    // needs to be reported.
    if (const auto found = sets.find(texts); found != sets.end()) {
        if (auto set = found->second.lock()) {
            m_equations = std::move(set);
            return;
        }
    }
    // All four are compiled again: a set shared with other gates is left to them, not copied.
    if (!m_equations || m_equations->shared)
        m_equations = std::make_shared<ChanGateEquations>();
    ChanGateEquations& equations = *m_equations;
    bool failed = false;
    QString* strings[] = {&m_strAlphaEqn, &m_strBetaEqn, &m_strInfEqn, &m_strTauEqn};
    for (int i = 0; i < 4; ++i)
        CompileEquation(equations.parsers[i], *strings[i], replaceInvalid, failed);
    equations.NoteIonUse();
    // If a set that failed were listed, the next gate with the same faulty text would take it over
    // without its user being told.
    if (!failed && !DrawsRandomNumbers(texts)) {
        equations.shared = true;
        Share(sets, texts, m_equations);
        KeepRecentSet(m_equations);
    }
}

void CChanGate::CompileEquations()
{
    CompileAllEquations(false);
}

void CChanGate::SetUserEquation(EquationSlot slot, const QString& text)
{
    // An unchanged equation keeps its table and its shared set. The parser's text is trimmed but
    // the new one is not, so a text with blanks at either end is always compiled again.
    if (m_equations && FromParserText(m_equations->parsers[slot].GetExpr()).trimmed() == text)
        return;
    // The old table belongs to the old equation; the next SetSteadyState makes another. The gate's
    // stored equation string is not touched here, and copies and archives go by that string.
    m_bTablesBuilt = 0;
    ChanGateEquations& equations = OwnEquations();
    try {
        CompileExpression(equations.parsers[slot], text);
    } catch (const mu::ParserError& e) {
        AfxMessageBox(ParserMessage(e), MB_OK);
    }
    equations.NoteIonUse();
}

void CChanGate::SetUserEquation3(QString text)
{
    SetUserEquation(kInfEqn, text);
}

void CChanGate::SetUserEquation4(QString text)
{
    SetUserEquation(kTauEqn, text);
}

// Only the two equations of the current form count: a gate of the user alpha/beta form may have Ca
// in its tau equation and still use a table. The built-in forms depend on the potential alone.
bool CChanGate::UsesIonConcentrations() const
{
    const bool* uses = m_equations ? m_equations->usesIons : nullptr;
    switch (m_nForm) {
    case kUserInfTau:
        return uses && (uses[kInfEqn] || uses[kTauEqn]);
    case kUserAlphaBeta:
        return uses && (uses[kAlphaEqn] || uses[kBetaEqn]);
    default:
        return false;
    }
}

// ---- Evaluation ----

double CChanGate::HHTypeRate(int type, double v, double a, double b, double c)
{
    // Type 1 is a sigmoid, type 2 an exponential and any other number the linear-over-exponential
    // form, the only one that has a 0/0 point.
    switch (type) {
    case 1:
        return a / (std::exp(ExpArgument(v + b, c)) + 1);
    case 2:
        return a * std::exp(ExpArgument(v + b, c));
    default:
        // With A, B, C = -0.1, 45, -10 the rate at -45 mV would be 0/0. At -44.999 mV it is
        // -0.0001 / (exp(-0.0001) - 1), about 1, which is the limit A × C.
        if (v == -b)
            v += 0.001;
        const double x = v + b;
        return a * x / (std::exp(x / c) - 1);
    }
}

// Sets alpha and beta only; the callers derive the rest from them. For the inf/tau forms it does
// nothing. The user form may throw mu::ParserError, which callers have to catch.
void CChanGate::EvaluateRates(double v, double ca, double na)
{
    switch (m_nForm) {
    case kHHm:
    case kHHh:
    case kHHn:
        StandardRates(v);
        break;
    case kHHTypeAlphaBeta:
        m_dAlpha = HHTypeRate(m_nAlphaType, v, m_dAlphaABC[0], m_dAlphaABC[1], m_dAlphaABC[2]);
        m_dBeta = HHTypeRate(m_nBetaType, v, m_dBetaABC[0], m_dBetaABC[1], m_dBetaABC[2]);
        break;
    case kGenericAlphaBeta:
        m_dAlpha = GenericRate(m_dGenAlpha, v);
        m_dBeta = GenericRate(m_dGenBeta, v);
        break;
    case kUserAlphaBeta:
        m_dAlpha = m_equations->Eval(kAlphaEqn, v, ca, na);
        m_dBeta = m_equations->Eval(kBetaEqn, v, ca, na);
        break;
    default:
        break;
    }
}

void CChanGate::EvaluateInfTau(double v, double ca, double na)
{
    if (m_nForm == kSigmoidInfTau) {
        // With Vmid = -40, slope 5 and a maximum of 10 ms, -35 mV gives x = -1, a steady state of
        // 1 / (1 + exp(-1)) = 0.731 and a time constant of 10 / cosh(0.5) = 8.87 ms. At Vmid
        // itself they are 0.5 and the full 10 ms.
        const double x = ExpArgument(m_dVmid - v, m_dSmid);
        m_dInf = 1 / (1 + std::exp(x));
        // A maximum of 0 makes the gate instantaneous: RelaxTowardsSteadyState then sets it to the
        // steady state at once. Alpha and beta keep their earlier values, as a zero time constant
        // has no finite rates.
        if (m_dTauMax == 0) {
            m_dTau = 0;
            return;
        }
        // 2 taumax inf sqrt(e), written so that it stays finite far from Vmid.
        m_dTau = m_dTauMax / std::cosh(x / 2);
    } else {
        m_dInf = m_equations->Eval(kInfEqn, v, ca, na);
        m_dTau = m_equations->Eval(kTauEqn, v, ca, na);
    }
    // The rates that belong to this steady state and time constant: 0.75 and 2 ms give alpha =
    // 0.375 and beta = (1 - 0.75) / 2 = 0.125.
    if (m_dTau > 0) {
        m_dAlpha = m_dInf / m_dTau;
        m_dBeta = (1 - m_dAlpha * m_dTau) / m_dTau;
    }
}

void CChanGate::EvaluateSteadyState(double v, double ca, double na, RangeIssues& issues)
{
    // The one evaluation behind tables, curves and the start of a run. It leaves m_dValue alone
    // and only ever sets flags in issues, so one RangeIssues can collect over many potentials.
    // Example: alpha 0.3 and beta 0.1 give a steady state of 0.75 and a time constant of 2.5 ms.
    if (IsAlphaBetaForm(m_nForm)) {
        EvaluateRates(v, ca, na);
        const double sum = m_dAlpha + m_dBeta;
        m_dInf = m_dAlpha / sum;
        m_dTau = 1 / sum;
    } else if (m_nForm == kSigmoidInfTau || m_nForm == kUserInfTau) {
        EvaluateInfTau(v, ca, na);
    }
    // The three standard forms need no range check, as their numbers are fixed; the others depend
    // on what the user enters.
    if (m_nForm < kSigmoidInfTau || m_nForm > kUserAlphaBeta)
        return;
    // A NaN fails both comparisons and passes on unchanged, for the callers to test.
    if (m_dInf < 0 || m_dInf > 1) {
        issues.infOutOfRange = true;
        m_dInf = std::clamp(m_dInf, 0.0, 1.0);
    }
    if (m_dTau < 0) {
        issues.tauNegative = true;
        // From here on a time constant of 0 means that the gate follows its steady state at once.
        m_dTau = 0;
    }
}

void CChanGate::ShowRangeNotices(const RangeIssues& issues) const
{
    // Called once after a whole table or curve, not for each potential, which could otherwise
    // bring up the same notice many times over.
    const QString caption = QStringLiteral("Information");
    if (issues.infOutOfRange) {
        CNotifyNoShowAgain notice(
            QStringLiteral("WARNING: The settings for gate '%1' give a variable outside the allowed 0 - 1 range.")
                .arg(m_strDescription),
            1, caption, 0);
        notice.ShowUnlessSuppressed(QStringLiteral("GateInfVarOOR"));
    }
    if (issues.tauNegative) {
        CNotifyNoShowAgain notice(
            QStringLiteral("WARNING: The settings for gate '%1' give a time constant < 0.").arg(m_strDescription), 1,
            caption, 0);
        notice.ShowUnlessSuppressed(QStringLiteral("GateTauOOR"));
    }
}

void CChanGate::ReportNotANumber()
{
    AfxMessageBox(QStringLiteral("A channel gate variable has generated an impossible value (not-a-number).\nMaybe try "
                                 "reducing the integration step size (or make model more realistic)."),
                  MB_OK | MB_ICONERROR);
}

void CChanGate::ReportSteadyStateNaN(double v) const
{
    AfxMessageBox(QStringLiteral("The settings for gate '%1' give an impossible steady state (not-a-number) at %2 mV.")
                      .arg(m_strDescription, FormatC("%lf", v)),
                  MB_OK | MB_ICONERROR);
}

int CChanGate::SetSteadyState(double v, double ca, double na)
{
    // Allows ReportParserError one message again, so each start of a run can report its first
    // failing step.
    m_bReportParserErrors = 1;
    // One notice for the table build and this evaluation together.
    RangeIssues issues;
    // An equation that reads Ca or Na gets no table, because a table has the potential as its only
    // index.
    if (GateLookupTables && !m_bTablesBuilt && !UsesIonConcentrations()) {
        // Set before the attempt; BuildTables takes it back when it fails, so that the next start
        // tries again.
        m_bTablesBuilt = 1;
        if (!TakeSharedTables(issues) && !BuildTables(issues)) {
            ShowRangeNotices(issues);
            return 0;
        }
    }
    try {
        // The starting state is evaluated at exactly v even when a table exists, not taken from
        // the nearest entry below.
        EvaluateSteadyState(v, ca, na, issues);
    } catch (const mu::ParserError& e) {
        ShowRangeNotices(issues);
        AfxMessageBox(ParserMessage(e), MB_OK);
        return 0;
    }
    ShowRangeNotices(issues);
    if (IsNaN(m_dInf) || IsNaN(m_dTau)) {
        ReportSteadyStateNaN(v);
        return 0;
    }
    m_dValue = m_dInf;
    return 1;
}

int CChanGate::EvaluateCurve(const double* v, int count, double ca, double na, CurveQuantity what, double* out) const
{
    // After a parser error the points not reached stay 0.
    std::fill(out, out + count, 0.0);
    // The evaluation overwrites rates, steady state and time constant, so it works on a copy, and
    // drawing a curve does not disturb a gate in use.
    CChanGate work(*this);
    RangeIssues issues;
    int result = 1;
    for (int i = 0; i < count; ++i) {
        try {
            work.EvaluateSteadyState(v[i], ca, na, issues);
        } catch (const mu::ParserError& e) {
            AfxMessageBox(ParserMessage(e), MB_OK);
            result = 0;
            break;
        }
        // Indexed by CurveQuantity, so this order must match that of the enum.
        const double values[] = {work.m_dInf, work.m_dTau, work.m_dAlpha, work.m_dBeta};
        out[i] = values[what];
    }
    ShowRangeNotices(issues);
    return result;
}

int CChanGate::BuildLookupTables()
{
    RangeIssues issues;
    // Always computes the table, while SetSteadyState first looks for a shared one.
    const int built = BuildTables(issues);
    ShowRangeNotices(issues);
    return built;
}

// Tables of the user forms stay the gate's own: their equations may draw random numbers.
int CChanGate::TakeSharedTables(RangeIssues& issues)
{
    if (HasUserForm())
        return 0;
    auto& tables = SharedTables();
    const auto found = tables.find(KeyOf(*this));
    if (found == tables.end())
        return 0;
    // The last gate using the table may have gone since it was listed; null then sends the caller
    // to BuildTables.
    m_table = found->second.lock();
    if (!m_table)
        return 0;
    // The gate as its own build would have left it.
    issues = m_table->issues;
    m_dAlpha = m_table->alpha;
    m_dBeta = m_table->beta;
    // A build ends at the highest potential, so the last entry holds what it would have left in
    // the gate.
    m_dInf = m_dValue = m_table->entries[kTableSize - 1].inf;
    m_dTau = m_table->entries[kTableSize - 1].tau;
    return 1;
}

int CChanGate::BuildTables(RangeIssues& issues)
{
    m_table.reset();
    auto table = std::make_shared<ChanGateTable>();
    RangeIssues found;
    double v = kTableStart;
    for (int i = 0; i < kTableSize; ++i) {
        try {
            // The 1.0 for Ca and Na has no bearing on a table in use: UseTables turns down any
            // gate whose current equations read them.
            EvaluateSteadyState(v, 1.0, 1.0, found);
        } catch (const mu::ParserError& e) {
            AfxMessageBox(ParserMessage(e), MB_OK);
            // Lets the next SetSteadyState try again. The old table is gone and the unfinished one
            // is not kept, so the gate has none until then.
            m_bTablesBuilt = 0;
            issues = found;
            return 0;
        }
        table->entries[i] = {m_dInf, m_dTau};
        m_dValue = m_dInf;
        if (IsNaN(m_dInf) || IsNaN(m_dTau)) {
            ReportSteadyStateNaN(v);
            m_bTablesBuilt = 0;
            issues = found;
            return 0;
        }
        v += kTableStep;
    }
    issues.infOutOfRange |= found.infOutOfRange;
    issues.tauNegative |= found.tauNegative;
    table->issues = found;
    table->alpha = m_dAlpha;
    table->beta = m_dBeta;
    // Only a complete table, free of NaN, reaches the gate and the shared list.
    m_table = table;
    // KeyOf holds no equation texts, so two user-form gates with different equations could have
    // the same key.
    if (!HasUserForm())
        Share(SharedTables(), KeyOf(*this), m_table);
    return 1;
}

bool CChanGate::UseTables() const
{
    // Asked again at each step, since the program-wide switch or an equation may have changed
    // since the table was built.
    return GateLookupTables && m_bTablesBuilt && m_table && !UsesIonConcentrations();
}

void CChanGate::RelaxTowardsSteadyState(double dt)
{
    // The exact solution over dt for a fixed steady state and time constant. From 0.2 towards 0.8
    // with a time constant of 2 ms, a step of 0.1 ms covers 1 - exp(-0.05) = 4.9 % of the way, to
    // 0.229. With a positive time constant even a long step cannot overshoot; 0 would divide by
    // zero and so has its own branch.
    if (m_dTau != 0)
        m_dValue = m_dValue + (1 - std::exp(-dt / m_dTau)) * (m_dInf - m_dValue);
    else
        m_dValue = m_dInf;
}

int CChanGate::AdvanceFromTables(double dt, double v)
{
    // Has to come first: a NaN fails both comparisons below and would reach the conversion to int,
    // which is undefined for it.
    if (IsNaN(v)) {
        ReportNotANumber();
        return 0;
    }
    // (v + 130) * 10 truncated towards zero, then clamped, without converting a value
    // outside the int range.
    const double x = (v - kTableStart) * 10;
    // At -64.97 mV x is 650.3, so entry 650, that of -65.0 mV, is used without interpolation.
    // Potentials beyond either end take the first or last entry.
    const int i = x <= 0 ? 0 : x >= kTableSize - 1 ? kTableSize - 1 : int(x);
    const ChanGateTable::Entry& entry = m_table->entries[i];
    m_dInf = entry.inf;
    m_dTau = entry.tau;
    RelaxTowardsSteadyState(dt);
    if (IsNaN(m_dValue)) {
        ReportNotANumber();
        return 0;
    }
    return 1;
}

int CChanGate::AdvanceAnyForm(double dt, double v, double ca, double na)
{
    if (UseTables())
        return AdvanceFromTables(dt, v);
    // An unknown form leaves the value as it is and counts as a success.
    if (m_nForm < kHHm || m_nForm > kUserAlphaBeta)
        return 1;
    try {
        if (IsAlphaBetaForm(m_nForm)) {
            EvaluateRates(v, ca, na);
            SetDecay(dt);
            MoveByDecay();
        } else {
            EvaluateInfTau(v, ca, na);
            RelaxTowardsSteadyState(dt);
        }
    } catch (const mu::ParserError& e) {
        // The 0 tells the caller that the gate has failed; the value keeps its last state.
        ReportParserError(e, v);
        return 0;
    }
    if (IsNaN(m_dValue)) {
        ReportNotANumber();
        return 0;
    }
    // Covers the forms with settings of the user's own, whose steady state may lie outside 0 to 1.
    // There is no notice here, as SetSteadyState gives it at the start of a run.
    if (m_nForm >= kSigmoidInfTau)
        m_dValue = std::clamp(m_dValue, 0.0, 1.0);
    return 1;
}

void CChanGate::ReportParserError(const mu::ParserError& error, double v)
{
    // An equation that fails in one step tends to fail in the next ones too, so only the first
    // error after a SetSteadyState brings up a message.
    if (m_bReportParserErrors != 1)
        return;
    AfxMessageBox(QStringLiteral("An error '%1' has occurred.\nFormula: %2.\nGate: %3.\nVoltage = %4.\nResults in this "
                                 "simulation run will be innaccurate.")
                      .arg(ParserMessage(error), ParserFormula(error), m_strDescription, FormatC("%lf", v)),
                  MB_OK);
    m_bReportParserErrors = 0;
}

// ---- Comparison ----

bool CChanGate::operator==(const CChanGate& o) const
{
    // Compares everything that is archived except the program-wide table switch, including
    // settings of forms not in use and the spin records, with numbers equal within a tolerance.
    // IsEquivalent asks less: only what the current form computes with, but exactly.
    const auto near = [](double a, double b) { return IsNearlyEqual(a, b, kEqualityTolerance); };
    return m_nForm == o.m_nForm && near(m_dVmid, o.m_dVmid) && near(m_dSmid, o.m_dSmid) &&
           near(m_dTauMax, o.m_dTauMax) && m_nAlphaType == o.m_nAlphaType &&
           DoublesNearlyEqual(m_dAlphaABC, o.m_dAlphaABC, 3) && m_nBetaType == o.m_nBetaType &&
           DoublesNearlyEqual(m_dBetaABC, o.m_dBetaABC, 3) && DoublesNearlyEqual(m_dGenAlpha, o.m_dGenAlpha, 6) &&
           DoublesNearlyEqual(m_dGenBeta, o.m_dGenBeta, 6) && std::equal(m_nOK, m_nOK + kOkCount, o.m_nOK) &&
           m_strAlphaEqn == o.m_strAlphaEqn && m_strBetaEqn == o.m_strBetaEqn && m_strInfEqn == o.m_strInfEqn &&
           m_strTauEqn == o.m_strTauEqn && m_nExponent == o.m_nExponent && m_strDescription == o.m_strDescription &&
           SpinPropsEqual(m_spinVmid, o.m_spinVmid) && SpinPropsEqual(m_spinSmid, o.m_spinSmid) &&
           SpinPropsEqual(m_spinTauMax, o.m_spinTauMax) && SpinPropsEqual(m_spinAlphaType, o.m_spinAlphaType) &&
           SpinsEqual(m_spinAlphaABC, o.m_spinAlphaABC, 3) && SpinPropsEqual(m_spinBetaType, o.m_spinBetaType) &&
           SpinsEqual(m_spinBetaABC, o.m_spinBetaABC, 3) && SpinsEqual(m_spinGenAlpha, o.m_spinGenAlpha, 6) &&
           SpinsEqual(m_spinGenBeta, o.m_spinGenBeta, 6) && SpinPropsEqual(m_spinExponent, o.m_spinExponent);
}

bool CChanGate::IsEquivalent(const CChanGate& o) const
{
    if (m_strDescription != o.m_strDescription || m_nExponent != o.m_nExponent || m_nForm != o.m_nForm)
        return false;
    switch (m_nForm) {
    case kSigmoidInfTau:
        return m_dVmid == o.m_dVmid && m_dSmid == o.m_dSmid && m_dTauMax == o.m_dTauMax;
    case kHHTypeAlphaBeta:
        return DoublesEqual(m_dAlphaABC, o.m_dAlphaABC, 3) && DoublesEqual(m_dBetaABC, o.m_dBetaABC, 3) &&
               m_nAlphaType == o.m_nAlphaType && m_nBetaType == o.m_nBetaType;
    case kGenericAlphaBeta:
        return DoublesEqual(m_dGenAlpha, o.m_dGenAlpha, 6) && DoublesEqual(m_dGenBeta, o.m_dGenBeta, 6);
    case kUserInfTau:
        return m_strInfEqn == o.m_strInfEqn && m_strTauEqn == o.m_strTauEqn;
    case kUserAlphaBeta:
        return m_strAlphaEqn == o.m_strAlphaEqn && m_strBetaEqn == o.m_strBetaEqn;
    default:
        // The kinetics of the standard forms are fixed, so form, exponent and description have
        // already decided.
        return true;
    }
}

// ---- Archive ----

void CChanGate::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The order of the writes is the file format, and the reading half below must follow it
        // step by step. A new field needs a higher kVersion and a version test where it is read.
        ar << QStringLiteral("start CChanGate") << kVersion << m_nForm << m_dVmid << m_dSmid << m_dTauMax;
        ar << m_nAlphaType;
        WriteDoubles(ar, m_dAlphaABC, 3);
        ar << m_nBetaType;
        WriteDoubles(ar, m_dBetaABC, 3);
        WriteDoubles(ar, m_dGenAlpha, 6);
        WriteDoubles(ar, m_dGenBeta, 6);
        // Written in array order but read back by name below, so the enum has to keep the order
        // inf/tau, user inf/tau, HH-type, generic, user alpha/beta.
        for (std::int32_t ok : m_nOK)
            ar << ok;
        ar << m_strAlphaEqn << m_strBetaEqn << m_strInfEqn << m_strTauEqn << m_nExponent << m_strDescription;
        ar << GateLookupTables;
        m_spinVmid.Write(ar);
        m_spinSmid.Write(ar);
        m_spinTauMax.Write(ar);
        m_spinAlphaType.Write(ar);
        WriteSpins(ar, m_spinAlphaABC, 3);
        m_spinBetaType.Write(ar);
        WriteSpins(ar, m_spinBetaABC, 3);
        WriteSpins(ar, m_spinGenAlpha, 6);
        WriteSpins(ar, m_spinGenBeta, 6);
        m_spinExponent.Write(ar);
        ar << QStringLiteral("end CChanGate");
        return;
    }

    QString marker;
    ar >> marker;
    const std::int32_t version = ar.ReadInt();
    CArchive::CheckVersion(version, kVersion, "CChanGate::Serialize");
    std::int32_t form = ar.ReadInt();
    // The generic alpha/beta form came in as form 5 and moved the user forms up by one.
    if (version <= 2 && form > kHHTypeAlphaBeta)
        form += 1;
    // Tests the number after the shift for old versions, and before the gate takes it over.
    if (form < kHHm || form > kUserAlphaBeta)
        throw CArchiveException::OutOfRange("kinetic form of a gate", form, kHHm, kUserAlphaBeta);
    m_nForm = form;
    ar >> m_dVmid >> m_dSmid >> m_dTauMax;
    m_nAlphaType = ar.ReadInt();
    ReadDoubles(ar, m_dAlphaABC, 3);
    m_nBetaType = ar.ReadInt();
    ReadDoubles(ar, m_dBetaABC, 3);
    // Version 3 had no fourth constant, D. It then keeps the gate's own value, which is 1 for both
    // rates in a newly made gate.
    if (version >= 3) {
        ReadDoubles(ar, m_dGenAlpha, 3);
        if (version >= 4)
            ar >> m_dGenAlpha[3];
        ReadDoubles(ar, m_dGenAlpha + 4, 2);
        ReadDoubles(ar, m_dGenBeta, 3);
        if (version >= 4)
            ar >> m_dGenBeta[3];
        ReadDoubles(ar, m_dGenBeta + 4, 2);
    }
    // Follows the last of the kinetic numbers, so that none can reach an evaluation unchecked.
    CheckLoadedNumbers(*this);
    for (int flag : {kOkPredefInfTau, kOkUserInfTau, kOkHHAlphaBeta})
        m_nOK[flag] = ar.ReadInt();
    if (version >= 3)
        m_nOK[kOkGenericAlphaBeta] = ar.ReadInt();
    m_nOK[kOkUserAlphaBeta] = ar.ReadInt();
    ar >> m_strAlphaEqn >> m_strBetaEqn >> m_strInfEqn >> m_strTauEqn;
    m_nExponent = ar.ReadInt();
    ar >> m_strDescription;
    GateLookupTables = ar.ReadInt();
    // Must come after the description is read, as the message about an unusable equation names the
    // gate by it.
    CompileAllEquations(true);
    // Version 1 stored no spin records, so the gate keeps those it has.
    if (version >= 2) {
        m_spinVmid.Read(ar);
        m_spinSmid.Read(ar);
        m_spinTauMax.Read(ar);
        m_spinAlphaType.Read(ar);
        ReadSpins(ar, m_spinAlphaABC, 3);
        m_spinBetaType.Read(ar);
        ReadSpins(ar, m_spinBetaABC, 3);
    }
    if (version >= 3) {
        ReadSpins(ar, m_spinGenAlpha, 3);
        if (version >= 4)
            m_spinGenAlpha[3].Read(ar);
        ReadSpins(ar, m_spinGenAlpha + 4, 2);
        ReadSpins(ar, m_spinGenBeta, 3);
        if (version >= 4)
            m_spinGenBeta[3].Read(ar);
        ReadSpins(ar, m_spinGenBeta + 4, 2);
    }
    // The exponent's record came with version 2 but stands after the generic ones of version 3,
    // hence a test of its own.
    if (version >= 2)
        m_spinExponent.Read(ar);
    ar >> marker;
}

// ---- Text ----

void CChanGate::ToText(int index, QString& text) const
{
    // Gates are counted from 0 in the program and from 1 in the report. The text is appended to
    // what the caller already has, with a tab between label and value.
    text += FormatC("VDC Gate: ID\t%d\n", index + 1);
    text += QStringLiteral("VDC Gate: Description\t") + m_strDescription + QLatin1Char('\n');
    text += FormatC("VDC Gate: Exponent\t%d\n", m_nExponent);
    // Only the settings of the current form are listed; those the gate keeps for other forms have
    // no effect on it.
    switch (m_nForm) {
    case kHHm:
        text += QStringLiteral("VDC Gate: Kinetics\tAxonetta standard HH m\n");
        break;
    case kHHh:
        text += QStringLiteral("VDC Gate: Kinetics\tAxonetta standard HH h\n");
        break;
    case kHHn:
        text += QStringLiteral("VDC Gate: Kinetics\tAxonetta standard HH n\n");
        break;
    case kSigmoidInfTau:
        text += QStringLiteral("VDC Gate: Kinetics\tPre-defined infinity tau\n");
        text += FormatC("VDC Gate: Mid\t%lf\n", m_dVmid);
        text += FormatC("VDC Gate: Slope\t%lf\n", m_dSmid);
        text += FormatC("VDC Gate: Maximum \xcf\x84\t%lf\n", m_dTauMax);
        break;
    case kHHTypeAlphaBeta:
        text += QStringLiteral("VDC Gate: Kinetics\tHH-type alpha beta\n");
        text += QStringLiteral("\tA\tB\tC\tequation type\n");
        text += FormatC("alpha\t%lf\t%lf\t%lf\t%d\n", m_dAlphaABC[0], m_dAlphaABC[1], m_dAlphaABC[2], m_nAlphaType);
        text += FormatC("beta\t%lf\t%lf\t%lf\t%d\n", m_dBetaABC[0], m_dBetaABC[1], m_dBetaABC[2], m_nBetaType);
        break;
    case kGenericAlphaBeta:
        text += QStringLiteral("VDC Gate: Kinetics\tGeneral alpha beta\n");
        text += QStringLiteral("\tA\tB\tC\tD\tE\tF\n");
        text += FormatC("alpha\t%lf\t%lf\t%lf\t%lf\t%lf\t%lf\n", m_dGenAlpha[0], m_dGenAlpha[1], m_dGenAlpha[2],
                        m_dGenAlpha[3], m_dGenAlpha[4], m_dGenAlpha[5]);
        text += FormatC("beta\t%lf\t%lf\t%lf\t%lf\t%lf\t%lf\n", m_dGenBeta[0], m_dGenBeta[1], m_dGenBeta[2],
                        m_dGenBeta[3], m_dGenBeta[4], m_dGenBeta[5]);
        break;
    case kUserInfTau:
        text += QStringLiteral("VDC Gate: Kinetics\tUser-defined infinity tau\n");
        text += QStringLiteral("VDC Gate: infinity equation\t") + m_strInfEqn + QLatin1Char('\n');
        text += QStringLiteral("VDC Gate: tau equation\t") + m_strTauEqn + QLatin1Char('\n');
        break;
    case kUserAlphaBeta:
        text += QStringLiteral("VDC Gate: Kinetics\tUser-defined alpha beta\n");
        text += QStringLiteral("VDC Gate: alpha equation\t") + m_strAlphaEqn + QLatin1Char('\n');
        text += QStringLiteral("VDC Gate: beta equation\t") + m_strBetaEqn + QLatin1Char('\n');
        break;
    default:
        break;
    }
}
