/*
 * Shows progress with a Cancel button while a long operation keeps running on the same thread.
 * CInterruptProg is the window and only records the cancel; CLoopProgress and CWorkProgress decide
 * when to show it and pump events so that the click can arrive. The operation has to keep calling
 * Stepped or Reached and stop when the answer is false. Destroying the progress object destroys
 * the window, which enables the disabled window again.
 */
#include "controls/InterruptProg.h"

#include "platform/Controls.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QWidget* MainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w))
            return w;
    }
    return nullptr;
}
} // namespace

CInterruptProg::CInterruptProg(QWidget* toDisable)
    : CDialog(IDD, nullptr), m_disabled(toDisable ? toDisable : MainWindow()), m_bar(new QProgressBar(this))
{
    setWindowTitle(QStringLiteral("Progress ..."));
    SetDlgCtrlID(m_bar, IDC_PROGRESS);
    m_bar->setRange(0, 100);
    auto* text = NewControl<QLabel>(this, IDC_TEXT, QStringLiteral("Click Cancel to abandon process"));
    auto* cancel = NewControl<QPushButton>(this, IDCANCEL, QStringLiteral("Cancel"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(m_bar);
    root->addWidget(text);
    root->addWidget(cancel, 0, Qt::AlignHCenter);
}

CInterruptProg::~CInterruptProg()
{
    // The guarded pointer is null if that window was destroyed in the meantime.
    if (m_disabled)
        m_disabled->setEnabled(true);
}

void CInterruptProg::Start()
{
    InitDialog();
    if (m_disabled)
        m_disabled->setEnabled(false);
    // Modal over whatever is shown: a window shown while a modal dialog runs (a long
    // operation started from one) would otherwise take no click, its Cancel included.
    setWindowModality(Qt::ApplicationModal);
    show();
}

void CInterruptProg::SetProgress(int percent)
{
    m_bar->setValue(percent);
}

void CInterruptProg::ShowBusy()
{
    // An empty range puts a QProgressBar into its busy state.
    m_bar->setRange(0, 0);
}

void CInterruptProg::OnCancel()
{
    // The long operation polls the flag and ends itself.
    m_bCancelled = 1;
}

// At least 1, because Breathe divides by it; the quiet test below uses the total as given.
CLoopProgress::CLoopProgress(std::int64_t total, std::int64_t quietSteps) : m_nTotal(std::max<std::int64_t>(total, 1))
{
    if (total <= quietSteps)
        return;
    m_window = std::make_unique<CInterruptProg>();
    m_window->Start();
}

CLoopProgress::~CLoopProgress() = default;

bool CLoopProgress::Breathe()
{
    // Called through Stepped only when the window exists. With 4000 steps, the first call comes at
    // step 1000 and shows 25.
    m_window->SetProgress(int(std::min(100.0, 100.0 * double(m_nDone) / double(m_nTotal))));
    QCoreApplication::processEvents();
    return !m_window->m_bCancelled;
}

// Work of unknown size is not quiet, so Reached keeps calling Breathe until the delay has passed.
CWorkProgress::CWorkProgress(std::int64_t total, std::int64_t quietAmount, QWidget* toDisable)
    : m_toDisable(toDisable), m_nTotal(total), m_bQuiet(total >= 0 && total <= quietAmount)
{
    m_sinceStart.start();
    m_sinceBreath.start();
    if (total > quietAmount)
        Show();
}

CWorkProgress::~CWorkProgress() = default;

void CWorkProgress::Show()
{
    m_window = std::make_unique<CInterruptProg>(m_toDisable.data());
    if (m_nTotal < 0)
        m_window->ShowBusy();
    m_window->Start();
    // The window is drawn before the work goes on (a Cancel already pressed counts).
    QCoreApplication::processEvents();
    // Restarted because showing the window takes time that should not count towards the next
    // breath.
    m_sinceBreath.start();
    m_bCancelled = m_window->m_bCancelled != 0;
}

bool CWorkProgress::Breathe(std::int64_t done)
{
    m_sinceBreath.start();
    // Without a window the work is of unknown size and still within its delay, or has just reached
    // its end.
    if (!m_window) {
        if (m_sinceStart.elapsed() >= kShowAfterMs)
            Show();
        return !m_bCancelled;
    }
    // A negative total has no percentage; setting none leaves the bar in its busy state.
    if (m_nTotal > 0)
        m_window->SetProgress(int(std::clamp(100.0 * double(done) / double(m_nTotal), 0.0, 100.0)));
    QCoreApplication::processEvents();
    m_bCancelled = m_window->m_bCancelled != 0;
    return !m_bCancelled;
}
