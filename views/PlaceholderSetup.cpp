#include "views/PlaceholderSetup.h"

#include "modelbase/DocumentBase.h"

#include <QByteArray>

CPlaceholderSetup::CPlaceholderSetup(const QString& name, const char* notesRtf, QWidget* parent)
    : CBaseSetup(parent), m_strName(name), m_pNotesRtf(notesRtf)
{
}

void CPlaceholderSetup::OnInitialUpdate()
{
    if (GetDocument())
        GetDocument()->SetNotesRtf(QByteArray(m_pNotesRtf));
}

void CPlaceholderSetup::OnDraw(CDC& dc)
{
    dc.FillSolidRect(CRect(0, 0, width(), height()), FromQColor(palette().color(QPalette::Base)));
    dc.SetTextColor(FromQColor(palette().color(QPalette::PlaceholderText)));
    dc.SetBkMode(TRANSPARENT);
    CRect r(0, 0, width(), height());
    dc.DrawText(m_strName, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    DrawAddIns(dc);
}
