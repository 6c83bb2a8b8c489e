/*
 * Builds the setup form of the passive cable model and keeps it in step with the document's data.
 * An edited value goes through the parameter edits to OnValueEdited, which refreshes what depends
 * on it and, except for the cable length, asks for an automatic run; changes made elsewhere come
 * back as hints through OnUpdate. Electrodes can also be dragged along the drawn cable, where
 * ElectrodeX and DropPosition convert between distance and pixels. RecordLayout has to run before
 * the drawing is placed or hit-tested, and hints are ignored until OnInitialUpdate has bound the
 * edits.
 */
#include "models/cable/CableSetup.h"

#include "controls/ColourMap.h"
#include "controls/ControlMessages.h"
#include "controls/FormTable.h"
#include "controls/NumericEditWithSpin.h"
#include "modelbase/AppState.h"
#include "modelbase/ArchiveState.h"
#include "modelbase/DocumentBase.h"
#include "modelbase/RunController.h"
#include "models/cable/CableConfig.h"
#include "models/cable/CableData.h"
#include "models/cable/CableSetupForm.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "scope/ScopeView.h"
#include "views/ModelMenus.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

using namespace cableform;

namespace {
constexpr int kCableModel = 2;

// The registration is a side effect of initialising this constant, which nothing reads, hence
// maybe_unused.
[[maybe_unused]] const bool kOwnOptions = RegisterModelOptionItems(
    kCableModel, {MenuItem{CCableSetup::ID_EDIT_COLOUR_MAP, QStringLiteral("Edit colour map"), {}, {}},
                  MenuItem{CScopeView::ID_INTEGRATION, QStringLiteral("Integration"), {}, {}}});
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

// Runs from the constructor, before any data is known, so it only creates and styles widgets;
// OnInitialUpdate binds them to values. BuildForm has to come first because the lines after it
// look the controls up by id.
void CCableSetup::CreateControls()
{
    MarkDlgRoot(this);
    BuildForm(this, Controls());
    for (int id : HiddenFrames())
        GetDlgItem(this, id)->hide();
    // The three labels of the space constant start hidden; PlaceSpaceConstantMarker later shows at
    // most one of them.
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
    m_edits.Create(this, CCableData::ParamTable());
    Edit(IDC_CABLE_LENGTH)->setStyleSheet(grey);
    // The clicked signal is emitted for the user's clicks but not for setChecked, so
    // UpdateControls can refresh the boxes without marking the document modified.
    for (int i = 0; i < CCableData::kElectrodes; ++i)
        connect(ElectrodeCheck(i), &QCheckBox::clicked, this, [this, i] { OnElectrodeCheck(i); });
    // The button goes through the command route, so it ends in the same StartRun handler that the
    // constructor registered.
    connect(GetDlgItemAs<QPushButton>(this, IDC_START), &QPushButton::clicked, this,
            [this] { OnCmdMsg(IDC_START, nullptr); });
    // The full-size places are taken before MoveRecordingGroup can shrink the group for one
    // electrode; it restores them from here.
    m_rcRecordingGroupFull = ControlRect(this, IDC_RECORDING_GROUP);
    m_rcMmLabelFull = ControlRect(this, IDC_MM_LABEL);
    // Without tracking, Qt sends move events only while a button is held, and the cursor could not
    // change over an electrode.
    setMouseTracking(true);
    const CRect extent = DluToRect({0, 0, 360, 250});
    setMinimumSize(extent.Width(), extent.Height());
}

CNumericEditWithSpin* CCableSetup::Edit(int id) const
{
    return m_edits.Edit(id);
}

// Relies on the check boxes having consecutive ids, with electrode counted from 0.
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
    // The default notes are set only the first time, since a repeated initial update would
    // otherwise replace the notes the document has by then.
    if (!m_bInitialised && GetDocument())
        GetDocument()->SetNotesRtf(QByteArray(kNotes));
    // The order matters from here: the marker and the electrode group are placed from the recorded
    // layout, and the derived values are shown from the computed constants.
    RecordLayout();
    data->ComputeCableConstants();
    m_edits.Bind(CCableData::ParamTable(), *data);
    m_bInitialised = true;
    ShowHideControls();
    ApplyPuzzleVisibility();
    UpdateControls();
    AddFormTooltips(m_ToolTip, this, Controls());
    m_edits.AddTooltips(m_ToolTip);
    // The tip's area reaches 50 pixels beyond the view on every side.
    const QRect tipArea = rect().adjusted(-50, -50, 50, 50);
    m_ToolTip.AddTool(this, QString::fromUtf8(kDrawingTip), &tipArea);
}

// Stores the form's geometry in members, so that later placing, hit tests and partial repaints
// work in the same pixels. It has to be called again if the controls it reads are moved.
void CCableSetup::RecordLayout()
{
    m_rcStimulusGroup = ControlRect(this, IDC_STIMULUS_GROUP);
    m_rcStructureCable = ControlRect(this, IDC_STRUCTURE_CABLE);
    m_rcRecordingCable = ControlRect(this, IDC_RECORDING_CABLE);
    m_rcStructureArea = ControlRect(this, IDC_STRUCTURE_AREA);
    m_rcInjectedLabel = ControlRect(this, IDC_INJECTED_LABEL);
    // The cable's ends lie inside its frame: a frame from 100 to 525 gives a cable from 110 to
    // 510, 400 pixels long. Distances along the cable are scaled to this span.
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
    const int right = std::max(m_rcRecordingGroupFull.right, m_rcRecordingCable.right) + 8;
    const int bottom = bottomRight.bottom + 8;
    // Six corners, clockwise from the top left. When the group reaches as far right as the cable,
    // the step vanishes: with the group ending at 400 and the cable at 380, both right-hand edges
    // fall on 408 and the panel is a plain rectangle.
    const auto outline = [&](int groupRight) {
        const int step = m_rcRecordingGroupFull.bottom + 8;
        return QPolygon({QPoint(left, top), QPoint(groupRight + 8, top), QPoint(groupRight + 8, step),
                         QPoint(right, step), QPoint(right, bottom), QPoint(left, bottom)});
    };
    m_panel = outline(m_rcRecordingGroupFull.right);
    m_panelOneElectrode = outline(DluToRect(kRecordingGroupOne).right);
}

// Each hint repaints as little as it can, because steps of a run arrive often; a hint with no case
// of its own refreshes the whole view.
void CCableSetup::OnUpdate(int hint)
{
    CCableData* data = Data();
    if (!data || !m_bInitialised)
        return;
    switch (hint) {
    // The derived constants are recomputed from the parameters before they are shown, as the data
    // may have been replaced as a whole.
    case 1:
        data->ComputeCableConstants();
        ShowDerivedValues();
        ShowHideControls();
        ApplyPuzzleVisibility();
        UpdateControls();
        InvalidateAll();
        break;
    case HINT_VIEW_FLAGS:
        ShowHideControls();
        ApplyPuzzleVisibility();
        UpdateControls();
        InvalidateAll();
        break;
    case HINT_RUN_STATE: {
        GetDlgItemAs<QPushButton>(this, IDC_START)->setText(StartButtonText(RunState));
        // While a run is going or paused, the step hint takes care of the cable; in the other
        // states it is repainted here once.
        if (RunState != RUN_RUNNING && RunState != RUN_PAUSED)
            InvalidateRect(this, RecordingCableRect());
        break;
    }
    // Listed so that this hint does not fall into the default case and refresh everything.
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
    m_edits.Refresh();
    for (int i = 0; i < CCableData::kElectrodes; ++i)
        ElectrodeCheck(i)->setChecked(data->m_electrodeOn[i] != 0);
}

// The edits handle the change before OnValueEdited is called, because that method reads the data
// and not the control. wParam carries the control's id.
LRESULT CCableSetup::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NUMERIC_CHANGED) {
        m_edits.OnValueChanged(int(wParam));
        OnValueEdited(int(wParam));
        return 0;
    }
    return CBaseSetup::OnMessage(message, wParam, lParam);
}

bool CCableSetup::IsEditableControl(int id) const
{
    return m_edits.Owns(id);
}

// ---- Edits ----

void CCableSetup::OnValueEdited(int id)
{
    CCableData* data = Data();
    if (!data)
        return;
    SetDocumentModified();
    // These four parameters determine the derived constants, so the marker moves with them. The
    // cable length and the electrode positions leave the constants alone.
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
    // Reached by every edit except that of the cable length, which returns above.
    RunOnChange();
}

// Switching an electrode changes only what is shown, so no run is requested; the other views learn
// of it by the hint.
void CCableSetup::OnElectrodeCheck(int electrode)
{
    CCableData* data = Data();
    if (!data)
        return;
    data->m_electrodeOn[electrode] = ElectrodeCheck(electrode)->isChecked() ? 1 : 0;
    SetDocumentModified();
    InvalidateRect(this, ElectrodeArea());
    ShowElectrodeEdits();
    if (GetDocument())
        GetDocument()->UpdateAllViews(HINT_ELECTRODES);
}

void CCableSetup::RunOnChange()
{
    if (GetDocument())
        GetDocument()->Run().RunIfAutoRun();
}

void CCableSetup::StartRun()
{
    if (GetDocument())
        GetDocument()->Run().Start();
}

// The edit is made read-only and not disabled, so its value can still be selected; the read-only
// state also brings in the grey style set in CreateControls. The spin has to be disabled
// separately.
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
    // A value withheld by the puzzle is blanked while its box stays in place; otherwise two
    // decimals are shown, so 1.2345 reads 1.23.
    const auto show = [this](int id, bool shown, double value) {
        SetDlgItemText(this, id, shown ? FormatC("%.*lf", 2, value) : QString());
    };
    show(IDC_LENGTH_CONST, data->m_puzzleShowLengthConst, data->m_lengthConstant);
    show(IDC_TIME_CONST, data->m_puzzleShowTimeConst, data->m_timeConstant);
    show(IDC_INPUT_RES, data->m_puzzleShowInputRes, data->m_inputResistance);
}

// Picks the label by where the space constant falls along the cable, keeping the label on the side
// with more room. For a length of 10, a constant of 12 is Beyond, 7 is LeftLabel, and 5 is
// RightLabel because exactly half does not count as more than half.
CCableSetup::MarkerCase CCableSetup::SpaceConstantCase(const CCableData& data)
{
    const double lambda = data.m_lengthConstant;
    const double length = data.m_cableLength;
    // The negated comparisons also reject NaN, which a plain test for a negative constant or a
    // zero length would let through.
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
    // The old marker's area is invalidated before m_rcMarker is replaced; otherwise the previous
    // line would stay on the screen.
    InvalidateRect(this, m_rcMarker);
    const MarkerCase place = SpaceConstantCase(*data);
    GetDlgItem(this, IDC_SPACE_CONST_BEYOND)->setVisible(place == MarkerCase::Beyond);
    GetDlgItem(this, IDC_SPACE_CONST_LEFT)->setVisible(place == MarkerCase::LeftLabel);
    GetDlgItem(this, IDC_SPACE_CONST_RIGHT)->setVisible(place == MarkerCase::RightLabel);
    // A constant equal to the length still gets its label but no line, since this comparison is
    // strict.
    m_bMarkerLine = (place == MarkerCase::LeftLabel || place == MarkerCase::RightLabel) &&
                    data->m_lengthConstant < data->m_cableLength;
    m_rcMarker = CRect();
    // The line starts at the edge of the label that faces the marker: the right edge of the left
    // label, the left edge of the right one.
    if (place == MarkerCase::LeftLabel) {
        const CRect label = ControlRect(this, IDC_SPACE_CONST_LEFT);
        m_ptMarker = CPoint(label.right, label.CenterPoint().y);
    } else if (place == MarkerCase::RightLabel) {
        const CRect label = ControlRect(this, IDC_SPACE_CONST_RIGHT);
        m_ptMarker = CPoint(label.left, label.CenterPoint().y);
    }
    if (m_bMarkerLine) {
        const int x = SpaceConstantX();
        // Covers the line from the cable's lower edge to the label, whichever side it lies on; the
        // added 1 makes up for the exclusive right and bottom edges. With the marker at 210 and
        // the label's edge at 180 it spans 180 to 211, then 174 to 217 once inflated.
        m_rcMarker = CRect(std::min(x, m_ptMarker.x), m_rcRecordingCable.bottom, std::max(x, m_ptMarker.x) + 1,
                           m_ptMarker.y + 1);
        m_rcMarker.InflateRect(6, 2);
    }
    InvalidateRect(this, m_rcMarker);
}

// Applies the view options. The electrode edits are set after ApplyView, so that the choice made
// in ShowElectrodeEdits is the one that stands.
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
    m_edits.ApplyView();
    showAll({IDL_DIAMETER, IDL_DIAMETER_UNIT}, data->m_showDiameter);
    showAll({IDL_RI, IDL_RM, IDL_RI_UNIT, IDL_RM_UNIT, IDL_CM, IDL_CM_UNIT}, data->m_showSpecificParams);
    showAll({IDC_TIME_CONST, IDC_LENGTH_CONST, IDC_INPUT_RES, IDL_TIME_CONST, IDL_TIME_CONST_UNIT, IDL_LENGTH_CONST,
             IDL_LENGTH_CONST_UNIT, IDL_INPUT_RES, IDL_INPUT_RES_UNIT},
            data->m_showDerivedParams);
    PlaceSpaceConstantMarker();
    ShowElectrodeEdits();
    const bool one = data->m_oneElectrode != 0;
    // The first electrode is left out because it is present in both modes; with one electrode its
    // check box is only locked.
    for (int i = 1; i < CCableData::kElectrodes; ++i)
        ElectrodeCheck(i)->setVisible(!one);
    ElectrodeCheck(0)->setEnabled(!one);
    MoveRecordingGroup();
    InvalidateAll();
}

// Needs the data to be known: it is used here without a test, which ShowHideControls has already
// made.
void CCableSetup::MoveRecordingGroup()
{
    const bool one = Data()->m_oneElectrode != 0;
    const auto place = [this](int id, const CRect& r) { GetDlgItem(this, id)->setGeometry(r.ToQRect()); };
    place(IDC_RECORDING_GROUP, one ? DluToRect(kRecordingGroupOne) : m_rcRecordingGroupFull);
    place(IDC_MM_LABEL, one ? DluToRect(kMmLabelOne) : m_rcMmLabelFull);
}

void CCableSetup::ShowElectrodeEdits()
{
    const CCableData* data = Data();
    if (!data)
        return;
    const bool one = data->m_oneElectrode != 0;
    // With one electrode the first position stays visible even if its check box is off, as that
    // box is then locked and could not bring it back.
    Edit(IDC_ELECTRODE_POS1)->setVisible(one || data->m_electrodeOn[0]);
    for (int i = 1; i < CCableData::kElectrodes; ++i)
        Edit(IDC_ELECTRODE_POS1 + i)->setVisible(!one && data->m_electrodeOn[i]);
}

// Disables the derived values the puzzle withholds and then blanks them through ShowDerivedValues,
// so the boxes remain but show nothing.
void CCableSetup::ApplyPuzzleVisibility()
{
    const CCableData* data = Data();
    if (!data)
        return;
    m_edits.ApplyPuzzle();
    GetDlgItem(this, IDC_INPUT_RES)->setEnabled(data->m_puzzleShowInputRes);
    GetDlgItem(this, IDC_LENGTH_CONST)->setEnabled(data->m_puzzleShowLengthConst);
    GetDlgItem(this, IDC_TIME_CONST)->setEnabled(data->m_puzzleShowTimeConst);
    ShowDerivedValues();
}

// ---- Commands ----

void CCableSetup::OnConfigureView()
{
    CCableData* data = Data();
    // The view options open only when the setup is unlocked and no run is going or paused.
    if (!data || data->m_bLockSetup || !(RunState == RUN_NONE || RunState == RUN_STOPPED))
        return;
    CCableConfig dlg(*data, this);
    RunFlagsDialog(dlg, GetDocument());
}

void CCableSetup::OnSetPuzzle()
{
    CCableData* data = Data();
    if (!data || !WarnNoPuzzlePassword())
        return;
    CCablePuzzle dlg(*data, this);
    RunFlagsDialog(dlg, GetDocument());
}

// The dialog works on copies of the settings, so cancelling leaves the data and the modified state
// untouched. Only the drawing depends on the colours, so accepting them repaints the cable without
// a new run.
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
    // Guards the division below, and also the clamp, whose upper bound must not be less than its
    // lower one.
    if (!data || width <= 0 || !(data->m_cableLength > 0))
        return m_nCableLeft;
    // An electrode beyond the length shown sits at the cable's end.
    const double pos = std::clamp(data->m_electrodePos[electrode], 0.0, data->m_cableLength);
    // The fraction of a pixel is dropped. With the cable from 110 to 510 and a length of 20,
    // position 5 gives 110 + 400 * 5 / 20 = 210.
    return m_nCableLeft + int(width * pos / data->m_cableLength);
}

// Returns the index of the electrode marker under the point, or -1. Electrodes that are off, or
// beyond the first in one-electrode mode, cannot be hit; where markers overlap, the lowest index
// wins.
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
        // The right and bottom edges are exclusive, so a marker at 210 is hit from 206 to 213, in
        // the 22 pixels above the cable.
        if (CRect(x - 4, top - 22, x + 4, top).PtInRect(pt))
            return i;
    }
    return -1;
}

int CCableSetup::SpaceConstantX() const
{
    const CCableData* data = Data();
    if (!data || !(data->m_cableLength > 0))
        return m_nCableLeft;
    // A constant longer than the cable is held at its right end, and a negative one at its left.
    const double lambda = std::clamp(data->m_lengthConstant, 0.0, data->m_cableLength);
    return m_nCableLeft + RoundHalfAway((m_nCableRight - m_nCableLeft) * lambda / data->m_cableLength);
}

// The inverse of ElectrodeX, with drops outside the cable held to its ends. For a cable from 110
// to 510 and a length of 20, pixel 210 gives 5, 90 gives 0 and 600 gives 20; a span without width
// gives 0 and avoids dividing by zero.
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
    return CRect(m_rcInjectedLabel.right - 20, m_rcRecordingGroupFull.bottom, m_rcRecordingCable.right,
                 m_rcRecordingCable.top + 3);
}

// One pixel is added on the right because that edge is exclusive and the column at m_nCableRight
// belongs to the cable.
CRect CCableSetup::RecordingCableRect() const
{
    return CRect(m_nCableLeft, m_rcRecordingCable.top, m_nCableRight + 1, m_rcRecordingCable.bottom);
}

CRect CCableSetup::StripRect(int point) const
{
    // Each strip starts from the whole span, not from the strip before it, so rounding errors do
    // not add up. The 2 extra pixels of width close the gaps: with 400 pixels and, say, 150
    // points, strip 1 covers 3 to 7 and strip 2 starts at 5.
    const int x =
        m_nCableLeft + RoundHalfAway(point * (m_nCableRight - m_nCableLeft) / double(CCableData::kProfilePoints));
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
    // Keeps the marker from jumping to the pointer: grabbed at 213 on a marker at 210 the offset
    // is 3, so a release at 313 drops it at 310.
    m_nGrabOffset = pt.x - x;
    m_rcFocus = CRect(x - 1, CableTop() - 22, x + 1, CableTop());
    InvalidateRect(this, m_rcFocus);
}

void CCableSetup::mouseMoveEvent(QMouseEvent* event)
{
    const CPoint pt = CPoint::From(event->position().toPoint());
    if (m_nDragElectrode >= 0) {
        // Both the old and the new place of the focus line are invalidated, so no trail is left.
        // The electrode's position in the data does not change until the button is released.
        InvalidateRect(this, m_rcFocus);
        const int x = std::clamp(pt.x, m_nCableLeft, m_nCableRight) - m_nGrabOffset;
        m_rcFocus = CRect(x - 1, CableTop() - 22, x + 1, CableTop());
        InvalidateRect(this, m_rcFocus);
        return;
    }
    // An annotation or image being dragged keeps the moves, whatever lies under them.
    if (!IsDragging() && ElectrodeAt(pt) >= 0) {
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
    // The index is copied first, since clearing the member ends the drag and later moves must find
    // no electrode held.
    const int electrode = m_nDragElectrode;
    m_nDragElectrode = -1;
    InvalidateRect(this, m_rcFocus);
    const int p = int(event->position().toPoint().x()) - m_nGrabOffset;
    // Held to the edit's own limits as well, so that the file it is saved in loads again.
    const CNumericSpinProps& limits = data->m_electrodePosProps[electrode];
    const double pos = DropPosition(p, m_nCableLeft, m_nCableRight, data->m_cableLength);
    // The inner max keeps the bounds in order, as std::clamp is undefined when the upper one is
    // below the lower. With limits of 0 and 10, a drop at 12 is stored as 10.
    data->m_electrodePos[electrode] = std::clamp(pos, limits.m_dMin, std::max(limits.m_dMin, limits.m_dMax));
    // The position was written straight to the data, so the edit has to be told to show it.
    Edit(IDC_ELECTRODE_POS1 + electrode)->Refresh();
    InvalidateRect(this, ElectrodeArea());
    SetDocumentModified();
    RunOnChange();
}

IMPLEMENT_VIEW(CCableSetup)
