/*
 * Edits which axes of the results view are shown, with their size, label and lists of population
 * numbers. The texts and ticks pass between the controls and m_rows through DoDataExchange, and
 * EnableRows then decides from m_rows, not from the controls, what can be edited, so
 * UpdateData(true) has to come before it. While m_bEditable is 0 the rows can only be read, until
 * OnClearNow has the owner clear its results and lifts the lock. OnOK accepts the rows only if at
 * least one axis is shown.
 */
#include "models/wilcow/WilCowTraceSetup.h"

#include "controls/DialogLayout.h"
#include "controls/EditEnter.h"
#include "controls/Label.h"
#include "models/wilcow/WilCowResults.h"
#include "platform/Controls.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kListColumns = 4;
// The id of the first axis in each list column; the axis number is added to it, so each needs a
// block of kAxes consecutive ids. Headings, tips and the lists in DoDataExchange follow this same
// column order.
const int kListIds[kListColumns] = {CWilCowTraceSetup::IDC_E_ACTIVITY, CWilCowTraceSetup::IDC_I_ACTIVITY,
                                    CWilCowTraceSetup::IDC_E_STIMULUS, CWilCowTraceSetup::IDC_I_STIMULUS};
const char* const kListHeadings[kListColumns] = {"Excitatory output (E)", "Inhibitory output (I)",
                                                 "Stimulus to E sub-unit", "Stimulus to I sub-unit"};
const char* const kListTips[kListColumns] = {
    "List excitatory population IDs whose activity level will show on this axis (space separated, n - n for range",
    "List inhibitory population IDs whose activity level will show on this axis (space separated, n - n for range",
    "List excitatory population IDs whose stimulus will show on this axis (space separated, n - n for range",
    "List inhibitory population IDs whose stimulus will show on this axis (space separated, n - n for range",
};

} // namespace

CWilCowTraceSetup::CWilCowTraceSetup(CWilCowResults* owner, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_pOwner(owner)
{
    setWindowTitle(QStringLiteral("Trace and Axis Setup"));
    Build();
    // If a field holds an invalid value, UpdateData fails and the rows keep their present state,
    // as m_rows may be only partly filled.
    for (int a = 0; a < kAxes; ++a)
        AddCommand(UINT(IDC_SHOW + a), [this] {
            if (UpdateData(true))
                EnableRows();
        });
    AddCommand(IDC_CLEAR_NOW, [this] { OnClearNow(); });
}

void CWilCowTraceSetup::Build()
{
    auto* grid = new QGridLayout;
    const char* const headings[] = {"", "Show", "Rel size", "Axis label"};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(headings[c]), this), 0, c);
    for (int c = 0; c < kListColumns; ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(kListHeadings[c]), this), 0, 4 + c);
    for (int a = 0; a < kAxes; ++a) {
        const int row = a + 1;
        grid->addWidget(new QLabel(QString::number(a + 1), this), row, 0);
        grid->addWidget(NewControl<QCheckBox>(this, IDC_SHOW + a), row, 1);
        auto* size = NewControl<CEditEnter>(this, IDC_SIZE + a);
        size->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")) + 8);
        grid->addWidget(size, row, 2);
        grid->addWidget(NewControl<CEditEnter>(this, IDC_LABEL + a), row, 3);
        for (int c = 0; c < kListColumns; ++c) {
            auto* list = NewControl<CEditEnter>(this, kListIds[c] + a);
            // Reacts when the field is left or Enter is pressed, not at every key, so half-typed
            // lists do not switch the other fields.
            connect(list, &QLineEdit::editingFinished, this, [this] {
                if (UpdateData(true))
                    EnableRows();
            });
            grid->addWidget(list, row, 4 + c);
        }
    }
    m_pWarning = NewControl<CLabel>(this, IDC_WARNING);
    m_pWarning->SetText(QStringLiteral("CLEAR SCREEN TO ENABLE EDIT"));
    m_pWarning->SetTextColour(RGB(255, 0, 0));
    auto* lock = new QHBoxLayout;
    lock->addWidget(m_pWarning);
    lock->addWidget(NewControl<QPushButton>(this, IDC_CLEAR_NOW, QStringLiteral("Clear now")));
    lock->addStretch();
    auto* root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addLayout(lock);
    root->addLayout(CreateOkCancelRow(this));
}

bool CWilCowTraceSetup::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    for (int a = 0; a < kAxes; ++a) {
        AddTooltip(IDC_SHOW + a, QStringLiteral("Show this axis"));
        AddTooltip(IDC_SIZE + a, QStringLiteral("Set relative size of axis"));
        AddTooltip(IDC_LABEL + a, QStringLiteral("Set axis label text"));
        for (int c = 0; c < kListColumns; ++c)
            AddTooltip(kListIds[c] + a, QString::fromLatin1(kListTips[c]));
    }
    m_pWarning->setVisible(!m_bEditable);
    GetDlgItem(IDC_CLEAR_NOW)->setVisible(!m_bEditable);
    EnableRows();
    return true;
}

// Serves both directions, loading the controls and saving them. The range check of the size
// directly follows its transfer, because a failed check puts the focus back on the control
// exchanged last.
void CWilCowTraceSetup::DoDataExchange(CDataExchange* pDX)
{
    for (int a = 0; a < kAxes; ++a) {
        Row& r = m_rows[a];
        DDX_Check(pDX, IDC_SHOW + a, r.show);
        DDX_Text(pDX, IDC_SIZE + a, r.size);
        DDV_MinMaxInt(pDX, r.size, 1, 9);
        DDX_Text(pDX, IDC_LABEL + a, r.label);
        QString* lists[kListColumns] = {&r.eActivity, &r.iActivity, &r.eStimulus, &r.iStimulus};
        for (int c = 0; c < kListColumns; ++c)
            DDX_Text(pDX, kListIds[c] + a, *lists[c]);
    }
}

// An axis carries activity or stimuli, not both: text in one pair of lists disables the other
// pair. With "1 2" as excitatory output, both stimulus lists are disabled until it is emptied.
// Blanks alone count as empty, and with all four lists empty each is open. A hidden axis has all
// its fields disabled.
void CWilCowTraceSetup::EnableRows()
{
    const auto empty = [](const QString& s) { return s.trimmed().isEmpty(); };
    for (int a = 0; a < kAxes; ++a) {
        const Row& r = m_rows[a];
        const bool shown = r.show != 0;
        const bool activity = shown && empty(r.eStimulus) && empty(r.iStimulus);
        const bool stimulus = shown && empty(r.eActivity) && empty(r.iActivity);
        // The tick box is locked by disabling it, but the text fields by making them read-only, so
        // the text of a shown axis can still be selected and copied.
        GetDlgItem(IDC_SHOW + a)->setEnabled(m_bEditable != 0);
        const std::pair<int, bool> edits[] = {
            {IDC_SIZE, shown},          {IDC_LABEL, shown},         {IDC_E_ACTIVITY, activity},
            {IDC_I_ACTIVITY, activity}, {IDC_E_STIMULUS, stimulus}, {IDC_I_STIMULUS, stimulus},
        };
        for (const auto& [id, enabled] : edits) {
            // The cast is unchecked, so each id in the table must belong to a line edit.
            auto* edit = static_cast<QLineEdit*>(GetDlgItem(id + a));
            edit->setEnabled(enabled);
            edit->setReadOnly(!m_bEditable);
        }
    }
}

// The results are cleared before the lock is lifted, so the axes are not edited while old traces
// are still held. EnableRows must come after m_bEditable is set, since it reads it.
void CWilCowTraceSetup::OnClearNow()
{
    if (m_pOwner)
        m_pOwner->ClearResults();
    m_pWarning->hide();
    GetDlgItem(IDC_CLEAR_NOW)->hide();
    m_bEditable = 1;
    EnableRows();
}

void CWilCowTraceSetup::OnOK()
{
    if (!UpdateData(true))
        return;
    // The first shown row is enough to accept and close. With none, the message appears and the
    // dialog stays open, as it does when UpdateData fails.
    for (const Row& r : m_rows)
        if (r.show) {
            CExTooltipDialog::OnOK();
            return;
        }
    AfxMessageBox(QStringLiteral("At least one axis must be visible"), MB_OK | MB_ICONEXCLAMATION);
}
