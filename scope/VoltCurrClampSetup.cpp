/*
 * Switches a view's controls between two clamp modes by running one small action over a group's
 * edits, their spins and its labels. Edits come from the pointers given to Init, while labels are
 * looked up by id in the view on each call, so Init has to come first. Null edits and labels not
 * found are skipped.
 */
#include "scope/VoltCurrClampSetup.h"

#include "controls/NumericEditWithSpin.h"
#include "platform/Controls.h"

#include <QWidget>

namespace {
template <class Edits, class F> void ForEachEdit(const Edits& edits, F f)
{
    for (CNumericEditWithSpin* edit : edits) {
        if (!edit)
            continue;
        f(static_cast<QWidget*>(edit));
        // Passed separately because a spin need not be a child of its edit, and would then not
        // follow it.
        if (QWidget* spin = edit->GetSpin())
            f(spin);
    }
}

template <class Ids, class F> void ForEachLabel(QWidget* view, const Ids& ids, F f)
{
    for (int id : ids)
        if (QWidget* label = GetDlgItem(view, id))
            f(label);
}
} // namespace

void CVoltCurrClampSetup::Init(QWidget* view, const CurrentEdits& current, const VoltageEdits& voltage)
{
    m_pView = view;
    m_current = current;
    m_voltage = voltage;
}

bool CVoltCurrClampSetup::OwnsControl(int id) const
{
    const auto owns = [id](const auto& edits) {
        for (const CNumericEditWithSpin* edit : edits)
            if (edit && GetDlgCtrlID(edit) == id)
                return true;
        return false;
    };
    return owns(m_current) || owns(m_voltage);
}

void CVoltCurrClampSetup::ShowGroup(bool current, bool show)
{
    const auto set = [show](QWidget* w) { w->setVisible(show); };
    if (current) {
        ForEachLabel(m_pView, kCurrentLabels, set);
        ForEachEdit(m_current, set);
    } else {
        ForEachEdit(m_voltage, set);
        ForEachLabel(m_pView, kVoltageLabels, set);
    }
}

void CVoltCurrClampSetup::ShowForMode(int mode)
{
    const bool current = mode == 0;
    // Hiding before showing keeps the two groups from being visible together.
    ShowGroup(!current, false);
    ShowGroup(current, true);
}

void CVoltCurrClampSetup::EnableGroup(bool current, bool enable)
{
    const auto set = [enable](QWidget* w) { w->setEnabled(enable); };
    if (current)
        ForEachEdit(m_current, set);
    else
        ForEachEdit(m_voltage, set);
}

void CVoltCurrClampSetup::EnableForMode(int mode)
{
    // Labels keep their enabled state; only edits and spins change.
    EnableGroup(true, mode == 0);
    EnableGroup(false, mode != 0);
}

void CVoltCurrClampSetup::Invalidate()
{
    if (QWidget* label = GetDlgItem(m_pView, kCurrentLabels[0]))
        label->update();
    const auto repaint = [](QWidget* w) { w->update(); };
    for (CNumericEditWithSpin* edit : m_current)
        if (edit)
            repaint(edit);
    for (CNumericEditWithSpin* edit : m_voltage)
        if (edit)
            repaint(edit);
}

void CVoltCurrClampSetup::ShiftRows()
{
    // The move is relative and the direction is not flipped here: with a shift of 20, two calls
    // downwards move the rows by 40.
    const int dy = m_bShiftDown ? m_nRowShift : -m_nRowShift;
    // A spin that sits inside its edit moves with it.
    const auto move = [dy](QWidget* w) {
        // Child positions are relative to the parent, so moving such a spin too would shift it
        // twice on screen.
        if (!(qobject_cast<CNumericEditWithSpin*>(w->parentWidget())))
            w->move(w->x(), w->y() + dy);
    };
    ForEachEdit(m_voltage, move);
    ForEachLabel(m_pView, kVoltageLabels, move);
}
