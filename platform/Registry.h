// Per-user settings under Software\Corvath: Applications\Axonetta, kept in an INI file
// in the user's configuration folder. Key paths below that root are groups.
#pragma once

#include "platform/Types.h"

#include <QString>
#include <memory>

class QSettings;

class CSettingsKey {
public:
    // The settings file of the program (tests point it elsewhere with SetRootPath).
    static void SetRootPath(const QString& iniFile);
    static QString RootPath();

    // Opens an existing key; never creates it. subKey like "Settings".
    bool Open(const QString& subKey);
    // Creates the key when missing.
    void Create(const QString& subKey);
    bool IsOpen() const { return m_open; }

    bool QueryDWORD(const QString& name, DWORD& value) const;
    void SetDWORD(const QString& name, DWORD value);
    bool QueryString(const QString& name, QString& value) const;
    void SetString(const QString& name, const QString& value);
    bool QueryBytes(const QString& name, QByteArray& value) const;
    void SetBytes(const QString& name, const QByteArray& value);

    CSettingsKey();
    ~CSettingsKey();

private:
    std::unique_ptr<QSettings> m_settings;
    QString m_group;
    bool m_open = false;
};
