// What the "Experimental Control" panes of the models that own stimuli (the network and
// Wilson-Cowan models) share: the settings a new stimulus is made from, the eight numeric
// edits and which stimulus field each edits, the six type radios and the fields each type
// shows, the sample file chosen for the "File" type, and the equation typed for "User eqn".
#pragma once

#include <QString>
#include <memory>

class CStim;

// The settings a new stimulus is made from, in the order of the stimulus's constructor.
struct StimSettings {
    double amplitude = 0.5;
    double duration = 100.0;
    int type = 0;
    double delay = 10.0;
    double interval = 10.0;
    double intervalSD = 0.0;
    int burst = 0;
    double burstDuration = 1000.0;
    double period = 1000.0;
    double offset = 0.0;
    QString equation = QStringLiteral("0");
    QString fileName;
};

namespace stimpanel {

constexpr int kEdits = 8;
constexpr int kTypes = 6;
// The eight numeric edits, in the order of the models' stimulus spin records.
enum Edit { kAmp, kDur, kDelay, kInterval, kIntervalSD, kPeriod, kOffset, kBurstDur };
// What else a type may show besides the edits.
enum Field { kBurstCheck = kEdits, kEquation, kFileName, kFieldCount };

struct TypeRadio {
    const char* text;
    const char* tooltip;
};
// The six type radios, in the order of the stimulus kinds.
extern const TypeRadio kTypeRadios[kTypes];
// The edits' tooltips (the amplitude's is each model's own), in edit order.
extern const char* const kEditTooltips[kEdits];

// Whether the edit holds a time (shown in the model's time unit).
bool IsTimeEdit(int edit);
// Whether the stimulus type (0-5) shows the field (an Edit or a Field).
bool TypeShows(int type, int field);
// The value an edit shows, in the settings and in a stimulus.
double* SettingsField(StimSettings& s, int edit);
double* StimField(CStim& stim, int edit);
// The settings a stimulus was made from (so that the next one is made like it).
StimSettings SettingsOf(CStim& stim);
std::unique_ptr<CStim> MakeStim(const StimSettings& s);
// An edit's new value to the stimulus; a run under way sees it at its next step.
void SetStimValue(CStim& stim, int edit, double value);

// Why a sample file cannot drive a stimulus (its first line must start with a number), or
// empty when it can.
QString SampleFileProblem(const QString& path);
// The "File" radio: a text file chosen in the open dialog whose first line reads as a
// number gives the type File and its path; a cancelled or refused choice (the problem
// shown) gives back the previous type (Single when that was File) and no path.
struct FileChoice {
    int type;
    QString path;
};
FileChoice ChooseSampleFile(int previousType);
// An equation typed for the "User eqn" type: taken into `equation` (and the stimulus, when
// there is one) when it is new and valid with t = 10; a refused one leaves `equation` as
// it was (the tester said why). True when something new was taken.
bool TakeEquation(QString& equation, const QString& typed, CStim* stim);

} // namespace stimpanel
