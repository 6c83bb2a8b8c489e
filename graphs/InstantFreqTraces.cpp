// The timing analysis's choice of traces for each model, and its threshold lines.
#include "graphs/InstantFreq.h"

#include "controls/ClrButton.h"
#include "controls/EditID.h"
#include "controls/NumericEditWithSpin.h"
#include "platform/Ui.h"
#include "scope/DatumLine.h"
#include "scope/ScopeData.h"
#include "scope/ScopeDisplay.h"
#include "scope/ScopeView.h"
#include "scope/VertAxis.h"

#include <algorithm>

namespace {

const char* const kNoTraces = "There are no visible traces suitable for Timing analysis. \r\nYou must display at least "
                              "one neuron membrane potential or spike trace.";
const char* const kN2SameAsN1 = "Setting to be same as N1. \r\nFor Phase or Latency measurements N1 and N2 should "
                                "probably be different - adjust later.";

} // namespace

// ---- Traces ----

void CInstantFreq::CheckDistinctNeurons()
{
    // The check is skipped for advHH, where ValidateNeuronSelection takes trace 0 whatever the
    // neuron numbers are.
    if (m_nN1 == m_nN2 && IsPairMeasure(m_nParameter) && !m_sources.advHH)
        Notice(QStringLiteral("For Phase or Latency analysis neurons 1 and 2 should probably be different."),
               QStringLiteral("CInstantFreq N1/2 should be different"));
}

// Tells the user and returns false in every case, so a validator can hand the result straight on
// as its own.
bool CInstantFreq::NoVisibleTraces() const
{
    AfxMessageBox(QString::fromLatin1(kNoTraces), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Finds the traces of N1 and, if asked, of N2, and moves a selection that has none onto a visible
// one. It fails only when N1 finds no replacement, because N2 can fall back on N1's trace. Without
// notify the adjustments are silent, but the box for no visible traces still appears.
bool CInstantFreq::ValidateNetwork(bool notify, bool examineN2)
{
    const INetworkTimingSource& net = *m_sources.network;
    const std::vector<int>& shown = net.ShownNeurons();
    // A neuron's trace, or in the spike display its place in the shown list; -1 for none.
    const auto locate = [&](int neuron) {
        // With neurons 4, 7 and 9 shown, neuron 7 is at place 1.
        if (SpikeDisplay()) {
            const auto at = std::find(shown.begin(), shown.end(), neuron);
            return at == shown.end() ? -1 : int(at - shown.begin());
        }
        // The number may lie outside the network, so its range is tested before the trace is
        // looked up.
        return neuron >= 0 && neuron < net.NeuronCount() ? net.FindNeuronTrace(neuron) : -1;
    };
    m_nN1Trace = locate(m_nN1);
    if (m_nN1Trace < 0) {
        int neuron = -1;
        if (SpikeDisplay() && !shown.empty())
            neuron = shown[0];
        // Outside the spike display the lowest-numbered neuron that is both shown and has a trace
        // replaces N1.
        for (int n = 0; !SpikeDisplay() && neuron < 0 && n < net.NeuronCount(); ++n)
            if (net.IsNeuronShown(n, false) && locate(n) >= 0)
                neuron = n;
        if (neuron < 0)
            return NoVisibleTraces();
        m_nN1Trace = locate(neuron);
        m_pN1Edit->SetID(neuron, false, false);
        if (notify)
            Notice(QStringLiteral("Selected N1 not visible. Adjusting."), QStringLiteral("CInstantFreq adjusting N1"));
    }
    if (examineN2) {
        m_nN2Trace = locate(m_nN2);
        if (m_nN2Trace < 0) {
            m_nN2Trace = m_nN1Trace;
            m_pN2Edit->SetID(m_nN1, false, false);
            if (notify)
                Notice(QStringLiteral("Selected N2 not visible. ") + QString::fromLatin1(kN2SameAsN1),
                       QStringLiteral("CInstantFreq adjusting N2"));
        }
    }
    return true;
}

// Follows the scheme of ValidateNetwork, but a selection here is a unit together with its EI part,
// 0 or 1.
bool CInstantFreq::ValidateWilCow(bool notify, bool examineN2)
{
    const IWilCowTimingSource& wc = *m_sources.wilCow;
    const auto traceOf = [&](int unit, int ei) {
        return unit >= 0 && unit < wc.UnitCount() ? wc.FindTraceIndex(unit, ei == 0) : -1;
    };
    ReadControls();
    m_nN1Trace = traceOf(m_nN1, m_nN1EI);
    if (m_nN1Trace < 0) {
        // The pairs are tried as 0/0, 0/1, 1/0, 1/1 and so on. Both loops test m_nN1Trace, so the
        // first hit ends them with its unit and part already stored.
        for (int unit = 0; unit < wc.UnitCount() && m_nN1Trace < 0; ++unit)
            for (int ei = 0; ei < 2 && m_nN1Trace < 0; ++ei)
                if ((m_nN1Trace = traceOf(unit, ei)) >= 0) {
                    m_nN1 = unit;
                    m_nN1EI = ei;
                }
        if (m_nN1Trace < 0)
            return NoVisibleTraces();
        WriteControls();
        if (notify)
            Notice(QStringLiteral("Selected sub-unit not visible. Adjusting."),
                   QStringLiteral("CInstantFreq adjusting N1"));
    }
    if (examineN2) {
        m_nN2Trace = traceOf(m_nN2, m_nN2EI);
        if (m_nN2Trace < 0) {
            m_nN2Trace = m_nN1Trace;
            m_nN2 = m_nN1;
            m_nN2EI = m_nN1EI;
            WriteControls();
            if (notify)
                Notice(QStringLiteral("Selected N2 sub-unit not visible. ") + QString::fromLatin1(kN2SameAsN1),
                       QStringLiteral("CInstantFreq adjusting N2"));
        }
    }
    return true;
}

bool CInstantFreq::ValidateNeuronSelection(bool notify)
{
    UpdateControlStates();
    // A silent call examines N2 whatever the measure is. A notifying one does so only for a pair
    // measure, so that no message concerns an N2 that is not in use.
    const bool examineN2 = IsPairMeasure(m_nParameter) || !notify;
    if (m_sources.network)
        return ValidateNetwork(notify, examineN2);
    if (m_sources.wilCow)
        return ValidateWilCow(notify, examineN2);
    if (m_sources.advHH) {
        m_nN1Trace = 0;
        if (!m_sources.advHH->MembranePotentialShown()) {
            AfxMessageBox(QStringLiteral("For these analyses you must display the standard membrane potential as a "
                                         "trace."),
                          MB_OK | MB_ICONEXCLAMATION);
            m_nN1Trace = -1;
            return false;
        }
    }
    return true;
}

// ---- Thresholds ----

bool CInstantFreq::DefaultThreshold(int trace, float& threshold) const
{
    const CVertAxis* axis = TraceAxis(trace);
    if (!axis)
        return false;
    // This lies a third of the way down from the top: an axis from 40 to -80 gives 40 - 120 / 3 =
    // 0.
    threshold = float(axis->m_dTop - (axis->m_dTop - axis->m_dBottom) / 3.0);
    return true;
}

// A trace without an axis keeps its present threshold. The markers are invalidated before and
// after the change, so that both the old and the new places are redrawn.
void CInstantFreq::OnLocate()
{
    InvalidateMarkers();
    DefaultThreshold(m_nN1Trace, m_fN1Threshold);
    DefaultThreshold(m_nN2Trace, m_fN2Threshold);
    m_pN1Threshold->Refresh();
    m_pN2Threshold->Refresh();
    Analyse();
    InvalidateMarkers();
}

void CInstantFreq::SyncThresholdCursor()
{
    if (SpikeDisplay() || m_nN1Trace < 0)
        return; // the spike display has no threshold
    const int scrollY = m_pView->GetScrollPosition().y;
    // Places one line from its threshold value; a missing cursor or axis leaves that line where it
    // is.
    const auto place = [&](int i, int trace, float threshold) {
        CThreshCursor* cursor = Cursor(i);
        const CVertAxis* axis = TraceAxis(trace);
        if (cursor && axis)
            cursor->SetPos(0, axis->ValueToPixel(threshold) + axis->m_nPixelOffset - 3 + scrollY);
    };
    place(0, m_nN1Trace, m_fN1Threshold);
    place(1, m_nN2Trace, m_fN2Threshold);
}

void CInstantFreq::OnThresholdLineMoved(int line, int y)
{
    if (SpikeDisplay() || line < 0 || line > 1)
        return;
    const CVertAxis* axis = TraceAxis(line == 0 ? m_nN1Trace : m_nN2Trace);
    if (!axis)
        return;
    (line == 0 ? m_pN1Threshold : m_pN2Threshold)->Set(axis->PixelToValue(y - axis->m_nPixelOffset), false);
    Analyse();
}

void CInstantFreq::OnColour(bool second)
{
    // This is a reference, so the picked colour lands in the member itself.
    COLORREF& colour = second ? m_crN2 : m_crN1;
    if (!PickButtonColour(second ? m_pN2Colour : m_pN1Colour, colour))
        return;
    if (CThreshCursor* cursor = Cursor(second ? 1 : 0)) {
        cursor->colour = colour;
        InvalidateMarkers();
    }
}
