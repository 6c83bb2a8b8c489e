#include "models/goldman/GoldmanSetup.h"

namespace {
const char kNotes[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 {\\b\\fs24 Goldman model}\\par "
    "Nernst and Goldman-Hodgkin-Katz potentials from ion concentrations, permeabilities and temperature.\\par "
    "Set the parameters in the main window, then press Start. Your own notes can be written here and are "
    "saved with the parameters.\\par}";
} // namespace

CGoldmanSetup::CGoldmanSetup(QWidget* parent) : CPlaceholderSetup(QStringLiteral("Goldman model"), kNotes, parent) {}

IMPLEMENT_VIEW(CGoldmanSetup)
