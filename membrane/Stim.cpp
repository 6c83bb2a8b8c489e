/*
 * Computes a stimulus's value at a simulated time, and stores and loads stimuli. GetValue picks
 * the source by trigger.kind: a sine formula, the compiled equation, the current sample of a file
 * slot, or a pulse state machine that sets the next onset as a pulse begins. PrepareRun comes
 * before a run, and the times given to GetValue should then not go back, because pulses carry
 * state from call to call. Sample files sit in one table shared by the stimuli: OpenSampleFilesOf
 * fills it, ReloadFileStimuli moves it on by a line, and GetValue just reads it.
 */
#include "membrane/Stim.h"

#include "membrane/UserEquations.h"
#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/Random.h"
#include "platform/Ui.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <unordered_set>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(CStim, CObject, 1)

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kNever = DBL_MAX;
// Intervals shorter than this are drawn again.
constexpr double kMinInterval = 1.0;
// A Gaussian whose draws almost never reach the minimum falls back to it after these.
constexpr int kMaxGaussianDraws = 1000;
// Sample lines are short; a longer line is no sample.
constexpr qint64 kLineBuffer = 256;

// files[i] and samples[i] belong together, and i is the slot a stimulus holds in fileSlot. Entries
// are appended or cleared together, so a slot keeps its meaning until CloseStimulusFiles. The
// files are held by pointer because a QFile can be neither copied nor moved.
struct SampleFiles {
    std::vector<std::unique_ptr<QFile>> files;
    std::vector<double> samples;
};

SampleFiles& OpenSampleFiles()
{
    static SampleFiles files;
    return files;
}

// The next line as a sample: exactly what "%lf" reads from it, or 0.0 for a line it
// cannot read, a value that is not finite, or the end of the file.
double ReadSample(QFile& file)
{
    char line[kLineBuffer];
    const qint64 n = file.readLine(line, kLineBuffer);
    if (n <= 0)
        return 0.0;
    // readLine stores at most 255 characters here. Without a newline at the end the line is either
    // the file's last, which is still a sample, or too long. The rest of a long line is read away
    // so that the next call starts on a new line and not in the middle of this one.
    if (line[n - 1] != '\n' && !file.atEnd()) {
        char rest[kLineBuffer];
        qint64 m = 0;
        do
            m = file.readLine(rest, kLineBuffer);
        while (m > 0 && rest[m - 1] != '\n');
        return 0.0;
    }
    double x = 0;
    // Text after the number is ignored, so "3.5 mV" gives 3.5.
    return std::sscanf(line, "%lf", &x) == 1 && std::isfinite(x) ? x : 0.0;
}

} // namespace

int OpenStimulusFile(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return -1;
    SampleFiles& open = OpenSampleFiles();
    // A new slot holds 0.0 until the first ReloadFileStimuli reads a line into it.
    open.files.push_back(std::move(file));
    open.samples.push_back(0.0);
    return int(open.files.size()) - 1;
}

void CloseStimulusFiles()
{
    SampleFiles& open = OpenSampleFiles();
    open.files.clear();
    open.samples.clear();
}

void OpenSampleFilesOf(const std::vector<CStim*>& stimuli)
{
    // Closing first makes slots count from 0 again and the files be read from their first line.
    CloseStimulusFiles();
    std::vector<std::pair<QString, int>> opened;
    for (CStim* stim : stimuli) {
        if (!stim || stim->trigger.kind != CEventTrigger::kSampleFile)
            continue;
        // A path that failed to open is in the list too, with slot -1, so its message appears once
        // however many stimuli name it. Paths a, b, a that open get slots 0, 1, 0.
        const auto known = std::find_if(opened.begin(), opened.end(),
                                        [stim](const auto& entry) { return entry.first == stim->fileName; });
        if (known != opened.end()) {
            stim->fileSlot = known->second;
            continue;
        }
        const int slot = OpenStimulusFile(stim->fileName);
        if (slot < 0)
            AfxMessageBox(QString::asprintf("Unable to open stimulus file %s. Stimulus will be 0.",
                                            stim->fileName.toLocal8Bit().constData()),
                          MB_OK | MB_ICONEXCLAMATION);
        stim->fileSlot = slot;
        opened.emplace_back(stim->fileName, slot);
    }
}

int StimulusFileCount()
{
    return int(OpenSampleFiles().files.size());
}

double StimulusSample(int slot)
{
    const SampleFiles& open = OpenSampleFiles();
    // The sign is tested before the cast, as -1 would turn into a huge index. A slot left over
    // from a closed table also gives 0 when it is out of range.
    return slot >= 0 && size_t(slot) < open.samples.size() ? open.samples[size_t(slot)] : 0.0;
}

void CStim::ReloadFileStimuli()
{
    // One call takes one line from each file, whatever the number of stimuli on a slot, so those
    // sharing a file see the same sample until the next call.
    SampleFiles& open = OpenSampleFiles();
    for (size_t i = 0; i < open.files.size(); ++i)
        open.samples[i] = ReadSample(*open.files[i]);
}

namespace {
// Equations some stimulus compiled, which any other takes without compiling them again
// (its parser compiles one when first needed): every stimulus's parser knows the same
// names. Not those that draw random numbers, whose compiling evaluates them once and so
// takes draws from the sequence, as it always has. A few, each short.
constexpr std::size_t kMaxKnownEquations = 32;
constexpr qsizetype kMaxKnownEquationLength = 256;

std::unordered_set<QString>& KnownEquations()
{
    // The default equation and the replacement of a rejected one, known to compile.
    static std::unordered_set<QString> known{CStim::DefaultEquation(), QStringLiteral("0")};
    return known;
}

bool IsKnownEquation(const QString& text)
{
    return KnownEquations().contains(text);
}

void KnowEquation(const QString& text)
{
    // The set starts with two entries, so 30 more fit. An equation left out still works; it is
    // just compiled again by the next stimulus that takes it.
    std::unordered_set<QString>& known = KnownEquations();
    if (known.size() < kMaxKnownEquations && text.size() <= kMaxKnownEquationLength &&
        !text.contains(QLatin1String("rnd")))
        known.insert(text);
}
} // namespace

CStim::CStim()
{
    InitParser();
}

// Skips InitParser because Serialize takes the equation from the archive. Where the archive holds
// none, the default equation stays, and that is known to compile.
CStim::CStim(ReadOver) {}

CStim::CStim(double amplitude_, double duration_, std::int32_t kind, double delay, double interval, double intervalSD,
             std::int32_t burst, double burstDuration, double period_, double offset_, const QString& equation_,
             const QString& fileName_)
    : amplitude(amplitude_), duration(duration_), period(period_), offset(offset_), equation(equation_),
      fileName(fileName_)
{
    trigger.kind = kind;
    trigger.start = delay;
    trigger.nextTime = delay;
    trigger.interval = interval;
    trigger.intervalSD = intervalSD;
    trigger.burst = burst;
    trigger.burstDuration = burstDuration;
    // Runs last, once the equation is in place; an equation that is rejected here leaves the
    // stimulus holding "0".
    InitParser();
}

CStim::~CStim() = default;

std::unique_ptr<mu::Parser> CStim::NewParser()
{
    auto parser = std::make_unique<mu::Parser>();
    // The parser is given the address of this object's t, so it belongs to this stimulus alone and
    // sees a new time as soon as t is assigned.
    DefineExtraParserFunctions(*parser, {{QStringLiteral("t"), &t}});
    return parser;
}

mu::Parser& CStim::Parser()
{
    if (!m_parser) {
        // The equation is one a parser accepted before.
        auto parser = NewParser();
        CompileExpression(*parser, equation);
        // Stored after compiling, so an exception leaves m_parser null and not holding a parser
        // without its equation.
        m_parser = std::move(parser);
    }
    return *m_parser;
}

void CStim::InitParser()
{
    TakeEquationOrReplace(equation);
}

int CStim::SetEquation(const QString& text)
{
    // A parser made for the text alone is dropped when it refuses it.
    std::unique_ptr<mu::Parser> made = m_parser ? nullptr : NewParser();
    CompileExpression(made ? *made : *m_parser, text);
    if (made)
        m_parser = std::move(made);
    // Reached when compiling did not throw. The return value is always 1; failure shows as the
    // exception.
    equation = text;
    KnowEquation(text);
    return 1;
}

void CStim::TakeEquationOrReplace(const QString& text)
{
    if (IsKnownEquation(text)) {
        // The compiled parser still holds the old equation, so it is dropped when the text
        // differs, and Parser() builds a new one on demand. The comparison must come before the
        // assignment below.
        if (text != equation)
            m_parser.reset();
        equation = text;
        return;
    }
    try {
        SetEquation(text);
    } catch (const mu::ParserError& e) {
        // The message is built before the replacement because text may be the equation member
        // itself, as it is when InitParser calls.
        AfxMessageBox(QStringLiteral("The stimulus equation \"%1\" cannot be used: %2\nIt has been replaced by \"0\".")
                          .arg(text, ParserMessage(e)),
                      MB_OK | MB_ICONEXCLAMATION);
        SetEquation(QStringLiteral("0"));
    }
}

void CStim::PrepareRun()
{
    trigger.nextTime = trigger.start;
    pulseActive = 0;
    // The small cut keeps rounding in the time steps from stretching a pulse by a step: with a
    // duration of 1, an elapsed time of 0.9999999999 already ends it.
    pulseDuration = duration - 1e-7;
    if (trigger.kind == CEventTrigger::kEquation)
        Parser();
}

void CStim::RunEdited()
{
    // A pulse under way is measured against the new length: one that has lasted 5 ms when the
    // duration drops from 10 to 3 ends at the next GetValue.
    pulseDuration = duration - 1e-7;
    if (trigger.kind == CEventTrigger::kEquation)
        Parser();
}

// ---- Values ----

double CStim::GetValue(double time)
{
    switch (trigger.kind) {
    case CEventTrigger::kSampleFile:
        return StimulusSample(fileSlot);
    case CEventTrigger::kEquation:
        // Must be set before Eval, which reads the time through the address given in NewParser.
        t = time;
        return Parser().Eval();
    case CEventTrigger::kSine:
        // Outside the start and burst window the value is 0, not the offset. With amplitude 2,
        // period 100, start 50 and offset 1, time 75 is a quarter wave in and gives 3.
        if (time >= trigger.start && (!trigger.burst || time < trigger.start + trigger.burstDuration))
            // A period of 0 has no wave: its mean is left.
            return period != 0 ? amplitude * std::sin((time - trigger.start) * kTwoPi / period) + offset : offset;
        return 0.0;
    case CEventTrigger::kSinglePulse:
    case CEventTrigger::kGaussianTrain:
    case CEventTrigger::kPoissonTrain:
        return PulseValue(time);
    default:
        return 0.0;
    }
}

double CStim::PulseValue(double time)
{
    // While a pulse is on, nextTime is not looked at. The call that ends a pulse returns 0 even if
    // another is due, so an overdue pulse begins at the following call.
    if (pulseActive) {
        if (time - pulseStart >= pulseDuration) {
            pulseActive = 0;
            return 0.0;
        }
        return amplitude;
    }
    if (time < trigger.nextTime)
        return 0.0;
    if (time < trigger.start) {
        trigger.nextTime = trigger.start;
        return StartPulse(time);
    }
    const double burstEnd = trigger.start + trigger.burstDuration;
    switch (trigger.kind) {
    case CEventTrigger::kSinglePulse:
        // No simulated time reaches this, so the pulse does not repeat until PrepareRun sets
        // nextTime back to the start.
        trigger.nextTime = kNever;
        break;
    case CEventTrigger::kGaussianTrain:
        // Intervals run from onset to onset. With start 100, burst duration 50, interval 20 and no
        // S.D., pulses begin at 100, 120 and 140; at 140 the next would be 160, past 150, so the
        // train stops.
        if (trigger.burst && time + trigger.interval > burstEnd)
            trigger.nextTime = kNever;
        else
            trigger.nextTime = time + (trigger.intervalSD <= 0 ? trigger.interval : GaussianInterval());
        break;
    default:
        if (trigger.burst && time > burstEnd)
            trigger.nextTime = kNever;
        else
            trigger.nextTime = time + PoissonInterval();
        break;
    }
    return StartPulse(time);
}

double CStim::StartPulse(double time)
{
    pulseActive = 1;
    // The actual call time is kept, not the scheduled one, so a pulse noticed late by a coarse
    // step still gets its full length.
    pulseStart = time;
    return amplitude;
}

double CStim::GaussianInterval() const
{
    // Draws below the minimum are drawn again, a bounded number of times.
    for (int i = 0; i < kMaxGaussianDraws; ++i) {
        // A new distribution object carries no saved value over from an earlier draw, so the
        // result depends on the engine's state alone.
        std::normal_distribution<double> normal(trigger.interval, trigger.intervalSD);
        const double x = normal(RandomEngine());
        if (x >= kMinInterval)
            return x;
    }
    return kMinInterval;
}

double CStim::PoissonInterval() const
{
    // An exponential interval redrawn while below 1 ms is 1 ms plus an exponential
    // interval of the same mean (the distribution has no memory): drawn at once.
    const double mean = trigger.interval > 0 ? trigger.interval : 0.0;
    // With a mean of 50 and a draw of 0.5 the interval is 1 + 0.693 * 50, about 35.7 ms; a draw of
    // 0 gives exactly 1 ms.
    return kMinInterval - std::log(1.0 - DrawCanonical()) * mean;
}

// ---- Archive ----

void CStim::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The order written here must match the reads below, and a new field needs a higher
        // kVersion and its own version test.
        ar << kVersion << amplitude << duration << period << offset << equation << flag << fileName;
        trigger.Serialize(ar);
        return;
    }
    // The old layout has no version number, so this test must come before ReadInt, which would
    // otherwise take part of the amplitude for one. Fields it lacks keep the values the object
    // already had.
    if (IsOldLayout()) {
        ar >> amplitude >> duration;
        amplitude *= 0.07853981634;
        trigger.Serialize(ar);
        CheckLoadedValues();
        return;
    }
    const std::int32_t version = ar.ReadInt();
    CArchive::CheckVersion(version, kVersion, "CStim::Serialize");
    ar >> amplitude >> duration >> period >> offset;
    if (version >= 1) {
        // Read into a local so that TakeEquationOrReplace can still compare it with the equation
        // in force.
        QString text;
        ar >> text;
        TakeEquationOrReplace(text);
        flag = ar.ReadInt();
    }
    if (version >= 2)
        ar >> fileName;
    trigger.Serialize(ar);
    CheckLoadedValues();
    // Needs both the file name and the trigger's kind, so it comes after they are read.
    CheckSampleFile();
}

void CStim::CheckLoadedValues() const
{
    using L = StimLimits;
    CheckWithin("amplitude of a stimulus", amplitude, -L::kMaxAmplitude, L::kMaxAmplitude);
    CheckWithin("duration of a stimulus", duration, 0, L::kMaxTime);
    CheckWithin("sine period of a stimulus", period, L::kMinInterval, L::kMaxTime);
    CheckWithin("sine offset of a stimulus", offset, -L::kMaxAmplitude, L::kMaxAmplitude);
    CheckWithin("delay of a stimulus", trigger.start, 0, L::kMaxTime);
    CheckWithin("mean interval of a stimulus", trigger.interval, L::kMinInterval, L::kMaxTime);
    CheckWithin("interval S.D. of a stimulus", trigger.intervalSD, 0, L::kMaxIntervalSD);
    CheckWithin("burst duration of a stimulus", trigger.burstDuration, 0, L::kMaxTime);
}

// An empty name changes the kind to a single pulse. A missing file is just reported and the kind
// stays, since the file is opened by OpenSampleFilesOf and may be supplied by then.
void CStim::CheckSampleFile()
{
    if (trigger.kind != CEventTrigger::kSampleFile)
        return;
    if (fileName.isEmpty()) {
        AfxMessageBox(QStringLiteral("Program error: This stimulus references a file, but no file name is available. "
                                     "Please inform the author. Stimulus will revert to Single Pulse."),
                      MB_OK | MB_ICONERROR);
        trigger.kind = CEventTrigger::kSinglePulse;
    } else if (!QFileInfo::exists(fileName)) {
        AfxMessageBox(QStringLiteral("This stimulus should read its data from file:\n%1\nbut the file does not exist."
                                     "\n\nThe stimulus will be 0 throughout unless the file is supplied.")
                          .arg(fileName),
                      MB_OK | MB_ICONWARNING);
    }
}
