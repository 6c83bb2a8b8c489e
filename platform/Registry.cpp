/*
 * Stores settings through QSettings in one INI file, where a key is a group prefix and exists
 * through a marker value. Open or Create picks the group and must come before values are used: on
 * a key that is not open, queries return false and setters do nothing. The file path is read in
 * the constructor, so SetRootPath affects only objects made after it.
 */
#include "platform/Registry.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString& RootOverride()
{
    static QString path;
    return path;
}
} // namespace

void CSettingsKey::SetRootPath(const QString& iniFile)
{
    RootOverride() = iniFile;
}

QString CSettingsKey::RootPath()
{
    if (!RootOverride().isEmpty())
        return RootOverride();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder + QStringLiteral("/Corvath: Applications/Axonetta.ini");
}

CSettingsKey::CSettingsKey() : m_settings(std::make_unique<QSettings>(RootPath(), QSettings::IniFormat)) {}

// Defined here because the header only forward-declares QSettings, and unique_ptr needs the
// complete type to delete it.
CSettingsKey::~CSettingsKey() = default;

bool CSettingsKey::Open(const QString& subKey)
{
    // A key exists when its marker was written by Create.
    m_group = subKey;
    // The empty subKey is the root, which needs no marker; "Settings" is looked up as
    // "Settings/.key". On failure the group has changed already, but m_open keeps it from being
    // used.
    m_open = subKey.isEmpty() || m_settings->value(subKey + QStringLiteral("/.key")).toBool();
    return m_open;
}

void CSettingsKey::Create(const QString& subKey)
{
    m_group = subKey;
    if (!subKey.isEmpty())
        m_settings->setValue(subKey + QStringLiteral("/.key"), true);
    m_open = true;
}

static QString Path(const QString& group, const QString& name)
{
    return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

bool CSettingsKey::QueryDWORD(const QString& name, DWORD& value) const
{
    if (!m_open)
        return false;
    const QVariant v = m_settings->value(Path(m_group, name));
    bool ok = false;
    // A missing or non-numeric entry leaves ok false, and the caller's value keeps what it held,
    // so it can be preset with a default.
    const uint n = v.toUInt(&ok);
    if (ok)
        value = n;
    return ok;
}

void CSettingsKey::SetDWORD(const QString& name, DWORD value)
{
    if (m_open)
        m_settings->setValue(Path(m_group, name), uint(value));
}

bool CSettingsKey::QueryString(const QString& name, QString& value) const
{
    // Testing contains first tells a missing entry from a stored empty string.
    if (!m_open || !m_settings->contains(Path(m_group, name)))
        return false;
    value = m_settings->value(Path(m_group, name)).toString();
    return true;
}

void CSettingsKey::SetString(const QString& name, const QString& value)
{
    if (m_open)
        m_settings->setValue(Path(m_group, name), value);
}

bool CSettingsKey::QueryBytes(const QString& name, QByteArray& value) const
{
    if (!m_open || !m_settings->contains(Path(m_group, name)))
        return false;
    value = m_settings->value(Path(m_group, name)).toByteArray();
    return true;
}

void CSettingsKey::SetBytes(const QString& name, const QByteArray& value)
{
    if (m_open)
        m_settings->setValue(Path(m_group, name), value);
}
