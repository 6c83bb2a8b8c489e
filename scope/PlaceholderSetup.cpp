#include "scope/PlaceholderSetup.h"

#include "app/AxonettaApp.h"

#include <QPainter>
#include <cstring>

CPlaceholderSetup::CPlaceholderSetup(const QString& name, const char* notesRtf, QWidget* parent)
    : CBaseSetup(parent), m_strName(name), m_pNotesRtf(notesRtf)
{
}

void CPlaceholderSetup::OnInitialUpdate()
{
    if (AfxGetApp())
        AfxGetApp()->StreamNotes(reinterpret_cast<const unsigned char*>(m_pNotesRtf), long(std::strlen(m_pNotesRtf)));
}

void CPlaceholderSetup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(rect(), Qt::AlignCenter, m_strName);
}
