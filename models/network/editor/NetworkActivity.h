// A run's activity on the network's setup view: the neurons that spiked and the connexions
// in the view's area that a spike reached, marked by the steps and lit on the view's
// picture at most once per screen refresh. The setup view owns it, starts and stops it
// with the run, and asks it to paint its lights over each whole drawing.
//
// A step marks without drawing or allocating (the marks are sized when the run starts).
// A frame paints only what changed since the last one: a light that goes out is the
// picture kept without lights copied back, a light that comes on is painted over the
// picture, and a light that stays is left alone. The circuit is not drawn again, so that a
// frame costs the same in a circuit of any size, and what lies outside the view costs
// nothing. Lights that take long to paint come less often, so that they never take much
// of the run's time. While the layout shows the Hebbian memory, a frame also paints again
// the symbols of the connexions in the area whose learned strength changed their shade.
#pragma once

#include "models/network/core/NetworkRunState.h"
#include "models/network/editor/WatchedConnexions.h"
#include "platform/Types.h"

#include <QImage>
#include <QTimer>
#include <QtGlobal>
#include <cstdint>
#include <span>
#include <vector>

class CBackingImage;
class CBaseView;
class CDC;
class CNetworkConnexion;
class CNetworkData;
class CNetworkSetupWindows;
class NetworkCircuit;

class CNetworkActivity : private INetworkStepWatcher {
public:
    // The least time between two frames, ms.
    static constexpr int kRefreshMs = 16;

    // view: the setup view whose data, scroll position, visibility and screen the lights
    // follow; backing: its picture; windows: its group pane, which shows its own members.
    CNetworkActivity(CBaseView& view, CBackingImage& backing, CNetworkSetupWindows& windows);
    ~CNetworkActivity();
    CNetworkActivity(const CNetworkActivity&) = delete;
    CNetworkActivity& operator=(const CNetworkActivity&) = delete;

    // The run of the view's data starts (a run still watched is stopped first) and ends.
    void Start();
    void Stop();
    bool Watching() const { return m_pWatched != nullptr; }
    // The circuit may have changed: no mark is kept, and the next frame watches anew.
    void Forget();
    // One frame (the refresh timer's).
    void Frame();
    // A whole drawing of the view's picture is done (client part, in drawTookMs): the
    // picture is kept as it is without lights, and the lights go over it.
    void PaintOver(CDC& dc, const CRect& client, qint64 drawTookMs);

    // The neurons and connexions lit at the last frame.
    const std::vector<int>& LitNeurons() const { return m_shownNeurons; }
    const std::vector<const CNetworkConnexion*>& LitConnexions() const { return m_shownCx; }

private:
    CNetworkData* Data() const;
    void StepDone(const NetworkCircuit& circuit, std::span<const std::int32_t> spikers,
                  std::span<const CNetworkConnexion* const> arrived) override;
    int RefreshMs() const;
    // Whether the watched circuit's neurons or connexions changed since they were watched.
    bool CircuitChanged(const NetworkCircuit& circuit) const;
    void WatchVisibleArea();
    bool InWatchedArea(const CNetworkConnexion& cx) const;
    // The lights of this frame: painted where they changed, or only taken (a hidden view,
    // or one drawn whole).
    void PaintChangedLights(const CNetworkData& data);
    void TakeLightsWithoutPainting(const CNetworkData& data);
    void ForgetLights();
    void PaintLights(CDC& dc, const std::vector<int>& neurons, const std::vector<const CNetworkConnexion*>& connexions);
    // While the layout shows the Hebbian memory: the watched Hebbian connexions whose
    // symbol's shade differs from the one painted, painted again when paint (on the
    // picture kept without lights, and on the picture where they are not lit); the group
    // pane drawn again when one changed.
    void ShowChangedShades(const CNetworkData& data, bool paint);
    bool HebbianShade(const CNetworkData& data, const CNetworkConnexion& cx) const;
    // The picture without the lights put back where they are; the part put back.
    CRect LightsOut();
    // Keeps the picture, which has no lights yet, as m_unlit (once a run).
    void KeepUnlit(const QImage& picture);

    CBaseView& m_view;
    CBackingImage& m_backing;
    CNetworkSetupWindows& m_windows;
    QTimer m_timer;
    const CNetworkData* m_pWatched = nullptr; // the data whose steps are watched
    std::vector<std::uint8_t> m_spiked;       // per neuron, spiked since the last frame
    std::vector<std::uint8_t> m_neuronLit;    // per neuron, lit now
    bool m_bAnySpike = false;
    CWatchedConnexions m_watchedCx; // the connexions in the area, and those reached
    CRect m_watchedArea;            // the layout area watched
    bool m_bWatchStale = true;
    // The neuron and connexion lists' changes when they were watched.
    std::uint64_t m_neuronChanges = 0;
    std::uint64_t m_cxChanges = 0;
    std::vector<std::uint8_t> m_cxLit; // per watched connexion, lit now
    std::vector<int> m_shownNeurons;
    std::vector<const CNetworkConnexion*> m_shownCx;
    std::vector<std::int32_t> m_shownCxIndex;
    // A frame's work lists, kept to spare their allocation.
    std::vector<const CNetworkConnexion*> m_frameCx;
    std::vector<int> m_keptNeurons, m_paintNeurons;
    std::vector<std::int32_t> m_keptCx;
    std::vector<const CNetworkConnexion*> m_paintCx;
    // Per watched connexion, the fill its symbol was painted with (kNoShade: not known).
    static constexpr COLORREF kNoShade = 0xFFFFFFFF;
    std::vector<COLORREF> m_cxShade;
    bool m_bShadesDue = true; // some shade may differ from the one painted
    std::vector<std::int32_t> m_shadeCx;
    qint64 m_nLastDrawMs = 0; // the last whole drawing's time
    // While a run is watched: the picture as drawn last, without the lights, so that the
    // lights come and go without drawing the circuit again (client coordinates). Taken
    // when the first light is painted: a run that paints none copies nothing.
    QImage m_unlit;
    bool m_bUnlitKept = false;
};
