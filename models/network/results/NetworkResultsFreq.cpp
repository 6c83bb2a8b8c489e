// The network results view's spike-frequency graph: its pane, and the counting of the
// monitored neurons' spikes while a run goes on.
#include "models/network/results/NetworkResults.h"
#include "views/ViewPanes.h"

#include "controls/NotifyNoShowAgain.h"
#include "controls/SubPane.h"
#include "graphs/ViewOwnedWindow.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkSpikeFreqDlg.h"

#include <QCheckBox>
#include <QEvent>
#include <QMainWindow>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The pane's name, which a window layout stored at exit may hold.
const QString kSpikeFreqPaneName = QStringLiteral("SpikeFrequencyPane");
[[maybe_unused]] const bool kSpikeFreqPaneRegistered = RegisterViewPaneName(kSpikeFreqPaneName);

constexpr int kFreqPaneWidth = 400;
constexpr int kFreqPaneHeight = 350;

// Steps of an interval, at least one.
int FreqSteps(double ms, double dt)
{
    return std::max(1, int(std::lround(ms / dt)));
}

} // namespace

void CNetworkResults::OnSpikeFreqGraph()
{
    if (m_pSpikeFreqCheck->isChecked())
        OpenSpikeFreqGraph();
    else
        CloseSpikeFreqGraph();
}

void CNetworkResults::OpenSpikeFreqGraph()
{
    if (m_pSpikeFreq || !m_pNetData)
        return;
    auto* frame = qobject_cast<QMainWindow*>(window());
    m_pSpikeFreqPane = new CSubPane(QStringLiteral("Spike Frequency"), frame ? static_cast<QWidget*>(frame) : this);
    m_pSpikeFreqPane->setObjectName(kSpikeFreqPaneName);
    m_pSpikeFreqPane->setAllowedAreas(Qt::AllDockWidgetAreas);
    m_pSpikeFreqPane->installEventFilter(this);
    connect(m_pSpikeFreqPane, &QObject::destroyed, this, [this] {
        m_pSpikeFreqPane = nullptr;
        m_pSpikeFreq = nullptr;
    });
    m_pSpikeFreq = new CNetworkSpikeFreqDlg(this);
    m_pSpikeFreq->InitDialog();
    m_pSpikeFreqPane->SetHostedWindow(m_pSpikeFreq);
    if (frame)
        frame->addDockWidget(Qt::RightDockWidgetArea, m_pSpikeFreqPane);
    PositionSubPane();
    m_pSpikeFreqCheck->setChecked(true);
}

void CNetworkResults::PositionSubPane()
{
    if (!m_pSpikeFreqPane)
        return;
    // It floats beside the view, leaving the run controls free, until the user docks it.
    m_pSpikeFreqPane->setFloating(true);
    m_pSpikeFreqPane->resize(kFreqPaneWidth, kFreqPaneHeight);
    PlaceBeside(m_pSpikeFreqPane, this);
    m_pSpikeFreqPane->show();
}

void CNetworkResults::CloseSpikeFreqGraph()
{
    m_pSpikeFreqCheck->setChecked(false);
    if (!m_pSpikeFreqPane)
        return;
    m_pSpikeFreqPane->removeEventFilter(this);
    if (auto* frame = qobject_cast<QMainWindow*>(m_pSpikeFreqPane->parentWidget()))
        frame->removeDockWidget(m_pSpikeFreqPane);
    delete std::exchange(m_pSpikeFreq, nullptr);
    delete m_pSpikeFreqPane;
}

// The user closed the pane: it goes once its close event is over.
void CNetworkResults::OnSpikeFreqPaneClosed()
{
    m_pSpikeFreqCheck->setChecked(false);
    m_pSpikeFreqPane->removeEventFilter(this);
    delete std::exchange(m_pSpikeFreq, nullptr);
    disconnect(m_pSpikeFreqPane, &QObject::destroyed, this, nullptr);
    std::exchange(m_pSpikeFreqPane, nullptr)->deleteLater();
}

bool CNetworkResults::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pSpikeFreqPane && watched == m_pSpikeFreqPane && event->type() == QEvent::Close)
        OnSpikeFreqPaneClosed();
    return CScrollingScopeView::eventFilter(watched, event);
}

void CNetworkResults::PrepareSpikeFreqCounts()
{
    if (!m_pSpikeFreq)
        return;
    const CNetworkData& d = *m_pNetData;
    SpikeFreqCounts& f = m_freq;
    f.neurons = m_pSpikeFreq->Monitored();
    f.counts.assign(f.neurons.size(), 0);
    f.rates.assign(f.neurons.size(), -1.0f);
    const double dt = d.m_dStep;
    f.startStep = int(std::lround(d.m_fFreqStart / dt));
    f.updateSteps = FreqSteps(d.m_fFreqTime, dt);
    f.resetSteps = d.m_bFreqReset ? FreqSteps(d.m_fFreqResetInterval, dt) : -1;
    f.step = 0;
    f.runStep = 0;
    m_pSpikeFreq->SetRunLock(true);
}

// Runs after every step while the graph is open: it allocates nothing.
void CNetworkResults::UpdateSpikeFreqCounts()
{
    SpikeFreqCounts& f = m_freq;
    if (f.runStep++ < f.startStep)
        return;
    const int neurons = m_pNetData->NeuronCount();
    // A neuron the network no longer has is never counted.
    for (size_t i = 0; i < f.neurons.size(); ++i)
        if (f.neurons[i] >= 0 && f.neurons[i] < neurons && m_pRun->Spiked(f.neurons[i]))
            ++f.counts[i];
    ++f.step;
    if (f.step % f.updateSteps == 0)
        ShowSpikeFreqRates();
    if (f.resetSteps >= 0 && f.step % f.resetSteps == 0) {
        f.step = 0;
        std::fill(f.counts.begin(), f.counts.end(), 0);
    }
}

void CNetworkResults::ShowSpikeFreqRates()
{
    SpikeFreqCounts& f = m_freq;
    if (!m_pSpikeFreq || f.step <= 0)
        return;
    const double ms = f.step * m_pNetData->m_dStep;
    for (size_t i = 0; i < f.counts.size(); ++i)
        f.rates[i] = float(f.counts[i] * 1000.0 / ms);
    m_pSpikeFreq->UpdateGraph(f.rates);
}
