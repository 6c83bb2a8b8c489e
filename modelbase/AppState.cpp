/*
 * Defines the program-wide variables, the table of models and the clipboard names, with their
 * lookups. The variables are plain globals that shared code reads directly; the guard at the end
 * changes the archive's version values for the length of one read and then restores them.
 */
#include "modelbase/AppState.h"

#include "modelbase/ArchiveState.h"

// These starting values are repeated in ResetProgramState, and the two must agree. With
// FileVersion at the current version and OldFile at 0, IsOldLayout is false until a guard says
// otherwise.
std::int32_t ModelIndex = 0;
std::int32_t RunState = RUN_NONE;
std::int32_t FileVersion = kCurrentFileVersion;
std::int32_t OldFile = 0;
std::int32_t m_bAllowEditAllSpin = 0;
std::int32_t SlowDownCounter = 0;
std::int32_t ActiveObjectCount = 0;
std::int32_t ShowTimeFlag = 1;
std::int32_t ShowValueFlag = 1;

// Call it while no CArchiveVersionGuard is alive, since the guard's destructor would write its
// saved values over these.
void ResetProgramState()
{
    ModelIndex = 0;
    RunState = RUN_NONE;
    FileVersion = kCurrentFileVersion;
    OldFile = 0;
    m_bAllowEditAllSpin = 0;
    SlowDownCounter = 0;
    ActiveObjectCount = 0;
    ShowTimeFlag = 1;
    ShowValueFlag = 1;
}

namespace {
constexpr unsigned kScopeModel =
    MODEL_VIEW_SETTINGS | MODEL_SCOPE_RESULTS | MODEL_NAVIGATION_BAR | MODEL_SCOPE_VIEW | MODEL_VANTRELL_EXPORT;

// Rows stand in the order of the model numbers, which index the table. The chooser numbers follow
// another order: Network is model 3 but chooser number 5, and Goldman is model 4 but number 2.
const ModelInfo kModels[kModelCount] = {
    {"HH", " Hodgkin-Huxley model - ", ID_MODEL_HH, 335, 1, "CHHData", "CHHSetup", "CHHResults",
     kScopeModel | MODEL_PHASE_PLOT},
    {"Membrane patch", " Membrane Patch model - ", ID_MODEL_PATCH, 482, 3, "CPatchData", "CPatchSetup", "CPatchResults",
     MODEL_VIEW_SETTINGS},
    {"Passive conduction", " Passive Conduction model - ", ID_MODEL_CABLE, 167, 4, "CCableData", "CCableSetup",
     "CCableResults", kScopeModel},
    {"Network", " Network model - ", ID_MODEL_NETWORK, 384, 5, "CNetworkData", "CNetworkSetup", "CNetworkResults",
     MODEL_NAVIGATION_BAR | MODEL_OLD_AXIS_RECORDS | MODEL_SCOPE_VIEW},
    {"Goldman", " Goldman model - ", ID_MODEL_GOLDMAN, 488, 2, "CGoldmanData", "CGoldmanSetup", "CGoldmanResults",
     MODEL_VIEW_SETTINGS},
    {"Advanced HH", " Advanced HH model - ", ID_MODEL_ADVHH, 501, 6, "CAdvHHData", "CAdvHHSetup", "CAdvHHResults",
     MODEL_VIEW_SETTINGS | MODEL_NAVIGATION_BAR | MODEL_SCOPE_VIEW | MODEL_VANTRELL_EXPORT},
    {"Wilson-Cowan", " Wilson-Cowan model - ", ID_MODEL_WILCOW, 524, 7, "CWilCowData", "CWilCowSetup", "CWilCowResults",
     MODEL_VIEW_SETTINGS | MODEL_NAVIGATION_BAR | MODEL_SCOPE_VIEW | MODEL_VANTRELL_EXPORT},
};

// One name for each ClipboardFormat, in the order of the enum, which indexes the array.
const char* const kClipboardNames[CF_COUNT] = {
    "AxonettaNeuronClipboard",      "AxonettaCircuitClipboard",       "AxonettaVoltDepChanClipboard",
    "AxonettaSpikingSynClipboard",  "AxonettaNonSpikingSynClipboard", "AxonettaElecSynClipboard",
    "AxonettaNeuromodSynClipboard", "AxonettaForVantrellClipboard",   "AxonettaGroupClipboard",
};
} // namespace

// The index is not checked, so a -1 from ModelFromChooserNumber must be caught before this call.
const ModelInfo& GetModelInfo(int model)
{
    return kModels[model];
}

int ModelFromChooserNumber(int number)
{
    for (int m = 0; m < kModelCount; ++m)
        if (kModels[m].chooserNumber == number)
            return m;
    return -1;
}

QString ClipboardFormatName(ClipboardFormat format)
{
    return QString::fromLatin1(kClipboardNames[format]);
}

QString ClipboardMimeType(ClipboardFormat format)
{
    return QStringLiteral("application/x-axonetta-") + ClipboardFormatName(format);
}

// The old values are saved in the initialiser list, before the body sets the new ones. Guards may
// nest: each restores what it found.
CArchiveVersionGuard::CArchiveVersionGuard(std::int32_t fileVersion, bool oldFile)
    : m_nFileVersion(FileVersion), m_nOldFile(OldFile), m_nAllowEditAllSpin(m_bAllowEditAllSpin)
{
    FileVersion = fileVersion;
    OldFile = oldFile ? 1 : 0;
}

CArchiveVersionGuard::~CArchiveVersionGuard()
{
    FileVersion = m_nFileVersion;
    OldFile = m_nOldFile;
    // The spin permission is read from the file itself, so it is put back only when the read did
    // not reach Commit.
    if (!m_bCommitted)
        m_bAllowEditAllSpin = m_nAllowEditAllSpin;
}
