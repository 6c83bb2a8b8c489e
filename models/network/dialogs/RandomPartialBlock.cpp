/*
 * Shows a modal form for a network's random strength settings and writes them back on OK.
 * SpecifyNetworkRandomStrength copies the settings into the dialog's members, runs it, and hands
 * the edited copy to the network when it closes with OK. One table of controls builds the form and
 * supplies its tooltips. DoDataExchange carries values between members and controls, and m_nMode,
 * read from the radios, decides which edits are enabled.
 */
#include "models/network/dialogs/RandomPartialBlock.h"

#include "controls/FormTable.h"
#include "models/network/core/NetworkData.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"

#include <QAbstractButton>

namespace {
using RpK = FormKind;
using Rp = CRandomPartialBlock;

// A row gives id, kind, text, tooltip and grid cell. Labels sit in column 0, edits in column 1 and
// radios in column 2; {3, 1, 1, 2} starts at row 3, column 1 and covers two columns. Labels that
// EnableForMode greys have their own id, the others have 0.
constexpr FormControl kRandomStrengthForm[] = {
    {Rp::IDC_UPPER_LABEL, RpK::Static, "Upper %", nullptr, {0, 0}},
    {Rp::IDC_UPPER, RpK::EnterEdit, "", "Upper limit of random strength as percentage of normal", {0, 1}},
    {Rp::IDC_LOWER_LABEL, RpK::Static, "Lower %", nullptr, {1, 0}},
    {Rp::IDC_LOWER, RpK::EnterEdit, "", "Lower limit of random strength as percentage of normal", {1, 1}},
    {Rp::IDC_SD_LABEL, RpK::Static, "S.D. %", nullptr, {2, 0}},
    {Rp::IDC_SD,
     RpK::EnterEdit,
     "",
     "Standard deviation of random strength as percentage of normal (coefficient of variation)",
     {2, 1}},
    {Rp::IDC_UNIFORM,
     RpK::Radio,
     "Uniform range",
     "Uniform distribution of random strengths within specified range of nominal value",
     {0, 2}},
    {Rp::IDC_LOG,
     RpK::Radio,
     "Log range (more low)",
     "Log distribution of random strengths (more low values) within specified range of nominal value",
     {1, 2}},
    {Rp::IDC_NORMAL,
     RpK::Radio,
     "+/- Standard deviation",
     "Strength randomized about nominal value with normal distribution with specified standard deviation",
     {2, 2}},
    {0, RpK::Static, "Chemical spiking", nullptr, {3, 0}},
    {Rp::IDC_SPIKING, RpK::EnterEdit, "", "List of spiking chemical synapse types to randomize", {3, 1, 1, 2}},
    {0, RpK::Static, "Chemical non-spiking", nullptr, {4, 0}},
    {Rp::IDC_NONSPIKING, RpK::EnterEdit, "", "List of non-spiking chemical synapse types to randomize", {4, 1, 1, 2}},
    {0, RpK::Static, "Electrical", nullptr, {5, 0}},
    {Rp::IDC_ELECTRICAL, RpK::EnterEdit, "", "List of electrical synapse types to randomize", {5, 1, 1, 2}},
    {IDOK, RpK::DefaultButton, "OK", nullptr, kButtonRow},
    {IDCANCEL, RpK::Button, "Cancel", nullptr, kButtonRow},
};
// Controls are looked up by id, so a repeated one must stop the build; the rows sharing 0 do not
// count as repeats.
static_assert(HasUniqueIds(kRandomStrengthForm));
} // namespace

CRandomPartialBlock::CRandomPartialBlock(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Randomize Connexion Strength"));
    BuildForm(this, kRandomStrengthForm);
    // The order of the group is the numbering of m_nMode: 0, 1, 2.
    GroupRadios(this, {IDC_UNIFORM, IDC_LOG, IDC_NORMAL});
    for (int id : {IDC_UNIFORM, IDC_LOG, IDC_NORMAL})
        AddCommand(UINT(id), [this] {
            // EnableForMode reads m_nMode, not the radios, so the click has to reach the member
            // first.
            UpdateData(true);
            EnableForMode();
        });
}

bool CRandomPartialBlock::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    AddFormTooltips(m_ToolTip, this, kRandomStrengthForm);
    // No radio has been clicked yet, so the edits must be matched here to the mode the caller
    // preset.
    EnableForMode();
    return true;
}

void CRandomPartialBlock::EnableForMode()
{
    const bool normal = m_nMode == 2;
    for (int id : {IDC_SD, IDC_SD_LABEL})
        GetDlgItem(id)->setEnabled(normal);
    for (int id : {IDC_UPPER, IDC_UPPER_LABEL, IDC_LOWER, IDC_LOWER_LABEL})
        GetDlgItem(id)->setEnabled(!normal);
}

void CRandomPartialBlock::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_UPPER, m_dUpper);
    // A range check follows the transfer of the value it tests. Each limit is tested on its own
    // here; OnOK compares the two with each other.
    DDV_MinMaxDouble(pDX, m_dUpper, 0, kMaxPercent);
    DDX_Text(pDX, IDC_LOWER, m_dLower);
    DDV_MinMaxDouble(pDX, m_dLower, 0, kMaxPercent);
    DDX_Text(pDX, IDC_SD, m_dSD);
    DDV_MinMaxDouble(pDX, m_dSD, 0, kMaxSD);
    // Takes the first radio of the group and exchanges the index of the checked one, so IDC_NORMAL
    // gives 2.
    DDX_Radio(pDX, IDC_UNIFORM, m_nMode);
    DDX_Text(pDX, IDC_SPIKING, m_strSpiking);
    DDX_Text(pDX, IDC_NONSPIKING, m_strNonSpiking);
    DDX_Text(pDX, IDC_ELECTRICAL, m_strElectrical);
}

void CRandomPartialBlock::OnOK()
{
    if (!UpdateData(true))
        return;
    // Equal limits are refused too: 25 and 25 keeps the dialog open, 24 and 25 passes. The test is
    // made whichever distribution is chosen.
    if (m_dLower >= m_dUpper) {
        AfxMessageBox(QStringLiteral("Lower % must be less than Upper %."), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}

bool SpecifyNetworkRandomStrength(CNetworkData& network, QWidget* parent)
{
    // Works on a copy, so Cancel leaves the network's settings as they were.
    RandomStrengthPercent p = network.m_params.GetRandomStrengthPercent();
    CRandomPartialBlock dlg(parent);
    dlg.m_dUpper = p.upper;
    dlg.m_dLower = p.lower;
    dlg.m_dSD = p.sd;
    dlg.m_nMode = p.mode;
    // Index 0 is spiking, 1 non-spiking and 2 electrical; the copy back below must keep the same
    // order.
    dlg.m_strSpiking = p.letters[0];
    dlg.m_strNonSpiking = p.letters[1];
    dlg.m_strElectrical = p.letters[2];
    if (dlg.DoModal() != IDOK)
        return false;
    p.upper = dlg.m_dUpper;
    p.lower = dlg.m_dLower;
    p.sd = dlg.m_dSD;
    p.mode = dlg.m_nMode;
    p.letters[0] = dlg.m_strSpiking;
    p.letters[1] = dlg.m_strNonSpiking;
    p.letters[2] = dlg.m_strElectrical;
    network.m_editing.SpecifyRandomStrength(p);
    return true;
}
