#include "models/cable/CableSetup.h"

#include "app/AxonettaApp.h"

#include <QPainter>

void CCableSetup::OnInitialUpdate()
{
    static const char kNotes[] = "{\\rtf1\\ansi {\\b Passive conduction model}\\par Notes on this simulation.\\par}";
    if (AfxGetApp())
        AfxGetApp()->StreamNotes(reinterpret_cast<const unsigned char*>(kNotes), sizeof kNotes - 1);
}

void CCableSetup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Passive conduction model"));
}
