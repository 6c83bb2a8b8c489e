/*
 * Builds the pages that show or edit one gate's kinetic parameters, mostly from static tables. A
 * form table lays out labels and edits, and for forms 3 to 5 a row table ties the id of a numeric
 * edit to a gate field and its spin record. The form number picks the content: 0 to 2 fill
 * read-only texts, 3 to 5 bind numbers, 6 and 7 edit two equations. The gate is looked up through
 * the parent editor when needed, so after another gate is selected BindToGate has to run for its
 * values to appear. Changes are reported to the editor through OnKineticsChanged.
 */
#include "graphs/GateParamDlgs.h"

#include "controls/ControlMessages.h"
#include "controls/EditEnter.h"
#include "controls/FormTable.h"
#include "controls/NumericEditWithSpin.h"
#include "graphs/EditRows.h"
#include "graphs/VoltDepChanProps.h"
#include "membrane/ChanGate.h"
#include "membrane/UserEquations.h"
#include "platform/Controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <span>

namespace {

using K = FormKind;
using GateRow = ParamRow<CChanGate>;

// The ids are those of the edits in kGateInfTauForm, so a parameter added or renumbered here needs
// the same change there. A row pairs a value with the spin record of the same parameter.
const GateRow kGateInfTauRows[] = {
    DoubleEditRow<CChanGate>(cInfTau::IDC_VMID, FieldOf<&CChanGate::m_dVmid>, FieldOf<&CChanGate::m_spinVmid>,
                             "Mid-point voltage of sigmoid time-infinity voltage-dependency of gate (p = 0.5)"),
    DoubleEditRow<CChanGate>(cInfTau::IDC_SMID, FieldOf<&CChanGate::m_dSmid>, FieldOf<&CChanGate::m_spinSmid>,
                             "Steepness of sigmoid voltage-dependency"),
    DoubleEditRow<CChanGate>(cInfTau::IDC_TAUMAX, FieldOf<&CChanGate::m_dTauMax>, FieldOf<&CChanGate::m_spinTauMax>,
                             "Maximum time constant (x2) with which time-infinity value is achieved (occurs at sigmoid "
                             "mid-point)"),
};

// Alpha takes ids 1111 to 1114 and beta the next four in the same order: A, B and C as elements 0
// to 2 of an array, then the integer equation type. Beta's B, for example, is 1112 + 4 = 1116 and
// element 1 of m_dBetaABC. The ids recur in kGateAlphaBetaForm.
const GateRow kGateAlphaBetaRows[] = {
    DoubleEditRow<CChanGate>(1111, ElementOf<&CChanGate::m_dAlphaABC, 0>, ElementOf<&CChanGate::m_spinAlphaABC, 0>,
                             "'A' parameter for alpha in transition rate constant equation of specified type"),
    DoubleEditRow<CChanGate>(1112, ElementOf<&CChanGate::m_dAlphaABC, 1>, ElementOf<&CChanGate::m_spinAlphaABC, 1>,
                             "'B' parameter for alpha in transition rate constant equation of specified type"),
    DoubleEditRow<CChanGate>(1113, ElementOf<&CChanGate::m_dAlphaABC, 2>, ElementOf<&CChanGate::m_spinAlphaABC, 2>,
                             "'C' parameter for alpha in transition rate constant equation of specified type"),
    IntEditRow<CChanGate>(1114, FieldOf<&CChanGate::m_nAlphaType>, FieldOf<&CChanGate::m_spinAlphaType>,
                          "Alpha Equation type (see below)"),
    DoubleEditRow<CChanGate>(1115, ElementOf<&CChanGate::m_dBetaABC, 0>, ElementOf<&CChanGate::m_spinBetaABC, 0>,
                             "'A' parameter for beta in transition rate constant equation of specified type"),
    DoubleEditRow<CChanGate>(1116, ElementOf<&CChanGate::m_dBetaABC, 1>, ElementOf<&CChanGate::m_spinBetaABC, 1>,
                             "'B' parameter for beta in transition rate constant equation of specified type"),
    DoubleEditRow<CChanGate>(1117, ElementOf<&CChanGate::m_dBetaABC, 2>, ElementOf<&CChanGate::m_spinBetaABC, 2>,
                             "'C' parameter for beta in transition rate constant equation of specified type"),
    IntEditRow<CChanGate>(1118, FieldOf<&CChanGate::m_nBetaType>, FieldOf<&CChanGate::m_spinBetaType>,
                          "Beta Equation type (see below)"),
};

// Element i of m_dGenAlpha has id 1121 + i and element i of m_dGenBeta has id 1127 + i, so beta's
// 'D' is element 3 with id 1130. The ids recur in kGateGenericForm.
const GateRow kGateGenericRows[] = {
    DoubleEditRow<CChanGate>(1121, ElementOf<&CChanGate::m_dGenAlpha, 0>, ElementOf<&CChanGate::m_spinGenAlpha, 0>,
                             "'A' parameter for alpha in transition rate constant equation"),
    DoubleEditRow<CChanGate>(1122, ElementOf<&CChanGate::m_dGenAlpha, 1>, ElementOf<&CChanGate::m_spinGenAlpha, 1>,
                             "'B' parameter for alpha in transition rate constant equation"),
    DoubleEditRow<CChanGate>(1123, ElementOf<&CChanGate::m_dGenAlpha, 2>, ElementOf<&CChanGate::m_spinGenAlpha, 2>,
                             "'C' parameter for alpha in transition rate constant equation"),
    DoubleEditRow<CChanGate>(1124, ElementOf<&CChanGate::m_dGenAlpha, 3>, ElementOf<&CChanGate::m_spinGenAlpha, 3>,
                             "'D' parameter for alpha in transition rate constant equation"),
    DoubleEditRow<CChanGate>(1125, ElementOf<&CChanGate::m_dGenAlpha, 4>, ElementOf<&CChanGate::m_spinGenAlpha, 4>,
                             "'E' parameter for alpha in transition rate constant equation"),
    DoubleEditRow<CChanGate>(1126, ElementOf<&CChanGate::m_dGenAlpha, 5>, ElementOf<&CChanGate::m_spinGenAlpha, 5>,
                             "'F' parameter for alpha in transition rate constant equation"),
    DoubleEditRow<CChanGate>(1127, ElementOf<&CChanGate::m_dGenBeta, 0>, ElementOf<&CChanGate::m_spinGenBeta, 0>,
                             "'A' parameter for beta in transition rate constant equation"),
    DoubleEditRow<CChanGate>(1128, ElementOf<&CChanGate::m_dGenBeta, 1>, ElementOf<&CChanGate::m_spinGenBeta, 1>,
                             "'B' parameter for beta in transition rate constant equation"),
    DoubleEditRow<CChanGate>(1129, ElementOf<&CChanGate::m_dGenBeta, 2>, ElementOf<&CChanGate::m_spinGenBeta, 2>,
                             "'C' parameter for beta in transition rate constant equation"),
    DoubleEditRow<CChanGate>(1130, ElementOf<&CChanGate::m_dGenBeta, 3>, ElementOf<&CChanGate::m_spinGenBeta, 3>,
                             "'D' parameter for beta in transition rate constant equation"),
    DoubleEditRow<CChanGate>(1131, ElementOf<&CChanGate::m_dGenBeta, 4>, ElementOf<&CChanGate::m_spinGenBeta, 4>,
                             "'E' parameter for beta in transition rate constant equation"),
    DoubleEditRow<CChanGate>(1132, ElementOf<&CChanGate::m_dGenBeta, 5>, ElementOf<&CChanGate::m_spinGenBeta, 5>,
                             "'F' parameter for beta in transition rate constant equation"),
};

// The span points into a table of static lifetime, so it stays valid after the return. Form 5
// takes the default branch, as would an unlisted number; GateFormOf has to branch the same way, or
// rows would name ids that the page's form does not have.
std::span<const GateRow> GateRowsOf(int form)
{
    switch (form) {
    case 3:
        return kGateInfTauRows;
    case 4:
        return kGateAlphaBetaRows;
    default:
        return kGateGenericRows;
    }
}

// Labels have id 0 because no code here looks them up. The two formulas meet at the mid-point:
// with V = Vmid both exponentials are 1, so p∞ = 1 / 2 and τ = 2 τmax / 2 = τmax.
constexpr FormControl kGateInfTauForm[] = {
    {0, K::Static, "V mid (mV)", nullptr, {0, 0}},
    {cInfTau::IDC_VMID, K::Edit, "", nullptr, {0, 1}, {}, 50},
    {0, K::Static, "Width mid (mV)", nullptr, {1, 0}},
    {cInfTau::IDC_SMID, K::Edit, "", nullptr, {1, 1}, {}, 50},
    {0, K::Static, "Tau max (ms)", nullptr, {2, 0}},
    {cInfTau::IDC_TAUMAX, K::Edit, "", nullptr, {2, 1}, {}, 50},
    {0, K::Static, "p∞ = 1 / (1 + exp((Vmid - V) / Smid))", nullptr, {3, 0, 1, 2}},
    {0, K::Static, "τ = 2 τmax / (exp((V - Vmid) / 2Smid) + exp((Vmid - V) / 2Smid))", nullptr, {4, 0, 1, 2}},
};

// Row 0 holds the column headings, rows 1 and 2 the edits of alpha and beta, and the formulas
// below run across all five columns. The number typed under "Eqn type" selects among those three
// formulas, in which V + B is 0 at V = -B.
constexpr FormControl kGateAlphaBetaForm[] = {
    {0, K::Static, "A", nullptr, {0, 1}},
    {0, K::Static, "B", nullptr, {0, 2}},
    {0, K::Static, "C", nullptr, {0, 3}},
    {0, K::Static, "Eqn type", nullptr, {0, 4}},
    {0, K::Static, "α", nullptr, {1, 0}},
    {1111, K::Edit, "", nullptr, {1, 1}, {}, 40},
    {1112, K::Edit, "", nullptr, {1, 2}, {}, 40},
    {1113, K::Edit, "", nullptr, {1, 3}, {}, 40},
    {1114, K::Edit, "", nullptr, {1, 4}, {}, 30},
    {0, K::Static, "β", nullptr, {2, 0}},
    {1115, K::Edit, "", nullptr, {2, 1}, {}, 40},
    {1116, K::Edit, "", nullptr, {2, 2}, {}, 40},
    {1117, K::Edit, "", nullptr, {2, 3}, {}, 40},
    {1118, K::Edit, "", nullptr, {2, 4}, {}, 30},
    {0, K::Static, "Type 1: A / (1 + exp((V + B) / C))", nullptr, {3, 0, 1, 5}},
    {0, K::Static, "Type 2: A exp((V + B) / C)", nullptr, {4, 0, 1, 5}},
    {0, K::Static, "Type 3: A (V + B) / (exp((V + B) / C) - 1)", nullptr, {5, 0, 1, 5}},
};

// The general equation covers the shapes of the typed ones, with E in the place of their B and F
// in the place of their C. For instance B = 0, C = 1 and D = 1 leave A / (1 + exp((E + V) / F)),
// which is type 1.
constexpr FormControl kGateGenericForm[] = {
    {0, K::Static, "A", nullptr, {0, 1}},
    {0, K::Static, "B", nullptr, {0, 2}},
    {0, K::Static, "C", nullptr, {0, 3}},
    {0, K::Static, "D", nullptr, {0, 4}},
    {0, K::Static, "E", nullptr, {0, 5}},
    {0, K::Static, "F", nullptr, {0, 6}},
    {0, K::Static, "α", nullptr, {1, 0}},
    {1121, K::Edit, "", nullptr, {1, 1}, {}, 34},
    {1122, K::Edit, "", nullptr, {1, 2}, {}, 34},
    {1123, K::Edit, "", nullptr, {1, 3}, {}, 34},
    {1124, K::Edit, "", nullptr, {1, 4}, {}, 34},
    {1125, K::Edit, "", nullptr, {1, 5}, {}, 34},
    {1126, K::Edit, "", nullptr, {1, 6}, {}, 34},
    {0, K::Static, "β", nullptr, {2, 0}},
    {1127, K::Edit, "", nullptr, {2, 1}, {}, 34},
    {1128, K::Edit, "", nullptr, {2, 2}, {}, 34},
    {1129, K::Edit, "", nullptr, {2, 3}, {}, 34},
    {1130, K::Edit, "", nullptr, {2, 4}, {}, 34},
    {1131, K::Edit, "", nullptr, {2, 5}, {}, 34},
    {1132, K::Edit, "", nullptr, {2, 6}, {}, 34},
    {0, K::Static, "rate = (A + B V) / (C + D exp((E + V) / F))", nullptr, {3, 0, 1, 7}},
};

// The layout that belongs to the rows of GateRowsOf for the same form number; the two switches
// must be kept in step.
std::span<const FormControl> GateFormOf(int form)
{
    switch (form) {
    case 3:
        return kGateInfTauForm;
    case 4:
        return kGateAlphaBetaForm;
    default:
        return kGateGenericForm;
    }
}

// The fixed constants of the three Hodgkin-Huxley gates, as the edits show them.
struct HHGateTexts {
    // Title of the group box around the grid.
    const char* group;
    const char* gateKind; // as the tooltips name it
    // Alpha's A, B, C and equation type, then the same four for beta; entry i goes into the edit
    // with id 1151 + i.
    const char* values[8];
};
// Indexed by form number, so the order m, h, n must match the 0, 1, 2 that cHH_m, cHH_h and cHH_n
// pass. As an example of reading a row, the m-gate's beta is 4, 70, -18 with type 2, that is 4
// exp((V + 70) / -18), which is 4 at V = -70.
const HHGateTexts kHHGateTexts[3] = {
    {"Na activation (m-gate) kinetics",
     "m-type gates in sodium channels",
     {"-0.1", "45", "-10", "3", "4", "70", "-18", "2"}},
    {"Na inactivation (h-gate) kinetics",
     "h-type gates in sodium channels",
     {"0.07", "70", "-20", "2", "1", "40", "-10", "1"}},
    {"K activation (n-gate) kinetics",
     "n-type gates in potassium channels",
     {"-0.01", "60", "-10", "3", "0.125", "70", "-80", "2"}},
};

// The page becomes the label's parent and so deletes it. Word wrap lets a long line of formulas
// break instead of forcing the page to be as wide as the text.
void GateAddFormulaNote(QWidget* page, QVBoxLayout* column, const char* text)
{
    auto* note = new QLabel(QString::fromUtf8(text), page);
    note->setWordWrap(true);
    column->addWidget(note);
}

} // namespace

// ---- The base ----

CGateFormDlg::CGateFormDlg(int templateId, CVoltDepChanProps* parent)
    : CExTooltipDialog(templateId, parent), m_pParent(parent)
{
    // A page inside the editor, not a window of its own.
    setWindowFlags(Qt::Widget);
}

CChanGate* CGateFormDlg::Gate() const
{
    // Asked anew at each call, so the page follows the editor's selection. The result is also null
    // for a page without an editor, and callers must test it before use.
    return m_pParent ? m_pParent->SelectedGate() : nullptr;
}

// ---- The Hodgkin-Huxley pages ----

CHHGateDlg::CHHGateDlg(int templateId, int form, CVoltDepChanProps* parent) : CGateFormDlg(templateId, parent)
{
    // The form is used directly as an index and must be 0, 1 or 2.
    const HHGateTexts& texts = kHHGateTexts[form];
    auto* group = new QGroupBox(QString::fromUtf8(texts.group), this);
    // The eight edits are numbered 1151 to 1158 without a gap, in the order of
    // HHGateTexts::values; the loop below counts on both.
    static constexpr FormControl kHHGrid[] = {
        {0, K::Static, "A", nullptr, {0, 1}},         {0, K::Static, "B", nullptr, {0, 2}},
        {0, K::Static, "C", nullptr, {0, 3}},         {0, K::Static, "Eqn type", nullptr, {0, 4}},
        {0, K::Static, "α", nullptr, {1, 0}},         {1151, K::Edit, "", nullptr, {1, 1}, {}, 34},
        {1152, K::Edit, "", nullptr, {1, 2}, {}, 34}, {1153, K::Edit, "", nullptr, {1, 3}, {}, 34},
        {1154, K::Edit, "", nullptr, {1, 4}, {}, 26}, {0, K::Static, "β", nullptr, {2, 0}},
        {1155, K::Edit, "", nullptr, {2, 1}, {}, 34}, {1156, K::Edit, "", nullptr, {2, 2}, {}, 34},
        {1157, K::Edit, "", nullptr, {2, 3}, {}, 34}, {1158, K::Edit, "", nullptr, {2, 4}, {}, 26},
    };
    // Has to come before the loop, which looks the edits up by id. They sit inside the group box
    // but are found through the page.
    BuildForm(group, kHHGrid);
    const QString kind = QString::fromUtf8(texts.gateKind);
    const char* const letters[3] = {"A", "B", "C"};
    // For i = 6 the id is 1157, i % 4 = 2 gives the letter C and i >= 4 means beta; on the m-gate
    // page that edit shows "-18".
    for (int i = 0; i < 8; ++i) {
        auto* edit = GetDlgItemAs<QLineEdit>(this, 1151 + i);
        edit->setText(QString::fromUtf8(texts.values[i]));
        // Read-only rather than disabled, so the constants can still be selected and copied.
        edit->setReadOnly(true);
        // Entries 3 and 7 are equation types. They must not reach letters[], which has only the
        // three names A, B and C.
        const bool type = i % 4 == 3;
        const QString tip = type ? QStringLiteral("Equation type (see below)")
                                 : QStringLiteral("'%1' parameter value in original HH equations for %2 for %3")
                                       .arg(QLatin1String(letters[i % 4]),
                                            i < 4 ? QStringLiteral("alpha") : QStringLiteral("beta"), kind);
        AddTooltip(1151 + i, tip);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(group);
    GateAddFormulaNote(this, column,
                       "Type 1: A / (1 + exp((V + B) / C));  type 2: A exp((V + B) / C);  "
                       "type 3: A (V + B) / (exp((V + B) / C) - 1)");
    // The stretch takes the spare height and keeps the group and the note together at the top.
    column->addStretch(1);
}

// ---- The pages of numbers ----

CGateNumbersDlg::CGateNumbersDlg(int templateId, int form, CVoltDepChanProps* parent)
    : CGateFormDlg(templateId, parent), m_nForm(form)
{
    auto* group = new QGroupBox(this);
    // Layout and rows are chosen by the same form number, so the ids named by the rows are on the
    // page. No gate is involved yet; values come with BindToGate.
    BuildForm(group, GateFormOf(form));
    m_edits.Create(this, GateRowsOf(form));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(group);
    column->addStretch(1);
}

CGateNumbersDlg::~CGateNumbersDlg() = default;

bool CGateNumbersDlg::OnInitDialog()
{
    CGateFormDlg::OnInitDialog();
    m_edits.AddTooltips(m_ToolTip);
    // Shows the values at once if the editor already has a selected gate. Otherwise the edits wait
    // for a later BindToGate.
    BindToGate();
    return true;
}

void CGateNumbersDlg::BindToGate()
{
    // The same rows that created the edits are used to bind them, now together with the gate that
    // holds the fields. With no gate selected this does nothing.
    if (CChanGate* gate = Gate())
        m_edits.Bind(GateRowsOf(m_nForm), *gate);
}

void CGateNumbersDlg::EnableControls(bool locked)
{
    for (const GateRow& row : GateRowsOf(m_nForm)) {
        CNumericEditWithSpin* edit = m_edits.Edit(row.edit);
        edit->setEnabled(!locked);
        // The spin is a control of its own beside the edit and has to be switched separately; an
        // edit may have none.
        if (edit->GetSpin())
            edit->GetSpin()->setEnabled(!locked);
    }
}

LRESULT CGateNumbersDlg::OnMessage(UINT message, WPARAM wParam, LPARAM)
{
    // wParam carries the id of the edit that changed, and ids that m_edits does not own are
    // ignored. This method reads no value itself; it only passes the news to the editor.
    if (message == WM_NUMERIC_CHANGED && m_edits.Owns(int(wParam)) && m_pParent)
        m_pParent->OnKineticsChanged();
    return 0;
}

// ---- The pages of user equations ----

CGateEquationsDlg::CGateEquationsDlg(int templateId, int form, CVoltDepChanProps* parent)
    : CGateFormDlg(templateId, parent), m_nForm(form)
{
    const bool infTau = form == 6;
    // A local table, not a static one, because four of its texts depend on the form: with form 6
    // the fields are the infinity value and the time constant, otherwise alpha and beta.
    const FormControl table[] = {
        {0, K::Static, infTau ? "Inf\nvar" : "Alpha", nullptr, {0, 0}},
        {IDC_FIRST,
         K::EnterEdit,
         "",
         infTau ? "Equation for time-infinity voltage-dependency of gate"
                : "Equation for alpha (opening rate) in transition rate constant of gate",
         {0, 1},
         {},
         200},
        {0, K::Static, infTau ? "Time\nconst" : "Beta", nullptr, {1, 0}},
        {IDC_SECOND,
         K::EnterEdit,
         "",
         infTau ? "Equation for time constant with which time-infinity value is achieved"
                : "Equation for beta (closing rate) in transition rate constant of gate",
         {1, 1},
         {},
         200},
        {0, K::Static, "y = f(v,Ca,Na) where v = mV, Ca, Na = [Ca (nM), Na (mM)]int", nullptr, {2, 0, 1, 2}},
        {0, K::Static, "Each equation must contain a valid expression", nullptr, {3, 0, 1, 2}},
    };
    auto* group = new QGroupBox(this);
    BuildForm(group, table);
    AddFormTooltips(m_ToolTip, this, table);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(group);
    column->addStretch(1);
    // Qt emits editingFinished on Enter and again when the focus leaves, so one edit can arrive
    // twice; ApplyEquation drops the repeat because the text then equals the stored one. The id is
    // captured by value, since the loop variable is gone by the time the signal comes.
    for (int id : {int(IDC_FIRST), int(IDC_SECOND)})
        connect(GetDlgItemAs<QLineEdit>(this, id), &QLineEdit::editingFinished, this,
                [this, id] { ApplyEquation(id); });
}

// Returns a reference into the gate, so one mapping from id to field serves both showing and
// storing. Gate() is dereferenced without a test: callers must have checked that there is one. An
// id other than IDC_FIRST means the second equation.
QString& CGateEquationsDlg::GateText(int id) const
{
    CChanGate& gate = *Gate();
    if (m_nForm == 6)
        return id == IDC_FIRST ? gate.m_strInfEqn : gate.m_strTauEqn;
    return id == IDC_FIRST ? gate.m_strAlphaEqn : gate.m_strBetaEqn;
}

void CGateEquationsDlg::BindToGate()
{
    if (!Gate())
        return;
    // Filling an edit from code does not emit editingFinished, so showing a gate's equations does
    // not run ApplyEquation.
    for (int id : {int(IDC_FIRST), int(IDC_SECOND)})
        SetDlgItemText(id, GateText(id));
}

void CGateEquationsDlg::EnableControls(bool locked)
{
    // A locked equation can still be read, scrolled and copied. ApplyEquation tests this same
    // flag, so a locked page stores nothing.
    for (int id : {int(IDC_FIRST), int(IDC_SECOND)})
        GetDlgItemAs<QLineEdit>(this, id)->setReadOnly(locked);
}

void CGateEquationsDlg::ApplyEquation(int id)
{
    if (!Gate())
        return;
    auto* edit = GetDlgItemAs<QLineEdit>(this, id);
    QString& stored = GateText(id);
    // The text to compare with, and to put back if the test fails.
    const QString old = stored;
    if (edit->isReadOnly() || edit->text() == old)
        return;
    // Testing comes before storing, so a text that fails leaves the gate and its compiled
    // equations untouched, and the editor is not notified.
    if (!TestUserEquationWithDefaults(edit->text(), QString())) {
        edit->setText(old);
        return;
    }
    // CompileEquations is given no text, so the new one must be in the gate before the call. The
    // editor is told last, when the gate's text has been stored and compiled.
    stored = edit->text();
    Gate()->CompileEquations();
    if (m_pParent)
        m_pParent->OnKineticsChanged();
}
