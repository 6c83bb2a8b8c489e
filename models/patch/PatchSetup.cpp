#include "models/patch/PatchSetup.h"

#include "app/AxonettaApp.h"

#include <QPainter>

void CPatchSetup::OnInitialUpdate()
{
    static const char kNotes[] = "{\\rtf1\\ansi {\\b Membrane patch model}\\par Notes on this simulation.\\par}";
    if (AfxGetApp())
        AfxGetApp()->StreamNotes(reinterpret_cast<const unsigned char*>(kNotes), sizeof kNotes - 1);
}

void CPatchSetup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Membrane patch model"));
}
