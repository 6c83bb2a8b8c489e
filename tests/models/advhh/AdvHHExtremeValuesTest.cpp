// The neuron and channel values the readers accept, each at the limit of its edit, run
// through a whole sweep of the default model: every trace sample is a finite number, or
// the run stops at the first value that is not, telling the user, before any trace takes it.
#include "AdvHHTestSupport.h"

#include "membrane/VoltDepChan.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace advhhtest;

namespace {

class AdvHHExtremeValuesTest : public AdvHHTest {};

// One limit case. The label is printed by SCOPED_TRACE when a check fails, and set is a plain
// function pointer, which the lambdas below can convert to because they capture nothing. It edits
// the neuron in place and may also switch on the global ECaVariable or ENaVariable.
struct Extreme {
    const char* what;
    void (*set)(CSingleNeuron&);
};

using P = BaseNeuronParams;

// Relies on the default model keeping its fast Na channel at index 0. The reference goes straight
// into the neuron, so assignments through it change the neuron handed to the setter.
CVoltDepChan& FastNa(CSingleNeuron& n)
{
    return n.Channel(0);
}

// The fast Na channel made a GHK Ca channel.
void MakeGhkCa(CSingleNeuron& n)
{
    FastNa(n).m_bUseGHK = 1;
    FastNa(n).m_dFractionCa = 1;
    FastNa(n).m_nGHKValency = 2;
}

// Each entry starts from a fresh default neuron, so a setter must write every value its case
// depends on. Single limits come first for a property, then combinations that push several terms
// the same way.
const Extreme kExtremes[] = {
    {"diameter 1", [](CSingleNeuron& n) { n.m_dDiameter = 1; }},
    {"diameter 10000", [](CSingleNeuron& n) { n.m_dDiameter = 10000; }},
    {"capacitance 1e-4", [](CSingleNeuron& n) { n.m_dMean[P::kCapacitance] = 1e-4; }},
    {"capacitance 1000", [](CSingleNeuron& n) { n.m_dMean[P::kCapacitance] = 1000; }},
    {"leak potential -500", [](CSingleNeuron& n) { n.m_dMean[P::kLeakE] = -500; }},
    {"leak potential 500", [](CSingleNeuron& n) { n.m_dMean[P::kLeakE] = 500; }},
    {"leak conductance 1e-6", [](CSingleNeuron& n) { n.m_dMean[P::kLeakG] = 1e-6; }},
    {"leak conductance 1000", [](CSingleNeuron& n) { n.m_dMean[P::kLeakG] = 1000; }},
    {"leak 1000 on the smallest, fastest membrane",
     [](CSingleNeuron& n) {
         // The leak conductance drives the potential and the capacitance slows it, so the largest
         // over the smallest gives the steepest case: 1000 / 1e-4 = 1e7.
         n.m_dMean[P::kLeakG] = 1000;
         n.m_dMean[P::kCapacitance] = 1e-4;
         n.m_dDiameter = 1;
     }},
    {"Na conductance 1e6", [](CSingleNeuron& n) { FastNa(n).m_dMeanMaxCond = FastNa(n).m_dVariedMaxCond = 1e6; }},
    {"Na conductance 1e6 on the largest cell",
     [](CSingleNeuron& n) {
         // The mean and the varied conductance are set together so that they agree, whichever of
         // the two a calculation reads.
         FastNa(n).m_dMeanMaxCond = FastNa(n).m_dVariedMaxCond = 1e6;
         n.m_dDiameter = 10000;
         n.m_dMean[P::kCapacitance] = 1e-4;
     }},
    {"Na equilibrium 200", [](CSingleNeuron& n) { FastNa(n).m_dEquilibrium = 200; }},
    {"Na equilibrium -200", [](CSingleNeuron& n) { FastNa(n).m_dEquilibrium = -200; }},
    {"all Na current carried by Ca",
     [](CSingleNeuron& n) {
         FastNa(n).m_dFractionCa = 1;
         FastNa(n).m_dMeanMaxCond = FastNa(n).m_dVariedMaxCond = 1e6;
     }},
    {"all Na current carried by Na, variable E Na",
     [](CSingleNeuron& n) {
         FastNa(n).m_dFractionNa = 1;
         FastNa(n).m_dMeanMaxCond = FastNa(n).m_dVariedMaxCond = 1e6;
         n.m_dNaInitial = 1e-4;
         n.m_dNaFluxFactor = 10000;
         // This is a global, not a neuron field, so the archive does not carry it. The test clears
         // it before each setter runs.
         ENaVariable = 1;
     }},
    {"GHK permeability 1e7 with concentrations 1e9",
     [](CSingleNeuron& n) {
         MakeGhkCa(n);
         FastNa(n).m_dGHKPermeability = 1e7;
         // Equal concentrations put the GHK reversal at 0 mV, while permeability times
         // concentration still reaches 1e7 * 1e9 = 1e16.
         FastNa(n).m_dGHKInner = 1e9;
         FastNa(n).m_dGHKOuter = 1e9;
     }},
    {"GHK permeability 1e7 with concentrations 1e-9 and 1e9, valency -3",
     [](CSingleNeuron& n) {
         MakeGhkCa(n);
         // Must follow MakeGhkCa, which sets the valency to 2. The concentrations below differ by
         // a factor of 1e9 / 1e-9 = 1e18.
         FastNa(n).m_nGHKValency = -3;
         FastNa(n).m_dGHKPermeability = 1e7;
         FastNa(n).m_dGHKInner = 1e-9;
         FastNa(n).m_dGHKOuter = 1e9;
     }},
    {"Ca pool at its limits",
     [](CSingleNeuron& n) {
         MakeGhkCa(n);
         FastNa(n).m_dGHKPermeability = 1e7;
         n.m_dCaInitial = 1e8;
         n.m_dCaFluxFactor = 1e6;
         n.m_dCaSeqTau = 0.1;
         n.m_dCaMin = 1000;
         ECaVariable = 1;
     }},
    {"Ca pool at its lower limits",
     [](CSingleNeuron& n) {
         FastNa(n).m_dFractionCa = 1;
         n.m_dCaInitial = 1e-5;
         // The minimum lies above the initial concentration, 1e-4 against 1e-5, so the pool starts
         // below its own floor.
         n.m_dCaMin = 1e-4;
         n.m_dCaSeqTau = 1e5;
         ECaVariable = 1;
     }},
    {"Na pump at its limits",
     [](CSingleNeuron& n) {
         FastNa(n).m_dFractionNa = 1;
         n.m_dNaInitial = 1000;
         n.m_dPumpMax = 10000;
         // A zero time constant reaches the case where a plain division by it would have no finite
         // result.
         n.m_dPumpTau = 0;
         n.m_dPumpTurnOn = 0;
         n.m_dPumpSaturation = 10000;
     }},
};

// Every sample of every trace of the last sweep.
bool AllSamplesFinite(const CAdvHHData& d, QString& which)
{
    // Stops at the first bad sample and leaves the name of its trace in which; otherwise which is
    // untouched. Samples are floats, so a double too large for a float also shows up here, as
    // infinity. Traces without samples pass.
    for (const auto& trace : d.m_traces)
        for (const auto& sweep : trace->m_sweeps)
            for (float v : sweep)
                if (!std::isfinite(v)) {
                    which = trace->m_strName;
                    return false;
                }
    return true;
}

} // namespace

TEST_F(AdvHHExtremeValuesTest, AcceptedValuesGiveOnlyFiniteSamples)
{
    ui.AnswerAllMessages(IDOK);
    for (const Extreme& e : kExtremes) {
        // Both clamp modes run for each entry.
        for (int mode : {CAdvHHData::CURRENT_CLAMP, CAdvHHData::VOLTAGE_CLAMP}) {
            SCOPED_TRACE(std::string(e.what) + (mode == CAdvHHData::VOLTAGE_CLAMP ? ", voltage clamp" : ""));
            // Setters only switch these globals on, so without the reset one entry would change
            // the next.
            ECaVariable = ENaVariable = 0;
            // Leaves only this run's messages for the check on a stopped sweep.
            ui.messages.clear();
            CAdvHHData d;
            d.m_nClampMode = mode;
            CSingleNeuron edited;
            // The edits go into a copy, so the extreme values can reach the model only through the
            // reader.
            edited.CopyFrom(d.m_neuron);
            e.set(edited);
            // What a file holding these values gives: the reader takes them.
            CArchive out;
            // The qualified name bypasses any override and writes the base neuron's layout.
            edited.CBaseNeuron::Serialize(out);
            ASSERT_NO_THROW(ReadNeuronArchive(out.Buffer(), d.m_neuron));
            d.m_bRecordAll = 1;
            d.BuildTraces(false);
            // If BeginSweep refuses, nothing is run, and the checks below still apply.
            if (d.BeginSweep())
                d.RunSweep();
            QString which;
            EXPECT_TRUE(AllSamplesFinite(d, which)) << which.toStdString();
            // An incomplete sweep is allowed, but only with a message; the ASSERT also keeps
            // LastMessage from being asked of an empty list.
            if (!d.SweepComplete()) {
                ASSERT_FALSE(ui.messages.empty()) << "the run stopped without a word";
                EXPECT_TRUE(ui.LastMessage().contains(QStringLiteral("impossible"))) << ui.LastMessage().toStdString();
            }
        }
    }
}
