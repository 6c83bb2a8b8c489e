// The network model's block of the parameter file: version 22 written, versions 0 to 22
// read. One routine runs both directions; each row is exchanged when the version holds
// it, and a row an older file lacks keeps the constructor's value.
#include "models/network/core/NetworkData.h"

#include "controls/NotifyNoShowAgain.h"
#include "controls/OneValueDlgs.h"
#include "membrane/MembraneSupport.h"
#include "membrane/Stim.h"
#include "modelbase/AddInListRead.h"
#include "modelbase/ArchiveState.h"
#include "modelbase/ParamTable.h"
#include "models/network/core/NetworkLoadChecks.h"
#include "models/network/core/NetworkStim.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/Ui.h"

#include <QLabel>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Written ahead of the version and twice more in ExchangeCircuit, around the circuit's types and
// lists. A load reads these words to keep its place and does not compare them.
constexpr std::int32_t kNetBlockMarker = 1234;
// From this version on the stimuli and their markers are stored apart; older files hold
// one list of stimuli attached to neurons.
constexpr int kNetStimListVersion = 6;
// The axis of the intracellular calcium traces, whose unit older files name wrongly.
constexpr int kNetCalciumAxis = 21;

// Serves integers, colours and texts. A floating-point member passed here without a name stops the
// compilation, which forces the caller to the overload below, where the value is tested on
// reading.
template <class T> void NetIo(CArchive& ar, T& v)
{
    static_assert(!std::is_floating_point_v<T>, "a number is read with its name, for the refusal");
    if (ar.IsStoring())
        ar << v;
    else
        ar >> v;
}

// A number that no edit leaves infinite or not a number.
template <class T> void NetIo(CArchive& ar, T& v, const char* what)
{
    // The test is made on reading and not on storing. The member has already taken the value when
    // the refusal is thrown, so a caller that catches it must not go on using the member.
    if (ar.IsStoring()) {
        ar << v;
        return;
    }
    ar >> v;
    if (!std::isfinite(v))
        RefuseNotFinite(what, v);
}

// A switch, which is 0 or 1.
void NetIoSwitch(CArchive& ar, std::int32_t& v, const char* what)
{
    // The name matters to the reading side alone, where ReadSwitch takes it for its refusal; the
    // storing side has no use for it.
    if (ar.IsStoring())
        ar.WriteSwitch(v);
    else
        ReadSwitch(ar, v, what);
}

void NetIoSpin(CArchive& ar, CNumericSpinProps& props)
{
    if (ar.IsStoring())
        props.Write(ar);
    else
        props.Read(ar);
}

// The list is stored as a count followed by its numbers. The 4 is the length of one number in
// bytes, the least an element can take, against which the count is checked before memory is set
// aside for it.
void NetIoList(CArchive& ar, std::vector<std::int32_t>& list, const char* what)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(list.size());
        for (std::int32_t v : list)
            ar << v;
        return;
    }
    // Reading goes into a local list that replaces the member's at the end, so an archive that
    // breaks off midway leaves the old list whole.
    std::vector<std::int32_t> read(size_t(ReadElementCount(ar, 4, what)));
    for (std::int32_t& v : read)
        ar >> v;
    list = std::move(read);
}

// A count the writer gives and the reader checks, each element at least minBytes long.
std::int32_t NetIoCount(CArchive& ar, size_t count, qsizetype minBytes, const char* what)
{
    // Storing returns the count it was given, so a caller can resize its list to the result in
    // both directions: on storing that changes nothing, on loading it makes the room.
    if (ar.IsStoring()) {
        ar << std::int32_t(count);
        return std::int32_t(count);
    }
    return ReadElementCount(ar, minBytes, what);
}

// Builds the exception and leaves the throwing to the caller, so that the throw stands visibly at
// the place of the test.
CArchiveException NetRefusal(const QString& text)
{
    return CArchiveException(CArchiveException::badValue, text + QStringLiteral(" The file cannot be read."));
}

void NetCheckIndex(std::int32_t index, int count, const char* what)
{
    // Indices count from 0 in the lists but from 1 in the message. With 5 neurons, index 5 is
    // refused as 6 outside 1 to 5.
    if (index < 0 || index >= count)
        throw CArchiveException::OutOfRange(what, index + 1, 1, count);
}

void NetCheckIndices(const std::vector<std::int32_t>& list, int count, const char* what)
{
    for (std::int32_t index : list)
        NetCheckIndex(index, count, what);
}

// Refuses an element of a list of T (named what) that is of another class.
template <class T> const T& NetCheckKind(const CAddIn& item, const char* what)
{
    // This test is what makes the static_cast below valid; the list itself holds plain CAddIn
    // elements and promises nothing of their class.
    if (!item.IsKindOf(T::ThisClass()))
        throw NetRefusal(QStringLiteral("The %1 holds an element of another kind.").arg(QLatin1String(what)));
    return static_cast<const T&>(item);
}

template <class T> void NetCheckClass(const CAddInList& list, const char* what)
{
    for (const auto& item : list)
        NetCheckKind<T>(*item, what);
}

// Replaces the one wrong caption, matched exactly, so a caption the user has written stays. It
// runs on storing as well as on loading, and the label of an axis that already has a window is
// changed along with the stored text.
void NetFixCalciumLabel(CVertAxis& axis)
{
    if (axis.m_strCaption != QStringLiteral("[Ca] (µM)"))
        return;
    axis.m_strCaption = QStringLiteral("[Ca] (nM)");
    if (CVertAxisWnd* wnd = axis.GetWindow()) {
        wnd->CaptionLabel()->setText(axis.m_strCaption);
        wnd->update();
    }
}

} // namespace

// Stores or loads the whole network. Both directions pass through the base class, the marker and
// version, and then Exchange, in that order. Loading adds the checks that need the complete
// network, because lists early in the file name neurons that come later.
void CNetworkData::Serialize(CArchive& ar)
{
    CArchive::ContainerScope scope(ar, this); // the elements read and write by this network
    if (ar.IsStoring()) {
        m_runControl.Current(); // a run's learned strengths, which the file holds
        // Has to come before the first list is written, so that the file holds no marker whose
        // neuron or stimulus has left its own list.
        DropOrphanMarkers();
        CScrollingScopeData::Serialize(ar);
        NetFixCalciumLabel(m_axes[kNetCalciumAxis]);
        ar << kNetBlockMarker << kVersion;
        Exchange(ar, kVersion);
        return;
    }
    // Exchange reads mostly straight into the members, so a failure midway leaves them partly
    // read. The catch puts back m_previousIons and passes the same exception on; discarding the
    // half-read network is left to the caller.
    try {
        // Asked before the base class reads anything, because ConvertLegacy takes the older layout
        // from its beginning, the scope's part included.
        if (IsOldLayout()) {
            ConvertLegacy(ar);
            return;
        }
        CScrollingScopeData::Serialize(ar);
        NetFixCalciumLabel(m_axes[kNetCalciumAxis]);
        // Steps over the marker; the version is the word after it.
        ar.ReadInt();
        const std::int32_t version = ar.ReadInt();
        // Exchange chooses its rows by this number, so it must be checked before the first row is
        // read. A wrong one would shift the reading of everything behind it.
        CArchive::CheckVersion(version, kVersion, "CNetworkData::Serialize");
        Exchange(ar, version);
        CheckLoadedNetworkSettings(*this);
        // Takes the version because gate flags missing from files before 22 are filled in there.
        // The groups and markers have their classes confirmed in the same call, before
        // AttachLayoutElements goes through them.
        CheckLoadedIndices(version);
        m_circuit.AttachLayoutElements();
    } catch (...) {
        m_previousIons.Restore();
        throw;
    }
}

void CNetworkData::ShowStoreNotices()
{
    // This is the case in which ExchangeResults stores the memory as not kept: keeping it is
    // switched on, but it has been edited since.
    if (m_params.m_bRetainHebb && m_circuit.m_bMemoryStale)
        AfxMessageBox(QStringLiteral("You are storing an unitialised memory trace"), MB_OK | MB_ICONWARNING);
}

void CNetworkData::ShowLoadNotices()
{
    CScrollingScopeData::ShowLoadNotices();
    ShowLegacyNotices();
    m_runControl.ShowIllegalDrugLetters();
    // Set by ExchangeCircuit for files before version 7 whose drugs name channels. It is cleared
    // before the notice opens, so one load gives one notice.
    if (!m_bNoticeDrugChannels)
        return;
    m_bNoticeDrugChannels = false;
    CNotifyNoShowAgain notice(
        QStringLiteral("Drugs blocking voltage-dependent channels now use the channel mnemonic to specify affected "
                       "channels. You may want to use Drugs: Define to change the specification and resave this "
                       "file."),
        1, QStringLiteral("Notification"), 0);
    notice.ShowUnlessSuppressed(QStringLiteral("WarnDrugsVoltDepChanSpecification"));
}

// The order of the rows is the file format. A row may not be moved or removed, and a new one needs
// a raised kVersion and a test for it. Storing passes kVersion, so it takes the branch of the
// newest version throughout, while the old-file branches also ask for loading.
void CNetworkData::Exchange(CArchive& ar, int version)
{
    // Version 0 has no such row, and the constructor's selection stays. The value is checked
    // against the stimuli in CheckLoadedIndices, since they are read much later.
    if (version >= 1)
        NetIo(ar, m_circuit.m_nSelectedStim);
    for (std::int32_t& flag : m_layout.m_bSections)
        NetIoSwitch(ar, flag, "section switch");
    NetIoSwitch(ar, m_layout.m_bSnapToGrid, "snap to grid switch");
    NetIoSwitch(ar, m_layout.m_bShowGrid, "show grid switch");
    NetIo(ar, m_layout.m_nGridSpacing);
    NetIoSwitch(ar, m_layout.m_bNeuronDrawing, "neuron drawing switch");
    NetIo(ar, m_layout.m_dColourTop, "top of the colour map");
    NetIo(ar, m_layout.m_dColourBottom, "bottom of the colour map");
    NetIo(ar, m_layout.m_dHebbDisplayHigh, "top of the memory display");
    NetIo(ar, m_layout.m_dHebbDisplayLow, "bottom of the memory display");
    NetIoSwitch(ar, m_layout.m_bSingleColour, "single colour switch");
    NetIo(ar, m_layout.m_crShadeBase);
    // Two flags of older files, written as 0.
    std::int32_t showAllTypes = 0;
    // Both flags are kept in locals until the visibility loop further down, which uses them for
    // files before version 13. Files before version 10 lack this one, and the 1 set for them stops
    // that loop from hiding the electrical types on its account.
    std::int32_t showElectrical = 0;
    NetIo(ar, showAllTypes);
    if (version >= 10)
        NetIo(ar, showElectrical);
    else
        showElectrical = 1;
    // Versions 0 to 6 hold three values here that later files do not have. They must be taken out
    // of the archive even though newer files omit them, or the drugs section switch would be read
    // from the wrong place.
    if (version <= 6 && ar.IsLoading())
        ReadOldManualStimulus(ar);
    NetIoSwitch(ar, m_layout.m_bDrugsSection, "drugs section switch");
    // Only the on/off state of the two blockers is stored here; their timing follows among the
    // drugs in ExchangeDrugs.
    NetIoSwitch(ar, m_params.m_ttx.applied, "TTX switch");
    NetIoSwitch(ar, m_params.m_cd.applied, "Cd switch");
    ExchangeDrugs(ar, version);
    if (version >= 18)
        NetIoSwitch(ar, m_layout.m_bShowLight, "show light switch");
    if (version >= 19) {
        NetIoSwitch(ar, m_layout.m_bShowDescription, "show description switch");
        NetIoSwitch(ar, m_layout.m_bShowID, "show ID switch");
    }
    NetIo(ar, m_params.m_dRandomUpper, "upper limit of the random strengths");
    NetIo(ar, m_params.m_dRandomLower, "lower limit of the random strengths");
    if (version >= 6)
        NetIo(ar, m_params.m_dRandomSD, "SD of the random strengths");
    if (version >= 2) {
        NetIo(ar, m_params.m_nRandomMode);
        for (QString& letters : m_params.m_strRandomLetters)
            NetIo(ar, letters);
        NetIoSwitch(ar, m_params.m_bUseRandomStrength, "random strengths switch");
        NetIoSwitch(ar, m_params.m_bStrengthEachRun, "strengths each run switch");
    }
    ExchangeResults(ar);
    ExchangeLayout(ar, version);
    // Needs the two flags read above. With showAllTypes 0, the three visibility switches of a type
    // become 0. Otherwise they keep their values, except that showElectrical 0 still clears row 2.
    // From version 13 the switches have rows of their own in ExchangeCircuit.
    if (version < 13 && ar.IsLoading()) {
        for (int t = 0; t < SynapseTypeTables::kCount; ++t) {
            for (int k = 0; k < 3; ++k)
                m_layout.m_bCxVisible[k][t] = showAllTypes == 0 ? 0 : m_layout.m_bCxVisible[k][t];
            if (showElectrical == 0)
                m_layout.m_bCxVisible[2][t] = 0;
        }
    }
    m_params.BuildActivatorNames();
    ExchangeCircuit(ar, version);
}

void CNetworkData::ExchangeDrugs(CArchive& ar, int version)
{
    // Storing runs at version 22 and so passes this by, which is why ReadOlderDrugs can read
    // without asking for the direction.
    if (version < 21) {
        ReadOlderDrugs(ar, version);
        return;
    }
    for (NetworkDrug& d : m_params.m_drugs) {
        NetIoSwitch(ar, d.applied, "drug switch");
        for (QString* text : {&d.name, &d.spiking, &d.nonSpiking, &d.electrical, &d.channels})
            NetIo(ar, *text);
        NetIoSwitch(ar, d.timed, "timed drug switch");
        NetIo(ar, d.onTime, "start of a drug's application");
        NetIo(ar, d.duration, "duration of a drug's application");
        NetIoSwitch(ar, d.repeat, "repeated drug switch");
        NetIo(ar, d.repeatGap, "interval of a drug's applications");
        NetIo(ar, d.strength, "strength of a drug");
        // The action and the modulator are read as plain numbers here; CheckLoadedIndices refuses
        // values outside their ranges once the file is read.
        NetIo(ar, d.action);
        NetIo(ar, d.modulator);
        for (CNumericSpinProps* props : {&d.onProps, &d.durationProps, &d.gapProps, &d.strengthProps})
            NetIoSpin(ar, *props);
    }
    for (NetworkAgent* agent : {&m_params.m_ttx, &m_params.m_cd}) {
        NetIoSwitch(ar, agent->timed, "timed blocker switch");
        NetIo(ar, agent->onTime, "start of a blocker's application");
        NetIo(ar, agent->duration, "duration of a blocker's application");
        NetIoSwitch(ar, agent->repeat, "repeated blocker switch");
        NetIo(ar, agent->repeatGap, "interval of a blocker's applications");
    }
    // A second loop, because the file holds the timing of both blockers first and the spin
    // settings of both after it. Joining the loops would interleave them and make existing files
    // unreadable.
    for (NetworkAgent* agent : {&m_params.m_ttx, &m_params.m_cd})
        for (CNumericSpinProps* props : {&agent->onProps, &agent->durationProps, &agent->gapProps})
            NetIoSpin(ar, *props);
}

// Covers three layouts. Below version 15 there are four drugs, with their four switches first and
// their texts after. Versions 15 to 17 hold the switch and texts drug by drug, and versions 18 to
// 20 add timing, strength and action to each record.
void CNetworkData::ReadOlderDrugs(CArchive& ar, int version)
{
    if (version < 15) {
        for (int i = 0; i < 4; ++i)
            ReadSwitch(ar, m_params.m_drugs[i].applied, "drug switch");
        for (int i = 0; i < 4; ++i) {
            NetworkDrug& d = m_params.m_drugs[i];
            ar >> d.name >> d.spiking >> d.nonSpiking >> d.electrical >> d.channels;
        }
        return;
    }
    for (NetworkDrug& d : m_params.m_drugs) {
        ReadSwitch(ar, d.applied, "drug switch");
        ar >> d.name >> d.spiking >> d.nonSpiking >> d.electrical >> d.channels;
        // Versions 15 to 17 end the record here, so the timing keeps the constructor's values.
        if (version < 18)
            continue;
        double off = 0;
        ReadSwitch(ar, d.timed, "timed drug switch");
        ar >> d.onTime >> off >> d.strength >> d.action;
        // These files give the time at which the drug ends, while the program keeps a duration: on
        // at 100 and off at 250 gives 150. The onset must therefore be read first.
        d.duration = off - d.onTime;
        // These versions know two actions, so 0 becomes blocking and any other number activating.
        // The result lies within the range CheckLoadedIndices asks for.
        d.action = d.action != 0 ? NetworkDrug::kActivate : NetworkDrug::kBlock;
        // Every record holds TTX and Cd timing: the last one's stays.
        for (NetworkAgent* agent : {&m_params.m_ttx, &m_params.m_cd}) {
            ReadSwitch(ar, agent->timed, "timed blocker switch");
            ar >> agent->onTime >> off;
            agent->duration = off - agent->onTime;
        }
    }
}

void CNetworkData::ExchangeResults(CArchive& ar)
{
    NetIo(ar, m_nDisplayMode);
    for (std::int32_t& word : m_traceChoice.m_nResultsWordsA)
        NetIo(ar, word);
    // Read before the event lists, because its length says how many lists each sweep has; the file
    // does not repeat that number.
    NetIoList(ar, m_traceChoice.m_displayList, "count of the display list");
    // The stored event lists: per sweep, one list per display-list entry.
    const std::int32_t sweeps = NetIoCount(ar, m_runState.m_eventLists.size(), 1, "count of stored sweeps");
    // With an empty display list a sweep takes no bytes at all, so the length of the file cannot
    // limit the count. The fixed limit does so before memory is set aside.
    if (ar.IsLoading()) {
        if (sweeps > NetworkEditing::kMaxListEntries)
            throw CArchiveException::BadCount("count of stored sweeps", sweeps);
        // Each event list needs at least the 4 bytes of its own count. With 3 entries in the
        // display list a sweep takes 12 bytes or more, so 1200 bytes left allow at most 100
        // sweeps.
        if (!m_traceChoice.m_displayList.empty() &&
            sweeps > ar.BytesLeft() / (4 * qsizetype(m_traceChoice.m_displayList.size())))
            throw CArchiveException::BadCount("count of stored sweeps", sweeps);
        m_runState.m_eventLists.assign(size_t(sweeps),
                                       std::vector<std::vector<std::int32_t>>(m_traceChoice.m_displayList.size()));
    }
    // A sweep recorded under a display list of another length is fitted to the present one before
    // it is stored: missing lists are added empty and surplus ones dropped. The reader expects
    // exactly that many.
    for (auto& sweep : m_runState.m_eventLists) {
        if (sweep.size() != m_traceChoice.m_displayList.size())
            sweep.resize(m_traceChoice.m_displayList.size());
        for (auto& events : sweep)
            NetIoList(ar, events, "count of stored events");
    }
    for (std::int32_t& word : m_traceChoice.m_nResultsWordsB)
        NetIo(ar, word);
    NetIoList(ar, m_traceChoice.m_indexRange, "count of the index range");
    // An empty range is given both its ends, since IsNeuronShown takes a range with fewer than two
    // entries as showing no neuron.
    if (m_traceChoice.m_indexRange.empty())
        m_traceChoice.m_indexRange = {1, 1};
    // Holds a place in the file; what is read into it is dropped.
    std::int32_t zero = 0;
    NetIo(ar, zero);
    NetIo(ar, m_traceChoice.m_nFollowedNeuron);
    NetIo(ar, m_traceChoice.m_fResultsFloat, "results display value");
    NetIo(ar, m_traceChoice.m_nResultsWord);
    for (NetworkTraceKind& kind : m_traceChoice.m_traceKinds)
        NetIoList(ar, kind.neurons, "count of a trace list");
    // A memory edited since it was kept is stored as not kept.
    m_circuit.m_bHebbInArchive = m_params.m_bRetainHebb && !m_circuit.m_bMemoryStale ? 1 : 0;
    NetIoSwitch(ar, m_circuit.m_bHebbInArchive, "stored memory switch");
    // The loaded switch decides both members. A file stored while the memory was stale holds 0,
    // and comes back with keeping switched off and the memory marked stale.
    if (ar.IsLoading()) {
        m_params.m_bRetainHebb = m_circuit.m_bHebbInArchive;
        m_circuit.m_bMemoryStale = m_circuit.m_bHebbInArchive == 0;
    }
}

void CNetworkData::ExchangeLayout(CArchive& ar, int version)
{
    // The palettes are interleaved in the file: entry 0 of each, then entry 1 of each. Swapping
    // the loops would mix up the colours of existing files.
    for (int i = 0; i < kPaletteSize; ++i)
        for (auto& palette : m_layout.m_crPalettes)
            NetIo(ar, palette[i]);
    NetIoSwitch(ar, m_layout.m_bShowDescriptionText, "description text switch");
    // The switches are named one by one, so the order in the file is the order of this list and
    // does not depend on the numbers behind the names.
    for (int p : {NetworkLayoutSettings::kAllowAddDel, NetworkLayoutSettings::kAllowDrugs,
                  NetworkLayoutSettings::kAllowNeuronProps, NetworkLayoutSettings::kAllowSynTypes,
                  NetworkLayoutSettings::kAllowTraces, NetworkLayoutSettings::kPuzzleSpare,
                  NetworkLayoutSettings::kAllowConnexions, NetworkLayoutSettings::kAllowSwitchDisplay,
                  NetworkLayoutSettings::kAllowZap})
        NetIoSwitch(ar, m_layout.m_bPuzzle[p], "puzzle switch");
    NetIoSwitch(ar, m_params.m_bCriticalPeriod, "critical period switch");
    NetIo(ar, m_params.m_dCriticalStart, "start of the critical period");
    NetIo(ar, m_params.m_dCriticalEnd, "end of the critical period");
    // The same two limits have already passed through Exchange, in the opposite order. Both places
    // belong to the format, and on loading this later pair is the one that stays.
    NetIo(ar, m_layout.m_dHebbDisplayLow, "bottom of the memory display");
    NetIo(ar, m_layout.m_dHebbDisplayHigh, "top of the memory display");
    NetIoSwitch(ar, m_layout.m_bColourByType, "colour by type switch");
    NetIoSwitch(ar, m_params.m_bFreezeMemory, "freeze memory switch");
    NetIo(ar, m_traceChoice.m_nMonitoredNeuron);
    if (version >= 12) {
        NetIoSwitch(ar, m_traceChoice.m_bSeparateMonitored, "separate monitored switch");
        for (std::int32_t& n : m_traceChoice.m_nMonitored)
            NetIo(ar, n);
    } else {
        // Before version 12 one neuron was monitored for everything, so its index is copied to
        // each separate entry, whose constructor's value might not suit this network.
        std::fill(std::begin(m_traceChoice.m_nMonitored), std::end(m_traceChoice.m_nMonitored),
                  m_traceChoice.m_nMonitoredNeuron);
    }
    // Version 8 holds 13 kinds and earlier versions 11. The kinds beyond that keep the
    // constructor's colour and extra value.
    const int kinds = version >= 9 ? NetworkTraceChoice::kTraceKinds : (version == 8 ? 13 : 11);
    for (int k = 0; k < kinds; ++k) {
        NetIo(ar, m_traceChoice.m_traceKinds[k].colour);
        NetIo(ar, m_traceChoice.m_traceKinds[k].extra);
    }
    NetIoList(ar, m_traceChoice.m_channelCurrents, "count of channel-current traces");
    NetIoList(ar, m_traceChoice.m_channelConductances, "count of channel-conductance traces");
    // The least length is 4 bytes because a gate trace before version 22 is just its channel
    // number.
    const std::int32_t gates = NetIoCount(ar, m_traceChoice.m_gateTraces.size(), 4, "count of gate traces");
    m_traceChoice.m_gateTraces.resize(size_t(gates));
    for (NetworkGateTrace& trace : m_traceChoice.m_gateTraces) {
        NetIo(ar, trace.channel);
        // For older files the flags stay unset here. Their number depends on the neuron's channel,
        // which is not read yet, so CheckLoadedIndices supplies them.
        if (version >= 22)
            NetIoList(ar, trace.gates, "count of gate flags");
    }
    if (version >= 3) {
        NetIo(ar, m_traceChoice.m_fFreqValue, "frequency value");
        NetIo(ar, m_traceChoice.m_strFreqText);
        NetIo(ar, m_traceChoice.m_fFreqStart, "start of the frequency count");
        NetIoSwitch(ar, m_traceChoice.m_bFreqReset, "frequency reset switch");
        NetIo(ar, m_traceChoice.m_fFreqResetInterval, "reset interval of the frequency count");
        NetIo(ar, m_traceChoice.m_fFreqTime, "time of the frequency count");
        NetIo(ar, m_traceChoice.m_nFreqWord);
    }
    if (version >= 4)
        for (CNumericSpinProps& props : m_traceChoice.m_freqProps)
            NetIoSpin(ar, props);
    if (version >= 5)
        NetIo(ar, m_layout.m_nDrawingScale);
}

// Stimuli and neurons come before the markers, which point at both, and the neurons come before
// the connexions, which are checked against their count as they are read.
void CNetworkData::ExchangeCircuit(CArchive& ar, int version)
{
    if (version >= kNetStimListVersion)
        ExchangeStimuliAndSettling(ar);
    if (version >= 11)
        NetIoSpin(ar, m_params.m_spareProps);
    if (version >= 13)
        for (int t = 0; t < SynapseTypeTables::kCount; ++t)
            for (int k = 0; k < 3; ++k)
                NetIoSwitch(ar, m_layout.m_bCxVisible[k][t], "synapse type shown switch");
    if (version >= 14)
        NetIoSwitch(ar, m_layout.m_bShowGain, "show gain switch");
    if (version >= 16)
        NetIo(ar, m_traceChoice.m_nResultsOption);
    if (version >= 17) {
        NetIo(ar, m_circuit.m_dCompartCoupling, "compartment coupling");
        NetIoSpin(ar, m_circuit.m_compartCouplingProps);
        m_circuit.m_compartLinks.Archive(ar);
    }
    if (version >= 20)
        NetIoSwitch(ar, m_layout.m_bShowStimBox, "stimulus box switch");
    std::int32_t marker = kNetBlockMarker;
    NetIo(ar, marker);
    // The kinds of synapse are interleaved type by type, so the neuromodulator type falls inside
    // the loop and cannot be moved behind it.
    for (int t = 0; t < SynapseTypeTables::kCount; ++t) {
        m_types.m_spikingTypes[size_t(t)].Serialize(ar);
        m_types.m_nonSpikingTypes[size_t(t)].Serialize(ar);
        m_types.m_electricalTypes[size_t(t)].Serialize(ar);
        if (version >= 21)
            m_types.m_neuromodTypes[size_t(t)].Serialize(ar);
    }
    // Loading goes through Read, whose callback refuses an element of another class as it arrives.
    // Storing needs no such test and uses the plain Serialize.
    if (ar.IsLoading()) {
        m_circuit.m_neurons.Read<CNetworkNeuron>(
            ar, [](const CAddIn& item) { NetCheckKind<CNetworkNeuron>(item, "neuron list"); });
        if (m_circuit.NeuronCount() > NetworkEditing::kMaxNeurons)
            throw CArchiveException::BadCount("count of neurons", m_circuit.NeuronCount());
    } else {
        m_circuit.m_neurons.Serialize(ar);
    }
    m_circuit.m_groups.Serialize(ar);
    // Files before version 6 hold stimulus and marker as one element; ReadOldStimuli takes them
    // apart and fills both lists.
    if (version >= kNetStimListVersion)
        m_circuit.m_stimMarkers.Serialize(ar);
    else
        ReadOldStimuli(ar);
    if (version >= 21) {
        m_circuit.m_neuromodMarkers.Serialize(ar);
        NetIoList(ar, m_runState.m_monitorLists[0], "count of a monitor list");
        NetIoList(ar, m_runState.m_monitorLists[1], "count of a monitor list");
    }
    if (ar.IsLoading()) {
        // Ten thousand in a large network: each checked as it is read, while in the cache.
        // Without neurons the file is refused once read; the indices wait for that.
        const int n = m_circuit.NeuronCount();
        m_circuit.m_cxList.Read<CNetworkConnexion>(ar, [n](const CAddIn& item) {
            const auto& cx = NetCheckKind<CNetworkConnexion>(item, "connexion list");
            if (n > 0)
                cx.CheckLoaded(n);
        });
    } else {
        m_circuit.m_cxList.Serialize(ar);
    }
    const std::int32_t traces = NetIoCount(ar, m_traces.size(), 22, "count of traces");
    // The traces must exist before the loop below, which has each of them read its own part.
    if (ar.IsLoading())
        AllocateTraces(traces);
    for (const auto& trace : m_traces)
        trace->Serialize(ar);
    m_auxTrace.Serialize(ar);
    NetIo(ar, marker);
    // Files of these versions fill the first four drugs only, so no others are looked at.
    // ShowLoadNotices acts on the flag after the load.
    if (version < 7 && ar.IsLoading())
        m_bNoticeDrugChannels = std::any_of(m_params.m_drugs, m_params.m_drugs + 4,
                                            [](const NetworkDrug& d) { return !d.channels.isEmpty(); });
    // Stored behind the closing marker as the last row of the block.
    if (version >= 18)
        m_runState.m_monitorTrace.Serialize(ar);
}

void CNetworkData::ExchangeStimuliAndSettling(CArchive& ar)
{
    // A stimulus's archive holds at least its version, eleven numbers and its texts.
    const std::int32_t stimuli = NetIoCount(ar, m_circuit.m_stimuli.size(), 64, "count of stimuli");
    // The limit is tested before the old stimuli are cleared and the new ones made. Each is built
    // with the ReadOver tag, since Serialize below gives it its content.
    if (ar.IsLoading()) {
        if (stimuli > NetworkEditing::kMaxStimuli)
            throw CArchiveException::BadCount("count of stimuli", stimuli);
        m_circuit.m_stimuli.clear();
        for (int i = 0; i < stimuli; ++i)
            m_circuit.m_stimuli.push_back(std::make_unique<CStim>(CStim::ReadOver{}));
    }
    for (const auto& stim : m_circuit.m_stimuli)
        stim->Serialize(ar);
    const std::int32_t matrices = NetIoCount(ar, m_circuit.m_matrices.size(), 40, "count of connection matrices");
    // On storing the count is the list's own size and nothing changes; on loading this makes the
    // matrices that the loop then reads.
    m_circuit.m_matrices.resize(size_t(matrices));
    for (CCxMatrix& matrix : m_circuit.m_matrices)
        matrix.Serialize(ar);
    NetIoSwitch(ar, m_circuit.m_bMatricesEachRun, "matrices each run switch");
    NetIoSwitch(ar, m_params.m_bUseRandomParams, "random parameters switch");
    NetIoSwitch(ar, m_params.m_bParamsEachRun, "parameters each run switch");
    NetIo(ar, m_params.m_dSettling, "settling time");
    NetIoSpin(ar, m_params.m_settlingProps);
    // As the settling-time dialog takes it: beyond, a settle would step for hours.
    if (ar.IsLoading())
        paramkit::CheckLoaded("settling time", m_params.m_dSettling, 0, CSettlingTime::kMaxMs);
}

// Goes through the table of parameters, so a row added to kNetworkParamRows is checked on loading
// without a change here. The display limits are asked only to be finite, with no rule about top
// and bottom.
void CheckLoadedNetworkSettings(CNetworkData& network)
{
    // The settling time is held to its dialog's limits as it is read.
    NetworkParams& params = network.m_params;
    // The rows' names open with "the", which the refusal's text has already.
    for (const ParamRow<NetworkParams>& row : kNetworkParamRows)
        if (row.edit != IDC_NET_SETTLING)
            paramkit::CheckLoaded(row.name + 4, row.value(params), row.minimum, row.maximum);
    for (const auto& [what, v] : {std::pair{"top of the colour map", network.m_layout.m_dColourTop},
                                  std::pair{"bottom of the colour map", network.m_layout.m_dColourBottom},
                                  std::pair{"top of the memory display", network.m_layout.m_dHebbDisplayHigh},
                                  std::pair{"bottom of the memory display", network.m_layout.m_dHebbDisplayLow}})
        if (!std::isfinite(v))
            RefuseNotFinite(what, v);
}

// The three values go into locals and reach the members after both numbers have passed the test,
// so a refusal leaves the members as they were.
void CNetworkData::ReadOldManualStimulus(CArchive& ar)
{
    double amplitude = 0;
    double duration = 0;
    ar >> amplitude >> duration;
    const std::int32_t setting = ar.ReadInt();
    if (!std::isfinite(amplitude) || !std::isfinite(duration))
        throw NetRefusal(QStringLiteral("The manual stimulus is not a finite number."));
    m_dStimAmplitude = amplitude;
    // A negative duration is replaced by 100, while 0 is kept as it is.
    m_dStimDuration = duration < 0 ? 100.0 : duration;
    m_nStimSetting = setting;
}

// Splits each old element in two: the stimulus moves to the circuit's list, and a new marker ties
// it to the element's neuron at the same offset. The emptied elements go when the local list ends.
void CNetworkData::ReadOldStimuli(CArchive& ar)
{
    CAddInList old;
    old.Serialize(ar);
    if (old.GetSize() > NetworkEditing::kMaxStimuli)
        throw CArchiveException::BadCount("count of stimuli", old.GetSize());
    // Makes the static_cast in the loop below valid, and comes before the present markers and
    // stimuli are removed.
    NetCheckClass<CNetworkStim>(old, "stimulus list");
    // Markers point at stimuli, so they go before the stimuli are cleared.
    m_editing.DeleteStimUIs();
    m_circuit.m_stimuli.clear();
    for (const auto& item : old) {
        auto& element = static_cast<CNetworkStim&>(*item);
        m_circuit.m_stimuli.push_back(element.TakeStim());
        // The stimulus is already in the list, so the marker receives its lasting address. The
        // list holds pointers, and its growth in later rounds does not move the stimulus itself.
        auto marker = std::make_unique<CNetworkStimUI>(element.m_pNeuron, m_circuit.m_stimuli.back().get(),
                                                       element.m_offset.x, element.m_offset.y);
        // Copies the part common to list elements and nothing else. The casts on both sides keep
        // the marker's own neuron and stimulus pointers untouched.
        static_cast<CAddIn&>(*marker) = static_cast<const CAddIn&>(element);
        m_circuit.m_stimMarkers.Add(std::move(marker));
    }
}

void CNetworkData::DropOrphanMarkers()
{
    // Runs from the end, so that a removal does not shift the markers still to be visited. A
    // stimulus marker needs both its neuron and its stimulus in their lists; a neuromodulator
    // marker needs its neuron.
    for (int i = m_circuit.m_stimMarkers.GetSize() - 1; i >= 0; --i)
        if (m_circuit.GetNeuronIndex(m_circuit.StimMarker(i)->m_pNeuron) < 0 ||
            m_circuit.GetStimIndex(m_circuit.StimMarker(i)->m_pStim) < 0)
            m_editing.RemoveStimMarker(i);
    for (int i = m_circuit.m_neuromodMarkers.GetSize() - 1; i >= 0; --i)
        if (m_circuit.GetNeuronIndex(m_circuit.NeuromodMarker(i)->m_pNeuron) < 0)
            m_circuit.m_neuromodMarkers.RemoveAt(i);
}

// Tests what one part of the file says about another, once everything is read. A reference to
// something absent refuses the file, while the followed neuron, the grid spacing and the drawing
// scale are brought into range instead.
void CNetworkData::CheckLoadedIndices(int version)
{
    const int n = m_circuit.NeuronCount();
    if (n == 0)
        throw NetRefusal(QStringLiteral("The network has no neurons."));
    // The class tests come before the loops below that take the markers as their own type.
    NetCheckClass<CNetworkGroup>(m_circuit.m_groups, "group list");
    NetCheckClass<CNetworkStimUI>(m_circuit.m_stimMarkers, "stimulus marker list");
    NetCheckClass<CNetworkNeuromodUI>(m_circuit.m_neuromodMarkers, "neuromodulator marker list");
    // The connexions were checked as they were read (Exchange).
    if (m_circuit.m_nSelectedStim < -1 || m_circuit.m_nSelectedStim >= int(m_circuit.m_stimuli.size()))
        throw CArchiveException::OutOfRange("selected stimulus", m_circuit.m_nSelectedStim, -1,
                                            double(m_circuit.m_stimuli.size()) - 1);
    for (const NetworkTraceKind& kind : m_traceChoice.m_traceKinds)
        NetCheckIndices(kind.neurons, n, "neuron of a trace list");
    NetCheckIndices(m_traceChoice.m_displayList, n, "neuron of the display list");
    NetCheckIndex(m_traceChoice.m_nMonitoredNeuron, n, "monitored neuron");
    for (std::int32_t m : m_traceChoice.m_nMonitored)
        NetCheckIndex(m, n, "monitored neuron");
    // This number counts from 1, unlike the indices above. One out of range falls back to 1, as it
    // does when DeleteNeuron leaves it beyond the last neuron.
    if (m_traceChoice.m_nFollowedNeuron < 1 || m_traceChoice.m_nFollowedNeuron > n)
        m_traceChoice.m_nFollowedNeuron = 1;
    // The channel traces belong to the neuron the trace setup chose.
    const CNetworkNeuron& chosen = *m_circuit.Neuron(
        m_traceChoice.m_bSeparateMonitored ? m_traceChoice.m_nMonitored[4] : m_traceChoice.m_nMonitoredNeuron);
    // The index of the chosen neuron has passed the tests above, so its channel count can be used
    // here as the limit.
    NetCheckIndices(m_traceChoice.m_channelCurrents, chosen.ChannelCount(), "channel of a current trace");
    NetCheckIndices(m_traceChoice.m_channelConductances, chosen.ChannelCount(), "channel of a conductance trace");
    for (NetworkGateTrace& trace : m_traceChoice.m_gateTraces) {
        // Must precede the next line, which uses the channel as an index.
        NetCheckIndex(trace.channel, chosen.ChannelCount(), "channel of a gate trace");
        const size_t gates = chosen.m_channels[size_t(trace.channel)]->m_gates.size();
        // A file before version 22 gets one flag of 0 for each gate, so a channel with 3 gates
        // receives 0, 0, 0. A newer file must hold exactly as many flags as the channel has gates.
        if (version < 22)
            trace.gates.assign(gates, 0);
        else if (trace.gates.size() != gates)
            throw CArchiveException::BadCount("count of gate flags", double(trace.gates.size()));
    }
    for (const NetworkDrug& d : m_params.m_drugs) {
        if (d.action < NetworkDrug::kBlock || d.action > NetworkDrug::kModulate)
            throw CArchiveException::OutOfRange("action of a drug", d.action, 0, 2);
        if (d.modulator < 0 || d.modulator >= SynapseTypeTables::kCount)
            throw CArchiveException::OutOfRange("neuromodulator of a drug", d.modulator, 0,
                                                SynapseTypeTables::kCount - 1);
    }
    for (int i = 0; i < m_circuit.m_neuromodMarkers.GetSize(); ++i)
        if (m_circuit.NeuromodMarker(i)->m_nModulator < 0 ||
            m_circuit.NeuromodMarker(i)->m_nModulator >= SynapseTypeTables::kCount)
            throw CArchiveException::OutOfRange("neuromodulator of a marker", m_circuit.NeuromodMarker(i)->m_nModulator,
                                                0, SynapseTypeTables::kCount - 1);
    for (const CCxMatrix& matrix : m_circuit.m_matrices)
        matrix.CheckIndices(n);
    for (const CCompartLinks::Link& link : m_circuit.m_compartLinks.m_links) {
        NetCheckIndex(link.first, n, "neuron of a compartment link");
        NetCheckIndex(link.second, n, "neuron of a compartment link");
    }
    // A tag of -1 means no group. The message counts groups from 1 and shows 0 for none: with 3
    // groups, tag 3 is refused as 4 outside 0 to 3. GroupOf relies on this range.
    for (int i = 0; i < n; ++i)
        if (m_circuit.Neuron(i)->tag < -1 || m_circuit.Neuron(i)->tag >= m_circuit.m_groups.GetSize())
            throw CArchiveException::OutOfRange("group of a neuron", m_circuit.Neuron(i)->tag + 1, 0,
                                                m_circuit.m_groups.GetSize());
    // The layout's arithmetic holds for these only.
    m_layout.m_nGridSpacing = std::clamp(m_layout.m_nGridSpacing, std::int32_t(NetworkLayoutSettings::kMinGrid),
                                         std::int32_t(NetworkLayoutSettings::kMaxGrid));
    // Out-of-range values are moved to the nearer limit, so 0 becomes 2 and 500 becomes 200.
    m_layout.m_nDrawingScale = std::clamp(m_layout.m_nDrawingScale, std::int32_t(2), std::int32_t(200));
}
