// One gate of a voltage-dependent channel: a two-state particle whose open probability
// relaxes towards a voltage-dependent steady state, in one of eight kinetic forms.
#pragma once

#include "controls/NumericSpinProps.h"
#include "membrane/InlineExp.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <memory>
#include <muParser.h>

class CArchive;

// Puts every gate into table mode. The advanced HH model sets it at each run start;
// every gate archive stores it and reading one sets it.
extern std::int32_t GateLookupTables;

// The four compiled equations of a gate with the variables they read. Gates with the same
// equation texts share one set; a shared set is never changed (a gate that changes an
// equation takes a copy of its own first).
struct ChanGateEquations;
// The steady state and time constant over the table range. Gates of the same kinetics
// share one table.
struct ChanGateTable;

// A gate's working state: what a step reads and writes, together, before the parameters
// (whose spin records come last). Neither copied nor stored.
struct ChanGateState {
    double m_dValue = 0.0;
    std::int32_t m_bTablesBuilt = 0;
    std::int32_t m_bReportParserErrors = 1;
    // The rates, steady state and time constant last evaluated.
    double m_dAlpha = 0.0;
    double m_dBeta = 0.0;
    double m_dInf = 0.0;
    double m_dTau = 0.0;
    // exp(-dt (alpha + beta)) of the last step.
    double m_dDecay = 1.0;
};

// What a gate is, as it is stored and copied: its kinetic form, constants, equations and
// spin records. The form and the exponent come first: with the state above they fill
// the gate's first cache line, all that a step of a standard form reads.
struct ChanGateParams {
    enum Form : std::int32_t {
        kHHm = 0,
        kHHh = 1,
        kHHn = 2,
        kSigmoidInfTau = 3,
        kHHTypeAlphaBeta = 4,
        kGenericAlphaBeta = 5,
        kUserInfTau = 6,
        kUserAlphaBeta = 7,
    };
    // The OK flags, in their stored order.
    enum OkFlag { kOkPredefInfTau, kOkUserInfTau, kOkHHAlphaBeta, kOkGenericAlphaBeta, kOkUserAlphaBeta, kOkCount };

    std::int32_t m_nForm = kHHm;
    std::int32_t m_nExponent = 3;
    double m_dVmid = -40.0;
    double m_dSmid = 5.0;
    double m_dTauMax = 5.0;
    std::int32_t m_nAlphaType = 3;
    double m_dAlphaABC[3] = {};
    std::int32_t m_nBetaType = 2;
    double m_dBetaABC[3] = {};
    double m_dGenAlpha[6] = {};
    double m_dGenBeta[6] = {};
    std::int32_t m_nOK[kOkCount] = {};
    QString m_strAlphaEqn;
    QString m_strBetaEqn;
    QString m_strInfEqn;
    QString m_strTauEqn;
    QString m_strDescription;

    CNumericSpinProps m_spinVmid{0.1, 200, -200, "%lg"};
    CNumericSpinProps m_spinSmid{0.1, 200, -200, "%lg"};
    CNumericSpinProps m_spinTauMax{0.1, 1e7, 0, "%lg"};
    CNumericSpinPropsInt m_spinAlphaType{1, 3, 1};
    CNumericSpinProps m_spinAlphaABC[3] = {{0.1, 200, -200, "%lg"}, {0.1, 200, -200, "%lg"}, {0.1, 200, -200, "%lg"}};
    CNumericSpinPropsInt m_spinBetaType{1, 3, 1};
    CNumericSpinProps m_spinBetaABC[3] = {{0.1, 200, -200, "%lg"}, {0.1, 200, -200, "%lg"}, {0.1, 200, -200, "%lg"}};
    CNumericSpinProps m_spinGenAlpha[6] = {{0.1, 1e9, -1e9, "%lg"}, {0.1, 1e9, -1e9, "%lg"}, {0.1, 1e9, -1e9, "%lg"},
                                           {0.1, 1e9, -1e9, "%lg"}, {0.1, 1e9, -1e9, "%lg"}, {0.1, 1e9, -1e9, "%lg"}};
    CNumericSpinProps m_spinGenBeta[6] = {{0.1, 1e9, -1e9, "%lg"}, {0.1, 1e9, -1e9, "%lg"}, {0.1, 1e9, -1e9, "%lg"},
                                          {0.1, 1e9, -1e9, "%lg"}, {0.1, 1e9, -1e9, "%lg"}, {0.1, 1e9, -1e9, "%lg"}};
    CNumericSpinPropsInt m_spinExponent{1, 9, 1};
};

// Aligned to a cache line, so that a network of thousands of gates reads one line per
// gate in a step.
class alignas(64) CChanGate : public ChanGateState, public ChanGateParams {
public:
    // The lookup tables: entry i holds V = -130 + 0.1 i mV.
    static constexpr int kTableSize = 2000;
    static constexpr double kTableStart = -130.0;
    static constexpr double kTableStep = 0.1;
    static constexpr std::int32_t kVersion = 4;

    CChanGate();
    // Copies the parameters, equations and spin records; the value, the rates and the
    // tables are not copied.
    CChanGate(const CChanGate& other);
    CChanGate& operator=(const CChanGate&) = delete;
    ~CChanGate();

    // Evaluates the gate at (v, ca, na), stores the rates, steady state and time constant
    // and sets the value to the steady state. 0 after an equation error or an impossible
    // (not-a-number) steady state, each reported.
    int SetSteadyState(double v, double ca, double na);
    // What a curve of the gate shows.
    enum CurveQuantity { kCurveInf, kCurveTau, kCurveAlpha, kCurveBeta };
    // Evaluates a copy of the gate at each of count voltages (no tables, the gate itself
    // untouched) into out. The range notices come once for the whole curve; 0 after an
    // equation error, which leaves the remaining points 0.
    int EvaluateCurve(const double* v, int count, double ca, double na, CurveQuantity what, double* out) const;
    // One step dt. 0 after a not-a-number value or an equation error (each reported).
    // The standard forms step here, inline: they are most of a neuron's step.
    int Advance(double dt, double v, double ca, double na)
    {
        if (!StepsStandard())
            return AdvanceAnyForm(dt, v, ca, na);
        const CChanGate* none[kHHn + 1] = {};
        StandardKinetics(dt, v, none);
        return MoveStandard();
    }
    // Whether the gate's form is written as user equations (which may draw random numbers).
    bool HasUserForm() const { return m_nForm == kUserInfTau || m_nForm == kUserAlphaBeta; }
    // A neuron's step takes Advance in two passes for the gates of the standard forms
    // (outside table mode): first the rates and decay of every such gate, which depend
    // on the potential alone, so that their exponentials overlap and each form's are
    // computed once (done holds the gate of each form already evaluated at v); then
    // each gate's move. The results are Advance's, to the bit.
    bool StepsStandard() const { return unsigned(m_nForm) <= unsigned(kHHn) && !(GateLookupTables && m_bTablesBuilt); }
    void StandardKinetics(double dt, double v, const CChanGate* (&done)[kHHn + 1])
    {
        if (const CChanGate* same = done[m_nForm]) {
            m_dAlpha = same->m_dAlpha;
            m_dBeta = same->m_dBeta;
            m_dDecay = same->m_dDecay;
            return;
        }
        StandardRates(v);
        SetDecay(dt);
        done[m_nForm] = this;
    }
    int MoveStandard()
    {
        MoveByDecay();
        if (IsNaN(m_dValue)) {
            ReportNotANumber();
            return 0;
        }
        return 1;
    }
    static double HHTypeRate(int type, double v, double a, double b, double c);
    // Fills the tables over -130 ... 69.9 mV at Ca = Na = 1. Range notices and errors are
    // shown once per build. 0 after an equation error or a not-a-number entry.
    int BuildLookupTables();

    // Compiles the four equations; each rejected one shows the parser's message.
    void CompileEquations();
    void SetUserEquation3(QString text);
    void SetUserEquation4(QString text);
    void SetStandardHHm();
    void SetStandardHHh();
    void SetStandardHHn();
    void ReportParserError(const mu::ParserError& error, double v);

    bool operator==(const CChanGate& other) const;
    bool IsEquivalent(const CChanGate& other) const;
    void Serialize(CArchive& ar);
    void ToText(int index, QString& text) const;
    static bool IsNaN(double x) { return std::isnan(x); }

    // Whether the equations of the current form read Ca or Na. Such a gate is evaluated
    // directly even in table mode, since the tables hold Ca = Na = 1.
    bool UsesIonConcentrations() const;

    enum EquationSlot { kAlphaEqn, kBetaEqn, kInfEqn, kTauEqn };
    // The gate's own parser of one equation (a shared set is copied first).
    mu::Parser& EquationParser(EquationSlot slot);

    struct RangeIssues {
        bool infOutOfRange = false;
        bool tauNegative = false;
    };

    // The standard forms' step as values, for a step that keeps the gates' state apart
    // from the gates: the rates at v, the decay factor of exponential Euler over dt, and
    // the move (with no rate at all nothing moves). The gates' own step is made of these.
    // E: the exponential (InlineExp.h).
    template <class E = LibmExp>
    [[gnu::always_inline]] static void StandardRatesOf(std::int32_t form, double v, double& alpha, double& beta)
    {
        switch (form) {
        case kHHm:
            if (v == -45)
                v = -44.999;
            alpha = -0.1 * (v + 45) / (E::Exp((v + 45) / -10) - 1);
            beta = 4 * E::Exp((v + 70) / -18);
            break;
        case kHHh:
            alpha = 0.07 * E::Exp((v + 70) / -20);
            beta = 1 / (E::Exp((v + 40) / -10) + 1);
            break;
        default:
            if (v == -60)
                v = -59.999;
            alpha = -0.01 * (v + 60) / (E::Exp((v + 60) / -10) - 1);
            beta = 0.125 * E::Exp((v + 70) / -80);
            break;
        }
    }
    template <class E = LibmExp> [[gnu::always_inline]] static double DecayOf(double alpha, double beta, double dt)
    {
        const double sum = alpha + beta;
        return sum != 0 ? E::Exp(-dt * sum) : 1.0;
    }
    static double MovedByDecay(double value, double alpha, double beta, double decay)
    {
        const double sum = alpha + beta;
        return sum != 0 ? (1 - decay) * alpha / sum + decay * value : value;
    }
    // Tells the user that a gate's value is not a number.
    static void ReportNotANumber();

    // Working state the steps of the standard forms do not read. Built in table mode only.
    std::shared_ptr<const ChanGateTable> m_table;
    std::shared_ptr<ChanGateEquations> m_equations;

private:
    void SetStandard(std::int32_t form, const double* numbers, const char* alphaEqn, const char* betaEqn,
                     std::int32_t exponent, const char* description);
    void CompileEquation(mu::Parser& parser, QString& text, bool replaceInvalid, bool& failed);
    void CompileAllEquations(bool replaceInvalid);
    ChanGateEquations& OwnEquations();
    void SetUserEquation(EquationSlot slot, const QString& text);

    // The rates of the alpha/beta forms at v (forms 6 and 7 may throw mu::ParserError).
    void EvaluateRates(double v, double ca, double na);
    // The steady state and time constant of forms 3 and 6 at v.
    void EvaluateInfTau(double v, double ca, double na);
    // Rates, steady state and time constant of any form, with the range checks.
    void EvaluateSteadyState(double v, double ca, double na, RangeIssues& issues);
    int BuildTables(RangeIssues& issues);
    int TakeSharedTables(RangeIssues& issues);
    void ShowRangeNotices(const RangeIssues& issues) const;
    void ReportSteadyStateNaN(double v) const;
    bool UseTables() const;
    int AdvanceFromTables(double dt, double v);
    int AdvanceAnyForm(double dt, double v, double ca, double na);
    void StandardRates(double v) { StandardRatesOf(m_nForm, v, m_dAlpha, m_dBeta); }
    void SetDecay(double dt) { m_dDecay = DecayOf(m_dAlpha, m_dBeta, dt); }
    void MoveByDecay() { m_dValue = MovedByDecay(m_dValue, m_dAlpha, m_dBeta, m_dDecay); }
    void RelaxTowardsSteadyState(double dt);
};
