/*
 * Writes the network's properties as tab-separated text, one function to a section, with
 * separators between the parts. The neuron reports call PrepareRun before they read anything and
 * therefore need a network they may change, while the sections on links, synapse types,
 * neuromodulators and drugs only read it. The type sections share one template that turns type
 * indices into lettered entries. GetWholeCircuitText joins the sections, leaving out most of those
 * that have nothing to show.
 */
#include "models/network/core/NetworkReports.h"

#include "controls/IDLists.h"
#include "models/network/core/NetworkCxText.h"
#include "models/network/core/NetworkData.h"
#include "platform/CFormat.h"

#include <set>
#include <vector>

namespace netreport {
namespace {

const QString S()
{
    return QString::fromLatin1(kSeparator);
}

// The types are zero-based and shown as letters, so 0 gives 'a' and 2 gives 'c'. The idLine must
// hold exactly one %c, and describe appends its text to the string it is handed. An empty list
// leaves just the title.
template <class Describe>
QString TypesText(const char* title, const char* idLine, const std::vector<int>& types, Describe describe)
{
    QString text = QString::fromLatin1(title);
    for (int t : types) {
        text += FormatC(idLine, char('a' + t));
        describe(t, text);
        text += S();
    }
    return text;
}

// The gap has a meaning only for a repeated application, so a single one shows a dash whatever gap
// is stored.
QString GapText(std::int32_t repeat, double gap)
{
    return repeat ? FormatC("%lf", gap) : QStringLiteral("-");
}

QString OrDash(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// Every value other than kModulate and kActivate reads as "block".
const char* ActionWord(std::int32_t action)
{
    return action == NetworkDrug::kModulate ? "modulate" : action == NetworkDrug::kActivate ? "activate" : "block";
}

// Decides whether the drug report needs its second table: one timed agent or drug slot is enough.
bool AnyTimed(const CNetworkData& network)
{
    if (network.m_params.m_ttx.timed || network.m_params.m_cd.timed)
        return true;
    for (const NetworkDrug& d : network.m_params.m_drugs)
        if (d.timed)
            return true;
    return false;
}

// Both conditions are needed: with the switch off the variation is not in use, and with no varied
// neuron the table would be a bare header.
bool ShowsRandomised(const CNetworkData& network)
{
    return network.m_params.m_bUseRandomParams && network.m_circuit.AnyNeuronFlagged();
}

} // namespace

QString Header(const QString& documentTitle)
{
    return QStringLiteral("Axonetta Network model - ") + documentTitle + QLatin1Char('\n') + S() + QLatin1Char('\n');
}

QString GetNeuronsText(CNetworkData& network)
{
    network.m_runControl.PrepareRun(false);
    QString text = QStringLiteral("NEURON/COMPARTMENT PROPERTIES\n\n");
    // The neurons of a class have equal properties, so the description of the first stands for all
    // of them. A class is never empty, which makes front() valid.
    for (const std::vector<int>& group : network.m_circuit.GroupNeuronsByProperties())
        text += QStringLiteral("NEURON (IDs)\t") + FormatIDList(group) + QLatin1Char('\n') +
                network.m_circuit.Neuron(group.front())->GetDescriptionText() + S();
    // This second grouping goes by name alone, so neurons listed together here may stand in
    // different property classes above.
    text += QStringLiteral("NEURON Descriptions\n");
    for (const std::vector<int>& group : network.m_circuit.GroupNeuronsByDescription())
        text +=
            FormatIDList(group) + QLatin1Char('\t') + network.m_circuit.Neuron(group.front())->name + QLatin1Char('\n');
    text += S();
    if (network.m_circuit.CountZappedNeurons() > 0) {
        std::vector<int> zapped;
        for (int i = 0; i < network.m_circuit.NeuronCount(); ++i)
            if (network.m_runControl.IsZapped(i))
                zapped.push_back(i);
        text += QStringLiteral("ZAPPED NEURONS\n") + FormatIDList(zapped) + QLatin1Char('\n') + S();
    }
    if (ShowsRandomised(network))
        text += S() + QStringLiteral("RANDOMIZED NEURON/COMPARTMENT PROPERTIES\n\n") +
                network.m_circuit.CopyNeuronPropertiesAsText() + S();
    return text;
}

// The index is zero-based and must belong to an existing neuron; the report shows it one higher,
// so index 0 appears as ID 1.
QString GetNeuronText(CNetworkData& network, int neuron)
{
    network.m_runControl.PrepareRun(false);
    const CNetworkNeuron& n = *network.m_circuit.Neuron(neuron);
    QString text = FormatC("NEURON: ID\t%d\n", neuron + 1) + QStringLiteral("Description\t") + n.name +
                   QLatin1Char('\n') + n.GetDescriptionText();
    if (n.m_bZapped)
        text += QStringLiteral("State:\tZAPPED\n");
    // This asks the one neuron rather than the whole circuit, so a neuron without variation gets
    // no such section even when others vary.
    if (network.m_params.m_bUseRandomParams && n.HasVariedParameters())
        text += S() + QStringLiteral("RANDOMIZED PROPERTIES\n") + n.GetParamsText(true, neuron) + QLatin1Char('\n');
    return text;
}

QString GetCompartmentLinkMapText(const CNetworkData& network)
{
    std::vector<QString> lines;
    // ToText fills the sets along with the lines; this report prints the lines only.
    std::vector<std::set<int>> neurons;
    network.m_circuit.m_compartLinks.ToText(lines, neurons);
    QString text = QStringLiteral("COMPARTMENT LINK MAP\n");
    for (size_t k = 0; k < lines.size(); ++k)
        text += FormatC("Neuron %d\t", int(k) + 1) + lines[k] + QLatin1Char('\n');
    return text;
}

QString GetSpikingTypesText(const CNetworkData& network)
{
    // The circuit supplies the list of types, so the report follows the circuit's connexions and
    // does not run through the whole type table.
    return TypesText("SPIKING CHEMICAL SYNAPSES\n\n", "Synapse ID\t%c\n", network.m_circuit.GetSpikingCxTypes(),
                     [&](int t, QString& text) { network.m_types.m_spikingTypes[size_t(t)].DescribeAsText(text); });
}

QString GetNonSpikingTypesText(const CNetworkData& network)
{
    return TypesText("NON-SPIKING CHEMICAL SYNAPSES\n\n", "Synapse ID\t%c\n", network.m_circuit.GetNonSpikingCxTypes(),
                     [&](int t, QString& text) { network.m_types.m_nonSpikingTypes[size_t(t)].DescribeAsText(text); });
}

QString GetElectricalTypesText(const CNetworkData& network)
{
    return TypesText("ELECTRICAL SYNAPSES\n\n", "Synapse ID\t%c\n", network.m_circuit.GetElectricalCxTypes(),
                     [&](int t, QString& text) { network.m_types.m_electricalTypes[size_t(t)].ToText(text); });
}

QString GetNeuromodTypesText(const CNetworkData& network)
{
    return TypesText("NEUROMODULATORS\n\n", "Neuromodulator ID\t%c\n", network.m_editing.GetNeuromodTypesInUse(),
                     [&](int t, QString& text) { network.m_types.m_neuromodTypes[size_t(t)].ToText(text); });
}

QString GetDrugsText(const CNetworkData& network)
{
    QString text = QStringLiteral("DRUGS and/or LIGHT\n\nTarget Definitions\n"
                                  "#\tName\tVolt-Dep Channels\tSpiking syn\tNon-spiking syn\tElectrical syn\tAction\t "
                                  "Neuromod type\n");
    // The number shown is the slot's, not a running count: with only slots 0 and 3 named, the rows
    // are numbered 1 and 4.
    for (int i = 0; i < NetworkParams::kDrugs; ++i) {
        const NetworkDrug& d = network.m_params.m_drugs[i];
        if (d.name.isEmpty())
            continue;
        // The modulator serves both as an index into the neuromodulator types and as a letter from
        // a to z, so it must lie in 0 to 25. Outside that range the row falls back to the drug's
        // own name and ends in "modulate" and a dash.
        const bool modulates = d.action == NetworkDrug::kModulate && d.modulator >= 0 && d.modulator < 26;
        // A modulating drug appears under the description of its neuromodulator instead of its own
        // name.
        const QString name = modulates ? network.m_types.m_neuromodTypes[size_t(d.modulator)].m_strDescription : d.name;
        text += QString::number(i + 1) + QLatin1Char('\t') + name + QLatin1Char('\t') + OrDash(d.channels) +
                QLatin1Char('\t') + OrDash(d.spiking) + QLatin1Char('\t') + OrDash(d.nonSpiking) + QLatin1Char('\t') +
                OrDash(d.electrical) + QLatin1Char('\t');
        text += modulates ? FormatC("modulate\t%c\n", char('a' + d.modulator))
                          : QString::fromLatin1(ActionWord(d.action)) + QStringLiteral("\t-\n");
    }
    // Without a timed application the second table is dropped, header included, and the report
    // closes as it does at the end.
    if (!AnyTimed(network))
        return text + S() + S() + QLatin1Char('\n');
    text += QStringLiteral("\nDrug/Light Timed Application and Strength\n"
                           "#\tName\tAction\tOn time\tDuration\tRepeat gap\tStrength\n");
    // TTX and Cd have no slot number, action or strength of their own, so their rows carry a dash,
    // "block" and a fixed 1. The pairs hold pointers, which avoids copying the agents.
    for (const auto& [agent, label] :
         {std::pair{&network.m_params.m_ttx, "TTX"}, std::pair{&network.m_params.m_cd, "Cd"}})
        if (agent->timed)
            text += FormatC("-\t%s\tblock\t%lf\t%lf\t", label, agent->onTime, agent->duration) +
                    GapText(agent->repeat, agent->repeatGap) + QStringLiteral("\t1\n");
    // Being timed is what selects a row here, so a drug in the first table may be absent from this
    // one.
    for (int i = 0; i < NetworkParams::kDrugs; ++i) {
        const NetworkDrug& d = network.m_params.m_drugs[i];
        if (!d.timed)
            continue;
        text += QString::number(i + 1) + QLatin1Char('\t') + d.name + QLatin1Char('\t') +
                QString::fromLatin1(ActionWord(d.action)) + FormatC("\t%lf\t%lf\t", d.onTime, d.duration) +
                GapText(d.repeat, d.repeatGap) + FormatC("\t%lf\n", d.strength);
    }
    return text + S() + S() + QLatin1Char('\n');
}

bool HasNeuromodulators(const CNetworkData& network)
{
    // One marker or one modulating drug is enough for the neuromodulator section to appear.
    if (!network.m_circuit.m_neuromodMarkers.IsEmpty())
        return true;
    for (const NetworkDrug& d : network.m_params.m_drugs)
        if (d.action == NetworkDrug::kModulate)
            return true;
    return false;
}

QString GetWholeCircuitText(CNetworkData& network)
{
    network.m_runControl.PrepareRun(false);
    QString text = GetNeuronsText(network) + S() + QLatin1Char('\n');
    // Each section from here to the stimuli is added only if the circuit has something for it, and
    // brings its own closing separators, so leaving one out does not disturb the next.
    if (!network.m_circuit.m_compartLinks.m_links.empty())
        text += GetCompartmentLinkMapText(network) + S() + QLatin1Char('\n') + S() + QLatin1Char('\n');
    if (network.m_circuit.m_cxList.GetSize() > 0)
        text += GetConnexionText(network) + S() + S() + QLatin1Char('\n');
    if (network.m_circuit.HasCx(CX_SPIKING))
        text += GetSpikingTypesText(network) + S() + QLatin1Char('\n');
    if (network.m_circuit.HasCx(CX_NONSPIKING))
        text += GetNonSpikingTypesText(network) + S() + QLatin1Char('\n');
    if (network.m_circuit.HasCx(CX_ELECTRICAL))
        text += GetElectricalTypesText(network) + S() + QLatin1Char('\n');
    if (HasNeuromodulators(network))
        text += GetNeuromodTypesText(network) + S() + QLatin1Char('\n');
    if (!network.m_circuit.m_stimuli.empty()) {
        QString stimuli;
        // CopyStimuliAsText hands its text back through the argument, hence the local string.
        network.m_editing.CopyStimuliAsText(stimuli);
        text += stimuli + S() + S() + QLatin1Char('\n');
    }
    // The drug section has no condition: with no drugs it still gives its title and column names.
    return text + GetDrugsText(network);
}

} // namespace netreport
