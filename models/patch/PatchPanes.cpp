/*
 * Builds the setup pane of one kinetic scheme and keeps its controls, its cartoon and the data in
 * step. The constructor makes the controls from a form table, and SetData then binds them to a
 * document's data, before which m_pData guards the code that reads it. A changed number arrives as
 * WM_NUMERIC_CHANGED in OnMessage, a changed open or shut state as a click in OnOpenRadio; both
 * redraw the cartoon and emit a signal. UpdatePane goes the other way, from data to controls.
 */
#include "models/patch/PatchPanes.h"

#include "controls/ControlMessages.h"
#include "controls/FormTable.h"
#include "controls/NumericEditWithSpin.h"
#include "models/patch/ChannelCartoons.h"
#include "models/patch/PatchData.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFont>
#include <QLabel>
#include <QRadioButton>
#include <vector>

namespace {

using K = FormKind;

// Both tables are indexed by ModelType, so their order must follow the enum. The general cartoon
// starts at 206 because the rate matrix reaches 34 + 34 * 4 + 32 = 202.
constexpr DluRect kPaneCartoon[4] = {{130, 16, 84, 70}, {146, 20, 84, 70}, {146, 20, 84, 70}, {206, 26, 84, 70}};
constexpr int kPaneTitle[4] = {1048, 1059, 1071, 1072};

// A rate edit with its label and unit, on one line from x.
#define PANE_EDIT_ROW(LABEL, ID, UNIT, X, Y)                                                                           \
    {.kind = K::Static, .text = LABEL, .rect = {X, Y + 1, 18, 9}},                                                     \
        {.id = ID, .kind = K::Edit, .rect = {X + 20, Y, 46, 12}},                                                      \
    {                                                                                                                  \
        .kind = K::Static, .text = UNIT, .rect = { X + 68, Y + 1, 30, 9 }                                              \
    }

// The ids of the edits must be those named by CPatchData::PaneParams for the same model, since the
// edits are created and looked up from those rows.
constexpr FormControl kSimpleForm[] = {
    {.id = 1048, .kind = K::Static, .text = "Simple Model", .rect = {4, 2, 120, 12}},
    {.kind = K::Static, .text = "Channel Shut", .rect = {10, 18, 70, 9}},
    {.id = 1053, .kind = K::Static, .text = "\u2193\u2191", .rect = {10, 29, 24, 24}},
    PANE_EDIT_ROW("\u03b2 =", 1049, "/s", 36, 29),
    PANE_EDIT_ROW("\u0251 =", 1050, "/s", 36, 43),
    {.kind = K::Static, .text = "Channel Open", .rect = {10, 58, 70, 9}},
};
static_assert(HasUniqueIds(kSimpleForm));

// Binding stands above gating here; the antagonist form has them the other way round, with the
// same ids for the four rates at other heights. The concentrations differ in id, 1018 here and
// 1061 there.
constexpr FormControl kAgonistForm[] = {
    {.id = 1059, .kind = K::Static, .text = "Agonist Model", .rect = {4, 2, 120, 12}},
    {.kind = K::Static, .text = "Agonist conc", .rect = {10, 19, 50, 9}},
    {.id = 1018, .kind = K::Edit, .rect = {62, 18, 46, 12}},
    {.kind = K::Static, .text = "(µM)", .rect = {110, 19, 24, 9}},
    {.kind = K::Static, .text = "Agonist Free\nChannel Shut", .rect = {10, 36, 70, 18}},
    {.id = 1053, .kind = K::Static, .text = "\u2193\u2191", .rect = {10, 56, 24, 24}},
    PANE_EDIT_ROW("K+ =", 1057, "(/µM/s)", 36, 56),
    PANE_EDIT_ROW("K- =", 1017, "(/s)", 36, 70),
    {.kind = K::Static, .text = "Agonist Bound\nChannel Shut", .rect = {10, 86, 70, 18}},
    {.id = 1058, .kind = K::Static, .text = "\u2193\u2191", .rect = {10, 106, 24, 24}},
    PANE_EDIT_ROW("\u03b2 =", 1049, "/s", 36, 106),
    PANE_EDIT_ROW("\u0251 =", 1050, "/s", 36, 120),
    {.kind = K::Static, .text = "Agonist Bound\nChannel Open", .rect = {10, 136, 70, 18}},
};
static_assert(HasUniqueIds(kAgonistForm));

constexpr FormControl kAntagonistForm[] = {
    {.id = 1071, .kind = K::Static, .text = "Antagonist Model", .rect = {4, 2, 120, 12}},
    {.kind = K::Static, .text = "Antagonist conc", .rect = {10, 19, 56, 9}},
    {.id = 1061, .kind = K::Edit, .rect = {68, 18, 46, 12}},
    {.kind = K::Static, .text = "(µM)", .rect = {116, 19, 24, 9}},
    {.kind = K::Static, .text = "Antagonist Free\nChannel Shut", .rect = {10, 36, 70, 18}},
    {.id = 1053, .kind = K::Static, .text = "\u2193\u2191", .rect = {10, 56, 24, 24}},
    PANE_EDIT_ROW("\u03b2 =", 1049, "/s", 36, 56),
    PANE_EDIT_ROW("\u0251 =", 1050, "/s", 36, 70),
    {.kind = K::Static, .text = "Antagonist Free\nChannel Open", .rect = {10, 86, 70, 18}},
    {.id = 1058, .kind = K::Static, .text = "\u2193\u2191", .rect = {10, 106, 24, 24}},
    PANE_EDIT_ROW("K+ =", 1057, "(/µM/s)", 36, 106),
    PANE_EDIT_ROW("K- =", 1017, "(/s)", 36, 120),
    {.kind = K::Static, .text = "Antagonist Bound\nChannel Shut", .rect = {10, 136, 70, 18}},
};
// The check covers one form at a time. Ids such as 1049 and 1053 recur across the forms, which
// works because each pane is marked as a root of its own.
static_assert(HasUniqueIds(kAntagonistForm));

#undef PANE_EDIT_ROW

// The general pane: a matrix of rates, rows the from-states and columns the to-states,
// the diagonal empty; under it an open and a shut radio per state.
std::vector<FormControl> GeneralForm()
{
    // Static because the form rows go on pointing to these strings after the function returns.
    static const char* const digits[] = {"1", "2", "3", "4", "5"};
    std::vector<FormControl> form = {
        {.id = 1072, .kind = K::Static, .text = "General 5-State Model", .rect = {4, 2, 140, 12}},
        {.kind = K::Static, .text = "To state ...", .rect = {80, 16, 80, 9}},
        {.kind = K::Static, .text = "From state ...", .rect = {2, 16, 60, 9}},
        {.kind = K::Static, .text = "open", .rect = {2, 113, 28, 9}},
        {.kind = K::Static, .text = "shut", .rect = {2, 125, 28, 9}},
    };
    for (int s = 0; s < PatchParams::kGeneralStates; ++s) {
        form.push_back({.kind = K::Static, .text = digits[s], .rect = {48 + 34 * s, 27, 8, 9}});
        form.push_back({.kind = K::Static, .text = digits[s], .rect = {20, 39 + 14 * s, 8, 9}});
        // State s has its open radio at IDC_GENERAL_OPEN1 + 2 s and its shut radio one above. The
        // constructor and ShowOpenFlags compute the same ids, so the three must change together.
        form.push_back(
            {.id = CPatchPane::IDC_GENERAL_OPEN1 + 2 * s, .kind = K::Radio, .rect = {46 + 34 * s, 112, 12, 10}});
        form.push_back(
            {.id = CPatchPane::IDC_GENERAL_OPEN1 + 2 * s + 1, .kind = K::Radio, .rect = {46 + 34 * s, 124, 12, 10}});
    }
    for (int i = 0; i < PatchParams::kGeneralRates; ++i) {
        const int from = i / 4;
        // Target skips the diagonal. For i = 6, from is 1 and the exit index 2, which leads to 3:
        // edit 1022 holds the rate from state 2 to state 4 and stands at x = 136, y = 52.
        const int to = PatchScheme::Target(from, i % 4);
        form.push_back({.id = 1016 + i, .kind = K::Edit, .rect = {34 + 34 * to, 38 + 14 * from, 32, 12}});
    }
    return form;
}

std::span<const FormControl> PaneForm(int modelType)
{
    // Built on the first call and kept for the life of the program, so the returned span stays
    // valid.
    static const std::vector<FormControl> general = GeneralForm();
    switch (modelType) {
    case PatchParams::SIMPLE:
        return kSimpleForm;
    case PatchParams::AGONIST:
        return kAgonistForm;
    case PatchParams::ANTAGONIST:
        return kAntagonistForm;
    default:
        return general;
    }
}

// The model type chosen here is what lets SetData cast the cartoon to CGeneralCart. The pane is
// passed as parent and so owns the cartoon.
CCartoonWnd* NewPaneCartoon(int modelType, QWidget* parent)
{
    switch (modelType) {
    case PatchParams::SIMPLE:
        return new CSimpleCart(parent);
    case PatchParams::AGONIST:
        return new CAgonistCart(parent);
    case PatchParams::ANTAGONIST:
        return new CAntagonistCart(parent);
    default:
        return new CGeneralCart(parent);
    }
}

void SetFontOf(QWidget* label, int pointSize, bool heading)
{
    // The simple form has no label 1058 and the general form neither 1053 nor 1058, yet the
    // constructor asks for both in every pane.
    if (!label)
        return;
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(heading);
    font.setUnderline(heading);
    label->setFont(font);
}

} // namespace

// The type must lie in 0 to 3, because it indexes the title and cartoon tables without a test.
CPatchPane::CPatchPane(int modelType, QWidget* parent) : QWidget(parent), m_nModelType(modelType)
{
    // The panes share control ids with each other and with the view.
    MarkDlgRoot(this);
    BuildForm(this, PaneForm(modelType));
    // The form has to be built first: the numeric edits are set up on the controls it creates.
    m_edits.Create(this, CPatchData::PaneParams(modelType));
    SetFontOf(GetDlgItem(this, kPaneTitle[modelType]), 14, true);
    for (int id : {1053, 1058})
        SetFontOf(GetDlgItem(this, id), 18, false);
    m_pCartoon = NewPaneCartoon(modelType, this);
    const DluRect& c = kPaneCartoon[modelType];
    m_pCartoon->setGeometry(DluToPixelsX(c.x), DluToPixelsY(c.y), DluToPixelsX(c.cx), DluToPixelsY(c.cy));
    if (modelType == PatchParams::GENERAL) {
        for (int s = 0; s < PatchParams::kGeneralStates; ++s) {
            const int open = IDC_GENERAL_OPEN1 + 2 * s;
            // Each state needs a group of its own. Radio buttons with the same parent otherwise
            // exclude one another, and only one of the ten could be checked.
            m_openGroups[size_t(s)] = GroupRadios(this, {open, open + 1});
            for (bool opens : {true, false})
                connect(GetDlgItemAs<QRadioButton>(this, opens ? open : open + 1), &QAbstractButton::clicked, this,
                        [this, s, opens] { OnOpenRadio(s, opens); });
        }
    }
    adjustSize();
    m_toolTip.Create(this);
    m_edits.AddTooltips(m_toolTip);
}

// With null the pane keeps its controls but UpdatePane and OnOpenRadio do nothing. Otherwise the
// edits are bound before UpdatePane refreshes them.
void CPatchPane::SetData(CPatchData* data)
{
    m_pData = data;
    if (!data)
        return;
    m_edits.Bind(CPatchData::PaneParams(m_nModelType), *data);
    if (m_nModelType == PatchParams::GENERAL)
        static_cast<CGeneralCart*>(m_pCartoon)->SetData(data);
    UpdatePane();
}

// Works without data too, as it goes by the model's rows and the radio groups alone.
void CPatchPane::EnableEditing(bool enable)
{
    for (const auto& row : CPatchData::PaneParams(m_nModelType)) {
        CNumericEditWithSpin* edit = m_edits.Edit(row.edit);
        edit->setEnabled(enable);
        // An edit may have no spin control.
        if (edit->GetSpin())
            edit->GetSpin()->setEnabled(enable);
    }
    for (QButtonGroup* group : m_openGroups)
        if (group)
            for (QAbstractButton* radio : group->buttons())
                radio->setEnabled(enable);
}

// Call this after the data or its show flags change from outside the pane.
void CPatchPane::UpdatePane()
{
    if (!m_pData)
        return;
    m_edits.ApplyView();
    m_edits.Refresh();
    if (m_nModelType == PatchParams::GENERAL) {
        const bool shown = m_pData->m_showFlags[PatchParams::SHOW_GENERAL_OPEN] > 0;
        // No null test is needed here, since the constructor fills the five groups for this model.
        for (QButtonGroup* group : m_openGroups)
            for (QAbstractButton* radio : group->buttons())
                radio->setVisible(shown);
        ShowOpenFlags();
    }
    m_pCartoon->Invalidate();
}

void CPatchPane::ShowOpenFlags()
{
    for (int s = 0; s < PatchParams::kGeneralStates; ++s) {
        const bool open = m_pData->m_generalOpen[s] != 0;
        // Checking one radio of the pair clears the other through their group. With the default
        // flags {0, 0, 0, 0, 1} the offsets are 1, 3, 5, 7 and 8: states 1 to 4 shut, state 5
        // open.
        GetDlgItemAs<QRadioButton>(this, IDC_GENERAL_OPEN1 + 2 * s + (open ? 0 : 1))->setChecked(true);
    }
}

void CPatchPane::OnOpenRadio(int state, bool open)
{
    if (!m_pData)
        return;
    // Stored before the redraw and the signal, so whoever handles openFlagsChanged finds the new
    // flag in the data.
    m_pData->m_generalOpen[state] = open ? 1 : 0;
    m_pCartoon->Invalidate();
    emit openFlagsChanged();
}

LRESULT CPatchPane::OnMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/)
{
    if (message != WM_NUMERIC_CHANGED)
        return 0;
    // The edits take in the change first, so that the cartoon and the receivers of valueChanged
    // work from the new value.
    m_edits.OnValueChanged(int(wParam));
    // The general cartoon draws the transitions of non-zero rate.
    m_pCartoon->Invalidate();
    emit valueChanged();
    return 0;
}
