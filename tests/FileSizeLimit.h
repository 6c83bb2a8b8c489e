// A save on a full disk, without root and without filling a disk: the save runs in a
// child process whose files may not grow past a few bytes. The child ignores SIGXFSZ, so
// a write past the limit fails with EFBIG ("File too large") as one on a full disk fails
// with ENOSPC, whether the bytes sit in a buffer until the end or go out at once.
#pragma once

#include "TestSupport.h"
#include "platform/ScriptedUi.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Fewer bytes than any file the program writes.
constexpr rlim_t kTinyFileLimit = 32;
// The size up to which a file's bytes wait in the writer's buffer: a test of both paths
// saves one payload below it and one above.
constexpr qint64 kWriteBufferSize = 16384;

// What the child's save did.
struct LimitedSave {
    int result = -1;      // what the save returned; -1 when the child did not finish
    QStringList messages; // the message boxes it showed
};

// Runs save in a child process whose files may hold at most limit bytes. The child's Ui
// answers its first file dialog with answerFile (when given) and every message box with
// OK, and records the messages.
inline LimitedSave SaveWithFileSizeLimit(const QString& answerFile, const std::function<int()>& save,
                                         rlim_t limit = kTinyFileLimit)
{
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit size{};
        getrlimit(RLIMIT_FSIZE, &size);
        size.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &size);
        auto* ui = new ScriptedUi; // the child ends without unwinding: never destroyed
        ui->AnswerAllMessages(IDOK);
        if (!answerFile.isEmpty())
            ui->AnswerFile(answerFile);
        QByteArray report = QByteArray::number(save());
        for (const ScriptedUi::Shown& shown : ui->messages)
            report += '\0' + shown.text.toUtf8();
        for (qsizetype done = 0; done < report.size();) {
            const ssize_t n = write(fds[1], report.constData() + done, size_t(report.size() - done));
            if (n <= 0)
                _exit(1);
            done += n;
        }
        _exit(0);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        ADD_FAILURE() << "no child process";
        return {};
    }
    QByteArray report;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool finished = false;
    while (!finished && std::chrono::steady_clock::now() < deadline) {
        pollfd in{fds[0], POLLIN, 0};
        if (poll(&in, 1, 1000) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            report.append(buffer, n);
        else
            finished = true;
    }
    close(fds[0]);
    if (!finished)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.isEmpty()) {
        ADD_FAILURE() << "the save's child process did not finish";
        return {};
    }
    const QList<QByteArray> parts = report.split('\0');
    LimitedSave outcome;
    outcome.result = parts[0].toInt();
    for (qsizetype i = 1; i < parts.size(); ++i)
        outcome.messages << QString::fromUtf8(parts[i]);
    return outcome;
}

// A folder's files, one line each with its size and a digest of its bytes: equal before
// and after a failed save when the old file is byte for byte whole and nothing was left
// beside it.
inline QString FolderSnapshot(const QString& folder)
{
    QString lines;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("unreadable ") + name;
        const QByteArray bytes = file.readAll();
        lines += QStringLiteral("%1 %2 %3\n")
                     .arg(name)
                     .arg(bytes.size())
                     .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
    }
    return lines;
}

inline qint64 FileSize(const QString& path)
{
    return QFile(path).size();
}

inline bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The message a save refused for the size limit shows.
inline QString FileTooLargeMessage(const QString& path)
{
    return QStringLiteral("Unable to save the file \"%1\":\nFile too large").arg(path);
}

// A save under test: writes the file at path (answering its file dialog, if it asks one,
// with path) and returns 1 when saved, 0 when not, or kNoResult when it returns nothing.
using SaveCall = std::function<int(const QString& path)>;
constexpr int kNoResult = 2;

// The check every writer passes. Saved freely, its file lies below or above the write
// buffer's size as the case asks (so both ways the bytes leave the writer are tried);
// saved again over an old file in a child whose files may not grow, it reports failure,
// says which file and why, and leaves the folder byte for byte as it was.
inline void ExpectFullDiskKeepsOldFile(const QString& folder, const QString& name, bool large, bool asksFile,
                                       const SaveCall& save)
{
    SCOPED_TRACE((name + (large ? QStringLiteral(", large") : QStringLiteral(", tiny"))).toStdString());
    const QString free = QDir(folder).filePath(QStringLiteral("free-") + name);
    {
        ScriptedUi ui;
        if (asksFile)
            ui.AnswerFile(free);
        const int result = save(free);
        if (result != kNoResult) {
            EXPECT_EQ(result, 1);
        }
        EXPECT_TRUE(ui.messages.empty()) << ui.LastMessage().toStdString();
    }
    ASSERT_TRUE(QFile::exists(free));
    if (large)
        ASSERT_GT(FileSize(free), kWriteBufferSize);
    else
        ASSERT_LT(FileSize(free), kWriteBufferSize);
    ASSERT_GT(FileSize(free), qint64(kTinyFileLimit));
    ASSERT_TRUE(QFile::remove(free));

    const QString target = QDir(folder).filePath(name);
    ASSERT_TRUE(WriteFileBytes(target, QByteArray("the old file, which a failed save must leave whole\n")));
    const QString before = FolderSnapshot(folder);
    const LimitedSave limited = SaveWithFileSizeLimit(asksFile ? target : QString(), [&] { return save(target); });
    if (limited.result != kNoResult) {
        EXPECT_EQ(limited.result, 0);
    }
    EXPECT_EQ(limited.messages, QStringList{FileTooLargeMessage(target)});
    EXPECT_EQ(FolderSnapshot(folder), before);
    QFile::remove(target);
}

} // namespace testsupport
