// The program-wide state shared by every model, in one place: the active model, the run
// state, the throttle's step counter, the number of neurons (units) of the active model and
// the scope cursors' readout switches; and the table of models.
#pragma once

#include <QString>
#include <cstdint>

// 0 Hodgkin-Huxley, 1 Membrane patch, 2 Passive conduction, 3 Network, 4 Goldman,
// 5 Advanced HH, 6 Wilson-Cowan.
extern std::int32_t ModelIndex;

enum : std::int32_t { RUN_NONE = 0, RUN_RUNNING = 1, RUN_PAUSED = 2, RUN_STOPPED = 3 };
extern std::int32_t RunState;

// The throttle's step counter.
extern std::int32_t SlowDownCounter;

// The number of neurons (units) of the active network or Wilson-Cowan model, kept by
// those models whenever objects are added, deleted or loaded.
extern std::int32_t ActiveObjectCount;

// "Show time" and "Show value": whether the scope's vertical and horizontal cursors show
// their readouts; both on at start, for every scope view.
extern std::int32_t ShowTimeFlag;
extern std::int32_t ShowValueFlag;

// Every program-wide value above and the archive's (modelbase/ArchiveState.h) back at its
// start: a new program, and each test.
void ResetProgramState();

constexpr int kModelCount = 7;

// The "Model" menu commands.
enum ModelCommandId : unsigned {
    ID_MODEL_HH = 32771,
    ID_MODEL_NETWORK = 32772,
    ID_MODEL_GOLDMAN = 32805,
    ID_MODEL_PATCH = 32806,
    ID_MODEL_CABLE = 32807,
    ID_MODEL_ADVHH = 32809,
    ID_MODEL_WILCOW = 33068,
};

// What a model's views offer: shared code asks the table instead of testing model numbers.
enum ModelCapability : unsigned {
    MODEL_VIEW_SETTINGS = 1,     // configuration and puzzle of the setup view, copies of both views
    MODEL_SCOPE_RESULTS = 2,     // results drawn on the scope: the run switches
    MODEL_NAVIGATION_BAR = 4,    // the Results pane's navigation-and-gain toolbar
    MODEL_PHASE_PLOT = 8,        // the results view opens the phase plot
    MODEL_OLD_AXIS_RECORDS = 16, // its files before version 7 hold no count of scope axes
    MODEL_SCOPE_VIEW = 32,       // the results view is a scope: cursors and trace labels in "View"
    MODEL_VANTRELL_EXPORT = 64,  // the scope view writes its recording in the Vantrell format (File menu)
};

struct ModelInfo {
    const char* menuText;  // the item of the "Model" menu
    const char* titleText; // put into the window title
    unsigned commandId;    // the "Model" menu command
    int menuResourceId;    // the model's own menu
    int chooserNumber;     // the start-up chooser's numbering, 1 to 7
    // The classes made by name for the model: its data, setup view and results view.
    const char* dataClass;
    const char* setupViewClass;
    const char* resultsViewClass;
    unsigned capabilities; // ModelCapability flags

    bool Has(ModelCapability capability) const { return (capabilities & capability) != 0; }
};

const ModelInfo& GetModelInfo(int model); // model 0 to 6
// The model for a chooser number (1 to 7), or -1.
int ModelFromChooserNumber(int number);

// The nine private clipboard formats, by their registered names.
enum ClipboardFormat {
    CF_NEURON,
    CF_CIRCUIT,
    CF_VOLTDEPCHAN,
    CF_SPIKINGSYN,
    CF_NONSPIKINGSYN,
    CF_ELECSYN,
    CF_NEUROMODSYN,
    CF_FORVANTRELL,
    CF_GROUP,
    CF_COUNT
};
QString ClipboardFormatName(ClipboardFormat format);
// The MIME type that carries the format on the clipboard.
QString ClipboardMimeType(ClipboardFormat format);
