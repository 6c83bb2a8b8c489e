/*
 * Moves text, private byte blocks and window images through the application's clipboard. Results
 * are 1 or 0, but failures surface differently: the copies of text and blocks and the paste of
 * blocks show a message box, the text paste puts the error into its output string, and the bitmap
 * copy stays silent.
 */
#include "controls/Clipboard.h"

#include "platform/Ui.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QWidget>
#include <QtEndian>

namespace {

QClipboard* Clipboard()
{
    return QGuiApplication::clipboard();
}

void WrongFormat()
{
    AfxMessageBox(QStringLiteral("The Clipboard does not contain data in the correct format."),
                  MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

int CopyTextToClipboard(QWidget*, const QString& text)
{
    QClipboard* clipboard = Clipboard();
    if (!clipboard) {
        AfxMessageBox(QStringLiteral("Unable to open the clipboard for writing. Data not copied."),
                      MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    clipboard->setText(text);
    return 1;
}

int CopyMemFileToClipboard(QWidget*, QByteArray& memFile, const QString& format)
{
    QClipboard* clipboard = Clipboard();
    if (!clipboard) {
        AfxMessageBox(QStringLiteral("Cannot open the Clipboard"), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    QByteArray block(4, '\0');
    // The byte order is fixed so that the block reads the same on any machine: three bytes of data
    // become 03 00 00 00 and then the three bytes.
    qToLittleEndian<quint32>(quint32(memFile.size()), block.data());
    block += memFile;
    auto* data = new QMimeData;
    data->setData(format, block);
    clipboard->setMimeData(data); // the clipboard owns it
    memFile.clear();
    return 1;
}

int PasteMemFileFromClipboard(QWidget*, QByteArray& memFile, const QString& format)
{
    // Cleared before anything can fail, so each early return leaves it empty.
    memFile.clear();
    QClipboard* clipboard = Clipboard();
    if (!clipboard) {
        AfxMessageBox(QStringLiteral("Cannot open the Clipboard."), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    const QMimeData* data = clipboard->mimeData();
    if (!data || !data->hasFormat(format)) {
        WrongFormat();
        return 0;
    }
    const QByteArray block = data->data(format);
    // A count larger than the bytes behind it is not a block of ours.
    if (block.size() < 4) {
        WrongFormat();
        return 0;
    }
    const quint32 n = qFromLittleEndian<quint32>(block.constData());
    // The size test above keeps the subtraction from going negative. In a block of 10 bytes a
    // count of 7 is refused, as only 6 follow, while a count of 5 is accepted and the last byte
    // ignored.
    if (n > quint64(block.size() - 4)) {
        WrongFormat();
        return 0;
    }
    memFile = block.mid(4, qsizetype(n));
    return 1;
}

int CopyWindowRectAsBitmap(QWidget* window, int left, int top, int right, int bottom)
{
    QClipboard* clipboard = Clipboard();
    if (!clipboard || !window || right <= left || bottom <= top)
        return 0;
    // The shift by one pixel does not enlarge the area: left 10 and right 20 copy columns 9 to 18.
    const QImage image = window->grab(QRect(left - 1, top - 1, right - left, bottom - top)).toImage();
    clipboard->setImage(image);
    return 1;
}

int PasteTextFromClipboard(QString& text)
{
    QClipboard* clipboard = Clipboard();
    if (!clipboard) {
        // The caller's text is replaced even on failure, so the result must be checked before the
        // text is used.
        text = QStringLiteral("Couldn't attach clipboard");
        return 0;
    }
    const QMimeData* data = clipboard->mimeData();
    if (!data || !data->hasText()) {
        text = QStringLiteral("No data in text format available on clipboard");
        return 0;
    }
    text = data->text();
    return 1;
}

bool IsTextOnClipboard()
{
    const QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasText();
}
