/*
 * Shows the cable model's sweeps in the scope, either as voltage against time at the electrodes or
 * as voltage against distance along the cable, and lets the user run, measure, rescale and copy
 * them. The settings live in the document's data, and the display mode held there decides which
 * axes, labels and drawing path are in use. A sweep goes through PrepareSweep, then StepRun for a
 * live picture or RunWholeSweep without one, then EndRun. In the distance display two point
 * buffers carry the newest profile from one step to the next, so that it can be erased or
 * repainted. OnInitialUpdate has to run first, because layout and updates stop early until the
 * axis windows exist.
 */
#include "models/cable/CableResults.h"

#include "controls/EditEnter.h"
#include "controls/OneValueDlgs.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "models/cable/CableData.h"
#include "models/cable/CableRun.h"
#include "models/cable/CableTraceSetup.h"
#include "platform/AppServices.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Ui.h"
#include "scope/TraceID.h"
#include "tooltip/RichToolTip.h"
#include "views/MeasureWindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <tuple>

namespace {

constexpr int kDistanceMode = CCableData::kDistanceMode;
// A whole sweep longer than this shows the busy cursor; the clock is read every so many steps.
constexpr qint64 kBusyAfterMs = 150;
constexpr long kBusyCheckSteps = 1024;
// Where a profile point waits before its first value: far below the scope.
constexpr int kOffScreen = 5000;

// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3; a plain cast would cut both
// towards zero.
int CableNearest(double v)
{
    return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

// Hands the same widget back with its own type, so that a control can be created, numbered and
// stored in one expression. The id is what later GetDlgItem lookups go by; a null tip adds no
// tooltip.
template <class W> W* CableNamed(W* widget, int id, const char* tip = nullptr)
{
    SetDlgCtrlID(widget, id);
    if (tip)
        AddToolTip(widget, QString::fromUtf8(tip));
    return widget;
}

} // namespace

// Runs before any data is looked at: the controls get their contents later, from OnUpdate. The
// buttons and boxes fetched by id here are made by the base constructor and are used without a
// null test.
CCableResults::CCableResults(QWidget* parent) : CScopeView(parent)
{
    CreateCableControls();
    AddCableCommands();
    // Start, End and Traces are the model's own.
    const auto button = [this](int id) { return static_cast<QAbstractButton*>(GetDlgItem(this, id)); };
    connect(button(IDC_TRACES), &QAbstractButton::clicked, this, [this] { OnTraces(); });
    AddToolTip(GetDlgItem(this, IDC_TRACES),
               QStringLiteral("Show/hide axes and traces, set axis size, set trace colour"));
    AddToolTip(GetDlgItem(this, IDC_SWEEP_COUNT),
               QStringLiteral("Shows the number of sweeps superimposed in the display"));
}

CCableResults::~CCableResults() = default;

// Gives null both when no data is attached and when the data belongs to another model. Callers
// test for that, except DrawProfile and DrawDistanceSweeps, whose own callers have already done
// so.
CCableData* CCableResults::Data() const
{
    return dynamic_cast<CCableData*>(m_pScopeData);
}

// ---- Controls ----

void CCableResults::CreateCableControls()
{

    m_pCopy = static_cast<QToolButton*>(GetDlgItem(this, CBaseResults::IDC_COPY));
    // The base's button is looked up under the base's id first and only then renumbered; from here
    // on m_pCopy is the way to reach it.
    SetDlgCtrlID(m_pCopy, IDC_COPY_BUTTON);
    AddToolTip(m_pCopy, QStringLiteral("Copy the results as a bitmap, or as text through drop-down menu."));
    m_pCopyDropDown = new QMenu(this);
    for (const auto& [id, text, prompt] :
         {std::tuple{ID_MENU_COPY_TEXT, "Copy text", "Copy data in display to clipboard as text values"},
          {ID_MENU_SAVE_IMAGE, "Save image", "Save data in display to a file as a bitmap image (png)"},
          {ID_MENU_SAVE_TEXT, "Save text", "Save data in display to a file as text values"}}) {
        QAction* action = m_pCopyDropDown->addAction(QString::fromLatin1(text));
        action->setStatusTip(QString::fromLatin1(prompt));
        // The id is copied into a capture of its own, because the structured binding refers to the
        // loop's temporary list, which is gone by the time the user picks an item.
        connect(action, &QAction::triggered, this, [this, id = id] { OnCopyButton(id); });
    }
    m_pCopy->setMenu(m_pCopyDropDown);
    m_pCopy->setPopupMode(QToolButton::MenuButtonPopup);
    // A click on the button itself passes 0, which is none of the menu's ids and so reaches the
    // default branch of OnCopyButton, the bitmap copy. Only the arrow beside it opens the menu.
    connect(m_pCopy, &QToolButton::clicked, this, [this] { OnCopyButton(0); });

    for (int id : {int(IDC_PULSE1), int(IDC_PULSE2)}) {
        auto* pulse = CableNamed(
            new QPushButton(id == IDC_PULSE1 ? QStringLiteral("Pulse 1") : QStringLiteral("Pulse 2"), this), id);
        pulse->setEnabled(false);
        pulse->hide();
    }

    // A column left of the scope: the display mode, "Auto clear" and the distance run's
    // times; the trace labels go under it.
    QWidget* marker = GetDlgItem(this, IDC_SCOPE_AREA);
    m_pColumn = new QWidget(this);
    auto* column = new QVBoxLayout(m_pColumn);
    column->setContentsMargins(0, 0, 0, 0);
    m_pModeGroup = CableNamed(new QGroupBox(QStringLiteral("Display mode"), m_pColumn), IDC_MODE_GROUP);
    auto* modes = new QVBoxLayout(m_pModeGroup);
    m_pVoltTime = CableNamed(new QRadioButton(QStringLiteral("Volt v Time"), m_pModeGroup), IDC_VOLT_TIME,
                             "Display results as voltage at selected electrodes vs time");
    m_pVoltDist = CableNamed(new QRadioButton(QStringLiteral("Volt v Dist"), m_pModeGroup), IDC_VOLT_DIST,
                             "Display results as voltage at each point along the dendrite vs distance from stimulus "
                             "injection site, evolving with time");
    m_pSymmetric = CableNamed(new QCheckBox(QStringLiteral("Symmetric"), m_pModeGroup), IDC_SYMMETRIC,
                              "Show potential gradient along cable on both sides of stimulus (symmetric).\r\nElse "
                              "just show on one side.");
    for (QWidget* w : std::initializer_list<QWidget*>{m_pVoltTime, m_pVoltDist, m_pSymmetric})
        modes->addWidget(w);
    m_pAutoClear = CableNamed(new QCheckBox(QStringLiteral("Auto clear"), m_pColumn), IDC_AUTO_CLEAR,
                              "Screen is automatically cleared at the start of each sweep");
    m_pMaxTimeLabel = CableNamed(new QLabel(QStringLiteral("Max time (ms)"), m_pColumn), IDC_MAX_TIME_LABEL);
    m_pMaxTime = CableNamed(new CEditEnter(m_pColumn), IDC_MAX_TIME,
                            "Set the maximum time during which the voltage vs distance display evolves");
    m_pElapsedLabel = CableNamed(new QLabel(QStringLiteral("Elap time (ms)"), m_pColumn), IDC_ELAPSED_LABEL);
    m_pElapsed =
        CableNamed(new QLineEdit(m_pColumn), IDC_ELAPSED, "Shows the elapsed time of the voltage vs distance display");
    m_pElapsed->setReadOnly(true);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pModeGroup, m_pAutoClear, m_pMaxTimeLabel, m_pMaxTime,
                                                      m_pElapsedLabel, m_pElapsed})
        column->addWidget(w);
    m_pColumn->move(4, marker->y());
    // The width is fixed while the time boxes still count towards the size hint, as they are
    // hidden only further down. Showing or hiding them later then changes the column's height and
    // not its width, and the scope beside it need not move.
    m_pColumn->setFixedWidth(m_pColumn->sizeHint().width());
    m_pColumn->adjustSize();
    // QRect::right() is the last column inside the rectangle, so adding 6 leaves a gap of 5
    // pixels: a column 120 wide at x = 4 ends at 123 and the scope area starts at 129.
    marker->move(m_pColumn->geometry().right() + 6, marker->y());

    m_pDistStart = CableNamed(new QLabel(QStringLiteral("0"), this), IDC_DIST_START);
    m_pDistMid = CableNamed(new QLabel(QStringLiteral("0 (mm)"), this), IDC_DIST_MID);
    m_pDistEnd = CableNamed(new QLabel(QStringLiteral("end distance"), this), IDC_DIST_END);
    const QString blackOnWhite = QStringLiteral("color: black; background: white;");
    for (QLabel* label : {m_pDistStart, m_pDistMid, m_pDistEnd}) {
        label->setStyleSheet(blackOnWhite);
        label->hide();
    }
    m_pDistMid->setAlignment(Qt::AlignCenter);
    m_pDistEnd->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pMaxTime, m_pMaxTimeLabel, m_pElapsed, m_pElapsedLabel})
        w->hide();

    // The clicked signal comes from the user and not from setChecked, so WriteCableControls can
    // set these buttons without calling back into the handlers and writing to the data again.
    connect(m_pVoltTime, &QRadioButton::clicked, this, [this] { OnDisplayMode(); });
    connect(m_pVoltDist, &QRadioButton::clicked, this, [this] { OnDisplayMode(); });
    connect(m_pSymmetric, &QCheckBox::clicked, this, [this] { OnSymmetric(); });
    connect(m_pAutoClear, &QCheckBox::clicked, this, [this] { ReadCableControls(); });
}

// The enabling lambdas look up the run state and the data each time they are asked, not when the
// command is registered, so they follow the run and a change of display mode. Commands registered
// without such a lambda get no condition here.
void CCableResults::AddCableCommands()
{
    const auto idleOrStopped = [](CCmdUI* ui) { ui->Enable(RunState == RUN_NONE || RunState == RUN_STOPPED); };
    const auto stopped = [](CCmdUI* ui) { ui->Enable(RunState == RUN_STOPPED); };
    AddCommand(ID_REVERT_SCALES, [this] { RevertScales(); });
    AddCommand(
        ID_INTEGRATION, [this] { OnIntegration(); }, idleOrStopped);
    AddCommand(
        ID_COPY_RESULTS_TEXT, [this] { OnCopyResultsText(); }, stopped);
    AddCommand(
        ID_SAVE_RESULTS_TEXT, [this] { OnSaveResultsText(); }, stopped);
    AddCommand(ID_COPY_RESULTS_IMAGE, [this] { CopyViewImage(); });
    // The base's Vantrell exports write the voltage-time traces, which the distance
    // display does not show.
    const auto timeTracesStopped = [this](CCmdUI* ui) {
        const CCableData* d = Data();
        ui->Enable(RunState == RUN_STOPPED && d && d->m_nDisplayMode == 0);
    };
    AddCommand(
        ID_SAVE_VANTRELL, [this] { SaveAsVantrellFile(); }, timeTracesStopped);
    AddCommand(
        ID_COPY_VANTRELL, [this] { ExportVantrell(); }, timeTracesStopped);
    const auto labelsShown = [this](CCmdUI* ui) { ui->Enable(m_pScopeData && m_pScopeData->m_bShowTraceIDs); };
    AddCommand(
        ID_TRACE_IDS_ALIGN, [this] { AlignTraceLabels(); }, labelsShown);
    AddCommand(
        ID_TRACE_IDS_RESET, [this] { PositionAxisLabels(); }, labelsShown);
}

// Copies the column's controls into the data, all or nothing: the maximum time is checked first,
// and if it is refused the other settings stay as they were in the data too. The check does not
// depend on the display mode.
bool CCableResults::ReadCableControls()
{
    CCableData* d = Data();
    if (!d)
        return false;
    bool ok = false;
    const double maxTime = m_pMaxTime->text().trimmed().toDouble(&ok);
    // Both limits are themselves allowed. An entry of 0.5 is a number and gets the message with
    // the range; abc gets the one asking for a number. Focus and selection then go to the box,
    // ready for retyping.
    if (!ok || maxTime < 1.0 || maxTime > 9999.0) {
        AfxMessageBox(ok ? FormatC("Please enter a number between %g and %g.", 1.0, 9999.0)
                         : QStringLiteral("Please enter a number."),
                      MB_OK | MB_ICONEXCLAMATION);
        m_pMaxTime->setFocus();
        m_pMaxTime->selectAll();
        return false;
    }
    d->m_distMaxTime = maxTime;
    d->m_symmetric = m_pSymmetric->isChecked() ? 1 : 0;
    d->m_autoClear = m_pAutoClear->isChecked() ? 1 : 0;
    d->m_nDisplayMode = m_pVoltDist->isChecked() ? kDistanceMode : 0;
    return true;
}

void CCableResults::WriteCableControls()
{
    const CCableData* d = Data();
    if (!d)
        return;
    const bool distance = d->m_nDisplayMode == kDistanceMode;
    m_pVoltTime->setChecked(!distance);
    m_pVoltDist->setChecked(distance);
    m_pSymmetric->setChecked(d->m_symmetric != 0);
    m_pAutoClear->setChecked(d->m_autoClear != 0);
    m_pMaxTime->setText(FormatC("%g", d->m_distMaxTime));
    WriteControls();
}

void CCableResults::EnableModeControls(bool enable)
{
    const CCableData* d = Data();
    m_pVoltTime->setEnabled(enable);
    m_pVoltDist->setEnabled(enable);
    // Symmetric has a meaning only for the distance display, so unlocking the mode buttons does
    // not by itself unlock this box.
    m_pSymmetric->setEnabled(enable && d && d->m_nDisplayMode == kDistanceMode);
}

void CCableResults::ShowModeControls()
{
    const CCableData* d = Data();
    // Two independent switches must agree: the puzzle flag has to be exactly 1, while the view
    // option counts as on for any value but 0.
    const bool shown = d && d->m_puzzleShowModeSwitch == 1 && d->m_showModeSwitch;
    m_pModeGroup->setVisible(shown);
}

void CCableResults::UpdateDistanceLabels()
{
    const CCableData* d = Data();
    if (!d)
        return;
    // For a 5 mm cable the labels read -5.0, 0 mm and 5.0 with the symmetric profile, and 0, 2.5
    // mm and 5.0 without it. The 1 passed beside a %.*lf is its number of decimals.
    const double length = d->m_cableLength;
    if (d->m_symmetric) {
        m_pDistStart->setText(FormatC("%.*lf", 1, -length));
        m_pDistMid->setText(QStringLiteral("0 mm"));
    } else {
        m_pDistStart->setText(QStringLiteral("0"));
        m_pDistMid->setText(FormatC("%.1lf mm", length / 2));
    }
    m_pDistEnd->setText(FormatC("%.*lf", 1, length));
}

// ---- Set-up and document updates ----

void CCableResults::OnInitialUpdate()
{
    CScopeView::OnInitialUpdate();
    CCableData* d = Data();
    // Without cable data there is no run object either, and PrepareSweep refuses on a null one.
    m_pRun = d ? std::make_unique<CCableRun>(*d) : nullptr;
    if (!d)
        return;
    // The picture and the profile go with the results a run clears.
    m_pRun->SetClear([this] { OnClear(); });
    const char* const captions[CCableData::kTraces] = {"E1-5 (mV)", "E2 (mV)", "E3 (mV)",
                                                       "E4 (mV)",   "E5 (mV)", "Stim (nA)"};
    // The descriptors are filled from the axes' present settings, so that CreateAxes is handed the
    // scales and captions the data already holds. The built-in captions serve only axes that have
    // none.
    CAxisDescriptor desc[CCableData::kTraces];
    for (int i = 0; i < CCableData::kTraces; ++i) {
        const CVertAxis& axis = d->m_axes[i];
        desc[i].top = axis.m_dTop;
        desc[i].bottom = axis.m_dBottom;
        desc[i].visible = axis.m_bVisible;
        desc[i].axisFlag = axis.m_nAxisFlag;
        desc[i].caption = axis.m_strCaption.isEmpty() ? QString::fromLatin1(captions[i]) : axis.m_strCaption;
    }
    d->CreateAxes(CCableData::kTraces, this, desc, CRect(0, 0, m_nAxisStripWidth, 100), nullptr);

    // Emptied first because the loop appends. Label i must belong to trace i: AlignTraceLabels
    // uses one index for both.
    m_traceLabels.RemoveAll();
    for (int i = 0; i < CCableData::kTraces; ++i) {
        CDatTrace& trace = *d->Trace(i);
        m_traceLabels.Add(std::make_unique<CTraceID>(&trace.m_strName, &trace.m_crColour));
        const int axis = d->GetTraceAxisIndex(i);
        // A negative axis index means that the trace has no axis, which is kept as a null pointer.
        trace.m_pAxis = axis >= 0 ? &d->m_axes[axis] : nullptr;
        trace.m_bStepStyle = i == CCableData::kStimTrace ? 1 : 0;
    }

    // The distance display's axis stands apart from the six in m_axes, and index -1 refers to it
    // in GetAxisDataRange. It gets its window here even if the view opens in the voltage-time
    // display, since the user can switch at any time before a run.
    CVertAxis& distance = d->m_extraAxis;
    distance.Create(this, CRect(0, 0, m_nAxisStripWidth, 100), IDC_DISTANCE_AXIS);
    CAxisDescriptor distanceDesc;
    distanceDesc.top = distance.m_dTop;
    distanceDesc.bottom = distance.m_dBottom;
    distanceDesc.visible = 1;
    distanceDesc.axisFlag = 1;
    distanceDesc.caption = QStringLiteral("Voltage (mV)");
    distance.AttachAxis(distanceDesc, nullptr);
    d->m_auxTrace.m_pAxis = &distance;
    d->m_auxTrace.m_bActive = 1;

    // Must be set before the calls below: OnUpdate does nothing without it, and RecalcLayout skips
    // the part that places the distance axis and labels. It must also come after the axes are
    // created, as both work on their windows.
    m_bInitialised = true;
    RecalcLayout();
    PositionAxisLabels();
    OnUpdate(0);
    // Remembers the scales the view opened with. The loop starts at -1 to take in the distance
    // axis, and it runs last so that the set-up above is already reflected.
    for (int i = -1; i < CScopeData::kAxes; ++i) {
        CVertAxis& axis = *d->Axis(i);
        axis.m_dStoredTop = axis.m_dTop;
        axis.m_dStoredBottom = axis.m_dBottom;
    }
}

void CCableResults::OnUpdate(int hint)
{
    CCableData* d = Data();
    if (!m_bInitialised || !d)
        return;
    switch (hint) {
    // Brings the whole view back to a fresh state with no completed sweeps. ApplyDisplayMode takes
    // the mode from the data and not from the radio buttons, so the buttons may be set after it.
    case 0:
        UpdateTimeAxisLabels();
        ResetRunButtons();
        m_nCompletedSweeps = 0;
        UpdateDistanceLabels();
        ApplyDisplayMode();
        d->ComputeCableConstants();
        WriteCableControls();
        update();
        UpdateSweepControls();
        break;
    case HINT_FILE_READ: {
        UpdateTimeAxisLabels();
        const bool distance = d->m_nDisplayMode == kDistanceMode;
        // The two displays keep their sweeps in different places, so the count comes from the
        // distance trace or from electrode trace 0, depending on the mode the file was saved with.
        m_nCompletedSweeps = distance ? d->m_auxTrace.GetSweepCount() : d->Trace(0)->GetSweepCount();
        // Sweeps read from a file are a stopped run's: they can be measured, exported and cleared.
        if (m_nCompletedSweeps > 0)
            RunState = RUN_STOPPED;
        ResetRunButtons();
        d->ComputeCableConstants();
        for (int i = -1; i < CCableData::kTraces; ++i)
            d->Axis(i)->UpdateEdits();
        UpdateDistanceLabels();
        ShowModeControls();
        if (d->m_separateAxes == 1)
            d->m_axes[0].m_strCaption = QStringLiteral("E1 (mV)");
        ApplyDisplayMode();
        WriteCableControls();
        UpdateSweepControls();
        break;
    }
    case HINT_VIEW_OPTIONS:
        ShowModeControls();
        RecalcLayout();
        RefreshMeasureWindow();
        break;
    case HINT_CABLE_LENGTH:
        UpdateDistanceLabels();
        break;
    case HINT_TRACE_SETUP:
        // With separate axes the first one serves E1 alone, hence the new caption, and each
        // electrode's axis is shown only while that electrode is on.
        if (d->m_separateAxes == 1) {
            d->m_axes[0].m_strCaption = QStringLiteral("E1 (mV)");
            for (int i = 0; i < CCableData::kElectrodes; ++i)
                d->m_axes[i].m_bVisible = d->m_electrodeOn[i] ? 1 : 0;
        }
        if (CVertAxisWnd* w = d->m_axes[0].GetWindow())
            w->update();
        RelayoutAxes();
        break;
    case HINT_RUN_STATE:
        CScopeView::OnUpdate(hint);
        // A whole sweep's busy cursor lasts until the views have heard that it ended.
        if (m_bBusy) {
            // Qt stacks override cursors, so the one set in RunWholeSweep needs exactly one
            // restore; m_bBusy pairs the two and keeps live runs, which set none, from popping
            // someone else's.
            QGuiApplication::restoreOverrideCursor();
            m_bBusy = false;
        }
        break;
    default:
        break;
    }
}

// Can be called repeatedly in the same mode. m_bDistanceLayout tells which layout was applied
// last, so the stimulus axis setting is saved only on entering the distance display and put back
// only on leaving it. Without that, a second call in distance mode would save the 0 written by the
// first.
void CCableResults::ApplyDisplayMode()
{
    CCableData* d = Data();
    if (!d)
        return;
    const bool distance = d->m_nDisplayMode == kDistanceMode;
    for (int id : {int(IDC_WINDOW_START), int(IDC_WINDOW_MID), int(IDC_WINDOW_END)})
        GetDlgItem(this, id)->setVisible(!distance);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pDistStart, m_pDistMid, m_pDistEnd, m_pMaxTime, m_pMaxTimeLabel,
                                                      m_pElapsed, m_pElapsedLabel})
        w->setVisible(distance);
    // The enabled state of Volt v Time serves as the record of what EnableModeControls last set,
    // so an update during a locked run does not unlock Symmetric.
    m_pSymmetric->setEnabled(distance && m_pVoltTime->isEnabled());
    CVertAxis* axes = d->m_axes;
    if (distance) {
        // The user's choice for the stimulus axis comes back with the voltage-time display.
        if (!m_bDistanceLayout)
            m_bStimAxisShown = axes[CCableData::kStimAxis].m_bVisible;
        for (int i = 0; i < CCableData::kTraces; ++i)
            axes[i].m_bVisible = 0;
    } else {
        if (m_bDistanceLayout)
            axes[CCableData::kStimAxis].m_bVisible = m_bStimAxisShown;
        // With a shared axis only axis 0 is shown, and it serves all the electrodes; with separate
        // axes each follows its electrode's switch.
        for (int i = 0; i < CCableData::kElectrodes; ++i)
            axes[i].m_bVisible = d->m_separateAxes ? (d->m_electrodeOn[i] ? 1 : 0) : (i == 0 ? 1 : 0);
    }
    m_bDistanceLayout = distance;
    RelayoutAxes();
    // The time boxes shown or hidden above change the column's height, so the trace labels under
    // it have to be placed again.
    PositionAxisLabels();
    update();
    RefreshMeasureWindow();
}

void CCableResults::RefreshMeasureWindow()
{
    // Its rows need a completed sweep; asking without one would show the reason.
    if (MeasureWindow() && RunState == RUN_STOPPED)
        MeasureWindow()->Refresh();
}

void CCableResults::OnDisplayMode()
{
    CCableData* d = Data();
    if (!d)
        return;
    const int mode = m_pVoltDist->isChecked() ? kDistanceMode : 0;
    // A click on the button that is already chosen ends here, without a new layout.
    if (mode == d->m_nDisplayMode)
        return;
    d->m_nDisplayMode = mode;
    ApplyDisplayMode();
}

void CCableResults::OnSymmetric()
{
    if (CCableData* d = Data())
        d->m_symmetric = m_pSymmetric->isChecked() ? 1 : 0;
    UpdateDistanceLabels();
    update();
}

// ---- Layout ----

void CCableResults::RecalcLayout()
{
    CScopeView::RecalcLayout();
    CCableData* d = Data();
    if (!m_bInitialised || !d)
        return;
    // Axes that are switched off still have their windows, which must be hidden or they would
    // cover the strip that the distance axis uses.
    for (int i = 0; i < d->m_nAxisCount; ++i)
        if (CVertAxisWnd* w = d->m_axes[i].GetWindow(); w && !d->m_axes[i].m_bVisible)
            w->hide();
    const bool distance = d->m_nDisplayMode == kDistanceMode;
    if (CVertAxisWnd* w = d->m_extraAxis.GetWindow()) {
        w->setGeometry(m_rcScopeArea.left, m_rcFrame.top, m_nAxisStripWidth, m_rcFrame.Height());
        w->setVisible(distance);
    }
    // The distance labels take over the places of the time labels; ApplyDisplayMode shows just one
    // of the two sets. The middle one is widened by 25 pixels on each side to make room for its
    // unit.
    const QRect start = GetDlgItem(this, IDC_WINDOW_START)->geometry();
    const QRect mid = GetDlgItem(this, IDC_WINDOW_MID)->geometry();
    const QRect end = GetDlgItem(this, IDC_WINDOW_END)->geometry();
    m_pDistStart->setGeometry(start);
    m_pDistMid->setGeometry(mid.adjusted(-25, 0, 25, 0));
    m_pDistEnd->setGeometry(end);
}

void CCableResults::PositionAxisLabels()
{
    // Shrinks or grows the column to the widgets now visible before measuring it. With its top at
    // 10 and a height of 200, bottom() is 209 and the labels start at 215, which leaves 5 free
    // rows.
    m_pColumn->adjustSize();
    PlaceAxisLabels(m_pColumn->geometry().bottom() + 1 + 5);
}

void CCableResults::AlignTraceLabels()
{
    const CCableData* d = Data();
    if (!d)
        return;
    CAddIn* top = nullptr;
    // A starting value below any place on the screen, so that the first visible label wins the
    // comparison. Of two labels at the same height the lower-numbered trace is taken, and only x
    // is changed afterwards.
    int topY = 50000;
    for (int i = 0; i < m_traceLabels.GetSize() && i < CCableData::kTraces; ++i)
        if (d->IsTraceVisible(i) && m_traceLabels.GetAt(i)->y < topY) {
            top = m_traceLabels.GetAt(i);
            topY = top->y;
        }
    if (!top)
        return;
    for (int i = 0; i < m_traceLabels.GetSize() && i < CCableData::kTraces; ++i)
        if (d->IsTraceVisible(i))
            m_traceLabels.GetAt(i)->x = top->x;
    update();
}

void CCableResults::RevertScales()
{
    if (!m_pScopeData)
        return;
    m_pScopeData->UpdateAxisScales();
    CRect r = m_rcScopeArea;
    // Works on a copy, so the member keeps its size; the extra pixel on each side takes in the
    // border around the scope area.
    r.InflateRect(1, 1);
    InvalidateRect(this, r);
}

// ---- The run ----

void CCableResults::NotifyViews(int hint)
{
    if (CDocumentBase* doc = GetDocument())
        doc->UpdateAllViews(hint);
}

bool CCableResults::PrepareSweep()
{
    CCableData* d = Data();
    // The controls are read before the run is prepared because the display mode and the maximum
    // time must be in the data when the sweep is set up.
    if (!d || !m_pRun || !ReadCableControls())
        return false;
    if (!m_pRun->PrepareSweep())
        return false; // refused: nothing was allocated
    if (d->m_nDisplayMode == kDistanceMode) {
        // If the run clears earlier results through OnClear, that empties both buffers and unlocks
        // the mode controls. Filling the buffers and locking the controls must therefore come
        // after the run's own PrepareSweep. The size is 99 points for a symmetric profile and 50
        // otherwise.
        const std::vector<CPoint> waiting(size_t(ProfilePointCount()), CPoint(0, kOffScreen));
        m_oldProfile = waiting;
        m_newProfile = waiting;
    }
    EnableModeControls(false);
    return true;
}

void CCableResults::RunWholeSweep()
{
    IAppServices& app = IAppServices::Get();
    const qint64 start = app.TickCount();
    // The clock is read after 1024 steps, then 2048 and so on, and no more once the cursor is set.
    // A sweep that is shorter than 1024 steps ends without a look at it.
    for (long steps = 1; m_pRun->StepRun(); ++steps)
        if (!m_bBusy && steps % kBusyCheckSteps == 0 && app.TickCount() - start >= kBusyAfterMs) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_bBusy = true; // until the sweep is stored and the views told
        }
}

bool CCableResults::StepRun()
{
    CCableData* d = Data();
    if (!d)
        return false;
    if (!d->IsSweepOpen()) {
        // Nothing was prepared: no sweep to end or count.
        SetRunState(RUN_STOPPED);
        return false;
    }
    const bool distance = d->m_nDisplayMode == kDistanceMode;
    // Taken before the step is solved, since solving moves the counter on: the drawing below needs
    // the number of the step just recorded, not of the next one.
    const int step = d->m_nSampleIndex;
    const bool more = m_pRun->StepRun();
    // A null LiveDrawDC means that nothing is drawn live. The column is counted from the first
    // sample of the visible window, so step 250 in a window starting at 200 is drawn as sample 50.
    if (CDC* dc = m_display.LiveDrawDC; dc && !distance) {
        const int x = CDatTrace::SampleColumn(step - WindowStartSample(), m_display.PixelsPerSample);
        for (int i = 0; i < CCableData::kTraces; ++i)
            d->Trace(i)->DrawNewest(*dc, x);
    }
    // An unchanged counter means that no step was solved, so there is no new profile. Testing the
    // counter and not the returned value lets the last step be drawn too, for which StepRun may
    // already report the end.
    if (distance && d->m_nSampleIndex != step)
        DrawProfile(step);
    // The setup view redraws the coloured cable of this step.
    if (more)
        NotifyViews(HINT_RUN_STEP);
    return more;
}

void CCableResults::DrawProfile(int step)
{
    const CCableData& d = *Data();
    const int n = ProfilePointCount();
    // The buffers must match the present point count, because the loop writes by index and
    // Polyline reads n points from each. A mismatch leaves the picture as it is.
    if (int(m_newProfile.size()) != n || int(d.m_profile.size()) != CCableData::kProfilePoints)
        return;
    const float w = float(m_rcFrame.Width());
    const int last = CCableData::kProfilePoints - 1;
    for (int k = 0; k < n; ++k) {
        // The model solves one side only, so the symmetric profile mirrors it: of its 99 points, k
        // = 0 and k = 98 both take point 49, the far end, and k = 49 takes point 0, the place of
        // the stimulus.
        const int point = d.m_symmetric ? std::abs(last - k) : k;
        // Each point sits in the middle of its slot: with a frame 500 pixels wide and 50 points, a
        // slot is 10 wide and point 3 lands at 30 + 5 = 35.
        m_newProfile[size_t(k)] =
            CPoint(CableNearest(k * w / n + w / (2 * n)), d.m_extraAxis.ValueToPixel(d.m_profile[size_t(point)]));
    }
    if (CDC* dc = m_display.LiveDrawDC) {
        // The previous profile is painted over in white before the new one is drawn; the other way
        // round, the white line would cut gaps where the two cross. Before the first step the old
        // points lie off screen, so nothing visible is erased.
        const CPen old = dc->SelectObject(CPen(PS_SOLID, 1, RGB(255, 255, 255)));
        if (m_oldProfile.size() == m_newProfile.size())
            dc->Polyline(m_oldProfile.data(), n);
        dc->SelectObject(CPen(PS_SOLID, 1, d.m_auxTrace.GetColour()));
        dc->Polyline(m_newProfile.data(), n);
        dc->SelectObject(old);
    }
    // The old buffer now holds what is on the screen, for the next erase and for a repaint by
    // DrawDistanceSweeps. Swapping saves an allocation at each step.
    m_oldProfile.swap(m_newProfile);
    // The text is renewed only every 50 steps to spare the screen; EndRun writes the exact final
    // time. The time unit factor is kept at 1 or more so that it can't divide by zero.
    if (step % 50 == 0)
        m_pElapsed->setText(FormatC("%.*f", 1, step * d.m_dStep / std::max(1, d.m_nTimeUnitFactor)));
}

void CCableResults::EndRun()
{
    CCableData* d = Data();
    if (m_pRun)
        m_pRun->EndRun();
    CScopeView::EndRun();
    if (d && d->m_nDisplayMode == kDistanceMode) {
        // Swapping with an empty vector gives the memory back, which clear() would not. The
        // finished profile is drawn from the stored distance sweeps from now on.
        std::vector<CPoint>().swap(m_oldProfile);
        std::vector<CPoint>().swap(m_newProfile);
        m_pElapsed->setText(FormatC("%.*lf", 1, d->m_dRecordedEnd / std::max(1, d->m_nTimeUnitFactor)));
    }
    update();
}

// Serves both the user's clearing and the run's own, through the callback set in OnInitialUpdate.
// The mode buttons are unlocked here because no sweep recorded in the old mode is left on display.
void CCableResults::OnClear()
{
    CScopeView::ClearResults();
    EnableModeControls(true);
    std::vector<CPoint>().swap(m_oldProfile);
    std::vector<CPoint>().swap(m_newProfile);
    const CCableData* d = Data();
    if (d && d->m_nDisplayMode == kDistanceMode)
        m_pElapsed->clear();
    update();
}

// ---- Drawing ----

int CCableResults::ProfilePointCount() const
{
    const CCableData* d = Data();
    return d ? d->DistancePointCount() : CCableData::kProfilePoints;
}

void CCableResults::DrawTraces(CDC& dc)
{
    const CCableData* d = Data();
    if (!d || d->m_nDisplayMode != kDistanceMode) {
        CScopeView::DrawTraces(dc);
        return;
    }
    DrawDistanceSweeps(dc);
}

void CCableResults::DrawDistanceSweeps(CDC& dc)
{
    CCableData& d = *Data();
    const CPoint origin = dc.SetViewportOrg(m_rcFrame.left, m_rcFrame.top);
    const CRect clipBefore = dc.GetClipBox();
    dc.IntersectClipRect(CRect(0, 0, m_rcFrame.Width(), m_rcFrame.Height()));
    const int n = ProfilePointCount();
    const double slot = double(m_rcFrame.Width()) / n;
    // Each point in the middle of its slot, one slot per point.
    dc.SetViewportOrg(m_rcFrame.left + CableNearest(slot / 2), m_rcFrame.top);
    // A copy of the display settings in which one sample is as wide as one slot, so that the
    // ordinary trace drawing can place points by distance while m_display keeps its time scale.
    CScopeDisplay bySlot = m_display;
    bySlot.PixelsPerSample = slot;
    d.m_auxTrace.Draw(dc, bySlot, 0, n, SelectedSweep());
    // The live profile's x values already contain the half slot added in DrawProfile, so the
    // origin goes back to the frame's edge first; otherwise the line would be shifted twice.
    dc.SetViewportOrg(m_rcFrame.left, m_rcFrame.top);
    // A run under way keeps its newest profile through a repaint.
    if ((RunState == RUN_RUNNING || RunState == RUN_PAUSED) && int(m_oldProfile.size()) == n) {
        const CPen old = dc.SelectObject(CPen(PS_SOLID, 1, d.m_auxTrace.GetColour()));
        dc.Polyline(m_oldProfile.data(), n);
        dc.SelectObject(old);
    }
    dc.SetViewportOrg(origin.x, origin.y);
    CRect deviceClip = clipBefore;
    deviceClip.OffsetRect(origin.x, origin.y);
    dc.SelectClipRect(deviceClip);
}

void CCableResults::GetAxisDataRange(int axis)
{
    CCableData* d = Data();
    if (axis != -1 || !d) {
        CScopeView::GetAxisDataRange(axis);
        return;
    }
    // Starts with the limits crossed, so that any finite value replaces both. If none is found
    // they stay crossed, and the test below leaves the scale alone.
    float lo = FLT_MAX;
    float hi = -FLT_MAX;
    for (const CDatTrace::Sweep& sweep : d->m_auxTrace.m_sweeps)
        for (float v : sweep)
            if (std::isfinite(v)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
    if (lo > hi)
        return;
    CVertAxis& distance = d->m_extraAxis;
    // The top of the axis comes first, so the highest value goes before the lowest.
    distance.SetRange(hi, lo);
    if (CVertAxisWnd* w = distance.GetWindow())
        w->update();
    update();
}

// Form 0 is the wording for the status line; other forms put a tab between label and value, as
// text to be pasted into columns. A frame without width goes to the base, as there is no distance
// to work out.
QString CCableResults::FormatCursorTime(int x, int form)
{
    const CCableData* d = Data();
    if (!d || d->m_nDisplayMode != kDistanceMode || m_rcFrame.Width() <= 0)
        return CScopeView::FormatCursorTime(x, form);
    const double distance = DistanceAt(x);
    return form == 0 ? FormatC("d (mm): %.3lf mm", distance) : FormatC("d (mm)\t%lf", distance);
}

// Turns a pixel into a fraction f of the frame's width. On a 5 mm cable a quarter of the way
// across is 1.25 mm on a one-sided display, and 2 * 0.25 * 5 - 5 = -2.5 mm on a symmetric one.
// Pixels outside the frame are extrapolated, not clamped.
double CCableResults::DistanceAt(int x) const
{
    const CCableData* d = Data();
    const double f = double(x - m_rcFrame.left) / std::max(1, m_rcFrame.Width());
    const double length = d ? d->m_cableLength : 0.0;
    return d && d->m_symmetric ? 2 * f * length - length : f * length;
}

// ---- Mouse ----

bool CCableResults::HitsDistanceSweep(CPoint client) const
{
    const CCableData* d = Data();
    // Sweeps can be grabbed only when the run is stopped, so a drag can't move the scale under a
    // live profile, whose points are already in pixels.
    if (!d || d->m_nDisplayMode != kDistanceMode || RunState != RUN_STOPPED || !m_rcFrame.PtInRect(client))
        return false;
    // The slot is found by multiplying before the integer division: 37 pixels into a 500 pixel
    // frame with 50 points gives 37 * 50 / 500 = 3, whose slot covers pixels 30 to 39.
    const int n = ProfilePointCount();
    // The slot under the pointer holds the point drawn there.
    const int k = std::clamp((client.x - m_rcFrame.left) * n / std::max(1, m_rcFrame.Width()), 0, n - 1);
    return d->m_auxTrace.HitTest(k, client.y - m_rcFrame.top);
}

void CCableResults::mouseMoveEvent(QMouseEvent* event)
{
    const CPoint p = CPoint::From(event->position().toPoint());
    const CCableData* d = Data();
    if (d && d->m_nDisplayMode == kDistanceMode && !IsDragging() && m_rcFrame.PtInRect(p)) {
        QString text = FormatCursorTime(p.x, 0);
        const QString value = CopyCursorValues(p.y, 0);
        if (!value.isEmpty())
            text += QStringLiteral(", ") + value;
        IAppServices::Get().SetStatusText(1, text);
        // Returns without calling the base, so that the base's own handling can't replace the
        // cursor that marks a sweep as ready to drag.
        if (HitsDistanceSweep(p)) {
            setCursor(Qt::UpArrowCursor);
            return;
        }
    }
    CScopeView::mouseMoveEvent(event);
}

void CCableResults::mousePressEvent(QMouseEvent* event)
{
    const CPoint p = CPoint::From(event->position().toPoint());
    if (event->button() == Qt::LeftButton && HitsDistanceSweep(p)) {
        DragDistanceSweeps(p);
        return;
    }
    CScopeView::mousePressEvent(event);
}

void CCableResults::DragDistanceSweeps(CPoint client)
{
    // A box around the press follows the pointer up and down, kept inside the scope area;
    // the drop moves the scale by the value under the drag, so the sweeps follow the mouse.
    const CRect area = m_rcScopeArea;
    // The limits are widened to take in the press itself. A press at row 10 in an area from 0 to
    // 300 gives limits 10 and 280, so the box does not jump when the drag starts, and the lower
    // limit can't exceed the upper one, which std::clamp requires.
    auto dropRow = [area](CPoint press, CPoint at) {
        return std::clamp(at.y, std::min(area.top + 20, press.y), std::max(area.bottom - 20, press.y));
    };
    auto outline = [dropRow](CPoint press, CPoint at) {
        const int y = dropRow(press, at);
        return CRect(press.x - 20, y - 20, press.x + 20, y + 20);
    };
    setCursor(Qt::SizeVerCursor);
    // The lambdas hold copies of what they need from this call, because they are handed over to be
    // called during the drag. The data is looked up again at the drop.
    StartMoveDrag(
        client,
        [this, dropRow](CPoint press, CPoint drop) {
            CCableData* d = Data();
            if (!d)
                return;
            CVertAxis& axis = d->m_extraAxis;
            const int y0 = press.y - m_rcFrame.top;
            const int y1 = dropRow(press, drop) - m_rcFrame.top;
            // Top and bottom move by the same amount, so the span stays. On a scale from 20 to 0
            // mV over 200 rows, a drag from row 100 (10 mV) up to row 50 (15 mV) gives a shift of
            // -5; the scale becomes 15 to -5, and 10 mV now lies at row 50.
            const float shift = float(axis.PixelToValue(y0)) - float(axis.PixelToValue(y1));
            axis.SetRange(axis.m_dTop + shift, axis.m_dBottom + shift);
            if (CVertAxisWnd* w = axis.GetWindow())
                w->update();
            update();
        },
        outline);
}

// ---- Commands ----

void CCableResults::OnTraces()
{
    CCableData* d = Data();
    // Reading the controls first makes the data agree with the column before a dialog is filled
    // from it; a refused maximum time stops the command.
    if (!d || !ReadCableControls())
        return;
    if (d->m_nDisplayMode == kDistanceMode) {
        CCableVoltVsDistTrace dlg(this);
        dlg.m_colour = d->m_auxTrace.m_crColour;
        if (dlg.DoModal() != IDOK)
            return;
        d->m_auxTrace.m_crColour = dlg.m_colour;
        update();
        return;
    }
    CCableTraceSetup dlg(this);
    dlg.ReadFrom(*d);
    dlg.m_pResultsView = this;
    // Editing is offered only while no run has been made; with sweeps on record the dialog is
    // opened with m_bEditable at 0.
    dlg.m_bEditable = RunState == RUN_NONE ? 1 : 0;
    if (dlg.DoModal() != IDOK)
        return;
    dlg.WriteTo(*d);
    // The dialog can change between shared and separate axes, so each electrode's axis pointer is
    // worked out again. This must precede the notification, whose handling in OnUpdate lays out
    // and repaints the axes.
    for (int i = 0; i < CCableData::kElectrodes; ++i) {
        const int axis = d->GetTraceAxisIndex(i);
        d->Trace(i)->m_pAxis = axis >= 0 ? &d->m_axes[axis] : nullptr;
    }
    NotifyViews(HINT_TRACE_SETUP);
}

void CCableResults::OnIntegration()
{
    CCableData* d = Data();
    if (!d)
        return;
    CIntegStep dlg(this);
    dlg.m_dStep = d->m_dStep;
    // The command is enabled only before a run or after one has stopped, and the step can be
    // edited only in the first case, so that sweeps on record keep the interval they were made
    // with.
    dlg.m_bEditable = RunState == RUN_NONE ? 1 : 0;
    if (dlg.DoModal() != IDOK)
        return;
    d->m_dStep = dlg.m_dStep;
    SetDocumentModified();
}

void CCableResults::OnCopyButton(UINT choice)
{
    // Takes the menu's ids as well as the 0 sent by the button itself, which no case matches and
    // which therefore copies the picture.
    switch (choice) {
    case ID_MENU_COPY_TEXT:
        OnCopyResultsText();
        break;
    case ID_MENU_SAVE_IMAGE:
        SaveImageOfArea(CopyArea());
        break;
    case ID_MENU_SAVE_TEXT:
        OnSaveResultsText();
        break;
    default:
        CopyViewImage();
        break;
    }
}

IMPLEMENT_VIEW(CCableResults)
