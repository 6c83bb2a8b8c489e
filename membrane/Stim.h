// One stimulus waveform as a function of simulated time: a single pulse, a pulse train
// with Gaussian or Poisson intervals, a sine wave, a user equation in t, or samples read
// line by line from a text file. The network and Wilson-Cowan models own them.
#pragma once

#include "membrane/EventTrigger.h"
#include "platform/Object.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <muParser.h>
#include <vector>

// The limits of the stimulus edits, the widest over the models that own stimuli: a value
// read from a file must lie within them.
struct StimLimits {
    static constexpr double kMaxAmplitude = 1e5; // and its negative; the sine offset's too
    static constexpr double kMaxTime = 1e8;      // ms: duration, delay, interval, period, burst
    static constexpr double kMinInterval = 0.1;  // ms: the mean interval's and the period's
    static constexpr double kMaxIntervalSD = 1e5;
};

class CStim : public CObject {
    DECLARE_SERIAL(CStim)
public:
    static constexpr std::int32_t kVersion = 2;

    CStim();
    CStim(double amplitude, double duration, std::int32_t kind, double delay, double interval, double intervalSD,
          std::int32_t burst, double burstDuration, double period, double offset, const QString& equation,
          const QString& fileName);
    // For a stimulus an archive is about to be read into (a network file makes every
    // stimulus it holds).
    struct ReadOver {};
    explicit CStim(ReadOver);
    // The equation a new stimulus holds: a pulse of 0.5 from 50 to 150 ms.
    static QString DefaultEquation() { return QStringLiteral("t > 50 && t < 150 ? 0.5 : 0"); }
    ~CStim() override;
    CStim(const CStim&) = delete;
    CStim& operator=(const CStim&) = delete;

    // Takes the equation again; one the parser rejects is reported and replaced by "0".
    void InitParser();
    // Takes the text only when the parser accepts it; otherwise throws mu::ParserError
    // and the previous equation stays in force.
    int SetEquation(const QString& text);
    // Before a run: the pulse state from the start, and an equation stimulus's parser
    // made, so that the run's steps make nothing.
    void PrepareRun();
    // After an edit during a run: the pulse length and an equation's parser follow the
    // new values, the pulse under way and the next pulse's time kept.
    void RunEdited();
    // The value at time t (ms); advances the pulse state.
    double GetValue(double time);
    // Reads the next sample of every open sample file.
    static void ReloadFileStimuli();
    void Serialize(CArchive& ar) override;

    std::int32_t flag = 1;
    std::int32_t fileSlot = -1;
    double amplitude = 0.0;
    double duration = 0.0;
    double pulseDuration = 0.0; // the owner sets duration - 1e-7 before a run
    double period = 100.0;
    double offset = 0.0;
    CEventTrigger trigger;
    std::int32_t pulseActive = 0;
    double pulseStart = -1.0;
    QString equation = DefaultEquation();
    double t = -1.0; // the time the equation sees
    QString fileName;

private:
    // The parser holding the equation compiled, made when first needed: nearly every
    // stimulus is a pulse with an equation some stimulus compiled before, and a parser
    // costs more to build and compile than reading a network's neurons.
    mu::Parser& Parser();
    std::unique_ptr<mu::Parser> NewParser();
    std::unique_ptr<mu::Parser> m_parser; // null, or holding the equation compiled
    double PulseValue(double time);
    double StartPulse(double time);
    double GaussianInterval() const;
    double PoissonInterval() const;
    void TakeEquationOrReplace(const QString& text);
    void CheckSampleFile();
    // Refuses the stimulus read when a value lies outside the limits of its edit.
    void CheckLoadedValues() const;
};

// The sample files of the file stimuli, opened by the owning model before a run: each
// open file has a slot with its current sample.
// The slot of the opened file, or -1 when it cannot be opened.
int OpenStimulusFile(const QString& path);
void CloseStimulusFiles();
int StimulusFileCount();
// Opens the sample files of the file stimuli among these, in order, each distinct path
// once (stimuli naming one path share its slot); a file that cannot be opened is said
// and gives 0.
void OpenSampleFilesOf(const std::vector<CStim*>& stimuli);
double StimulusSample(int slot);
