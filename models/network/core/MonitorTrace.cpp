/*
 * Records, sweep by sweep, the steps at which a watched flag changes, rather than its value at
 * every step. StartSweep must come before AddPoint, which compares the flag with its last state
 * and appends the step when they differ. A flag on from the start, off at 120 and on again at 300
 * gives 0, 120, 300.
 */
#include "models/network/core/MonitorTrace.h"

#include "membrane/MembraneSupport.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"

#include <cmath>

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

// False means that nothing can be recorded; an unchanged flag still returns true.
bool CMonitorTrace::AddPoint(int step)
{
    // Some display modes record no sweeps: there is nothing to append to.
    if (m_nCurrentSweep < 0 || m_nCurrentSweep >= int(m_sweeps.size()) || !m_pFlag)
        return false;
    if (*m_pFlag != m_nLastState) {
        m_sweeps[size_t(m_nCurrentSweep)].push_back(step);
        m_nLastState = *m_pFlag;
    }
    return true;
}

// Fields are read in the order they are written, so a change to one branch needs the same change
// in the other.
void CMonitorTrace::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kMarker << kVersion << m_nPenWidth << m_fYFraction;
        ar.WriteSwitch(m_bVisible);
        ar << std::int32_t(m_colour);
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
    ar >> m_nPenWidth >> m_fYFraction;
    ReadSwitch(ar, m_bVisible, "monitor switch");
    ar >> colour;
    if (!std::isfinite(m_fYFraction))
        RefuseNotFinite("height of a monitor trace", m_fYFraction);
    m_colour = COLORREF(colour);
    // Read into a local list, so that an exception midway leaves the old sweeps in place.
    std::vector<std::vector<std::int32_t>> sweeps(size_t(ReadElementCount(ar, 4, "count of monitor sweeps")));
    for (auto& sweep : sweeps) {
        sweep.resize(size_t(ReadElementCount(ar, 4, "count of monitor changes")));
        for (std::int32_t& s : sweep)
            ar >> s;
    }
    m_sweeps = std::move(sweeps);
    // No sweep is open after loading: AddPoint refuses until StartSweep adds one.
    m_nCurrentSweep = -1;
}
