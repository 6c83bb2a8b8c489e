/*
 * Splits a record of alternating closed and open times into bursts and runs the dialog around that
 * computation. Leaving the edited limit box drops the old results and disables Copy; Analyse then
 * works from the limit kept in m_dDefinition, fills m_results, writes the read-only boxes and
 * enables Copy again. The copied text is built from m_results and not from the boxes, so the two
 * agree only while ShowResults follows a successful analysis.
 */
#include "graphs/BurstAnalysis.h"

#include "controls/Clipboard.h"
#include "controls/EditEnter.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Ui.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// Works between the first and the last closed time that reach the limit, so the durations of a
// burst cut off by either end of the record are left out. The results are written only after that
// search succeeds, which is why a false return leaves them untouched.
bool AnalyseBursts(std::span<const double> openTimes, std::span<const double> closedTimes, double limit,
                   double meanOpenTime, BurstResults& results)
{
    // A record that starts open has one closed time fewer than openings.
    const size_t n = std::min(openTimes.size(), closedTimes.size());
    // A closed time that is not a number fails this comparison and so bounds nothing.
    const auto boundary = [&](size_t i) { return closedTimes[i] >= limit; };
    size_t first = 0;
    while (first < n && !boundary(first))
        ++first;
    if (first >= n)
        return false;
    size_t last = n - 1;
    // Needs no lower bound: first is known to be a boundary, so the search stops there at the
    // latest.
    while (!boundary(last))
        --last;
    double inter = 0, intra = 0, burstTime = 0;
    int bursts = 0, intraGaps = 0;
    // With limit 2, closed times 5, 1, 6, 1, 7 and open times 1, 2, 3, 4, 5, first is 0 and last
    // is 4. The gaps 5 and 6 count as two bursts (mean 5.5 between them), the two gaps of 1 are
    // inside bursts, and the burst time is 1 + (1 + 2) + 3 + (1 + 4) = 12, a mean of 6. The closed
    // time at last only ends the final burst.
    for (size_t i = first; i < last; ++i) {
        const double c = closedTimes[i];
        if (c > limit) {
            inter += c;
            ++bursts;
        } else {
            intra += c;
            // A gap within a burst is part of the burst's duration; the gaps between bursts are
            // not.
            burstTime += c;
            ++intraGaps;
        }
        burstTime += openTimes[i];
    }
    // A quotient with nothing to divide by is no value.
    const auto mean = [](double sum, int count) { return count > 0 ? sum / count : std::nan(""); };
    // With a single boundary in the record the loop does not run: the count is 0, the means are
    // not numbers, and the function still returns true.
    results.burstCount = bursts;
    results.meanInterBurstDuration = mean(inter, bursts);
    results.meanBurstDuration = mean(burstTime, bursts);
    results.meanIntraBurstGap = mean(intra, intraGaps);
    results.meanOpeningsPerBurst = mean(double(n), bursts);
    // Not a number propagates through the product, so this needs no test of its own.
    results.meanOpenTimePerBurst = results.meanOpeningsPerBurst * meanOpenTime;
    return true;
}

QString FormatBurstValue(double value)
{
    // The -1 of a fresh BurstResults is finite and shows as "-1.00"; a count of 3 shows as "3.00".
    return std::isfinite(value) ? FormatC("%.*lf", 2, value) : QStringLiteral("n/a");
}

CBurstAnalysis::CBurstAnalysis(const std::vector<double>& openTimes, const std::vector<double>& closedTimes,
                               double meanOpenTime, QWidget* parent)
    : CExTooltipDialog(0, parent), m_openTimes(openTimes), m_closedTimes(closedTimes), m_dMeanOpenTime(meanOpenTime)
{
    setWindowTitle(QStringLiteral("Analyse Open Bursts"));
    Build();
    AddCommand(IDC_ANALYSE, [this] { OnAnalyse(); });
    AddCommand(IDC_COPY, [this] { CopyTextToClipboard(this, FormatResultsText()); });
}

void CBurstAnalysis::Build()
{
    // The ids are what the data exchange, SetDlgItemText and the commands use to find the
    // controls.
    const auto add = [](QWidget* control, int id) {
        SetDlgCtrlID(control, id);
        return control;
    };
    auto* definition = new QGroupBox(QStringLiteral("DEFINITION"), this);
    auto* limit = new CEditEnter(definition);
    add(limit, IDC_DEFINITION);
    // Checked when the user leaves the box (Enter moves on), not while typing; once, even
    // though a refusal's message takes the focus away again.
    connect(limit, &QLineEdit::editingFinished, this, [this, limit] {
        // The flag is set by the user's typing and cleared by setText, so merely passing through
        // the box keeps the results.
        if (!limit->isModified())
            return;
        // Cleared before the handler runs, because its message would otherwise bring this signal
        // in a second time with the flag still set.
        limit->setModified(false);
        OnDefinitionChanged();
    });
    auto* definitionRow = new QHBoxLayout(definition);
    definitionRow->addWidget(new QLabel(QStringLiteral("Minimum time between bursts"), definition));
    definitionRow->addWidget(limit);

    auto* results = new QGridLayout;
    const std::pair<int, const char*> rows[] = {
        {IDC_OPENINGS, "Mean number openings/burst"},        {IDC_BURST_DURATION, "Mean burst duration (ms)"},
        {IDC_INTER_BURST, "Mean inter-burst duration (ms)"}, {IDC_INTRA_BURST, "Mean intra-burst gap duration (ms)"},
        {IDC_OPEN_TIME, "Mean total open time/burst (ms)"},  {IDC_BURST_COUNT, "Number of bursts detected"},
    };
    int row = 0;
    for (const auto& [id, text] : rows) {
        auto* value = new QLineEdit(this);
        add(value, id);
        value->setReadOnly(true);
        // Tab skips the result boxes, but a click still lets the user select their text.
        value->setFocusPolicy(Qt::ClickFocus);
        results->addWidget(new QLabel(QString::fromUtf8(text), this), row, 0);
        results->addWidget(value, row++, 1);
    }

    auto* analyse = new QPushButton(QStringLiteral("Analyse"), this);
    add(analyse, IDC_ANALYSE);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the limit box
    // could then press this one.
    analyse->setAutoDefault(false);
    m_pCopy = new QPushButton(QStringLiteral("Copy"), this);
    add(m_pCopy, IDC_COPY);
    m_pCopy->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    add(ok, IDOK);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    add(cancel, IDCANCEL);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(analyse);
    buttons->addWidget(m_pCopy);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* root = new QVBoxLayout(this);
    root->addWidget(definition);
    root->addLayout(results);
    root->addLayout(buttons);
    ConnectButtons();
}

bool CBurstAnalysis::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    m_pCopy->setEnabled(true); // before any analysis it copies -1.00 for every result
    SettleOpeningSize();
    return true;
}

void CBurstAnalysis::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_DEFINITION, m_dDefinition);
    // The range is tested on the value just read, so a refused value may already be in the member;
    // OnDefinitionChanged puts the previous one back.
    DDV_MinMaxDouble(pDX, m_dDefinition, kMinDefinition, kMaxDefinition);
}

void CBurstAnalysis::OnDefinitionChanged()
{
    const double previous = m_dDefinition;
    if (!UpdateData(true))
        m_dDefinition = previous;
    m_results = BurstResults();
    UpdateData(false); // the limit as kept
    // The results have just gone back to -1, so there is nothing worth copying until the next
    // analysis.
    m_pCopy->setEnabled(false);
}

void CBurstAnalysis::OnAnalyse()
{
    // The limit is not read from its box here; OnDefinitionChanged has kept it up to date. When no
    // burst is found, m_results and the button stay as they were.
    if (!AnalyseBursts(m_openTimes, m_closedTimes, m_dDefinition, m_dMeanOpenTime, m_results)) {
        AfxMessageBox(QStringLiteral("There are no bursts in the data with this definition."),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ShowResults();
    UpdateData(false);
    m_pCopy->setEnabled(true);
}

void CBurstAnalysis::ShowResults()
{
    const BurstResults& r = m_results;
    SetDlgItemText(IDC_BURST_DURATION, FormatBurstValue(r.meanBurstDuration));
    SetDlgItemText(IDC_INTRA_BURST, FormatBurstValue(r.meanIntraBurstGap));
    SetDlgItemText(IDC_BURST_COUNT, FormatBurstValue(r.burstCount));
    SetDlgItemText(IDC_OPENINGS, FormatBurstValue(r.meanOpeningsPerBurst));
    SetDlgItemText(IDC_INTER_BURST, FormatBurstValue(r.meanInterBurstDuration));
    SetDlgItemText(IDC_OPEN_TIME, FormatBurstValue(r.meanOpenTimePerBurst));
}

QString CBurstAnalysis::FormatResultsText() const
{
    // Each line is a label, tabs and a value, ended by a carriage return and line feed.
    const BurstResults& r = m_results;
    return QStringLiteral("Time units: ms\r\n") + QStringLiteral("Definition: maximum time between bursts:\t") +
           FormatBurstValue(m_dDefinition) + QStringLiteral("\r\nMean number of openings per burst:\t\t") +
           FormatBurstValue(r.meanOpeningsPerBurst) + QStringLiteral("\r\nMean burst duration:\t") +
           FormatBurstValue(r.meanBurstDuration) + QStringLiteral("\r\nMean inter-burst duration:\t") +
           FormatBurstValue(r.meanInterBurstDuration) + QStringLiteral("\r\nMean intra-burst duration:\t") +
           FormatBurstValue(r.meanIntraBurstGap) + QStringLiteral("\r\nMean total open time per burst:\t") +
           FormatBurstValue(r.meanOpenTimePerBurst) + QStringLiteral("\r\nNumber of bursts detected:\t") +
           FormatBurstValue(r.burstCount) + QStringLiteral("\r\n");
}
