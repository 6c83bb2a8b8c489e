/*
 * Holds the rules that tie stimulus types, edit numbers and stimulus fields together, and checks
 * what the user supplies. Values travel both ways: MakeStim turns settings into a stimulus, and
 * SettingsOf reads a stimulus back into settings. SettingsField and StimField map the same edit
 * number to the matching value on each side, so their tables must stay in step with the Edit enum.
 * Changes to an existing stimulus are written first and then announced through RunEdited.
 */
#include "membrane/StimPanel.h"

#include "controls/FileHelpers.h"
#include "membrane/Stim.h"
#include "membrane/UserEquations.h"
#include "platform/Ui.h"

#include <QByteArray>
#include <QFile>
#include <charconv>

namespace stimpanel {

const TypeRadio kTypeRadios[kTypes] = {
    {"Single", "A single stimulus pulse"},
    {"Gauss", "Repeat pulse stimuli with Gaussian interval distribution"},
    {"Poisson", "Repeat pulse stimuli with Poisson probability distribution"},
    {"Sine wave", "Stimulus is a sine wave"},
    {"User eqn", "Stimulus is from a user-defined equation (t = time, ms)"},
    {"File", "Stimulus is read sample-by-sample from a file"},
};

const char* const kEditTooltips[kEdits] = {
    nullptr,
    "Set stimulus pulse duration",
    "Set delay to onset of stimulus",
    "Mean interval of repetitive pulse stimuli",
    "Standard deviation of Gaussian interval distribution",
    "Set sine wave period",
    "Offset of sine wave",
    "Duration of burst of pulse stimuli, or duration of sine wave",
};

namespace {

// The fields each type shows, a bit per Edit or Field.
constexpr unsigned Bit(int field)
{
    // Fields run from 0 to 10, so each has its own bit in an unsigned. Amplitude, duration and
    // delay are bits 0, 1 and 2, which makes kPulse 7.
    return 1u << field;
}
constexpr unsigned kPulse = Bit(kAmp) | Bit(kDelay) | Bit(kDur);
constexpr unsigned kRepeated = Bit(kInterval) | Bit(kBurstCheck) | Bit(kBurstDur);
// Indexed by type in the order of kTypeRadios. The form relies on no row holding both duration and
// period, or both interval and offset, because those pairs share a grid place.
constexpr unsigned kShownByType[kTypes] = {
    kPulse,
    kPulse | kRepeated | Bit(kIntervalSD),
    kPulse | kRepeated,
    Bit(kAmp) | Bit(kDelay) | Bit(kOffset) | Bit(kBurstCheck) | Bit(kBurstDur) | Bit(kPeriod),
    Bit(kEquation),
    Bit(kFileName),
};

// The number at the start of a sample file's first line, as "%lf" reads it.
bool FirstLineReadsNumber(QByteArray line)
{
    // std::from_chars skips no leading blanks and takes no plus sign, so both are removed first.
    // "+2.5 mV" reads as 2.5 and the rest is ignored; a number too large for a double is refused.
    line = line.trimmed();
    if (line.startsWith('+'))
        line.remove(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(line.constData(), line.constData() + line.size(), value);
    return error == std::errc() && end != line.constData();
}

} // namespace

bool IsTimeEdit(int edit)
{
    return edit != kAmp && edit != kOffset;
}

bool TypeShows(int type, int field)
{
    // The range tests come before the table lookup and the shift, so a type of -1 simply shows
    // nothing.
    return type >= 0 && type < kTypes && field >= 0 && field < kFieldCount && (kShownByType[type] & Bit(field)) != 0;
}

double* SettingsField(StimSettings& s, int edit)
{
    double* fields[kEdits] = {&s.amplitude,  &s.duration, &s.delay,  &s.interval,
                              &s.intervalSD, &s.period,   &s.offset, &s.burstDuration};
    return fields[edit];
}

// The delay edit maps to the trigger's start time. The index is not checked here, and the pointer
// lasts only as long as the stimulus.
double* StimField(CStim& stim, int edit)
{
    double* fields[kEdits] = {
        &stim.amplitude,          &stim.duration, &stim.trigger.start, &stim.trigger.interval,
        &stim.trigger.intervalSD, &stim.period,   &stim.offset,        &stim.trigger.burstDuration};
    return fields[edit];
}

StimSettings SettingsOf(CStim& stim)
{
    StimSettings s;
    for (int i = 0; i < kEdits; ++i)
        *SettingsField(s, i) = *StimField(stim, i);
    s.equation = stim.equation;
    s.burst = stim.trigger.burst;
    s.type = stim.trigger.kind;
    s.fileName = stim.fileName;
    return s;
}

std::unique_ptr<CStim> MakeStim(const StimSettings& s)
{
    // Most arguments are doubles, so a swapped pair would still compile: the order has to follow
    // the constructor, with the type third, ahead of the delay.
    return std::make_unique<CStim>(s.amplitude, s.duration, s.type, s.delay, s.interval, s.intervalSD, s.burst,
                                   s.burstDuration, s.period, s.offset, s.equation, s.fileName);
}

void SetStimValue(CStim& stim, int edit, double value)
{
    if (edit < 0 || edit >= kEdits)
        return;
    *StimField(stim, edit) = value;
    // A new delay is the time of the next pulse.
    if (edit == kDelay)
        stim.trigger.nextTime = stim.trigger.start;
    // Comes last, so that the new value and, for a delay, the next pulse time are both in place.
    stim.RunEdited();
}

QString SampleFileProblem(const QString& path)
{
    QFile file(path);
    QByteArray line;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text) && !file.atEnd())
        line = file.readLine(4096);
    // Covers a file that cannot be opened as well as an empty one. A blank first line still
    // contains its line break, so it goes on to the number test instead.
    if (line.isEmpty())
        return QString::asprintf("Unable to read any line from file %s.", qUtf8Printable(path));
    if (!FirstLineReadsNumber(line))
        return QString::asprintf("Unable to read a number from first line in file %s.", qUtf8Printable(path));
    return {};
}

FileChoice ChooseSampleFile(int previousType)
{
    // File is never handed back without a path: a cancelled choice from Poisson stays Poisson,
    // while one from File becomes Single.
    const int fallBack = previousType == CEventTrigger::kSampleFile ? int(CEventTrigger::kSinglePulse) : previousType;
    const QString path = AskOpenFileName(QStringLiteral("Open stimulus file"),
                                         QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*||"));
    if (path.isEmpty())
        return {fallBack, QString()};
    const QString problem = SampleFileProblem(path);
    if (problem.isEmpty())
        return {CEventTrigger::kSampleFile, path};
    AfxMessageBox(problem, MB_OK | MB_ICONEXCLAMATION);
    return {fallBack, QString()};
}

bool TakeEquation(QString& equation, const QString& typed, CStim* stim)
{
    // Unchanged text is dropped before the test, so leaving the edit untouched evaluates nothing.
    if (typed == equation || !TestUserEquation({{QStringLiteral("t"), 10.0}}, typed, QString()))
        return false;
    if (stim) {
        try {
            stim->SetEquation(typed);
        } catch (const mu::ParserError&) {
            // The stimulus can still refuse an equation that passed the trial; the settings then
            // take the equation the stimulus holds, so the two agree.
            equation = stim->equation;
            return false;
        }
        stim->RunEdited();
    }
    equation = typed;
    return true;
}

} // namespace stimpanel
