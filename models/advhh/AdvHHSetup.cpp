#include "models/advhh/AdvHHSetup.h"

namespace {
const char kNotes[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 {\\b\\fs24 Advanced HH model}\\par "
    "One neuron with channels of your own design, intracellular calcium and sodium, and synapses.\\par "
    "Set the parameters in the main window, then press Start. Your own notes can be written here and are "
    "saved with the parameters.\\par}";
} // namespace

CAdvHHSetup::CAdvHHSetup(QWidget* parent) : CPlaceholderSetup(QStringLiteral("Advanced HH model"), kNotes, parent) {}

IMPLEMENT_VIEW(CAdvHHSetup)
