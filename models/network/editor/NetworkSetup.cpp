#include "models/network/editor/NetworkSetup.h"

#include "app/AxonettaApp.h"

#include <QPainter>

void CNetworkSetup::OnInitialUpdate()
{
    static const char kNotes[] =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 {\\b\\fs24 Network model}\\par "
        "A circuit of neurons joined by chemical, electrical and neuromodulatory synapses.\\par "
        "Set the parameters in the main window, then press Start. Your own notes can be written here and are "
        "saved with the parameters.\\par}";
    if (AfxGetApp())
        AfxGetApp()->StreamNotes(reinterpret_cast<const unsigned char*>(kNotes), sizeof kNotes - 1);
}

void CNetworkSetup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Network model"));
}
