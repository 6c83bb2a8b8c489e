/*
 * Keeps recent file paths in memory and stores them as numbered settings entries. Add and Remove
 * change the list in memory; Save has to follow for the change to last.
 */
#include "app/RecentFileList.h"

#include "platform/Registry.h"

#include <QFileInfo>

namespace {
const char* const kKey = "Recent File List";

QString EntryName(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}
} // namespace

void CRecentFileList::Load()
{
    m_paths.clear();
    CSettingsKey key;
    if (!key.Open(QString::fromLatin1(kKey)))
        return;
    // Missing, empty and repeated entries are skipped and later ones move up.
    for (int i = 0; i < kSize; ++i) {
        QString path;
        if (key.QueryString(EntryName(i), path) && !path.isEmpty() && !m_paths.contains(path))
            m_paths << path;
    }
}

void CRecentFileList::Save() const
{
    CSettingsKey key;
    key.Create(QString::fromLatin1(kKey));
    // Unused entries are overwritten with empty strings, so removed paths do not return on the
    // next Load.
    for (int i = 0; i < kSize; ++i)
        key.SetString(EntryName(i), i < m_paths.size() ? m_paths[i] : QString());
}

void CRecentFileList::Add(const QString& path)
{
    const QString full = QFileInfo(path).absoluteFilePath();
    m_paths.removeAll(full);
    m_paths.prepend(full);
    while (m_paths.size() > kSize)
        m_paths.removeLast();
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < m_paths.size())
        m_paths.removeAt(index);
}

QString CRecentFileList::MenuText(int index) const
{
    QString name = QFileInfo(m_paths[index]).fileName();
    // A single "&" would mark a menu key instead of being shown.
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return index < 9 ? QStringLiteral("&%1 %2").arg(index + 1).arg(name) : QStringLiteral("1&0 %1").arg(name);
}
