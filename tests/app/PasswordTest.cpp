// The puzzle password: the check, setting and changing it, and hashes from files.
#include "AppTestSupport.h"

#include "app/Password.h"
#include "platform/Controls.h"

#include <QCryptographicHash>
#include <QLineEdit>

using namespace apptest;

namespace {

// Works out the expected hash apart from the program. It takes bytes and not a QString, so each
// test states the encoding it expects.
QByteArray SaltedHash(const QByteArray& passwordBytes)
{
    return QCryptographicHash::hash("qorvinel" + passwordBytes, QCryptographicHash::Sha256);
}

// Returns void because ASSERT_NE needs that; a missing box ends this function only, not the script
// that called it.
void Type(CDialog& d, int id, const QString& text)
{
    auto* edit = GetDlgItemAs<QLineEdit>(&d, id);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    edit->setText(text);
}

// The script runs later, when the dialog opens, so the text and button are captured by value. The
// box must start out empty, and the script returns the same id as the button it clicked.
ScriptedUi::DialogScript EnterPassword(const QString& text, int button = IDOK)
{
    return [text, button](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Password"));
        EXPECT_EQ(GetDlgItemAs<QLineEdit>(&d, CGetPassword::IDC_PASSWORD)->text(), QString());
        Type(d, CGetPassword::IDC_PASSWORD, text);
        d.ClickButton(button);
        return button;
    };
}

// Takes two texts, so that a test can also fill the boxes differently.
ScriptedUi::DialogScript EnterNewPassword(const QString& first, const QString& second)
{
    return [first, second](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("New Password"));
        Type(d, CNewPassword::IDC_PASSWORD1, first);
        Type(d, CNewPassword::IDC_PASSWORD2, second);
        d.ClickButton(IDOK);
        return IDOK;
    };
}

class PasswordTest : public AppTest {
protected:
    // Scripts only the new-password dialog, so the document must not have a password yet;
    // otherwise the old one would be asked for first.
    void SetPassword(const QString& text)
    {
        ui.ScriptDialog(EnterNewPassword(text, text));
        doc.OnSetPassword();
    }
    CAxonettaDoc doc;
};

TEST_F(PasswordTest, ANewDocumentHasNoPasswordAndAsksNothing)
{
    EXPECT_EQ(doc.m_hash, Hex(kNoPasswordHashHex));
    EXPECT_EQ(doc.m_noPasswordHash, Hex(kNoPasswordHashHex));
    // 2 means that no password is set and nothing was asked. The other answers are 1 for a match,
    // 0 for a wrong password and -1 for Cancel.
    EXPECT_EQ(doc.CheckPassword(), 2);
    EXPECT_TRUE(ui.dialogsShown.isEmpty());
}

TEST_F(PasswordTest, HashIsTheSaltFollowedByTheAnsiText)
{
    // The second text is three bytes in Windows-1252 but six in UTF-8, so hashing the wrong
    // encoding gives another hash.
    const struct {
        QString password;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("abc"), "abc"},
        {QString::fromUtf8("\xC3\xA9t\xE2\x82\xAC"), "\xE9t\x80"}, // "ét€" in Windows-1252
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        ui.dialogsShown.clear();
        // Takes away the password of the previous case, which SetPassword would otherwise be asked
        // for.
        doc.m_hash = doc.m_noPasswordHash;
        SetPassword(c.password);
        EXPECT_EQ(ui.dialogsShown, QStringList{QStringLiteral("New Password")});
        EXPECT_EQ(doc.m_hash, SaltedHash(c.bytes));
    }
}

TEST_F(PasswordTest, CheckAnswersByWhatIsTyped)
{
    SetPassword(QStringLiteral("abc"));
    // Case matters, and an empty entry is simply wrong. Cancel wins over what was typed: even the
    // right password then gives -1, without a message.
    const struct {
        QString typed;
        int button;
        int result;
        bool incorrect;
    } cases[] = {
        {QStringLiteral("abc"), IDOK, 1, false},      {QStringLiteral("abd"), IDOK, 0, true},
        {QStringLiteral("ABC"), IDOK, 0, true},       {QString(), IDOK, 0, true},
        {QStringLiteral("abc"), IDCANCEL, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + std::to_string(c.button));
        ui.messages.clear();
        ui.ScriptDialog(EnterPassword(c.typed, c.button));
        if (c.incorrect)
            ui.AnswerMessage(IDOK);
        EXPECT_EQ(doc.CheckPassword(), c.result);
        if (c.incorrect) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, QStringLiteral("The password is incorrect."));
            EXPECT_EQ(ui.messages[0].Icon(), UINT(MB_ICONSTOP));
        } else {
            EXPECT_TRUE(ui.messages.empty());
        }
    }
}

TEST_F(PasswordTest, DifferentTextsInTheTwoBoxesAreRefusedAndTheDialogStaysOpen)
{
    // Starts as true so that the test fails if the script never runs.
    bool endedAfterMismatch = true;
    ui.ScriptDialog([&](CDialog& d) {
        Type(d, CNewPassword::IDC_PASSWORD1, QStringLiteral("abc"));
        Type(d, CNewPassword::IDC_PASSWORD2, QStringLiteral("abC"));
        // Queued inside the script, because the message comes up during the click on OK.
        ui.AnswerMessage(IDOK);
        d.ClickButton(IDOK);
        endedAfterMismatch = d.HasEnded();
        // Only the second box is corrected; the first must still hold its text for this OK to
        // succeed.
        Type(d, CNewPassword::IDC_PASSWORD2, QStringLiteral("abc"));
        d.ClickButton(IDOK);
        return IDOK;
    });
    doc.OnSetPassword();
    EXPECT_FALSE(endedAfterMismatch);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("You have entered different passwords in the two boxes. They must be the same."));
    EXPECT_EQ(ui.messages[0].Icon(), UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(doc.m_hash, SaltedHash("abc"));
}

TEST_F(PasswordTest, ChangingNeedsTheOldPasswordAndAnEmptyOneRemovesIt)
{
    SetPassword(QStringLiteral("abc"));
    // Forgets the dialog shown by SetPassword, so the list below holds only those of the two
    // failed attempts.
    ui.dialogsShown.clear();

    // Wrong or cancelled: the new-password dialog never comes.
    for (int button : {IDOK, IDCANCEL}) {
        ui.ScriptDialog(EnterPassword(QStringLiteral("xyz"), button));
        if (button == IDOK)
            ui.AnswerMessage(IDOK); // incorrect
        doc.OnSetPassword();
        EXPECT_EQ(doc.m_hash, SaltedHash("abc"));
    }
    EXPECT_EQ(ui.dialogsShown, (QStringList{QStringLiteral("Password"), QStringLiteral("Password")}));

    // The scripts are queued in the order in which the dialogs appear: the old password, then the
    // new one.
    ui.ScriptDialog(EnterPassword(QStringLiteral("abc")));
    ui.ScriptDialog(EnterNewPassword(QString(), QString()));
    doc.OnSetPassword();
    // An empty password gives the very hash that stands for none, so the check below asks nothing.
    EXPECT_EQ(doc.m_hash, doc.m_noPasswordHash);
    ui.dialogsShown.clear();
    EXPECT_EQ(doc.CheckPassword(), 2);
    EXPECT_TRUE(ui.dialogsShown.isEmpty());
}

// These tests work on the document of the started program, not on one of their own, since they
// open and save files.
class PasswordFileTest : public AppTest {};

TEST_F(PasswordFileTest, AStoredHashOfAnotherLengthNeverMatches)
{
    ASSERT_TRUE(Start(1));
    Envelope e;
    // Sixteen bytes, half of a SHA-256 hash, cut from the hash that means no password. A
    // comparison over the shorter length would accept the empty entry.
    e.hash = Hex(kNoPasswordHashHex).left(16);
    ASSERT_TRUE(OpenBytes(QStringLiteral("short.kvtm"), e.Bytes()));
    EXPECT_EQ(Doc()->m_hash.size(), 16);
    for (const QString& typed : {QString(), QStringLiteral("qorvinel"), QStringLiteral("abc")}) {
        SCOPED_TRACE(typed.toStdString());
        ui.dialogsShown.clear();
        ui.ScriptDialog(EnterPassword(typed));
        ui.AnswerMessage(IDOK); // incorrect
        EXPECT_EQ(Doc()->CheckPassword(), 0);
        EXPECT_EQ(ui.dialogsShown, QStringList{QStringLiteral("Password")});
    }
}

TEST_F(PasswordFileTest, APasswordTravelsInTheFile)
{
    ASSERT_TRUE(Start(1));
    ui.ScriptDialog(EnterNewPassword(QStringLiteral("abc"), QStringLiteral("abc")));
    Doc()->OnSetPassword();
    ASSERT_TRUE(Doc()->DoSave(Path(QStringLiteral("locked.kvtm"))));
    // The hash in memory is reset before the file is opened, so the one found afterwards must have
    // come from the file.
    Doc()->m_hash = Doc()->m_noPasswordHash;

    ASSERT_TRUE(Open(Path(QStringLiteral("locked.kvtm"))));
    EXPECT_EQ(Doc()->m_hash, SaltedHash("abc"));
    ui.ScriptDialog(EnterPassword(QStringLiteral("abc")));
    EXPECT_EQ(Doc()->CheckPassword(), 1);
}

} // namespace
