// The "Traces" button: the window of the display mode, filled from the network and
// taken back after OK.
#include "models/network/results/NetworkResultsCommands.h"

#include "models/network/results/NetworkResults.h"

#include "controls/IDLists.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkDisplayDlgs.h"
#include "models/network/results/NetworkTraceLists.h"
#include "models/network/results/NetworkTraceSetup.h"
#include "platform/Ui.h"
#include "views/MeasureWindow.h"

#include <algorithm>

void CNetworkResultsCommands::Traces()
{
    if (!Data())
        return;
    // The flag is a permission: zero blocks all three windows, whatever the display mode.
    if (!Data()->m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowTraces]) {
        AfxMessageBox(QStringLiteral("Trace editing/viewing is disabled as a Puzzle."), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    switch (m_view.DisplayMode()) {
    case CNetworkResults::kVoltageVsNeuron:
        VoltVsNeuronTraces();
        break;
    case CNetworkResults::kSpikeVsTime:
        SpikeVsTimeTraces();
        break;
    default:
        TraceSetup();
        break;
    }
}

// Works on a copy of two stored words, 0 for colour and 1 for style, so Cancel leaves the data as
// it was.
void CNetworkResultsCommands::VoltVsNeuronTraces()
{
    CNetworkData& d = *Data();
    CNetworkVoltVsNeurTraces dlg(&m_view);
    // Brings a stored style outside the choices into range: 7 opens as 2, -1 as 0.
    dlg.m_nStyle = std::clamp(int(d.m_traceChoice.m_nResultsWordsB[1]), 0, 2);
    dlg.m_nColour = d.m_traceChoice.m_nResultsWordsB[0] ? 1 : 0;
    if (dlg.DoModal() != IDOK)
        return;
    d.m_traceChoice.m_nResultsWordsB[1] = dlg.m_nStyle;
    d.m_traceChoice.m_nResultsWordsB[0] = dlg.m_nColour;
    m_view.update();
}

void CNetworkResultsCommands::SpikeVsTimeTraces()
{
    CNetworkData& d = *Data();
    CNetworkSpikeVsTimeTraces dlg(&m_view);
    // The two flags are read differently: colour is on for exactly 1, style for anything but zero.
    // A stored 2 therefore gives colour 0 but style 1.
    dlg.m_nColour = d.m_traceChoice.m_nResultsWordsA[0] == 1 ? 1 : 0;
    dlg.m_nStyle = d.m_traceChoice.m_nResultsWordsA[1] ? 1 : 0;
    // Dot sizes run from 1 to 9, so a stored 0 opens as 1.
    dlg.m_nDotSize = std::clamp(int(d.m_traceChoice.m_nResultsWordsA[2]), 1, 9);
    dlg.m_strList = FormatIDList({d.m_traceChoice.m_displayList.begin(), d.m_traceChoice.m_displayList.end()});
    dlg.m_nNeurons = d.m_circuit.NeuronCount();
    dlg.m_bCanEdit = RunState == RUN_NONE ? 1 : 0;
    // Lets the user empty the results from inside the window, through the view.
    dlg.m_clearScreen = [this] { m_view.ClearResults(); };
    if (dlg.DoModal() != IDOK)
        return;
    d.m_traceChoice.m_nResultsWordsA[0] = dlg.m_nColour;
    d.m_traceChoice.m_nResultsWordsA[1] = dlg.m_nStyle;
    d.m_traceChoice.m_nResultsWordsA[2] = dlg.m_nDotSize;
    // Colour, style and dot size only change the drawing and are taken back after any OK; the
    // neuron list follows only when editing was allowed.
    if (dlg.m_bCanEdit)
        d.m_traceChoice.m_displayList.assign(dlg.m_list.begin(), dlg.m_list.end());
    m_view.update();
}

// Collects the trace settings as text and flags, lets the window edit them, and hands the edited
// set back to the network in one call. Nothing in the data changes before OK.
void CNetworkResultsCommands::TraceSetup()
{
    CNetworkData& d = *Data();
    const NetworkTraceEntries entries = CollectNetworkTraceEntries(d);
    CNetworkTraceSetup dlg(d, &m_view);
    for (int s = 0; s < CNetworkTraceSetup::kAxes; ++s) {
        dlg.m_bShow[size_t(s)] = entries.axisVisible[size_t(s)] ? 1 : 0;
        // Axis sizes, like the kind colours below, are not part of the collected entries: they
        // come straight from the data and are written straight back after OK.
        dlg.m_nSize[size_t(s)] = std::clamp(int(d.m_axes[s].m_nAxisFlag), 1, 9);
    }
    for (int a = 0; a < CNetworkTraceSetup::kListAxes; ++a) {
        dlg.m_strLabel[size_t(a)] = entries.axisCaptions[size_t(a)];
        dlg.m_strNeurons[size_t(a)] = entries.voltageLists[size_t(a)];
        dlg.m_strStimuli[size_t(a)] = entries.stimulusLists[size_t(a)];
    }
    for (int k = 0; k < CNetworkTraceSetup::kKinds; ++k) {
        dlg.m_bKind[size_t(k)] = entries.kindFlags[size_t(k)] ? 1 : 0;
        dlg.m_crKind[size_t(k)] = d.m_traceChoice.m_traceKinds[k].colour;
    }
    dlg.m_strCurrents = entries.channelCurrents;
    dlg.m_strConductances = entries.channelConductances;
    dlg.m_strGates = entries.gateList;
    dlg.m_bSeparate = entries.separate;
    dlg.m_nCommonID = entries.commonNeuron;
    // Copied element by element here and back again after OK, so both arrays must have the same
    // length.
    std::copy(entries.groupNeurons.begin(), entries.groupNeurons.end(), dlg.m_nGroupID.begin());
    dlg.m_strConcTypes = entries.neuromodConc;
    dlg.m_strMultTypes = entries.neuromodMult;
    dlg.m_nQuantity = entries.showCa;
    dlg.m_bOfferQuantity = 1;
    dlg.m_bCanEdit = RunState == RUN_NONE ? 1 : 0;
    dlg.m_clearScreen = [this] { m_view.ClearResults(); };
    // RunState is read afresh here instead of trusting m_bCanEdit, which was set before the window
    // opened. With results still present, OK discards everything, sizes and colours included.
    if (dlg.DoModal() != IDOK || RunState != RUN_NONE)
        return;
    // Starting from the collected entries keeps any field the window does not edit at its present
    // value.
    NetworkTraceEntries back = entries;
    for (int s = 0; s < CNetworkTraceSetup::kAxes; ++s) {
        back.axisVisible[size_t(s)] = dlg.m_bShow[size_t(s)];
        d.m_axes[s].m_nAxisFlag = dlg.m_nSize[size_t(s)];
    }
    for (int a = 0; a < CNetworkTraceSetup::kListAxes; ++a) {
        back.axisCaptions[size_t(a)] = dlg.m_strLabel[size_t(a)];
        back.voltageLists[size_t(a)] = dlg.m_strNeurons[size_t(a)];
        back.stimulusLists[size_t(a)] = dlg.m_strStimuli[size_t(a)];
    }
    for (int k = 0; k < CNetworkTraceSetup::kKinds; ++k) {
        back.kindFlags[size_t(k)] = dlg.m_bKind[size_t(k)];
        d.m_traceChoice.m_traceKinds[k].colour = dlg.m_crKind[size_t(k)];
    }
    back.channelCurrents = dlg.m_strCurrents;
    back.channelConductances = dlg.m_strConductances;
    back.gateList = dlg.m_strGates;
    back.separate = dlg.m_bSeparate;
    back.commonNeuron = dlg.m_nCommonID;
    std::copy(dlg.m_nGroupID.begin(), dlg.m_nGroupID.end(), back.groupNeurons.begin());
    back.neuromodConc = dlg.m_strConcTypes;
    back.neuromodMult = dlg.m_strMultTypes;
    back.showCa = dlg.m_nQuantity;
    // The order matters: the entries must be in the data before the axes are laid out and the
    // traces re-made from them. The measure window and the repaint come last, so that they meet
    // the new traces.
    ApplyNetworkTraceEntries(d, back);
    m_view.RelayoutAxes();
    m_view.Run()->BuildTraceLabels(true);
    if (CMeasureWindow* measure = m_view.MeasureWindow())
        measure->Refresh();
    m_view.update();
}
