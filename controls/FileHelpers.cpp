/*
 * Asks for file names, saves bytes so that a failure leaves the old file alone, and reads pictures
 * within a size limit. The save functions turn their content into a FileWriter and pass it to
 * SaveFileSafely, which has WriteToDisk put the bytes out through a DescriptorWriter and commits
 * only after that succeeded. Pictures from files and from archives both end in ReadPicture, which
 * tells a picture that is too large (a message in tooLarge) from one that does not decode (a null
 * image and no message).
 */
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

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <unistd.h>

namespace {

const QString kTextFilter = QStringLiteral("text (.txt)|*.txt|all files|*.*||");

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes straight to a file descriptor, every byte or the system's reason: Qt's file
// engine takes a short write (a disk that fills part way) for success, or reports it
// without the reason.
class DescriptorWriter : public QIODevice {
public:
    explicit DescriptorWriter(int fd) : m_fd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
    // Write only: a read fails.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        for (qint64 done = 0; done < size;) {
            // The system may take only part of the bytes: of 10,000 it may accept 4,096, and the
            // next turn offers the remaining 5,904 from there. A call interrupted by a signal is
            // repeated.
            const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            // A write that takes nothing sets no errno, so it is reported as a full disk; without
            // this the loop would never end.
            if (n <= 0) {
                setErrorString(SystemReason(n < 0 ? errno : ENOSPC));
                return -1;
            }
            done += n;
        }
        return size;
    }

private:
    // Not owned: the file that gave the descriptor closes it.
    int m_fd;
};

QString SaveFailureMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Unable to save the file \"%1\":\n%2").arg(QDir::toNativeSeparators(path), reason);
}

QString PictureSizeRefusal(const QSize& size)
{
    // Widened before multiplying, so that large sides cannot overflow an int. 4096 x 4096 just
    // passes, while 5000 x 4000 gives 20,000,000 and is refused. An unknown size, which Qt gives
    // as -1 x -1, makes 1 and passes, so the caller has to check again after decoding.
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

FileWriter WriterOf(const QByteArray& bytes)
{
    // Holds a reference, not a copy; a short write counts as a failure.
    return [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); };
}

bool WriteToDisk(QFileDevice& file, const FileWriter& write, QString& reason)
{
    // Anything still in the file's own buffer must go out first, because the writer below goes
    // past that buffer straight to the descriptor.
    if (!file.flush()) {
        reason = file.errorString();
        return false;
    }
    DescriptorWriter out(file.handle());
    if (!write(out)) {
        reason = out.errorString();
        return false;
    }
    // A file system that cannot sync (a special file) says so with EINVAL: nothing is lost.
    if (::fsync(file.handle()) != 0 && errno != EINVAL) {
        reason = SystemReason(errno);
        return false;
    }
    return true;
}

bool SaveFileSafely(const QString& path, const FileWriter& write, const QString& cannotOpen)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        AfxMessageBox(cannotOpen.isEmpty() ? SaveFailureMessage(path, file.errorString()) : cannotOpen,
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The bytes and the sync are checked here: commit() reports neither a failed write of
    // what its buffer still holds nor a failed sync, and renames the file regardless.
    QString reason;
    // The file is renamed over the target only by commit(), so a failure in WriteToDisk never gets
    // that far. Either way reason is filled before the message below uses it.
    if (WriteToDisk(file, write, reason)) {
        if (file.commit())
            return true;
        reason = file.errorString();
    }
    // The file beside the target goes with the cancelled save; the target is untouched.
    file.cancelWriting();
    AfxMessageBox(SaveFailureMessage(path, reason), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool SaveBytesSafely(const QString& path, const QByteArray& bytes, const QString& cannotOpen)
{
    return SaveFileSafely(path, WriterOf(bytes), cannotOpen);
}

bool SavePngSafely(const QString& path, const QImage& image, const QString& cannotOpen)
{
    return SaveFileSafely(
        path, [&image](QIODevice& out) { return image.save(&out, "PNG"); }, cannotOpen);
}

int SaveTextFile(const FileWriter& write, const QString& fileName, const QString& title)
{
    QString name = fileName;
    if (name.isEmpty())
        name = AskSaveFileName(title, QStringLiteral("txt"), kTextFilter);
    if (name.isEmpty())
        return 0;
    return SaveFileSafely(name, write, QStringLiteral("Couldn't open file")) ? 1 : 0;
}

int SaveTextToFile(const QString& text, const QString& fileName, const QString& title)
{
    // This local outlives the writer that refers to it, since SaveTextFile has finished writing
    // when it returns.
    const QByteArray bytes = text.toUtf8();
    return SaveTextFile(WriterOf(bytes), fileName, title);
}

int BrowseTextFileForRead(QFile& file, const QString& title)
{
    const QString name = AskOpenFileName(title, kTextFilter, QStringLiteral("txt"));
    // Cancelling and a failed open both give 0, but only the failure shows a message.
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
        // The file has to stay on the disk after temp goes out of scope: it keeps the unique name
        // taken until the name is opened again below. Nothing in this function removes it later.
        temp.setAutoRemove(false);
        if (!temp.open()) {
            AfxMessageBox(QStringLiteral("Couldn't allocate unique temporary file name"));
            return 0;
        }
        name = temp.fileName();
    }
    file.setFileName(name);
    // Truncate empties a file that already exists, including one the user picked in the save
    // dialog.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        AfxMessageBox(QStringLiteral("Couldn't open file"));
        return 0;
    }
    return 1;
}

int BrowseForFile(const QString& filter, const QString& defaultExt, const FileWriter& write)
{
    const QString name = AskSaveFileName(QString(), defaultExt, filter);
    if (name.isEmpty())
        return 0;
    return SaveFileSafely(name, write, QStringLiteral("The specified file could not be opened.")) ? 1 : 0;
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
    // With left 1 and right 101 the grab starts at x 0 and is 100 wide; top and bottom work the
    // same way. The picture is taken after the dialog has closed, so it shows the window as it is
    // then.
    const QImage image = window->grab(QRect(left - 1, top - 1, right - left, bottom - top)).toImage();
    return SavePngSafely(name, image, QStringLiteral("Couldn't open file")) ? 1 : 0;
}

bool SerializeBitmap(QImage& image, CArchive& ar)
{
    if (ar.IsStoring()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A null image leaves png empty, so a count of 0 is stored with no bytes after it.
        if (!image.isNull())
            image.save(&buffer, "PNG");
        ar << std::uint32_t(png.size());
        ar.Write(png.constData(), png.size());
        return true;
    }
    std::uint32_t n = 0;
    ar >> n;
    const QByteArray bytes = ar.ReadBytes(qsizetype(n));
    QString tooLarge;
    // The bytes have been read in full by now, so the archive stands just after the picture even
    // when decoding fails.
    image = DecodePicture(bytes, "png", tooLarge);
    if (!tooLarge.isEmpty())
        throw CArchiveException(CArchiveException::badValue, tooLarge);
    // A count of 0 is a stored null image and loads as a success; only bytes that were there and
    // did not decode are reported.
    if (image.isNull() && n > 0) {
        ReportPictureLeftOut();
        return false;
    }
    return true;
}

namespace {

// The declared size, when the format gives one, is checked before anything is
// allocated; the allocation limit holds for formats that declare none. A decoder that
// runs out of memory has failed to decode: its failure is the picture's alone.
QImage ReadPicture(QImageReader& reader, QString& tooLarge)
{
    try {
        tooLarge = PictureSizeRefusal(reader.size());
        if (!tooLarge.isEmpty())
            return {};
        // The limit is in megabytes: 16,777,216 pixels at 8 bytes each come to 128.
        reader.setAllocationLimit(int(kMaxPicturePixels * 8 / (1024 * 1024)));
        QImage image = reader.read();
        // Checked again on the decoded image, for formats whose reader could not tell the size
        // beforehand.
        tooLarge = PictureSizeRefusal(image.size());
        return tooLarge.isEmpty() ? image : QImage();
    } catch (const std::bad_alloc&) {
        // Cleared so that the caller sees a picture that does not decode, not one refused for its
        // size.
        tooLarge.clear();
        return {};
    }
}

} // namespace

QImage ReadPictureFile(const QString& path, QString& tooLarge)
{
    tooLarge.clear();
    QImageReader reader(path);
    // The bytes decide the format, so a PNG named .bmp still opens. This has to be set before
    // format() is asked below.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    static const QByteArray kOpened[] = {"bmp", "png", "jpeg", "gif", "tiff"};
    // Formats outside the list are turned away before any decoding. A file that cannot be read has
    // an empty format and also ends here, with tooLarge empty.
    if (std::find(std::begin(kOpened), std::end(kOpened), reader.format()) == std::end(kOpened))
        return {};
    return ReadPicture(reader, tooLarge);
}

QImage DecodePicture(const QByteArray& bytes, const char* format, QString& tooLarge)
{
    tooLarge.clear();
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Both are switched off to hold the reader to the named format; otherwise Qt could choose
    // another decoder from the content.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    return ReadPicture(reader, tooLarge);
}

void ReportPictureLeftOut()
{
    AfxMessageBox(QStringLiteral("A picture in the file cannot be read; it has been left out."),
                  MB_OK | MB_ICONWARNING);
}
