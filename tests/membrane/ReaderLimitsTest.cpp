// Every value the channel, neuron and stimulus readers take against the limits of the edit
// that sets it: a value at either limit loads as it is; one beyond them, not a number or
// infinite, is refused with a message that names it, and leaves nothing half read.
#include "MembraneTestSupport.h"

#include "membrane/BaseNeuron.h"
#include "membrane/Stim.h"
#include "membrane/VoltDepChan.h"

#include <cmath>
#include <limits>

using namespace membranetest;

namespace {

// Adds nothing to the support fixture; it only gives these tests a suite of their own, so that
// state shared between them is handled by the base and by the tests themselves.
class ReaderLimitsTest : public MembraneTest {};

// One stored value of T and its allowed range. A row drives both halves of CheckRows: the accepted
// limits and the refused values with their message.
template <class T> struct LimitRow {
    // Compared as part of the whole message, so a change of wording in the reader has to be made
    // here too.
    const char* name; // as the message names it
    // A plain function pointer, so only lambdas that capture nothing fit. The double is what lets
    // one row take NaN and the infinities; an integer field such as the valency cannot hold those
    // and has a test of its own.
    void (*set)(T&, double);
    // May read another field than set writes, where storing or loading moves the value between
    // fields, and may ignore the object for a program-wide value.
    double (*get)(const T&);
    // Both limits are inclusive. The message prints them with %g, so a limit that needs more than
    // six significant digits would appear rounded in the expected text.
    double minimum;
    double maximum;
};

// The values a file may hold that the edit refuses: just beyond each limit, far beyond,
// not a number and both infinities.
std::vector<double> RefusedValues(double minimum, double maximum)
{
    // Needed in both signs: each infinity passes one of the two comparisons with the limits and
    // fails only the other.
    const double inf = std::numeric_limits<double>::infinity();
    // Adding the limit's own size keeps the step outside the range whatever its sign: -200 gives
    // -401, 1e6 gives 2000001, and a maximum of -10 gives 1. NaN is the special one: it compares
    // false with everything, so a reader that asks only whether a value is below the minimum or
    // above the maximum would let it through.
    return {minimum - 1 - std::fabs(minimum), maximum + 1 + std::fabs(maximum), -1e308, 1e308, std::nan(""), inf, -inf};
}

// The values above that are whole numbers an int32 can hold (2000001, INT32_MIN) are shown
// in full, not rounded to six digits; the others in the short form.
QString RefusalText(const char* name, double value, double minimum, double maximum)
{
    // NaN fails the first test because it equals nothing, itself included. The infinities and
    // 1e308 do equal their truncation, so the size test is what sends them to the short form; it
    // also keeps the cast to qint64 within range. The bound is inclusive so that INT32_MIN counts
    // as whole.
    const bool whole = value == std::trunc(value) && std::fabs(value) <= 2147483648.0;
    // With %g alone 2000001 would read 2e+06. The short form is left for values such as 1e+308,
    // nan and inf.
    const QString shown = whole ? QString::number(qint64(value)) : QString::asprintf("%g", value);
    // The four texts go in by a single arg call, which fills all the places at once, so nothing
    // inside an inserted text can be taken for a place marker.
    return QStringLiteral("The file holds %1 for the %2, which must lie between %3 and %4. The file cannot be read.")
        .arg(shown, QLatin1String(name), QString::asprintf("%g", minimum), QString::asprintf("%g", maximum));
}

// Each row's field set to each value in a fresh object, stored and read back into
// another with read(bytes, into); the program-wide values start from theirs each time.
template <class T, class Read> void CheckRows(const std::vector<LimitRow<T>>& rows, Read read)
{
    // Only the row's own field is changed, so a fresh T has to pass every check of the reader by
    // itself. A default outside its limits would make rows fail under another value's name.
    for (const LimitRow<T>& row : rows) {
        // The checks below sit in shared loops; the trace adds the row's name to a failure, which
        // would otherwise show only the number.
        SCOPED_TRACE(row.name);
        for (double v : {row.minimum, row.maximum}) {
            // The reset comes before the source is built and set. The extracellular concentrations
            // live outside the neuron, so without it a 1e308 left by one row would be stored with
            // the neurons of the next and refused there under the wrong name.
            ResetMembraneState();
            T source;
            row.set(source, v);
            CArchive out;
            source.Serialize(out);
            T back;
            // A refusal here is recorded with the limit that caused it, and the loop goes on to
            // the remaining limits and rows.
            EXPECT_NO_THROW(read(out.Buffer(), back)) << v;
            // Exact equality is intended: the double is stored and read without conversion, so
            // even 1e-9 has to come back unchanged.
            EXPECT_EQ(row.get(back), v);
        }
        for (double v : RefusedValues(row.minimum, row.maximum)) {
            ResetMembraneState();
            T source;
            row.set(source, v);
            CArchive out;
            source.Serialize(out);
            T back;
            try {
                read(out.Buffer(), back);
                // Reached only if the read did not throw. It records the failure without leaving
                // the loop, so one run lists every value that was let in.
                ADD_FAILURE() << "read " << v;
            } catch (const CArchiveException& e) {
                // The cause tells a value outside its limits from the other reasons an archive may
                // fail, and the text then has to name the right field. An exception of another
                // type is not caught here and fails the test.
                EXPECT_EQ(e.m_cause, CArchiveException::badValue);
                EXPECT_EQ(e.UserMessage().toStdString(),
                          RefusalText(row.name, v, row.minimum, row.maximum).toStdString());
            }
        }
    }
}

} // namespace

TEST_F(ReaderLimitsTest, ChannelValues)
{
    using C = CVoltDepChan;
    using L = VoltDepChanLimits;
    // The maximum conductance row sets the mean and the varied value together and reads back the
    // value in use. Both are then out of range in the refused half, yet the message must name the
    // maximum conductance, so the reader has to check it before the varied one. The next row
    // changes the varied value alone and expects its own name.
    const std::vector<LimitRow<C>> rows = {
        {"Ca fraction of a channel", [](C& c, double v) { c.m_dFractionCa = v; },
         [](const C& c) { return c.m_dFractionCa; }, 0, 1},
        {"Na fraction of a channel", [](C& c, double v) { c.m_dFractionNa = v; },
         [](const C& c) { return c.m_dFractionNa; }, 0, 1},
        {"equilibrium potential of a channel", [](C& c, double v) { c.m_dEquilibrium = v; },
         [](const C& c) { return c.m_dEquilibrium; }, -200, 200},
        {"maximum conductance of a channel", [](C& c, double v) { c.m_dMeanMaxCond = c.m_dVariedMaxCond = v; },
         [](const C& c) { return c.m_dMaxCond; }, 0, 1e6},
        {"varied maximum conductance of a channel", [](C& c, double v) { c.m_dVariedMaxCond = v; },
         [](const C& c) { return c.m_dVariedMaxCond; }, 0, 1e6},
        {"conductance variation of a channel", [](C& c, double v) { c.m_dCondVariation = v; },
         [](const C& c) { return c.m_dCondVariation; }, 0, 1},
        {"unblocked fraction of a channel", [](C& c, double v) { c.m_dUnblockedFraction = v; },
         [](const C& c) { return c.m_dUnblockedFraction; }, 0, 1},
        {"GHK permeability of a channel", [](C& c, double v) { c.m_dGHKPermeability = v; },
         [](const C& c) { return c.m_dGHKPermeability; }, 0, 1e7},
        {"GHK inner concentration of a channel", [](C& c, double v) { c.m_dGHKInner = v; },
         [](const C& c) { return c.m_dGHKInner; }, 1e-9, 1e9},
        {"GHK outer concentration of a channel", [](C& c, double v) { c.m_dGHKOuter = v; },
         [](const C& c) { return c.m_dGHKOuter; }, 1e-9, 1e9},
    };
    // The limits are those the editor's records start with.
    const C fresh;
    // The rows spell their limits as numbers, while these lines compare the editor's records with
    // the named constants, so a change made on one side only shows up as a failure.
    EXPECT_EQ(fresh.m_spinEquilibrium.m_dMin, L::kMinEquilibrium);
    EXPECT_EQ(fresh.m_spinMaxCond.m_dMax, L::kMaxConductance);
    EXPECT_EQ(fresh.m_spinPermeability.m_dMax, L::kMaxPermeability);
    EXPECT_EQ(fresh.m_spinOuter.m_dMin, L::kMinConcentration);
    // An archive built from bytes loads, one built empty stores; the same Serialize serves both
    // directions.
    CheckRows(rows, [](const QByteArray& bytes, C& into) {
        CArchive ar(bytes);
        into.Serialize(ar);
    });
    // A channel file or clipboard block goes through the same reader.
    C far;
    // Only the mean goes out of range here, and that is enough to have the whole channel refused.
    far.m_dMeanMaxCond = 1e308;
    CArchive out;
    far.Serialize(out);
    // The cause is enough at this point, since the rows above have already compared the wording.
    EXPECT_EQ(CauseOf([&] { ReadChannelArchive(out.Buffer()); }), CArchiveException::badValue);
}

TEST_F(ReaderLimitsTest, ChannelValencyIsAnInteger)
{
    // The nearest integers outside -3 to 3, then the ends of the type. INT32_MIN is expected in
    // full as -2147483648, not as -2.14748e+09.
    for (std::int32_t z : {-4, 4, INT32_MIN, INT32_MAX}) {
        CVoltDepChan c;
        c.m_nGHKValency = z;
        CArchive out;
        c.Serialize(out);
        try {
            ReadChannelArchive(out.Buffer());
            ADD_FAILURE() << z;
        } catch (const CArchiveException& e) {
            // The integer goes through the double parameter without loss, as a double holds every
            // int32 exactly.
            EXPECT_EQ(e.UserMessage().toStdString(), RefusalText("GHK valency of a channel", z, -3, 3).toStdString());
        }
    }
    // Zero is tried beside the two limits to show that the range has no gap in the middle.
    for (std::int32_t z : {-3, 0, 3}) {
        CVoltDepChan c;
        c.m_nGHKValency = z;
        CArchive out;
        c.Serialize(out);
        EXPECT_EQ(ReadChannelArchive(out.Buffer())->m_nGHKValency, z);
    }
}

TEST_F(ReaderLimitsTest, NeuronValues)
{
    using N = CBaseNeuron;
    using P = BaseNeuronParams;
    // The varied rows leave the mean at its default, so the message can only come from the varied
    // value. The noise conductance rows alternate between m_OU[0] and m_OU[1], which shows that
    // both entries are checked, under the same names. A value newly stored with the neuron needs a
    // row here with the exact name its message uses.
    const std::vector<LimitRow<N>> rows = {
        {"diameter", [](N& n, double v) { n.m_dDiameter = v; }, [](const N& n) { return n.m_dDiameter; }, 1, 10000},
        {"capacitance", [](N& n, double v) { n.m_dMean[P::kCapacitance] = v; },
         [](const N& n) { return n.m_dMean[P::kCapacitance]; }, 1e-4, 1000},
        {"leak potential", [](N& n, double v) { n.m_dMean[P::kLeakE] = v; },
         [](const N& n) { return n.m_dMean[P::kLeakE]; }, -500, 500},
        {"leak conductance", [](N& n, double v) { n.m_dMean[P::kLeakG] = v; },
         [](const N& n) { return n.m_dMean[P::kLeakG]; }, 1e-6, 1000},
        {"varied capacitance", [](N& n, double v) { n.m_dVaried[P::kCapacitance] = v; },
         [](const N& n) { return n.m_dVaried[P::kCapacitance]; }, 1e-4, 1000},
        {"varied leak potential", [](N& n, double v) { n.m_dVaried[P::kLeakE] = v; },
         [](const N& n) { return n.m_dVaried[P::kLeakE]; }, -500, 500},
        {"varied leak conductance", [](N& n, double v) { n.m_dVaried[P::kLeakG] = v; },
         [](const N& n) { return n.m_dVaried[P::kLeakG]; }, 1e-6, 1000},
        {"capacitance variation", [](N& n, double v) { n.m_dVariation[P::kCapacitance] = v; },
         [](const N& n) { return n.m_dVariation[P::kCapacitance]; }, 0, 1},
        {"leak potential variation", [](N& n, double v) { n.m_dVariation[P::kLeakE] = v; },
         [](const N& n) { return n.m_dVariation[P::kLeakE]; }, 0, 1},
        {"leak conductance variation", [](N& n, double v) { n.m_dVariation[P::kLeakG] = v; },
         [](const N& n) { return n.m_dVariation[P::kLeakG]; }, 0, 1},
        // The two the passive properties dialog sets beside the membrane's.
        {"initial membrane potential", [](N& n, double v) { n.m_dInitialV = v; },
         [](const N& n) { return n.m_dInitialV; }, -500, 500},
        {"membrane noise", [](N& n, double v) { n.m_dMembraneNoise = v; },
         [](const N& n) { return n.m_dMembraneNoise; }, 0, 500},
        {"threshold", [](N& n, double v) { n.m_dMean[P::kThreshold] = v; },
         [](const N& n) { return n.m_dMean[P::kThreshold]; }, -100, 100},
        {"varied threshold", [](N& n, double v) { n.m_dVaried[P::kThreshold] = v; },
         [](const N& n) { return n.m_dVaried[P::kThreshold]; }, -100, 100},
        {"threshold variation", [](N& n, double v) { n.m_dVariation[P::kThreshold] = v; },
         [](const N& n) { return n.m_dVariation[P::kThreshold]; }, 0, 1},
        // The AHP conductance is stored from its working value.
        {"AHP conductance", [](N& n, double v) { n.m_dWorking[P::kAhpG] = v; },
         [](const N& n) { return n.m_dMean[P::kAhpG]; }, 0, 100},
        // Integrate-and-fire, the tonic current and its noise, as the network's neuron window sets them.
        {"spike peak", [](N& n, double v) { n.m_dSpikePeak = v; }, [](const N& n) { return n.m_dSpikePeak; }, -30, 50},
        {"spike strength", [](N& n, double v) { n.m_dSpikeStrength = v; },
         [](const N& n) { return n.m_dSpikeStrength; }, 1, 1000},
        {"refractory period", [](N& n, double v) { n.m_dRefractory = v; }, [](const N& n) { return n.m_dRefractory; },
         1, 50},
        {"relative accommodation", [](N& n, double v) { n.m_dRelAccommodation = v; },
         [](const N& n) { return n.m_dRelAccommodation; }, 0, 1},
        {"accommodation time constant", [](N& n, double v) { n.m_dAccommodationTau = v; },
         [](const N& n) { return n.m_dAccommodationTau; }, 1, 1000},
        {"AHP potential", [](N& n, double v) { n.m_dAhpEquilibrium = v; },
         [](const N& n) { return n.m_dAhpEquilibrium; }, -150, -10},
        {"AHP time constant", [](N& n, double v) { n.m_dAhpTau = v; }, [](const N& n) { return n.m_dAhpTau; }, 1, 100},
        {"tonic current", [](N& n, double v) { n.m_dTonicCurrent = v; }, [](const N& n) { return n.m_dTonicCurrent; },
         -1000, 1000},
        {"noise current SD", [](N& n, double v) { n.m_dOUCurrentSD = v; }, [](const N& n) { return n.m_dOUCurrentSD; },
         1e-9, 1000},
        {"noise current time constant", [](N& n, double v) { n.m_dOUCurrentTau = v; },
         [](const N& n) { return n.m_dOUCurrentTau; }, 0.01, 1000},
        {"synaptic trigger level", [](N& n, double v) { n.m_dSynTriggerLevel = v; },
         [](const N& n) { return n.m_dSynTriggerLevel; }, -200, 200},
        {"noise conductance potential", [](N& n, double v) { n.m_OU[1].equilibrium = v; },
         [](const N& n) { return n.m_OU[1].equilibrium; }, -200, 200},
        {"noise conductance mean", [](N& n, double v) { n.m_OU[0].average = v; },
         [](const N& n) { return n.m_OU[0].average; }, 0, 1000},
        {"noise conductance SD", [](N& n, double v) { n.m_OU[1].sd = v; }, [](const N& n) { return n.m_OU[1].sd; }, 0,
         1000},
        {"noise conductance time constant", [](N& n, double v) { n.m_OU[0].tau = v; },
         [](const N& n) { return n.m_OU[0].tau; }, 0, 100},
        {"varied AHP conductance", [](N& n, double v) { n.m_dVaried[P::kAhpG] = v; },
         [](const N& n) { return n.m_dVaried[P::kAhpG]; }, 0, 100},
        {"AHP conductance variation", [](N& n, double v) { n.m_dVariation[P::kAhpG] = v; },
         [](const N& n) { return n.m_dVariation[P::kAhpG]; }, 0, 1},
        {"initial Ca", [](N& n, double v) { n.m_dCaInitial = v; }, [](const N& n) { return n.m_dCaInitial; }, 1e-5,
         1e8},
        {"Ca flux factor", [](N& n, double v) { n.m_dCaFluxFactor = v; }, [](const N& n) { return n.m_dCaFluxFactor; },
         1e-4, 1e6},
        {"Ca sequestration time constant", [](N& n, double v) { n.m_dCaSeqTau = v; },
         [](const N& n) { return n.m_dCaSeqTau; }, 0.1, 1e5},
        {"minimum Ca", [](N& n, double v) { n.m_dCaMin = v; }, [](const N& n) { return n.m_dCaMin; }, 1e-4, 1000},
        {"initial Na", [](N& n, double v) { n.m_dNaInitial = v; }, [](const N& n) { return n.m_dNaInitial; }, 1e-4,
         1000},
        {"Na flux factor", [](N& n, double v) { n.m_dNaFluxFactor = v; }, [](const N& n) { return n.m_dNaFluxFactor; },
         1e-4, 10000},
        {"pump maximum", [](N& n, double v) { n.m_dPumpMax = v; }, [](const N& n) { return n.m_dPumpMax; }, 0, 10000},
        {"pump mid-point", [](N& n, double v) { n.m_dPumpMid = v; }, [](const N& n) { return n.m_dPumpMid; }, 1e-5,
         10000},
        {"pump sensitivity", [](N& n, double v) { n.m_dPumpInvSens = v; }, [](const N& n) { return n.m_dPumpInvSens; },
         1e-5, 10000},
        {"pump turn-on", [](N& n, double v) { n.m_dPumpTurnOn = v; }, [](const N& n) { return n.m_dPumpTurnOn; }, 0,
         10000},
        {"pump saturation", [](N& n, double v) { n.m_dPumpSaturation = v; },
         [](const N& n) { return n.m_dPumpSaturation; }, 0, 10000},
        {"pump time constant", [](N& n, double v) { n.m_dPumpTau = v; }, [](const N& n) { return n.m_dPumpTau; }, 0,
         100000},
        // The model-wide concentrations every neuron stores.
        {"extracellular Na", [](N&, double v) { ExtracellularNa = v; }, [](const N&) { return ExtracellularNa; }, 1e-4,
         1000},
        {"extracellular Ca", [](N&, double v) { ExtracellularCa = v; }, [](const N&) { return ExtracellularCa; }, 1e-5,
         1e8},
        {"length", [](N& n, double v) { n.m_dLength = v; }, [](const N& n) { return n.m_dLength; }, 1, 10000},
        {"Na charge per spike", [](N& n, double v) { n.m_dNaChargePerSpike = v; },
         [](const N& n) { return n.m_dNaChargePerSpike; }, 0, 1000},
        {"Ca charge per spike", [](N& n, double v) { n.m_dCaChargePerSpike = v; },
         [](const N& n) { return n.m_dCaChargePerSpike; }, 0, 1000},
    };
    // Neurons are read through the support function rather than by calling Serialize directly, so
    // the rows cover the path that the test of a neuron's channel uses below.
    CheckRows(rows, [](const QByteArray& bytes, N& into) { ReadNeuronArchive(bytes, into); });
}

TEST_F(ReaderLimitsTest, AChannelOfANeuronIsCheckedAsAChannelFileIs)
{
    CBaseNeuron source;
    // The neuron's own values stay at their defaults, so the channel is the only thing in the
    // archive that can be refused.
    source.AddFastNaChannel()->m_dEquilibrium = std::numeric_limits<double>::infinity();
    CArchive out;
    source.Serialize(out);
    CBaseNeuron back;
    // A mark on the target. If the failed read had already copied the stored diameter into it, the
    // 77 would be gone.
    back.m_dDiameter = 77;
    try {
        ReadNeuronArchive(out.Buffer(), back);
        ADD_FAILURE() << "read";
    } catch (const CArchiveException& e) {
        // The text is that of a channel read alone; nothing is added to say that it belongs to a
        // neuron.
        EXPECT_EQ(e.UserMessage().toStdString(),
                  RefusalText("equilibrium potential of a channel", INFINITY, -200, 200).toStdString());
    }
    // Checked after the catch, on the object the failed read was given: it must keep its diameter
    // and must not have gained the refused channel.
    EXPECT_EQ(back.m_dDiameter, 77);
    EXPECT_EQ(back.ChannelCount(), 0);
}

TEST_F(ReaderLimitsTest, StimulusValues)
{
    using S = CStim;
    // The last four rows reach into the nested trigger, whose values are checked by the same read
    // and named as values of the stimulus.
    const std::vector<LimitRow<S>> rows = {
        {"amplitude of a stimulus", [](S& s, double v) { s.amplitude = v; }, [](const S& s) { return s.amplitude; },
         -1e5, 1e5},
        {"duration of a stimulus", [](S& s, double v) { s.duration = v; }, [](const S& s) { return s.duration; }, 0,
         1e8},
        {"sine period of a stimulus", [](S& s, double v) { s.period = v; }, [](const S& s) { return s.period; }, 0.1,
         1e8},
        {"sine offset of a stimulus", [](S& s, double v) { s.offset = v; }, [](const S& s) { return s.offset; }, -1e5,
         1e5},
        {"delay of a stimulus", [](S& s, double v) { s.trigger.start = v; }, [](const S& s) { return s.trigger.start; },
         0, 1e8},
        {"mean interval of a stimulus", [](S& s, double v) { s.trigger.interval = v; },
         [](const S& s) { return s.trigger.interval; }, 0.1, 1e8},
        {"interval S.D. of a stimulus", [](S& s, double v) { s.trigger.intervalSD = v; },
         [](const S& s) { return s.trigger.intervalSD; }, 0, 1e5},
        {"burst duration of a stimulus", [](S& s, double v) { s.trigger.burstDuration = v; },
         [](const S& s) { return s.trigger.burstDuration; }, 0, 1e8},
    };
    CheckRows(rows, [](const QByteArray& bytes, S& into) {
        CArchive ar(bytes);
        into.Serialize(ar);
    });
    // A refusal travels in the exception alone. The reader must not also put up a message, or the
    // user could be told twice by whoever catches it.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ReaderLimitsTest, AnOlderStimulusIsCheckedOnceItsAmplitudeIsConverted)
{
    // The older layout's amplitude is scaled by 0.0785...: 1e6 becomes 78540, within the
    // edit's 100000; 2e6 does not.
    FileVersion = 1;
    // The same tail follows both amplitudes below, so once the first archive loads, the amplitude
    // is the only thing that can get the second refused.
    const QByteArray trigger = I32s({0, 0}) + F64s({0.0, 1.0, 0.0}) + I32(0) + F64(1000.0);
    CStim s;
    // As stored, 1e6 is ten times the limit of 1e5. It loads only if the check comes after the
    // scaling; checking the raw number would refuse it.
    CArchive accepted(F64s({1e6, 3.0}) + trigger);
    s.Serialize(accepted);
    // The expected value is rounded to five decimals, hence the tolerance in place of exact
    // equality.
    EXPECT_NEAR(s.amplitude, 78539.81634, 1e-5);
    // Scaled, 2e6 becomes about 157080, beyond the limit of 100000.
    CArchive refused(F64s({2e6, 3.0}) + trigger);
    EXPECT_EQ(CauseOf([&] { s.Serialize(refused); }), CArchiveException::badValue);
    // The version is program-wide, so it is put back for the tests that run later. The checks
    // above are EXPECT_ and not ASSERT_, so a failed one still lets control reach this line.
    FileVersion = kCurrentFileVersion;
}
