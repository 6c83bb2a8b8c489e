#include "models/patch/PatchSetup.h"

#include "app/AxonettaApp.h"

#include <QPainter>

void CPatchSetup::OnInitialUpdate()
{
    static const char kNotes[] =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 {\\b\\fs24 Membrane patch model}\\par "
        "Single-channel recording from a membrane patch, with channels that move between their states at random.\\par "
        "Set the parameters in the main window, then press Start. Your own notes can be written here and are "
        "saved with the parameters.\\par}";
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
