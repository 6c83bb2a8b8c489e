/*
 * Edits one unit's parameters in place: the value and weight controls are bound to the live unit,
 * so a change reaches the model before any Apply. m_snapshot keeps the state at the last Apply,
 * which Revert restores and which shows whether anything is unapplied. Apply renews the snapshot
 * and copies the permitted parameters to the units of the Extended Apply list. A change of unit
 * must settle unapplied edits first, then run SelectUnit, BindControls, EnableByKind and
 * DrawResponse, since the controls stay tied to the former unit until bound again. DrawResponse
 * also fills the arrays that the text export reads.
 */
#include "models/wilcow/WilCowUnitProps.h"

#include "controls/A2zEdit.h"
#include "controls/Clipboard.h"
#include "controls/ClrButton.h"
#include "controls/ControlMessages.h"
#include "controls/DialogLayout.h"
#include "controls/EditEnter.h"
#include "controls/EditID.h"
#include "controls/FileHelpers.h"
#include "controls/IDLists.h"
#include "controls/NumericEditWithSpin.h"
#include "controls/Rounding.h"
#include "graphs/GraphCopyButton.h"
#include "graphs/GraphFrame.h"
#include "graphs/XYGraph.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "models/wilcow/WilCowData.h"
#include "models/wilcow/WilCowSetup.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cfloat>
#include <cmath>

// The row number picks both a control here and a field in UnitField, so the two counts must agree
// or rows would fall outside one of them.
static_assert(CWilCowUnitPropsDlg::kRows == CWilCowData::kUnitRows);

namespace {

using U = CWilCowUnitPropsDlg;

struct WcPropsRow {
    const char* label;
    const char* tipE;
    const char* tipI;
};
constexpr WcPropsRow kWcPropsRows[U::kRows] = {
    {"Initial level", "Initial value of E (excitatory) component in simulation run",
     "Initial value of I (inhibitory) component in simulation run"},
    {"Time constant (τ)", "Time constant of E (excitatory) component", "Time constant of I (inhibitory) component"},
    {"Response pos (θ)", "Location of maximum slope of E (excitatory) sigmoid response curve",
     "Location of maximum slope of I (inhibitory) sigmoid response curve"},
    {"Response slope (λ)", "Maximum slope of E (excitatory) sigmoid response curve",
     "Maximum slope of I (inhibitory) sigmoid response curve"},
    {"Tonic input", "Tonic (constant) stimulus to E (excitatory) component",
     "Tonic (constant) stimulus to I (inhibitory) component"},
};

// In WilCowSelfWeight order, as are the labels below: the same index picks the control, the unit's
// m_nWeight entry and the permission box.
constexpr const char* kWcWeightTips[4] = {
    "Connection weight type of recurrent (within-unit) excitation of E (excitatory) component by itself",
    "Connection weight type of within-unit excitation from E (excitatory) to I (inhibitory) component",
    "Connection weight type of within-unit inhibition from I (inhibitory) to E (excitatory) component",
    "Connection weight type of recurrent (within-unit) inhibition of I (inhibitory) component by itself",
};
constexpr const char* kWcWeightLabels[4] = {"E to E", "E to I", "I to E", "I to I"};

// A row's field of a unit's part.
// The parameters the dialog edits, from one unit to another; the place stays.
void WcCopyParams(const CWilCowUnit& from, CWilCowUnit& to)
{
    // Place, kind and run state are not copied, so a revert cannot move or retype the unit. The
    // const_cast serves UnitField, which hands out a writable reference; from is only read.
    to.name = from.name;
    for (int p = 0; p < 2; ++p) {
        to.m_crLine[p] = from.m_crLine[p];
        to.m_crFill[p] = from.m_crFill[p];
        for (int r = 0; r < U::kRows; ++r)
            CWilCowData::UnitField(to, r, p) = CWilCowData::UnitField(const_cast<CWilCowUnit&>(from), r, p);
    }
    std::copy(std::begin(from.m_nWeight), std::end(from.m_nWeight), std::begin(to.m_nWeight));
}

// One permitted parameter from one unit to another.
void WcCopyPermitted(const CWilCowUnit& from, CWilCowUnit& to, int permission)
{
    auto& src = const_cast<CWilCowUnit&>(from);
    switch (permission) {
    case U::P_DESCRIPTION:
        to.name = from.name;
        return;
    case U::P_E_LAYOUT:
        to.m_crFill[WC_E] = from.m_crFill[WC_E];
        return;
    case U::P_E_TRACE:
        to.m_crLine[WC_E] = from.m_crLine[WC_E];
        return;
    case U::P_I_LAYOUT:
        to.m_crFill[WC_I] = from.m_crFill[WC_I];
        return;
    case U::P_I_TRACE:
        to.m_crLine[WC_I] = from.m_crLine[WC_I];
        return;
    default:
        break;
    }
    // The rest is decoded from the top block down, which needs P_E_VALUES, P_I_VALUES and
    // P_WEIGHTS to rise in that order with nothing above the four weights. P_I_VALUES + 1, for
    // example, is row 1 of part I, its time constant.
    if (permission >= U::P_WEIGHTS) {
        to.m_nWeight[permission - U::P_WEIGHTS] = from.m_nWeight[permission - U::P_WEIGHTS];
        return;
    }
    const int part = permission >= U::P_I_VALUES ? WC_I : WC_E;
    const int row = permission - (part == WC_E ? U::P_E_VALUES : U::P_I_VALUES);
    CWilCowData::UnitField(to, row, part) = CWilCowData::UnitField(src, row, part);
}

const QString kWcNoPermission = QStringLiteral(
    "No parameters are selected for Extended Apply.\nCheck the permission box of parameters you want to apply to "
    "neurons in the Extended Apply list.\n(Note 'Select all parameters' option.)");
const QString kWcUnapplied =
    QStringLiteral("Changes that you have made will be lost unless you apply them. Apply now?");

} // namespace

double WilCowResponse(double slope, double theta, double x)
{
    return 1.0 / (1.0 + std::exp(-slope * (x - theta))) - 1.0 / (1.0 + std::exp(slope * theta));
}

CWilCowUnitPropsDlg::CWilCowUnitPropsDlg(CWilCowSetup* view, CDocumentBase* doc, int unit, QWidget* parent)
    : CShrinkingDlg(IDD, parent), m_pView(view), m_pDoc(doc), m_nUnit(unit)
{
    setWindowTitle(QStringLiteral("Wilson Cowan Unit Properties"));
    m_bExpanded = 0;
    Build();
    AddCommand(IDC_APPLY, [this] { Apply(); });
    AddCommand(IDC_REVERT, [this] { Revert(); });
    AddCommand(IDC_SELECT_ALL, [this] { OnSelectAll(); });
    // The box must be read into m_bAutoscaleY first, as DrawResponse tests the member and not the
    // control.
    AddCommand(IDC_AUTOSCALE_Y, [this] {
        UpdateData(true);
        DrawResponse();
    });
    for (int id : {IDC_E_LAYOUT, IDC_I_LAYOUT, IDC_E_TRACE, IDC_I_TRACE})
        AddCommand(UINT(id), [this, id] { OnColour(id); });
}

CWilCowData* CWilCowUnitPropsDlg::Data() const
{
    return m_pDoc ? dynamic_cast<CWilCowData*>(m_pDoc->m_pData.get()) : nullptr;
}

// Gives the live unit, not a copy, and does not test Data() for null: it needs a document with
// Wilson-Cowan data and m_nUnit in range.
CWilCowUnit& CWilCowUnitPropsDlg::Unit() const
{
    return Data()->Unit(m_nUnit);
}

void CWilCowUnitPropsDlg::Build()
{
    // One panel holds the properties and buttons so that EnableEditing can lock them together; the
    // graph and its tools lie outside and are not locked with it.
    auto* top = NewControl<QWidget>(this, IDC_MARKER);
    auto* grid = new QGridLayout(top);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Unit"), top), row, 0);
    auto* id = NewControl<CNeuronEditID>(top, IDC_UNIT_ID);
    grid->addWidget(id, row, 1);
    grid->addWidget(NewControl<QLabel>(top, IDC_MAX_ID, QStringLiteral("of 1")), row, 2);
    grid->addWidget(new QLabel(QStringLiteral("Type:"), top), row, 3);
    grid->addWidget(NewControl<QLabel>(top, IDC_TYPE), row, 4, 1, 2);
    auto* load = NewControl<QPushButton>(top, IDC_LOAD_PROPS, QStringLiteral("Load props"));
    load->hide();
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("Description"), top), row, 0);
    auto* description = NewControl<CEditEnter>(top, IDC_DESCRIPTION);
    connect(description, &QLineEdit::editingFinished, this, [this] { OnDescriptionLeft(); });
    grid->addWidget(description, row, 1, 1, 4);
    grid->addWidget(NewControl<QCheckBox>(top, PermitId(P_DESCRIPTION)), row, 5);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("E (excitatory)"), top), row, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("I (inhibitory)"), top), row, 3, 1, 2);
    ++row;
    const int colours[2][2] = {{IDC_E_LAYOUT, IDC_E_TRACE}, {IDC_I_LAYOUT, IDC_I_TRACE}};
    const int colourPermits[2][2] = {{P_E_LAYOUT, P_E_TRACE}, {P_I_LAYOUT, P_I_TRACE}};
    for (int k = 0; k < 2; ++k, ++row) {
        grid->addWidget(new QLabel(k == 0 ? QStringLiteral("Layout colour") : QStringLiteral("Trace colour"), top), row,
                        0);
        for (int p = 0; p < 2; ++p) {
            grid->addWidget(NewControl<CClrButton>(top, colours[p][k]), row, 1 + 2 * p);
            grid->addWidget(NewControl<QCheckBox>(top, IDC_PERMIT + colourPermits[p][k]), row, 2 + 2 * p);
        }
    }
    for (int r = 0; r < kRows; ++r, ++row) {
        grid->addWidget(new QLabel(QString::fromUtf8(kWcPropsRows[r].label), top), row, 0);
        for (int p = 0; p < 2; ++p) {
            const int i = p * kRows + r;
            auto* edit = NewControl<CNumericEditWithSpin>(top, IDC_VALUE + i);
            edit->Subclass(IDC_VALUE + i, IDC_VALUE_SPIN + i, top);
            grid->addWidget(edit, row, 1 + 2 * p);
            grid->addWidget(NewControl<QCheckBox>(top, PermitId((p == 0 ? P_E_VALUES : P_I_VALUES) + r)), row,
                            2 + 2 * p);
        }
    }
    for (int w = 0; w < 4; ++w, ++row) {
        grid->addWidget(new QLabel(QString::fromLatin1(kWcWeightLabels[w]), top), row, 0);
        auto* letter = NewControl<Ca2zEdit>(top, IDC_WEIGHT + w);
        letter->Subclass(IDC_WEIGHT + w, IDC_WEIGHT_SPIN + w, top);
        grid->addWidget(letter, row, 1);
        auto* value = NewControl<QLineEdit>(top, IDC_WEIGHT_VALUE + w);
        // Read-only because the number belongs to the weight type, which units and connexions
        // share by letter; a unit chooses just the letter.
        value->setReadOnly(true);
        grid->addWidget(value, row, 3);
        grid->addWidget(NewControl<QCheckBox>(top, PermitId(P_WEIGHTS + w)), row, 5);
    }
    grid->addWidget(NewControl<QCheckBox>(top, IDC_SELECT_ALL, QStringLiteral("Select all params")), row, 3, 1, 3);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("Extended Apply"), top), row, 0);
    auto* list = NewControl<CEditEnter>(top, IDC_EXT_LIST);
    connect(list, &QLineEdit::editingFinished, this, [this] { OnExtendedListLeft(); });
    grid->addWidget(list, row, 1, 1, 5);
    ++row;
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(NewControl<QLabel>(top, IDC_PRIMARY));
    buttons->addWidget(NewControl<QPushButton>(top, IDC_APPLY, QStringLiteral("Apply")));
    buttons->addWidget(NewControl<QPushButton>(top, IDC_REVERT, QStringLiteral("Revert")));
    auto* ok = NewControl<QPushButton>(top, IDOK, QStringLiteral("OK"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(NewControl<QPushButton>(top, IDCANCEL, QStringLiteral("Cancel")));
    grid->addLayout(buttons, row, 0, 1, 6);
    ++row;
    grid->addWidget(NewControl<QCheckBox>(top, IDC_EXPANDED, QStringLiteral("Show response function graph")), row, 0, 1,
                    6);

    auto* root = new QVBoxLayout(this);
    root->addWidget(top);
    m_pGraph = new CXYGraph(this);
    SetDlgCtrlID(m_pGraph, IDC_GRAPH);
    m_pGraph->setMinimumSize(360, 240);
    root->addWidget(m_pGraph, 1);
    auto* tools = new QHBoxLayout;
    CreateGraphCopyButton(
        this, IDC_COPY, [this](UINT command) { OnGraphCommand(command); }, nullptr);
    tools->addWidget(GetDlgItem(IDC_COPY));
    tools->addWidget(NewControl<QCheckBox>(this, IDC_AUTOSCALE_Y, QStringLiteral("Autoscale Y")));
    tools->addWidget(new QLabel(QStringLiteral("X"), this));
    tools->addWidget(NewControl<QLineEdit>(this, IDC_X));
    tools->addWidget(new QLabel(QStringLiteral("Y"), this));
    tools->addWidget(NewControl<QLineEdit>(this, IDC_Y));
    root->addLayout(tools);
}

bool CWilCowUnitPropsDlg::OnInitDialog()
{
    // The properties keep their natural size; the graph takes what the window adds.
    QWidget* top = GetDlgItem(IDC_MARKER);
    top->setMinimumSize(top->sizeHint());
    CShrinkingDlg::OnInitDialog();
    const auto tip = [this](int id, const char* text) { AddTooltip(id, QString::fromUtf8(text)); };
    tip(IDC_UNIT_ID, "Select Wilsom-Cowan unit source for properties");
    tip(IDC_DESCRIPTION, "Text description of Wilson-Cowan EI unit (will appear as tooltip in Setup View");
    tip(IDC_E_LAYOUT, "Colour of E (excitatory) component in Setup View (click to edit)");
    tip(IDC_I_LAYOUT, "Colour of I (inhibitory) component in Setup View (click to edit)");
    tip(IDC_E_TRACE, "Colour of E (excitatory) trace in Results View (click to edit)");
    tip(IDC_I_TRACE, "Colour of I (inhibitory) trace in Results View (click to edit)");
    tip(IDC_SELECT_ALL, "Check/uncheck all parameter permissions for Extended Apply list");
    tip(IDC_EXT_LIST, "Apply properties with checked permission boxes to units in this list (space separated, n-n "
                      "for range");
    tip(IDC_APPLY, "Apply all current parameters to the primary unit source, and parameters with checked permission "
                   "boxes to units in the Extended Apply list");
    tip(IDC_REVERT, "Revert unit properties to initial values or values at last Apply");
    tip(IDOK, "Close the Properties dialog and Apply all changes.");
    tip(IDCANCEL, "Close the Properties dialog and Revert any changes made since last Apply (if any).");
    for (int r = 0; r < kRows; ++r) {
        tip(IDC_VALUE + r, kWcPropsRows[r].tipE);
        tip(IDC_VALUE + kRows + r, kWcPropsRows[r].tipI);
    }
    for (int w = 0; w < 4; ++w) {
        tip(IDC_WEIGHT + w, kWcWeightTips[w]);
        tip(IDC_WEIGHT_VALUE + w, "Read-only value of connection weight (edit with Connection Weights dialog)");
    }
    for (int p = 0; p < kPermissions; ++p)
        tip(PermitId(p), "Check for permission to copy this parameter to units in the Extended Apply list");
    tip(IDC_EXPANDED, "Expand dialog to show graph of response function");
    tip(IDC_AUTOSCALE_Y, "Select to adjust  Y axis scales to appropriate 'nice' values");
    SetUnitCount(Data()->UnitCount());
    static_cast<CNeuronEditID*>(GetDlgItem(IDC_UNIT_ID))->Attach(IDC_UNIT_ID, IDC_UNIT_SPIN, this, m_nUnit, 0, 0);
    SelectUnit(m_nUnit);
    BindControls();
    EnableByKind();
    m_pGraph->m_xMin = -5.0;
    m_pGraph->m_xMax = 10.0;
    m_pGraph->m_xLabel = QStringLiteral("input");
    m_pGraph->m_yLabel = QStringLiteral("response");
    UpdateData(false);
    DrawResponse();
    EnableEditing(IsEditable());
    return true;
}

void CWilCowUnitPropsDlg::DoDataExchange(CDataExchange* pDX)
{
    // Just the check boxes pass through here: values and weights are written by their bound
    // controls, the description and colours by their own handlers.
    CShrinkingDlg::DoDataExchange(pDX);
    for (int p = 0; p < kPermissions; ++p)
        DDX_Check(pDX, PermitId(p), m_bPermit[p]);
    DDX_Check(pDX, IDC_SELECT_ALL, m_bSelectAll);
    DDX_Check(pDX, IDC_AUTOSCALE_Y, m_bAutoscaleY);
}

void CWilCowUnitPropsDlg::SetUnitCount(int count)
{
    SetDlgItemText(IDC_MAX_ID, QString::asprintf("of %d", count));
}

// Leaves the controls bound to the former unit, so BindControls must follow.
void CWilCowUnitPropsDlg::SelectUnit(int unit)
{
    m_nUnit = unit;
    static_cast<CNeuronEditID*>(GetDlgItem(IDC_UNIT_ID))->SetID(unit, false, false);
    m_snapshot = Unit();
    ShowColours();
    // The list is made for one primary unit, which it leaves out, so it cannot carry over to
    // another.
    m_strExtList.clear();
    m_extList.clear();
    SetDlgItemText(IDC_EXT_LIST, QString());
    SetDlgItemText(IDC_PRIMARY, QString::asprintf("%d", unit + 1));
}

// Hands the controls the addresses of the unit's own fields, so the unit must stay at its place in
// memory for as long as they are bound to it.
void CWilCowUnitPropsDlg::BindControls()
{
    CWilCowData* data = Data();
    CWilCowUnit& unit = Unit();
    for (int p = 0; p < 2; ++p)
        for (int r = 0; r < kRows; ++r) {
            auto* edit = static_cast<CNumericEditWithSpin*>(GetDlgItem(IDC_VALUE + p * kRows + r));
            edit->Bind(&CWilCowData::UnitField(unit, r, p), &data->m_unitProps[p * 6 + r]);
        }
    for (int w = 0; w < 4; ++w) {
        auto* letter = static_cast<Ca2zEdit*>(GetDlgItem(IDC_WEIGHT + w));
        letter->SetBound(&unit.m_nWeight[w]);
        letter->SetLetter(unit.m_nWeight[w], false);
    }
    SetDlgItemText(IDC_DESCRIPTION, unit.name);
    ShowWeightValues();
}

void CWilCowUnitPropsDlg::ShowWeightValues()
{
    const CWilCowData* data = Data();
    const CWilCowUnit& unit = Unit();
    for (int w = 0; w < 4; ++w) {
        // Clamped because the type indexes m_dWeight; a 26 would be read as 25, the letter "z".
        const int type = std::clamp(int(unit.m_nWeight[w]), 0, kWilCowWeightTypes - 1);
        SetDlgItemText(IDC_WEIGHT_VALUE + w,
                       data->m_bAllowCxWeights ? FormatC("%.2lf", data->m_dWeight[type]) : QString());
    }
}

void CWilCowUnitPropsDlg::ShowColours()
{
    const CWilCowUnit& unit = Unit();
    static_cast<CClrButton*>(GetDlgItem(IDC_E_LAYOUT))->SetFaceColour(unit.m_crFill[WC_E]);
    static_cast<CClrButton*>(GetDlgItem(IDC_I_LAYOUT))->SetFaceColour(unit.m_crFill[WC_I]);
    static_cast<CClrButton*>(GetDlgItem(IDC_E_TRACE))->SetFaceColour(unit.m_crLine[WC_E]);
    static_cast<CClrButton*>(GetDlgItem(IDC_I_TRACE))->SetFaceColour(unit.m_crLine[WC_I]);
}

void CWilCowUnitPropsDlg::EnableByKind()
{
    const int kind = Unit().m_nKind;
    const char* const names[3] = {"Excitatory + Inhibitory", "Excitatory only", "Inhibitory only"};
    SetDlgItemText(IDC_TYPE, QString::fromLatin1(names[std::clamp(kind, 0, 2)]));
    const bool e = kind == WC_KIND_EI || kind == WC_KIND_E;
    const bool i = kind == WC_KIND_EI || kind == WC_KIND_I;
    const auto enable = [this](int id, bool on) {
        GetDlgItem(id)->setEnabled(on);
        // A spin control is a widget of its own and is switched along with its edit; for a colour
        // button or check box the cast gives null.
        if (auto* spin = dynamic_cast<CEditWithSpin*>(GetDlgItem(id)); spin && spin->GetSpin())
            spin->GetSpin()->setEnabled(on);
    };
    for (int r = 0; r < kRows; ++r) {
        enable(IDC_VALUE + r, e);
        enable(PermitId(P_E_VALUES + r), e);
        enable(IDC_VALUE + kRows + r, i);
        enable(PermitId(P_I_VALUES + r), i);
    }
    for (int id : {int(IDC_E_LAYOUT), int(IDC_E_TRACE), PermitId(P_E_LAYOUT), PermitId(P_E_TRACE)})
        enable(id, e);
    for (int id : {int(IDC_I_LAYOUT), int(IDC_I_TRACE), PermitId(P_I_LAYOUT), PermitId(P_I_TRACE)})
        enable(id, i);
    const bool weightOn[4] = {e, e && i, e && i, i};
    for (int w = 0; w < 4; ++w)
        for (int id : {int(IDC_WEIGHT) + w, int(IDC_WEIGHT_VALUE) + w, PermitId(P_WEIGHTS + w)})
            enable(id, weightOn[w]);
}

// ---- The user ----

LRESULT CWilCowUnitPropsDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_readout.OnMessage(message, wParam, lParam))
        return 0;
    const int id = int(wParam);
    switch (message) {
    case WM_NUMERIC_CHANGED:
        AutoRun();
        DrawResponse();
        return 0;
    case WM_EDIT_IDCHANGED:
        if (id == IDC_UNIT_ID) {
            OnUnitChanged(int(lParam));
        } else {
            // Other ID changes come from the weight letters. A new letter needs its value shown
            // and a run, but not a redraw, as the response curve does not use the weights.
            ShowWeightValues();
            AutoRun();
        }
        return 0;
    case WM_GRAPH_XLIMITS:
        DrawResponse();
        return 0;
    default:
        return CShrinkingDlg::OnMessage(message, wParam, lParam);
    }
}

void CWilCowUnitPropsDlg::OnUnitChanged(int unit)
{
    if (unit == m_nUnit || unit < 0 || unit >= Data()->UnitCount())
        return;
    // Settled while m_nUnit is still the old unit, since Apply and Revert both act on that one.
    if (HasUnapplied()) {
        if (AfxMessageBox(kWcUnapplied, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            if (!Apply()) {
                // Apply refuses a list with no permission ticked; the ID box then goes back to the
                // unit still shown.
                static_cast<CNeuronEditID*>(GetDlgItem(IDC_UNIT_ID))->SetID(m_nUnit, false, false);
                return;
            }
        } else {
            Revert();
        }
    }
    SelectUnit(unit);
    BindControls();
    EnableByKind();
    DrawResponse();
}

void CWilCowUnitPropsDlg::OnDescriptionLeft()
{
    const QString text = GetDlgItemText(IDC_DESCRIPTION);
    // Leaving the field with its text unchanged must not mark the document as modified.
    if (text == Unit().name)
        return;
    Unit().name = text;
    SetupChanged();
}

void CWilCowUnitPropsDlg::OnColour(int id)
{
    CWilCowUnit& unit = Unit();
    COLORREF& colour = id == IDC_E_LAYOUT   ? unit.m_crFill[WC_E]
                       : id == IDC_I_LAYOUT ? unit.m_crFill[WC_I]
                       : id == IDC_E_TRACE  ? unit.m_crLine[WC_E]
                                            : unit.m_crLine[WC_I];
    if (!PickButtonColour(static_cast<CClrButton*>(GetDlgItem(id)), colour))
        return;
    // The fill colours paint the units and the response curves; the trace colours show in neither,
    // so nothing is redrawn for them.
    if (id == IDC_E_LAYOUT || id == IDC_I_LAYOUT) {
        if (m_pView)
            m_pView->update();
        DrawResponse();
    }
}

void CWilCowUnitPropsDlg::OnSelectAll()
{
    // The box's new state is read first, then spread to the permissions and sent back to their
    // controls. Boxes greyed by EnableByKind are set as well.
    UpdateData(true);
    std::fill(std::begin(m_bPermit), std::end(m_bPermit), m_bSelectAll);
    UpdateData(false);
}

void CWilCowUnitPropsDlg::OnExtendedListLeft()
{
    const QString text = GetDlgItemText(IDC_EXT_LIST);
    if (text == m_strExtList)
        return;
    std::vector<int> units;
    // Text that does not parse is replaced by the last good list, and m_extList stays as it was.
    if (!ParseIDList(units, 1, text, Data()->UnitCount(), true, false, true, true)) {
        SetDlgItemText(IDC_EXT_LIST, m_strExtList);
        return;
    }
    // The primary unit needs no copy of itself. With unit 3 shown, "1-5" leaves units 1, 2, 4 and
    // 5, held as indices 0, 1, 3 and 4.
    std::erase(units, m_nUnit);
    m_extList = units;
    m_strExtList = FormatIDList(units);
    SetDlgItemText(IDC_EXT_LIST, m_strExtList);
}

bool CWilCowUnitPropsDlg::Apply()
{
    // Takes in list text not yet read, so that Apply does not depend on the field having been
    // left.
    OnExtendedListLeft();
    UpdateData(true);
    // The unit already holds the edits through its bound controls, so applying to it means moving
    // the snapshot up to it.
    m_snapshot = Unit();
    if (!m_extList.empty()) {
        // A list with no permission ticked is refused; the false return keeps OnOK from closing
        // the dialog and OnUnitChanged from switching units.
        if (std::none_of(std::begin(m_bPermit), std::end(m_bPermit), [](int b) { return b != 0; })) {
            AfxMessageBox(kWcNoPermission, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        // The indices are tested again because the list may be older than the present unit count.
        // Values come from the snapshot just taken, and the kind is not among the permissions, so
        // a target keeps its own.
        CWilCowData* data = Data();
        for (int u : m_extList)
            if (u >= 0 && u < data->UnitCount())
                for (int p = 0; p < kPermissions; ++p)
                    if (m_bPermit[p])
                        WcCopyPermitted(m_snapshot, data->Unit(u), p);
    }
    SetupChanged();
    AutoRun();
    return true;
}

void CWilCowUnitPropsDlg::Revert()
{
    // The unit gets its values back before BindControls loads the controls from it; the other way
    // round they would show the dropped edits.
    WcCopyParams(m_snapshot, Unit());
    ShowColours();
    SetupChanged();
    BindControls();
    AutoRun();
    DrawResponse();
}

void CWilCowUnitPropsDlg::SetupChanged()
{
    if (m_pDoc)
        m_pDoc->SetModifiedFlag(true);
    if (!m_pView)
        return;
    // The tooltips carry the units' descriptions, which an edit here may have changed.
    m_pView->RebuildTooltips();
    m_pView->update();
}

void CWilCowUnitPropsDlg::AutoRun()
{
    if (m_pDoc)
        m_pDoc->Run().RunIfAutoRun();
}

void CWilCowUnitPropsDlg::OnOK()
{
    // While a run locks the dialog there is nothing to apply, so it just closes; otherwise a
    // refused Apply keeps it open.
    if (!IsEditable() || Apply())
        Close();
}

void CWilCowUnitPropsDlg::OnCancel()
{
    // Closed untouched since the last Apply, there is nothing to take back: the file stays
    // unchanged and no run starts.
    if (IsEditable() && HasUnapplied())
        Revert();
    Close();
}

bool CWilCowUnitPropsDlg::HasUnapplied() const
{
    // Also true for edits already in the model, since "applied" here means taken into the
    // snapshot. The name is compared by itself so that a change of description alone counts.
    return !Unit().IsEqual(m_snapshot) || Unit().name != m_snapshot.name;
}

bool CWilCowUnitPropsDlg::IsEditable() const
{
    return RunState != RUN_RUNNING && RunState != RUN_PAUSED;
}

void CWilCowUnitPropsDlg::EnableEditing(bool on)
{
    GetDlgItem(IDC_MARKER)->setEnabled(on);
    // Unlocking brings back the greyed state of the parts that the unit's kind lacks.
    if (on)
        EnableByKind();
}

void CWilCowUnitPropsDlg::Close()
{
    // With a view, closing is left to it. Without one, deleteLater puts the deletion off to the
    // event loop, since this may run inside one of the dialog's own handlers.
    if (m_pView)
        m_pView->CloseUnitProps();
    else
        deleteLater();
}

// ---- The response graph ----

void CWilCowUnitPropsDlg::DrawResponse()
{
    const CWilCowUnit& unit = Unit();
    const bool parts[2] = {unit.m_nKind != WC_KIND_I, unit.m_nKind != WC_KIND_E};
    m_pGraph->DeleteAllCurves();
    const double xmin = m_pGraph->m_xMin;
    const double xmax = m_pGraph->m_xMax;
    double top = -DBL_MAX;
    double bottom = DBL_MAX;
    for (int i = 0; i < kPoints; ++i) {
        // Dividing by kPoints - 1 puts the last sample on xmax: the limits set at opening give -5
        // at i = 0 and 10 at the last point.
        const double x = xmin + i * (xmax - xmin) / (kPoints - 1);
        m_dInput[i] = x;
        for (int p = 0; p < 2; ++p) {
            // A part the unit lacks keeps whatever its array held, so readers must go by the kind,
            // as ResponseText does.
            if (!parts[p])
                continue;
            const double y = WilCowResponse(unit.m_dSlope[p], unit.m_dThreshold[p], x);
            m_dResponse[p][i] = y;
            top = std::max(top, y);
            bottom = std::min(bottom, y);
        }
    }
    for (int p = 0; p < 2; ++p)
        if (parts[p])
            m_pGraph->AddCurve(m_dInput, m_dResponse[p], kPoints, unit.m_crFill[p], 0, 1);
    // The scaled axis always takes in 0. Its lower limit is rounded as a positive number and then
    // negated, which moves it away from 0: a default unit's E curve dips to about -0.0055 at x =
    // -5, so the axis has to start below 0. With the box clear, the axis keeps its limits.
    if (m_bAutoscaleY) {
        m_pGraph->m_yMax = top > 0 ? RoundUpTo125(top) : 0.0;
        m_pGraph->m_yMin = bottom < 0 ? -RoundUpTo125(-bottom) : 0.0;
        m_pGraph->UpdateData(false);
    }
    m_pGraph->update();
}

// Writes the samples of the last DrawResponse instead of computing them anew, so the text matches
// the curves drawn. The columns follow the kind, in the heading and in the rows alike.
QString CWilCowUnitPropsDlg::ResponseText() const
{
    const int kind = Unit().m_nKind;
    QString text = kind == WC_KIND_EI  ? QStringLiteral("input arg\tresponse E\tresponse I\n")
                   : kind == WC_KIND_E ? QStringLiteral("input arg\tresponse E\n")
                                       : QStringLiteral("input arg\tresponse I\n");
    for (int i = 0; i < kPoints; ++i) {
        if (kind == WC_KIND_EI)
            text += FormatC("%lf\t%lf\t%lf\n", m_dInput[i], m_dResponse[WC_E][i], m_dResponse[WC_I][i]);
        else
            text += FormatC("%lf\t%lf\n", m_dInput[i], m_dResponse[kind == WC_KIND_E ? WC_E : WC_I][i]);
    }
    return text;
}

void CWilCowUnitPropsDlg::OnGraphCommand(UINT command)
{
    switch (command) {
    case ID_GRAPH_COPY_IMAGE:
        m_pGraph->CopyImageToClipboard();
        return;
    case ID_GRAPH_SAVE_IMAGE:
        m_pGraph->SaveImage();
        return;
    case ID_GRAPH_COPY_TEXT:
        CopyTextToClipboard(this, ResponseText());
        return;
    case ID_GRAPH_SAVE_TEXT:
        SaveTextToFile(ResponseText(), QString(), QStringLiteral("Save data as text"));
        return;
    default:
        return;
    }
}
