// The timing analysis window's controls: made, given their tooltips and commands, read
// and written.
#include "graphs/InstantFreq.h"

#include "controls/ClrButton.h"
#include "controls/EditID.h"
#include "controls/NumericEditWithSpin.h"
#include "graphs/XYGraph.h"
#include "platform/Controls.h"
#include "platform/Ui.h"
#include "scope/DatumLine.h"
#include "scope/ScopeView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

namespace {

// The zoom and unzoom buttons' pictures: a magnifying glass with a plus or a minus.
QIcon MagnifierIcon(bool zoomIn)
{
    QPixmap pixmap(20, 20);
    // A new QPixmap holds undefined pixels, so it is cleared to transparent before anything is
    // painted on it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0), 2));
    p.drawEllipse(QRectF(2, 2, 11, 11));
    p.drawLine(QPointF(12, 12), QPointF(18, 18));
    p.setPen(QPen(QColor(0, 0, 0), 1.5));
    // The lens spans 2 to 13 both ways, so its centre is at 7.5. This bar, and the upright one
    // that turns a minus into a plus, each run from 5 to 10 through that centre.
    p.drawLine(QPointF(5, 7.5), QPointF(10, 7.5));
    if (zoomIn)
        p.drawLine(QPointF(7.5, 5), QPointF(7.5, 10));
    return QIcon(pixmap);
}

// Makes a fixed-width line edit that holds a place in the layout under its id. AttachEdits later
// finds most of these by id and gives them their editing behaviour; the two count boxes stay plain
// line edits.
QLineEdit* Placeholder(QWidget* parent, int id, int width = 56)
{
    auto* edit = NewControl<QLineEdit>(parent, id);
    edit->setFixedWidth(width);
    return edit;
}

} // namespace

// ---- Building ----

QWidget* CInstantFreq::GetDlgItem(int id) const
{
    // The :: is needed because the unqualified name would find this member, which takes only an
    // id.
    return ::GetDlgItem(this, id);
}

// An id that is missing or belongs to something other than a button is ignored, since the cast
// then gives null. A disabled button does not react either, as with a real click.
void CInstantFreq::ClickButton(int id)
{
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
        button->click();
}

// The order matters: AttachEdits, AddTooltips and ConnectCommands all look controls up by id, so
// BuildControls must have made them first, and the tooltip object must be created before tools are
// added to it.
void CInstantFreq::Build()
{
    QVBoxLayout* column = LayOutGraphWindow(this);
    m_pFrame = NewGraphFrame(this, IDC_FRAME, 0);
    m_pFrame->setMinimumSize(440, 330);
    m_pGraph = new CXYGraph(m_pFrame);
    m_pGraph->Create(m_pFrame, QRect(QPoint(0, 0), m_pFrame->size()), IDC_GRAPH);
    // The size passed to Create is just a starting one; once in the frame's layout the graph
    // follows the frame as the window is resized.
    m_pFrame->layout()->addWidget(m_pGraph);
    PlaceGraph(m_pFrame);
    BuildControls(column);
    AttachEdits();
    m_ToolTip.Create(this);
    AddTooltips();
    ConnectCommands();
}

void CInstantFreq::BuildControls(QVBoxLayout* column)
{
    auto* traces = new QGridLayout;
    auto* n2Label = NewControl<QLabel>(this, IDC_N2_LABEL, QStringLiteral("N2"));
    traces->addWidget(new QLabel(QStringLiteral("N1"), this), 0, 1);
    traces->addWidget(n2Label, 0, 2);
    traces->addWidget(Placeholder(this, IDC_N1), 1, 1);
    traces->addWidget(Placeholder(this, IDC_N2), 1, 2);
    for (auto [e, i, col] : {std::tuple{IDC_N1_E, IDC_N1_I, 1}, {IDC_N2_E, IDC_N2_I, 2}}) {
        auto* row = new QHBoxLayout;
        for (auto [id, text] : {std::pair{e, "E"}, {i, "I"}}) {
            auto* radio = NewControl<QRadioButton>(this, id, QString::fromLatin1(text));
            radio->hide(); // the Wilson-Cowan model's only
            row->addWidget(radio);
        }
        // All four radios have the window as parent, and Qt makes radios with one parent exclude
        // each other. A group per pair lets N1 and N2 each keep a choice of their own.
        GroupRadios(this, {e, i});
        traces->addLayout(row, 2, col);
    }
    traces->addWidget(new QLabel(QStringLiteral("Thresh"), this), 3, 0);
    traces->addWidget(Placeholder(this, IDC_N1_THRESHOLD), 3, 1);
    traces->addWidget(Placeholder(this, IDC_N2_THRESHOLD), 3, 2);
    traces->addWidget(new QLabel(QStringLiteral("count"), this), 4, 0);
    for (auto [id, col] : {std::pair{IDC_N1_COUNT, 1}, {IDC_N2_COUNT, 2}}) {
        QLineEdit* count = Placeholder(this, id);
        count->setReadOnly(true);
        // The Tab key passes over the counts, but a click still gives them focus so that their
        // text can be selected and copied.
        count->setFocusPolicy(Qt::ClickFocus);
        traces->addWidget(count, 4, col);
    }
    m_pN1Colour = NewControl<CClrButton>(this, IDC_N1_COLOUR);
    m_pN2Colour = NewControl<CClrButton>(this, IDC_N2_COLOUR);
    for (CClrButton* button : {m_pN1Colour, m_pN2Colour})
        button->setFixedSize(24, 18);
    traces->addWidget(m_pN1Colour, 5, 1, Qt::AlignHCenter);
    traces->addWidget(m_pN2Colour, 5, 2, Qt::AlignHCenter);
    column->addLayout(traces);

    auto* gapRow = new QHBoxLayout;
    gapRow->addWidget(new QLabel(QStringLiteral("Minimum gap (ms)"), this));
    gapRow->addWidget(Placeholder(this, IDC_MIN_GAP));
    column->addLayout(gapRow);
    auto* sweepRow = new QHBoxLayout;
    sweepRow->addWidget(new QLabel(QStringLiteral("Sweep"), this));
    sweepRow->addWidget(Placeholder(this, IDC_SWEEP, 50));
    sweepRow->addWidget(NewControl<QCheckBox>(this, IDC_CONCAT, QStringLiteral("Concat sweeps")));
    column->addLayout(sweepRow);

    auto* measures = new QGroupBox(QStringLiteral("Parameter"), this);
    auto* measureGrid = new QGridLayout(measures);
    const char* const names[] = {"Frequency",  "Interval",       "Duration",
                                 "Duty cycle", "Phase (2 in 1)", "Latency (2  - 1)"};
    // The button's id is IDC_FREQUENCY plus its place in names, and ReadControls turns the id back
    // into the measure number, so names must stay in the order of the measures. The grid fills
    // downwards, three to a column: i = 4, phase, lands in row 1, column 1.
    for (int i = 0; i < 6; ++i)
        measureGrid->addWidget(NewControl<QRadioButton>(measures, IDC_FREQUENCY + i, QString::fromUtf8(names[i])),
                               i % 3, i / 3);
    column->addWidget(measures);
    auto* show = new QGroupBox(QStringLiteral("Show"), this);
    auto* showRow = new QHBoxLayout(show);
    // ReadControls and WriteControls reach these three as IDC_ALL + 0, 1 and 2, so their ids must
    // stay consecutive and in this order.
    for (auto [id, text] : {std::pair{IDC_ALL, "All"}, {IDC_AVERAGE, "Average"}, {IDC_MEDIAN, "Median"}})
        showRow->addWidget(NewControl<QRadioButton>(show, id, QString::fromLatin1(text)));
    column->addWidget(show);

    // The graph type and bin size are not offered.
    auto* type = new QGroupBox(QStringLiteral("Graph type"), this);
    auto* typeRow = new QHBoxLayout(type);
    typeRow->addWidget(NewControl<QRadioButton>(type, IDC_INSTANTANEOUS, QStringLiteral("Instantaneous")));
    typeRow->addWidget(NewControl<QRadioButton>(type, IDC_INTEGRATED, QStringLiteral("Integrated")));
    auto* binLabel = NewControl<QLabel>(type, IDC_BIN_SIZE_LABEL, QStringLiteral("Bin size (ms)"));
    typeRow->addWidget(binLabel);
    typeRow->addWidget(Placeholder(type, IDC_BIN_SIZE));
    column->addWidget(type);
    // The group is hidden rather than left out because AttachEdits still attaches an edit to
    // IDC_BIN_SIZE.
    type->hide();

    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(new QLabel(QStringLiteral("Autoscale"), this));
    scaleRow->addWidget(NewControl<QCheckBox>(this, IDC_AUTO_X, QStringLiteral("X")));
    scaleRow->addWidget(NewControl<QCheckBox>(this, IDC_AUTO_Y, QStringLiteral("Y")));
    scaleRow->addWidget(NewControl<QCheckBox>(this, IDC_GRID, QStringLiteral("Grid")));
    column->addLayout(scaleRow);
    auto* readouts = new QGridLayout;
    QLineEdit* readX = NewReadout(this, IDC_READ_X);
    QLineEdit* readY = NewReadout(this, IDC_READ_Y);
    for (QLineEdit* readout : {readX, readY})
        readout->setFixedWidth(80);
    AddReadoutRows(readouts, 0, readX, readY);
    column->addLayout(readouts);
    column->addStretch();

    auto* tools = new QHBoxLayout;
    tools->addWidget(NewControl<QPushButton>(this, IDC_LOCATE, QStringLiteral("Locate")));
    for (auto [id, in] : {std::pair{IDC_ZOOM, true}, {IDC_UNZOOM, false}}) {
        auto* button = NewControl<QToolButton>(this, id);
        button->setIcon(MagnifierIcon(in));
        tools->addWidget(button);
    }
    column->addLayout(tools);
    QToolButton* copy = NewCopyButton(
        this, IDC_COPY, [this](UINT id) { OnCopyCommand(id); }, true);
    // The view owns this window, so the button asks the view to close it instead of closing or
    // deleting it here.
    AddButtonRow({copy, NewCloseButton(this, [this] { AskViewToClose(); })}, false);
}

void CInstantFreq::AttachEdits()
{
    m_pSweepEdit = new CEditID(this);
    // The edits are bound to the window's own members, which is why ReadControls deals with
    // buttons only. The second id is the edit's plus 1000: 1228 gives 2228, clear of the window's
    // IDC ids, which end at 1992.
    m_pSweepEdit->AttachBound(IDC_SWEEP, IDC_SWEEP + 1000, this, &m_nSweep);
    m_pN1Edit = new CNeuronEditID(this);
    m_pN1Edit->AttachBound(IDC_N1, IDC_N1 + 1000, this, &m_nN1);
    m_pN2Edit = new CNeuronEditID(this);
    m_pN2Edit->AttachBound(IDC_N2, IDC_N2 + 1000, this, &m_nN2);
    const auto attach = [this](int id, CNumericSpinPropsFloat* props, float* value) {
        auto* edit = new CNumericEditWithSpin(this);
        edit->Bind(value, props);
        edit->Subclass(id, id + 1000, this);
        return edit;
    };
    // Both thresholds use the same props object, so they cannot be given different number settings
    // without splitting it.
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
    // Each id in the table must belong to a control that BuildControls has made, as the lookup
    // result is passed on unchecked.
    for (const auto& [id, text] : tips)
        m_ToolTip.AddTool(GetDlgItem(id), QString::fromUtf8(text));
}

void CInstantFreq::ConnectCommands()
{
    // Handlers hang on clicked, which Qt emits for a user's click or click() but not for
    // setChecked. WriteControls can therefore set the buttons without starting an analysis. The id
    // must be that of a button, because the cast is not checked.
    const auto on = [this](int id, auto handler) {
        connect(qobject_cast<QAbstractButton*>(GetDlgItem(id)), &QAbstractButton::clicked, this, handler);
    };
    on(IDC_AUTO_X, [this] { OnAutoscale(); });
    on(IDC_AUTO_Y, [this] { OnAutoscale(); });
    // The grid changes only how the graph is drawn, so a repaint is enough and the events are not
    // detected again.
    on(IDC_GRID, [this] {
        ReadControls();
        m_pGraph->m_bGrid = m_bGrid;
        m_pGraph->update();
    });
    // ReadControls has to run first, as the next line uses the flag it updates. With the sweeps
    // joined end to end there is no single sweep to choose, so the sweep edit is disabled.
    on(IDC_CONCAT, [this] {
        ReadControls();
        m_pSweepEdit->setEnabled(!m_bConcatSweeps);
        Analyse();
    });
    // The choice must reach m_nShow through ReadControls before Analyse runs, or the graph would
    // still show the previous one.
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

// Fits the controls to the kind of source, then checks the neurons, sets default thresholds and
// runs the first analysis. The analysis comes after the thresholds and the sweep are set, so that
// it starts from them. It needs the controls that Build makes.
bool CInstantFreq::OnInitDialog()
{
    // A starting value only. Once the neurons are validated, the last completed sweep replaces it,
    // counted from 0: three completed sweeps give 2, and none gives 0 rather than -1.
    m_pSweepEdit->SetID(0, false, false);
    // N2's inputs start disabled because only phase and latency use N2's events; the other four
    // measures need N1 alone.
    m_pN2Edit->setEnabled(false);
    m_pN2Threshold->setEnabled(false);
    m_pN2Colour->setEnabled(false);
    if (m_sources.advHH) {
        m_pN1Edit->setEnabled(false);
        // Phase and latency go together with N2's controls, since neither can be measured without
        // N2. The casts give the list a single type: IDC_FREQUENCY + 4 is an int, while the bare
        // names are enumerators.
        for (int id : {int(IDC_N2), int(IDC_N2_THRESHOLD), int(IDC_N2_LABEL), int(IDC_N2_COUNT), IDC_FREQUENCY + 4,
                       IDC_FREQUENCY + 5, int(IDC_N2_COLOUR)})
            GetDlgItem(id)->hide();
        // The spins are widgets apart from their edits, so hiding an edit by its id would leave
        // its spin on show.
        m_pN2Edit->GetSpin()->hide();
        m_pN2Threshold->GetSpin()->hide();
    }
    // BuildControls hides these radios for every model; here they are shown again. N2's pair
    // starts disabled like the rest of N2's inputs.
    if (m_sources.wilCow) {
        for (int id : {IDC_N1_E, IDC_N1_I, IDC_N2_E, IDC_N2_I})
            GetDlgItem(id)->show();
        GetDlgItem(IDC_N2_E)->setEnabled(false);
        GetDlgItem(IDC_N2_I)->setEnabled(false);
    }
    // Locate places thresholds within the axes of a network's traces, so it is offered neither for
    // other models nor in the spike display.
    GetDlgItem(IDC_LOCATE)->setVisible(m_sources.network && !SpikeDisplay());

    m_pGraph->m_bGrid = m_bGrid;
    // The graph starts out as a frequency plot from 0 to 250 Hz, ready for the first analysis.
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
    // The view's list takes ownership of N1's threshold line, and cursor is null from here on. The
    // line gets the same colour as N1's button.
    m_pView->m_thresholdLines.Add(std::move(cursor));
    WriteControls();
    // This comes after the showing and hiding above, because a layout leaves hidden controls out
    // of its size hint.
    setMinimumSize(sizeHint());

    // The first check is made without notifying the user. If it fails, the method stops before any
    // threshold is set or any event looked for.
    if (!ValidateNeuronSelection(false)) {
        AskViewToClose();
        return false;
    }
    // Other sources, and the network's spike display, keep the thresholds they already have. N2's
    // default is set for a network only, as the other case here, advHH, has its N2 controls
    // hidden.
    if (m_sources.advHH || (m_sources.network && !SpikeDisplay())) {
        DefaultThreshold(m_nN1Trace, m_fN1Threshold);
        if (m_sources.network)
            DefaultThreshold(m_nN2Trace, m_fN2Threshold);
        // The thresholds were changed in the members, not through the edits, so the edits must be
        // told to show the new values.
        m_pN1Threshold->Refresh();
        m_pN2Threshold->Refresh();
    }
    UpdateTimeUnits();
    // A finished run is analysed at once, on its latest sweep, with its threshold lines
    // in place; during a run the lines show where the thresholds lie.
    m_pSweepEdit->SetID(std::max(0, m_pView->m_nCompletedSweeps - 1), false, false);
    // The line is synchronised after the default thresholds are set, so that it appears at the
    // value the analysis uses.
    if (ShowsThresholdLines())
        SyncThresholdCursor();
    Analyse();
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
    // The offset of the checked radio is the measure: id 1986 is 1984 + 2, which stores 2,
    // duration. If none is checked, the previous measure stays.
    for (int i = 0; i < 6; ++i)
        if (checked(IDC_FREQUENCY + i))
            m_nParameter = i;
    for (int i = 0; i < 3; ++i)
        if (checked(IDC_ALL + i))
            m_nShow = i;
    m_nN1EI = checked(IDC_N1_I) ? 1 : 0;
    m_nN2EI = checked(IDC_N2_I) ? 1 : 0;
}

// The reverse of ReadControls, plus the two neuron edits. The threshold and gap edits are not
// written here, so code that changes those members must refresh their edits itself, as
// OnInitDialog does for the thresholds.
void CInstantFreq::WriteControls()
{
    const auto check = [this](int id, bool on) { qobject_cast<QAbstractButton*>(GetDlgItem(id))->setChecked(on); };
    check(IDC_AUTO_X, m_bAutoscaleX);
    check(IDC_AUTO_Y, m_bAutoscaleY);
    check(IDC_GRID, m_bGrid);
    check(IDC_CONCAT, m_bConcatSweeps);
    // Clamping keeps the id on one of the six radios: a stored 9 checks 1989, latency. The member
    // itself keeps the 9 until ReadControls next runs.
    check(IDC_FREQUENCY + std::clamp(m_nParameter, 0, 5), true);
    check(IDC_ALL + std::clamp(m_nShow, 0, 2), true);
    // Checking one radio of a pair clears the other through their group, so only the chosen one
    // has to be set.
    check(m_nN1EI ? IDC_N1_I : IDC_N1_E, true);
    check(m_nN2EI ? IDC_N2_I : IDC_N2_E, true);
    m_pN1Edit->SetID(m_nN1, false, false);
    m_pN2Edit->SetID(m_nN2, false, false);
}
