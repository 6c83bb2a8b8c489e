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

namespace {
constexpr double kDoubleTolerance = 1e-7;
constexpr int kMaxReadChars = 79;

template <class T> T ClampStep(T value, T minimum, T maximum)
{
    return value < minimum ? minimum : std::min(value, maximum);
}

int TruncateToInt(double v)
{
    if (std::isnan(v))
        return 0;
    return int(std::trunc(std::clamp(v, double(INT_MIN), double(INT_MAX))));
}

// A zero scale would turn every value into infinity.
double Unscale(double v, double scale)
{
    return scale != 0 ? v / scale : v;
}
} // namespace

CNumericEditWithSpin::CNumericEditWithSpin(QWidget* parent) : CEditWithSpin(EnterKey::AsTab, parent) {}

const CNumericSpinPropsInt& CNumericEditWithSpin::PropsInt() const
{
    static const CNumericSpinPropsInt defaults;
    return m_pPropsInt ? *m_pPropsInt : defaults;
}

const CNumericSpinPropsFloat& CNumericEditWithSpin::PropsFloat() const
{
    static const CNumericSpinPropsFloat defaults;
    return m_pPropsFloat ? *m_pPropsFloat : defaults;
}

const CNumericSpinProps& CNumericEditWithSpin::PropsDouble() const
{
    static const CNumericSpinProps defaults;
    return m_pPropsDouble ? *m_pPropsDouble : defaults;
}

int CNumericEditWithSpin::CurrentInt() const
{
    return m_nKind == kBoundInt && m_pnValue ? *m_pnValue : m_nValue;
}

float CNumericEditWithSpin::CurrentFloat() const
{
    return m_nKind == kBoundFloat && m_pfValue ? *m_pfValue : m_fValue;
}

double CNumericEditWithSpin::CurrentDouble() const
{
    return m_nKind == kBoundDouble && m_pdValue ? *m_pdValue : m_dValue;
}

void CNumericEditWithSpin::ShowText(const QString& text)
{
    if (!m_bHoldText)
        setText(text);
}

void CNumericEditWithSpin::Notify()
{
    SendMessage(MessageParent(this), WM_NUMERIC_CHANGED, WPARAM(GetDlgCtrlID(this)), 0);
}

void CNumericEditWithSpin::SetInt(int value, BOOL notify)
{
    if (!HasWindow()) {
        m_nKind = m_pnValue ? kBoundInt : kOwnInt;
        (m_pnValue ? *m_pnValue : m_nValue) = value;
        return;
    }
    if (!IsIntKind())
        m_nKind = m_pnValue ? kBoundInt : kOwnInt;
    const CNumericSpinPropsInt& props = PropsInt();
    const QString text = FormatValue(props.m_strFormat, value);
    if (value == CurrentInt()) {
        ShowText(text);
        return;
    }
    if (value < props.m_nMin || value > props.m_nMax) {
        ShowRangeMessage();
        return;
    }
    (m_nKind == kBoundInt && m_pnValue ? *m_pnValue : m_nValue) = value; // bound to nothing: kept here
    ShowText(text);
    if (notify)
        Notify();
}

void CNumericEditWithSpin::SetFloat(BOOL notify, float value)
{
    if (std::fabs(value) < kDoubleTolerance)
        value = 0;
    if (!HasWindow()) {
        m_nKind = m_pfValue ? kBoundFloat : kOwnFloat;
        (m_pfValue ? *m_pfValue : m_fValue) = value;
        return;
    }
    if (!IsFloatKind())
        m_nKind = m_pfValue ? kBoundFloat : kOwnFloat;
    const CNumericSpinPropsFloat& props = PropsFloat();
    const QString text = FormatValue(props.m_strFormat, double(value * m_fDisplayScale), ValueKind::Float);
    if (std::fabs(value - CurrentFloat()) < kDoubleTolerance) {
        ShowText(text);
        return;
    }
    if (!(value >= props.m_fMin && value <= props.m_fMax)) {
        ShowRangeMessage();
        return;
    }
    (m_nKind == kBoundFloat && m_pfValue ? *m_pfValue : m_fValue) = value;
    ShowText(text);
    if (notify)
        Notify();
}

void CNumericEditWithSpin::SetDouble(BOOL notify, double value)
{
    if (std::fabs(value) < kDoubleTolerance)
        value = 0;
    if (!HasWindow()) {
        m_nKind = m_pdValue ? kBoundDouble : kOwnDouble;
        (m_pdValue ? *m_pdValue : m_dValue) = value;
        return;
    }
    if (m_nKind != kOwnDouble && m_nKind != kBoundDouble)
        m_nKind = m_pdValue ? kBoundDouble : kOwnDouble;
    const CNumericSpinProps& props = PropsDouble();
    const QString text = FormatValue(props.m_strFormat, value * m_dDisplayScale);
    if (std::fabs(value - CurrentDouble()) < kDoubleTolerance) {
        ShowText(text);
        return;
    }
    if (!(value >= props.m_dMin && value <= props.m_dMax)) {
        ShowRangeMessage();
        return;
    }
    (m_nKind == kBoundDouble && m_pdValue ? *m_pdValue : m_dValue) = value;
    ShowText(text);
    if (notify)
        Notify();
}

void CNumericEditWithSpin::ShowRangeMessage()
{
    QString message;
    if (IsIntKind()) {
        message = FormatC("Please enter an integer between %d and %d.", PropsInt().m_nMin, PropsInt().m_nMax);
    } else if (IsFloatKind()) {
        const CNumericSpinPropsFloat& p = PropsFloat();
        message = FormatC("Please enter a number between %f and %g.", double(p.m_fMin * m_fDisplayScale),
                          double(p.m_fMax * m_fDisplayScale));
    } else {
        const CNumericSpinProps& p = PropsDouble();
        message = FormatC("Please enter a number between %lg and %lg.", p.m_dMin * m_dDisplayScale,
                          p.m_dMax * m_dDisplayScale);
    }
    RefuseEntry(this, message);
}

void CNumericEditWithSpin::SetDisplayScale(double scale)
{
    m_dDisplayScale = scale;
    if (HasWindow() && (m_nKind == kOwnDouble || m_nKind == kBoundDouble))
        Refresh();
}

void CNumericEditWithSpin::Subclass(int editId, int spinId, QWidget* parent)
{
    SubclassWithSpin(editId, spinId, parent);
}

void CNumericEditWithSpin::SubclassDouble(int editId, int spinId, QWidget* parent, CNumericSpinProps* props,
                                          double initial)
{
    m_pPropsDouble = props;
    m_nKind = kOwnDouble;
    m_dValue = std::fabs(initial) < kDoubleTolerance ? 0 : initial;
    Subclass(editId, spinId, parent);
    Refresh();
}

void CNumericEditWithSpin::SubclassBoundDouble(int editId, int spinId, QWidget* parent, CNumericSpinProps* props,
                                               double* value)
{
    m_pPropsDouble = props;
    m_pdValue = value;
    m_nKind = kBoundDouble;
    Subclass(editId, spinId, parent);
    Refresh();
}

void CNumericEditWithSpin::AttachDouble(double* value, CNumericSpinProps* props)
{
    m_pdValue = value;
    m_pPropsDouble = props;
    Refresh();
}

void CNumericEditWithSpin::MoveTo(int x, int y)
{
    const QPoint offset = QPoint(x, y) - pos();
    move(x, y);
    if (!SpinInside())
        GetSpin()->move(GetSpin()->pos() + offset);
    update();
    GetSpin()->update();
}

void CNumericEditWithSpin::Refresh()
{
    if (IsIntKind())
        SetInt(CurrentInt(), false);
    else if (IsFloatKind())
        SetFloat(false, CurrentFloat());
    else if (m_nKind != kNone)
        SetDouble(false, CurrentDouble());
}

void CNumericEditWithSpin::CheckEntry()
{
    // Text the user has not touched shows a valid value; reading it back through a
    // narrower format would change the value merely by passing through.
    if (m_nKind == kNone || !isModified())
        return;
    ReadEntry();
    setModified(false);
}

void CNumericEditWithSpin::ReadEntry()
{
    const QString text = this->text().left(kMaxReadChars);
    if (IsIntKind()) {
        int v = 0;
        if (ScanValue(text, v) && v >= PropsInt().m_nMin && v <= PropsInt().m_nMax) {
            SetInt(v, true);
            return;
        }
        SetInt(CurrentInt(), false);
    } else if (IsFloatKind()) {
        double d = 0;
        if (ScanValue(text, d)) {
            const float v = float(Unscale(d, double(m_fDisplayScale)));
            if (v >= PropsFloat().m_fMin && v <= PropsFloat().m_fMax) {
                SetFloat(true, v);
                return;
            }
        }
        SetFloat(false, CurrentFloat());
    } else {
        double d = 0;
        if (ScanValue(text, d)) {
            const double v = Unscale(d, m_dDisplayScale);
            if (v >= PropsDouble().m_dMin && v <= PropsDouble().m_dMax) {
                SetDouble(true, v);
                return;
            }
        }
        SetDouble(false, CurrentDouble());
    }
    ShowRangeMessage();
}

bool CNumericEditWithSpin::OnSpinDelta(int delta)
{
    QPointer<CNumericEditWithSpin> self(this);
    if (IsIntKind()) {
        const CNumericSpinPropsInt& p = PropsInt();
        const long long v = (long long)CurrentInt() - (long long)delta * p.m_nStep;
        SetInt(int(ClampStep<long long>(v, p.m_nMin, p.m_nMax)), true);
    } else if (IsFloatKind()) {
        const CNumericSpinPropsFloat& p = PropsFloat();
        SetFloat(true, ClampStep(CurrentFloat() - float(delta) * p.m_fStep, p.m_fMin, p.m_fMax));
    } else if (m_nKind != kNone) {
        const CNumericSpinProps& p = PropsDouble();
        SetDouble(true, ClampStep(CurrentDouble() - delta * p.m_dStep, p.m_dMin, p.m_dMax));
    }
    if (self && GetSpin())
        GetSpin()->setFocus(Qt::OtherFocusReason);
    return false;
}

// Right-clicking the spin edits its properties.
void CNumericEditWithSpin::OnSpinRightButton()
{
    CNumericSpinCntrlDblProps dlg(window());
    dlg.m_bFullEdit = IAppServices::Get().AllowEditAllSpin();
    std::vector<CSpinButtonCtrl::Accel> accel = GetSpin()->GetAccel(2);
    dlg.m_nAccelStep = accel[1].increment;
    dlg.m_nAccelDelay = accel[1].seconds;
    ValueKind kind = ValueKind::Double;
    if (IsIntKind()) {
        kind = ValueKind::Int;
        const CNumericSpinPropsInt& p = PropsInt();
        dlg.SetValues(p.m_nStep, p.m_nMax, p.m_nMin, p.m_strFormat);
    } else if (IsFloatKind()) {
        kind = ValueKind::Float;
        const CNumericSpinPropsFloat& p = PropsFloat();
        const double s = m_fDisplayScale;
        dlg.SetValues(p.m_fStep * s, p.m_fMax * s, p.m_fMin * s, p.m_strFormat);
    } else {
        const CNumericSpinProps& p = PropsDouble();
        const double s = m_dDisplayScale;
        dlg.SetValues(p.m_dStep * s, p.m_dMax * s, p.m_dMin * s, p.m_strFormat);
    }
    QPointer<CNumericEditWithSpin> self(this);
    if (dlg.DoModal() != IDOK || !self)
        return;
    ApplyProperties(dlg, kind);
    accel[1] = {std::max(0, dlg.m_nAccelDelay), std::max(1, dlg.m_nAccelStep)};
    GetSpin()->SetAccel(accel);
}

void CNumericEditWithSpin::ApplyProperties(const CNumericSpinCntrlDblProps& dlg, ValueKind kind)
{
    QString* format = nullptr;
    if (kind == ValueKind::Int && m_pPropsInt) {
        m_pPropsInt->m_nStep = TruncateToInt(dlg.m_dStep);
        m_pPropsInt->m_nMax = TruncateToInt(dlg.m_dMax);
        m_pPropsInt->m_nMin = TruncateToInt(dlg.m_dMin);
        format = &m_pPropsInt->m_strFormat;
    } else if (kind == ValueKind::Float && m_pPropsFloat) {
        const double s = m_fDisplayScale;
        m_pPropsFloat->m_fStep = float(Unscale(dlg.m_dStep, s));
        m_pPropsFloat->m_fMax = float(Unscale(dlg.m_dMax, s));
        m_pPropsFloat->m_fMin = float(Unscale(dlg.m_dMin, s));
        format = &m_pPropsFloat->m_strFormat;
    } else if (kind == ValueKind::Double && m_pPropsDouble) {
        m_pPropsDouble->m_dStep = Unscale(dlg.m_dStep, m_dDisplayScale);
        m_pPropsDouble->m_dMax = Unscale(dlg.m_dMax, m_dDisplayScale);
        m_pPropsDouble->m_dMin = Unscale(dlg.m_dMin, m_dDisplayScale);
        format = &m_pPropsDouble->m_strFormat;
    }
    if (!format)
        return;
    if (IsFormatRecognized(dlg.m_strFormat, kind))
        *format = dlg.m_strFormat;
    else
        AfxMessageBox(UnrecognizedFormatMessage(kind), MB_OK | MB_ICONEXCLAMATION);
}

QString CNumericEditWithSpin::UnrecognizedFormatMessage(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Int:
        return QStringLiteral("Format specification not recognized for integer type, ignoring.");
    case ValueKind::Float:
        return QStringLiteral("Format specification not recognized for float type, ignoring.");
    case ValueKind::Double:
        break;
    }
    return QStringLiteral("Format specification not recognized for double type, ignoring.");
}
