/*
 * Turns the trace choices held by the network data into the texts and flags of an entry form, and
 * back. CollectNetworkTraceEntries fills the entries and ApplyNetworkTraceEntries takes them over;
 * the parsers and formatters between them convert IDs that count from 1 to stored indices that
 * count from 0. When applying, the monitored neurons go in before the channel and gate lists,
 * which are checked against the neuron NetworkMonitoredNeuron gives for their group. A faulty gate
 * list is refused whole and the stored one stays, while faulty neuron IDs are dropped one by one
 * and the others kept.
 */
#include "models/network/results/NetworkTraceLists.h"

#include "controls/IDLists.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkTraceSet.h"
#include "platform/Ui.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Group slots of the monitored neurons whose channels the lists name.
constexpr int kNetCurrentGroup = 2;
constexpr int kNetConductanceGroup = 3;
constexpr int kNetGateGroup = 4;

// Returns false so that a parser can report and leave in one statement; in ParseGateProbList it
// becomes the result 0.
bool NetGateFail(const QString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
    return false;
}

// Letters a to z become 0 to 25 in the order typed; repeats and all other characters, capitals
// included, are passed over. "c, a c" gives 2, 0.
std::vector<std::int32_t> NetLettersToTypes(const QString& text)
{
    std::vector<std::int32_t> types;
    for (QChar c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z') &&
            std::find(types.begin(), types.end(), c.unicode() - 'a') == types.end())
            types.push_back(c.unicode() - 'a');
    return types;
}

// The inverse of NetLettersToTypes, without separators: 2, 0 gives "ca". Only values from 0 to 25
// come out as letters.
QString NetTypesToLetters(const std::vector<std::int32_t>& types)
{
    QString text;
    for (std::int32_t t : types)
        text += QChar(char16_t('a' + t));
    return text;
}

// Reads one channel list of the neuron the group shows; a missing neuron keeps the list.
void NetParseChannelList(const CNetworkData& data, int group, const QString& text, std::vector<std::int32_t>& list)
{
    const int neuron = NetworkMonitoredNeuron(data, group);
    if (neuron < 0)
        return;
    std::vector<int> ids;
    // The parser's verdict is not looked at: the list becomes whatever IDs were read, possibly
    // none.
    ParseIDList(ids, 1, text, data.m_circuit.Neuron(neuron)->ChannelCount(), true, false, true, false);
    list.assign(ids.begin(), ids.end());
}

// A scale nobody chose: the pair an axis record starts with, or the one older files hold.
bool NetIsInitialScale(const CVertAxis& axis)
{
    // Both ends have to match, so an axis from -70 to -75 counts as chosen and keeps its scale.
    const auto holds = [&axis](double top, double bottom) {
        return std::fabs(axis.m_dTop - top) < 1e-7 && std::fabs(axis.m_dBottom - bottom) < 1e-7;
    };
    return holds(-70.0, -80.0) || holds(75.0, 5.0);
}

struct NetAxisScale {
    double top, bottom;
};

// The scale of the unit an axis's traces are in: membrane potentials in mV, currents in
// nA, conductances in µS, probabilities, [Ca]int in nM, [Na]int in mM.
NetAxisScale NetUnitScale(int axis, bool stimulus, bool calcium)
{
    // On the list axes a stimulus list outranks the calcium display.
    if (axis < NetworkTraceEntries::kListAxes)
        return stimulus ? NetAxisScale{100.0, -100.0} : calcium ? NetAxisScale{200.0, 0.0} : NetAxisScale{10.0, -70.0};
    // Numbers the axes that follow the list axes from 0. The two flags play no part for them, and
    // an axis without a case of its own gets 0 to 1.
    switch (axis - NetworkTraceEntries::kListAxes) {
    case 0:
        return {10.0, -70.0};
    case 1:
    case 2:
        return {100.0, -100.0};
    case 5:
        return {200.0, 0.0};
    case 6:
        return {50.0, 0.0};
    default:
        return {1.0, 0.0};
    }
}

} // namespace

// An axis has a single neuron list, of voltages or of stimuli as lead tells, so a request for the
// other kind gives an empty text. Neurons 0 and 4 with lead 0 give "1 5 " for voltages and nothing
// for stimuli; the parser skips the trailing space.
QString FormatAxisNeuronList(const CNetworkData& data, int axis, int stimulus)
{
    const NetworkTraceKind& list = data.m_traceChoice.m_traceKinds[axis];
    QString text;
    if ((list.lead != 0) != (stimulus != 0))
        return text;
    for (int n : list.neurons)
        text += QString::asprintf("%d ", n + 1);
    return text;
}

// Adds to the axis's list without clearing it, so a caller who wants a fresh list empties it
// first. In a network of 10 neurons "3 1 3 99" adds 0 and 2 and returns 0, because one piece was
// refused.
int ParseAxisNeuronList(CNetworkData& data, int axis, const QString& text)
{
    std::vector<std::int32_t>& list = data.m_traceChoice.m_traceKinds[axis].neurons;
    int result = 1;
    // Only spaces part the pieces: "1,2" is one piece, fails as a number and is skipped.
    for (const QString& piece : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = piece.toInt(&ok, 10);
        if (!ok || id < 1 || id > data.m_circuit.NeuronCount()) {
            result = 0;
            continue;
        }
        list.push_back(id - 1);
        // Sorting has to precede unique, which removes only equal neighbours.
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    return result;
}

// Each item is a channel number, alone for all its gates or followed by gate letters. For channels
// of 3 gates, "1 2ac" gives channel 0 the flags 1, 1, 1 and channel 1 the flags 1, 0, 1. Returns 1
// on success; the first error shows a message and returns 0. The neuron index has to be valid, as
// it is used without a check.
int ParseGateProbList(const CNetworkData& data, int neuron, const QString& text, std::vector<NetworkGateTrace>& out)
{
    static const QString allowed = QStringLiteral("abcde0123456789, \t");
    for (QChar c : text)
        if (!allowed.contains(c))
            return NetGateFail(QStringLiteral(
                "Format error in Gate Probability: list contains illegal characters. Press F1 for help"));
    // Gathered apart from out, which therefore stays as it was when any item fails.
    std::vector<NetworkGateTrace> records;
    const CNetworkNeuron& n = *data.m_circuit.Neuron(neuron);
    // A tab passes the character test but does not part items.
    static const QRegularExpression separators(QStringLiteral("[, ]"));
    for (const QString& item : text.split(separators, Qt::SkipEmptyParts)) {
        qsizetype digits = 0;
        while (digits < item.size() && item[digits].isDigit())
            ++digits;
        if (digits == 0)
            return NetGateFail(QStringLiteral(
                "Format error in Channel Gate list:: each item should start with the channel ID number."));
        bool ok = false;
        const qlonglong read = item.left(digits).toLongLong(&ok);
        // A number too large for an int becomes INT_MAX, which the range test then refuses,
        // instead of wrapping round to a valid channel.
        const int number = ok && read <= INT_MAX ? int(read) : INT_MAX;
        if (number < 1 || number > n.ChannelCount())
            return NetGateFail(QString::asprintf("Format error in Gate Probability: voltage-dependent channel ID %d "
                                                 "out of range.\nNeuron %d only has %d channels.",
                                                 number, neuron + 1, n.ChannelCount()));
        const int channel = number - 1;
        const int gates = n.m_channels[size_t(channel)]->GateCount();
        // What is left after taking out the digits are the gate letters; digits further on go too,
        // so "2a3c" reads like "2ac".
        QString rest = item;
        rest.remove(QRegularExpression(QStringLiteral("[0-9]")));
        auto record = std::find_if(records.begin(), records.end(),
                                   [channel](const NetworkGateTrace& r) { return r.channel == channel; });
        if (rest.isEmpty()) {
            // A bare number replaces what earlier items said of the channel and moves it to the
            // end: "1a 2 1" lists channel 2 first, then channel 1 with all gates.
            if (record != records.end())
                records.erase(record);
            records.push_back({channel, std::vector<std::int32_t>(size_t(gates), 1)});
            continue;
        }
        // All letters are checked before a record is made or changed. With 3 gates, a to c pass.
        for (QChar c : rest)
            if (c < QLatin1Char('a') || c.unicode() >= 'a' + gates)
                return NetGateFail(QString::asprintf("Format error in Gate Probability: channel %d only has %d gates, "
                                                     "so gate ID must be in range 'a' to '%c'.",
                                                     number, gates, char('a' + gates - 1)));
        // Items for the same channel add up: "1a 1c" equals "1ac". The iterator is taken anew from
        // insert, since growing the vector invalidates the old one.
        if (record == records.end())
            record = records.insert(records.end(), {channel, std::vector<std::int32_t>(size_t(gates), 0)});
        for (QChar c : rest)
            record->gates[size_t(c.unicode() - 'a')] = 1;
    }
    out = std::move(records);
    return 1;
}

QString FormatGateProbList(const std::vector<NetworkGateTrace>& list)
{
    QStringList items;
    for (const NetworkGateTrace& record : list) {
        QString item = QString::number(record.channel + 1);
        // A channel with all gates set is written as its number alone, the short form the parser
        // expands again; flags 1, 0, 1 on channel 1 give "2ac".
        const bool all = std::all_of(record.gates.begin(), record.gates.end(), [](std::int32_t g) { return g != 0; });
        if (!all)
            for (size_t g = 0; g < record.gates.size(); ++g)
                if (record.gates[g])
                    item += QChar(char16_t('a' + g));
        items << item;
    }
    return items.join(QLatin1Char(' '));
}

NetworkTraceEntries CollectNetworkTraceEntries(const CNetworkData& data)
{
    NetworkTraceEntries e;
    for (int a = 0; a < NetworkTraceEntries::kListAxes; ++a) {
        // At most one of these two texts is filled, since both come from the axis's single list.
        e.voltageLists[size_t(a)] = FormatAxisNeuronList(data, a, 0);
        e.stimulusLists[size_t(a)] = FormatAxisNeuronList(data, a, 1);
        e.kindFlags[size_t(a)] = data.m_traceChoice.m_traceKinds[a].extra;
    }
    for (int a = 0; a < NetworkTraceEntries::kAxes; ++a) {
        e.axisVisible[size_t(a)] = data.m_axes[a].m_bVisible;
        e.axisCaptions[size_t(a)] = data.m_axes[a].m_strCaption;
    }
    e.commonNeuron = data.m_traceChoice.m_nMonitoredNeuron;
    e.separate = data.m_traceChoice.m_bSeparateMonitored;
    std::copy(std::begin(data.m_traceChoice.m_nMonitored), std::end(data.m_traceChoice.m_nMonitored),
              e.groupNeurons.begin());
    // Copies the stored 32-bit indices into the vector type FormatIDList takes.
    const auto ids = [](const std::vector<std::int32_t>& list) { return FormatIDList({list.begin(), list.end()}); };
    e.channelCurrents = ids(data.m_traceChoice.m_channelCurrents);
    e.channelConductances = ids(data.m_traceChoice.m_channelConductances);
    e.gateList = FormatGateProbList(data.m_traceChoice.m_gateTraces);
    e.neuromodConc = NetTypesToLetters(data.m_runState.m_monitorLists[0]);
    e.neuromodMult = NetTypesToLetters(data.m_runState.m_monitorLists[1]);
    e.showCa = data.m_traceChoice.m_nResultsOption;
    return e;
}

void ApplyNetworkTraceEntries(CNetworkData& data, const NetworkTraceEntries& e)
{
    data.m_traceChoice.m_nMonitoredNeuron = e.commonNeuron;
    data.m_traceChoice.m_bSeparateMonitored = e.separate;
    std::copy(e.groupNeurons.begin(), e.groupNeurons.end(), std::begin(data.m_traceChoice.m_nMonitored));
    for (int k = 0; k < NetworkTraceEntries::kListAxes; ++k)
        data.m_traceChoice.m_traceKinds[k].extra = e.kindFlags[size_t(k)];
    NetParseChannelList(data, kNetCurrentGroup, e.channelCurrents, data.m_traceChoice.m_channelCurrents);
    NetParseChannelList(data, kNetConductanceGroup, e.channelConductances, data.m_traceChoice.m_channelConductances);
    // Without a monitored neuron, or after an error the parser has already reported, the stored
    // gate traces stay.
    const int gateNeuron = NetworkMonitoredNeuron(data, kNetGateGroup);
    std::vector<NetworkGateTrace> gates;
    if (gateNeuron >= 0 && ParseGateProbList(data, gateNeuron, e.gateList, gates))
        data.m_traceChoice.m_gateTraces = std::move(gates);

    // Gathers the verdict of all axes, so that the user gets one message at the end rather than
    // one per axis.
    bool allGood = true;
    for (int a = 0; a < NetworkTraceEntries::kAxes; ++a) {
        CVertAxis& axis = data.m_axes[a];
        axis.m_bVisible = e.axisVisible[size_t(a)];
        axis.m_strCaption = e.axisCaptions[size_t(a)];
        // The axes after the list axes have no neuron list; they take their unit's scale once
        // shown, unless the scale was changed from its initial one.
        if (a >= NetworkTraceEntries::kListAxes) {
            const NetAxisScale unit = NetUnitScale(a, false, false);
            if (axis.m_bVisible && NetIsInitialScale(axis))
                axis.SetRange(unit.top, unit.bottom);
            continue;
        }
        NetworkTraceKind& list = data.m_traceChoice.m_traceKinds[a];
        // ParseAxisNeuronList only adds, so the old list has to go first. If both texts are blank,
        // the axis ends with no neurons and keeps its lead and scale.
        list.neurons.clear();
        const QString& voltages = e.voltageLists[size_t(a)];
        const QString& stimuli = e.stimulusLists[size_t(a)];
        if (voltages.trimmed().isEmpty() && stimuli.trimmed().isEmpty())
            continue;
        // Voltages win if both texts are filled; the stimulus text is then ignored.
        list.lead = voltages.trimmed().isEmpty() ? 1 : 0;
        // The parser stands left of the && so that it runs for this axis even after an earlier one
        // failed.
        allGood = ParseAxisNeuronList(data, a, list.lead ? stimuli : voltages) && allGood;
        // Waits until lead is set, since the scale depends on it: a stimulus list on an untouched
        // axis from -70 to -80 changes it to 100 to -100. The calcium choice is read from the
        // entries because the data gets it only at the end.
        if (NetIsInitialScale(axis)) {
            const NetAxisScale unit = NetUnitScale(a, list.lead != 0, e.showCa != 0);
            axis.SetRange(unit.top, unit.bottom);
        }
    }
    if (!allGood)
        AfxMessageBox(QString::asprintf("A neuron was outside the allowed range and has been ignored, or there was "
                                        "unrecognized content.\nEnter neuron IDs as space-separated digits in the "
                                        "range 1 - %d.",
                                        data.m_circuit.NeuronCount()),
                      MB_OK | MB_ICONEXCLAMATION);
    data.m_runState.m_monitorLists[0] = NetLettersToTypes(e.neuromodConc);
    data.m_runState.m_monitorLists[1] = NetLettersToTypes(e.neuromodMult);
    data.m_traceChoice.m_nResultsOption = e.showCa;
}
