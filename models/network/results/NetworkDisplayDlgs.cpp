/*
 * Runs three modal dialogs that share one pattern: a constexpr table describes the controls, the
 * constructor builds the form from it, and DoDataExchange moves values between controls and public
 * fields. The caller sets the fields before DoModal, as they are read when the window opens. The
 * period dialog wraps this in a static Edit, while the spike dialog must also turn typed text into
 * a neuron list before it closes.
 */
#include "models/network/results/NetworkDisplayDlgs.h"

#include "controls/DialogValues.h"
#include "controls/FormTable.h"
#include "controls/IDLists.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QLineEdit>
#include <QPalette>

namespace {

using K = FormKind;

constexpr FormControl kCriticalPeriod[] = {
    {.kind = K::Static, .text = "Start critical period at (s): ", .cell = {0, 0}},
    {.id = CNetworkCriticalPeriod::IDC_START, .kind = K::EnterEdit, .cell = {0, 1}},
    {.kind = K::Static, .text = "End critical period at (s): ", .cell = {1, 0}},
    {.id = CNetworkCriticalPeriod::IDC_END, .kind = K::EnterEdit, .cell = {1, 1}},
    {.id = IDOK, .kind = K::DefaultButton, .text = "OK", .cell = kButtonRow},
    {.id = IDCANCEL, .kind = K::Button, .text = "Cancel", .cell = kButtonRow},
};
static_assert(HasUniqueIds(kCriticalPeriod));

using SVT = CNetworkSpikeVsTimeTraces;
// A cell is row, column and, where given, the rows and columns spanned: {0, 1, 1, 3} puts the list
// edit in row 0 over columns 1 to 3.
constexpr FormControl kSpikeVsTime[] = {
    {.kind = K::Static, .text = "Neurons:", .cell = {0, 0}},
    {.id = SVT::IDC_LIST,
     .kind = K::EnterEdit,
     .tooltip = "List neurons whose spikes will show on Y axis (space separated, n - n for range",
     .cell = {0, 1, 1, 3},
     .minWidth = 120},
    {.id = SVT::IDC_CLEAR_LABEL, .kind = K::Static, .text = "CLEAR SCREEN TO ENABLE EDIT", .cell = {1, 0, 1, 3}},
    {.id = SVT::IDC_CLEAR_NOW, .kind = K::Button, .text = "Clear now", .cell = {1, 3}},
    {.kind = K::Static, .text = "Markers", .cell = {2, 0}},
    {.id = SVT::IDC_BARS,
     .kind = K::Radio,
     .text = "Bars",
     .tooltip = "Show spike markers as horizontal bars",
     .cell = {2, 1}},
    {.id = SVT::IDC_DOTS, .kind = K::Radio, .text = "Dots", .tooltip = "Show spike markers as dots", .cell = {2, 2}},
    {.kind = K::Static, .text = "size", .cell = {3, 1}},
    {.id = SVT::IDC_DOT_SIZE, .kind = K::EnterEdit, .tooltip = "Set size of dots", .cell = {3, 2}},
    {.kind = K::Static, .text = "Colour", .cell = {4, 0}},
    {.id = SVT::IDC_BLACK, .kind = K::Radio, .text = "Black", .tooltip = "Colour markers black", .cell = {4, 1}},
    {.id = SVT::IDC_FROM_SETUP,
     .kind = K::Radio,
     .text = "From Setup View",
     .tooltip = "Colour markers as for trace",
     .cell = {4, 2, 1, 2}},
    {.id = IDOK, .kind = K::DefaultButton, .text = "OK", .cell = kButtonRow},
    {.id = IDCANCEL, .kind = K::Button, .text = "Cancel", .cell = kButtonRow},
};
static_assert(HasUniqueIds(kSpikeVsTime));

using VVN = CNetworkVoltVsNeurTraces;
constexpr FormControl kVoltVsNeuron[] = {
    {.id = VVN::IDC_GRAPH_MARKERS,
     .kind = K::Radio,
     .text = "Graph + markers",
     .tooltip = "Connect contiguous neuron membrane potentials as line graph with markers at nodes",
     .cell = {0, 0}},
    {.id = VVN::IDC_GRAPH,
     .kind = K::Radio,
     .text = "Graph",
     .tooltip = "Connect contiguous neuron membrane potentials as line graph",
     .cell = {1, 0}},
    {.id = VVN::IDC_BARS,
     .kind = K::Radio,
     .text = "Bars",
     .tooltip = "Draw horizontal bar at membrane potential of each neuron",
     .cell = {2, 0}},
    {.id = VVN::IDC_COLOUR_GROUP, .kind = K::Static, .text = "Colour", .cell = {0, 1}},
    {.id = VVN::IDC_FROM_SETUP, .kind = K::Radio, .text = "From Setup", .cell = {1, 1}},
    {.id = VVN::IDC_BLACK, .kind = K::Radio, .text = "Black", .cell = {2, 1}},
    {.id = IDOK, .kind = K::DefaultButton, .text = "OK", .cell = kButtonRow},
    {.id = IDCANCEL, .kind = K::Button, .text = "Cancel", .cell = kButtonRow},
};
static_assert(HasUniqueIds(kVoltVsNeuron));

} // namespace

// ---- Critical period ----

CNetworkCriticalPeriod::CNetworkCriticalPeriod(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Critical Period"));
    BuildForm(this, kCriticalPeriod);
}

// The fields hold seconds, so 1500 ms is edited as 1.5 and returned as 1500. The arguments are
// written only after IDOK.
bool CNetworkCriticalPeriod::Edit(QWidget* parent, double& startMs, double& endMs)
{
    CNetworkCriticalPeriod dlg(parent);
    dlg.m_dStart = startMs / 1000;
    dlg.m_dEnd = endMs / 1000;
    if (dlg.DoModal() != IDOK)
        return false;
    startMs = dlg.m_dStart * 1000;
    endMs = dlg.m_dEnd * 1000;
    return true;
}

void CNetworkCriticalPeriod::DoDataExchange(CDataExchange* pDX)
{
    DDX_DoubleWithPrecision(pDX, IDC_START, m_dStart, 2);
    // The start stops 0.001 s short of the end's upper limit, so that every valid start leaves
    // room for a valid end.
    DDV_MinMaxDouble(pDX, m_dStart, 0, 1e9 - 0.001);
    DDX_DoubleWithPrecision(pDX, IDC_END, m_dEnd, 2);
    // The lower limit uses the start read above, so the start must be exchanged first: a start of
    // 2 s needs an end of at least 2.001 s, which rules out an empty or reversed period.
    DDV_MinMaxDouble(pDX, m_dEnd, m_dStart + 0.001, 1e9);
}

// ---- Spike vs Time ----

CNetworkSpikeVsTimeTraces::CNetworkSpikeVsTimeTraces(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Spike vs Time"));
    BuildForm(this, kSpikeVsTime);
    // Each set of radios gets a group of its own, so that picking a colour does not undo the
    // marker style.
    GroupRadios(this, {IDC_BARS, IDC_DOTS});
    GroupRadios(this, {IDC_BLACK, IDC_FROM_SETUP});
    QWidget* label = GetDlgItem(IDC_CLEAR_LABEL);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    AddCommand(IDC_CLEAR_NOW, [this] { OnClearNow(); });
}

bool CNetworkSpikeVsTimeTraces::OnInitDialog()
{
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    AddFormTooltips(m_ToolTip, this, kSpikeVsTime);
    // The list is open to editing only if m_bCanEdit was set before the dialog ran; otherwise the
    // red label and the button that unlocks it are shown.
    GetDlgItem(IDC_LIST)->setEnabled(m_bCanEdit != 0);
    GetDlgItem(IDC_CLEAR_LABEL)->setVisible(!m_bCanEdit);
    GetDlgItem(IDC_CLEAR_NOW)->setVisible(!m_bCanEdit);
    return true;
}

void CNetworkSpikeVsTimeTraces::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_LIST, m_strList);
    // The value is the position in the group, counted from the button named here: Bars is 0, Dots
    // is 1.
    DDX_Radio(pDX, IDC_BARS, m_nStyle);
    DDX_Text(pDX, IDC_DOT_SIZE, m_nDotSize);
    // Checked for bars as well, so a size outside 1 to 9 is refused whichever style is chosen.
    DDV_MinMaxInt(pDX, m_nDotSize, 1, 9);
    DDX_Radio(pDX, IDC_BLACK, m_nColour);
}

// Unlocks the list in the open window. The callback runs at once, not on OK, so nothing here
// undoes the clearing on Cancel; if it is unset, only the controls change.
void CNetworkSpikeVsTimeTraces::OnClearNow()
{
    if (m_clearScreen)
        m_clearScreen();
    GetDlgItem(IDC_CLEAR_LABEL)->hide();
    GetDlgItem(IDC_CLEAR_NOW)->hide();
    m_bCanEdit = 1;
    GetDlgItem(IDC_LIST)->setEnabled(true);
}

// Does not call the base handler, so it must read the controls and close the window itself. A
// failed exchange or an empty list leaves the window open, and m_list keeps its former content
// until a list is accepted.
void CNetworkSpikeVsTimeTraces::OnOK()
{
    if (!UpdateData(true))
        return;
    std::vector<int> list;
    ParseIDList(list, 1, m_strList, m_nNeurons, true, false, false, false);
    if (list.empty()) {
        AfxMessageBox(FormatC("You must have at least 1 neuron in the range 1 - %d in the display list.", m_nNeurons),
                      MB_OK | MB_ICONSTOP);
        m_strList.clear();
        SetDlgItemText(IDC_LIST, m_strList);
        return;
    }
    m_list = std::move(list);
    EndDialog(IDOK);
}

// ---- Voltage vs Neuron ----

CNetworkVoltVsNeurTraces::CNetworkVoltVsNeurTraces(QWidget* parent) : CExTooltipDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Voltage vs Neuron"));
    BuildForm(this, kVoltVsNeuron);
    GroupRadios(this, {IDC_GRAPH_MARKERS, IDC_GRAPH, IDC_BARS});
    GroupRadios(this, {IDC_FROM_SETUP, IDC_BLACK});
    // The colour choice is kept in the files but not offered.
    for (int id : {IDC_COLOUR_GROUP, IDC_FROM_SETUP, IDC_BLACK}) {
        // The controls are hidden rather than left out of the table because DoDataExchange still
        // passes m_nColour through the two radios, so the stored choice comes back from OK as it
        // went in.
        GetDlgItem(id)->hide();
        GetDlgItem(id)->setEnabled(false);
    }
}

bool CNetworkVoltVsNeurTraces::OnInitDialog()
{
    if (!CExTooltipDialog::OnInitDialog())
        return false;
    AddFormTooltips(m_ToolTip, this, kVoltVsNeuron);
    return true;
}

void CNetworkVoltVsNeurTraces::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_GRAPH_MARKERS, m_nStyle);
    // The numbers run the other way from the spike dialog's: here 0 is From Setup and 1 is Black,
    // there 0 is Black.
    DDX_Radio(pDX, IDC_FROM_SETUP, m_nColour);
}
