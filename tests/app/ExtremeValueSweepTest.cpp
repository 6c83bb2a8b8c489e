// Every number field of each model's default file, one at a time, set to a value at the
// edge of what its type holds (±1e308, ±inf, NaN, 0, -1 and 1e-300 for a double; the high
// word of a NaN, -1, 0, 2 and the lowest int for an integer) and opened as the user opens
// a file. The fields are where the writer put them while storing the file. Either the file
// is refused with one message that names the value and the program stays as it was, or it
// loads to a state whose save holds no infinite or not-a-number double and no switch other
// than 0 or 1, and opens again to the same bytes.
// Each field takes two of its values so that the test takes seconds: first one that no
// field of its type may keep (infinite or not a number; no switch), then one of the
// others, each in turn. AXONETTA_SWEEP_ALL=1 gives every field every value.
#include "AppTestSupport.h"

#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

using namespace apptest;

namespace {

const char* const kDefaultFiles[] = {"hh-default.kvtm",      "advhh-default.kvtm",   "cable-default.kvtm",
                                     "goldman-default.kvtm", "network-default.kvtm", "patch-default.kvtm",
                                     "wilcow-default.kvtm"};

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kDoubles[] = {1e308, -1e308, kInf, -kInf, std::numeric_limits<double>::quiet_NaN(), 0, -1, 1e-300};
// 2146959360 is the high word of a NaN, as an int read from its bytes.
const std::int32_t kInts[] = {2146959360, -1, 0, 2, INT_MIN};
constexpr int kValuesPerField = 2;
// Of those, the ones no double field may keep, and the ones no switch may.
constexpr int kNotFinite[] = {2, 3, 4};
constexpr int kNoSwitch[] = {0, 1, 3, 4};

using Field = StoredFieldLog::Field;

QByteArray RunnerFile(const char* name)
{
    return ReadFile(QStringLiteral(AXONETTA_TESTS_DIR "/runner/%1").arg(QLatin1String(name)));
}

bool IsReal(const Field& f)
{
    return f.type == 'd' || f.type == 'f';
}

int ValueCount(const Field& f)
{
    return IsReal(f) ? int(std::size(kDoubles)) : int(std::size(kInts));
}

// The quick sweep's values of the i-th field: one no field may keep, and another.
std::array<int, kValuesPerField> QuickValues(const Field& f, size_t i)
{
    const int n = ValueCount(f);
    const int first = IsReal(f) ? kNotFinite[i % std::size(kNotFinite)] : kNoSwitch[i % std::size(kNoSwitch)];
    return {first, int((size_t(first) + 1 + i % size_t(n - 1)) % size_t(n))};
}

// The value as the field holds it, and as a message names it.
double ValueOf(const Field& f, int k)
{
    if (f.type == 'd')
        return kDoubles[k];
    if (f.type == 'f')
        return double(float(kDoubles[k]));
    return f.type == 'u' ? double(std::uint32_t(kInts[k])) : double(kInts[k]);
}

QByteArray WithValue(QByteArray bytes, const Field& f, int k)
{
    char* at = bytes.data() + f.offset;
    if (f.type == 'd')
        qToLittleEndian(kDoubles[k], at);
    else if (f.type == 'f')
        qToLittleEndian(float(kDoubles[k]), at);
    else
        qToLittleEndian(kInts[k], at);
    return bytes;
}

bool Finite(const QByteArray& bytes, const Field& f)
{
    if (f.type == 'd')
        return std::isfinite(qFromLittleEndian<double>(bytes.constData() + f.offset));
    if (f.type == 'f')
        return std::isfinite(qFromLittleEndian<float>(bytes.constData() + f.offset));
    return true;
}

std::int32_t IntAt(const QByteArray& bytes, const Field& f)
{
    return qFromLittleEndian<std::int32_t>(bytes.constData() + f.offset);
}

// How a refusal may write the value: as %g makes it, or an integer in full.
bool NamesValue(const QString& message, double v)
{
    if (message.contains(QString::asprintf("%g", v)))
        return true;
    return v == std::floor(v) && std::fabs(v) < 1e10 && message.contains(QString::number(qint64(v)));
}

// Whether a refusal says no more than that some value is out of range.
bool Unnamed(const QString& message)
{
    return message == CArchiveException(CArchiveException::badValue).UserMessage();
}

// Whether the bytes about the field were not met before; notes them.
bool Unswept(QSet<QByteArray>& swept, const QByteArray& base, const Field& f)
{
    constexpr qsizetype kAround = 24;
    const qsizetype from = std::max<qsizetype>(0, f.offset - kAround);
    const QByteArray around = base.mid(from, f.offset + 8 + kAround - from);
    if (swept.contains(around))
        return false;
    swept.insert(around);
    return true;
}

struct Counts {
    int fields = 0;
    int swept = 0;
    int cases = 0;
    int accepted = 0;
    int kept = 0; // accepted, and the save holds the value where it was
};

class ExtremeValueSweepTest : public AppTest {
protected:
    // The stored bytes of the document and the places of their number fields.
    static QByteArray Store(CAxonettaDoc& doc, std::vector<Field>* fields)
    {
        StoredFieldLog log;
        CArchive::LogStoredFields(&log);
        QByteArray bytes = doc.StoreToBytes();
        CArchive::LogStoredFields(nullptr);
        if (fields)
            *fields = std::move(log.fields);
        return bytes;
    }

    // The message of the load's refusal, or nothing when the document took the bytes.
    static std::optional<QString> Load(CAxonettaDoc& doc, const QByteArray& bytes)
    {
        try {
            doc.LoadFromBytes(bytes, QString());
        } catch (const CArchiveException& e) {
            return e.UserMessage();
        }
        return std::nullopt;
    }

    void Case(std::unique_ptr<CAxonettaDoc>& doc, const QByteArray& base, const Field& f, int k, Counts& counts)
    {
        const double v = ValueOf(f, k);
        SCOPED_TRACE(testing::Message() << "offset " << f.offset << " type " << f.type << " value " << v);
        ++counts.cases;
        if (const auto refusal = Load(*doc, WithValue(base, f, k))) {
            // Refused, naming the value. (The program then keeps the document it had: a
            // refused load leaves this one for it to drop.)
            EXPECT_TRUE(NamesValue(*refusal, v) || (f.type != 'd' && f.type != 'f' && !Unnamed(*refusal)))
                << refusal->toStdString();
            doc = std::make_unique<CAxonettaDoc>();
            ASSERT_FALSE(Load(*doc, base));
            return;
        }
        ++counts.accepted;
        std::vector<Field> savedFields;
        const QByteArray saved = Store(*doc, &savedFields);
        for (const Field& s : savedFields)
            EXPECT_TRUE(Finite(saved, s)) << "saved offset " << s.offset;
        const int width = f.type == 'd' ? 8 : 4;
        const bool sameLayout = saved.size() == base.size();
        if (sameLayout && saved.mid(f.offset, width) == WithValue(base, f, k).mid(f.offset, width))
            ++counts.kept;
        if (sameLayout && f.type == 's') {
            const std::int32_t held = IntAt(saved, f);
            EXPECT_TRUE(held == 0 || held == 1) << "holds " << held;
        }
        CAxonettaDoc again;
        if (const auto refusal = Load(again, saved))
            ADD_FAILURE() << "the save is refused: " << refusal->toStdString();
        else
            EXPECT_TRUE(again.StoreToBytes() == saved);
        ASSERT_FALSE(Load(*doc, base)); // the next case starts from the default file
    }

    void Sweep(const char* file, bool all, Counts& counts)
    {
        SCOPED_TRACE(file);
        auto doc = std::make_unique<CAxonettaDoc>();
        ASSERT_FALSE(Load(*doc, RunnerFile(file)));
        std::vector<Field> fields;
        const QByteArray base = Store(*doc, &fields);
        ASSERT_FALSE(fields.empty());
        counts.fields = int(fields.size());
        // A field whose surroundings repeat byte for byte one swept before is the same
        // field of another of a list's equal records: the quick sweep passes it.
        QSet<QByteArray> swept;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (!all && !Unswept(swept, base, fields[i]))
                continue;
            ++counts.swept;
            if (all) {
                for (int k = 0; k < ValueCount(fields[i]); ++k)
                    Case(doc, base, fields[i], k, counts);
            } else {
                for (int k : QuickValues(fields[i], i))
                    Case(doc, base, fields[i], k, counts);
            }
        }
    }
};

TEST_F(ExtremeValueSweepTest, EveryFieldOfEachDefaultFileAtTheEdgesOfItsType)
{
    const bool all = std::getenv("AXONETTA_SWEEP_ALL") != nullptr;
    const char* only = std::getenv("AXONETTA_SWEEP_FILE");
    ui.AnswerAllMessages(IDOK);
    ui.AnswerAllDialogs(IDOK);
    for (const char* file : kDefaultFiles) {
        if (only && std::strcmp(only, file) != 0)
            continue;
        Counts counts;
        const auto start = std::chrono::steady_clock::now();
        Sweep(file, all, counts);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-22s fields %5d swept %5d cases %5d accepted %5d kept %5d  %.1f s\n", file, counts.fields,
                    counts.swept, counts.cases, counts.accepted, counts.kept, seconds);
        EXPECT_GT(counts.cases, 0);
    }
}

} // namespace
