/*
 * Keeps an edit field, its spin and a bound int, float or double in step. Dispatch turns the kind
 * chosen at binding time into a C++ type, and the templates do the work with that type's Traits.
 * Typed text, spin steps and calls from owners all end in SetAs, which compares, checks limits,
 * stores, shows and notifies in that order. Values and limits are held unscaled; the display scale
 * is applied for texts and dialogs and taken out again on input.
 */
#include "controls/NumericEditWithSpin.h"

#include "controls/ControlMessages.h"
#include "controls/EditSupport.h"
#include "controls/NumericSpinCntrlDblProps.h"
#include "controls/NumericSpinProps.h"
#include "controls/ValueFormat.h"
#include "platform/AppServices.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Ui.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {
// Serves both to snap tiny values to zero and to decide that two real values are equal. Setting
// 1.00000005 over a double 1.0 therefore counts as no change.
constexpr double kDoubleTolerance = 1e-7;
constexpr int kMaxReadChars = 79;

template <class T> T ClampStep(T value, T minimum, T maximum)
{
    // Stays defined when the limits are reversed, where std::clamp would not: 5 with minimum 10
    // and maximum 0 gives 10.
    return value < minimum ? minimum : std::min(value, maximum);
}

int TruncateToInt(double v)
{
    // Converting NaN or an out-of-range double to int is undefined, so NaN becomes 0 and the rest
    // is clamped first: 3.9 gives 3, -3.9 gives -3 and 1e12 gives INT_MAX.
    if (std::isnan(v))
        return 0;
    return int(std::trunc(std::clamp(v, double(INT_MIN), double(INT_MAX))));
}

// A zero scale would turn every value into infinity.
double Unscale(double v, double scale)
{
    return scale != 0 ? v / scale : v;
}

// What differs between the value types: the record's fields, the texts, how a typed
// number is read and in what type a spin step is worked out. Integers are never scaled.
template <class T> struct Traits;

template <> struct Traits<int> {
    using Props = CNumericSpinPropsInt;
    using Wide = long long; // a step beyond the int range is clamped, not wrapped
    static constexpr ValueKind kKind = ValueKind::Int;
    static int Step(const Props& p) { return p.m_nStep; }
    static int Min(const Props& p) { return p.m_nMin; }
    static int Max(const Props& p) { return p.m_nMax; }
    static QString Text(const Props& p, int v, double) { return FormatValue(p.m_strFormat, v); }
    static QString RangeMessage(const Props& p, double)
    {
        return FormatC("Please enter an integer between %d and %d.", p.m_nMin, p.m_nMax);
    }
    static bool Scan(const QString& text, double, int& v) { return ScanValue(text, v); }
    static void SetLimits(Props& p, const CNumericSpinCntrlDblProps& dlg, double)
    {
        // The dialog works in doubles for every kind, so a step of 2.7 entered for an integer
        // becomes 2.
        p.m_nStep = TruncateToInt(dlg.m_dStep);
        p.m_nMax = TruncateToInt(dlg.m_dMax);
        p.m_nMin = TruncateToInt(dlg.m_dMin);
    }
    static void FillDialog(CNumericSpinCntrlDblProps& dlg, const Props& p, double)
    {
        dlg.SetValues(p.m_nStep, p.m_nMax, p.m_nMin, p.m_strFormat);
    }
};

// The float and the double forms differ only in their fields and range text.
template <class T, class P> struct RealTraits {
    using Props = P;
    using Wide = T;
    static bool Scan(const QString& text, double scale, T& v)
    {
        double d = 0;
        if (!ScanValue(text, d))
            return false;
        // The user types in display units: with a scale of 100, a typed 50 is stored as 0.5. On
        // unreadable text v is left untouched.
        v = T(Unscale(d, scale));
        return true;
    }
};

template <> struct Traits<float> : RealTraits<float, CNumericSpinPropsFloat> {
    static constexpr ValueKind kKind = ValueKind::Float;
    static float Step(const Props& p) { return p.m_fStep; }
    static float Min(const Props& p) { return p.m_fMin; }
    static float Max(const Props& p) { return p.m_fMax; }
    static QString Text(const Props& p, float v, double scale)
    {
        // The value is widened to double for formatting, so its real kind has to be passed along.
        return FormatValue(p.m_strFormat, double(v) * scale, ValueKind::Float);
    }
    static QString RangeMessage(const Props& p, double scale)
    {
        // The limits are scaled like the shown value, so the message speaks in the units the user
        // types.
        return FormatC("Please enter a number between %f and %g.", double(p.m_fMin) * scale, double(p.m_fMax) * scale);
    }
    static void SetLimits(Props& p, const CNumericSpinCntrlDblProps& dlg, double scale)
    {
        // Undoes the scaling of FillDialog, so limits accepted unedited return to their stored
        // values apart from rounding.
        p.m_fStep = float(Unscale(dlg.m_dStep, scale));
        p.m_fMax = float(Unscale(dlg.m_dMax, scale));
        p.m_fMin = float(Unscale(dlg.m_dMin, scale));
    }
    static void FillDialog(CNumericSpinCntrlDblProps& dlg, const Props& p, double scale)
    {
        dlg.SetValues(p.m_fStep * scale, p.m_fMax * scale, p.m_fMin * scale, p.m_strFormat);
    }
};

template <> struct Traits<double> : RealTraits<double, CNumericSpinProps> {
    static constexpr ValueKind kKind = ValueKind::Double;
    static double Step(const Props& p) { return p.m_dStep; }
    static double Min(const Props& p) { return p.m_dMin; }
    static double Max(const Props& p) { return p.m_dMax; }
    static QString Text(const Props& p, double v, double scale) { return FormatValue(p.m_strFormat, v * scale); }
    static QString RangeMessage(const Props& p, double scale)
    {
        return FormatC("Please enter a number between %lg and %lg.", p.m_dMin * scale, p.m_dMax * scale);
    }
    static void SetLimits(Props& p, const CNumericSpinCntrlDblProps& dlg, double scale)
    {
        p.m_dStep = Unscale(dlg.m_dStep, scale);
        p.m_dMax = Unscale(dlg.m_dMax, scale);
        p.m_dMin = Unscale(dlg.m_dMin, scale);
    }
    static void FillDialog(CNumericSpinCntrlDblProps& dlg, const Props& p, double scale)
    {
        dlg.SetValues(p.m_dStep * scale, p.m_dMax * scale, p.m_dMin * scale, p.m_strFormat);
    }
};

template <class T> bool SameValue(T a, T b)
{
    if constexpr (std::is_integral_v<T>)
        return a == b;
    else
        return std::fabs(a - b) < kDoubleTolerance;
}

} // namespace

CNumericEditWithSpin::CNumericEditWithSpin(QWidget* parent) : CEditWithSpin(EnterKey::AsTab, parent) {}

// ---- The binding ----

template <class T> CNumericEditWithSpin::Binding<T>& CNumericEditWithSpin::BindingOf()
{
    // The three bindings exist side by side; m_kind tells which one is in use, and binding another
    // kind leaves the others' pointers in place.
    if constexpr (std::is_same_v<T, int>)
        return m_int;
    else if constexpr (std::is_same_v<T, float>)
        return m_float;
    else
        return m_double;
}

template <class T> const CNumericEditWithSpin::Binding<T>& CNumericEditWithSpin::BindingOf() const
{
    // The cast only reuses the selection above; the result becomes const again on return.
    return const_cast<CNumericEditWithSpin*>(this)->BindingOf<T>();
}

template <class T> const typename SpinPropsOf<T>::type& CNumericEditWithSpin::Props() const
{
    // Stands in when no record is bound, so readers need no null check. It is shared by all edits
    // of this type and must stay unmodified; code that changes limits goes through the binding's
    // own pointer.
    static const typename SpinPropsOf<T>::type defaults;
    const auto* props = BindingOf<T>().props;
    return props ? *props : defaults;
}

template <class F> void CNumericEditWithSpin::Dispatch(F&& f) const
{
    // The argument given to f matters only for its type, which callers recover with decltype to
    // choose the template instance.
    switch (m_kind) {
    case Kind::Int:
        f(int());
        break;
    case Kind::Float:
        f(float());
        break;
    case Kind::Double:
        f(double());
        break;
    case Kind::None:
        break;
    }
}

template <class T> void CNumericEditWithSpin::BindAs(T* value, typename SpinPropsOf<T>::type* props)
{
    if constexpr (std::is_same_v<T, int>)
        m_kind = Kind::Int;
    else if constexpr (std::is_same_v<T, float>)
        m_kind = Kind::Float;
    else
        m_kind = Kind::Double;
    // m_kind has to be set before this point, because Refresh dispatches on it. Without a window
    // nothing is shown yet; Subclass does that later.
    Binding<T>& b = BindingOf<T>();
    b.bound = value;
    b.props = props;
    if (HasWindow())
        Refresh();
}

void CNumericEditWithSpin::Bind(int* value, CNumericSpinPropsInt* props)
{
    BindAs(value, props);
}

void CNumericEditWithSpin::Bind(float* value, CNumericSpinPropsFloat* props)
{
    BindAs(value, props);
}

void CNumericEditWithSpin::Bind(double* value, CNumericSpinProps* props)
{
    BindAs(value, props);
}

double CNumericEditWithSpin::Value() const
{
    double v = 0;
    // Gives the stored value, without the display scale.
    Dispatch([this, &v](auto tag) { v = double(BindingOf<decltype(tag)>().Value()); });
    return v;
}

// ---- Setting and showing ----

void CNumericEditWithSpin::ShowText(const QString& text)
{
    // While the value is hidden the text is dropped here, yet SetAs still stores and notifies.
    if (!m_bHoldText)
        setText(text);
}

void CNumericEditWithSpin::Notify()
{
    SendMessage(MessageParent(this), WM_NUMERIC_CHANGED, WPARAM(GetDlgCtrlID(this)), 0);
}

template <class T> void CNumericEditWithSpin::SetAs(T value, bool notify)
{
    if constexpr (!std::is_integral_v<T>) {
        // Removes rounding residue, such as 1e-17 left by stepping down from 0.3 by 0.1, which
        // would otherwise show up in some formats.
        if (std::fabs(value) < kDoubleTolerance)
            value = 0;
    }
    Binding<T>& b = BindingOf<T>();
    // Without a window there is no text to show and no range check; the value is stored as given.
    if (!HasWindow()) {
        b.Value() = value;
        return;
    }
    const auto& props = Props<T>();
    const QString text = Traits<T>::Text(props, value, m_dDisplayScale);
    // Comes before the range check, so a bound value outside its limits can be shown without a
    // message. The text is still rewritten, which brings typed spellings back to the record's
    // format.
    if (SameValue(value, b.Value())) {
        ShowText(text);
        return;
    }
    // Written as a negated test so that NaN, which fails both comparisons, is refused too.
    if (!(value >= Traits<T>::Min(props) && value <= Traits<T>::Max(props))) {
        ShowRangeMessageAs<T>();
        return;
    }
    // Stored before Notify, so that a handler reading Value gets the new number.
    b.Value() = value;
    ShowText(text);
    if (notify)
        Notify();
}

void CNumericEditWithSpin::Set(double value, bool notify)
{
    switch (m_kind) {
    case Kind::Int:
        SetAs(TruncateToInt(value), notify);
        break;
    case Kind::Float:
        SetAs(float(value), notify);
        break;
    case Kind::Double:
        SetAs(value, notify);
        break;
    case Kind::None:
        break;
    }
}

void CNumericEditWithSpin::Refresh()
{
    Dispatch([this](auto tag) {
        using T = decltype(tag);
        // Handing the stored value back leads to the equal-value branch for ordinary finite
        // numbers, so only the text changes. Without a window it is simply stored again.
        SetAs<T>(BindingOf<T>().Value(), false);
    });
}

void CNumericEditWithSpin::ShowValue(bool shown)
{
    // Must change before Refresh, since ShowText writes nothing while the flag is set. For the
    // same reason hiding clears the text with setText directly.
    m_bHoldText = !shown;
    if (shown)
        Refresh();
    else
        setText(QString());
    setEnabled(shown);
    if (GetSpin())
        GetSpin()->setEnabled(shown);
}

template <class T> void CNumericEditWithSpin::ShowRangeMessageAs()
{
    RefuseEntry(this, Traits<T>::RangeMessage(Props<T>(), m_dDisplayScale));
}

void CNumericEditWithSpin::SetDisplayScale(double scale)
{
    m_dDisplayScale = scale;
    // The scale alters only how the value is shown, not the stored number; integers ignore it and
    // need no refresh.
    if (HasWindow() && (m_kind == Kind::Float || m_kind == Kind::Double))
        Refresh();
}

void CNumericEditWithSpin::Subclass(int editId, int spinId, QWidget* parent)
{
    SubclassWithSpin(editId, spinId, parent);
    // A value bound before the window existed gets its first display here.
    Refresh();
}

void CNumericEditWithSpin::MoveTo(int x, int y)
{
    // Taken before the move, as pos() changes with it. Going from (10,10) to (30,15) gives (20,5),
    // so a spin beside the edit at (60,10) goes to (80,15) and keeps its distance.
    const QPoint offset = QPoint(x, y) - pos();
    move(x, y);
    if (!SpinInside())
        GetSpin()->move(GetSpin()->pos() + offset);
    update();
    GetSpin()->update();
}

// ---- The user ----

void CNumericEditWithSpin::CheckEntry()
{
    // Text the user has not touched shows a valid value; reading it back through a
    // narrower format would change the value merely by passing through.
    if (m_kind == Kind::None || !isModified())
        return;
    Dispatch([this](auto tag) { ReadEntryAs<decltype(tag)>(); });
    // Marks the entry as dealt with, so a second check does not read the same text again.
    setModified(false);
}

template <class T> void CNumericEditWithSpin::ReadEntryAs()
{
    const auto& props = Props<T>();
    T v{};
    // Limits are compared after unscaling: with a scale of 100 and limits 0 to 1, a typed 50
    // passes as 0.5 and 150 is refused as 1.5.
    if (Traits<T>::Scan(text().left(kMaxReadChars), m_dDisplayScale, v) && v >= Traits<T>::Min(props) &&
        v <= Traits<T>::Max(props)) {
        SetAs(v, true);
        return;
    }
    // Puts the text of the unchanged value back before the message is raised, so the refused entry
    // does not remain in the field.
    SetAs(BindingOf<T>().Value(), false);
    ShowRangeMessageAs<T>();
}

template <class T> void CNumericEditWithSpin::StepAs(int delta)
{
    using W = typename Traits<T>::Wide;
    const auto& p = Props<T>();
    // A positive delta lowers the value: 10 with step 2 and delta -1 gives 12, or 11 if that is
    // the maximum. Clamping first means that, with ordered limits, a step past the end stops there
    // without a range message, and a further one notifies nobody because the value is the same.
    const W v = W(BindingOf<T>().Value()) - W(delta) * W(Traits<T>::Step(p));
    SetAs(T(ClampStep<W>(v, W(Traits<T>::Min(p)), W(Traits<T>::Max(p)))), true);
}

bool CNumericEditWithSpin::OnSpinDelta(int delta)
{
    // A step notifies the parent, whose handler may delete this edit; the guarded pointer is
    // tested before the spin is touched.
    QPointer<CNumericEditWithSpin> self(this);
    Dispatch([this, delta](auto tag) { StepAs<decltype(tag)>(delta); });
    if (self && GetSpin())
        GetSpin()->setFocus(Qt::OtherFocusReason);
    return false;
}

// Right-clicking the spin edits its properties.
void CNumericEditWithSpin::OnSpinRightButton()
{
    if (m_kind == Kind::None)
        return;
    CNumericSpinCntrlDblProps dlg(window());
    dlg.m_bFullEdit = IAppServices::Get().AllowEditAllSpin();
    // Two entries are requested because the dialog edits the second, at index 1; the first goes
    // back unchanged.
    std::vector<CSpinButtonCtrl::Accel> accel = GetSpin()->GetAccel(2);
    dlg.m_nAccelStep = accel[1].increment;
    dlg.m_nAccelDelay = accel[1].seconds;
    Dispatch(
        [this, &dlg](auto tag) { Traits<decltype(tag)>::FillDialog(dlg, Props<decltype(tag)>(), m_dDisplayScale); });
    // The modal dialog runs an event loop in which this edit may be destroyed, so no member is
    // used afterwards until the pointer has been checked.
    QPointer<CNumericEditWithSpin> self(this);
    if (dlg.DoModal() != IDOK || !self)
        return;
    Dispatch([this, &dlg](auto tag) { ApplyProperties<decltype(tag)>(dlg); });
    // Negative delays become 0 and steps below 1 become 1, so the accelerated spin still moves the
    // value.
    accel[1] = {std::max(0, dlg.m_nAccelDelay), std::max(1, dlg.m_nAccelStep)};
    GetSpin()->SetAccel(accel);
}

template <class T> void CNumericEditWithSpin::ApplyProperties(const CNumericSpinCntrlDblProps& dlg)
{
    auto* props = BindingOf<T>().props;
    // Without a record of its own the edit has nowhere to keep the limits, as the defaults from
    // Props are shared.
    if (!props)
        return;
    Traits<T>::SetLimits(*props, dlg, m_dDisplayScale);
    // The limits are already stored here, so a refused format keeps the old format but leaves the
    // new limits in force.
    if (IsFormatRecognized(dlg.m_strFormat, Traits<T>::kKind))
        props->m_strFormat = dlg.m_strFormat;
    else
        AfxMessageBox(UnrecognizedFormatMessage(Traits<T>::kKind), MB_OK | MB_ICONEXCLAMATION);
}

QString CNumericEditWithSpin::UnrecognizedFormatMessage(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Int:
        return QStringLiteral("Format specification not recognized for integer type, ignoring.");
    case ValueKind::Float:
        return QStringLiteral("Format specification not recognized for float type, ignoring.");
    case ValueKind::Double:
        // Shares the final return, which also gives the function a result for a kind outside the
        // enumerators.
        break;
    }
    return QStringLiteral("Format specification not recognized for double type, ignoring.");
}
