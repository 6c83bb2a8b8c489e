#include "models/hh/HHSetup.h"

#include "models/hh/HHNotes.h"

CHHSetup::CHHSetup(QWidget* parent) : CPlaceholderSetup(QStringLiteral("Hodgkin-Huxley model"), kHHNotesRtf, parent) {}

IMPLEMENT_VIEW(CHHSetup)
