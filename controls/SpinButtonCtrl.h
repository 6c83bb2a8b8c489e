// A spin button: two arrows beside a buddy edit. A click reports a position change to
// the owner before the position moves; held down, it repeats and speeds up by its
// acceleration table. As on the desktop it was designed for, the default range is
// reversed (100 down to 0), so the up arrow reports -1.
#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

class QTimer;

class CSpinButtonCtrl : public QWidget {
    Q_OBJECT
public:
    struct Accel {
        int seconds;   // held this long ...
        int increment; // ... each repeat moves this many positions
    };

    explicit CSpinButtonCtrl(QWidget* parent = nullptr);

    void SetBuddy(QWidget* buddy) { m_buddy = buddy; }
    QWidget* GetBuddy() const { return m_buddy; }
    void SetRange(int lower, int upper);
    int GetPos() const { return m_nPos; }
    void SetPos(int pos);
    void SetAccel(const std::vector<Accel>& table);
    // The first count entries.
    std::vector<Accel> GetAccel(size_t count) const;

    // What one click on an arrow does.
    void ClickUp() { Step(+1); }
    void ClickDown() { Step(-1); }

    QSize sizeHint() const override;

protected:
    // The position is about to change by delta; true refuses the change.
    virtual bool OnDeltaPos(int delta) = 0;
    // The right button was released over the spin.
    virtual void OnRightButtonUp() {}

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // direction +1 for the up arrow, -1 for the down arrow.
    void Step(int direction);
    int CurrentIncrement() const;
    void OnRepeat();

    QPointer<QWidget> m_buddy;
    int m_nLower = 100;
    int m_nUpper = 0;
    int m_nPos = 0;
    std::vector<Accel> m_accel;
    QTimer* m_pRepeat;
    int m_nHeld = 0; // +1 up arrow held, -1 down arrow, 0 none
    qint64 m_nHeldSince = 0;
};
