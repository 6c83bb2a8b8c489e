// Settling: before the recording starts the network runs unrecorded, so that it reaches a
// steady state; a long settle shows its progress and can be ended early.
#include "models/network/results/NetworkResults.h"

#include "controls/InterruptProg.h"
#include "controls/OneValueDlgs.h"
#include "models/network/core/NetworkData.h"
#include "platform/Controls.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <algorithm>
#include <memory>

namespace {

// Steps between two looks at the progress window.
constexpr long kSettleChunk = 1000;

// The progress window of a settle: the whole frame (the modeless editors with it) is
// disabled while it shows, so nothing changes the network between the steps.
std::unique_ptr<CInterruptProg> OpenSettleProgress(QWidget* view)
{
    auto progress = std::make_unique<CInterruptProg>(view->window());
    if (auto* rows = qobject_cast<QBoxLayout*>(progress->layout()))
        rows->insertWidget(0, new QLabel(QStringLiteral("Settling progress"), progress.get()));
    progress->SetDlgItemText(CInterruptProg::IDC_TEXT, QStringLiteral("Cancel/Esc to finish settle"));
    progress->Start();
    return progress;
}

} // namespace

bool CNetworkResults::Settle()
{
    CNetworkData& d = *m_pNetData;
    const long steps = long(CSettlingTime::Steps(d.m_dSettling, d.m_dStep));
    std::unique_ptr<CInterruptProg> progress;
    if (d.m_dSettling > kQuietSettleMs)
        progress = OpenSettleProgress(this);
    m_nSettledSteps = 0;
    while (m_nSettledSteps < steps) {
        if (!d.Step(true))
            return false;
        ++m_nSettledSteps;
        if (progress && m_nSettledSteps % kSettleChunk == 0) {
            progress->SetProgress(int(std::min(100.0, 100.0 * double(m_nSettledSteps) / double(steps))));
            QCoreApplication::processEvents();
            if (progress->m_bCancelled)
                break;
        }
    }
    return true;
}
