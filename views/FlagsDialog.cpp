/*
 * Runs a dialog over a list of boxes, each holding a working value and, where it has one, a
 * pointer to the flag it came from. DoDataExchange moves values between controls and boxes, and
 * Commit copies them to the flags, which this code leaves untouched until RunFlagsDialog sees
 * IDOK.
 */
#include "views/FlagsDialog.h"

#include "modelbase/DocumentBase.h"
#include "platform/Controls.h"

#include <algorithm>

CFlagsDialog::CFlagsDialog(int templateId, const QString& title, std::span<const FormControl> form, int cx, int cy,
                           QWidget* parent)
    : CExTooltipDialog(templateId, parent), m_form(form)
{
    setWindowTitle(title);
    BuildForm(this, form);
    setFixedSize(DluToPixelsX(cx), DluToPixelsY(cy));
}

bool CFlagsDialog::OnInitDialog()
{
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    AddFormTooltips(m_ToolTip, this, m_form);
    return true;
}

void CFlagsDialog::DoDataExchange(CDataExchange* pDX)
{
    for (Box& box : m_boxes) {
        if (box.radio)
            DDX_Radio(pDX, box.check, box.value);
        else
            DDX_Check(pDX, box.check, box.value);
    }
}

CFlagsDialog::Box* CFlagsDialog::Find(int check)
{
    for (Box& box : m_boxes)
        if (box.check == check)
            return &box;
    return nullptr;
}

// An id that matches no box reads as 0, the same as a cleared check box.
std::int32_t CFlagsDialog::Value(int check) const
{
    const Box* box = const_cast<CFlagsDialog*>(this)->Find(check);
    return box ? box->value : 0;
}

void CFlagsDialog::SetValue(int check, std::int32_t value)
{
    if (Box* box = Find(check))
        box->value = value;
}

// One box can drive several consecutive flags: a count of 3 writes its value to flag[0], flag[1]
// and flag[2].
void CFlagsDialog::Commit()
{
    for (const Box& box : m_boxes)
        if (box.flag)
            std::fill_n(box.flag, box.count, box.value);
}

bool RunFlagsDialog(CFlagsDialog& dlg, CDocumentBase* doc)
{
    if (dlg.DoModal() != IDOK)
        return false;
    dlg.Commit();
    if (doc) {
        doc->SetModifiedFlag(true);
        doc->UpdateAllViews(HINT_VIEW_FLAGS);
    }
    return true;
}
