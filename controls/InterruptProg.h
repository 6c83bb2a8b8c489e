// A modeless progress window with Cancel for long operations that pump messages.
#pragma once

#include "platform/Dialog.h"

#include <QElapsedTimer>
#include <QPointer>
#include <algorithm>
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
    // The bar moves to and fro: work whose end is not known.
    void ShowBusy();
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

// The progress of a long piece of work that says itself how far it has got (the source
// neurons of a matrix, the bytes of a file): work larger than quietAmount shows the
// progress window with Cancel at once and lets the program breathe every kBreatheMs or so;
// smaller work shows nothing. Work of unknown size (a total below 0) shows the window, its
// bar moving to and fro, once it has gone on for kShowAfterMs.
class CWorkProgress {
public:
    CWorkProgress(std::int64_t total, std::int64_t quietAmount, QWidget* toDisable = nullptr);
    ~CWorkProgress();
    CWorkProgress(const CWorkProgress&) = delete;
    CWorkProgress& operator=(const CWorkProgress&) = delete;

    // done of the total so far: false once the user has cancelled.
    bool Reached(std::int64_t done)
    {
        if (m_bQuiet || m_sinceBreath.elapsed() < kBreatheMs) [[likely]]
            return !m_bCancelled;
        return Breathe(done);
    }
    // The work is done: a shown window says so and takes a last look at Cancel, so that
    // a cancel up to the end counts; false once the user has cancelled.
    bool Finished() { return m_window ? Breathe(std::max<std::int64_t>(m_nTotal, 0)) : !m_bCancelled; }
    bool Shown() const { return m_window != nullptr; }
    bool Cancelled() const { return m_bCancelled; }

    static constexpr int kBreatheMs = 40;
    static constexpr int kShowAfterMs = 300;

private:
    void Show();
    bool Breathe(std::int64_t done);

    std::unique_ptr<CInterruptProg> m_window;
    QPointer<QWidget> m_toDisable;
    std::int64_t m_nTotal;
    bool m_bQuiet;
    QElapsedTimer m_sinceStart;
    QElapsedTimer m_sinceBreath;
    bool m_bCancelled = false;
};
