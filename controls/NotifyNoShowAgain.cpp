/*
 * Shows a notice or question unless its key was suppressed earlier in the run. The public entry
 * points look the key up first and open the dialog only if it is absent; RunAndRemember then adds
 * the key if the box was ticked. The dialog's members carry the text and the tick, while the set
 * of keys is shared by all notices.
 */
#include "controls/NotifyNoShowAgain.h"

#include "controls/DialogLayout.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <set>

namespace {
std::set<QString>& SuppressedKeys()
{
    // One set serves the whole process and is created on first use; nothing writes it to disk, so
    // suppression ends with the program.
    static std::set<QString> keys; // ordered by case-sensitive comparison
    return keys;
}
} // namespace

CNotifyNoShowAgain::CNotifyNoShowAgain(const QString& text, int hideSecondButton, const QString& caption, int yesNoMode,
                                       QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_bYesNo(yesNoMode != 0), m_strText(text), m_strCaption(caption),
      m_bHideSecondButton(hideSecondButton)
{
    setWindowTitle(QStringLiteral("Notification"));
    auto* label = new QLabel(this);
    label->setWordWrap(true);
    label->setMinimumWidth(320);
    SetDlgCtrlID(label, IDC_TEXT);
    auto* check = NewControl<QCheckBox>(this, IDC_NOSHOWAGAIN, QStringLiteral("Do not show again this session"));

    QHBoxLayout* buttons = CreateOkCancelRow(this);
    buttons->insertWidget(0, check);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(buttons);

    // The tick must hold even when the dialog then ends with the second button.
    AddCommand(IDC_NOSHOWAGAIN, [this] { OnCheckClicked(); });
}

bool CNotifyNoShowAgain::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    AddTooltip(IDC_NOSHOWAGAIN,
               QStringLiteral("Check this box to prevent this message showing again in similar circumstances. "
                              "Choice persists throughout this Axonetta session."));
    AddTooltip(IDCANCEL, QStringLiteral("NOTE: Selecting No will cancel any No Show Again choice."));
    // Replaces the general title given by the constructor with the caller's caption.
    setWindowTitle(m_strCaption);
    if (m_bYesNo) {
        SetDlgItemText(IDCANCEL, QStringLiteral("No"));
        SetDlgItemText(IDOK, QStringLiteral("Yes"));
    }
    GetDlgItem(IDCANCEL)->setVisible(!m_bHideSecondButton);
    return true;
}

void CNotifyNoShowAgain::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_NOSHOWAGAIN, m_bDoNotShowAgain);
    DDX_Text(pDX, IDC_TEXT, m_strText);
}

void CNotifyNoShowAgain::OnCheckClicked()
{
    // Copies the tick into m_bDoNotShowAgain at each click, so unticking the box also takes effect
    // before the dialog ends.
    UpdateData(true);
}

int CNotifyNoShowAgain::RunAndRemember(const QString& key)
{
    const int result = DoModal();
    // The key is stored whichever button closed the dialog. The answer itself is not kept: later
    // calls to AskUnlessSuppressed return their own defaultAnswer.
    if (m_bDoNotShowAgain)
        SuppressedKeys().insert(key);
    return result;
}

void CNotifyNoShowAgain::ShowUnlessSuppressed(const QString& key)
{
    if (!IsSuppressed(key))
        RunAndRemember(key);
}

int CNotifyNoShowAgain::AskUnlessSuppressed(const QString& key, int defaultAnswer)
{
    if (IsSuppressed(key))
        return defaultAnswer;
    return RunAndRemember(key) == IDOK ? 1 : 0;
}

bool CNotifyNoShowAgain::IsSuppressed(const QString& key)
{
    return SuppressedKeys().count(key) != 0;
}

void CNotifyNoShowAgain::ClearSuppressed()
{
    SuppressedKeys().clear();
}
