#include "models/network/core/MonitorTrace.h"

#include "membrane/MembraneSupport.h"
#include "platform/Archive.h"
#include "platform/Gdi.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr COLORREF kMonitorGrey = 0xC4C4C4;
}

void CMonitorTrace::StartSweep()
{
    m_sweeps.emplace_back().reserve(16); // room for the changes of a run's drug slots
    m_nCurrentSweep = int(m_sweeps.size()) - 1;
    m_nLastState = 0;
    m_nLastX = 0;
    // A flag already on opens the sweep's first stretch at its start.
    if (m_pFlag && *m_pFlag) {
        m_sweeps.back().push_back(0);
        m_nLastState = *m_pFlag;
    }
}

void CMonitorTrace::AddPoint(int step, CDC* liveDC, int x)
{
    // Some display modes record no sweeps: there is nothing to append to.
    if (m_nCurrentSweep < 0 || m_nCurrentSweep >= int(m_sweeps.size()) || !m_pFlag)
        return;
    if (*m_pFlag != m_nLastState) {
        m_sweeps[size_t(m_nCurrentSweep)].push_back(step);
        m_nLastState = *m_pFlag;
    }
    if (!liveDC || x == m_nLastX)
        return;
    if (*m_pFlag && m_bVisible) {
        const CPen old = liveDC->SelectObject(CPen(PS_SOLID, m_nPenWidth, m_colour));
        liveDC->MoveTo(m_nLastX, m_nBarY);
        liveDC->LineTo(x, m_nBarY);
        liveDC->SelectObject(old);
        m_bDrawn = 1;
    }
    m_nLastX = x;
}

void CMonitorTrace::Draw(CDC& dc, int firstStep, int lastStep, int selectedSweep, int plotHeight, double pixelsPerStep)
{
    if (m_sweeps.empty() || !m_bVisible)
        return;
    m_nBarY = int(std::lround(plotHeight * double(m_fYFraction)));
    m_bDrawn = 0;
    const CPen barPen(PS_SOLID, m_nPenWidth, m_colour);
    const CPen greyPen(PS_SOLID, 1, kMonitorGrey);
    const CPen old = dc.GetCurrentPen();
    const auto column = [&](std::int32_t s) { return int(std::lround((s - firstStep) * pixelsPerStep)); };
    for (int i = 0; i < int(m_sweeps.size()); ++i) {
        dc.SelectObject(selectedSweep == -1 || selectedSweep == i ? barPen : greyPen);
        const std::vector<std::int32_t>& changes = m_sweeps[size_t(i)];
        // Pairs of (on, off) steps; an unpaired last entry (still on) is left out.
        for (size_t k = 0; k + 1 < changes.size(); k += 2) {
            const std::int32_t on = changes[k], off = changes[k + 1];
            if (on > lastStep)
                break;
            if (off < firstStep)
                continue;
            dc.MoveTo(column(std::max(on, std::int32_t(firstStep))), m_nBarY);
            dc.LineTo(column(std::min(off, std::int32_t(lastStep))), m_nBarY);
            m_bDrawn = 1;
        }
    }
    dc.SelectObject(old);
}

void CMonitorTrace::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kMarker << kVersion << m_nPenWidth << m_fYFraction << m_bVisible << std::int32_t(m_colour);
        ar << std::int32_t(m_sweeps.size());
        for (const auto& sweep : m_sweeps) {
            ar << std::int32_t(sweep.size());
            for (std::int32_t s : sweep)
                ar << s;
        }
        return;
    }
    ar.ReadInt();
    CArchive::CheckVersion(ar.ReadInt(), kVersion, "CMonitorTrace::Serialize");
    std::int32_t colour = 0;
    ar >> m_nPenWidth >> m_fYFraction >> m_bVisible >> colour;
    m_colour = COLORREF(colour);
    std::vector<std::vector<std::int32_t>> sweeps(size_t(ReadElementCount(ar, 4, "count of monitor sweeps")));
    for (auto& sweep : sweeps) {
        sweep.resize(size_t(ReadElementCount(ar, 4, "count of monitor changes")));
        for (std::int32_t& s : sweep)
            ar >> s;
    }
    m_sweeps = std::move(sweeps);
    m_nCurrentSweep = -1;
}
