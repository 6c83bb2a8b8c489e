/*
 * Wraps a form in a frameless scroll area inside a dock widget, then initialises the form and
 * gives the pane its opening size.
 */
#include "controls/FormPane.h"

#include "platform/Controls.h"
#include "platform/Dialog.h"

#include <QScrollArea>

CFormPane::CFormPane(const QString& title, const QString& name, CDialog* form, int templateWidthDlu, int height,
                     QWidget* parent)
    : QDockWidget(title, parent), m_pForm(form), m_nTemplateWidth(DluToPixelsX(templateWidthDlu))
{
    setObjectName(name);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(form);
    setWidget(scroller);
    // Runs after setWidget, which has already made the form a child of the scroll area.
    form->InitDialog();
    resize(m_nTemplateWidth, height);
}
