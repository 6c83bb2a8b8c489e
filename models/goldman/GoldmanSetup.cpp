/*
 * Builds and runs the Goldman model's setup form: concentrations, permeabilities, temperature and
 * the Na:K ratio as controls, with the beaker, cell and potential scale painted behind them. Every
 * edit follows one path: the new value goes into the shared CGoldmanData, the potentials are
 * calculated, dependent controls are refreshed, then RecalcAutoRange refits the scale and tells
 * the document's other views. The constructor creates the controls, but values and drawing wait
 * for OnInitialUpdate, which records the frames, binds the data and sets m_bReady. The data's
 * puzzle and view flags decide what is shown, never what is calculated.
 */
#include "models/goldman/GoldmanSetup.h"

#include "controls/ControlMessages.h"
#include "controls/EditEnter.h"
#include "controls/NumericEditWithSpin.h"
#include "controls/ValueFormat.h"
#include "modelbase/AppState.h"
#include "modelbase/ArchiveState.h"
#include "modelbase/DocumentBase.h"
#include "models/goldman/GoldmanDialogs.h"
#include "models/goldman/GoldmanDrawing.h"
#include "models/goldman/GoldmanResults.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Ui.h"

#include <QFocusEvent>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

using goldman::NearestPixel;

namespace {

// Starting text of the document's notes, as RTF. OnInitialUpdate hands it over; the closing brace
// at the end belongs to the RTF group opened on the first line, so edits must keep the braces
// paired.
const char kNotes[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20"
    "{\\b\\fs28 Help}\\par "
    "This panel can be undocked and resized. Hover the mouse over a control to see what it does. Tutorials are on "
    "the maker's support website.\\par\\par "
    "{\\b\\fs24 Goldman model}\\par "
    "The model simulates the Nernst equation, which relates the concentration of an ion on each side of the "
    "membrane to its equilibrium potential, and the Goldman-Hodgkin-Katz constant-field equation, which relates "
    "the relative permeabilities of the ions to the membrane potential. Temperature affects both.\\par "
    "By default the full Goldman equation runs. The Results view scrolls the Na, K and Cl equilibrium potentials "
    "and the membrane potential; the membrane potential is shown with a little noise, which no measurement "
    "includes.\\par\\par "
    "This text is saved in the parameter file and can be edited.\\par}";

// The place of a drawn element or a control on the form, in dialog units.
struct Place {
    int id;
    int x, y, cx, cy;
};

// Each entry becomes a hidden widget whose geometry RecordFrames reads back as a pixel rectangle
// for OnDraw and DrawScale. To move a painted element, change its row here; a new row also needs a
// line in RecordFrames.
constexpr Place kFrames[] = {
    {CGoldmanSetup::IDC_FRAME_TEMPERATURE, 252, 2, 124, 36},
    {CGoldmanSetup::IDC_FRAME_BATH, 10, 40, 230, 150},
    {CGoldmanSetup::IDC_FRAME_CELL, 82, 66, 140, 110},
    {CGoldmanSetup::IDC_FRAME_CONCENTRATIONS, 14, 82, 160, 70},
    {CGoldmanSetup::IDC_FRAME_PORE, 216, 110, 12, 20},
    {CGoldmanSetup::IDC_FRAME_PERMEABILITIES, 252, 40, 124, 150},
    {CGoldmanSetup::IDC_FRAME_ELECTRODE_TIP, 192, 104, 8, 8},
    {CGoldmanSetup::IDC_FRAME_ELECTRODE_SHAFT, 196, 4, 2, 100},
    {CGoldmanSetup::IDC_FRAME_SCALE_AREA, 10, 196, 366, 60},
    {CGoldmanSetup::IDC_FRAME_SCALE, 60, 214, 256, 14},
};

// A static label: its place, its UTF-8 text and whether it is a bold heading.
struct LabelPlace {
    Place place;
    const char* text;
    bool bold;
};

// CreateControls and ColourLabels both walk this table, so a label added here is created and
// coloured without more code. Hiding it with its controls still needs its id in ShowHideControls.
constexpr LabelPlace kLabels[] = {
    {{CGoldmanSetup::IDC_LABEL_TEMP_TITLE, 258, 5, 70, 10}, "Temp (C)", true},
    {{CGoldmanSetup::IDC_LABEL_TEMP, 270, 22, 24, 9}, "Temp", false},
    {{CGoldmanSetup::IDC_LABEL_CONC_TITLE, 18, 85, 76, 10}, "Ion Concs    (mM)", true},
    {{CGoldmanSetup::IDC_LABEL_K, 18, 100, 18, 9}, "[K]", false},
    {{CGoldmanSetup::IDC_LABEL_NA, 18, 118, 18, 9}, "[Na]", false},
    {{CGoldmanSetup::IDC_LABEL_CL, 18, 136, 18, 9}, "[Cl]", false},
    {{CGoldmanSetup::IDC_LABEL_PERM_TITLE, 256, 44, 116, 10}, "Relative Permeability", true},
    {{CGoldmanSetup::IDC_LABEL_PERCENT, 258, 56, 110, 9}, "% of normal P(K)", false},
    {{CGoldmanSetup::IDC_LABEL_PERM_K, 258, 70, 14, 9}, "K", false},
    {{CGoldmanSetup::IDC_LABEL_PERM_NA, 258, 86, 14, 9}, "Na", false},
    {{CGoldmanSetup::IDC_LABEL_PERM_CL, 258, 102, 14, 9}, "Cl", false},
    {{CGoldmanSetup::IDC_LABEL_CL_DISTRIBUTION, 256, 117, 110, 9}, "Chloride distribution", false},
    {{CGoldmanSetup::IDC_LABEL_RATIO, 256, 164, 70, 20}, "Na: K perm ratio\n(log scale)", false},
    {{CGoldmanSetup::IDC_LABEL_VM, 116, 22, 76, 9}, "Membrane potential", false},
};

// The places of the ten numeric edits, in the order of their spin records.
constexpr Place kEditPlaces[CGoldmanSetup::kEditCount] = {
    {CGoldmanSetup::IDC_TEMPERATURE, 296, 20, 44, 13}, {CGoldmanSetup::IDC_K_OUT, 38, 98, 38, 13},
    {CGoldmanSetup::IDC_NA_OUT, 38, 116, 38, 13},      {CGoldmanSetup::IDC_CL_OUT, 38, 134, 38, 13},
    {CGoldmanSetup::IDC_K_IN, 120, 98, 38, 13},        {CGoldmanSetup::IDC_NA_IN, 120, 116, 38, 13},
    {CGoldmanSetup::IDC_CL_IN, 120, 134, 38, 13},      {CGoldmanSetup::IDC_PK, 276, 68, 50, 13},
    {CGoldmanSetup::IDC_PNA, 276, 84, 50, 13},         {CGoldmanSetup::IDC_PCL, 276, 100, 50, 13},
};

constexpr Place kRegulated = {CGoldmanSetup::IDC_REGULATED, 258, 128, 58, 11};
constexpr Place kPassive = {CGoldmanSetup::IDC_PASSIVE, 318, 128, 54, 11};
constexpr Place kSlider = {CGoldmanSetup::IDC_RATIO_SLIDER, 256, 148, 116, 14};
// Kept out of kEditPlaces because the ratio is no parameter of its own: it follows from P(Na) and
// P(K), so its text is read and checked by OnRatioEditLeft instead of by m_edits.
constexpr Place kRatioEdit = {CGoldmanSetup::IDC_RATIO, 328, 166, 44, 13};
constexpr Place kThermometer = {CGoldmanSetup::IDC_THERMOMETER, 258, 16, 8, 20};

// Position and size are converted separately, so a right or bottom edge may differ by a rounding
// pixel from the converted sum of the two.
QRect Pixels(const Place& p)
{
    return QRect(DluToPixelsX(p.x), DluToPixelsY(p.y), DluToPixelsX(p.cx), DluToPixelsY(p.cy));
}

// Draws the thermometer from the label's size, so it follows the dialog scaling. For 12 by 33
// pixels the bulb is min(12, 11) = 11 wide, the glass tube 22 high, and the red column runs from
// row 11 to 27.5, ending near the bulb's middle so that no gap shows between them.
QPixmap ThermometerPicture(QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = size.width();
    const int bulb = std::min(w, size.height() / 3);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(w / 2.0 - 2.5, 1, 5, size.height() - bulb), 2.5, 2.5);
    p.setBrush(QColor(220, 0, 0));
    p.drawEllipse(QRectF((w - bulb) / 2.0, size.height() - bulb - 0.5, bulb, bulb));
    p.fillRect(QRectF(w / 2.0 - 1, size.height() / 3.0, 2, size.height() * 2 / 3.0 - bulb / 2.0), QColor(220, 0, 0));
    return picture;
}

} // namespace

// Controls come first, since the later steps look them up by id. No data is needed yet: the
// command handlers ask for it when they run.
CGoldmanSetup::CGoldmanSetup(QWidget* parent) : CBaseSetup(parent)
{
    CreateControls();
    AddCommand(
        ID_CONFIGURE_VIEW, [this] { OnConfigureView(); },
        [this](CCmdUI* ui) {
            // The model runs whenever it is shown, so the run state is no reason to refuse.
            const CGoldmanData* d = Data();
            // Refused while the setup is locked or no data is attached.
            ui->Enable(d && !d->m_bLockSetup);
        });
    AddCommand(ID_SET_PUZZLE, [this] { OnSetPuzzle(); });
    AddCommand(ID_COPY_SETUP_IMAGE, [this] { CopyViewImage(); });
}

// Null when the view has no data or data of another model, so callers check it before use.
CGoldmanData* CGoldmanSetup::Data() const
{
    return dynamic_cast<CGoldmanData*>(GetData());
}

// ---- Controls ----

void CGoldmanSetup::CreateControls()
{
    for (const Place& f : kFrames) {
        auto* frame = NewControl<QWidget>(this, f.id);
        frame->setGeometry(Pixels(f));
        frame->hide(); // only its place counts
    }
    for (const LabelPlace& l : kLabels) {
        auto* label = NewControl<QLabel>(this, l.place.id, QString::fromUtf8(l.text));
        label->setGeometry(Pixels(l.place));
        if (l.place.id == CGoldmanSetup::IDC_LABEL_VM)
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter); // beside the electrode
        // The headings alone are set in bold at a fixed pixel size; the other labels keep the
        // form's font.
        if (l.bold) {
            QFont font = label->font();
            font.setPixelSize(14);
            font.setWeight(QFont::Bold);
            label->setFont(font);
        }
    }
    auto* thermometer = NewControl<QLabel>(this, IDC_THERMOMETER);
    thermometer->setGeometry(Pixels(kThermometer));
    thermometer->setPixmap(ThermometerPicture(thermometer->size()));

    for (const Place& p : kEditPlaces) {
        auto* edit = NewControl<QLineEdit>(this, p.id);
        edit->setGeometry(Pixels(p));
    }
    // Needs the edits made just above, since the parameter table refers to them by id. The values
    // are attached later, by Bind in OnInitialUpdate.
    m_edits.Create(this, CGoldmanData::ParamTable());
    auto* ratio = NewControl<CEditEnter>(this, IDC_RATIO);
    ratio->setGeometry(Pixels(kRatioEdit));
    // Lets eventFilter see the edit lose the focus, which is when a typed ratio is taken.
    ratio->installEventFilter(this);

    for (const Place& p : {kRegulated, kPassive}) {
        auto* radio =
            new QRadioButton(p.id == IDC_REGULATED ? QStringLiteral("Regulated") : QStringLiteral("Passive"), this);
        SetDlgCtrlID(radio, p.id);
        radio->setGeometry(Pixels(p));
        // Uses clicked, not toggled: setChecked in ShowAllValues emits no clicked, so showing the
        // stored choice is not mistaken for a new one and does not mark the document modified.
        connect(radio, &QRadioButton::clicked, this,
                [this, passive = p.id == IDC_PASSIVE] { OnChlorideChoice(passive); });
    }
    GroupRadios(this, {IDC_REGULATED, IDC_PASSIVE});

    m_pSlider = new QSlider(Qt::Horizontal, this);
    SetDlgCtrlID(m_pSlider, IDC_RATIO_SLIDER);
    m_pSlider->setGeometry(Pixels(kSlider));
    // Positions are whole numbers on a log scale; RatioFromSliderPos and SliderPosFromRatio
    // convert between them and ratios.
    m_pSlider->setRange(CGoldmanData::kSliderMin, CGoldmanData::kSliderMax);
    m_pSlider->setSingleStep(10);
    m_pSlider->setPageStep(250);
    // valueChanged also fires when code moves the slider, so ShowRatio and OnRatioEditLeft block
    // its signals around setValue.
    connect(m_pSlider, &QSlider::valueChanged, this, [this](int position) { OnRatioSlider(position); });

    // An invisible button of no size that takes the focus at the end of OnInitialUpdate, so that
    // the form does not open with the caret in a value.
    auto* focus = NewControl<QPushButton>(this, IDC_FOCUS_HOLDER);
    focus->setGeometry(0, 0, 0, 0);
    focus->setFlat(true);
}

// Turns the hidden frames' geometry into the rectangles the painting uses. It must run after
// CreateControls and before m_bReady is set, because OnDraw relies on these rectangles from then
// on.
void CGoldmanSetup::RecordFrames()
{
    auto rectOf = [this](int id) { return CRect::From(GetDlgItem(this, id)->geometry()); };
    m_rcBath = rectOf(IDC_FRAME_BATH);
    m_rcCell = rectOf(IDC_FRAME_CELL);
    m_rcConcentrations = rectOf(IDC_FRAME_CONCENTRATIONS);
    m_rcTemperature = rectOf(IDC_FRAME_TEMPERATURE);
    m_rcPore = rectOf(IDC_FRAME_PORE);
    m_rcPermeabilities = rectOf(IDC_FRAME_PERMEABILITIES);
    m_rcElectrodeTip = rectOf(IDC_FRAME_ELECTRODE_TIP);
    m_rcElectrodeShaft = rectOf(IDC_FRAME_ELECTRODE_SHAFT);
    m_rcScaleArea = rectOf(IDC_FRAME_SCALE_AREA);
    m_rcScale = rectOf(IDC_FRAME_SCALE);
}

void CGoldmanSetup::OnInitialUpdate()
{
    CGoldmanData* d = Data();
    m_toolTip.Create(this);
    // The flag keeps a second initial update of this view from overwriting notes the user has
    // edited.
    if (!m_bNotesStreamed && GetDocument()) {
        GetDocument()->SetNotesRtf(QByteArray(kNotes));
        m_bNotesStreamed = true;
    }
    RecordFrames();
    if (!d)
        return;
    // The edits must be bound before ShowAllValues refreshes them from the data.
    m_edits.Bind(CGoldmanData::ParamTable(), *d);
    m_edits.AddTooltips(m_toolTip);
    // The order matters: the automatic range is fitted to the calculated potentials, and the axis
    // limits then start from that range.
    d->Calculate();
    d->RecalcAutoRange();
    d->m_axisTop = d->m_autoMax;
    d->m_axisBottom = d->m_autoMin;
    m_toolTip.AddTool(GetDlgItem(this, IDC_REGULATED),
                      QStringLiteral("The intracellular chloride concentration is regulated"));
    m_toolTip.AddTool(GetDlgItem(this, IDC_PASSIVE),
                      QStringLiteral("Chloride distributes passively so its intracellular concentration changes to "
                                     "achieve equilibrium at the resting potential"));
    m_toolTip.AddTool(GetDlgItem(this, IDC_RATIO), QStringLiteral("Ratio of Na : K permeability"));
    // Set before the calls below, because ShowAllValues and ShowHideControls return at once while
    // it is false.
    m_bReady = true;
    ShowAllValues();
    ShowRatio();
    ShowHideControls();
    ColourLabels();
    GetDlgItem(this, IDC_FOCUS_HOLDER)->setFocus();
}

// Hint 1 recalculates and shows everything again, the ratio included. HINT_VIEW_FLAGS does so for
// changed flags and repaints the whole form, while deleted add-ins need only a repaint. The
// add-ins case is handled before the data check, so it works without data.
void CGoldmanSetup::OnUpdate(int hint)
{
    if (hint == HINT_ADDINS_DELETED) {
        update();
        return;
    }
    CGoldmanData* d = Data();
    if (!m_bReady || !d)
        return;
    if (hint == 1) {
        d->Calculate();
        ShowAllValues();
        ShowRatio();
        ShowHideControls();
        ColourLabels();
        RecalcAutoRange();
    } else if (hint == HINT_VIEW_FLAGS) {
        ShowHideControls();
        d->Calculate();
        ColourLabels();
        ShowAllValues();
        RecalcAutoRange();
        update();
    }
}

// Takes an index into the parameter table, such as CGoldmanData::SpinClIn, not a control id. The
// index is not checked, so it must lie within the table.
CNumericEditWithSpin* CGoldmanSetup::Edit(int record) const
{
    return m_edits.Edit(CGoldmanData::ParamTable()[size_t(record)].edit);
}

LRESULT CGoldmanSetup::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // wParam identifies the edit that changed. m_edits handles the change first, and only then
    // does OnValueEdited calculate from the data.
    if (message == WM_NUMERIC_CHANGED) {
        m_edits.OnValueChanged(int(wParam));
        OnValueEdited();
        return 0;
    }
    return CBaseSetup::OnMessage(message, wParam, lParam);
}

// The ratio edit is named here because m_edits does not own it.
bool CGoldmanSetup::IsEditableControl(int id) const
{
    return id == IDC_RATIO || m_edits.Owns(id);
}

// ---- Values ----

void CGoldmanSetup::ShowAllValues()
{
    const CGoldmanData* d = Data();
    if (!d || !m_bReady)
        return;
    // Shown as they are: a value from the passive chloride may lie outside the limits the
    // user's typing keeps to.
    m_edits.Refresh();
    static_cast<QRadioButton*>(GetDlgItem(this, d->m_clPassive ? IDC_PASSIVE : IDC_REGULATED))->setChecked(true);
}

// Derives the ratio from the data's permeabilities and shows it as text and slider position. Also
// used to put back the true ratio after a refused entry.
void CGoldmanSetup::ShowRatio()
{
    const CGoldmanData* d = Data();
    if (!d)
        return;
    m_ratio = d->NaKRatio();
    SetDlgItemText(this, IDC_RATIO, FormatC("%g", m_ratio));
    // Without this the move would call OnRatioSlider, which would write the ratio of the rounded
    // slider position back into the data.
    const QSignalBlocker quiet(m_pSlider);
    m_pSlider->setValue(d->RatioSliderPos());
}

void CGoldmanSetup::OnValueEdited()
{
    CGoldmanData* d = Data();
    if (!d || !m_bReady)
        return;
    d->Calculate();
    // With passive chloride Calculate also changes the inside concentration, so that edit is
    // refreshed. The other inputs are left as they are.
    if (d->m_clPassive)
        Edit(CGoldmanData::SpinClIn)->Refresh();
    ShowRatio();
    RecalcAutoRange();
    SetDocumentModified();
}

// Calculates before showing, so that a switch to passive displays the new inside chloride at once,
// and then locks or unlocks its edit.
void CGoldmanSetup::OnChlorideChoice(bool passive)
{
    CGoldmanData* d = Data();
    if (!d)
        return;
    d->m_clPassive = passive ? 1 : 0;
    d->Calculate();
    ShowAllValues();
    EnableClIn();
    RecalcAutoRange();
    SetDocumentModified();
}

void CGoldmanSetup::OnRatioSlider(int position)
{
    CGoldmanData* d = Data();
    if (!d)
        return;
    // Without a K permeability no Na permeability follows from a ratio: the slider
    // stays at its end.
    if (d->ApplyNaKRatio(CGoldmanData::RatioFromSliderPos(position))) {
        // The exact ratio of this position is shown, not one worked out again from the
        // permeabilities.
        m_ratio = CGoldmanData::RatioFromSliderPos(position);
        SetDlgItemText(this, IDC_RATIO, FormatC("%g", m_ratio));
    } else {
        ShowRatio();
    }
    ShowAllValues();
    RecalcAutoRange();
    SetDocumentModified();
}

// Takes a typed ratio once the edit is left. Text the user has not changed is ignored, so merely
// tabbing through does not replace the ratio by its rounded display or mark the document modified.
void CGoldmanSetup::OnRatioEditLeft()
{
    CGoldmanData* d = Data();
    auto* edit = static_cast<QLineEdit*>(GetDlgItem(this, IDC_RATIO));
    if (!d || !edit->isModified())
        return;
    // Cleared before the message box can appear, so that a further focus change finds nothing left
    // to take and the message is not repeated.
    edit->setModified(false);
    double ratio = 0.0;
    // The range test is written as a negation so that a NaN, which fails both comparisons, is
    // refused too. Both ends, 0 and kMaxRatio, are accepted.
    if (!ScanValue(edit->text(), ratio) || !(ratio >= 0.0 && ratio <= CGoldmanData::kMaxRatio)) {
        AfxMessageBox(QStringLiteral("Please enter a number between 0 and 100000."), MB_OK | MB_ICONEXCLAMATION);
        ShowRatio();
        return;
    }
    if (d->ApplyNaKRatio(ratio)) {
        // Blocked so that the typed ratio stays exact; otherwise OnRatioSlider would replace it
        // with that of the nearest slider position.
        const QSignalBlocker quiet(m_pSlider);
        m_pSlider->setValue(CGoldmanData::SliderPosFromRatio(ratio));
        m_ratio = ratio;
    } else {
        ShowRatio();
    }
    ShowAllValues();
    RecalcAutoRange();
    SetDocumentModified();
}

bool CGoldmanSetup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched == GetDlgItem(this, IDC_RATIO)) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup such as the context menu does not count
        // as leaving the edit, so a half-typed ratio is not judged then.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            OnRatioEditLeft();
    }
    return CBaseSetup::eventFilter(watched, event);
}

// Expects calculated potentials, so callers run Calculate or apply a ratio first. It refits the
// range, informs the document's views and repaints only the scale, the one painted part here that
// depends on the potentials.
void CGoldmanSetup::RecalcAutoRange()
{
    CGoldmanData* d = Data();
    if (!d)
        return;
    d->RecalcAutoRange();
    if (GetDocument())
        GetDocument()->UpdateAllViews(0);
    update(m_rcScaleArea.ToQRect());
}

// ---- Show and hide ----

void CGoldmanSetup::ApplyPuzzleVisibility()
{
    // A hidden value stays in use; only its text goes.
    m_edits.ApplyPuzzle();
    // Comes after ApplyPuzzle so that passive chloride has the last word on whether this edit can
    // be used.
    EnableClIn();
}

// Needs the data to be present; ShowHideControls and OnChlorideChoice check that before coming
// here.
void CGoldmanSetup::EnableClIn()
{
    const CGoldmanData* d = Data();
    CNumericEditWithSpin* clIn = Edit(CGoldmanData::SpinClIn);
    // Passive chloride computes the inside concentration: it is shown, not typed.
    const bool enabled = d->m_puzzleShowClIn && !d->m_clPassive;
    clIn->setEnabled(enabled);
    clIn->GetSpin()->setEnabled(enabled);
}

// Applies the view and puzzle flags to the controls. m_onlyK overrides the rest: with it set, the
// Na and Cl rows, all permeabilities and the ratio go, leaving the K concentrations and, if its
// own flag allows, the temperature. With only m_showCl off, the Cl concentrations, P(Cl) and the
// chloride choice go.
void CGoldmanSetup::ShowHideControls()
{
    const CGoldmanData* d = Data();
    if (!d || !m_bReady)
        return;
    ApplyPuzzleVisibility();
    const bool notOnlyK = !d->m_onlyK;
    // Edits owned by m_edits are shown and hidden through it, since each has a spin besides its
    // text field; other controls are switched directly.
    auto show = [this](std::initializer_list<int> ids, bool shown) {
        for (int id : ids) {
            if (m_edits.Owns(id))
                m_edits.Show(id, shown);
            else
                GetDlgItem(this, id)->setVisible(shown);
        }
    };
    show({IDC_LABEL_CL, IDC_CL_OUT, IDC_CL_IN}, notOnlyK && d->m_showCl);
    show({IDC_LABEL_PERM_CL, IDC_PCL}, notOnlyK && d->m_showPerm && d->m_showCl);
    show({IDC_LABEL_CL_DISTRIBUTION, IDC_REGULATED, IDC_PASSIVE},
         notOnlyK && d->m_showPerm && d->m_showCl && d->m_offerClDistribution && d->m_puzzleShowClDistribution);
    show({IDC_LABEL_NA, IDC_NA_OUT, IDC_NA_IN}, notOnlyK);
    show({IDC_LABEL_PERM_NA, IDC_PNA}, notOnlyK && d->m_showPerm);
    show({IDC_RATIO_SLIDER, IDC_LABEL_RATIO}, notOnlyK && d->m_showRatioSlider);
    // The number needs m_puzzleShowPNa as well: P(K) times the ratio gives P(Na), which would
    // reveal a value the puzzle hides.
    show({IDC_RATIO}, notOnlyK && d->m_showRatioSlider && d->m_puzzleShowPNa);
    show({IDC_LABEL_PERM_TITLE, IDC_LABEL_PERCENT, IDC_LABEL_PERM_K, IDC_PK}, notOnlyK && d->m_showPerm);
    show({IDC_FRAME_TEMPERATURE, IDC_LABEL_TEMP_TITLE, IDC_LABEL_TEMP, IDC_THERMOMETER, IDC_TEMPERATURE},
         d->m_showTemperature);
    // The frames are places, never seen.
    GetDlgItem(this, IDC_FRAME_TEMPERATURE)->hide();
    // The painted outlines depend on the same flags, so the whole form is painted again.
    update();
}

// The membrane potential label takes the colour of its mark on the scale; the others are black.
// Called again on updates because that colour may have changed.
void CGoldmanSetup::ColourLabels()
{
    const CGoldmanData* d = Data();
    for (const LabelPlace& l : kLabels) {
        QWidget* label = GetDlgItem(this, l.place.id);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, l.place.id == IDC_LABEL_VM && d ? ToQColor(d->m_colourVm) : Qt::black);
        label->setPalette(p);
    }
}

// ---- Dialogs ----

void CGoldmanSetup::OnConfigureView()
{
    if (CGoldmanData* d = Data()) {
        CGoldmanConfigSetup dlg(*d, this);
        RunFlagsDialog(dlg, GetDocument());
    }
}

// Gives up if WarnNoPuzzlePassword returns false, before the dialog is made.
void CGoldmanSetup::OnSetPuzzle()
{
    CGoldmanData* d = Data();
    if (!d || !WarnNoPuzzlePassword())
        return;
    CGoldmanPuzzle dlg(*d, this);
    RunFlagsDialog(dlg, GetDocument());
}

// ---- Drawing ----

void CGoldmanSetup::OnDraw(CDC& dc)
{
    // Painted from back to front: background, bath, beaker, cell, electrode, then the dotted
    // frames, the scale and the add-ins. Until the view is ready only the background and the
    // add-ins are drawn.
    const CGoldmanData* d = Data();
    dc.FillSolidRect(CRect(0, 0, width(), height()), FromQColor(palette().color(QPalette::Window)));
    if (!d || !m_bReady) {
        DrawAddIns(dc);
        return;
    }
    const CPen oldPen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
    const CBrush oldBrush = dc.SelectObject(CBrush(RGB(0, 192, 192)));
    dc.Rectangle(m_rcBath);

    // The beaker, rising a sixth of the bath's height above the water.
    const int rim = m_rcBath.top - m_rcBath.Height() / 6;
    // The walls start above the water and the top stays open. For a bath 240 pixels high the rim
    // lies 240 / 6 = 40 pixels above its surface.
    dc.SelectObject(CPen(PS_SOLID, 3, RGB(0, 0, 0)));
    dc.MoveTo(m_rcBath.left, rim);
    dc.LineTo(m_rcBath.left, m_rcBath.bottom);
    dc.LineTo(m_rcBath.right, m_rcBath.bottom);
    dc.LineTo(m_rcBath.right, rim);

    dc.SelectObject(CPen(PS_SOLID, 3, RGB(255, 0, 0)));
    dc.SelectObject(CBrush(RGB(0, 255, 0)));
    dc.Ellipse(m_rcCell);

    dc.SelectStockObject(BLACK_PEN);
    dc.MoveTo(m_rcElectrodeTip.left, m_rcElectrodeTip.top);
    dc.LineTo(m_rcElectrodeTip.CenterPoint().x, m_rcElectrodeTip.bottom);
    dc.LineTo(m_rcElectrodeTip.right, m_rcElectrodeTip.top);
    dc.MoveTo(m_rcElectrodeShaft.left, m_rcElectrodeShaft.top);
    dc.LineTo(m_rcElectrodeShaft.left, m_rcElectrodeShaft.bottom);

    dc.SelectObject(CPen(PS_DOT, 1, RGB(0, 0, 0)));
    // The hollow brush keeps the cell visible inside the frames, and the transparent mode keeps
    // the gaps of the dotted lines from being filled.
    dc.SelectObject(CBrush::Hollow());
    dc.SetBkMode(TRANSPARENT);
    dc.Rectangle(m_rcConcentrations);
    if (d->m_showTemperature)
        dc.Rectangle(m_rcTemperature);
    // The pore and the line joining it to the permeability panel are drawn only together with that
    // panel, under the same condition as its controls.
    if (d->m_showPerm && !d->m_onlyK) {
        dc.Rectangle(m_rcPermeabilities);
        dc.Ellipse(m_rcPore);
        const int mid = m_rcPore.CenterPoint().y;
        dc.MoveTo(m_rcPore.right, mid);
        dc.LineTo(m_rcPermeabilities.left, mid);
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    DrawScale(dc);
    DrawAddIns(dc);
}

// Draws the potentials as marks on a horizontal line running from m_autoMin to m_autoMax. Called
// from OnDraw after its data check, so the data is taken as present.
void CGoldmanSetup::DrawScale(CDC& dc) const
{
    const CGoldmanData* d = Data();
    const CRect& area = m_rcScaleArea;
    const CRect& s = m_rcScale;
    dc.FillSolidRect(area, RGB(255, 255, 255));
    const CPen oldPen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
    const CBrush oldBrush = dc.SelectObject(CBrush::Hollow());
    dc.Rectangle(area);

    const int line = s.top + s.Height() / 2;
    const int w = s.Width();
    const int h = s.Height();
    auto xOf = [&](double e) { return s.left + goldman::PixelOnSpan(e, d->m_autoMin, d->m_autoMax, w); };
    dc.SelectObject(CPen(PS_SOLID, 2, RGB(255, 0, 255)));
    dc.MoveTo(s.left, s.top);
    dc.LineTo(s.left, s.bottom);
    dc.MoveTo(s.right, s.top);
    dc.LineTo(s.right, s.bottom);
    dc.MoveTo(s.left, line);
    dc.LineTo(s.right, line);
    const int zero = xOf(0.0);
    dc.MoveTo(zero, line - h / 4);
    // LineTo leaves out its end point, as in GDI, so the extra pixel makes the zero tick
    // symmetric: with the line at row 100 and h = 20 it covers rows 95 to 105.
    dc.LineTo(zero, line + h / 4 + 1);

    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(10);
    const QFont oldFont = dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    // Measured after the font is selected, since it centres the end labels and sets the spacing of
    // the rows below the line.
    const int textHeight = dc.GetTextExtent(QStringLiteral("0")).cy;
    const UINT oldAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
    // The ends are rounded to whole mV with their sign: 57.6 reads "+58 mV" and -91.2 reads "-91
    // mV".
    dc.TextOut(s.right + 10, line - textHeight / 2, FormatC("%+.0lf mV", d->m_autoMax));
    dc.TextOut(area.left + 20, line - textHeight / 2, FormatC("%+.0lf mV", d->m_autoMin));

    // Each shown potential: a tick to its label, the name ending at the tick and the
    // value starting there; the membrane potential above the line, the others below.
    auto mark = [&](const char* name, double e, COLORREF colour, int end, bool above) {
        const int x = xOf(e);
        dc.SelectObject(CPen(PS_SOLID, 1, colour));
        dc.MoveTo(x, line);
        dc.LineTo(x, end);
        dc.SetTextColor(colour);
        const UINT vertical = above ? TA_BOTTOM : TA_TOP;
        dc.SetTextAlign(TA_RIGHT | vertical);
        dc.TextOut(x, end, QString::fromLatin1(name));
        dc.SetTextAlign(TA_LEFT | vertical);
        dc.TextOut(x, end, FormatC(" %.2lf", e));
    };
    // Each potential has its own row, so labels do not cover each other when their values are
    // close. With the line at 100, h = 20 and text 16 high, Na ends at 110, K at 128, Cl at 146
    // and the membrane potential at 90. A hidden one leaves its row empty; the others do not move
    // up.
    const int half = h / 2;
    if (!d->m_onlyK && d->m_puzzleShowENa)
        mark("Na Eq:", d->m_ENa, d->m_colourENa, line + half, false);
    if (d->m_puzzleShowEK)
        mark("K Eq:", d->m_EK, d->m_colourEK, line + half + textHeight + 2, false);
    if (!d->m_onlyK && d->m_showCl && d->m_puzzleShowECl)
        mark("Cl Eq:", d->m_ECl, d->m_colourECl, line + half + 2 * textHeight + 4, false);
    if (d->m_puzzleShowVm)
        mark("Mem Pot:", d->m_Vm, d->m_colourVm, line - half, true);
    // The device context goes on to DrawAddIns, so its alignment, font, pen and brush are put
    // back.
    dc.SetTextAlign(oldAlign);
    dc.SelectObject(oldFont);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

IMPLEMENT_VIEW(CGoldmanSetup)
