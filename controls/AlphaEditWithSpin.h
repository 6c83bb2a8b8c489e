// An edit holding one letter of a configurable range, with a spin; tells its parent with
// WM_ALPHA_CHANGED (sent) when the letter changes.
#pragma once

#include "controls/EditWithSpin.h"
#include "platform/Types.h"

class CAlphaEditWithSpin : public CEditWithSpin {
    Q_OBJECT
public:
    using cAlphaEditSpin = CSpin;

    explicit CAlphaEditWithSpin(QWidget* parent = nullptr);

    // Takes the place of the parent's edit and spin and shows the letter.
    void Subclass(int editId, int spinId, QWidget* parent);
    void SetRange(char16_t lowest, char16_t highest);
    void SetValue(char16_t letter, BOOL notify);
    char16_t GetValue() const { return m_cCurrent; }

    char16_t m_cLowest = u'a';
    char16_t m_cHighest = u'z';
    char16_t m_cCurrent = u'a';

protected:
    bool OnSpinDelta(int delta) override;
    void CheckEntry() override;

private:
    bool InRange(char16_t c) const { return c >= m_cLowest && c <= m_cHighest; }
};
