// The gates cartoon: one Na channel (three m gates, one h gate) and one K channel (four
// n gates) in a membrane, each gate drawn open or closed from the patch gates of a run,
// an arrow through a channel while all its gates are open, and the drugs as blocking
// shapes. Everything is drawn on a canvas of 380 by 240 units stretched over the window.
//
// During a run only the gates that changed are drawn again, into the window's picture;
// a full paint draws everything from the shown states the cartoon keeps, so it never
// needs the run's gate arrays.
#pragma once

#include "controls/FixMinSizeDlg.h"
#include "platform/BackingImage.h"
#include "platform/Types.h"

#include <QString>
#include <cstdint>

class CHHResults;
class QPushButton;

// What the cartoon draws on, in canvas units. Outlines are the black pen of width 1.
class CCartoonCanvas {
public:
    virtual ~CCartoonCanvas() = default;
    virtual void FillRect(const CRect& r, COLORREF colour) = 0;
    virtual void Rectangle(const CRect& r, COLORREF brush) = 0;
    // Corners rounded by a 10 by 10 ellipse.
    virtual void RoundRect(const CRect& r, COLORREF brush) = 0;
    virtual void Polygon(const CPoint* points, int n, COLORREF brush) = 0;
    // Lines through the points with a pen 2 units wide.
    virtual void Polyline(const CPoint* points, int n, COLORREF pen) = 0;
    // Black text on a transparent background, top left at (x, y).
    virtual void Text(int x, int y, const QString& text) = 0;
};

class CGatesCartoon : public CFixMinSizeDlg {
    Q_OBJECT
public:
    enum { IDD = 381 };
    static constexpr int kCanvasWidth = 380;
    static constexpr int kCanvasHeight = 240;
    static constexpr COLORREF kBackground = RGB(0, 255, 255);

    // Starts with both arrows shown and all gates open; the owner then closes gates at
    // random before the window is shown.
    explicit CGatesCartoon(CHHResults* owner);
    ~CGatesCartoon() override;

    bool OnInitDialog() override;

    void SetToxins(int ttx, int tea, int scorpToxin);
    // gates: m, m, m, h (Na) or n, n, n, n (K); nonzero is open. Draws only what changed.
    void DrawNaChannel(const std::int32_t* gates);
    void DrawKChannel(const std::int32_t* gates);
    // The run has ended: what it drew reaches the screen and the live drawing stops.
    void EndLiveDrawing();
    void DrawNaChannel(const std::int32_t* gates, CCartoonCanvas& canvas);
    void DrawKChannel(const std::int32_t* gates, CCartoonCanvas& canvas);
    // Black when open, background otherwise (which erases it); nothing under TTX / TEA.
    void DrawNaArrow(int open, CCartoonCanvas& canvas) const;
    void DrawKArrow(int open, CCartoonCanvas& canvas) const;
    // The whole picture from the shown states.
    void Paint(CCartoonCanvas& canvas) const;

    // Close, Escape and the window's close box: the owner forgets the window.
    void OnOK() override;
    void OnCancel() override;

    CHHResults* m_pOwner; // not owned; the owner owns this window
    std::int32_t m_nMGate[3] = {1, 1, 1};
    std::int32_t m_nHGate = 1;
    std::int32_t m_nNGate[4] = {1, 1, 1, 1};
    std::int32_t m_bNaArrow = 1;
    std::int32_t m_bKArrow = 1;
    std::int32_t m_bTTX = 0;
    std::int32_t m_bTEA = 0;
    std::int32_t m_bScorpToxin = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static void DrawGate(CCartoonCanvas& canvas, int left, int width, int row);
    static void UpdateGate(CCartoonCanvas& canvas, std::int32_t& shown, std::int32_t state, int left, int row);
    void DrawArrow(int open, int x, CCartoonCanvas& canvas) const;
    CDC& LiveDC();

    QPushButton* m_pClose;
    CBackingImage m_backing;
};
