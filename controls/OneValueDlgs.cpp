/*
 * Implements five small modal dialogs that each edit one value held in a public member. The caller
 * sets the members, runs the dialog and reads the value back after OK; OnInitDialog prepares
 * captions and tooltips, and DoDataExchange moves the value and checks its range where there is
 * one. Three of the dialogs are built from constant form tables, the other two from layouts made
 * by hand. The slow-down dialog differs in that its spin edit can work directly on an integer
 * owned by the caller.
 */
#include "controls/OneValueDlgs.h"

#include "controls/DialogLayout.h"
#include "controls/FormTable.h"
#include "controls/NumericEditWithSpin.h"
#include "platform/Controls.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Serves as "no upper limit" where a range check demands one.
constexpr double kLargest = std::numeric_limits<double>::max();

// Shared by the three tables below, which copy its two entries; it must stay constexpr for them to
// be constexpr too.
constexpr FormControl kOkCancel[] = {
    {.id = IDOK, .kind = FormKind::DefaultButton, .text = "OK", .cell = kButtonRow},
    {.id = IDCANCEL, .kind = FormKind::Button, .text = "Cancel", .cell = kButtonRow},
};

// The label has an id here, unlike the captions in the next two tables, because OnInitDialog
// rewrites it in viewport mode.
constexpr FormControl kSettlingTime[] = {
    {.id = CSettlingTime::IDC_LABEL, .kind = FormKind::Static, .text = "Settling time (ms)", .cell = {0, 0}},
    {.id = CSettlingTime::IDC_VALUE,
     .kind = FormKind::EnterEdit,
     .tooltip = "Run simulation for set time to allow it to stabilize before starting the recording clock",
     .cell = {0, 1}},
    kOkCancel[0],
    kOkCancel[1],
};
static_assert(HasUniqueIds(kSettlingTime));

// The two captions carry no id, as no code looks them up; the uniqueness check below accepts
// several entries without one.
constexpr FormControl kIntegStep[] = {
    {.kind = FormKind::Static, .text = "Integration time step (ms)", .cell = {0, 0}},
    {.id = CIntegStep::IDC_STEP,
     .kind = FormKind::EnterEdit,
     .tooltip = "Sets the integration time step. Smaller means more accurate but slower.",
     .cell = {0, 1}},
    {.kind = FormKind::Static, .text = "(only editable with cleared screen)", .cell = {1, 0, 1, 2}},
    kOkCancel[0],
    kOkCancel[1],
};
static_assert(HasUniqueIds(kIntegStep));

constexpr FormControl kSampleRate[] = {
    {.kind = FormKind::Static, .text = "Sample rate (kHz)", .cell = {0, 0}},
    {.id = CSampleRate::IDC_RATE,
     .kind = FormKind::EnterEdit,
     .tooltip =
         "Set the simulated experimental sample rate.\r\nOnly affects state display speed and export to Vantrell.",
     .cell = {0, 1}},
    kOkCancel[0],
    kOkCancel[1],
};
static_assert(HasUniqueIds(kSampleRate));

// One labelled field above OK and Cancel.
QVBoxLayout* OneFieldForm(CDialog* dlg, QLabel* label, QWidget* field)
{
    auto* form = new QFormLayout;
    form->addRow(label, field);
    // The layout is installed on dlg, so adding the form to it makes dlg the parent of the field.
    // That is how an edit created without a parent comes to be owned by the dialog.
    auto* root = new QVBoxLayout(dlg);
    root->addLayout(form);
    root->addLayout(CreateOkCancelRow(dlg));
    return root;
}

} // namespace

CSettlingTime::CSettlingTime(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Settling Time"));
    BuildForm(this, kSettlingTime);
}

// Works on a copy in the dialog, so settlingMs changes only after OK; on any other outcome it
// keeps its value and the result is false.
bool CSettlingTime::Edit(QWidget* parent, double& settlingMs)
{
    CSettlingTime dlg(parent);
    dlg.m_dValue = settlingMs;
    if (dlg.DoModal() != IDOK)
        return false;
    settlingMs = dlg.m_dValue;
    return true;
}

bool CSettlingTime::OnInitDialog()
{
    // The base makes the tooltip window afresh, so tools come after it.
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    // Settling time is the form as built. Viewport mode reuses the same field for a duration, so
    // title, tooltip and label are replaced, with the unit in the label following m_bSeconds.
    if (!m_bViewportMode) {
        AddFormTooltips(m_ToolTip, this, kSettlingTime);
        return true;
    }
    setWindowTitle(QStringLiteral("Viewport duration"));
    AddTooltip(IDC_VALUE, QStringLiteral("Viewport duration (i.e. duration of visible results display)"));
    SetDlgItemText(IDC_LABEL,
                   m_bSeconds ? QStringLiteral("Viewport duration (s)") : QStringLiteral("Viewport duration (ms)"));
    return true;
}

void CSettlingTime::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_VALUE, m_dValue);
    // A settling time may run from 0 to 1e6 ms; a viewport duration has only the lower bound,
    // since it may be in seconds or ms and is no settling time.
    DDV_MinMaxDouble(pDX, m_dValue, 0, m_bViewportMode ? kLargest : kMaxMs);
}

// Divides and rounds up, so 2.5 steps become 3. The 1e-9 taken off first absorbs rounding in the
// division: a quotient of 3.0000000000000004 gives 3, not 4. Any positive time takes at least one
// step, however small, while zero, negative or NaN input gives 0.
std::int64_t CSettlingTime::Steps(double settlingMs, double dtMs)
{
    if (!(settlingMs > 0) || !(dtMs > 0))
        return 0;
    const double steps = std::max(1.0, std::ceil(settlingMs / dtMs - 1e-9));
    // Beyond any loop that could end: the caller's progress lets the user cancel it.
    constexpr double kMost = 9.0e18;
    // The cap lies below the largest 64-bit integer, about 9.22e18, so the conversion cannot
    // overflow, even for an infinite quotient.
    return steps < kMost ? std::int64_t(steps) : std::int64_t(kMost);
}

CIntegStep::CIntegStep(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Integration"));
    BuildForm(this, kIntegStep);
}

bool CIntegStep::OnInitDialog()
{
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    AddFormTooltips(m_ToolTip, this, kIntegStep);
    // The cast depends on the EnterEdit entry in kIntegStep having been built as a QLineEdit.
    // Read-only still shows the step, and DoDataExchange goes on exchanging and checking it.
    static_cast<QLineEdit*>(GetDlgItem(IDC_STEP))->setReadOnly(!m_bEditable);
    return true;
}

void CIntegStep::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_STEP, m_dStep);
    DDV_MinMaxDouble(pDX, m_dStep, kMinStep, kMaxStep);
}

CSlowDownOnly::CSlowDownOnly(int* bound, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_pEdit(new CNumericEditWithSpin), m_pBound(bound)
{
    setWindowTitle(QStringLiteral("Slow Down"));
    // These limits are handed to the edit by address in OnInitDialog, so m_Props has to remain in
    // place while the edit uses it.
    m_Props.m_nStep = 1;
    m_Props.m_nMax = 1000;
    m_Props.m_nMin = 0;
    m_Props.m_strFormat = QStringLiteral("%d");
    SetDlgCtrlID(m_pEdit, IDC_LEVEL);
    OneFieldForm(this, CreateStatic(this, QStringLiteral("Slow down"), IDC_LABEL), m_pEdit);
}

bool CSlowDownOnly::OnInitDialog()
{
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    m_pEdit->Bind(m_pBound, &m_Props); // without a bound level, the edit keeps its own
    // An unbound edit starts from m_nLevel here and gives its value back in DoDataExchange on
    // save; with a bound level both steps are skipped.
    if (!m_pBound)
        m_pEdit->Set(m_nLevel, false);
    m_pEdit->Subclass(IDC_LEVEL, IDC_SPIN, this);
    AddTooltip(IDC_LEVEL, QStringLiteral("Enter a number > 0 to slow down the calculation so that changes in the gate "
                                         "positions can more easily be observed."));
    return true;
}

void CSlowDownOnly::DoDataExchange(CDataExchange* pDX)
{
    // The edit holds the level itself; a bound level is already in place.
    if (pDX->m_bSaveAndValidate && !m_pBound)
        m_nLevel = int(m_pEdit->Value());
}

CSampleRate::CSampleRate(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Sample rate"));
    BuildForm(this, kSampleRate);
}

bool CSampleRate::OnInitDialog()
{
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    AddFormTooltips(m_ToolTip, this, kSampleRate);
    return true;
}

void CSampleRate::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_RATE, m_dRate);
    // Rates from 1 to 1e10 kHz are taken, so a zero or negative rate never gets through the check.
    DDV_MinMaxDouble(pDX, m_dRate, 1, 1e10);
}

CSingleEdit::CSingleEdit(QWidget* parent) : CFixMinSizeDlg(IDD, parent)
{
    setWindowTitle(QStringLiteral("Single Edit"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(CreateStatic(this, QString(), IDC_LABEL));
    root->addWidget(NewControl<QLineEdit>(this, IDC_TEXT));
    root->addLayout(CreateOkCancelRow(this));
}

bool CSingleEdit::OnInitDialog()
{
    if (!m_strCaption.isEmpty())
        setWindowTitle(m_strCaption);
    QWidget* label = GetDlgItem(IDC_LABEL);
    SetDlgItemText(IDC_LABEL, m_strLabel);
    // A hidden widget takes no room in the layout, so without a label the edit moves up to the
    // top.
    label->setVisible(!m_strLabel.isEmpty());
    auto* edit = static_cast<QLineEdit*>(GetDlgItem(IDC_TEXT));
    // The text's width, the frame's margins and a character to spare.
    const QFontMetrics fm = edit->fontMetrics();
    const int wanted = fm.horizontalAdvance(m_strText) + fm.horizontalAdvance(QLatin1Char('M')) + 16;
    const int most = screen() ? screen()->availableGeometry().width() * 3 / 4 : 1000;
    // At least 200 pixels, at most three quarters of the screen: 1440 on a screen 1920 wide. The
    // inner max keeps the upper bound from falling under 200 on a very narrow screen, which
    // std::clamp does not allow.
    edit->setMinimumWidth(std::clamp(wanted, 200, std::max(200, most)));
    return CFixMinSizeDlg::OnInitDialog();
}

void CSingleEdit::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_TEXT, m_strText);
}
