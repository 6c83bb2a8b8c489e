#include "graphs/InstantFreq.h"

#include "app/base/AppState.h"
#include "controls/Clipboard.h"
#include "controls/ClrButton.h"
#include "controls/ControlMessages.h"
#include "controls/EditID.h"
#include "controls/FileHelpers.h"
#include "controls/MouseTracker.h"
#include "controls/NotifyNoShowAgain.h"
#include "controls/NumericEditWithSpin.h"
#include "graphs/XYGraph.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Gdi.h"
#include "platform/Ui.h"
#include "scope/DatumLine.h"
#include "scope/ScopeData.h"
#include "scope/ScopeDisplay.h"
#include "scope/ScopeView.h"
#include "scope/VertAxis.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cfloat>

namespace {

const char* const kNoData = "No appropriate data";
const char* const kNotEnough = "Not enough events per sweep for analysis";
const char* const kNoTraces = "There are no visible traces suitable for Timing analysis. \r\nYou must display at least "
                              "one neuron membrane potential or spike trace.";
const char* const kN2SameAsN1 = "Setting to be same as N1. \r\nFor Phase or Latency measurements N1 and N2 should "
                                "probably be different - adjust later.";

// A measure's Y title (ms and s), its Y maximum and how many threshold lines it needs.
struct MeasureStyle {
    const char* titleMs;
    const char* titleS;
    double yMax;
    int cursors;
    const char* columnMs;
    const char* columnS;
};
const MeasureStyle kMeasures[] = {
    {"Freq (Hz)", "Freq (Hz)", 250, 1, "\tFreq (Hz)\n", "\tFreq (Hz)\n"},
    {"Int (ms)", "Int (s)", 250, 1, "\tInterval (ms)\n", "\tInterval (s)\n"},
    {"Dur (ms)", "Dur (s)", 250, 1, "\tDuration (ms)\n", "\tDuration (s)\n"},
    {"Duty cycle", "Duty cycle", 100, 1, "\tDuty cycle (%)\n", "\tDuty cycle (%)\n"},
    {"Phase", "Phase", 100, 2, "\tPhase\n", "\tPhase\n"},
    {"Lat (ms)", "Lat (s)", 250, 2, "\tLatency (ms)\n", "\tLatency (s)\n"},
};

const MeasureStyle& StyleOf(int parameter)
{
    return kMeasures[std::clamp(parameter, 0, 5)];
}

// The zoom and unzoom buttons' pictures: a magnifying glass with a plus or a minus.
QIcon MagnifierIcon(bool zoomIn)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0), 2));
    p.drawEllipse(QRectF(2, 2, 11, 11));
    p.drawLine(QPointF(12, 12), QPointF(18, 18));
    p.setPen(QPen(QColor(0, 0, 0), 1.5));
    p.drawLine(QPointF(5, 7.5), QPointF(10, 7.5));
    if (zoomIn)
        p.drawLine(QPointF(7.5, 5), QPointF(7.5, 10));
    return QIcon(pixmap);
}

template <class Button> Button* NewButton(QWidget* parent, int id, const QString& text)
{
    auto* button = new Button(text, parent);
    SetDlgCtrlID(button, id);
    return button;
}

QLineEdit* Placeholder(QWidget* parent, int id, int width = 56)
{
    auto* edit = new QLineEdit(parent);
    SetDlgCtrlID(edit, id);
    edit->setFixedWidth(width);
    return edit;
}

} // namespace

// ---- Opening and closing ----

void CInstantFreq::Toggle(CScopeView* view, const CTimingSources& sources)
{
    if (view->m_pTimingAnalysis) {
        view->CloseInstantFreq();
        return;
    }
    auto window = std::make_unique<CInstantFreq>(view, sources);
    CInstantFreq* made = window.get();
    view->m_pTimingAnalysis = std::move(window);
    if (made->OnInitDialog())
        made->show();
}

CInstantFreq::CInstantFreq(CScopeView* view, const CTimingSources& sources)
    : CTimingAnalysisWindow(view), m_pView(view), m_sources(sources)
{
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Frequency etc. vs Time"));
    MarkDlgRoot(this);
    if (m_sources.wilCow) {
        m_fN1Threshold = m_fN2Threshold = 0.25f;
        m_thresholdProps.m_fStep = 0.05f;
    } else {
        m_thresholdProps.m_fStep = 1.0f;
    }
    m_thresholdProps.m_strFormat = QStringLiteral("%.1f");
    m_gapProps.m_fStep = 1.0f;
    m_gapProps.m_fMin = 0.0f;
    m_gapProps.m_strFormat = QStringLiteral("%g");
    Build();
}

CInstantFreq::~CInstantFreq() = default;

void CInstantFreq::AskViewToClose()
{
    // The view deletes this window, which must not happen inside its own event.
    QMetaObject::invokeMethod(
        m_pView, [view = m_pView] { view->CloseInstantFreq(); }, Qt::QueuedConnection);
}

void CInstantFreq::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        AskViewToClose();
        return;
    }
    CTimingAnalysisWindow::keyPressEvent(event);
}

void CInstantFreq::closeEvent(QCloseEvent* event)
{
    event->ignore();
    AskViewToClose();
}

// ---- Building ----

QWidget* CInstantFreq::GetDlgItem(int id) const
{
    return ::GetDlgItem(this, id);
}

void CInstantFreq::ClickButton(int id)
{
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
        button->click();
}

void CInstantFreq::Build()
{
    m_pFrame = new QWidget(this);
    SetDlgCtrlID(m_pFrame, IDC_FRAME);
    m_pFrame->setMinimumSize(440, 330);
    m_pGraph = new CXYGraph(m_pFrame);
    m_pGraph->Create(m_pFrame, QRect(QPoint(0, 0), m_pFrame->size()), IDC_GRAPH);
    auto* onFrame = new QVBoxLayout(m_pFrame); // the graph follows the frame's size
    onFrame->setContentsMargins(0, 0, 0, 0);
    onFrame->addWidget(m_pGraph);
    auto* root = new QHBoxLayout(this);
    root->addWidget(m_pFrame, 1);
    root->addWidget(BuildControls());
    AttachEdits();
    m_ToolTip.Create(this);
    AddTooltips();
    ConnectCommands();
}

QWidget* CInstantFreq::BuildControls()
{
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    auto* traces = new QGridLayout;
    auto* n2Label = new QLabel(QStringLiteral("N2"), panel);
    SetDlgCtrlID(n2Label, IDC_N2_LABEL);
    traces->addWidget(new QLabel(QStringLiteral("N1"), panel), 0, 1);
    traces->addWidget(n2Label, 0, 2);
    traces->addWidget(Placeholder(panel, IDC_N1), 1, 1);
    traces->addWidget(Placeholder(panel, IDC_N2), 1, 2);
    for (auto [e, i, col] : {std::tuple{IDC_N1_E, IDC_N1_I, 1}, {IDC_N2_E, IDC_N2_I, 2}}) {
        auto* group = new QButtonGroup(panel);
        auto* row = new QHBoxLayout;
        for (auto [id, text] : {std::pair{e, "E"}, {i, "I"}}) {
            auto* radio = NewButton<QRadioButton>(panel, id, QString::fromLatin1(text));
            radio->hide(); // the Wilson-Cowan model's only
            group->addButton(radio);
            row->addWidget(radio);
        }
        traces->addLayout(row, 2, col);
    }
    traces->addWidget(new QLabel(QStringLiteral("Thresh"), panel), 3, 0);
    traces->addWidget(Placeholder(panel, IDC_N1_THRESHOLD), 3, 1);
    traces->addWidget(Placeholder(panel, IDC_N2_THRESHOLD), 3, 2);
    traces->addWidget(new QLabel(QStringLiteral("count"), panel), 4, 0);
    for (auto [id, col] : {std::pair{IDC_N1_COUNT, 1}, {IDC_N2_COUNT, 2}}) {
        QLineEdit* count = Placeholder(panel, id);
        count->setReadOnly(true);
        count->setFocusPolicy(Qt::ClickFocus);
        traces->addWidget(count, 4, col);
    }
    m_pN1Colour = new CClrButton(panel);
    SetDlgCtrlID(m_pN1Colour, IDC_N1_COLOUR);
    m_pN2Colour = new CClrButton(panel);
    SetDlgCtrlID(m_pN2Colour, IDC_N2_COLOUR);
    for (CClrButton* button : {m_pN1Colour, m_pN2Colour})
        button->setFixedSize(24, 18);
    traces->addWidget(m_pN1Colour, 5, 1, Qt::AlignHCenter);
    traces->addWidget(m_pN2Colour, 5, 2, Qt::AlignHCenter);
    column->addLayout(traces);

    auto* gapRow = new QHBoxLayout;
    gapRow->addWidget(new QLabel(QStringLiteral("Minimum gap (ms)"), panel));
    gapRow->addWidget(Placeholder(panel, IDC_MIN_GAP));
    column->addLayout(gapRow);
    auto* sweepRow = new QHBoxLayout;
    sweepRow->addWidget(new QLabel(QStringLiteral("Sweep"), panel));
    sweepRow->addWidget(Placeholder(panel, IDC_SWEEP, 50));
    sweepRow->addWidget(NewButton<QCheckBox>(panel, IDC_CONCAT, QStringLiteral("Concat sweeps")));
    column->addLayout(sweepRow);

    auto* measures = new QGroupBox(QStringLiteral("Parameter"), panel);
    auto* measureGrid = new QGridLayout(measures);
    const char* const names[] = {"Frequency",  "Interval",       "Duration",
                                 "Duty cycle", "Phase (2 in 1)", "Latency (2  - 1)"};
    for (int i = 0; i < 6; ++i)
        measureGrid->addWidget(NewButton<QRadioButton>(measures, IDC_FREQUENCY + i, QString::fromUtf8(names[i])), i % 3,
                               i / 3);
    column->addWidget(measures);
    auto* show = new QGroupBox(QStringLiteral("Show"), panel);
    auto* showRow = new QHBoxLayout(show);
    for (auto [id, text] : {std::pair{IDC_ALL, "All"}, {IDC_AVERAGE, "Average"}, {IDC_MEDIAN, "Median"}})
        showRow->addWidget(NewButton<QRadioButton>(show, id, QString::fromLatin1(text)));
    column->addWidget(show);

    // The graph type and bin size are not offered.
    auto* type = new QGroupBox(QStringLiteral("Graph type"), panel);
    auto* typeRow = new QHBoxLayout(type);
    typeRow->addWidget(NewButton<QRadioButton>(type, IDC_INSTANTANEOUS, QStringLiteral("Instantaneous")));
    typeRow->addWidget(NewButton<QRadioButton>(type, IDC_INTEGRATED, QStringLiteral("Integrated")));
    auto* binLabel = new QLabel(QStringLiteral("Bin size (ms)"), type);
    SetDlgCtrlID(binLabel, IDC_BIN_SIZE_LABEL);
    typeRow->addWidget(binLabel);
    typeRow->addWidget(Placeholder(type, IDC_BIN_SIZE));
    column->addWidget(type);
    type->hide();

    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(new QLabel(QStringLiteral("Autoscale"), panel));
    scaleRow->addWidget(NewButton<QCheckBox>(panel, IDC_AUTO_X, QStringLiteral("X")));
    scaleRow->addWidget(NewButton<QCheckBox>(panel, IDC_AUTO_Y, QStringLiteral("Y")));
    scaleRow->addWidget(NewButton<QCheckBox>(panel, IDC_GRID, QStringLiteral("Grid")));
    column->addLayout(scaleRow);
    auto* readouts = new QGridLayout;
    for (auto [id, text, row] : {std::tuple{IDC_READ_X, "X", 0}, {IDC_READ_Y, "Y", 1}}) {
        QLineEdit* readout = Placeholder(panel, id, 80);
        readout->setReadOnly(true);
        readout->setFocusPolicy(Qt::ClickFocus);
        readouts->addWidget(new QLabel(QString::fromLatin1(text), panel), row, 0);
        readouts->addWidget(readout, row, 1);
    }
    column->addLayout(readouts);
    column->addStretch();

    auto* tools = new QHBoxLayout;
    tools->addWidget(NewButton<QPushButton>(panel, IDC_LOCATE, QStringLiteral("Locate")));
    for (auto [id, in] : {std::pair{IDC_ZOOM, true}, {IDC_UNZOOM, false}}) {
        auto* button = new QToolButton(panel);
        SetDlgCtrlID(button, id);
        button->setIcon(MagnifierIcon(in));
        tools->addWidget(button);
    }
    column->addLayout(tools);
    auto* copy = CreateGraphCopyButton(
        panel, IDC_COPY, [this](UINT id) { OnCopyCommand(id); }, nullptr);
    connect(copy, &QToolButton::clicked, this, [this] { OnCopyCommand(ID_COPY_IMAGE); });
    auto* close = NewButton<QPushButton>(panel, IDOK, QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, [this] { AskViewToClose(); });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(copy);
    bottom->addWidget(close);
    column->addLayout(bottom);
    return panel;
}

void CInstantFreq::AttachEdits()
{
    m_pSweepEdit = new CEditID(this);
    m_pSweepEdit->AttachBound(IDC_SWEEP, IDC_SWEEP + 1000, this, &m_nSweep);
    m_pN1Edit = new CNeuronEditID(this);
    m_pN1Edit->AttachBound(IDC_N1, IDC_N1 + 1000, this, &m_nN1);
    m_pN2Edit = new CNeuronEditID(this);
    m_pN2Edit->AttachBound(IDC_N2, IDC_N2 + 1000, this, &m_nN2);
    const auto attach = [this](int id, CNumericSpinPropsFloat* props, float* value) {
        auto* edit = new CNumericEditWithSpin(this);
        edit->m_pPropsFloat = props;
        edit->m_pfValue = value;
        edit->SetFloat(false, *value);
        edit->Subclass(id, id + 1000, this);
        edit->Refresh();
        return edit;
    };
    m_pN1Threshold = attach(IDC_N1_THRESHOLD, &m_thresholdProps, &m_fN1Threshold);
    m_pN2Threshold = attach(IDC_N2_THRESHOLD, &m_thresholdProps, &m_fN2Threshold);
    m_pMinGap = attach(IDC_MIN_GAP, &m_gapProps, &m_fMinGap);
    m_pBinSize = attach(IDC_BIN_SIZE, &m_binSizeProps, &m_fBinSize);
}

void CInstantFreq::AddTooltips()
{
    const std::pair<int, const char*> tips[] = {
        {IDC_COPY, "Copy graph image to clipboard (copy data as text via drop-down)"},
        {IDC_SWEEP, "Choose data sweep to graph (only available if >1 sweep)"},
        {IDC_N1, "Select neuron for spike source"},
        {IDC_N1_THRESHOLD, "Set threshold voltage defining spike onset"},
        {IDC_MIN_GAP, "Set the minimum gap between events (useful to collapse bursts and/or prevent spurious "
                      "threshold-crossing due to noise)"},
        {IDC_N1_COUNT, "Show how many events detected in data"},
        {IDC_READ_X, "X-value at current mouse location in graph"},
        {IDC_READ_Y, "Y-value at current mouse location in graph"},
        {IDC_AUTO_X, "Autoscale the X axis"},
        {IDC_AUTO_Y, "Autoscale the Y axis"},
        {IDC_GRID, "Draw gridlines on the graph"},
        {IDC_CONCAT, "Concatenate multiple sweeps into one graph"},
        {IDC_ALL, "Show individual data values within sweep"},
        {IDC_AVERAGE, "Show average within sweep rather than individual data values"},
        {IDC_MEDIAN, "Show median within sweep rather than individual data values"},
        {IDC_FREQUENCY, "Plot instantaneous frequency (reciprocal of interval) against time"},
        {IDC_FREQUENCY + 1, "Plot interval (start to start) against time"},
        {IDC_FREQUENCY + 2, "Plot duration against time"},
        {IDC_FREQUENCY + 3, "Plot duty cycle (duration / period) against time"},
        {IDC_FREQUENCY + 4, "Plot phase (time of N2 occurrence within N1 cycle / N1 period) against time"},
        {IDC_FREQUENCY + 5, "Plot delay (latency) of N2 from previous N1 (ie t(N2) -t(N1)) against time"},
        {IDC_N1_E, "Select excitatory component of WC unit"},
        {IDC_N2_E, "Select excitatory component of WC unit"},
        {IDC_N1_I, "Select inhibitory component of WC unit"},
        {IDC_N2_I, "Select inhibitory component of WC unit"},
        {IDC_LOCATE, "Locate threshold cursor(s) within axes"},
        {IDC_ZOOM, "Zoom: Click then drag around graph region to zoom"},
        {IDC_UNZOOM, "Unzoom: Set default scaling for graph"},
    };
    for (const auto& [id, text] : tips)
        m_ToolTip.AddTool(GetDlgItem(id), QString::fromUtf8(text));
}

void CInstantFreq::ConnectCommands()
{
    const auto on = [this](int id, auto handler) {
        connect(qobject_cast<QAbstractButton*>(GetDlgItem(id)), &QAbstractButton::clicked, this, handler);
    };
    on(IDC_AUTO_X, [this] { OnAutoscale(); });
    on(IDC_AUTO_Y, [this] { OnAutoscale(); });
    on(IDC_GRID, [this] {
        ReadControls();
        m_pGraph->m_bGrid = m_bGrid;
        m_pGraph->update();
    });
    on(IDC_CONCAT, [this] {
        ReadControls();
        m_pSweepEdit->setEnabled(!m_bConcatSweeps);
        Analyse();
    });
    for (int id : {IDC_ALL, IDC_AVERAGE, IDC_MEDIAN})
        on(id, [this] {
            ReadControls();
            Analyse();
        });
    for (int i = 0; i < 6; ++i)
        on(IDC_FREQUENCY + i, [this] { OnParameterChanged(); });
    on(IDC_N1_COLOUR, [this] { OnColour(false); });
    on(IDC_N2_COLOUR, [this] { OnColour(true); });
    on(IDC_LOCATE, [this] { OnLocate(); });
    on(IDC_ZOOM, [this] { OnZoom(); });
    on(IDC_UNZOOM, [this] { OnUnzoom(); });
}

bool CInstantFreq::OnInitDialog()
{
    m_pSweepEdit->SetID(0, false, false);
    m_pN2Edit->setEnabled(false);
    m_pN2Threshold->setEnabled(false);
    m_pN2Colour->setEnabled(false);
    if (m_sources.advHH) {
        m_pN1Edit->setEnabled(false);
        for (int id : {int(IDC_N2), int(IDC_N2_THRESHOLD), int(IDC_N2_LABEL), int(IDC_N2_COUNT), IDC_FREQUENCY + 4,
                       IDC_FREQUENCY + 5, int(IDC_N2_COLOUR)})
            GetDlgItem(id)->hide();
        m_pN2Edit->GetSpin()->hide();
        m_pN2Threshold->GetSpin()->hide();
    }
    if (m_sources.wilCow) {
        for (int id : {IDC_N1_E, IDC_N1_I, IDC_N2_E, IDC_N2_I})
            GetDlgItem(id)->show();
        GetDlgItem(IDC_N2_E)->setEnabled(false);
        GetDlgItem(IDC_N2_I)->setEnabled(false);
    }
    GetDlgItem(IDC_LOCATE)->setVisible(m_sources.network && !SpikeDisplay());

    m_pGraph->m_bGrid = m_bGrid;
    m_pGraph->m_xMin = 0;
    m_pGraph->m_yMin = 0;
    m_pGraph->m_yLabel = QStringLiteral("Freq (Hz)");
    m_pGraph->m_yMax = 250;
    m_pGraph->AutoscaleX(m_bAutoscaleX);
    m_pGraph->AutoscaleY(m_bAutoscaleY);
    m_pN1Colour->SetFaceColour(m_crN1);
    m_pN2Colour->SetFaceColour(m_crN2);
    auto cursor = std::make_unique<CThreshCursor>();
    cursor->colour = m_crN1;
    m_pView->m_thresholdLines.Add(std::move(cursor));
    WriteControls();
    setMinimumSize(sizeHint());

    if (!ValidateNeuronSelection(false)) {
        AskViewToClose();
        return false;
    }
    if (m_sources.advHH || (m_sources.network && !SpikeDisplay())) {
        DefaultThreshold(m_nN1Trace, m_fN1Threshold);
        if (m_sources.network)
            DefaultThreshold(m_nN2Trace, m_fN2Threshold);
        m_pN1Threshold->Refresh();
        m_pN2Threshold->Refresh();
    }
    UpdateTimeUnits();
    InvalidateMarkers();
    return true;
}

// ---- Controls and data ----

void CInstantFreq::ReadControls()
{
    const auto checked = [this](int id) { return qobject_cast<QAbstractButton*>(GetDlgItem(id))->isChecked(); };
    m_bAutoscaleX = checked(IDC_AUTO_X);
    m_bAutoscaleY = checked(IDC_AUTO_Y);
    m_bGrid = checked(IDC_GRID);
    m_bConcatSweeps = checked(IDC_CONCAT);
    for (int i = 0; i < 6; ++i)
        if (checked(IDC_FREQUENCY + i))
            m_nParameter = i;
    for (int i = 0; i < 3; ++i)
        if (checked(IDC_ALL + i))
            m_nShow = i;
    m_nN1EI = checked(IDC_N1_I) ? 1 : 0;
    m_nN2EI = checked(IDC_N2_I) ? 1 : 0;
}

void CInstantFreq::WriteControls()
{
    const auto check = [this](int id, bool on) { qobject_cast<QAbstractButton*>(GetDlgItem(id))->setChecked(on); };
    check(IDC_AUTO_X, m_bAutoscaleX);
    check(IDC_AUTO_Y, m_bAutoscaleY);
    check(IDC_GRID, m_bGrid);
    check(IDC_CONCAT, m_bConcatSweeps);
    check(IDC_FREQUENCY + std::clamp(m_nParameter, 0, 5), true);
    check(IDC_ALL + std::clamp(m_nShow, 0, 2), true);
    check(m_nN1EI ? IDC_N1_I : IDC_N1_E, true);
    check(m_nN2EI ? IDC_N2_I : IDC_N2_E, true);
    m_pN1Edit->SetID(m_nN1, false, false);
    m_pN2Edit->SetID(m_nN2, false, false);
}

CScopeData* CInstantFreq::ScopeData() const
{
    return m_pView ? m_pView->GetScopeData() : nullptr;
}

bool CInstantFreq::SpikeDisplay() const
{
    const CScopeData* data = ScopeData();
    return m_sources.network && data && data->m_nDisplayMode == 1;
}

TimingScale CInstantFreq::Scale() const
{
    const CScopeData* data = ScopeData();
    TimingScale scale;
    if (!data)
        return scale;
    scale.step = data->m_dStep;
    scale.divisor = std::max(1, int(data->m_nTimeUnitFactor));
    scale.runLength = data->m_dSweepDuration;
    scale.samplesRecorded = data->m_nSamplesPerSweep;
    return scale;
}

CVertAxis* CInstantFreq::TraceAxis(int trace) const
{
    const CScopeData* data = ScopeData();
    if (!data || trace < 0 || trace >= int(data->m_traces.size()) || !data->Trace(trace))
        return nullptr;
    return data->Trace(trace)->m_pAxis;
}

CThreshCursor* CInstantFreq::Cursor(int i) const
{
    const CAddInList& lines = m_pView->m_thresholdLines;
    return i < lines.GetSize() ? dynamic_cast<CThreshCursor*>(lines.GetAt(i)) : nullptr;
}

void CInstantFreq::InvalidateMarkers() const
{
    if (m_pView->m_thresholdLines.IsEmpty())
        return;
    CRect r = m_pView->m_thresholdLines.GetBoundingRect();
    const CPoint scroll = m_pView->GetScrollPosition();
    r.OffsetRect(-scroll.x, -scroll.y);
    r.InflateRect(0, 4);
    InvalidateRect(m_pView, r);
}

void CInstantFreq::Notice(const QString& text, const QString& key) const
{
    CNotifyNoShowAgain(text, 1, QStringLiteral("Notification"), 0).ShowUnlessSuppressed(key);
}

// ---- Analysis ----

TimingEvents CInstantFreq::DetectEvents(int trace, int sweep, float threshold) const
{
    if (SpikeDisplay())
        return SpikeEvents(m_sources.network->StoredSpikes(sweep, trace));
    const CScopeData* data = ScopeData();
    const TimingScale scale = Scale();
    std::span<const float> samples;
    if (data && trace >= 0 && trace < int(data->m_traces.size()) && data->Trace(trace) && sweep >= 0 &&
        sweep < data->Trace(trace)->GetSweepCount())
        samples = data->Trace(trace)->GetSweep(sweep);
    TimingEvents events = DetectThresholdEvents(samples, scale.samplesRecorded, threshold);
    if (m_sources.advHH && m_sources.advHH->AdaptiveStep())
        MapEventsToGrid(events, m_sources.advHH->SampleTimes(sweep), scale.step);
    MergeCloseEvents(events, MinimumGapSamples(m_fMinGap, scale.step, scale.samplesRecorded));
    return events;
}

double CInstantFreq::DefaultXMax() const
{
    const TimingScale s = Scale();
    const int sweeps = m_bConcatSweeps ? m_nSweepCount : 1;
    return (s.samplesRecorded - 1) * s.step * sweeps / s.divisor;
}

void CInstantFreq::Analyse()
{
    m_x.clear();
    m_y.clear();
    m_pGraph->DeleteAllCurves();
    m_pGraph->m_title = QString::fromLatin1(kNoData);
    SetDlgItemText(this, IDC_N1_COUNT, QString());
    SetDlgItemText(this, IDC_N2_COUNT, QString());
    const CScopeData* data = ScopeData();
    if (RunState != RUN_STOPPED || m_nN1Trace == -1 || !data) {
        m_pGraph->update();
        return;
    }
    m_nSweepCount = SpikeDisplay() ? m_sources.network->SpikeSweepCount() : m_pView->m_nCompletedSweeps;
    if (m_nSweep >= m_nSweepCount)
        m_pSweepEdit->SetID(0, false, false);
    // Without a sweep there is none to choose, and nothing to analyse.
    m_pSweepEdit->m_nMaxID = std::max(0, m_nSweepCount - 1);
    if (m_nSweepCount <= 0) {
        m_pGraph->update();
        return;
    }
    if (m_sources.advHH && m_sources.advHH->AdaptiveStep())
        Notice(QStringLiteral("Measurements made with an adaptive integration step (Options: Integration) may have "
                              "limited accuracy."),
               QStringLiteral("CInstantFreq AdvHH adaptive step"));
    if (!(m_sources.network && data->m_nDisplayMode != 0))
        SyncThresholdCursor();
    m_pGraph->m_title.clear();
    if (!m_bAutoscaleX)
        m_pGraph->m_xMax = DefaultXMax();

    const int first = m_bConcatSweeps ? 0 : m_nSweep;
    const int end = m_bConcatSweeps ? m_nSweepCount : m_nSweep + 1;
    const auto events = [this](int trace, float threshold) {
        return [this, trace, threshold](int sweep) { return DetectEvents(trace, sweep, threshold); };
    };
    TimingPoints points;
    if (IsPairMeasure(m_nParameter))
        MeasurePair(Scale(), m_nParameter, m_nShow, first, end, events(m_nN1Trace, m_fN1Threshold),
                    events(m_nN2Trace, m_fN2Threshold), points);
    else
        MeasureSingle(Scale(), m_nParameter, m_nShow, first, end, events(m_nN1Trace, m_fN1Threshold), points);
    m_x = std::move(points.x);
    m_y = std::move(points.y);
    SetDlgItemText(this, IDC_N1_COUNT, QString::number(points.count1));
    if (IsPairMeasure(m_nParameter))
        SetDlgItemText(this, IDC_N2_COUNT, QString::number(points.count2));

    if (m_x.empty())
        m_pGraph->m_title = QString::fromLatin1(kNotEnough);
    else
        m_pGraph->AddCurve(m_x.data(), m_y.data(), int(m_x.size()), RGB(0, 0, 0), m_nShow == kTimingShowAll ? 1 : 4, 0);
    m_pGraph->m_symbolSize = m_nShow == kTimingShowAll ? 2 : 4;
    m_pGraph->UpdateData(false);
    m_pGraph->update();
}

// ---- Measures and controls ----

void CInstantFreq::OnParameterChanged()
{
    ReadControls();
    const MeasureStyle& style = StyleOf(m_nParameter);
    const bool seconds = Scale().divisor != 1;
    m_pGraph->m_yLabel = QString::fromUtf8(seconds ? style.titleS : style.titleMs);
    if (!m_bAutoscaleY)
        m_pGraph->m_yMax = style.yMax;
    CAddInList& lines = m_pView->m_thresholdLines;
    if (style.cursors == 1 && lines.GetSize() > 1) {
        InvalidateMarkers();
        lines.RemoveAt(1);
    } else if (style.cursors == 2 && lines.GetSize() == 1) {
        auto second = std::make_unique<CThreshCursor>();
        second->colour = m_crN2;
        lines.Add(std::move(second));
    }
    CheckDistinctNeurons();
    UpdateControlStates();
    Analyse();
    InvalidateMarkers();
}

void CInstantFreq::UpdateControlStates()
{
    const bool pair = IsPairMeasure(m_nParameter);
    const bool spikes = ScopeData() && ScopeData()->m_nDisplayMode == 1;
    m_pN2Edit->setEnabled(pair);
    m_pN2Edit->GetSpin()->setEnabled(pair);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pN1Threshold, m_pN1Threshold->GetSpin(), m_pMinGap,
                                                      m_pMinGap->GetSpin(), m_pN1Colour})
        w->setEnabled(!spikes);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pN2Threshold, m_pN2Threshold->GetSpin(), m_pN2Colour})
        w->setEnabled(!spikes && pair);
}

void CInstantFreq::CheckDistinctNeurons()
{
    if (m_nN1 == m_nN2 && IsPairMeasure(m_nParameter) && !m_sources.advHH)
        Notice(QStringLiteral("For Phase or Latency analysis neurons 1 and 2 should probably be different."),
               QStringLiteral("CInstantFreq N1/2 should be different"));
}

bool CInstantFreq::NoVisibleTraces() const
{
    AfxMessageBox(QString::fromLatin1(kNoTraces), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool CInstantFreq::ValidateNetwork(bool notify, bool examineN2)
{
    const INetworkTimingSource& net = *m_sources.network;
    const QString n1Key = QStringLiteral("CInstantFreq adjusting N1"),
                  n2Key = QStringLiteral("CInstantFreq adjusting N2");
    const QString n2Text = QStringLiteral("Selected N2 not visible. ") + QString::fromLatin1(kN2SameAsN1);
    if (SpikeDisplay()) {
        const std::vector<int>& shown = net.ShownNeurons();
        if (shown.empty())
            return NoVisibleTraces();
        const auto placeOf = [&](int neuron) {
            const auto at = std::find(shown.begin(), shown.end(), neuron);
            return at == shown.end() ? -1 : int(at - shown.begin());
        };
        m_nN1Trace = placeOf(m_nN1);
        if (m_nN1Trace < 0) {
            m_nN1Trace = 0;
            m_pN1Edit->SetID(shown[0], false, false);
            if (notify)
                Notice(QStringLiteral("Selected N1 not visible. Adjusting."), n1Key);
        }
        if (examineN2) {
            m_nN2Trace = placeOf(m_nN2);
            if (m_nN2Trace < 0) {
                m_nN2Trace = m_nN1Trace;
                m_pN2Edit->SetID(m_nN1, false, false);
                if (notify)
                    Notice(n2Text, n2Key);
            }
        }
        return true;
    }
    const auto traceOf = [&](int neuron) {
        return neuron >= 0 && neuron < net.NeuronCount() ? net.FindNeuronTrace(neuron) : -1;
    };
    m_nN1Trace = traceOf(m_nN1);
    if (m_nN1Trace < 0) {
        for (int n = 0; n < net.NeuronCount() && m_nN1Trace < 0; ++n)
            if (net.IsNeuronShown(n, false) && traceOf(n) >= 0) {
                m_nN1Trace = traceOf(n);
                m_pN1Edit->SetID(n, false, false);
                if (notify)
                    Notice(QStringLiteral("Selected N1 not visible. Adjusting."), n1Key);
            }
        if (m_nN1Trace < 0)
            return NoVisibleTraces();
    }
    if (examineN2) {
        m_nN2Trace = traceOf(m_nN2);
        if (m_nN2Trace < 0) {
            m_nN2Trace = m_nN1Trace;
            m_pN2Edit->SetID(m_nN1, false, false);
            if (notify)
                Notice(n2Text, n2Key);
        }
    }
    return true;
}

bool CInstantFreq::ValidateWilCow(bool notify, bool examineN2)
{
    const IWilCowTimingSource& wc = *m_sources.wilCow;
    const auto traceOf = [&](int unit, int ei) {
        return unit >= 0 && unit < wc.UnitCount() ? wc.FindTraceIndex(unit, ei == 0) : -1;
    };
    ReadControls();
    m_nN1Trace = traceOf(m_nN1, m_nN1EI);
    if (m_nN1Trace < 0) {
        for (int unit = 0; unit < wc.UnitCount() && m_nN1Trace < 0; ++unit)
            for (int ei = 0; ei < 2 && m_nN1Trace < 0; ++ei)
                if ((m_nN1Trace = traceOf(unit, ei)) >= 0) {
                    m_nN1 = unit;
                    m_nN1EI = ei;
                }
        if (m_nN1Trace < 0)
            return NoVisibleTraces();
        WriteControls();
        if (notify)
            Notice(QStringLiteral("Selected sub-unit not visible. Adjusting."),
                   QStringLiteral("CInstantFreq adjusting N1"));
    }
    if (examineN2) {
        m_nN2Trace = traceOf(m_nN2, m_nN2EI);
        if (m_nN2Trace < 0) {
            m_nN2Trace = m_nN1Trace;
            m_nN2 = m_nN1;
            m_nN2EI = m_nN1EI;
            WriteControls();
            if (notify)
                Notice(QStringLiteral("Selected N2 sub-unit not visible. ") + QString::fromLatin1(kN2SameAsN1),
                       QStringLiteral("CInstantFreq adjusting N2"));
        }
    }
    return true;
}

bool CInstantFreq::ValidateNeuronSelection(bool notify)
{
    UpdateControlStates();
    const bool examineN2 = IsPairMeasure(m_nParameter) || !notify;
    if (m_sources.network)
        return ValidateNetwork(notify, examineN2);
    if (m_sources.wilCow)
        return ValidateWilCow(notify, examineN2);
    if (m_sources.advHH) {
        m_nN1Trace = 0;
        if (!m_sources.advHH->MembranePotentialShown()) {
            AfxMessageBox(QStringLiteral("For these analyses you must display the standard membrane potential as a "
                                         "trace."),
                          MB_OK | MB_ICONEXCLAMATION);
            m_nN1Trace = -1;
            return false;
        }
    }
    return true;
}

// ---- Thresholds ----

bool CInstantFreq::DefaultThreshold(int trace, float& threshold) const
{
    const CVertAxis* axis = TraceAxis(trace);
    if (!axis)
        return false;
    threshold = float(axis->m_dTop - (axis->m_dTop - axis->m_dBottom) / 3.0);
    return true;
}

void CInstantFreq::OnLocate()
{
    InvalidateMarkers();
    DefaultThreshold(m_nN1Trace, m_fN1Threshold);
    DefaultThreshold(m_nN2Trace, m_fN2Threshold);
    m_pN1Threshold->Refresh();
    m_pN2Threshold->Refresh();
    Analyse();
    InvalidateMarkers();
}

void CInstantFreq::SyncThresholdCursor()
{
    if (SpikeDisplay() || m_nN1Trace < 0)
        return; // the spike display has no threshold
    const int scrollY = m_pView->GetScrollPosition().y;
    const auto place = [&](int i, int trace, float threshold) {
        CThreshCursor* cursor = Cursor(i);
        const CVertAxis* axis = TraceAxis(trace);
        if (cursor && axis)
            cursor->SetPos(0, axis->ValueToPixel(threshold) + AxisPixelOffset - 3 + scrollY);
    };
    place(0, m_nN1Trace, m_fN1Threshold);
    place(1, m_nN2Trace, m_fN2Threshold);
}

void CInstantFreq::OnThresholdLineMoved(int line, int y)
{
    if (SpikeDisplay() || line < 0 || line > 1)
        return;
    const CVertAxis* axis = TraceAxis(line == 0 ? m_nN1Trace : m_nN2Trace);
    if (!axis)
        return;
    (line == 0 ? m_pN1Threshold : m_pN2Threshold)->SetFloat(false, float(axis->PixelToValue(y - AxisPixelOffset)));
    Analyse();
}

void CInstantFreq::OnColour(bool second)
{
    COLORREF& colour = second ? m_crN2 : m_crN1;
    if (!PickButtonColour(second ? m_pN2Colour : m_pN1Colour, colour))
        return;
    if (CThreshCursor* cursor = Cursor(second ? 1 : 0)) {
        cursor->colour = colour;
        InvalidateMarkers();
    }
}

// ---- Graph ----

void CInstantFreq::OnAutoscale()
{
    ReadControls();
    m_pGraph->AutoscaleX(m_bAutoscaleX);
    m_pGraph->AutoscaleY(m_bAutoscaleY);
    const bool both = m_bAutoscaleX && m_bAutoscaleY;
    GetDlgItem(IDC_ZOOM)->setEnabled(!both);
    GetDlgItem(IDC_UNZOOM)->setEnabled(!both);
}

void CInstantFreq::OnZoom()
{
    const int mode = m_bAutoscaleX ? 0 : m_bAutoscaleY ? 1 : 2;
    const CRect band = TrackRubberBand(m_pGraph, mode);
    if (band.IsRectEmpty())
        return;
    const CRect& plot = m_pGraph->m_plotRect;
    // Corners outside the plot are taken at its edge.
    const auto inside = [&](int x, int y) {
        return CPoint(std::clamp(x, plot.left, plot.right - 1), std::clamp(y, plot.top, plot.bottom - 1));
    };
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    m_pGraph->PointToValue(inside(band.left, band.bottom), x0, y0);
    m_pGraph->PointToValue(inside(band.right, band.top), x1, y1);
    if (!m_bAutoscaleX) {
        m_pGraph->m_xMin = x0;
        m_pGraph->m_xMax = x1;
    }
    if (!m_bAutoscaleY) {
        m_pGraph->m_yMin = y0;
        m_pGraph->m_yMax = y1;
    }
    m_pGraph->UpdateData(false);
    m_pGraph->update();
}

void CInstantFreq::OnUnzoom()
{
    if (!m_bAutoscaleX) {
        m_pGraph->m_xMin = 0;
        m_pGraph->m_xMax = DefaultXMax();
    }
    if (!m_bAutoscaleY) {
        m_pGraph->m_yMin = 0;
        m_pGraph->m_yMax = StyleOf(m_nParameter).yMax;
    }
    m_pGraph->UpdateData(false);
    m_pGraph->update();
}

void CInstantFreq::UpdateTimeUnits()
{
    const bool seconds = Scale().divisor != 1;
    SetDlgItemText(this, IDC_BIN_SIZE_LABEL,
                   seconds ? QStringLiteral("Bin size (s)") : QStringLiteral("Bin size (ms)"));
    m_pGraph->m_xLabel = seconds ? QStringLiteral("time (s)") : QStringLiteral("time (ms)");
    m_pBinSize->m_fDisplayScale = 1.0f / float(Scale().divisor);
    m_pBinSize->Refresh();
    OnParameterChanged();
}

QString CInstantFreq::FormatResultsText() const
{
    const bool seconds = Scale().divisor != 1;
    const MeasureStyle& style = StyleOf(m_nParameter);
    QString text = seconds ? QStringLiteral("time (s)") : QStringLiteral("time (ms)");
    text += QString::fromUtf8(seconds ? style.columnS : style.columnMs);
    for (size_t i = 0; i < m_x.size(); ++i)
        text += FormatC(seconds ? "%.3lf\t%lf\n" : "%.0lf\t%lf\n", m_x[i], m_y[i]);
    return text;
}

void CInstantFreq::OnCopyCommand(UINT id)
{
    switch (id) {
    case ID_COPY_TEXT:
        CopyTextToClipboard(this, FormatResultsText());
        return;
    case ID_SAVE_TEXT:
        SaveTextToFile(FormatResultsText(), {}, QStringLiteral("Save data as text"));
        return;
    case ID_SAVE_IMAGE:
        m_pGraph->SaveImage();
        return;
    default:
        m_pGraph->CopyImageToClipboard();
        return;
    }
}

LRESULT CInstantFreq::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int id = int(wParam);
    if (message == WM_GRAPH_MOUSEMOVE) {
        const int decimals = Scale().divisor == 1 ? 0 : 3;
        SetDlgItemText(this, IDC_READ_X, FormatC("%.*lf", decimals, *reinterpret_cast<const double*>(wParam)));
        SetDlgItemText(this, IDC_READ_Y, FormatC("%.*lf", 3, *reinterpret_cast<const double*>(lParam)));
    } else if (message == WM_EDIT_IDCHANGED && (id == IDC_N1 || id == IDC_N2)) {
        InvalidateMarkers();
        ValidateNeuronSelection(true);
        CheckDistinctNeurons();
        Analyse();
        InvalidateMarkers();
    } else if (message == WM_EDIT_IDCHANGED && id == IDC_SWEEP) {
        Analyse();
    } else if (message == WM_NUMERIC_CHANGED && (id == IDC_N1_THRESHOLD || id == IDC_N2_THRESHOLD)) {
        InvalidateMarkers();
        Analyse();
        InvalidateMarkers();
    } else if (message == WM_NUMERIC_CHANGED && id == IDC_MIN_GAP) {
        Analyse();
    }
    return 0;
}
