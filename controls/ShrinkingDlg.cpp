#include "controls/ShrinkingDlg.h"

#include "controls/RunLock.h"
#include "platform/Controls.h"
#include "platform/ScreenFit.h"

#include <QAbstractButton>
#include <QKeyEvent>

CShrinkingDlg::CShrinkingDlg(int templateId, QWidget* parent) : CExTooltipDialog(templateId, parent)
{
    AddCommand(IDC_EXPANDED, [this] { OnExpandClicked(); });
}

bool CShrinkingDlg::OnInitDialog()
{
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    SettleOpeningSize();
    FreezeLayout();
    m_nFullWidth = width();
    m_nFullHeight = height();
    // The marked region, from the client's corner, stays visible when shrunk.
    if (const QWidget* marker = GetDlgItem(IDC_MARKER)) {
        const QRect r = marker->geometry();
        m_nShrunkWidth = r.x() + r.width();
        m_nShrunkHeight = r.y() + r.height() + 5;
    } else {
        m_nShrunkWidth = m_nFullWidth;
        m_nShrunkHeight = m_nFullHeight;
    }
    UpdateData(false);
    UpdateData(true);
    SetExpanded(m_bExpanded);
    return true;
}

void CShrinkingDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_EXPANDED, m_bExpanded);
}

int CShrinkingDlg::SetExpanded(int expanded)
{
    m_bExpanded = expanded;
    if (expanded)
        resize(m_nFullWidth, m_nFullHeight);
    else
        resize(m_nShrunkWidth, m_nShrunkHeight);
    auto* check = qobject_cast<QAbstractButton*>(GetDlgItem(IDC_EXPANDED));
    if (check)
        check->setChecked(expanded != 0);
    const QWidget* marker = GetDlgItem(IDC_MARKER);
    const QRect markerRect = marker ? marker->geometry() : QRect();
    const auto children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        // The box that expands again must never be the one switched off.
        if (child->isWindow() || child == check || IsWindowFurniture(child) || child->geometry().intersects(markerRect))
            continue;
        child->setEnabled(expanded != 0);
    }
    return OnExpandChanged();
}

void CShrinkingDlg::OnExpandClicked()
{
    UpdateData(true);
    SetExpanded(m_bExpanded);
}

// Escape would close the dialog and revert its edits; a dialog locked by a run has none,
// and Escape closes it as Cancel does.
bool CShrinkingDlg::PreTranslateMessage(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        !IsLockedForRun(*this))
        return true;
    return CExTooltipDialog::PreTranslateMessage(watched, event);
}
