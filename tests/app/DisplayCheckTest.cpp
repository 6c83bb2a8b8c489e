// Without a display the program says so and ends, instead of Qt's abort.
#include "app/DisplayCheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

// Checks the decision alone: NoDisplayMessage gets the arguments and the variables' values as
// parameters, so the rows neither read nor change the environment of the test run.
TEST(DisplayCheck, APlatformThatNeedsADisplayNeedsItSet)
{
    const QStringList asksOffscreen = {QStringLiteral("-platform"), QStringLiteral("offscreen")};
    const QStringList asksXcb = {QStringLiteral("-platform"), QStringLiteral("xcb")};
    const struct {
        const char* name;
        QStringList arguments;
        // A platform name, a name with options after a colon, or a list split by semicolons:
        // "xcb;offscreen" starts with no display because its second entry needs none.
        const char* qpa;
        const char* display;
        const char* wayland;
        // True where the message must come back empty; "xcb" with only "wayland-0" set is false,
        // since each platform counts its own display alone.
        bool starts;
    } cases[] = {
        {"nothing set", {}, "", "", "", false},
        {"X11 display", {}, "", ":0", "", true},
        {"Wayland display", {}, "", "", "wayland-0", true},
        {"xcb without a display", {}, "xcb", "", "wayland-0", false},
        {"xcb with one", {}, "xcb", ":99", "", true},
        {"wayland without one", {}, "wayland", ":0", "", false},
        {"wayland-egl with one", {}, "wayland-egl", "", "wayland-0", true},
        {"offscreen", {}, "offscreen", "", "", true},
        {"offscreen with options", {}, "offscreen:configfile=/tmp/s.json", "", "", true},
        {"a fallback list", {}, "xcb;offscreen", "", "", true},
        {"a list of platforms that need one", {}, "wayland;xcb", "", "", false},
        {"the argument before the variable", asksOffscreen, "xcb", "", "", true},
        {"the argument asking for xcb", asksXcb, "offscreen", "", "", false},
        {"a file named like the option", {QStringLiteral("-platform")}, "", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString message = NoDisplayMessage(c.arguments, QString::fromLatin1(c.qpa),
                                                 QString::fromLatin1(c.display), QString::fromLatin1(c.wayland));
        EXPECT_EQ(message.isEmpty(), c.starts) << message.toStdString();
        if (!c.starts) {
            EXPECT_TRUE(message.startsWith(QLatin1String("Axonetta needs a graphical display")));
            EXPECT_TRUE(message.contains(QLatin1String("xvfb-run")));
        }
    }
}

// The program itself, started where there is no display.
TEST(DisplayCheck, TheProgramEndsWithTheMessageWhereThereIsNoDisplay)
{
    // Found from the test binary's own directory, so the working directory of the run does not
    // matter.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../axonetta");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << "the test build makes the program beside the tests";
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The platform variable has to go too: an inherited "offscreen" would let the program start
    // and run on until the wait below times out.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    process.start(program, {});
    // False on a timeout or a failed start, where the exit values below would mean nothing.
    ASSERT_TRUE(process.waitForFinished(30000));
    // An abort would be reported as CrashExit.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().startsWith("Axonetta needs a graphical display"));
}
