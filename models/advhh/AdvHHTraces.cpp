/*
 * Builds the trace and axis dialog from two static tables and turns its typed lists into display
 * flags for the clamp mode in force. Data makes a round trip: ReadData copies the model into the
 * dialog's members, the exchange moves them to and from the controls, and OnOK parses the lists
 * and writes the members back through Store and ParseGateList. Until then edits stay in the
 * dialog, though clearing the results takes effect at once. The two list parsers are free
 * functions that depend only on their arguments. Channels, synapses and gates are 0-based inside;
 * the user types channels from 1 and letters for the other two.
 */
#include "models/advhh/AdvHHTraces.h"

#include "controls/ClrButton.h"
#include "controls/DialogLayout.h"
#include "controls/EditEnter.h"
#include "controls/Label.h"
#include "models/advhh/AdvHHData.h"
#include "models/advhh/AdvHHResults.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <set>

namespace {

constexpr COLORREF kTracesWarningRed = RGB(255, 0, 0);

// Describes one fixed trace. The row's index is the trace type, which also indexes m_bTrace,
// m_colours and m_pColour, so the rows can't be reordered on their own.
struct AdvTraceRow {
    int checkId;
    int colourId;
    const char* text;
    const char* what; // in the tooltips: "Show the ..."
};

// In trace-type order; the capacitive/total box's texts follow the clamp mode.
const AdvTraceRow kAdvTraceRows[CAdvHHTraces::kTraces] = {
    {1624, 1633, "Membrane potential", "membrane potential"},
    {1625, 1634, "Stimulus", "stimulus"},
    {1626, 1635, "Leak", "leakage current"},
    {1627, 1636, "Capacitive", "capacitive current"},
    {1628, 1637, "Concentration", "internal calcium concentration"},
    {1629, 1638, "Concentration", "internal sodium concentration"},
    {1630, 1639, "Na pump", "Na pump current"},
    {1631, 1640, "Calcium equil", "calcium equilibrium potential"},
    {1632, 1641, "Sodium equil", "sodium equilibrium potential"},
    {1643, 1644, "Total Ca", "total calcium current"},
    {1645, 1646, "Total Na", "total sodium current"},
};

// Describes one axis and the controls grouped under it. The traces are indices into kAdvTraceRows;
// a zeroId or listId of 0 means the group has no such control.
struct AdvAxisGroup {
    const char* title;
    const char* what; // in the tooltips
    std::vector<int> traces;
    int zeroId;
    int listId;
    const char* listLabel;
};

// The row's index is the axis number. Each trace from 0 to 10 must appear in exactly one group:
// Build creates the colour buttons by walking these lists, and OnInitDialog uses all of them
// without a null check.
const AdvAxisGroup kAdvAxisGroups[CAdvHHTraces::kAxes] = {
    {"Voltage", "voltage", {0, 7, 8}, CAdvHHTraces::IDC_ZERO_VOLTAGE, 0, nullptr},
    {"Stimulus", "stimulus (only available in current-clamp mode)", {1}, CAdvHHTraces::IDC_ZERO_STIM, 0, nullptr},
    {"Current",
     "current",
     {2, 3, 6, 9, 10},
     CAdvHHTraces::IDC_ZERO_CURRENT,
     CAdvHHTraces::IDC_CURRENT_LIST,
     "Channel/Synapses"},
    {"Conductance", "conductance", {}, 0, CAdvHHTraces::IDC_CONDUCTANCE_LIST, "Channel/Synapses"},
    {"Gate probability", "gate probability", {}, 0, CAdvHHTraces::IDC_GATE_LIST, "Channel"},
    {"[Ca] internal", "internal calcium concentration", {4}, 0, 0, nullptr},
    {"[Na] internal", "internal sodium concentration", {5}, 0, 0, nullptr},
};

// Follows the order of kZeroLineId, as AddTooltips pairs the two by index.
const char* const kAdvZeroWhat[3] = {"current", "voltage", "stimulus"};

// Skipping the empty parts lets a comma followed by a blank count as one separator, and lets a
// trailing blank pass.
QStringList AdvListTokens(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("[ ,\t]")), Qt::SkipEmptyParts);
}

// Sorting first is required, since std::unique drops only neighbouring repeats. Store relies on
// the sorted order for its binary search.
void AdvSortUnique(std::vector<int>& v)
{
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

} // namespace

// ---- Lists ----

bool ParseAdvHHTraceList(const QString& text, int channels, bool conductanceList, AdvHHTraceList& out, QString& error)
{
    // The result is emptied first, so an empty text yields two empty lists and counts as success.
    // After a failure it may hold the tokens read before the bad one, so callers must not use it
    // then.
    out = {};
    const QString prefix = QStringLiteral("Current list: ");
    // Upper-casing makes synapse letters case-insensitive: "1, 3 b" gives channels 0 and 2 and
    // synapse 1.
    for (const QString& token : AdvListTokens(text.toUpper())) {
        bool number = false;
        // The whole token must be a number. "2B" is neither a number nor a single letter, so it
        // ends in the synapse message below.
        const int n = token.toInt(&number, 10);
        if (number) {
            // With no channels the upper bound is 0, so any number is refused.
            if (n < 1 || n > channels) {
                error =
                    prefix + FormatC("Channel %d does not exist.\nEnter space-separated range 1 - %d.", n, channels);
                return false;
            }
            out.channels.push_back(n - 1);
        } else if (token.size() == 1 && token[0] >= QLatin1Char('A') && token[0] <= QLatin1Char('E')) {
            out.synapses.push_back(token[0].unicode() - 'A');
        } else {
            error = prefix + (conductanceList ? QStringLiteral("Synapse %1 does not exist.\nEnter space-separated "
                                                               "range A - E.")
                                              : QStringLiteral("Synapse %1 does not exist\nEnter space-separated "
                                                               "range A - E."))
                                 .arg(token);
            return false;
        }
    }
    AdvSortUnique(out.channels);
    AdvSortUnique(out.synapses);
    return true;
}

bool ParseAdvHHGateList(const QString& text, const std::vector<int>& gateCounts,
                        std::vector<std::vector<std::int32_t>>& out, QString& error)
{
    // One empty list is made for each channel before anything is read. An empty text therefore
    // succeeds and means that no gate is listed.
    const int channels = int(gateCounts.size());
    out.assign(size_t(channels), {});
    if (text.isEmpty())
        return true;
    // The check is case-sensitive, so "2A" is refused here, unlike in the current and conductance
    // lists.
    for (QChar c : text)
        if (!QStringLiteral("abcde0123456789, \t").contains(c)) {
            error = QStringLiteral("Format error in Gate Probability: list contains illegal characters. Press F1 for "
                                   "help");
            return false;
        }
    // Sets gather the gates by channel, so repeated items merge and come out ascending: "2b 2a 2b"
    // lists gates 0 and 1 of the second channel.
    std::map<int, std::set<int>> collected;
    for (const QString& item : AdvListTokens(text)) {
        int digits = 0;
        while (digits < item.size() && item[digits].isDigit())
            ++digits;
        if (digits == 0) {
            error = QStringLiteral(
                "Format error in Channel Gate list:: each item should start with the channel ID number.");
            return false;
        }
        // More digits than any channel count still reads as out of range.
        bool ok = false;
        int channel = item.left(digits).toInt(&ok);
        if (!ok)
            channel = -1;
        // This check must come before gateCounts is indexed with channel - 1 below.
        if (channel < 1 || channel > channels) {
            error = FormatC("Format error in Gate Probability: voltage-dependent channel ID %d out of range.\nNeuron "
                            "only has %d channels.",
                            channel, channels);
            return false;
        }
        const int gates = gateCounts[size_t(channel - 1)];
        std::set<int>& listed = collected[channel - 1];
        // A bare number stands for the channel's whole set of gates. A channel without gates
        // accepts it and keeps an empty list.
        if (digits == item.size()) {
            for (int g = 0; g < gates; ++g)
                listed.insert(g);
            continue;
        }
        // For "2ab" the loop starts at index 1 and adds gates 0 and 1. A digit after a letter, as
        // in "2a1", gives a negative g and is refused as a gate.
        for (int k = digits; k < item.size(); ++k) {
            const int g = item[k].unicode() - 'a';
            if (g < 0 || g >= gates) {
                // The last letter is worked out from the count: 3 gates give 'c'. The lower limit
                // of 1 keeps the letter at 'a' for a channel without gates.
                error = FormatC("Format error in Gate Probability: channel %d only has %d gates, so gate ID must be "
                                "in range 'a' to '%c'.",
                                channel, gates, 'a' + std::max(gates, 1) - 1);
                return false;
            }
            listed.insert(g);
        }
    }
    // Only the channels named in the text are in the map; the others keep the empty lists made at
    // the start.
    for (const auto& [channel, gates] : collected)
        out[size_t(channel)].assign(gates.begin(), gates.end());
    return true;
}

// ---- The dialog ----

int CAdvHHTraces::TraceCheckId(int trace)
{
    return kAdvTraceRows[trace].checkId;
}

int CAdvHHTraces::ColourId(int trace)
{
    return kAdvTraceRows[trace].colourId;
}

// Only builds the controls and connects the commands; the model's values are read later, in
// OnInitDialog. The colour handlers capture the trace number by value, as the loop variable is
// gone when they run.
CAdvHHTraces::CAdvHHTraces(CAdvHHData& data, CAdvHHResults* owner, bool editable, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_data(data), m_pOwner(owner), m_bEditable(editable)
{
    setWindowTitle(QStringLiteral("Trace and Axis Setup"));
    Build();
    for (int a = 0; a < kAxes; ++a)
        AddCommand(UINT(IDC_AXIS + a), [this] { OnAxisCheck(); });
    for (int t = 0; t < kTraces; ++t)
        AddCommand(UINT(ColourId(t)), [this, t] { PickButtonColour(m_pColour[t], m_colours[t]); });
    AddCommand(IDC_CLEAR_NOW, [this] { OnClearNow(); });
}

// Lays out one box for each axis, driven by kAdvAxisGroups, then the lock row and the buttons.
// Control IDs for the axis and size boxes are a base plus the axis number.
void CAdvHHTraces::Build()
{
    auto* groups = new QGridLayout;
    for (int a = 0; a < kAxes; ++a) {
        const AdvAxisGroup& g = kAdvAxisGroups[a];
        auto* box = new QGroupBox(QString::fromUtf8(g.title), this);
        auto* grid = new QGridLayout(box);
        grid->addWidget(NewControl<QCheckBox>(box, IDC_AXIS + a, QStringLiteral("Axis")), 0, 0);
        auto* sizeRow = new QHBoxLayout;
        sizeRow->addWidget(CreateStatic(box, QStringLiteral("Size")));
        auto* size = NewControl<CEditEnter>(box, IDC_AXIS_SIZE + a);
        size->setFixedWidth(size->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
        sizeRow->addWidget(size);
        sizeRow->addStretch();
        grid->addLayout(sizeRow, 0, 1);
        int row = 1;
        // The check box and its colour button share a row, so the row number advances only with
        // the second widget.
        for (int t : g.traces) {
            grid->addWidget(NewControl<QCheckBox>(box, TraceCheckId(t), QString::fromUtf8(kAdvTraceRows[t].text)), row,
                            0);
            m_pColour[t] = NewControl<CClrButton>(box, ColourId(t));
            m_pColour[t]->setFixedSize(28, 22);
            grid->addWidget(m_pColour[t], row++, 1);
        }
        if (g.zeroId)
            grid->addWidget(NewControl<QCheckBox>(box, g.zeroId, QStringLiteral("Show 0")), row++, 0);
        if (g.listId) {
            grid->addWidget(CreateStatic(box, QString::fromUtf8(g.listLabel)), row++, 0, 1, 2);
            grid->addWidget(NewControl<CEditEnter>(box, g.listId), row++, 0, 1, 2);
        }
        // The row after the last one takes the spare height, which keeps the controls at the top
        // when a neighbouring box is taller.
        grid->setRowStretch(row, 1);
        // Voltage, stimulus, current; conductance, gates; the two concentrations.
        const int place[kAxes][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
        groups->addWidget(box, place[a][0], place[a][1]);
    }
    m_pWarning = NewControl<CLabel>(this, IDC_WARNING);
    m_pWarning->SetText(QStringLiteral("CLEAR SCREEN TO ENABLE EDIT"));
    auto* lock = new QHBoxLayout;
    lock->addWidget(m_pWarning);
    lock->addWidget(NewControl<QPushButton>(this, IDC_CLEAR_NOW, QStringLiteral("Clear now")));
    lock->addStretch();
    auto* root = new QVBoxLayout(this);
    root->addLayout(groups);
    root->addLayout(lock);
    root->addLayout(CreateOkCancelRow(this));
}

void CAdvHHTraces::AddTooltips()
{
    const bool vc = m_data.Mode() == CAdvHHData::VOLTAGE_CLAMP;
    for (int a = 0; a < kAxes; ++a) {
        const QString what = QString::fromUtf8(kAdvAxisGroups[a].what);
        AddTooltip(IDC_AXIS + a, QStringLiteral("Show the %1 axis").arg(what));
        AddTooltip(IDC_AXIS_SIZE + a, QStringLiteral("Set the relative size of the %1 axis").arg(what));
    }
    for (int t = 0; t < kTraces; ++t) {
        // Trace type 3 is described as the total current under voltage clamp, matching the label
        // that OnInitDialog gives its check box.
        const QString what = t == 3 && vc ? QStringLiteral("total current") : QString::fromUtf8(kAdvTraceRows[t].what);
        AddTooltip(TraceCheckId(t), QStringLiteral("Show the %1").arg(what));
        AddTooltip(ColourId(t), QStringLiteral("Click to set the colour of the %1 trace").arg(what));
    }
    for (int z = 0; z < 3; ++z)
        AddTooltip(kZeroLineId[z],
                   QStringLiteral("Draw a horizontal grey line in the Results view at the zero %1 position")
                       .arg(QString::fromLatin1(kAdvZeroWhat[z])));
    AddTooltip(IDC_CURRENT_LIST,
               QStringLiteral("Show the currents of these channels (numbers) and synapses (letters A - E)"));
    AddTooltip(IDC_CONDUCTANCE_LIST,
               QStringLiteral("Show the conductances of these channels (numbers) and synapses (letters A - E)"));
    AddTooltip(IDC_GATE_LIST,
               QStringLiteral("Show the open probability of the gates of these channels: a channel number alone for "
                              "all its gates, or followed by gate letters (2ab)"));
    AddTooltip(IDC_CLEAR_NOW, QStringLiteral("Clear the results so that the traces can be edited"));
}

// Writes the stored gates in the form ParseAdvHHGateList reads. If the second channel has three
// gates, listing the first two gives "2ab" and listing all three gives just "2".
QString CAdvHHTraces::GateListText() const
{
    const bool vc = m_data.Mode() == CAdvHHData::VOLTAGE_CLAMP;
    QString text;
    CSingleNeuron& n = m_data.m_neuron;
    for (int c = 0; c < n.ChannelCount(); ++c) {
        const CVoltDepChan& ch = n.Channel(c);
        const std::vector<std::int32_t>& listed = vc ? ch.m_vcGateTraces : ch.m_ccGateTraces;
        if (listed.empty())
            continue;
        text += FormatC("%d", c + 1);
        if (int(listed.size()) < ch.GateCount())
            for (std::int32_t g : listed)
                text += QChar(char16_t('a' + g));
        text += QLatin1Char(' ');
    }
    return text;
}

// Axes, sizes and list flags are read for the clamp mode in force, while the colours and zero
// lines have one setting shared by both modes.
void CAdvHHTraces::ReadData()
{
    const int mode = m_data.Mode();
    const bool vc = mode == CAdvHHData::VOLTAGE_CLAMP;
    for (int a = 0; a < kAxes; ++a) {
        m_bAxis[a] = m_data.m_bAxisShown[mode][a] ? 1 : 0;
        m_nAxisSize[a] = m_data.m_nAxisSize[mode][a];
    }
    for (int t = 0; t < kTraces; ++t) {
        m_bTrace[t] = m_data.IsTraceDisplayed(t) ? 1 : 0;
        m_colours[t] = m_data.m_crType[t];
    }
    for (int z = 0; z < 3; ++z)
        m_bZero[z] = m_data.m_nDisplayFlags[z] ? 1 : 0;
    const int current = vc ? CVoltDepChan::kVcCurrent : CVoltDepChan::kCcCurrent;
    const int conductance = vc ? CVoltDepChan::kVcConductance : CVoltDepChan::kCcConductance;
    // Builds the text for one flag, channels first and then synapses: channels 0 and 2 with
    // synapse 1 give "1 3 B ". The trailing blank does no harm, as the parser skips empty tokens.
    const auto listText = [&](int flag) {
        QString text;
        CSingleNeuron& n = m_data.m_neuron;
        for (int c = 0; c < n.ChannelCount(); ++c)
            if (n.Channel(c).m_bTraceFlags[flag])
                text += FormatC("%d ", c + 1);
        for (int s = 0; s < CAdvHHData::kSynapses; ++s)
            if (m_data.m_synapses[s].m_bTraceFlags[flag])
                text += QChar(char16_t('A' + s)) + QLatin1Char(' ');
        return text;
    };
    m_strCurrent = listText(current);
    m_strConductance = listText(conductance);
    m_strGates = GateListText();
}

bool CAdvHHTraces::OnInitDialog()
{
    // The members must be filled before any exchange copies them into the controls, and
    // EnableControls below reads m_bAxis from them.
    ReadData();
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    const bool vc = m_data.Mode() == CAdvHHData::VOLTAGE_CLAMP;
    SetDlgItemText(TraceCheckId(3), vc ? QStringLiteral("Total") : QStringLiteral("Capacitive"));
    // The colours are not part of DoDataExchange, so the buttons get theirs here.
    for (int t = 0; t < kTraces; ++t)
        m_pColour[t]->SetFaceColour(m_colours[t]);
    m_pWarning->SetTextColour(kTracesWarningRed);
    m_pWarning->setVisible(!m_bEditable);
    GetDlgItem(IDC_CLEAR_NOW)->setVisible(!m_bEditable);
    AddTooltips();
    EnableControls();
    return true;
}

void CAdvHHTraces::DoDataExchange(CDataExchange* pDX)
{
    for (int a = 0; a < kAxes; ++a) {
        DDX_Check(pDX, IDC_AXIS + a, m_bAxis[a]);
        DDX_Text(pDX, IDC_AXIS_SIZE + a, m_nAxisSize[a]);
        // Sizes must lie between 1 and 9 for all seven axes, including those that are not shown.
        DDV_MinMaxInt(pDX, m_nAxisSize[a], 1, 9);
    }
    for (int t = 0; t < kTraces; ++t)
        DDX_Check(pDX, TraceCheckId(t), m_bTrace[t]);
    DDX_Text(pDX, IDC_CURRENT_LIST, m_strCurrent);
    DDX_Text(pDX, IDC_CONDUCTANCE_LIST, m_strConductance);
    DDX_Text(pDX, IDC_GATE_LIST, m_strGates);
    for (int z = 0; z < 3; ++z)
        DDX_Check(pDX, kZeroLineId[z], m_bZero[z]);
}

// Sets the enabled state from m_bEditable, the clamp mode and m_bAxis, not from the check boxes
// themselves, so the members must be current when it is called. The colour buttons are left alone
// and stay usable while the rest is locked.
void CAdvHHTraces::EnableControls()
{
    const bool cc = m_data.Mode() == CAdvHHData::CURRENT_CLAMP;
    for (int a = 0; a < kAxes; ++a) {
        const AdvAxisGroup& g = kAdvAxisGroups[a];
        // The axis box depends on the lock and the clamp mode but not on its own tick; otherwise
        // an unticked axis could not be ticked again.
        const bool axis = m_bEditable && (a != CAdvHHData::AXIS_STIM || cc);
        GetDlgItem(IDC_AXIS + a)->setEnabled(axis);
        GetDlgItem(IDC_AXIS_SIZE + a)->setEnabled(axis);
        if (g.zeroId)
            GetDlgItem(g.zeroId)->setEnabled(axis);
        const bool traces = m_bEditable && m_bAxis[a];
        for (int t : g.traces)
            GetDlgItem(TraceCheckId(t))->setEnabled(traces);
        if (g.listId)
            GetDlgItem(g.listId)->setEnabled(traces);
    }
}

void CAdvHHTraces::OnAxisCheck()
{
    // Brings the new tick into m_bAxis, which EnableControls reads.
    UpdateData(true);
    EnableControls();
}

void CAdvHHTraces::OnClearNow()
{
    // The owner may be null; the lock is lifted either way.
    if (m_pOwner)
        m_pOwner->ClearResults();
    m_pWarning->hide();
    GetDlgItem(IDC_CLEAR_NOW)->hide();
    // Must be set before EnableControls, which would otherwise keep the controls disabled.
    m_bEditable = true;
    EnableControls();
}

// The lists go to the caller's variables, not to the model, so a refusal here leaves the model
// unchanged. The second list is parsed only if the first is accepted, so one message shows at a
// time.
bool CAdvHHTraces::ParseLists(AdvHHTraceList& current, AdvHHTraceList& conductance)
{
    const int channels = m_data.m_neuron.ChannelCount();
    QString error;
    if (ParseAdvHHTraceList(m_strCurrent, channels, false, current, error) &&
        ParseAdvHHTraceList(m_strConductance, channels, true, conductance, error))
        return true;
    AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Expects lists that have already been parsed. Channel flags, synapse flags, axes and shown traces
// are written for the clamp mode in force, and the other mode keeps its own.
void CAdvHHTraces::Store(const AdvHHTraceList& current, const AdvHHTraceList& conductance)
{
    const int mode = m_data.Mode();
    const bool vc = mode == CAdvHHData::VOLTAGE_CLAMP;
    const int currentFlag = vc ? CVoltDepChan::kVcCurrent : CVoltDepChan::kCcCurrent;
    const int conductanceFlag = vc ? CVoltDepChan::kVcConductance : CVoltDepChan::kCcConductance;
    const auto listed = [](const std::vector<int>& v, int i) { return std::binary_search(v.begin(), v.end(), i); };
    CSingleNeuron& n = m_data.m_neuron;
    for (int c = 0; c < n.ChannelCount(); ++c) {
        // Both flags are assigned for each channel, listed or not, so removing a number from the
        // text turns its trace off.
        n.Channel(c).m_bTraceFlags[currentFlag] = listed(current.channels, c);
        n.Channel(c).m_bTraceFlags[conductanceFlag] = listed(conductance.channels, c);
    }
    for (int s = 0; s < CAdvHHData::kSynapses; ++s) {
        m_data.m_synapses[s].m_bTraceFlags[currentFlag] = listed(current.synapses, s);
        m_data.m_synapses[s].m_bTraceFlags[conductanceFlag] = listed(conductance.synapses, s);
    }
    for (int a = 0; a < kAxes; ++a) {
        m_data.m_bAxisShown[mode][a] = m_bAxis[a];
        m_data.m_nAxisSize[mode][a] = m_nAxisSize[a];
    }
    for (int t = 0; t < kTraces; ++t) {
        m_data.m_bTypeShown[mode][t] = m_bTrace[t];
        m_data.m_crType[t] = m_colours[t];
    }
    for (int z = 0; z < 3; ++z)
        m_data.m_nDisplayFlags[z] = m_bZero[z];
}

// Stores the gate lists as well as parsing them. The model is touched only after the whole text
// has been accepted, so a refused list leaves the previous gates in place.
bool CAdvHHTraces::ParseGateList()
{
    CSingleNeuron& n = m_data.m_neuron;
    std::vector<int> gateCounts;
    for (int c = 0; c < n.ChannelCount(); ++c)
        gateCounts.push_back(n.Channel(c).GateCount());
    std::vector<std::vector<std::int32_t>> gates;
    QString error;
    if (!ParseAdvHHGateList(m_strGates, gateCounts, gates, error)) {
        AfxMessageBox(error, MB_OK | MB_ICONSTOP);
        return false;
    }
    const bool vc = m_data.Mode() == CAdvHHData::VOLTAGE_CLAMP;
    // The parser made one list for each entry in gateCounts, so the index is valid for each
    // channel. Channels not named get an empty list, which clears their earlier gates.
    for (int c = 0; c < n.ChannelCount(); ++c) {
        CVoltDepChan& ch = m_data.m_neuron.Channel(c);
        (vc ? ch.m_vcGateTraces : ch.m_ccGateTraces) = std::move(gates[size_t(c)]);
    }
    return true;
}

void CAdvHHTraces::OnOK()
{
    // A failed exchange, such as a size out of range, keeps the dialog open with nothing stored.
    if (!UpdateData(true))
        return;
    AdvHHTraceList current;
    AdvHHTraceList conductance;
    if (!ParseLists(current, conductance))
        return;
    Store(current, conductance);
    // The other settings stay stored when the gate list is refused.
    if (ParseGateList())
        EndDialog(IDOK);
}
