/*
 * Plots one kinetic quantity of the gates in the checked channels against membrane potential and
 * gives the same numbers out as text. A change of mode or channel tick runs UpdateData(true),
 * which brings the controls into m_nMode and m_bShow, and then RedrawComparison, which reads only
 * those members. That method refills m_x, m_curves and m_headings together, one heading per curve,
 * and DataAsText later reads them back, so the exported text matches the curves last drawn. A
 * change of the graph's x limits also leads to a redraw, because the sample points are spread over
 * the visible range.
 */
#include "models/advhh/AdvHHCompKinetics.h"

#include "controls/Clipboard.h"
#include "controls/FileHelpers.h"
#include "controls/Label.h"
#include "controls/Rounding.h"
#include "graphs/GraphCopyButton.h"
#include "graphs/GraphFrame.h"
#include "graphs/XYGraph.h"
#include "membrane/ChanGate.h"
#include "models/advhh/AdvHHData.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Both text arrays are indexed by Mode, so their order has to follow the enum: entry 1 belongs to
// MODE_TAU, entry 2 to MODE_ALPHA.
const char* const kCompModeTexts[] = {"Probability (t ∞)", "Time constant τ", "Alpha", "Beta"};
const char* const kCompYLabels[] = {"prob", "tau (ms)", "alpha (/ms)", "beta (/ms)"};

// The radio button of mode m has the id IDC_PROBABILITY + m, so these four tips go to 1335 to
// 1338.
const std::pair<int, const char*> kCompTooltips[] = {
    {CAdvHHCompKinetics::IDC_COPY, "Copy graph image to clipboard (copy data as text via drop-down)"},
    {CAdvHHCompKinetics::IDC_PROBABILITY,
     "Show voltage-dependence of steady-state (time infinity) open probability of gates within each channel"},
    {CAdvHHCompKinetics::IDC_PROBABILITY + 1,
     "Show voltage-dependence of time constant with which gates approach their steady-state (time infinity) values"},
    {CAdvHHCompKinetics::IDC_PROBABILITY + 2,
     "Show voltage-dependence of alpha (shut → open transition rate constant)"},
    {CAdvHHCompKinetics::IDC_PROBABILITY + 3, "Show voltage-dependence of beta (open → shut transition rate constant)"},
    {CAdvHHCompKinetics::IDC_READ_X, "X-value at current mouse location in graph"},
    {CAdvHHCompKinetics::IDC_READ_Y, "Y-value at current mouse location in graph"},
};

// Reads what the last SetSteadyState left in the gate, so the gate must be evaluated first. A mode
// outside the enum falls back to the steady-state value.
double CompQuantity(const CChanGate& gate, int mode)
{
    switch (mode) {
    case CAdvHHCompKinetics::MODE_TAU:
        return gate.m_dTau;
    case CAdvHHCompKinetics::MODE_ALPHA:
        return gate.m_dAlpha;
    case CAdvHHCompKinetics::MODE_BETA:
        return gate.m_dBeta;
    default:
        return gate.m_dInf;
    }
}

} // namespace

CAdvHHCompKinetics::CAdvHHCompKinetics(CAdvHHData& data, QWidget* parent) : CFixMinSizeDlg(IDD, parent), m_data(data)
{
    setWindowTitle(QStringLiteral("Compare Kinetics"));
    Build();
    for (int m = 0; m < 4; ++m)
        AddCommand(UINT(IDC_PROBABILITY + m), [this] {
            UpdateData(true);
            RedrawComparison();
        });
    for (int i = 0; i < kRows; ++i)
        AddCommand(UINT(IDC_SHOW + i), [this] {
            UpdateData(true);
            RedrawComparison();
        });
    AddCommand(IDC_COPY, [this] { m_pGraph->CopyImageToClipboard(); });
    AddCommand(ID_GRAPH_COPY_IMAGE, [this] { m_pGraph->CopyImageToClipboard(); });
    AddCommand(ID_GRAPH_SAVE_IMAGE, [this] { m_pGraph->SaveImage(); });
    AddCommand(ID_GRAPH_COPY_TEXT, [this] { CopyText(); });
    AddCommand(ID_GRAPH_SAVE_TEXT, [this] { SaveText(); });
}

CAdvHHCompKinetics::~CAdvHHCompKinetics() = default;

// The channel count is checked before the dialog is built, since its names and check boxes have
// room for kRows channels only. True means that the dialog was shown, however the user closed it.
bool CAdvHHCompKinetics::Open(CAdvHHData& data, QWidget* parent)
{
    const int channels = data.m_neuron.ChannelCount();
    if (channels > kRows) {
        AfxMessageBox(
            FormatC("The neuron has %d voltage-dependent channels: only %d can be compared.", channels, int(kRows)),
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    CAdvHHCompKinetics dlg(data, parent);
    dlg.DoModal();
    return true;
}

void CAdvHHCompKinetics::Build()
{
    m_pGraph = NewControl<CXYGraph>(this, CXYGraph::IDC_GRAPH);
    m_pGraph->setMinimumSize(460, 330);

    auto* panel = new QVBoxLayout;
    auto* modes = new QGroupBox(QStringLiteral("Display"), this);
    auto* modeColumn = new QVBoxLayout(modes);
    // The buttons share the group box as parent, which makes Qt treat them as one exclusive set.
    for (int m = 0; m < 4; ++m)
        modeColumn->addWidget(
            NewControl<QRadioButton>(modes, IDC_PROBABILITY + m, QString::fromUtf8(kCompModeTexts[m])));
    panel->addWidget(modes);
    auto* rows = new QGridLayout;
    for (int i = 0; i < kRows; ++i) {
        rows->addWidget(NewControl<QCheckBox>(this, IDC_SHOW + i), i, 0);
        m_pNames[i] = NewControl<CLabel>(this, IDC_NAME + i);
        rows->addWidget(m_pNames[i], i, 1);
    }
    panel->addLayout(rows);
    auto* readouts = new QGridLayout;
    for (int r = 0; r < 2; ++r) {
        readouts->addWidget(new QLabel(r == 0 ? QStringLiteral("X") : QStringLiteral("Y"), this), r, 0);
        auto* edit = NewControl<QLineEdit>(this, IDC_READ_X + r);
        edit->setReadOnly(true);
        // Focus by click only keeps the readouts out of the tab order but still lets their text be
        // selected and copied.
        edit->setFocusPolicy(Qt::ClickFocus);
        edit->setMinimumWidth(70);
        readouts->addWidget(edit, r, 1);
    }
    panel->addLayout(readouts);
    panel->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CreateGraphCopyButton(
        this, IDC_COPY, [this](UINT command) { OnCmdMsg(command, nullptr); }, &m_pCopyMenu));
    buttons->addStretch(1);
    auto* ok = NewControl<QPushButton>(this, IDOK, QStringLiteral("OK"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    panel->addLayout(buttons);

    auto* root = new QHBoxLayout(this);
    root->addWidget(m_pGraph, 1);
    root->addLayout(panel);
}

bool CAdvHHCompKinetics::OnInitDialog()
{
    CFixMinSizeDlg::OnInitDialog();
    for (const auto& [id, tip] : kCompTooltips)
        AddTooltip(id, QString::fromUtf8(tip));
    auto& neuron = m_data.m_neuron;
    for (int i = 0; i < kRows; ++i) {
        // Rows past the last channel are hidden, and Channel(i) is not called for them. Their
        // m_bShow stays 1, which does no harm because RedrawComparison also stops at the channel
        // count.
        const bool row = i < neuron.ChannelCount();
        GetDlgItem(IDC_SHOW + i)->setVisible(row);
        m_pNames[i]->setVisible(row);
        if (!row)
            continue;
        m_pNames[i]->SetText(neuron.Channel(i).m_strDescription);
        m_pNames[i]->SetTextColour(neuron.Channel(i).m_colour);
    }
    // The x range must be in place before RedrawComparison, which takes its sample points from
    // m_xMin and m_xMax.
    m_pGraph->m_xMin = -100;
    m_pGraph->m_xMax = 50;
    m_pGraph->AutoscaleY(FALSE);
    m_pGraph->m_xLabel = QStringLiteral("mV");
    m_pGraph->m_vertLines.push_back(0.0);
    m_pGraph->UpdateData(false);
    RedrawComparison();
    SettleOpeningSize();
    return true;
}

void CAdvHHCompKinetics::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_PROBABILITY, m_nMode);
    for (int i = 0; i < kRows; ++i)
        DDX_Check(pDX, IDC_SHOW + i, m_bShow[i]);
}

void CAdvHHCompKinetics::RedrawComparison()
{
    m_pGraph->DeleteAllCurves();
    m_curves.clear();
    m_headings.clear();
    const double x0 = m_pGraph->m_xMin;
    // 200 points span 199 intervals, so the last sample falls on the right-hand limit. From -100
    // to 50 mV the step is 150 / 199, about 0.754 mV.
    const double step = (m_pGraph->m_xMax - x0) / (kPoints - 1);
    for (int k = 0; k < kPoints; ++k)
        m_x[k] = x0 + k * step;
    auto& neuron = m_data.m_neuron;
    double top = 0;
    const int channels = std::min(neuron.ChannelCount(), int(kRows));
    for (int c = 0; c < channels; ++c) {
        if (!m_bShow[c])
            continue;
        CVoltDepChan& channel = neuron.Channel(c);
        for (int g = 0; g < channel.GateCount(); ++g) {
            // A copy: evaluating sets the gate's value, which a paused run still needs.
            CChanGate gate(channel.Gate(g));
            auto values = std::make_unique<double[]>(kPoints);
            for (int k = 0; k < kPoints; ++k) {
                // One failed evaluation drops the whole comparison, including curves already
                // finished for other gates. Buffers and headings are cleared together, so
                // DataAsText returns an empty string and nothing is exported.
                if (!gate.SetSteadyState(m_x[k], 10, 10)) {
                    m_pGraph->DeleteAllCurves();
                    m_curves.clear();
                    m_headings.clear();
                    m_pGraph->update();
                    return;
                }
                values[size_t(k)] = CompQuantity(gate, m_nMode);
                top = std::max(top, values[size_t(k)]);
            }
            m_pGraph->AddCurve(m_x, values.get(), kPoints, channel.m_colour, 0, 1);
            // Moving the pointer leaves the array where it is, so the address just given to
            // AddCurve stays good while m_curves owns it. For the same reason the graph's curves
            // are deleted before m_curves is cleared.
            m_curves.push_back(std::move(values));
            m_headings << channel.m_strDescription + QStringLiteral(": ") + gate.m_strDescription;
        }
    }
    m_pGraph->m_yLabel = QString::fromLatin1(kCompYLabels[std::clamp(m_nMode, 0, 3)]);
    m_pGraph->m_yMin = 0;
    // Probability keeps a fixed scale of 0 to 1, so pictures can be compared. The other quantities
    // scale to the largest value found. With no channel checked, top stays 0 and the limit becomes
    // 1, which avoids an empty range.
    m_pGraph->m_yMax = m_nMode == MODE_PROBABILITY ? 1.0 : (top > 0 ? RoundUpTo125(top) : 1.0);
    m_pGraph->UpdateData(false);
    m_pGraph->update();
}

// Writes a heading row and then one row per sample point, with a tab after each cell, the last
// included. Two curves give three cells per row: the potential and both values. A blank line
// closes the block.
QString CAdvHHCompKinetics::DataAsText() const
{
    if (m_curves.empty())
        return {};
    QString text = QStringLiteral("mV\t");
    for (const QString& heading : m_headings)
        text += heading + QLatin1Char('\t');
    text += QLatin1Char('\n');
    for (int k = 0; k < kPoints; ++k) {
        text += FormatC("%lf\t", m_x[k]);
        for (const auto& curve : m_curves)
            text += FormatC("%lf\t", curve[size_t(k)]);
        text += QLatin1Char('\n');
    }
    return text + QLatin1Char('\n');
}

void CAdvHHCompKinetics::CopyText()
{
    // No curve, no data: the clipboard keeps what it holds.
    const QString text = DataAsText();
    if (!text.isEmpty())
        CopyTextToClipboard(this, text);
}

void CAdvHHCompKinetics::SaveText()
{
    const QString text = DataAsText();
    if (!text.isEmpty())
        SaveTextToFile(text, {}, QStringLiteral("Save data as text"));
}

LRESULT CAdvHHCompKinetics::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The coordinate readout sees each message first, and one it handles goes no further.
    if (m_readout.OnMessage(message, wParam, lParam))
        return 0;
    if (message == WM_GRAPH_XLIMITS) {
        RedrawComparison();
    }
    return 0;
}
