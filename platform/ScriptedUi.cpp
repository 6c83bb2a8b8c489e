/*
 * Swaps itself in through Ui::Install on construction and puts the former Ui back on destruction.
 * A dialog call first records its request in a public member, then takes the front entry of its
 * answer queue. Where a message box, file dialog or modal dialog finds no answer, Fail reports it
 * but does not stop the call, so a fallback value still goes back to the code under test.
 */
#include "platform/ScriptedUi.h"

#include "platform/Dialog.h"

namespace {
// Shared by all instances; while it is null, Fail does nothing.
ScriptedUi::FailureReporter g_reporter = nullptr;
}

void ScriptedUi::SetFailureReporter(FailureReporter reporter)
{
    g_reporter = reporter;
}

void ScriptedUi::Fail(const QString& what) const
{
    if (g_reporter)
        g_reporter(what);
}

ScriptedUi::ScriptedUi() : m_previous(Ui::Install(this)) {}

ScriptedUi::~ScriptedUi()
{
    // Instances must end in the reverse order of their creation, or this would install a pointer
    // to one already gone.
    Ui::Install(m_previous);
    const auto unused = [this](size_t count, const char* what) {
        if (count != 0)
            Fail(QStringLiteral("%1 scripted %2 left unused").arg(count).arg(QLatin1String(what)));
    };
    unused(m_messageAnswers.size(), "message box answer(s)");
    unused(m_fileAnswers.size(), "file dialog answer(s)");
    unused(m_dialogScripts.size(), "dialog script(s)");
    unused(m_colourAnswers.size(), "colour answer(s)");
    unused(m_fontAnswers.size(), "font answer(s)");
}

int ScriptedUi::MessageBox(const QString& text, UINT type, const QString& caption)
{
    messages.push_back({text, type, caption});
    // Queued answers go before the answer for all: with IDYES queued and IDNO for all, the first
    // box gets IDYES and later ones IDNO.
    if (!m_messageAnswers.empty()) {
        const MessageAnswer scripted = m_messageAnswers.front();
        m_messageAnswers.pop_front();
        // A wrong text is reported, yet its answer is used up and returned, so the answers behind
        // it keep their places.
        if (scripted.expectedText && *scripted.expectedText != text)
            Fail(QStringLiteral("message box \"%1\" where \"%2\" was expected").arg(text, *scripted.expectedText));
        return scripted.answer;
    }
    // Zero means "not set", so it cannot serve as the answer for all.
    if (m_nAnswerAll != 0)
        return m_nAnswerAll;
    Fail(QStringLiteral("unscripted message box: ") + text);
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDNO;
    default:
        return IDOK;
    }
}

QString ScriptedUi::FileDialog(const FileDialogRequest& request)
{
    fileRequests.push_back(request);
    if (m_fileAnswers.empty()) {
        Fail(QStringLiteral("unscripted file dialog: ") + request.filter);
        return {};
    }
    QString path = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    return path;
}

int ScriptedUi::RunModal(CDialog& dialog)
{
    dialogsShown << dialog.windowTitle();
    if (!dialog.InitDialog())
        return IDCANCEL;
    // A dialog that ended itself in InitDialog uses up no script; the front one stays for the next
    // dialog.
    if (dialog.HasEnded())
        return dialog.EndCode();
    if (m_dialogScripts.empty() && m_nAnswerAllDialogs != 0)
        return m_nAnswerAllDialogs;
    if (m_dialogScripts.empty()) {
        Fail(QStringLiteral("unscripted dialog: ") + dialog.windowTitle());
        return IDCANCEL;
    }
    // Taken off the queue before it runs, because a script may open another dialog, which comes
    // back into RunModal and must find the next script in front.
    DialogScript script = std::move(m_dialogScripts.front());
    m_dialogScripts.pop_front();
    const int result = script(dialog);
    // The code the dialog ended with wins over the script's return value.
    return dialog.HasEnded() ? dialog.EndCode() : result;
}

bool ScriptedUi::ShellOpen(const QString& target)
{
    opened << target;
    return true;
}

bool ScriptedUi::ChooseColour(COLORREF& colour)
{
    colourRequests.push_back(colour);
    if (m_colourAnswers.empty())
        return false;
    colour = m_colourAnswers.front();
    m_colourAnswers.pop_front();
    return true;
}

bool ScriptedUi::ChooseFont(QFont& font, COLORREF& colour)
{
    ++fontRequests;
    if (m_fontAnswers.empty())
        return false;
    font = m_fontAnswers.front().first;
    colour = m_fontAnswers.front().second;
    m_fontAnswers.pop_front();
    return true;
}
