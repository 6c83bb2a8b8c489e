// The setup view's neuron commands: adding neurons (one, several arranged, several placed
// by clicks, a matrix), arranging them, deleting them (a picked one, one click after
// another, all), zapping, selecting by IDs, automatic colours, and the context menu's
// forms of these on the neuron under the right click.
#include "controls/IDLists.h"
#include "controls/NetworkSelectNeurons.h"
#include "controls/NotifyNoShowAgain.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "modelbase/RunController.h"
#include "models/network/dialogs/NetworkMatrixSetup.h"
#include "models/network/dialogs/NetworkNeuronProps.h"
#include "models/network/editor/NetworkSetup.h"
#include "models/network/editor/NetworkSetupIds.h"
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
    // The key is what a "Do not show again" is stored under, so each question needs its own; a
    // result of 1 stands for Yes.
    CNotifyNoShowAgain notice(text, 0, QStringLiteral("Information"), 1, parent);
    return notice.AskUnlessSuppressed(key, 1) == 1;
}
} // namespace

// One rule from CommandRule() serves the commands bound here. Most lambdas just forward to a
// method; the single delete first has PickItem find a neuron and ignores the result of
// DeleteNeuronAndUpdate, since only the repeated delete needs to know whether to go on.
void CNetworkSetup::AddNeuronCommands()
{
    const auto rule = CommandRule();
    AddCommand(
        ID_NET_MULTI_ADD_AUTOARRANGE, [this] { AutoarrangeNeurons(); }, rule);
    AddCommand(
        ID_NET_MULTI_ADD_PLACEABLE, [this] { PlaceNeuronsByClicks(); }, rule);
    AddCommand(
        ID_NET_NEURON_MATRIX, [this] { BuildNeuronMatrix(); }, rule);
    AddCommand(
        ID_NET_DELETE_NEURON, [this] { PickItem(Data()->m_neurons, [this](int n) { DeleteNeuronAndUpdate(n); }); },
        rule);
    AddCommand(
        ID_NET_MULTI_DELETE_NEURONS, [this] { MultiDeleteNeurons(); }, rule);
    AddCommand(
        ID_NET_DELETE_ALL_NEURONS, [this] { DeleteAllNeurons(); }, rule);
    AddCommand(
        ID_NET_ZAP, [this] { ZapNeurons(true); }, rule);
    AddCommand(
        ID_NET_UNZAP, [this] { ZapNeurons(false); }, rule);
    AddCommand(
        ID_NET_ARRANGE_NEURONS, [this] { ArrangeNeurons(); }, rule);
    AddCommand(
        ID_NET_SELECT_NEURONS, [this] { SelectNeuronsByID(); }, rule);
    AddCommand(
        ID_NET_AUTO_COLOUR, [this] { AutoColour(); }, rule);
    AddContextNeuronCommands();
}

// With no context target (the command came from elsewhere) each picks its neuron.
void CNetworkSetup::AddContextNeuronCommands()
{
    AddCommand(ID_NET_CTX_ADD_NEURON, [this] {
        // The target is taken once into a local, so the test and the point used come from the same
        // right click.
        const ContextTarget target = TakeContext();
        if (target.set)
            AddNeuronAtPoint(target.at);
        else
            AddNeuronAtClick();
    });
    // Three outcomes: with no target set, the user picks a neuron; with a target on an existing
    // neuron, act runs on it at once; otherwise, as for a negative index or one past the end,
    // nothing happens. In a circuit of 3 neurons, targets 0 to 2 act and 3 is dropped.
    const auto onNeuron = [this](std::function<void(int)> act) {
        const ContextTarget target = TakeContext();
        if (!target.set && Data())
            PickItem(Data()->m_neurons, std::move(act));
        else if (target.neuron >= 0 && Data() && target.neuron < Data()->NeuronCount())
            act(target.neuron);
    };
    // onNeuron is captured by copy because the local is gone by the time the command runs.
    AddCommand(ID_NET_CTX_DELETE_NEURON, [this, onNeuron] { onNeuron([this](int n) { DeleteNeuronAndUpdate(n); }); });
    AddCommand(ID_NET_CTX_ZAP, [this, onNeuron] {
        // Toggles: the new state is the opposite of the neuron's present one, and ZapChanged gets
        // the list that SetZapped returns.
        onNeuron([this](int n) { ZapChanged(Data()->SetZapped({n}, !Data()->IsZapped(n))); });
    });
    AddCommand(ID_NET_CTX_DESELECT_NEURON, [this, onNeuron] {
        onNeuron([this](int n) {
            // Only this view is repainted; deselecting does not mark the document as modified
            // here.
            Data()->Neuron(n)->selected = 0;
            update();
        });
    });
}

// Called after each change in the number of neurons, so that the stored count and the properties
// dialog, when there is one, stay in step with the circuit.
void CNetworkSetup::ShowMaxId(int count)
{
    ActiveObjectCount = count;
    if (CNetworkNeuronProps* props = NeuronProps())
        props->ShowMaxId(count);
}

// ---- Adding ----

CNetworkNeuron* CNetworkSetup::AddNeuronAtPoint(CPoint at)
{
    CNetworkData* data = Data();
    if (!data)
        return nullptr;
    const CRect layout = GetLayoutRect();
    // The right and bottom edges are exclusive, hence the - 1: with left 10 and right 200, a click
    // at 250 lands on 199. The inner max keeps the upper bound from falling below the lower, which
    // std::clamp requires: with left and right both 10, the bounds are 10 and 10 rather than 10
    // and 9.
    at.x = std::clamp(at.x, layout.left, std::max(layout.left, layout.right - 1));
    at.y = std::clamp(at.y, layout.top, std::max(layout.top, layout.bottom - 1));
    CNetworkNeuron* neuron = data->AddNeuron(at.x, at.y);
    // Snapping works from the clamped point and moves the centre of the neuron already added.
    if (data->m_bSnapToGrid) {
        const CPoint snapped = data->SnapToGrid(at.x, at.y);
        neuron->MoveCentreTo(snapped.x, snapped.y);
    }
    ShowMaxId(data->NeuronCount());
    if (GetDocument())
        GetDocument()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
    AfterCircuitEdit();
    return neuron;
}

// One neuron per click until a click is cancelled.
void CNetworkSetup::PlaceNeuronsByClicks()
{
    // The callback arms the next click itself, so the chain also ends when AddNeuronAtPoint
    // returns null because there is no data.
    PlaceAtNextClick([this](CPoint at, bool) {
        if (AddNeuronAtPoint(at))
            PlaceNeuronsByClicks();
    });
}

void CNetworkSetup::AutoarrangeNeurons()
{
    CNetworkData* data = Data();
    if (!data)
        return;
    // A circuit of one neuron or none has no arrangement worth a warning. Cancelling here or in
    // the dialog leaves the circuit as it was.
    if (data->NeuronCount() > 1 && AfxMessageBox(kAutoarrangeWarning, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    CNetworkMultiAddNeuron dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    // The new neurons all start at (0, 0) and get their places from ArrangeNeurons, which must
    // therefore follow the loop. A count of 0 adds nothing but still rearranges the existing ones.
    for (int i = 0; i < dlg.m_nCount; ++i)
        data->AddNeuron(0, 0);
    ArrangeNeurons();
    ShowMaxId(data->NeuronCount());
    if (GetDocument())
        GetDocument()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
}

void CNetworkSetup::ArrangeNeurons()
{
    CNetworkData* data = Data();
    if (!data)
        return;
    // The result is kept until CircuitChanged has run, so the new positions are announced before
    // the message box waits for the user; a poor fit is reported, not undone.
    const bool fitted = data->ArrangeNeurons(GetLayoutRect());
    CircuitChanged();
    if (!fitted)
        AfxMessageBox(kArrangeOverflow, MB_OK | MB_ICONEXCLAMATION);
}

// The shape is checked before anything is deleted. The results are cleared as "Delete
// all" clears them: the question already asked covers them.
void CNetworkSetup::BuildNeuronMatrix()
{
    CNetworkData* data = Data();
    if (!data)
        return;
    // Read before anything changes, because it decides both whether to ask and, negated, the last
    // argument of BuildMatrix.
    const bool replacing = data->NeuronCount() > 0;
    if (replacing && !NeuronCmdAsk(this, kMatrixQuestion, QStringLiteral("NetworkMatrix")))
        return;
    CNetworkMatrixSetup dlg(*data, this);
    if (dlg.DoModal() != IDOK)
        return;
    const NetworkMatrixShape shape = dlg.Shape();
    // An empty text means the shape is accepted. A refused one returns with both circuit and
    // results untouched.
    const QString refusal = NetworkMatrixRefusal(shape);
    if (!refusal.isEmpty()) {
        AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (GetDocument())
        GetDocument()->UpdateAllViews(HINT_NETWORK_CLEAR_RESULTS);
    if (!data->BuildMatrix(shape, GetLayoutRect(), !replacing))
        return;
    ShowMaxId(data->NeuronCount());
    if (GetDocument())
        GetDocument()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
    GrowLayoutToFit();
    CircuitChanged();
}

// ---- Deleting ----

bool CNetworkSetup::DeleteNeuronAndUpdate(int n)
{
    CNetworkData* data = Data();
    // False, for no data or a refused deletion, skips the updates and tells MultiDeleteNeurons to
    // stop.
    if (!data || !data->DeleteNeuron(n))
        return false;
    ShowMaxId(data->NeuronCount());
    if (GetDocument())
        GetDocument()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
    CircuitChanged();
    return true;
}

// One click after another until a miss, a refusal, or one neuron is left.
void CNetworkSetup::MultiDeleteNeurons()
{
    // Tested again on each re-entry: starting from 3 neurons, two deletions leave one, and no
    // third pick is offered.
    if (!Data() || Data()->NeuronCount() <= 1)
        return;
    PickItem(Data()->m_neurons, [this](int n) {
        if (DeleteNeuronAndUpdate(n))
            MultiDeleteNeurons();
    });
}

void CNetworkSetup::DeleteAllNeurons()
{
    CNetworkData* data = Data();
    if (!data || !NeuronCmdAsk(this, kDeleteAllQuestion, QStringLiteral("NetworkDelAllNeurons")))
        return;
    if (GetDocument())
        GetDocument()->UpdateAllViews(HINT_NETWORK_CLEAR_RESULTS);
    data->DeleteAll();
    // The count is read back rather than taken as 0, since a default neuron is to remain.
    ShowMaxId(data->NeuronCount());
    if (GetDocument())
        GetDocument()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
    CircuitChanged();
}

// ---- Zapping, selecting, colours ----

void CNetworkSetup::ZapNeurons(bool zap)
{
    CNetworkData* data = Data();
    if (!data)
        return;
    // Selected neurons and their group members come first; only when there are none is a neuron
    // picked. That callback asks for Data() afresh instead of holding the pointer, as the pick may
    // come later.
    const std::vector<int> targets = data->GetSelectedNeuronsAndGroupMembers();
    if (targets.empty())
        PickItem(Data()->m_neurons, [this, zap](int n) { ZapChanged(Data()->SetZapped({n}, zap)); });
    else
        ZapChanged(data->SetZapped(targets, zap));
}

void CNetworkSetup::ZapChanged(const std::vector<int>& changed)
{
    if (changed.empty())
        return;
    SetDocumentModified();
    update();
    // An automatic run starts only when none is in progress; in other run states the change is
    // made without a restart.
    if ((RunState == RUN_NONE || RunState == RUN_STOPPED) && GetDocument())
        GetDocument()->Run().RunIfAutoRun();
}

// The IDs are taken in order; one beyond the circuit ends the selection there.
void CNetworkSetup::SelectNeuronsByID()
{
    CNetworkData* data = Data();
    if (!data)
        return;
    CNetworkSelectNeurons dlg(false, this);
    dlg.m_strList = FormatIDList(data->GetSelectedNeurons());
    if (dlg.DoModal() != IDOK)
        return;
    std::vector<int> ids;
    // Returning before the deselection keeps the old selection when the text cannot be parsed. The
    // parsed values are used as zero-based indexes, so messages add 1.
    if (!ParseIDList(ids, 1, dlg.m_strList, 999999, true, false, true, false))
        return;
    data->DeselectAllNeurons();
    for (int n : ids) {
        // With 5 neurons and ids 1, 6, 2, index 1 is selected, 6 brings up "There is no neuron 7",
        // and 2 is never reached; what was selected before the break stays selected.
        if (n >= data->NeuronCount()) {
            AfxMessageBox(FormatC("There is no neuron %d: the circuit has %d neurons.", n + 1, data->NeuronCount()),
                          MB_OK | MB_ICONEXCLAMATION);
            break;
        }
        data->Neuron(n)->selected = 1;
    }
    update();
}

void CNetworkSetup::AutoColour()
{
    CNetworkData* data = Data();
    if (!data)
        return;
    data->AutoColourNeurons();
    SetDocumentModified();
    // Colours leave the circuit's structure alone, so the views get a repaint hint instead of the
    // circuit one.
    if (GetDocument())
        GetDocument()->UpdateAllViews(HINT_REPAINT);
    update();
}
