/*
 * Keeps a spherical cell's diameter and its values per unit area as the base, and derives area,
 * volume, absolute values and resistances from them. When the user leaves an edit, eventFilter
 * calls OnEditLeft, which checks the text, turns it into a new diameter or a new specific value
 * and hands the diameter to SetCellValues; this recomputes the absolute values and rewrites the
 * edits. A change of diameter thus keeps the specific values and alters the absolute ones. The
 * chosen source decides which size edits are writable, and read-only ones are not read back.
 */
#include "controls/SizeNorm.h"

#include "controls/DialogValues.h"
#include "controls/EditEnter.h"
#include "controls/EditSupport.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Ui.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

} // namespace

// Only a lowercase e and no plus sign pass, so 1E5 and 1e+5 are refused, and words such as inf or
// nan fail on their letters. On failure value keeps what it had.
bool CheckCellValue(const QString& text, bool positive, double& value, QString& message)
{
    const QString t = text.trimmed();
    if (t.count(QLatin1Char('e')) > 1) {
        message = QStringLiteral("Error in scientific notation: too many 'e's.");
        return false;
    }
    const QString allowed = QStringLiteral(".-0123456789e");
    // An empty text never reaches ScanDouble. The length check after it refuses anything left over
    // behind the number, as in 1-2.
    bool ok = !t.isEmpty() && std::all_of(t.begin(), t.end(), [&](QChar c) { return allowed.contains(c); });
    double v = 0;
    qsizetype used = 0;
    // An exponent beyond double reads as infinity, which no cell value can be.
    ok = ok && ScanDouble(t, v, &used) && used == t.size() && std::isfinite(v);
    if (!ok) {
        message = QStringLiteral("The text should contain a single number.");
        return false;
    }
    if (positive && v <= 0) {
        message = QStringLiteral("The value must be positive.");
        return false;
    }
    value = v;
    return true;
}

CSizeNorm::CSizeNorm(CSizeNorm** slot, QWidget* parent) : CExTooltipDialog(IDD, parent), m_ppSlot(slot)
{
    setWindowTitle(QStringLiteral("Spherical Surface Scaling Helper"));
    Build();
    // The radio ids run without a gap in the order of Source, so id - IDC_EXPLICIT is the source;
    // SetSource relies on the same order to find the button.
    for (int id = IDC_EXPLICIT; id <= IDC_FROM_AREA; ++id)
        AddCommand(UINT(id), [this, id] { SetSource(id - IDC_EXPLICIT); });
    // Must follow Build, as ShowAll writes into the edits made there. It also replaces the initial
    // area of 1.0 with the one for the default diameter.
    SetCellValues(m_dDiameter);
}

void CSizeNorm::Build()
{
    auto* grid = new QGridLayout;
    const auto row = [this, grid](int r, int col, const QString& label, int id) {
        grid->addWidget(new QLabel(label, this), r, col * 2);
        auto* edit = new CEditEnter;
        SubclassDlgItem(edit, id, this);
        edit->installEventFilter(this);
        grid->addWidget(edit, r, col * 2 + 1);
    };
    row(0, 0, QStringLiteral("Diameter (µm)"), IDC_DIAMETER);
    row(1, 0, QStringLiteral("Volume (pL)"), IDC_VOLUME_PL);
    row(1, 1, QStringLiteral("Volume (µm³)"), IDC_VOLUME_UM3);
    row(2, 0, QStringLiteral("Surface area (µm²)"), IDC_AREA_UM2);
    row(2, 1, QStringLiteral("Surface area (cm²)"), IDC_AREA_CM2);
    row(3, 0, QStringLiteral("Stimulus (nA)"), IDC_STIM_ABS);
    row(3, 1, QStringLiteral("Stimulus density (µA/cm²)"), IDC_STIM_DENSITY);
    row(4, 0, QStringLiteral("Capacitance (pF)"), IDC_CAP_ABS);
    row(4, 1, QStringLiteral("Specific capacitance (µF/cm²)"), IDC_CAP_SPEC);
    row(5, 0, QStringLiteral("Conductance (nS)"), IDC_COND_ABS);
    row(5, 1, QStringLiteral("Specific conductance (mS/cm²)"), IDC_COND_SPEC);
    row(6, 0, QStringLiteral("Resistance (MΩ)"), IDC_RESISTANCE);
    row(6, 1, QStringLiteral("Area resistance (KΩ.cm²)"), IDC_AREA_RESISTANCE);

    auto* source = new QGroupBox(QStringLiteral("Diameter source"), this);
    auto* sourceRow = new QHBoxLayout(source);
    const std::pair<int, const char*> radios[] = {{IDC_EXPLICIT, "Explicit"},
                                                  {IDC_FROM_CAP, "Absolute capacitance"},
                                                  {IDC_FROM_VOLUME, "Volume"},
                                                  {IDC_FROM_AREA, "Surface area"}};
    for (auto [id, text] : radios) {
        auto* r = NewControl<QRadioButton>(source, id, QString::fromLatin1(text));
        sourceRow->addWidget(r);
    }
    auto* close = NewControl<QPushButton>(this, IDCANCEL, QStringLiteral("Close"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(source);
    root->addLayout(grid);
    root->addWidget(close, 0, Qt::AlignRight);

    const std::pair<int, const char*> tips[] = {
        {IDC_DIAMETER, "Cell diameter, either set explicitly or derived from another source."},
        {IDC_VOLUME_PL, "Cell volume (pL)"},
        {IDC_VOLUME_UM3, "Cell volume (µm³)"},
        {IDC_AREA_UM2, "Cell surface area (µm²)"},
        {IDC_AREA_CM2, "Cell surface area (specific unit value; cm²)"},
        {IDC_STIM_ABS, "Absolute stimulus value - the current injected into the neuron"},
        {IDC_STIM_DENSITY, "Stimulus density (injected current per unit area)"},
        {IDC_CAP_ABS, "Absolute cell capacitance"},
        {IDC_CAP_SPEC, "Capacitance per unit area"},
        {IDC_COND_ABS, "Absolute conductance"},
        {IDC_COND_SPEC, "Conductance per unit area"},
        {IDC_RESISTANCE, "Absolute (input) resistance"},
        {IDC_AREA_RESISTANCE, "Resistance per unit area"},
        {IDC_EXPLICIT, "Set the diameter explicitly"},
        {IDC_FROM_CAP, "Set the diameter from the absolute membrane capacitance; assume area specific capacitance of 1 "
                       "µF/cm²"},
        {IDC_FROM_VOLUME, "Set the diameter from the cell volume"},
        {IDC_FROM_AREA, "Set the diameter from the cell surface area"},
    };
    for (auto [id, tip] : tips)
        AddTooltip(id, QString::fromUtf8(tip));
}

void CSizeNorm::Open()
{
    InitDialog();
    SetSource(m_nSource);
    show();
}

// The radius is in µm, so the sphere's volume comes out in µm³, and 1000 µm³ make 1 pL: diameter
// 10 gives 125 * 4 * pi / 3000 = 0.524 pL.
double CSizeNorm::VolumePl() const
{
    const double r = m_dDiameter / 2;
    return r * r * r * 4 * kPi / 3000;
}

void CSizeNorm::SetCellValues(double diameter)
{
    m_dDiameter = diameter;
    // 1e-4 turns µm into cm. Diameter 10 gives r = 5e-4 cm and an area of 3.14e-6 cm², kept as
    // 3.14. With that factor of 1e6, µF/cm² gives pF and mS/cm² gives nS directly, while µA/cm²
    // gives pA and needs the division by 1000 for nA.
    const double r = diameter * 1e-4 / 2;
    m_dArea = 4 * kPi * r * r * 1e6;
    m_dCapAbs = m_dArea * m_dCapSpec;
    m_dCondAbs = m_dArea * m_dCondSpec;
    m_dStimAbs = m_dArea * m_dStimDensity / 1000;
    ShowAll();
}

void CSizeNorm::ShowAll()
{
    const auto show = [this](int id, double v) { FormatDoubleToDlgItem(this, id, -1, v); };
    show(IDC_DIAMETER, m_dDiameter);
    show(IDC_STIM_ABS, m_dStimAbs);
    show(IDC_STIM_DENSITY, m_dStimDensity);
    show(IDC_CAP_ABS, m_dCapAbs);
    show(IDC_CAP_SPEC, m_dCapSpec);
    show(IDC_COND_ABS, m_dCondAbs);
    show(IDC_COND_SPEC, m_dCondSpec);
    // From nS to MΩ: 4 nS give 250 MΩ. OnEditLeft refuses a conductance or resistance that is not
    // positive, since these values are divided by.
    show(IDC_RESISTANCE, 1000 / m_dCondAbs);
    show(IDC_AREA_RESISTANCE, 1 / m_dCondSpec);
    show(IDC_VOLUME_PL, VolumePl());
    show(IDC_VOLUME_UM3, VolumePl() * 1000);
    show(IDC_AREA_UM2, AreaCm2() * 1e8);
    show(IDC_AREA_CM2, AreaCm2());
}

void CSizeNorm::SetSource(int source)
{
    m_nSource = std::clamp(source, 0, 3);
    if (auto* r = qobject_cast<QRadioButton*>(GetDlgItem(IDC_EXPLICIT + m_nSource)))
        r->setChecked(true);
    // This source assumes 1 µF/cm²: the diameter stays and the absolute capacitance changes to
    // fit. The way back from capacitance to diameter in OnEditLeft holds only with that value.
    if (m_nSource == FromCapacitance) {
        m_dCapSpec = 1.0;
        SetCellValues(m_dDiameter);
    }
    UpdateWritable();
}

void CSizeNorm::UpdateWritable()
{
    const auto writable = [this](int id, bool on) { static_cast<QLineEdit*>(GetDlgItem(id))->setReadOnly(!on); };
    writable(IDC_DIAMETER, m_nSource == Explicit);
    writable(IDC_CAP_SPEC, m_nSource != FromCapacitance);
    writable(IDC_VOLUME_PL, m_nSource == FromVolume);
    writable(IDC_VOLUME_UM3, m_nSource == FromVolume);
    writable(IDC_AREA_UM2, m_nSource == FromArea);
    writable(IDC_AREA_CM2, m_nSource == FromArea);
}

bool CSizeNorm::Read(int id, bool positive, double& value)
{
    QString message;
    if (CheckCellValue(GetDlgItemText(id), positive, value, message))
        return true;
    {
        const EntryCheckScope scope; // the message box takes the focus: no check meanwhile
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
    // Puts the stored values back in place of the refused text.
    ShowAll();
    return false;
}

void CSizeNorm::OnEditLeft(int id)
{
    auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id));
    if (!edit || edit->isReadOnly())
        return;
    // An injected current may be zero or negative; the other quantities must be above zero.
    const bool positive = id != IDC_STIM_ABS && id != IDC_STIM_DENSITY;
    double v = 0;
    if (!Read(id, positive, v))
        return;
    double d = m_dDiameter;
    switch (id) {
    case IDC_DIAMETER:
        d = v;
        break;
    case IDC_STIM_ABS:
        // The size is not touched here, so m_dArea is still the right divisor. At diameter 10,
        // 0.01 nA gives 0.01 * 1000 / 3.14 = 3.18 µA/cm².
        m_dStimDensity = v * 1000 / m_dArea;
        break;
    case IDC_STIM_DENSITY:
        m_dStimDensity = v;
        break;
    case IDC_CAP_ABS:
        // At 1 µF/cm² the capacitance in pF equals m_dArea, so this inverts the area formula in
        // SetCellValues; the constant is 4 * pi * 1e6. 3.14 pF gives r = 5e-4 cm, hence diameter
        // 10. With another source the size stays and the specific capacitance takes the change.
        if (m_nSource == FromCapacitance)
            d = 2 * std::sqrt(v / 12566370.614359172) / 1e-4;
        else
            m_dCapSpec = v / m_dArea;
        break;
    case IDC_CAP_SPEC:
        m_dCapSpec = v;
        break;
    case IDC_COND_ABS:
        m_dCondSpec = v / m_dArea;
        break;
    case IDC_COND_SPEC:
        m_dCondSpec = v;
        break;
    case IDC_RESISTANCE:
        m_dCondSpec = 1000 / v / m_dArea;
        break;
    case IDC_AREA_RESISTANCE:
        m_dCondSpec = 1 / v;
        break;
    case IDC_VOLUME_PL:
        // The inverse of VolumePl: 0.524 pL gives cbrt(125) = 5 µm for the radius.
        d = 2 * std::cbrt(v * 3000 / (4 * kPi));
        break;
    case IDC_VOLUME_UM3:
        d = 2 * std::cbrt(v / 1000 * 3000 / (4 * kPi));
        break;
    case IDC_AREA_UM2:
        d = 2 * std::sqrt(v / (4 * kPi));
        break;
    case IDC_AREA_CM2:
        d = 2 * std::sqrt(v * 1e8 / (4 * kPi));
        break;
    default:
        return;
    }
    SetCellValues(d);
}

bool CSizeNorm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        auto* w = static_cast<QWidget*>(watched); // only the edits are watched
        if (IsUserLeaving(w, static_cast<QFocusEvent*>(event)))
            OnEditLeft(GetDlgCtrlID(w));
    }
    return CExTooltipDialog::eventFilter(watched, event);
}

void CSizeNorm::OnCancel()
{
    // The owner's pointer may hold another window by now, so it is cleared only if it still holds
    // this one. It must stay valid for as long as the window is open.
    if (m_ppSlot && *m_ppSlot == this)
        *m_ppSlot = nullptr;
    m_ppSlot = nullptr;
    // Not close(): this runs from the close event itself (title bar, Escape), where a
    // nested close is refused and the window would stay.
    hide();
    // Deletion waits for the event loop, because the close event may still be running on this
    // object.
    deleteLater();
}
