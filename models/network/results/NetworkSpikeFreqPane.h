// The network results' spike-frequency graph in a dockable pane of its own, and the
// counting of the monitored neurons' spikes while a run goes on.
#pragma once

#include <QObject>
#include <vector>

class CNetworkData;
class CNetworkResults;
class CNetworkResultsRun;
class CNetworkSpikeFreqDlg;
class CSubPane;
class QCheckBox;

class CNetworkSpikeFreqPane : public QObject {
public:
    // view: the results view the pane floats beside; check: its "Spike freq graph" check.
    CNetworkSpikeFreqPane(CNetworkResults* view, QCheckBox* check);
    ~CNetworkSpikeFreqPane() override;

    void Open(CNetworkData* data);
    void Close();
    // The pane floats again in its first place and size.
    void Position();
    CNetworkSpikeFreqDlg* Graph() const { return m_pGraph; }
    CSubPane* Pane() const { return m_pPane; }

    // The counting of a run: set up when it starts, after every step, and the rates
    // handed to the graph.
    void PrepareCounts(const CNetworkData& d);
    void UpdateCounts(const CNetworkResultsRun& run, int neurons, double dt);
    void ShowRates(double dt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Closed();

    CNetworkResults* m_pView;
    QCheckBox* m_pCheck;
    // Made on demand; the pane hosts the graph. Both deleted here, or with the frame
    // (which the pane tells), so neither is owned.
    CSubPane* m_pPane = nullptr;
    CNetworkSpikeFreqDlg* m_pGraph = nullptr;
    std::vector<int> m_neurons; // 0-based, as the graph lists them
    std::vector<int> m_counts;
    std::vector<float> m_rates;
    int m_startStep = 0;
    int m_updateSteps = 1;
    int m_resetSteps = -1; // never
    int m_step = 0;        // since the last restart
    long m_runStep = 0;    // since the run began
};
