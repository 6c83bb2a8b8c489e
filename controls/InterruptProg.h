// A modeless progress window with Cancel for long operations that pump messages.
#pragma once

#include "platform/Dialog.h"

#include <QPointer>
#include <cstdint>
#include <memory>

class QProgressBar;

class CInterruptProg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 57945, IDC_PROGRESS = 2137, IDC_TEXT = 2138 };
    // Disables toDisable (none = the main window) while it is shown.
    explicit CInterruptProg(QWidget* toDisable = nullptr);
    ~CInterruptProg() override;

    void Start();
    void SetProgress(int percent);
    void OnCancel() override;

    int m_bCancelled = 0;

private:
    QPointer<QWidget> m_disabled;
    QProgressBar* m_bar;
};

// The progress of a loop of a known number of steps that runs inside one command (a whole
// sweep, a settle): a loop longer than quietSteps shows the progress window with Cancel and
// lets the program breathe every so many steps; a shorter one shows nothing.
class CLoopProgress {
public:
    CLoopProgress(std::int64_t total, std::int64_t quietSteps);
    ~CLoopProgress();
    CLoopProgress(const CLoopProgress&) = delete;
    CLoopProgress& operator=(const CLoopProgress&) = delete;

    // After each step: false once the user has cancelled.
    bool Stepped()
    {
        if (!m_window || ++m_nDone % kChunk != 0) [[likely]]
            return true;
        return Breathe();
    }
    bool Shown() const { return m_window != nullptr; }

    // Steps between two looks at the window.
    static constexpr std::int64_t kChunk = 1000;

private:
    bool Breathe();

    std::unique_ptr<CInterruptProg> m_window;
    std::int64_t m_nTotal;
    std::int64_t m_nDone = 0;
};
