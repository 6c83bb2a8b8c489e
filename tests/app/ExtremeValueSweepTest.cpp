// Each stored double of each model's default file set, one at a time, to a value no edit
// takes (±1e308, ±inf, NaN) and opened as the user opens a file: either the file is
// refused with a message and the program stays as it was, or it loads to a state whose
// save holds no infinite or not-a-number value and opens again to the same state.
// A spread of the doubles, each with one of the values, so that the test takes seconds;
// AXONETTA_SWEEP_FIELDS=N takes up to N doubles a file, each with every value, and prints
// the counts.
#include "AppTestSupport.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

using namespace apptest;

namespace {

const char* const kDefaultFiles[] = {"hh-default.kvtm",      "advhh-default.kvtm",   "cable-default.kvtm",
                                     "goldman-default.kvtm", "network-default.kvtm", "patch-default.kvtm",
                                     "wilcow-default.kvtm"};

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kExtremes[] = {1e308, -1e308, kInf, -kInf, std::numeric_limits<double>::quiet_NaN()};

// The doubles the quick sweep takes from each file.
constexpr size_t kQuickFields = 6;

QByteArray RunnerFile(const char* name)
{
    return ReadFile(QStringLiteral(AXONETTA_TESTS_DIR "/runner/%1").arg(QLatin1String(name)));
}

QByteArray DoubleBytes(double v)
{
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

bool Plausible(const QByteArray& bytes, qsizetype i)
{
    const double a = std::fabs(qFromLittleEndian<double>(bytes.constData() + i));
    return a >= 1e-6 && a <= 1e8;
}

// Where the bytes read as a double of the size a parameter has: the fields to change. (A
// few may be no double; changing them checks the reader all the same.) The password's
// hash is bytes the file keeps as they are.
std::vector<qsizetype> DoubleOffsets(const QByteArray& bytes)
{
    const qsizetype hash = bytes.indexOf(Hex(kNoPasswordHashHex));
    std::vector<qsizetype> at;
    for (qsizetype i = 0; i + 8 <= bytes.size(); ++i) {
        if (hash >= 0 && i + 8 > hash && i < hash + 32)
            continue;
        if (!Plausible(bytes, i))
            continue;
        // Of the windows that overlap, the last whose second byte from the top is not zero:
        // a window that starts early or late takes part of another field, and zeros beside a
        // double (an int's, a mantissa's) make that look like a double of about 2.
        qsizetype last = i;
        for (qsizetype j = i; j < i + 8 && j + 8 <= bytes.size(); ++j)
            if (Plausible(bytes, j) && bytes[j + 6] != 0)
                last = j;
        at.push_back(last);
        i = last + 7;
    }
    return at;
}

// Whether the saved bytes hold an infinity or the quiet NaN of either sign.
bool HoldsNotFinite(const QByteArray& saved)
{
    for (double v : {kInf, -kInf})
        if (saved.contains(DoubleBytes(v)))
            return true;
    for (const char* nan : {"\x00\x00\x00\x00\x00\x00\xF8\x7F", "\x00\x00\x00\x00\x00\x00\xF8\xFF"})
        if (saved.contains(QByteArray(nan, 8)))
            return true;
    return false;
}

struct Counts {
    int cases = 0;
    int accepted = 0;
    int kept = 0; // accepted, and the save holds the value
};

class ExtremeValueSweepTest : public AppTest {
protected:
    void Sweep(const char* file, size_t fields, bool all, Counts& counts)
    {
        SCOPED_TRACE(file);
        const QByteArray original = RunnerFile(file);
        ASSERT_FALSE(original.isEmpty());
        ASSERT_TRUE(OpenBytes(QStringLiteral("default.kvtm"), original));
        const std::vector<qsizetype> offsets = DoubleOffsets(original);
        ASSERT_FALSE(offsets.empty());
        const size_t stride = std::max<size_t>(1, offsets.size() / fields);
        for (size_t k = 0; k < offsets.size(); k += stride) {
            for (int e = 0; e < 5; ++e) {
                // The quick sweep gives each field one value, in turn.
                if (!all && e != int(k / stride) % 5)
                    continue;
                const double v = kExtremes[e];
                SCOPED_TRACE(testing::Message() << "offset " << offsets[k] << " value " << v);
                QByteArray changed = original;
                changed.replace(offsets[k], 8, DoubleBytes(v));
                ++counts.cases;
                const QString path = Doc()->GetPathName();
                const QByteArray before = Doc()->StoreToBytes();
                ui.messages.clear();
                if (!OpenBytes(QStringLiteral("changed.kvtm"), changed)) {
                    // Refused: told once, and nothing changed.
                    EXPECT_EQ(ui.messages.size(), 1u);
                    EXPECT_EQ(Doc()->GetPathName(), path);
                    EXPECT_TRUE(Doc()->StoreToBytes() == before);
                    continue;
                }
                ++counts.accepted;
                const QByteArray saved = Doc()->StoreToBytes();
                if (saved.contains(DoubleBytes(v)))
                    ++counts.kept;
                EXPECT_FALSE(HoldsNotFinite(saved));
                ui.messages.clear();
                EXPECT_TRUE(OpenBytes(QStringLiteral("saved.kvtm"), saved)) << ui.LastMessage().toStdString();
                EXPECT_TRUE(Doc()->StoreToBytes() == saved);
            }
        }
    }
};

TEST_F(ExtremeValueSweepTest, EachDefaultFileWithOneValueNoEditTakes)
{
    const char* asked = std::getenv("AXONETTA_SWEEP_FIELDS");
    const bool all = asked != nullptr;
    const size_t fields = all ? size_t(std::max(1, std::atoi(asked))) : kQuickFields;
    ASSERT_TRUE(Start(1));
    ui.AnswerAllMessages(IDOK);
    for (const char* file : kDefaultFiles) {
        Counts counts;
        Sweep(file, fields, all, counts);
        if (all)
            std::printf("%-22s cases %5d accepted %5d kept %5d\n", file, counts.cases, counts.accepted, counts.kept);
        EXPECT_GT(counts.cases, 0);
    }
}

} // namespace
