/*
 * Runs a dialog from set-up to its end code and moves data between its controls and the fields of
 * the derived class. InitDialog connects the buttons to the command table and then loads the
 * controls through UpdateData(false). OK runs UpdateData(true), and the dialog ends only if that
 * succeeds. Both directions go through one DoDataExchange, whose DDX and DDV functions read the
 * direction from the CDataExchange object. They also share its m_idLastControl, so a range check
 * must directly follow the transfer of its control. A failed check throws, and UpdateData turns
 * that into false.
 */
#include "platform/Dialog.h"

#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/ScreenFit.h"
#include "platform/Ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QWheelEvent>
#include <cmath>
#include <limits>

namespace {
// A first focus that would land on a push button goes to the default button instead, so
// that Enter gives OK.
void FocusDefaultOverFirstButton(QDialog* dialog)
{
    // Qt does the same, but looks at the focus chain's first control even when it is greyed:
    // a dialog whose first boxes are locked gave its first focus to the next button.
    if (!dialog->isWindow() || dialog->focusWidget())
        return;
    // The focus chain is a ring, so the walk ends at the dialog itself when no control can take
    // the focus. The cast to QPushButton then gives null and nothing is changed.
    QWidget* first = dialog->nextInFocusChain();
    while (first != dialog &&
           !(first->isEnabled() && first->isVisibleTo(dialog) && (first->focusPolicy() & Qt::TabFocus)))
        first = first->nextInFocusChain();
    const auto* button = qobject_cast<QPushButton*>(first);
    if (!button || button->isDefault())
        return;
    const auto buttons = dialog->findChildren<QPushButton*>();
    for (QPushButton* b : buttons) {
        if (b->isDefault() && b->isEnabled() && b->isVisibleTo(dialog) && b->window() == dialog) {
            b->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

CDialog::CDialog(int templateId, QWidget* parent)
    : QDialog(parent), m_templateId(templateId), m_pScreenFit(new CScreenFit(this))
{
    // Stays a window of its own for control ids when embedded in a pane or another dialog.
    MarkDlgRoot(this);
    AddCommand(IDOK, [this] { OnOK(); });
    AddCommand(IDCANCEL, [this] { OnCancel(); });
}

int CDialog::DoModal()
{
    return Ui::Get().RunModal(*this);
}

bool CDialog::InitDialog()
{
    if (m_initialised)
        return true;
    // Both flags are set before OnInitDialog runs. A nested call then returns at once, and an
    // EndDialog called from within OnInitDialog keeps its m_ended.
    m_initialised = true;
    m_ended = false;
    ConnectButtons();
    return OnInitDialog();
}

void CDialog::ConnectButtons()
{
    // Only this dialog's own buttons: a dialog inside it routes its buttons itself.
    const auto controls = GetDlgItems(this);
    for (QWidget* control : controls) {
        auto* button = qobject_cast<QAbstractButton*>(control);
        // The "routed" property marks a button already connected. Without it a second call of
        // ConnectButtons would connect the button again, and one click would run its command
        // twice.
        if (!button || button->property("routed").toBool())
            continue;
        const int id = GetDlgCtrlID(button);
        button->setProperty("routed", true);
        connect(button, &QAbstractButton::clicked, this, [this, id] { OnCmdMsg(UINT(id), nullptr); });
    }
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    // A failed check leaves the dialog open, with the focus already on the offending control, so
    // the user can correct it and press OK again.
    if (!UpdateData(true))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::EndDialog(int result)
{
    // The code and the flag are set before Qt closes the dialog. The call names QDialog::done
    // because the override below leads back through OnOK or OnCancel to this method and would
    // recurse without end.
    m_endCode = result;
    m_ended = true;
    QDialog::done(result);
}

void CDialog::done(int r)
{
    // Qt's own paths (Escape, the close box) end the dialog through OnCancel / OnOK.
    if (r == QDialog::Accepted)
        OnOK();
    else
        OnCancel();
}

void CDialog::reject()
{
    OnCancel();
}

void CDialog::accept()
{
    OnOK();
}

void CDialog::showEvent(QShowEvent* event)
{
    // The base class goes first because it may place the dialog itself; the placement over a
    // visible owner then overrides that position.
    QDialog::showEvent(event);
    PlaceOverVisibleOwner();
    FocusDefaultOverFirstButton(this);
    m_pScreenFit->Shown();
}

void CDialog::PlaceOverVisibleOwner()
{
    // Placed by the program, or by Qt over an owner that is on screen: left where it is.
    if (!isWindow() || testAttribute(Qt::WA_Moved))
        return;
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner && owner->isVisible())
        return;
    // Climbs from a hidden owner to the window that owns it until one is visible, and falls back
    // to the active window.
    while (owner && !owner->isVisible())
        owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    if (!owner)
        owner = QApplication::activeWindow();
    if (!owner || owner == this || !owner->isVisible())
        return;
    const QRect frame = frameGeometry();
    // An owner centred at (500, 400) and a dialog frame of 300 by 200 give a top left corner of
    // (350, 300).
    move(owner->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
    // Qt's own placement counts as none: a later showing places the dialog again.
    setAttribute(Qt::WA_Moved, false);
}

void CDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_pScreenFit->Resized(event->size(), event->spontaneous());
}

void CDialog::wheelEvent(QWheelEvent* event)
{
    if (m_pScreenFit->Wheel(event))
        event->accept();
    else
        QDialog::wheelEvent(event);
}

bool CDialog::UpdateData(bool saveAndValidate)
{
    // The exchange stops at the first failure. Fields transferred before it keep their new values,
    // and later ones keep their old values.
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CDataExchangeFailure&) {
        return false;
    }
    return true;
}

QWidget* CDialog::GetDlgItem(int id) const
{
    return ::GetDlgItem(this, id);
}

void CDialog::SetDlgItemText(int id, const QString& text)
{
    ::SetDlgItemText(this, id, text);
}

QString CDialog::GetDlgItemText(int id) const
{
    return ::GetDlgItemText(this, id);
}

void CDialog::ClickButton(int id)
{
    if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id)); b && b->isEnabled())
        b->click();
    else
        OnCmdMsg(UINT(id), nullptr);
}

void CDataExchange::Fail(const QString& message)
{
    if (!message.isEmpty())
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    // The focus is set after the message box has closed, so that it ends on the control last named
    // by a DDX function. The throw then leaves DoDataExchange at once, and no later transfer runs.
    if (QWidget* w = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
    }
    throw CDataExchangeFailure{};
}

namespace {
QString ControlText(CDataExchange* pDX, int id)
{
    pDX->m_idLastControl = id;
    return pDX->m_pDlgWnd->GetDlgItemText(id);
}
} // namespace

void DDX_Text(CDataExchange* pDX, int id, QString& value)
{
    if (pDX->m_bSaveAndValidate)
        value = ControlText(pDX, id);
    else {
        pDX->m_idLastControl = id;
        pDX->m_pDlgWnd->SetDlgItemText(id, value);
    }
}

void DDX_Text(CDataExchange* pDX, int id, int& value)
{
    if (pDX->m_bSaveAndValidate) {
        const QString text = ControlText(pDX, id).trimmed();
        bool ok = false;
        // toInt also reports failure for empty text and for numbers beyond an int, such as
        // 3000000000. Fail does not return, so the field changes only when the text is valid.
        const int v = text.toInt(&ok);
        if (!ok)
            pDX->Fail(QStringLiteral("Please enter an integer."));
        value = v;
    } else {
        pDX->m_idLastControl = id;
        pDX->m_pDlgWnd->SetDlgItemText(id, QString::number(value));
    }
}

namespace {
// A number shown with the digits given; a value whose text the user left alone comes
// back exact (the largest double would otherwise round up past itself and overflow).
void ExchangeNumber(CDataExchange* pDX, int id, double& value, int digits)
{
    // These two properties on the control remember the text last shown and the exact value behind
    // it. One third is shown with 15 digits as 0.333333333333333; if that text is unchanged on
    // saving, the stored third comes back rather than the shorter decimal.
    static const char* const kShownText = "ddxShownText";
    static const char* const kShownValue = "ddxShownValue";
    if (pDX->m_bSaveAndValidate) {
        const QString text = ControlText(pDX, id).trimmed();
        QWidget* control = pDX->m_pDlgWnd->GetDlgItem(id);
        // A control never loaded here has no such property, which reads as empty text. The test
        // for empty text keeps a blank box from matching it and coming back as zero.
        if (control && control->property(kShownText).toString() == text && !text.isEmpty()) {
            value = control->property(kShownValue).toDouble();
            return;
        }
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            pDX->Fail(QStringLiteral("Please enter a number."));
        value = v;
    } else {
        pDX->m_idLastControl = id;
        const QString text = FormatC("%.*g", digits, value);
        pDX->m_pDlgWnd->SetDlgItemText(id, text);
        if (QWidget* control = pDX->m_pDlgWnd->GetDlgItem(id)) {
            control->setProperty(kShownText, text);
            control->setProperty(kShownValue, value);
        }
    }
}
} // namespace

void DDX_Text(CDataExchange* pDX, int id, double& value)
{
    ExchangeNumber(pDX, id, value, 15);
}

void DDX_Text(CDataExchange* pDX, int id, float& value)
{
    // Six digits, all a float holds, so that 123.46 shows as typed.
    double v = value;
    ExchangeNumber(pDX, id, v, 6);
    if (pDX->m_bSaveAndValidate) {
        // Written as a negated comparison so that NaN fails too. A value such as 1e39 fits a
        // double but not a float, and is refused before the narrowing.
        if (!(std::fabs(v) <= double(std::numeric_limits<float>::max())))
            pDX->Fail(QStringLiteral("Please enter a number."));
        value = float(v);
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    pDX->m_idLastControl = id;
    auto* box = qobject_cast<QAbstractButton*>(pDX->m_pDlgWnd->GetDlgItem(id));
    if (!box)
        return;
    if (pDX->m_bSaveAndValidate)
        value = box->isChecked() ? 1 : 0;
    else
        box->setChecked(value != 0);
}

void DDX_Radio(CDataExchange* pDX, int firstId, int& value)
{
    pDX->m_idLastControl = firstId;
    if (pDX->m_bSaveAndValidate) {
        // The value is the index within the group: with ids 100 to 102 and 101 checked it becomes
        // 1, and with none checked it stays -1. The first id that is not a radio button ends the
        // group, so a gap in the ids cuts it short.
        value = -1;
        for (int i = 0;; ++i) {
            auto* b = qobject_cast<QRadioButton*>(pDX->m_pDlgWnd->GetDlgItem(firstId + i));
            if (!b)
                break;
            if (b->isChecked())
                value = i;
        }
    } else {
        for (int i = 0;; ++i) {
            auto* b = qobject_cast<QRadioButton*>(pDX->m_pDlgWnd->GetDlgItem(firstId + i));
            if (!b)
                break;
            b->setChecked(i == value);
        }
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum)
{
    // Both limits are allowed values. Loading is not checked, so a field outside the range can
    // still be shown.
    if (pDX->m_bSaveAndValidate && (value < minimum || value > maximum))
        pDX->Fail(FormatC("Please enter an integer between %d and %d.", minimum, maximum));
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum)
{
    // The negated form refuses NaN as well, since every comparison with it is false.
    if (pDX->m_bSaveAndValidate && !(value >= minimum && value <= maximum))
        pDX->Fail(FormatC("Please enter a number between %g and %g.", minimum, maximum));
}

void DDV_MaxChars(CDataExchange* pDX, const QString& value, int maxChars)
{
    // QString counts UTF-16 units, so a character stored as a surrogate pair counts as two.
    if (pDX->m_bSaveAndValidate && value.size() > maxChars)
        pDX->Fail(FormatC("Enter no more than %d characters.", maxChars));
}
