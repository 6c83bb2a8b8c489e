/*
 * Builds the controls of the network results view, moves their values to and from the network's
 * data, and sets out the view for the chosen display and run mode. The constructor makes the
 * controls while no data is known; OnInitialUpdate then finds the data, makes the run and its live
 * drawing, and sends the first OnUpdate. From there WriteForm carries the data to the controls and
 * ReadForm carries them back, with the modified flag of an edit telling typed text from text the
 * program put there. The mode handlers store a choice through ReadForm before ApplyDisplayMode or
 * ApplyRunMode adapts the controls and the layout. OnUpdate answers the numbered hints, and the
 * run state decides which controls may be used.
 */
#include "models/network/results/NetworkResults.h"

#include "controls/ValueFormat.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkResultsCommands.h"
#include "models/network/results/NetworkSpikeFreqDlg.h"
#include "models/network/results/NetworkSpikeFreqPane.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Ui.h"
#include "scope/AxisDescriptor.h"
#include "tooltip/RichToolTip.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <cmath>

IMPLEMENT_VIEW(CNetworkResults)

namespace {

// Parses into a local first, so that value keeps its old content when the text is no number or is
// infinite or NaN.
bool NetReadNumber(QLineEdit* edit, double& value)
{
    double v = 0.0;
    if (!ScanValue(edit->text(), v) || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// A typed value within limits, or the user is told the range; an untouched edit keeps
// the stored value with every digit.
bool NetTakeValue(QLineEdit* edit, double& value, double low, double high, bool integer)
{
    // The modified flag carries the rule: WriteForm clears it, so rounded text is not read back. A
    // pre-trigger time of 123.4567 is shown by "%g" as 123.457, and the stored 123.4567 stays
    // until the user types.
    if (!edit->isModified())
        return true;
    double v = 0.0;
    // Both limits are allowed values. The floor comparison refuses 3.5 where an integer is wanted
    // but takes 3.0, which the callers then convert to int without loss.
    if (!NetReadNumber(edit, v) || v < low || v > high || (integer && v != std::floor(v))) {
        AfxMessageBox(integer ? QString::asprintf("Please enter an integer between %d and %d.", int(low), int(high))
                              : QString::asprintf("Please enter a number between %g and %g.", low, high),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The text now counts as read. Should a later field of the same form fail, ReadForm drops this
    // value with the others and rewrites all the edits from the data.
    value = v;
    edit->setModified(false);
    return true;
}

} // namespace

// The run, the live drawing and m_pNetData do not exist yet here; OnInitialUpdate supplies them,
// so what can be called earlier has to check for null.
CNetworkResults::CNetworkResults(QWidget* parent)
    : CScrollingScopeView(parent), m_pCommands(std::make_unique<CNetworkResultsCommands>(*this)),
      m_pRunLabelTimer(new QTimer(this))
{
    CreateOwnControls();
    connect(static_cast<QAbstractButton*>(GetDlgItem(this, IDC_TRACES)), &QAbstractButton::clicked, this,
            [this] { m_pCommands->Traces(); });
    // Sets the pace to ten checks a second without starting the timer; as a child of the view it
    // is deleted with it.
    m_pRunLabelTimer->setInterval(100);
    connect(m_pRunLabelTimer, &QTimer::timeout, this, [this] { ShowDueRunLabel(); });
}

// Adds the network's own controls to the scope's bar in a fixed order: the widgets first, then tab
// order and radio groups, which need them to exist, then the rows, and the signal connections
// last.
void CNetworkResults::CreateOwnControls()
{
    // The bar is found as the parent of the Start button. It has to have a box layout, as the four
    // rows are appended to it.
    QWidget* bar = GetDlgItem(this, IDC_START)->parentWidget();
    auto* rows = qobject_cast<QBoxLayout*>(bar->layout());
    // Four short rows: the results pane is narrow.
    QHBoxLayout* row[4];
    // The loop variable is a reference to the pointer, so the new layouts land in the array that
    // is filled further down.
    for (auto*& r : row) {
        r = new QHBoxLayout;
        rows->addLayout(r);
    }
    // The run-mode radios sit in their own group, so that one setting can show or hide them.
    m_pTriggerGroup = NewControl<QGroupBox>(bar, IDC_TRIGGER_GROUP);
    m_pTriggerGroup->setTitle(QStringLiteral("Trigger mode"));
    // Room for five digits and 8 pixels of margin, shared by the form's edits and the four made
    // here.
    const int digits = fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 8;
    m_form.Create(bar, digits);
    m_pTriggerMode = NewControl<QRadioButton>(bar, IDC_TRIGGER_MODE, QStringLiteral("Spike triggered"));
    m_pTrigNeuron = NewControl<QLineEdit>(bar, IDC_TRIG_NEURON);
    m_pPreTrig = NewControl<QLineEdit>(bar, IDC_PRE_TRIG);
    m_pDisplay[0] = NewControl<QRadioButton>(bar, IDC_DISPLAY_TRACES, QStringLiteral("Neuron vs Time"));
    m_pDisplay[1] = NewControl<QRadioButton>(bar, IDC_DISPLAY_RASTER, QStringLiteral("Spike vs Time"));
    m_pDisplay[2] = NewControl<QRadioButton>(bar, IDC_DISPLAY_VOLTAGES, QStringLiteral("Voltage vs Neuron"));
    m_pSpikeFreqCheck = NewControl<QCheckBox>(bar, IDC_SPIKE_FREQ_GRAPH, QStringLiteral("Spike freq graph"));
    // First N and Last N sit under the x axis of "Voltage vs Neuron".
    m_pFirstN = NewControl<QLineEdit>(this, IDC_FIRST_N);
    m_pLastN = NewControl<QLineEdit>(this, IDC_LAST_N);
    NewControl<QLabel>(this, IDC_FIRST_N_LABEL, QStringLiteral("First N"));
    NewControl<QLabel>(this, IDC_LAST_N_LABEL, QStringLiteral("Last N"));
    // Tab goes through the bar as the rows read, the shared controls among the others.
    QWidget* const tabOrder[] = {m_form.sweepMode,  m_form.scrollMode, m_pTriggerMode, m_form.autoClear, m_form.maxTime,
                                 m_pTrigNeuron,     m_pPreTrig,        m_pDisplay[0],  m_pDisplay[1],    m_pDisplay[2],
                                 m_pSpikeFreqCheck, m_form.target,     m_form.amp,     m_form.dur,       m_form.stim};
    // Qt's tab order is set pair by pair, so the 15 widgets need 14 links, made from first to
    // last; a link out of sequence would break the chain.
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // Run modes and display modes are two independent choices. Qt by default treats radio buttons
    // of one parent as a single exclusive group, so without this a display choice could clear the
    // run mode.
    GroupRadios(bar, {IDC_SWEEP_MODE, IDC_SCROLL_MODE, IDC_TRIGGER_MODE});
    GroupRadios(bar, {IDC_DISPLAY_TRACES, IDC_DISPLAY_RASTER, IDC_DISPLAY_VOLTAGES});

    for (QLineEdit* edit : {m_pTrigNeuron, m_pPreTrig, m_pFirstN, m_pLastN})
        edit->setFixedWidth(digits);
    const std::pair<QWidget*, const char*> tips[] = {
        {m_pTriggerMode, "Start arms system, repeated data sweeps occurs in response to spike in specified trigger "
                         "neuron up to maximum time"},
        {m_pTrigNeuron, "Set the trigger neuron for a spike-triggered display"},
        {m_pPreTrig, "Set the duration of pre-trigger data displayed"},
        {m_pDisplay[0], "Display the membrane potential of selected individual neurons against time"},
        {m_pDisplay[1], "Display the spike activity of selected individual neurons against time"},
        {m_pDisplay[2], "Display the membrane potential of selected individual neurons as a line graph,\r\nwith X axis "
                        "categories corresponding to the neuron ID number"},
        {m_pSpikeFreqCheck, "Show a separate bar graph of cumulative spike frequency for selected individual "
                            "neurons,\r\nwith X axis categories corresponding to the neuron ID number"},
    };
    for (const auto& [w, tip] : tips)
        AddToolTip(w, QString::fromUtf8(tip));
    // The labels get control ids because some are looked up again later: ApplyRunMode greys them
    // with their edits and RecalcLayout places those of the range.
    const auto label = [bar](int id, const char* text) { return NewControl<QLabel>(bar, id, QString::fromUtf8(text)); };
    const std::initializer_list<QWidget*> rowWidgets[4] = {
        {m_pTriggerGroup, m_form.autoClear},
        {label(IDC_MAX_TIME_LABEL, "Max time"), m_form.maxTime, label(IDC_TRIG_NEURON_LABEL, "Trig neuron"),
         m_pTrigNeuron, label(IDC_PRE_TRIG_LABEL, "Pre-trig (ms)"), m_pPreTrig},
        {m_pDisplay[0], m_pDisplay[1], m_pDisplay[2], m_pSpikeFreqCheck},
        {m_form.stim, label(IDC_TARGET_LABEL, "Target"), m_form.target, label(IDC_AMP_LABEL, "Amp"), m_form.amp,
         label(IDC_DUR_LABEL, "Dur"), m_form.dur},
    };
    // Adding the radios to the group box's layout also makes the box their parent, which is why
    // hiding the box hides them.
    auto* runModes = new QHBoxLayout(m_pTriggerGroup);
    runModes->setContentsMargins(4, 2, 4, 2);
    for (QWidget* w : {m_form.sweepMode, m_form.scrollMode, m_pTriggerMode})
        runModes->addWidget(w);
    for (int r = 0; r < 4; ++r) {
        for (QWidget* w : rowWidgets[r])
            row[r]->addWidget(w);
        row[r]->addStretch();
    }
    // The sweep row has no room left in the narrow pane.
    AddTimeUnitsLabel(row[1]);
    // The scope's sweep count, read only, counts the sweeps on the screen here.
    QWidget* sweepCount = GetDlgItem(this, IDC_SWEEP_COUNT);
    // Counts on the bar's second item being the row that holds the sweep count. The rows added
    // above go to the end and do not shift it.
    auto* sweepRow = qobject_cast<QBoxLayout*>(rows->itemAt(1)->layout());
    sweepRow->insertWidget(sweepRow->indexOf(sweepCount), label(IDC_SWEEP_COUNT_LABEL, "Sweep"));
    AddToolTip(sweepCount, QStringLiteral("Shows the number of sweeps superimposed on the screen (read only)"));
    FitScopeAreaUnderBar();
    ColourBarControls();

    // The signal is clicked, not toggled, so WriteForm can check a radio without coming back here.
    // ReadForm stores the mode before it checks the numbers, so the controls are adapted to the
    // new mode even if a typed number is refused.
    for (QRadioButton* r : {m_form.sweepMode, m_form.scrollMode, m_pTriggerMode})
        connect(r, &QRadioButton::clicked, this, [this] {
            ReadForm();
            ApplyRunMode();
        });
    for (QRadioButton* r : m_pDisplay)
        connect(r, &QRadioButton::clicked, this, [this] {
            ReadForm();
            ApplyDisplayMode();
        });
    connect(m_form.autoClear, &QCheckBox::clicked, this, [this] { ReadForm(); });
    // Qt sends editingFinished on Return and on loss of focus, even with nothing typed; the
    // modified test keeps a mere Tab through the bar from reading the form.
    for (QLineEdit* edit : {m_form.maxTime, m_pTrigNeuron, m_pPreTrig})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            if (edit->isModified())
                ReadForm();
        });
    // The range edits take their own path, since a new range may not fit the results on the
    // screen.
    for (QLineEdit* edit : {m_pFirstN, m_pLastN})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            if (edit->isModified())
                OnRangeEdited();
        });
    connect(m_form.stim, &QPushButton::clicked, this, [this] { OnStim(); });
    m_pFreqPane = std::make_unique<CNetworkSpikeFreqPane>(this, m_pSpikeFreqCheck);
    // The lambda reads m_pNetData at the click, not now, when it is still null.
    connect(m_pSpikeFreqCheck, &QCheckBox::clicked, this, [this] {
        if (m_pSpikeFreqCheck->isChecked())
            m_pFreqPane->Open(m_pNetData);
        else
            m_pFreqPane->Close();
    });
}

bool CNetworkResults::OnCmdMsg(UINT id, CCmdUI* pCmdUI)
{
    // The commands' own handlers stand in for the scope's of the same id.
    return m_pCommands->OnCmdMsg(id, pCmdUI) || CScrollingScopeView::OnCmdMsg(id, pCmdUI);
}

void CNetworkResults::EnableSweepChoice(bool enabled)
{
    for (int id : {IDC_SWEEP, IDC_SWEEP_SPIN})
        if (QWidget* w = GetDlgItem(this, id))
            w->setEnabled(enabled);
}

// The pane object is made with the controls, so these forwarding calls need no check for it; the
// graph itself may be absent, and callers test the result.
CNetworkSpikeFreqDlg* CNetworkResults::SpikeFreqGraph() const
{
    return m_pFreqPane->Graph();
}

CSubPane* CNetworkResults::SpikeFreqPane() const
{
    return m_pFreqPane->Pane();
}

void CNetworkResults::CloseSpikeFreqGraph()
{
    m_pFreqPane->Close();
}

void CNetworkResults::ResetPaneLayout()
{
    m_pFreqPane->Position();
}

// ---- Initialisation and updates ----

void CNetworkResults::OnInitialUpdate()
{
    // The cast gives null for a document that is not a network's, and then the run and the live
    // drawing stay empty too. They are made before the base class is initialised, so an override
    // it calls finds them. The live drawing comes after the run because it keeps references to the
    // data and the run.
    m_pNetData = dynamic_cast<CNetworkData*>(GetData());
    m_pRun = m_pNetData ? std::make_unique<CNetworkResultsRun>(*m_pNetData, this) : nullptr;
    m_pLive = m_pRun ? std::make_unique<CNetworkLiveDrawing>(*m_pNetData, *m_pRun) : nullptr;
    CScrollingScopeView::OnInitialUpdate();
    if (!m_pNetData)
        return;
    SetNetworkCopyMenu();
    CreateNetworkAxes();
    // A view made for a file that holds results shows them: as a new network it would make
    // its traces again, empty.
    OnUpdate(m_pRun->StoredSweeps() > 0 ? 1 : 0);
}

// Gives the scope's axes and the extra axis, number -1, their windows. Defaults go in first, so
// that the windows are made from complete records.
void CNetworkResults::CreateNetworkAxes()
{
    CNetworkData& d = *m_pNetData;
    SetDefaultNetworkAxesIfNone(d);
    CreateAxesFromRecords(d, CScopeData::kAxes, this, m_nAxisStripWidth, m_display.ScopeLabelFont);
    m_pVoltageAxis = d.Axis(-1);
    CAxisDescriptor voltage = DescriptorOf(*m_pVoltageAxis, QStringLiteral("V (mV)"));
    voltage.visible = 1;
    // The height of 100 is provisional; RecalcLayout fits the window to the frame.
    m_pVoltageAxis->Create(this, CRect(0, 0, m_nAxisStripWidth, 100), 360);
    m_pVoltageAxis->AttachAxis(voltage, m_display.ScopeLabelFont);
    // The record of "Voltage vs Neuron" draws on its axis, black unless coloured by neuron.
    d.m_auxTrace.m_pAxis = m_pVoltageAxis;
    d.m_auxTrace.m_bActive = 1;
}

// The base class handles the hints not listed here, and all of them while there is no network.
void CNetworkResults::OnUpdate(int hint)
{
    if (!m_pNetData) {
        CScrollingScopeView::OnUpdate(hint);
        return;
    }
    CNetworkData& d = *m_pNetData;
    switch (hint) {
    case 0:
    // Hints 0 and 1 refresh everything and differ in the trace labels: 0 forces new ones, 1 makes
    // them again just when the number of traces no longer matches the network.
    case 1: {
        // Starts at -1 to take in the extra axis of "Voltage vs Neuron".
        for (int a = -1; a < CScopeData::kAxes; ++a) {
            d.Axis(a)->RecalcPixelsPerUnit();
            d.Axis(a)->UpdateEdits();
        }
        RestoreStimulusFlags(d);
        if (d.m_nDisplayMode == kNeuronVsTime)
            m_pRun->BuildTraceLabels(hint == 0 || d.m_traces.size() != BuildNetworkTraceSet(d).size());
        // The count of stored sweeps sets the run state, and the state decides below whether the
        // display radios are free: with stored results the display mode is locked until they are
        // cleared.
        m_nCompletedSweeps = m_pRun->StoredSweeps();
        m_pRun->SetSweepNumber(m_nCompletedSweeps);
        SetRunState(m_nCompletedSweeps > 0 ? RUN_STOPPED : RUN_NONE);
        RelayoutAxes();
        WriteControls();
        UpdateTimeUnits();
        ApplyDisplayMode();
        SetDisplayRadiosEnabled(RunState == RUN_NONE);
        UpdateSweepControls();
        ShowControls();
        if (SpikeFreqGraph())
            SpikeFreqGraph()->Reset();
        update();
        return;
    }
    case 2:
        SetDisplayRadiosEnabled(RunState == RUN_NONE);
        ShowControls();
        RecalcLayout();
        return;
    case 14: {
        // A new circuit may have hidden axes whose neurons went.
        if (DisplayMode() == kNeuronVsTime)
            RelayoutAxes();
        m_pRun->BuildTraceLabels(true);
        // The display list counts neurons from 0 and the shown range from 1. With 5 neurons left,
        // list entries 0 to 4 stay and 5 goes, while neuron 5 is still a valid end of the range.
        std::erase_if(d.m_traceChoice.m_displayList, [&d](int n) { return n >= d.m_circuit.NeuronCount(); });
        // A first neuron that no longer exists goes back to 1, and the last is cut to the count.
        // With 5 neurons left, 8 to 12 becomes 1 to 5, and 3 to 12 becomes 3 to 5.
        if (d.m_traceChoice.m_indexRange[0] > d.m_circuit.NeuronCount())
            d.m_traceChoice.m_indexRange[0] = 1;
        d.m_traceChoice.m_indexRange[1] = std::min(d.m_traceChoice.m_indexRange[1], d.m_circuit.NeuronCount());
        if (SpikeFreqGraph())
            SpikeFreqGraph()->Reset();
        WriteForm();
        update();
        return;
    }
    case 23:
        update();
        return;
    case HINT_NETWORK_TIME_UNITS:
        UpdateTimeUnits();
        update();
        return;
    case HINT_NETWORK_CLEAR_RESULTS:
        ClearResults();
        return;
    // The base class goes first, then the two opposite cases are set: a manual stimulus needs a
    // run that is going or paused, while the range must not change during one.
    default:
        CScrollingScopeView::OnUpdate(hint);
        if (hint == HINT_RUN_STATE) {
            m_form.stim->setEnabled(RunState == RUN_RUNNING || RunState == RUN_PAUSED);
            EnableRangeEdits(RunState != RUN_RUNNING && RunState != RUN_PAUSED);
        }
        return;
    }
}

// Without a run, 0 stands in for the mode, so callers need no check of their own.
int CNetworkResults::DisplayMode() const
{
    return m_pRun ? m_pRun->DisplayMode() : 0;
}

int CNetworkResults::RunMode() const
{
    return m_pRun ? m_pRun->RunMode() : 0;
}

// The result is a reference, so the empty list is static and outlives the call.
const std::vector<NetworkTraceSource>& CNetworkResults::Sources() const
{
    static const std::vector<NetworkTraceSource> kNone;
    return m_pRun ? m_pRun->Sources() : kNone;
}

// The form is written again because the maximum time is shown in the network's unit; the stored
// value does not change.
void CNetworkResults::UpdateTimeUnits()
{
    WriteForm();
    UpdateTimeAxisLabels();
    if (SpikeFreqGraph())
        SpikeFreqGraph()->LoadSettings();
    update();
}

// Fills the controls from the data and marks the edits as unmodified, which also throws away text
// that was typed but not accepted.
void CNetworkResults::WriteForm()
{
    if (!m_pNetData)
        return;
    const CNetworkData& d = *m_pNetData;
    m_form.Write(d, RunMode());
    m_pTriggerMode->setChecked(RunMode() == kTriggered);
    // The radios stand in the array in the order of the mode numbers 0 to 2, and ReadForm relies
    // on the same order.
    for (int m = 0; m < 3; ++m)
        m_pDisplay[m]->setChecked(DisplayMode() == m);
    const auto show = [](QLineEdit* edit, const QString& text) {
        edit->setText(text);
        edit->setModified(false);
    };
    show(m_pTrigNeuron, QString::number(d.m_traceChoice.m_nFollowedNeuron));
    show(m_pPreTrig, FormatC("%g", double(d.m_traceChoice.m_fResultsFloat)));
    show(m_pFirstN, QString::number(d.m_traceChoice.m_indexRange[0]));
    show(m_pLastN, QString::number(d.m_traceChoice.m_indexRange[1]));
}

// Works in two stages: the modes and the auto-clear check are stored at once, the numbers go into
// locals and are stored together if all are good. After a bad one the form is rewritten from the
// data and the caller gets false.
bool CNetworkResults::ReadForm()
{
    if (!m_pNetData)
        return false;
    CNetworkData& d = *m_pNetData;
    d.m_nScrollMode = m_pTriggerMode->isChecked()      ? kTriggered
                      : m_form.scrollMode->isChecked() ? kScroll
                                                       : kManualSweep;
    for (int m = 0; m < 3; ++m)
        if (m_pDisplay[m]->isChecked())
            d.m_nDisplayMode = m;
    d.m_bAutoClear = m_form.autoClear->isChecked() ? 1 : 0;
    // An empty network counts as one neuron here, so that the limits 1 to neurons are never
    // reversed.
    const int neurons = std::max(1, d.m_circuit.NeuronCount());
    // The edit shows the time in the chosen unit and the data holds it multiplied by the factor,
    // with a factor below 1 taken as 1. With a factor of 1000, a stored 5000 is read as 5, and a
    // typed 2 is stored as 2000.
    double maxTime = d.m_dMaxScrollTime / std::max(1, d.m_nTimeUnitFactor);
    double trig = d.m_traceChoice.m_nFollowedNeuron;
    double preTrig = d.m_traceChoice.m_fResultsFloat;
    // The user counts target neurons from 1, the data from 0; the 1 added here is taken off when
    // the value is stored.
    double target = d.m_nStimTarget + 1;
    double amp = d.m_dStimAmplitude;
    double dur = d.m_dStimDuration;
    double first = d.m_traceChoice.m_indexRange[0];
    double last = d.m_traceChoice.m_indexRange[1];
    // The chain stops at the first bad field, so the user gets one message and not one for each.
    const bool ok = m_form.ReadMaxTime(maxTime) && NetTakeValue(m_pTrigNeuron, trig, 1, 10000, true) &&
                    NetTakeValue(m_pPreTrig, preTrig, 0, 999999, false) &&
                    NetTakeValue(m_form.target, target, 1, neurons, true) &&
                    NetTakeValue(m_form.amp, amp, -1e6, 1e6, false) && NetTakeValue(m_form.dur, dur, 0, 1e8, false) &&
                    NetTakeValue(m_pFirstN, first, 1, neurons, true) && NetTakeValue(m_pLastN, last, 1, neurons, true);
    if (!ok) {
        WriteForm();
        return false;
    }
    d.m_dMaxScrollTime = maxTime * std::max(1, d.m_nTimeUnitFactor);
    d.m_traceChoice.m_nFollowedNeuron = int(trig);
    d.m_traceChoice.m_fResultsFloat = float(preTrig);
    d.m_nStimTarget = int(target) - 1;
    d.m_dStimAmplitude = amp;
    d.m_dStimDuration = dur;
    // Kept to tell below which end was typed, since both are about to be overwritten.
    const int previousFirst = d.m_traceChoice.m_indexRange[0];
    d.m_traceChoice.m_indexRange[0] = int(first);
    d.m_traceChoice.m_indexRange[1] = int(last);
    // The shown range stays ordered: the end not typed in follows the one that was.
    if (d.m_traceChoice.m_indexRange[0] > d.m_traceChoice.m_indexRange[1]) {
        // With 3 to 8 shown, typing 10 as the first gives 10 to 10, because the first changed and
        // the last follows. Typing 2 as the last leaves the first at 3, so the first follows and
        // the range is 2 to 2.
        if (d.m_traceChoice.m_indexRange[0] != previousFirst)
            d.m_traceChoice.m_indexRange[1] = d.m_traceChoice.m_indexRange[0];
        else
            d.m_traceChoice.m_indexRange[0] = d.m_traceChoice.m_indexRange[1];
        WriteForm();
        update();
    }
    return true;
}

void CNetworkResults::OnRangeEdited()
{
    CNetworkData& d = *m_pNetData;
    // A copy, not a reference: ReadForm writes the new range into the same vector, and the old one
    // is needed for the question and for going back.
    const std::vector<std::int32_t> shown = d.m_traceChoice.m_indexRange;
    if (!ReadForm() || d.m_traceChoice.m_indexRange == shown)
        return;
    // The records on the screen hold one value per neuron of the range they were run with.
    if (RunState == RUN_STOPPED && m_pRun->StoredSweeps() > 0) {
        const QString question =
            QString::asprintf("The results on the screen show neurons %d to %d. Clear them to show neurons %d to %d?",
                              shown[0], shown[1], d.m_traceChoice.m_indexRange[0], d.m_traceChoice.m_indexRange[1]);
        // Answering No restores both ends, including one that ReadForm moved to keep the range in
        // order, and the edits are rewritten to match.
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            d.m_traceChoice.m_indexRange = shown;
            WriteForm();
            return;
        }
        ClearResults();
    }
    update();
}

void CNetworkResults::EnableRangeEdits(bool enabled)
{
    m_pFirstN->setEnabled(enabled);
    m_pLastN->setEnabled(enabled);
}

// Both the caller's condition and the network's own setting must allow a change of display;
// without data the radios are off.
void CNetworkResults::SetDisplayRadiosEnabled(bool enabled)
{
    const bool allowed = m_pNetData && m_pNetData->m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowSwitchDisplay];
    for (QRadioButton* r : m_pDisplay)
        r->setEnabled(enabled && allowed);
}

void CNetworkResults::ApplyDisplayMode()
{
    if (!m_pNetData)
        return;
    ShowControls();
    const int mode = DisplayMode();
    if (mode == kNeuronVsTime)
        RelayoutAxes();
    // This display needs the maximum time in any run mode and has no phase plot or instantaneous
    // frequency beside it. The other two displays leave these choices to ApplyRunMode.
    if (mode == kVoltageVsNeuron) {
        m_form.maxTime->setEnabled(true);
        GetDlgItem(this, IDC_MAX_TIME_LABEL)->setEnabled(true);
        ClosePhasePlot();
        CloseInstantFreq();
    } else {
        ApplyRunMode();
    }
    // Comes after the mode is applied, as the layout shows or hides the axis windows by display
    // mode.
    RecalcLayout();
    update();
}

void CNetworkResults::ApplyRunMode()
{
    const int run = RunMode();
    ShowControls();
    // A manual sweep has no use for the maximum time, except in "Voltage vs Neuron"; the label
    // follows the edit.
    m_form.maxTime->setEnabled(run != kManualSweep || DisplayMode() == kVoltageVsNeuron);
    GetDlgItem(this, IDC_MAX_TIME_LABEL)->setEnabled(m_form.maxTime->isEnabled());
    for (int id : {IDC_TRIG_NEURON, IDC_TRIG_NEURON_LABEL, IDC_PRE_TRIG, IDC_PRE_TRIG_LABEL})
        GetDlgItem(this, id)->setEnabled(run == kTriggered);
    if (run == kTriggered) {
        ClosePhasePlot();
        CloseInstantFreq();
    }
}

// Reads the form first, so the stimulus uses what has just been typed; a refused value means no
// stimulus is queued.
void CNetworkResults::OnStim()
{
    if (m_pNetData && ReadForm())
        m_pNetData->QueueManualStimulus();
}

void CNetworkResults::RecalcLayout()
{
    // The live bars and line are held as pixel positions in the present frame, so while that
    // picture is paused the frame must not move under them.
    if (RunState == RUN_PAUSED && DisplayMode() == kVoltageVsNeuron)
        return;
    CScrollingScopeView::RecalcLayout();
    // A layout may be asked for before the data is known or the range edits exist; the base
    // class's part is then enough.
    if (!m_pNetData || !m_pFirstN)
        return;
    // Only "Neuron vs Time" shows the scope's axes; "Voltage vs Neuron" has its own.
    const int mode = DisplayMode();
    for (int a = 0; a < CScopeData::kAxes; ++a)
        if (CVertAxisWnd* w = m_pNetData->m_axes[a].GetWindow())
            w->setVisible(mode == kNeuronVsTime && m_pNetData->m_axes[a].m_bVisible);
    if (CVertAxisWnd* w = m_pVoltageAxis ? m_pVoltageAxis->GetWindow() : nullptr)
        w->setVisible(mode == kVoltageVsNeuron);
    if (m_pVoltageAxis && m_pVoltageAxis->GetWindow()) {
        CVertAxisWnd* w = m_pVoltageAxis->GetWindow();
        // The axis strip ends at the frame's left inset and is held at the view's edge if there is
        // too little room. With the frame at 80, an inset of 4 and a strip of 60 it starts at 16;
        // with the frame at 50 it would start at -14 and is put at 0.
        w->setGeometry(std::max(0, m_rcFrame.left - kFrameLeftInset - m_nAxisStripWidth), m_rcFrame.top,
                       m_nAxisStripWidth, m_rcFrame.Height());
        m_pVoltageAxis->Layout(m_nAxisStripWidth, m_rcFrame.Height());
    }
    // The first pair is laid out rightwards from the frame's left edge: with the frame at 100 and
    // characters 7 wide, the label takes 35 pixels and the edit starts at 139.
    const int y = m_rcFrame.bottom + m_nTextHeight / 3;
    const int labelWidth = 5 * m_nCharWidth;
    QWidget* firstLabel = GetDlgItem(this, IDC_FIRST_N_LABEL);
    QWidget* lastLabel = GetDlgItem(this, IDC_LAST_N_LABEL);
    firstLabel->setGeometry(m_rcFrame.left, y, labelWidth, m_nTextHeight + 4);
    m_pFirstN->move(m_rcFrame.left + labelWidth + 4, y);
    // The last pair is laid out leftwards from the right edge. The edit has to move first, because
    // its label is placed from the edit's new position.
    m_pLastN->move(m_rcFrame.right - m_pLastN->width(), y);
    lastLabel->setGeometry(m_pLastN->x() - labelWidth - 4, y, labelWidth, m_nTextHeight + 4);
}
