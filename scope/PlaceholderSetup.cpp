/*
 * Shows a setup page without controls of its own: it paints its name centred in the placeholder
 * colour and, at the initial update, gives its notes to the document, if any.
 */
#include "scope/PlaceholderSetup.h"

#include "app/base/DocumentBase.h"

#include <QByteArray>
#include <QPainter>

CPlaceholderSetup::CPlaceholderSetup(const QString& name, const char* notesRtf, QWidget* parent)
    : CBaseSetup(parent), m_strName(name), m_pNotesRtf(notesRtf)
{
}

void CPlaceholderSetup::OnInitialUpdate()
{
    if (GetDocument())
        GetDocument()->SetNotesRtf(QByteArray(m_pNotesRtf));
}

void CPlaceholderSetup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(rect(), Qt::AlignCenter, m_strName);
}
