// The synapse-type tables as tab-separated text, and the paste that reads them back.
#include "models/network/core/SynapseTables.h"

#include "controls/IDLists.h"
#include "membrane/UserEquations.h"
#include "platform/CFormat.h"
#include "platform/Ui.h"

#include <QStringList>
#include <cstdlib>

namespace {

// Indexed by Kind, as are the headers below. A paste recognizes its table by the same strings, so
// changing a title makes text copied earlier unreadable.
constexpr const char* kTitles[] = {"Spiking Chemical Synapses", "Non-Spiking Chemical Synapses", "Electrical Synapses",
                                   "Neuromodulators"};

// A paste skips this line without checking it, so the column names are for the reader of the text.
// The order still has to agree with the row writers and with ReadRow, which go by position. Each
// header brings its own line end.
constexpr const char* kHeaders[] = {
    "Type\tDescription\tColour\tEquil pot\tSyn cond\tShape (0:1)\tDecay rate\tRise rate\tRel facil\tFacil "
    "decay\tVolt dep (0,1)\tVolt dep eqn type (0:2)\tThresh pot\tFull pot\tMid pot\tSlope\tUser eqn\tHebbian "
    "(0,1)\tMax aug\tLearning inc\tLearning time\tAllow forget (0,1)\tForget time\tConsolidation\t Frac Na\tFrac Ca\n",
    "Type\tDescription\tColour\tEquil pot\tMax cond\tTransfer eqn type (0:2)\tTranser type (0:1)\tDependency type "
    "(0:1)\tThresh mem pot\tFull mem pot\tMid mem pot\tSlope mem\tThresh Ca\tFull Ca\tMid Ca\tSlope Ca\tTransfer user "
    "eqn\tClearance time\tMax release\tBinding slope\tVolt dep (0,1)\tVolt dep eqn type (0:2)\tThresh pot\tFull "
    "pot\tMid pot\tSlope\tUser eqn\tFrac Na\tFrac Ca\n",
    "Type\tDescription\tColour\tNormal cond\tLow cond\tRectify (0,1)\tTransfer eqn type (0:2)\tThresh mem pot\tFull "
    "mem pot\tMid mem pot\tSlope mem\tUser eqn\t\n",
    "Type\tDescription\tColour\tBase multiplier\tMax multiplier\tShape (0:1)\tDecay rate\tRise rate\tVolt dep "
    "target(s)\tSpiking synapse target(s)\tNon-spiking synapse target(s)\tElectrical synapse target(s)\n",
};

// Both conductances are written times 1000, and the electrical ReadRow divides by 1000 again:
// 0.002 is shown as 2 and comes back as 0.002. The two factors must be changed together.
QString ElectricalRow(const CNetworkElectricalSynapse& e)
{
    return e.DescriptionColumn() + QLatin1Char('\t') + e.ColourColumn() +
           FormatC("\t%lf\t%lf\t%d\t%d\t", e.m_dNormalCoupling * 1000, e.m_dLowCoupling * 1000, e.m_bRectifying,
                   e.m_nTransferFunction) +
           FormatC("%lf\t%lf\t%lf\t%lf\t", e.m_dTurnOnThreshold, e.m_dTurnOnSaturation, e.m_dMidPoint, e.m_dSlope) +
           e.m_strEquation + QLatin1Char('\n');
}

// The columns of one row after the letter, read in order. Each read is false when the
// columns have run out; a column that is not a number leaves a numeric field as it is.
class ColumnReader {
public:
    // Empty columns are dropped by the split, so a field with nothing in it would move all later
    // columns one place to the left. That is why an empty text needs the "_" which Optional turns
    // back.
    explicit ColumnReader(const QString& line) : m_cols(line.split(QLatin1Char('\t'), Qt::SkipEmptyParts)) {}

    bool Text(QString& s)
    {
        return Next([&](const QString& c) { s = c; });
    }
    bool Optional(QString& s) // "_" means empty
    {
        return Next([&](const QString& c) { s = c == QLatin1String("_") ? QString() : c; });
    }
    // The return value says only whether there was a column. One that does not scan as a number is
    // still used up, so the fields after it stay in step.
    bool Double(double& v, double divisor = 1)
    {
        return Next([&](const QString& c) {
            double read = 0;
            if (ScanDouble(c, read))
                v = read / divisor;
        });
    }
    bool Int(std::int32_t& v)
    {
        return Next([&](const QString& c) {
            int read = 0;
            if (ScanInt(c, read))
                v = read;
        });
    }
    // The column is read as hexadecimal, with or without a leading 0x: "ff" gives 255. When
    // strtoul finds no digits it leaves end at the start of the text, and the old colour is kept.
    bool Colour(COLORREF& v)
    {
        return Next([&](const QString& c) {
            const QByteArray bytes = c.trimmed().toLatin1();
            char* end = nullptr;
            const unsigned long read = std::strtoul(bytes.constData(), &end, 16);
            if (end != bytes.constData())
                v = COLORREF(read);
        });
    }

private:
    // The one place where the position moves on. It returns false without calling read once the
    // columns are used up, which is what ends the && chains of the ReadRow functions.
    template <class F> bool Next(F read)
    {
        if (m_next >= m_cols.size())
            return false;
        read(m_cols[m_next++]);
        return true;
    }
    QStringList m_cols;
    qsizetype m_next = 1; // the letter is not used
};

// The checks of one pasted row. A failed check asks whether to abandon the paste: yes
// abandons, no puts the table's values of the fields back into the candidate.
template <class T> class RowChecks {
public:
    // firstLine needs a %c for the letter. The candidate and the table entry are held by
    // reference, so both must outlive this object, and they must be different objects or putting a
    // field back would do nothing.
    RowChecks(const char* firstLine, char letter, T& candidate, const T& current)
        : m_head(FormatC(firstLine, letter)), m_c(candidate), m_cur(current)
    {
    }
    // False means only that the user chose to abandon. After a "no" it is true, as after a passed
    // check, because the named fields hold the table's values again and the checks can go on.
    // Every field the condition depends on has to be passed, or a bad one would stay in the
    // candidate.
    template <class... Members> bool Check(bool ok, const char* message, Members... fields)
    {
        if (ok)
            return true;
        if (AfxMessageBox(m_head + QString::fromLatin1(message) + QStringLiteral("\nAbandon further Paste?"),
                          MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
            return false;
        ((m_c.*fields = m_cur.*fields), ...);
        return true;
    }
    // Flags and codes are read as unsigned: a negative one fails.
    template <class M> bool Code(M field, unsigned highest, const char* message)
    {
        // The conversion lets one comparison cover both ends of the range: -1 becomes 4294967295
        // and fails against any small highest code.
        return Check(unsigned(m_c.*field) <= highest, message, field);
    }
    template <class M> bool Equation(M field, const VarList& vars, const char* message)
    {
        // vars gives the names the equation may use, each with a value to try it with. When it
        // fails, the candidate gets the table's equation text back.
        return Check(TestUserEquation(vars, m_c.*field, {}), message, field);
    }
    template <class M> bool Below(M threshold, M full, const char* message)
    {
        // Equal values fail too. Both fields are put back together, since restoring one alone
        // could leave the pair in the wrong order: pasted limits of -20 and -40 over a table's -65
        // and -30 become -65 and -30, not a mixture.
        return Check(m_c.*threshold < m_c.*full, message, threshold, full);
    }

private:
    QString m_head;
    T& m_c;
    const T& m_cur;
};

bool InUnit(double v)
{
    // Both ends are allowed. A NaN fails both comparisons and so counts as outside.
    return v >= 0 && v <= 1;
}

// A letter list of a neuromodulator: trimmed of "_" and line ends, then only the leading
// run of letters without repeats. Asks whether to abandon when that changed it.
bool LetterList(QString& list, const char* kind)
{
    qsizetype first = 0;
    qsizetype last = list.size();
    // A list of just "_" trims to an empty one, meaning no targets. Only the two ends are trimmed;
    // such a character between letters is left for ValidateLetterList.
    auto trimmed = [&](QChar c) { return c == QLatin1Char('_') || c == QLatin1Char('\r'); };
    while (first < last && trimmed(list[first]))
        ++first;
    while (last > first && trimmed(list[last - 1]))
        --last;
    list = list.mid(first, last - first);
    if (ValidateLetterList(list))
        return true;
    // A "no" here keeps the shortened list and goes on, unlike a failed RowChecks test, which
    // returns to the table's value.
    return AfxMessageBox(
               QStringLiteral("Illegal or duplicate %1 synapse indentifiers were removed\nAbandon further Paste?")
                   .arg(QString::fromLatin1(kind)),
               MB_YESNO | MB_ICONEXCLAMATION) != IDYES;
}

// Each read runs only if the one before found a column, so a short row stops the chain there and
// the remaining fields keep what the candidate came with. The order is that of
// CNetworkSpikingSynapse::WriteTableRow, with the threshold before the saturation.
void ReadRow(ColumnReader& r, CNetworkSpikingSynapse& s)
{
    r.Optional(s.m_strDescription) && r.Colour(s.m_colour) && r.Double(s.m_dEquilibrium) && r.Double(s.m_dMaxG) &&
        r.Int(s.m_bDoubleExp) && r.Double(s.m_dDecayTau) && r.Double(s.m_dRiseFraction) && r.Double(s.m_dRelFacil) &&
        r.Double(s.m_dFacilTau) && r.Int(s.m_bVoltDep) && r.Int(s.m_nDepFunction) && r.Double(s.m_dThreshold) &&
        r.Double(s.m_dSaturation) && r.Double(s.m_dMidPoint) && r.Double(s.m_dInvSlope) && r.Text(s.m_strEquation) &&
        r.Int(s.m_bHebbian) && r.Double(s.m_dMaxAug) && r.Double(s.m_dLearnInc) && r.Double(s.m_dLearnWindow) &&
        r.Int(s.m_bAllowForget) && r.Double(s.m_dForgetWindow) && r.Double(s.m_dAugFactor) && r.Double(s.m_dFracNa) &&
        r.Double(s.m_dFracCa);
}

// Follows the non-spiking header: the transfer from the pre-synaptic side with its potential and
// calcium limits, then clearance, release and binding, then the post-synaptic voltage dependence
// and the fractions. The two equations are taken literally, so "_" does not mean empty for them.
void ReadRow(ColumnReader& r, CNetworkNonSpikingSynapse& n)
{
    r.Optional(n.m_strDescription) && r.Colour(n.m_colour) && r.Double(n.m_dEquilibrium) && r.Double(n.m_dMaxG) &&
        r.Int(n.m_nTransferFunction) && r.Int(n.m_nModelType) && r.Int(n.m_nDependency) &&
        r.Double(n.m_dPreThreshold) && r.Double(n.m_dPreSaturation) && r.Double(n.m_dPreMid) &&
        r.Double(n.m_dPreInvSlope) && r.Double(n.m_dCaThreshold) && r.Double(n.m_dCaSaturation) &&
        r.Double(n.m_dCaMid) && r.Double(n.m_dCaInvSlope) && r.Text(n.m_strTransferEqn) && r.Double(n.m_dClearance) &&
        r.Double(n.m_dMaxRelease) && r.Double(n.m_dBindingSlope) && r.Int(n.m_bVoltDep) && r.Int(n.m_nPostFunction) &&
        r.Double(n.m_dPostThreshold) && r.Double(n.m_dPostSaturation) && r.Double(n.m_dPostMid) &&
        r.Double(n.m_dPostInvSlope) && r.Text(n.m_strVoltDepEqn) && r.Double(n.m_dFracNa) && r.Double(n.m_dFracCa);
}

void ReadRow(ColumnReader& r, CNetworkElectricalSynapse& e)
{
    // The divisor undoes the factor of 1000 that ElectricalRow applies. It works only on a column
    // that scans as a number; otherwise the candidate's coupling stays as it was, undivided.
    r.Optional(e.m_strDescription) && r.Colour(e.m_colour) && r.Double(e.m_dNormalCoupling, 1000) &&
        r.Double(e.m_dLowCoupling, 1000) && r.Int(e.m_bRectifying) && r.Int(e.m_nTransferFunction) &&
        r.Double(e.m_dTurnOnThreshold) && r.Double(e.m_dTurnOnSaturation) && r.Double(e.m_dMidPoint) &&
        r.Double(e.m_dSlope) && r.Text(e.m_strEquation);
}

// The four target lists are read as Optional because a neuromodulator may have no targets of a
// kind, and its "_" keeps the later lists in their own columns.
void ReadRow(ColumnReader& r, CNetworkNeuromodSynapse& m)
{
    r.Optional(m.m_strDescription) && r.Colour(m.m_colour) && r.Double(m.m_dBaseMultiplier) &&
        r.Double(m.m_dMaxMultiplier) && r.Int(m.m_bDoubleExp) && r.Double(m.m_dDecayTau) &&
        r.Double(m.m_dRiseFraction) && r.Optional(m.m_strChannelTargets) && r.Optional(m.m_strSpikingTargets) &&
        r.Optional(m.m_strNonSpikingTargets) && r.Optional(m.m_strElectricalTargets);
}

// Commits a checked candidate: within its edits' limits, with its equations compiled.
template <class T> void Store(T& entry, T& candidate)
{
    // Runs after the checks and without asking. A spiking conductance of 250 passes the test for
    // >= 0 and is then held to the 100 its table row allows.
    ClampLoadedValues(T::ParamTable(), candidate);
    // The class's own assignment does the rest: for a spiking type CopyFrom leaves the entry's
    // parser in place and compiles the new equation into it.
    entry = candidate;
}

// Expects an index of 0 to 25: 0 gives a and 25 gives z.
char Letter(int index)
{
    return char('a' + index);
}

// Rows go to entries by position, and the letter at their start is ignored: a text holding only
// the row of d changes entry a. Entries beyond the last row are not touched. validate both checks
// and stores, so when the user abandons at one row, the rows before it have already been changed
// and stay so.
template <class T, class Validate>
void PasteRows(const QStringList& lines, std::array<T, SynapseTypeTables::kCount>& table, Validate validate)
{
    for (int k = 0; k < SynapseTypeTables::kCount && k + 2 < lines.size(); ++k) {
        // Starting from the table's entry is what gives missing columns, and those that are not
        // numbers, their present values.
        T candidate(table[size_t(k)]);
        ColumnReader reader(lines[k + 2]);
        ReadRow(reader, candidate);
        if (!validate(k, candidate))
            return;
    }
}

} // namespace

QString SynapseTypeTables::CopySynapseTypesAsText(int kind) const
{
    // Guards the two arrays indexed by kind below. KindNeuromod must remain the last of the enum
    // for this test and for the title search of the paste.
    if (kind < 0 || kind > KindNeuromod)
        return {};
    QString text = QString::fromLatin1(kTitles[kind]) + QLatin1Char('\n') + QString::fromLatin1(kHeaders[kind]);
    for (int i = 0; i < kCount; ++i) {
        const size_t k = size_t(i);
        QString row;
        if (kind == KindSpiking)
            m_spikingTypes[k].WriteTableRow(row);
        else if (kind == KindNonSpiking)
            m_nonSpikingTypes[k].WriteTableRow(row);
        else if (kind == KindElectrical)
            row = ElectricalRow(m_electricalTypes[k]);
        else
            m_neuromodTypes[k].WriteTableRow(row);
        // The letter makes the first column and the row brings its own line end, so nothing is
        // added between rows.
        text += FormatC("%c\t", Letter(i)) + row;
    }
    return text;
}

int SynapseTypeTables::PasteSynapseTypesFromText(const QString& text)
{
    // Empty lines are dropped, so they may stand before the title or between rows without moving
    // the rows to other entries.
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Text with Windows line ends still has a carriage return on each line after the split; left
    // there, it would become part of the last column, such as an electrical type's equation.
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    int kind = -1;
    // The whole trimmed line is compared, as the spiking title is also the ending of the
    // non-spiking one. An empty text skips the loop and is reported as unrecognized.
    for (int k = 0; k <= KindNeuromod && !lines.isEmpty(); ++k)
        if (lines.first().trimmed() == QLatin1String(kTitles[k]))
            kind = k;
    if (kind < 0) {
        AfxMessageBox(
            QStringLiteral("Unrecognized format: first line should identify synaptic type (see Copy output)."),
            MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    if (kind == KindSpiking)
        PasteRows(lines, m_spikingTypes, [this](int k, auto& c) { return ValidatePastedSpikingType(k, c); });
    else if (kind == KindNonSpiking)
        PasteRows(lines, m_nonSpikingTypes, [this](int k, auto& c) { return ValidatePastedNonSpikingType(k, c); });
    else if (kind == KindElectrical)
        PasteRows(lines, m_electricalTypes, [this](int k, auto& c) { return ValidatePastedElectricalType(k, c); });
    else
        PasteRows(lines, m_neuromodTypes, [this](int k, auto& c) { return ValidatePastedNeuromodType(k, c); });
    // The kind is returned even when the user abandoned the paste or there were no rows, so it
    // tells which table was addressed, not that all of it was read.
    return kind;
}

// The checks run in the order of the && chain, and each sees the candidate as the earlier ones
// left it. A chosen abandon ends the chain, and then nothing of this row reaches the table, not
// even its good columns. index is used unchecked and must be 0 to 25.
bool SynapseTypeTables::ValidatePastedSpikingType(int index, CNetworkSpikingSynapse& c)
{
    using S = CNetworkSpikingSynapse;
    CNetworkSpikingSynapse& cur = m_spikingTypes[size_t(index)];
    RowChecks<S> v("Error in paste data for spiking chemical synapse type %c.\n", Letter(index), c, cur);
    // The same two names the type's own parser knows, with values to try the equation at; a name
    // added to that parser has to be added here as well.
    const VarList vars = {{QStringLiteral("v"), -70.0}, {QStringLiteral("g"), 1.0}};
    // The equilibrium potential, mid point and slope raise no question: Store brings them within
    // their limits, so a pasted slope of 0 becomes the smallest value its row allows.
    const bool ok = v.Check(c.m_dMaxG >= 0, "Conductance must be >= 0.", &S::m_dMaxG) &&
                    v.Code(&S::m_bDoubleExp, 1, "Shape factor must be 0 or 1.") &&
                    v.Check(c.m_dDecayTau > 0, "Decay rate must be > 0.", &S::m_dDecayTau) &&
                    v.Check(c.m_dRiseFraction > 0 && c.m_dRiseFraction < 1, "Rise rate must be > 0 and < 1.",
                            &S::m_dRiseFraction) &&
                    v.Check(c.m_dRelFacil >= 0, "Relative faciliation must be >= 0.", &S::m_dRelFacil) &&
                    v.Check(c.m_dFacilTau > 0, "Faciliation decay must be > 0.", &S::m_dFacilTau) &&
                    v.Code(&S::m_bVoltDep, 1, "Voltage dependency must be 0 (false) or 1 (true).") &&
                    v.Code(&S::m_nDepFunction, 2, "Voltage dependent equation type must be in range 0 : 2.") &&
                    v.Below(&S::m_dThreshold, &S::m_dSaturation, "The threshold should be below the full potential.") &&
                    v.Equation(&S::m_strEquation, vars, "Error in user equation syntax.") &&
                    v.Code(&S::m_bHebbian, 1, "Hebbian must be 0 (false) or 1 (true).") &&
                    v.Check(c.m_dMaxAug >= 1, "Maximum augmentation must be >= 1.", &S::m_dMaxAug) &&
                    v.Check(c.m_dLearnInc > 0, "Learning increment must be > 0.", &S::m_dLearnInc) &&
                    v.Check(c.m_dLearnWindow >= 1, "Learning time must be >= 1.", &S::m_dLearnWindow) &&
                    v.Code(&S::m_bAllowForget, 1, "Allow forget must be 0 (false) or 1 (true).") &&
                    v.Check(c.m_dForgetWindow >= 0, "Forget time must be >= 0.", &S::m_dForgetWindow) &&
                    v.Check(c.m_dAugFactor >= 1, "Consolidation must be >= 1.", &S::m_dAugFactor) &&
                    v.Check(InUnit(c.m_dFracNa), "Fraction Na must be in range 0 : 1.", &S::m_dFracNa) &&
                    v.Check(InUnit(c.m_dFracCa), "Fraction Ca must be in range 0 : 1.", &S::m_dFracCa);
    if (ok)
        Store(cur, c);
    return ok;
}

// Has two equations and three pairs of limits to check. Each pair is tested whatever function the
// type selects, so the limits of an unused function must be in order too.
bool SynapseTypeTables::ValidatePastedNonSpikingType(int index, CNetworkNonSpikingSynapse& c)
{
    using N = CNetworkNonSpikingSynapse;
    CNetworkNonSpikingSynapse& cur = m_nonSpikingTypes[size_t(index)];
    RowChecks<N> v("Error in paste data for non-spiking chemical synapse type %c.\n", Letter(index), c, cur);
    // The transfer equation may use Ca besides v and g, while the voltage dependence gets only v
    // and g, so an equation naming Ca is tested against a different list in each place.
    const VarList transferVars = {
        {QStringLiteral("v"), -70.0}, {QStringLiteral("g"), 1.0}, {QStringLiteral("Ca"), 100.0}};
    const VarList vars = {{QStringLiteral("v"), -70.0}, {QStringLiteral("g"), 1.0}};
    const bool ok =
        v.Check(c.m_dMaxG >= 0, "Conductance must be >= 0.", &N::m_dMaxG) &&
        v.Code(&N::m_nTransferFunction, 2, "Transfer type must be in range 0 : 2.") &&
        v.Code(&N::m_nModelType, 1, "Model type must be 0 (direct) or 1 (2-stage).") &&
        v.Code(&N::m_nDependency, 2, "Transfer type must be 0 (membrane potential) or 2 ([Ca]i.") &&
        v.Below(&N::m_dPreThreshold, &N::m_dPreSaturation, "The threshold should be below the full potential.") &&
        v.Below(&N::m_dCaThreshold, &N::m_dCaSaturation, "The threshold should be below the full concentration.") &&
        v.Equation(&N::m_strTransferEqn, transferVars, "Error in user transfer equation syntax.") &&
        v.Code(&N::m_bVoltDep, 1, "Voltage dependency must be 0 (false) or 1 (true).") &&
        v.Code(&N::m_nPostFunction, 2, "Voltage dependent equation type must be in range 0 : 2.") &&
        v.Below(&N::m_dPostThreshold, &N::m_dPostSaturation,
                "The voltage-dependent threshold should be below the full potential.") &&
        v.Equation(&N::m_strVoltDepEqn, vars, "Error in user equation syntax.") &&
        v.Check(InUnit(c.m_dFracNa), "Fraction Na must be in range 0 : 1.", &N::m_dFracNa) &&
        v.Check(InUnit(c.m_dFracCa), "Fraction Ca must be in range 0 : 1.", &N::m_dFracCa);
    if (ok)
        Store(cur, c);
    return ok;
}

// Both conductances have already been divided by 1000 when they come here, which makes no
// difference to a test against zero. The equation is tried at v = 0, where the chemical types use
// -70.
bool SynapseTypeTables::ValidatePastedElectricalType(int index, CNetworkElectricalSynapse& c)
{
    using E = CNetworkElectricalSynapse;
    CNetworkElectricalSynapse& cur = m_electricalTypes[size_t(index)];
    RowChecks<E> v("Error in paste data for electrical synapse type %c.\n", Letter(index), c, cur);
    const VarList vars = {{QStringLiteral("v"), 0.0}, {QStringLiteral("g"), 1.0}};
    const bool ok =
        v.Check(c.m_dNormalCoupling >= 0, "Conductance must be >= 0.", &E::m_dNormalCoupling) &&
        v.Check(c.m_dLowCoupling >= 0, "Conductance must be >= 0.", &E::m_dLowCoupling) &&
        v.Code(&E::m_bRectifying, 1, "Rectifcation must be 0 (false) or 1 (true).") &&
        v.Code(&E::m_nTransferFunction, 2, "Transfer type must be in range 0 : 2.") &&
        v.Below(&E::m_dTurnOnThreshold, &E::m_dTurnOnSaturation, "The threshold should be below the full potential.") &&
        v.Equation(&E::m_strEquation, vars, "Error in user transfer equation syntax.");
    if (ok)
        Store(cur, c);
    return ok;
}

// There is no equation to test. The letter lists come last and are cleaned in place, so they are
// looked at only if no earlier question ended in abandoning.
bool SynapseTypeTables::ValidatePastedNeuromodType(int index, CNetworkNeuromodSynapse& c)
{
    using M = CNetworkNeuromodSynapse;
    CNetworkNeuromodSynapse& cur = m_neuromodTypes[size_t(index)];
    RowChecks<M> v("Error in paste data for neuromodulation type %c.\n", Letter(index), c, cur);
    const bool ok = v.Code(&M::m_bDoubleExp, 1, "Shape factor must be 0 or 1.") &&
                    v.Check(c.m_dDecayTau > 0, "Decay rate must be > 0.", &M::m_dDecayTau) &&
                    v.Check(c.m_dRiseFraction > 0 && c.m_dRiseFraction < 1, "Rise rate must be > 0 and < 1.",
                            &M::m_dRiseFraction) &&
                    v.Check(c.m_dBaseMultiplier >= 0, "Base multiplier must be >= 0.", &M::m_dBaseMultiplier) &&
                    v.Check(c.m_dMaxMultiplier > 0, "Maximum multiplier must be > 0.", &M::m_dMaxMultiplier) &&
                    LetterList(c.m_strSpikingTargets, "spiking") &&
                    LetterList(c.m_strNonSpikingTargets, "non-spiking") &&
                    LetterList(c.m_strElectricalTargets, "electrical");
    // A list that was shortened and accepted is stored in its shortened form.
    if (ok)
        Store(cur, c);
    return ok;
}
