// Text, data and image files through the file dialogs, and images inside archives.
#pragma once

#include <QString>
#include <memory>

class CArchive;
class QFile;
class QImage;
class QImageReader;
class QSaveFile;
class QWidget;

// The file dialogs as every owner asks them. Empty when the user cancels; ext has no dot.
// Saving asks before replacing a file.
QString AskSaveFileName(const QString& title, const QString& ext, const QString& filter,
                        const QString& initialPath = {});
QString AskOpenFileName(const QString& title, const QString& filter, const QString& ext = {});

// Written beside the target and renamed over it on commit(), so a failed save never
// leaves a half-written file. fileName empty = ask. 1 when open.
int OpenTextFileForSave(QSaveFile& file, const QString& title, const QString& fileName = {});
// 1 when written. The title is the save dialog's.
int SaveTextToFile(const QString& text, const QString& fileName = {}, const QString& title = {});
int BrowseTextFileForRead(QFile& file, const QString& title = {});
// Without askUser a unique file "dat..." in the temporary folder (readable by the user
// only); with it, a save dialog. Opened for binary reading and writing.
int OpenTempDataFile(QFile& file, bool askUser, const QString& title, const QString& defaultExt, const QString& filter,
                     const QString& defaultName);
// A save dialog; the caller owns the file, open for binary writing, and commits it.
std::unique_ptr<QSaveFile> BrowseForFile(const QString& filter, const QString& defaultExt);
// The window's client rectangle as a PNG file chosen by the user, offered under the name
// given. 1 when saved.
int SaveWindowImage(QWidget* window, const QString& title, int left, int top, int right, int bottom,
                    const QString& defaultName = QStringLiteral("Setup"));
// The most pixels a picture placed on a view may have: a larger one costs hundreds of
// megabytes to decode and is written into every save.
constexpr long long kMaxPicturePixels = 4096LL * 4096;
// Decodes the reader's picture, checking the size it declares before decoding. A null
// image when it does not decode; then tooLarge holds the message when its size was the
// reason, and is empty otherwise.
QImage ReadPicture(QImageReader& reader, QString& tooLarge);
// u32 byte count and the bytes of a PNG file; a stream that does not decode gives an
// empty image, a picture beyond kMaxPicturePixels refuses the archive.
void SerializeBitmap(QImage& image, CArchive& ar);
