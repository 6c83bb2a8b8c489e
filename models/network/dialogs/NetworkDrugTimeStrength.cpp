/*
 * Edits drug timing and strength directly in the network's parameters: the numeric edits are bound
 * to the fields themselves, and the check boxes reach them through the references in Timing.
 * Changes are reported to the host as they happen, so the network holds them well before OK.
 * OnInitDialog binds the edits, brings names and limits in line with each slot's action, and only
 * then takes the snapshot in m_saved. Revert, and Cancel when something differs, write that
 * snapshot back and redraw the controls from the network.
 */
#include "models/network/dialogs/NetworkDrugTimeStrength.h"

#include "controls/ControlMessages.h"
#include "controls/DialogLayout.h"
#include "controls/NumericEditWithSpin.h"
#include "controls/RunLock.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkEditorHost.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cfloat>

namespace {

// RefreshEffects picks one of these two tooltips by the slot's action, which is why AddTooltips
// sets none for the strength edits.
const char* const kFractionTip = "Fraction effect of drug application (0 = no effect, 1 = maximum effect, i.e. full "
                                 "block or activation)";
const char* const kConcentrationTip = "Concentration of applied modulator (arbitrary units)";

// The parent owns the edit through Qt, so the pointers kept in the dialog's arrays are not deleted
// here.
CNumericEditWithSpin* NewEdit(QWidget* parent, int id, int spinId)
{
    auto* edit = new CNumericEditWithSpin(parent);
    edit->Subclass(id, spinId, parent);
    edit->setMinimumWidth(DluToPixelsX(9));
    return edit;
}

} // namespace

CNetworkDrugTimeStrength::CNetworkDrugTimeStrength(CNetworkEditorHost& host, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_host(host), m_network(host.Network())
{
    setWindowTitle(QStringLiteral("Drug/Light Timed Application and Strength"));
    Build();
}

// The result holds references into the network's parameters, so writing through a Timing, even a
// const one, changes the network. Rows below kSlots index m_drugs directly; callers keep row below
// kRows.
CNetworkDrugTimeStrength::Timing CNetworkDrugTimeStrength::TimingOf(int row) const
{
    // Generic, because the TTX and Cd records need only share these field names with a drug slot,
    // not its type.
    const auto timing = [](auto& a) {
        return Timing{a.timed, a.repeat, a.onTime, a.duration, a.repeatGap, a.onProps, a.durationProps, a.gapProps};
    };
    if (row == kTtxRow)
        return timing(m_network.m_params.m_ttx);
    if (row == kCdRow)
        return timing(m_network.m_params.m_cd);
    return timing(m_network.m_params.m_drugs[row]);
}

void CNetworkDrugTimeStrength::Build()
{
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    root->addLayout(grid);
    const char* headings[] = {"", "Name", "Auto", "On time", "Duration", "Repeat", "Gap", "Strength", "Effect"};
    for (int c = 0; c < int(std::size(headings)); ++c)
        grid->addWidget(new QLabel(QString::fromUtf8(headings[c]), this), 0, c);
    // Grid row 0 holds the headings, so agent r sits in grid row r + 1. Control ids are the
    // column's first id plus r: the "On time" edit of slot 4 (r = 3) is 2540 + 3 = 2543.
    for (int r = 0; r < kRows; ++r) {
        const int row = r + 1;
        const QString number = r == kTtxRow  ? QStringLiteral("TTX")
                               : r == kCdRow ? QStringLiteral("Cd")
                                             : QString::number(r + 1);
        grid->addWidget(new QLabel(number, this), row, 0);
        auto* name = NewControl<QLabel>(this, IDC_NAME + r);
        name->setMinimumWidth(DluToPixelsX(20));
        grid->addWidget(name, row, 1);
        grid->addWidget(NewControl<QCheckBox>(this, IDC_AUTO + r), row, 2, Qt::AlignHCenter);
        grid->addWidget(m_pOn[r] = NewEdit(this, IDC_ON + r, IDC_ON_SPIN + r), row, 3);
        grid->addWidget(m_pDuration[r] = NewEdit(this, IDC_DURATION + r, IDC_DURATION_SPIN + r), row, 4);
        grid->addWidget(NewControl<QCheckBox>(this, IDC_REPEAT + r), row, 5, Qt::AlignHCenter);
        grid->addWidget(m_pGap[r] = NewEdit(this, IDC_GAP + r, IDC_GAP_SPIN + r), row, 6);
        // TTX and Cd get no strength edit, and m_pStrength has room for the kSlots slots only.
        if (r < kSlots)
            grid->addWidget(m_pStrength[r] = NewEdit(this, IDC_STRENGTH + r, IDC_STRENGTH_SPIN + r), row, 7);
        auto* effect = NewControl<QLabel>(this, IDC_EFFECT + r, QStringLiteral("block"));
        effect->setMinimumWidth(DluToPixelsX(14));
        grid->addWidget(effect, row, 8);
        AddCommand(UINT(IDC_AUTO + r), [this] { OnSwitch(true); });
        AddCommand(UINT(IDC_REPEAT + r), [this] { OnSwitch(false); });
    }
    grid->setColumnStretch(1, 1);
    QHBoxLayout* buttons = CreateOkCancelRow(this);
    buttons->addWidget(NewControl<QPushButton>(this, IDC_APPLY, QStringLiteral("Apply")));
    buttons->addWidget(NewControl<QPushButton>(this, IDC_REVERT, QStringLiteral("Revert")));
    root->addLayout(buttons);
    AddCommand(IDC_APPLY, [this] { OnApply(); });
    AddCommand(IDC_REVERT, [this] { OnRevert(); });
}

bool CNetworkDrugTimeStrength::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    AddTooltips();
    BindEdits();
    RefreshEffects();
    EnableRows();
    // The snapshot comes last because RefreshEffects can lower a strength: 1.5 on a blocking slot
    // becomes 1.0. Taken earlier it would hold 1.5, and an untouched dialog would look changed to
    // OnCancel.
    OnApply();
    return true;
}

void CNetworkDrugTimeStrength::AddTooltips()
{
    for (int r = 0; r < kRows; ++r) {
        AddTooltip(IDC_NAME + r, QStringLiteral("Name of  drug/light"));
        AddTooltip(IDC_AUTO + r, QStringLiteral("Automatically apply/remove drug/light at specified times"));
        AddTooltip(IDC_ON + r, QStringLiteral("Delay to first pulse of automatic drug/light application"));
        AddTooltip(IDC_DURATION + r, QStringLiteral("Duration of pulse of automatic drug/light application"));
        AddTooltip(IDC_GAP + r, QStringLiteral("Interval (gap) between automatic application"));
        AddTooltip(IDC_REPEAT + r, QStringLiteral("Repeat auto-apply at fixed intervals"));
    }
    AddTooltip(IDC_APPLY, QStringLiteral("'Lock in' changes without closing dialog"));
    AddTooltip(IDC_REVERT,
               QStringLiteral("Revert properties of all synapses to their initial values (or since last Apply)"));
}

void CNetworkDrugTimeStrength::BindEdits()
{
    for (int r = 0; r < kRows; ++r) {
        const Timing t = TimingOf(r);
        // t ends with each pass, but &t.on is the address of the network's field behind the
        // reference, so the edits stay bound to something that outlives the loop.
        m_pOn[r]->Bind(&t.on, &t.onProps);
        m_pDuration[r]->Bind(&t.duration, &t.durationProps);
        m_pGap[r]->Bind(&t.gap, &t.gapProps);
    }
    for (int r = 0; r < kSlots; ++r)
        m_pStrength[r]->Bind(&m_network.m_params.m_drugs[r].strength, &m_network.m_params.m_drugs[r].strengthProps);
}

void CNetworkDrugTimeStrength::RefreshEffects()
{
    for (int r = 0; r < kSlots; ++r) {
        NetworkDrug& drug = m_network.m_params.m_drugs[r];
        const bool modulate = drug.action == NetworkDrug::kModulate;
        // A modulator's strength is a concentration with no practical upper limit, while blocking
        // and activating take a fraction. A strength of 2.5 stays when modulating but is otherwise
        // cut to 1.0, in the network itself and not just on screen.
        if (modulate) {
            drug.strengthProps.m_dMax = DBL_MAX;
        } else {
            drug.strength = std::min(drug.strength, 1.0);
            drug.strengthProps.m_dMax = 1.0;
        }
        // Value and limit may have changed without the edit taking part, so it has to be told to
        // show them.
        m_pStrength[r]->Refresh();
        const QString name =
            modulate ? m_network.m_types.m_neuromodTypes[size_t(drug.modulator)].m_strDescription : drug.name;
        SetDlgItemText(IDC_NAME + r, name);
        SetDlgItemText(IDC_EFFECT + r, modulate                                ? QStringLiteral("modulate")
                                       : drug.action == NetworkDrug::kActivate ? QStringLiteral("activate")
                                                                               : QStringLiteral("block"));
        AddTooltip(IDC_STRENGTH + r, QString::fromUtf8(modulate ? kConcentrationTip : kFractionTip));
    }
    // Times are kept in ms and shown in the network's unit.
    const double scale = 1.0 / std::max(1, int(m_network.m_nTimeUnitFactor));
    // With a factor of 1000 the scale is 0.001, so 2500 ms shows as 2.5. A factor of zero or less
    // counts as 1, which avoids a division by zero.
    for (int r = 0; r < kRows; ++r)
        for (CNumericEditWithSpin* edit : {m_pOn[r], m_pDuration[r], m_pGap[r]})
            edit->SetDisplayScale(scale);
}

void CNetworkDrugTimeStrength::DoDataExchange(CDataExchange* pDX)
{
    for (int r = 0; r < kRows; ++r) {
        // The exchange works on the references, so UpdateData(true) stores the check boxes in the
        // network at once. The numeric edits are bound and need no exchange.
        const Timing t = TimingOf(r);
        DDX_Check(pDX, IDC_AUTO + r, t.timed);
        DDX_Check(pDX, IDC_REPEAT + r, t.repeat);
    }
}

void CNetworkDrugTimeStrength::EnableRows()
{
    // Reads the network, not the check boxes, so after a click UpdateData(true) must run first, as
    // in OnSwitch. Gap needs both switches: with Auto off it stays disabled even when Repeat is
    // on.
    for (int r = 0; r < kRows; ++r) {
        const Timing t = TimingOf(r);
        const bool automatic = t.timed != 0;
        m_pOn[r]->setEnabled(automatic);
        m_pDuration[r]->setEnabled(automatic);
        GetDlgItem(IDC_REPEAT + r)->setEnabled(automatic);
        m_pGap[r]->setEnabled(automatic && t.repeat != 0);
    }
}

void CNetworkDrugTimeStrength::OnSwitch(bool captions)
{
    UpdateData(true);
    EnableRows();
    m_host.Edited(NetworkEdit::Drugs(captions));
}

LRESULT CNetworkDrugTimeStrength::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NUMERIC_CHANGED) {
        // The edits work on the bound network fields, so there is nothing to copy here, only the
        // host to tell.
        m_host.Edited(NetworkEdit::Drugs(false));
        return 0;
    }
    return CExTooltipDialog::OnMessage(message, wParam, lParam);
}

CNetworkDrugTimeStrength::Saved CNetworkDrugTimeStrength::Current(int row) const
{
    const Timing t = TimingOf(row);
    // TTX and Cd have no strength; the constant 0.0 stands on both sides of the comparison in
    // OnCancel, so it cannot count as a change.
    return {t.timed, t.repeat, t.on, t.duration, t.gap, row < kSlots ? m_network.m_params.m_drugs[row].strength : 0.0};
}

void CNetworkDrugTimeStrength::OnApply()
{
    // Moves the point that Revert and Cancel return to. The host is not told, since the network
    // already has these values.
    for (int r = 0; r < kRows; ++r)
        m_saved[r] = Current(r);
}

void CNetworkDrugTimeStrength::OnRevert()
{
    // All fields go back first, because the steps after the loop set the controls from the
    // network.
    for (int r = 0; r < kRows; ++r) {
        const Timing t = TimingOf(r);
        const Saved& s = m_saved[r];
        t.timed = s.timed;
        t.repeat = s.repeat;
        t.on = s.on;
        t.duration = s.duration;
        t.gap = s.gap;
        if (r < kSlots)
            m_network.m_params.m_drugs[r].strength = s.strength;
    }
    UpdateData(false);
    // Applies the limits to the restored strengths too: if a slot was redefined from modulate to
    // block after the snapshot, a saved 5.0 ends as 1.0. The strength edits are refreshed in
    // there, the time edits by the loop below.
    RefreshEffects();
    for (int r = 0; r < kRows; ++r)
        for (CNumericEditWithSpin* edit : {m_pOn[r], m_pDuration[r], m_pGap[r]})
            edit->Refresh();
    EnableRows();
    m_host.Edited(NetworkEdit::Drugs(true));
}

void CNetworkDrugTimeStrength::OnOK()
{
    // There is nothing to store, as the network has had the changes already.
    m_host.DialogClosed(this);
}

// Locked by a run, the window only closes: the run goes on with the values it took. Closed
// untouched since the last Apply, it has nothing to take back and tells the editor of no
// change (which would mark the file changed and run the model again).
void CNetworkDrugTimeStrength::OnCancel()
{
    bool changed = false;
    // Values are compared, not actions: an on time changed from 5 to 8 and back to 5 counts as
    // unchanged.
    for (int r = 0; r < kRows; ++r)
        changed = changed || !(Current(r) == m_saved[r]);
    if (!IsLockedForRun(*this) && changed)
        OnRevert();
    // Comes last, after OnRevert has finished with the controls and reported its own change to the
    // host.
    m_host.DialogClosed(this);
}
