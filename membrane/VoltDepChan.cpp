/*
 * Keeps a channel's parameters and gates: copies and compares them, draws the varied conductance,
 * computes the GHK current, converts older records, and stores, loads and prints the channel. The
 * channel owns its gates, while the two gate-trace lists refer to them by index, so code that
 * changes the gates must keep those indices valid. Loading follows the stored version number and
 * must read the fields in the order in which they are written. The loaded values are checked
 * against fixed limits at the end.
 */
#include "membrane/VoltDepChan.h"

#include "membrane/BaseNeuron.h"
#include "membrane/MembraneSupport.h"
#include "membrane/UserEquations.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/CFormat.h"

#include <cmath>

// CopyFrom treats null as variation switched off.
const std::int32_t* NetworkVariationSwitch = nullptr;

namespace {

// No gate archive is shorter than this.
constexpr qsizetype kMinGateBytes = 100;

// Every "x" not preceded by "e" becomes "v": older files named the potential x.
QString RenamePotential(const QString& text)
{
    // The loop looks at the original text and writes to the copy. "exp(-x/10)" becomes
    // "exp(-v/10)": the x of "exp" follows an e and stays.
    QString result = text;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('x') && (i == 0 || text[i - 1] != QLatin1Char('e')))
            result[i] = QLatin1Char('v');
    return result;
}

// The kinetic form and the four ok switches belong to the whole record, so an activation and an
// inactivation gate receive the same ones; the curves and equations come from the gate's own part.
void FillLegacyGate(CChanGate& gate, const CLegacyGateRecord& part, const CLegacyChannelRecord& record,
                    std::int32_t form, std::int32_t exponent, const char* description)
{
    gate.m_nForm = form;
    gate.m_dVmid = part.vmid;
    gate.m_dSmid = part.smid;
    gate.m_dTauMax = part.taumax;
    gate.m_nAlphaType = part.alphaType;
    std::copy_n(part.alphaABC, 3, gate.m_dAlphaABC);
    gate.m_nBetaType = part.betaType;
    std::copy_n(part.betaABC, 3, gate.m_dBetaABC);
    gate.m_nOK[CChanGate::kOkPredefInfTau] = record.ok[0];
    gate.m_nOK[CChanGate::kOkUserInfTau] = record.ok[1];
    gate.m_nOK[CChanGate::kOkHHAlphaBeta] = record.ok[2];
    gate.m_nOK[CChanGate::kOkUserAlphaBeta] = record.ok[3];
    gate.m_strAlphaEqn = RenamePotential(part.alphaEqn);
    gate.m_strBetaEqn = RenamePotential(part.betaEqn);
    gate.m_strInfEqn = RenamePotential(part.infEqn);
    gate.m_strTauEqn = RenamePotential(part.tauEqn);
    gate.m_nExponent = exponent;
    gate.m_strDescription = QString::fromLatin1(description);
    // This is a shared variable, not a field of the gate, so it stays 0 after the conversion.
    GateLookupTables = 0;
    // Comes last because the equation texts must be in place before they are compiled.
    gate.CompileEquations();
}

// For 3 gates the list is 0, 1, 2; for none it is empty.
std::vector<std::int32_t> AllGates(int n)
{
    std::vector<std::int32_t> list(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        list[size_t(i)] = i;
    return list;
}

// The count goes first, then the indices; ReadIntList relies on this layout.
void WriteIntList(CArchive& ar, const std::vector<std::int32_t>& list)
{
    ar << std::int32_t(list.size());
    for (std::int32_t v : list)
        ar << v;
}

std::vector<std::int32_t> ReadIntList(CArchive& ar)
{
    // The 4 is the number of bytes one stored index takes.
    std::vector<std::int32_t> list(size_t(ReadElementCount(ar, 4, "count of recorded gates")));
    for (std::int32_t& v : list)
        v = ar.ReadInt();
    return list;
}

// Every recorded gate is one the channel has.
void CheckGateIndices(const std::vector<std::int32_t>& list, int n)
{
    // With no gates, only an empty list passes.
    for (std::int32_t i : list)
        if (i < 0 || i >= n)
            throw CArchiveException::OutOfRange("gate recorded by a channel", i, 0, n - 1);
}

} // namespace

// Uses up one draw of the shared normal distribution, so merely creating a channel shifts the
// random draws that follow.
CVoltDepChan::CVoltDepChan()
{
    VaryConductance();
}

// The gate list is still empty here, as CopyFrom needs, and the run values start from their
// defaults, not from the other channel's.
CVoltDepChan::CVoltDepChan(const CVoltDepChan& other)
{
    CopyFrom(other);
}

CVoltDepChan::~CVoltDepChan()
{
    DeleteGates();
}

void CVoltDepChan::DeleteGates()
{
    m_gates.clear();
}

// The pointer stays valid while further gates are added, because the list moves only the owning
// pointers. The channel keeps ownership, so the pointer dies with DeleteGate or DeleteGates.
CChanGate* CVoltDepChan::AddGate()
{
    m_gates.push_back(std::make_unique<CChanGate>());
    return m_gates.back().get();
}

void CVoltDepChan::DeleteGate(int index)
{
    if (index < 0 || index >= GateCount())
        return;
    m_gates.erase(m_gates.begin() + index);
    // The traced gates keep pointing at the same gates: the deleted one goes, the later
    // ones move up.
    for (std::vector<std::int32_t>* list : {&m_vcGateTraces, &m_ccGateTraces}) {
        // Deleting gate 1 turns the traces 0, 1, 3 into 0, 2. The erase must come before the
        // renumbering: otherwise a trace of gate 2 would become 1 and be erased as well.
        std::erase(*list, index);
        for (std::int32_t& traced : *list)
            if (traced > index)
                --traced;
    }
}

void CVoltDepChan::CopyFrom(const CVoltDepChan& o)
{
    // Assigns the parameter base alone, so run values, modulation factors and GHK run constants
    // are not taken over.
    static_cast<VoltDepChanParams&>(*this) = o;
    for (const auto& gate : o.m_gates)
        m_gates.push_back(std::make_unique<CChanGate>(*gate));
    VaryConductance();
    const bool networkVaries = NetworkVariationSwitch && *NetworkVariationSwitch != 0;
    // Replaces the working conductance just copied. The varied value is used only when both the
    // channel's own switch and the network's are on; otherwise the mean is.
    m_dMaxCond = m_bVaryCond && networkVaries ? m_dVariedMaxCond : m_dMeanMaxCond;
}

// Fractions and switches must match exactly, while potentials, mean conductance and GHK quantities
// may differ within the tolerance. Gates are compared by position, so the same gates in another
// order count as different. The drawn conductance is left out, since each copy draws its own.
bool CVoltDepChan::IsEqual(const CVoltDepChan& o) const
{
    const auto near = [](double a, double b) { return IsNearlyEqual(a, b, kEqualityTolerance); };
    if (m_strDescription != o.m_strDescription || m_strShortName != o.m_strShortName || m_colour != o.m_colour ||
        !std::equal(m_bTraceFlags, m_bTraceFlags + 4, o.m_bTraceFlags) || m_vcGateTraces != o.m_vcGateTraces ||
        m_ccGateTraces != o.m_ccGateTraces || m_dUnblockedFraction != o.m_dUnblockedFraction ||
        m_bBlocked != o.m_bBlocked || m_bLocked != o.m_bLocked || !near(m_dEquilibrium, o.m_dEquilibrium) ||
        !near(m_dMeanMaxCond, o.m_dMeanMaxCond) || m_dFractionCa != o.m_dFractionCa ||
        m_dFractionNa != o.m_dFractionNa || !SpinPropsEqual(m_spinFractionCa, o.m_spinFractionCa) ||
        !SpinPropsEqual(m_spinFractionNa, o.m_spinFractionNa) || m_gates.size() != o.m_gates.size())
        return false;
    for (size_t i = 0; i < m_gates.size(); ++i)
        if (!(*m_gates[i] == *o.m_gates[i]))
            return false;
    return SpinPropsEqual(m_spinInner, o.m_spinInner) && SpinPropsEqual(m_spinOuter, o.m_spinOuter) &&
           m_bUseGHK == o.m_bUseGHK && near(m_dGHKPermeability, o.m_dGHKPermeability) &&
           near(m_dGHKInner, o.m_dGHKInner) && near(m_dGHKOuter, o.m_dGHKOuter) && m_nGHKValency == o.m_nGHKValency &&
           m_bRequiresActivation == o.m_bRequiresActivation;
}

void CVoltDepChan::VaryConductance()
{
    // A mean of 120 with variation 0.05 and a draw of 2 gives 120 * 1.1 = 132. A large negative
    // draw could turn the result negative, which the limits of the spin record prevent while their
    // minimum is 0 or more.
    const double varied = m_dMeanMaxCond * (1 + m_dCondVariation * DrawStandardNormal());
    if (varied > m_spinMaxCond.m_dMax)
        m_dVariedMaxCond = m_spinMaxCond.m_dMax;
    else if (varied < m_spinMaxCond.m_dMin)
        m_dVariedMaxCond = m_spinMaxCond.m_dMin;
    else
        m_dVariedMaxCond = varied;
}

// ---- The step ----

double CVoltDepChan::ComputeGHK(BaseNeuronRun& neuron, double gates)
{
    // Gates, unblocked fraction and modulation all scale the permeability, so any of them at 0
    // stops the current.
    double p = m_dTotalPermeability * gates;
    p *= m_dUnblockedFraction;
    p *= ModulationProduct();
    // At exactly 0 mV the exponential is 1 and the quotient below would be 0 / 0, so a potential
    // close by stands in for it.
    const double v = neuron.m_dV == 0 ? 0.001 : neuron.m_dV;
    // Valency 0 carries no current (the limit of the equation as z goes to 0).
    if (m_dZFoverRT == 0) {
        m_dCurrent = 0;
    } else {
        const double e = std::exp(v * m_dZFoverRT);
        // The current vanishes where e equals outer over inner concentration: with 0.1 inside and
        // 10 outside, at e = 100. For a positive valency it is negative below that potential and
        // positive above.
        m_dCurrent = (e * m_dInnerConc - m_dOuterConc) / (e - 1) * p * m_dGHKFactor * v;
    }
    // The reversal potential serves only to express the current as a conductance. A GHK channel
    // counts as carrying one ion: Ca when its Ca fraction is above 0, otherwise Na when that
    // fraction is. The whole current is added to that ion's sum, and the neuron's own potential
    // for the ion is used if it is variable.
    double reversal = m_dGHKEquilibrium;
    if (m_dFractionCa > 0) {
        neuron.m_dCaCurrent += m_dCurrent;
        if (ECaVariable)
            reversal = neuron.m_dECa;
    } else if (m_dFractionNa > 0) {
        neuron.m_dNaCurrent += m_dCurrent;
        if (ENaVariable)
            reversal = neuron.m_dENa;
    }
    // Keeps the division below away from zero when the membrane sits at the reversal potential.
    if (std::fabs(v - reversal) < 1e-7)
        reversal += 0.001;
    // A current of -20 at -60 mV with a reversal at 40 mV gives a conductance of 0.2.
    m_dConductance = m_dCurrent / (v - reversal);
    return 0;
}

// ---- Older files ----

void CVoltDepChan::ConvertFromLegacy(const CLegacyChannelRecord& record)
{
    m_strDescription = record.description;
    m_strShortName = record.shortName;
    m_colour = record.colour;
    std::copy_n(record.traceFlags, 4, m_bTraceFlags);
    m_nKindCode = record.kindCode;
    m_dFractionCa = record.caFlag ? 1.0 : 0.0;
    m_dEquilibrium = record.equilibrium;
    // Older records hold a single conductance, so the mean, varied and working values all start
    // from it.
    m_dMeanMaxCond = m_dVariedMaxCond = m_dMaxCond = record.conductance;
    if (record.enabled == 0)
        m_bBlocked = 1;

    // Indexed by the record's kinetic type, whose numbering differs from that of the gate forms. A
    // type outside 0 to 3 leaves the form a new gate starts with.
    static const std::int32_t forms[] = {CChanGate::kSigmoidInfTau, CChanGate::kHHTypeAlphaBeta, CChanGate::kUserInfTau,
                                         CChanGate::kUserAlphaBeta};
    CChanGate& activation = *AddGate();
    const std::int32_t form =
        record.kineticType >= 0 && record.kineticType <= 3 ? forms[record.kineticType] : activation.m_nForm;
    FillLegacyGate(activation, record.activation, record, form, record.activationExponent, "Activation");
    // An exponent of 0 means that the channel does not inactivate, and no gate is made for it.
    if (record.inactivationExponent > 0) {
        CChanGate& inactivation = *AddGate();
        FillLegacyGate(inactivation, record.inactivation, record, form, record.inactivationExponent, "Inactivation");
    }
    // Ca dependence becomes a gate of its own whose steady state is linear in c. With caK = 2, c =
    // 1 gives 0.5 for either kind; at c = 3 the activated gate is held at 1 and the inactivated
    // one at 0.
    if (record.caDependence == 1 || record.caDependence == 2) {
        CChanGate& ca = *AddGate();
        ca.m_nForm = CChanGate::kUserInfTau;
        ca.m_strDescription = QStringLiteral("Ca activated");
        ca.m_nExponent = 1;
        ca.m_nOK[CChanGate::kOkUserInfTau] = 1;
        ca.m_strTauEqn = QStringLiteral("0");
        ca.m_strInfEqn = record.caDependence == 1 ? FormatC("min(1, c/%lf)", record.caK)
                                                  : FormatC("max(0, (%lf - c)/%lf)", record.caK, record.caK);
        ca.CompileEquations();
    }
    // Done after the last gate is added, so that the list covers the Ca gate too.
    if (record.vcGateTraces)
        m_vcGateTraces = AllGates(GateCount());
    if (record.ccGateTraces)
        m_ccGateTraces = AllGates(GateCount());
}

// ---- Archive ----

void CVoltDepChan::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << QStringLiteral("start CVoltDepChan") << kVersion << m_strDescription << m_strShortName
           << std::int32_t(m_colour);
        for (std::int32_t flag : m_bTraceFlags)
            ar.WriteSwitch(flag);
        WriteIntList(ar, m_vcGateTraces);
        WriteIntList(ar, m_ccGateTraces);
        // The -1 fills the place of the kind code, and the 0.0 that of a number the reader
        // discards; both keep the later fields in position.
        ar << std::int32_t(-1) << 0.0 << m_dFractionCa << m_dFractionNa;
        m_spinFractionCa.Write(ar);
        m_spinFractionNa.Write(ar);
        ar << m_dEquilibrium << m_dMeanMaxCond << m_dTotalConductance << m_dVariedMaxCond << m_dCondVariation;
        for (std::int32_t flag : {m_bVaryCond, m_bBlocked, m_bLocked})
            ar.WriteSwitch(flag);
        ar << m_dUnblockedFraction << std::int32_t(m_gates.size());
        for (const auto& gate : m_gates)
            gate->Serialize(ar);
        m_spinEquilibrium.Write(ar);
        m_spinMaxCond.Write(ar);
        ar.WriteSwitch(m_bUseGHK);
        // The -1 is again a place holder, which the reader skips.
        ar << m_dGHKPermeability << std::int32_t(-1) << m_dGHKInner << m_dGHKOuter << m_nGHKValency;
        m_spinInner.Write(ar);
        m_spinOuter.Write(ar);
        m_spinPermeability.Write(ar);
        ar.WriteSwitch(m_bRequiresActivation);
        ar << QStringLiteral("end CVoltDepChan");
        return;
    }

    QString marker;
    ar >> marker;
    const std::int32_t version = ar.ReadInt();
    CArchive::CheckVersion(version, kVersion, "CVoltDepChan::Serialize");
    ar >> m_strDescription >> m_strShortName;
    m_colour = COLORREF(ar.ReadInt());
    for (std::int32_t& flag : m_bTraceFlags)
        ReadSwitch(ar, flag, "channel trace switch");
    // Files before version 8 store one switch per list, for all gates or none. The gate count is
    // not known yet, so the switches wait here until the gates are read.
    std::int32_t traceAll[2] = {0, 0};
    ReadGateTraceLists(ar, version, traceAll);
    m_nKindCode = ar.ReadInt();
    double ignored = 0;
    ar >> ignored;
    if (version >= 6) {
        ar >> m_dFractionCa >> m_dFractionNa;
        m_spinFractionCa.Read(ar);
        m_spinFractionNa.Read(ar);
    } else {
        // Before version 6 a single ion code stood for the fractions: 1 is all Ca, 2 all Na, and
        // other codes neither.
        const std::int32_t ion = ar.ReadInt();
        m_dFractionCa = ion == 1 ? 1.0 : 0.0;
        m_dFractionNa = ion == 2 ? 1.0 : 0.0;
    }
    ar >> m_dEquilibrium >> m_dMeanMaxCond;
    // Versions before 3 hold no varied value and keep the mean. Later ones overwrite the varied
    // value below, while the working conductance stays at the mean.
    m_dMaxCond = m_dVariedMaxCond = m_dMeanMaxCond;
    // The stored total conductance is a run value, so it is read past and dropped.
    ar >> ignored;
    if (version >= 3) {
        ar >> m_dVariedMaxCond >> m_dCondVariation;
        ReadSwitch(ar, m_bVaryCond, "vary channel conductance switch");
    }
    ReadSwitch(ar, m_bBlocked, "block channel switch");
    ReadSwitch(ar, m_bLocked, "lock channel switch");
    // Before version 5 this place held a switch with the opposite sense: nonzero meant blocked,
    // which becomes an unblocked fraction of 0.
    if (version >= 5)
        ar >> m_dUnblockedFraction;
    else
        m_dUnblockedFraction = ar.ReadInt() != 0 ? 0.0 : 1.0;

    // AddGate appends, so without this the loaded gates would follow those the channel already
    // had.
    DeleteGates();
    const std::int32_t n = ReadElementCount(ar, kMinGateBytes, "gate count of a channel");
    for (std::int32_t i = 0; i < n; ++i)
        AddGate()->Serialize(ar);
    if (version < 8) {
        m_vcGateTraces = traceAll[0] ? AllGates(n) : std::vector<std::int32_t>();
        m_ccGateTraces = traceAll[1] ? AllGates(n) : std::vector<std::int32_t>();
    } else {
        // The lists come before the gates in the archive, so their indices can be checked only
        // now.
        CheckGateIndices(m_vcGateTraces, n);
        CheckGateIndices(m_ccGateTraces, n);
    }

    // For a version 1 file the channel keeps the spin records it had.
    if (version >= 2) {
        m_spinEquilibrium.Read(ar);
        m_spinMaxCond.Read(ar);
    }
    if (version >= 4) {
        ReadSwitch(ar, m_bUseGHK, "use GHK current switch");
        ar >> m_dGHKPermeability;
        ar.ReadInt();
        ar >> m_dGHKInner >> m_dGHKOuter;
        m_nGHKValency = ar.ReadInt();
        m_spinInner.Read(ar);
        m_spinOuter.Read(ar);
        m_spinPermeability.Read(ar);
    }
    // Cleared first, so that loading an older file into a used channel does not leave its former
    // switch on.
    m_bRequiresActivation = 0;
    if (version >= 7)
        ReadSwitch(ar, m_bRequiresActivation, "requires activation switch");
    ar >> marker;
    CheckLoadedValues();
}

void CVoltDepChan::CheckLoadedValues() const
{
    using L = VoltDepChanLimits;
    // The GHK values are checked even when the channel does not use GHK, and the equilibrium
    // potential and conductance even when it does.
    CheckWithin("Ca fraction of a channel", m_dFractionCa, 0, 1);
    CheckWithin("Na fraction of a channel", m_dFractionNa, 0, 1);
    CheckWithin("equilibrium potential of a channel", m_dEquilibrium, L::kMinEquilibrium, L::kMaxEquilibrium);
    CheckWithin("maximum conductance of a channel", m_dMeanMaxCond, 0, L::kMaxConductance);
    CheckWithin("varied maximum conductance of a channel", m_dVariedMaxCond, 0, L::kMaxConductance);
    CheckWithin("conductance variation of a channel", m_dCondVariation, 0, 1);
    CheckWithin("unblocked fraction of a channel", m_dUnblockedFraction, 0, 1);
    CheckWithin("GHK permeability of a channel", m_dGHKPermeability, 0, L::kMaxPermeability);
    CheckWithin("GHK valency of a channel", m_nGHKValency, -L::kMaxValency, L::kMaxValency);
    CheckWithin("GHK inner concentration of a channel", m_dGHKInner, L::kMinConcentration, L::kMaxConcentration);
    CheckWithin("GHK outer concentration of a channel", m_dGHKOuter, L::kMinConcentration, L::kMaxConcentration);
}

// Fills either the lists or the flags, never both. From version 8 on, the flags keep the caller's
// zeros.
void CVoltDepChan::ReadGateTraceLists(CArchive& ar, std::int32_t version, std::int32_t flags[2])
{
    if (version >= 8) {
        m_vcGateTraces = ReadIntList(ar);
        m_ccGateTraces = ReadIntList(ar);
        return;
    }
    flags[0] = ar.ReadInt();
    flags[1] = ar.ReadInt();
}

// ---- Text ----

void CVoltDepChan::WriteText(int index, QString& text) const
{
    // Numbering starts at 1 for the reader: index 0 is printed as ID 1.
    text += FormatC("Voltage-dependent channel: ID\t%d\n", index + 1);
    text += QStringLiteral("VDC: Description\t") + m_strDescription + QLatin1Char('\n');
    text += QStringLiteral("VDC: Short name\t") + m_strShortName + QLatin1Char('\n');
    text +=
        FormatC("VDC: Trace colour rgb\t%d\t%d\t%d\n", GetRValue(m_colour), GetGValue(m_colour), GetBValue(m_colour));
    if (m_bRequiresActivation)
        text += QStringLiteral("VDC: Requires activation\ttrue\n");
    if (m_bUseGHK) {
        text += QStringLiteral("VDC: Use GHK\ttrue\n");
        text += FormatC("VDC: GHK permeability\t%lf\n", m_dGHKPermeability);
        text += FormatC("VDC: GHK charge\t%d\n", m_nGHKValency);
        text += FormatC("VDC: GHK [in]\t%lf\n", m_dGHKInner);
        text += FormatC("VDC: GHK [out]\t%lf\n", m_dGHKOuter);
    } else {
        text += FormatC("VDC: Equilibrium potential\t%lf\n", m_dEquilibrium);
        // This is the working conductance, which may be the varied value rather than the mean the
        // user set.
        text += FormatC("VDC: Maximum conductance\t%lf\n", m_dMaxCond);
    }
    if (m_dFractionCa > 0)
        text += FormatC("VDC: Fraction Ca\t%lf\n", m_dFractionCa);
    if (m_dFractionNa > 0)
        text += FormatC("VDC: Fraction Na\t%lf\n", m_dFractionNa);
    for (int i = 0; i < GateCount(); ++i)
        m_gates[size_t(i)]->ToText(i, text);
}
