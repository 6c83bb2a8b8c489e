// The network setup view's file and clipboard commands: single neurons to and from neuron files
// and the clipboard, the neuron descriptions as text, circuits and groups on the
// clipboard, and the parameter reports to a text file or the clipboard. The context menu's
// forms act on what it was opened on; from the menu bar the same commands ask the user to
// click the neuron, group or point they act on. The operations themselves are
// NetworkFileCommands.h's.
#include "models/network/editor/NetworkClipboardCommands.h"
#include "models/network/core/NetworkCxText.h"
#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkReports.h"
#include "models/network/core/NeuronEnvironment.h"
#include "models/network/dialogs/NetworkEditorHost.h"
#include "models/network/dialogs/NetworkNeuronProps.h"
#include "models/network/editor/NetworkFileCommands.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "models/network/editor/NetworkSetupWindows.h"

#include "modelbase/DocumentBase.h"
#include "platform/Commands.h"

#include <functional>
#include <memory>

namespace {

// The top-most neuron drawn on the setup view (not inside a group) under a layout point.
int LayoutNeuronAt(const CNetworkData& data, CPoint at)
{
    for (int i = data.m_circuit.NeuronCount() - 1; i >= 0; --i)
        if (data.m_circuit.Neuron(i)->tag < 0 && data.m_circuit.Neuron(i)->HitTest(at.x, at.y))
            return i;
    return -1;
}

int LayoutGroupAt(const CNetworkData& data, CPoint at)
{
    for (int i = data.m_circuit.m_groups.GetSize() - 1; i >= 0; --i)
        if (data.m_circuit.Group(i)->HitTest(at.x, at.y))
            return i;
    return -1;
}

// One parameter report: its section, the title of its save dialog, and whether the user
// first clicks the neuron it tells of.
struct FileReport {
    UINT toFile;
    UINT toClipboard;
    const char* dialogTitle;
    QString (*section)(CNetworkData& data, int neuron);
    bool picksNeuron = false;
};

QString ConnexionsSection(CNetworkData& data, int)
{
    return GetConnexionText(data);
}

QString StimuliSection(CNetworkData& data, int)
{
    QString text;
    data.m_editing.CopyStimuliAsText(text);
    return text;
}

const FileReport kFileReports[] = {
    {ID_NET_EXPORT_WHOLE_FILE, ID_NET_EXPORT_WHOLE_CLIPBOARD, "Save whole circuit parameters",
     [](CNetworkData& d, int) { return netreport::GetWholeCircuitText(d); }},
    {ID_NET_EXPORT_NEURONS_FILE, ID_NET_EXPORT_NEURONS_CLIPBOARD, "Save neuron parameters",
     [](CNetworkData& d, int) { return netreport::GetNeuronsText(d); }},
    {ID_NET_EXPORT_NEURON_FILE, ID_NET_EXPORT_NEURON_CLIPBOARD, "Save neuron parameters",
     [](CNetworkData& d, int n) { return netreport::GetNeuronText(d, n); }, true},
    {ID_NET_EXPORT_LINK_MAP_FILE, ID_NET_EXPORT_LINK_MAP_CLIPBOARD, "Save compartment linkage map",
     [](CNetworkData& d, int) { return netreport::GetCompartmentLinkMapText(d); }},
    {ID_NET_EXPORT_CX_FILE, ID_NET_EXPORT_CX_CLIPBOARD, "Save connection list", ConnexionsSection},
    {ID_NET_EXPORT_SPIKING_FILE, ID_NET_EXPORT_SPIKING_CLIPBOARD, "Save spiking synapse properties",
     [](CNetworkData& d, int) { return netreport::GetSpikingTypesText(d); }},
    {ID_NET_EXPORT_NONSPIKING_FILE, ID_NET_EXPORT_NONSPIKING_CLIPBOARD, "Save non-spiking synapse properties",
     [](CNetworkData& d, int) { return netreport::GetNonSpikingTypesText(d); }},
    {ID_NET_EXPORT_ELECTRICAL_FILE, ID_NET_EXPORT_ELECTRICAL_CLIPBOARD, "Save electrical synapse properties",
     [](CNetworkData& d, int) { return netreport::GetElectricalTypesText(d); }},
    {ID_NET_EXPORT_NEUROMOD_FILE, ID_NET_EXPORT_NEUROMOD_CLIPBOARD, "Save neuromodulator properties",
     [](CNetworkData& d, int) { return netreport::GetNeuromodTypesText(d); }},
    // These two save dialogs name their report.
    {ID_NET_EXPORT_STIMULI_FILE, ID_NET_EXPORT_STIMULI_CLIPBOARD, "Save external stimuli", StimuliSection},
    {ID_NET_EXPORT_DRUGS_FILE, ID_NET_EXPORT_DRUGS_CLIPBOARD, "Save drug and light properties",
     [](CNetworkData& d, int) { return netreport::GetDrugsText(d); }},
};

// After neurons came in: the other views learn of the circuit, an open neuron window of
// the new count, and the layout grows to hold them.
void ShowMaxIdAndRedraw(INetworkSetupView& view)
{
    if (CNetworkNeuronProps* props = view.Windows().NeuronProps())
        if (CNetworkData* data = view.Circuit())
            props->ShowMaxId(data->m_circuit.NeuronCount());
    view.MarkModified();
    if (view.Document())
        view.Document()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
    view.AfterCircuitEdit();
    view.Edited({NetworkEdit::kCircuit});
}

// The neuron the context menu was opened on, else the one the user clicks next; a click on
// nothing, Escape or the right button does nothing.
void ActOnNeuron(INetworkSetupView& view, std::function<void(CNetworkData&, int)> act)
{
    const NetworkContextTarget at = view.TakeContext();
    CNetworkData* data = view.Circuit();
    if (at.set) {
        if (data && at.neuron >= 0 && at.neuron < data->m_circuit.NeuronCount())
            act(*data, at.neuron);
        return;
    }
    view.PlaceAtNextClick([&view, act](CPoint point, bool) {
        CNetworkData* now = view.Circuit();
        const int n = now ? LayoutNeuronAt(*now, point) : -1;
        if (n >= 0)
            act(*now, n);
    });
}

// The context menu's point, else the point the user clicks next (Escape gives it up).
void ActAtPoint(INetworkSetupView& view, std::function<void(CNetworkData&, CPoint)> act)
{
    const NetworkContextTarget at = view.TakeContext();
    const auto run = [&view, act](CPoint point, bool) {
        if (CNetworkData* data = view.Circuit())
            act(*data, point);
    };
    if (at.set)
        run(at.at, false);
    else
        view.PlaceAtNextClick(run);
}

void AfterPaste(INetworkSetupView& view, const netfiles::PasteOutcome& outcome)
{
    if (outcome.descriptionsChanged)
        if (CNetworkNeuronProps* props = view.Windows().NeuronProps())
            props->SelectNeuron(props->EditedIndex());
    if (outcome.changed)
        ShowMaxIdAndRedraw(view);
}

} // namespace

void AddClipboardCommands(INetworkSetupView& view)
{
    // The synapse-type tables as text; the randomised neuron values listed.
    const std::pair<UINT, int> typeTables[] = {{ID_NET_COPY_SPIKING_TYPES, SynapseTypeTables::KindSpiking},
                                               {ID_NET_COPY_NONSPIKING_TYPES, SynapseTypeTables::KindNonSpiking},
                                               {ID_NET_COPY_ELECTRICAL_TYPES, SynapseTypeTables::KindElectrical},
                                               {ID_NET_COPY_NEUROMOD_TYPES, SynapseTypeTables::KindNeuromod}};
    for (const auto& [id, kind] : typeTables)
        view.OfferCommand(id, [&view, kind = kind] {
            if (const CNetworkData* data = view.Circuit())
                netfiles::CopySynapseTypes(view.DialogParent(), *data, kind);
        });
    view.OfferCommand(ID_NET_PASTE_TYPES, [&view] {
        CNetworkData* data = view.Circuit();
        const int kind = data ? netfiles::PasteSynapseTypes(*data) : -1;
        if (kind >= 0)
            view.Edited(NetworkEdit::Type(kind, -1));
    });
    view.OfferCommand(ID_NET_LIST_RANDOMIZED_PARAMS, [&view] {
        if (const CNetworkData* data = view.Circuit())
            netfiles::ShowRandomizedParameters(view.DialogParent(), *data);
    });
    // Each command finds the data again when it acts: a pick may end after a new file.
    const auto withData = [&view](auto act) {
        return [&view, act] {
            if (CNetworkData* data = view.Circuit())
                act(*data);
        };
    };
    // A neuron read from a file or the clipboard: at the context click, else where the
    // user clicks next (Escape gives it up).
    const auto place = [&view](std::shared_ptr<CNetworkNeuron> neuron, const NetworkContextTarget& at) {
        const auto drop = [&view, neuron](CPoint point, bool) {
            CNetworkData* data = view.Circuit();
            if (!data)
                return;
            if (data->m_layout.m_bSnapToGrid)
                point = data->m_editing.SnapToGrid(point.x, point.y);
            auto added = std::make_unique<CNetworkNeuron>(*neuron);
            CNetworkNeuron& placed = *added;
            data->m_circuit.m_neurons.Add(std::move(added));
            // Its drawn size, which places its centre, is the network's once it belongs to it.
            data->m_editing.FillLayoutDisplay();
            placed.MoveCentreTo(point.x, point.y);
            ShowMaxIdAndRedraw(view);
        };
        if (at.set)
            drop(at.at, false);
        else
            view.PlaceAtNextClick(drop);
    };
    view.OfferCommand(ID_NET_CTX_LOAD_NEURON, [&view, place] {
        const NetworkContextTarget at = view.TakeContext();
        if (std::shared_ptr<CNetworkNeuron> neuron = AskAndLoadNetworkNeuron())
            place(neuron, at);
    });
    view.OfferCommand(ID_NET_CTX_PASTE_NEURON, [&view, place] {
        const NetworkContextTarget at = view.TakeContext();
        CNetworkData* data = view.Circuit();
        if (!data)
            return;
        if (at.set && at.neuron >= 0) {
            bool rectChanged = false;
            if (!netfiles::PasteNeuronOnto(view.DialogParent(), *data, at.neuron, rectChanged))
                return;
            if (view.Windows().NeuronProps())
                view.Windows().DialogClosed(view.Windows().NeuronProps());
            view.Edited({NetworkEdit::kCircuit});
            return;
        }
        if (std::shared_ptr<CNetworkNeuron> neuron = netfiles::PasteNeuron(view.DialogParent()))
            place(neuron, at);
    });
    view.OfferCommand(ID_NET_CTX_SAVE_NEURON, [&view] {
        ActOnNeuron(view, [](CNetworkData& d, int n) { d.m_circuit.Neuron(n)->SaveToFile(); });
    });
    view.OfferCommand(ID_NET_CTX_COPY_NEURON, [&view] {
        ActOnNeuron(view,
                    [&view](CNetworkData& d, int n) { d.m_circuit.Neuron(n)->CopyToClipboard(view.DialogParent()); });
    });
    view.OfferCommand(ID_NET_COPY_DESCRIPTIONS,
                      withData([&view](CNetworkData& d) { netfiles::CopyDescriptions(view.DialogParent(), d); }));
    view.OfferCommand(ID_NET_PASTE_DESCRIPTIONS,
                      withData([&view](CNetworkData& d) { AfterPaste(view, netfiles::PasteDescriptions(d)); }));
    view.OfferCommand(ID_NET_CTX_COPY_SELECTED_CIRCUIT, [&view] {
        view.TakeContext();
        if (CNetworkData* data = view.Circuit())
            netfiles::CopySelectedCircuit(view.DialogParent(), *data);
    });
    view.OfferCommand(ID_NET_CTX_PASTE_CIRCUIT, [&view] {
        ActAtPoint(view, [&view](CNetworkData& d, CPoint at) {
            AfterPaste(view, netfiles::PasteCircuitAt(view.DialogParent(), d, at, CPoint(0, 0)));
        });
    });
    view.OfferCommand(ID_NET_CTX_PASTE_GROUP, [&view] {
        ActAtPoint(view, [&view](CNetworkData& d, CPoint at) {
            AfterPaste(view, netfiles::PasteGroupAt(view.DialogParent(), d, at, CPoint(0, 0)));
        });
    });
    view.OfferCommand(ID_NET_CTX_COPY_GROUP, [&view] {
        const NetworkContextTarget at = view.TakeContext();
        if (at.set) {
            if (CNetworkData* data = view.Circuit())
                netfiles::CopyGroup(view.DialogParent(), *data, at.group);
            return;
        }
        view.PlaceAtNextClick([&view](CPoint point, bool) {
            CNetworkData* data = view.Circuit();
            if (data && LayoutGroupAt(*data, point) >= 0)
                netfiles::CopyGroup(view.DialogParent(), *data, LayoutGroupAt(*data, point));
        });
    });
    for (const FileReport& report : kFileReports) {
        const auto exportTo = [&view, &report](bool toFile) {
            return [&view, &report, toFile] {
                const auto write = [&view, &report, toFile](CNetworkData& data, int neuron) {
                    const QString title = view.Document() ? view.Document()->GetTitle() : QString();
                    const QString section = report.section(data, neuron);
                    if (toFile)
                        netfiles::ExportReportToFile(section, title, QString::fromUtf8(report.dialogTitle));
                    else
                        netfiles::ExportReportToClipboard(view.DialogParent(), section, title);
                };
                if (report.picksNeuron)
                    ActOnNeuron(view, write);
                else if (CNetworkData* data = view.Circuit())
                    write(*data, -1);
            };
        };
        view.OfferCommand(report.toFile, exportTo(true));
        view.OfferCommand(report.toClipboard, exportTo(false));
    }
}
