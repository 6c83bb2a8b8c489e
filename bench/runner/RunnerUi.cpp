/*
 * Takes over as the current Ui on construction and puts the earlier one back on destruction, so
 * nested instances must go in reverse order.
 */
#include "RunnerUi.h"

#include "controls/NotifyNoShowAgain.h"

#include <QDateTime>
#include <cstdio>
#include <cstdlib>

CRunnerUi::CRunnerUi() : m_previous(Ui::Install(this)) {}

CRunnerUi::~CRunnerUi()
{
    Ui::Install(m_previous);
}

int CRunnerUi::MessageBox(const QString& text, UINT type, const QString&)
{
    messages << text;
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    // The mask drops icon and default-button bits, so MB_YESNO | MB_ICONQUESTION still reaches the
    // MB_YESNO case and gives IDNO.
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDNO;
    case MB_OKCANCEL:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

int CRunnerUi::RunModal(CDialog& dialog)
{
    // The notices users may switch off are messages like the others.
    if (auto* notice = dynamic_cast<CNotifyNoShowAgain*>(&dialog))
        MessageBox(notice->m_strText, MB_OK, notice->m_strCaption);
    return IDOK;
}

qint64 CRunnerUi::CurrentTime()
{
    return QDateTime::currentSecsSinceEpoch();
}

void CRunnerUi::Exit(int code)
{
    std::exit(code);
}
