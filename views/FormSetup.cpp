/*
 * Connects a form-based setup view to its scroll bars, region tooltips and the document's run.
 * After a scroll the bars call AddTooltips again, and AddRegionTooltips subtracts the scroll
 * position so that the tips match the drawing on screen. UpdateScrollBars does nothing before
 * CreateScrollBars, and the run methods do nothing without a document.
 */
#include "views/FormSetup.h"

#include "controls/EditSupport.h"
#include "controls/Label.h"
#include "modelbase/RunController.h"
#include "platform/Controls.h"
#include "views/FormScrollBars.h"

#include <QFont>

CFormSetup::CFormSetup(QWidget* parent, int formWidth, int formHeight)
    : CBaseSetup(parent), m_nFormWidth(formWidth), m_nFormHeight(formHeight)
{
}

void CFormSetup::CreateScrollBars()
{
    m_pScrollBars = new CFormScrollBars(
        this, [this] { return CSize(DluToPixelsX(m_nFormWidth), DluToPixelsY(m_nFormHeight)); },
        [this] {
            if (m_toolTip.GetParent())
                AddTooltips();
        });
}

void CFormSetup::SubclassFormLabels(std::span<const int> titles, std::span<const int> plain)
{
    const auto subclass = [this](int id) {
        QWidget* old = GetDlgItem(this, id);
        // The text is read while the id still leads to the old control, then set on the label that
        // takes the id over.
        const QString text = old ? GetDlgItemText(this, id) : QString();
        auto* label = new CLabel(this);
        SubclassDlgItem(label, id, this);
        label->SetText(text);
        label->setWordWrap(false);
        return label;
    };
    for (int id : titles) {
        CLabel* label = subclass(id);
        QFont font = label->font();
        font.setPixelSize(14);
        font.setBold(true);
        font.setItalic(true);
        label->setFont(font);
    }
    for (int id : plain)
        subclass(id);
}

void CFormSetup::AddRegionTooltips(std::initializer_list<std::pair<const CRect*, QString>> regions)
{
    const CPoint scroll = GetScrollPosition();
    for (const auto& [rect, tip] : regions) {
        // A region at x = 500 in the form, with the view scrolled by 120, gets its tip at x = 380.
        const QRect r = rect->ToQRect().translated(-scroll.x, -scroll.y);
        m_toolTip.AddTool(this, tip, &r);
    }
}

CRect CFormSetup::TakeFrame(int id)
{
    QWidget* frame = GetDlgItem(this, id);
    if (!frame)
        return CRect();
    const CRect r = CRect::From(frame->geometry());
    // The geometry is copied before the frame goes. A second call with the same id no longer finds
    // that frame, so the caller has to keep the first result.
    delete frame;
    return r;
}

void CFormSetup::StartRun()
{
    if (GetDocument())
        GetDocument()->Run().Start();
}

void CFormSetup::RunOnChange()
{
    if (GetDocument())
        GetDocument()->Run().RunIfAutoRun();
}

void CFormSetup::UpdateScrollBars()
{
    if (m_pScrollBars)
        m_pScrollBars->Update();
}
