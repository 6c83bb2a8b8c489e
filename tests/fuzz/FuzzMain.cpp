// Set-up shared by every fuzz target, run once before the first input.
#include "FuzzSupport.h"

#include "platform/CFormat.h"
#include "platform/Registry.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

// Answers every question as a user who cancels would; nothing opens, sleeps or exits.
class FuzzUi : public Ui {
public:
    int MessageBox(const QString&, UINT type, const QString&) override
    {
        const UINT buttons = type & MB_TYPEMASK;
        return buttons == MB_YESNO ? IDNO : buttons == MB_OK ? IDOK : IDCANCEL;
    }
    QString FileDialog(const FileDialogRequest&) override { return {}; }
    int RunModal(CDialog&) override { return IDCANCEL; }
    bool ShellOpen(const QString&) override { return false; }
    bool ChooseColour(COLORREF&) override { return false; }
    bool ChooseFont(QFont&, COLORREF&) override { return false; }
    void Sleep(int) override {}
    qint64 CurrentTime() override { return 1700000000; }
    void Exit(int) override { fuzz::Fail("the program asked to exit"); }
};

// Qt's warnings about odd input would drown libFuzzer's output; fatal ones still abort.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "qFatal: %s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

void fuzz::Fail(const char* what)
{
    std::fprintf(stderr, "fuzz property failed: %s\n", what);
    std::abort();
}

void fuzz::Fail(const char* what, const QString& why)
{
    std::fprintf(stderr, "because: %s\n", qPrintable(why));
    Fail(what);
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    // Qt keeps a reference to argc for the application's life.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv); // lives until the process ends
    (void)app;
    UseCLocaleForNumbers();
    static QTemporaryDir settings;
    CSettingsKey::SetRootPath(settings.filePath(QStringLiteral("settings.ini")));
    static FuzzUi ui;
    Ui::Install(&ui);
    return 0;
}
