// An edit holding one type letter "a" to "z", with a spin; tells its parent with
// WM_EDIT_IDCHANGED (sent) when the letter changes.
#pragma once

#include "controls/EditWithSpin.h"
#include "platform/Types.h"

class Ca2zEdit : public CEditWithSpin {
    Q_OBJECT
public:
    using Ca2zEditSpin = CSpin;

    explicit Ca2zEdit(QWidget* parent = nullptr);

    // Takes the place of the parent's edit and spin and shows the letter.
    void Subclass(int editId, int spinId, QWidget* parent);
    // Binds the letter index to an external value (null: the own index).
    void SetBound(int* index) { m_pnIndex = index; }
    // 0 for "a" ... 25 for "z".
    void SetLetter(int index, BOOL notify);
    int GetLetter() const { return m_pnIndex ? *m_pnIndex : m_nIndex; }

    int m_nIndex = 0;
    int* m_pnIndex = nullptr; // not owned

protected:
    bool OnSpinDelta(int delta) override;
    void CheckEntry() override;

private:
    void StoreLetter(int index) { (m_pnIndex ? *m_pnIndex : m_nIndex) = index; }
};
