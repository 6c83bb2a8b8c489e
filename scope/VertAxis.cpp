/*
 * Shows a vertical axis with editable end values and converts between its pixels and its values.
 * CVertAxis holds the range, the pixel ends and the scale; CVertAxisWnd works on those fields
 * through a reference, so the axis must outlive its window. A resize sets the pixel ends, and a
 * change of either the ends or the range must be followed by RecalcPixelsPerUnit, on which
 * PixelToValue depends. A value typed by the user is checked, stored and reported to the parent
 * window, while SetRange changes the range without telling the parent.
 */
#include "scope/VertAxis.h"

#include "controls/EditEnter.h"
#include "controls/EditSupport.h"
#include "controls/Rounding.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Gdi.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QString kTopUnreadable = QStringLiteral("Couldn't read a number for the axis top scale. Restoring previous.");
const QString kBottomUnreadable =
    QStringLiteral("Couldn't read a number for the axis bottom scale. Restoring previous.");
const QString kEqualEnds = QStringLiteral("The top and bottom of an axis must differ. Restoring previous.");

QString AxisText(double v)
{
    // A float such as 0.123 picks up stray digits when widened to double; "%g" prints six
    // significant digits and hides them.
    return FormatC("%g", double(RoundToSignificantDigits(3, float(v))));
}

void Colour(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(role, colour);
    w->setPalette(pal);
}

} // namespace

CVertAxisWnd::CVertAxisWnd(CVertAxis& axis, QWidget* parent)
    : QWidget(parent), m_axis(axis), m_top(new CAxisEdit(this)), m_bottom(new CAxisEdit(this)),
      m_caption(new QLabel(this))
{
    // Focus comes by the Tab key and not by a click, since a click on the axis toggles its
    // highlight.
    setFocusPolicy(Qt::TabFocus);
    setAutoFillBackground(true);
    Colour(this, QPalette::Window, Qt::white);
    SetDlgCtrlID(m_caption, IDC_CAPTION);
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_caption->setWordWrap(true);
    // A click on the caption is a click on the axis.
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    Colour(m_caption, QPalette::WindowText, Qt::black);
    for (CAxisEdit* edit : {m_top, m_bottom}) {
        SetDlgCtrlID(edit, edit == m_top ? IDC_TOP : IDC_BOTTOM);
        edit->setAlignment(Qt::AlignRight);
        edit->setFrame(false);
        Colour(edit, QPalette::Text, Qt::red);
        Colour(edit, QPalette::Base, Qt::white);
        // The axis window sees the edits lose the focus through this filter, which is what starts
        // the check of a typed value.
        edit->installEventFilter(this);
    }
    // The focus given to the axis itself goes on to an edit: the bottom one when it
    // came back from the Start button, else the top one.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now == this)
            (old && GetDlgCtrlID(old) == IDC_START ? m_bottom : m_top)->setFocus(Qt::OtherFocusReason);
    });
}

void CVertAxisWnd::PlaceForFont(const QFont* font)
{
    const QFont f = font ? *font : QApplication::font();
    for (QWidget* w : {static_cast<QWidget*>(m_top), static_cast<QWidget*>(m_bottom), static_cast<QWidget*>(m_caption)})
        w->setFont(f);
    // The placing uses the axis's stored text height and digit width, so AttachAxis measures the
    // font before it calls this.
    PlaceChildren(width(), height());
    WriteEdits();
}

void CVertAxisWnd::PlaceChildren(int cx, int cy)
{
    // With a text height of 16 and a window 200 high, the top value takes 10 to 30, the bottom one
    // starts at 174, and the two-line caption starts at 84.
    const int th = m_axis.m_nTextHeight;
    const int w = std::max(1, cx - m_axis.m_nDigitWidth - 5);
    int topHeight = int(1.3 * th);
    int topY = 10;
    int bottomY = cy - 10 - th;
    // A short axis (many axes on a small screen) keeps its two values apart and its
    // caption between them: the three lines are spaced evenly, closer to the ends.
    if (bottomY - (topY + topHeight) < th) {
        // For a height of 60 and text of 16 the gap would be 4, so the top value moves to 3 and
        // the bottom one to 41, which leaves 22 pixels for one line of caption.
        topHeight = th;
        topY = std::max(0, (cy - 3 * th) / 4);
        bottomY = cy - topY - th;
    }
    // When even the tight spacing makes the values overlap, the bottom edit and the caption are
    // hidden. At a height of 30 with text of 16, the bottom value would start at 14, inside the
    // top one.
    const bool bothValues = bottomY >= topY + topHeight;
    m_top->setGeometry(5, topY, w, topHeight);
    m_bottom->setGeometry(5, bothValues ? bottomY : topY, w, th);
    m_bottom->setVisible(bothValues);
    const int room = bottomY - (topY + topHeight);
    // A line of caption still reads with the foot of its line spacing cut off.
    const int lines = room >= 2 * th ? 2 : room >= th * 3 / 4 ? 1 : 0;
    const int height = std::min(room, lines * th);
    // The clamp has valid limits because two lines are chosen just when the room is at least twice
    // the text height.
    const int captionY = lines == 2 ? std::clamp(cy / 2 - th, topY + topHeight, bottomY - 2 * th)
                                    : topY + topHeight + (room - height) / 2;
    m_caption->setGeometry(5, captionY, w, std::max(1, height));
    m_caption->setVisible(bothValues && lines > 0);
}

void CVertAxisWnd::WriteEdits()
{
    // setText also marks the text as not typed by the user.
    m_top->setText(AxisText(m_axis.m_dTop));
    m_bottom->setText(AxisText(m_axis.m_dBottom));
    m_caption->setText(m_axis.m_strCaption);
}

void CVertAxisWnd::SyncRect()
{
    // The geometry is in the parent's coordinates, which is why PixelToValue takes its y in them
    // too.
    m_axis.m_rcWindow = CRect::From(geometry());
}

void CVertAxisWnd::resizeEvent(QResizeEvent*)
{
    const int cx = width();
    const int cy = height();
    PlaceChildren(cx, cy);
    SyncRect();
    // Layout derives the pixel ends from the new height and the scale from them; paintEvent draws
    // its ticks at the same ends.
    m_axis.Layout(cx, cy);
    WriteEdits();
}

void CVertAxisWnd::moveEvent(QMoveEvent*)
{
    SyncRect();
    WriteEdits();
    m_axis.RecalcPixelsPerUnit();
}

void CVertAxisWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CDC dc(painter);
    dc.SelectObject(CPen(PS_SOLID, m_axis.m_bHighlighted ? 2 : 1, RGB(0, 0, 0)));
    const int right = width();
    // The edits end one digit width from the right edge and the ticks start nine tenths of it
    // away, so the two do not meet: with a digit width of 10 in a window 60 wide, text stops at 50
    // and ticks start at 51.
    const int tickLeft = right - 9 * m_axis.m_nDigitWidth / 10;
    dc.MoveTo(tickLeft, m_axis.m_nTopPixel);
    dc.LineTo(right - 2, m_axis.m_nTopPixel);
    dc.LineTo(right - 2, m_axis.m_nBottomPixel);
    dc.LineTo(tickLeft, m_axis.m_nBottomPixel);
}

void CVertAxisWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_axis.m_bHighlighted = m_axis.m_bHighlighted ? 0 : 1;
    update();
    event->accept();
}

bool CVertAxisWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == m_top || watched == m_bottom)) {
        auto* edit = static_cast<QLineEdit*>(watched);
        if (IsUserLeaving(edit, static_cast<QFocusEvent*>(event)))
            OnEditLeft(watched == m_bottom);
    }
    // The event is just observed; returning false lets the edit handle its own loss of focus.
    return false;
}

void CVertAxisWnd::OnEditLeft(bool bottom)
{
    QLineEdit* edit = bottom ? m_bottom : m_top;
    // Passing through leaves the value as it is: the edit shows it rounded.
    if (m_bChecking || !edit->isModified())
        return;
    // A message box takes the focus, which can bring another FocusOut here while the first check
    // is still going on.
    m_bChecking = true;
    double v = 0;
    // A reference into the axis, so the assignment further down changes the axis itself. Until
    // then WriteEdits brings back the previous value.
    double& value = bottom ? m_axis.m_dBottom : m_axis.m_dTop;
    const double other = bottom ? m_axis.m_dTop : m_axis.m_dBottom;
    if (!ScanDouble(edit->text(), v) || !std::isfinite(v)) {
        EntryCheckScope scope;
        AfxMessageBox(bottom ? kBottomUnreadable : kTopUnreadable, MB_OK | MB_ICONERROR);
        WriteEdits();
    } else if (v == other) {
        EntryCheckScope scope;
        AfxMessageBox(kEqualEnds, MB_OK | MB_ICONERROR);
        WriteEdits();
    } else if (v != value) {
        // The axis is complete, with its new scale, before the parent hears of the change. The
        // message carries the axis's control id, and 1 for the bottom or 0 for the top.
        value = v;
        WriteEdits();
        m_axis.RecalcPixelsPerUnit();
        update();
        SendMessage(parentWidget(), WM_AXIS_SCALECHANGED, WPARAM(GetDlgCtrlID(this)), bottom ? 1 : 0);
    } else {
        // The number is unchanged but its spelling may differ: "5.0" typed over 5 goes back to
        // "5", and the edit no longer counts as modified.
        WriteEdits();
    }
    m_bChecking = false;
    // Shift held while leaving the bottom edit is taken as stepping backward, so the focus goes to
    // the top edit.
    if (bottom && QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier))
        m_top->setFocus(Qt::BacktabFocusReason);
}

LRESULT CVertAxisWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_USER + 14)
        return 0;
    // wParam gives the direction and lParam the edit concerned. A step between the two edits is
    // handled here; one that leaves the axis is posted to the parent with the axis's own id in
    // place of the edit's.
    const bool backward = wParam != 0;
    if (backward && lParam == IDC_BOTTOM)
        m_top->setFocus(Qt::BacktabFocusReason);
    else if (!backward && lParam == IDC_TOP)
        m_bottom->setFocus(Qt::TabFocusReason);
    else
        PostMessage(parentWidget(), WM_USER + 14, wParam, GetDlgCtrlID(this));
    return 0;
}

CVertAxis::~CVertAxis()
{
    // The window refers to this axis, so it has to go first.
    DestroyWindow();
}

void CVertAxis::Create(QWidget* parent, const CRect& rect, int id)
{
    // A second call replaces the window. On the first one there is nothing to delete, and deleting
    // null does nothing.
    DestroyWindow();
    m_pWnd = new CVertAxisWnd(*this, parent);
    m_pWnd->setObjectName(QStringLiteral("VAxis"));
    SetDlgCtrlID(m_pWnd, id);
    m_pWnd->setGeometry(rect.ToQRect());
}

void CVertAxis::DestroyWindow()
{
    delete m_pWnd.data();
    m_pWnd = nullptr;
}

void CVertAxis::AttachAxis(const CAxisDescriptor& desc, const QFont* font)
{
    m_dRange[3] = desc.range4;
    m_dRange[2] = desc.range3;
    m_dBottom = desc.bottom;
    m_dRange[1] = desc.range2;
    m_dRange[0] = desc.range1;
    m_dTop = desc.top;
    const QFontMetrics fm(font ? *font : (m_pWnd ? m_pWnd->font() : QApplication::font()));
    m_nTextHeight = fm.lineSpacing();
    m_nDigitWidth = fm.horizontalAdvance(QLatin1Char('0'));
    m_strCaption = desc.caption;
    m_bVisible = desc.visible;
    m_nAxisFlag = desc.axisFlag;
    // Uses the pixel ends of the last Layout. A descriptor with equal ends is taken as it is and
    // gets a scale of 0.
    RecalcPixelsPerUnit();
    if (m_pWnd) {
        // Places the caption too, shown where the axis has room for it.
        m_pWnd->PlaceForFont(font);
        m_pWnd->update();
    }
}

bool CVertAxis::SetTop(double v)
{
    return SetRange(v, m_dBottom);
}

bool CVertAxis::SetBottom(double v)
{
    return SetRange(m_dTop, v);
}

bool CVertAxis::SetRange(double top, double bottom)
{
    // Changes below 1e-7 at both ends count as none. False therefore means either unchanged or
    // refused, and in both cases the axis keeps its range.
    if (std::fabs(top - m_dTop) < 1e-7 && std::fabs(bottom - m_dBottom) < 1e-7)
        return false;
    // An axis whose ends are equal has no scale.
    if (top == bottom || !std::isfinite(top) || !std::isfinite(bottom))
        return false;
    m_dTop = top;
    m_dBottom = bottom;
    UpdateEdits();
    RecalcPixelsPerUnit();
    return true;
}

double CVertAxis::PixelToValue(int y) const
{
    // A scale of 0 means there is no usable range, so every pixel reads as the bottom value.
    if (m_dPixelsPerUnit == 0)
        return m_dBottom;
    // The window's top turns the bottom pixel into a parent coordinate. With the bottom pixel at
    // 190, the window at 50, no offset, 2 pixels per unit and a bottom value of 0, y = 140 gives
    // (190 + 50 - 140) / 2 = 50.
    return (double(m_nBottomPixel) + m_rcWindow.top - m_nPixelOffset - y) / m_dPixelsPerUnit + m_dBottom;
}

void CVertAxis::Layout(int, int cy)
{
    m_nTopPixel = 10;
    m_nBottomPixel = cy - 10;
    RecalcPixelsPerUnit();
}

void CVertAxis::RecalcPixelsPerUnit()
{
    const double span = m_dTop - m_dBottom;
    // The sign is kept: an axis with its top value below its bottom one gets a negative scale, and
    // PixelToValue still works. A span so small or so large that the result is not finite gives 0.
    const double ppu = span != 0 ? double(m_nBottomPixel - m_nTopPixel) / span : 0.0;
    m_dPixelsPerUnit = std::isfinite(ppu) ? ppu : 0.0;
}

void CVertAxis::UpdateEdits()
{
    if (m_pWnd)
        m_pWnd->WriteEdits();
}

void CVertAxis::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_dBottom << m_dTop << m_strCaption << m_nAxisFlag;
        ar.WriteSwitch(m_bVisible);
        return;
    }
    // The ends are read into locals and assigned after the last read, so an exception on the way
    // leaves the axis's old range in place.
    double bottom = 0;
    double top = 0;
    ar >> bottom >> top;
    for (const auto& [what, v] : {std::pair{"bottom of an axis", bottom}, std::pair{"top of an axis", top}})
        if (!std::isfinite(v))
            throw CArchiveException::BadValue(what, v, QStringLiteral("is not a finite number"));
    ar >> m_strCaption >> m_nAxisFlag;
    ReadSwitch(ar, m_bVisible, "axis shown switch");
    // The loaded ends are kept a second time as the stored ones, which SetRange and AttachAxis
    // leave alone.
    m_dBottom = m_dStoredBottom = bottom;
    m_dTop = m_dStoredTop = top;
    RecalcPixelsPerUnit();
    UpdateEdits();
}
