// A Ui for tests: records every message box, file dialog, modal dialog, shell open,
// sleep and exit, and answers from queues the test fills. Nothing blocks. It is strict:
// a message box, file dialog or modal dialog the test did not script, and an answer the
// test scripted but nothing asked for, are reported as failures of the test.
#pragma once

#include "platform/Ui.h"

#include <QFont>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class ScriptedUi : public Ui {
public:
    struct Shown {
        QString text;
        UINT type;
        QString caption;
        UINT Icon() const { return type & MB_ICONMASK; }
        UINT Buttons() const { return type & MB_TYPEMASK; }
    };
    using DialogScript = std::function<int(CDialog&)>;

    ScriptedUi();           // installs itself
    ~ScriptedUi() override; // restores the previous Ui

    // Answers, taken in order. A message box, file dialog or modal dialog without one is
    // a failure (the message box then returns IDOK, or IDNO for yes/no boxes; the file
    // dialog and the modal dialog are cancelled).
    void AnswerMessage(int answer) { m_messageAnswers.push_back({answer, std::nullopt}); }
    // Answers the next message box as AnswerMessage does, and fails the test unless that
    // box shows exactly text.
    void ExpectMessage(const QString& text, int answer = IDOK) { m_messageAnswers.push_back({answer, text}); }
    // Answers every message box from now on, however many come (for tests that read
    // damaged input and do not care which message each case shows).
    void AnswerAllMessages(int answer) { m_nAnswerAll = answer; }
    void AnswerFile(const QString& path) { m_fileAnswers.push_back(path); }
    void ScriptDialog(DialogScript script) { m_dialogScripts.push_back(std::move(script)); }
    // Closes every modal dialog that no script is left for with the answer (for tests of
    // damaged input that do not care which notices each case shows).
    void AnswerAllDialogs(int answer) { m_nAnswerAllDialogs = answer; }
    // Colour and font dialogs: a queued answer is chosen, none cancels.
    void AnswerColour(COLORREF colour) { m_colourAnswers.push_back(colour); }
    void AnswerFont(const QFont& font, COLORREF colour) { m_fontAnswers.push_back({font, colour}); }

    std::vector<Shown> messages;
    std::vector<FileDialogRequest> fileRequests;
    QStringList dialogsShown;             // window titles of the modal dialogs run
    QStringList opened;                   // shell opens
    std::vector<COLORREF> colourRequests; // the colours the colour dialogs were preset to
    int fontRequests = 0;
    std::vector<int> sleeps;
    std::vector<int> exits;
    qint64 now = 1700000000;

    int MessageBox(const QString& text, UINT type, const QString& caption) override;
    QString FileDialog(const FileDialogRequest& request) override;
    int RunModal(CDialog& dialog) override;
    bool ShellOpen(const QString& target) override;
    bool ChooseColour(COLORREF& colour) override;
    bool ChooseFont(QFont& font, COLORREF& colour) override;
    void Sleep(int milliseconds) override { sleeps.push_back(milliseconds); }
    qint64 CurrentTime() override { return now; }
    void Exit(int code) override { exits.push_back(code); }

    QString LastMessage() const { return messages.empty() ? QString() : messages.back().text; }

    // How failures reach the test framework; the test program installs it once.
    using FailureReporter = void (*)(const QString& what);
    static void SetFailureReporter(FailureReporter reporter);

private:
    void Fail(const QString& what) const;

    Ui* m_previous;
    int m_nAnswerAll = 0;
    int m_nAnswerAllDialogs = 0;
    struct MessageAnswer {
        int answer;
        std::optional<QString> expectedText;
    };
    std::deque<MessageAnswer> m_messageAnswers;
    std::deque<QString> m_fileAnswers;
    std::deque<DialogScript> m_dialogScripts;
    std::deque<COLORREF> m_colourAnswers;
    std::deque<std::pair<QFont, COLORREF>> m_fontAnswers;
};
