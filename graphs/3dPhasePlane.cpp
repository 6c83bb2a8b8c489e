/*
 * Runs a dialog that passes its settings to a 3-D graph and brings the graph's bounds back into
 * its boxes. The constructor only creates controls and binds commands; the opener then fills the
 * public fields, and OnInitDialog hands them to the graph. After that, check boxes and buttons act
 * at once, while typed numbers count when their box is left, through OnMessage. The graph holds
 * the bounds in force: a typed bound reaches it only after a check, and ShowBounds copies from it.
 * kAxes lets one piece of code serve all three axes.
 */
#include "graphs/3dPhasePlane.h"

#include "controls/ClrButton.h"
#include "controls/ControlMessages.h"
#include "controls/EditEnter.h"
#include "platform/Controls.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The rows must stay in the order X, Y, Z, since Build labels them by index. The member pointers
// are applied to two objects: the first three to the dialog, the graph ones to m_pGraph.
const C3dPhasePlane::Axis C3dPhasePlane::kAxes[3] = {
    {IDC_MIN_X, IDC_MAX_X, IDC_AUTO_X, &C3dPhasePlane::m_fMinX, &C3dPhasePlane::m_fMaxX, &C3dPhasePlane::m_bAutoscaleX,
     &CGLScatterGraph::m_fMinX, &CGLScatterGraph::m_fMaxX, &CGLScatterGraph::m_bAutoscaleX},
    {IDC_MIN_Y, IDC_MAX_Y, IDC_AUTO_Y, &C3dPhasePlane::m_fMinY, &C3dPhasePlane::m_fMaxY, &C3dPhasePlane::m_bAutoscaleY,
     &CGLScatterGraph::m_fMinY, &CGLScatterGraph::m_fMaxY, &CGLScatterGraph::m_bAutoscaleY},
    {IDC_MIN_Z, IDC_MAX_Z, IDC_AUTO_Z, &C3dPhasePlane::m_fMinZ, &C3dPhasePlane::m_fMaxZ, &C3dPhasePlane::m_bAutoscaleZ,
     &CGLScatterGraph::m_fMinZ, &CGLScatterGraph::m_fMaxZ, &CGLScatterGraph::m_bAutoscaleZ},
};

C3dPhasePlane::C3dPhasePlane(QWidget* parent) : CFixMinSizeDlg(IDD, parent)
{
    setWindowTitle(QStringLiteral("3-D Phase Plane"));
    Build();
    AddCommand(IDC_COPY, [this] { m_pGraph->CopyToClipboard(); });
    // The picker writes the chosen colour into m_background; the graph is touched only when it
    // reports a choice.
    AddCommand(IDC_BACK_COLOUR, [this] {
        if (PickButtonColour(GetDlgItemAs<CClrButton>(this, IDC_BACK_COLOUR), m_background))
            m_pGraph->SetClearColour(m_background);
    });
    AddCommand(IDC_LINE_COLOUR, [this] { OnLineColour(); });
    AddCommand(IDC_COLOUR_TIME, [this] { OnColourTime(); });
    // The reference captured is to an element of the static table, so it stays valid after the
    // loop; the mode below is copied because its loop variable does not.
    for (const Axis& axis : kAxes)
        AddCommand(UINT(axis.autoId), [this, &axis] { OnAutoscale(axis); });
    // The button ids must run in the same order as the ROTATE_ values, because each id is found by
    // adding the mode to IDC_ROTATE_NONE.
    for (int mode = ROTATE_NONE; mode <= ROTATE_AUTO_X; ++mode)
        AddCommand(UINT(IDC_ROTATE_NONE + mode), [this, mode] { OnRotationMode(mode); });
    AddCommand(IDC_PRESET_DEFAULT, [this] { OnPreset(kPresetDefault); });
    AddCommand(IDC_PRESET_SIDE, [this] { OnPreset(kPresetSide); });
    AddCommand(IDC_PRESET_FRONT, [this] { OnPreset(kPresetFront); });
    AddCommand(IDC_PRESET_TOP, [this] { OnPreset(kPresetTop); });
}

C3dPhasePlane::~C3dPhasePlane() = default;

// Only creates and places the controls. The opener's fields are not filled yet at this point, so
// anything that depends on them belongs in OnInitDialog.
void C3dPhasePlane::Build()
{
    QFrame* frame = NewGraphFrame(this, IDC_FRAME, 1);
    frame->setFrameShape(QFrame::StyledPanel);
    m_pGraph = new CGLSelectableScatterGraph(frame);
    m_pGraph->setMinimumSize(420, 380);
    frame->layout()->addWidget(m_pGraph);

    QVBoxLayout* side = LayOutGraphWindow(this);
    side->addWidget(NewControl<QLabel>(this, IDC_X_CAPTION));
    side->addWidget(NewControl<QLabel>(this, IDC_Y_CAPTION));

    auto* scales = new QGroupBox(QStringLiteral("Scales"), this);
    auto* grid = new QGridLayout(scales);
    grid->addWidget(new QLabel(QStringLiteral("Min"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Max"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Auto"), this), 0, 3);
    const char* names[3] = {"X", "Y", "Z"};
    // Row 0 holds the headings, so axis a goes in row a + 1, with its minimum in column 1 and
    // maximum in column 2.
    for (int a = 0; a < 3; ++a) {
        grid->addWidget(new QLabel(QString::fromLatin1(names[a]), this), a + 1, 0);
        for (int id : {kAxes[a].minId, kAxes[a].maxId}) {
            auto* box = NewControl<CDoubleEdit>(this, id);
            box->setMaximumWidth(80);
            grid->addWidget(box, a + 1, id == kAxes[a].minId ? 1 : 2);
        }
        grid->addWidget(NewControl<QCheckBox>(this, kAxes[a].autoId), a + 1, 3, Qt::AlignCenter);
    }
    side->addWidget(scales);

    auto* rotation = new QGroupBox(QStringLiteral("Rotation"), this);
    auto* rotationGrid = new QGridLayout(rotation);
    const char* modes[4] = {"None", "Mouse", "Auto Y", "Auto x"};
    // Two buttons to a row: mode 3 lands in row 1, column 1, which leaves row 2 for the speed.
    for (int mode = 0; mode < 4; ++mode)
        rotationGrid->addWidget(
            NewControl<QRadioButton>(this, IDC_ROTATE_NONE + mode, QString::fromLatin1(modes[mode])), mode / 2,
            mode % 2);
    rotationGrid->addWidget(new QLabel(QStringLiteral("Speed"), this), 2, 0);
    auto* speed = NewControl<CDoubleEdit>(this, IDC_SPEED);
    speed->setMaximumWidth(80);
    rotationGrid->addWidget(speed, 2, 1);
    side->addWidget(rotation);

    auto* view = new QGroupBox(QStringLiteral("View"), this);
    auto* viewGrid = new QGridLayout(view);
    viewGrid->addWidget(NewControl<QPushButton>(this, IDC_PRESET_DEFAULT, QStringLiteral("Default")), 0, 0);
    viewGrid->addWidget(NewControl<QPushButton>(this, IDC_PRESET_SIDE, QStringLiteral("Side")), 0, 1);
    viewGrid->addWidget(NewControl<QPushButton>(this, IDC_PRESET_FRONT, QStringLiteral("Front")), 1, 0);
    viewGrid->addWidget(NewControl<QPushButton>(this, IDC_PRESET_TOP, QStringLiteral("Top")), 1, 1);
    side->addWidget(view);

    auto* colours = new QGridLayout;
    colours->addWidget(NewControl<QCheckBox>(this, IDC_COLOUR_TIME, QStringLiteral("Colour time")), 0, 0, 1, 2);
    colours->addWidget(NewControl<QLabel>(this, IDC_BACK_COLOUR_LABEL, QStringLiteral("Back colour")), 1, 0);
    colours->addWidget(NewControl<QLabel>(this, IDC_LINE_COLOUR_LABEL, QStringLiteral("Line colour")), 2, 0);
    for (int id : {int(IDC_BACK_COLOUR), int(IDC_LINE_COLOUR)}) {
        auto* button = NewControl<CClrButton>(this, id);
        button->setFixedSize(36, 20);
        colours->addWidget(button, id == IDC_BACK_COLOUR ? 1 : 2, 1);
    }
    side->addLayout(colours);
    side->addStretch(1);

    QPushButton* close = NewCloseButton(this);
    AddButtonRow({NewControl<QPushButton>(this, IDC_COPY, QStringLiteral("Copy")), close}, false);
    // Enter closes, as the dialog's OK; no other button takes it.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    close->setDefault(true);
    PlaceGraph(frame);
}

// Hands the opener's settings to the graph, so the public fields must be filled before the dialog
// is initialized. Bounds and autoscale flags go in before the data, and ShowBounds runs after it,
// so that the boxes show the bounds the graph holds once it has its points.
bool C3dPhasePlane::OnInitDialog()
{
    CFixMinSizeDlg::OnInitDialog();
    for (const auto& [id, tip] : std::initializer_list<std::pair<int, const char*>>{
             {IDC_BACK_COLOUR, "Background colour: click to change"},
             {IDC_AUTO_X, "Autoscale the X axis"},
             {IDC_AUTO_Y, "Autoscale the Y axis"},
             {IDC_AUTO_Z, "Autoscale the Z axis"},
             {IDC_MIN_X, "Minimum scale value for X axis"},
             {IDC_MAX_X, "Maximum scale value for X axis"},
             {IDC_MIN_Y, "Minimum scale value for Y axis"},
             {IDC_MAX_Y, "Maximum scale value for Y axis"},
             {IDC_MIN_Z, "Minimum scale value for Z axis"},
             {IDC_MAX_Z, "Maximum scale value for Z axis"},
             {IDC_ROTATE_NONE, "No graph rotation"},
             {IDC_ROTATE_MOUSE, "Rotate graph by dragging with mouse"},
             {IDC_ROTATE_AUTO_Y, "Autorotate graph about Y axis"},
             {IDC_ROTATE_AUTO_X, "Autorotate graph about X axis"},
             {IDC_SPEED, "Set relative autorotation speed (0.1 - 30)"},
             {IDC_PRESET_DEFAULT, "Set graph with default orientation (viewed from above right)"},
             {IDC_PRESET_FRONT, "View graph from front (X-Y display)"},
             {IDC_PRESET_SIDE, "View graph from side (Z-Y display)"},
             {IDC_PRESET_TOP, "View graph from top (X-Z display)"},
             {IDOK, "Close dialog"},
             {IDC_COPY, "Copy 3-D display as bitmap"}})
        AddTooltip(id, QString::fromLatin1(tip));
    GetDlgItemAs<CClrButton>(this, IDC_BACK_COLOUR)->SetFaceColour(m_background);
    GetDlgItemAs<CClrButton>(this, IDC_LINE_COLOUR)->SetFaceColour(m_lineColour);
    ShowColours();

    for (const Axis& axis : kAxes) {
        m_pGraph->*axis.graphMin = this->*axis.min;
        m_pGraph->*axis.graphMax = this->*axis.max;
    }
    OnRotationMode(m_nRotationMode);
    // The graph's step is the negated speed: a speed of 2 gives -2. OnMessage must use the same
    // sign, or the cube would turn the other way after an edit.
    m_pGraph->m_fStep = -m_fSpeed;
    m_pGraph->SetClearColour(m_background);
    m_pGraph->m_bDrawLines = 1;
    m_pGraph->m_bDrawPoints = 0;
    for (const Axis& axis : kAxes)
        m_pGraph->*axis.graphAutoscale = this->*axis.autoscale;
    // One colour per point, as SetData takes an array. It is filled even when colouring by time,
    // so that OnColourTime can switch to it; a negative count gives an empty array.
    m_singleColours.assign(size_t(std::max(0, m_nCount)), m_lineColour);
    m_pGraph->SetData(m_nCount, m_pX, m_pY, m_pZ, m_bColourTime ? m_pTimeColours : m_singleColours.data());
    SetDlgItemText(IDC_Y_CAPTION, m_strYCaption);
    SetDlgItemText(IDC_X_CAPTION, m_strXCaption);
    for (const Axis& axis : kAxes)
        ShowBounds(axis);
    return true;
}

// Carries values both ways between fields and controls, as pDX directs. When reading, it covers
// every box, so leaving one box also loads the others' text.
void C3dPhasePlane::DoDataExchange(CDataExchange* pDX)
{
    for (const Axis& axis : kAxes) {
        DDX_Text(pDX, axis.minId, this->*axis.min);
        DDX_Text(pDX, axis.maxId, this->*axis.max);
        DDX_Check(pDX, axis.autoId, this->*axis.autoscale);
    }
    DDX_Text(pDX, IDC_SPEED, m_fSpeed);
    // Must directly follow the exchange of the speed, since a failed check refers to the control
    // exchanged last.
    DDV_MinMaxDouble(pDX, m_fSpeed, 0.1, 30.0);
    DDX_Check(pDX, IDC_COLOUR_TIME, m_bColourTime);
    // Names only the first button of the group; the field is the index of the checked one, which
    // is why the ids follow the mode order.
    DDX_Radio(pDX, IDC_ROTATE_NONE, m_nRotationMode);
}

LRESULT C3dPhasePlane::OnMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/)
{
    if (message != WM_DOUBLEEDIT_LEFT)
        return 0;
    // The message carries the id of the box that was left.
    const int id = int(wParam);
    if (id == IDC_SPEED) {
        // A refused speed leaves the step as it was.
        if (UpdateData(true))
            m_pGraph->m_fStep = -m_fSpeed;
    } else if (id >= IDC_MAX_X && id <= IDC_MAX_Z) {
        // The ids 338 to 343 are exactly the six bound boxes, with IDC_MAX_X the lowest and
        // IDC_MAX_Z the highest; renumbering them must keep that.
        OnBoundLeft(id);
    }
    return 0;
}

void C3dPhasePlane::OnBoundLeft(int id)
{
    // On failure nothing reaches the graph. The speed is checked in the same exchange, so an
    // out-of-range speed holds back a new bound too.
    if (!UpdateData(true))
        return;
    for (const Axis& axis : kAxes) {
        if (id != axis.minId && id != axis.maxId)
            continue;
        // A cube needs a span on every axis: equal or crossed bounds are refused.
        if (!(this->*axis.min < this->*axis.max)) {
            // The graph still has the last accepted pair, so this undoes the edit in fields and
            // boxes before the message appears. With bounds 0 ... 1, typing 2 as the minimum fails
            // 2 < 1 and brings back 0. The negated comparison refuses a NaN as well.
            ShowBounds(axis);
            AfxMessageBox(QStringLiteral("The minimum must be less than the maximum."), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // Only the bound that was edited is written; the graph keeps its own value for the other
        // rather than one read back from the text of a box.
        if (id == axis.minId)
            m_pGraph->*axis.graphMin = this->*axis.min;
        else
            m_pGraph->*axis.graphMax = this->*axis.max;
        m_pGraph->update();
    }
}

void C3dPhasePlane::ShowBounds(const Axis& axis)
{
    this->*axis.min = m_pGraph->*axis.graphMin;
    this->*axis.max = m_pGraph->*axis.graphMax;
    // Exchanges in the direction of the controls, and for this axis alone, so text in the other
    // boxes is left as it is.
    CDataExchange dx(this, false);
    DDX_Text(&dx, axis.minId, this->*axis.min);
    DDX_Text(&dx, axis.maxId, this->*axis.max);
    // Typing is blocked while the graph sets the bounds itself.
    for (int id : {axis.minId, axis.maxId})
        GetDlgItemAs<CDoubleEdit>(this, id)->setReadOnly(this->*axis.autoscale != 0);
}

// Reads the check box directly instead of through UpdateData, so unreadable text in some box
// cannot block the switch. The graph gets the flag before AutoscaleBounds so that the call works
// with the new choice. When autoscale is turned off, ShowBounds makes the boxes editable again,
// starting from the bounds the graph has.
void C3dPhasePlane::OnAutoscale(const Axis& axis)
{
    this->*axis.autoscale = GetDlgItemAs<QCheckBox>(this, axis.autoId)->isChecked() ? 1 : 0;
    m_pGraph->*axis.graphAutoscale = this->*axis.autoscale;
    m_pGraph->AutoscaleBounds();
    ShowBounds(axis);
}

void C3dPhasePlane::ShowColours()
{
    // The single line colour has no effect while the trace is coloured by time, so its button and
    // label are disabled then.
    for (int id : {int(IDC_LINE_COLOUR), int(IDC_LINE_COLOUR_LABEL)})
        GetDlgItem(id)->setEnabled(!m_bColourTime);
}

void C3dPhasePlane::OnColourTime()
{
    m_bColourTime = GetDlgItemAs<QCheckBox>(this, IDC_COLOUR_TIME)->isChecked() ? 1 : 0;
    // The points are the same; only the colour array changes. Both arrays need m_nCount entries.
    m_pGraph->SetData(m_nCount, m_pX, m_pY, m_pZ, m_bColourTime ? m_pTimeColours : m_singleColours.data());
    ShowColours();
}

void C3dPhasePlane::OnLineColour()
{
    if (!PickButtonColour(GetDlgItemAs<CClrButton>(this, IDC_LINE_COLOUR), m_lineColour))
        return;
    // Overwrites the colours in place: the vector keeps its size and storage, so the pointer given
    // to SetData stays valid and TraceChanged is enough to announce the new colour.
    std::fill(m_singleColours.begin(), m_singleColours.end(), m_lineColour);
    m_pGraph->TraceChanged();
}

void C3dPhasePlane::OnRotationMode(int mode)
{
    // Also called from OnInitDialog with the stored mode, so a dialog opened in an automatic mode
    // starts its timer at once. The other two modes stop it, including when the user switches from
    // automatic to mouse.
    m_nRotationMode = mode;
    m_pGraph->m_nRotationMode = mode;
    if (mode == ROTATE_AUTO_Y || mode == ROTATE_AUTO_X)
        m_pGraph->SetRotationTimer();
    else
        m_pGraph->KillRotationTimer();
}

void C3dPhasePlane::OnPreset(ViewPreset preset)
{
    // Sets only the two view angles; the rotation mode and its timer stay as they are.
    m_pGraph->m_fAngleX = preset.angleX;
    m_pGraph->m_fAngleY = preset.angleY;
    m_pGraph->update();
}
