// Archives of gates, channels and neurons put together item by item from their layout
// tables, for comparing with what the code writes and for feeding the readers.
#pragma once

#include "MembraneTestSupport.h"

#include <vector>

namespace membranetest {

// Loads the object from the bytes, which it must read to their end.
template <class T> void LoadArchive(T& object, const QByteArray& bytes)
{
    CArchive ar(bytes);
    object.Serialize(ar);
    // Bytes left over mean that the reader and the layout disagree, which an object with plausible
    // values would not reveal.
    EXPECT_TRUE(ar.AtEnd());
}

// Holds the fields of all gate versions at once, with a sodium activation gate as the default.
// GateArchive picks those its version writes, so setting a field that the version lacks has no
// effect on the bytes.
struct GateFields {
    std::int32_t form = 0;
    double vmid = -40, smid = 5, taumax = 2;
    // The codes go with the shape of the equations below: 3 with the linear term over exp - 1, and
    // 2 with the plain exponential. The h gate further down uses 1 for 1 / (1 + exp).
    std::int32_t alphaType = 3;
    double alpha[3] = {-0.1, 45, -10};
    std::int32_t betaType = 2;
    double beta[3] = {4, 70, -18};
    // The six numbers match the equation when read as (a0 + a1 v) / (a2 + a3 exp((v + a4) / a5)):
    // -4.5 - 0.1 v is -0.1 (v + 45), over -1 + exp((v + 45) / -10).
    double genAlpha[6] = {-4.5, -0.1, -1, 1, 45, -10};
    double genBeta[6] = {4, 0, 0, 1, 70, 18};
    std::int32_t ok[5] = {0, 0, 1, 1, 1}; // pre-defined, user inf/tau, HH-type, generic, user alpha/beta
    // With plain 45 the first equation would be 0/0 at v = -45; 45.001 moves that point to
    // -45.001.
    const char* equations[4] = {"-0.1*(v+45.001)/(exp((v+45.001)/-10)-1)", "4*exp((v + 70) / -18)", "1", "1"};
    std::int32_t exponent = 3;
    const char* description = "Na: m (activation)";
    std::int32_t tables = 0;
    // the spin records' steps, so that a test can tell which were read
    double spinStep = 0.1;
    std::int32_t exponentStep = 1;
};

// The archive of a gate, item by item from the layout table ("read when").
inline QByteArray GateArchive(int version, const GateFields& g)
{
    // The bytes carry no field names between the markers, so the order of these additions is the
    // format itself.
    QByteArray b = WideString(QStringLiteral("start CChanGate")) + I32(version) + I32(g.form);
    b += F64s({g.vmid, g.smid, g.taumax}) + I32(g.alphaType) + F64s({g.alpha[0], g.alpha[1], g.alpha[2]});
    b += I32(g.betaType) + F64s({g.beta[0], g.beta[1], g.beta[2]});
    // Version 3 stores five of the six generic coefficients and version 4 adds the one at index 3.
    // It goes in its place between indices 2 and 4 and not at the end, which is why the two
    // conditions alternate here and again in the spin records.
    if (version >= 3)
        b += F64s({g.genAlpha[0], g.genAlpha[1], g.genAlpha[2]});
    if (version >= 4)
        b += F64(g.genAlpha[3]);
    if (version >= 3)
        b += F64s({g.genAlpha[4], g.genAlpha[5], g.genBeta[0], g.genBeta[1], g.genBeta[2]});
    if (version >= 4)
        b += F64(g.genBeta[3]);
    if (version >= 3)
        b += F64s({g.genBeta[4], g.genBeta[5]});
    b += I32s({g.ok[0], g.ok[1], g.ok[2]});
    // The generic flag of version 3 sits before the user alpha/beta flag, so older versions write
    // four flags and newer ones five.
    if (version >= 3)
        b += I32(g.ok[3]);
    b += I32(g.ok[4]);
    for (const char* e : g.equations)
        b += WideString(QString::fromLatin1(e));
    b += I32(g.exponent) + WideString(QString::fromLatin1(g.description)) + I32(g.tables);
    // The arguments of a spin record are step, maximum, minimum and format, with the maximum
    // before the minimum.
    const QByteArray abc = SpinRecord(g.spinStep, 200, -200, "%lg");
    const QByteArray generic = SpinRecord(g.spinStep, 1e9, -1e9, "%lg");
    // The records add up to 12 for version 2, 22 for version 3 and 24 from version 4 on; versions
    // 0 and 1 have none.
    if (version >= 2) {
        b += abc + abc + SpinRecord(g.spinStep, 1e7, 0, "%lg"); // Vmid, Smid, taumax
        b += SpinRecordInt(1, 3, 1) + abc + abc + abc;          // alpha type, A-C
        b += SpinRecordInt(1, 3, 1) + abc + abc + abc;          // beta type, A-C
    }
    if (version >= 3)
        b += generic + generic + generic;
    if (version >= 4)
        b += generic;
    if (version >= 3)
        b += generic + generic + generic + generic + generic;
    if (version >= 4)
        b += generic;
    if (version >= 3)
        b += generic + generic;
    // The exponent's record dates from version 2 but stays last, so the records of versions 3 and
    // 4 come before it.
    if (version >= 2)
        b += SpinRecordInt(g.exponentStep, 9, 1);
    return b + WideString(QStringLiteral("end CChanGate"));
}

// The standard HH h gate's fields.
inline GateFields HHhFields()
{
    // Starts from the activation gate's defaults, so whatever is not assigned below, such as vmid,
    // the flags and the last two equations, stays as it is there.
    GateFields g;
    g.form = 1;
    g.alphaType = 2;
    const double alpha[] = {0.07, 70, -20}, beta[] = {1, 40, -10};
    // The exponential stands in the denominator here, so the sign of the last coefficient turns:
    // 0.07 / exp((v + 70) / 20) equals 0.07 * exp((v + 70) / -20).
    const double genAlpha[] = {0.07, 0, 0, 1, 70, 20}, genBeta[] = {1, 0, 1, 1, 40, -10};
    std::copy_n(alpha, 3, g.alpha);
    g.betaType = 1;
    std::copy_n(beta, 3, g.beta);
    std::copy_n(genAlpha, 6, g.genAlpha);
    std::copy_n(genBeta, 6, g.genBeta);
    g.equations[0] = "0.07*exp((v+70)/-20)";
    g.equations[1] = "1/(1+exp((v+40)/-10))";
    g.exponent = 1;
    g.description = "Na: h (inactivation)";
    return g;
}

// A list is its count followed by its values: {5, 7} becomes 2, 5, 7, and an empty list is a
// single 0.
inline QByteArray IntList(const std::vector<std::int32_t>& list)
{
    QByteArray b = I32(std::int32_t(list.size()));
    for (std::int32_t v : list)
        b += I32(v);
    return b;
}

// Covers channel versions 0 to 8 together; the notes on the fields tell which versions
// ChannelArchive writes them for.
struct ChannelFields {
    const char* description = "Another fast Na channel";
    const char* shortName = "Na";
    std::int32_t colour = 255;
    std::int32_t traceFlags[4] = {};
    std::vector<std::int32_t> vcTraces, ccTraces; // version 8
    std::int32_t traceAll[2] = {0, 0};            // versions 0 to 7
    std::int32_t kindCode = -1;
    double fractionCa = 0, fractionNa = 0; // version 6 on
    std::int32_t ionCode = 0;              // versions 0 to 5
    double equilibrium = 45, meanCond = 120, totalCond = -1, variedCond = 120, variation = 0.05;
    std::int32_t vary = 0, blocked = 0, locked = 0;
    double unblocked = 1.0;      // version 5 on
    std::int32_t oldBlocked = 0; // versions 0 to 4
    // Finished gate archives, usually from GateArchive. Each brings its own version number, so old
    // gates can be put into a new channel.
    std::vector<QByteArray> gates;
    std::int32_t gateCount = -1; // as written; -1 for the number of gates
    std::int32_t useGHK = 0;
    double permeability = 1.0, inner = 0.1, outer = 10;
    std::int32_t valency = 1;
    std::int32_t requiresActivation = 0;
};

// The archive of a channel, item by item from the layout table.
inline QByteArray ChannelArchive(int version, const ChannelFields& c)
{
    QByteArray b = WideString(QStringLiteral("start CVoltDepChan")) + I32(version);
    b += WideString(QString::fromLatin1(c.description)) + WideString(QString::fromLatin1(c.shortName));
    b += I32(c.colour) + I32s({c.traceFlags[0], c.traceFlags[1], c.traceFlags[2], c.traceFlags[3]});
    // Version 8 replaces a fixed pair of flags with two lists of variable length, so the position
    // of what follows depends on their counts.
    if (version >= 8)
        b += IntList(c.vcTraces) + IntList(c.ccTraces);
    else
        b += I32s({c.traceAll[0], c.traceAll[1]});
    // The double after the kind code is a constant 0 that no field controls.
    b += I32(c.kindCode) + F64(0.0);
    // From version 6 the two fractions and their spin records take the place of the single ion
    // code. These records stand right here and not with the other spin records below.
    if (version >= 6)
        b += F64s({c.fractionCa, c.fractionNa}) + SpinRecord(0.1, 1, 0, "%lg") + SpinRecord(0.1, 1, 0, "%lg");
    else
        b += I32(c.ionCode);
    b += F64s({c.equilibrium, c.meanCond, c.totalCond});
    if (version >= 3)
        b += F64s({c.variedCond, c.variation}) + I32(c.vary);
    b += I32s({c.blocked, c.locked});
    // Same place, different size: a double from version 5 on, a 32-bit integer before.
    if (version >= 5)
        b += F64(c.unblocked);
    else
        b += I32(c.oldBlocked);
    // A gateCount of 0 or more is written even when it disagrees with the gates that follow, which
    // lets a test feed a reader a wrong count.
    b += I32(c.gateCount >= 0 ? c.gateCount : std::int32_t(c.gates.size()));
    for (const QByteArray& gate : c.gates)
        b += gate;
    if (version >= 2)
        b += SpinRecord(1, 200, -200, "%lg") + SpinRecord(0.1, 1e6, 0, "%lg");
    if (version >= 4) {
        // The -1 between permeability and the concentrations is fixed and has no field.
        b += I32(c.useGHK) + F64(c.permeability) + I32(-1) + F64s({c.inner, c.outer}) + I32(c.valency);
        b += SpinRecord(1, 1e9, 1e-9, "%lg") + SpinRecord(1, 1e9, 1e-9, "%lg") + SpinRecord(1, 1e7, 0, "%lg");
    }
    if (version >= 7)
        b += I32(c.requiresActivation);
    return b + WideString(QStringLiteral("end CVoltDepChan"));
}

struct NeuronFields {
    double diameter = 50;
    // capacitance, leak equilibrium, leak conductance, threshold, AHP conductance
    double mean[5] = {1.0, -60, 0.3, -40, 0.4};
    // Equal to the means by default, so a reader that mixes up the two arrays goes unnoticed until
    // a test gives them different values.
    double varied[5] = {1.0, -60, 0.3, -40, 0.4};
    double variation[5] = {0.05, 0.05, 0.05, 0.05, 0.05};
    std::int32_t vary[5] = {0, 0, 0, 0, 0};
    double initialV = -70, neuronFactor = 1.0;
    std::int32_t integrateAndFire = 1;
    double spikePeak = 0, spikeStrength = 10, refractory = 2, relAccommodation = 0.3, accommodationTau = 10;
    double ahpEquilibrium = -70, ahpTau = 3, noise = 0, tonic = 0;
    std::int32_t ouCurrent = 0;
    double ouSD = 0.05, ouTau = 5, synTrigger = 0;
    std::vector<QByteArray> channels;
    double caInitial = 100, caFlux = 25, caSeqTau = 500, caMin = 0.1, naInitial = 50, naFlux = 1;
    double pumpMax = 0.4, pumpMid = 14.5, pumpInvSens = 0.4;
    std::int32_t pumpType = 0;
    const char* pumpEqn = "0";
    double pumpTurnOn = 10, pumpSaturation = 90;
    std::int32_t eCaVariable = 0, eNaVariable = 0;
    double extNa = 450, extCa = 3;
    std::int32_t ouActive[2] = {0, 0};
    double ou[2][4] = {{0, 0.1, 0.03, 3}, {-75, 0.5, 0.06, 10}};
    double pumpTau = 0, length = 100;
    std::int32_t cylinder = 0, compartment = 0, naPerSpike = 0;
    double naCharge = 1.4;
    std::int32_t caPerSpike = 0;
    double caCharge = 1.4;
    double spinStep = 0; // 0: the defaults; otherwise every neuron record has this step
};

// The neuron's spin records of group A (the four Ca records, the 19 entry records and
// the model-wide extracellular Ca record), group B and group C, with their defaults.
inline QByteArray NeuronSpin(const NeuronFields& n, double step, double max, double min)
{
    // A spinStep of 0 means not set, so a record with a step of 0 cannot be asked for through it.
    // Maximum and minimum keep their defaults in either case.
    return SpinRecord(n.spinStep != 0 ? n.spinStep : step, max, min);
}

inline QByteArray NeuronArchiveBytes(int version, const NeuronFields& n)
{
    QByteArray b = WideString(QStringLiteral("start CBaseNeuron")) + I32(version) + F64(n.diameter);
    // Three of the five means are written here. The threshold (index 3) and the AHP conductance
    // (index 4) follow further down, among the values they belong to.
    b += F64s({n.mean[0], n.mean[1], n.mean[2]});
    // For the first three parameters version 2 groups by kind: three varied values, three
    // variations, three flags. The other two parameters are written one at a time as value,
    // variation and flag.
    if (version >= 2) {
        b += F64s({n.varied[0], n.varied[1], n.varied[2]}) + F64s({n.variation[0], n.variation[1], n.variation[2]});
        b += I32s({n.vary[0], n.vary[1], n.vary[2]});
    }
    b += F64s({n.initialV, n.neuronFactor}) + I32(n.integrateAndFire) + F64(n.mean[3]);
    if (version >= 2)
        b += F64s({n.varied[3], n.variation[3]}) + I32(n.vary[3]);
    b += F64s({n.spikePeak, n.spikeStrength, n.refractory, n.relAccommodation, n.accommodationTau, n.ahpEquilibrium,
               n.mean[4]});
    if (version >= 2)
        b += F64s({n.varied[4], n.variation[4]}) + I32(n.vary[4]);
    b += F64s({n.ahpTau, n.noise, n.tonic}) + I32(n.ouCurrent) + F64s({n.ouSD, n.ouTau, n.synTrigger});
    // The count is the true number of channels; unlike the gate count of a channel, it cannot be
    // set apart from the list.
    b += I32(std::int32_t(n.channels.size()));
    for (const QByteArray& channel : n.channels)
        b += channel;
    b += F64s({n.caInitial, n.caFlux, n.caSeqTau, n.caMin, n.naInitial, n.naFlux, n.pumpMax, n.pumpMid, n.pumpInvSens});
    b += I32(n.pumpType) + WideString(QString::fromLatin1(n.pumpEqn));
    if (version >= 1) {
        // Each row is step, maximum and minimum, as NeuronSpin takes them. The first four rows are
        // the Ca records and the other 19 the entry records.
        const double groupA[23][3] = {
            {0.1, 1e8, 1e-5},   {1, 1e6, 1e-4},      {10, 1e5, 0.1},    {0.1, 1000, 1e-4}, // Ca
            {0.1, 1000, 1e-6},  {1, 500, -500},      {0.1, 1000, 1e-4}, {0.1, 500, 0},     {1, 500, -500},
            {0.1, 1000, -1000}, {0.001, 1000, 1e-9}, {1, 1000, 0.01},   {1, 100, -100},    {1, 50, 1},
            {0.01, 1, 0},       {1, 1000, 1},        {1, -10, -150},    {0.1, 100, 0},     {1, 100, 1},
            {1, 50, -30},       {1, 1000, 1},        {1, 200, -200},    {1, 1000, 0.1}};
        for (const auto& r : groupA)
            b += NeuronSpin(n, r[0], r[1], r[2]);
        // Calls SpinRecord directly, so spinStep does not touch it: the record belongs to the
        // model and not to the neuron.
        b += SpinRecord(0.1, 1e8, 1e-5, "%lg"); // the model-wide extracellular Ca record
    }
    // From here on additions follow in version order, so a newer archive repeats the older layout
    // and then goes on. Version 2 is the exception, with its values placed in between further up.
    if (version >= 3) {
        const double groupB[6][3] = {{5, 1000, 1e-4}, {0.1, 1000, 1e-4},  {1, 10000, 1e-4},
                                     {0.1, 10000, 0}, {0.1, 10000, 1e-5}, {0.1, 10000, 1e-5}};
        for (const auto& r : groupB)
            b += NeuronSpin(n, r[0], r[1], r[2]);
        // Both values come first and then both records, unlike version 8 below, where a record
        // directly follows its value.
        b += F64s({n.pumpTurnOn, n.pumpSaturation}) + NeuronSpin(n, 1, 10000, 0) + NeuronSpin(n, 1, 10000, 0);
    }
    if (version >= 4)
        b += I32s({n.eCaVariable, n.eNaVariable});
    if (version >= 5) {
        b += F64s({n.extNa, n.extCa});
        // Each of the two groups is complete before the next begins: the active flag, four values,
        // then the four spin records for those values in the same order.
        for (int g = 0; g < 2; ++g) {
            b += I32(n.ouActive[g]) + F64s({n.ou[g][0], n.ou[g][1], n.ou[g][2], n.ou[g][3]});
            b += NeuronSpin(n, 1, 200, -200) + NeuronSpin(n, 0.1, 1000, 0) + NeuronSpin(n, 0.1, 1000, 0) +
                 NeuronSpin(n, 1, 100, 0);
        }
    }
    if (version >= 6)
        b += F64(n.pumpTau) + NeuronSpin(n, 1000, 100000, 0);
    if (version >= 7)
        b += F64(n.length) + NeuronSpin(n, 1, 10000, 1) + I32s({n.cylinder, n.compartment});
    if (version >= 8) {
        b += I32(n.naPerSpike) + F64(n.naCharge) + NeuronSpin(n, 0.1, 1000, 0);
        b += I32(n.caPerSpike) + F64(n.caCharge) + NeuronSpin(n, 0.1, 1000, 0);
    }
    return b + WideString(QStringLiteral("end CBaseNeuron"));
}

} // namespace membranetest
