#include "platform/ScriptedUi.h"

#include "platform/Dialog.h"

ScriptedUi::ScriptedUi() : m_previous(Ui::Install(this)) {}

ScriptedUi::~ScriptedUi()
{
    Ui::Install(m_previous);
}

int ScriptedUi::MessageBox(const QString& text, UINT type, const QString& caption)
{
    messages.push_back({text, type, caption});
    if (!m_messageAnswers.empty()) {
        const int answer = m_messageAnswers.front();
        m_messageAnswers.pop_front();
        return answer;
    }
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDNO;
    default: return IDOK;
    }
}

QString ScriptedUi::FileDialog(const FileDialogRequest& request)
{
    fileRequests.push_back(request);
    if (m_fileAnswers.empty())
        return {};
    QString path = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    return path;
}

int ScriptedUi::RunModal(CDialog& dialog)
{
    dialogsShown << dialog.windowTitle();
    if (!dialog.InitDialog())
        return IDCANCEL;
    if (dialog.HasEnded())
        return dialog.EndCode();
    if (m_dialogScripts.empty())
        return IDCANCEL;
    DialogScript script = std::move(m_dialogScripts.front());
    m_dialogScripts.pop_front();
    const int result = script(dialog);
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
