#include "models/cable/CableSetup.h"

namespace {
const char kNotes[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 {\\b\\fs24 Passive conduction model}\\par "
    "Electrotonic spread of voltage along a passive cable, from its diameter and its membrane and axial "
    "properties.\\par "
    "Set the parameters in the main window, then press Start. Your own notes can be written here and are "
    "saved with the parameters.\\par}";
} // namespace

CCableSetup::CCableSetup(QWidget* parent)
    : CPlaceholderSetup(QStringLiteral("Passive conduction model"), kNotes, parent)
{
}

IMPLEMENT_VIEW(CCableSetup)
