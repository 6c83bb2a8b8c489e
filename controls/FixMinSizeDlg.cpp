/*
 * Pins a dialog's minimum size to the size it has once its opening layout has settled, and moves
 * the size grip to the bottom right corner at each resize.
 */
#include "controls/FixMinSizeDlg.h"

#include "platform/Controls.h"
#include "platform/ScreenFit.h"

#include <QResizeEvent>
#include <QSizeGrip>

CFixMinSizeDlg::CFixMinSizeDlg(int templateId, QWidget* parent)
    : CExTooltipDialog(templateId, parent), m_SizeBox(new QSizeGrip(this))
{
    SetDlgCtrlID(m_SizeBox, IDC_SIZEBOX);
    MarkWindowFurniture(m_SizeBox);
}

bool CFixMinSizeDlg::OnInitDialog()
{
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    SettleOpeningSize();
    // Measured only after SettleOpeningSize. Only the width is tested, so a caller that presets it
    // must preset the height too.
    if (m_nMinWidth == -1) {
        m_nMinWidth = width();
        m_nMinHeight = height();
    }
    setMinimumSize(m_nMinWidth, m_nMinHeight);
    m_SizeBox->raise();
    return true;
}

void CFixMinSizeDlg::resizeEvent(QResizeEvent* event)
{
    CExTooltipDialog::resizeEvent(event);
    const QSize grip = m_SizeBox->sizeHint();
    m_SizeBox->setGeometry(width() - grip.width(), height() - grip.height(), grip.width(), grip.height());
}
