// The desktop as the headless runner gives it: every message and notice goes to standard
// error, questions are answered no, dialogs are accepted as they stand, nothing sleeps
// and nothing opens.
#pragma once

#include "platform/Ui.h"

#include <QStringList>

class CRunnerUi : public Ui {
public:
    CRunnerUi();
    ~CRunnerUi() override;

    int MessageBox(const QString& text, UINT type, const QString& caption) override;
    QString FileDialog(const FileDialogRequest&) override { return {}; }
    int RunModal(CDialog& dialog) override;
    bool ShellOpen(const QString&) override { return false; }
    bool ChooseColour(COLORREF&) override { return false; }
    bool ChooseFont(QFont&, COLORREF&) override { return false; }
    void Sleep(int) override {}
    qint64 CurrentTime() override;
    void Exit(int code) override;

    QStringList messages; // every text shown, in order

private:
    Ui* m_previous;
};
