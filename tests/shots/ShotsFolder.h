// Where the picture programs (scripts/shots.sh) write their PNG files: the folder that
// AXONETTA_SHOTS names, else shots/ in the present folder.
#pragma once

#include <QDir>
#include <QString>

inline QString ShotsFolder()
{
    QString dir = qEnvironmentVariable("AXONETTA_SHOTS");
    if (dir.isEmpty())
        dir = QDir::current().filePath(QStringLiteral("shots"));
    QDir().mkpath(dir);
    return dir;
}

// The path of a picture in that folder.
inline QString ShotPath(const char* name)
{
    return QDir(ShotsFolder()).filePath(QString::fromLatin1(name));
}
