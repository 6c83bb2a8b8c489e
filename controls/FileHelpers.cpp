#include "controls/FileHelpers.h"

#include "platform/Archive.h"
#include "platform/Ui.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QWidget>

namespace {

const QString kTextFilter = QStringLiteral("text (.txt)|*.txt|all files|*.*||");

QString PictureSizeRefusal(const QSize& size)
{
    if (qint64(size.width()) * size.height() <= kMaxPicturePixels)
        return {};
    return QStringLiteral("The picture is %1 x %2 pixels; a picture may have at most 16,777,216 pixels (4096 x "
                          "4096).")
        .arg(size.width())
        .arg(size.height());
}

} // namespace

QString AskSaveFileName(const QString& title, const QString& ext, const QString& filter, const QString& initialPath)
{
    FileDialogRequest request;
    request.save = true;
    request.title = title;
    request.defaultExt = ext;
    request.filter = filter;
    request.initialPath = initialPath;
    request.overwritePrompt = true;
    return Ui::Get().FileDialog(request);
}

QString AskOpenFileName(const QString& title, const QString& filter, const QString& ext)
{
    FileDialogRequest request;
    request.title = title;
    request.defaultExt = ext;
    request.filter = filter;
    request.mustExist = true;
    return Ui::Get().FileDialog(request);
}

int OpenTextFileForSave(QSaveFile& file, const QString& title, const QString& fileName)
{
    QString name = fileName;
    if (name.isEmpty())
        name = AskSaveFileName(title, QStringLiteral("txt"), kTextFilter);
    if (name.isEmpty())
        return 0;
    file.setFileName(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        AfxMessageBox(QStringLiteral("Couldn't open file"));
        return 0;
    }
    return 1;
}

int SaveTextToFile(const QString& text, const QString& fileName, const QString& title)
{
    QSaveFile file;
    if (!OpenTextFileForSave(file, title, fileName))
        return 0;
    file.write(text.toUtf8());
    if (!file.commit()) {
        AfxMessageBox(QStringLiteral("Couldn't open file"));
        return 0;
    }
    return 1;
}

int BrowseTextFileForRead(QFile& file, const QString& title)
{
    const QString name = AskOpenFileName(title, kTextFilter, QStringLiteral("txt"));
    if (name.isEmpty())
        return 0;
    file.setFileName(name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        AfxMessageBox(QStringLiteral("The specified file could not be opened."));
        return 0;
    }
    return 1;
}

int OpenTempDataFile(QFile& file, bool askUser, const QString& title, const QString& defaultExt, const QString& filter,
                     const QString& defaultName)
{
    QString name;
    if (askUser) {
        name = AskSaveFileName(title, defaultExt, filter, defaultName);
        if (name.isEmpty())
            return 0;
    } else {
        const QString folder = QDir::tempPath();
        if (folder.isEmpty() || folder.size() > 246) {
            AfxMessageBox(QStringLiteral("Couldn't find path to temporary directory"));
            return 0;
        }
        QTemporaryFile temp(folder + QStringLiteral("/datXXXXXX.tmp"));
        temp.setAutoRemove(false);
        if (!temp.open()) {
            AfxMessageBox(QStringLiteral("Couldn't allocate unique temporary file name"));
            return 0;
        }
        name = temp.fileName();
    }
    file.setFileName(name);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        AfxMessageBox(QStringLiteral("Couldn't open file"));
        return 0;
    }
    return 1;
}

std::unique_ptr<QSaveFile> BrowseForFile(const QString& filter, const QString& defaultExt)
{
    const QString name = AskSaveFileName(QString(), defaultExt, filter);
    if (name.isEmpty())
        return nullptr;
    auto file = std::make_unique<QSaveFile>(name);
    if (!file->open(QIODevice::WriteOnly)) {
        AfxMessageBox(QStringLiteral("The specified file could not be opened."));
        return nullptr;
    }
    return file;
}

int SaveWindowImage(QWidget* window, const QString& title, int left, int top, int right, int bottom,
                    const QString& defaultName)
{
    if (!window)
        return 0;
    const QString name =
        AskSaveFileName(title, QStringLiteral("png"), QStringLiteral("image (*.png)|*.png||"), defaultName);
    if (name.isEmpty())
        return 0;
    const QImage image = window->grab(QRect(left - 1, top - 1, right - left, bottom - top)).toImage();
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        AfxMessageBox(QStringLiteral("Couldn't open file"));
        return 0;
    }
    return 1;
}

void SerializeBitmap(QImage& image, CArchive& ar)
{
    if (ar.IsStoring()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.isNull())
            image.save(&buffer, "PNG");
        ar << std::uint32_t(png.size());
        ar.Write(png.constData(), png.size());
        return;
    }
    std::uint32_t n = 0;
    ar >> n;
    QBuffer buffer;
    buffer.setData(ar.ReadBytes(qsizetype(n)));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QString tooLarge;
    image = ReadPicture(reader, tooLarge);
    if (!tooLarge.isEmpty())
        throw CArchiveException(CArchiveException::badValue, tooLarge);
}

QImage ReadPicture(QImageReader& reader, QString& tooLarge)
{
    // The declared size, when the format gives one, is checked before anything is
    // allocated; the allocation limit holds for formats that declare none.
    tooLarge = PictureSizeRefusal(reader.size());
    if (!tooLarge.isEmpty())
        return {};
    reader.setAllocationLimit(int(kMaxPicturePixels * 8 / (1024 * 1024)));
    QImage image = reader.read();
    tooLarge = PictureSizeRefusal(image.size());
    return tooLarge.isEmpty() ? image : QImage();
}
