// The fuzz seeds of stored fields that no edit takes, read as their targets read them:
// each is refused with a message that names the field and the value.
#include "SeedSupport.h"

#include "membrane/BaseNeuron.h"
#include "modelbase/ArchiveState.h"
#include "models/advhh/AdvHHData.h"
#include "models/cable/CableData.h"
#include "models/goldman/GoldmanData.h"
#include "models/hh/HHData.h"
#include "models/network/core/NetworkNeuron.h"
#include "models/network/core/SynapseTables.h"
#include "models/patch/PatchData.h"
#include "models/wilcow/WilCowData.h"
#include "scope/DatTrace.h"
#include "scope/ScrollingScopeData.h"

#include <gtest/gtest.h>

namespace {

// The message of data's refusal of what the archive holds next, or "loaded".
template <class Data> QString RefusalOf(Data& data, CArchive& in)
{
    try {
        data.Serialize(in);
    } catch (const CArchiveException& e) {
        return e.UserMessage();
    }
    return QStringLiteral("loaded");
}

// The message of a refusal, or "loaded". The seeds of most targets start with a byte that
// chooses the layout.
template <class Data> QString Refusal(const char* target, const char* seed, bool layoutByte = true)
{
    const QByteArray bytes = testsupport::FuzzSeed(target, QLatin1String(seed));
    if (layoutByte) {
        EXPECT_EQ(bytes.at(0), 0) << "the seed's first byte chooses the current layout";
    }
    const CArchiveVersionGuard guard;
    Data data;
    if constexpr (std::is_same_v<Data, CScrollingScopeData>)
        data.m_nAxisCount = CScopeData::kAxes;
    CArchive in(bytes.mid(layoutByte ? 1 : 0));
    return RefusalOf(data, in);
}

// The recorded trace that follows the scope data in the scope target's seeds.
QString TraceRefusal(const char* seed)
{
    const QByteArray bytes = testsupport::FuzzSeed("scope_data", QLatin1String(seed));
    const CArchiveVersionGuard guard;
    CScrollingScopeData scope;
    scope.m_nAxisCount = CScopeData::kAxes;
    CArchive in(bytes.mid(1));
    scope.Serialize(in);
    CDatTrace trace;
    return RefusalOf(trace, in);
}

// The same for a synapse type, whose seed's first byte chooses the kind and, with 4, the
// older layout.
template <class Type> QString SynapseRefusal(const char* seed)
{
    const QByteArray bytes = testsupport::FuzzSeed("synapse_types", QLatin1String(seed));
    const CArchiveVersionGuard guard(bytes.at(0) & 4 ? 1 : kCurrentFileVersion);
    Type type;
    CArchive in(bytes.mid(1));
    return RefusalOf(type, in);
}

// The message of a refusal of a seed read whole by the reader given, or "loaded".
template <class Read> QString ReaderRefusal(const char* target, const char* seed, Read read)
{
    const CArchiveVersionGuard guard;
    try {
        read(testsupport::FuzzSeed(target, QLatin1String(seed)));
    } catch (const CArchiveException& e) {
        return e.UserMessage();
    }
    return QStringLiteral("loaded");
}

QString Holds(const char* value, const char* field, const char* rule)
{
    return QStringLiteral("The file holds %1 for the %2, which %3. The file cannot be read.")
        .arg(QLatin1String(value), QLatin1String(field), QLatin1String(rule));
}

TEST(FieldSeedsTest, EachIsRefusedByNameAndValue)
{
    const char* const refresh = "refresh interval of the elapsed time (ms)";
    const char* const step = "integration step (ms)";
    const char* const steps = "must lie between 1e-09 and 1e+09";
    const struct {
        const char* seed;
        QString message;
    } scopeCases[] = {
        // The elapsed time's label would be drawn never, or at every step, and the
        // configuration dialog would not close with OK.
        {"refresh-nan", Holds("nan", refresh, "must lie between 1 and 1e+06")},
        {"refresh-inf", Holds("inf", refresh, "must lie between 1 and 1e+06")},
        {"refresh-0", Holds("0", refresh, "must lie between 1 and 1e+06")},
        {"refresh-minus-1", Holds("-1", refresh, "must lie between 1 and 1e+06")},
        // Runs that Start would refuse.
        {"step-1e308", Holds("1e+308", step, steps)},
        {"step-1e-300", Holds("1e-300", step, steps)},
        {"sweep-1e-300", Holds("1e-300", "sweep duration (ms)", "must lie between 0.01 and 2.14748e+07")},
    };
    for (const auto& c : scopeCases)
        EXPECT_EQ(Refusal<CScrollingScopeData>("scope_data", c.seed), c.message) << c.seed;
    // A trace neither taking part in the run nor not.
    EXPECT_EQ(TraceRefusal("trace-active-switch-2"), Holds("2", "trace active switch", "must lie between 0 and 1"));
    // The high word of a NaN, read as a switch: TEA neither on nor off.
    EXPECT_EQ(Refusal<CHHData>("hh_archive", "tea-switch-nan-high-word"),
              Holds("2146959360", "TEA switch", "must lie between 0 and 1"));
    EXPECT_EQ(Refusal<CPatchData>("patch_archive", "puzzle-switch-2"),
              Holds("2", "puzzle switch", "must lie between 0 and 1"));
    EXPECT_EQ(Refusal<CWilCowData>("wilcow_archive", "stimulus-trace-switch-2", false),
              Holds("2", "stimulus trace switch", "must lie between 0 and 1"));
    // A switch neither on nor off: all electrodes on one axis for one view and on their own
    // for another.
    EXPECT_EQ(Refusal<CCableData>("cable_archive", "separate-axes-switch-2"),
              Holds("2", "separate axes switch", "must lie between 0 and 1"));
    // Neither regulated nor passive chloride.
    EXPECT_EQ(Refusal<CGoldmanData>("goldman_archive", "passive-chloride-switch-2"),
              Holds("2", "passive chloride distribution switch", "must lie between 0 and 1"));
    // A gap junction neither rectifying nor not; in the older layout, a block neither on
    // nor off.
    EXPECT_EQ(SynapseRefusal<CNetworkElectricalSynapse>("rectifying-switch-2"),
              Holds("2", "rectifying switch", "must lie between 0 and 1"));
    EXPECT_EQ(SynapseRefusal<CNetworkSpikingSynapse>("older-voltage-dependent-switch-2"),
              Holds("2", "voltage dependent switch", "must lie between 0 and 1"));
    // Cadmium neither applied nor not: the synapse types took it as off, the channels as on.
    EXPECT_EQ(Refusal<CAdvHHData>("advhh_archive", "cadmium-switch-2"),
              Holds("2", "Cd switch", "must lie between 0 and 1"));
    EXPECT_EQ(Refusal<CAdvHHData>("advhh_archive", "synapse-quantal-switch-2"),
              Holds("2", "quantal switch", "must lie between 0 and 1"));
    // A neuron, a channel and a network neuron each neither on nor off.
    EXPECT_EQ(ReaderRefusal("neuron_archive", "integrate-and-fire-switch-2",
                            [](const QByteArray& bytes) {
                                CBaseNeuron neuron;
                                ReadNeuronArchive(bytes, neuron);
                            }),
              Holds("2", "integrate-and-fire switch", "must lie between 0 and 1"));
    EXPECT_EQ(ReaderRefusal("channel_archive", "requires-activation-switch-2",
                            [](const QByteArray& bytes) { ReadChannelArchive(bytes); }),
              Holds("2", "requires activation switch", "must lie between 0 and 1"));
    EXPECT_EQ(ReaderRefusal("network_neuron", "compartment-switch-2",
                            [](const QByteArray& bytes) {
                                CNetworkNeuron neuron;
                                CArchive in(bytes);
                                neuron.Serialize(in);
                            }),
              Holds("2", "compartment switch", "must lie between 0 and 1"));
}

} // namespace
