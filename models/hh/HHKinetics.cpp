/*
 * Plots how the m, h and n gates depend on voltage and exports the plot as an image or text. Build
 * creates the graph and controls, and OnInitDialog then sets the opening X range and draws for the
 * first time. After that, a changed radio button, tick box or X limit leads to Recalculate, which
 * refills m_dVolts and m_dCurve and replots the curves that are both ticked and in the present
 * display. GetDataAsText reads those same arrays, so the text matches the last calculation.
 * Throughout, a curve number is three times its kind plus its gate.
 */
#include "models/hh/HHKinetics.h"

#include "controls/Clipboard.h"
#include "controls/FileHelpers.h"
#include "controls/Label.h"
#include "controls/Rounding.h"
#include "graphs/GraphCopyButton.h"
#include "graphs/XYGraph.h"
#include "models/hh/HHData.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Ui.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// Indexed by curve number like kCurveBoxes, so the two must keep the same order. These texts hold
// non-ASCII characters and are read with fromUtf8.
const char* const kKineticsCurveTexts[CHHKinetics::K_CURVES] = {
    "m ∞", "h ∞", "n ∞", "m τ", "h τ", "n τ", "alpha m", "alpha h", "alpha n", "beta m", "beta h", "beta n"};
// Plain ASCII headings for the exported text, which is why GetDataAsText can read them with
// fromLatin1.
const char* const kKineticsColumnNames[CHHKinetics::K_CURVES] = {"m inf",   "h inf",  "n inf",   "m tau",
                                                                 "h tau",   "n tau",  "alpha m", "alpha h",
                                                                 "alpha n", "beta m", "beta h",  "beta n"};
// Indexed by m_nDisplay, so the order is that of the DISPLAY_ values.
const char* const kKineticsYTitles[3] = {"prob", "tau (ms)", "a, b (/ms)"};
// The traces whose colours the m, h and n curves take.
constexpr int kKineticsGateTraces[3] = {HH_M, HH_H, HH_N};

// Click focus leaves the box out of the Tab order but still lets its text be selected and copied.
QLineEdit* KineticsReadout(QWidget* parent, int id)
{
    auto* edit = NewControl<QLineEdit>(parent, id);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setMinimumWidth(70);
    return edit;
}

} // namespace

CHHKinetics::CHHKinetics(const CHHData* data, QWidget* parent) : CFixMinSizeDlg(IDD, parent), m_pData(data)
{
    setWindowTitle(QStringLiteral("HH Kinetics"));
    // m_bCurve has no initialiser in the class, so it must be filled before anything reads it.
    m_bCurve.fill(1);
    Build();
    // The button itself and the menu's image command do the same thing.
    AddCommand(IDC_COPY, [this] { m_pGraph->CopyImageToClipboard(); });
    AddCommand(ID_COPY_IMAGE, [this] { m_pGraph->CopyImageToClipboard(); });
    AddCommand(ID_SAVE_IMAGE, [this] { m_pGraph->SaveImage(); });
    AddCommand(ID_COPY_TEXT, [this] { CopyTextToClipboard(this, GetDataAsText()); });
    AddCommand(ID_SAVE_TEXT, [this] { SaveTextToFile(GetDataAsText(), {}, QStringLiteral("Save data as text")); });
    for (int id : {IDC_PROBABILITY, IDC_TIME_CONSTANT, IDC_ALPHA_BETA})
        AddCommand(UINT(id), [this] { OnDisplayChanged(); });
    for (int id : kCurveBoxes)
        AddCommand(UINT(id), [this] { OnDisplayChanged(); });
    // The display and its boxes are unaffected here, so UpdateEnables is not needed.
    AddCommand(IDC_AUTOSCALE_Y, [this] {
        UpdateData(true);
        Recalculate();
    });
}

CHHKinetics::~CHHKinetics() = default;

// Relies on the enum running in blocks of three: 0 to 2 are steady states, 3 to 5 time constants
// and 6 to 11 rate constants. Curve 7 (alpha h) is not below K_ALPHA_M (6), so it belongs to the
// alpha/beta display.
int CHHKinetics::CurveDisplay(int curve)
{
    return curve < K_TAU_M ? DISPLAY_PROBABILITY : curve < K_ALPHA_M ? DISPLAY_TIME_CONSTANT : DISPLAY_ALPHA_BETA;
}

void CHHKinetics::Build()
{
    QWidget* controls = BuildControls();
    m_pGraph = NewControl<CXYGraph>(this, CXYGraph::IDC_GRAPH);
    m_pGraph->setMinimumSize(460, 330);
    auto* root = new QHBoxLayout(this);
    root->addWidget(m_pGraph, 1);
    root->addWidget(controls);
}

// The controls are made with the dialog as parent, but adding them to a layout moves them to the
// widget which that layout manages. For the radio buttons this is the group box, where Qt makes
// sibling radio buttons exclusive.
QWidget* CHHKinetics::BuildControls()
{
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    auto* displays = new QGroupBox(QStringLiteral("Display"), this);
    auto* displayColumn = new QVBoxLayout(displays);
    displayColumn->addWidget(NewControl<QRadioButton>(this, IDC_PROBABILITY, QStringLiteral("Probability (t ∞)")));
    displayColumn->addWidget(NewControl<QRadioButton>(this, IDC_TIME_CONSTANT, QStringLiteral("Time constant τ")));
    displayColumn->addWidget(NewControl<QRadioButton>(this, IDC_ALPHA_BETA, QStringLiteral("Alpha/Beta")));
    column->addWidget(displays);

    // One column per gate, under its coloured letter: steady state, tau, alpha, beta.
    auto* curves = new QGridLayout;
    const int labelIds[3] = {IDC_LABEL_M, IDC_LABEL_H, IDC_LABEL_N};
    const char* const letters[3] = {"m", "h", "n"};
    for (int gate = 0; gate < 3; ++gate) {
        m_pLabels[gate] = NewControl<CLabel>(this, labelIds[gate]);
        m_pLabels[gate]->SetText(QString::fromLatin1(letters[gate]));
        curves->addWidget(m_pLabels[gate], 0, gate, Qt::AlignHCenter);
        for (int row = 0; row < 4; ++row) {
            // Row 2, gate 1 gives curve 7, alpha h, whose box is 1189. The box ids do not run in
            // curve order after 1185, so they are looked up and not computed.
            const int curve = row * 3 + gate;
            curves->addWidget(
                NewControl<QCheckBox>(this, kCurveBoxes[curve], QString::fromUtf8(kKineticsCurveTexts[curve])), row + 1,
                gate);
        }
    }
    column->addLayout(curves);
    column->addWidget(NewControl<QCheckBox>(this, IDC_AUTOSCALE_Y, QStringLiteral("Autoscale Y")));

    auto* readouts = new QGridLayout;
    readouts->addWidget(new QLabel(QStringLiteral("X"), this), 0, 0);
    readouts->addWidget(KineticsReadout(this, IDC_READ_X), 0, 1);
    readouts->addWidget(new QLabel(QStringLiteral("Y"), this), 1, 0);
    readouts->addWidget(KineticsReadout(this, IDC_READ_Y), 1, 1);
    column->addLayout(readouts);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    // Commands chosen from the button go through OnCmdMsg to the handlers added in the
    // constructor.
    QToolButton* copy = CreateGraphCopyButton(
        this, IDC_COPY, [this](UINT command) { OnCmdMsg(command, nullptr); }, &m_pCopyMenu);
    buttons->addWidget(copy);
    buttons->addStretch(1);
    buttons->addWidget(NewControl<QPushButton>(this, IDOK, QStringLiteral("OK")));
    column->addLayout(buttons);
    return panel;
}

bool CHHKinetics::OnInitDialog()
{
    CFixMinSizeDlg::OnInitDialog();
    for (const auto& [id, tip] : std::initializer_list<std::pair<int, const char*>>{
             {IDC_COPY, "Copy graph image to clipboard (copy data as text via drop-down, or save)"},
             {IDC_PROBABILITY,
              "Show voltage-dependence of steady-state (time infinity) open probability of gates within each channel"},
             {IDC_TIME_CONSTANT,
              "Show voltage-dependence of time constant with which gates approach their steady-state (time infinity) "
              "values"},
             {IDC_ALPHA_BETA, "Show voltage-dependence of alpha (shut → open transition rate constant)"},
             {IDC_READ_X, "X-value at current mouse location in graph"},
             {IDC_READ_Y, "Y-value at current mouse location in graph"},
             {IDC_AUTOSCALE_Y, "Set the Y scale to a value that shows all data"}})
        AddTooltip(id, QString::fromUtf8(tip));

    for (int gate = 0; gate < 3; ++gate) {
        QFont font = m_pLabels[gate]->font();
        font.setPixelSize(14);
        m_pLabels[gate]->setFont(font);
        // The letter takes the same trace colour as its curves in Recalculate, and so serves as
        // the plot's legend.
        m_pLabels[gate]->SetTextColour(m_pData->Trace(kKineticsGateTraces[gate])->GetColour());
    }

    // The limits must be set before Recalculate, which samples the voltages between them.
    m_pGraph->m_xMin = -100;
    m_pGraph->m_xMax = 50;
    m_pGraph->AutoscaleY(FALSE);
    m_pGraph->m_xLabel = QStringLiteral("mV");
    m_pGraph->m_vertLines.push_back(0.0);
    m_pGraph->UpdateData(false);
    // Puts the default members into the controls. UpdateEnables and Recalculate read the members,
    // not the controls.
    UpdateData(false);
    UpdateEnables();
    Recalculate();
    SettleOpeningSize();
    m_bInitialised = 1;
    return true;
}

void CHHKinetics::DoDataExchange(CDataExchange* pDX)
{
    // The value is the button's position in its group, so the three buttons must stay in the order
    // of the DISPLAY_ values.
    DDX_Radio(pDX, IDC_PROBABILITY, m_nDisplay);
    for (int curve = 0; curve < K_CURVES; ++curve)
        DDX_Check(pDX, kCurveBoxes[curve], m_bCurve[size_t(curve)]);
    DDX_Check(pDX, IDC_AUTOSCALE_Y, m_bAutoscaleY);
}

LRESULT CHHKinetics::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The mouse readout sees each message first, and one it handles goes no further.
    if (m_readout.OnMessage(message, wParam, lParam))
        return 0;
    if (message == WM_GRAPH_XLIMITS) {
        Recalculate();
    }
    return 0;
}

void CHHKinetics::OnDisplayChanged()
{
    // Must come first, because the two calls after it read m_nDisplay and m_bCurve.
    UpdateData(true);
    UpdateEnables();
    Recalculate();
}

void CHHKinetics::UpdateEnables()
{
    // A disabled box keeps its tick, so a choice of curves survives a switch to another display
    // and back.
    for (int curve = 0; curve < K_CURVES; ++curve)
        if (QWidget* box = GetDlgItem(kCurveBoxes[curve]))
            box->setEnabled(CurveDisplay(curve) == m_nDisplay);
}

void CHHKinetics::Recalculate()
{
    m_pGraph->DeleteAllCurves();
    // The factor multiplies alpha and beta alike, so it cancels in the steady state but shortens
    // tau. With both rates 1 and a factor of 3, the steady state stays 0.5 while tau falls from
    // 1/2 to 1/6 ms.
    const double phi = CHHData::TemperatureFactor(m_pData->m_dTemperature);
    const double from = m_pGraph->m_xMin;
    const double span = m_pGraph->m_xMax - from;
    // The largest ticked rate and time constant; values that overflowed far from rest
    // are left out so that the scale stays finite.
    double largestRate = 0, largestTau = 0;
    const auto keep = [](double& largest, double value) {
        if (std::isfinite(value) && value > largest)
            largest = value;
    };
    for (int i = 0; i < kPoints; ++i) {
        // Dividing by kPoints - 1 puts samples on both limits: from -100 to 50 mV the spacing is
        // 150/199, about 0.75 mV.
        const double v = from + i * span / (kPoints - 1);
        m_dVolts[i] = v;
        double rates[6]; // alpha m, beta m, alpha h, beta h, alpha n, beta n
        // The rates take the model's internal potential, -(Vm + 70), so -70 mV becomes 0 and 50 mV
        // becomes -120.
        CHHData::RateConstantsAt(-70 - v, rates);
        for (int gate = 0; gate < 3; ++gate) {
            const double alpha = phi * rates[2 * gate];
            const double beta = phi * rates[2 * gate + 1];
            m_dCurve[K_ALPHA_M + gate][i] = alpha;
            m_dCurve[K_BETA_M + gate][i] = beta;
            m_dCurve[K_M_INF + gate][i] = alpha / (alpha + beta);
            m_dCurve[K_TAU_M + gate][i] = 1 / (alpha + beta);
        }
        // Starts at the time constants because the probability axis has a fixed top of 1.
        for (int curve = K_TAU_M; curve < K_CURVES; ++curve)
            if (m_bCurve[size_t(curve)])
                keep(curve < K_ALPHA_M ? largestTau : largestRate, m_dCurve[curve][i]);
    }

    // The remainder by 3 recovers the gate: curve 4 (tau h) gives 1, the colour of HH_H.
    for (int curve = 0; curve < K_CURVES; ++curve)
        if (IsShown(curve))
            m_pGraph->AddCurve(m_dVolts, m_dCurve[curve], kPoints,
                               m_pData->Trace(kKineticsGateTraces[curve % 3])->GetColour(), 0, 1);
    m_pGraph->m_yLabel = QString::fromUtf8(kKineticsYTitles[m_nDisplay]);
    // Stays true only where this method chooses the top of the axis. With autoscaling off, the tau
    // and rate displays keep the graph's present limit.
    bool yMaxSet = true;
    if (m_nDisplay == DISPLAY_PROBABILITY)
        m_pGraph->m_yMax = 1;
    else if (m_bAutoscaleY)
        m_pGraph->m_yMax = RoundUpTo125(m_nDisplay == DISPLAY_TIME_CONSTANT ? largestTau : largestRate);
    else
        yMaxSet = false;
    if (yMaxSet)
        m_pGraph->UpdateData(false);
    m_pGraph->update();
}

QString CHHKinetics::GetDataAsText() const
{
    QString text = QStringLiteral("mV\t");
    for (int curve = 0; curve < K_CURVES; ++curve)
        if (IsShown(curve))
            text += QString::fromLatin1(kKineticsColumnNames[curve]) + QLatin1Char('\t');
    text += QLatin1Char('\n');
    // Writes one row per sample, under the same IsShown test as the headings so that the columns
    // line up. Each value is followed by a tab, the last one included.
    for (int i = 0; i < kPoints; ++i) {
        text += FormatC("%lf\t", m_dVolts[i]);
        for (int curve = 0; curve < K_CURVES; ++curve)
            if (IsShown(curve))
                text += FormatC("%lf\t", m_dCurve[curve][i]);
        text += QLatin1Char('\n');
    }
    return text;
}
