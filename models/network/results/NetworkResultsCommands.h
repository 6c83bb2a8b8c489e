// The network results view's commands beside its run: the results out (text and the
// Vantrell format), playback as sound, the average of the sweeps, the tools of the
// Options menu and the Hebbian memory. The view offers every command it does not know
// itself to this table, so that the ids and their routing stay the view's; the handlers
// work on the network's data and the view's public face, never on its controls.
#pragma once

#include "graphs/TimingSources.h"
#include "platform/Commands.h"
#include "scope/DatTrace.h"
#include "scope/VantrellExport.h"

#include <memory>
#include <vector>

class CDC;
class CNetworkData;
class CNetworkResults;
class CNetworkSoundPlayer;
class QTimer;
class QWidget;

// The raster's spike times and the bars' values as tab-separated text.
QString NetworkSpikeTimesText(const CNetworkData& d);
QString NetworkBarValuesText(const CNetworkData& d);
// The spikes of "Spike vs Time" for the Vantrell format: samples steps in all, sweeps of
// perSweep steps laid end to end.
CVantrellEventRecording NetworkSpikeRecording(const CNetworkData& d, int sweeps, int samples, int perSweep);

// "Play" and "Stop": the traces of the selected axes heard over the time window of one
// sweep, with a line that crosses the plot as the sound plays.
class CNetworkResultsSound {
public:
    explicit CNetworkResultsSound(CNetworkResults& view);
    ~CNetworkResultsSound();
    void Play();
    void Stop();
    bool IsPlaying() const { return m_bPlaying != 0; }
    bool PlayAllowed() const;
    int CursorX() const { return m_nCursorX; }
    CNetworkSoundPlayer* Player() const { return m_pSound.get(); }

private:
    void OnTimer();
    void MoveCursor(int x);

    CNetworkResults& m_view;
    std::int32_t m_bPlaying = 0;
    std::int32_t m_bTimerBusy = 0;
    std::unique_ptr<CNetworkSoundPlayer> m_pSound;
    QTimer* m_pTimer = nullptr;   // a child of the view
    QWidget* m_pCursor = nullptr; // a child of the view; a line over the plot
    int m_nCursorX = 0;
    bool m_bNoAudioTold = false;
};

// "Average": the mean of the stored sweeps of every trace, drawn in place of them.
class CNetworkAverages {
public:
    // Each trace's mean over its first `sweeps` sweeps that reach a sample.
    void Build(const CNetworkData& d, int sweeps);
    void Clear() { m_averages.clear(); }
    bool Shown() const { return !m_averages.empty(); }
    const CDatTrace* Average(int trace) const { return m_averages[size_t(trace)].get(); }
    // The means stand in for the data's traces while draw runs.
    template <class Draw> void DrawInstead(CNetworkData& d, Draw draw);

private:
    void Swap(CNetworkData& d);
    std::vector<std::unique_ptr<CDatTrace>> m_averages;
};

template <class Draw> void CNetworkAverages::DrawInstead(CNetworkData& d, Draw draw)
{
    Swap(d);
    draw();
    Swap(d);
}

class CNetworkResultsCommands : public CCmdTarget, public INetworkTimingSource {
public:
    explicit CNetworkResultsCommands(CNetworkResults& view);
    ~CNetworkResultsCommands() override;

    CNetworkResultsSound& Sound() { return m_sound; }
    CNetworkAverages& Averages() { return m_averages; }

    // Copy and Save of the results as text, by display mode (Save to fileName, or one the
    // user chooses when it is empty).
    void CopyResultsText();
    void SaveResultsText(const QString& fileName = {});
    // The traces of "Neuron vs Time" for the Vantrell format.
    CVantrellRecording TraceRecording() const;
    CVantrellEventRecording SpikeRecording() const;
    // "Average" on or off.
    void ToggleAverage();
    // The "Traces" button: the window of the display mode, filled from the network and
    // taken back after OK (NetworkResultsTraces.cpp).
    void Traces();

    // What the timing window reads of the network's results.
    int NeuronCount() const override;
    int FindNeuronTrace(int neuron) const override;
    bool IsNeuronShown(int neuron, bool flag) const override;
    const std::vector<int>& ShownNeurons() const override;
    int SpikeSweepCount() const override;
    std::span<const std::int32_t> StoredSpikes(int sweep, int place) const override;

private:
    void AddToolCommands();
    void AddMemoryCommands();
    void AddResultsIoCommands();
    CNetworkData* Data() const;
    bool Hebbian() const;
    void SameScales();
    void Integration();
    void ListHebbMemory();
    void TraceSetup();
    void SpikeVsTimeTraces();
    void VoltVsNeuronTraces();
    // The writer of the display mode's Vantrell body, or none after the user was told why not.
    std::function<bool(QIODevice&, const QDate&)> VantrellBody(qint64* reserve);

    CNetworkResults& m_view;
    CNetworkResultsSound m_sound;
    CNetworkAverages m_averages;
};
