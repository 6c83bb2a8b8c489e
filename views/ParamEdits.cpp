/*
 * Keeps one entry for each edit, in the order of creation, with its flags and, for a scaled value,
 * a buffer in shown units. Refresh fills that buffer from the field and OnValueChanged writes it
 * back, while other edits bind straight to their field. Entries must exist before Bind, which
 * matches them to rows by position.
 */
#include "views/ParamEdits.h"

#include "controls/NumericEditWithSpin.h"
#include "platform/Controls.h"
#include "tooltip/RichToolTip.h"

CParamEdits::CParamEdits() = default;
CParamEdits::~CParamEdits() = default;

void CParamEdits::Add(QWidget* view, int edit, int spin, const char* tooltip)
{
    auto entry = std::make_unique<Entry>();
    entry->edit = new CNumericEditWithSpin(view);
    entry->edit->Subclass(edit, spin, view);
    entry->tooltip = tooltip;
    m_entries.push_back(std::move(entry));
}

void CParamEdits::BindInt(Entry& e, std::int32_t* value, CNumericSpinPropsInt* record)
{
    // Clearing the field ends any earlier scaled binding, so OnValueChanged cannot write through a
    // pointer into the previous data.
    e.field = nullptr;
    e.edit->Bind(value, record);
}

// A value shown scaled (a permeability in percent) has a record in the shown units, which
// the edit's own display scale does not: the edit holds the shown value, and the field
// follows it.
void CParamEdits::BindDouble(Entry& e, double* value, CNumericSpinProps* record, double scale)
{
    if (scale == 1) {
        e.field = nullptr;
        e.edit->Bind(value, record);
        return;
    }
    // With a scale of 100, a field of 0.25 is shown as 25, and an edit to 40 goes back as 0.4. The
    // scale is a divisor on the way back, so it must not be 0.
    e.field = value;
    e.scale = scale;
    e.shown = *value * scale;
    e.edit->Bind(&e.shown, record);
}

void CParamEdits::Refresh()
{
    for (const auto& e : m_entries) {
        // This overwrites the buffer, so an edited value that has not yet gone through
        // OnValueChanged is lost here.
        if (e->field)
            e->shown = *e->field * e->scale;
        e->edit->Refresh();
    }
}

void CParamEdits::ApplyPuzzle()
{
    // An entry without a puzzle flag is left as it is, neither blanked nor enabled.
    for (const auto& e : m_entries)
        if (e->puzzle)
            e->edit->ShowValue(*e->puzzle != 0);
}

void CParamEdits::ApplyView()
{
    for (const auto& e : m_entries)
        if (e->view)
            Show(GetDlgCtrlID(e->edit), *e->view != 0);
}

void CParamEdits::Show(int id, bool shown)
{
    CNumericEditWithSpin* edit = Edit(id);
    if (!edit)
        return;
    // The spin is a separate widget and has to be shown or hidden along with its edit.
    edit->setVisible(shown);
    if (edit->GetSpin())
        edit->GetSpin()->setVisible(shown);
}

void CParamEdits::OnValueChanged(int id)
{
    for (const auto& e : m_entries)
        if (e->field && GetDlgCtrlID(e->edit) == id)
            *e->field = e->shown / e->scale;
}

void CParamEdits::AddTooltips(CRichToolTip& tips) const
{
    for (const auto& e : m_entries)
        if (e->tooltip)
            tips.AddTool(e->edit, QString::fromUtf8(e->tooltip));
}

CNumericEditWithSpin* CParamEdits::Edit(int id) const
{
    for (const auto& e : m_entries)
        if (GetDlgCtrlID(e->edit) == id)
            return e->edit;
    return nullptr;
}
