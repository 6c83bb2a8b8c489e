/*
 * Builds a small dialog from a control table and exchanges its one edit field with m_strList,
 * leaving the ID list unparsed.
 */
#include "controls/NetworkSelectNeurons.h"

#include "controls/FormTable.h"

namespace {
constexpr FormControl kSelectForm[] = {
    {CNetworkSelectNeurons::IDC_LABEL, FormKind::Static, "List neurons to select", nullptr, {0, 0}},
    {CNetworkSelectNeurons::IDC_LIST, FormKind::Edit, "", nullptr, {1, 0}, {}, 160},
    {IDOK, FormKind::DefaultButton, "OK", nullptr, kButtonRow},
    {IDCANCEL, FormKind::Button, "Cancel", nullptr, kButtonRow},
};
static_assert(HasUniqueIds(kSelectForm));
} // namespace

CNetworkSelectNeurons::CNetworkSelectNeurons(bool units, QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    BuildForm(this, kSelectForm);
    setWindowTitle(units ? QStringLiteral("Select Units") : QStringLiteral("Select Neurons"));
    // The table holds the wording for neurons, so the label can be changed only after BuildForm
    // has created it.
    if (units)
        SetDlgItemText(IDC_LABEL, QStringLiteral("List units to select"));
}

void CNetworkSelectNeurons::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_LIST, m_strList);
}
