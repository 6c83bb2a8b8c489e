/*
 * Sends the program's requests to whichever Ui is installed, or to a DesktopUi built on first use
 * when none is. DesktopUi turns Windows-style flags, filters and colours into their Qt forms and
 * the results back into ids and COLORREF values. Its file dialog reads the last folder from the
 * settings, works out a start path from it, and stores the folder again once a file is accepted.
 */
#include "platform/Ui.h"

#include "platform/Dialog.h"
#include "platform/Registry.h"

#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

namespace {
// Null stands for the desktop, so Get works before anything is installed.
Ui* g_ui = nullptr;

DesktopUi& Desktop()
{
    static DesktopUi desktop;
    return desktop;
}
} // namespace

Ui& Ui::Get()
{
    return g_ui ? *g_ui : Desktop();
}

Ui* Ui::Install(Ui* ui)
{
    // The result is null if nothing was installed; handing that back to Install later brings the
    // desktop back.
    Ui* previous = g_ui;
    g_ui = ui;
    return previous;
}

QString AfxAppName()
{
    return QStringLiteral("Axonetta");
}

int AfxMessageBox(const QString& text, UINT type)
{
    return Ui::Get().MessageBox(text, type, AfxAppName());
}

namespace {
const char* const kFileDialogKey = "File Dialogs";
const char* const kLastFolderValue = "Last Folder";

QStringList PatternList(const QString& patterns)
{
    // Splits at semicolons and blanks alike, so "*.a;*.b" and "*.a *.b" yield the same list; empty
    // pieces are dropped.
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    return patterns.split(separators, Qt::SkipEmptyParts);
}

// Whether the description ends with its own patterns in brackets, as "notes (*.rtf)".
bool ShowsPatterns(const QString& description, const QString& patterns)
{
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    if (open < 0 || !description.endsWith(QLatin1Char(')')))
        return false;
    // Takes what lies between the last "(" and the closing ")". For "notes (*.rtf)", open is 6 and
    // the size 13, so 5 characters from position 7: "*.rtf".
    QStringList shown = PatternList(description.mid(open + 1, description.size() - open - 2));
    QStringList own = PatternList(patterns);
    // Sorted so that a different order of the same patterns still matches.
    shown.sort();
    own.sort();
    return shown == own;
}
} // namespace

QString ConvertFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts go in pairs of description and patterns. "desc|*.c||" splits into "desc", "*.c", ""
    // and "", so the empty description at index 2 ends the loop. A description with no part after
    // it is left out.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        const QString description = parts[i].trimmed();
        if (ShowsPatterns(description, parts[i + 1]))
            out << description;
        else
            out << QStringLiteral("%1 (%2)").arg(description, PatternList(parts[i + 1]).join(QLatin1Char(' ')));
    }
    return out.join(QStringLiteral(";;"));
}

QString FileDialogStartPath(const QString& initialPath, const QString& lastFolder)
{
    // A relative path with a slash, such as "sub/a.rtf", counts as naming a folder and is passed
    // on unchanged.
    const bool namesFolder = initialPath.contains(QLatin1Char('/')) || QDir::isAbsolutePath(initialPath);
    // The remembered folder may have been deleted or unmounted since, so it is used only while it
    // is still a directory.
    if (namesFolder || lastFolder.isEmpty() || !QFileInfo(lastFolder).isDir())
        return initialPath;
    // A bare file name is put into the last folder: "a.rtf" with "/data" gives "/data/a.rtf".
    return initialPath.isEmpty() ? lastFolder : QDir(lastFolder).filePath(initialPath);
}

QString LastFileDialogFolder()
{
    CSettingsKey key;
    QString folder;
    if (key.Open(QString::fromLatin1(kFileDialogKey)))
        key.QueryString(QString::fromLatin1(kLastFolderValue), folder);
    return folder;
}

void RememberFileDialogFolder(const QString& chosenFile)
{
    CSettingsKey key;
    key.Create(QString::fromLatin1(kFileDialogKey));
    // absolutePath() leaves out the file name, so "/data/a.rtf" stores "/data".
    key.SetString(QString::fromLatin1(kLastFolderValue), QFileInfo(chosenFile).absolutePath());
}

int DesktopUi::MessageBox(const QString& text, UINT type, const QString& caption)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    // Icon and buttons sit in separate bits of type: MB_YESNO | MB_ICONQUESTION is 0x24, which
    // masks to 0x20 here and to 0x4 for the buttons below.
    switch (type & MB_ICONMASK) {
    case MB_ICONSTOP:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

QString DesktopUi::FileDialog(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title,
                       FileDialogStartPath(request.initialPath, LastFileDialogFolder()),
                       ConvertFileFilter(request.filter));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet, so an existing file is demanded just for
    // opening with mustExist.
    dialog.setFileMode(request.save || !request.mustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    // A cancelled dialog returns before the folder is stored, so the remembered one stays.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().first();
    RememberFileDialogFolder(chosen);
    return chosen;
}

int DesktopUi::RunModal(CDialog& dialog)
{
    if (!dialog.InitDialog())
        return IDCANCEL;
    // InitDialog may already have ended the dialog; it is then not shown, and its end code is
    // returned all the same.
    if (!dialog.HasEnded())
        dialog.exec();
    return dialog.EndCode();
}

bool DesktopUi::ShellOpen(const QString& target)
{
    const QUrl url = QUrl::fromUserInput(target);
    return QDesktopServices::openUrl(url);
}

bool DesktopUi::ChooseColour(COLORREF& colour)
{
    const QColor chosen = QColorDialog::getColor(ToQColor(colour), QApplication::activeWindow());
    // getColor reports a cancel as an invalid colour; returning here leaves the caller's value
    // untouched.
    if (!chosen.isValid())
        return false;
    colour = FromQColor(chosen);
    return true;
}

bool DesktopUi::ChooseFont(QFont& font, COLORREF& colour)
{
    // Qt's font dialog has no colour; the colour dialog follows an accepted font.
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, QApplication::activeWindow());
    if (!ok)
        return false;
    font = chosen;
    // The result is ignored on purpose of the return value: cancelling the colour dialog keeps the
    // old colour, while the accepted font still counts.
    ChooseColour(colour);
    return true;
}

void DesktopUi::Sleep(int milliseconds)
{
    // msleep takes an unsigned number, so a negative wait would turn into a huge one without the
    // clamp.
    QThread::msleep(static_cast<unsigned long>(std::max(0, milliseconds)));
}

qint64 DesktopUi::CurrentTime()
{
    return QDateTime::currentSecsSinceEpoch();
}

void DesktopUi::Exit(int code)
{
    // Asks the event loop to end and then returns, so code after the call still runs.
    QCoreApplication::exit(code);
}
