// A label with its own font and colours that can flash its text or background, or act
// as a link opened with the shell.
#pragma once

#include "platform/Types.h"

#include <QLabel>

class QTimer;

class CLabel : public QLabel {
    Q_OBJECT
public:
    enum FlashMode { FlashNone = 0, FlashText = 1, FlashBackground = 2 };
    explicit CLabel(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString GetText() const { return m_strText; }
    void SetTextColour(COLORREF c);
    void SetBkColour(COLORREF c);
    void SetFlashColour(COLORREF c);
    void SetFontBold(bool bold);
    void SetFontSize(int points);
    // Starts (mode 1 or 2, with the interval in ms) or stops (mode 0) flashing.
    void Flash(int mode, int intervalMs = 500);
    // A link: a hand cursor and a click opens the text.
    void SetLink(bool link);
    // One timer tick.
    void OnTimer();

    int m_bFlashState = 0;
    int m_nFlashMode = FlashNone;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    COLORREF m_crText, m_crBk, m_crFlash;
    QString m_strText;
    bool m_bLink = false;
    QTimer* m_timer;
};
