#include "controls/NumericSpinCntrlDblProps.h"

#include "controls/DialogLayout.h"
#include "controls/EditEnter.h"
#include "controls/NotifyNoShowAgain.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <cfloat>

namespace {
CEditEnter* AddEdit(QWidget* parent, int id, int widthChars)
{
    auto* edit = new CEditEnter(parent);
    SetDlgCtrlID(edit, id);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * widthChars);
    return edit;
}
} // namespace

CNumericSpinCntrlDblProps::CNumericSpinCntrlDblProps(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Spin Control Properties"));
    auto* grid = new QGridLayout;
    grid->addWidget(CreateStatic(this, QStringLiteral("Delta"), IDC_STEP_LABEL), 0, 0);
    grid->addWidget(AddEdit(this, IDC_STEP, 14), 0, 1);
    auto* advanced = new QCheckBox(QStringLiteral("Advanced"), this);
    SetDlgCtrlID(advanced, IDC_ADVANCED);
    grid->addWidget(advanced, 0, 2, 1, 2);
    grid->addWidget(CreateStatic(this, QStringLiteral("Max"), IDC_MAX_LABEL), 1, 0);
    grid->addWidget(AddEdit(this, IDC_MAX, 14), 1, 1);
    grid->addWidget(CreateStatic(this, QStringLiteral("Min"), IDC_MIN_LABEL), 1, 2);
    grid->addWidget(AddEdit(this, IDC_MIN, 14), 1, 3);
    grid->addWidget(CreateStatic(this, QStringLiteral("Format"), IDC_FORMAT_LABEL), 2, 0);
    grid->addWidget(AddEdit(this, IDC_FORMAT, 14), 2, 1);
    grid->addWidget(CreateStatic(this, QStringLiteral("Acceleration"), IDC_ACCEL_LABEL), 3, 0, 1, 4);
    grid->addWidget(CreateStatic(this, QStringLiteral("delta (int)"), IDC_ACCEL_STEP_LABEL), 4, 0);
    grid->addWidget(AddEdit(this, IDC_ACCEL_STEP, 6), 4, 1);
    grid->addWidget(CreateStatic(this, QStringLiteral("after sec"), IDC_ACCEL_DELAY_LABEL), 4, 2);
    grid->addWidget(AddEdit(this, IDC_ACCEL_DELAY, 6), 4, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(CreateOkCancelRow(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    AddCommand(IDC_ADVANCED, [this] { OnAdvanced(); });
}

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
    AddTooltip(IDOK, QStringLiteral("Apply changes and close dialog"));
    AddTooltip(IDCANCEL, QStringLiteral("Abandon changes and close dialog"));
    AddTooltip(IDC_STEP, QStringLiteral("Value step for each click of spin button"));
    AddTooltip(IDC_MAX, QStringLiteral("Maximum allowed value "));
    AddTooltip(IDC_MIN, QStringLiteral("Minimum allowed value"));
    AddTooltip(IDC_FORMAT, QStringLiteral("Display format: C-code standard"));
    AddTooltip(IDC_ACCEL_STEP, QStringLiteral("Accelerated steps if spin button held down"));
    AddTooltip(IDC_ACCEL_DELAY, QStringLiteral("Delay before switching to accelerated steps"));
    ShowAdvanced(m_bFullEdit != 0);
    return true;
}

void CNumericSpinCntrlDblProps::DoDataExchange(CDataExchange* pDX)
{
    // The check box first: a refused number must not leave its state behind.
    DDX_Check(pDX, IDC_ADVANCED, m_bFullEdit);
    DDX_Text(pDX, IDC_STEP, m_dStep);
    DDV_MinMaxDouble(pDX, m_dStep, 1e-5, DBL_MAX);
    DDX_Text(pDX, IDC_MAX, m_dMax);
    DDX_Text(pDX, IDC_MIN, m_dMin);
    DDX_Text(pDX, IDC_FORMAT, m_strFormat);
    DDX_Text(pDX, IDC_ACCEL_STEP, m_nAccelStep);
    DDX_Text(pDX, IDC_ACCEL_DELAY, m_nAccelDelay);
}

void CNumericSpinCntrlDblProps::OnAdvanced()
{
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
    for (int id = IDC_MAX; id <= IDC_ACCEL_DELAY; ++id)
        GetDlgItem(id)->setVisible(show);
    for (int id = IDC_MAX_LABEL; id <= IDC_ACCEL_DELAY_LABEL; ++id)
        GetDlgItem(id)->setVisible(show);
}
