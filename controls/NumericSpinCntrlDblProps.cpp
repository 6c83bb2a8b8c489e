/*
 * Edits the step, limits, display format and acceleration of one spin edit through a form built
 * from a constant table. The caller fills the public members, partly through SetValues, before the
 * dialog runs, and DoDataExchange carries them to the fields and back. The Advanced check box
 * leads to OnAdvanced, which reads the form, warns if full editing was just switched on and has
 * ShowAdvanced reveal or hide the rows under the step.
 */
#include "controls/NumericSpinCntrlDblProps.h"

#include "controls/FormTable.h"
#include "controls/NotifyNoShowAgain.h"
#include "platform/Controls.h"

#include <QLayout>
#include <cfloat>

namespace {
using Dlg = CNumericSpinCntrlDblProps;

// The table is used twice: BuildForm makes the controls from it, and AddFormTooltips later
// attaches its tips. Its ids are also the ones DoDataExchange and ShowAdvanced look controls up
// by.
constexpr FormControl kControls[] = {
    {.id = Dlg::IDC_STEP_LABEL, .kind = FormKind::Static, .text = "Delta", .cell = {0, 0}},
    {.id = Dlg::IDC_STEP,
     .kind = FormKind::EnterEdit,
     .tooltip = "Value step for each click of spin button",
     .cell = {0, 1},
     .minWidth = 56},
    {.id = Dlg::IDC_ADVANCED, .kind = FormKind::Check, .text = "Advanced", .cell = {0, 2, 1, 2}},
    {.id = Dlg::IDC_MAX_LABEL, .kind = FormKind::Static, .text = "Max", .cell = {1, 0}},
    {.id = Dlg::IDC_MAX,
     .kind = FormKind::EnterEdit,
     .tooltip = "Maximum allowed value ",
     .cell = {1, 1},
     .minWidth = 56},
    {.id = Dlg::IDC_MIN_LABEL, .kind = FormKind::Static, .text = "Min", .cell = {1, 2}},
    {.id = Dlg::IDC_MIN,
     .kind = FormKind::EnterEdit,
     .tooltip = "Minimum allowed value",
     .cell = {1, 3},
     .minWidth = 56},
    {.id = Dlg::IDC_FORMAT_LABEL, .kind = FormKind::Static, .text = "Format", .cell = {2, 0}},
    {.id = Dlg::IDC_FORMAT,
     .kind = FormKind::EnterEdit,
     .tooltip = "Display format: C-code standard",
     .cell = {2, 1},
     .minWidth = 56},
    {.id = Dlg::IDC_ACCEL_LABEL, .kind = FormKind::Static, .text = "Acceleration", .cell = {3, 0, 1, 4}},
    {.id = Dlg::IDC_ACCEL_STEP_LABEL, .kind = FormKind::Static, .text = "delta (int)", .cell = {4, 0}},
    {.id = Dlg::IDC_ACCEL_STEP,
     .kind = FormKind::EnterEdit,
     .tooltip = "Accelerated steps if spin button held down",
     .cell = {4, 1},
     .minWidth = 24},
    {.id = Dlg::IDC_ACCEL_DELAY_LABEL, .kind = FormKind::Static, .text = "after sec", .cell = {4, 2}},
    {.id = Dlg::IDC_ACCEL_DELAY,
     .kind = FormKind::EnterEdit,
     .tooltip = "Delay before switching to accelerated steps",
     .cell = {4, 3},
     .minWidth = 24},
    {.id = IDOK,
     .kind = FormKind::DefaultButton,
     .text = "OK",
     .tooltip = "Apply changes and close dialog",
     .cell = kButtonRow},
    {.id = IDCANCEL,
     .kind = FormKind::Button,
     .text = "Cancel",
     .tooltip = "Abandon changes and close dialog",
     .cell = kButtonRow},
};
static_assert(HasUniqueIds(kControls));
} // namespace

CNumericSpinCntrlDblProps::CNumericSpinCntrlDblProps(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Spin Control Properties"));
    BuildForm(this, kControls);
    // Ties the dialog's size to the layout's size hint, so the window shrinks or grows by itself
    // when ShowAdvanced hides or shows rows.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    AddCommand(IDC_ADVANCED, [this] { OnAdvanced(); });
}

// Sets members only and touches no field, so it belongs before the dialog is shown. The
// acceleration values and m_bFullEdit are not covered and keep what they hold.
void CNumericSpinCntrlDblProps::SetValues(double step, double maximum, double minimum, const QString& format)
{
    m_dStep = step;
    m_dMax = maximum;
    m_dMin = minimum;
    m_strFormat = format;
}

bool CNumericSpinCntrlDblProps::OnInitDialog()
{
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    AddFormTooltips(m_ToolTip, this, kControls);
    // The first view follows the stored flag, so a dialog opened with m_bFullEdit set shows the
    // limits at once, without the warning.
    ShowAdvanced(m_bFullEdit != 0);
    return true;
}

void CNumericSpinCntrlDblProps::DoDataExchange(CDataExchange* pDX)
{
    // The check box first: a refused number must not leave its state behind.
    DDX_Check(pDX, IDC_ADVANCED, m_bFullEdit);
    DDX_Text(pDX, IDC_STEP, m_dStep);
    // Keeps the step positive: 0 or a negative step is refused, and 1e-5 is the smallest accepted.
    DDV_MinMaxDouble(pDX, m_dStep, 1e-5, DBL_MAX);
    DDX_Text(pDX, IDC_MAX, m_dMax);
    DDX_Text(pDX, IDC_MIN, m_dMin);
    DDX_Text(pDX, IDC_FORMAT, m_strFormat);
    DDX_Text(pDX, IDC_ACCEL_STEP, m_nAccelStep);
    DDX_Text(pDX, IDC_ACCEL_DELAY, m_nAccelDelay);
}

void CNumericSpinCntrlDblProps::OnAdvanced()
{
    // Brings the new check state into m_bFullEdit. The result is not needed: even if the step is
    // refused, the flag has been read by then.
    UpdateData(true);
    if (m_bFullEdit) {
        CNotifyNoShowAgain notice(QStringLiteral("Warning: changing the format specification or the maximum and "
                                                 "minimum limits may allow the user to enter nonsense values. Edit "
                                                 "these values with care."),
                                  1, QStringLiteral("Warning"), 0, this);
        notice.ShowUnlessSuppressed(QStringLiteral("AllowFullEditOfSpin"));
    }
    ShowAdvanced(m_bFullEdit != 0);
}

void CNumericSpinCntrlDblProps::ShowAdvanced(bool show)
{
    // Relies on the enum's numbering: 1442 to 1446 are the advanced fields and 1732 to 1737 their
    // labels, while the step's own 1441 and 1731 lie just outside and stay visible. An id added
    // inside either run needs a control in kControls, because the lookup is used without a null
    // test.
    for (int id = IDC_MAX; id <= IDC_ACCEL_DELAY; ++id)
        GetDlgItem(id)->setVisible(show);
    for (int id = IDC_MAX_LABEL; id <= IDC_ACCEL_DELAY_LABEL; ++id)
        GetDlgItem(id)->setVisible(show);
}
