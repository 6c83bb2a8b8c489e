/*
 * Collects one sweep's samples in two parallel arrays, m_x and m_y, which the graph reads in
 * place. StartSweep empties them and stores the first sample, AddPoint appends the rest and turns
 * a derivative axis from raw values into slopes, and RebuildVariables finishes with colours,
 * autoscaling and the output buttons. Restart refills the variable lists; the choices there decide
 * which axis is differentiated, the default limits and the captions. The drawing, the text and the
 * 3-D view leave out the newest sample, whose slot may still hold a raw value.
 */
#include "graphs/PhasePlot.h"

#include "controls/Clipboard.h"
#include "controls/Colours.h"
#include "controls/FileHelpers.h"
#include "graphs/3dPhasePlane.h"
#include "graphs/OpenGLWnd.h"
#include "graphs/PhasePlaneGraph.h"
#include "modelbase/AppState.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Ui.h"
#include "scope/ScopeData.h"
#include "scope/ScopeView.h"
#include "scope/VertAxis.h"
#include "tooltip/RichToolTip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

const QString CPhasePlot::kDerivativeEntry = QStringLiteral("dV/dt (mV/ms)");

namespace {

// Default limits of a derivative axis, in mV/ms; other variables take theirs from their trace's
// scope axis.
constexpr double kDerivativeLow = -100.0;
constexpr double kDerivativeHigh = 350.0;

template <class Control> Control* PhaseControl(QWidget* parent, int id, const QString& text, const char* tip)
{
    auto* control = NewControl<Control>(parent, id, text);
    if (tip)
        AddToolTip(control, QString::fromUtf8(tip));
    return control;
}

} // namespace

// The order matters: Restart fills the combo boxes that Build makes, and SetAxisDefaults needs the
// choices and the derivative index that Restart finds.
CPhasePlot::CPhasePlot(CScopeView* view) : CViewOwnedWindow(view, [view] { view->ClosePhasePlot(); }), m_pView(view)
{
    setWindowTitle(QStringLiteral("Phase Plot"));
    MarkDlgRoot(this);
    m_nFirstChoice = 0;
    m_nSecondChoice = 1;
    m_readout.ClearOnLeave();
    Build();
    Restart();
    SetAxisDefaults();
    setMinimumSize(sizeHint());
}

CPhasePlot::~CPhasePlot() = default;

void CPhasePlot::Toggle(CScopeView* view)
{
    if (view->m_pPhasePlot) {
        view->ClosePhasePlot();
        return;
    }
    auto plot = std::make_unique<CPhasePlot>(view);
    CPhasePlot* made = plot.get();
    // The move empties plot, so the window is reached through made from here on.
    view->m_pPhasePlot = std::move(plot);
    made->show();
    made->Restart();
    if (RunState == RUN_STOPPED)
        view->UpdatePhasePlot();
}

void CPhasePlot::Build()
{
    m_pGraph = NewControl<CPhasePlaneGraph>(this, IDC_GRAPH);
    m_pGraph->setMinimumSize(420, 320);

    m_pYCombo = NewControl<QComboBox>(this, IDC_Y_COMBO);
    AddToolTip(m_pYCombo, QStringLiteral("Select the parameter to plot on the Y axis (normally dV/dt or n)"));
    m_pXCombo = NewControl<QComboBox>(this, IDC_X_COMBO);
    AddToolTip(m_pXCombo, QStringLiteral("Select the parameter to plot on the X axis (normally V)"));
    m_pColourTime = PhaseControl<QCheckBox>(this, IDC_COLOUR_TIME, QStringLiteral("Colour time"),
                                            "Colour-code time (dark = early, light = late)");
    m_pDrawGrid =
        PhaseControl<QCheckBox>(this, IDC_DRAW_GRID, QStringLiteral("Draw grid"), "Draw gridlines on the graph");
    m_pAutoX = PhaseControl<QCheckBox>(this, IDC_AUTO_X, QStringLiteral("X"), "Autoscale the X axis");
    m_pAutoY = PhaseControl<QCheckBox>(this, IDC_AUTO_Y, QStringLiteral("Y"), "Autoscale the Y axis");
    // Never shown, but it has to exist: Restart looks it up by id and uses the result unchecked.
    auto* filter = PhaseControl<QCheckBox>(this, IDC_FILTER_DERIV, QStringLiteral("Filter deriv"), nullptr);
    filter->hide();
    m_pReadoutX = NewControl<QLabel>(this, IDC_READOUT_X);
    AddToolTip(m_pReadoutX, QStringLiteral("Show graph X value at mouse location"));
    m_pReadoutY = NewControl<QLabel>(this, IDC_READOUT_Y);
    AddToolTip(m_pReadoutY, QStringLiteral("Show graph Y value at mouse location"));
    for (QLabel* readout : {m_pReadoutX, m_pReadoutY}) {
        readout->setFrameShape(QFrame::Box);
        readout->setMinimumWidth(70);
    }
    m_p3D = PhaseControl<QPushButton>(this, IDC_3D, QStringLiteral("3 D"), "Show Phase-Plot in 3D view (time = z)");
    connect(m_p3D, &QPushButton::clicked, this, [this] { On3D(); });
    m_pCopy = NewCopyButton(
        this, IDC_COPY, [this](UINT id) { OnCopyCommand(id); }, true);
    AddToolTip(m_pCopy, QStringLiteral("Copy the view as a bitmap, or as text through drop-down menu "));
    auto* close = NewCloseButton(this, [this] { AskViewToClose(); });
    AddToolTip(close, QStringLiteral("Close Phase-Plot view"));

    QVBoxLayout* side = LayOutGraphWindow(this);
    PlaceGraph(m_pGraph);
    side->addWidget(new QLabel(QStringLiteral("Y axis"), this));
    side->addWidget(m_pYCombo);
    side->addWidget(new QLabel(QStringLiteral("X axis"), this));
    side->addWidget(m_pXCombo);
    auto* autoRow = new QHBoxLayout;
    autoRow->addWidget(new QLabel(QStringLiteral("Autoscale"), this));
    autoRow->addWidget(m_pAutoX);
    autoRow->addWidget(m_pAutoY);
    side->addLayout(autoRow);
    side->addWidget(m_pColourTime);
    side->addWidget(m_pDrawGrid);
    side->addWidget(filter);
    auto* readouts = new QGridLayout;
    AddReadoutRows(readouts, 0, m_pReadoutX, m_pReadoutY);
    side->addLayout(readouts);
    side->addStretch();
    side->addWidget(m_p3D);
    side->addWidget(m_pCopy);
    side->addWidget(close);

    m_pColourTime->setChecked(m_bColourTime != 0);
    m_pDrawGrid->setChecked(m_bDrawGrid != 0);
    m_pGraph->m_bGrid = m_bDrawGrid;
    // clicked comes from the user and not from setChecked, so the setChecked calls above run none
    // of these handlers.
    connect(m_pDrawGrid, &QCheckBox::clicked, this, [this](bool on) {
        m_bDrawGrid = on ? 1 : 0;
        m_pGraph->m_bGrid = m_bDrawGrid;
        m_pGraph->update();
    });
    // Switched on during a sweep, this still draws black: m_colours is empty until
    // RebuildVariables, and the graph uses colours only when there is one for each point.
    connect(m_pColourTime, &QCheckBox::clicked, this, [this](bool on) {
        m_bColourTime = on ? 1 : 0;
        m_pGraph->SetColours(m_bColourTime ? &m_colours : nullptr);
    });
    connect(m_pAutoX, &QCheckBox::clicked, this, [this](bool on) {
        m_bAutoscaleX = on ? 1 : 0;
        m_pGraph->ReadXScale(on);
    });
    connect(m_pAutoY, &QCheckBox::clicked, this, [this](bool on) {
        m_bAutoscaleY = on ? 1 : 0;
        m_pGraph->ReadYScale(on);
    });
    // activated is likewise the user's choice alone, so Restart can refill the lists and set the
    // indexes without starting a replay.
    for (QComboBox* combo : {m_pXCombo, m_pYCombo})
        connect(combo, &QComboBox::activated, this, [this] { OnVariableChanged(); });
    EnableOutputs(false);
}

// ---- Feeding ----

void CPhasePlot::EnableOutputs(bool on)
{
    m_pCopy->setEnabled(on);
    // A trajectory needs two drawn points and a time span between them.
    m_p3D->setEnabled(on && PointCount() >= kMinTrajectoryPoints);
    // Without OpenGL the button stays enabled; its tooltip gives the reason.
    QString why;
    if (m_p3D->isEnabled() && !COpenGLWnd::OpenGLAvailable(&why))
        AddToolTip(m_p3D, QStringLiteral("Show Phase-Plot in 3D view (time = z)\nThe 3-D view cannot be drawn here: ") +
                              why + QLatin1Char('.'));
}

// The first sample is only stored. The graph is attached again by AddPoint when the second one
// arrives.
void CPhasePlot::StartSweep(double x, double y, double step)
{
    m_x.clear();
    m_y.clear();
    m_colours.clear();
    m_pGraph->ClearData();
    EnableOutputs(false);
    m_fStep = float(step);
    m_x.push_back(float(x));
    m_y.push_back(float(y));
}

// Slopes are made in place, one sample behind. With a step of 0.05 ms and V going from -60 to -59,
// slot 0 becomes (-59 + 60) / 0.05 = 20 mV/ms, while slot 1 keeps the raw -59 until the next
// sample has been subtracted from it. Overwriting slot n here would spoil the next slope.
void CPhasePlot::AddPoint(double x, double y)
{
    if (m_x.empty())
        return; // no sweep started
    m_x.push_back(float(x));
    m_y.push_back(float(y));
    const size_t n = m_x.size() - 1;
    // The derivative of a sample is known once the next one arrives.
    const bool stepOk = m_fStep != 0.0f;
    // The first choice is the Y axis, the second the X axis. A zero step leaves the raw values in
    // place instead of dividing by it.
    if (m_nDerivEntry >= 0 && m_nFirstChoice == m_nDerivEntry && stepOk)
        m_y[n - 1] = (m_y[n] - m_y[n - 1]) / m_fStep;
    if (m_nDerivEntry >= 0 && m_nSecondChoice == m_nDerivEntry && stepOk)
        m_x[n - 1] = (m_x[n] - m_x[n - 1]) / m_fStep;
    // The graph is given the vectors themselves, not their data, so later push_backs may
    // reallocate. DrawAxes marks the drawing as live and must precede the first AddedPoint, as it
    // resets the last index to 0.
    if (n == 1) {
        m_pGraph->SetData(&m_x, &m_y, nullptr, 0);
        m_pGraph->DrawAxes();
    }
    m_pGraph->AddedPoint(int(n));
}

void CPhasePlot::RebuildVariables()
{
    ReadControls();
    const size_t n = m_x.size();
    m_colours.resize(n);
    // Shades rise with time from 0.15 and stay below 0.75: four samples get 0.15, 0.30, 0.45 and
    // 0.60.
    for (size_t i = 0; i < n; ++i)
        m_colours[i] = ShadeColour(false, 0, 0.15 + 0.6 * double(i) / double(n));
    // Five samples give last = 4, so points 0 to 3 are drawn. SetData has to come before the
    // ReadXScale and ReadYScale calls, because autoscaling fits the points up to this index.
    const int last = std::max(0, int(n) - 1);
    m_pGraph->SetData(&m_x, &m_y, m_bColourTime ? &m_colours : nullptr, last);
    m_pGraph->EndLive();
    m_pGraph->ReadXScale(m_bAutoscaleX != 0);
    m_pGraph->ReadYScale(m_bAutoscaleY != 0);
    // Copy is offered only when a point is drawn: the newest one never is.
    EnableOutputs(last >= 1);
}

void CPhasePlot::ClearPlot()
{
    m_x.clear();
    m_y.clear();
    m_colours.clear();
    EnableOutputs(false);
    m_pGraph->ClearData();
}

// ---- Variables and axes ----

void CPhasePlot::ReadControls()
{
    m_nFirstChoice = m_pYCombo->currentIndex();
    m_nSecondChoice = m_pXCombo->currentIndex();
    m_bColourTime = m_pColourTime->isChecked() ? 1 : 0;
    m_bDrawGrid = m_pDrawGrid->isChecked() ? 1 : 0;
    m_bAutoscaleX = m_pAutoX->isChecked() ? 1 : 0;
    m_bAutoscaleY = m_pAutoY->isChecked() ? 1 : 0;
}

// Both combo boxes and m_variableTraces are filled in step, so one index serves all three. The old
// points are dropped first, since they belong to the former choices.
void CPhasePlot::Restart()
{
    m_nDerivEntry = -1;
    ClearPlot();
    m_pXCombo->clear();
    m_pYCombo->clear();
    m_variableTraces.clear();
    const PlotVariables variables = m_pView ? m_pView->GetPlotVariables() : PlotVariables{};
    for (const auto& [trace, name] : variables) {
        // The size before the push_back is the index this entry is about to get. If the name
        // occurs twice, the first one counts.
        if (name == kDerivativeEntry && m_nDerivEntry < 0)
            m_nDerivEntry = int(m_variableTraces.size());
        m_pXCombo->addItem(name);
        m_pYCombo->addItem(name);
        m_variableTraces.push_back(trace);
    }
    // X starts on the second entry and Y on the first. The choices are read back from the boxes
    // because an empty list yields -1.
    m_pXCombo->setCurrentIndex(m_pXCombo->count() > 1 ? 1 : 0);
    m_pYCombo->setCurrentIndex(0);
    m_nFirstChoice = m_pYCombo->currentIndex();
    m_nSecondChoice = m_pXCombo->currentIndex();
    GetDlgItem(this, IDC_FILTER_DERIV)->setEnabled(m_nDerivEntry >= 0);
}

// The default limits are set before the replay; done afterwards, they would overwrite limits that
// autoscaling fitted in RebuildVariables.
void CPhasePlot::OnVariableChanged()
{
    m_nFirstChoice = m_pYCombo->currentIndex();
    m_nSecondChoice = m_pXCombo->currentIndex();
    SetAxisDefaults();
    if (RunState == RUN_STOPPED && m_pView)
        m_pView->UpdatePhasePlot();
}

// Leaves low and high as they were when the choice has no trace or the trace no axis, so the graph
// keeps its present limits.
void CPhasePlot::SetAxisDefault(int choice, float& low, float& high) const
{
    // The test for choice >= 0 is needed: an empty list gives -1, which is also the value of
    // m_nDerivEntry when there is no derivative.
    if (choice >= 0 && choice == m_nDerivEntry) {
        low = kDerivativeLow;
        high = kDerivativeHigh;
        return;
    }
    const CScopeData* data = m_pView ? m_pView->GetScopeData() : nullptr;
    if (!data || choice < 0 || size_t(choice) >= m_variableTraces.size())
        return;
    const int t = m_variableTraces[size_t(choice)];
    if (t < 0 || size_t(t) >= data->m_traces.size() || !data->Trace(t)->m_pAxis)
        return;
    low = float(data->Trace(t)->m_pAxis->m_dBottom);
    high = float(data->Trace(t)->m_pAxis->m_dTop);
}

void CPhasePlot::SetAxisDefaults()
{
    SetAxisDefault(m_nSecondChoice, m_pGraph->m_xMin, m_pGraph->m_xMax);
    SetAxisDefault(m_nFirstChoice, m_pGraph->m_yMin, m_pGraph->m_yMax);
    m_pGraph->UpdateData(false);
    m_pGraph->UpdatePlot();
}

void CPhasePlot::On3D()
{
    // The graph draws every point but the newest: so does the 3-D view.
    const int m = PointCount() - 1;
    // With three samples m is 2 and the times are 0 and one step. With two samples there would be
    // a single time and a z range of zero length.
    if (m + 1 < kMinTrajectoryPoints)
        return;
    std::vector<float> times(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i)
        times[size_t(i)] = float(i) * m_fStep;
    C3dPhasePlane plane(this);
    // These are bare pointers into the vectors, valid only while none of them is cleared or grows.
    // StartSweep disables the 3 D button.
    plane.m_pX = m_x.data();
    plane.m_pY = m_y.data();
    plane.m_pZ = times.data();
    // Time colours are passed on whatever the Colour time box says, provided there is one for each
    // point.
    plane.m_pTimeColours = m_colours.size() >= size_t(m) ? m_colours.data() : nullptr;
    plane.m_nCount = m;
    plane.m_fMinX = m_pGraph->m_xMin;
    plane.m_fMaxX = m_pGraph->m_xMax;
    plane.m_fMinY = m_pGraph->m_yMin;
    plane.m_fMaxY = m_pGraph->m_yMax;
    plane.m_fMinZ = 0.0f;
    plane.m_fMaxZ = times.back();
    plane.m_strXCaption = QStringLiteral("X = ") + VariableName(m_nSecondChoice);
    plane.m_strYCaption = QStringLiteral("Y = ") + VariableName(m_nFirstChoice);
    plane.m_background = RGB(255, 255, 255);
    plane.DoModal();
}

// Gives an empty name when the choice or its trace index is out of range, so captions and the text
// header still form.
QString CPhasePlot::VariableName(int choice) const
{
    if (choice >= 0 && choice == m_nDerivEntry)
        return QStringLiteral("dV/dT");
    const CScopeData* data = m_pView ? m_pView->GetScopeData() : nullptr;
    if (!data || choice < 0 || size_t(choice) >= m_variableTraces.size())
        return {};
    const int t = m_variableTraces[size_t(choice)];
    return t >= 0 && size_t(t) < data->m_traces.size() ? data->Trace(t)->m_strName : QString();
}

// ---- Output ----

QString CPhasePlot::FormatPhaseText() const
{
    QString text = VariableName(m_nSecondChoice) + QLatin1Char('\t') + VariableName(m_nFirstChoice) + QLatin1Char('\n');
    // LastIndex counts the drawn points: after a finished sweep of five samples it is 4, giving
    // four lines below the header.
    const size_t drawn = std::min(m_x.size(), size_t(m_pGraph->LastIndex()));
    for (size_t i = 0; i < drawn; ++i)
        text += FormatC("%f\t%f\n", double(m_x[i]), double(m_y[i]));
    return text;
}

void CPhasePlot::OnCopyCommand(UINT id)
{
    // QRect::right() is left + width - 1, so a graph 420 wide gives r.right() = 421 after the
    // growth by 2.
    const QRect r = m_pGraph->rect().adjusted(0, 0, 2, 2);
    switch (id) {
    case ID_COPY_TEXT:
        CopyTextToClipboard(this, FormatPhaseText());
        return;
    case ID_SAVE_IMAGE:
        SaveWindowImage(m_pGraph, QStringLiteral("Save image"), r.left(), r.top(), r.right(), r.bottom());
        return;
    case ID_SAVE_TEXT:
        SaveTextToFile(FormatPhaseText());
        return;
    // The plain image copy has no case of its own and lands here, as does any other id.
    default:
        CopyWindowRectAsBitmap(m_pGraph, r.left(), r.top(), r.right(), r.bottom());
        return;
    }
}

// The graph's messages to its parent arrive here. The readout picks out those it handles; nothing
// else is done with the rest.
LRESULT CPhasePlot::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    m_readout.OnMessage(message, wParam, lParam);
    return 0;
}
