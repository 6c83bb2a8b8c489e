// The spike-frequency graph of the network results: each monitored neuron's average
// firing rate as a bar top in its own slot, with the monitor's settings (kept by the
// network data, so they are stored with the parameter file). The results view counts the
// spikes of each step and hands the rates over.
#pragma once

#include "controls/ExTooltipDialog.h"
#include "platform/Types.h"

#include <QRect>
#include <QString>
#include <vector>

class CClrButton;
class CNetworkData;
class CNetworkResults;
class QLineEdit;
class QMenu;
class QTimer;
class QWidget;

// Where the graph's pieces lie, in pixels of the graph window: n slots across the
// rectangle, frequencies up from its bottom.
struct SpikeFreqGeometry {
    CRect rect;
    int count = 0;
    double pixelsPerHz = 0.0;

    double SlotWidth() const { return count > 0 ? double(rect.Width()) / count : 0.0; }
    int SlotLeft(int i) const;
    // The x under which a slot's neuron ID is centred.
    int LabelX(int i) const;
    // The bar of a frequency: false when it has no value yet or would lie above the top.
    bool BarLine(int i, float hz, int& x0, int& x1, int& y) const;
    // The slot under x, -1 outside the rectangle or without slots.
    int SlotAt(CPoint p) const;
};

class CNetworkSpikeFreqDlg : public CExTooltipDialog {
    Q_OBJECT
public:
    enum {
        IDD = 478,
        IDC_GRAPH = 1000,
        IDC_TOP_SCALE = 1001,
        IDC_MONITOR_LIST = 1002,
        IDC_START = 1003,
        IDC_RESET = 1004,
        IDC_RESET_INTERVAL = 1005,
        IDC_UPDATE_INTERVAL = 1006,
        IDC_BAR_COLOUR = 1007,
        IDC_COPY = 1008,
        IDC_CLOSE = 1009,
        IDC_NEURON_AT = 1010,
        IDC_FREQ_AT = 1011,
        IDC_MAX_FREQ_LABEL = 1012,
        IDC_FREQ_LABEL = 1013,
    };
    enum CopyItem { kCopyText = 1, kSaveImage = 2, kSaveText = 3 };

    // The view owns the window; the settings are its network data's.
    explicit CNetworkSpikeFreqDlg(CNetworkResults* view, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // One rate per monitored neuron (Hz); below 0 means no value yet. While a run goes on
    // the graph catches up from a timer: the run's step allocates nothing.
    void UpdateGraph(const std::vector<float>& rates);
    // While a run goes on, what the run uses cannot be edited.
    void SetRunLock(bool locked);
    // Back to neuron 1 alone, with no value yet.
    void Reset();
    void ClearFrequencies();
    QString GetFrequencyText() const;
    // The edits from the network data, its times in its time unit.
    void LoadSettings();

    const std::vector<int>& Monitored() const { return m_monitored; }
    const std::vector<float>& Frequencies() const { return m_freqs; }
    SpikeFreqGeometry Geometry() const;
    QWidget* GraphWindow() const { return m_pGraph; }
    COLORREF BarColour() const;

    // The graph window's painting and pointer, in its own pixels.
    void PaintGraph(CDC& dc);
    void ShowReadout(CPoint p);
    void OnCopy(int item);

protected:
    void OnOK() override;
    void OnCancel() override;

private:
    CNetworkData* Data() const;
    int UnitFactor() const;
    void ParseMonitorList(const QString& text);
    void OnListEdited();
    // Takes the edited values; a refused one is shown again as stored.
    void OnSettingsEdited();
    void EnableEdits();
    void OnBarColour();
    void ShowBarColour();
    QRect BarRect(int i, float hz) const;
    void RepaintChanged();

    CNetworkResults* m_pView; // owns this window
    QWidget* m_pGraph;
    CClrButton* m_pBarColour;
    QMenu* m_pCopyMenu;
    QTimer* m_pRepaint;
    QRect m_changed;              // of the graph, not yet repainted
    std::vector<int> m_monitored; // 0-based neuron indices
    std::vector<float> m_freqs;
    bool m_bLocked = false;
    // The edits' values in the network's time unit.
    float m_fTop = 200.0f;
    float m_fStart = 0.0f;
    int m_bReset = 0;
    float m_fResetInterval = 500.0f;
    float m_fUpdate = 100.0f;
};
