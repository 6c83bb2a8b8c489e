/*
 * Draws each monitored neuron's spike rate as a short level line in its own slot and edits the
 * monitor's settings. The settings live in the network data: LoadSettings copies them to the edits
 * in the network's time unit, and OnSettingsEdited writes accepted ones back in ms. UpdateGraph
 * stores new rates in m_freqs and gathers the touched pixels in m_changed, which RepaintChanged
 * repaints, from a timer while a run is locked and at once otherwise. Painting, repaint rectangles
 * and the mouse readout share one SpikeFreqGeometry, so they agree on where a bar lies.
 * m_monitored and m_freqs run in parallel by slot, with -1 for no value yet.
 */
#include "models/network/results/NetworkSpikeFreqDlg.h"

#include "controls/Clipboard.h"
#include "controls/ClrButton.h"
#include "controls/FileHelpers.h"
#include "controls/IDLists.h"
#include "controls/RotatedLabel.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkResults.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Gdi.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr COLORREF kFreqGridGrey = RGB(196, 196, 196);
// The shortest update and restart intervals, and the longest of any time, in ms.
constexpr double kFreqMinInterval = 50.0;
constexpr double kFreqMaxTime = 1e8;

// Halves round away from zero: 12.5 gives 13.
int FreqNearest(double v)
{
    return int(std::lround(v));
}

// The graph's own window: it paints what the dialog holds and reports the pointer.
class SpikeFreqGraphWnd : public QWidget {
public:
    // The dialog is both Qt parent and data source; Qt deletes a child with its parent, so this
    // window does not outlive the dialog it points to.
    explicit SpikeFreqGraphWnd(CNetworkSpikeFreqDlg* dlg) : QWidget(dlg), m_pDlg(dlg)
    {
        // Without tracking, Qt sends move events only while a button is held, and the readout
        // would not follow a hovering pointer.
        setMouseTracking(true);
        // With the margins Geometry takes off, this leaves a plot of at least 100 by 60 pixels.
        setMinimumSize(120, 100);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        CDC dc(painter);
        m_pDlg->PaintGraph(dc);
    }
    void mouseMoveEvent(QMouseEvent* event) override { m_pDlg->ShowReadout(CPoint::From(event->position().toPoint())); }
    // This point lies outside the plot, which starts at (10, 10), so SlotAt gives -1 and the
    // readout is emptied.
    void leaveEvent(QEvent*) override { m_pDlg->ShowReadout(CPoint(-1, -1)); }

private:
    CNetworkSpikeFreqDlg* m_pDlg; // the parent
};

} // namespace

// ---- Geometry ----

int SpikeFreqGeometry::SlotLeft(int i) const
{
    // Multiplying before rounding keeps rounding errors from adding up: 3 slots across 100 pixels
    // start at 0, 33 and 67, and i = 3 lands on the right edge at 100.
    return rect.left + FreqNearest(i * SlotWidth());
}

int SpikeFreqGeometry::LabelX(int i) const
{
    // Slot 1 of 3 across 100 pixels: 33 + 17 = 50 from the left edge.
    return SlotLeft(i) + FreqNearest(SlotWidth() / 2);
}

// Example: bottom 210, top 10 and 1 pixel per Hz put 50 Hz at y = 160; 250 Hz would be at -40,
// above the top, and gives false. In that case the coordinates are still filled in, whereas
// without a value they stay untouched.
bool SpikeFreqGeometry::BarLine(int i, float hz, int& x0, int& x1, int& y) const
{
    // Written as a negation so that a NaN is turned away along with the -1 marker.
    if (!(hz > -1.0f))
        return false;
    y = rect.bottom - FreqNearest(double(hz) * pixelsPerHz);
    x0 = SlotLeft(i) + 2;
    // The gaps of 2 pixels at the left and 4 at the right keep neighbouring bars and the slot
    // lines apart.
    x1 = SlotLeft(i) + FreqNearest(SlotWidth()) - 4;
    return y >= rect.top;
}

int SpikeFreqGeometry::SlotAt(CPoint p) const
{
    // A count of 0 has to stop here: the clamp below would get an upper bound of -1, which is
    // undefined.
    if (count <= 0 || !rect.PtInRect(p))
        return -1;
    // Floors the exact position while SlotLeft rounds, so the two can differ by a pixel: with 3
    // slots across 100 pixels, offset 33 gives 0.99 and thus slot 0, though the line of slot 1 is
    // drawn at 33.
    return std::clamp(int(std::floor(double(count) * (p.x - rect.left) / rect.Width())), 0, count - 1);
}

// ---- The window ----

CNetworkSpikeFreqDlg::CNetworkSpikeFreqDlg(CNetworkResults* view, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_pView(view), m_pGraph(new SpikeFreqGraphWnd(this)),
      m_pBarColour(NewControl<CClrButton>(this, IDC_BAR_COLOUR, QStringLiteral("Bar colour"))),
      m_pCopyMenu(new QMenu(this)), m_pRepaint(new QTimer(this))
{
    // Plain widget flags make the dialog lie inside its parent instead of standing as a window of
    // its own.
    setWindowFlags(Qt::Widget);
    // At most 20 repaints a second however often the run reports; the timer ticks only between
    // SetRunLock(true) and SetRunLock(false).
    m_pRepaint->setInterval(50);
    connect(m_pRepaint, &QTimer::timeout, this, [this] { RepaintChanged(); });
    SetDlgCtrlID(m_pGraph, IDC_GRAPH);
    const auto edit = [this](int id) { return NewControl<QLineEdit>(this, id); };
    const auto label = [this](const char* text) { return NewControl<QLabel>(this, 0, QString::fromUtf8(text)); };
    // The axis captions read upwards, on white.
    auto* maxFreq = new CRotatedLabel(QStringLiteral("Max\nfreq"), this);
    auto* freqLabel = new CRotatedLabel(QStringLiteral("Freq\n(Hz)"), this);
    for (QLabel* l : {maxFreq, freqLabel}) {
        QPalette white = l->palette();
        white.setColor(QPalette::Window, Qt::white);
        l->setPalette(white);
        l->setAutoFillBackground(true);
    }
    SetDlgCtrlID(maxFreq, IDC_MAX_FREQ_LABEL);
    SetDlgCtrlID(freqLabel, IDC_FREQ_LABEL);
    QLineEdit* top = edit(IDC_TOP_SCALE);
    QLineEdit* neuronAt = edit(IDC_NEURON_AT);
    QLineEdit* freqAt = edit(IDC_FREQ_AT);
    const int narrow = fontMetrics().horizontalAdvance(QStringLiteral("00000.0")) + 8;
    for (QLineEdit* e : {top, neuronAt, freqAt})
        e->setFixedWidth(narrow);
    neuronAt->setReadOnly(true);
    freqAt->setReadOnly(true);
    auto* reset = NewControl<QCheckBox>(this, IDC_RESET, QStringLiteral("Reset interval"));
    auto* copy = NewControl<QToolButton>(this, IDC_COPY, QStringLiteral("Copy"));
    auto* close = NewControl<QPushButton>(this, IDC_CLOSE, QStringLiteral("Close"));
    // An auto-default button could take the Enter pressed in an edit, which is meant for OnOK.
    close->setAutoDefault(false);
    m_pBarColour->setAutoDefault(false);

    auto* root = new QVBoxLayout(this);
    auto* graphRow = new QHBoxLayout;
    auto* axis = new QVBoxLayout;
    axis->addWidget(maxFreq);
    axis->addWidget(top);
    axis->addStretch();
    axis->addWidget(freqLabel);
    axis->addStretch();
    graphRow->addLayout(axis);
    graphRow->addWidget(m_pGraph, 1);
    root->addLayout(graphRow, 1);
    auto* readout = new QHBoxLayout;
    readout->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{label("N"), neuronAt, freqAt, label("Hz")})
        readout->addWidget(w);
    root->addLayout(readout);
    auto* grid = new QGridLayout;
    grid->addWidget(label("Neuron monitor list"), 0, 0);
    grid->addWidget(edit(IDC_MONITOR_LIST), 0, 1, 1, 3);
    grid->addWidget(label("Start monitoring at:"), 1, 0);
    grid->addWidget(edit(IDC_START), 1, 1);
    grid->addWidget(label("Update interval"), 1, 2);
    grid->addWidget(edit(IDC_UPDATE_INTERVAL), 1, 3);
    grid->addWidget(reset, 2, 2);
    grid->addWidget(edit(IDC_RESET_INTERVAL), 2, 3);
    root->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_pBarColour, copy, close})
        buttons->addWidget(w);
    buttons->addStretch();
    root->addLayout(buttons);

    // The init capture copies item because a C++17 lambda cannot capture a structured binding by
    // name.
    for (const auto& [item, text] :
         {std::pair{kCopyText, "Copy text"}, {kSaveImage, "Save image"}, {kSaveText, "Save text"}})
        connect(m_pCopyMenu->addAction(QString::fromUtf8(text)), &QAction::triggered, this,
                [this, item = item] { OnCopy(item); });
    copy->setMenu(m_pCopyMenu);
    // The button's face and its arrow act separately: a click on the face calls OnCopy(0), the
    // arrow opens the menu.
    copy->setPopupMode(QToolButton::MenuButtonPopup);
    connect(copy, &QToolButton::clicked, this, [this] { OnCopy(0); });
    connect(m_pBarColour, &QPushButton::clicked, this, [this] { OnBarColour(); });
    // The view deletes this window: it must not happen inside this button's own click.
    connect(close, &QPushButton::clicked, this, [this] {
        // The view is the context of the queued call, so Qt drops the call if the view is
        // destroyed first. The lambda holds a copy of the view pointer and does not touch this
        // window.
        QMetaObject::invokeMethod(
            m_pView, [view = m_pView] { view->CloseSpikeFreqGraph(); }, Qt::QueuedConnection);
    });
    // clicked comes only from the user, not from setChecked, so filling the box from the stored
    // settings does not count as an edit.
    connect(reset, &QCheckBox::clicked, this, [this] { OnSettingsEdited(); });
    // Needs no test for a modified text: OnListEdited compares with the stored list itself.
    connect(static_cast<QLineEdit*>(GetDlgItem(IDC_MONITOR_LIST)), &QLineEdit::editingFinished, this,
            [this] { OnListEdited(); });
    for (int id : {IDC_TOP_SCALE, IDC_START, IDC_RESET_INTERVAL, IDC_UPDATE_INTERVAL})
        connect(static_cast<QLineEdit*>(GetDlgItem(id)), &QLineEdit::editingFinished, this, [this, id] {
            // editingFinished also comes when an untouched edit loses the focus. Without this test
            // the shortened text on display could be read back over the exact stored value.
            if (static_cast<QLineEdit*>(GetDlgItem(id))->isModified())
                OnSettingsEdited();
        });
}

bool CNetworkSpikeFreqDlg::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    const std::pair<int, const char*> tips[] = {
        {IDC_START, "Start monitoring spike frequency after this time has elapsed."},
        {IDC_UPDATE_INTERVAL, "Update the cumulative average spike frequency at this interval."},
        {IDC_RESET, "Check to periodically restart the cumulative average spike frequency."},
        {IDC_RESET_INTERVAL, "Restart the cumulative average spike frequency at this interval."},
        {IDC_COPY, "Copy the graph as a bitmap, or as text through drop-down menu."},
        {IDC_MONITOR_LIST, "ID list of neurons to monitor."},
        {IDC_TOP_SCALE, "Top scale of frequency graph."},
        {IDC_NEURON_AT, "Neuron at mouse position."},
        {IDC_FREQ_AT, "Frequency at mouse position."},
        {IDC_BAR_COLOUR, "Click to set graph bar colour."},
        {IDC_CLOSE, "Close the graph."},
    };
    for (const auto& [id, tip] : tips)
        AddToolTip(GetDlgItem(id), QString::fromUtf8(tip));
    // Loads the stored list text first; ParseMonitorList then replaces it with its normalised
    // form.
    LoadSettings();
    if (CNetworkData* d = Data())
        ParseMonitorList(d->m_traceChoice.m_strFreqText);
    // Comes after parsing, since the number of slots is known only then.
    m_freqs.assign(m_monitored.size(), -1.0f);
    return true;
}

CNetworkData* CNetworkSpikeFreqDlg::Data() const
{
    // Asked of the view each time rather than kept here, so a change of the view's network data is
    // followed. Callers have to expect null.
    return m_pView ? m_pView->m_pNetData : nullptr;
}

// The ms in one displayed time unit. A factor of 1000 shows a stored 5000 as 5; a factor of 0 or
// less counts as 1, since the callers divide by it.
int CNetworkSpikeFreqDlg::UnitFactor() const
{
    const CNetworkData* d = Data();
    return d && d->m_nTimeUnitFactor > 0 ? d->m_nTimeUnitFactor : 1;
}

COLORREF CNetworkSpikeFreqDlg::BarColour() const
{
    const CNetworkData* d = Data();
    return d ? COLORREF(d->m_traceChoice.m_nFreqWord) : RGB(0, 0, 0);
}

// The time limits are held in ms and converted for the check: with a unit factor of 1000 the
// update interval may run from 0.05 to 100000. As usual in MFC, each range check directly follows
// the exchange of its value.
void CNetworkSpikeFreqDlg::DoDataExchange(CDataExchange* pDX)
{
    const double unit = UnitFactor();
    DDX_Text(pDX, IDC_TOP_SCALE, m_fTop);
    DDV_MinMaxDouble(pDX, m_fTop, 1.0, 1000.0);
    DDX_Text(pDX, IDC_START, m_fStart);
    DDV_MinMaxDouble(pDX, m_fStart, 0.0, kFreqMaxTime / unit);
    DDX_Check(pDX, IDC_RESET, m_bReset);
    DDX_Text(pDX, IDC_RESET_INTERVAL, m_fResetInterval);
    DDV_MinMaxDouble(pDX, m_fResetInterval, kFreqMinInterval / unit, kFreqMaxTime / unit);
    DDX_Text(pDX, IDC_UPDATE_INTERVAL, m_fUpdate);
    DDV_MinMaxDouble(pDX, m_fUpdate, kFreqMinInterval / unit, kFreqMaxTime / unit);
}

void CNetworkSpikeFreqDlg::LoadSettings()
{
    const CNetworkData* d = Data();
    if (!d)
        return;
    const float unit = float(UnitFactor());
    m_fTop = d->m_traceChoice.m_fFreqValue;
    m_fStart = d->m_traceChoice.m_fFreqStart / unit;
    m_bReset = d->m_traceChoice.m_bFreqReset ? 1 : 0;
    m_fResetInterval = d->m_traceChoice.m_fFreqResetInterval / unit;
    m_fUpdate = d->m_traceChoice.m_fFreqTime / unit;
    // Sends the members to the edits through DoDataExchange; the monitor list and the bar colour
    // are not part of that exchange and follow by hand.
    UpdateData(false);
    SetDlgItemText(IDC_MONITOR_LIST, d->m_traceChoice.m_strFreqText);
    ShowBarColour();
    // Has to come after m_bReset is loaded, which decides whether the reset interval can be
    // edited.
    EnableEdits();
}

void CNetworkSpikeFreqDlg::OnSettingsEdited()
{
    CNetworkData* d = Data();
    if (!d)
        return;
    // All or nothing: a single refused value keeps the whole set from being stored. Accepted times
    // go back to ms, so 0.5 with a unit factor of 1000 is stored as 500.
    if (UpdateData(true)) {
        const float unit = float(UnitFactor());
        d->m_traceChoice.m_fFreqValue = m_fTop;
        d->m_traceChoice.m_fFreqStart = m_fStart * unit;
        d->m_traceChoice.m_bFreqReset = m_bReset;
        d->m_traceChoice.m_fFreqResetInterval = m_fResetInterval * unit;
        d->m_traceChoice.m_fFreqTime = m_fUpdate * unit;
    }
    // A refused value goes back to the stored one.
    LoadSettings();
    // The whole graph, because a new top scale moves every bar.
    m_pGraph->update();
}

// Takes the typed list and stores it in normalised form. Apart from the fall back to Reset it
// leaves m_freqs alone, so the callers have to fit that to the new list.
void CNetworkSpikeFreqDlg::ParseMonitorList(const QString& text)
{
    CNetworkData* d = Data();
    if (!d)
        return;
    std::vector<int> ids;
    // Only a failed parse without a single ID falls back to neuron 1; a partly readable list keeps
    // the IDs that were found.
    if (!ParseIDList(ids, 1, text, d->m_circuit.NeuronCount(), true, true, true, false) && ids.empty()) {
        Reset();
        return;
    }
    m_monitored = std::move(ids);
    // The data and the edit get the same text, which lets OnListEdited recognise an unchanged list
    // by comparing strings.
    d->m_traceChoice.m_strFreqText = FormatIDList(m_monitored);
    SetDlgItemText(IDC_MONITOR_LIST, d->m_traceChoice.m_strFreqText);
}

void CNetworkSpikeFreqDlg::OnListEdited()
{
    const CNetworkData* d = Data();
    const QString text = GetDlgItemText(IDC_MONITOR_LIST);
    if (!d || text == d->m_traceChoice.m_strFreqText)
        return;
    ParseMonitorList(text);
    // Keeps the rates as long as the list; added slots start without a value.
    m_freqs.resize(m_monitored.size(), -1.0f);
    m_pGraph->update();
}

void CNetworkSpikeFreqDlg::Reset()
{
    // Index 0 here and the text "1" below name the same neuron: indices count from 0, the lists
    // shown to the user from 1.
    m_monitored = {0};
    m_freqs = {-1.0f};
    if (CNetworkData* d = Data())
        d->m_traceChoice.m_strFreqText = QStringLiteral("1");
    LoadSettings();
    m_pGraph->update();
}

void CNetworkSpikeFreqDlg::ClearFrequencies()
{
    std::fill(m_freqs.begin(), m_freqs.end(), -1.0f);
    m_pGraph->update();
}

// While locked, UpdateGraph only gathers changes and the timer paints them.
void CNetworkSpikeFreqDlg::SetRunLock(bool locked)
{
    m_bLocked = locked;
    if (locked) {
        m_pRepaint->start();
    } else {
        m_pRepaint->stop();
        // Paints what was gathered after the timer's last tick; with the timer stopped, nothing
        // else would.
        RepaintChanged();
    }
    EnableEdits();
}

// The top scale is left out on purpose of the lock: it changes only the drawing. Read-only edits,
// unlike disabled ones, still let their text be selected.
void CNetworkSpikeFreqDlg::EnableEdits()
{
    for (int id : {IDC_MONITOR_LIST, IDC_START, IDC_UPDATE_INTERVAL})
        static_cast<QLineEdit*>(GetDlgItem(id))->setReadOnly(m_bLocked);
    // Closed as well while the periodic restart is switched off.
    static_cast<QLineEdit*>(GetDlgItem(IDC_RESET_INTERVAL))->setReadOnly(m_bLocked || !m_bReset);
    GetDlgItem(IDC_RESET)->setEnabled(!m_bLocked);
}

void CNetworkSpikeFreqDlg::OnOK()
{
    // Enter takes what was typed; the window stays.
    OnListEdited();
    // Has to come second: its LoadSettings rewrites the list edit from the stored text and would
    // wipe a typed list not yet taken.
    OnSettingsEdited();
}

// Does nothing, so that Esc leaves the window open; closing goes through the Close button.
void CNetworkSpikeFreqDlg::OnCancel() {}

// One tab-separated line per slot, such as N, 3, 12.500000, Hz for index 2; a slot without a value
// is written as -1.000000.
QString CNetworkSpikeFreqDlg::GetFrequencyText() const
{
    QString text;
    for (size_t i = 0; i < m_monitored.size() && i < m_freqs.size(); ++i)
        text += FormatC("N\t%d\t%f\tHz\n", m_monitored[i] + 1, double(m_freqs[i]));
    return text;
}

// ---- The graph ----

SpikeFreqGeometry CNetworkSpikeFreqDlg::Geometry() const
{
    // Margins of 10 pixels, and 30 at the bottom for the neuron IDs. A window 240 high leaves a
    // plot of 200, which at a top scale of 200 Hz makes 1 pixel per Hz. A top of 0 or less counts
    // as 1 to keep the division defined.
    SpikeFreqGeometry g;
    g.rect = CRect(10, 10, m_pGraph->width() - 10, m_pGraph->height() - 30);
    g.count = int(m_monitored.size());
    const CNetworkData* d = Data();
    const double top = d && d->m_traceChoice.m_fFreqValue > 0 ? d->m_traceChoice.m_fFreqValue : 1.0;
    g.pixelsPerHz = g.rect.Height() / top;
    return g;
}

// The pixels a bar line covers, for repainting only what changes.
QRect CNetworkSpikeFreqDlg::BarRect(int i, float hz) const
{
    int x0 = 0, x1 = 0, y = 0;
    // An undrawn bar gives an empty rectangle, which adds nothing when united with m_changed.
    if (!Geometry().BarLine(i, hz, x0, x1, y))
        return {};
    // The 3-pixel pen reaches one pixel beyond the line's coordinates; the margin of 2 covers
    // that. A thicker pen in PaintGraph would need a larger margin here.
    return QRect(QPoint(x0 - 2, y - 2), QPoint(x1 + 2, y + 2));
}

void CNetworkSpikeFreqDlg::UpdateGraph(const std::vector<float>& rates)
{
    // Bounded by the shorter vector, so rates of another length cannot run past either.
    const size_t n = std::min(rates.size(), m_freqs.size());
    for (size_t i = 0; i < n; ++i) {
        // Every negative rate becomes exactly -1, so that the comparison below sees no change
        // between two slots without a value.
        const float hz = rates[i] < 0 ? -1.0f : rates[i];
        if (hz == m_freqs[i])
            continue;
        // The old bar's pixels have to be taken before the rate is overwritten: they need erasing
        // just as the new bar's need drawing.
        m_changed |= BarRect(int(i), m_freqs[i]);
        m_freqs[i] = hz;
        m_changed |= BarRect(int(i), hz);
    }
    if (!m_bLocked)
        RepaintChanged();
}

void CNetworkSpikeFreqDlg::RepaintChanged()
{
    // Emptying m_changed in the same step starts the next gathering afresh; update only schedules
    // the paint.
    if (!m_changed.isEmpty())
        m_pGraph->update(std::exchange(m_changed, QRect()));
}

// Later strokes cover earlier ones: first the bars, then the grey slot lines, then the black frame
// and the IDs.
void CNetworkSpikeFreqDlg::PaintGraph(CDC& dc)
{
    const SpikeFreqGeometry g = Geometry();
    const CRect& r = g.rect;
    dc.FillSolidRect(CRect(0, 0, m_pGraph->width(), m_pGraph->height()), RGB(255, 255, 255));
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(CRect(0, 0, m_pGraph->width(), m_pGraph->height()));
    dc.SelectObject(CPen(PS_SOLID, 3, BarColour()));
    // Checks both lengths, as a slot may have no rate yet.
    for (int i = 0; i < g.count && i < int(m_freqs.size()); ++i) {
        int x0 = 0, x1 = 0, y = 0;
        if (g.BarLine(i, m_freqs[size_t(i)], x0, x1, y)) {
            dc.MoveTo(x0, y);
            dc.LineTo(x1, y);
        }
    }
    dc.SelectObject(CPen(PS_SOLID, 1, kFreqGridGrey));
    for (int i = 0; i < g.count; ++i) {
        dc.MoveTo(g.SlotLeft(i), r.bottom);
        dc.LineTo(g.SlotLeft(i), r.top);
    }
    dc.SelectStockObject(BLACK_PEN);
    dc.MoveTo(r.left, r.top);
    dc.LineTo(r.left, r.bottom);
    dc.LineTo(r.right, r.bottom);
    // Goes one pixel past the corner because GDI's LineTo leaves out its end point.
    dc.LineTo(r.right, r.top - 1);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    const int textHeight = dc.GetTextMetrics().tmHeight;
    // Text is aligned by its top, so half its height is taken off to centre the IDs 10 pixels
    // below the axis.
    for (int i = 0; i < g.count; ++i)
        dc.TextOut(g.LabelX(i), r.bottom + 10 - textHeight / 2, QString::number(m_monitored[size_t(i)] + 1));
}

void CNetworkSpikeFreqDlg::ShowReadout(CPoint p)
{
    const SpikeFreqGeometry g = Geometry();
    const int slot = g.SlotAt(p);
    // Without a positive scale, as in a plot with no height, the division below would be
    // meaningless.
    const bool inside = slot >= 0 && g.pixelsPerHz > 0;
    // The inverse of BarLine: with the bottom at 210 and 1 pixel per Hz, y = 160 reads 50 Hz.
    double hz = inside ? (g.rect.bottom - p.y) / g.pixelsPerHz : 0.0;
    // On a bar (its 3-pixel line and a pixel either side) the bar's own rate: a pixel of
    // height is more than a hertz on a tall scale.
    int x0 = 0, x1 = 0, y = 0;
    if (inside && size_t(slot) < m_freqs.size() && g.BarLine(slot, m_freqs[size_t(slot)], x0, x1, y) &&
        std::abs(p.y - y) <= 2)
        hz = m_freqs[size_t(slot)];
    // The slot is a valid index here, since the geometry's count is the length of m_monitored.
    // Outside the plot both fields are cleared.
    SetDlgItemText(IDC_NEURON_AT, inside ? QString::number(m_monitored[size_t(slot)] + 1) : QString());
    SetDlgItemText(IDC_FREQ_AT, inside ? FormatC("%.3f", hz) : QString());
}

// ---- Commands ----

void CNetworkSpikeFreqDlg::OnBarColour()
{
    CNetworkData* d = Data();
    if (!d)
        return;
    COLORREF colour = BarColour();
    if (PickButtonColour(m_pBarColour, colour)) {
        d->m_traceChoice.m_nFreqWord = std::int32_t(colour);
        ShowBarColour();
        m_pGraph->update();
    }
}

// The button wears the colour, its caption legible on it.
void CNetworkSpikeFreqDlg::ShowBarColour()
{
    const COLORREF colour = BarColour();
    // The weights add up to 1000, so the brightness runs from 0 to 255000 and the switch lies near
    // the middle. Pure red gives 76245 and a white caption, pure green 149685 and a black one.
    const int light = 299 * GetRValue(colour) + 587 * GetGValue(colour) + 114 * GetBValue(colour);
    m_pBarColour->m_text = light < 128000 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    m_pBarColour->SetFaceColour(colour);
}

// The 0 sent by the button's own click matches no menu item and falls to the default, the bitmap.
void CNetworkSpikeFreqDlg::OnCopy(int item)
{
    // The graph's frame and one pixel more each way.
    const int right = m_pGraph->width() + 2;
    const int bottom = m_pGraph->height() + 2;
    switch (item) {
    case kCopyText:
        CopyTextToClipboard(this, GetFrequencyText());
        break;
    case kSaveImage:
        SaveWindowImage(m_pGraph, QStringLiteral("Save image"), 1, 1, right, bottom);
        break;
    case kSaveText:
        SaveTextToFile(GetFrequencyText(), {}, QStringLiteral("Save data as text"));
        break;
    default:
        CopyWindowRectAsBitmap(m_pGraph, 1, 1, right, bottom);
        break;
    }
}
