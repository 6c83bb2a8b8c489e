// The network block of the older parameter-file layout (no class versions), turned into
// the current model: the settings that still exist are taken, the old layout is moved
// into the present drawing coordinates, the old traces become entries of the trace-kind
// lists, and two default stimuli are added.
//
// Choices where the old layout says nothing of a word's meaning:
// - Of the eight conversion words, words 0 to 4 hold the 0-based neuron of old traces 1 to
//   5, which become trace kinds 0 to 4 on axes 0 to 4; words 5 to 7 are not used. An old trace takes the
//   kind's colour, which its neuron takes as its second colour. The five further labels
//   are those of axes 5 to 9, each named after the old trace of its number less 5, and
//   only where that trace was shown.
// - Of the two further words of each old axis record, the first is its visible flag; the
//   second (a height of its own) is not used.
// - The five doubles kept for the conversion are the network-wide neuron values of the old
//   layout (refractory period, spike peak, spike strength, AHP and Ca equilibria), which
//   every neuron read takes.
// - Moved 137 px left, a neuron or a note of the first add-in list can leave the layout:
//   the whole layout (neurons, connexions, the first add-in list) is then moved right
//   until the leftmost of them starts at 0, so that everything stays reachable and keeps
//   its arrangement; the layout is then made large enough to hold them all.
#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkLoadChecks.h"

#include "controls/Dib.h"
#include "controls/NotifyNoShowAgain.h"
#include "modelbase/AddInListRead.h"
#include "modelbase/AddInRecord.h"
#include "modelbase/AppState.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/CFormat.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kLegacyShift = 137;    // the old layout's x beside the present one's
constexpr int kLegacyNoteShift = 40; // the same for the annotations of the second list
constexpr int kLegacyAxes = 20;      // axis records with their own words
constexpr int kLegacyTraceKinds = 5; // old traces, one per trace kind 0 to 4
constexpr int kLegacyWords = 8;      // conversion words of the old layout
constexpr int kLegacySkippedWords = 14;

void ReadLegacyAxis(CArchive& ar, CVertAxis& axis, bool withWords)
{
    const double top = ReadFinite(ar, "top of an axis");
    const double bottom = ReadFinite(ar, "bottom of an axis");
    axis.SetTop(top);
    axis.SetBottom(bottom);
    if (!withWords)
        return;
    axis.m_bVisible = ar.ReadInt() != 0 ? 1 : 0;
    ar.ReadInt();
}

void ShiftX(CAddInList& list, int dx)
{
    for (const auto& item : list)
        item->x = int(std::clamp<long long>(static_cast<long long>(item->x) + dx, INT_MIN / 4, INT_MAX / 4));
}

} // namespace

void CNetworkData::ConvertLegacy(CArchive& ar)
{
    m_runControl.ClearResultTraceLists();
    m_circuit.m_nSelectedStim = -1;
    ar.ReadInt();
    ReadSwitch(ar, m_layout.m_bSnapToGrid, "snap to grid switch");
    ReadSwitch(ar, m_layout.m_bShowGrid, "show grid switch");
    ar >> m_layout.m_nGridSpacing;
    ReadSwitch(ar, m_layout.m_bNeuronDrawing, "neuron drawing switch");
    m_layout.m_dColourTop = ReadFinite(ar, "top of the colour map");
    m_layout.m_dColourBottom = ReadFinite(ar, "bottom of the colour map");
    ar >> m_layout.m_dHebbDisplayHigh >> m_layout.m_dHebbDisplayLow;
    ReadLegacyBitmap(ar);
    std::int32_t words[kLegacyWords] = {};
    for (std::int32_t& w : words)
        ar >> w;
    ReadLegacySettings(ar);
    CheckLoadedNetworkSettings(*this);
    ReadLegacyCircuit(ar);
    ar.ReadInt();
    CScopeData::Serialize(ar); // its older layout
    ar.ReadInt();
    FinishLegacy(words);
}

void CNetworkData::ReadLegacyBitmap(CArchive& ar)
{
    if (ar.ReadInt() == 0)
        return;
    if (!m_pLayoutBitmap)
        m_pLayoutBitmap = std::make_unique<CDib>();
    m_pLayoutBitmap->Serialize(ar); // its size is checked against the bytes left
    float fx = 0;
    float fy = 0;
    ar >> fx >> fy;
    m_layoutBitmapPos = CPoint(addinrecord::ToPixels(fx, addinrecord::kBaseX, 0.25f, CAddIn::kMaxStoredX),
                               addinrecord::ToPixels(fy, addinrecord::kBaseY, 0.125f, CAddIn::kMaxStoredY));
}

void CNetworkData::ReadLegacySettings(CArchive& ar)
{
    ReadSwitch(ar, m_layout.m_bDrugsSection, "drugs section switch");
    ReadSwitch(ar, m_params.m_ttx.applied, "TTX switch");
    ReadSwitch(ar, m_params.m_cd.applied, "Cd switch");
    for (int i = 0; i < 4; ++i)
        ReadSwitch(ar, m_params.m_drugs[i].applied, "drug switch");
    for (int i = 0; i < 4; ++i)
        ar >> m_params.m_drugs[i].name >> m_params.m_drugs[i].spiking >> m_params.m_drugs[i].nonSpiking >>
            m_params.m_drugs[i].electrical;
    ar >> m_nDisplayMode >> m_traceChoice.m_nResultsWordsB[0] >> m_traceChoice.m_nResultsWordsB[1] >>
        m_traceChoice.m_nResultsWordsA[1] >> m_traceChoice.m_nResultsWordsA[2];
    const std::int32_t scroll = ar.ReadInt();
    if (scroll == 0)
        m_nScrollMode = 0;
    else if (scroll >= 1 && scroll <= 3)
        m_nScrollMode = 1;
    ar >> m_traceChoice.m_nResultsWordsA[0];
    for (int i = 0; i < kLegacyAxes; ++i)
        ReadLegacyAxis(ar, m_axes[i], true);
    ReadLegacyAxis(ar, m_extraAxis, false);
    ReadSwitch(ar, m_params.m_bRetainHebb, "retain Hebb memory switch");
    m_circuit.m_bHebbInArchive = m_params.m_bRetainHebb;
    m_circuit.m_bMemoryStale = m_circuit.m_bHebbInArchive == 0;
    for (int i = 0; i < kPaletteSize; ++i)
        for (auto& palette : m_layout.m_crPalettes)
            palette[i] = COLORREF(ar.ReadInt());
    ReadSwitch(ar, m_layout.m_bShowDescriptionText, "description text switch");
    m_legacyValues.refractory = ReadFinite(ar, "refractory period");
    m_legacyValues.spikePeak = ReadFinite(ar, "spike peak");
    m_legacyValues.spikeStrength = ReadFinite(ar, "spike strength");
    m_legacyValues.ahpEquilibrium = ReadFinite(ar, "AHP equilibrium potential");
    m_legacyValues.caEquilibrium = ReadFinite(ar, "Ca equilibrium potential");
    CNetworkNeuron::CheckLegacyNetworkValues(m_legacyValues);
    ar.Skip(kLegacySkippedWords * 4);
    for (int p : {NetworkLayoutSettings::kAllowAddDel, NetworkLayoutSettings::kAllowDrugs,
                  NetworkLayoutSettings::kAllowNeuronProps, NetworkLayoutSettings::kAllowSynTypes,
                  NetworkLayoutSettings::kAllowTraces, NetworkLayoutSettings::kPuzzleSpare,
                  NetworkLayoutSettings::kAllowConnexions, NetworkLayoutSettings::kAllowSwitchDisplay,
                  NetworkLayoutSettings::kAllowZap})
        ReadSwitch(ar, m_layout.m_bPuzzle[p], "puzzle switch");
    ReadSwitch(ar, m_params.m_bCriticalPeriod, "critical period switch");
    ar >> m_params.m_dCriticalStart >> m_params.m_dCriticalEnd;
    ar >> m_layout.m_dHebbDisplayLow >> m_layout.m_dHebbDisplayHigh;
    ReadSwitch(ar, m_layout.m_bColourByType, "colour by type switch");
    ReadSwitch(ar, m_params.m_bFreezeMemory, "freeze memory switch");
    ar.ReadInt();
}

void CNetworkData::ReadLegacyCircuit(CArchive& ar)
{
    for (int t = 0; t < SynapseTypeTables::kCount; ++t) {
        m_types.m_spikingTypes[size_t(t)].Serialize(ar);
        m_types.m_nonSpikingTypes[size_t(t)].Serialize(ar);
        m_types.m_electricalTypes[size_t(t)].Serialize(ar);
    }
    m_circuit.m_neurons.Read<CNetworkNeuron>(ar, [](const CAddIn& item) {
        if (!item.IsKindOf(CNetworkNeuron::ThisClass()))
            throw CArchiveException(CArchiveException::badValue,
                                    QStringLiteral("The neuron list holds an element of another kind. The file cannot "
                                                   "be read."));
    });
    const int n = m_circuit.NeuronCount();
    if (n == 0)
        throw CArchiveException(CArchiveException::badValue,
                                QStringLiteral("The network has no neurons. The file cannot be read."));
    if (n > NetworkEditing::kMaxNeurons)
        throw CArchiveException::BadCount("count of neurons", n);
    m_circuit.m_cxList.Read<CNetworkConnexion>(ar, [n](const CAddIn& item) {
        if (!item.IsKindOf(CNetworkConnexion::ThisClass()))
            throw CArchiveException(CArchiveException::badValue,
                                    QStringLiteral("The connexion list holds an element of another kind. The file "
                                                   "cannot be read."));
        static_cast<const CNetworkConnexion&>(item).CheckLoaded(n);
    });
    ActiveObjectCount = n;
}

void CNetworkData::FinishLegacy(const std::int32_t* words)
{
    const int n = m_circuit.NeuronCount();
    // Checked before anything changes, so that a refused file leaves nothing half done.
    for (int k = 0; k < kLegacyTraceKinds; ++k)
        if (m_axes[k].m_bVisible && (words[k] < 0 || words[k] >= n))
            throw CArchiveException(CArchiveException::badValue,
                                    FormatC("Old trace %d shows neuron %lld, which is not in the neuron list (1 to "
                                            "%d). The file cannot be read.",
                                            k + 1, static_cast<long long>(words[k]) + 1, n));
    for (int i = 0; i < n; ++i)
        m_circuit.Neuron(i)->ApplyLegacyNetworkValues(m_legacyValues);
    AddDefaultStimuli(0, std::min(1, n - 1));
    for (NetworkTraceKind& kind : m_traceChoice.m_traceKinds)
        kind.neurons.clear();
    for (int k = 0; k < kLegacyTraceKinds; ++k) {
        CVertAxis& axis = m_axes[k]; // a kind's own traces draw on the axis of its number
        if (!axis.m_bVisible)
            continue;
        m_traceChoice.m_traceKinds[k].neurons.push_back(words[k]);
        axis.m_strCaption = FormatC("N%d", words[k] + 1);
        m_axes[k + kLegacyTraceKinds].m_strCaption = axis.m_strCaption;
        m_circuit.Neuron(words[k])->m_secondColour = m_traceChoice.m_traceKinds[k].colour;
    }
    m_dMaxScrollTime = 60000.0;
    m_traceChoice.m_displayList = {0};
    m_traceChoice.m_indexRange = {1, m_nDisplayMode == 2 ? n : 1};
    m_layout.m_nGridSpacing = std::clamp(m_layout.m_nGridSpacing, std::int32_t(NetworkLayoutSettings::kMinGrid),
                                         std::int32_t(NetworkLayoutSettings::kMaxGrid));
    ShiftLegacyLayout();
    m_bNoticeLegacyAnnotations = !m_addIns.IsEmpty() || !m_annotations.IsEmpty();
    m_nTimeUnitFactor = 1000;
    m_circuit.AttachLayoutElements();
}

void CNetworkData::ShiftLegacyLayout()
{
    ShiftX(m_circuit.m_neurons, -kLegacyShift);
    ShiftX(m_circuit.m_cxList, -kLegacyShift);
    ShiftX(m_addIns, -kLegacyShift);
    ShiftX(m_annotations, kLegacyNoteShift);
    int left = 0;
    for (const auto& item : m_circuit.m_neurons)
        left = std::min(left, item->GetRect().left);
    for (const auto& item : m_addIns)
        left = std::min(left, item->x);
    if (left != 0) {
        ShiftX(m_circuit.m_neurons, -left);
        ShiftX(m_circuit.m_cxList, -left);
        ShiftX(m_addIns, -left);
    }
    // The older layout stores no size of its own: the layout holds the diagram, with a
    // grid cell to spare, so that nothing lies beyond the reach of scrolling.
    m_editing.FillLayoutDisplay();
    CPoint extent = m_circuit.GetDiagramExtent();
    for (const auto& item : m_addIns)
        extent = CPoint(std::max(extent.x, item->GetRect().right), std::max(extent.y, item->GetRect().bottom));
    const int spare = m_layout.m_nLayoutOrigin + m_layout.m_nGridSpacing;
    m_nLayoutWidth = std::clamp(extent.x + spare, m_nLayoutWidth, std::int32_t(CAddIn::kMaxStoredX));
    m_nLayoutHeight = std::clamp(extent.y + spare, m_nLayoutHeight, std::int32_t(CAddIn::kMaxStoredY));
}

void CNetworkData::ShowLegacyNotices()
{
    if (!m_bNoticeLegacyAnnotations)
        return;
    m_bNoticeLegacyAnnotations = false;
    CNotifyNoShowAgain notice(QStringLiteral("Note: annotations from legacy files may not be correctly positioned."), 1,
                              QStringLiteral("Warning"), 0);
    notice.ShowUnlessSuppressed(QStringLiteral("LegacyAnnotationPositionError"));
}
