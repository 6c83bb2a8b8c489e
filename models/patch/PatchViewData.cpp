/*
 * Shows a record of dwell times as a two-level trace on a page of five lines. The constructor
 * turns the durations into running end times, which let RecordPageLines find the first dwell of a
 * page by binary search. The buttons, the scroll bar and the scale edit change only the page's
 * start or its ms per division, then refresh the line labels and ask for a repaint; paintEvent
 * works out the segments afresh each time. RecalcLayout must have run before the first paint, and
 * again after a resize, because the drawing follows the positions of child controls.
 */
#include "models/patch/PatchViewData.h"

#include "controls/Clipboard.h"
#include "controls/FileHelpers.h"
#include "controls/FormTable.h"
#include "graphs/GraphCopyButton.h"
#include "models/patch/PatchEditValue.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

using K = FormKind;
using V = CPatchViewData;

// The labels stand 32 dialog units apart, so label 2 has its top at 88. RecalcLayout measures this
// spacing to place the trace levels.
#define RECORD_LINE_LABEL(I)                                                                                           \
    {                                                                                                                  \
        .id = V::IDC_LINE_START1 + I, .kind = K::Static, .rect = { 6, 24 + 32 * I, 32, 10 }                            \
    }

constexpr FormControl kRecordForm[] = {
    {.id = V::IDC_FRAME, .kind = K::Static, .rect = {4, 4, 400, 180}},
    {.id = V::IDC_BAND, .kind = K::Static, .rect = {42, 12, 356, 168}},
    RECORD_LINE_LABEL(0),
    RECORD_LINE_LABEL(1),
    RECORD_LINE_LABEL(2),
    RECORD_LINE_LABEL(3),
    RECORD_LINE_LABEL(4),
    {.kind = K::Static, .text = "ms/div", .rect = {6, 192, 26, 9}},
    {.id = V::IDC_MS_PER_DIVISION, .kind = K::Edit, .rect = {34, 190, 40, 12}},
    {.id = V::IDC_BEGINNING,
     .kind = K::Button,
     .text = "Beginning",
     .tooltip = "Go to the beginning of the data",
     .rect = {84, 189, 54, 14}},
    {.id = V::IDC_NEXT_LINE,
     .kind = K::Button,
     .text = "Next line",
     .tooltip = "Go to the next line of the data (advance 50 ms)",
     .rect = {144, 189, 54, 14}},
    {.id = IDOK, .kind = K::DefaultButton, .text = "OK", .rect = {366, 189, 50, 14}},
};
static_assert(HasUniqueIds(kRecordForm));

#undef RECORD_LINE_LABEL

QRect ChildRect(const QWidget* dialog, int id)
{
    // The geometry is relative to the dialog, so it can be used directly as painter coordinates.
    return GetDlgItem(dialog, id)->geometry();
}

} // namespace

std::vector<QLine> RecordPageLines(const PatchRecord& record, const std::vector<double>& ends, double viewStart,
                                   double msPerDivision, const RecordPageLayout& layout)
{
    std::vector<QLine> lines;
    const QRect& band = layout.band;
    // Written as a negated comparison so that a NaN scale is turned away along with zero and
    // negative ones.
    if (band.width() <= 0 || !(msPerDivision > 0.0))
        return lines;
    // A line spans five divisions: 10 ms per division on a band of 500 pixels gives 0.1 ms per
    // pixel.
    const double msPerPixel = 5.0 * msPerDivision / band.width();
    // The first dwell that ends after the start of the page.
    std::size_t k = std::size_t(std::upper_bound(ends.begin(), ends.end(), viewStart) - ends.begin());
    // The search runs off the end when the page starts at or after the end of the record; such a
    // page stays empty.
    if (k >= record.durations.size())
        return lines;
    const int right = band.left() + band.width();
    bool open = record.IsOpen(k);
    // Only the part of the first dwell after the page start is drawn. One that ends at 62 ms on a
    // page from 50 ms gets 120 pixels at 0.1 ms per pixel.
    int width = Nint((ends[k] - viewStart) / msPerPixel);
    int x = band.left();
    // The line number advances only when a dwell overflows, so one line can take many dwells and
    // one dwell can span many lines.
    for (int line = 0; line < RecordPageLayout::kLines;) {
        const int y = open ? layout.upper[size_t(line)] : layout.lower[size_t(line)];
        const int x2 = x + width;
        // With a band from 0 to 500, a dwell at x = 450 of width 120 is drawn to 500 and its other
        // 70 pixels go to the next line. Ending exactly on 500 is no overflow, so the transition
        // is still drawn there.
        if (x2 > right) {
            // The dwell goes on at the start of the next line, at the same level.
            lines.emplace_back(x, y, right, y);
            width = x2 - right;
            x = band.left();
            ++line;
            continue;
        }
        lines.emplace_back(x, y, x2, y);
        // The vertical stroke is drawn even for a dwell that rounds to zero width, so very short
        // events remain visible. The level then flips without asking the record again, which
        // relies on open and shut dwells alternating.
        lines.emplace_back(x2, layout.upper[size_t(line)], x2, layout.lower[size_t(line)]);
        open = !open;
        x = x2;
        if (++k >= record.durations.size())
            break;
        width = Nint(record.durations[k] / msPerPixel);
    }
    return lines;
}

CPatchViewData::CPatchViewData(PatchRecord record, QWidget* parent)
    : CFixMinSizeDlg(IDD, parent), m_record(std::move(record))
{
    setWindowTitle(QStringLiteral("View Data"));
    m_ends.reserve(m_record.durations.size());
    // Durations 3, 5, 2 give ends 3, 8, 10. The ends have to be in ascending order for the binary
    // search in RecordPageLines.
    for (double d : m_record.durations) {
        m_dTotal += d;
        m_ends.push_back(m_dTotal);
    }
    Build();
}

void CPatchViewData::Build()
{
    BuildForm(this, kRecordForm);
    resize(DluToPixelsX(422), DluToPixelsY(208));
    // The two statics only carry positions for the layout; paintEvent draws the frame and the band
    // itself.
    GetDlgItem(IDC_FRAME)->hide();
    GetDlgItem(IDC_BAND)->hide();
    m_pScroll = new QScrollBar(Qt::Vertical, this);
    SetDlgCtrlID(m_pScroll, IDC_SCROLL);
    m_pScroll->setGeometry(DluToPixelsX(406), DluToPixelsY(4), DluToPixelsX(10), DluToPixelsY(180));
    m_pScroll->setRange(0, kScrollRange);
    m_pScroll->setPageStep(kScrollRange / 20);
    connect(m_pScroll, &QScrollBar::actionTriggered, this, [this](int action) { OnScroll(action); });
    connect(m_pScroll, &QScrollBar::sliderReleased, this, [this] { OnThumbReleased(m_pScroll->sliderPosition()); });

    QToolButton* copy = CreateGraphCopyButton(
        this, IDC_COPY, [this](UINT command) { OnCopyCommand(command); }, nullptr);
    copy->setGeometry(DluToPixelsX(250), DluToPixelsY(189), DluToPixelsX(54), DluToPixelsY(14));
    connect(copy, &QToolButton::clicked, this, [this] { OnCopyCommand(ID_GRAPH_COPY_IMAGE); });

    AddCommand(IDC_BEGINNING, [this] { OnBeginning(); });
    AddCommand(IDC_NEXT_LINE, [this] { OnNextLine(); });
    auto* edit = GetDlgItemAs<QLineEdit>(this, IDC_MS_PER_DIVISION);
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
        // Qt emits editingFinished on Enter and again when the focus leaves, even with the text
        // untouched. Clearing the modified flag before the handler runs makes each edit count
        // once.
        if (!edit->isModified())
            return;
        edit->setModified(false);
        OnMsPerDivisionLeft();
    });
    QPalette red = edit->palette();
    red.setColor(QPalette::Text, QColor(255, 0, 0));
    edit->setPalette(red);
}

bool CPatchViewData::OnInitDialog()
{
    if (!CFixMinSizeDlg::OnInitDialog())
        return false;
    AddFormTooltips(GetToolTip(), this, kRecordForm);
    AddTooltip(IDC_COPY, QStringLiteral("Copy the results as a bitmap, or as text through drop-down menu."));
    ::SetDlgItemText(this, IDC_MS_PER_DIVISION, FormatC("%lg", m_dMsPerDivision));
    m_pScroll->setValue(0);
    m_bInitialised = true;
    RecalcLayout();
    return true;
}

void CPatchViewData::RecalcLayout()
{
    m_rcFrame = ChildRect(this, IDC_FRAME);
    m_layout.band = ChildRect(this, IDC_BAND);
    // A quarter of the label spacing sets the open level above the label. With labels 64 pixels
    // apart, one at top 100 and 20 high puts open at 84 and shut at 120, and the next line's open
    // level at 148.
    const int q = (ChildRect(this, IDC_LINE_START1 + 1).top() - ChildRect(this, IDC_LINE_START1).top()) / 4;
    for (int i = 0; i < RecordPageLayout::kLines; ++i) {
        const QRect label = ChildRect(this, IDC_LINE_START1 + i);
        m_layout.upper[size_t(i)] = label.top() - q;
        m_layout.lower[size_t(i)] = label.top() + label.height();
    }
    ShowLineStarts();
    update();
}

void CPatchViewData::resizeEvent(QResizeEvent* event)
{
    CFixMinSizeDlg::resizeEvent(event);
    // Resize events that come before OnInitDialog are skipped, as it does the first layout itself.
    if (m_bInitialised)
        RecalcLayout();
}

void CPatchViewData::ShowLineStarts()
{
    for (int i = 0; i < RecordPageLayout::kLines; ++i)
        ::SetDlgItemText(this, IDC_LINE_START1 + i, FormatC("%.0lf", m_dViewStart + i * LineLength()));
}

void CPatchViewData::paintEvent(QPaintEvent* event)
{
    CFixMinSizeDlg::paintEvent(event);
    QPainter p(this);
    p.fillRect(m_rcFrame, Qt::white);
    p.setPen(Qt::black);
    // A one-pixel outline reaches one pixel beyond the given width and height, so the rectangle is
    // shrunk to keep it inside the frame.
    p.drawRect(m_rcFrame.adjusted(0, 0, -1, -1));
    const QRect& band = m_layout.band;
    const int right = band.left() + band.width();
    p.drawLine(band.left(), band.top(), right, band.top());
    for (int j = 0; j <= 5; ++j) {
        const int x = band.left() + j * (band.width() / 5);
        p.drawLine(x, band.top(), x, band.top() + band.height());
    }
    p.setPen(QColor(0, 0, 255));
    const std::vector<QLine> lines = RecordPageLines(m_record, m_ends, m_dViewStart, m_dMsPerDivision, m_layout);
    p.drawLines(lines.data(), int(lines.size()));
}

// ---- Paging ----

void CPatchViewData::PageTo(double start)
{
    m_dViewStart = start;
    // Position 0 is also the answer for an empty record, which avoids dividing by a zero total. A
    // start of 500 in 2000 ms gives 2500; a start past the end is kept as it is, and only the
    // scroll position is clamped.
    const int position = std::abs(start) < 1e-7 || !(m_dTotal > 0.0)
                             ? 0
                             : std::clamp(Nint(start * kScrollRange / m_dTotal), 0, kScrollRange);
    // Qt emits actionTriggered before it takes the slider position as the value, so the position
    // set here replaces the bar's own step. Called from a button, it triggers a slider move, which
    // OnScroll ignores.
    m_pScroll->setSliderPosition(position);
    ShowLineStarts();
    update(m_rcFrame);
}

void CPatchViewData::OnBeginning()
{
    m_dViewStart = 0.0;
    m_pScroll->setSliderPosition(0);
    ShowLineStarts();
    update(m_rcFrame);
}

void CPatchViewData::OnNextLine()
{
    PageTo(m_dViewStart + LineLength());
}

void CPatchViewData::OnScroll(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        PageTo(m_dViewStart + LineLength());
        break;
    case QAbstractSlider::SliderSingleStepSub:
        PageTo(std::max(0.0, m_dViewStart - LineLength()));
        break;
    case QAbstractSlider::SliderPageStepAdd:
        // Five lines make a full page, 250 ms at 10 ms per division.
        PageTo(m_dViewStart + 5 * LineLength());
        break;
    case QAbstractSlider::SliderPageStepSub:
        PageTo(std::max(0.0, m_dViewStart - 5 * LineLength()));
        break;
    case QAbstractSlider::SliderToMinimum:
        OnBeginning();
        break;
    default:
        break; // the thumb is followed when it is released
    }
}

void CPatchViewData::OnThumbReleased(int position)
{
    // The page starts one line before the chosen time. Position 5000 of 2000 ms means 1000 ms, so
    // at 10 ms per division the page begins at 950. At the very bottom this leaves the last
    // stretch of data in view, where a page starting at the end would be blank.
    PageTo(std::max(0.0, position * m_dTotal / kScrollRange - LineLength()));
}

void CPatchViewData::OnMsPerDivisionLeft()
{
    auto* edit = GetDlgItemAs<QLineEdit>(this, IDC_MS_PER_DIVISION);
    if (!ReadEditValue(edit, 1.0, 10000.0, m_dMsPerDivision)) {
        edit->setText(FormatC("%lg", m_dMsPerDivision));
        return;
    }
    // The page keeps its start time under a new scale, but the later lines begin at other times,
    // so their labels are written again.
    ShowLineStarts();
    update(m_rcFrame);
}

void CPatchViewData::OnCopyCommand(UINT command)
{
    // QRect::right() is left + width - 1, so the + 1 in the calls below gives the edge just past
    // the area. The area itself takes in two more pixels than the frame at the right and bottom.
    const QRect area = m_rcFrame.adjusted(0, 0, 2, 2);
    switch (command) {
    case ID_GRAPH_COPY_IMAGE:
        CopyWindowRectAsBitmap(this, area.left(), area.top(), area.right() + 1, area.bottom() + 1);
        break;
    case ID_GRAPH_COPY_TEXT:
        // The text holds the whole record, while the picture shows only the current page.
        CopyTextToClipboard(this, FormatRecordText(m_record));
        break;
    case ID_GRAPH_SAVE_IMAGE:
        SaveWindowImage(this, QStringLiteral("Save image"), area.left(), area.top(), area.right() + 1,
                        area.bottom() + 1);
        break;
    case ID_GRAPH_SAVE_TEXT:
        SaveTextToFile(FormatRecordText(m_record), {}, QStringLiteral("Save data as text"));
        break;
    default:
        break;
    }
}
