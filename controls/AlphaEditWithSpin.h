// An edit holding one letter of a configurable range, with a spin; tells its parent with
// WM_ALPHA_CHANGED (sent) when the letter changes.
#pragma once

#include "controls/SpinButtonCtrl.h"
#include "platform/Types.h"

#include <QLineEdit>
#include <QPointer>

class CAlphaEditWithSpin : public QLineEdit {
    Q_OBJECT
public:
    class cAlphaEditSpin : public CSpinButtonCtrl {
    public:
        explicit cAlphaEditSpin(CAlphaEditWithSpin* edit) : m_pEdit(edit) {}

    protected:
        bool OnDeltaPos(int delta) override;

    private:
        CAlphaEditWithSpin* m_pEdit; // the buddy, which owns this spin
    };

    explicit CAlphaEditWithSpin(QWidget* parent = nullptr);
    ~CAlphaEditWithSpin() override;

    // Takes the place of the parent's edit and spin and shows the letter.
    void Subclass(int editId, int spinId, QWidget* parent);
    void SetRange(char16_t lowest, char16_t highest);
    void SetValue(char16_t letter, BOOL notify);
    char16_t GetValue() const { return m_cCurrent; }
    cAlphaEditSpin* GetSpin() const { return m_pSpin; }

    char16_t m_cLowest = u'a';
    char16_t m_cHighest = u'z';
    char16_t m_cCurrent = u'a';

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool InRange(char16_t c) const { return c >= m_cLowest && c <= m_cHighest; }
    void OnSpinDelta(int delta);

    QPointer<cAlphaEditSpin> m_pSpin; // owned
    bool m_bHasWindow = false;
};
