/*
 * Edits a working copy of one group's description and colour, and writes it to the network only
 * when applied to the groups in the ID list. LoadGroup fills the copy and clears the changed flag;
 * the description, colour button and SetColour raise it. OnGroupChanged consults that flag before
 * another group replaces the copy. Indexes are 0-based inside and shown from 1.
 */
#include "models/network/dialogs/NetworkGroupProps.h"

#include "controls/ClrButton.h"
#include "controls/ControlMessages.h"
#include "controls/EditID.h"
#include "controls/FormTable.h"
#include "controls/IDLists.h"
#include "models/network/core/NetworkData.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Ui.h"

#include <QLineEdit>
#include <algorithm>

namespace {

using GpK = FormKind;
using Gp = CNetworkGroupProps;

constexpr FormControl kGroupPropsForm[] = {
    {0, GpK::Static, "Group ID", nullptr, {0, 0}},
    {Gp::IDC_GROUP, GpK::Edit, "", "The group whose properties are shown", {0, 1}, {}, 40},
    {Gp::IDC_MAX, GpK::Static, "Max = 1", nullptr, {0, 2}},
    {0, GpK::Static, "Text description", nullptr, {1, 0}},
    {Gp::IDC_DESCRIPTION,
     GpK::EnterEdit,
     "",
     "The description shown as the group's tooltip and title",
     {1, 1, 1, 3},
     {},
     160},
    {0, GpK::Static, "Layout colour", nullptr, {2, 0}},
    {Gp::IDC_COLOUR, GpK::ColourButton, "Layout colour", "The colour of the group's box on the layout", {2, 1}},
    {Gp::IDC_VIEW_CIRCUIT,
     GpK::Check,
     "View group circuit",
     "Show the circuit inside the group in its own pane",
     {2, 2, 1, 2}},
    {0, GpK::Static, "Apply to groups(s)", nullptr, {3, 0}},
    {Gp::IDC_APPLY_LIST, GpK::EnterEdit, "", nullptr, {3, 1, 1, 2}, {}, 100},
    {Gp::IDC_APPLY, GpK::Button, "Apply", nullptr, {3, 3}},
    {IDOK, GpK::DefaultButton, "OK", nullptr, kButtonRow},
    {IDCANCEL, GpK::Button, "Cancel", nullptr, kButtonRow},
};
static_assert(HasUniqueIds(kGroupPropsForm));

const QString kLoseChanges =
    QStringLiteral("You have made changes but not applied them. These will be lost if you continue. Continue?");

} // namespace

CNetworkGroupProps::CNetworkGroupProps(CNetworkData& network, int group, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_network(network),
      m_nGroup(std::clamp(group, 0, std::max(0, network.m_circuit.m_groups.GetSize() - 1)))
{
    // The starting index has already been clamped: 7 in a network of 3 groups becomes 2. With no
    // groups the inner std::max keeps the upper bound at 0, since std::clamp needs bounds in
    // order, and LoadGroup then returns without touching a group.
    setWindowTitle(QStringLiteral("Group Properties"));
    BuildForm(this, kGroupPropsForm);
    // The cast is unchecked and relies on the form table giving IDC_COLOUR the ColourButton kind.
    m_pColour = static_cast<CClrButton*>(GetDlgItem(IDC_COLOUR));
    m_pGroup = new CEditID(this);
    m_pGroup->m_nMaxID = std::max(0, network.m_circuit.m_groups.GetSize() - 1);
    m_pGroup->Attach(IDC_GROUP, IDC_GROUP_SPIN, this, m_nGroup, 0, 0);
    AddCommand(IDC_APPLY, [this] { ApplyToGroups(); });
    AddCommand(IDC_COLOUR, [this] {
        // The flag is raised only when the picker reports a choice, so a cancelled colour dialog
        // does not lead to the question about lost changes.
        if (PickButtonColour(m_pColour, m_colour))
            m_bChanged = true;
    });
    auto* description = GetDlgItemAs<QLineEdit>(this, IDC_DESCRIPTION);
    connect(description, &QLineEdit::editingFinished, this, [this, description] {
        // editingFinished also comes when the edit is merely left, so the text is compared to
        // avoid marking an untouched description as changed.
        if (description->text() != m_strDescription) {
            m_strDescription = description->text();
            m_bChanged = true;
        }
    });
}

CNetworkGroupProps::~CNetworkGroupProps() = default;

bool CNetworkGroupProps::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    AddFormTooltips(m_ToolTip, this, kGroupPropsForm);
    AddTooltip(IDC_APPLY, QStringLiteral("Apply these properties to all groups in list. Cannot be undone by Cancel."));
    AddTooltip(IDC_APPLY_LIST, QStringLiteral("Apply or OK will set all groups in this list to these properties. "));
    SetDlgItemText(IDC_MAX, FormatC("Max = %d", m_network.m_circuit.m_groups.GetSize()));
    LoadGroup();
    return true;
}

void CNetworkGroupProps::LoadGroup()
{
    // Covers a network without groups, where index 0 refers to nothing.
    if (m_nGroup < 0 || m_nGroup >= m_network.m_circuit.m_groups.GetSize())
        return;
    const CNetworkGroup& group = *m_network.m_circuit.Group(m_nGroup);
    m_strDescription = group.name;
    m_colour = group.m_colour;
    m_pColour->SetFaceColour(m_colour);
    // The list starts with the shown group alone, as its 1-based ID: index 2 gives "3". Applying
    // without touching the list therefore changes just that group.
    m_strApplyList = FormatC("%d", m_nGroup + 1);
    UpdateData(false);
    // Cleared last, when the fields and controls agree with the stored group.
    m_bChanged = false;
}

void CNetworkGroupProps::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_DESCRIPTION, m_strDescription);
    DDX_Text(pDX, IDC_APPLY_LIST, m_strApplyList);
    DDX_Check(pDX, IDC_VIEW_CIRCUIT, m_bViewGroupCircuit);
}

LRESULT CNetworkGroupProps::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message carries the control's id in wParam and the new 0-based index in lParam.
    if (message == WM_EDIT_IDCHANGED && int(wParam) == IDC_GROUP)
        OnGroupChanged(int(lParam));
    return 0;
}

void CNetworkGroupProps::OnGroupChanged(int group)
{
    // Selecting the group already shown must not reload it, as that would drop unapplied edits
    // without asking.
    if (group == m_nGroup || group < 0 || group >= m_network.m_circuit.m_groups.GetSize())
        return;
    // Unless the user answers Yes, the ID edit is put back to the group still being edited, so
    // that the number and the properties shown stay together.
    if (m_bChanged && AfxMessageBox(kLoseChanges, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        m_pGroup->SetID(m_nGroup, false, false);
        return;
    }
    // The index is set first because LoadGroup reads it.
    m_nGroup = group;
    LoadGroup();
}

void CNetworkGroupProps::SetColour(COLORREF colour)
{
    // Choosing the same colour again does not count as a change.
    if (colour == m_colour)
        return;
    m_colour = colour;
    m_pColour->SetFaceColour(colour);
    m_bChanged = true;
}

void CNetworkGroupProps::ApplyToGroups()
{
    // Brings the typed description and list into the fields before either is used.
    if (!UpdateData(true))
        return;
    std::vector<int> groups;
    // A list that does not parse leaves the groups, the fields and the changed flag as they are.
    if (!ParseIDList(groups, 1, m_strApplyList, m_network.m_circuit.m_groups.GetSize(), true, false, true, false))
        return;
    for (int g : groups) {
        // Each g indexes the groups directly, so one outside the network is passed over.
        if (g < 0 || g >= m_network.m_circuit.m_groups.GetSize())
            continue;
        m_network.m_circuit.Group(g)->name = m_strDescription;
        m_network.m_circuit.Group(g)->m_colour = m_colour;
    }
    // The callback is optional, and an empty list changes nothing that would need a repaint.
    if (!groups.empty() && m_onApplied)
        m_onApplied();
    // Reading the edited group back clears the changed flag and resets the list to that group.
    LoadGroup();
}

void CNetworkGroupProps::OnOK()
{
    ApplyToGroups();
    UpdateData(true);
    EndDialog(IDOK);
}
