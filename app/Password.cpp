/*
 * Turns a password into a salted SHA-256 hash and provides the dialogs for setting and entering
 * one. PasswordHash joins the salt and the encoded password and passes them to Sha256. The dialogs
 * move the text of their boxes into string members through DoDataExchange, where the caller reads
 * it.
 */
#include "app/Password.h"

#include "controls/DialogLayout.h"
#include "platform/Archive.h"
#include "platform/Controls.h"
#include "platform/Ui.h"

#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstring>

namespace {
// Goes into each hash, so a change here would make hashes already kept in parameter files stop
// matching.
const char kSalt[] = "qorvinel";

QLineEdit* AddPasswordEdit(QWidget* parent, int id)
{
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMinimumWidth(220);
    SetDlgCtrlID(edit, id);
    return edit;
}

} // namespace

// Both ranges include their last byte, hence the + 1 in the lengths. An output range under 32
// bytes gets the leading part of the digest.
void Sha256(const std::uint8_t* first, const std::uint8_t* last, std::uint8_t* outFirst, std::uint8_t* outLast)
{
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(first), last - first + 1), QCryptographicHash::Sha256);
    std::memcpy(outFirst, digest.constData(), std::min<std::size_t>(std::size_t(outLast - outFirst + 1), 32));
}

QByteArray PasswordHash(const QString& password)
{
    // The conversion from kSalt stops at its terminating zero, which is therefore not hashed.
    const QByteArray input = QByteArray(kSalt) + EncodeWindows1252(password);
    QByteArray hash(32, '\0');
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.constData());
    auto* out = reinterpret_cast<std::uint8_t*>(hash.data());
    Sha256(bytes, bytes + input.size() - 1, out, out + 31);
    return hash;
}

CNewPassword::CNewPassword(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("New Password"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter the new password in each box."), this));
    layout->addWidget(AddPasswordEdit(this, IDC_PASSWORD1));
    layout->addWidget(AddPasswordEdit(this, IDC_PASSWORD2));
    layout->addLayout(CreateOkCancelRow(this));
}

void CNewPassword::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_PASSWORD1, m_strPassword1);
    DDX_Text(pDX, IDC_PASSWORD2, m_strPassword2);
}

void CNewPassword::OnOK()
{
    // Brings the text of the boxes into the members; before this they hold older values and cannot
    // be compared. After a mismatch EndDialog is not reached, so the dialog stays open for another
    // try.
    if (!UpdateData(true))
        return;
    if (m_strPassword1 != m_strPassword2) {
        AfxMessageBox(QStringLiteral("You have entered different passwords in the two boxes. They must be the same."),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}

CGetPassword::CGetPassword(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Password"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Please enter the password"), this));
    layout->addWidget(AddPasswordEdit(this, IDC_PASSWORD));
    layout->addLayout(CreateOkCancelRow(this));
}

void CGetPassword::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
}
