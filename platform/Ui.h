// The one seam between the program and the user's desktop: message boxes, file
// dialogs, modal dialogs, the shell, sleeping, the clock and program end. The program
// installs DesktopUi; tests install ScriptedUi, which records and answers.
#pragma once

#include "platform/Types.h"

#include <QString>

class CDialog;
class QFont;

// Message box styles and results, with their usual numbers.
enum : UINT {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONSTOP = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_TYPEMASK = 0xF,
    MB_ICONMASK = 0xF0,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// A file dialog as the program asks for it. filter is "desc|*.a;*.b|desc|*.c||".
struct FileDialogRequest {
    bool save = false;
    QString title;
    QString filter;
    QString defaultExt;  // without the dot
    QString initialPath; // folder, file name or both
    bool overwritePrompt = false;
    bool mustExist = false;
};

class Ui {
public:
    virtual ~Ui() = default;

    static Ui& Get();
    // Installs ui (not owned) and returns the previous one; null restores the desktop.
    static Ui* Install(Ui* ui);

    virtual int MessageBox(const QString& text, UINT type, const QString& caption) = 0;
    // Empty when cancelled.
    virtual QString FileDialog(const FileDialogRequest& request) = 0;
    // Shows an initialised dialog modally and returns its end code.
    virtual int RunModal(CDialog& dialog) = 0;
    // The shell's "open" verb on a URL or a local file.
    virtual bool ShellOpen(const QString& target) = 0;
    // The colour dialog preset to colour; false (colour unchanged) when cancelled.
    virtual bool ChooseColour(COLORREF& colour) = 0;
    // The font dialog preset to font and its text colour; false when cancelled.
    virtual bool ChooseFont(QFont& font, COLORREF& colour) = 0;
    virtual void Sleep(int milliseconds) = 0;
    // Seconds since the epoch.
    virtual qint64 CurrentTime() = 0;
    // Ends the program with the exit code.
    virtual void Exit(int code) = 0;
};

// The desktop itself: Qt message boxes and dialogs, QDesktopServices, real sleep.
class DesktopUi : public Ui {
public:
    int MessageBox(const QString& text, UINT type, const QString& caption) override;
    QString FileDialog(const FileDialogRequest& request) override;
    int RunModal(CDialog& dialog) override;
    bool ShellOpen(const QString& target) override;
    bool ChooseColour(COLORREF& colour) override;
    bool ChooseFont(QFont& font, COLORREF& colour) override;
    void Sleep(int milliseconds) override;
    qint64 CurrentTime() override;
    void Exit(int code) override;
};

// The program's name as message boxes show it.
QString AfxAppName();
int AfxMessageBox(const QString& text, UINT type = MB_OK | MB_ICONEXCLAMATION);

// Converts "desc|*.a;*.b|desc|*.c||" into Qt's "desc (*.a *.b);;desc (*.c)"; a
// description that already ends with its patterns keeps its own form.
QString ConvertFileFilter(const QString& filter);

// Where a file dialog starts: the request's own folder, else the last folder used.
QString FileDialogStartPath(const QString& initialPath, const QString& lastFolder);
// The folder of the file last chosen in a file dialog, kept in the settings.
QString LastFileDialogFolder();
void RememberFileDialogFolder(const QString& chosenFile);
