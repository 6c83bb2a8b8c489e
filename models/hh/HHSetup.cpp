/*
 * Presents the Hodgkin-Huxley model's parameters as a form over a drawing of the preparation, and
 * turns what the user changes there into data changes and runs. CreateForm, SetupLabels and
 * ConnectControls build the controls; OnInitialUpdate then binds the edits to the document's
 * CHHData and measures the layout the drawing uses. The drug and clamp handlers write to the data,
 * bring the controls in line, inform the document's views by hint number and call RunOnChange
 * last. The data's view, puzzle and blank settings decide what is visible, and
 * ApplyViewConfiguration puts them into effect.
 */
#include "models/hh/HHSetup.h"

#include "controls/BitmapCheckButton.h"
#include "controls/ControlMessages.h"
#include "controls/EditSupport.h"
#include "controls/Label.h"
#include "controls/NumericEditWithSpin.h"
#include "modelbase/AppState.h"
#include "modelbase/ArchiveState.h"
#include "modelbase/DocumentBase.h"
#include "modelbase/RunController.h"
#include "models/hh/HHBitmaps.h"
#include "models/hh/HHData.h"
#include "models/hh/HHDialogs.h"
#include "models/hh/HHKinetics.h"
#include "models/hh/HHNotes.h"
#include "models/hh/HHSetupForm.h"
#include "platform/AppServices.h"
#include "platform/Controls.h"
#include "platform/Gdi.h"
#include "platform/Ui.h"
#include "views/FormScrollBars.h"
#include "views/PreparationDrawing.h"

#include <QByteArray>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <iterator>

namespace {

// Shared by the drawing and by ColourLabels, so that label backgrounds keep matching the shapes
// they lie on when a colour is changed.
constexpr COLORREF kBathColour = RGB(0, 192, 192);
constexpr COLORREF kAxonColour = RGB(0, 255, 0);
constexpr COLORREF kPanelColour = RGB(255, 255, 128);

// Drug flags, their controls and labels, in the order TTX, TEA, scorpion toxin.
constexpr std::int32_t CHHData::*kDrugFlags[CHHSetup::kDrugCount] = {&CHHData::m_bTTX, &CHHData::m_bTEA,
                                                                     &CHHData::m_bScorpToxin};
constexpr int kDrugButtons[CHHSetup::kDrugCount] = {1004, 1005, 1006};
constexpr int kDrugChecks[CHHSetup::kDrugCount] = {1033, 1034, 1035};
constexpr int kPlusLabels[CHHSetup::kDrugCount] = {1105, 1106, 1107};

// The controls of each group that the view configuration shows or hides (edits apart).
constexpr int kPatchCountControls[] = {1029, 1028};
constexpr int kTemperatureControls[] = {1040, 1041, 1104};
constexpr int kConcentrationControls[] = {1044, 1045, 1046, 1047, 1048};
constexpr int kMembraneControls[] = {1055, 1056, 1057, 1058, 1059, 1951};
constexpr int kGammaControls[] = {1110, 1113};
constexpr int kClampChoiceControls[] = {1067, 1083, 1084};
constexpr int kBothModesControls[] = {1068, 1069, 1070, 1071, 1072, 1073, 1074, 1085,
                                      1086, 1087, 1088, 1089, 1090, 1091, 1101};

// Drawing regions with a tooltip.
constexpr const char* kAxonTip = "Green circle represents a (squid) axon in cross-section";
constexpr const char* kBathTip = "Blue rectangle represents an experimental bath containing an axon";
constexpr const char* kRecordingTip = "V-shape represents a recording electrode placed in the axon";
constexpr const char* kStimulatingTip =
    "V-shape represents a stimulating electrode (current- or voltage-clamp) placed in the axon";

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Shows or hides a control without activating it.
void ShowItem(QWidget* view, int id, bool show)
{
    // An id that is not on the form is passed over.
    if (QWidget* w = GetDlgItem(view, id))
        w->setVisible(show);
}

template <class Ids> void ShowItems(QWidget* view, const Ids& ids, bool show)
{
    for (int id : ids)
        ShowItem(view, id, show);
}

void ShowEdit(CNumericEditWithSpin* edit, bool show)
{
    if (!edit)
        return;
    edit->setVisible(show);
    if (edit->GetSpin())
        edit->GetSpin()->setVisible(show);
}

// The spin's window goes along with its edit's state.
void EnableEdit(CNumericEditWithSpin* edit, bool enable)
{
    // Unlike ShowEdit, this needs an edit that is not null.
    edit->setEnabled(enable);
    if (edit->GetSpin())
        edit->GetSpin()->setEnabled(enable);
}

} // namespace

CHHSetup::CHHSetup(QWidget* parent) : CFormSetup(parent, kFormWidth, kFormHeight)
{
    // Comes first: the label and signal set-up that follows looks up controls by id and uses the
    // members filled in here.
    CreateForm();
    SetupLabels();
    ConnectControls();
    AddCommand(ID_COPY_SETUP_IMAGE, [this] { CopyViewImage(); });
    AddCommand(
        ID_CONFIGURE_VIEW, [this] { OnConfigureView(); }, [this](CCmdUI* ui) { OnUpdateConfigureView(ui); });
    AddCommand(ID_SET_PUZZLE, [this] { OnSetPuzzle(); });
    CreateScrollBars();
}

CHHSetup::~CHHSetup() = default;

// Looked up afresh on each call, and null when the document holds no data or data of another type,
// which is why the callers test it or rely on a caller that did.
CHHData* CHHSetup::Data() const
{
    return dynamic_cast<CHHData*>(GetData());
}

// ---- Building the form ----

void CHHSetup::CreateForm()
{
    BuildForm(this, hhform::Controls());
    m_pStart = GetDlgItemAs<QPushButton>(this, IDC_START);
    m_pCurrentRadio = GetDlgItemAs<QRadioButton>(this, IDC_CURRENT_CLAMP);
    m_pVoltageRadio = GetDlgItemAs<QRadioButton>(this, IDC_VOLTAGE_CLAMP);
    GroupRadios(this, {IDC_CURRENT_CLAMP, IDC_VOLTAGE_CLAMP});

    const std::span<const ParamRow<CHHData>> params = CHHData::ParamTable();
    m_edits.Create(this, params);
    // Both loops count on consecutive rows in the parameter table: index 2 takes row HP_STIM1_AMP
    // + 2. A row put in between would shift the edits that follow it.
    for (size_t i = 0; i < m_currentEdits.size(); ++i)
        m_currentEdits[i] = m_edits.Edit(params[HP_STIM1_AMP + i].edit);
    for (size_t i = 0; i < m_voltageEdits.size(); ++i)
        m_voltageEdits[i] = m_edits.Edit(params[HP_CLAMP1_DUR + i].edit);

    for (int i = 0; i < kDrugCount; ++i) {
        auto* button = new CBitmapCheckButton(this);
        SubclassDlgItem(button, kDrugButtons[i], this);
        button->SetBitmaps(HHBitmap(IDB_DRUG_ON), HHBitmap(IDB_DRUG_OFF), HHBitmap(IDB_DRUG_ON_FOCUS),
                           HHBitmap(IDB_DRUG_OFF_FOCUS));
        button->m_bChecked = 0;
        button->LoadBitmaps();
        m_drugButtons[size_t(i)] = button;
        m_drugChecks[size_t(i)] = GetDlgItemAs<QCheckBox>(this, kDrugChecks[i]);
    }
    if (auto* thermometer = GetDlgItemAs<QLabel>(this, IDC_THERMOMETER)) {
        thermometer->setPixmap(HHBitmap(IDB_THERMOMETER));
        // The label is fitted to the picture, so that the picture is neither cut off nor
        // surrounded by spare space.
        thermometer->resize(thermometer->pixmap().size());
    }
    // The voltage-clamp edits start disabled, as the form has them.
    for (CNumericEditWithSpin* edit : m_voltageEdits)
        EnableEdit(edit, false);
    // Called once both edit arrays are filled, since it is given them to work with.
    CVoltCurrClampSetup::Init(this, m_currentEdits, m_voltageEdits);
}

void CHHSetup::SetupLabels()
{
    SubclassFormLabels(hhform::TitleLabels(), hhform::PlainLabels());
    for (int i = 0; i < kDrugCount; ++i) {
        m_plusLabels[size_t(i)] = GetDlgItemAs<CLabel>(this, kPlusLabels[i]);
        // Hidden until ShowDrugState or ApplyViewConfiguration finds the drug applied and the
        // drugs open to view.
        m_plusLabels[size_t(i)]->hide();
    }
}

void CHHSetup::ConnectControls()
{
    connect(m_pStart, &QPushButton::clicked, this, [this] { OnStart(); });
    using Handler = void (CHHSetup::*)();
    // Same order as kDrugFlags and the drug control arrays, because one index picks the button,
    // the check box and the handler.
    const Handler toggles[kDrugCount] = {&CHHSetup::OnToggleTTX, &CHHSetup::OnToggleTEA,
                                         &CHHSetup::OnToggleScorpionToxin};
    for (int i = 0; i < kDrugCount; ++i) {
        // Copied so that the lambdas can capture it by value; the toggles array is gone once this
        // method returns.
        const Handler handler = toggles[i];
        // The picture button and the check box of a drug share one handler, so either of them
        // flips the flag and ShowDrugState then sets both.
        connect(m_drugButtons[size_t(i)], &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
        connect(m_drugChecks[size_t(i)], &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    }
    connect(m_pCurrentRadio, &QAbstractButton::clicked, this, [this] { OnCurrentClamp(); });
    connect(m_pVoltageRadio, &QAbstractButton::clicked, this, [this] { OnVoltageClamp(); });
    if (auto* kinetics = GetDlgItemAs<QPushButton>(this, IDC_KINETICS))
        connect(kinetics, &QAbstractButton::clicked, this, [this] { OnKinetics(); });
}

void CHHSetup::OnKinetics()
{
    if (const CHHData* d = Data()) {
        CHHKinetics dialog(d, this);
        dialog.DoModal();
    }
}

void CHHSetup::BindEdits()
{
    if (m_pData)
        m_edits.Bind(CHHData::ParamTable(), *m_pData);
}

void CHHSetup::CaptureLayout()
{
    // The frames are kept in form coordinates, which OnDraw relies on when it moves the origin by
    // the scroll position.
    const auto take = [this](int id) { return TakeFrame(id); };
    Layout& l = m_layout;
    l.axon = take(1053);
    l.bath = take(1038);
    l.recording = take(1020);
    l.recordingNoCount = take(1023);
    l.stimTop = take(1064);
    l.stimBelow = take(1065);
    l.concentrations = take(1043);
    l.temperature = take(1039);
    l.drugs = take(1031);
    l.membrane = take(1021);
    l.callout = take(1054);
    l.recordingElectrode = take(1037);
    l.stimElectrode = take(1102);
    l.recordingLead = take(1036);
    l.stimLead = take(1103);
    // Measured while the rows stand where the form put them, before ShowClampRows can move any.
    // Controls at y 290 and y 200 give a shift of 90.
    m_nRowShift = GetDlgItem(this, 1101)->y() - GetDlgItem(this, 1068)->y();
}

void CHHSetup::ColourLabels()
{
    // Each label takes the colour of the drawing under it, so that it reads as part of it.
    const COLORREF face = FromQColor(palette().color(QPalette::Window));
    const CRect& axon = m_layout.axon;
    // Ellipse test in units of the half axes. With left 100, top 100, width 200 and height 100,
    // the point (250, 125) gives 0.5 and -0.5, sum 0.5, inside; (290, 110) gives 0.9 and -0.8, sum
    // 1.45, outside although the bounding box holds it.
    const auto insideAxon = [&axon](CPoint p) {
        const double rx = axon.Width() / 2.0, ry = axon.Height() / 2.0;
        const double dx = (p.x - axon.left - rx) / rx, dy = (p.y - axon.top - ry) / ry;
        return dx * dx + dy * dy < 1.0;
    };
    for (QWidget* w : GetDlgItems(this)) {
        auto* label = dynamic_cast<CLabel*>(w);
        if (!label)
            continue;
        // The centre alone decides, so a label that lies across an edge still gets one colour.
        const CPoint c = CRect::From(label->geometry()).CenterPoint();
        COLORREF colour = face;
        // Tested before the bath, because the axon lies in the bath and its points would match
        // both.
        if (insideAxon(c))
            colour = kAxonColour;
        else if (m_layout.bath.PtInRect(c))
            colour = kBathColour;
        else if (m_layout.recording.PtInRect(c) || m_layout.stimTop.PtInRect(c) ||
                 CRect(m_layout.stimBelow.right, m_layout.stimBelow.top, m_layout.stimTop.right,
                       m_layout.stimBelow.bottom)
                     .PtInRect(c))
            colour = kPanelColour;
        label->SetBkColour(colour);
    }
}

// The panel is L-shaped: stimTop is its full-width upper part and stimBelow the area left out at
// the lower left. With stimTop from (10, 20) to (210, 120) and stimBelow from (10, 120) to (90,
// 200), the corners run (10, 20), (210, 20), (210, 200), (90, 200), (90, 120), (10, 120).
// ColourLabels tests the same shape as two rectangles.
std::array<CPoint, 6> CHHSetup::StimulatingOutline() const
{
    const CRect& a = m_layout.stimTop;
    const CRect& b = m_layout.stimBelow;
    return {CPoint(a.left, a.top),     CPoint(a.right, a.top), CPoint(a.right, b.bottom),
            CPoint(b.right, b.bottom), CPoint(b.right, b.top), CPoint(b.left, b.top)};
}

void CHHSetup::AddTooltips()
{
    m_toolTip.Create(this);
    m_edits.AddTooltips(m_toolTip);
    AddFormTooltips(m_toolTip, this, hhform::Controls());
    AddRegionTooltips({{&m_layout.axon, Text(kAxonTip)},
                       {&m_layout.bath, Text(kBathTip)},
                       {&m_layout.recordingElectrode, Text(kRecordingTip)},
                       {&m_layout.stimElectrode, Text(kStimulatingTip)}});
}

// The order matters: the layout is captured before labels and tooltips use it, and OnUpdate comes
// last because it may move the clamp rows away from their measured places.
void CHHSetup::OnInitialUpdate()
{
    if (GetDocument())
        GetDocument()->SetNotesRtf(QByteArray(kHHNotesRtf));
    // Set here together with BindEdits, so that the OnUpdate call below finds the same data and
    // does not bind a second time.
    m_pData = Data();
    BindEdits();
    CaptureLayout();
    ColourLabels();
    AddTooltips();
    UpdateScrollBars();
    OnUpdate(0);
}

// ---- Updates ----

void CHHSetup::OnUpdate(int hint)
{
    CHHData* d = Data();
    // The numbers are those of HHHint in HHResults.h: 0 new data, 1 file loaded, 2 layout, 3 run
    // state, 4 disable Start, 6 sweep ended, 7 show values.
    switch (hint) {
    case 0:
    case 1:
        if (d != m_pData) {
            // Another data object came in: the edits follow it.
            m_pData = d;
            BindEdits();
        }
        ApplyViewConfiguration();
        ShowDrugState();
        if (d)
            EnableForMode(d->m_nClampMode);
        ExchangeControls();
        if (hint == 1)
            RefreshValues();
        update();
        return;
    case 2:
        ApplyViewConfiguration();
        update();
        // update() just schedules a paint; repaint() shows the new layout at once.
        repaint();
        return;
    case 3:
        SetStartText();
        return;
    case 4:
        // Stays disabled until the sweep-ended hint, 6, enables it again.
        m_pStart->setEnabled(false);
        return;
    case 6:
        m_pStart->setEnabled(true);
        return;
    case 7:
        RefreshValues();
        return;
    case HINT_ADDINS_DELETED:
        InvalidateLayoutRect(GetLayoutRect());
        return;
    default:
        update();
        return;
    }
}

void CHHSetup::SetStartText()
{
    m_pStart->setText(StartButtonText(RunState));
}

void CHHSetup::ExchangeControls()
{
    const CHHData* d = Data();
    if (!d || !GetDocument())
        return;
    // setChecked does not emit clicked, so writing the data's state into the controls cannot
    // toggle a drug or change the mode again.
    for (int i = 0; i < kDrugCount; ++i)
        m_drugChecks[size_t(i)]->setChecked(d->*kDrugFlags[i] != 0);
    m_pCurrentRadio->setChecked(d->m_nClampMode == CHHData::CURRENT_CLAMP);
    m_pVoltageRadio->setChecked(d->m_nClampMode == CHHData::VOLTAGE_CLAMP);
}

void CHHSetup::RefreshValues()
{
    m_edits.Refresh();
}

LRESULT CHHSetup::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NUMERIC_CHANGED) {
        // The edit table handles the change first, so that a run started by OnValueChanged comes
        // after it.
        m_edits.OnValueChanged(int(wParam));
        return OnValueChanged();
    }
    return CBaseSetup::OnMessage(message, wParam, lParam);
}

bool CHHSetup::IsEditableControl(int id) const
{
    return m_edits.Owns(id);
}

// ---- Running ----

void CHHSetup::OnStart()
{
    StartRun();
}

LRESULT CHHSetup::OnValueChanged()
{
    RunOnChange();
    return 0;
}

// ---- Drugs ----

void CHHSetup::ToggleDrug(std::int32_t CHHData::*flag)
{
    CHHData* d = Data();
    if (!d)
        return;
    // Any nonzero value becomes 0 and 0 becomes 1. The flag in the data is what is flipped; the
    // state of the clicked control is not read.
    d->*flag = d->*flag ? 0 : 1;
    ShowDrugState();
    // Hint 8 makes the results view pass the toxins on to an open gates cartoon. It goes out
    // before RunOnChange, so the cartoon is up to date if a run follows.
    if (GetDocument())
        GetDocument()->UpdateAllViews(8);
    RunOnChange();
}

void CHHSetup::OnToggleTTX()
{
    ToggleDrug(&CHHData::m_bTTX);
}

void CHHSetup::OnToggleTEA()
{
    ToggleDrug(&CHHData::m_bTEA);
}

void CHHSetup::OnToggleScorpionToxin()
{
    ToggleDrug(&CHHData::m_bScorpToxin);
}

void CHHSetup::ShowDrugState()
{
    const CHHData* d = Data();
    if (!d)
        return;
    // Two settings must both allow it: the view configuration and the puzzle, where nonzero means
    // not hidden.
    const bool drugsShown = d->m_nView[HV_DRUGS] && d->m_bPuzzle[HZ_DRUGS];
    for (int i = 0; i < kDrugCount; ++i) {
        const bool applied = d->*kDrugFlags[i] != 0;
        m_drugChecks[size_t(i)]->setChecked(applied);
        // LoadBitmaps follows the change of m_bChecked, so that the button's picture goes with the
        // new state.
        m_drugButtons[size_t(i)]->m_bChecked = applied ? 1 : 0;
        m_drugButtons[size_t(i)]->LoadBitmaps();
        m_plusLabels[size_t(i)]->setVisible(applied && drugsShown);
    }
}

// ---- Clamp mode ----

void CHHSetup::OnCurrentClamp()
{
    ChangeClampMode(CHHData::CURRENT_CLAMP);
}

void CHHSetup::OnVoltageClamp()
{
    ChangeClampMode(CHHData::VOLTAGE_CLAMP);
}

void CHHSetup::ChangeClampMode(int mode)
{
    CHHData* d = Data();
    // A click on the mode already in force ends here, without a warning and without erasing
    // results.
    if (!d || d->m_nClampMode == mode)
        return;
    if (RunState != RUN_NONE) {
        if (AfxMessageBox(QStringLiteral("Warning: this will erase stored data in the Results screen. Continue?"),
                          MB_YESNO | MB_ICONWARNING) != IDYES) {
            // The click has moved the radio buttons already; this sets them back to the mode the
            // data still has.
            ExchangeControls();
            return;
        }
        // A run that was going on or paused is abandoned with its patch gates.
        d->FreePatchArrays();
        if (GetDocument())
            GetDocument()->UpdateAllViews(HINT_CLEAR_RESULTS);
    }
    // Stored before the views are told, because the results view picks its scales by the data's
    // mode.
    d->m_nClampMode = mode;
    // With this setting at 0 the rows of both modes are on show, so there is nothing to swap and
    // just the enabling below changes.
    if (d->m_nView[HV_CLAMP_PARAMS])
        ShowForMode(mode);
    EnableForMode(mode);
    Invalidate();
    if (mode == CHHData::CURRENT_CLAMP)
        d->ApplyClampAxes();
    // On hint 10 the results view closes its phase plot, applies the mode's scales and lays the
    // axes out again, which has to happen before a new run draws.
    if (GetDocument())
        GetDocument()->UpdateAllViews(10);
    RunOnChange();
}

// ---- View configuration and puzzle ----

void CHHSetup::ShowClampRows(bool bothModes, int mode)
{
    if (!bothModes) {
        // The flag makes repeated calls harmless: the first call for a single mode moves the rows,
        // later ones go straight to ShowForMode. Without it each view update would move them
        // further.
        if (!m_bRowsShifted) {
            m_bShiftDown = 0;
            ShiftRows();
            m_bRowsShifted = true;
        }
        ShowForMode(mode);
        return;
    }
    if (m_bRowsShifted) {
        // Direction for ShiftRows: 1 takes the rows back to their places, and 0 is restored
        // afterwards as the resting value.
        m_bShiftDown = 1;
        ShiftRows();
        m_bShiftDown = 0;
        m_bRowsShifted = false;
    }
    for (CNumericEditWithSpin* edit : m_currentEdits)
        ShowEdit(edit, true);
    for (CNumericEditWithSpin* edit : m_voltageEdits)
        ShowEdit(edit, true);
    ShowItems(this, kBothModesControls, true);
}

void CHHSetup::ApplyViewConfiguration()
{
    const CHHData* d = Data();
    if (!d)
        return;
    // A blank view keeps only its annotations and images; leaving it brings every control
    // back before the configuration hides some again.
    if ((d->m_bBlankSetup != 0) != m_pStart->isHidden()) {
        for (QWidget* control : GetDlgItems(this))
            control->setVisible(!d->m_bBlankSetup);
    }
    // Ends here, as the steps below would bring hidden controls back.
    if (d->m_bBlankSetup) {
        update();
        return;
    }
    ApplyPuzzle();
    const auto shown = [d](int item) { return d->m_nView[item] != 0; };
    ShowItems(this, kClampChoiceControls, shown(HV_CLAMP_CHOICE));
    // The setting is inverted: nonzero HV_CLAMP_PARAMS shows the rows of the present mode alone,
    // zero those of both modes.
    ShowClampRows(!shown(HV_CLAMP_PARAMS), d->m_nClampMode);

    m_edits.ApplyView();
    ShowItems(this, kPatchCountControls, shown(HV_PATCH_COUNT));
    ShowItems(this, kTemperatureControls, shown(HV_TEMPERATURE));
    ShowItems(this, kConcentrationControls, shown(HV_CONCENTRATIONS));
    ShowItems(this, kMembraneControls, shown(HV_MEMBRANE));
    // The gamma row belongs to the membrane group, so it needs both settings. Its two edits are
    // set after ApplyView, so that this stricter rule has the last word.
    const bool gamma = shown(HV_MEMBRANE) && shown(HV_GAMMA);
    for (int row : {HP_GAMMA_NA, HP_GAMMA_K})
        m_edits.Show(CHHData::ParamTable()[row].edit, gamma);
    ShowItems(this, kGammaControls, gamma);
    ShowItem(this, IDC_KINETICS, shown(HV_KINETICS) && d->m_bPuzzle[HZ_KINETICS]);

    const bool drugs = shown(HV_DRUGS) && d->m_bPuzzle[HZ_DRUGS];
    ShowItems(this, kDrugChecks, drugs);
    ShowItems(this, kDrugButtons, drugs);
    ShowItem(this, 1032, drugs);
    // A plus sign needs an applied drug as well, unlike the check boxes and buttons.
    for (int i = 0; i < kDrugCount; ++i)
        m_plusLabels[size_t(i)]->setVisible(drugs && d->*kDrugFlags[i]);
    update();
}

void CHHSetup::ApplyPuzzle()
{
    m_edits.ApplyPuzzle();
}

// ---- The teaching dialogs ----

void CHHSetup::OnConfigureView()
{
    RunConfigureDialog<CHHConfigSetup>(Data());
}

void CHHSetup::OnSetPuzzle()
{
    RunPuzzleDialog<CHHPuzzle>(Data());
}

// ---- Drawing ----

void CHHSetup::OnDraw(CDC& dc)
{
    // Filled before the origin moves, so that it covers the visible window whatever the scroll
    // position.
    dc.FillSolidRect(CRect(0, 0, width(), height()), FromQColor(palette().color(QPalette::Window)));
    if (Data() && !Data()->m_bBlankSetup) {
        // The drawing lies in form coordinates, like the controls on it.
        const CPoint origin = dc.SetViewportOrg(-GetScrollPosition().x, -GetScrollPosition().y);
        DrawPreparation(dc);
        dc.SetViewportOrg(origin.x, origin.y);
    }
    DrawAddIns(dc);
}

void CHHSetup::DrawPreparation(CDC& dc)
{
    // Needs data to be present; OnDraw checks that before the call.
    const CHHData& d = *Data();
    const Layout& l = m_layout;
    const auto shown = [&d](int item) { return d.m_nView[item] != 0; };
    // Pen, brush and background mode are put back at the end, because OnDraw goes on to draw the
    // add-ins with the same context.
    const CPen oldPen = dc.GetCurrentPen();
    const CBrush oldBrush = dc.GetCurrentBrush();

    // Painted from back to front: bath, axon, filled panels, outlines, then electrodes and leads.
    // Another order would cover parts of the picture.
    DrawBath(dc, l.bath, kBathColour);

    // The axon.
    dc.SelectObject(CPen(PS_SOLID, 3, RGB(255, 0, 0)));
    dc.SelectObject(CBrush(kAxonColour));
    dc.Ellipse(l.axon);

    // The two panels.
    dc.SelectObject(CPen(PS_DOT, 1, RGB(0, 0, 0)));
    // Lets the shapes underneath show through the gaps of the dotted pen; in opaque mode the gaps
    // would be filled with the background colour.
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(CBrush(kPanelColour));
    dc.Rectangle(shown(HV_PATCH_COUNT) ? l.recording : l.recordingNoCount);
    // Has to agree with ShowClampRows: the rows of one mode fit the upper rectangle, those of both
    // need the L-shaped outline.
    if (shown(HV_CLAMP_PARAMS)) {
        dc.Rectangle(l.stimTop);
    } else {
        const std::array<CPoint, 6> outline = StimulatingOutline();
        dc.Polygon(outline.data(), int(outline.size()));
    }

    // The boxes around the other groups.
    dc.SelectObject(CBrush::Hollow());
    if (shown(HV_TEMPERATURE))
        dc.Rectangle(l.temperature);
    if (shown(HV_CONCENTRATIONS))
        dc.Rectangle(l.concentrations);
    if (shown(HV_DRUGS) && d.m_bPuzzle[HZ_DRUGS])
        dc.Rectangle(l.drugs);
    if (shown(HV_MEMBRANE)) {
        dc.Rectangle(l.membrane);
        dc.Ellipse(l.callout);
        // The connecting line leaves the callout at half height: top 100 and bottom 140 give y
        // 120.
        const int y = (l.callout.top + l.callout.bottom) / 2;
        dc.MoveTo(l.callout.right, y);
        dc.LineTo(l.membrane.left, y);
    }

    // The electrodes and their leads.
    dc.SelectStockObject(BLACK_PEN);
    DrawElectrode(dc, l.stimElectrode);
    // This lead climbs its left edge and then runs right along the top; the recording lead below
    // is its mirror image, up the right edge and then left.
    dc.MoveTo(l.stimLead.left, l.stimLead.bottom);
    dc.LineTo(l.stimLead.left, l.stimLead.top);
    dc.LineTo(l.stimLead.right, l.stimLead.top);
    DrawElectrode(dc, l.recordingElectrode);
    dc.MoveTo(l.recordingLead.right, l.recordingLead.bottom);
    dc.LineTo(l.recordingLead.right, l.recordingLead.top);
    dc.LineTo(l.recordingLead.left, l.recordingLead.top);

    dc.SetBkMode(oldMode);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

IMPLEMENT_VIEW(CHHSetup)
