// A dialog that may be made smaller than its content, and then scrolls it. The derived
// dialog calls InitScrolling at the end of its own initialisation.
#pragma once

#include "controls/ExTooltipDialog.h"

class QScrollBar;

class CScrollableDlg : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { kLinePixels = 60 };

    explicit CScrollableDlg(int templateId, QWidget* parent = nullptr);

    // Records the opening size as the largest and the client area as the content.
    void InitScrolling();
    void UpdateScrollBars();
    // Scrolls by pixels (positive: towards the end), within the content.
    void ScrollVert(int pixels);
    void ScrollHorz(int pixels);
    // Pixels one wheel message scrolls: delta in eighths of a degree, lines per notch.
    int WheelPixels(int delta, int linesPerNotch) const;

    QScrollBar* HorzBar() const { return m_pHorzBar; }
    QScrollBar* VertBar() const { return m_pVertBar; }
    // The area the content shows in, without the scroll bars.
    QSize ClientSize() const;

    int m_nMaxWidth = -1;
    int m_nMaxHeight = -1;
    int m_nHorzPage = 0;
    int m_nVertPage = 0;
    int m_nContentWidth = 0;
    int m_nContentHeight = 0;
    int m_nHorzPos = 0;
    int m_nVertPos = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // New page and position of one direction for the extent; returns the position change.
    static int FitDirection(int extent, int content, int& page, int& pos);
    void SetBar(QScrollBar* bar, int content, int page, int pos);
    void ScrollChildren(int dx, int dy);
    void LayoutBars();
    void OnBarMoved(bool vertical, int value);

    QScrollBar* m_pHorzBar;
    QScrollBar* m_pVertBar;
    bool m_bScrolling = false;
};
