#include "models/cable/CableSetup.h"

#include "app/base/AppState.h"
#include "app/base/ArchiveState.h"
#include "app/base/DocumentBase.h"
#include "controls/ColourMap.h"
#include "controls/Colours.h"
#include "controls/ControlMessages.h"
#include "controls/FormTable.h"
#include "controls/NumericEditWithSpin.h"
#include "models/cable/CableConfig.h"
#include "models/cable/CableData.h"
#include "platform/AppServices.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "scope/ScopeView.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace {

const char kCableNotes[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 "
    "{\\b\\fs24 Help}\\par "
    "Hover the mouse over any control or part of the drawing to see what it does. Set the parameters in the "
    "main window and press Start; the results appear in the Results pane. Your own notes can be written here "
    "and are saved with the parameters.\\par\\par "
    "{\\b\\fs24 Passive conduction}\\par "
    "The green tube is a section of a long, uniform dendrite or axon whose membrane is passive: it has a "
    "resistance and a capacitance but no voltage-dependent channels. Current is injected at the left end "
    "(0 mm) as two rectangular pulses, and up to five electrodes record the membrane potential along the "
    "cable. Drag an electrode along the cable, or type its distance from the stimulus site.\\par "
    "The diameter, the specific axial resistance Ri, the specific membrane resistance Rm and the specific "
    "capacitance Cm set three derived constants: the time constant (Rm Cm), the space constant (how far a "
    "steady potential spreads before falling to 37%) and the input resistance of the cable. The space "
    "constant is marked under the cable when it falls within the length shown.\\par "
    "Compare the electrodes: further from the stimulus the response is smaller and slower. Try a thicker "
    "cable, or a larger membrane resistance, and see how far the potential spreads. During a run the cable "
    "is coloured by the potential along it (Edit colour map to change the scale).\\par}";

// The view's tooltip over the drawing.
const char kDrawingTip[] =
    "Green tube represents a section from a long uniform non-spiking dendrite.\r\nThere is a stimulus electrode "
    "at the left, and up to 5 recording electrodes whose positions can be set in the edit boxes, or by dragging "
    "the electrode images along the cable with the mouse.";

using V = CCableSetup;

constexpr int kSpinIds[] = {1705, 1706, 1703, 1704, 1730, 1707, 1710, 1708,
                            1711, 1709, 1712, 1728, 1733, 1734, 1735, 1736};

// The numeric edits: their control, the field and spin record each is bound to.
struct NumericEditRow {
    int id;
    double& (*value)(CCableData&);
    CNumericSpinProps& (*props)(CCableData&);
    const char* tooltip;
};

#define CABLE_FIELD(expr) [](CCableData& d) -> double& { return d.expr; }
#define CABLE_PROPS(expr) [](CCableData& d) -> CNumericSpinProps& { return d.expr; }

const NumericEditRow kNumericEdits[] = {
    {V::IDC_DIAMETER, CABLE_FIELD(m_diameter), CABLE_PROPS(m_diameterProps), "Set the axon diameter"},
    {V::IDC_RI, CABLE_FIELD(m_Ri), CABLE_PROPS(m_RiProps),
     "Set the specific longitudinal internal axoplasmic resistance"},
    {V::IDC_RM, CABLE_FIELD(m_Rm), CABLE_PROPS(m_RmProps), "Set the specific membrane resistance"},
    {V::IDC_CM, CABLE_FIELD(m_Cm), CABLE_PROPS(m_CmProps), "Set the specific membrane capacitance"},
    {V::IDC_CABLE_LENGTH, CABLE_FIELD(m_cableLength), CABLE_PROPS(m_cableLengthProps),
     "Set the length that the section of dendrite represents"},
    {V::IDC_AMP1, CABLE_FIELD(m_stimAmp[0]), CABLE_PROPS(m_stimAmpProps[0]), "Set amplitude of first stimulus pulse"},
    {V::IDC_AMP2, CABLE_FIELD(m_stimAmp[1]), CABLE_PROPS(m_stimAmpProps[1]), "Set amplitude of second stimulus pulse"},
    {V::IDC_DURATION1, CABLE_FIELD(m_stimDuration[0]), CABLE_PROPS(m_stimDurationProps[0]),
     "Set duration of first stimulus pulse"},
    {V::IDC_DURATION2, CABLE_FIELD(m_stimDuration[1]), CABLE_PROPS(m_stimDurationProps[1]),
     "Set duration of second stimulus pulse"},
    {V::IDC_DELAY1, CABLE_FIELD(m_stimDelay[0]), CABLE_PROPS(m_stimDelayProps[0]),
     "Set delay to start of first stimulus pulse"},
    {V::IDC_DELAY2, CABLE_FIELD(m_stimDelay[1]), CABLE_PROPS(m_stimDelayProps[1]),
     "Set delay to start of second stimulus pulse"},
    {V::IDC_ELECTRODE_POS1, CABLE_FIELD(m_electrodePos[0]), CABLE_PROPS(m_electrodePosProps[0]),
     "Set location of recording electrode number 1 relative to stimulus site (can also drag electrode image)"},
    {V::IDC_ELECTRODE_POS1 + 1, CABLE_FIELD(m_electrodePos[1]), CABLE_PROPS(m_electrodePosProps[1]),
     "Set location of recording electrode 2 relative to stimulus site (can also drag electrode image)"},
    {V::IDC_ELECTRODE_POS1 + 2, CABLE_FIELD(m_electrodePos[2]), CABLE_PROPS(m_electrodePosProps[2]),
     "Set location of recording electrode 3 relative to stimulus site (can also drag electrode image)"},
    {V::IDC_ELECTRODE_POS1 + 3, CABLE_FIELD(m_electrodePos[3]), CABLE_PROPS(m_electrodePosProps[3]),
     "Set location of recording electrode 4 relative to stimulus site (can also drag electrode image)"},
    {V::IDC_ELECTRODE_POS1 + 4, CABLE_FIELD(m_electrodePos[4]), CABLE_PROPS(m_electrodePosProps[4]),
     "Set location of recording electrode 5 relative to stimulus site (can also drag electrode image)"},
};
static_assert(std::size(kNumericEdits) == std::size(kSpinIds));

#undef CABLE_FIELD
#undef CABLE_PROPS

// Labels without a place in the Part's numbering of the form.
enum LabelId : int {
    IDL_AMP = 1111,
    IDL_DURATION = 1112,
    IDL_DELAY = 1113,
    IDL_PULSE1 = 1114,
    IDL_PULSE2 = 1115,
    IDL_LENGTH = 1116,
    IDL_LENGTH_UNIT = 1117,
    IDL_DIAMETER = 1119,
    IDL_DIAMETER_UNIT = 1120,
    IDL_RI = 1121,
    IDL_RM = 1122,
    IDL_RI_UNIT = 1127,
    IDL_RM_UNIT = 1128,
    IDL_CM = 1129,
    IDL_CM_UNIT = 1130,
    IDL_TIME_CONST = 1131,
    IDL_TIME_CONST_UNIT = 1132,
    IDL_LENGTH_CONST = 1133,
    IDL_LENGTH_CONST_UNIT = 1134,
    IDL_INPUT_RES = 1135,
    IDL_INPUT_RES_UNIT = 1136,
};

constexpr int kElectrodeColumn = 54; // dialog units between the electrodes' columns
constexpr int ColumnX(int i)
{
    return 162 + kElectrodeColumn * i;
}

// The recording group and its "mm" label with only one electrode shown.
constexpr DluRect kRecordingGroupOne{155, 20, 86, 46};
constexpr DluRect kMmLabelOne{205, 48, 16, 8};

constexpr FormControl kControls[] = {
    // Stimulus and Recording.
    {.id = V::IDC_STIMULUS_GROUP, .kind = FormKind::Group, .text = "Stimulus", .rect = {8, 20, 140, 96}},
    {.id = IDL_PULSE1, .kind = FormKind::Static, .text = "Pulse 1", .rect = {64, 32, 38, 8}},
    {.id = IDL_PULSE2, .kind = FormKind::Static, .text = "Pulse 2", .rect = {106, 32, 38, 8}},
    {.id = IDL_AMP, .kind = FormKind::Static, .text = "Amp (nA)", .rect = {14, 46, 48, 8}},
    {.id = V::IDC_AMP1, .kind = FormKind::Edit, .rect = {62, 44, 40, 12}},
    {.id = V::IDC_AMP2, .kind = FormKind::Edit, .rect = {104, 44, 40, 12}},
    {.id = IDL_DURATION, .kind = FormKind::Static, .text = "Duration (ms)", .rect = {14, 64, 48, 8}},
    {.id = V::IDC_DURATION1, .kind = FormKind::Edit, .rect = {62, 62, 40, 12}},
    {.id = V::IDC_DURATION2, .kind = FormKind::Edit, .rect = {104, 62, 40, 12}},
    {.id = IDL_DELAY, .kind = FormKind::Static, .text = "Delay (ms)", .rect = {14, 82, 48, 8}},
    {.id = V::IDC_DELAY1, .kind = FormKind::Edit, .rect = {62, 80, 40, 12}},
    {.id = V::IDC_DELAY2, .kind = FormKind::Edit, .rect = {104, 80, 40, 12}},
    {.id = V::IDC_RECORDING_GROUP,
     .kind = FormKind::Group,
     .text = "Recording electrode positions",
     .rect = {155, 20, 290, 46}},
    {.id = V::IDC_ELECTRODE_ON1,
     .kind = FormKind::Check,
     .text = "E1",
     .tooltip = "Show/hide recording electrode 1",
     .rect = {ColumnX(0) + 8, 31, 24, 10}},
    {.id = V::IDC_ELECTRODE_POS1, .kind = FormKind::Edit, .rect = {ColumnX(0), 46, 40, 12}},
    {.id = V::IDC_ELECTRODE_ON1 + 1,
     .kind = FormKind::Check,
     .text = "E2",
     .tooltip = "Show/hide recording electrode 2",
     .rect = {ColumnX(1) + 8, 31, 24, 10}},
    {.id = V::IDC_ELECTRODE_POS1 + 1, .kind = FormKind::Edit, .rect = {ColumnX(1), 46, 40, 12}},
    {.id = V::IDC_ELECTRODE_ON1 + 2,
     .kind = FormKind::Check,
     .text = "E3",
     .tooltip = "Show/hide recording electrode 3",
     .rect = {ColumnX(2) + 8, 31, 24, 10}},
    {.id = V::IDC_ELECTRODE_POS1 + 2, .kind = FormKind::Edit, .rect = {ColumnX(2), 46, 40, 12}},
    {.id = V::IDC_ELECTRODE_ON1 + 3,
     .kind = FormKind::Check,
     .text = "E4",
     .tooltip = "Show/hide recording electrode 4",
     .rect = {ColumnX(3) + 8, 31, 24, 10}},
    {.id = V::IDC_ELECTRODE_POS1 + 3, .kind = FormKind::Edit, .rect = {ColumnX(3), 46, 40, 12}},
    {.id = V::IDC_ELECTRODE_ON1 + 4,
     .kind = FormKind::Check,
     .text = "E5",
     .tooltip = "Show/hide recording electrode 5",
     .rect = {ColumnX(4) + 8, 31, 24, 10}},
    {.id = V::IDC_ELECTRODE_POS1 + 4, .kind = FormKind::Edit, .rect = {ColumnX(4), 46, 40, 12}},
    {.id = V::IDC_MM_LABEL, .kind = FormKind::Static, .text = "mm", .rect = {ColumnX(4) + 43, 48, 16, 8}},
    {.id = V::IDC_RECORDING_CABLE, .kind = FormKind::Static, .rect = {160, 110, 280, 12}},
    {.id = V::IDC_INJECTED_LABEL,
     .kind = FormKind::Static,
     .text = "current injected at 0 mm",
     .rect = {8, 124, 150, 8}},
    {.id = V::IDC_SPACE_CONST_LEFT, .kind = FormKind::Static, .text = "Space constant", .rect = {165, 128, 54, 8}},
    {.id = V::IDC_SPACE_CONST_BEYOND, .kind = FormKind::Static, .text = "Space constant >>", .rect = {378, 128, 66, 8}},
    {.id = V::IDC_SPACE_CONST_RIGHT, .kind = FormKind::Static, .text = "Space constant", .rect = {388, 128, 54, 8}},
    {.id = IDL_LENGTH, .kind = FormKind::Static, .text = "Length shown", .rect = {322, 144, 56, 8}},
    {.id = V::IDC_CABLE_LENGTH, .kind = FormKind::Edit, .rect = {380, 142, 40, 12}},
    {.id = IDL_LENGTH_UNIT, .kind = FormKind::Static, .text = "mm", .rect = {422, 144, 16, 8}},
    // Dendrite/Axon Structure.
    {.id = IDL_DIAMETER, .kind = FormKind::Static, .text = "Diameter", .rect = {8, 182, 56, 8}},
    {.id = V::IDC_DIAMETER, .kind = FormKind::Edit, .rect = {66, 180, 44, 12}},
    {.id = IDL_DIAMETER_UNIT, .kind = FormKind::Static, .text = "µm", .rect = {112, 182, 34, 8}},
    {.id = IDL_RI, .kind = FormKind::Static, .text = "Ri (axial)", .rect = {8, 198, 56, 8}},
    {.id = V::IDC_RI, .kind = FormKind::Edit, .rect = {66, 196, 44, 12}},
    {.id = IDL_RI_UNIT, .kind = FormKind::Static, .text = "kΩ·cm", .rect = {112, 198, 34, 8}},
    {.id = IDL_RM, .kind = FormKind::Static, .text = "Rm (membrane)", .rect = {8, 214, 56, 8}},
    {.id = V::IDC_RM, .kind = FormKind::Edit, .rect = {66, 212, 44, 12}},
    {.id = IDL_RM_UNIT, .kind = FormKind::Static, .text = "kΩ·cm²", .rect = {112, 214, 34, 8}},
    {.id = IDL_CM, .kind = FormKind::Static, .text = "Cm (membrane)", .rect = {8, 230, 56, 8}},
    {.id = V::IDC_CM, .kind = FormKind::Edit, .rect = {66, 228, 44, 12}},
    {.id = IDL_CM_UNIT, .kind = FormKind::Static, .text = "µF/cm²", .rect = {112, 230, 34, 8}},
    {.id = IDL_TIME_CONST, .kind = FormKind::Static, .text = "Time constant", .rect = {152, 182, 62, 8}},
    {.id = V::IDC_TIME_CONST,
     .kind = FormKind::Edit,
     .tooltip = "Shows time constant (read-only: value determined by user-editable parameters)",
     .rect = {216, 180, 40, 12}},
    {.id = IDL_TIME_CONST_UNIT, .kind = FormKind::Static, .text = "ms", .rect = {258, 182, 30, 8}},
    {.id = IDL_LENGTH_CONST, .kind = FormKind::Static, .text = "Space constant", .rect = {152, 198, 62, 8}},
    {.id = V::IDC_LENGTH_CONST,
     .kind = FormKind::Edit,
     .tooltip = "Shows space (= length) constant (read-only: value determined by user-editable parameters)",
     .rect = {216, 196, 40, 12}},
    {.id = IDL_LENGTH_CONST_UNIT, .kind = FormKind::Static, .text = "mm", .rect = {258, 198, 30, 8}},
    {.id = IDL_INPUT_RES, .kind = FormKind::Static, .text = "Input resistance", .rect = {152, 214, 62, 8}},
    {.id = V::IDC_INPUT_RES,
     .kind = FormKind::Edit,
     .tooltip = "Shows input resistance (read-only: value determined by user-editable parameters)",
     .rect = {216, 212, 40, 12}},
    {.id = IDL_INPUT_RES_UNIT, .kind = FormKind::Static, .text = "MΩ", .rect = {258, 214, 30, 8}},
    {.id = V::IDC_STRUCTURE_AREA, .kind = FormKind::Static, .rect = {296, 170, 148, 104}},
    {.id = V::IDC_STRUCTURE_CABLE, .kind = FormKind::Static, .rect = {306, 202, 116, 32}},
    {.id = V::IDC_START,
     .kind = FormKind::Button,
     .text = "Start",
     .tooltip = "Start an experiment",
     .rect = {8, 254, 56, 16}},
};
static_assert(HasUniqueIds(kControls));

constexpr int kHiddenFrames[] = {V::IDC_RECORDING_CABLE, V::IDC_STRUCTURE_AREA, V::IDC_STRUCTURE_CABLE};

CRect DluToRect(const DluRect& r)
{
    return CRect(DluToPixelsX(r.x), DluToPixelsY(r.y), DluToPixelsX(r.x + r.cx), DluToPixelsY(r.y + r.cy));
}

CRect ControlRect(const QWidget* view, int id)
{
    const QWidget* w = GetDlgItem(view, id);
    return w ? CRect::From(w->geometry()) : CRect();
}

int Nearest(double v)
{
    return int(v < 0 ? v - 0.5 : v + 0.5);
}

// A filled triangle (or any shape) outlined in one colour.
void FillShape(CDC& dc, const CPoint* points, int n, COLORREF colour)
{
    const CPen pen = dc.SelectObject(CPen(PS_SOLID, 1, colour));
    const CBrush brush = dc.SelectObject(CBrush(colour));
    dc.Polygon(points, n);
    dc.SelectObject(pen);
    dc.SelectObject(brush);
}

void Line(CDC& dc, int x0, int y0, int x1, int y1)
{
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

} // namespace

CCableSetup::CCableSetup(QWidget* parent) : CBaseSetup(parent)
{
    CreateControls();
    AddCommand(IDC_START, [this] { StartRun(); });
    AddCommand(
        ID_CONFIGURE_VIEW, [this] { OnConfigureView(); }, [this](CCmdUI* ui) { OnUpdateConfigureView(ui); });
    AddCommand(ID_SET_PUZZLE, [this] { OnSetPuzzle(); });
    AddCommand(ID_EDIT_COLOUR_MAP, [this] { OnEditColourMap(); });
}

CCableSetup::~CCableSetup() = default;

CCableData* CCableSetup::Data() const
{
    return dynamic_cast<CCableData*>(GetData());
}

void CCableSetup::CreateControls()
{
    MarkDlgRoot(this);
    BuildForm(this, kControls);
    for (int id : kHiddenFrames)
        GetDlgItem(this, id)->hide();
    for (int id : {IDC_SPACE_CONST_LEFT, IDC_SPACE_CONST_BEYOND, IDC_SPACE_CONST_RIGHT})
        GetDlgItem(this, id)->hide();
    GetDlgItemAs<QLabel>(this, IDC_INJECTED_LABEL)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    GetDlgItemAs<QLabel>(this, IDC_SPACE_CONST_RIGHT)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    GetDlgItemAs<QLabel>(this, IDC_SPACE_CONST_BEYOND)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The derived values and the length, when they cannot be edited, read grey on white.
    const QString grey = QStringLiteral("QLineEdit:read-only, QLineEdit:disabled { color: rgb(128,128,128); "
                                        "background: white; }");
    for (int id : {IDC_TIME_CONST, IDC_LENGTH_CONST, IDC_INPUT_RES}) {
        auto* edit = GetDlgItemAs<QLineEdit>(this, id);
        edit->setReadOnly(true);
        edit->setStyleSheet(grey);
    }
    for (size_t i = 0; i < std::size(kNumericEdits); ++i) {
        auto* edit = new CNumericEditWithSpin(this);
        m_edits[i] = edit;
        edit->Subclass(kNumericEdits[i].id, kSpinIds[i], this);
    }
    Edit(IDC_CABLE_LENGTH)->setStyleSheet(grey);
    for (int i = 0; i < CCableData::kElectrodes; ++i)
        connect(ElectrodeCheck(i), &QCheckBox::clicked, this, [this, i] { OnElectrodeCheck(i); });
    connect(GetDlgItemAs<QPushButton>(this, IDC_START), &QPushButton::clicked, this,
            [this] { OnCmdMsg(IDC_START, nullptr); });
    setMouseTracking(true);
    const CRect extent = DluToRect({0, 0, 450, 282});
    setMinimumSize(extent.Width(), extent.Height());
}

CNumericEditWithSpin* CCableSetup::Edit(int id) const
{
    return GetDlgItemAs<CNumericEditWithSpin>(this, id);
}

QCheckBox* CCableSetup::ElectrodeCheck(int electrode) const
{
    return GetDlgItemAs<QCheckBox>(this, IDC_ELECTRODE_ON1 + electrode);
}

// ---- Updates ----

void CCableSetup::OnInitialUpdate()
{
    CBaseSetup::OnInitialUpdate();
    CCableData* data = Data();
    if (!data)
        return;
    m_ToolTip.Create(this);
    if (!m_bInitialised && GetDocument())
        GetDocument()->SetNotesRtf(QByteArray(kCableNotes));
    RecordLayout();
    data->ComputeCableConstants();
    for (size_t i = 0; i < std::size(kNumericEdits); ++i) {
        m_edits[i]->m_nKind = CNumericEditWithSpin::kBoundDouble;
        m_edits[i]->AttachDouble(&kNumericEdits[i].value(*data), &kNumericEdits[i].props(*data));
    }
    m_bInitialised = true;
    ShowHideControls();
    ApplyPuzzleVisibility();
    UpdateControls();
    AddFormTooltips(m_ToolTip, this, kControls);
    for (size_t i = 0; i < std::size(kNumericEdits); ++i)
        m_ToolTip.AddTool(m_edits[i], QString::fromUtf8(kNumericEdits[i].tooltip));
    const QRect tipArea = rect().adjusted(-50, -50, 50, 50);
    m_ToolTip.AddTool(this, QString::fromUtf8(kDrawingTip), &tipArea);
}

void CCableSetup::RecordLayout()
{
    m_rcStimulusGroup = ControlRect(this, IDC_STIMULUS_GROUP);
    m_rcRecordingGroup = ControlRect(this, IDC_RECORDING_GROUP);
    m_rcStructureCable = ControlRect(this, IDC_STRUCTURE_CABLE);
    m_rcRecordingCable = ControlRect(this, IDC_RECORDING_CABLE);
    m_rcStructureArea = ControlRect(this, IDC_STRUCTURE_AREA);
    m_rcInjectedLabel = ControlRect(this, IDC_INJECTED_LABEL);
    m_nCableLeft = m_rcRecordingCable.left + 10;
    m_nCableRight = m_rcRecordingCable.right - 15;
    m_fPointWidth = float(m_nCableRight - m_nCableLeft) / CCableData::kProfilePoints;
    for (int i = 0; i < CCableData::kElectrodes; ++i)
        m_checkCentreX[size_t(i)] = ControlRect(this, IDC_ELECTRODE_ON1 + i).CenterPoint().x;
    m_nCheckCentreY = ControlRect(this, IDC_ELECTRODE_ON1).CenterPoint().y;

    // The panel around the stimulus, the electrodes and the cable; with one electrode its
    // top right corner steps down beside the narrower electrode group.
    const CRect bottomRight = ControlRect(this, IDC_CABLE_LENGTH);
    const int left = m_rcStimulusGroup.left - 8;
    const int top = m_rcStimulusGroup.top - 32;
    const int right = std::max(m_rcRecordingGroup.right, m_rcRecordingCable.right) + 8;
    const int bottom = bottomRight.bottom + 8;
    const auto outline = [&](int groupRight) {
        const int step = m_rcRecordingGroup.bottom + 8;
        return QPolygon({QPoint(left, top), QPoint(groupRight + 8, top), QPoint(groupRight + 8, step),
                         QPoint(right, step), QPoint(right, bottom), QPoint(left, bottom)});
    };
    m_panel = outline(m_rcRecordingGroup.right);
    m_panelOneElectrode = outline(DluToRect(kRecordingGroupOne).right);
}

void CCableSetup::OnUpdate(int hint)
{
    CCableData* data = Data();
    if (!data || !m_bInitialised)
        return;
    switch (hint) {
    case 1:
        data->ComputeCableConstants();
        ShowDerivedValues();
        ShowHideControls();
        ApplyPuzzleVisibility();
        UpdateControls();
        InvalidateAll();
        break;
    case 2:
        ShowHideControls();
        UpdateControls();
        InvalidateAll();
        break;
    case HINT_RUN_STATE: {
        auto* start = GetDlgItemAs<QPushButton>(this, IDC_START);
        if (RunState == RUN_RUNNING) {
            start->setText(QStringLiteral("&Pause"));
        } else if (RunState == RUN_PAUSED) {
            start->setText(QStringLiteral("&Continue"));
        } else {
            start->setText(QStringLiteral("&Start"));
            InvalidateRect(this, RecordingCableRect());
        }
        break;
    }
    case 4:
        break;
    case HINT_RUN_STEP:
        RedrawRunningDisplay();
        break;
    case HINT_CABLE_LENGTH:
        InvalidateRect(this, ElectrodeArea());
        PlaceSpaceConstantMarker();
        break;
    case HINT_ELECTRODES:
        InvalidateRect(this, ElectrodeArea());
        break;
    default:
        UpdateControls();
        InvalidateAll();
        break;
    }
}

void CCableSetup::RedrawRunningDisplay()
{
    InvalidateRect(this, RecordingCableRect());
}

void CCableSetup::InvalidateAll()
{
    update();
}

void CCableSetup::UpdateControls()
{
    const CCableData* data = Data();
    if (!data)
        return;
    for (CNumericEditWithSpin* edit : m_edits)
        if (!edit->m_bHoldText)
            edit->Refresh();
    for (int i = 0; i < CCableData::kElectrodes; ++i)
        ElectrodeCheck(i)->setChecked(data->m_electrodeOn[i] != 0);
}

LRESULT CCableSetup::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NUMERIC_CHANGED) {
        OnValueEdited(int(wParam));
        return 0;
    }
    return CBaseSetup::OnMessage(message, wParam, lParam);
}

bool CCableSetup::IsEditableControl(int id) const
{
    return (id >= IDC_AMP1 && id <= IDC_DELAY1) || id == IDC_DIAMETER || id == IDC_RI || id == IDC_CM || id == IDC_RM ||
           id == IDC_CABLE_LENGTH || (id >= IDC_ELECTRODE_POS1 && id < IDC_ELECTRODE_POS1 + 5);
}

// ---- Edits ----

void CCableSetup::OnValueEdited(int id)
{
    CCableData* data = Data();
    if (!data)
        return;
    SetDocumentModified();
    if (id == IDC_DIAMETER || id == IDC_RI || id == IDC_RM || id == IDC_CM) {
        data->ComputeCableConstants();
        ShowDerivedValues();
        PlaceSpaceConstantMarker();
    } else if (id == IDC_CABLE_LENGTH) {
        // The length only rescales the drawing and the distance display: no new run.
        InvalidateRect(this, ElectrodeArea());
        PlaceSpaceConstantMarker();
        if (GetDocument())
            GetDocument()->UpdateAllViews(HINT_CABLE_LENGTH);
        SetDocumentModified();
        return;
    } else if (id >= IDC_ELECTRODE_POS1 && id < IDC_ELECTRODE_POS1 + CCableData::kElectrodes) {
        InvalidateRect(this, ElectrodeArea());
    }
    RunOnChange();
}

void CCableSetup::OnElectrodeCheck(int electrode)
{
    CCableData* data = Data();
    if (!data)
        return;
    data->m_electrodeOn[electrode] = ElectrodeCheck(electrode)->isChecked() ? 1 : 0;
    InvalidateRect(this, ElectrodeArea());
    ShowElectrodeEdits();
    if (GetDocument())
        GetDocument()->UpdateAllViews(HINT_ELECTRODES);
}

void CCableSetup::RunOnChange()
{
    const CCableData* data = Data();
    if (data && data->m_bAutoRun && (RunState == RUN_NONE || RunState == RUN_STOPPED))
        StartRun();
}

// The results view owns the run; its Start button starts, pauses or continues it.
void CCableSetup::StartRun()
{
    QWidget* results = IAppServices::Get().ActiveResultsView();
    if (auto* start = results ? dynamic_cast<QAbstractButton*>(GetDlgItem(results, CScopeView::IDC_START)) : nullptr)
        start->click();
}

void CCableSetup::EnableCableEditing(bool enable)
{
    CNumericEditWithSpin* length = Edit(IDC_CABLE_LENGTH);
    length->setReadOnly(!enable);
    if (length->GetSpin())
        length->GetSpin()->setEnabled(enable);
}

// ---- What is shown ----

void CCableSetup::ShowDerivedValues()
{
    const CCableData* data = Data();
    if (!data)
        return;
    const auto show = [this](int id, bool shown, double value) {
        SetDlgItemText(this, id, shown ? FormatC("%.*lf", 2, value) : QString());
    };
    show(IDC_LENGTH_CONST, data->m_puzzleShowLengthConst, data->m_lengthConstant);
    show(IDC_TIME_CONST, data->m_puzzleShowTimeConst, data->m_timeConstant);
    show(IDC_INPUT_RES, data->m_puzzleShowInputRes, data->m_inputResistance);
}

CCableSetup::MarkerCase CCableSetup::SpaceConstantCase(const CCableData& data)
{
    const double lambda = data.m_lengthConstant;
    const double length = data.m_cableLength;
    if (!data.m_puzzleShowLengthConst || !data.m_showDerivedParams || !(lambda >= 0) || !(length > 0))
        return MarkerCase::Hidden;
    if (lambda > length)
        return MarkerCase::Beyond;
    return lambda > length / 2 ? MarkerCase::LeftLabel : MarkerCase::RightLabel;
}

void CCableSetup::PlaceSpaceConstantMarker()
{
    const CCableData* data = Data();
    if (!data)
        return;
    InvalidateRect(this, m_rcMarker);
    const MarkerCase place = SpaceConstantCase(*data);
    GetDlgItem(this, IDC_SPACE_CONST_BEYOND)->setVisible(place == MarkerCase::Beyond);
    GetDlgItem(this, IDC_SPACE_CONST_LEFT)->setVisible(place == MarkerCase::LeftLabel);
    GetDlgItem(this, IDC_SPACE_CONST_RIGHT)->setVisible(place == MarkerCase::RightLabel);
    m_bMarkerLine = (place == MarkerCase::LeftLabel || place == MarkerCase::RightLabel) &&
                    data->m_lengthConstant < data->m_cableLength;
    m_rcMarker = CRect();
    if (place == MarkerCase::LeftLabel) {
        const CRect label = ControlRect(this, IDC_SPACE_CONST_LEFT);
        m_ptMarker = CPoint(label.right, label.CenterPoint().y);
    } else if (place == MarkerCase::RightLabel) {
        const CRect label = ControlRect(this, IDC_SPACE_CONST_RIGHT);
        m_ptMarker = CPoint(label.left, label.CenterPoint().y);
    }
    if (m_bMarkerLine) {
        const int x =
            m_nCableLeft + Nearest((m_nCableRight - m_nCableLeft) * data->m_lengthConstant / data->m_cableLength);
        m_rcMarker = CRect(std::min(x, m_ptMarker.x), m_rcRecordingCable.bottom, std::max(x, m_ptMarker.x) + 1,
                           m_ptMarker.y + 1);
        m_rcMarker.InflateRect(6, 2);
    }
    InvalidateRect(this, m_rcMarker);
}

void CCableSetup::ShowHideControls()
{
    const CCableData* data = Data();
    if (!data)
        return;
    const auto showAll = [this](std::initializer_list<int> ids, bool shown) {
        for (int id : ids)
            if (QWidget* w = GetDlgItem(this, id))
                w->setVisible(shown);
    };
    showAll({IDC_DIAMETER, IDL_DIAMETER, IDL_DIAMETER_UNIT}, data->m_showDiameter);
    showAll({IDC_RI, IDC_RM, IDC_CM, IDL_RI, IDL_RM, IDL_RI_UNIT, IDL_RM_UNIT, IDL_CM, IDL_CM_UNIT},
            data->m_showSpecificParams);
    showAll({IDC_TIME_CONST, IDC_LENGTH_CONST, IDC_INPUT_RES, IDL_TIME_CONST, IDL_TIME_CONST_UNIT, IDL_LENGTH_CONST,
             IDL_LENGTH_CONST_UNIT, IDL_INPUT_RES, IDL_INPUT_RES_UNIT},
            data->m_showDerivedParams);
    PlaceSpaceConstantMarker();
    ShowElectrodeEdits();
    const bool one = data->m_oneElectrode != 0;
    for (int i = 1; i < CCableData::kElectrodes; ++i)
        ElectrodeCheck(i)->setVisible(!one);
    ElectrodeCheck(0)->setEnabled(!one);
    MoveRecordingGroup();
    InvalidateAll();
}

void CCableSetup::MoveRecordingGroup()
{
    const bool one = Data()->m_oneElectrode != 0;
    const auto place = [this](int id, const CRect& r) { GetDlgItem(this, id)->setGeometry(r.ToQRect()); };
    const int lastColumn = ColumnX(CCableData::kElectrodes - 1);
    place(IDC_RECORDING_GROUP, DluToRect(one ? kRecordingGroupOne : DluRect{155, 20, 290, 46}));
    place(IDC_MM_LABEL, DluToRect(one ? kMmLabelOne : DluRect{lastColumn + 43, 48, 16, 8}));
}

void CCableSetup::ShowElectrodeEdits()
{
    const CCableData* data = Data();
    if (!data)
        return;
    const bool one = data->m_oneElectrode != 0;
    Edit(IDC_ELECTRODE_POS1)->setVisible(one || data->m_electrodeOn[0]);
    for (int i = 1; i < CCableData::kElectrodes; ++i)
        Edit(IDC_ELECTRODE_POS1 + i)->setVisible(!one && data->m_electrodeOn[i]);
}

void CCableSetup::SetEditHidden(int id, bool hidden)
{
    CNumericEditWithSpin* edit = Edit(id);
    edit->m_bHoldText = hidden ? 1 : 0;
    if (hidden)
        edit->setText(QString());
    else
        edit->Refresh();
    edit->setEnabled(!hidden);
    if (edit->GetSpin())
        edit->GetSpin()->setEnabled(!hidden);
}

void CCableSetup::ApplyPuzzleVisibility()
{
    const CCableData* data = Data();
    if (!data)
        return;
    SetEditHidden(IDC_DIAMETER, !data->m_puzzleShowDiameter);
    SetEditHidden(IDC_RI, !data->m_puzzleShowRi);
    SetEditHidden(IDC_RM, !data->m_puzzleShowRm);
    SetEditHidden(IDC_CM, !data->m_puzzleShowCm);
    GetDlgItem(this, IDC_INPUT_RES)->setEnabled(data->m_puzzleShowInputRes);
    GetDlgItem(this, IDC_LENGTH_CONST)->setEnabled(data->m_puzzleShowLengthConst);
    GetDlgItem(this, IDC_TIME_CONST)->setEnabled(data->m_puzzleShowTimeConst);
    ShowDerivedValues();
}

// ---- Commands ----

void CCableSetup::OnConfigureView()
{
    CCableData* data = Data();
    if (!data || data->m_bLockSetup || !(RunState == RUN_NONE || RunState == RUN_STOPPED))
        return;
    CCableConfig dlg(this);
    dlg.m_bLockAnnotations = data->m_bLockAnnotations;
    dlg.m_bLockImages = data->m_bLockImages;
    dlg.m_bShowDiameter = data->m_showDiameter;
    dlg.m_bShowSpecificParams = data->m_showSpecificParams;
    dlg.m_bShowDerivedParams = data->m_showDerivedParams;
    dlg.m_bShowModeSwitch = data->m_showModeSwitch;
    dlg.m_bOneElectrode = data->m_oneElectrode;
    dlg.m_bTimebaseSlider = data->m_bPositionBar;
    dlg.m_bSetDefaultScales = 0;
    if (dlg.DoModal() != IDOK)
        return;
    data->m_bLockAnnotations = dlg.m_bLockAnnotations;
    data->m_bLockImages = dlg.m_bLockImages;
    data->m_showDiameter = dlg.m_bShowDiameter;
    data->m_showSpecificParams = dlg.m_bShowSpecificParams;
    data->m_showDerivedParams = dlg.m_bShowDerivedParams;
    data->m_showModeSwitch = dlg.m_bShowModeSwitch;
    data->m_oneElectrode = dlg.m_bOneElectrode;
    data->m_bPositionBar = dlg.m_bTimebaseSlider;
    ShowHideControls();
    if (GetDocument())
        GetDocument()->UpdateAllViews(2);
    if (!dlg.m_bSetDefaultScales)
        return;
    for (int i = -1; i < CScopeData::kAxes; ++i) {
        CVertAxis& axis = *data->Axis(i);
        axis.m_dStoredTop = axis.m_dTop;
        axis.m_dStoredBottom = axis.m_dBottom;
    }
}

void CCableSetup::OnSetPuzzle()
{
    CCableData* data = Data();
    if (!data || !WarnNoPuzzlePassword())
        return;
    CCablePuzzle dlg(this);
    dlg.m_bShowCm = data->m_puzzleShowCm;
    dlg.m_bShowDiameter = data->m_puzzleShowDiameter;
    dlg.m_bShowInputRes = data->m_puzzleShowInputRes;
    dlg.m_bShowRi = data->m_puzzleShowRi;
    dlg.m_bShowRm = data->m_puzzleShowRm;
    dlg.m_bShowLengthConst = data->m_puzzleShowLengthConst;
    dlg.m_bShowModeSwitch = data->m_puzzleShowModeSwitch;
    dlg.m_bShowTimeConst = data->m_puzzleShowTimeConst;
    dlg.m_bShowTraceIDs = data->m_bTraceIDs;
    dlg.m_bLockConfig = data->m_bLockSetup;
    dlg.m_bAllowFullSpinEdit = m_bAllowEditAllSpin;
    if (dlg.DoModal() != IDOK)
        return;
    data->m_puzzleShowCm = dlg.m_bShowCm;
    data->m_puzzleShowDiameter = dlg.m_bShowDiameter;
    data->m_puzzleShowInputRes = dlg.m_bShowInputRes;
    data->m_puzzleShowRi = dlg.m_bShowRi;
    data->m_puzzleShowRm = dlg.m_bShowRm;
    data->m_puzzleShowLengthConst = dlg.m_bShowLengthConst;
    data->m_puzzleShowModeSwitch = dlg.m_bShowModeSwitch;
    data->m_puzzleShowTimeConst = dlg.m_bShowTimeConst;
    data->m_bTraceIDs = dlg.m_bShowTraceIDs;
    data->m_bLockSetup = dlg.m_bLockConfig;
    m_bAllowEditAllSpin = dlg.m_bAllowFullSpinEdit;
    if (GetDocument())
        GetDocument()->UpdateAllViews(2);
    ApplyPuzzleVisibility();
    // The space constant's marker goes with its value.
    PlaceSpaceConstantMarker();
}

void CCableSetup::OnEditColourMap()
{
    CCableData* data = Data();
    if (!data)
        return;
    CColourMap dlg(this);
    dlg.m_dVoltBottom = data->m_colourMapMin;
    dlg.m_dVoltTop = data->m_colourMapMax;
    dlg.m_crBase = data->m_colourMapColour;
    dlg.m_nColourMode = data->m_colourMapOn ? 1 : 0;
    dlg.m_nShowConductance = 0;
    if (dlg.DoModal() != IDOK)
        return;
    data->m_colourMapColour = dlg.m_crBase;
    data->m_colourMapOn = dlg.m_nColourMode == 1 ? 1 : 0;
    data->m_colourMapMin = dlg.m_dVoltBottom;
    data->m_colourMapMax = dlg.m_dVoltTop;
    SetDocumentModified();
    InvalidateRect(this, RecordingCableRect());
}

// ---- Electrodes ----

int CCableSetup::ElectrodeX(int electrode) const
{
    const CCableData* data = Data();
    const int width = m_nCableRight - m_nCableLeft;
    if (!data || width <= 0 || !(data->m_cableLength > 0))
        return m_nCableLeft;
    // An electrode beyond the length shown sits at the cable's end.
    const double pos = std::clamp(data->m_electrodePos[electrode], 0.0, data->m_cableLength);
    return m_nCableLeft + int(width * pos / data->m_cableLength);
}

int CCableSetup::ElectrodeAt(CPoint pt) const
{
    const CCableData* data = Data();
    if (!data)
        return -1;
    const int top = CableTop();
    for (int i = 0; i < CCableData::kElectrodes; ++i) {
        if (!data->m_electrodeOn[i] || (i > 0 && data->m_oneElectrode))
            continue;
        const int x = ElectrodeX(i);
        if (CRect(x - 4, top - 22, x + 4, top).PtInRect(pt))
            return i;
    }
    return -1;
}

double CCableSetup::DropPosition(int p, int left, int right, double length)
{
    if (p < left || right <= left)
        return 0.0;
    if (p <= right)
        return (p - left) * length / (right - left);
    return length;
}

CRect CCableSetup::ElectrodeArea() const
{
    // Down to the cable's outline, which the markers' tips touch.
    return CRect(m_rcInjectedLabel.right - 20, m_rcRecordingGroup.bottom, m_rcRecordingCable.right,
                 m_rcRecordingCable.top + 3);
}

CRect CCableSetup::RecordingCableRect() const
{
    return CRect(m_nCableLeft, m_rcRecordingCable.top, m_nCableRight + 1, m_rcRecordingCable.bottom);
}

CRect CCableSetup::StripRect(int point) const
{
    const int x = m_nCableLeft + Nearest(point * (m_nCableRight - m_nCableLeft) / double(CCableData::kProfilePoints));
    return CRect(x, m_rcRecordingCable.top + 1, x + int(m_fPointWidth) + 2, m_rcRecordingCable.bottom - 1);
}

void CCableSetup::mousePressEvent(QMouseEvent* event)
{
    const CPoint pt = CPoint::From(event->position().toPoint());
    const int electrode = event->button() == Qt::LeftButton ? ElectrodeAt(pt) : -1;
    if (electrode < 0) {
        CBaseSetup::mousePressEvent(event);
        return;
    }
    const int x = ElectrodeX(electrode);
    m_nDragElectrode = electrode;
    m_nGrabOffset = pt.x - x;
    m_rcFocus = CRect(x - 1, CableTop() - 22, x + 1, CableTop());
    InvalidateRect(this, m_rcFocus);
}

void CCableSetup::mouseMoveEvent(QMouseEvent* event)
{
    const CPoint pt = CPoint::From(event->position().toPoint());
    if (m_nDragElectrode >= 0) {
        InvalidateRect(this, m_rcFocus);
        const int x = std::clamp(pt.x, m_nCableLeft, m_nCableRight) - m_nGrabOffset;
        m_rcFocus = CRect(x - 1, CableTop() - 22, x + 1, CableTop());
        InvalidateRect(this, m_rcFocus);
        return;
    }
    if (ElectrodeAt(pt) >= 0) {
        setCursor(Qt::UpArrowCursor);
        return;
    }
    CBaseSetup::mouseMoveEvent(event);
}

void CCableSetup::mouseReleaseEvent(QMouseEvent* event)
{
    CCableData* data = Data();
    if (m_nDragElectrode < 0 || event->button() != Qt::LeftButton || !data) {
        CBaseSetup::mouseReleaseEvent(event);
        return;
    }
    const int electrode = m_nDragElectrode;
    m_nDragElectrode = -1;
    InvalidateRect(this, m_rcFocus);
    const int p = int(event->position().toPoint().x()) - m_nGrabOffset;
    // Held to the edit's own limits as well, so that the file it is saved in loads again.
    const CNumericSpinProps& limits = data->m_electrodePosProps[electrode];
    const double pos = DropPosition(p, m_nCableLeft, m_nCableRight, data->m_cableLength);
    data->m_electrodePos[electrode] = std::clamp(pos, limits.m_dMin, std::max(limits.m_dMin, limits.m_dMax));
    Edit(IDC_ELECTRODE_POS1 + electrode)->Refresh();
    InvalidateRect(this, ElectrodeArea());
    SetDocumentModified();
    RunOnChange();
}

// ---- Drawing ----

void CCableSetup::paintEvent(QPaintEvent* event)
{
    CBaseSetup::paintEvent(event);
    if (m_nDragElectrode < 0)
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(m_rcFocus.ToQRect(), Qt::black);
}

void CCableSetup::OnDraw(CDC& dc)
{
    dc.FillSolidRect(CRect(0, 0, width(), height()), FromQColor(palette().color(QPalette::Window)));
    if (!Data() || !m_bInitialised) {
        DrawAddIns(dc);
        return;
    }
    DrawPanel(dc);
    DrawStructureCable(dc);
    if (RunState == RUN_RUNNING || RunState == RUN_PAUSED)
        DrawColourStrip(dc);
    DrawCutEnds(dc);
    DrawSpaceConstantMarker(dc);
    if (Data()->m_showDiameter)
        DrawDiameterArrows(dc);
    if (Data()->m_showSpecificParams)
        DrawEquivalentCircuit(dc);
    DrawStimulusElectrode(dc);
    DrawRecordingElectrodes(dc);
    DrawStructureTitle(dc);
    DrawAddIns(dc);
}

void CCableSetup::DrawPanel(CDC& dc)
{
    const QPolygon& shape = Data()->m_oneElectrode ? m_panelOneElectrode : m_panel;
    std::vector<CPoint> points;
    for (const QPoint& p : shape)
        points.emplace_back(p.x(), p.y());
    const CPen pen = dc.SelectObject(CPen(PS_DOT, 1, RGB(0, 0, 0)));
    const CBrush brush = dc.SelectObject(CBrush(RGB(255, 255, 128)));
    dc.Polygon(points.data(), int(points.size()));
    dc.SelectObject(pen);
    dc.SelectObject(brush);
    QFont bold = font();
    bold.setBold(true);
    const QFont oldFont = dc.SelectObject(bold);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(shape.first().x() + 8, shape.first().y() + 6, QStringLiteral("Stimulus and Recording"));
    dc.SelectObject(oldFont);
}

void CCableSetup::DrawBrokenOutline(CDC& dc, const CRect& cable)
{
    // Solid for two thirds, then three short dashes: the cable goes on.
    const CPen pen = dc.SelectObject(CPen(PS_SOLID, 3, RGB(0, 0, 0)));
    const int solidEnd = cable.left + cable.Width() * 2 / 3;
    const int segment = (cable.right - solidEnd) / 3;
    for (int y : {cable.top, cable.bottom - 1}) {
        Line(dc, cable.left, y, solidEnd, y);
        for (int k = 0; k < 3; ++k) {
            const int x = solidEnd + k * segment + std::max(0, segment - 5) / 2;
            Line(dc, x, y, x + 5, y);
        }
    }
    dc.SelectObject(pen);
}

void CCableSetup::DrawStructureCable(CDC& dc)
{
    const COLORREF tube = RGB(0, 192, 192);
    const CPen pen = dc.SelectObject(CPen::Stock(NULL_PEN));
    const CBrush brush = dc.SelectObject(CBrush(tube));
    const CRect& s = m_rcStructureCable;
    dc.Rectangle(CRect(s.left, s.top, s.right + 1, s.bottom + 1));
    dc.Ellipse(CRect(s.right - 10, s.top, s.right + 10, s.bottom));
    const CRect& r = m_rcRecordingCable;
    dc.Rectangle(CRect(r.left, r.top, r.right + 1, r.bottom + 1));
    dc.SelectObject(pen);
    dc.SelectObject(brush);
    DrawBrokenOutline(dc, s);
    DrawBrokenOutline(dc, r);
}

void CCableSetup::DrawColourStrip(CDC& dc)
{
    const CCableData& data = *Data();
    const int points = std::min(int(data.m_profile.size()), int(CCableData::kProfilePoints));
    for (int k = 0; k < points; ++k)
        dc.FillSolidRect(StripRect(k), StripColour(data, data.m_profile[size_t(k)]));
}

COLORREF CCableSetup::StripColour(const CCableData& data, double value)
{
    const double lo = data.m_colourMapMin;
    const double hi = data.m_colourMapMax;
    const bool single = data.m_colourMapOn != 0;
    if (lo <= value && value < hi) {
        const double fraction = std::clamp((value - lo) / (hi - lo), 0.0, 1.0);
        return ShadeColour(single, data.m_colourMapColour, std::isnan(fraction) ? 0.0 : fraction);
    }
    if (value >= hi)
        return single ? ShadeColour(true, data.m_colourMapColour, 1.0) : RGB(255, 255, 255);
    return single ? ShadeColour(true, data.m_colourMapColour, 0.0) : RGB(0, 0, 0);
}

void CCableSetup::DrawCutEnds(CDC& dc)
{
    const CPen pen = dc.SelectObject(CPen(PS_SOLID, 2, RGB(0, 0, 0)));
    const CBrush brush = dc.SelectObject(CBrush(RGB(128, 255, 255)));
    const CRect& s = m_rcStructureCable;
    dc.Ellipse(CRect(s.right - 10, s.top, s.right + 10, s.bottom));
    const CRect& r = m_rcRecordingCable;
    dc.Ellipse(CRect(r.right - 5, r.top, r.right + 5, r.bottom));
    dc.SelectObject(pen);
    dc.SelectObject(brush);
}

void CCableSetup::DrawSpaceConstantMarker(CDC& dc)
{
    const CCableData& data = *Data();
    if (!m_bMarkerLine || !data.m_puzzleShowLengthConst || !data.m_showDerivedParams)
        return;
    const int x = m_nCableLeft + Nearest((m_nCableRight - m_nCableLeft) * data.m_lengthConstant / data.m_cableLength);
    const int tip = m_rcRecordingCable.bottom;
    const CPen pen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 128, 0)));
    dc.MoveTo(m_ptMarker);
    dc.LineTo(x, m_ptMarker.y);
    dc.LineTo(x, tip);
    Line(dc, x, tip, x - 5, tip + 5);
    Line(dc, x, tip, x + 5, tip + 5);
    dc.SelectObject(pen);
}

void CCableSetup::DrawDiameterArrows(CDC& dc)
{
    const CRect& s = m_rcStructureCable;
    const int x = s.left + 24;
    const int top = m_rcStructureArea.top;
    const int bottom = m_rcStructureArea.bottom;
    const CPen pen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
    Line(dc, x, top, x, s.top);
    Line(dc, x, s.top, x - 5, s.top - 5);
    Line(dc, x, s.top, x + 5, s.top - 5);
    Line(dc, x, bottom, x, s.bottom);
    Line(dc, x, s.bottom, x - 5, s.bottom + 5);
    Line(dc, x, s.bottom, x + 5, s.bottom + 5);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(x + 6, top, QStringLiteral("diameter"));
    dc.SelectObject(pen);
}

void CCableSetup::DrawEquivalentCircuit(CDC& dc)
{
    // A resistor and a capacitor side by side across the membrane at the cable's top,
    // from the inside of the cable to the outside.
    const CRect& s = m_rcStructureCable;
    const int centre = s.left + s.Width() * 11 / 20;
    const int outside = s.top - 26;
    const int inside = s.top + s.Height() / 2;
    const int rx = centre - 16;
    const int cx = centre + 16;
    const CPen pen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(128, 0, 0)));
    Line(dc, rx, outside, cx + 1, outside);
    Line(dc, rx, inside, cx + 1, inside);
    // The resistor: a zigzag of 6-pixel half-width.
    const int zigTop = outside + 8;
    const int zigBottom = inside - 8;
    Line(dc, rx, outside, rx, zigTop);
    dc.MoveTo(rx, zigTop);
    const int teeth = 6;
    for (int k = 1; k <= teeth; ++k) {
        const int y = zigTop + (zigBottom - zigTop) * k / teeth;
        const int x = k == teeth ? rx : (k % 2 ? rx + 6 : rx - 6);
        dc.LineTo(x, y);
    }
    Line(dc, rx, zigBottom, rx, inside + 1);
    // The capacitor: two 16-pixel plates.
    const int mid = (outside + inside) / 2;
    Line(dc, cx, outside, cx, mid - 3);
    Line(dc, cx - 8, mid - 3, cx + 9, mid - 3);
    Line(dc, cx - 8, mid + 3, cx + 9, mid + 3);
    Line(dc, cx, mid + 3, cx, inside + 1);
    dc.SelectObject(pen);
}

void CCableSetup::DrawStimulusElectrode(CDC& dc)
{
    const int x0 = m_rcRecordingCable.left;
    const int y0 = m_rcRecordingCable.top;
    const CPoint tip[] = {{x0 - 1, y0 - 22}, {x0 + 10, y0}, {x0 - 7, y0 - 16}};
    FillShape(dc, tip, 3, Data()->m_traceColours[CCableData::kStimTrace]);
    const CPen pen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
    dc.MoveTo(m_rcStimulusGroup.right, y0 - 35);
    dc.LineTo(x0 - 16, y0 - 35);
    dc.LineTo(x0 - 3, y0 - 18);
    dc.SelectObject(pen);
}

void CCableSetup::DrawRecordingElectrodes(CDC& dc)
{
    const CCableData& data = *Data();
    const int top = CableTop();
    // The lowest-numbered electrode is drawn last, on top: it is the one a click picks.
    for (int i = CCableData::kElectrodes - 1; i >= 0; --i) {
        if (!data.m_electrodeOn[i] || (i > 0 && data.m_oneElectrode))
            continue;
        const int x = ElectrodeX(i);
        const CPoint marker[] = {{x - 4, top - 22}, {x, top}, {x + 4, top - 22}};
        FillShape(dc, marker, 3, data.m_traceColours[i]);
        // The lead comes down from the check box, behind its position edit.
        const int level = m_rcRecordingGroup.bottom + 25 + 2 * i;
        const CRect edit = ControlRect(this, IDC_ELECTRODE_POS1 + i);
        const CPen pen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
        dc.MoveTo(m_checkCentreX[size_t(i)], std::max(m_nCheckCentreY, edit.bottom));
        dc.LineTo(m_checkCentreX[size_t(i)], level);
        dc.LineTo(x, level);
        dc.LineTo(x, top - 15);
        dc.SelectObject(pen);
    }
}

void CCableSetup::DrawStructureTitle(CDC& dc)
{
    QFont bold = font();
    bold.setBold(true);
    const QFont oldFont = dc.SelectObject(bold);
    const QString title = QStringLiteral("Dendrite/Axon Structure");
    const CSize extent = dc.GetTextExtent(title);
    const CPoint at(m_rcStimulusGroup.left, m_panel.boundingRect().bottom() + 12);
    const CPen pen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
    const CBrush brush = dc.SelectObject(CBrush::Hollow());
    dc.Rectangle(CRect(at.x - 4, at.y - 3, at.x + extent.cx + 5, at.y + extent.cy + 3));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(at.x, at.y, title);
    dc.SelectObject(oldFont);
    dc.SelectObject(pen);
    dc.SelectObject(brush);
}

IMPLEMENT_VIEW(CCableSetup)
