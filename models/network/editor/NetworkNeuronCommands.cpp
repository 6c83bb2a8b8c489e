// The network setup view's neuron commands: adding neurons (one, several arranged, several
// placed by clicks, a matrix), arranging them, deleting them (a picked one, one click
// after another, all), zapping, selecting by IDs, automatic colours, and the context
// menu's forms of these on the neuron under the right click.
#include "models/network/editor/NetworkNeuronCommands.h"
#include "controls/IDLists.h"
#include "controls/NetworkSelectNeurons.h"
#include "controls/NotifyNoShowAgain.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "modelbase/RunController.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkMatrixSetup.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "models/network/editor/NetworkSetupWindows.h"
#include "platform/CFormat.h"
#include "platform/Ui.h"

#include <algorithm>

namespace {
const QString kAutoarrangeWarning = QStringLiteral(
    "Warning: Autoarrange will re-arrange existing neural circuits. If you do not want this, Cancel, and select "
    "Placeable.");
const QString kArrangeOverflow =
    QStringLiteral("Warning: there are more neurons than will fit on the screen. Either increase screen size, "
                   "decrease grid spacing, or decrease the number of neurons.");
const QString kDeleteAllQuestion = QStringLiteral(
    "Are you sure that you want to delete all the neurons and connexions in the circuit, leaving just one default "
    "neuron?");
const QString kMatrixQuestion = QStringLiteral("This will clear the existing circuit. Continue?");

// A keyed Yes/No question with the "Do not show again" box; true for Yes.
bool NeuronCmdAsk(QWidget* parent, const QString& text, const QString& key)
{
    // Only an answer of 1 counts as Yes. The callers return on anything else before they have
    // touched the circuit, so a No leaves everything as it was.
    CNotifyNoShowAgain notice(text, 0, QStringLiteral("Information"), 1, parent);
    return notice.AskUnlessSuppressed(key, 1) == 1;
}

// The neuron count changed: the windows and the other views told.
void NeuronCountChanged(INetworkSetupView& view)
{
    // The circuit is used without a test, so callers come here only while there is one, and only
    // after the change, because the count is read now. The document, by contrast, may be missing.
    view.Windows().ShowMaxId(view.Circuit()->m_circuit.NeuronCount());
    if (view.Document())
        view.Document()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
}

// One neuron per click until a click is cancelled.
void PlaceNeuronsByClicks(INetworkSetupView& view)
{
    // One request covers one click, so the callback asks for the next one itself. A null from
    // AddNeuronAtPoint, which means that the circuit has gone, ends the chain.
    view.PlaceAtNextClick([&view](CPoint at, bool) {
        if (AddNeuronAtPoint(view, at))
            PlaceNeuronsByClicks(view);
    });
}

void ArrangeNeurons(INetworkSetupView& view)
{
    // The result is kept and reported last: the view already shows the new arrangement when the
    // overflow warning appears, and the warning takes nothing back.
    const bool fitted = view.Circuit()->m_editing.ArrangeNeurons(view.GetLayoutRect());
    view.Edited({NetworkEdit::kCircuit});
    if (!fitted)
        AfxMessageBox(kArrangeOverflow, MB_OK | MB_ICONEXCLAMATION);
}

void AutoarrangeNeurons(INetworkSetupView& view)
{
    CNetworkData* data = view.Circuit();
    // With no neuron or just one there is no arrangement to lose, so the warning is left out.
    if (data->m_circuit.NeuronCount() > 1 &&
        AfxMessageBox(kAutoarrangeWarning, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    CNetworkMultiAddNeuron dlg(view.DialogParent());
    if (dlg.DoModal() != IDOK)
        return;
    // The new neurons are all made at the same point, 0, 0; the arranging below is what spreads
    // them out. It moves the older neurons too, hence the warning above.
    for (int i = 0; i < dlg.m_nCount; ++i)
        data->m_editing.AddNeuron(0, 0);
    // Arranging comes first, so that the other views, told of the new count next, find the neurons
    // at their final places.
    ArrangeNeurons(view);
    NeuronCountChanged(view);
}

// The shape is checked before anything is deleted. The results are cleared as "Delete
// all" clears them: the question already asked covers them.
void BuildNeuronMatrix(INetworkSetupView& view)
{
    CNetworkData* data = view.Circuit();
    // Taken before the build changes the count, since it is needed twice. With 12 neurons the
    // question is asked and BuildMatrix gets false as its last argument; with none there is no
    // question and it gets true.
    const bool replacing = data->m_circuit.NeuronCount() > 0;
    if (replacing && !NeuronCmdAsk(view.DialogParent(), kMatrixQuestion, QStringLiteral("NetworkMatrix")))
        return;
    CNetworkMatrixSetup dlg(*data, view.DialogParent());
    if (dlg.DoModal() != IDOK)
        return;
    const NetworkMatrixShape shape = dlg.Shape();
    const QString refusal = NetworkMatrixRefusal(shape);
    if (!refusal.isEmpty()) {
        AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Sent while the old circuit still stands, and only once the question, the dialog and the
    // shape check have all been passed: leaving at any of those keeps the results.
    if (view.Document())
        view.Document()->UpdateAllViews(HINT_NETWORK_CLEAR_RESULTS);
    if (!data->m_editing.BuildMatrix(shape, view.GetLayoutRect(), !replacing))
        return;
    NeuronCountChanged(view);
    view.GrowLayoutToFit();
    view.Edited({NetworkEdit::kCircuit});
}

// Deletes neuron n through the data (which may refuse); false when not deleted.
bool DeleteNeuronAndUpdate(INetworkSetupView& view, int n)
{
    // The circuit is fetched and tested again here because this mostly runs from a later click,
    // not while the command itself is running.
    CNetworkData* data = view.Circuit();
    if (!data || !data->m_editing.DeleteNeuron(n))
        return false;
    NeuronCountChanged(view);
    view.Edited({NetworkEdit::kCircuit});
    return true;
}

// One click after another until a miss, a refusal, or one neuron is left.
void MultiDeleteNeurons(INetworkSetupView& view)
{
    // Tested afresh before each pick. From three neurons, two successful clicks bring the count to
    // one, and the third call returns without asking for another click.
    if (!view.Circuit() || view.Circuit()->m_circuit.NeuronCount() <= 1)
        return;
    view.PickItem(view.Circuit()->m_circuit.m_neurons, [&view](int n) {
        if (DeleteNeuronAndUpdate(view, n))
            MultiDeleteNeurons(view);
    });
}

void DeleteAllNeurons(INetworkSetupView& view)
{
    CNetworkData* data = view.Circuit();
    if (!NeuronCmdAsk(view.DialogParent(), kDeleteAllQuestion, QStringLiteral("NetworkDelAllNeurons")))
        return;
    // The results are cleared before the neurons go, so the views handle this hint with the old
    // circuit still in place.
    if (view.Document())
        view.Document()->UpdateAllViews(HINT_NETWORK_CLEAR_RESULTS);
    data->m_editing.DeleteAll();
    NeuronCountChanged(view);
    view.Edited({NetworkEdit::kCircuit});
}

void ZapChanged(INetworkSetupView& view, const std::vector<int>& changed)
{
    // The list holds what SetZapped changed. When it is empty, the document is not marked modified
    // and no run is started.
    if (changed.empty())
        return;
    view.MarkModified();
    view.Repaint();
    // An automatic run starts only when none is under way. A running or paused one is left to go
    // on and is not started again.
    if ((RunState == RUN_NONE || RunState == RUN_STOPPED) && view.Document())
        view.Document()->Run().RunIfAutoRun();
}

void ZapNeurons(INetworkSetupView& view, bool zap)
{
    CNetworkData* data = view.Circuit();
    // A selection is zapped at once, members of selected groups included. Without one the user
    // picks a single neuron, and the callback asks the view for the circuit at that moment and
    // does not hold on to this pointer.
    const std::vector<int> targets = data->m_editing.GetSelectedNeuronsAndGroupMembers();
    if (targets.empty())
        view.PickItem(data->m_circuit.m_neurons,
                      [&view, zap](int n) { ZapChanged(view, view.Circuit()->m_circuit.SetZapped({n}, zap)); });
    else
        ZapChanged(view, data->m_circuit.SetZapped(targets, zap));
}

// The IDs are taken in order; one beyond the circuit ends the selection there.
void SelectNeuronsByID(INetworkSetupView& view)
{
    CNetworkData* data = view.Circuit();
    CNetworkSelectNeurons dlg(false, view.DialogParent());
    // The dialog opens with the present selection as its list, so the user can edit it instead of
    // typing it again.
    dlg.m_strList = FormatIDList(data->m_circuit.GetSelectedNeurons());
    if (dlg.DoModal() != IDOK)
        return;
    std::vector<int> ids;
    if (!ParseIDList(ids, 1, dlg.m_strList, 999999, true, false, true, false))
        return;
    // Done only after the list has been parsed: Cancel or an unreadable list keeps the old
    // selection.
    data->m_circuit.DeselectAllNeurons();
    for (int n : ids) {
        // The indices count from 0 and the message from 1: n = 11 in a circuit of 10 neurons is
        // reported as neuron 12. For the indices 0, 49, 1 there, neuron 0 stays selected and 1 is
        // never reached.
        if (n >= data->m_circuit.NeuronCount()) {
            AfxMessageBox(
                FormatC("There is no neuron %d: the circuit has %d neurons.", n + 1, data->m_circuit.NeuronCount()),
                MB_OK | MB_ICONEXCLAMATION);
            break;
        }
        data->m_circuit.Neuron(n)->selected = 1;
    }
    view.Repaint();
}

void AutoColour(INetworkSetupView& view)
{
    view.Circuit()->m_circuit.AutoColourNeurons();
    view.MarkModified();
    // Only colours changed, so the other views get the repaint hint and not the circuit hint that
    // a changed neuron count sends.
    if (view.Document())
        view.Document()->UpdateAllViews(kNetworkRepaintHint);
    view.Repaint();
}

// With no context target (the command came from elsewhere) each picks its neuron.
void AddContextNeuronCommands(INetworkSetupView& view)
{
    view.OfferCommand(
        ID_NET_CTX_ADD_NEURON,
        [&view] {
            const NetworkContextTarget target = view.TakeContext();
            if (target.set)
                AddNeuronAtPoint(view, target.at);
            else
                AddNeuronAtClick(view);
        },
        false);
    // Runs an action on the right-clicked neuron at once, or hands it to a pick for later. A set
    // target whose index is negative or past the count does nothing; it does not fall back to a
    // pick.
    const auto onNeuron = [&view](std::function<void(int)> act) {
        const NetworkContextTarget target = view.TakeContext();
        CNetworkData* data = view.Circuit();
        if (!target.set && data)
            view.PickItem(data->m_circuit.m_neurons, std::move(act));
        else if (target.neuron >= 0 && data && target.neuron < data->m_circuit.NeuronCount())
            act(target.neuron);
    };
    view.OfferCommand(
        ID_NET_CTX_DELETE_NEURON, [&view, onNeuron] { onNeuron([&view](int n) { DeleteNeuronAndUpdate(view, n); }); },
        false);
    view.OfferCommand(
        ID_NET_CTX_ZAP,
        [&view, onNeuron] {
            onNeuron([&view](int n) {
                // The present state is read when the action runs and then inverted, so the same
                // command zaps a live neuron and restores a zapped one.
                ZapChanged(view, view.Circuit()->m_circuit.SetZapped({n}, !view.Circuit()->m_runControl.IsZapped(n)));
            });
        },
        false);
    view.OfferCommand(
        ID_NET_CTX_DESELECT_NEURON,
        [&view, onNeuron] {
            onNeuron([&view](int n) {
                view.Circuit()->m_circuit.Neuron(n)->selected = 0;
                view.Repaint();
            });
        },
        false);
}

} // namespace

void AddNeuronCommands(INetworkSetupView& view)
{
    // The rules disable these without a circuit; run directly they do nothing then.
    const auto offer = [&view](UINT id, std::function<void()> command) {
        // The commands offered through this wrapper use the circuit without testing it, so this
        // check must stay in front of them. It holds for the start of a command only; a callback
        // that waits for a click runs after it.
        view.OfferCommand(id, [&view, command = std::move(command)] {
            if (view.Circuit())
                command();
        });
    };
    // Offered without the wrapper: AddNeuronAtPoint makes its own test for a circuit when the
    // click arrives.
    view.OfferCommand(ID_NET_ADD_NEURON, [&view] { AddNeuronAtClick(view); });
    offer(ID_NET_MULTI_ADD_AUTOARRANGE, [&view] { AutoarrangeNeurons(view); });
    offer(ID_NET_MULTI_ADD_PLACEABLE, [&view] { PlaceNeuronsByClicks(view); });
    offer(ID_NET_NEURON_MATRIX, [&view] { BuildNeuronMatrix(view); });
    offer(ID_NET_DELETE_NEURON, [&view] {
        view.PickItem(view.Circuit()->m_circuit.m_neurons, [&view](int n) { DeleteNeuronAndUpdate(view, n); });
    });
    offer(ID_NET_MULTI_DELETE_NEURONS, [&view] { MultiDeleteNeurons(view); });
    offer(ID_NET_DELETE_ALL_NEURONS, [&view] { DeleteAllNeurons(view); });
    offer(ID_NET_ZAP, [&view] { ZapNeurons(view, true); });
    offer(ID_NET_UNZAP, [&view] { ZapNeurons(view, false); });
    offer(ID_NET_ARRANGE_NEURONS, [&view] { ArrangeNeurons(view); });
    offer(ID_NET_SELECT_NEURONS, [&view] { SelectNeuronsByID(view); });
    offer(ID_NET_AUTO_COLOUR, [&view] { AutoColour(view); });
    AddContextNeuronCommands(view);
}

CNetworkNeuron* AddNeuronAtPoint(INetworkSetupView& view, CPoint at)
{
    CNetworkData* data = view.Circuit();
    if (!data)
        return nullptr;
    const CRect layout = view.GetLayoutRect();
    // The right and bottom edges lie outside the layout, hence the - 1: in a layout from 0 to 800,
    // a click at 850 becomes 799 and one at -5 becomes 0. The inner max keeps the upper bound from
    // falling below the lower one in an empty layout, which std::clamp does not allow.
    at.x = std::clamp(at.x, layout.left, std::max(layout.left, layout.right - 1));
    at.y = std::clamp(at.y, layout.top, std::max(layout.top, layout.bottom - 1));
    CNetworkNeuron* neuron = data->m_editing.AddNeuron(at.x, at.y);
    // Snapping moves the finished neuron by its centre, so it is the centre that lands on the grid
    // point.
    if (data->m_layout.m_bSnapToGrid) {
        const CPoint snapped = data->m_editing.SnapToGrid(at.x, at.y);
        neuron->MoveCentreTo(snapped.x, snapped.y);
    }
    NeuronCountChanged(view);
    view.AfterCircuitEdit();
    // PlaceNeuronsByClicks goes on for as long as this is not null.
    return neuron;
}

void AddNeuronAtClick(INetworkSetupView& view)
{
    // Returns at once; the neuron is made when the click comes. The callback holds the view by
    // reference, so the view must still exist then.
    view.PlaceAtNextClick([&view](CPoint at, bool) { AddNeuronAtPoint(view, at); });
}
