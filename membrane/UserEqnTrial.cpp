/*
 * Runs a modeless calculator that evaluates a typed equation over six variables. The parser is
 * given the addresses of the values in m_dVars, and the numeric edits are bound to the same
 * values, so a changed edit needs only a new evaluation, while a changed equation needs compiling
 * first. m_dRemembered keeps the last set of values that evaluated, to go back to when a new one
 * fails. The constructor lays out the controls; OnInitDialog must follow to attach the numeric
 * edits and prepare the parser.
 */
#include "membrane/UserEqnTrial.h"

#include "controls/ControlMessages.h"
#include "controls/DialogLayout.h"
#include "controls/DialogValues.h"
#include "controls/EditEnter.h"
#include "controls/EditSupport.h"
#include "controls/NumericEditWithSpin.h"
#include "membrane/MembraneSupport.h"
#include "membrane/UserEquations.h"
#include "platform/Controls.h"
#include "platform/Ui.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cfloat>

namespace {

struct VariableControl {
    int edit;
    int spin;
    const char* name;
};

// The position here is also the index into m_dVars, m_varProps and m_dRemembered, so reordering
// the rows changes which value each name stands for.
constexpr VariableControl kVariables[CUserEqnTrial::kVariableCount] = {
    {CUserEqnTrial::IDC_V, CUserEqnTrial::IDC_V_SPIN, "v"},
    {CUserEqnTrial::IDC_T, CUserEqnTrial::IDC_T_SPIN, "t"},
    {CUserEqnTrial::IDC_G, CUserEqnTrial::IDC_G_SPIN, "g"},
    {CUserEqnTrial::IDC_M, CUserEqnTrial::IDC_M_SPIN, "m"},
    {CUserEqnTrial::IDC_NA, CUserEqnTrial::IDC_NA_SPIN, "Na"},
    {CUserEqnTrial::IDC_CA, CUserEqnTrial::IDC_CA_SPIN, "Ca"},
};

// Holds the place in the layout under the id that OnInitDialog later passes to Subclass for the
// numeric edit.
QLineEdit* PlaceholderEdit(QWidget* parent, int id)
{
    auto* edit = NewControl<QLineEdit>(parent, id);
    return edit;
}

} // namespace

CUserEqnTrial::CUserEqnTrial(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("User Equation Calculator"));
    // Variables may take any finite double, while the decimal places are held between 0 and 14.
    for (CNumericSpinProps& props : m_varProps)
        props = CNumericSpinProps(1, DBL_MAX, -DBL_MAX, "%lg");
    m_decimalsProps = CNumericSpinPropsInt(1, 14, 0);
    Build();
    AddCommand(IDC_CALCULATE, [this] { Calculate(); });
}

void CUserEqnTrial::Build()
{
    auto* equation = NewControl<CEditEnter>(this, IDC_EQUATION);
    equation->setMinimumWidth(320);
    auto* result = NewControl<QLineEdit>(this, IDC_RESULT);
    result->setReadOnly(true);
    // Tab passes over the result, but a click still gives it focus so that its text can be
    // selected.
    result->setFocusPolicy(Qt::ClickFocus);
    QPalette palette = result->palette();
    palette.setColor(QPalette::Text, QColor(255, 0, 0));
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    result->setPalette(palette);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Equation"), this), 0, 0);
    top->addWidget(equation, 0, 1, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Result"), this), 1, 0);
    top->addWidget(result, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Decimal places"), this), 1, 2, Qt::AlignRight);
    top->addWidget(PlaceholderEdit(this, IDC_DECIMALS), 1, 3);
    top->setColumnStretch(1, 1);

    auto* group = new QGridLayout;
    for (int i = 0; i < kVariableCount; ++i) {
        // Two variables to a row, each a label and an edit: index 3 (m) lands in row 1, columns 2
        // and 3.
        const int row = i / 2;
        const int column = (i % 2) * 2;
        group->addWidget(new QLabel(QString::fromLatin1(kVariables[i].name), this), row, column, Qt::AlignRight);
        group->addWidget(PlaceholderEdit(this, kVariables[i].edit), row, column + 1);
    }
    group->setColumnStretch(1, 1);
    group->setColumnStretch(3, 1);
    auto* variables = new QLabel(QStringLiteral("Variables"), this);

    // Kept out of sight and disabled, since results refresh when a value changes or the equation
    // is left.
    auto* calculate = NewControl<QPushButton>(this, IDC_CALCULATE, QStringLiteral("Calculate"));
    calculate->setEnabled(false);
    calculate->hide();

    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addSpacing(6);
    root->addWidget(variables);
    root->addLayout(group);
    root->addSpacing(6);
    root->addLayout(CreateOkCancelRow(this));
}

bool CUserEqnTrial::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    AddTooltip(IDC_EQUATION, QStringLiteral("Equation to be solved"));
    AddTooltip(IDC_RESULT, QStringLiteral("Value of the equation (the result)"));

    VarBindings bindings;
    for (int i = 0; i < kVariableCount; ++i) {
        auto* edit = new CNumericEditWithSpin;
        edit->Bind(&m_dVars[i], &m_varProps[i]);
        edit->Subclass(kVariables[i].edit, kVariables[i].spin, this);
        AddTooltip(kVariables[i].edit, QStringLiteral("Value of variable that can be included in the equation"));
        bindings.push_back({QString::fromLatin1(kVariables[i].name), &m_dVars[i]});
    }
    auto* decimals = new CNumericEditWithSpin;
    decimals->Bind(&m_nDecimals, &m_decimalsProps);
    decimals->Subclass(IDC_DECIMALS, IDC_DECIMALS_SPIN, this);
    AddTooltip(IDC_DECIMALS, QStringLiteral("Number of decimal places to which result is displayed"));
    // The opening values count as the first good set, so even the first failing change has
    // something to return to.
    std::copy_n(m_dVars, int(kVariableCount), m_dRemembered);

    // The variables in the order the parser is told them: v, t, g, m, Ca, Na.
    std::swap(bindings[kNa], bindings[kCa]);
    // The swap moved name and address together, so Na and Ca still read their own values. The
    // names must be defined before the equation that uses them is compiled.
    DefineExtraParserFunctions(m_parser, bindings);
    SetDlgItemText(IDC_EQUATION, m_strEquation);
    try {
        // A faulty opening equation brings up the parser's message, and the dialog still opens.
        CompileExpression(m_parser, m_strEquation);
        ShowResult();
    } catch (const mu::ParserError& e) {
        AfxMessageBox(ParserMessage(e), MB_OK);
    }
    SettleOpeningSize();
    return true;
}

// Lets mu::ParserError through, so callers must catch it. Evaluation comes before formatting, so a
// failure leaves the old result on display.
void CUserEqnTrial::ShowResult()
{
    FormatDoubleToDlgItem(this, IDC_RESULT, m_nDecimals, m_parser.Eval());
}

void CUserEqnTrial::Calculate()
{
    try {
        ShowResult();
    } catch (const mu::ParserError& e) {
        AfxMessageBox(ParserMessage(e), MB_OK);
    }
}

LRESULT CUserEqnTrial::OnMessage(UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_NUMERIC_CHANGED)
        OnValueChanged(int(wParam));
    return 0;
}

void CUserEqnTrial::OnValueChanged(int id)
{
    // The decimal places count too: they leave the value alone but change how it is written.
    const bool ours = id == IDC_DECIMALS || std::any_of(std::begin(kVariables), std::end(kVariables),
                                                        [id](const VariableControl& c) { return c.edit == id; });
    if (!ours)
        return;
    try {
        ShowResult();
        // Reached only when the evaluation succeeded. If changing v from 3 to 0 makes the equation
        // fail, 3 is still remembered and goes back into m_dVars and the edit.
        std::copy_n(m_dVars, int(kVariableCount), m_dRemembered);
    } catch (const mu::ParserError& e) {
        AfxMessageBox(ParserMessage(e), MB_OK);
        std::copy_n(m_dRemembered, int(kVariableCount), m_dVars);
        // The edits do not follow the restored array by themselves; each has to be told to show
        // its bound value again.
        for (const VariableControl& c : kVariables)
            if (auto* edit = GetDlgItemAs<CNumericEditWithSpin>(this, c.edit))
                edit->Refresh();
        // Calculate catches parser errors itself, so a second failure ends in a message instead of
        // an exception leaving this handler.
        Calculate();
    }
}

void CUserEqnTrial::OnEquationLeft()
{
    const QString text = GetDlgItemText(IDC_EQUATION);
    if (text == m_strEquation)
        return;
    try {
        CompileExpression(m_parser, text);
        // Stored only after compiling, so m_strEquation stays the last accepted text and can
        // refill the edit after an error.
        m_strEquation = text;
    } catch (const mu::ParserError& e) {
        // The parser has the previous equation back; so does the edit.
        AfxMessageBox(ParserMessage(e), MB_OK);
        SetDlgItemText(IDC_EQUATION, m_strEquation);
    }
    // Runs after a refusal too, so the result belongs to the equation now in the edit.
    Calculate();
}

bool CUserEqnTrial::PreTranslateMessage(QObject* watched, QEvent* event)
{
    // The type test comes first because it makes the cast to QFocusEvent valid. The event still
    // goes on to the base class, so the edit handles its focus loss as usual.
    if (event->type() == QEvent::FocusOut && watched == GetDlgItem(IDC_EQUATION) &&
        IsUserLeaving(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)))
        OnEquationLeft();
    return CExTooltipDialog::PreTranslateMessage(watched, event);
}

// Values take effect as they are edited, so OK has nothing to apply and closes just as Cancel
// does.
void CUserEqnTrial::OnOK()
{
    OnCancel();
}

void CUserEqnTrial::OnCancel()
{
    // Modeless: closing destroys the window; the frame's pointer to it clears itself.
    hide();
    // Deletion waits for the event loop, because this can run inside a handler of one of the
    // dialog's own buttons.
    deleteLater();
}

QWidget* CreateUserEqnTrial(QWidget* parent)
{
    auto* dialog = new CUserEqnTrial(parent);
    // A separate step after construction, so that the virtual OnInitDialog runs on a complete
    // object. The dialog deletes itself on closing, so the caller must not delete it afterwards.
    dialog->InitDialog();
    return dialog;
}
