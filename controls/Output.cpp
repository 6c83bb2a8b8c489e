/*
 * Shows a block of text read-only, with buttons that copy it and change the spacing of its tab
 * stops. The caller sets m_strText and, if wanted, m_strCaption before running the dialog;
 * DoDataExchange puts the text into the edit. The tab buttons and OnInitDialog all go through
 * SetTabStop, which keeps m_nTabStop and the edit in step.
 */
#include "controls/Output.h"

#include "controls/Clipboard.h"

#include "platform/Controls.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

COutput::COutput(QWidget* parent) : CFixMinSizeDlg(IDD, parent), m_edit(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Results"));
    // The id lets DoDataExchange and the tooltips reach the edit like any other control.
    SetDlgCtrlID(m_edit, IDC_TEXT);
    m_edit->setReadOnly(true);
    // Wrapped lines would break up columns aligned by tabs.
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setMinimumSize(360, 220);
    auto* row = new QHBoxLayout;
    const auto button = [this, row](const QString& text, int id) {
        auto* b = NewControl<QPushButton>(this, id, text);
        row->addWidget(b);
        return b;
    };
    button(QStringLiteral("Copy"), IDC_COPY);
    button(QStringLiteral("<>"), IDC_WIDER);
    button(QStringLiteral("><"), IDC_NARROWER);
    row->addStretch();
    // Close carries the cancel id, so it needs no command of its own here.
    button(QStringLiteral("Close"), IDCANCEL)->setDefault(true);
    auto* root = new QVBoxLayout(this);
    root->addWidget(m_edit, 1);
    root->addLayout(row);
    AddCommand(IDC_COPY, [this] { OnCopy(); });
    AddCommand(IDC_WIDER, [this] { SetTabStop(m_nTabStop + 16); });
    // Stops at 16 units: from the initial 32 one click gives 16, and further clicks change
    // nothing.
    AddCommand(IDC_NARROWER, [this] { SetTabStop(std::max(16, m_nTabStop - 16)); });
}

bool COutput::OnInitDialog()
{
    if (!m_strCaption.isEmpty())
        setWindowTitle(m_strCaption);
    SetTabStop(m_nTabStop);
    // The base makes the tooltip window afresh, so tools come after it.
    if (!CFixMinSizeDlg::OnInitDialog())
        return false;
    AddTooltip(IDCANCEL, QStringLiteral("Close"));
    AddTooltip(IDC_COPY, QStringLiteral("Copy text output to clipboard. If any selected text, copy then cancel "
                                        "selected text only."));
    AddTooltip(IDC_TEXT, QStringLiteral("Shows output"));
    AddTooltip(IDC_WIDER, QStringLiteral("Increase tab stops"));
    AddTooltip(IDC_NARROWER, QStringLiteral("Decrease tab stops"));
    return true;
}

void COutput::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_TEXT, m_strText);
}

void COutput::SetTabStop(int dlu)
{
    m_nTabStop = dlu;
    // The member stays in dialog units, while Qt wants pixels, so the conversion is made at each
    // change.
    m_edit->setTabStopDistance(DluToPixelsX(dlu));
    m_edit->viewport()->update();
}

void COutput::OnCopy()
{
    QTextCursor cursor = m_edit->textCursor();
    if (cursor.hasSelection()) {
        // Paragraph breaks in a selection come as U+2029.
        QString selected = cursor.selectedText();
        selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        CopyTextToClipboard(this, selected);
        cursor.clearSelection();
        // textCursor() returned a copy, so clearing its selection shows in the edit only once it
        // is set back.
        m_edit->setTextCursor(cursor);
        m_edit->ensureCursorVisible();
    } else {
        CopyTextToClipboard(this, m_edit->toPlainText());
    }
}
