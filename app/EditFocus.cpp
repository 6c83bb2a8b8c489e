/*
 * Works out once, on construction, which control counts as focused and whether it is a text field;
 * the queries and edit actions then use that stored control. They look for a line edit first, then
 * a rich or a plain text edit, and do nothing or answer false for other widgets. The actions do
 * not test the text-field flag, so callers check IsTextField first.
 */
#include "app/EditFocus.h"

#include "platform/Controls.h"
#include "views/BaseView.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
// The text controls of the network's experimental control panel.
constexpr int kControlPanelFields[] = {1213, 1214, 1219, 1220, 1221, 1222, 1223, 1245, 1373, 1849};

// Typing in a combo or spin box focuses the line edit inside it, so the parent box is returned for
// the id lookup.
QWidget* OuterControl(QWidget* focus)
{
    if (!focus)
        return nullptr;
    QWidget* parent = focus->parentWidget();
    if (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent))
        return parent;
    return focus;
}

bool IsTextControl(QWidget* control)
{
    if (!control)
        return false;
    if (control->inherits("CAxisEdit"))
        return true;
    const int id = GetDlgCtrlID(control);
    QWidget* parent = control->parentWidget();
    // For direct children of this dialog the list alone decides; no view is asked.
    if (parent && parent->inherits("CNetworkControlDlg"))
        return std::find(std::begin(kControlPanelFields), std::end(kControlPanelFields), id) !=
               std::end(kControlPanelFields);
    // The nearest enclosing view decides, and an id of 0 is refused before the view is asked.
    for (QWidget* w = parent; w; w = w->parentWidget())
        if (auto* view = dynamic_cast<CBaseView*>(w))
            return id != 0 && view->IsEditableControl(id);
    return false;
}

QLineEdit* LineEditOf(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit;
    // Null for a combo box that is not editable, so the callers go on to the text edits and find
    // nothing.
    if (auto* box = qobject_cast<QComboBox*>(control))
        return box->lineEdit();
    // Qt keeps a spin box's lineEdit() protected, so the edit is found as a child.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        return spin->findChild<QLineEdit*>();
    return nullptr;
}
} // namespace

// The flag is computed from m_pControl, which must therefore stay declared before it in the class.
CEditFocus::CEditFocus(QWidget* focus) : m_pControl(OuterControl(focus)), m_bTextField(IsTextControl(m_pControl)) {}

bool CEditFocus::HasSelection() const
{
    if (QLineEdit* edit = LineEditOf(m_pControl))
        return edit->hasSelectedText();
    if (auto* text = qobject_cast<QTextEdit*>(m_pControl))
        return text->textCursor().hasSelection();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(m_pControl))
        return plain->textCursor().hasSelection();
    return false;
}

bool CEditFocus::CanUndo() const
{
    if (QLineEdit* edit = LineEditOf(m_pControl))
        return edit->isUndoAvailable();
    if (auto* text = qobject_cast<QTextEdit*>(m_pControl))
        return text->document()->isUndoAvailable();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(m_pControl))
        return plain->document()->isUndoAvailable();
    return false;
}

void CEditFocus::Copy()
{
    if (QLineEdit* edit = LineEditOf(m_pControl))
        edit->copy();
    else if (auto* text = qobject_cast<QTextEdit*>(m_pControl))
        text->copy();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_pControl))
        plain->copy();
}

void CEditFocus::Cut()
{
    if (QLineEdit* edit = LineEditOf(m_pControl))
        edit->cut();
    else if (auto* text = qobject_cast<QTextEdit*>(m_pControl))
        text->cut();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_pControl))
        plain->cut();
}

void CEditFocus::Paste()
{
    if (QLineEdit* edit = LineEditOf(m_pControl))
        edit->paste();
    else if (auto* text = qobject_cast<QTextEdit*>(m_pControl))
        text->paste();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_pControl))
        plain->paste();
}

void CEditFocus::Undo()
{
    if (QLineEdit* edit = LineEditOf(m_pControl))
        edit->undo();
    else if (auto* text = qobject_cast<QTextEdit*>(m_pControl))
        text->undo();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_pControl))
        plain->undo();
}
