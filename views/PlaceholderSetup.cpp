/*
 * Stands in for a model's setup form: the first update hands the default notes to the document,
 * and each paint draws the model's name above the middle line and the message below it.
 */
#include "views/PlaceholderSetup.h"

#include "modelbase/DocumentBase.h"

#include <QByteArray>

CPlaceholderSetup::CPlaceholderSetup(const QString& name, const char* notesRtf, QWidget* parent)
    : CBaseSetup(parent), m_strName(name), m_pNotesRtf(notesRtf)
{
}

void CPlaceholderSetup::OnInitialUpdate()
{
    // Without a document the notes are skipped. QByteArray copies the text up to its terminating
    // zero.
    if (GetDocument())
        GetDocument()->SetNotesRtf(QByteArray(m_pNotesRtf));
}

QString CPlaceholderSetup::NotBuiltText()
{
    return QStringLiteral("The editor of this model is not built yet in this version of Axonetta.\n"
                          "Its parameter files open, run and save: press Start in the Results pane.");
}

void CPlaceholderSetup::OnDraw(CDC& dc)
{
    dc.FillSolidRect(CRect(0, 0, width(), height()), FromQColor(palette().color(QPalette::Base)));
    dc.SetBkMode(TRANSPARENT);
    const int middle = height() / 2;
    QFont title = font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.5);
    // SelectObject returns the font it replaces, kept so that the message is drawn in it again.
    const QFont plain = dc.SelectObject(title);
    dc.SetTextColor(FromQColor(palette().color(QPalette::PlaceholderText)));
    CRect name(0, 0, width(), middle - 8);
    dc.DrawText(m_strName, name, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    dc.SelectObject(plain);
    dc.SetTextColor(FromQColor(palette().color(QPalette::Text)));
    CRect message(0, middle, width(), height());
    dc.DrawText(NotBuiltText(), message, DT_CENTER | DT_TOP | DT_WORDBREAK);
    // Drawn last, so add-ins lie over the text.
    DrawAddIns(dc);
}
