// The displays of the channel editor that compute rather than edit: the kinetics graph
// with its legend and text, and the reversal potentials.
#include "controls/Label.h"
#include "controls/NumericEditWithSpin.h"
#include "controls/Rounding.h"
#include "graphs/ChannelReversal.h"
#include "graphs/VoltDepChanProps.h"
#include "graphs/XYGraph.h"
#include "membrane/BaseNeuron.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <algorithm>

namespace {

// Indexed by m_nDisplay. The same clamped number is cast to CChanGate::CurveQuantity, so the order
// here must match that enumeration.
const char* const kKineticsAxisLabels[4] = {"prob", "tau (ms)", "alpha (/ms)", "beta (/ms)"};

QString KineticsPotential(double mV)
{
    // One decimal: -54.387 becomes "-54.4".
    return FormatC("%.*lf", 1, mV);
}

} // namespace

// ---- The graph ----

void CVoltDepChanProps::FreeGraphCurves()
{
    // The curves were added with pointers into m_y, so they go before the vectors that hold the
    // values.
    m_pGraph->DeleteAllCurves();
    m_y.clear();
}

void CVoltDepChanProps::DrawKineticsGraph()
{
    // Brings the members up to date with the controls before the display and the autoscale choice
    // are read below.
    UpdateData(true);
    const CVoltDepChan* channel = GetChannel(m_nChannel);
    // Without a channel the rest still runs with no gates, which hides the legend and empties the
    // graph.
    const int gates = channel ? channel->GateCount() : 0;

    // One legend label per gate, however many gates the channel has.
    while (int(m_legend.size()) < gates) {
        auto* label = NewControl<CLabel>(this, IDC_LEGEND_FIRST + int(m_legend.size()));
        m_pLegendRow->insertWidget(int(m_legend.size()), label);
        m_legend.push_back(label);
    }
    // Labels are kept for reuse: going from a channel with three gates to one with two hides the
    // third label and deletes nothing.
    for (int i = 0; i < int(m_legend.size()); ++i) {
        CLabel* label = m_legend[size_t(i)];
        if (i < gates) {
            label->SetText(channel->m_gates[size_t(i)]->m_strDescription);
            label->SetTextColour(GateColour(i));
        }
        label->setVisible(i < gates);
    }

    // Must come before m_x is rewritten and m_y refilled, since the old curves were built on both.
    FreeGraphCurves();
    const double xMin = m_pGraph->m_xMin;
    const double xMax = m_pGraph->m_xMax;
    // Both ends are included: i = 0 gives xMin and i = kPoints - 1 gives xMax.
    for (int i = 0; i < kPoints; ++i)
        m_x[i] = xMin + i * (xMax - xMin) / (kPoints - 1);
    double largest = 0;
    const auto what = static_cast<CChanGate::CurveQuantity>(std::clamp(int(m_nDisplay), 0, 3));
    for (int g = 0; g < gates; ++g) {
        // The reference is good only until the next emplace_back, so it is used within this pass
        // alone.
        std::vector<double>& y = m_y.emplace_back(size_t(kPoints), 0.0);
        // A copy of the gate is evaluated: a paused run's gates keep their values.
        channel->m_gates[size_t(g)]->EvaluateCurve(m_x, kPoints, 10.0, 10.0, what, y.data());
        if (m_nDisplay != DISPLAY_PROBABILITY)
            for (double v : y)
                if (v > largest)
                    largest = v;
    }
    // A separate loop, so that the pointers are taken once m_y has stopped growing.
    for (int g = 0; g < gates; ++g)
        m_pGraph->AddCurve(m_x, m_y[size_t(g)].data(), kPoints, GateColour(g), 0, 1);

    m_pGraph->m_yLabel = QString::fromLatin1(kKineticsAxisLabels[std::clamp(int(m_nDisplay), 0, 3)]);
    // Probabilities have a fixed scale. For the other quantities the old maximum stays when
    // autoscaling is off or no value is above 0, which avoids an axis from 0 to 0.
    if (m_nDisplay == DISPLAY_PROBABILITY) {
        m_pGraph->m_yMax = 1.0;
    } else if (m_bAutoscaleY && largest > 0) {
        m_pGraph->m_yMax = RoundUpTo125(largest);
    }
    m_pGraph->m_yMin = 0;
    m_pGraph->UpdateData(false);
    m_pGraph->update();
}

// Writes the points as last drawn, without evaluating the gates again: a heading line, then one
// line for each potential.
QString CVoltDepChanProps::GraphDataAsText() const
{
    const CVoltDepChan* channel = GetChannel(m_nChannel);
    QString text = QStringLiteral("mV\t");
    // The channel may have gained or lost gates since the last drawing; the smaller count keeps
    // both index ranges valid.
    const size_t curves = std::min(m_y.size(), channel ? size_t(channel->GateCount()) : 0);
    for (size_t g = 0; g < curves; ++g)
        text += channel->m_gates[g]->m_strDescription + QStringLiteral("\t");
    text += QStringLiteral("\n");
    for (int i = 0; i < kPoints; ++i) {
        text += FormatC("%lf\t", m_x[i]);
        for (size_t g = 0; g < curves; ++g)
            text += FormatC("%lf\t", m_y[g][size_t(i)]);
        text += QStringLiteral("\n");
    }
    return text;
}

// ---- The reversal potentials ----

void CVoltDepChanProps::ShowConductance()
{
    const CVoltDepChan* channel = GetChannel(m_nChannel);
    if (!channel)
        return;
    // The two factors together are 0.01: an area of 1000 and a mean conductance of 120 give
    // 1200.00.
    const double nS = m_neuron.CalcSurfaceArea() * 1e-8 * 1e6 * channel->m_dMeanMaxCond;
    SetDlgItemText(IDC_ABS_COND, FormatC("%.*lf", 2, nS));
}

void CVoltDepChanProps::ShowIonEquilibrium()
{
    const CVoltDepChan* channel = GetChannel(m_nChannel);
    if (!channel)
        return;
    // The shares are compared with exactly 1. A channel of mixed carriers matches neither case and
    // leaves the box as it is.
    if (channel->m_dFractionNa == 1)
        SetDlgItemText(IDC_EQUILIBRIUM, KineticsPotential(NeuronENa(m_neuron)));
    else if (channel->m_dFractionCa == 1)
        SetDlgItemText(IDC_EQUILIBRIUM, KineticsPotential(NeuronECa(m_neuron)));
}

void CVoltDepChanProps::ShowEffectiveReversal()
{
    const CVoltDepChan* channel = GetChannel(m_nChannel);
    if (!channel)
        return;
    // Under GHK the box contents follow other rules, so nothing below applies.
    if (channel->m_bUseGHK) {
        ShowGhkValues();
        return;
    }
    // Out of GHK the carrier edits are the channel's own again.
    for (int id : {int(IDC_VALENCY), int(IDC_INNER), int(IDC_OUTER)})
        SetEditLocked(id, false);
    // Refreshed before any potential is written, so that the ion's value from ShowIonEquilibrium
    // is the one left in the box.
    m_channelEdits.Refresh();
    // With a Na share of 0.5, no Ca, E Na at 50 and the channel's own potential at -70, the result
    // is 25 - 35 = -10 and the own potential stays editable.
    const ChannelReversal r = EffectiveReversal(*channel, NeuronENa(m_neuron), NeuronECa(m_neuron));
    SetEditLocked(IDC_EQUILIBRIUM, !r.ownEditable);
    EnableEdit(IDC_EQUILIBRIUM, r.ownEditable);
    EnableEdit(IDC_EQUILIBRIUM_LABEL, r.ownEditable);
    if (!r.ownEditable)
        ShowIonEquilibrium();
    SetDlgItemText(IDC_EFFECTIVE, KineticsPotential(r.potential));
}

void CVoltDepChanProps::ShowGhkValues()
{
    // Not tested for null: ShowEffectiveReversal calls this only with a channel.
    const CVoltDepChan* channel = GetChannel(m_nChannel);
    SetEditLocked(IDC_EQUILIBRIUM, true);
    const bool ca = channel->m_dFractionCa == 1;
    const bool na = channel->m_dFractionNa == 1;
    double e = 0;
    // A pure Ca or Na channel takes its valency and concentrations from the ion and the neuron, so
    // the user may edit them only for another carrier.
    for (int id : {int(IDC_VALENCY), int(IDC_INNER), int(IDC_OUTER)})
        SetEditLocked(id, ca || na);
    m_channelEdits.Refresh();
    if (ca) {
        e = NeuronECa(m_neuron);
        SetDlgItemText(IDC_VALENCY, QStringLiteral("2"));
        // The initial Ca is in nM and the box shows mM: 50 becomes 5e-05.
        SetDlgItemText(IDC_INNER, FormatC("%lg", m_neuron.m_dCaInitial / 1e6));
        SetDlgItemText(IDC_OUTER, FormatC("%lg", ExtracellularCa));
    } else if (na) {
        e = NeuronENa(m_neuron);
        SetDlgItemText(IDC_VALENCY, QStringLiteral("1"));
        SetDlgItemText(IDC_INNER, FormatC("%lg", m_neuron.m_dNaInitial));
        SetDlgItemText(IDC_OUTER, FormatC("%lg", ExtracellularNa));
    } else {
        // Gives 0 for a valency of 0 or a concentration not above 0, so half-typed values do not
        // reach the logarithm.
        e = GhkEquilibrium(channel->m_dGHKInner, channel->m_dGHKOuter, channel->m_nGHKValency);
    }
    // One carrier means one potential, so both boxes show the same value.
    SetDlgItemText(IDC_EQUILIBRIUM, KineticsPotential(e));
    SetDlgItemText(IDC_EFFECTIVE, KineticsPotential(e));
}
