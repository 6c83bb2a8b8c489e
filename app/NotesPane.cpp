/*
 * Joins a formatting toolbar and a text view in one dock widget. Button clicks and accelerators go
 * through OnCmdMsg to the handlers that AddCommands registers, while the face and size boxes call
 * the view directly. In the other direction, caret, selection, format and clipboard changes lead
 * to UpdateCmdUI, which refreshes the toolbar from the view. There is no view until SetView is
 * called, so the handlers test m_pView before using it.
 */
#include "app/NotesPane.h"

#include "app/ColourDlg.h"
#include "app/FormatToolbar.h"
#include "app/NotesView.h"
#include "app/RtfFormat.h"
#include "platform/Menu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QShortcut>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
// In twips, 1440 to the inch, so one step is half an inch.
constexpr int kIndentStep = 720;
}

CNotesPane::CNotesPane(QWidget* parent) : CDockPane(IDD, QStringLiteral("Notes"), parent)
{
    setObjectName(QStringLiteral("NotesPane"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pToolbar = new CFormatToolbar(body);
    layout->addWidget(m_pToolbar);
    setWidget(body);

    // A null CCmdUI means "run the command"; UpdateCmdUI passes a real one to ask for its state
    // instead.
    connect(m_pToolbar, &CFormatToolbar::Command, this, [this](unsigned id) { OnCmdMsg(id, nullptr); });
    connect(m_pToolbar, &CFormatToolbar::FaceChosen, this, [this](const QString& face) {
        if (m_pView) {
            m_pView->SetFaceName(face);
            // Gives the keyboard back to the text. It also lets the boxes be refreshed again, as
            // UpdateCmdUI skips them while they have the focus.
            m_pView->setFocus();
        }
    });
    connect(m_pToolbar, &CFormatToolbar::SizeChosen, this, [this](int points) {
        if (m_pView) {
            // Points to twips: 12 becomes 240.
            m_pView->SetHeight(points * 20);
            m_pView->setFocus();
        }
    });
    AddCommands();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CNotesPane::OnClipboardChanged);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_B), ID_CHAR_BOLD);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_I), ID_CHAR_ITALIC);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_U), ID_CHAR_UNDERLINE);
}

// The shortcut works while the focus is in the pane or one of its children, so the same keys stay
// free for the rest of the program.
void CNotesPane::AddAccelerator(const QKeySequence& keys, unsigned id)
{
    // Copy, cut, paste, undo and redo keys are the text view's own.
    auto* shortcut = new QShortcut(keys, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, id] { OnCmdMsg(id, nullptr); });
}

// The view must not be null. Adding it to the layout makes the body widget its parent, which then
// deletes it.
void CNotesPane::SetView(CNotesView* view)
{
    m_pView = view;
    widget()->layout()->addWidget(view);
    view->show();
    auto update = [this] { UpdateCmdUI(); };
    connect(view, &QTextEdit::cursorPositionChanged, this, update);
    connect(view, &QTextEdit::selectionChanged, this, update);
    connect(view, &QTextEdit::currentCharFormatChanged, this, update);
    // Without a view the paste state was false whatever the clipboard held, so it is asked again
    // now; this also brings the toolbar up to date.
    OnClipboardChanged();
}

void CNotesPane::OnClipboardChanged()
{
    m_bCanPaste = m_pView && m_pView->canPaste();
    UpdateCmdUI();
}

// The lambdas read m_pView when they run, not when they are registered, so the constructor can
// call this before there is a view.
void CNotesPane::AddCommands()
{
    auto view = [this] { return m_pView; };
    // Wraps an operation in the null test. op is captured by value because the returned lambda
    // outlives this call.
    auto run = [this](std::function<void(CNotesView*)> op) {
        return [this, op] {
            if (m_pView)
                op(m_pView);
        };
    };
    AddCommand(ID_CHAR_BOLD, run([](CNotesView* v) { v->ToggleBold(); }),
               [this](CCmdUI* ui) { OnUpdateEffect(ui, 0); });
    AddCommand(ID_CHAR_ITALIC, run([](CNotesView* v) { v->ToggleItalic(); }),
               [this](CCmdUI* ui) { OnUpdateEffect(ui, 1); });
    AddCommand(ID_CHAR_UNDERLINE, run([](CNotesView* v) { v->ToggleUnderline(); }),
               [this](CCmdUI* ui) { OnUpdateEffect(ui, 2); });
    AddCommand(ID_CHAR_SUBSCRIPT, run([](CNotesView* v) { v->Subscript(); }),
               [view](CCmdUI* ui) { ui->SetCheck(view() && view()->GetSelectionFormat().offset < 0); });
    AddCommand(ID_CHAR_SUPERSCRIPT, run([](CNotesView* v) { v->Superscript(); }),
               [view](CCmdUI* ui) { ui->SetCheck(view() && view()->GetSelectionFormat().offset > 0); });
    AddCommand(ID_PARA_BULLET, run([](CNotesView* v) { v->ToggleBullet(); }),
               [view](CCmdUI* ui) { ui->SetCheck(view() && view()->IsBullet()); });
    const std::pair<unsigned, Qt::Alignment> aligns[] = {
        {ID_PARA_LEFT, Qt::AlignLeft}, {ID_PARA_CENTER, Qt::AlignHCenter}, {ID_PARA_RIGHT, Qt::AlignRight}};
    // Each lambda takes its own copy of align, since the array is gone when this function returns.
    // ParagraphAlignment gives one of these three values, so one button at a time is checked.
    for (const auto& [id, align] : aligns) {
        AddCommand(
            id,
            [view, align = align] {
                if (view())
                    view()->SetParagraphAlignment(align);
            },
            [view, align = align](CCmdUI* ui) { ui->SetCheck(view() && view()->ParagraphAlignment() == align); });
    }
    AddCommand(ID_PARA_INDENT, [view] {
        if (view())
            view()->ChangeIndent(kIndentStep);
    });
    AddCommand(
        ID_PARA_OUTDENT,
        [view] {
            if (view())
                view()->ChangeIndent(-kIndentStep);
        },
        [view](CCmdUI* ui) {
            // ChangeIndent stops at zero, so without an indent the command would change nothing
            // and is disabled.
            const bool indented = view() && view()->ParagraphIndent() > 0;
            ui->Enable(indented);
            ui->SetCheck(indented);
        });
    AddCommand(ID_CHAR_COLOR, [this] { OnColour(); });
    auto hasSelection = [view](CCmdUI* ui) { ui->Enable(view() && view()->textCursor().hasSelection()); };
    AddCommand(ID_NOTES_COPY, run([](CNotesView* v) { v->copy(); }), hasSelection);
    AddCommand(ID_NOTES_CUT, run([](CNotesView* v) { v->cut(); }), hasSelection);
    AddCommand(ID_NOTES_PASTE, run([](CNotesView* v) { v->paste(); }), [this](CCmdUI* ui) { ui->Enable(m_bCanPaste); });
    AddCommand(ID_NOTES_UNDO, run([](CNotesView* v) { v->undo(); }),
               [view](CCmdUI* ui) { ui->Enable(view() && view()->document()->isUndoAvailable()); });
    AddCommand(ID_NOTES_REDO, run([](CNotesView* v) { v->redo(); }),
               [view](CCmdUI* ui) { ui->Enable(view() && view()->document()->isRedoAvailable()); });
}

void CNotesPane::OnUpdateEffect(CCmdUI* ui, int effect)
{
    if (!m_pView)
        return;
    const CNotesView::SelectionFormat s = m_pView->GetSelectionFormat();
    // The order must match the indexes 0, 1 and 2 passed in AddCommands. A mixed selection shows
    // as off: a bold word followed by a plain one has bold and boldMixed both true.
    const bool on[] = {s.bold && !s.boldMixed, s.italic && !s.italicMixed, s.underline && !s.underlineMixed};
    ui->SetCheck(on[effect] ? 1 : 0);
}

void CNotesPane::OnColour()
{
    if (!m_pView)
        return;
    const QColor old = m_pView->SelectionColour();
    CColourDlg dlg(old, this);
    m_pView->SetColour(dlg.DoModal() == IDOK ? dlg.m_colour : old);
}

void CNotesPane::UpdateCmdUI()
{
    const CommandRouter router = [this](UINT id, CCmdUI* ui) { return OnCmdMsg(id, ui); };
    for (QAction* action : m_pToolbar->CommandActions())
        UpdateCommandAction(action, router);
    QWidget* focus = QApplication::focusWidget();
    // Refreshing a box in use would replace what the user is entering there, so neither is touched
    // while one has the focus.
    const bool inBoxes = focus && (m_pToolbar->NameBox()->isAncestorOf(focus) || focus == m_pToolbar->NameBox() ||
                                   m_pToolbar->SizeBox()->isAncestorOf(focus) || focus == m_pToolbar->SizeBox());
    if (m_pView && !inBoxes) {
        const CNotesView::SelectionFormat s = m_pView->GetSelectionFormat();
        // The -1 for mixed heights is passed on as it is, because -1 / 20 would give 0. Otherwise
        // the remainder is dropped: 240 shows as 12, and so does 250.
        m_pToolbar->ShowFormat(s.face, s.height < 0 ? -1 : s.height / 20);
    }
}
