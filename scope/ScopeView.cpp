/*
 * Lays out and paints a scope: a plot frame with value axes stacked at its left, a time row
 * beneath it and a bar of run and sweep controls above. RecalcLayout turns the window size and the
 * axis weights into rectangles and stores them in m_display, which is then lent to the lines and
 * labels drawn over the traces. Repaints go through OnDraw; during a run BeginLiveDrawing opens a
 * device context, DrawNewSamples adds samples to it, and EndLiveDrawing closes it. Button states
 * follow RunState, and a resize during a run is deferred until the run pauses or ends. The data is
 * picked up in OnInitialUpdate, so code reached before that, or with other data, must cope with a
 * null m_pScopeData.
 */
#include "scope/ScopeView.h"

#include "controls/Clipboard.h"
#include "controls/ControlMessages.h"
#include "controls/EditEnter.h"
#include "controls/EditID.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "modelbase/RunController.h"
#include "platform/AppServices.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/GreyedClicks.h"
#include "scope/ScopeData.h"
#include "scope/ScopeRun.h"
#include "tooltip/RichToolTip.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// The one button that starts, pauses and continues a run keeps the size of its widest
// caption, so that the caption changed at every Start, Pause and end of a run asks for no
// new layout of the bar. It fits itself again when its font or style changes.
class CRunButton : public QPushButton {
public:
    CRunButton(QWidget* parent) : QPushButton(StartButtonText(RUN_NONE), parent) { FitCaptions(); }

protected:
    // The base class handles the event first, so the size hints measured afterwards already
    // reflect the new font or style.
    void changeEvent(QEvent* event) override
    {
        QPushButton::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            FitCaptions();
    }

private:
    // Tries the captions one after another and keeps the largest width and height seen. The
    // default QSize is -1 by -1, so the first hint replaces it. The caption being shown is put
    // back before the size is fixed, so a refit in the middle of a run leaves the button's meaning
    // unchanged.
    void FitCaptions()
    {
        const QString shown = text();
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QSize widest;
        for (std::int32_t state : {RUN_NONE, RUN_RUNNING, RUN_PAUSED}) {
            setText(StartButtonText(state));
            widest = widest.expandedTo(sizeHint());
        }
        setText(shown);
        setFixedSize(widest);
    }
};
// Halves away from zero; what no int holds saturates, and not a number gives 0.
int RoundHalfAway(double v)
{
    // Worked values: 2.5 becomes floor(3.0) = 3, and -2.5 becomes ceil(-3.0) = -3.
    const double r = v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5);
    // Must precede the clamp: clamp lets a NaN through, and converting that to int is undefined.
    if (std::isnan(r))
        return 0;
    return int(std::clamp(r, double(INT_MIN), double(INT_MAX)));
}

// An axis's share of the height: its relative size, 1 to 9.
int AxisWeight(const CVertAxis& axis)
{
    // The lower bound gives a visible axis with flag 0 one unit of height; a flag of 12 counts as
    // 9.
    return std::clamp(int(axis.m_nAxisFlag), 1, 9);
}

// A text set again repaints the control even when it is the same.
template <class Control> bool SetTextIfChanged(Control* control, const QString& text)
{
    // The result tells the caller whether the text changed, which WriteControls uses to refit the
    // edits only when needed.
    if (control->text() == text)
        return false;
    control->setText(text);
    return true;
}

// setEnabled costs even when nothing changes, and the run buttons are set at every
// start and end of a sweep.
void SetEnabledIfChanged(QWidget* widget, bool enabled)
{
    // WA_ForceDisabled records an explicit setEnabled(false) on this very widget. isEnabled()
    // would also be false under a disabled parent and would give the wrong answer here. The two
    // values being equal means that the wanted state differs: forced off and wanted on, or the
    // reverse.
    if (widget->testAttribute(Qt::WA_ForceDisabled) == enabled)
        widget->setEnabled(enabled);
}

// Scales stay put while a run steps.
void EnableAxisWindow(CVertAxis& axis)
{
    // A paused run allows scale changes again, since only RUN_RUNNING disables the window. An axis
    // that has no window yet is passed over.
    if (CVertAxisWnd* w = axis.GetWindow())
        SetEnabledIfChanged(w, RunState != RUN_RUNNING);
}

// Gives the widget the ID by which GetDlgItem finds it later, and returns it so that creating,
// naming and storing fit in one expression.
template <class W> W* Named(W* widget, int id, const QString& tip = {})
{
    SetDlgCtrlID(widget, id);
    if (!tip.isEmpty())
        AddToolTip(widget, tip);
    return widget;
}
} // namespace

// The controls are made before the commands are registered, because a command may write to them.
// The command functions run later and test m_pScopeData each time, as it is still null here.
CScopeView::CScopeView(QWidget* parent) : CBaseResults(parent)
{
    m_display.pView = this;
    CreateControls();
    AddCommand(
        ID_RUN_ON_CHANGE,
        [this] {
            if (m_pScopeData) {
                // The check box on the bar holds the same flag, so WriteControls brings it into
                // step with the command.
                m_pScopeData->m_bAutoRun = m_pScopeData->m_bAutoRun ? 0 : 1;
                WriteControls();
            }
        },
        [this](CCmdUI* ui) { ui->SetCheck(m_pScopeData && m_pScopeData->m_bAutoRun ? 1 : 0); });
    // "Progressive display": off, Start runs a whole sweep at once, which no throttle slows.
    AddCommand(
        ID_PROGRESSIVE,
        [this] {
            if (!m_pScopeData)
                return;
            m_pScopeData->m_bProgressive = m_pScopeData->m_bProgressive ? 0 : 1;
            // A slow-down has no effect on a sweep run at once, so the level is reset and the
            // application is told to show 0. Switching progressive display on again does not bring
            // the former level back.
            if (!m_pScopeData->m_bProgressive) {
                m_pScopeData->m_nSlowDown = 0;
                IAppServices::Get().ShowSlowDownLevel(0);
            }
        },
        [this](CCmdUI* ui) { ui->SetCheck(m_pScopeData && m_pScopeData->m_bProgressive ? 1 : 0); });
    AddCommand(
        ID_TRACE_IDS_SHOW,
        [this] {
            if (m_pScopeData) {
                m_pScopeData->m_bShowTraceIDs = m_pScopeData->m_bShowTraceIDs ? 0 : 1;
                update();
            }
        },
        [this](CCmdUI* ui) { ui->SetCheck(m_pScopeData && m_pScopeData->m_bShowTraceIDs ? 1 : 0); });
    AddTimeBaseCommands();
    AddCursorCommands();
    AddExportCommands();
}

CScopeView::~CScopeView()
{
    // Live drawing ends first, because m_display holds a pointer to the context that m_backing
    // supplies. The timing analysis and the phase plot go next, before the run controller is told
    // to let go of this view.
    EndLiveDrawing();
    m_pTimingAnalysis.reset();
    m_pPhasePlot.reset();
    if (CDocumentBase* doc = GetDocument())
        doc->Run().Release(this);
    // The data may outlive the view: its cursors no longer lie in this view's frame.
    if (m_pScopeData && GetData() == m_pScopeData) {
        // The stored pointer is followed only after GetData() has confirmed it, so data that was
        // replaced in the meantime is not touched.
        LendDisplay(m_pScopeData->m_vertDatumLines, nullptr);
        LendDisplay(m_pScopeData->m_horzDatumLines, nullptr);
    }
}

void CScopeView::AddBarToolTips()
{
    const std::pair<int, const char*> tips[] = {
        {IDC_TRACES, "Show/hide axes and traces, set axis size, set trace colour"},
        {IDC_SWEEP_COUNT, "Show the number of sweeps of data acquired so far"},
        {IDC_WINDOW_START, "Set the start time of data displayed on screen"},
        {IDC_WINDOW_END, "Set the end time of data displayed on screen (sweep duration)"},
        {IDC_COPY, "Copy the results as a bitmap, or as text through drop-down menu."},
    };
    AddBarToolTips(tips);
}

void CScopeView::AddBarToolTips(std::span<const std::pair<int, const char*>> tips)
{
    // An ID without a control in this view is skipped, so a table may name controls that are not
    // there.
    for (const auto& [id, tip] : tips)
        if (QWidget* w = GetDlgItem(this, id))
            AddToolTip(w, QString::fromUtf8(tip));
}

// The bar is not kept in a member: AddTimeUnitsLabel and FitScopeAreaUnderBar reach it as the
// parent of m_pStart. The Start button must therefore stay a direct child of the bar. The time
// edits and the centre label belong to the view instead, because RecalcLayout places them under
// the frame.
void CScopeView::CreateControls()
{
    // Two rows of controls over the scope: the run, the sweeps.
    auto* bar = new QWidget(this);
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    // The bar keeps the size its controls ask for: their texts widen once the style is
    // applied at the first show, and a bar sized before would clip its last control.
    rows->setSizeConstraint(QLayout::SetFixedSize);
    auto* runRow = new QHBoxLayout;
    auto* sweepRow = new QHBoxLayout;
    rows->addLayout(runRow);
    rows->addLayout(sweepRow);
    auto button = [bar](const char* text, int id, const char* tip) {
        return Named(new QPushButton(QString::fromUtf8(text), bar), id, QString::fromUtf8(tip));
    };
    m_pStart = Named(new CRunButton(bar), IDC_START, QStringLiteral("Start/Pause/Continue an experiment"));
    m_pEnd = button("End", IDC_END, "End the experiment");
    m_pClear = button("Clear", IDC_CLEAR, "Clear screen and results from memory");
    m_pTraces = button("Traces", IDC_TRACES, "");
    auto* measure = button("Measure", IDC_MEASURE, "");
    auto* copy = Named(new QToolButton(bar), IDC_COPY);
    copy->setText(QStringLiteral("Copy"));
    m_pRunOnChange = Named(new QCheckBox(QStringLiteral("Run on change"), bar), IDC_RUN_ON_CHANGE,
                           QStringLiteral("Run simulation when parameter changes (no need to click Start)"));
    m_pHilightLatest = Named(new QCheckBox(QStringLiteral("Hilight latest swp"), bar), IDC_HILIGHT_LATEST,
                             QStringLiteral("Highlight the latest in a series of superimposed sweeps"));
    m_pSweepCount = Named(new QLineEdit(bar), IDC_SWEEP_COUNT);
    m_pSweepCount->setReadOnly(true);
    m_pSweepCount->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 8);
    m_pSweepLabel = Named(new QLabel(QStringLiteral("Hilight swp"), bar), IDC_SWEEP_LABEL);
    auto* sweepEdit = Named(new QLineEdit(bar), IDC_SWEEP);
    sweepEdit->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 24);
    m_pDelete = button("Del", IDC_DELETE_SWEEP, "Delete the highlighted sweep");
    m_pDelete->setEnabled(false); // until a sweep is highlighted
    // A click on a greyed button waits in the queue while the program is busy (a large
    // network's run starting): it must not act once the button is enabled.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pEnd, m_pClear, m_pTraces, m_pDelete})
        IgnoreClicksMadeWhileGreyed(w);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pStart, m_pEnd, m_pClear, m_pTraces, measure, copy})
        runRow->addWidget(w);
    runRow->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{m_pRunOnChange, m_pHilightLatest, m_pSweepCount, m_pSweepLabel,
                                                      sweepEdit, m_pDelete})
        sweepRow->addWidget(w);
    sweepRow->addStretch();
    bar->move(4, 4);

    // Only created here; OnInitialUpdate attaches it to the sweep edit through the control IDs.
    m_pSweep = new CEditID(this);
    AddToolTip(m_pSweep, QStringLiteral("Highlight just the selected sweep in a multi-sweep display"));

    // A hidden widget that marks the top left corner of the scope area. OnInitialUpdate reads its
    // geometry once; the 100 by 100 size does not matter, because RecalcLayout derives the right
    // and bottom edges from the window.
    m_pScopeAreaMarker = Named(new QWidget(this), IDC_SCOPE_AREA);
    m_pScopeAreaMarker->resize(100, 100);
    m_pScopeAreaMarker->hide();
    FitScopeAreaUnderBar();

    const QString red = QStringLiteral("color: rgb(255,0,0); background: white;");
    m_pWindowStart = Named(new CEditEnter(this), IDC_WINDOW_START);
    m_pWindowEnd = Named(new CEditEnter(this), IDC_WINDOW_END);
    for (CEditEnter* edit : {m_pWindowStart, m_pWindowEnd})
        edit->setStyleSheet(red);
    m_pWindowEnd->setAlignment(Qt::AlignRight);
    m_pWindowMid = Named(new QLabel(this), IDC_WINDOW_MID);
    m_pWindowMid->setAlignment(Qt::AlignCenter);
    m_pWindowMid->setStyleSheet(QStringLiteral("color: black; background: white;"));

    connect(m_pStart, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(m_pEnd, &QPushButton::clicked, this, [this] { OnEnd(); });
    connect(m_pClear, &QPushButton::clicked, this, [this] { ClearResults(); });
    // QCheckBox emits clicked for the user's action and not for setChecked, so WriteControls and
    // OnSweepChanged can set the boxes without being called back. With toggled they would be.
    connect(m_pHilightLatest, &QCheckBox::clicked, this, [this] { OnHilightLatest(); });
    connect(m_pDelete, &QPushButton::clicked, this, [this] { OnDeleteSweep(); });
    for (CEditEnter* edit : {m_pWindowStart, m_pWindowEnd})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            // editingFinished also arrives when the edit merely loses focus. setText clears the
            // modified flag, so leaving the field without typing does not count as a new time
            // window.
            if (edit->isModified())
                OnTimeWindowEdited();
        });
    connect(m_pRunOnChange, &QCheckBox::clicked, this, [this](bool on) {
        if (m_pScopeData)
            m_pScopeData->m_bAutoRun = on ? 1 : 0;
    });
}

// The order matters: the text metrics and m_rcScopeArea must be set before RelayoutAxes uses them,
// and m_pSweep must be attached before UpdateSweepControls works on its spin control. Data that is
// not a CScopeData leaves m_pScopeData null, and the view then shows an empty frame.
void CScopeView::OnInitialUpdate()
{
    m_pScopeData = dynamic_cast<CScopeData*>(GetData());
    CBaseResults::OnInitialUpdate();
    if (CDocumentBase* doc = GetDocument())
        doc->Run().SetRunnable(this);
    m_pSweep->Attach(IDC_SWEEP, IDC_SWEEP_SPIN, this, -1, 1, 1);

    const QFontMetrics fm(font());
    m_nTextHeight = fm.height();
    m_nCharWidth = fm.horizontalAdvance(QLatin1Char('0'));
    // Room for eight digits and a character on either side: with digits 8 pixels wide, 64 + 16 =
    // 80.
    m_nAxisStripWidth = fm.horizontalAdvance(QStringLiteral("00000000")) + 2 * m_nCharWidth;

    m_rcScopeArea = CRect::From(m_pScopeAreaMarker->geometry());
    m_pStart->setFocus();
    RelayoutAxes();
    UpdateTimeAxisLabels();
    WriteControls();
    ResetRunButtons();
    UpdateSweepControls();
}

// ---- Layout ----

void CScopeView::RelayoutAxes()
{
    // RecalcLayout relies on this stored total and does not add it up itself. After an axis is
    // shown, hidden or given another size, this method must be called, not RecalcLayout alone.
    m_nTotalAxisWeight = 0;
    if (m_pScopeData)
        for (int i = 0; i < m_pScopeData->m_nAxisCount; ++i)
            if (m_pScopeData->m_axes[i].m_bVisible)
                m_nTotalAxisWeight += AxisWeight(m_pScopeData->m_axes[i]);
    RecalcLayout();
}

// Works from the outside in: unit height, scope area, frame, time row, axis windows, then the
// values derived from the frame. Only the right and bottom edges of m_rcScopeArea are recomputed,
// so its top left corner stays where OnInitialUpdate put it however often this runs.
void CScopeView::RecalcLayout()
{
    const bool sweepMode = m_pScopeData && (m_pScopeData->m_nDisplayMode == 0 || m_pScopeData->m_nDisplayMode == 1);
    const int bar = m_pScopeData && m_pScopeData->m_bPositionBar && sweepMode ? kPositionBarHeight : 0;
    const int usableBottom = height() - kBottomMargin;
    const int frameTop = m_rcScopeArea.top;
    const int h = m_nTextHeight;
    // With no visible axis the total is 0; one unit keeps the division valid and gives the frame
    // the full height.
    const int weight = std::max(1, m_nTotalAxisWeight);
    // Whole pixels per unit, so that the axis windows fill the frame exactly. With a usable bottom
    // of 702, a top of 80, a text height of 16, no bar and weight 3, the unit is 590 / 3 = 196.
    // The area then ends at 588 + 80 + 32 = 700, the frame is 588 high, and axes of weight 1 and 2
    // get 196 and 392. The 2 pixels left over stay empty below. A window that is too low gives 0
    // and not a negative height.
    m_nUnitHeight = std::max(0, (usableBottom - frameTop - 2 * h - bar) / weight);

    m_rcScopeArea.right = width() - kRightMargin;
    m_rcScopeArea.bottom = m_nUnitHeight * weight + frameTop + 2 * h + bar;
    m_rcFrame = CRect(kFrameLeftInset + m_rcScopeArea.left + m_nAxisStripWidth, frameTop,
                      m_rcScopeArea.right - kFrameRightInset, m_rcScopeArea.bottom - 2 * h - bar);
    m_display.ScopeFrame = m_rcFrame;

    m_nLabelRowY = m_rcFrame.bottom + h / 10;
    const int y = m_nLabelRowY + 2 * kTickLength;
    const int labelHeight = RoundHalfAway(1.2 * h);
    m_pWindowStart->setGeometry(m_rcFrame.left, y, 5 * m_nCharWidth, labelHeight);
    m_pWindowMid->setGeometry(RoundHalfAway((m_rcFrame.left + m_rcFrame.right) / 2.0 - 3.5 * m_nCharWidth), y,
                              7 * m_nCharWidth, labelHeight);
    // The geometry set above is the narrowest one, so the fit has to follow it here even when the
    // text is unchanged. The same holds for FitTimeEdits below.
    FitMidLabel();
    m_pWindowEnd->setGeometry(m_rcFrame.right - 5 * m_nCharWidth, y, 5 * m_nCharWidth, labelHeight);
    FitTimeEdits();

    if (m_pScopeData) {
        // Visible axis windows are stacked from the frame's top; hidden ones take no space, in
        // keeping with the weights summed in RelayoutAxes.
        int top = m_rcFrame.top;
        for (int i = 0; i < m_pScopeData->m_nAxisCount; ++i) {
            CVertAxis& axis = m_pScopeData->m_axes[i];
            if (!axis.HasWindow())
                continue;
            // A hidden axis must not cover the controls where its window was made.
            if (!axis.m_bVisible) {
                axis.GetWindow()->hide();
                continue;
            }
            const int height = AxisWeight(axis) * m_nUnitHeight;
            // Place and enabled state are set before show(), so the window does not appear first
            // at its old position.
            axis.GetWindow()->setGeometry(m_rcScopeArea.left, top, m_nAxisStripWidth, height);
            EnableAxisWindow(axis);
            axis.GetWindow()->show();
            top += height;
        }
    }
    m_display.ScopeAreaRect = m_rcScopeArea;
    // Needs the new m_rcFrame, because the axes get their pixel offset from its top.
    LendDisplayToAddIns();
    // The strip spans the whole width of the scope area and is what EndRun and ClearResults
    // repaint; the bar below keeps to the width of the frame.
    m_rcPositionStrip = m_rcScopeArea;
    m_rcPositionStrip.top = m_rcScopeArea.bottom - bar - 2;
    m_rcPositionBar = CRect(m_rcFrame.left, m_rcScopeArea.bottom - kPositionStripHeight - 2, m_rcFrame.right,
                            m_rcScopeArea.bottom - 2);
    UpdateTimeScale();
    PositionAxisLabels();
    update();
    // A layout from whatever cause also settles a deferred one.
    m_bRelayoutPending = 0;
}

// A deferred layout is made up for by ShowRunButtonsFor, as soon as it is called with a state
// other than RUN_RUNNING.
void CScopeView::resizeEvent(QResizeEvent* event)
{
    CBaseResults::resizeEvent(event);
    // The run draws where the frame is; the new layout waits until the run pauses.
    if (RunState == RUN_RUNNING)
        m_bRelayoutPending = 1;
    else
        RecalcLayout();
}

void CScopeView::PlaceAxisLabels(int top, int left)
{
    // Two labels to a row, rows 15 pixels apart: label 3 lands at left + 35, top + 15, and label 4
    // at left + 5, top + 30.
    for (int i = 0; i < m_traceLabels.GetSize(); ++i)
        m_traceLabels.GetAt(i)->SetPos(left + (i % 2 == 0 ? 5 : 35), top + 15 * (i / 2));
    update();
}

// For a window of 10 ms, a step of 0.025 ms and a frame 800 pixels wide there are 400 samples,
// hence 2 pixels per sample and 80 per ms. An empty window or a step of 0 falls back to a scale of
// 1, so no division by zero occurs.
void CScopeView::UpdateTimeScale()
{
    if (!m_pScopeData)
        return;
    const double width = m_rcFrame.right - m_rcFrame.left;
    const double span = m_pScopeData->m_dWindowEnd - m_pScopeData->m_dWindowStart;
    const double samples = m_pScopeData->m_dStep > 0 ? span / m_pScopeData->m_dStep : 0.0;
    m_display.PixelsPerSample = samples > 0 ? width / samples : 1.0;
    m_display.PixelsPerMs = span > 0 ? width / span : 1.0;
}

// Runs at each layout and again in DrawAxisFrame, so lines and labels added since the last layout
// also have a display when they are drawn. The axis loop starts at -1 because Axis() accepts that
// index, which m_axes does not cover.
void CScopeView::LendDisplayToAddIns()
{
    if (m_pScopeData) {
        LendDisplay(m_pScopeData->m_vertDatumLines, &m_display);
        LendDisplay(m_pScopeData->m_horzDatumLines, &m_display);
        // The axes give their pixels relative to the frame's top.
        for (int i = -1; i < m_pScopeData->m_nAxisCount; ++i)
            m_pScopeData->Axis(i)->m_nPixelOffset = m_rcFrame.top;
    }
    LendDisplay(m_traceLabels, &m_display);
    LendDisplay(m_measureCursors, &m_display);
    LendDisplay(m_thresholdLines, &m_display);
}

int CScopeView::WindowStartSample() const
{
    // Written as a negated comparison so that a step that is not a number also gives 0.
    if (!m_pScopeData || !(m_pScopeData->m_dStep > 0))
        return 0;
    // Rounded and not cut off: 0.3 / 0.1 comes out just below 3 in floating point and would
    // otherwise give sample 2. A negative start time gives 0.
    return std::max(0, RoundHalfAway(m_pScopeData->m_dWindowStart / m_pScopeData->m_dStep));
}

// ---- Drawing ----

void CScopeView::OnDraw(CDC& dc)
{
    dc.FillSolidRect(CRect(0, 0, width(), height()), FromQColor(palette().color(QPalette::Window)));
    // Taken anew at each paint, so a changed time window needs a repaint but no layout.
    UpdateTimeScale();
    DrawAxisFrame(dc);
}

// Later items cover earlier ones: the white frame first, then the traces, and the lines, labels
// and cursors on top. Without data only the empty frame and the time bracket appear.
void CScopeView::DrawAxisFrame(CDC& dc)
{
    CRect frame = m_rcFrame;
    // One pixel larger than the plot, so the outline runs around the traces and not over them;
    // InvalidateFrame uses the same margin.
    frame.InflateRect(1, 1);
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
    dc.Rectangle(frame);
    const int row = m_nLabelRowY;
    dc.MoveTo(m_rcFrame.left, row + kTickLength);
    dc.LineTo(m_rcFrame.left, row);
    dc.LineTo(m_rcFrame.right, row);
    dc.LineTo(m_rcFrame.right, row + kTickLength);
    const int centre = (m_rcFrame.left + m_rcFrame.right) / 2;
    dc.MoveTo(centre, row + kTickLength);
    dc.LineTo(centre, row);
    if (!m_pScopeData)
        return;
    const CScopeData& d = *m_pScopeData;
    // A recording of no length has no part to show.
    if (PositionBarShown() && d.m_dRecordedEnd > 0) {
        const CBrush old = dc.SelectObject(CBrush(RGB(248, 248, 248)));
        dc.Rectangle(PositionBarRect());
        dc.SelectObject(old);
    }
    DrawTraces(dc);
    DrawAddIns(dc);
    LendDisplayToAddIns();
    DrawItems(dc, m_pScopeData->m_vertDatumLines);
    DrawItems(dc, m_pScopeData->m_horzDatumLines);
    if (d.m_bShowTraceIDs && d.m_bTraceIDs)
        DrawItems(dc, m_traceLabels);
    DrawItems(dc, m_measureCursors);
    if (m_pTimingAnalysis) {
        // The cursor takes over the analysis's current state before it is drawn.
        m_pTimingAnalysis->SyncThresholdCursor();
        DrawItems(dc, m_thresholdLines);
    }
}

// Moves the origin to the frame's top left corner and narrows the clip to the plot, so traces draw
// from (0, 0). Both must be put back, as the items drawn afterwards share this device context.
void CScopeView::DrawTraces(CDC& dc)
{
    // The clip to put back afterwards, taken while the origin is still the client's.
    const CRect clipBefore = dc.GetClipBox();
    // A repaint beside the plot (a control changing) leaves the traces alone.
    CRect plot(m_rcFrame.left - kFrameLeftInset, m_rcFrame.top, m_rcFrame.right, m_rcFrame.bottom);
    if (!plot.IntersectRect(plot, clipBefore))
        return;
    const CPoint origin = dc.SetViewportOrg(m_rcFrame.left, m_rcFrame.top);
    dc.IntersectClipRect(CRect(-kFrameLeftInset, 0, m_rcFrame.Width(), m_rcFrame.Height()));
    const int start = WindowStartSample();
    // 64 bits, because start + span + 1 can exceed an int when the step is tiny. The extra sample
    // lets the last line reach the right edge: a window of 400 samples from 0 gives an end of 401.
    const std::int64_t span = RoundHalfAway((m_pScopeData->m_dWindowEnd - m_pScopeData->m_dWindowStart) /
                                            std::max(m_pScopeData->m_dStep, 1e-12));
    const int end = int(std::clamp<std::int64_t>(start + span + 1, 0, INT_MAX));
    const int selected = SelectedSweep();
    for (int i : m_pScopeData->GetVisibleTraces())
        m_pScopeData->Trace(i)->Draw(dc, m_display, start, end, selected);
    dc.SetViewportOrg(origin.x, origin.y);
    CRect deviceClip = clipBefore;
    // GetClipBox gave logical coordinates, while SelectClipRect takes device coordinates; the two
    // differ by the viewport origin just restored.
    deviceClip.OffsetRect(origin.x, origin.y);
    dc.SelectClipRect(deviceClip);
}

void CScopeView::DrawZeroLines(CDC& dc, std::span<const ZeroLine> lines, int penStyle)
{
    const CPoint origin = dc.SetViewportOrg(m_rcFrame.left, m_rcFrame.top);
    const CPen old = dc.SelectObject(CPen(penStyle, 1, RGB(192, 192, 192)));
    for (const ZeroLine& line : lines) {
        const CVertAxis& a = m_pScopeData->m_axes[line.axis];
        if (!line.on || !a.m_bVisible)
            continue;
        // With the origin moved, pixels count from the frame's top. No clip is set here, so a zero
        // outside the axis's range has to be skipped or its line would run across the controls.
        const int y = a.ValueToPixel(0.0f);
        if (y < 0 || y > m_rcFrame.Height())
            continue;
        dc.MoveTo(0, y);
        dc.LineTo(m_rcFrame.Width(), y);
    }
    dc.SelectObject(old);
    dc.SetViewportOrg(origin.x, origin.y);
}

void CScopeView::InvalidateFrame()
{
    CRect r = m_rcFrame;
    r.InflateRect(1, 1);
    InvalidateRect(this, r);
}

// ---- Live drawing and the run ----

void CScopeView::BeginLiveDrawing()
{
    // DrawNewSamples reads PixelsPerSample without computing it, so the scale must be right before
    // the first sample arrives.
    UpdateTimeScale();
    m_display.LiveDrawDC = m_backing.BeginLive(
        m_rcFrame.TopLeft(), CRect(m_rcFrame.left - kFrameLeftInset, m_rcFrame.top, m_rcFrame.right, m_rcFrame.bottom));
}

// Draws the samples from first up to, but not including, end. The live trace, column and row
// buffers are members so that their memory is reused from batch to batch. Without a live context,
// meaning outside BeginLiveDrawing and EndLiveDrawing, nothing is drawn.
void CScopeView::DrawNewSamples(int first, int end)
{
    CDC* dc = m_display.LiveDrawDC;
    first = std::max(first, 0);
    if (!dc || !m_pScopeData || first >= end)
        return;
    // The axes keep their scales while a run goes on.
    const int n = end - first;
    // A sweep may be shorter than the batch asks for: with first 98, end 105 and 100 samples
    // stored, n is 7 but count is 2. The loops below test count before they read a sample.
    m_liveTraces.clear();
    for (const auto& trace : m_pScopeData->m_traces)
        if (CDatTrace::Sweep* sweep = trace && trace->m_bActive ? trace->CurrentSweep() : nullptr)
            m_liveTraces.push_back({trace.get(), sweep->data() + first, std::clamp(int(sweep->size()) - first, 0, n),
                                    trace->PixelScale()});
    const int start = WindowStartSample();
    m_liveColumns.resize(size_t(n));
    // The column depends only on the sample's index, so it is computed once for all traces.
    for (int i = 0; i < n; ++i)
        m_liveColumns[size_t(i)] = CDatTrace::SampleColumn(first + i - start, m_display.PixelsPerSample);
    if (DrawBatchInside(*dc, n))
        return;
    // The slower way, with the same order of samples and traces as the batch, so overlapping
    // traces look alike whichever way is taken.
    for (int i = 0; i < n; ++i)
        for (const LiveTrace& live : m_liveTraces)
            if (i < live.count)
                live.trace->DrawSample(*dc, m_liveColumns[size_t(i)], live.samples[i], live.scale);
}

// The rows of each trace in one pass, then the lines in the order DrawSample would draw
// them, with the clip tested once for the lot.
bool CScopeView::DrawBatchInside(CDC& dc, int n)
{
    // One block of n rows per trace, even for a trace with fewer samples. With two traces and n =
    // 3, sample 1 of the second trace is at index 4. Both loops below step by n and depend on
    // this.
    m_liveRows.resize(m_liveTraces.size() * size_t(n));
    // The top and bottom start reversed, so the first row sets both. Right and bottom lie one past
    // the last pixel, hence the + 1 here and below.
    CRect bounds(m_liveColumns.front(), INT_MAX, m_liveColumns.back() + 1, INT_MIN);
    int* rows = m_liveRows.data();
    for (LiveTrace& live : m_liveTraces) {
        const CPen& pen = live.trace->LivePen(dc);
        // The fast row drawing covers only solid lines one pixel wide; a single trace with another
        // pen sends the whole batch the slower way, which keeps the drawing order.
        if (pen.style != PS_SOLID || pen.width > 1)
            return false;
        live.pixel = CDC::PixelOf(pen.colour);
        for (int i = 0; i < live.count; ++i) {
            const int y = live.scale.ToPixel(live.samples[i]);
            rows[i] = y;
            bounds.top = std::min(bounds.top, y);
            bounds.bottom = std::max(bounds.bottom, y + 1);
        }
        rows += n;
        // The first new line starts at the last point already drawn, which can lie to the left of
        // this batch or above or below its rows.
        const CPoint last = live.trace->LastPoint();
        bounds.left = std::min(bounds.left, last.x);
        bounds.right = std::max(bounds.right, last.x + 1);
        bounds.top = std::min(bounds.top, last.y);
        bounds.bottom = std::max(bounds.bottom, last.y + 1);
    }
    if (!dc.BeginLinesInside(bounds))
        return false;
    for (int i = 0; i < n; ++i) {
        const int x = m_liveColumns[size_t(i)];
        rows = m_liveRows.data() + i;
        for (const LiveTrace& live : m_liveTraces) {
            if (i < live.count)
                live.trace->DrawRowInside(dc, live.pixel, x, *rows);
            rows += n;
        }
    }
    return true;
}

void CScopeView::EndLiveDrawing()
{
    // Cleared before the context is closed, so DrawNewSamples turns into a no-op and not a use of
    // a dead pointer. Also called when no run is drawing, as from the destructor and ClearResults.
    m_display.LiveDrawDC = nullptr;
    m_backing.EndLive();
}

void CScopeView::OnStart()
{
    if (CDocumentBase* doc = GetDocument())
        doc->Run().Start();
}

void CScopeView::OnEnd()
{
    if (CDocumentBase* doc = GetDocument())
        doc->Run().End();
}

bool CScopeView::PrepareRun()
{
    // Only a start after a finished run restarts the window; the labels and edits are then
    // rewritten to match it.
    if (RunState == RUN_STOPPED && m_pScopeData) {
        RestartScopeWindow(*m_pScopeData);
        UpdateTimeAxisLabels();
        WriteControls();
    }
    return PrepareSweep();
}

void CScopeView::OnRunStarted(bool /*resumed*/)
{
    // A paused run goes on drawing where the frame now is.
    BeginLiveDrawing();
}

bool CScopeView::IsProgressive() const
{
    return !m_pScopeData || m_pScopeData->m_bProgressive;
}

// The sweep is counted before the controls are written, because both the number shown and the
// newest sweep's index come from m_nCompletedSweeps. After the third sweep the count is 3, and
// UpdateSweepControls selects sweep 2 if the latest is to be highlighted.
void CScopeView::EndRun()
{
    EndLiveDrawing();
    if (m_pTimingAnalysis)
        m_pTimingAnalysis->Analyse();
    InvalidateRect(this, m_rcPositionStrip);
    ++m_nCompletedSweeps;
    WriteControls();
    if (m_bPhasePlotLive && m_pPhasePlot)
        m_pPhasePlot->RebuildVariables();
    m_bPhasePlotLive = false;
    UpdateSweepControls();
}

void CScopeView::OnUpdate(int hint)
{
    if (hint == HINT_RUN_STATE) {
        ResetRunButtons();
        return;
    }
    CBaseResults::OnUpdate(hint);
}

// With a document the state goes through its run controller; without one RunState is set directly,
// so the buttons still work.
void CScopeView::SetRunState(std::int32_t state)
{
    if (CDocumentBase* doc = GetDocument())
        doc->Run().SetState(state);
    else
        RunState = state;
    ResetRunButtons();
}

void CScopeView::ResetRunButtons()
{
    // Also cancels a reset that ResetRunButtonsAfterTurn has queued: its call then finds nothing
    // due.
    m_bRunButtonsDue = false;
    ShowRunButtonsFor(RunState);
}

// repaint() paints at once, where update() would wait for the event loop, so the new captions show
// even if long work follows immediately.
void CScopeView::PaintRunButtonsFor(std::int32_t state)
{
    ShowRunButtonsFor(state);
    m_pStart->repaint();
    m_pEnd->repaint();
}

// The caption and the buttons follow the state passed in, which need not be RunState yet; the axis
// windows follow RunState itself. The start time can be edited only in RUN_STOPPED, while the end
// time is closed only during a running or paused run.
void CScopeView::ShowRunButtonsFor(std::int32_t state)
{
    SetTextIfChanged(m_pStart, StartButtonText(state));
    const bool running = state == RUN_RUNNING || state == RUN_PAUSED;
    SetEnabledIfChanged(m_pEnd, running);
    SetEnabledIfChanged(m_pClear, state == RUN_STOPPED);
    SetEnabledIfChanged(m_pTraces, TraceSetupAvailable() && (state == RUN_NONE || state == RUN_STOPPED));
    SetEnabledIfChanged(m_pWindowEnd, !running);
    SetEnabledIfChanged(m_pWindowStart, state == RUN_STOPPED);
    // A hidden axis's window follows when the layout shows it.
    if (m_pScopeData)
        for (int i = 0; i < m_pScopeData->m_nAxisCount; ++i)
            if (m_pScopeData->m_axes[i].m_bVisible)
                EnableAxisWindow(m_pScopeData->m_axes[i]);
    if (state != RUN_RUNNING && m_bRelayoutPending)
        RecalcLayout();
}

void CScopeView::ResetRunButtonsAfterTurn()
{
    if (m_bRunButtonsDue)
        return;
    // Several requests in one turn queue a single call. Since the view is the receiver, Qt drops
    // the call if the view is destroyed first.
    m_bRunButtonsDue = true;
    // Posted behind the turn, at the priority of the turn's own event; the repaints the
    // change asks for come after both.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_bRunButtonsDue)
                ResetRunButtons();
        },
        Qt::QueuedConnection);
}

// ---- Sweeps ----

int CScopeView::SelectedSweep() const
{
    return m_pSweep->GetID() < 0 ? -1 : m_pSweep->GetID();
}

void CScopeView::SelectSweep(int sweep)
{
    m_pSweep->SetID(sweep, FALSE, FALSE);
    // Called directly here; changes made in the control itself arrive as WM_EDIT_IDCHANGED through
    // OnMessage.
    OnSweepChanged(sweep);
}

void CScopeView::UpdateSweepControls()
{
    const int n = m_nCompletedSweeps;
    // Sweeps count from 0, so five sweeps give a highest ID of 4. With none the maximum is -2,
    // below the -1 that means no selection.
    m_pSweep->m_nMaxID = n > 0 ? n - 1 : -2;
    if (n == 0)
        m_pSweep->SetID(-1, FALSE, FALSE);
    const bool any = n >= 1;
    m_pSweep->setEnabled(any);
    if (m_pSweep->GetSpin())
        m_pSweep->GetSpin()->setEnabled(any);
    m_pSweepLabel->setEnabled(any);
    if (any && m_pScopeData && m_pScopeData->m_bHighlightLatest)
        SelectSweep(n - 1);
}

void CScopeView::OnSweepChanged(int sweep)
{
    // Choosing an older sweep ends the following of the latest one: of five sweeps, picking 2
    // clears the flag and picking 4 keeps it. UpdateSweepControls picks the newest, so its own
    // selection does not switch the flag off.
    if (m_pScopeData && m_pScopeData->m_bHighlightLatest && sweep != m_nCompletedSweeps - 1) {
        m_pScopeData->m_bHighlightLatest = 0;
        m_pHilightLatest->setChecked(false);
    }
    InvalidateFrame();
    UpdatePhasePlot();
    m_pDelete->setEnabled(sweep >= 0);
}

void CScopeView::OnHilightLatest()
{
    if (!m_pScopeData)
        return;
    m_pScopeData->m_bHighlightLatest = m_pHilightLatest->isChecked() ? 1 : 0;
    // Switching on selects the newest sweep at once; switching off leaves the selection as it is.
    if (m_pScopeData->m_bHighlightLatest)
        UpdateSweepControls();
}

void CScopeView::ClearResults()
{
    if (m_pScopeData)
        ClearScopeRecording(*m_pScopeData);
    UpdateTimeAxisLabels();
    EndLiveDrawing();
    SetRunState(RUN_NONE);
    // RUN_NONE greys the Clear button, which may just have had the focus, so the focus moves to
    // Start.
    m_pStart->setFocus();
    if (m_bRelayoutPending)
        RecalcLayout();
    InvalidateFrame();
    InvalidateRect(this, m_rcPositionStrip);
    // Must be zero before WriteControls and UpdateSweepControls, which both read it.
    m_nCompletedSweeps = 0;
    WriteControls();
    UpdateSweepControls();
    // With no sweeps UpdateSweepControls resets the ID without going through OnSweepChanged, so
    // the button has to be disabled here.
    m_pDelete->setEnabled(false);
    if (m_pTimingAnalysis)
        m_pTimingAnalysis->Analyse();
}

// ---- Controls ----

void CScopeView::UpdateTimeAxisLabels()
{
    if (!m_pScopeData)
        return;
    const int factor = m_pScopeData->m_nTimeUnitFactor;
    // Times are held in milliseconds and divided for display: a window from 0 to 5000 with factor
    // 1000 shows "2.5000 s".
    const double mid = (m_pScopeData->m_dWindowStart + m_pScopeData->m_dWindowEnd) * 0.5 / (factor ? factor : 1);
    // As precise as the edits on either side of it.
    m_pWindowMid->setText(FormatC(factor == 1 ? "%.1f ms" : "%.4f s", mid));
    FitMidLabel();
    ShowTimeUnits();
}

void CScopeView::AddTimeUnitsLabel(QBoxLayout* row)
{
    m_pTimeUnits = Named(new QLabel(QStringLiteral("Time units: ms"), m_pStart->parentWidget()), IDC_TIME_UNITS);
    // Before the row's closing stretch.
    row->insertWidget(row->count() - 1, m_pTimeUnits);
    ShowTimeUnits();
}

void CScopeView::FitScopeAreaUnderBar()
{
    QWidget* bar = m_pStart->parentWidget();
    // Sized here because the layout would otherwise wait until the bar is shown, and the marker
    // needs the height now. The bar starts at y = 4, so a height of 52 puts the marker at 62, 6
    // pixels below it. A change to the rows has to be followed by this call before OnInitialUpdate
    // reads the marker.
    bar->resize(bar->sizeHint());
    m_pScopeAreaMarker->move(4, bar->height() + 10);
}

void CScopeView::ShowTimeUnits()
{
    // The label exists only after AddTimeUnitsLabel, so a view without it passes through here with
    // nothing to do.
    if (m_pTimeUnits && m_pScopeData)
        m_pTimeUnits->setText(m_pScopeData->m_nTimeUnitFactor == 1000 ? QStringLiteral("Time units: s")
                                                                      : QStringLiteral("Time units: ms"));
}

void CScopeView::FitMidLabel()
{
    // Seven characters do not hold a centre such as "4.17015 ms": the label widens about the
    // frame's centre instead of cutting the number off.
    const int wanted =
        std::max(7 * m_nCharWidth, m_pWindowMid->fontMetrics().horizontalAdvance(m_pWindowMid->text()) + m_nCharWidth);
    QRect r = m_pWindowMid->geometry();
    if (r.width() == wanted)
        return;
    // setLeft alone changes the width, so setWidth has to follow. With a frame from 100 to 700 and
    // a wanted width of 78, the left edge is 400 - 39 = 361.
    r.setLeft(RoundHalfAway((m_rcFrame.left + m_rcFrame.right) / 2.0 - wanted / 2.0));
    r.setWidth(wanted);
    m_pWindowMid->setGeometry(r);
}

void CScopeView::FitTimeEdits()
{
    // A line edit's padding: its size hint holds 17 'x' and the margins and frame around
    // them; half a character more keeps the last digit clear of the frame.
    const QFontMetrics fm = m_pWindowEnd->fontMetrics();
    const int padding =
        m_pWindowEnd->sizeHint().width() - 17 * fm.horizontalAdvance(QLatin1Char('x')) + m_nCharWidth / 2;
    // The start edit grows to the right and the end edit to the left, so both keep to their corner
    // of the frame. An end edit at 660 that goes from 40 to 55 pixels moves to 645 and still ends
    // at 700.
    for (CEditEnter* edit : {m_pWindowStart, m_pWindowEnd}) {
        const int wanted = std::max(5 * m_nCharWidth, fm.horizontalAdvance(edit->text()) + padding);
        QRect r = edit->geometry();
        if (r.width() == wanted)
            continue;
        if (edit == m_pWindowEnd)
            r.setLeft(r.left() + r.width() - wanted); // the right edge stays at the frame's
        else
            r.setWidth(wanted);
        edit->setGeometry(r);
    }
}

void CScopeView::WriteControls()
{
    SetTextIfChanged(m_pSweepCount, QString::number(m_nCompletedSweeps));
    if (!m_pScopeData)
        return;
    const int factor = m_pScopeData->m_nTimeUnitFactor ? m_pScopeData->m_nTimeUnitFactor : 1;
    // Both formats resolve 0.1 ms: 1234.5 ms reads "1234.5" in milliseconds and "1.2345" in
    // seconds.
    const char* format = factor == 1 ? "%.1f" : "%.4f";
    // Two separate results, because joining the calls with || would skip the end edit whenever the
    // start edit had changed.
    const bool start = SetTextIfChanged(m_pWindowStart, FormatC(format, m_pScopeData->m_dWindowStart / factor));
    const bool end = SetTextIfChanged(m_pWindowEnd, FormatC(format, m_pScopeData->m_dWindowEnd / factor));
    if (start || end)
        FitTimeEdits();
    m_pRunOnChange->setChecked(m_pScopeData->m_bAutoRun != 0);
    m_pHilightLatest->setChecked(m_pScopeData->m_bHighlightLatest != 0);
}

LRESULT CScopeView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_EDIT_IDCHANGED && int(wParam) == IDC_SWEEP) {
        OnSweepChanged(int(lParam));
        return 0;
    }
    // A new scale moves only the traces and the lines over them, so repainting the frame is enough
    // and no layout is needed.
    if (message == WM_AXIS_SCALECHANGED) {
        InvalidateFrame();
        return 0;
    }
    return CBaseResults::OnMessage(message, wParam, lParam);
}

void CScopeView::GetAxisDataRange(int axis)
{
    if (m_pScopeData)
        m_pScopeData->GetAxisDataRange(axis);
}

// Starts from the scope area, so the axis strip and the rows under the frame are included, but not
// the bar of buttons above.
CRect CScopeView::CopyArea() const
{
    CRect r = m_rcScopeArea;
    r.right += 2;
    r.bottom += 2;
    return r;
}

void CScopeView::CopyViewImage()
{
    const CRect r = CopyArea();
    CopyWindowRectAsBitmap(this, r.left, r.top, r.right, r.bottom);
}
