// An edit holding one type letter "a" to "z", with a spin; tells its parent with
// WM_EDIT_IDCHANGED (sent) when the letter changes.
#pragma once

#include "controls/SpinButtonCtrl.h"
#include "platform/Types.h"

#include <QLineEdit>
#include <QPointer>

class Ca2zEdit : public QLineEdit {
    Q_OBJECT
public:
    class Ca2zEditSpin : public CSpinButtonCtrl {
    public:
        explicit Ca2zEditSpin(Ca2zEdit* edit) : m_pEdit(edit) {}

    protected:
        bool OnDeltaPos(int delta) override;

    private:
        Ca2zEdit* m_pEdit; // the buddy, which owns this spin
    };

    explicit Ca2zEdit(QWidget* parent = nullptr);
    ~Ca2zEdit() override;

    // Takes the place of the parent's edit and spin and shows the letter.
    void Subclass(int editId, int spinId, QWidget* parent);
    // Binds the letter index to an external value (null: the own index).
    void SetBound(int* index) { m_pnIndex = index; }
    // 0 for "a" ... 25 for "z".
    void SetLetter(int index, BOOL notify);
    int GetLetter() const { return m_pnIndex ? *m_pnIndex : m_nIndex; }
    Ca2zEditSpin* GetSpin() const { return m_pSpin; }

    int m_nIndex = 0;
    int* m_pnIndex = nullptr; // not owned

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void StoreLetter(int index) { (m_pnIndex ? *m_pnIndex : m_nIndex) = index; }
    void OnSpinDelta(int delta);

    QPointer<Ca2zEditSpin> m_pSpin; // owned
    bool m_bHasWindow = false;
};
