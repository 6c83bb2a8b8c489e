// The numeric entry field of the setup views and property dialogs: an edit with a spin
// beside it, bound to one int, float or double and governed by a spin properties record.
// It shows the value through the record's format and a display scale, checks what is
// typed against the record's limits, and sends WM_NUMERIC_CHANGED to its parent when
// the value really changed. Right-clicking the spin edits the record.
#pragma once

#include "controls/EditWithSpin.h"
#include "controls/ValueFormat.h"
#include "platform/Types.h"

class CNumericSpinCntrlDblProps;
class CNumericSpinProps;
class CNumericSpinPropsFloat;
class CNumericSpinPropsInt;

class CNumericEditWithSpin : public CEditWithSpin {
    Q_OBJECT
public:
    enum Kind { kNone, kOwnInt, kOwnFloat, kOwnDouble, kBoundInt, kBoundFloat, kBoundDouble };

    using cNumericEditSpin = CSpin;

    explicit CNumericEditWithSpin(QWidget* parent = nullptr);

    void SetInt(int value, BOOL notify);
    void SetFloat(BOOL notify, float value);
    void SetDouble(BOOL notify, double value);
    void SetDisplayScale(double scale);
    void SubclassDouble(int editId, int spinId, QWidget* parent, CNumericSpinProps* props, double initial);
    void SubclassBoundDouble(int editId, int spinId, QWidget* parent, CNumericSpinProps* props, double* value);
    void AttachDouble(double* value, CNumericSpinProps* props);
    // Takes the place of the parent's edit and spin; for owners that set the record,
    // the binding and the value themselves beforehand (then call Refresh).
    void Subclass(int editId, int spinId, QWidget* parent);
    void MoveTo(int x, int y);
    void Refresh();

    int CurrentInt() const;
    float CurrentFloat() const;
    double CurrentDouble() const;

    int m_nKind = kNone;
    CNumericSpinPropsInt* m_pPropsInt = nullptr;     // not owned
    CNumericSpinPropsFloat* m_pPropsFloat = nullptr; // not owned
    CNumericSpinProps* m_pPropsDouble = nullptr;     // not owned
    int m_nValue = 0;
    float m_fValue = 0;
    double m_dValue = 0;
    int* m_pnValue = nullptr;    // not owned
    float* m_pfValue = nullptr;  // not owned
    double* m_pdValue = nullptr; // not owned
    double m_dDisplayScale = 1.0;
    float m_fDisplayScale = 1.0f;
    int m_bHoldText = 0;

    static QString UnrecognizedFormatMessage(ValueKind kind);

protected:
    bool OnSpinDelta(int delta) override;
    void OnSpinRightButton() override;
    void CheckEntry() override;

private:
    bool IsIntKind() const { return m_nKind == kOwnInt || m_nKind == kBoundInt; }
    bool IsFloatKind() const { return m_nKind == kOwnFloat || m_nKind == kBoundFloat; }
    const CNumericSpinPropsInt& PropsInt() const;
    const CNumericSpinPropsFloat& PropsFloat() const;
    const CNumericSpinProps& PropsDouble() const;
    void ShowText(const QString& text);
    void Notify();
    void ShowRangeMessage();
    void ReadEntry();
    void ApplyProperties(const CNumericSpinCntrlDblProps& dlg, ValueKind kind);
};
