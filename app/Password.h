// The teacher's puzzle password: only a SHA-256 hash of a fixed salt followed by the
// password is kept, and travels in the parameter file.
#pragma once

#include "controls/ExTooltipDialog.h"

#include <QByteArray>
#include <cstdint>

// Digest of the bytes [first, last] into the 32 bytes [outFirst, outLast].
void Sha256(const std::uint8_t* first, const std::uint8_t* last, std::uint8_t* outFirst, std::uint8_t* outLast);

// The salt followed by the text in the Windows-1252 code page.
QByteArray PasswordHash(const QString& password);

class CNewPassword : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 333, IDC_PASSWORD1 = 1001, IDC_PASSWORD2 = 1002 };
    explicit CNewPassword(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    QString m_strPassword1;
    QString m_strPassword2;
};

class CGetPassword : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 334, IDC_PASSWORD = 1001 };
    explicit CGetPassword(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    QString m_strPassword;
};
