// The chooser's animation: an impulse running along an axon while a scope below draws
// the membrane potential at the recording electrode. Drawn, not loaded from a file.
#pragma once

#include <QBasicTimer>
#include <QWidget>

class CChooserAnimation : public QWidget {
    Q_OBJECT
public:
    explicit CChooserAnimation(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(360, 150); }
    // Moves the animation on by one frame (the timer does this while it is shown).
    void Advance();

    // The drawn potential (0 rest, 1 peak) at a time in frames since the impulse passed.
    static double Potential(double frames);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QBasicTimer m_timer;
    int m_frame = 0;
};
