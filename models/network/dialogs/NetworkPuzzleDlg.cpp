/*
 * Shows a form of check boxes that decide what a user of the network may see or change. The form
 * is a constant table of controls, which the constructor hands to CFlagsDialog; a second table,
 * kNetworkPuzzleFlags, is then passed on with the network that holds the settings. A new
 * permission therefore needs a row here as well as its flag.
 */
#include "models/network/dialogs/NetworkPuzzleDlg.h"

#include "controls/FormTable.h"
#include "models/network/core/NetworkData.h"

#include <QLabel>
#include <QString>

namespace {

using PzKind = FormKind;

// The check boxes in the order of the form.
constexpr FormControl kPzControls[] = {
    {.kind = PzKind::Static,
     .text = "Checked items may be shown, all unchecked items will be hidden.",
     .rect = {6, 4, 208, 18}},
    {.kind = PzKind::Group, .text = "Circuit", .rect = {6, 24, 208, 92}},
    {.kind = PzKind::Group, .text = "Results", .rect = {6, 120, 208, 40}},
    {.id = IDC_NET_ALLOW_ADD_DEL,
     .kind = PzKind::Check,
     .text = "Allow add/del neurons",
     .tooltip = "Allow neurons to be added to and deleted from the circuit",
     .rect = {14, 36, 196, 10}},
    {.id = IDC_NET_ALLOW_CONNEXIONS,
     .kind = PzKind::Check,
     .text = "Allow show/edit connections",
     .tooltip = "Uncheck to hide connexions and prevent them being edited",
     .rect = {14, 49, 196, 10}},
    {.id = IDC_NET_ALLOW_DRUGS,
     .kind = PzKind::Check,
     .text = "Allow show/edit drug properties",
     .tooltip = "Allow drug properties to be examined and edited",
     .rect = {14, 62, 196, 10}},
    {.id = IDC_NET_ALLOW_TRACES,
     .kind = PzKind::Check,
     .text = "Allow view/edit trace display",
     .tooltip = "Allow the trace display to be viewed/edited",
     .rect = {14, 132, 196, 10}},
    {.id = IDC_NET_ALLOW_NEURON_PROPS,
     .kind = PzKind::Check,
     .text = "Allow show/edit neurons properties",
     .tooltip = "Allow neuron properties to be examined and edited",
     .rect = {14, 75, 196, 10}},
    {.id = IDC_NET_ALLOW_SYN_TYPES,
     .kind = PzKind::Check,
     .text = "Allow show/edit synaptic types",
     .tooltip = "Allow synaptic types to be examined and edited",
     .rect = {14, 88, 196, 10}},
    {.id = IDC_NET_ALLOW_SWITCH_DISPLAY,
     .kind = PzKind::Check,
     .text = "Allow switch trace display mode",
     .tooltip = "Allow switching the trace display mode",
     .rect = {14, 145, 196, 10}},
    {.id = IDC_NET_ALLOW_ZAP,
     .kind = PzKind::Check,
     .text = "Allow zap/unzap neurons",
     .tooltip = "Allow neurons to be 'zapped' (photo-ablated) and 'unzapped' (miraculously rescued)",
     .rect = {14, 101, 196, 10}},
    {.id = IDC_NET_LOCK_CONFIG,
     .kind = PzKind::Check,
     .text = "Lock configuration",
     .tooltip = "Prevent any changes via Configure views",
     .rect = {14, 166, 100, 10}},
    {.id = IDC_NET_FULL_SPIN_EDIT,
     .kind = PzKind::Check,
     .text = "Allow full spin edit",
     .tooltip = "Allow full configuration of spin buttons on edit controls",
     .rect = {114, 166, 100, 10}},
    {.id = IDOK, .kind = PzKind::DefaultButton, .text = "OK", .rect = {108, 184, 50, 14}},
    {.id = IDCANCEL, .kind = PzKind::Button, .text = "Cancel", .rect = {164, 184, 50, 14}},
};
// Checked at compile time, since a repeated id would leave two controls that cannot be told apart.
// The note and the two group frames set no id and do not count as a clash.
static_assert(HasUniqueIds(kPzControls));

} // namespace

// The size leaves a margin of 6 around the rows: the groups end at 6 + 208 = 214 of 220, the
// buttons at 184 + 14 = 198 of 204. Rows added below need a larger height.
CNetworkHideShow::CNetworkHideShow(CNetworkData& data, QWidget* parent)
    : CFlagsDialog(IDD, QStringLiteral("Puzzle"), kPzControls, 220, 204, parent)
{
    SetFlags(kNetworkPuzzleFlags, data);
    // Picks the first label created, which is the note as long as it stays the first static row of
    // the table. On an empty list value(0) gives null, hence the test. The note's rectangle is 18
    // high against 10 for a check box, which leaves room for the wrapped text.
    if (auto* note = findChildren<QLabel*>().value(0))
        note->setWordWrap(true);
}
