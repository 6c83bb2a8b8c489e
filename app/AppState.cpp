/*
 * Holds the program-wide state and the fixed tables that describe models and clipboard formats.
 * The variables are shared by the whole program, and file loading changes several of them. The
 * functions below are plain lookups into the tables and change nothing.
 */
#include "app/AppState.h"

#include "app/ArchiveState.h"

std::int32_t ModelIndex = 0;
std::int32_t RunState = RUN_NONE;
std::int32_t FileVersion = 8;
std::int32_t OldFile = 0;
std::int32_t m_bAllowEditAllSpin = 0;

namespace {
// The row position is the model index, which the document writes into parameter files; reordering
// rows would make saved files open as another model. The last column is the chooser number.
const ModelInfo kModels[kModelCount] = {
    {"HH", " Hodgkin-Huxley model - ", 32771, 335, 1},
    {"Membrane patch", " Membrane Patch model - ", 32806, 482, 3},
    {"Passive conduction", " Passive Conduction model - ", 32807, 167, 4},
    {"Network", " Network model - ", 32772, 384, 5},
    {"Goldman", " Goldman model - ", 32805, 488, 2},
    {"Advanced HH", " Advanced HH model - ", 32809, 501, 6},
    {"Wilson-Cowan", " Wilson-Cowan model - ", 33068, 524, 7},
};

const char* const kClipboardNames[CF_COUNT] = {
    "AxonettaNeuronClipboard",       "AxonettaCircuitClipboard",       "AxonettaVoltDepChanClipboard",
    "AxonettaSpikingSynClipboard",   "AxonettaNonSpikingSynClipboard", "AxonettaElecSynClipboard",
    "AxonettaNeuromodSynClipboard",  "AxonettaForVantrellClipboard",   "AxonettaGroupClipboard",
};
}  // namespace

// The index is not checked, so callers must pass 0 to kModelCount - 1.
const ModelInfo& GetModelInfo(int model)
{
    return kModels[model];
}

// Number 2 finds Goldman in row 4 and returns 4; a number no row carries returns -1.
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

// Clipboard data is recognised by this exact string, so changing a name also changes what is
// recognised.
QString ClipboardMimeType(ClipboardFormat format)
{
    return QStringLiteral("application/x-axonetta-") + ClipboardFormatName(format);
}
