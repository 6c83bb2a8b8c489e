// The advanced HH block of the parameter file and its synapse types against archives
// written by hand from the layout tables, in the current version and the older ones,
// and cut short.
#include "AdvHHTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace advhhtest;

namespace {

// What the scope base and the neuron core write for a fresh model: their own layouts,
// tested with their own classes.
QByteArray BaseBlock()
{
    CAdvHHData fresh;
    CArchive ar;
    // The qualified call bypasses the model's own override, so just the scope base's part is
    // written. A plain Serialize call would put the whole model block here and the fixture would
    // contain it twice.
    fresh.CScrollingScopeData::Serialize(ar);
    return ar.Buffer();
}

// As with the base block, the explicit CBaseNeuron call leaves out what the derived neuron adds;
// AdvHHBlock puts that frame around it by hand.
QByteArray NeuronCoreBlock()
{
    CAdvHHData fresh;
    CArchive ar;
    fresh.m_neuron.CBaseNeuron::Serialize(ar);
    return ar.Buffer();
}

QByteArray Floats(std::initializer_list<float> values)
{
    QByteArray b;
    for (float v : values)
        b += F32(v);
    return b;
}

// The items of the block that the tests vary. The defaults make a block that loads, so a test
// changes one field and knows that a refusal comes from it.
struct BlockFields {
    std::int32_t flag18 = 1, flag25 = 1;
    std::int32_t clampMode = 0;
    std::int32_t cadmium = 0;
    double settling = 0;
    std::int32_t adaptive = 0;
    double holdV = -70;
};

// The model's block, item by item; versions before 5 lack what their rows say.
QByteArray AdvHHBlock(int version, const BlockFields& f = {})
{
    // The order is that of the stored block: the base's data first, then the class's start marker
    // and version. TooNewVersionsAreRefused searches for this marker and version to alter the
    // number.
    QByteArray b = BaseBlock() + WideString(QStringLiteral("start CAdvHHData")) + I32(version);
    // Switches 2, 5, 4, 3, 7, 1, 6, 8, 9, 10; five reserved; 18, 14, 22, 23; one reserved;
    // 15, 17, 20, 21, 16, 19, 25; eight reserved; 24.
    b += I32s({0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, f.flag18, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, f.flag25});
    // This closes the run of switches begun above: eight reserved words, then switch 24 as 1.
    b += I32s({0, 0, 0, 0, 0, 0, 0, 0, 1});
    b += I32(0);
    // One row for each trace type. The last column is the colour with red in the lowest byte, so
    // 0xFF00FF in row 9 is read back as RGB(255, 0, 255).
    const std::int32_t types[11][3] = {
        {1, 1, 0x0000FF}, {0, 1, 0x00FF00}, {0, 0, 0x00FFFF}, {0, 0, 0xFFFF00}, {0, 0, 0xFF00FF}, {0, 0, 0xFF00FF},
        {0, 0, 0x006AD4}, {0, 0, 0xFF00FF}, {0, 0, 0xFF00FF}, {0, 0, 0xFF00FF}, {0, 0, 0xFF00FF},
    };
    // Types 9 and 10 exist from version 4 on. An older block is therefore two records of four
    // integers shorter, and a reader that expected eleven would take the following items for
    // types.
    for (int t = 0; t < (version >= 4 ? 11 : 9); ++t)
        b += I32s({0, types[t][0], types[t][1], types[t][2]});
    b += I32s({0, 0});
    // Shown in voltage and current clamp, sizes, current-clamp then voltage-clamp range.
    b += I32s({1, 1, 1, 1}) + Floats({40, -80, 20, -100});
    b += I32s({0, 1, 1, 1}) + Floats({5, 0, 5, 0});
    // The current axis: 60 to -60 in current clamp, 150 to -150 in voltage clamp.
    // FieldsAreReadFromTheirPlaces looks for the 150 as the voltage-clamp default top.
    b += I32s({1, 1, 1, 1}) + Floats({60, -60, 150, -150});
    b += I32s({1, 1, 1, 1}) + Floats({3, 0, 5, 0});
    b += I32s({0, 0, 1, 1}) + Floats({1, 0, 1, 0});
    b += I32s({0, 0, 1, 1}) + Floats({200, 0, 200, 0});
    b += I32s({0, 0, 1, 1}) + Floats({200, 0, 200, 0});
    b += I32(f.cadmium);
    // Each drug is an applied switch and two strings, the second being its name. The list has a
    // fixed length of five and no count, so the two unused places must be written as well, with
    // empty strings.
    b += I32(0) + WideString(QStringLiteral("1")) + WideString(QStringLiteral("TTX"));
    b += I32(0) + WideString(QStringLiteral("2")) + WideString(QStringLiteral("TEA"));
    b += I32(0) + WideString(QStringLiteral("A")) + WideString(QStringLiteral("α BT"));
    for (int i = 0; i < 2; ++i)
        b += I32(0) + WideString(QString()) + WideString(QString());
    b += I32(f.clampMode);
    b += F64s({2, 0, 0, 0, 0.5, 80, 1, 200});
    // The holding potential is the third value of this line, after two that the tests leave alone;
    // it is read into m_dProtocol[HOLD_V].
    b += F64s({10, 0, f.holdV, 2, 5, 0, 10, 0, 0});
    b += I32s({0, 0}) + F64s({0, 1, 0, 0}) + I32s({0, 0, 0, 0});
    b += I32s({1, 1, 1}) + F64s({f.settling, 0}) + I32(f.adaptive);
    b += F64s({10, 0.02, 0.005, 5, 0.5}) + F64(3);
    b += DefaultSynapses();
    // The neuron is its core block followed by a frame of the derived class, which holds nothing
    // but a zero between its markers.
    b += NeuronCoreBlock() + WideString(QStringLiteral("start CSingleNeuron")) + I32(0) +
         WideString(QStringLiteral("end CSingleNeuron"));
    // The trace list is a count followed by its records. ImpossibleValuesAndCountsAreRefused finds
    // exactly these bytes to overwrite the count, so a change here must be made there too.
    b += I32(1) + TraceRecord(0x0000FF, QStringLiteral("Voltage (mV)"), {{-70.0f, -69.5f, -69.0f}});
    // The version conditions add up: version 0 goes from the traces straight to the end marker,
    // version 1 adds these seventeen spin records, and later versions append after them. Each
    // record is given as step, maximum, minimum, with DBL_MAX where there is no practical upper
    // limit.
    if (version > 0) {
        b += SpinRecord(0.1, 1000, -1000) + SpinRecord(0.1, 1000, -1000);
        b += SpinRecord(1, DBL_MAX, 0) + SpinRecord(1, DBL_MAX, 0);
        b += SpinRecord(0.5, DBL_MAX, 0) + SpinRecord(0.5, DBL_MAX, 0);
        b += SpinRecord(1, DBL_MAX, 0) + SpinRecord(1, DBL_MAX, 0);
        b += SpinRecord(1, DBL_MAX, 0) + SpinRecord(1, 200, -200) + SpinRecord(1, 200, -200);
        b += SpinRecord(1, DBL_MAX, 0) + SpinRecord(1, DBL_MAX, 0) + SpinRecord(1, 200, -200);
        b += SpinRecord(1, DBL_MAX, 0) + SpinRecord(1, DBL_MAX, 0) + SpinRecord(1, DBL_MAX, 0);
    }
    // From version 2 on the block has the two stimulus expressions, the voltage-clamp one last.
    // Its text equals that of a fresh model, which is why the test of older versions can expect it
    // even where the block lacks it.
    if (version > 1)
        b += I32s({1, 0}) + WideString(QStringLiteral("t < 5 ? 0 : t >= 5.5 ? 0 : 2")) + I32(0) +
             WideString(QStringLiteral("t < 5 ? -70 : 0"));
    // The sample times are a list of lists: one sweep, then its length of three, then the three
    // times as 32-bit floats.
    if (version > 2)
        b += I32(1) + I32(3) + Floats({0.0f, 0.01f, 0.03f});
    return b + WideString(QStringLiteral("end CAdvHHData"));
}

// Reads a block into the model and checks that no byte is left over, which catches a reader that
// skips an item. A refusal leaves as CArchiveException before that check; LoadMessage depends on
// this.
void Load(CAdvHHData& data, const QByteArray& bytes)
{
    CArchiveVersionGuard guard;
    CArchive ar(bytes);
    data.Serialize(ar);
    EXPECT_TRUE(ar.AtEnd());
}

// An archive made without bytes is one that stores. The model is not const because the same
// Serialize both reads and writes it.
QByteArray Store(CAdvHHData& data)
{
    CArchive ar;
    data.Serialize(ar);
    return ar.Buffer();
}

class AdvHHArchiveTest : public AdvHHTest {};

} // namespace

// Reading and storing again must give the same bytes, so items that no assertion names are covered
// too: a value read into the wrong place or dropped changes the output.
TEST_F(AdvHHArchiveTest, DefaultModelIsStoredAsTheLayoutSays)
{
    // A fresh model has no traces and no sample times; the fixture's trace and sweep
    // times are read, then stored as read.
    BlockFields f;
    const QByteArray fixture = AdvHHBlock(5, f);
    CAdvHHData loaded;
    Load(loaded, fixture);
    // The sizes are asserted, not just expected, because the next line uses element 0; with an
    // empty list it would reach past the end.
    ASSERT_EQ(loaded.m_traces.size(), 1u);
    EXPECT_EQ(loaded.Trace(0)->m_strName, QStringLiteral("Voltage (mV)"));
    ASSERT_EQ(loaded.m_sampleTimes.size(), 1u);
    EXPECT_EQ(loaded.m_sampleTimes[0], (std::vector<float>{0.0f, 0.01f, 0.03f}));
    EXPECT_EQ(Store(loaded), fixture);
}

// Each varied field differs from its default in BlockFields. A reader that skipped one, or was
// shifted by an item, would leave the old value or find a neighbour's.
TEST_F(AdvHHArchiveTest, FieldsAreReadFromTheirPlaces)
{
    BlockFields f;
    f.clampMode = 1;
    f.cadmium = 1;
    f.settling = 25;
    f.adaptive = 1;
    f.holdV = -65;
    CAdvHHData data;
    Load(data, AdvHHBlock(5, f));
    EXPECT_EQ(data.m_nClampMode, 1);
    EXPECT_EQ(data.m_bCadmium, 1);
    EXPECT_DOUBLE_EQ(data.m_dSettling, 25);
    EXPECT_EQ(data.m_bAdaptive, 1);
    EXPECT_DOUBLE_EQ(data.m_dProtocol[CAdvHHData::HOLD_V], -65);
    // The Greek letter shows that the names pass through the archive as wide text and are not
    // narrowed to an 8-bit character set.
    EXPECT_EQ(data.m_drugs[2].name, QStringLiteral("α BT"));
    EXPECT_EQ(data.m_synapses[4].m_strName, QStringLiteral("NMDA"));
    EXPECT_DOUBLE_EQ(data.m_synapses[4].m_dFractionCa, 0.5);
    EXPECT_EQ(data.m_neuron.ChannelCount(), 2);
    // The loaded ranges are the ones "Revert" goes back to; voltage clamp's apply.
    EXPECT_FLOAT_EQ(data.m_fDefTop[CAdvHHData::VOLTAGE_CLAMP][CAdvHHData::AXIS_CURRENT], 150);
    // With clamp mode 1 the axis takes the second pair of the voltage row, so its top is 20 and
    // not the 40 of current clamp.
    EXPECT_DOUBLE_EQ(data.m_axes[CAdvHHData::AXIS_VOLTAGE].m_dTop, 20);
}

TEST_F(AdvHHArchiveTest, OlderVersionsReadWithTheirDifferences)
{
    for (int version = 0; version <= 4; ++version) {
        SCOPED_TRACE(version);
        BlockFields f;
        // The block holds 0 for both words, so reading 1 below proves that the reader overrides
        // what older files contain.
        f.flag18 = f.flag25 = 0;
        CAdvHHData data;
        // A colour that the fixture does not use marks type 9 beforehand. Versions 0 to 3 must
        // leave it standing, while version 4 replaces it with the stored one.
        data.m_crType[9] = RGB(1, 2, 3);
        Load(data, AdvHHBlock(version, f));
        // The two permissions were granted before they were stored.
        EXPECT_EQ(data.Switch(18), 1);
        EXPECT_EQ(data.Switch(25), 1);
        // Nine trace types before version 4: the last two keep their values.
        EXPECT_EQ(data.m_crType[9], version >= 4 ? RGB(255, 0, 255) : RGB(1, 2, 3));
        EXPECT_EQ(data.m_sampleTimes.size(), version > 2 ? 1u : 0u);
        EXPECT_EQ(data.m_strVCExpression, QStringLiteral("t < 5 ? -70 : 0"));
    }
}

// Cutting the block anywhere must end in an archive exception, not in a partly read model that
// passes for a whole one.
TEST_F(AdvHHArchiveTest, EveryShortenedBlockIsRefusedCleanly)
{
    const QByteArray fixture = AdvHHBlock(5);
    // The first 200 lengths are tried one by one, then each 97th: 200, 297, 394 and so on. As 97
    // is one more than a multiple of eight, successive cuts move through different offsets within
    // the 4- and 8-byte items. The full length is never reached, since it would load.
    for (qsizetype n = 0; n < fixture.size(); n += n < 200 ? 1 : 97) {
        // A fresh model for each length, because a refused read may already have changed some
        // values.
        CAdvHHData data;
        CArchiveVersionGuard guard;
        CArchive ar(fixture.left(n));
        EXPECT_THROW(data.Serialize(ar), CArchiveException) << n;
    }
}

TEST_F(AdvHHArchiveTest, ImpossibleValuesAndCountsAreRefused)
{
    struct Case {
        const char* what;
        BlockFields fields;
    };
    BlockFields badClamp;
    badClamp.clampMode = 2;
    BlockFields badHold;
    // 1e300 is a finite number, so a check for infinity or not-a-number alone would let it pass;
    // the range of the holding potential has to be tested.
    badHold.holdV = 1e300;
    for (const Case& c : {Case{"clamp mode", badClamp}, Case{"holding potential", badHold}}) {
        SCOPED_TRACE(c.what);
        CAdvHHData data;
        CArchiveVersionGuard guard;
        CArchive ar(AdvHHBlock(5, c.fields));
        EXPECT_THROW(data.Serialize(ar), CArchiveException);
    }
    // A trace count far beyond the bytes left.
    QByteArray bytes = AdvHHBlock(5);
    // The same bytes as in AdvHHBlock, count first. If the two differ, indexOf gives -1 and the
    // assertion below stops the test before it damages some other place.
    const QByteArray traces =
        I32(1) + TraceRecord(0x0000FF, QStringLiteral("Voltage (mV)"), {{-70.0f, -69.5f, -69.0f}});
    const qsizetype at = bytes.indexOf(traces);
    ASSERT_GT(at, 0);
    // Four bytes replace four, so the rest of the block stays in position and the count is the
    // sole error. The reader has to compare it with the bytes left before making room for a
    // hundred million traces.
    bytes.replace(at, 4, I32(100000000));
    CAdvHHData data;
    CArchiveVersionGuard guard;
    CArchive ar(bytes);
    EXPECT_THROW(data.Serialize(ar), CArchiveException);
    // This value is not a member of the model, so it outlives the failed load; it must still be 3
    // after the exception.
    EXPECT_DOUBLE_EQ(ExtracellularCa, 3);
}

TEST_F(AdvHHArchiveTest, TooNewVersionsAreRefused)
{
    QByteArray bytes = AdvHHBlock(5);
    // The version number alone could occur in many places, so it is searched for together with the
    // marker in front of it. The replacement has the same length and differs only in the 6, one
    // above the version the other tests treat as current.
    const QByteArray tag = WideString(QStringLiteral("start CAdvHHData")) + I32(5);
    bytes.replace(bytes.indexOf(tag), tag.size(), WideString(QStringLiteral("start CAdvHHData")) + I32(6));
    CAdvHHData data;
    CArchiveVersionGuard guard;
    CArchive ar(bytes);
    try {
        data.Serialize(ar);
        FAIL() << "read";
    } catch (const CArchiveException& e) {
        // The cause is checked because a too new file must be told apart from a damaged one, which
        // raises the same exception type.
        EXPECT_EQ(e.m_cause, CArchiveException::tooNewVersion);
    }
}

// The two sweeps have different lengths, four and two, so a reader that used one length for both
// would fail. Exact comparison is right here because the times are floats in memory and in the
// archive.
TEST_F(AdvHHArchiveTest, AdaptiveSampleTimesRoundTrip)
{
    CAdvHHData data;
    data.m_sampleTimes = {{0.0f, 0.01f, 0.03f, 0.07f}, {0.0f, 1e-3f}};
    CAdvHHData again;
    Load(again, Store(data));
    EXPECT_EQ(again.m_sampleTimes, data.m_sampleTimes);
}

TEST_F(AdvHHArchiveTest, SynapseTypeIsStoredAsTheLayoutSays)
{
    SynapseFields f;
    f.quantal = 1;
    // The zero in the middle must survive as an entry of its own: the list is three long, not two.
    f.counts = {3, 0, 2};
    f.releaseCount = 5;
    f.shape = 2;
    const QByteArray fixture = SynapseArchive(3, f);
    CSynapse s;
    CArchive in(fixture);
    s.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(s.m_strName, QStringLiteral("Nicotinic ACh"));
    EXPECT_EQ(s.m_quantalCounts, (std::vector<std::int32_t>{3, 0, 2}));
    EXPECT_EQ(s.m_nShape, CSynapse::kDualExp);
    // Storing the type again compares the remaining fields with the fixture without naming them
    // one by one.
    CArchive out;
    s.Serialize(out);
    EXPECT_EQ(out.Buffer(), fixture);
}

// Values that a version does not store must stay as they were in the object. The sodium fraction
// shows both sides: it keeps 0.5 in versions 0 and 1 and becomes 0.25 in version 2, while the
// count stays 42 in all three.
TEST_F(AdvHHArchiveTest, OlderSynapseVersionsKeepWhatTheyLack)
{
    for (int version = 0; version <= 2; ++version) {
        SCOPED_TRACE(version);
        SynapseFields f;
        f.fractionNa = 0.25;
        f.count = 7;
        CSynapse s;
        s.m_dFractionNa = 0.5;
        s.m_nCount = 42;
        CArchive in(SynapseArchive(version, f));
        s.Serialize(in);
        EXPECT_TRUE(in.AtEnd());
        EXPECT_DOUBLE_EQ(s.m_dFractionNa, version >= 2 ? 0.25 : 0.5);
        EXPECT_EQ(s.m_nCount, 42);
    }
}

TEST_F(AdvHHArchiveTest, SynapseValuesThatBreakTheScheduleAreRefused)
{
    struct Case {
        const char* what;
        double interval, duration, riseFraction;
        std::int32_t pool, shape;
    };
    // Each row spoils one value and keeps the others usable: interval 20, duration 2, rise
    // fraction 0.5, pool 50, shape 0. The rise fraction of 1 is paired with shape 2, the dual
    // exponential.
    const Case cases[] = {
        {"interval 0", 0, 2, 0.5, 50, 0},     {"duration 0", 20, 0, 0.5, 50, 0}, {"rise fraction 1", 20, 2, 1, 50, 2},
        {"negative pool", 20, 2, 0.5, -1, 0}, {"shape 3", 20, 2, 0.5, 50, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SynapseFields f;
        f.interval = c.interval;
        f.duration = c.duration;
        f.riseFraction = c.riseFraction;
        f.pool = c.pool;
        f.shape = c.shape;
        CSynapse s;
        CArchive in(SynapseArchive(3, f));
        EXPECT_THROW(s.Serialize(in), CArchiveException);
    }
    // A quantal count list longer than the bytes left.
    SynapseFields f;
    f.counts = {1};
    QByteArray bytes = SynapseArchive(3, f);
    // The pool of 50, the list length 1 and its single entry 1 stand next to each other. Searching
    // for the three together finds the place, and the offset of 4 then skips the pool to reach the
    // length.
    const qsizetype pool = bytes.indexOf(I32(50) + I32(1) + I32(1));
    ASSERT_GT(pool, 0);
    // The largest positive 32-bit integer is not caught by a test for negative counts. Four bytes
    // for each entry would also exceed 32 bits, so the comparison with the rest of the file must
    // not overflow.
    bytes.replace(pool + 4, 4, I32(0x7FFFFFFF));
    CSynapse s;
    CArchive in(bytes);
    try {
        s.Serialize(in);
        ADD_FAILURE() << "read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.UserMessage(), QStringLiteral("The file holds 2147483647 for the count of a synapse's quantal "
                                                  "release counts, which must not be negative nor more than the rest "
                                                  "of the file holds. The file cannot be read."));
    }
}

namespace {

// Lets the tables below pass plain literals. The call names its namespace so that it reaches the
// shared helper and not this function of the same name.
QString SwitchRefusal(const char* value, const char* name)
{
    return testsupport::SwitchRefusal(QLatin1String(value), name);
}

QByteArray U16(std::uint16_t v)
{
    return QByteArray(reinterpret_cast<const char*>(&v), 2);
}

// Increase, caFlag and square start at 5, 3 and 9 on purpose: the unchanged record must load,
// which shows that these flags are not held to 0 or 1. The trace flag is 32 bits wide, unlike the
// others, so it can take values above 65535.
struct LegacySwitches {
    std::uint16_t active = 1, repeat = 0, increase = 5, voltDep = 0, caFlag = 3, quantal = 1, square = 9;
    std::int32_t trace = 1;
};

// The older layout's record of a type: the flags it converts (increase, calcium, square)
// are read as non-zero, the others are switches.
QByteArray LegacySynapseRecord(const LegacySwitches& f)
{
    // This record has neither a start marker nor a version in front, so the reader cannot
    // recognise it by itself; the caller has to choose SerializeRecord.
    QByteArray b = WideString(QStringLiteral("Neuron Synapse")) + U16(f.active) + F64(10) + U16(f.repeat) + F64(20);
    b += WideString(QStringLiteral("Nicotinic ACh")) + F64s({0, 2, 0.1, 1.3, 20}) + U16(f.increase);
    b += I32s({1, f.trace, 0, 1}) + U16(f.voltDep) + F64s({1, 2, 3, 4});
    b += U16(f.caFlag) + F64(0.25) + U16(f.quantal) + F64(5) + U16(50) + U16(f.square) + F64(0) + F64(0);
    return b + I32(0x000080) + I32(1234);
}

// The refusal of a model's block, or nothing when it loads.
QString LoadMessage(const QByteArray& bytes)
{
    // Goes through Load, so an accepted block is also checked for bytes left over. Other exception
    // types are not caught and fail the test.
    CAdvHHData read;
    try {
        Load(read, bytes);
    } catch (const CArchiveException& e) {
        return e.UserMessage();
    }
    return QString();
}

QString SynapseMessage(const QByteArray& bytes, bool legacy)
{
    CSynapse s;
    CArchive in(bytes);
    try {
        // The two layouts have separate entry points. Passing the wrong flag would read the bytes
        // of one as the other and give a misleading message.
        if (legacy)
            s.SerializeRecord(in);
        else
            s.Serialize(in);
    } catch (const CArchiveException& e) {
        return e.UserMessage();
    }
    EXPECT_TRUE(in.AtEnd());
    return QString();
}

} // namespace

TEST_F(AdvHHArchiveTest, SynapseSwitchesOtherThanZeroOrOneAreRefusedByName)
{
    using F = SynapseFields;
    using L = LegacySwitches;
    // A row fills in one of the two change functions, matching its version, or neither to try the
    // defaults. An empty message means that the record must load. The legacy 65535 is reported as
    // such and not as -1, since the 16-bit flags are unsigned.
    const struct {
        int version; // -1: the older layout's record
        std::function<void(F&)> change;
        std::function<void(L&)> legacy;
        QString message;
    } cases[] = {
        {3, [](F& f) { f.traceFlags[1] = 2; }, {}, SwitchRefusal("2", "synapse trace")},
        {3, [](F& f) { f.active = -1; }, {}, SwitchRefusal("-1", "synapse active")},
        {3, [](F& f) { f.repeat = 2146959360; }, {}, SwitchRefusal("2146959360", "synapse repeat")},
        {3, [](F& f) { f.decrease = 2; }, {}, SwitchRefusal("2", "synapse decrease")},
        {3, [](F& f) { f.voltDep = -1; }, {}, SwitchRefusal("-1", "make voltage dependent")},
        {3, [](F& f) { f.caDependent = 2; }, {}, SwitchRefusal("2", "[Ca]ext dependent")},
        {3, [](F& f) { f.quantal = 2146959360; }, {}, SwitchRefusal("2146959360", "quantal")},
        {1, [](F& f) { f.repeat = 2; }, {}, SwitchRefusal("2", "synapse repeat")},
        {0, [](F& f) { f.traceFlags[3] = -1; }, {}, SwitchRefusal("-1", "synapse trace")},
        {-1, {}, [](L& f) { f.active = 2; }, SwitchRefusal("2", "synapse active")},
        {-1, {}, [](L& f) { f.repeat = 65535; }, SwitchRefusal("65535", "synapse repeat")},
        {-1, {}, [](L& f) { f.trace = 2146959360; }, SwitchRefusal("2146959360", "synapse trace")},
        {-1, {}, [](L& f) { f.voltDep = 2; }, SwitchRefusal("2", "make voltage dependent")},
        {-1, {}, [](L& f) { f.quantal = 2; }, SwitchRefusal("2", "quantal")},
        {-1, {}, {}, QString()},
        {3, [](F& f) { f.active = f.repeat = f.decrease = f.voltDep = f.caDependent = f.quantal = 0; }, {}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Several rows share a message, so the version is traced as well to tell them apart in a
        // failure.
        SCOPED_TRACE(c.version);
        F f;
        L l;
        if (c.change)
            c.change(f);
        if (c.legacy)
            c.legacy(l);
        const bool legacy = c.version < 0;
        EXPECT_EQ(SynapseMessage(legacy ? LegacySynapseRecord(l) : SynapseArchive(c.version, f), legacy), c.message);
    }
}

// The model's switches, each block's and its synapse types', refused by name in the
// current version and an older one; the channel options and the words no edit sets are
// kept as they stand.
TEST_F(AdvHHArchiveTest, BlockSwitchesOtherThanZeroOrOneAreRefusedByName)
{
    using D = CAdvHHData;
    // The changes are made in memory and stored before they are read, so storing must let them
    // through; the refusal comes from loading.
    const struct {
        std::function<void(D&)> change;
        QString message;
    } cases[] = {
        {[](D& d) { d.Switch(D::SW_CLAMP_CHOICE) = 2; }, SwitchRefusal("2", "clamp mode choice")},
        {[](D& d) { d.Switch(D::SW_MANUAL_STIM) = 2146959360; }, SwitchRefusal("2146959360", "manual stimulus")},
        {[](D& d) { d.Switch(D::PZ_SYNAPSE_PROPS) = -1; }, SwitchRefusal("-1", "synapse properties puzzle")},
        {[](D& d) { d.Switch(D::PZ_TRACES) = 2; }, SwitchRefusal("2", "trace display puzzle")},
        {[](D& d) { d.m_bTypeShown[D::CURRENT_CLAMP][10] = 2; }, SwitchRefusal("2", "trace shown")},
        {[](D& d) { d.m_bCadmium = -1; }, SwitchRefusal("-1", "Cd")},
        {[](D& d) { d.m_drugs[4].applied = 2; }, SwitchRefusal("2", "drug")},
        {[](D& d) { d.m_bAdaptive = 2146959360; }, SwitchRefusal("2146959360", "adaptive step")},
        {[](D& d) { d.m_bUserEqnChoice = 2; }, SwitchRefusal("2", "user equation choice")},
        {[](D& d) { d.m_bCCExpression = -1; }, SwitchRefusal("-1", "current-clamp expression")},
        {[](D& d) { d.m_bVCExpression = 2; }, SwitchRefusal("2", "voltage-clamp expression")},
        {[](D& d) { d.m_synapses[4].m_bQuantal = 2; }, SwitchRefusal("2", "quantal")},
        {[](D& d) {
             // The channel options are a choice and not a switch, and words 13, 26 and 27 take
             // arbitrary numbers here. The row expects no refusal, which keeps the check from
             // being widened to the whole array.
             d.Switch(D::SW_CHANNEL_OPTIONS) = D::CHANNELS_NONE;
             d.Switch(13) = 5;
             d.Switch(26) = 7;
             d.Switch(27) = -1;
         },
         QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        CAdvHHData data;
        c.change(data);
        EXPECT_EQ(LoadMessage(Store(data)), c.message);
    }
    // An older version: its switches are held alike, but for the words of the two
    // permissions it lacked.
    BlockFields older;
    older.cadmium = 2;
    EXPECT_EQ(LoadMessage(AdvHHBlock(3, older)), SwitchRefusal("2", "Cd"));
    older.cadmium = 0;
    // The same two bad words are used for versions 4 and 5. Version 4 ignores them, as it grants
    // both permissions itself; version 5 refuses the block at switch 18, whose 2 is read before
    // the -1 of switch 25.
    older.flag18 = 2;
    older.flag25 = -1;
    EXPECT_EQ(LoadMessage(AdvHHBlock(4, older)), QString());
    EXPECT_EQ(LoadMessage(AdvHHBlock(5, older)), SwitchRefusal("2", "derived params puzzle"));
}

// The flag is set before storing and must be off after loading, so a round trip deliberately does
// not preserve it.
TEST_F(AdvHHArchiveTest, StoredNeuronLoadsWithIntegrateAndFireOff)
{
    CAdvHHData data;
    data.m_neuron.m_bIntegrateAndFire = 1;
    const QByteArray bytes = Store(data);
    CAdvHHData again;
    Load(again, bytes);
    EXPECT_EQ(again.m_neuron.m_bIntegrateAndFire, 0);
}

// The model's values outside the neuron, held to what their edits take and named when
// refused; the edits' own limits are read.
TEST_F(AdvHHArchiveTest, ValuesBeyondTheirEditsAreRefusedByName)
{
    const auto message = [](const std::function<void(CAdvHHData&)>& change) {
        CAdvHHData data;
        change(data);
        return LoadMessage(Store(data));
    };
    // The numbers are passed as text because the message shows them in short form with six
    // significant digits: 1000000 appears as 1e+06, but 999999 in full.
    const auto refusal = [](const char* what, const char* value, const char* lowest, const char* highest) {
        return QStringLiteral("The file holds %1 for the %2, which must lie between %3 and %4. The file cannot be "
                              "read.")
            .arg(QLatin1String(value), QLatin1String(what), QLatin1String(lowest), QLatin1String(highest));
    };
    using D = CAdvHHData;
    const struct {
        std::function<void(CAdvHHData&)> change;
        QString message;
    } cases[] = {
        {[](D& d) { d.m_dSettling = 1e20; }, refusal("settling time", "1e+20", "0", "1e+06")},
        {[](D& d) { d.m_dSettling = -1e7; }, refusal("settling time", "-1e+07", "0", "1e+06")},
        {[](D& d) { d.m_dTriggerLevel = 250; }, refusal("trigger level", "250", "-200", "200")},
        {[](D& d) { d.m_dPreTrigger = -1; }, refusal("pre-trigger time", "-1", "0", "999999")},
        {[](D& d) { d.m_dAdaptive[D::MAX_STEP] = 0; }, refusal("largest adaptive step", "0", "0.0001", "100")},
        {[](D& d) { d.m_dAdaptive[D::MAX_DGATE] = 1; },
         refusal("largest gate change of an adaptive step", "1", "1e-05", "0.05")},
        {[](D& d) { d.m_dAdaptive[D::MIN_DV] = std::numeric_limits<double>::infinity(); },
         refusal("smallest voltage change of an adaptive step", "inf", "1e-05", "100")},
        {[](D& d) {
             // This row holds values at the very ends of their ranges, such as 1e6 for the
             // settling time and -200 for the trigger level. They must load, so those limits are
             // inclusive.
             d.m_dSettling = 1e6;
             d.m_dTriggerLevel = -200;
             d.m_dPreTrigger = 999999;
             d.m_dAdaptive[D::MIN_DGATE] = 1e-8;
         },
         QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(message(c.change), c.message);
    // Older files hold a small negative settling time for none.
    EXPECT_EQ(message([](D& d) { d.m_dSettling = -1; }), QString());
}
