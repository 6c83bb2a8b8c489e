#include "models/hh/HHSetup.h"

namespace {
const char kNotes[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 {\\b\\fs24 Hodgkin-Huxley model}\\par "
    "The squid giant axon: action potentials under current clamp or voltage clamp, with drugs, temperature and "
    "stochastic channels.\\par "
    "Set the parameters in the main window, then press Start. Your own notes can be written here and are "
    "saved with the parameters.\\par}";
} // namespace

CHHSetup::CHHSetup(QWidget* parent) : CPlaceholderSetup(QStringLiteral("Hodgkin-Huxley model"), kNotes, parent) {}

IMPLEMENT_VIEW(CHHSetup)
