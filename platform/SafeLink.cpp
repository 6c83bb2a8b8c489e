#include "platform/SafeLink.h"

#include <QFileInfo>
#include <QStringList>
#include <QUrl>

bool IsSafeToOpen(const QString& link)
{
    const QUrl url(link);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("file"))
        return false;
    const QFileInfo info(url.toLocalFile());
    static const QStringList kProgramSuffixes = {
        QStringLiteral("exe"), QStringLiteral("com"),     QStringLiteral("bat"), QStringLiteral("cmd"),
        QStringLiteral("msi"), QStringLiteral("scr"),     QStringLiteral("lnk"), QStringLiteral("pif"),
        QStringLiteral("vbs"), QStringLiteral("js"),      QStringLiteral("jar"), QStringLiteral("ps1"),
        QStringLiteral("sh"),  QStringLiteral("desktop"), QStringLiteral("run"), QStringLiteral("appimage"),
        QStringLiteral("py"),  QStringLiteral("pl"),
    };
    // A folder or missing file fails isFile. The suffix is what follows the last dot, lowercased,
    // so "notes.txt.EXE" is matched as "exe".
    return info.isFile() && !info.isExecutable() && !kProgramSuffixes.contains(info.suffix().toLower());
}

QString LinkAddress(const QString& text)
{
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QStringLiteral("http://") + text;
    return text;
}
