/*
 * Runs a modal dialog that leaves the chosen model in m_nModel. The constructor builds both forms
 * from the same controls, and its startup flag decides which of them are visible. A click reaches
 * ChooseModel through the command registered for the button, while a key press is caught in
 * event() and goes to ChooseByKey; both store the model before they end the dialog. The caller
 * reads m_nModel after DoModal returns, so the result code only has to tell a choice from a
 * cancel.
 */
#include "app/AboutDlg.h"

#include "app/ChooserAnimation.h"
#include "modelbase/AppState.h"
#include "platform/Controls.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A row's position gives its chooser number: row 0 is number 1. A click uses the model field here,
// but a key goes through ModelFromChooserNumber, so the two tables must agree. Number 2, for
// example, is model 4 by either route.
struct ModelButton {
    int id;
    const char* text;
    const char* tooltip;
    int model;
};
// In the chooser's numbering.
const ModelButton kModelButtons[kModelCount] = {
    {1173, "1: Hodgkin-Huxley", "Select Hodgkin-Huxley model at startup", 0},
    {1004, "2: Goldman", "Select Goldman model at startup", 4},
    {1175, "3: Membrane Patch", "Select Membrane Patch model at startup", 1},
    {1176, "4: Passive Conduction", "Select Passive Conduction model at startup", 2},
    {1177, "5: Network", "Select Network model at startup", 3},
    {1178, "6: Advanced HH", "Select Neuron/Synapse model at startup", 5},
    {1180, "7: Wilson Cowan", "Select Wilson-Cowan population model at startup", 6},
};

// Only the chooser's own controls: a message box over the chooser is its child and
// keeps the normal look.
const char* const kStyle =
    "CAboutDlg { background: black; }"
    "CAboutDlg > QLabel { color: rgb(255,255,0); background: black; font-family: Verdana; }"
    "CAboutDlg > QPushButton { color: rgb(0,255,255); background: black; border: none; font-family: Verdana;"
    "  font-size: 12pt; text-align: left; padding: 2px 6px; }"
    "CAboutDlg > QPushButton:hover { color: rgb(128,128,255); }";

// The label's own style sheet sets only the size; colour and font family still come from the
// dialog's sheet.
QLabel* Label(QWidget* parent, int id, const QString& text, int pixels)
{
    auto* label = NewControl<QLabel>(parent, id, text);
    label->setStyleSheet(QStringLiteral("font-size: %1px;").arg(pixels));
    return label;
}

QPushButton* Button(QWidget* parent, int id, const QString& text)
{
    auto* button = NewControl<QPushButton>(parent, id, text);
    // Keys belong to the dialog: every key chooses.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
} // namespace

// Number 2 gives id 1004; a number outside 1 to kModelCount gives 0 instead of reading past the
// table.
int CAboutDlg::ModelButtonId(int chooserNumber)
{
    return chooserNumber >= 1 && chooserNumber <= kModelCount ? kModelButtons[chooserNumber - 1].id : 0;
}

// presetModel stays the result until a label or key replaces it, so "Continue" returns it
// unchanged.
CAboutDlg::CAboutDlg(bool startup, int presetModel, QWidget* parent)
    : CExTooltipDialog(IDD, parent), m_nModel(presetModel), m_bStartup(startup ? 1 : 0)
{
    setWindowTitle(QStringLiteral("About Axonetta"));
    setStyleSheet(QString::fromLatin1(kStyle));
    // The buttons refuse the focus, so the dialog itself must be able to take it for key presses
    // to arrive here.
    setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(Label(this, IDC_TITLE, QStringLiteral("Axonetta 5"), 32), 0, 0);
    auto* animation = NewControl<CChooserAnimation>(this, IDC_ANIMATE);
    layout->addWidget(animation, 1, 0);
    layout->addWidget(Label(this, IDC_CREDIT, QStringLiteral("Neurophysiology by simulation"), 16), 2, 0);
    layout->addWidget(Label(this, IDC_VERSION, QStringLiteral("V 5.7.1"), 16), 3, 0);
    QLabel* hidden = Label(this, IDC_HIDDEN, QString(), 16);
    hidden->hide();
    layout->addWidget(hidden, 4, 0);

    auto* column = new QVBoxLayout;
    for (const ModelButton& b : kModelButtons) {
        column->addWidget(Button(this, b.id, QString::fromLatin1(b.text)));
        // The handler captures its own copy of the index, so each button keeps its row's model
        // after the loop has moved on.
        const int model = b.model;
        AddCommand(UINT(b.id), [this, model] { ChooseModel(model); });
    }
    column->addWidget(Button(this, IDC_WHAT_TO_DO, QStringLiteral("?")));
    column->addWidget(Button(this, IDC_CONTINUE, QStringLiteral("Continue")));
    column->addStretch(1);
    // Column 1 spans all five rows of the left side, so the buttons' heights do not stretch the
    // title or the animation row.
    layout->addLayout(column, 0, 1, 5, 1);
    AddCommand(IDC_WHAT_TO_DO, [this] { OnWhatToDo(); });
    AddCommand(IDC_CONTINUE, [this] { EndDialog(IDOK); });

    // GetDlgItem finds controls by id, so this pass has to follow the one that creates them.
    for (const ModelButton& b : kModelButtons) {
        AddTooltip(b.id, QString::fromLatin1(b.tooltip));
        GetDlgItem(b.id)->setVisible(startup);
    }
    AddTooltip(IDC_WHAT_TO_DO, QStringLiteral("What do I do?"));
    AddTooltip(IDC_CONTINUE, QStringLiteral("Carry on!"));
    GetDlgItem(IDC_WHAT_TO_DO)->setVisible(startup);
    GetDlgItem(IDC_CONTINUE)->setVisible(!startup);
}

void CAboutDlg::ChooseModel(int model)
{
    m_nModel = model;
    EndDialog(IDOK);
}

void CAboutDlg::OnWhatToDo()
{
    AfxMessageBox(QStringLiteral("To activate a specific model click the model label\nor press the associated number "
                                 "key.\nPress any other key to activate the default HH model."),
                  MB_OK | MB_ICONQUESTION);
}

// Key 5 gives chooser number 5, which is model 3 (Network). At start-up any other key counts as
// number 1, which is model 0.
void CAboutDlg::ChooseByKey(int key)
{
    const bool named = key >= Qt::Key_1 && key <= Qt::Key_7;
    // The information form shows only "Continue": a key that names no model continues, as
    // "Continue" does, with the model the command line asked for.
    if (named || m_bStartup)
        m_nModel = ModelFromChooserNumber(named ? key - Qt::Key_0 : 1);
    EndDialog(0);
}

// Returning true ends the handling here, before the base class sees the key. Escape therefore
// chooses like any other key instead of cancelling, and so does pressing a modifier such as Shift
// alone.
bool CAboutDlg::event(QEvent* event)
{
    // Tab and the arrows would otherwise move the focus instead of choosing.
    if (event->type() == QEvent::KeyPress) {
        ChooseByKey(static_cast<QKeyEvent*>(event)->key());
        return true;
    }
    return CExTooltipDialog::event(event);
}

// Presses delivered through event() end there; this override gives a direct call the same outcome.
void CAboutDlg::keyPressEvent(QKeyEvent* event)
{
    ChooseByKey(event->key());
}
