// What the edits with their own spin share: the spin, made with the edit and hidden until
// the edit takes its place in a dialog, reports its clicks to the edit; Enter moves on to
// the next control; and leaving the edit checks what was typed, but only when the user
// really leaves it.
#pragma once

#include "controls/EditEnter.h"
#include "controls/SpinButtonCtrl.h"

#include <QPointer>

class QFocusEvent;

class CEditWithSpin : public CEditEnter {
    Q_OBJECT
public:
    // The spin; its buddy is the edit, which owns it.
    class CSpin : public CSpinButtonCtrl {
    public:
        explicit CSpin(CEditWithSpin* edit) : m_pEdit(edit) {}

    protected:
        bool OnDeltaPos(int delta) override { return m_pEdit->OnSpinDelta(delta); }
        void OnRightButtonUp() override { m_pEdit->OnSpinRightButton(); }

    private:
        CEditWithSpin* m_pEdit; // the buddy, which owns this spin
    };

    ~CEditWithSpin() override;

    CSpin* GetSpin() const { return m_pSpin; }
    // Whether the edit has taken its place in a dialog; before, setters only store values.
    bool HasWindow() const { return m_bHasWindow; }

protected:
    CEditWithSpin(EnterKey enterKey, QWidget* parent);

    // Takes the place of the parent's edit and spin controls; without a spin control
    // there, the spin sits inside the edit's right end.
    void SubclassWithSpin(int editId, int spinId, QWidget* parent);
    bool SpinInside() const { return m_bSpinInside; }

    // A click on the spin is about to move its position by delta (the up arrow gives -1);
    // true keeps the spin's position.
    virtual bool OnSpinDelta(int delta) = 0;
    // The right button was released over the spin.
    virtual void OnSpinRightButton() {}
    // The user left the edit: check what was typed, refuse it or take it.
    virtual void CheckEntry() = 0;

    void focusOutEvent(QFocusEvent* event) override;

private:
    QPointer<CSpin> m_pSpin; // owned; Qt may delete it first with the dialog
    bool m_bHasWindow = false;
    bool m_bSpinInside = false;
};
