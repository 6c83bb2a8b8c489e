// Text, images and private data blocks to and from the clipboard. A private block is
// the u32 byte count and then the object's archive bytes, under the format's MIME type.
#pragma once

#include <QString>

class QByteArray;
class QWidget;

// 1 when copied, 0 otherwise (with a message).
int CopyTextToClipboard(QWidget* owner, const QString& text);
// Copies the archive bytes of memFile as a private block; on success memFile gives up
// its bytes (it is left empty).
int CopyMemFileToClipboard(QWidget* owner, QByteArray& memFile, const QString& format);
// Fills memFile with the bytes of the private block; empty on failure.
int PasteMemFileFromClipboard(QWidget* owner, QByteArray& memFile, const QString& format);
// The window's client pixels from one pixel above and left of (left, top), as an image.
int CopyWindowRectAsBitmap(QWidget* window, int left, int top, int right, int bottom);
// 1 with the text, 0 with an error text.
int PasteTextFromClipboard(QString& text);
bool IsTextOnClipboard();
