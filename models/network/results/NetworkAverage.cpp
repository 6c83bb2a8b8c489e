// "Average": the mean of the stored sweeps of every trace, drawn in place of the sweeps.
#include "models/network/results/NetworkResults.h"

#include "models/network/core/NetworkData.h"
#include "platform/Controls.h"

#include <algorithm>
#include <utility>

void CNetworkResults::OnAverage()
{
    if (AveragesShown())
        ClearAverages();
    else
        BuildAverages();
    for (int id : {IDC_SWEEP, IDC_SWEEP_SPIN})
        if (QWidget* w = GetDlgItem(this, id))
            w->setEnabled(!AveragesShown());
    update();
}

// Each trace's mean over the sweeps that reach a sample, up to the trace's own longest
// sweep: every index has at least one sweep behind it.
void CNetworkResults::BuildAverages()
{
    ClearAverages();
    if (!m_pNetData)
        return;
    for (const auto& source : m_pNetData->m_traces) {
        const int sweeps = std::min(source->GetSweepCount(), m_nCompletedSweeps);
        size_t length = 0;
        for (int s = 0; s < sweeps; ++s)
            length = std::max(length, source->GetSweep(s).size());
        CDatTrace::Sweep mean(length);
        for (size_t j = 0; j < length; ++j) {
            double sum = 0.0;
            int count = 0;
            for (int s = 0; s < sweeps; ++s)
                if (source->GetSweep(s).size() > j) {
                    sum += source->GetSweep(s)[j];
                    ++count;
                }
            mean[j] = float(sum / count);
        }
        auto average = std::make_unique<CDatTrace>();
        average->m_pAxis = source->m_pAxis;
        average->m_crColour = source->m_crColour;
        average->m_pColour = source->m_pColour;
        average->m_strName = source->m_strName;
        average->m_bStepStyle = source->m_bStepStyle;
        average->m_bActive = source->m_bActive;
        average->m_sweeps.push_back(std::move(mean));
        average->m_nCurrentSweep = 0;
        m_averages.push_back(std::move(average));
    }
    // The mean is the one sweep shown.
    SelectSweep(-1);
}

void CNetworkResults::ClearAverages()
{
    m_averages.clear();
}

void CNetworkResults::DrawAverages(CDC& dc)
{
    // The scope draws the data's traces: the means stand in for them meanwhile.
    std::swap(m_pNetData->m_traces, m_averages);
    CScrollingScopeView::DrawTraces(dc);
    std::swap(m_pNetData->m_traces, m_averages);
}
