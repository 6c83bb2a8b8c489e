// The network results' spike-frequency graph: its pane, and the counting of the
// monitored neurons' spikes while a run goes on.
#include "models/network/results/NetworkSpikeFreqPane.h"
#include "views/ViewPanes.h"

#include "controls/SubPane.h"
#include "graphs/ViewOwnedWindow.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkResults.h"
#include "models/network/results/NetworkResultsRun.h"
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

CNetworkSpikeFreqPane::CNetworkSpikeFreqPane(CNetworkResults* view, QCheckBox* check) : m_pView(view), m_pCheck(check)
{
}

CNetworkSpikeFreqPane::~CNetworkSpikeFreqPane() = default;

void CNetworkSpikeFreqPane::Open(CNetworkData* data)
{
    if (m_pGraph || !data)
        return;
    auto* frame = qobject_cast<QMainWindow*>(m_pView->window());
    m_pPane = new CSubPane(QStringLiteral("Spike Frequency"), frame ? static_cast<QWidget*>(frame) : m_pView);
    m_pPane->setObjectName(kSpikeFreqPaneName);
    m_pPane->setAllowedAreas(Qt::AllDockWidgetAreas);
    m_pPane->installEventFilter(this);
    connect(m_pPane, &QObject::destroyed, this, [this] {
        m_pPane = nullptr;
        m_pGraph = nullptr;
    });
    m_pGraph = new CNetworkSpikeFreqDlg(m_pView);
    m_pGraph->InitDialog();
    m_pPane->SetHostedWindow(m_pGraph);
    if (frame)
        frame->addDockWidget(Qt::RightDockWidgetArea, m_pPane);
    Position();
    m_pCheck->setChecked(true);
}

void CNetworkSpikeFreqPane::Position()
{
    if (!m_pPane)
        return;
    // It floats beside the view, leaving the run controls free, until the user docks it.
    m_pPane->setFloating(true);
    m_pPane->resize(kFreqPaneWidth, kFreqPaneHeight);
    PlaceBeside(m_pPane, m_pView);
    m_pPane->show();
}

void CNetworkSpikeFreqPane::Close()
{
    m_pCheck->setChecked(false);
    if (!m_pPane)
        return;
    m_pPane->removeEventFilter(this);
    if (auto* frame = qobject_cast<QMainWindow*>(m_pPane->parentWidget()))
        frame->removeDockWidget(m_pPane);
    delete std::exchange(m_pGraph, nullptr);
    delete m_pPane;
}

// The user closed the pane: it goes once its close event is over.
void CNetworkSpikeFreqPane::Closed()
{
    m_pCheck->setChecked(false);
    m_pPane->removeEventFilter(this);
    delete std::exchange(m_pGraph, nullptr);
    disconnect(m_pPane, &QObject::destroyed, this, nullptr);
    std::exchange(m_pPane, nullptr)->deleteLater();
}

bool CNetworkSpikeFreqPane::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pPane && watched == m_pPane && event->type() == QEvent::Close)
        Closed();
    return QObject::eventFilter(watched, event);
}

void CNetworkSpikeFreqPane::PrepareCounts(const CNetworkData& d)
{
    if (!m_pGraph)
        return;
    m_neurons = m_pGraph->Monitored();
    m_counts.assign(m_neurons.size(), 0);
    m_rates.assign(m_neurons.size(), -1.0f);
    const double dt = d.m_dStep;
    m_startStep = int(std::lround(d.m_traceChoice.m_fFreqStart / dt));
    m_updateSteps = FreqSteps(d.m_traceChoice.m_fFreqTime, dt);
    m_resetSteps = d.m_traceChoice.m_bFreqReset ? FreqSteps(d.m_traceChoice.m_fFreqResetInterval, dt) : -1;
    m_step = 0;
    m_runStep = 0;
    m_pGraph->SetRunLock(true);
}

// Runs after every step while the graph is open: it allocates nothing.
void CNetworkSpikeFreqPane::UpdateCounts(const CNetworkResultsRun& run, int neurons, double dt)
{
    if (m_runStep++ < m_startStep)
        return;
    // A neuron the network no longer has is never counted.
    for (size_t i = 0; i < m_neurons.size(); ++i)
        if (m_neurons[i] >= 0 && m_neurons[i] < neurons && run.Spiked(m_neurons[i]))
            ++m_counts[i];
    ++m_step;
    if (m_step % m_updateSteps == 0)
        ShowRates(dt);
    if (m_resetSteps >= 0 && m_step % m_resetSteps == 0) {
        m_step = 0;
        std::fill(m_counts.begin(), m_counts.end(), 0);
    }
}

void CNetworkSpikeFreqPane::ShowRates(double dt)
{
    if (!m_pGraph || m_step <= 0)
        return;
    const double ms = m_step * dt;
    for (size_t i = 0; i < m_counts.size(); ++i)
        m_rates[i] = float(m_counts[i] * 1000.0 / ms);
    m_pGraph->UpdateGraph(m_rates);
}
