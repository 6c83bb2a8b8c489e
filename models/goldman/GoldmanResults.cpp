/*
 * Draws the model's potentials as a scrolling chart and serves its axis edits, measurements and
 * exports. StepRun makes at most one model step per screen frame and rests when no step can change
 * the chart, until WakeRun. A step leads through RedrawChart to OnFrameTimer, where PlaceTraces
 * turns values into pixels and just the rows of moved traces are marked for painting. OnDraw
 * paints and notes in m_paintedRows where trace pixels may now stand; if that record fell short,
 * old pixels would stay on the screen. The chart's rectangle is derived from the controls that
 * PlaceControls sets out.
 */
#include "models/goldman/GoldmanResults.h"

#include "controls/Clipboard.h"
#include "controls/EditEnter.h"
#include "controls/FileHelpers.h"
#include "controls/ValueFormat.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "models/goldman/GoldmanData.h"
#include "models/goldman/GoldmanDrawing.h"
#include "platform/AppServices.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "platform/Ui.h"
#include "scope/DatumLine.h"
#include "views/MeasureWindow.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRegion>
#include <QScreen>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstring>

using goldman::NearestPixel;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// The length of the axis ticks, and also the distance between the chart's edges and the controls
// beside it: PlaceControls adds it and RecalcChartRect takes it off again, so both must use the
// same value.
constexpr int kTick = 10;

// One trace of the measurement window.
struct ShownTrace {
    // Points into the model's data, so an entry is good only while that data lives; it is made and
    // used within one call.
    const boost::circular_buffer<float>* history;
    const char* heading;
};

// The traces the measurements give, in their order: the membrane first.
int MeasuredTraces(const CGoldmanData& d, ShownTrace (&out)[4])
{
    // Returns how many entries were filled, at most four, which is the array's size; the rest are
    // left untouched. Headings and measurements both come from this function, so their columns
    // stay in step.
    int n = 0;
    if (d.m_puzzleShowVm)
        out[n++] = {&d.m_VmHistory, "Mem pot(mV)"};
    // With potassium alone the list ends here, with at most the membrane and K.
    if (d.m_onlyK) {
        if (d.m_puzzleShowEK)
            out[n++] = {&d.m_EKHistory, "K equil (mV)"};
        return n;
    }
    if (d.m_puzzleShowENa)
        out[n++] = {&d.m_ENaHistory, "Na equil (mV)"};
    if (d.m_puzzleShowEK)
        out[n++] = {&d.m_EKHistory, "K equil (mV)"};
    if (d.m_showCl && d.m_puzzleShowECl)
        out[n++] = {&d.m_EClHistory, "Cl equil (mV)"};
    return n;
}

QString Fixed2(double v)
{
    return FormatC("%.2f", v);
}

} // namespace

CGoldmanResults::CGoldmanResults(QWidget* parent) : CBaseResults(parent)
{
    CreateControls();
    // Both timers fire once and are started anew when there is more to do, so a resting chart
    // leaves none running. They are precise because Qt's coarse timers may miss by 5 percent,
    // nearly 1 ms in a 16.7 ms frame.
    m_frameTimer.setSingleShot(true);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, &CGoldmanResults::OnFrameTimer);
    m_stepTimer.setSingleShot(true);
    m_stepTimer.setTimerType(Qt::PreciseTimer);
    // The toolbar's state does not change with a step: the idle work after input is skipped.
    connect(&m_stepTimer, &QTimer::timeout, this, [] { IAppServices::Get().ContinueIdle(); });

    AddCommand(ID_MEASURE, [this] { OnMeasureButton(); });
    AddCommand(ID_COPY_RESULTS_TEXT, [this] { CopyTextToClipboard(this, BuildResultsText()); });
    AddCommand(ID_SAVE_RESULTS_TEXT, [this] { SaveResultsText(); });
    AddCommand(ID_COPY_RESULTS_IMAGE, [this] { CopyViewImage(); });
    AddCommand(ID_SAVE_RESULTS_IMAGE, [this] { SaveImageOfArea(CRect(0, 0, width(), height())); });
    // The ID_MENU_ commands belong to the Copy button's own menu and do the same work as the
    // ID_COPY_ and ID_SAVE_ ones above.
    AddCommand(ID_MENU_COPY_IMAGE, [this] { CopyViewImage(); });
    AddCommand(ID_MENU_COPY_TEXT, [this] { CopyTextToClipboard(this, BuildResultsText()); });
    AddCommand(ID_MENU_SAVE_IMAGE, [this] { SaveImageOfArea(CRect(0, 0, width(), height())); });
    AddCommand(ID_MENU_SAVE_TEXT, [this] { SaveResultsText(); });
    AddCommand(ID_COPY_VALUE, [this] { OnCopyValueAtMouse(); });
}

CGoldmanResults::~CGoldmanResults()
{
    // A view replaced by another of the same model leaves the new one's run alone.
    if (CDocumentBase* doc = GetDocument(); doc && doc->Run().Runnable() == this) {
        // OnInitialUpdate gave the run a pointer to this view, which must not outlive it.
        doc->Run().Release(this);
        RunState = RUN_NONE;
    }
}

// Paces itself, since it may be called more often than the screen can show. A call that comes
// before the period is over makes no step, but sees to it that the timer is running to bring a
// later one.
bool CGoldmanResults::StepRun()
{
    const qint64 period = FramePeriodNs();
    // Before the first step the clock is not valid; a full period is then taken as passed, so the
    // first step comes at once.
    const qint64 since = m_stepClock.isValid() ? m_stepClock.nsecsElapsed() : period;
    if (since < period) {
        // Rounded up to whole milliseconds, so that the timer does not fire just before the period
        // ends: 6,666,666 ns left give 7 ms.
        if (!m_stepTimer.isActive())
            m_stepTimer.start(int((period - since + 999999) / 1000000));
        return true;
    }
    // Started before the step, so the time taken by the step and its drawing counts towards the
    // period.
    m_stepClock.start();
    ++m_nSteps;
    CGoldmanData* d = Data();
    if (d)
        d->IdleStep();
    RedrawChart();
    // A chart that no step can change costs nothing: no timer, no step, no frame.
    m_bResting = d && d->IsSteady();
    // At rest no timer is started, and WakeRun has to bring the next step. Otherwise the wait is
    // the period rounded up, 17 ms at 60 Hz.
    if (!m_bResting)
        m_stepTimer.start(int((period + 999999) / 1000000));
    return true;
}

void CGoldmanResults::WakeRun()
{
    if (!m_bResting)
        return;
    // Cleared before the idle work is asked for, because StepRun sets the flag itself; in the
    // other order a step made at once would have its answer overwritten.
    m_bResting = false;
    IAppServices::Get().ContinueIdle();
}

qint64 CGoldmanResults::FramePeriodNs() const
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Without a screen, or with a rate of 1 or less, 60 Hz is assumed, which also rules out a
    // division by zero. 60 Hz gives 16,666,666 ns and 144 Hz gives 6,944,444 ns.
    const double hz = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
    return qint64(1e9 / hz);
}

void CGoldmanResults::LendDisplayToAddIns()
{
    LendDisplay(m_measureCursors, &m_display);
}

CGoldmanData* CGoldmanResults::Data() const
{
    // Null when there is no data or when it belongs to another model, so callers have to test the
    // result.
    return dynamic_cast<CGoldmanData*>(GetData());
}

// ---- Controls and layout ----

void CGoldmanResults::CreateControls()
{
    auto check = [this](int id, const char* text) {
        auto* box = NewControl<QCheckBox>(this, id, QString::fromLatin1(text));
        return box;
    };
    // These handlers hang on clicked, which setChecked does not emit, so OnUpdate can set the
    // boxes from the data without running them.
    connect(check(IDC_PAUSE, "Pause"), &QCheckBox::clicked, this, [this] { OnPause(); });
    connect(check(IDC_NOISE, "Noise"), &QCheckBox::clicked, this, [this] { OnNoise(); });
    // Gets no handler here; OnInitialUpdate connects it once the base has made its own connection.
    check(IDC_MEASURE, "Measure");
    connect(check(IDC_AUTOSCALE, "Autoscl Y"), &QCheckBox::clicked, this, [this] { OnAutoscale(); });
    for (int id : {int(IDC_AXIS_TOP), int(IDC_AXIS_BOTTOM)}) {
        auto* edit = NewControl<CEditEnter>(this, id);
        edit->setAlignment(Qt::AlignRight);
        // A typed range is taken when the edit loses the focus, which eventFilter watches for.
        edit->installEventFilter(this);
    }
    auto* copy = NewControl<QToolButton>(this, IDC_COPY_MENU);
    copy->setText(QStringLiteral("Copy"));
    copy->setPopupMode(QToolButton::InstantPopup);
    m_pCopyButtonMenu = new QMenu(this);
    for (const auto& [id, text] : {std::pair<UINT, const char*>{ID_MENU_COPY_IMAGE, "Copy image"},
                                   {ID_MENU_COPY_TEXT, "Copy text"},
                                   {0, ""},
                                   {ID_MENU_SAVE_IMAGE, "Save image"},
                                   {ID_MENU_SAVE_TEXT, "Save text"}}) {
        // Id 0 marks the separator between copying and saving.
        if (id == 0) {
            m_pCopyButtonMenu->addSeparator();
            continue;
        }
        QAction* action = m_pCopyButtonMenu->addAction(QString::fromLatin1(text));
        SetCommandId(action, id);
        // The item runs the command that the constructor added under the same id, so the work is
        // defined in one place.
        connect(action, &QAction::triggered, this, [this, id = id] { OnCmdMsg(id, nullptr); });
    }
    copy->setMenu(m_pCopyButtonMenu);
    auto* frame = NewControl<QWidget>(this, IDC_FRAME);
    frame->hide(); // only its place counts
    for (const auto& [id, text] : {std::pair<int, const char*>{IDC_TIME_END, "1"},
                                   {IDC_TIME_START, "0"},
                                   {IDC_LABEL_PLUS100, "+100"},
                                   {IDC_LABEL_MINUS100, "-100"},
                                   {IDC_LABEL_MV, "mV"},
                                   {IDC_TIME_TITLE, "Time (arbitrary units)"}}) {
        auto* label = NewControl<QLabel>(this, id, QString::fromLatin1(text));
        // OnDraw paints the background white whatever the desktop's theme, so the text is fixed to
        // black; a dark theme's light text would vanish on it.
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(p);
    }
    // The edits show the range; these fixed texts would only repeat it.
    GetDlgItem(this, IDC_LABEL_PLUS100)->hide();
    GetDlgItem(this, IDC_LABEL_MINUS100)->hide();
    PlaceControls();
}

void CGoldmanResults::PlaceControls()
{
    // Below 320 by 160 pixels the layout keeps that size and the window cuts it off. At a height
    // of 160 the chart still runs from 34 to 116, so it does not shrink to nothing.
    const int w = std::max(width(), 320);
    const int h = std::max(height(), 160);
    int x = 8;
    for (int id : {int(IDC_PAUSE), int(IDC_NOISE), int(IDC_MEASURE), int(IDC_AUTOSCALE), int(IDC_COPY_MENU)}) {
        QWidget* c = GetDlgItem(this, id);
        // Sized first, because the next control's place follows from this one's width.
        c->adjustSize();
        c->move(x, 4);
        x += c->width() + 12;
    }
    const int top = 34;
    const int editWidth = 52;
    const int editHeight = GetDlgItem(this, IDC_AXIS_TOP)->sizeHint().height();
    // The controls are set kTick away from the chart edges they stand for: with the chart's top at
    // 34, the upper edit starts at 44.
    GetDlgItem(this, IDC_AXIS_TOP)->setGeometry(6, top + kTick, editWidth, editHeight);
    const int chartBottom = h - 44;
    GetDlgItem(this, IDC_AXIS_BOTTOM)->setGeometry(6, chartBottom - kTick - editHeight, editWidth, editHeight);
    QWidget* mv = GetDlgItem(this, IDC_LABEL_MV);
    mv->adjustSize();
    mv->move(6 + (editWidth - mv->width()) / 2, (top + chartBottom - mv->height()) / 2);
    const int axisX = 6 + editWidth + kTick;
    QWidget* start = GetDlgItem(this, IDC_TIME_START);
    start->adjustSize();
    start->move(axisX + kTick, chartBottom + kTick);
    QWidget* end = GetDlgItem(this, IDC_TIME_END);
    end->adjustSize();
    end->move(w - 20 - end->width(), chartBottom + kTick);
    QWidget* title = GetDlgItem(this, IDC_TIME_TITLE);
    title->adjustSize();
    title->move((axisX + w - title->width()) / 2, chartBottom + kTick + 2);
    GetDlgItem(this, IDC_FRAME)->setGeometry(2, top - 4, w - 4, h - top + 2);
    // Comes last, as it reads back the places just set.
    RecalcChartRect();
}

void CGoldmanResults::RecalcChartRect()
{
    auto rectOf = [this](int id) { return CRect::From(GetDlgItem(this, id)->geometry()); };
    m_rcFrameCtrl = rectOf(IDC_FRAME);
    const CRect top = rectOf(IDC_AXIS_TOP);
    const CRect bottom = rectOf(IDC_AXIS_BOTTOM);
    const CRect start = rectOf(IDC_TIME_START);
    const CRect end = rectOf(IDC_TIME_END);
    // Undoes the offsets of PlaceControls. The chart's left edge comes from the "0" label and
    // m_nYAxisX from the upper edit; PlaceControls sets both so that they meet at 6 + 52 + 10 =
    // 68. Moving one control alone would part the axis from the traces.
    m_rcChart = CRect(start.left - kTick, top.top - kTick, end.right + kTick, bottom.bottom + kTick);
    m_nYAxisX = top.right + kTick;
    m_nXAxisY = start.top - kTick;
    m_rcFrame = m_rcChart;
    // The measurement cursors run from the chart's top to its bottom; they show no time
    // readout, since the chart has no time base.
    m_display.ScopeFrame = m_rcChart;
}

void CGoldmanResults::resizeEvent(QResizeEvent* event)
{
    CBaseResults::resizeEvent(event);
    PlaceControls();
    // A cursor's x lies 3 pixels left of the place it measures, and GetMeasurements adds them
    // back, so the limits are shifted too. A cursor left beyond the edge by a narrower window is
    // brought to relative time 1.
    for (const auto& cursor : m_measureCursors)
        cursor->x = std::clamp(cursor->x, m_rcChart.left - 3, m_rcChart.right - 3);
}

void CGoldmanResults::OnInitialUpdate()
{
    CBaseResults::OnInitialUpdate();
    // OnUpdate returns at once until this is set, so updates during the base's start have no
    // effect; the call at the end does that work.
    m_bReady = true;
    // The model has no sweep: it runs whenever it is shown.
    if (CDocumentBase* doc = GetDocument()) {
        doc->Run().SetRunnable(this);
        doc->Run().SetState(RUN_RUNNING);
    }
    // The base opens the window straight away; this view pauses the run first.
    if (QWidget* measure = GetDlgItem(this, IDC_MEASURE)) {
        // Drops the connections from the box to this view, the base's among them; otherwise one
        // click would run both handlers.
        measure->disconnect(this);
        connect(static_cast<QCheckBox*>(measure), &QCheckBox::clicked, this, [this] { OnMeasureButton(); });
    }
    PlaceControls();
    OnUpdate(0);
}

void CGoldmanResults::OnUpdate(int)
{
    CGoldmanData* d = Data();
    if (!m_bReady || !d)
        return;
    // Every edit of the model comes this way.
    WakeRun();
    SetAxisEditsReadOnly(d->m_autoscaleY != 0);
    // The axis takes the model's automatic range before the edits show it. SetAxisRange refuses a
    // top not above its bottom, so limits that are both still 0 leave the axis as it was.
    if (d->m_autoscaleY)
        d->SetAxisRange(d->m_autoMax, d->m_autoMin);
    static_cast<QCheckBox*>(GetDlgItem(this, IDC_NOISE))->setChecked(d->m_noiseOn != 0);
    static_cast<QCheckBox*>(GetDlgItem(this, IDC_AUTOSCALE))->setChecked(d->m_autoscaleY != 0);
    static_cast<QCheckBox*>(GetDlgItem(this, IDC_PAUSE))->setChecked(RunState == RUN_PAUSED);
    ShowAxisValues();
    update();
}

void CGoldmanResults::ShowAxisValues()
{
    if (CGoldmanData* d = Data()) {
        // The edits show whole millivolts while the data keeps the full value: 62.4 reads 62.
        // OnAxisEditLeft passes over an edit the user has not changed, so the rounded text is not
        // read back as a new range.
        SetDlgItemText(this, IDC_AXIS_TOP, FormatC("%.0f", d->m_axisTop));
        SetDlgItemText(this, IDC_AXIS_BOTTOM, FormatC("%.0f", d->m_axisBottom));
    }
}

void CGoldmanResults::SetAxisEditsReadOnly(bool readOnly)
{
    for (int id : {int(IDC_AXIS_TOP), int(IDC_AXIS_BOTTOM)}) {
        auto* edit = static_cast<QLineEdit*>(GetDlgItem(this, id));
        edit->setReadOnly(readOnly);
        QPalette p = edit->palette();
        // Red marks values that can be typed, black those that autoscale sets. The background is
        // fixed to white, so both colours stay readable under a dark theme.
        p.setColor(QPalette::Text, readOnly ? Qt::black : Qt::red);
        p.setColor(QPalette::Base, Qt::white);
        edit->setPalette(p);
    }
}

// ---- Buttons and edits ----

void CGoldmanResults::OnPause()
{
    // Decided by the run's state, not by the box: whatever is not running starts to run. The box
    // is then set from the state reached, so the two agree.
    SetRunState(RunState == RUN_RUNNING ? RUN_PAUSED : RUN_RUNNING);
    static_cast<QCheckBox*>(GetDlgItem(this, IDC_PAUSE))->setChecked(RunState == RUN_PAUSED);
}

void CGoldmanResults::SetRunState(std::int32_t state)
{
    if (CDocumentBase* doc = GetDocument())
        doc->Run().SetState(state);
    else
        RunState = state;
}

void CGoldmanResults::OnNoise()
{
    if (CGoldmanData* d = Data())
        d->m_noiseOn = static_cast<QCheckBox*>(GetDlgItem(this, IDC_NOISE))->isChecked() ? 1 : 0;
    // Turning the noise on must end a rest, or the chart would stand still. After turning it off,
    // steps go on until the old noise has left the 1000 values, about 17 s at 60 Hz.
    WakeRun();
}

void CGoldmanResults::OnAutoscale()
{
    CGoldmanData* d = Data();
    if (!d)
        return;
    d->m_autoscaleY = static_cast<QCheckBox*>(GetDlgItem(this, IDC_AUTOSCALE))->isChecked() ? 1 : 0;
    SetAxisEditsReadOnly(d->m_autoscaleY != 0);
    // Turning autoscale off keeps the present range, which the edits then offer as a starting
    // point.
    if (d->m_autoscaleY) {
        d->SetAxisRange(d->m_autoMax, d->m_autoMin);
        ShowAxisValues();
    }
    // The whole view is painted, since the 0 mV tick moves with the range and OnFrameTimer covers
    // the traces' rows alone.
    update();
}

void CGoldmanResults::OnAxisEditLeft(int id)
{
    CGoldmanData* d = Data();
    auto* edit = static_cast<QLineEdit*>(GetDlgItem(this, id));
    if (!d || edit->isReadOnly() || !edit->isModified())
        return;
    // Cleared before a message can open, so the same text is not handled twice when the focus
    // leaves again without further typing.
    edit->setModified(false);
    double value = 0.0;
    // A text that reads as infinity or NaN is refused as well, since no pixel row could be worked
    // out from such a range.
    if (!ScanValue(edit->text(), value) || !std::isfinite(value)) {
        AfxMessageBox(QStringLiteral("Please enter a number."), MB_OK | MB_ICONEXCLAMATION);
        ShowAxisValues();
        return;
    }
    const bool top = id == IDC_AXIS_TOP;
    const double old = top ? d->m_axisTop : d->m_axisBottom;
    if (std::fabs(value - old) < 1e-7)
        return;
    // A range with its top at or below its bottom cannot be drawn: the old value stays.
    if (!d->SetAxisRange(top ? value : d->m_axisTop, top ? d->m_axisBottom : value)) {
        AfxMessageBox(QStringLiteral("The top of the axis must be above its bottom."), MB_OK | MB_ICONEXCLAMATION);
        ShowAxisValues();
        return;
    }
    update();
}

bool CGoldmanResults::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const int id = GetDlgCtrlID(static_cast<QWidget*>(watched));
        if (id == IDC_AXIS_TOP || id == IDC_AXIS_BOTTOM) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A message box or another window taking the focus is not the user leaving.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                OnAxisEditLeft(id);
        }
    }
    // The focus event is only watched and goes on to the base, so the edit still handles it as
    // usual.
    return CBaseResults::eventFilter(watched, event);
}

// ---- Measurement window ----

void CGoldmanResults::OnMeasureButton()
{
    if (MeasureWindow()) {
        CloseMeasureWindow();
        return;
    }
    // Saved before the pause below overwrites it; CloseMeasureWindow puts it back. The Pause box
    // is disabled meanwhile, so the user cannot set the traces moving under the cursors with it.
    m_nSavedRunState = RunState;
    SetRunState(RUN_PAUSED);
    GetDlgItem(this, IDC_PAUSE)->setEnabled(false);
    // The measurement window brings its own cursors: a red one, and a blue one with
    // "2 cursors".
    OnMeasure();
}

void CGoldmanResults::CloseMeasureWindow()
{
    // Tested before the base closes the window. A call with no window open must not bring back the
    // run state saved for an earlier one.
    if (MeasureWindow()) {
        SetRunState(m_nSavedRunState);
        QWidget* pause = GetDlgItem(this, IDC_PAUSE);
        pause->setEnabled(true);
        static_cast<QCheckBox*>(pause)->setChecked(RunState == RUN_PAUSED);
    }
    CBaseResults::CloseMeasureWindow();
}

void CGoldmanResults::RefreshMeasurements()
{
    if (MeasureWindow())
        MeasureWindow()->Refresh();
}

QStringList CGoldmanResults::GetMeasureHeadings()
{
    // The time comes first, then the traces in the order of MeasuredTraces, as in the rows of
    // GetMeasurements.
    QStringList headings{QStringLiteral("Rel Time")};
    const CGoldmanData* d = Data();
    if (!d)
        return headings;
    ShownTrace traces[4];
    const int n = MeasuredTraces(*d, traces);
    for (int i = 0; i < n; ++i)
        headings << QString::fromLatin1(traces[i].heading);
    return headings;
}

std::vector<QStringList> CGoldmanResults::GetMeasurements()
{
    const CGoldmanData* d = Data();
    // The arrays below hold two cursors, so further ones are left out.
    const int cursors = std::min(m_measureCursors.GetSize(), 2);
    if (!d || cursors == 0)
        return {};
    ShownTrace traces[4];
    const int n = MeasuredTraces(*d, traces);
    // At least 1, to keep the division below defined, and a double, so that it gives fractions.
    const double width = std::max(1, m_rcChart.Width());
    double rel[2] = {0, 0};
    double values[2][4] = {};
    for (int c = 0; c < cursors; ++c) {
        const int x = m_measureCursors.GetAt(c)->x;
        // On a chart 500 pixels wide, a cursor whose x is 247 past the left edge measures at 250,
        // which is 0.5 and gives value 500. The right edge is 1.0 and would give 1000, one past
        // the end, so the index is held at 999. The histories have to be full for this.
        rel[c] = std::clamp((x - m_rcChart.left + 3) / width, 0.0, 1.0);
        const int index =
            std::min(NearestPixel(rel[c] * CGoldmanData::kHistoryLength), CGoldmanData::kHistoryLength - 1);
        for (int t = 0; t < n; ++t)
            values[c][t] = (*traces[t].history)[size_t(index)];
    }
    auto row = [&](const QString& first, auto value) {
        QStringList r{first};
        for (int t = 0; t < n; ++t)
            r << Fixed2(value(t));
        return r;
    };
    if (cursors == 1)
        return {row(Fixed2(rel[0]), [&](int t) { return values[0][t]; })};
    std::vector<QStringList> rows;
    // With two cursors the window may ask for the differences alone; the two rows of values are
    // then left out.
    const bool differencesOnly = MeasureWindow() && MeasureWindow()->m_bDifferencesOnly;
    if (!differencesOnly) {
        rows.push_back(row(FormatC("%.2f red", rel[0]), [&](int t) { return values[0][t]; }));
        rows.push_back(row(FormatC("%.2f blue", rel[1]), [&](int t) { return values[1][t]; }));
    }
    // Red minus blue, for the time as for each potential: cursors at 0.75 and 0.25 give "0.50
    // red-blue".
    rows.push_back(row(FormatC("%.2f red-blue", rel[0] - rel[1]), [&](int t) { return values[0][t] - values[1][t]; }));
    return rows;
}

bool CGoldmanResults::PreTranslateKey(int key)
{
    // The base moves the cursor first; refreshing before that would show the values of its old
    // place.
    const bool used = CBaseResults::PreTranslateKey(key);
    if (used && (key == Qt::Key_Left || key == Qt::Key_Right))
        RefreshMeasurements();
    return used;
}

void CGoldmanResults::mouseReleaseEvent(QMouseEvent* event)
{
    // Asked before the base handles the release, which ends the drag.
    const bool dragging = IsDragging();
    CBaseResults::mouseReleaseEvent(event);
    if (dragging)
        RefreshMeasurements();
}

// ---- Results text ----

QString CGoldmanResults::BuildResultsText() const
{
    const CGoldmanData* d = Data();
    QString text = QStringLiteral("Axonetta: Goldman model\n");
    if (!d)
        return text;
    // Writes a line only for items the puzzle lets the student see, so an export gives away
    // nothing that is hidden. Label and value are parted by a tab: an outside potassium of 4 gives
    // 4.000000.
    auto line = [&text](bool shown, const char* label, double value) {
        if (shown)
            text += QString::fromLatin1(label) + FormatC("\t%lf\n", value);
    };
    line(d->m_puzzleShowKOut, "extracellular [K]", d->m_KOut);
    line(d->m_puzzleShowKIn, "intracellular [K]", d->m_KIn);
    line(d->m_puzzleShowEK, "K equilibrium potential (mV)", d->m_EK);
    line(d->m_puzzleShowPK, "K relative permeability", d->m_PK);
    if (!d->m_onlyK) {
        line(d->m_puzzleShowNaOut, "extracellular [Na]", d->m_NaOut);
        line(d->m_puzzleShowNaIn, "intracellular [Na]", d->m_NaIn);
        line(d->m_puzzleShowENa, "Na equilibrium potential (mV)", d->m_ENa);
        line(d->m_puzzleShowPNa, "Na permeability re K", d->m_PNa);
    }
    if (d->m_showCl) {
        line(d->m_puzzleShowClOut, "extracellular [Cl]", d->m_ClOut);
        line(d->m_puzzleShowClIn, "intracellular [Cl]", d->m_ClIn);
        line(d->m_puzzleShowECl, "Cl equilibrium potential (mV)", d->m_ECl);
        line(d->m_puzzleShowPCl, "Cl permeability re K", d->m_PCl);
        if (d->m_puzzleShowClDistribution)
            text += d->m_clPassive ? QStringLiteral("Cl distribution\tPassive\n")
                                   : QStringLiteral("Cl distribution\tRegulated\n");
    }
    line(d->m_showTemperature && d->m_puzzleShowTemperature, "Temperature (deg C)", d->m_temperature);
    // The exact potential, without the noise the chart shows.
    line(d->m_puzzleShowVm, "Membrane potential (mV)", d->m_Vm);
    return text;
}

void CGoldmanResults::SaveResultsText()
{
    SaveTextToFile(BuildResultsText(), {}, QStringLiteral("Save data as text"));
}

// ---- Drawing ----

double CGoldmanResults::ValueAtY(int y) const
{
    const CGoldmanData* d = Data();
    if (!d || m_rcChart.Height() <= 0)
        return 0.0;
    // The reverse of YOfValue. On a chart 200 pixels high with an axis from -100 to 100, a point
    // 50 pixels above the bottom gives 50 * 200 / 200 - 100 = -50 mV.
    return double(m_rcChart.bottom - y) * (d->m_axisTop - d->m_axisBottom) / m_rcChart.Height() + d->m_axisBottom;
}

int CGoldmanResults::YOfValue(double v) const
{
    const CGoldmanData* d = Data();
    if (!d)
        return m_rcChart.bottom;
    // PixelOnSpan counts upwards from the lower end of the axis while screen rows count downwards,
    // hence the subtraction. A value outside the axis gives a row outside the chart.
    return m_rcChart.bottom - goldman::PixelOnSpan(v, d->m_axisBottom, d->m_axisTop, m_rcChart.Height());
}

namespace {

// Whether the trace in the slot (0 to 3: Na, K, Cl, Vm) is shown, in which colour, and its
// values as drawn, oldest first.
bool ReadTrace(const CGoldmanData& d, size_t slot, COLORREF& colour, std::vector<float>& values)
{
    // On false, colour and values are left as they were. The slot order also fixes the drawing
    // order, with the membrane last and so on top; m_pictures and m_paintedRows are indexed by it
    // too.
    const boost::circular_buffer<float>* history = nullptr;
    switch (slot) {
    case 0:
        if (d.m_onlyK || !d.m_puzzleShowENa)
            return false;
        colour = d.m_colourENa;
        history = &d.m_ENaHistory;
        break;
    case 1:
        if (!d.m_puzzleShowEK)
            return false;
        colour = d.m_colourEK;
        history = &d.m_EKHistory;
        break;
    case 2:
        if (d.m_onlyK || !d.m_showCl || !d.m_puzzleShowECl)
            return false;
        colour = d.m_colourECl;
        history = &d.m_EClHistory;
        break;
    default:
        if (!d.m_puzzleShowVm)
            return false;
        colour = d.m_colourVm;
        // The membrane is summed with its noise value by value, where the other traces are plain
        // copies. Both of its histories must hold all 1000 values.
        values.resize(CGoldmanData::kHistoryLength);
        for (int i = 0; i < CGoldmanData::kHistoryLength; ++i)
            values[size_t(i)] = d.DrawnVm(i);
        return true;
    }
    values.assign(history->begin(), history->end());
    return true;
}

// The same bits: the same pixels, whatever the values (NaN included).
bool SameValues(const std::vector<float>& a, const std::vector<float>& b)
{
    // Comparing as floats would find NaN unequal to itself and place such a trace anew on each
    // call. 0.0 and -0.0 count as different here, which costs one needless placing and no more.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

} // namespace

// Brings each slot's picture up to date with the model, the chart's size and the axis, and skips a
// slot where none of these has changed. The generation goes up when the pixels change, which is
// how OnFrameTimer knows what to paint.
void CGoldmanResults::PlaceTraces(TracePictures& pictures) const
{
    const CGoldmanData* d = Data();
    const int w = m_rcChart.Width();
    const int h = m_rcChart.Height();
    std::vector<float> values;
    for (size_t slot = 0; slot < pictures.size(); ++slot) {
        TracePicture& p = pictures[slot];
        COLORREF colour = 0;
        const bool shown = d && ReadTrace(*d, slot, colour, values);
        if (!shown) {
            if (p.shown) {
                // The count goes on through the reset. Starting again at its first value, a later
                // picture could match the generation noted as painted, and its repaint would be
                // left out.
                const long generation = p.generation + 1;
                p = TracePicture();
                p.generation = generation;
            }
            continue;
        }
        const bool sameChart = p.height == h && p.axisBottom == d->m_axisBottom && p.axisTop == d->m_axisTop;
        if (p.shown && p.colour == colour && p.width == w && sameChart && SameValues(p.values, values))
            continue;
        // The columns depend on the width and the number of values alone, so most steps reuse
        // them. At 500 pixels, values 0, 1 and 2 fall on columns 0, 1 and 1.
        if (p.width != w || p.xs.size() != values.size()) {
            p.xs.resize(values.size());
            for (size_t i = 0; i < values.size(); ++i)
                p.xs[i] = NearestPixel(double(i) * w / CGoldmanData::kHistoryLength);
        }
        // The old rows can be compared only if they were worked out for the same height and axis;
        // otherwise the trace counts as moved from the start.
        const bool sameYs = p.shown && sameChart && p.ys.size() == values.size();
        bool moved = !sameYs || p.width != w || p.colour != colour;
        p.ys.resize(values.size());
        // Rows count from the chart's top, so h is its lower edge. The starting values give way to
        // the first value that lies on the chart.
        int top = h, bottom = -1;
        for (size_t i = 0; i < values.size(); ++i) {
            const int y = h - goldman::PixelOnSpan(values[i], d->m_axisBottom, d->m_axisTop, h);
            moved = moved || p.ys[i] != y;
            p.ys[i] = y;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        m_nPointsPlaced += long(values.size());
        // Swapping avoids a copy and leaves the old buffer for the next slot, where ReadTrace
        // overwrites it in full.
        p.values.swap(values);
        p.shown = true;
        p.colour = colour;
        p.width = w;
        p.height = h;
        p.axisBottom = d->m_axisBottom;
        p.axisTop = d->m_axisTop;
        p.top = top;
        p.bottom = bottom;
        // New values on the same pixels leave the count alone. With one pixel per millivolt and
        // the axis from -100, a change from 10.1 to 10.3 mV stays on row 110 from the bottom and
        // causes no painting.
        if (moved)
            ++p.generation;
    }
}

void CGoldmanResults::DrawChart(CDC& dc, CPoint origin) const
{
    // Local pictures, so that drawing the chart elsewhere does not disturb the record of what the
    // screen shows.
    TracePictures pictures;
    PlaceTraces(pictures);
    DrawTraces(dc, origin, pictures);
}

void CGoldmanResults::DrawTraces(CDC& dc, CPoint origin, const TracePictures& pictures) const
{
    // A frame draws a few rows: a trace wholly above or below them is passed over, and a
    // segment only moved across.
    const CRect clip = dc.GetClipBox();
    for (const TracePicture& p : pictures) {
        if (!p.shown || p.bottom + origin.y < clip.top || p.top + origin.y >= clip.bottom)
            continue;
        m_nPointsDrawn += long(p.ys.size());
        dc.SelectObject(CPen(PS_SOLID, 1, p.colour));
        int lastY = 0;
        for (size_t i = 0; i < p.ys.size(); ++i) {
            const int x = origin.x + p.xs[i];
            const int y = origin.y + p.ys[i];
            // Both ends must lie on the same side. A segment from above the clip to below it
            // crosses the rows between and has to be drawn. At the first point lastY means nothing
            // yet, and the test for i makes it a plain move.
            const bool outside = (y < clip.top && lastY < clip.top) || (y >= clip.bottom && lastY >= clip.bottom);
            if (i == 0 || outside)
                dc.MoveTo(x, y);
            else
                dc.LineTo(x, y);
            lastY = y;
        }
    }
    dc.SelectStockObject(BLACK_PEN);
}

void CGoldmanResults::OnDraw(CDC& dc)
{
    dc.FillSolidRect(CRect(0, 0, width(), height()), kWhite);
    const CPen oldPen = dc.SelectObject(CPen(PS_SOLID, 1, kBlack));
    const CBrush oldBrush = dc.SelectObject(CBrush::Hollow());
    dc.Rectangle(m_rcFrameCtrl);
    // The potential axis, with ticks at both ends and at 0 mV.
    dc.MoveTo(m_nYAxisX - kTick, m_rcChart.top);
    dc.LineTo(m_nYAxisX, m_rcChart.top);
    dc.LineTo(m_nYAxisX, m_rcChart.bottom);
    // LineTo leaves out its end point, as in GDI, so this tick runs one pixel further to match the
    // upper one, which starts at its outer end.
    dc.LineTo(m_nYAxisX - kTick - 1, m_rcChart.bottom);
    const int zero = YOfValue(0.0);
    // The tick is left out when the range does not reach 0 mV, as from 20 to 80.
    if (zero >= m_rcChart.top && zero <= m_rcChart.bottom) {
        dc.MoveTo(m_nYAxisX - kTick, zero);
        dc.LineTo(m_nYAxisX, zero);
    }
    // The time axis, with ticks down at both ends.
    dc.MoveTo(m_rcChart.left, m_nXAxisY + kTick);
    dc.LineTo(m_rcChart.left, m_nXAxisY);
    dc.LineTo(m_rcChart.right, m_nXAxisY);
    dc.LineTo(m_rcChart.right, m_nXAxisY + kTick + 1);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);

    const CRect clip = dc.GetClipBox();
    // A typed range may be narrower than the traces; the clip keeps them off the axis and the
    // edits. The paint's own clip is put back for what is drawn after them.
    dc.IntersectClipRect(m_rcChart);
    // A paint may come without a frame before it, after a resize or an edit. Straight after
    // OnFrameTimer this finds nothing changed and costs little.
    PlaceTraces(m_pictures);
    DrawTraces(dc, m_rcChart.TopLeft(), m_pictures);
    dc.SelectClipRect(clip);
    // Whatever part of the chart this paint covers, the traces' pixels may now lie in
    // their present rows as well.
    CRect chartPart;
    if (chartPart.IntersectRect(clip, m_rcChart)) {
        for (size_t slot = 0; slot < m_pictures.size(); ++slot) {
            TraceRows& painted = m_paintedRows[slot];
            const TracePicture& drawn = m_pictures[slot];
            // A trace now hidden keeps its painted rows on record, since this paint may have
            // covered only part of them; OnFrameTimer clears the rest.
            if (!drawn.shown)
                continue;
            const int top = m_rcChart.top + drawn.top;
            const int bottom = m_rcChart.top + drawn.bottom;
            if (painted.Empty()) {
                painted = TraceRows{top, bottom, drawn.generation, false};
                continue;
            }
            // A paint of part of the chart can leave pixels of an older generation beside new
            // ones. Once mixed, the slot is painted again at the next frame, even if the
            // generations agree.
            painted.mixed = painted.mixed || painted.generation != drawn.generation;
            // Here the rows only grow, as old pixels may remain outside this paint; OnFrameTimer
            // empties the record.
            painted.top = std::min(painted.top, top);
            painted.bottom = std::max(painted.bottom, bottom);
        }
    }
    DrawAddIns(dc);
    // The cursors that the measurement window has just made have no display yet.
    LendDisplayToAddIns();
    DrawItems(dc, m_measureCursors);
}

void CGoldmanResults::RedrawChart()
{
    ++m_nRedraws;
    // Hidden, the model still steps but nothing is placed; the paint that comes with showing the
    // view brings the traces up to date.
    if (!isVisible())
        return;
    const qint64 frameNs = FramePeriodNs();
    const qint64 sinceFrame = m_frameClock.isValid() ? m_frameClock.nsecsElapsed() : frameNs;
    // After a full frame the chart is drawn at once. Sooner than that it waits for the timer, so
    // several steps within one frame cost one picture.
    if (sinceFrame >= frameNs) {
        OnFrameTimer();
        return;
    }
    // The steps of the rest of this frame are shown when it ends, should no step follow.
    if (!m_frameTimer.isActive())
        m_frameTimer.start(int((frameNs - sinceFrame) / 1000000) + 1);
}

void CGoldmanResults::OnFrameTimer()
{
    // RedrawChart also calls this directly; a timer still pending would then bring a second frame
    // too early.
    m_frameTimer.stop();
    m_frameClock.start();
    ++m_nChartFrames;
    // A step moves a few traces by a few rows (the flat ones not at all): only the rows
    // where a moved trace was and where it goes are drawn and sent to the screen again.
    PlaceTraces(m_pictures);
    QRegion rows;
    for (size_t slot = 0; slot < m_pictures.size(); ++slot) {
        TraceRows& painted = m_paintedRows[slot];
        const TracePicture& drawn = m_pictures[slot];
        const bool same = !painted.mixed && painted.generation == drawn.generation;
        if (same || (painted.Empty() && !drawn.shown))
            continue;
        // A trace now hidden has no new rows, so its old ones alone are cleared. For a shown trace
        // both count: a flat one going from row 120 to 123 has rows 119 to 124 painted, its
        // margins included.
        int top = drawn.shown ? m_rcChart.top + drawn.top : painted.top;
        int bottom = drawn.shown ? m_rcChart.top + drawn.bottom : painted.bottom;
        if (!painted.Empty()) {
            top = std::min(top, painted.top);
            bottom = std::max(bottom, painted.bottom);
        }
        // A pixel's line may reach one row beyond either end.
        rows += QRect(m_rcChart.left, top - 1, m_rcChart.Width(), bottom - top + 3).intersected(m_rcChart.ToQRect());
        // Qt gathers the update regions until the paint comes, so forgetting the rows here loses
        // none, even if another frame passes first.
        painted = TraceRows(); // the paint puts back what it draws
    }
    if (!rows.isEmpty())
        update(rows);
}

// ---- Mouse ----

void CGoldmanResults::mouseMoveEvent(QMouseEvent* event)
{
    const CPoint p = CPoint::From(event->position().toPoint());
    // ValueAtY would go on past both ends of the axis, so the readout is limited to the chart.
    if (m_rcChart.PtInRect(p))
        IAppServices::Get().SetStatusText(1, FormatC("%.1lf mV", ValueAtY(p.y)));
    CBaseResults::mouseMoveEvent(event);
}

void CGoldmanResults::contextMenuEvent(QContextMenuEvent* event)
{
    // Kept because the pointer moves on to the menu item before the command runs; the value copied
    // is that of the place clicked.
    m_ptClick = CPoint::From(event->pos());
    if (!m_rcChart.PtInRect(m_ptClick))
        return;
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("Copy value at mouse position"));
    SetCommandId(copy, ID_COPY_VALUE);
    connect(copy, &QAction::triggered, this, [this] { OnCmdMsg(ID_COPY_VALUE, nullptr); });
    // Returns when the menu closes, so the local menu lives as long as its action is needed.
    menu.exec(event->globalPos());
}

void CGoldmanResults::OnCopyValueAtMouse()
{
    // Only the clicked point is stored; the value follows from the axis as it is now. A row at -50
    // mV gives "mV", a tab and -50.0.
    CopyTextToClipboard(this, FormatC("mV\t%.1lf", ValueAtY(m_ptClick.y)));
}

IMPLEMENT_VIEW(CGoldmanResults)
