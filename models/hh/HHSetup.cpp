#include "models/hh/HHSetup.h"

#include "app/AxonettaApp.h"

#include <QPainter>

void CHHSetup::OnInitialUpdate()
{
    static const char kNotes[] =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 {\\b\\fs24 Hodgkin-Huxley model}\\par "
        "The squid giant axon: action potentials under current clamp or voltage clamp, with drugs, temperature and "
        "stochastic channels.\\par "
        "Set the parameters in the main window, then press Start. Your own notes can be written here and are "
        "saved with the parameters.\\par}";
    if (AfxGetApp())
        AfxGetApp()->StreamNotes(reinterpret_cast<const unsigned char*>(kNotes), sizeof kNotes - 1);
}

void CHHSetup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Hodgkin-Huxley model"));
}
