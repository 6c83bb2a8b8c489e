// Text, data and image files through the file dialogs, and images inside archives.
#pragma once

#include <QString>
#include <functional>

class CArchive;
class QByteArray;
class QFile;
class QFileDevice;
class QIODevice;
class QImage;
class QWidget;

// The file dialogs as every owner asks them. Empty when the user cancels; ext has no dot.
// Saving asks before replacing a file.
QString AskSaveFileName(const QString& title, const QString& ext, const QString& filter,
                        const QString& initialPath = {});
QString AskOpenFileName(const QString& title, const QString& filter, const QString& ext = {});

// Puts a file's bytes out; false when it could not (the device's error then says why).
using FileWriter = std::function<bool(QIODevice& out)>;
// Puts out bytes, which must outlive the writer.
FileWriter WriterOf(const QByteArray& bytes);

// Every file the program writes goes through here. The bytes go into a file beside path,
// which replaces path only when every write, the flush and the sync to the disk
// succeeded: on any failure the old file stays byte for byte as it was and the user is
// told the file and the system's reason. cannotOpen is the message when the file cannot
// even be created (empty: the same message as a failed write). True when saved.
bool SaveFileSafely(const QString& path, const FileWriter& write, const QString& cannotOpen = {});
bool SaveBytesSafely(const QString& path, const QByteArray& bytes, const QString& cannotOpen = {});
bool SavePngSafely(const QString& path, const QImage& image, const QString& cannotOpen = {});
// What write puts out, written into the open file and synced to the disk. False, with
// the system's reason, when a byte did not get there.
bool WriteToDisk(QFileDevice& file, const FileWriter& write, QString& reason);

// A text file saved as SaveFileSafely does; fileName empty = ask, with the title. 1 when
// written, 0 when cancelled or refused.
int SaveTextFile(const FileWriter& write, const QString& fileName = {}, const QString& title = {});
int SaveTextToFile(const QString& text, const QString& fileName = {}, const QString& title = {});
int BrowseTextFileForRead(QFile& file, const QString& title = {});
// Without askUser a unique file "dat..." in the temporary folder (readable by the user
// only); with it, a save dialog. Opened for binary reading and writing.
int OpenTempDataFile(QFile& file, bool askUser, const QString& title, const QString& defaultExt, const QString& filter,
                     const QString& defaultName);
// A save dialog, then the chosen file saved as SaveFileSafely does. 1 when written.
int BrowseForFile(const QString& filter, const QString& defaultExt, const FileWriter& write);
// The window's client rectangle as a PNG file chosen by the user, offered under the name
// given. 1 when saved.
int SaveWindowImage(QWidget* window, const QString& title, int left, int top, int right, int bottom,
                    const QString& defaultName = QStringLiteral("Setup"));
// The most pixels a picture placed on a view may have: a larger one costs hundreds of
// megabytes to decode and is written into every save.
constexpr long long kMaxPicturePixels = 4096LL * 4096;
// A picture file the user chose (BMP, PNG, JPEG, GIF or TIFF, told by its bytes), decoded
// after the size it declares is checked. A null image when it does not decode; then
// tooLarge holds the message when its size was the reason, and is empty otherwise.
QImage ReadPictureFile(const QString& path, QString& tooLarge);
// A picture stored by the program, decoded only as the format named ("png", "bmp"): no
// other decoder is asked, whatever the bytes look like. Null as ReadPictureFile.
QImage DecodePicture(const QByteArray& bytes, const char* format, QString& tooLarge);
// Tells the user that a picture a file holds cannot be read and is left out.
void ReportPictureLeftOut();
// u32 byte count and the bytes of a PNG file. On loading, a picture beyond
// kMaxPicturePixels refuses the archive; bytes that do not decode give a null image and
// false, after the user has been told. True otherwise.
bool SerializeBitmap(QImage& image, CArchive& ar);
