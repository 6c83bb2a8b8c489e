/*
 * Runs the dialog that chooses which axes, traces and zero lines are shown, and their sizes and
 * colours. The settings travel in steps: ReadFrom copies them from a CHHData into members,
 * DoDataExchange moves them between members and controls, and WriteTo puts them back. ReadFrom has
 * to come before the dialog opens, because OnInitDialog colours the buttons and sets the enables
 * from those members. OK only checks the input and closes, so the data's settings change in
 * WriteTo alone. Axis, trace and zero-line numbers index the text tables, the member arrays and
 * the control ids alike, so their orders must agree.
 */
#include "models/hh/HHTraceSetup.h"

#include "controls/ClrButton.h"
#include "controls/DialogLayout.h"
#include "controls/EditEnter.h"
#include "controls/Label.h"
#include "controls/NotifyNoShowAgain.h"
#include "models/hh/HHResults.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr COLORREF kHHWarningRed = RGB(255, 0, 0);
// Row 1 of kHHAxisText and the axis number Build gives the "Stimulus" group. It is singled out
// because this axis is not available in voltage clamp.
constexpr int kStimAxis = 1;

// Tooltips for an axis's check box and its size edit.
struct HHAxisText {
    const char* showTip;
    const char* sizeTip;
};

// Indexed by axis number, in the order Build's literals use: 0 to 4 are the whole-membrane groups,
// 5 and 6 the Na and K patch conductances, 7 and 8 the patch currents, 9 the rate constants.
// Reordering the rows would put tips on the wrong axes.
const HHAxisText kHHAxisText[CHHData::kHHAxes] = {
    {"Show the voltage axis", "Set the relative size of the voltage axis"},
    {"Show the stimulus axis (only available in current-clamp mode)", "Set the relative size of the stimulus axis"},
    {"Show the current axis", "Set the relative size of the current axis"},
    {"Show the conductance axis", "Set the relative size of the conductance axis"},
    {"Show the axis for activation/inactivation variables",
     "Set the relative size of the activation/inactivation axis"},
    {"Show the axis for Na patch channel conductance",
     "Set the relative size of the Na patch channel conductance axis"},
    {"Show the axis for K patch channels conductance", "Set the relative size of the K patch channel conductance axis"},
    {"Show the axis for Na patch channel current", "Set the relative size of the Na patch channel current axis"},
    {"Show the axis for K patch channels current", "Set the relative size of the K patch channel current axis"},
    {"Show the axis for α and β rate constants", "Set the relative size of the rate contant axis"},
};

// One row per trace, indexed by trace number. The check box ids have gaps and so are looked up
// here, while a colour button's id is simply IDC_COLOUR plus the trace number.
struct HHTraceText {
    int checkId;
    const char* text;
    const char* showTip;
    const char* colourTip;
};

// The capacitive/total box's texts depend on the clamp mode and are set at opening.
const HHTraceText kHHTraceText[CHHData::kTraces] = {
    {1147, "Voltage", "Show the membrane potential trace", "Click to set the colour of the membrane potential trace"},
    {1148, "Na equil", "Show the Na equilibrium potential as a voltage trace",
     "Click to set the colour of the Na equilibrium potential"},
    {1149, "K equil", "Show the K equilibrium potential as a voltage trace",
     "Click to set the colour of the K equilibrium potential"},
    {1152, "Stimulus", "Show the stimulus trace", "Click to set the colour of the stimulus trace"},
    {1155, "Na", "Show the Na current trace", "Click to set the colour of the Na current trace"},
    {1156, "K", "Show the K current trace", "Click to set the colour of the K current trace"},
    {1157, "Leak", "Show the leakage current trace", "Click to set the colour of the leakage current trace"},
    {1159, "", "", "Click to set the colour of the total current trace"},
    {1161, "Na", "Show the Na conductance trace", "Click to set the colour of the Na conductance trace"},
    {1162, "K", "Show the K conductance trace", "Click to set the colour of the K conductance trace"},
    {1165, "m", "Show the m (Na activation) variable trace",
     "Click to set the colour of the m (Na activation) variable trace"},
    {1166, "h", "Show the h (Na inactivation) variable trace",
     "Click to set the colour of the h (Na inactivation) variable trace"},
    {1167, "n", "Show the n (K activation) variable trace",
     "Click to set the colour of the n (K activation) variable trace"},
    {1170, "Show", "Show the Na patch channel normalized conductance trace (single channel conductance value 0 or 1)",
     "Click to set the colour of the Na patch channel conductance trace"},
    {1173, "Show", "Show the Ka patch channel normalized conductance trace (single channel conductance value 0 or 1)",
     "Click to set the colour of the K patch channel conductance trace"},
    {1171, "Show", "Show the Na patch channel current trace",
     "Click to set the colour of the Na patch channel current trace"},
    {1174, "Show", "Show the Ka patch channel current trace",
     "Click to set the colour of the K patch channel current trace"},
    {1179, "", "Show the α m (Na activation opening) rate constant",
     "Click to set the colour of the α m (Na activation) rate constant trace"},
    {1180, "", "Show the β m (Na activation closing) rate constant",
     "Click to set the colour of the β m (Na activation) rate constant trace"},
    {1181, "", "Show the α h (Na inactivation opening) rate constant",
     "Click to set the colour of the α h (Na inactivation) rate constant trace"},
    {1182, "", "Show the β h (Na inactivation closing) rate constant",
     "Click to set the colour of the β h (Na inactivation) rate constant trace"},
    {1183, "", "Show the α n (potassium activation opening) rate constant",
     "Click to set the colour of the α n (potassium activation) rate constant trace"},
    {1184, "", "Show the β n (potassium activation closing) rate constant",
     "Click to set the colour of the β n (potassium activation) rate constant trace"},
};

// Same order as kZeroLineId and m_bZeroLine: current, voltage, stimulus, Na patch current, K patch
// current.
const char* const kHHZeroLineTip[CTraceSetupHH::kZeroLines] = {
    "Draw a horizontal grey line in the Results view at the zero current position",
    "Draw a horizontal grey line in the Results view at the zero voltage position",
    "Draw a horizontal grey line in the Results view at the zero stimulus position",
    "Draw a horizontal grey line in the Results view at the zero current position",
    "Draw a horizontal grey line in the Results view at the zero current position",
};

// Returns the widget in its own type, so that it can be created, numbered and placed in one
// expression. The id is what GetDlgItem, the tooltips and the data exchange find it by.
template <class W> W* HHSetupItem(W* widget, int id)
{
    SetDlgCtrlID(widget, id);
    return widget;
}

// The tables hold α and β in narrow strings, which have to be decoded as UTF-8 to show correctly.
QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// The number is not range-checked: it must be from 0 to kTraces - 1.
int CTraceSetupHH::TraceCheckId(int trace)
{
    return kHHTraceText[trace].checkId;
}

// Both pointers are kept, not owned, and may be null. Without data the dialog behaves as in
// current clamp with no hidden traces; without an owner, "Clear now" only unlocks the controls.
CTraceSetupHH::CTraceSetupHH(CHHData* data, CHHResults* owner, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_pData(data), m_pOwner(owner)
{
    setWindowTitle(QStringLiteral("Trace and Axis Setup"));
    Build();
    for (int a = 0; a < kAxes; ++a)
        AddCommand(UINT(IDC_AXIS_SHOWN + a), [this] { OnAxisClicked(); });
    // Each button's handler captures its trace number by value, since the loop variable is gone by
    // the time of a click. The axis boxes can share one handler because it rereads them all.
    for (int t = 0; t < kTraces; ++t)
        AddCommand(UINT(IDC_COLOUR + t), [this, t] { OnColourClicked(t); });
    AddCommand(IDC_CLEAR_NOW, [this] { OnClearNow(); });
}

// ---- Building ----

namespace {

// A group of one axis: its "Axis" box and size edit on the first row.
QGroupBox* HHAxisGroup(QWidget* parent, const QString& title, int axis, QGridLayout*& grid)
{
    auto* box = new QGroupBox(title, parent);
    // Handed back through the reference so that the caller can go on filling the grid from row 1.
    grid = new QGridLayout(box);
    grid->addWidget(HHSetupItem(new QCheckBox(QStringLiteral("Axis"), box), CTraceSetupHH::IDC_AXIS_SHOWN + axis), 0,
                    0);
    auto* size = HHSetupItem(new CEditEnter(box), CTraceSetupHH::IDC_AXIS_SIZE + axis);
    // Room for three digits in the edit's own font, plus 12 pixels for its border and margins.
    size->setFixedWidth(size->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel(QStringLiteral("Size"), box));
    sizeRow->addWidget(size);
    sizeRow->addStretch();
    grid->addLayout(sizeRow, 0, 1);
    return box;
}

} // namespace

// Creates the controls but gives them no values: those come with OnInitDialog, as do the texts
// that depend on the clamp mode.
void CTraceSetupHH::Build()
{
    // Also records the button under its trace number. OnInitDialog uses every entry of
    // m_pColourButtons without a null check, so each trace must be placed in exactly one group
    // below.
    const auto colourButton = [this](QWidget* parent, int trace) {
        m_pColourButtons[trace] = HHSetupItem(new CClrButton(parent), IDC_COLOUR + trace);
        m_pColourButtons[trace]->setFixedSize(28, 22);
        return m_pColourButtons[trace];
    };
    // Rows of check box and colour button under the axis row, then the zero-line box.
    const auto group = [&](QWidget* parent, const char* title, int axis, std::initializer_list<int> traces,
                           int zeroLine) {
        QGridLayout* grid = nullptr;
        QGroupBox* box = HHAxisGroup(parent, QString::fromUtf8(title), axis, grid);
        int row = 1;
        for (int t : traces) {
            grid->addWidget(HHSetupItem(new QCheckBox(Utf8(kHHTraceText[t].text), box), kHHTraceText[t].checkId), row,
                            0);
            grid->addWidget(colourButton(box, t), row++, 1);
        }
        // A zeroLine of -1 means the group has no "Show 0" box.
        if (zeroLine >= 0)
            grid->addWidget(HHSetupItem(new QCheckBox(QStringLiteral("Show 0"), box), kZeroLineId[zeroLine]), row, 0);
        // Gives spare height to an empty row below the last control, which keeps the rows together
        // at the top. "Voltage" has traces in rows 1 to 3 and "Show 0" in row 4, so row 5
        // stretches.
        grid->setRowStretch(row + 1, 1);
        return box;
    };
    // Puts two axis groups side by side in an outer box. Only the current half can have a zero
    // line.
    const auto patch = [&](const char* title, int conductanceAxis, int conductanceTrace, int currentAxis,
                           int currentTrace, int zeroLine) {
        auto* outer = new QGroupBox(QString::fromUtf8(title), this);
        auto* row = new QHBoxLayout(outer);
        row->addWidget(group(outer, "Conductance", conductanceAxis, {conductanceTrace}, -1));
        row->addWidget(group(outer, "Current", currentAxis, {currentTrace}, zeroLine));
        return outer;
    };

    const auto ratesGroup = [&] {
        QGridLayout* rates = nullptr;
        QGroupBox* ratesBox = HHAxisGroup(this, QStringLiteral("Rate constants"), 9, rates);
        rates->addWidget(new QLabel(QStringLiteral("α"), ratesBox), 1, 1);
        rates->addWidget(new QLabel(QStringLiteral("β"), ratesBox), 1, 2);
        for (int gate = 0; gate < 3; ++gate) {
            rates->addWidget(new QLabel(QString(QChar(u"mhn"[gate])), ratesBox), gate + 2, 0);
            for (int kind = 0; kind < 2; ++kind) {
                // Relies on the rate traces being numbered α then β for each gate, in the order m,
                // h, n. Gate 1 (h) with kind 1 (β) gives HH_ALPHA_M + 3, the row of check box
                // 1182.
                const int t = HH_ALPHA_M + 2 * gate + kind;
                auto* cell = new QHBoxLayout;
                cell->addWidget(HHSetupItem(new QCheckBox(ratesBox), kHHTraceText[t].checkId));
                cell->addWidget(colourButton(ratesBox, t));
                rates->addLayout(cell, gate + 2, kind + 1);
            }
        }
        return ratesBox;
    };

    // Made in reading order: the order the boxes are made in is the order of Tab.
    auto* groups = new QGridLayout;
    groups->addWidget(group(this, "Voltage", 0, {HH_VOLT, HH_NA_EQUIL, HH_K_EQUIL}, 1), 0, 0);
    groups->addWidget(group(this, "Stimulus", 1, {HH_STIM}, 2), 0, 1);
    groups->addWidget(group(this, "Current", 2, {HH_I_NA, HH_I_K, HH_I_LEAK, HH_I_CAP}, 0), 0, 2);
    groups->addWidget(group(this, "Conductance", 3, {HH_G_NA, HH_G_K}, -1), 1, 0);
    groups->addWidget(group(this, "Activation variables", 4, {HH_M, HH_H, HH_N}, -1), 1, 1);
    groups->addWidget(ratesGroup(), 1, 2);
    groups->addWidget(patch("Na patch", 5, HH_NA_OPEN, 7, HH_NA_PATCH_I, 3), 2, 0, 1, 2);
    groups->addWidget(patch("K patch", 6, HH_K_OPEN, 8, HH_K_PATCH_I, 4), 3, 0, 1, 2);

    // Beside the patch groups, where it is seen without scrolling: why every box is greyed
    // while results are on the screen.
    m_pWarning = HHSetupItem(new CLabel(this), IDC_WARNING);
    m_pWarning->SetText(QStringLiteral("CLEAR SCREEN TO ENABLE EDIT"));
    auto* lock = new QVBoxLayout;
    lock->addWidget(m_pWarning);
    lock->addWidget(HHSetupItem(new QPushButton(QStringLiteral("Clear now"), this), IDC_CLEAR_NOW), 0, Qt::AlignLeft);
    lock->addStretch();
    groups->addLayout(lock, 2, 2, 2, 1);

    auto* root = new QVBoxLayout(this);
    root->addLayout(groups);
    root->addLayout(CreateOkCancelRow(this));
}

// Called at opening and not from the constructor, because the tip of the HH_I_CAP box follows the
// clamp mode.
void CTraceSetupHH::RegisterTooltips()
{
    for (int a = 0; a < kAxes; ++a) {
        AddTooltip(IDC_AXIS_SHOWN + a, Utf8(kHHAxisText[a].showTip));
        AddTooltip(IDC_AXIS_SIZE + a, Utf8(kHHAxisText[a].sizeTip));
    }
    for (int t = 0; t < kTraces; ++t) {
        const QString show = t == HH_I_CAP ? (VoltageClamp() ? QStringLiteral("Show the total current trace")
                                                             : QStringLiteral("Show the capacitive current trace"))
                                           : Utf8(kHHTraceText[t].showTip);
        AddTooltip(kHHTraceText[t].checkId, show);
        AddTooltip(IDC_COLOUR + t, Utf8(kHHTraceText[t].colourTip));
    }
    for (int z = 0; z < kZeroLines; ++z)
        AddTooltip(kZeroLineId[z], Utf8(kHHZeroLineTip[z]));
}

// ---- Data ----

void CTraceSetupHH::ReadFrom(const CHHData& data)
{
    // Trace choices are stored once per clamp mode: set 1 for voltage clamp, set 0 otherwise.
    // Colours and zero lines have a single set.
    const int mode = data.m_nClampMode == CHHData::VOLTAGE_CLAMP ? 1 : 0;
    for (int a = 0; a < kAxes; ++a) {
        m_bAxisShown[a] = data.m_axes[a].m_bVisible ? 1 : 0;
        m_nAxisSize[a] = data.m_axes[a].m_nAxisFlag;
    }
    for (int t = 0; t < kTraces; ++t) {
        // A trace the puzzle hides is not drawn, so it is not shown as chosen either.
        m_bTraceShown[t] = data.m_bTraceSelected[mode][t] && data.m_bPuzzleTrace[t] ? 1 : 0;
        m_colours[t] = data.Trace(t)->m_crColour;
    }
    // The five flags come from two places in the data and are gathered here in kZeroLineId's
    // order; WriteTo splits them the same way.
    const std::int32_t zero[kZeroLines] = {data.m_nDisplayFlags[0], data.m_nDisplayFlags[1], data.m_nDisplayFlags[2],
                                           data.m_bZeroLine7, data.m_bZeroLine8};
    for (int z = 0; z < kZeroLines; ++z)
        m_bZeroLine[z] = zero[z] ? 1 : 0;
}

// Looks the clamp mode up again, so it must still be the one ReadFrom saw, or the choices would
// land in the other mode's set.
void CTraceSetupHH::WriteTo(CHHData& data) const
{
    const int mode = data.m_nClampMode == CHHData::VOLTAGE_CLAMP ? 1 : 0;
    // Each axis is written twice, to the axis now in use and to the record kept for this clamp
    // mode, so that the two agree.
    for (int a = 0; a < kAxes; ++a) {
        data.m_axes[a].m_bVisible = m_bAxisShown[a];
        data.m_axes[a].m_nAxisFlag = m_nAxisSize[a];
        data.m_bAxisShown[mode][a] = m_bAxisShown[a];
        data.m_nAxisWeight[mode][a] = m_nAxisSize[a];
    }
    for (int t = 0; t < kTraces; ++t) {
        // The teacher's choice under a hidden trace comes back when the puzzle shows it.
        if (data.m_bPuzzleTrace[t])
            data.m_bTraceSelected[mode][t] = m_bTraceShown[t];
        // The colour is stored even for a trace the puzzle hides; only its selection is held back.
        data.Trace(t)->m_crColour = m_colours[t];
    }
    for (int z = 0; z < 3; ++z)
        data.m_nDisplayFlags[z] = m_bZeroLine[z];
    data.m_bZeroLine7 = m_bZeroLine[3];
    data.m_bZeroLine8 = m_bZeroLine[4];
}

// Serves both directions: UpdateData(true) reads the controls into the members, UpdateData(false)
// fills the controls.
void CTraceSetupHH::DoDataExchange(CDataExchange* pDX)
{
    for (int t = 0; t < kTraces; ++t)
        DDX_Check(pDX, kHHTraceText[t].checkId, m_bTraceShown[t]);
    for (int z = 0; z < kZeroLines; ++z)
        DDX_Check(pDX, kZeroLineId[z], m_bZeroLine[z]);
    for (int a = 0; a < kAxes; ++a) {
        DDX_Check(pDX, IDC_AXIS_SHOWN + a, m_bAxisShown[a]);
        DDX_Text(pDX, IDC_AXIS_SIZE + a, m_nAxisSize[a]);
        // Has to follow the DDX_Text of the same edit, as a failed check refers to the control
        // exchanged last. A size out of range makes UpdateData fail, and OnOK then leaves the
        // dialog open.
        DDV_MinMaxInt(pDX, m_nAxisSize[a], kAxisSizeMin, kAxisSizeMax);
    }
}

// ---- Behaviour ----

bool CTraceSetupHH::VoltageClamp() const
{
    return m_pData && m_pData->m_nClampMode == CHHData::VOLTAGE_CLAMP;
}

bool CTraceSetupHH::OnInitDialog()
{
    // The base class comes first, since it fills the controls from the members; the steps below
    // then adjust them.
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    m_pWarning->SetTextColour(kHHWarningRed);
    m_pWarning->setVisible(!m_bEditEnabled);
    GetDlgItem(IDC_CLEAR_NOW)->setVisible(!m_bEditEnabled);
    // A 0 in m_bPuzzleTrace marks a hidden trace, and a single one is enough to bring up the
    // notice.
    if (m_pData && std::count(std::begin(m_pData->m_bPuzzleTrace), std::end(m_pData->m_bPuzzleTrace), 0) > 0) {
        CNotifyNoShowAgain notice(
            QStringLiteral("NOTE: Some traces have been hidden using the Puzzle facility. These will be disabled."), 1,
            QStringLiteral("Information"), 0, this);
        notice.ShowUnlessSuppressed(QStringLiteral("HiddenTraces"));
    }
    // The colour buttons take no part in DoDataExchange, so they get their colours here.
    for (int t = 0; t < kTraces; ++t)
        m_pColourButtons[t]->SetFaceColour(m_colours[t]);
    RegisterTooltips();
    static_cast<QCheckBox*>(GetDlgItem(TraceCheckId(HH_I_CAP)))
        ->setText(VoltageClamp() ? QStringLiteral("Total") : QStringLiteral("Capacitive"));
    UpdateEnables();
    return true;
}

// Greys the axis boxes, the size edits and the trace boxes from the edit lock, the clamp mode, the
// puzzle and the ticked axes. Zero-line boxes and colour buttons are left as they are. Call it
// again whenever m_bEditEnabled or m_bAxisShown changes.
void CTraceSetupHH::UpdateEnables()
{
    const bool edit = m_bEditEnabled != 0;
    for (int a = 0; a < kAxes; ++a) {
        const bool enable = edit && (a != kStimAxis || !VoltageClamp());
        GetDlgItem(IDC_AXIS_SHOWN + a)->setEnabled(enable);
        GetDlgItem(IDC_AXIS_SIZE + a)->setEnabled(enable);
    }
    for (int t = 0; t < kTraces; ++t) {
        const bool allowed = !m_pData || m_pData->m_bPuzzleTrace[t];
        // A trace can be chosen only while its axis is ticked. With no data to ask, axis 0 stands
        // in for every trace.
        const bool axisShown = m_bAxisShown[m_pData ? m_pData->GetTraceAxisIndex(t) : 0];
        GetDlgItem(kHHTraceText[t].checkId)->setEnabled(edit && allowed && axisShown);
    }
}

void CTraceSetupHH::OnAxisClicked()
{
    // Reads the boxes directly, because UpdateData(true) would also check the size edits and could
    // complain about a number still being typed.
    for (int a = 0; a < kAxes; ++a)
        m_bAxisShown[a] = static_cast<QCheckBox*>(GetDlgItem(IDC_AXIS_SHOWN + a))->isChecked() ? 1 : 0;
    UpdateEnables();
}

void CTraceSetupHH::OnColourClicked(int trace)
{
    // Works on the dialog's own copy in m_colours, so the trace in the data keeps its colour until
    // WriteTo.
    PickButtonColour(m_pColourButtons[trace], m_colours[trace]);
}

// Clears the results at once, so Cancel does not bring them back. The lock is lifted in the same
// step, and UpdateEnables must come after m_bEditEnabled is set, as it reads it.
void CTraceSetupHH::OnClearNow()
{
    if (m_pOwner)
        m_pOwner->ClearResults();
    m_pWarning->hide();
    GetDlgItem(IDC_CLEAR_NOW)->hide();
    m_bEditEnabled = 1;
    UpdateEnables();
}

// In voltage clamp the stimulus box may still be ticked though greyed, so it does not count: with
// axis 1 alone ticked the answer is false there and true in current clamp.
bool CTraceSetupHH::AnyAxisDisplayable() const
{
    // The stimulus axis cannot be drawn in voltage clamp.
    for (int a = 0; a < kAxes; ++a)
        if (m_bAxisShown[a] && (a != kStimAxis || !VoltageClamp()))
            return true;
    return false;
}

void CTraceSetupHH::OnOK()
{
    // Must come before the axis test, which looks at the members and not at the boxes. If either
    // test fails, the dialog stays open with the user's entries in place.
    if (!UpdateData(true))
        return;
    if (!AnyAxisDisplayable()) {
        AfxMessageBox(QStringLiteral("You must display at lease one axis."), MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}
