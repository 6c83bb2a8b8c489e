#include "models/hh/HHSetup.h"

#include "app/AxonettaApp.h"

#include <QPainter>

void CHHSetup::OnInitialUpdate()
{
    static const char kNotes[] = "{\\rtf1\\ansi {\\b Hodgkin-Huxley model}\\par Notes on this simulation.\\par}";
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
