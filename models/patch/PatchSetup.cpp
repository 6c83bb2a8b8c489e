#include "models/patch/PatchSetup.h"

namespace {
const char kNotes[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 {\\b\\fs24 Membrane patch model}\\par "
    "Single-channel recording from a membrane patch, with channels that move between their states at random.\\par "
    "Set the parameters in the main window, then press Start. Your own notes can be written here and are "
    "saved with the parameters.\\par}";
} // namespace

CPatchSetup::CPatchSetup(QWidget* parent) : CPlaceholderSetup(QStringLiteral("Membrane patch model"), kNotes, parent) {}

IMPLEMENT_VIEW(CPatchSetup)
