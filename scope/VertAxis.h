// The vertical scale of one group of traces: which values the top and bottom of the axis
// show, how values map to pixels, and the narrow child window at the left of the trace
// area where the user types a new top or bottom. The scale lives in the scope data (25
// records plus one); the window exists only while a results view shows the axis, and is
// made by Create and destroyed with the record or the view, whichever goes first.
//
// The window tells its parent (the results view):
//   WM_USER+13 (scale changed): wParam the axis's id, lParam 0 top / 1 bottom (sent);
//   WM_USER+14 (focus leaves the axis): wParam 1 backward / 0 forward, lParam the id (posted).
#pragma once

#include "platform/Messages.h"
#include "platform/Types.h"
#include "scope/PixelScale.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class CArchive;
class CAxisEdit;
class CVertAxis;
class QFont;
class QLabel;

constexpr UINT WM_AXIS_SCALECHANGED = WM_USER + 13;

// What a model's results view gives each axis when it makes it.
struct CAxisDescriptor {
    double range4 = 0.0;
    double range3 = 50.0;
    double bottom = 5.0;
    double range2 = 50.0;
    double range1 = 100.0;
    double top = 75.0;
    QString caption;
    int axisFlag = 1;
    int visible = 0;
};

class CVertAxisWnd : public QWidget, public CMessageTarget {
    Q_OBJECT
public:
    enum { IDC_TOP = 1141, IDC_BOTTOM = 1142, IDC_CAPTION = 1143, IDC_START = 1003 };

    CVertAxisWnd(CVertAxis& axis, QWidget* parent);

    CAxisEdit* TopEdit() const { return m_top; }
    CAxisEdit* BottomEdit() const { return m_bottom; }
    QLabel* CaptionLabel() const { return m_caption; }
    // Puts the edits where AttachAxis places them and shows the axis's values.
    void PlaceForFont(const QFont* font);
    void WriteEdits();

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // A left click on the caption, the scale's blank or the bracket selects the axis, or
    // deselects it; the edits keep their clicks for typing.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void OnEditLeft(bool bottom);
    void SyncRect();
    // The two values and the caption within a window of cx by cy pixels, apart however
    // short it is.
    void PlaceChildren(int cx, int cy);

    CVertAxis& m_axis; // the record that made this window
    CAxisEdit* m_top;
    CAxisEdit* m_bottom;
    QLabel* m_caption;
    QPointer<QWidget> m_lastFocus; // the widget that had the focus before this one
    bool m_bChecking = false;
};

class CVertAxis {
public:
    CVertAxis() = default;
    ~CVertAxis();
    CVertAxis(const CVertAxis&) = delete;
    CVertAxis& operator=(const CVertAxis&) = delete;

    // Makes the window as a child of parent, with the id, at rect (parent coordinates).
    void Create(QWidget* parent, const CRect& rect, int id);
    void DestroyWindow();
    CVertAxisWnd* GetWindow() const { return m_pWnd.data(); }
    bool HasWindow() const { return !m_pWnd.isNull(); }

    // Takes the descriptor's values and caption; the font is shared and not owned (null
    // leaves the default).
    void AttachAxis(const CAxisDescriptor& desc, const QFont* font);

    // A top or bottom within 1e-7 of the present one changes nothing; one that would
    // make top and bottom equal is refused. True when the value was taken.
    bool SetTop(double v);
    bool SetBottom(double v);
    // Nothing when both are within 1e-7 of the present ones; refused when equal.
    bool SetRange(double top, double bottom);

    // The pixel row of a value in the trace area (relative to m_nPixelOffset), halves away
    // from zero; far values are clamped well outside any view.
    int ValueToPixel(float v) const { return PixelScale().ToPixel(v); }
    CPixelScale PixelScale() const
    {
        return {m_dBottom, m_dPixelsPerUnit, std::int64_t(m_nBottomPixel) + m_rcWindow.top - m_nPixelOffset};
    }
    // The value at a pixel row of the trace area (the inverse of ValueToPixel).
    double PixelToValue(int y) const;

    // The pixel rows of top and bottom follow the window's height (cy).
    void Layout(int cx, int cy);
    void RecalcPixelsPerUnit();
    // Shows the values in the edits when the window exists.
    void UpdateEdits();

    // Bottom, top, caption, axis flag, visible; the values read are also kept as the
    // stored scale.
    void Serialize(CArchive& ar);

    QString m_strCaption;
    double m_dBottom = 5.0;
    double m_dTop = 75.0;
    std::int32_t m_nAxisFlag = 1;
    std::int32_t m_bVisible = 0;
    double m_dStoredBottom = 0.0;
    double m_dStoredTop = 0.0;
    double m_dPixelsPerUnit = 0.0;
    CRect m_rcWindow = CRect(0, 0, 10, 10); // in the parent's client coordinates
    // The row of the view's trace area that pixels are given relative to (its frame's
    // top), set by the view that shows the axis with the window's place.
    int m_nPixelOffset = 0;
    double m_dRange[4] = {100.0, 50.0, 50.0, 0.0};
    int m_nTextHeight = 0;
    int m_nDigitWidth = 0;
    int m_nTopPixel = 10;
    int m_nBottomPixel = 10;
    // Selected by a click on the axis: the gain commands and playback act on it.
    int m_bHighlighted = 0;

private:
    QPointer<CVertAxisWnd> m_pWnd;
};
