/*
 * Drives the results side of the patch model: it shows a channel cartoon, a state trace, two
 * dwell-time histograms and a row of counters, and offers analyses and exports of the finished
 * run. OnInitialUpdate ties the displays to the document's CPatchData and registers the view with
 * the run controller; Start and End go to that controller, while PrepareRun, IdleStep, EndRun and
 * AfterRun do the work through m_run. The handlers from OnSample to OnTransition turn what happens
 * in the run into drawing. The shared RunState decides which controls and analysis commands are
 * usable. Exports rebuild one alternating record from the data's open and closed dwell lists.
 */
#include "models/patch/PatchResults.h"

#include "controls/Clipboard.h"
#include "controls/FileHelpers.h"
#include "controls/OneValueDlgs.h"
#include "graphs/BurstAnalysis.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "modelbase/RunController.h"
#include "models/patch/ChannelCartoons.h"
#include "models/patch/PatchData.h"
#include "models/patch/PatchEditValue.h"
#include "models/patch/PatchSetup.h"
#include "models/patch/PatchViewData.h"
#include "models/patch/RuntimeHist.h"
#include "models/patch/SojournAnalysis.h"
#include "models/patch/StateDisplay.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "platform/Random.h"
#include "platform/Ui.h"
#include "tooltip/RichToolTip.h"
#include "views/FlagsDialog.h"
#include "views/ModelMenus.h"

#include <QCheckBox>
#include <QDate>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returns the widget under its own type, so a control can be made, numbered and stored in one
// expression. The id matters later: GetDlgItem finds the edits and the layout frames by it.
template <class W> W* Named(W* widget, int id, const char* tip = nullptr)
{
    SetDlgCtrlID(widget, id);
    if (tip)
        AddToolTip(widget, QString::fromUtf8(tip));
    return widget;
}

constexpr int kPatchModel = 1;

// Makes a leaf entry: the third field, which holds the children of a popup such as "Analysis",
// stays empty.
MenuItem PatchMenuItem(UINT id, const char* text, const char* prompt)
{
    return MenuItem{id, QString::fromUtf8(text), {}, QString::fromUtf8(prompt)};
}

using R = CPatchResults;
// Registration happens as a side effect of initialising this constant, during static
// initialisation, and the value itself is not read here. The && means the option items are
// registered if the popup registration returned true.
[[maybe_unused]] const bool kPatchMenus =
    RegisterModelPopups(kPatchModel,
                        {MenuItem{0,
                                  QStringLiteral("Analysis"),
                                  {PatchMenuItem(R::ID_VIEW_OPEN_SHUT_DATA, "&View Open/Shut Data",
                                                 "View channel conductance as a chart"),
                                   PatchMenuItem(R::ID_ANALYSE_OPEN_TIMES, "&Open Time Analysis",
                                                 "Analyse open-time sojourns as a mixture of exponentials"),
                                   PatchMenuItem(R::ID_ANALYSE_CLOSED_TIMES, "&Closed Time Analysis",
                                                 "Analyse closed-time sojourns as a mixture of exponentials"),
                                   PatchMenuItem(R::ID_ANALYSE_BURSTS, "Analyse Open &Bursts",
                                                 "Group the openings into bursts separated by long closed times"),
                                   PatchMenuItem(R::ID_COPY_OPEN_SHUT_TIMES, "Copy Open/Shut &Times",
                                                 "Copy Open and Shut times to clipboard as text"),
                                   PatchMenuItem(R::ID_SAVE_RESULTS_TO_FILE, "Save Results in Vantrell format",
                                                 "Save results in Vantrell binary format")},
                                  {}}}) &&
    RegisterModelOptionItems(
        kPatchModel, {PatchMenuItem(R::ID_SAMPLE_RATE, "Sample rate", "Set sample rate of patch recording system"),
                      PatchMenuItem(CPatchSetup::ID_RUN_ON_CHANGE, "Run on change",
                                    "Start a run whenever a rate or concentration changes")});

// The cast is unchecked, so the id must belong to an existing QLineEdit. Equal text is not set
// again, which spares the edit a needless change when counters are refreshed often during a run.
void SetText(QWidget* parent, int id, const QString& text)
{
    auto* edit = static_cast<QLineEdit*>(GetDlgItem(parent, id));
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

CPatchResults::CPatchResults(QWidget* parent) : CBaseResults(parent)
{
    // The order is the scheme number: the cartoons are indexed by m_nModelType, and LigandCartoon
    // and OnInitialUpdate cast entries to their class by position. Reordering the list would make
    // those casts wrong.
    m_cartoons = {new CSimpleCart(this), new CAgonistCart(this), new CAntagonistCart(this), new CGeneralCart(this)};
    const char* names[] = {"SimpCart", "AgonistCart", "AntagonistCart", "GeneralCart"};
    // Until the data is known the first cartoon shows. Ids run on from 368, so the fourth cartoon
    // gets 371 and the state display and histograms follow with 372 to 374.
    for (int i = 0; i < 4; ++i) {
        m_cartoons[size_t(i)]->setObjectName(QString::fromLatin1(names[i]));
        SetDlgCtrlID(m_cartoons[size_t(i)], 368 + i);
        m_cartoons[size_t(i)]->setVisible(i == 0);
    }
    m_pStateDisplay = new CStateDisplay(5, 70, 20, 25, this);
    m_pStateDisplay->setObjectName(QStringLiteral("StateDisplay"));
    SetDlgCtrlID(m_pStateDisplay, 372);
    m_pOpenHist = new CRuntimeHist(this);
    m_pOpenHist->setObjectName(QStringLiteral("OpenHist"));
    SetDlgCtrlID(m_pOpenHist, 373);
    m_pOpenHist->SetTitle(QStringLiteral("Open-Time Duration"));
    m_pClosedHist = new CRuntimeHist(this);
    m_pClosedHist->setObjectName(QStringLiteral("ClosedHist"));
    SetDlgCtrlID(m_pClosedHist, 374);
    m_pClosedHist->SetTitle(QStringLiteral("Closed-Time Duration"));
    // The histograms' own analyse request ends in the same handlers as the menu commands.
    m_pOpenHist->m_onAnalyse = [this] { OnAnalyseOpenTimes(); };
    m_pClosedHist->m_onAnalyse = [this] { OnAnalyseClosedTimes(); };
    CreateControls();
    AddAnalysisCommands();
}

CPatchResults::~CPatchResults()
{
    // A view replaced by another of the same model leaves the new one's run alone.
    if (CDocumentBase* doc = GetDocument(); doc && doc->Run().Runnable() == this) {
        // The controller must not keep a pointer to a view that is going away. RunState is not
        // part of the view and would outlive it, so it is set back as well.
        doc->Run().Release(this);
        RunState = RUN_NONE;
    }
}

// Null when there is no data or it is of another model's class. Most callers test for that;
// StartSimulation and the handlers called during a run do not, and rely on PrepareRun having
// refused to start without data.
CPatchData* CPatchResults::Data() const
{
    return dynamic_cast<CPatchData*>(GetData());
}

// ---- Controls and layout ----

void CPatchResults::CreateControls()
{
    m_pBar = new QWidget(this);
    auto* rows = new QVBoxLayout(m_pBar);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    auto* runRow = new QHBoxLayout;
    auto* countRow = new QHBoxLayout;
    rows->addLayout(runRow);
    rows->addLayout(countRow);
    m_pStart = Named(new QPushButton(QStringLiteral("Start"), m_pBar), IDC_START, "Start or Pause a simulation");
    m_pEnd = Named(new QPushButton(QStringLiteral("End"), m_pBar), IDC_END, "End a simulation immediately");
    m_pClear =
        Named(new QPushButton(QStringLiteral("Clear"), m_pBar), IDC_CLEAR, "Clear data from the last simulation");
    m_pFast = Named(new QCheckBox(QStringLiteral("Fast"), m_pBar), IDC_FAST,
                    "Check to make the simulation run as fast as possible (freezes animations and ignores any "
                    "slow-down factor)");
    for (QWidget* w : std::initializer_list<QWidget*>{m_pStart, m_pEnd, m_pClear, m_pFast})
        runRow->addWidget(w);
    runRow->addStretch();
    m_pEnd->setEnabled(false);
    m_pClear->setEnabled(false);
    // Appends a label and an edit to the second row, so the order of the calls is the order on
    // screen. The edit is as wide as seven digits plus 10 pixels. Just the limit's pointer is
    // kept; the read-only edits are reached by id through SetText.
    auto edit = [this, countRow](const char* label, int id, const char* tip, bool readOnly) {
        countRow->addWidget(new QLabel(QString::fromLatin1(label), m_pBar));
        auto* e = Named(new QLineEdit(m_pBar), id, tip);
        e->setReadOnly(readOnly);
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 10);
        e->setAlignment(Qt::AlignRight);
        countRow->addWidget(e);
        return e;
    };
    m_pLimit = edit("Max count", IDC_LIMIT, "Stop the simulation when this number of open sojourns is reached", false);
    edit("Open count", IDC_OPEN_COUNT, "Shows the number of openings that has occurred in the current simulation run",
         true);
    edit("Elap time", IDC_ELAPSED, "Shows the time that has elapsed in the current simulation run", true);
    edit("Fract time open", IDC_FRACTION_OPEN,
         "Shows the fraction of time the channel has been in the open state in the current simulation run", true);
    countRow->addStretch();
    for (int id : {IDC_OPEN_COUNT, IDC_ELAPSED, IDC_FRACTION_OPEN})
        SetText(this, id, QStringLiteral("0"));
    // Lets eventFilter see the edit lose the focus, which is when a typed limit is taken over.
    m_pLimit->installEventFilter(this);

    // Where the children go; only their places count.
    for (int id : {IDC_CLOSED_HIST_FRAME, IDC_OPEN_HIST_FRAME, IDC_CARTOON_FRAME, IDC_STATE_FRAME})
        Named(new QWidget(this), id)->hide();

    connect(m_pStart, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(m_pEnd, &QPushButton::clicked, this, [this] { OnStop(); });
    connect(m_pClear, &QPushButton::clicked, this, [this] { ClearResults(); });
    // QCheckBox emits clicked for the user's action and not for setChecked, so loading the box in
    // OnUpdate does not run OnFastClicked.
    connect(m_pFast, &QCheckBox::clicked, this, [this] { OnFastClicked(); });
}

void CPatchResults::resizeEvent(QResizeEvent* event)
{
    CBaseResults::resizeEvent(event);
    RecalcLayout();
}

// Places the hidden frames first, then copies their geometry to the children. For an 800 x 600
// view with a bar 50 high: top is 60, upper is 540 * 2 / 5 = 216, the cartoon is 216 * 72 / 60 =
// 259 wide and the state display gets 800 - 259 - 12 = 529. Each histogram is 394 wide and 316
// high, starting at y = 280.
void CPatchResults::RecalcLayout()
{
    // The bar is sized before anything else because the top of all other children is derived from
    // its height.
    m_pBar->move(4, 4);
    m_pBar->resize(m_pBar->sizeHint());
    // Below 480 x 320 the layout stops shrinking, so the children keep a usable size and run past
    // the view's edge.
    const int w = std::max(width(), 480);
    const int h = std::max(height(), 320);
    const int top = m_pBar->height() + 10;
    const int upper = std::max(120, (h - top) * 2 / 5);
    const int cartoonWidth = upper * 72 / 60;
    const int half = (w - 12) / 2;
    GetDlgItem(this, IDC_CARTOON_FRAME)->setGeometry(4, top, cartoonWidth, upper);
    GetDlgItem(this, IDC_STATE_FRAME)->setGeometry(cartoonWidth + 8, top, w - cartoonWidth - 12, upper);
    GetDlgItem(this, IDC_OPEN_HIST_FRAME)->setGeometry(4, top + upper + 4, half, h - top - upper - 8);
    GetDlgItem(this, IDC_CLOSED_HIST_FRAME)->setGeometry(half + 8, top + upper + 4, half, h - top - upper - 8);
    // Each child takes the place of its frame.
    m_pClosedHist->setGeometry(GetDlgItem(this, IDC_CLOSED_HIST_FRAME)->geometry());
    m_pOpenHist->setGeometry(GetDlgItem(this, IDC_OPEN_HIST_FRAME)->geometry());
    for (CCartoonWnd* c : m_cartoons)
        c->setGeometry(GetDlgItem(this, IDC_CARTOON_FRAME)->geometry());
    m_pStateDisplay->setGeometry(GetDlgItem(this, IDC_STATE_FRAME)->geometry());
}

// The order counts: the displays are bound to the data, then the view is registered as the
// document's runnable, and m_bReady is set before the closing OnUpdate(1), which would otherwise
// return without loading anything.
void CPatchResults::OnInitialUpdate()
{
    CPatchData* d = Data();
    m_run.SetData(d);
    static_cast<CGeneralCart*>(m_cartoons[3])->SetData(d);
    m_pStateDisplay->SetData(d);
    m_pStateDisplay->m_bVisible = 1;
    if (d) {
        // Each histogram is handed the addresses of the data's own ceiling, range and dwell list,
        // not values, so these members must stay in place while the histogram uses them.
        m_pOpenHist->Bind(&d->m_nOpenHistCeiling, &d->m_fOpenHistRange, &d->m_openDwells);
        m_pClosedHist->Bind(&d->m_nClosedHistCeiling, &d->m_fClosedHistRange, &d->m_closedDwells);
    }
    CBaseResults::OnInitialUpdate();
    if (CDocumentBase* doc = GetDocument())
        doc->Run().SetRunnable(this);
    m_bReady = true;
    RecalcLayout();
    OnUpdate(1);
}

// Sorts the hints by how much they disturb. Run state, deleted add-ins, a scheme change and view
// flags are answered early and keep the results; whatever is left either shows a stored run or
// clears it. A new hint that must not wipe a run therefore needs its own early return.
void CPatchResults::OnUpdate(int hint)
{
    // Comes before the test of m_bReady and the data, since the buttons depend on RunState alone.
    if (hint == HINT_RUN_STATE) {
        ResetRunButtons();
        return;
    }
    CPatchData* d = Data();
    if (!m_bReady || !d)
        return;
    if (hint == HINT_ADDINS_DELETED) {
        CBaseResults::OnUpdate(hint);
        return;
    }
    if (hint == HINT_PATCH_SCHEME) {
        m_cartoons[3]->Invalidate();
        return;
    }
    // The puzzle or the configuration changed: what shows follows, the run stays.
    if (hint == HINT_VIEW_FLAGS) {
        ShowCartoonOfModel();
        m_pStateDisplay->update();
        CBaseResults::OnUpdate(hint);
        return;
    }
    // A file's lists are a stopped run's; any other change from outside clears them.
    if (hint == 1 && !d->m_openDwells.empty())
        ShowStoredRun();
    else
        ClearResults();
    ShowCartoonOfModel();
    m_pStateDisplay->RecalcScale();
    RecalcLayout();
    // Just a full load takes the controls from the data. After other changes, a limit that is
    // typed but not yet taken over stays in its edit.
    if (hint == 1) {
        m_pFast->setChecked(d->m_bFastMode != 0);
        m_pLimit->setText(FormatC("%d", d->m_nOpenLimit));
        m_pLimit->setModified(false);
        m_pClosedHist->LoadControls();
        m_pOpenHist->LoadControls();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_pStateDisplay, m_pClosedHist, m_pOpenHist})
        w->update();
    CBaseResults::OnUpdate(hint);
}

void CPatchResults::ShowCartoonOfModel()
{
    // A type outside 0 to 3 is clamped, so a value of 7 shows the general cartoon and no index
    // leaves the array. Without data the first one shows.
    const int type = Data() ? std::clamp(Data()->m_nModelType, 0, 3) : 0;
    for (int i = 0; i < 4; ++i)
        m_cartoons[size_t(i)]->setVisible(i == type);
    // The open flags and states of this scheme can be edited, so its picture may be out of date
    // even if it was already visible.
    if (type == PatchParams::GENERAL)
        m_cartoons[3]->Invalidate();
}

// Derives the buttons and edits from RunState. When paused, Start reads "Continue", End is
// enabled, and Clear, the limit and both histograms are disabled. When stopped, Clear is enabled
// but the limit stays locked, so a finished run must be cleared before its limit can be changed.
void CPatchResults::ResetRunButtons()
{
    const int state = RunState;
    const bool active = state == RUN_RUNNING || state == RUN_PAUSED;
    if (state != RUN_NONE) {
        // The results bar's paused caption has no access key.
        const QString text = state == RUN_PAUSED ? QStringLiteral("Continue") : StartButtonText(state);
        if (m_pStart->text() != text)
            m_pStart->setText(text);
    }
    m_pEnd->setEnabled(active);
    m_pClear->setEnabled(state == RUN_STOPPED);
    m_pLimit->setEnabled(state == RUN_NONE);
    for (CRuntimeHist* hist : {m_pOpenHist, m_pClosedHist}) {
        hist->setEnabled(!active);
        hist->SetRangeReadOnly(active);
    }
}

// Elapsed time is rounded to a whole number and the fraction to three decimals: 1234.6 shows as
// 1235 and 0.25 as 0.250.
void CPatchResults::ShowCounters()
{
    SetText(this, IDC_OPEN_COUNT, FormatC("%d", m_run.m_nOpenings));
    SetText(this, IDC_ELAPSED, FormatC("%.0lf", m_run.m_dElapsed));
    SetText(this, IDC_FRACTION_OPEN, FormatC("%.3lf", m_run.FractionOpen()));
}

// Takes the view back to the state before a run and empties the data too, so the dwell lists are
// not to be expected afterwards. Works without a document or data.
void CPatchResults::ClearResults()
{
    if (CDocumentBase* doc = GetDocument(); doc && RunState != RUN_NONE)
        doc->Run().SetState(RUN_NONE);
    // Set here as well, because without a document no controller does it.
    RunState = RUN_NONE;
    CPatchData* d = Data();
    const bool bars = !d || !d->m_bFastMode;
    m_pOpenHist->Reset(bars);
    m_pClosedHist->Reset(bars);
    // A Qt update only queues a paint, so the drawing happens after m_run and the data have been
    // reset below.
    m_pStateDisplay->update();
    m_run.Reset();
    m_nOpeningsShown = 0;
    for (int id : {IDC_OPEN_COUNT, IDC_ELAPSED, IDC_FRACTION_OPEN})
        SetText(this, id, QStringLiteral("0"));
    ResetRunButtons();
    // Done last, once the histograms bound to the dwell lists and m_run, which was given the data,
    // have been reset.
    if (d)
        d->DeleteContents();
}

// Makes dwell lists read from a file look like a run that has just ended. Needs data, which
// OnUpdate has checked.
void CPatchResults::ShowStoredRun()
{
    CPatchData* d = Data();
    // Comes first: the means and counters shown below are read from m_run.
    m_run.Adopt(*d);
    m_pOpenHist->Rebin();
    m_pClosedHist->Rebin();
    m_pOpenHist->SetMeanSojourn(m_run.m_dMeanOpen);
    m_pClosedHist->SetMeanSojourn(m_run.m_dMeanClosed);
    ShowCounters();
    // The stopped state is what enables the analysis commands and the Clear button for a run that
    // was not made here.
    if (CDocumentBase* doc = GetDocument())
        doc->Run().SetState(RUN_STOPPED);
    else
        RunState = RUN_STOPPED;
    ResetRunButtons();
}

// ---- Buttons ----

void CPatchResults::OnStart()
{
    // The view does not step itself; the controller it registered with in OnInitialUpdate is asked
    // to start.
    if (CDocumentBase* doc = GetDocument())
        doc->Run().Start();
}

void CPatchResults::OnStop()
{
    if (CDocumentBase* doc = GetDocument())
        doc->Run().End();
}

void CPatchResults::OnFastClicked()
{
    CPatchData* d = Data();
    if (!d)
        return;
    // A click need not move the focus on every platform, so a limit still being typed is taken
    // over here too.
    OnLimitLeft();
    d->m_bFastMode = m_pFast->isChecked() ? 1 : 0;
    // The box stays enabled during a run, so the bars can be switched off or on halfway through.
    for (CRuntimeHist* hist : {m_pOpenHist, m_pClosedHist})
        hist->SetDrawBars(d->m_bFastMode == 0);
}

// Takes over a limit the user typed. A value that ReadEditValue refuses is replaced by the last
// good one from the data, so edit and data agree afterwards.
void CPatchResults::OnLimitLeft()
{
    CPatchData* d = Data();
    if (!d || !m_pLimit->isModified())
        return;
    // Cleared before the value is read: should reading it cause another loss of focus, the second
    // call returns at the test above.
    m_pLimit->setModified(false);
    int limit = 0;
    if (ReadEditValue(m_pLimit, PatchParams::kMinLimit, PatchParams::kMaxLimit, limit))
        d->m_nOpenLimit = limit;
    else
        m_pLimit->setText(FormatC("%d", d->m_nOpenLimit));
}

bool CPatchResults::eventFilter(QObject* watched, QEvent* event)
{
    // Switching to another window or opening a popup such as the context menu does not count as
    // leaving the edit, so a half-typed number is not judged then. The event still goes on to the
    // base class.
    if (watched == m_pLimit && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            OnLimitLeft();
    }
    return CBaseResults::eventFilter(watched, event);
}

// ---- The run ----

bool CPatchResults::PrepareRun()
{
    // StartSimulation uses the data without a test, so a run without data is refused here.
    if (!Data())
        return false;
    // Must precede StartSimulation, so that a limit typed just before Start is in the data when
    // the run is set up.
    OnLimitLeft();
    StartSimulation();
    return true;
}

bool CPatchResults::ThrottlesSteps() const
{
    return m_run.ThrottlesSteps();
}

// Sets up m_run and blanks the displays for a new run. Unlike ClearResults, it leaves RunState
// alone and does not itself empty the data.
void CPatchResults::StartSimulation()
{
    CPatchData* d = Data();
    m_pOpenHist->setEnabled(false);
    m_pClosedHist->setEnabled(false);
    m_run.PrepareRun();
    // The free ligands hop by the C generator, a new sequence every run.
    CrtSrand(unsigned(Ui::Get().CurrentTime()));
    for (CCartoonWnd* c : m_cartoons)
        c->ResetState();
    m_nOpeningsShown = 0;
    for (int id : {IDC_OPEN_COUNT, IDC_ELAPSED, IDC_FRACTION_OPEN})
        SetText(this, id, QStringLiteral("0"));
    m_pStateDisplay->ResetRun();
    m_pStateDisplay->RecalcScale();
    // In fast mode the histograms start without bars; StopSimulation turns them on at the end.
    m_pOpenHist->Reset(!d->m_bFastMode);
    m_pClosedHist->Reset(!d->m_bFastMode);
}

bool CPatchResults::IdleStep()
{
    return m_run.StepRun();
}

void CPatchResults::OnSample(int state, int open)
{
    // Passed on in fast mode too, unlike the cartoon drawing in OnTransition.
    m_pStateDisplay->PlotState(state, open);
}

// Null for the two schemes whose cartoons are not drawn through CLigandCart, so OnLigandHop does
// nothing there. The cast relies on the order of m_cartoons.
CLigandCart* CPatchResults::LigandCartoon() const
{
    const int type = Data() ? Data()->m_nModelType : 0;
    return type == PatchParams::AGONIST || type == PatchParams::ANTAGONIST
               ? static_cast<CLigandCart*>(m_cartoons[size_t(type)])
               : nullptr;
}

void CPatchResults::OnLigandHop()
{
    if (CLigandCart* cartoon = LigandCartoon())
        cartoon->DrawBinding(false);
}

void CPatchResults::OnSojourn(bool open, double ms)
{
    (open ? m_pOpenHist : m_pClosedHist)->AddValue(ms);
    if (!open)
        return;
    // In fast mode the count is shown only at every hundredth opening.
    if (!Data()->m_bFastMode || m_run.m_nOpenings % 100 == 0) {
        // With 250 openings in fast mode the edit still reads 200, until ShowCounters writes the
        // exact count when the run stops.
        m_nOpeningsShown = m_run.m_nOpenings;
        SetText(this, IDC_OPEN_COUNT, FormatC("%d", m_nOpeningsShown));
    }
}

void CPatchResults::OnTransition(int state)
{
    const CPatchData* d = Data();
    // Fast mode skips the cartoon, the elapsed time and the open fraction for each transition;
    // StopSimulation shows the final figures.
    if (d->m_bFastMode)
        return;
    m_cartoons[size_t(std::clamp(d->m_nModelType, 0, 3))]->DrawState(state);
    SetText(this, IDC_ELAPSED, FormatC("%.0lf", m_run.m_dElapsed));
    SetText(this, IDC_FRACTION_OPEN, FormatC("%.3lf", m_run.FractionOpen()));
}

void CPatchResults::EndRun()
{
    StopSimulation();
}

void CPatchResults::StopSimulation()
{
    // Live drawing ends before m_run closes the run, and the means are read after that.
    m_pStateDisplay->EndLiveDrawing();
    for (CRuntimeHist* hist : {m_pOpenHist, m_pClosedHist}) {
        hist->EndLiveDrawing();
        hist->setEnabled(true);
    }
    m_run.EndRun();
    // Without an opening there are no means to mark. The histograms keep their run settings for
    // now, and AfterRun clears the view.
    if (m_run.m_nOpenings == 0)
        return; // AfterRun tells the user
    m_pOpenHist->SetMeanSojourn(m_run.m_dMeanOpen);
    m_pClosedHist->SetMeanSojourn(m_run.m_dMeanClosed);
    for (CRuntimeHist* hist : {m_pOpenHist, m_pClosedHist}) {
        // After a fast run this is the first time the bars are drawn.
        hist->SetDrawBars(true);
        hist->SetRangeReadOnly(false);
    }
    m_nOpeningsShown = m_run.m_nOpenings;
    ShowCounters();
}

void CPatchResults::AfterRun()
{
    // A run state set from outside, without Start, made no run to speak of.
    if (!m_run.NeverOpened())
        return;
    // Has to come before ClearResults, which resets the m_run that this call works on.
    m_run.AfterRun();
    ClearResults();
}

// ---- Analyses and exports ----

void CPatchResults::AddAnalysisCommands()
{
    // Offered for a stopped run, whether it ran here or was read from a file.
    const auto stopped = [](CCmdUI* ui) { ui->Enable(RunState == RUN_STOPPED); };
    AddCommand(
        ID_VIEW_OPEN_SHUT_DATA, [this] { OnViewOpenShutData(); }, stopped);
    AddCommand(
        ID_ANALYSE_OPEN_TIMES, [this] { OnAnalyseOpenTimes(); }, stopped);
    AddCommand(
        ID_ANALYSE_CLOSED_TIMES, [this] { OnAnalyseClosedTimes(); }, stopped);
    AddCommand(
        ID_ANALYSE_BURSTS, [this] { OnAnalyseBursts(); }, stopped);
    AddCommand(
        ID_COPY_OPEN_SHUT_TIMES, [this] { OnCopyOpenShutTimes(); }, stopped);
    AddCommand(
        ID_SAVE_RESULTS_TO_FILE, [this] { OnSaveResultsToFile(); }, stopped);
    // The sample rate and the image commands are given no enabling rule, so they do not depend on
    // the run state as the six above do.
    AddCommand(ID_SAMPLE_RATE, [this] { OnSampleRate(); });
    AddCommand(ID_COPY_RESULTS_IMAGE, [this] { CopyViewImage(); });
    AddCommand(ID_SAVE_RESULTS_IMAGE,
               [this] { SaveWindowImage(this, QStringLiteral("Save Results image"), 0, 0, width(), height()); });
}

// The data keeps open and closed times in separate lists, so the record also needs to know which
// kind came first to put them back in alternating order. Empty without data.
PatchRecord CPatchResults::Record() const
{
    const CPatchData* d = Data();
    if (!d)
        return {};
    // A run held by m_run knows the level it began on. Otherwise the start is taken from the open
    // flag of the scheme's first state.
    const bool firstOpen = m_run.IsStarted() ? m_run.FirstLevel() != 0 : d->BuildScheme().open[0] != 0;
    return BuildPatchRecord(d->m_openDwells, d->m_closedDwells, firstOpen);
}

void CPatchResults::OnViewOpenShutData()
{
    CPatchViewData dlg(Record(), this);
    dlg.DoModal();
}

void CPatchResults::AnalyseSojourns(int source)
{
    if (const CPatchData* d = Data()) {
        CSojournAnalysis dlg(*d, source, this);
        dlg.DoModal();
    }
}

void CPatchResults::OnAnalyseBursts()
{
    const PatchRecord record = Record();
    // The analysis takes shut time i to come before opening i: a run that began open
    // offers its openings from the second on.
    std::vector<double> open;
    std::vector<double> closed;
    // Durations of open 5, shut 2, open 3 start at index 1 and give closed {2} and open {3}, so
    // shut 2 comes before opening 3. Shut 2, open 5, shut 1 start at index 0 and give closed {2,
    // 1} and open {5}: a run ending shut leaves one closed time more.
    for (std::size_t i = record.firstOpen ? 1 : 0; i < record.durations.size(); ++i)
        (record.IsOpen(i) ? open : closed).push_back(record.durations[i]);
    CBurstAnalysis dlg(open, closed, m_run.m_dMeanOpen, this);
    dlg.DoModal();
}

void CPatchResults::OnCopyOpenShutTimes()
{
    if (const CPatchData* d = Data())
        CopyTextToClipboard(this, FormatOpenShutTimes(d->m_openDwells, d->m_closedDwells));
}

// Everything that can refuse the export is checked before the user is asked for a file name.
void CPatchResults::OnSaveResultsToFile()
{
    const CPatchData* d = Data();
    if (!d)
        return;
    const PatchRecord record = Record();
    // The length is summed from the record itself, so it matches the durations being written: 5, 2
    // and 3 give 10.
    double elapsed = 0.0;
    for (double v : record.durations)
        elapsed += v;
    const PatchOpenings openings = BuildOpenings(record, d->m_dSampleInterval);
    if (const QString refusal = PatchVantrellRefusal(openings, elapsed, d->m_dSampleInterval); !refusal.isEmpty()) {
        AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Captures by reference, so it may be called no later than the end of this method.
    const auto write = [&](QIODevice& out) {
        return WritePatchVantrell(out, openings, elapsed, d->m_dSampleInterval, QDate::currentDate());
    };
    if (!BrowseForFile(QStringLiteral("Vantrell Files (*.vntl-dat)|*.vntl-dat||"), QStringLiteral("vntl-dat"), write))
        return;
    // Reached after a completed save; a cancelled or failed one has returned above and gives no
    // message about flickers.
    if (openings.offFlickers > 0 || openings.onFlickers > 0)
        AfxMessageBox(FlickerMessage(openings), MB_OK | MB_ICONINFORMATION);
}

void CPatchResults::OnSampleRate()
{
    CPatchData* d = Data();
    if (!d)
        return;
    CSampleRate dlg(this);
    // The dialog works with the rate and the data with its reciprocal: an interval of 0.01 is
    // offered as 100, and an entry of 50 is stored as 0.02.
    dlg.m_dRate = 1.0 / d->m_dSampleInterval;
    if (dlg.DoModal() != IDOK)
        return;
    // The interval a file may hold: 1 kHz to 1 GHz.
    if (!(dlg.m_dRate >= PatchParams::kMinSampleRate && dlg.m_dRate <= PatchParams::kMaxSampleRate)) {
        AfxMessageBox(FormatC("Please enter a number between %g and %g.", PatchParams::kMinSampleRate,
                              PatchParams::kMaxSampleRate),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The range test above is written as a negation so that a NaN is refused too. The dwell lists
    // are not touched; the new interval applies to the trace's scale and to later exports.
    d->m_dSampleInterval = 1.0 / dlg.m_dRate;
    m_pStateDisplay->RecalcScale();
    m_pStateDisplay->update();
    SetDocumentModified();
}

IMPLEMENT_VIEW(CPatchResults)
