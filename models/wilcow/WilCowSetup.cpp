#include "models/wilcow/WilCowSetup.h"

namespace {
const char kNotes[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 {\\b\\fs24 Wilson-Cowan model}\\par "
    "Excitatory and inhibitory population units joined by weighted connexions and driven by stimuli.\\par "
    "Set the parameters in the main window, then press Start. Your own notes can be written here and are "
    "saved with the parameters.\\par}";
} // namespace

CWilCowSetup::CWilCowSetup(QWidget* parent) : CPlaceholderSetup(QStringLiteral("Wilson-Cowan model"), kNotes, parent) {}

IMPLEMENT_VIEW(CWilCowSetup)
