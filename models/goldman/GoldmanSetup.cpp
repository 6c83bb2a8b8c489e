#include "models/goldman/GoldmanSetup.h"

#include "app/AxonettaApp.h"

#include <QPainter>

void CGoldmanSetup::OnInitialUpdate()
{
    static const char kNotes[] =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 {\\b\\fs24 Goldman model}\\par "
        "Nernst and Goldman-Hodgkin-Katz potentials from ion concentrations, permeabilities and temperature.\\par "
        "Set the parameters in the main window, then press Start. Your own notes can be written here and are "
        "saved with the parameters.\\par}";
    if (AfxGetApp())
        AfxGetApp()->StreamNotes(reinterpret_cast<const unsigned char*>(kNotes), sizeof kNotes - 1);
}

void CGoldmanSetup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Goldman model"));
}
