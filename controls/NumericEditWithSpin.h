// The numeric entry field of the setup views and property dialogs: an edit with a spin
// beside it, bound to one int, float or double and governed by a spin properties record.
// It shows the value through the record's format and a display scale, checks what is
// typed against the record's limits, and sends WM_NUMERIC_CHANGED to its parent when
// the value really changed. Right-clicking the spin edits the record.
//
// The binding is the edit's own: owners bind a value and its record, set and read the
// value, and never reach the edit's fields.
#pragma once

#include "controls/EditWithSpin.h"
#include "controls/ValueFormat.h"
#include "platform/Types.h"

class CNumericSpinCntrlDblProps;
class CNumericSpinProps;
class CNumericSpinPropsFloat;
class CNumericSpinPropsInt;

// The spin record of each value type.
template <class T> struct SpinPropsOf;
template <> struct SpinPropsOf<int> {
    using type = CNumericSpinPropsInt;
};
template <> struct SpinPropsOf<float> {
    using type = CNumericSpinPropsFloat;
};
template <> struct SpinPropsOf<double> {
    using type = CNumericSpinProps;
};

class CNumericEditWithSpin : public CEditWithSpin {
    Q_OBJECT
public:
    using cNumericEditSpin = CSpin;

    explicit CNumericEditWithSpin(QWidget* parent = nullptr);

    // Binds the edit to a value and to the record that governs it, and shows the value
    // without notification. The record gives the kind of value; without a value (null)
    // the edit keeps one of its own. Neither is owned: both outlive the binding.
    void Bind(int* value, CNumericSpinPropsInt* props);
    void Bind(float* value, CNumericSpinPropsFloat* props);
    void Bind(double* value, CNumericSpinProps* props);
    // Sets the value in the bound kind (an integer is truncated; a float or double within
    // 1e-7 of zero becomes 0). Outside the record's limits it is refused with the range
    // message; a real change is sent to the parent when notify is set. Before the edit
    // has its window the value is only stored. An edit bound to nothing ignores it.
    void Set(double value, bool notify);
    double Value() const;
    // Shows the value again, without notification.
    void Refresh();
    // A puzzle hides the value: its text goes, edit and spin are disabled, and values set
    // meanwhile are kept but not shown, until it is shown again.
    void ShowValue(bool shown);
    bool IsValueShown() const { return !m_bHoldText; }
    // Shown value = value x scale (float and double kinds); shows the value again.
    void SetDisplayScale(double scale);
    // Takes the place of the parent's edit and spin; shows the bound value.
    void Subclass(int editId, int spinId, QWidget* parent);
    void MoveTo(int x, int y);

    static QString UnrecognizedFormatMessage(ValueKind kind);

protected:
    bool OnSpinDelta(int delta) override;
    void OnSpinRightButton() override;
    void CheckEntry() override;

private:
    enum class Kind { None, Int, Float, Double };
    template <class T> struct Binding {
        T* bound = nullptr;                             // not owned; null: own is the value
        typename SpinPropsOf<T>::type* props = nullptr; // not owned
        T own = 0;
        T& Value() { return bound ? *bound : own; }
        T Value() const { return bound ? *bound : own; }
    };

    template <class T> Binding<T>& BindingOf();
    template <class T> const Binding<T>& BindingOf() const;
    template <class T> const typename SpinPropsOf<T>::type& Props() const;
    template <class T> void BindAs(T* value, typename SpinPropsOf<T>::type* props);
    template <class T> void SetAs(T value, bool notify);
    template <class T> void ReadEntryAs();
    template <class T> void StepAs(int delta);
    template <class T> void ApplyProperties(const CNumericSpinCntrlDblProps& dlg);
    template <class T> void ShowRangeMessageAs();
    // Calls f with a value of the bound type (0), or not at all when nothing is bound.
    template <class F> void Dispatch(F&& f) const;
    void ShowText(const QString& text);
    void Notify();

    Kind m_kind = Kind::None;
    Binding<int> m_int;
    Binding<float> m_float;
    Binding<double> m_double;
    double m_dDisplayScale = 1.0;
    bool m_bHoldText = false;
};
