// The bar under the network's voltage traces that marks the stretches of each sweep
// during which a monitored on/off flag held (a drug being applied): the step indices at
// which the flag changed, per sweep, alternately on and off. The results view paints the
// bars (models/network/editor/NetworkPainters.h) and keeps its place of drawing here.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <vector>

class CArchive;

class CMonitorTrace {
public:
    static constexpr std::int32_t kVersion = 1;
    static constexpr std::int32_t kMarker = 5678;

    explicit CMonitorTrace(const std::int32_t* flag) : m_pFlag(flag) {}

    // Records a change of the flag at this step; nothing while no sweep is recorded
    // (false then).
    bool AddPoint(int step);
    // Starts a new sweep's record, which becomes the current one, drawn live from column 0.
    void StartSweep();
    void Serialize(CArchive& ar);

    const std::int32_t* m_pFlag; // not owned
    int m_nCurrentSweep = -1;
    int m_nLastX = 0;
    std::int32_t m_nLastState = 0;
    int m_nBarY = 0;
    std::int32_t m_bDrawn = 0;
    std::vector<std::vector<std::int32_t>> m_sweeps;
    std::int32_t m_nPenWidth = 3;
    float m_fYFraction = 0.05f;
    COLORREF m_colour = 0xFF00FF;
    std::int32_t m_bVisible = 0;
};
