// Every way a file is saved keeps the old file whole when the disk refuses the bytes,
// whether they wait in the writer's buffer until the end or go out at once.
#include "FileSizeLimit.h"
#include "controls/FileHelpers.h"
#include "platform/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Bytes that no compression shrinks, so a picture's file grows with its pixels.
QImage Noise(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    // The fixed seed gives the same picture on each run. A side of 120 has 14400 pixels with three
    // random bytes each, about 43 KB, against 48 bytes for a side of 4.
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    return image;
}

QString Text(bool large)
{
    // The heading is 11 bytes and a row 12, so the small text is 251 bytes and the large one
    // 240011. All characters are ASCII, so UTF-8 and Latin-1 give the same bytes.
    return QStringLiteral("time\tvalue\n") + QStringLiteral("0.125\t-65.5\n").repeated(large ? 20000 : 20);
}

// One way of saving, reduced to a common call so that a single test can run them all. The helper's
// result is passed on as an int. Where asksFile is true, save ignores the path it is given,
// because the helper asks for the file name itself.
struct Writer {
    const char* name;
    bool asksFile;
    std::function<int(const QString& path, bool large)> save;
};

const Writer kWriters[] = {
    {"bytes", false, [](const QString& path, bool large) { return int(SaveBytesSafely(path, Text(large).toUtf8())); }},
    {"text file named", false, [](const QString& path, bool large) { return SaveTextToFile(Text(large), path); }},
    {"text file asked", true,
     [](const QString&, bool large) { return SaveTextToFile(Text(large), {}, QStringLiteral("Save data as text")); }},
    {"text in pieces", false,
     [](const QString& path, bool large) {
         return SaveTextFile(
             [large](QIODevice& out) {
                 // A row is 17 bytes, so 5 rows make 85 bytes and 5000 make 85000. A short write
                 // ends the loop with false; a failure of bytes still buffered can show only after
                 // the callback has returned true.
                 const QByteArray row("0.125\t-65.5\t12.0\n");
                 for (int i = 0; i < (large ? 5000 : 5); ++i)
                     if (out.write(row) != row.size())
                         return false;
                 return true;
             },
             path);
     }},
    {"data file asked", true,
     [](const QString&, bool large) {
         // The callback holds these bytes by reference, so it must run before BrowseForFile
         // returns.
         const QByteArray bytes = Text(large).toLatin1();
         return BrowseForFile(QStringLiteral("data|*.dat||"), QStringLiteral("dat"),
                              [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); });
     }},
    {"picture", false,
     [](const QString& path, bool large) { return int(SavePngSafely(path, Noise(large ? 120 : 4))); }},
    {"window picture", true,
     [](const QString&, bool large) {
         QLabel window;
         window.setPixmap(QPixmap::fromImage(Noise(large ? 120 : 4)));
         // The label is never shown, so it is sized by hand to fit its picture.
         window.resize(window.sizeHint());
         return SaveWindowImage(&window, QStringLiteral("Save image"), 1, 1, window.width() + 1, window.height() + 1);
     }},
};

TEST(SafeSave, AFullDiskLeavesTheOldFileWholeAndSaysWhy)
{
    for (const Writer& writer : kWriters) {
        for (const bool large : {false, true}) {
            // A new folder for each writer and size keeps one run's files out of the next one's
            // check.
            QTemporaryDir dir;
            ExpectFullDiskKeepsOldFile(dir.path(), QString::fromLatin1(writer.name) + QStringLiteral(".out"), large,
                                       writer.asksFile,
                                       [&writer, large](const QString& path) { return writer.save(path, large); });
        }
    }
}

TEST(SafeSave, ReplacesTheOldFileWhenEveryByteIsWritten)
{
    ScriptedUi ui;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.dat"));
    // The old file is far longer than the new three bytes, so writing over it in place without
    // cutting it would leave a tail. The folder listing at the end also shows that no temporary
    // file remains.
    ASSERT_TRUE(WriteFileBytes(path, QByteArray(40000, 'x')));
    ASSERT_TRUE(SaveBytesSafely(path, "new"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.dat")});
}

TEST(SafeSave, AWriterThatFailsLeavesNothingBehind)
{
    ScriptedUi ui;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.dat"));
    ASSERT_TRUE(WriteFileBytes(path, "old"));
    ui.AnswerMessage(IDOK);
    // All four bytes are written, yet the callback returns false, so the failure is the writer's
    // own and not the disk's.
    EXPECT_FALSE(SaveFileSafely(path, [](QIODevice& out) { return out.write("half") == 4 && false; }));
    EXPECT_TRUE(ui.LastMessage().startsWith(QStringLiteral("Unable to save the file \"%1\":\n").arg(path)));
    // The snapshot holds name, size and SHA-1, so it catches both a changed old file and an extra
    // one.
    EXPECT_EQ(FolderSnapshot(dir.path()),
              QStringLiteral("a.dat 3 %1\n")
                  .arg(QString::fromLatin1(QCryptographicHash::hash("old", QCryptographicHash::Sha1).toHex())));
}

TEST(SafeSave, AFileThatCannotBeCreatedShowsTheOwnersText)
{
    ScriptedUi ui;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no/such/folder/a.dat"));
    // The owner's text replaces the whole message. Without it, the second save names the path and
    // the system's reason.
    ui.ExpectMessage(QStringLiteral("Couldn't open file"));
    EXPECT_FALSE(SaveBytesSafely(path, "x", QStringLiteral("Couldn't open file")));
    ui.ExpectMessage(QStringLiteral("Unable to save the file \"%1\":\nNo such file or directory").arg(path));
    EXPECT_FALSE(SaveBytesSafely(path, "x"));
}

} // namespace
