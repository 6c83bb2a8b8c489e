#include "models/wilcow/WilCowCxDialogs.h"

#include "controls/A2zEdit.h"
#include "controls/ControlMessages.h"
#include "controls/EditID.h"
#include "controls/FormTable.h"
#include "controls/NumericEditWithSpin.h"
#include "models/wilcow/WilCowData.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

std::int32_t WilCowLastWeightType = 0;

namespace {

using WcK = FormKind;
using WcProps = CWilCowCxPropsDlg;

constexpr FormControl kWcCxPropsForm[] = {
    {0, WcK::Static, "Source ID", nullptr, {0, 0}},
    {WcProps::IDC_SOURCE, WcK::Edit, "", "Unit the connection comes from", {0, 1}},
    {WcProps::IDC_SOURCE_E, WcK::Radio, "E", "The connection starts at the excitatory part", {0, 2}},
    {WcProps::IDC_SOURCE_I, WcK::Radio, "I", "The connection starts at the inhibitory part", {0, 3}},
    {0, WcK::Static, "Target ID", nullptr, {1, 0}},
    {WcProps::IDC_TARGET, WcK::Edit, "", "Unit the connection goes to", {1, 1}},
    {WcProps::IDC_TARGET_E, WcK::Radio, "E", "The connection ends at the excitatory part", {1, 2}},
    {WcProps::IDC_TARGET_I, WcK::Radio, "I", "The connection ends at the inhibitory part", {1, 3}},
    {0, WcK::Static, "Weight type", nullptr, {2, 0}},
    {WcProps::IDC_WEIGHT_TYPE, WcK::Edit, "", "Weight type (a to z) of the connection", {2, 1}},
    {0, WcK::Static, "Weight", nullptr, {2, 2}},
    {WcProps::IDC_WEIGHT_VALUE, WcK::Edit, "", "Strength of connections of this type", {2, 3}},
    {IDOK, WcK::DefaultButton, "OK", nullptr, kButtonRow},
    {IDCANCEL, WcK::Button, "Cancel", nullptr, kButtonRow},
};
static_assert(HasUniqueIds(kWcCxPropsForm));

const QString kWcSameEnds =
    QStringLiteral("Source and target must be different. Use Unit properties to set intra-unit connections.");
const char kWcWeightTip[] = "Set strength (weighting) of this type of connection";
constexpr double kWcRestoreTolerance = 1e-7;

bool WcDiffers(double a, double b)
{
    return std::fabs(a - b) >= kWcRestoreTolerance;
}

bool WcRecordDiffers(const CNumericSpinProps& a, const CNumericSpinProps& b)
{
    return WcDiffers(a.m_dStep, b.m_dStep) || WcDiffers(a.m_dMax, b.m_dMax) || WcDiffers(a.m_dMin, b.m_dMin) ||
           a.m_strFormat != b.m_strFormat || a.m_nAccelStep != b.m_nAccelStep || a.m_nAccelDelay != b.m_nAccelDelay;
}

} // namespace

// ---- Connexion properties ----

CWilCowCxPropsDlg::CWilCowCxPropsDlg(CWilCowCx& cx, const CWilCowData& data, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_cx(cx), m_data(data)
{
    setWindowTitle(QStringLiteral("Inter-Unit Connection Properties"));
    BuildForm(this, kWcCxPropsForm);
    GroupRadios(this, {IDC_SOURCE_E, IDC_SOURCE_I});
    GroupRadios(this, {IDC_TARGET_E, IDC_TARGET_I});
    GetDlgItemAs<QLineEdit>(this, IDC_WEIGHT_VALUE)->setReadOnly(true);
    m_nSource = cx.m_nSource;
    m_nTarget = cx.m_nTarget;
    m_nSourcePart = cx.m_nSourcePart == WC_I ? 1 : 0;
    m_nTargetPart = cx.m_nTargetPart == WC_I ? 1 : 0;
    m_nWeightType = std::clamp(int(WilCowLastWeightType), 0, kWilCowWeightTypes - 1);
    m_pSource = new CNeuronEditID(this);
    m_pSource->AttachBound(IDC_SOURCE, IDC_SOURCE + kSpinOffset, this, &m_nSource);
    m_pTarget = new CNeuronEditID(this);
    m_pTarget->AttachBound(IDC_TARGET, IDC_TARGET + kSpinOffset, this, &m_nTarget);
    m_pWeightType = new Ca2zEdit(this);
    m_pWeightType->SetBound(&m_nWeightType);
    m_pWeightType->Subclass(IDC_WEIGHT_TYPE, IDC_WEIGHT_TYPE + kSpinOffset, this);
}

CWilCowCxPropsDlg::~CWilCowCxPropsDlg() = default;

bool CWilCowCxPropsDlg::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    AddFormTooltips(m_ToolTip, this, kWcCxPropsForm);
    ShowWeightValue();
    return true;
}

void CWilCowCxPropsDlg::ShowWeightValue()
{
    const int type = m_pWeightType->GetLetter();
    const bool shown = m_data.m_bAllowCxWeights && type >= 0 && type < kWilCowWeightTypes;
    SetDlgItemText(IDC_WEIGHT_VALUE, shown ? FormatC("%.*lf", 3, m_data.m_dWeight[type]) : QString());
}

LRESULT CWilCowCxPropsDlg::OnMessage(UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_EDIT_IDCHANGED && int(wParam) == IDC_WEIGHT_TYPE)
        ShowWeightValue();
    return 0;
}

void CWilCowCxPropsDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_SOURCE_E, m_nSourcePart);
    DDX_Radio(pDX, IDC_TARGET_E, m_nTargetPart);
}

void CWilCowCxPropsDlg::OnOK()
{
    if (m_pSource->GetID() == m_pTarget->GetID()) {
        AfxMessageBox(kWcSameEnds, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!UpdateData(true))
        return;
    WilCowLastWeightType = m_pWeightType->GetLetter();
    m_cx.m_nSource = m_pSource->GetID();
    m_cx.m_nTarget = m_pTarget->GetID();
    m_cx.m_nWeightType = m_pWeightType->GetLetter();
    m_cx.m_nSourcePart = m_nSourcePart == 1 ? WC_I : WC_E;
    m_cx.m_nTargetPart = m_nTargetPart == 1 ? WC_I : WC_E;
    EndDialog(IDOK);
}

// ---- The weights ----

WilCowWeightBackup BackUpWeights(const CWilCowData& data)
{
    WilCowWeightBackup b;
    for (int k = 0; k < kWilCowWeightTypes; ++k) {
        b.weights[size_t(k)] = data.m_dWeight[k];
        b.records[size_t(k)] = data.m_weightProps[k];
    }
    return b;
}

bool RestoreWeights(CWilCowData& data, const WilCowWeightBackup& backup)
{
    bool restored = false;
    for (int k = 0; k < kWilCowWeightTypes; ++k) {
        if (WcRecordDiffers(data.m_weightProps[k], backup.records[size_t(k)])) {
            data.m_weightProps[k] = backup.records[size_t(k)];
            restored = true;
        }
        if (WcDiffers(data.m_dWeight[k], backup.weights[size_t(k)])) {
            data.m_dWeight[k] = backup.weights[size_t(k)];
            restored = true;
        }
    }
    return restored;
}

CWilCowCxWtDlg::CWilCowCxWtDlg(CWilCowData& data, QWidget* parent) : CExTooltipDialog(IDD, parent), m_data(data)
{
    setWindowTitle(QStringLiteral("Connection Weights"));
    setModal(false);
    // Two columns of 13 letters, then OK and Cancel.
    auto* grid = new QGridLayout;
    constexpr int kRows = (kWilCowWeightTypes + 1) / 2;
    for (int k = 0; k < kWilCowWeightTypes; ++k) {
        const int row = k % kRows, column = 2 * (k / kRows);
        grid->addWidget(new QLabel(QString(QChar(u'a' + k)), this), row, column);
        auto* place = NewControl<QLineEdit>(this, IDC_FIRST_WEIGHT + k);
        place->setFixedWidth(64);
        grid->addWidget(place, row, column + 1);
    }
    static constexpr FormControl kButtons[] = {
        {IDOK, WcK::DefaultButton, "OK", nullptr, kButtonRow},
        {IDCANCEL, WcK::Button, "Cancel", nullptr, kButtonRow},
    };
    QGridLayout* form = BuildForm(this, kButtons);
    form->addLayout(grid, 0, 0);
    for (int k = 0; k < kWilCowWeightTypes; ++k) {
        auto* edit = new CNumericEditWithSpin(this);
        edit->Bind(&data.m_dWeight[k], &data.m_weightProps[k]);
        edit->Subclass(IDC_FIRST_WEIGHT + k, IDC_FIRST_WEIGHT + kSpinOffset + k, this);
        m_edits[size_t(k)] = edit;
    }
}

CWilCowCxWtDlg::~CWilCowCxWtDlg() = default;

bool CWilCowCxWtDlg::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    m_backup = BackUpWeights(m_data);
    for (int k = 0; k < kWilCowWeightTypes; ++k) {
        AddTooltip(IDC_FIRST_WEIGHT + k, QString::fromLatin1(kWcWeightTip));
        m_edits[size_t(k)]->Refresh();
    }
    return true;
}

LRESULT CWilCowCxWtDlg::OnMessage(UINT message, WPARAM, LPARAM)
{
    if (message == WM_NUMERIC_CHANGED && m_onChange)
        m_onChange();
    return 0;
}

void CWilCowCxWtDlg::OnOK()
{
    if (m_onClose)
        m_onClose();
}

void CWilCowCxWtDlg::OnCancel()
{
    if (RestoreWeights(m_data, m_backup) && m_onChange)
        m_onChange();
    if (m_onClose)
        m_onClose();
}
