// Shared set-up of the advanced HH tests: the program-wide state back at its start, a
// scripted Ui, a seeded engine, and the model's archive put together by hand from its
// layout tables.
#pragma once

#include "../hh/HHArchiveFixtures.h"

#include "membrane/ChanGate.h"
#include "modelbase/ArchiveState.h"
#include "models/advhh/AdvHHData.h"
#include "platform/Archive.h"
#include "platform/Random.h"

#include <cfloat>
#include <climits>

namespace advhhtest {

using namespace hhtest;

// Puts program-wide state back on both sides of a test: the constructor sets what a test starts
// from, the destructor undoes what it may have changed. Members of a derived fixture are built
// after this constructor and destroyed before this destructor, so they live wholly within the
// reset state.
class AdvHHTest : public HHTest {
protected:
    AdvHHTest()
    {
        // The engine outlives a single test, so without a fixed seed the random draws of one test
        // would depend on how many the tests before it had taken.
        RandomEngine().seed(5489u);
        GateLookupTables = 0;
        ECaVariable = ENaVariable = 0;
    }
    ~AdvHHTest() override
    {
        // The constructor leaves these two concentrations alone, so a test that changes them
        // relies on this reset; otherwise the next test would compute its equilibrium potentials
        // from the changed values.
        ExtracellularCa = 3;
        ExtracellularNa = 450;
        GateLookupTables = 0;
    }
};

// The synapse fields a fixture varies; the rest are those of the default type A.
struct SynapseFields {
    std::int32_t traceFlags[4] = {1, 1, 1, 1};
    std::int32_t active = 1, repeat = 1;
    const char* name = "Nicotinic ACh";
    double latency = 10, interval = 20;
    double reversal = 0, duration = 2, decayTau = 2.0 / 7, riseTau = 1.0 / 7, riseFraction = 0.5;
    double conductance = 0.1, facilitation = 1.3, facilTau = 20, fractionCa = 0, fractionNa = 0;
    std::int32_t decrease = 0, voltDep = 0;
    double unblock = 5, fullUnblock = -30, thresholdUnblock = -60;
    std::int32_t form = 0;
    const char* equation = "g * (1 + 4 / (1 + exp((-45- v) / 3)))";
    std::int32_t caDependent = 1;
    double caCeiling = 3, releaseFactor = 1;
    std::int32_t quantal = 0;
    double meanContent = 5;
    std::int32_t pool = 50;
    // Written behind its own length, so an empty vector leaves a single zero in the block.
    std::vector<std::int32_t> counts;
    std::int32_t releaseCount = 0, reserved = 0, shape = 0;
    double tenOverDuration = 0, waveStart = 0;
    std::int32_t colour = 0x000080; // RGB(128, 0, 0)
    // Reaches the block from version 3 on; for older versions a changed value has no effect.
    std::int32_t count = 500;
};

// The synapse type's archive, item by item from its layout table.
inline QByteArray SynapseArchive(int version, const SynapseFields& s)
{
    QByteArray b = WideString(QStringLiteral("start CSynapse")) + I32(version);
    b += I32s({s.traceFlags[0], s.traceFlags[1], s.traceFlags[2], s.traceFlags[3], s.active, s.repeat});
    // Blocks below version 2 have one more integer here; leaving it out would shift everything
    // behind it by four bytes.
    if (version < 2)
        b += I32(77); // read and discarded
    b += WideString(QString::fromUtf8(s.name)) + F64s({s.latency, s.interval});
    b += F64s({s.reversal, s.duration, s.decayTau, s.riseTau, s.riseFraction});
    b += F64s({s.conductance, s.facilitation, s.facilTau, s.fractionCa});
    if (version >= 2)
        b += F64(s.fractionNa);
    b += I32s({s.decrease, s.voltDep}) + F64s({s.unblock, s.fullUnblock, s.thresholdUnblock});
    b += I32(s.form) + WideString(QString::fromLatin1(s.equation));
    b += I32(s.caDependent) + F64s({s.caCeiling, s.releaseFactor});
    b += I32(s.quantal) + F64(s.meanContent) + I32(s.pool);
    b += I32(std::int32_t(s.counts.size())) + I32s(s.counts);
    b += I32s({s.releaseCount, s.reserved, s.shape}) + F64s({s.tenOverDuration, s.waveStart}) + I32(s.colour);
    // Version 0 has no records at all. Version 1 has 15, version 2 inserts one more in the middle
    // for 16, and version 3 appends another for 17.
    if (version >= 1) {
        // The records in their stored order, with the defaults of the dialog's edits.
        b += SpinRecord(1, 200000, 0) + SpinRecord(1, 200000, 3) + SpinRecord(1, 500, -500) +
             SpinRecord(0.1, 200000, 0) + SpinRecord(0.01, 1, 0);
        if (version >= 2)
            b += SpinRecord(0.01, 1, 0);
        b += SpinRecord(1, 1000, 0.1) + SpinRecord(0.01, 0.95, 0.01) + SpinRecord(0.1, 200000, 0.01) +
             SpinRecord(0.1, 1000, 1) + SpinRecord(1, 200, -200) + SpinRecord(1, 200, -200) + SpinRecord(0.1, 10, 0) +
             SpinRecord(1, 1000, 0.1) + SpinRecord(1, 64000, 0.001);
        b += SpinRecordInt(1, 64000, 0);
        if (version >= 3)
            b += SpinRecordInt(5, INT_MAX, 1);
    }
    if (version >= 3)
        b += I32(s.count);
    return b + WideString(QStringLiteral("end CSynapse"));
}

// The five default types as the model's constructor sets them.
inline QByteArray DefaultSynapses()
{
    QByteArray b;
    struct Type {
        const char* name;
        // One switch for the whole row: it fills the four trace flags, active and repeat alike.
        std::int32_t on;
        double reversal, conductance, facilitation, facilTau, fractionCa;
        std::int32_t decrease, voltDep, colour;
    };
    // The columns follow the order of the members of Type. Colours hold red in the low byte, so
    // glycine's 0x008000 is RGB(0, 128, 0) and GABA's 0x800000 is RGB(0, 0, 128).
    const Type types[5] = {
        {"Nicotinic ACh", 1, 0, 0.1, 1.3, 20, 0, 0, 0, 0x000080},
        {"glycine", 0, -70, 1, 1, 1, 0, 0, 0, 0x008000},
        {"GABA", 0, -50, 1, 1, 1, 0, 0, 0, 0x800000},
        {"Muscarinic ACh", 0, -80, 1, 1.3, 20, 0, 1, 0, 0x008080},
        {"NMDA", 0, 0, 0.1, 1.3, 20, 0.5, 0, 1, 0x808000},
    };
    for (const Type& t : types) {
        // Built anew for each row, so what the table leaves out, such as latency, duration and
        // equation, takes the same default for the five types and nothing carries over from the
        // row before.
        SynapseFields s;
        std::fill(std::begin(s.traceFlags), std::end(s.traceFlags), t.on);
        s.active = s.repeat = t.on;
        s.name = t.name;
        s.reversal = t.reversal;
        s.conductance = t.conductance;
        s.facilitation = t.facilitation;
        s.facilTau = t.facilTau;
        s.fractionCa = t.fractionCa;
        s.decrease = t.decrease;
        s.voltDep = t.voltDep;
        s.colour = t.colour;
        // The version number comes from the class, so raising kVersion changes the header at once,
        // but a field that comes with it needs its own step in SynapseArchive.
        b += SynapseArchive(CSynapse::kVersion, s);
    }
    return b;
}

} // namespace advhhtest
