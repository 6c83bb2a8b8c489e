// The ten most recently opened parameter files, newest first, kept in the settings.
#pragma once

#include <QStringList>

class CRecentFileList {
public:
    static constexpr int kSize = 10;

    void Load();
    void Save() const;
    // Puts the file first (once).
    void Add(const QString& path);
    void Remove(int index);

    int GetSize() const { return int(m_paths.size()); }
    const QString& GetAt(int index) const { return m_paths[index]; }
    // "&1 lesson.kvtm" for the menu.
    QString MenuText(int index) const;

private:
    QStringList m_paths;
};
