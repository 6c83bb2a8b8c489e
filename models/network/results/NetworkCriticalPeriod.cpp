/*
 * Shows a small modal form with two times in seconds and hands them back in milliseconds. One
 * table gives the constructor the controls to build and OnInitDialog their tooltips.
 * DoDataExchange moves the times between the edits and the fields, which Edit fills before the
 * dialog runs and reads after OK.
 */
#include "models/network/results/NetworkCriticalPeriod.h"

#include "controls/FormTable.h"
#include "platform/Controls.h"

namespace {

constexpr FormControl kCriticalPeriod[] = {
    {.kind = FormKind::Static, .text = "Start critical period at (s): ", .cell = {0, 0}},
    {.id = CNetworkCriticalPeriod::IDC_START,
     .kind = FormKind::EnterEdit,
     .tooltip = "Hebbian learning starts at this time of each run",
     .cell = {0, 1}},
    {.kind = FormKind::Static, .text = "End critical period at (s): ", .cell = {1, 0}},
    {.id = CNetworkCriticalPeriod::IDC_END,
     .kind = FormKind::EnterEdit,
     .tooltip = "Hebbian learning stops at this time of each run",
     .cell = {1, 1}},
    {.id = IDOK, .kind = FormKind::DefaultButton, .text = "OK", .cell = kButtonRow},
    {.id = IDCANCEL, .kind = FormKind::Button, .text = "Cancel", .cell = kButtonRow},
};
static_assert(HasUniqueIds(kCriticalPeriod));

// The longest run the results view takes, in seconds.
constexpr double kLongestS = 1e3;

} // namespace

CNetworkCriticalPeriod::CNetworkCriticalPeriod(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Critical Period"));
    BuildForm(this, kCriticalPeriod);
}

// Works on a local dialog: 2500 ms is shown as 2.5 and comes back as 2500. Any result but IDOK
// leaves both arguments untouched.
bool CNetworkCriticalPeriod::Edit(QWidget* parent, double& startMs, double& endMs)
{
    CNetworkCriticalPeriod dlg(parent);
    dlg.m_dStart = startMs / 1000;
    dlg.m_dEnd = endMs / 1000;
    if (dlg.DoModal() != IDOK)
        return false;
    startMs = dlg.m_dStart * 1000;
    endMs = dlg.m_dEnd * 1000;
    return true;
}

bool CNetworkCriticalPeriod::OnInitDialog()
{
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    AddFormTooltips(m_ToolTip, this, kCriticalPeriod);
    return true;
}

void CNetworkCriticalPeriod::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_START, m_dStart);
    // Each check follows the exchange of its own field, so it tests the number just read, here 0
    // to 1000 s.
    DDV_MinMaxDouble(pDX, m_dStart, 0, kLongestS);
    DDX_Text(pDX, IDC_END, m_dEnd);
    DDV_MinMaxDouble(pDX, m_dEnd, 0, kLongestS);
}
