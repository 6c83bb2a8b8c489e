#include "models/goldman/GoldmanData.h"

#include "controls/Rounding.h"
#include "membrane/UserEquations.h"
#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <span>

IMPLEMENT_SERIAL(CGoldmanData, CAxonettaData, 1)

namespace {

// kT/e in mV per kelvin, and the offset from degrees Celsius this model has always used.
constexpr double kBoltzmannOverCharge = 0.08617333261986357;
constexpr double kZeroCelsius = 273.16;
constexpr std::int32_t kBlockMarker = 1234;
constexpr int kVersion = 2;

// Beyond this the exponential of a log ratio would overflow.
constexpr double kMaxLogRatio = 700.0;

// ln(num / den) of two sums of concentrations (times permeabilities). When no ion can
// cross (every permeability 0) both sums are 0 and no potential builds up: 0. A single
// empty sum (a concentration of 0 allowed by edited spin limits) gives the bounded limit
// rather than an infinite potential.
double LogRatio(double num, double den)
{
    const bool hasNum = num > 0.0;
    const bool hasDen = den > 0.0;
    if (!hasNum && !hasDen)
        return 0.0;
    if (!hasNum)
        return -kMaxLogRatio;
    if (!hasDen)
        return kMaxLogRatio;
    // Sums of huge values from a file may overflow.
    if (std::isinf(num) || std::isinf(den))
        return num == den ? 0.0 : std::isinf(num) ? kMaxLogRatio : -kMaxLogRatio;
    return std::clamp(std::log(num / den), -kMaxLogRatio, kMaxLogRatio);
}

using D = CGoldmanData;

template <int R> constexpr FieldRef<D, CNumericSpinProps> SpinRecordOf = ElementOf<&D::m_spinProps, R>;

// In the order of the spin records. Concentrations in mM; permeabilities shown and limited
// in percent of the normal K permeability.
constexpr ParamRow<D> kParams[D::SpinCount] = {
    {.name = "temperature",
     .edit = 1042,
     .spin = 1134,
     .value = FieldOf<&D::m_temperature>,
     .record = SpinRecordOf<D::SpinTemperature>,
     .minimum = 0.0,
     .maximum = 40.0,
     .format = "%.0lf",
     .puzzle = FieldOf<&D::m_puzzleShowTemperature>,
     .tooltip = "Set the temperature of the preparation"},
    {.name = "extracellular K concentration",
     .edit = 1049,
     .spin = 1108,
     .value = FieldOf<&D::m_KOut>,
     .record = SpinRecordOf<D::SpinKOut>,
     .minimum = 0.01,
     .maximum = 9999.0,
     .format = "%.0lf",
     .puzzle = FieldOf<&D::m_puzzleShowKOut>,
     .tooltip = "Set the extracellular potassium concentration"},
    {.name = "extracellular Na concentration",
     .edit = 1050,
     .spin = 1109,
     .value = FieldOf<&D::m_NaOut>,
     .record = SpinRecordOf<D::SpinNaOut>,
     .minimum = 0.01,
     .maximum = 9999.0,
     .format = "%.0lf",
     .puzzle = FieldOf<&D::m_puzzleShowNaOut>,
     .tooltip = "Set the extracellular sodium concentration"},
    {.name = "extracellular Cl concentration",
     .edit = 1066,
     .spin = 1110,
     .value = FieldOf<&D::m_ClOut>,
     .record = SpinRecordOf<D::SpinClOut>,
     .minimum = 0.01,
     .maximum = 9999.0,
     .format = "%.0lf",
     .puzzle = FieldOf<&D::m_puzzleShowClOut>,
     .tooltip = "Set the extracellular chloride concentration"},
    {.name = "intracellular K concentration",
     .edit = 1051,
     .spin = 1111,
     .value = FieldOf<&D::m_KIn>,
     .record = SpinRecordOf<D::SpinKIn>,
     .minimum = 0.01,
     .maximum = 9999.0,
     .format = "%.0lf",
     .puzzle = FieldOf<&D::m_puzzleShowKIn>,
     .tooltip = "Set the intracellular potassium concentration"},
    {.name = "intracellular Na concentration",
     .edit = 1052,
     .spin = 1112,
     .value = FieldOf<&D::m_NaIn>,
     .record = SpinRecordOf<D::SpinNaIn>,
     .minimum = 0.01,
     .maximum = 9999.0,
     .format = "%.0lf",
     .puzzle = FieldOf<&D::m_puzzleShowNaIn>,
     .tooltip = "Set the intracellular sodium concentration"},
    {.name = "intracellular Cl concentration",
     .edit = 1067,
     .spin = 1113,
     .value = FieldOf<&D::m_ClIn>,
     .record = SpinRecordOf<D::SpinClIn>,
     .minimum = 0.01,
     .maximum = 9999.0,
     .format = "%.0lf",
     .puzzle = FieldOf<&D::m_puzzleShowClIn>,
     .tooltip = "Set the intracellular chloride concentration"},
    {.name = "K permeability",
     .edit = 1119,
     .spin = 1122,
     .value = FieldOf<&D::m_PK>,
     .record = SpinRecordOf<D::SpinPK>,
     .minimum = 0.0,
     .maximum = 100000.0,
     .format = "%.0lf",
     .puzzle = FieldOf<&D::m_puzzleShowPK>,
     .tooltip = "Set the relative potassium permeability: 100 is normal",
     .scale = 100},
    {.name = "Na permeability",
     .edit = 1120,
     .spin = 1123,
     .value = FieldOf<&D::m_PNa>,
     .record = SpinRecordOf<D::SpinPNa>,
     .minimum = 0.0,
     .maximum = 100000.0,
     .format = "%.0lf",
     .puzzle = FieldOf<&D::m_puzzleShowPNa>,
     .tooltip = "Set the sodium permeability relative to normal (100%) potassium permeability",
     .scale = 100},
    {.name = "Cl permeability",
     .edit = 1121,
     .spin = 1124,
     .value = FieldOf<&D::m_PCl>,
     .record = SpinRecordOf<D::SpinPCl>,
     .minimum = 0.0,
     .maximum = 100000.0,
     .format = "%.0lf",
     .puzzle = FieldOf<&D::m_puzzleShowPCl>,
     .tooltip = "Set the chloride permeability relative to normal (100%) potassium permeability",
     .scale = 100},
};

double ThermalVoltage(double celsius)
{
    return (celsius + kZeroCelsius) * kBoltzmannOverCharge;
}

void FillHistory(boost::circular_buffer<float>& history, double value)
{
    history.set_capacity(CGoldmanData::kHistoryLength);
    history.assign(CGoldmanData::kHistoryLength, float(value));
}

// Whether every entry is the value as a step appends it, bit for bit (a potential that is
// not a number included).
bool HoldsOnly(const boost::circular_buffer<float>& history, double value)
{
    const auto bits = std::bit_cast<std::uint32_t>(float(value));
    return std::all_of(history.begin(), history.end(),
                       [bits](float entry) { return std::bit_cast<std::uint32_t>(entry) == bits; });
}

} // namespace

std::span<const ParamRow<CGoldmanData>> CGoldmanData::ParamTable()
{
    return kParams;
}

CGoldmanData::CGoldmanData()
{
    SetSpinDefaults(ParamTable(), *this);
    Calculate();
    FillHistory(m_noiseHistory, 0.0);
    FillHistory(m_VmHistory, m_Vm);
    FillHistory(m_ENaHistory, m_ENa);
    FillHistory(m_EKHistory, m_EK);
    FillHistory(m_EClHistory, m_ECl);
}

void CGoldmanData::KeepUnstoredFrom(const CAxonettaData* previous)
{
    const auto* old = dynamic_cast<const CGoldmanData*>(previous);
    if (!old) {
        FillHistory(m_noiseHistory, 0.0);
        FillHistory(m_VmHistory, m_Vm);
        FillHistory(m_ENaHistory, m_ENa);
        FillHistory(m_EKHistory, m_EK);
        FillHistory(m_EClHistory, m_ECl);
        return;
    }
    m_noiseHistory = old->m_noiseHistory;
    m_VmHistory = old->m_VmHistory;
    m_ENaHistory = old->m_ENaHistory;
    m_EKHistory = old->m_EKHistory;
    m_EClHistory = old->m_EClHistory;
    m_colourENa = old->m_colourENa;
    m_colourEK = old->m_colourEK;
    m_colourECl = old->m_colourECl;
    m_colourVm = old->m_colourVm;
    m_noiseOn = old->m_noiseOn;
    m_noiseSD = old->m_noiseSD;
}

void CGoldmanData::Calculate()
{
    const double kT = ThermalVoltage(m_temperature);
    m_EK = kT * LogRatio(m_KOut, m_KIn);
    if (m_onlyK) {
        m_Vm = m_EK;
        return;
    }
    const double pCl = m_showCl ? m_PCl : 0.0;
    m_ENa = kT * LogRatio(m_NaOut, m_NaIn);
    if (m_clPassive) {
        const double logRatio = LogRatio(m_NaOut * m_PNa + m_KOut * m_PK, m_NaIn * m_PNa + m_KIn * m_PK);
        m_Vm = kT * logRatio;
        m_ECl = m_Vm;
        // Cl at equilibrium at the membrane potential: ln(ClIn / ClOut) = Vm / kT.
        m_ClIn = std::clamp(m_ClOut * std::exp(logRatio), -DBL_MAX, DBL_MAX); // stays storable
        return;
    }
    m_ECl = kT * LogRatio(m_ClIn, m_ClOut); // an anion: inside over outside
    m_Vm = kT * LogRatio(m_NaOut * m_PNa + m_KOut * m_PK + m_ClIn * pCl, m_NaIn * m_PNa + m_KIn * m_PK + m_ClOut * pCl);
}

void CGoldmanData::IdleStep()
{
    m_VmHistory.push_back(float(m_Vm));
    m_noiseHistory.push_back(m_noiseOn ? float(DrawStandardNormal() * m_noiseSD) : 0.0f);
    m_ENaHistory.push_back(float(m_ENa));
    m_EKHistory.push_back(float(m_EK));
    m_EClHistory.push_back(float(m_ECl));
}

bool CGoldmanData::IsSteady() const
{
    // The oldest entries go first: while a change scrolls through, the first differs.
    return !m_noiseOn && HoldsOnly(m_noiseHistory, 0.0) && HoldsOnly(m_VmHistory, m_Vm) &&
           HoldsOnly(m_ENaHistory, m_ENa) && HoldsOnly(m_EKHistory, m_EK) && HoldsOnly(m_EClHistory, m_ECl);
}

void CGoldmanData::RecalcAutoRange()
{
    // Starting from +-100 keeps the rounding away from values at or below 0; a potential
    // that is not a number has no place on the chart.
    double hi = 100.0;
    double lo = -100.0;
    for (double e : {m_Vm, m_ENa, m_EK, m_ECl}) {
        if (std::isfinite(e)) {
            hi = std::max(hi, e);
            lo = std::min(lo, e);
        }
    }
    m_autoMax = RoundUpTo125(hi);
    m_autoMin = -RoundUpTo125(-lo);
}

bool CGoldmanData::SetAxisRange(double top, double bottom)
{
    if (!std::isfinite(top) || !std::isfinite(bottom) || !(top > bottom))
        return false;
    m_axisTop = top;
    m_axisBottom = bottom;
    return true;
}

int CGoldmanData::SliderPosFromRatio(double ratio)
{
    if (!(ratio >= 1e-5))
        return kSliderMin;
    const double pos = std::log10(ratio) * 1000.0;
    if (pos >= kSliderMax)
        return kSliderMax;
    return std::max(kSliderMin, int(std::lround(pos)));
}

double CGoldmanData::RatioFromSliderPos(int pos)
{
    if (pos < -3000)
        return 0.0;
    return std::pow(10.0, pos / 1000.0);
}

double CGoldmanData::NaKRatio() const
{
    if (!(m_PK > 0.0))
        return kMaxRatio;
    return m_PNa / m_PK;
}

int CGoldmanData::RatioSliderPos() const
{
    if (!(m_PK > 0.0))
        return kSliderMax;
    return SliderPosFromRatio(m_PNa / m_PK);
}

bool CGoldmanData::ApplyNaKRatio(double ratio)
{
    if (!(m_PK > 0.0))
        return false;
    m_PNa = m_PK * ratio;
    Calculate();
    return true;
}

namespace {

constexpr SwitchRow<D> kPassiveChloride = {FieldOf<&D::m_clPassive>, "passive chloride distribution switch"};

// The older layout holds only these two of the configuration's switches.
constexpr SwitchRow<D> kChloride = {FieldOf<&D::m_showCl>, "chloride switch"};
constexpr SwitchRow<D> kTemperature = {FieldOf<&D::m_showTemperature>, "temperature switch"};

// The configuration's switches in their stored order.
constexpr SwitchRow<D> kOptionSwitches[] = {
    {FieldOf<&D::m_onlyK>, "only potassium switch"},
    {FieldOf<&D::m_showPerm>, "permeabilities switch"},
    kChloride,
    kTemperature,
    {FieldOf<&D::m_showRatioSlider>, "ratio slider switch"},
    {FieldOf<&D::m_offerClDistribution>, "chloride distribution offered switch"},
};

// In their stored order; the older layout lacks the chloride distribution's.
constexpr SwitchRow<D> kPuzzleSwitches[] = {
    {FieldOf<&D::m_puzzleShowECl>, "Cl equilibrium puzzle switch"},
    {FieldOf<&D::m_puzzleShowClIn>, "intracellular Cl puzzle switch"},
    {FieldOf<&D::m_puzzleShowClOut>, "extracellular Cl puzzle switch"},
    {FieldOf<&D::m_puzzleShowPCl>, "Cl permeability puzzle switch"},
    {FieldOf<&D::m_puzzleShowEK>, "K equilibrium puzzle switch"},
    {FieldOf<&D::m_puzzleShowKIn>, "intracellular K puzzle switch"},
    {FieldOf<&D::m_puzzleShowKOut>, "extracellular K puzzle switch"},
    {FieldOf<&D::m_puzzleShowPK>, "K permeability puzzle switch"},
    {FieldOf<&D::m_puzzleShowVm>, "membrane puzzle switch"},
    {FieldOf<&D::m_puzzleShowENa>, "Na equilibrium puzzle switch"},
    {FieldOf<&D::m_puzzleShowNaIn>, "intracellular Na puzzle switch"},
    {FieldOf<&D::m_puzzleShowNaOut>, "extracellular Na puzzle switch"},
    {FieldOf<&D::m_puzzleShowPNa>, "Na permeability puzzle switch"},
    {FieldOf<&D::m_puzzleShowClDistribution>, "Cl distribution puzzle switch"},
    {FieldOf<&D::m_puzzleShowTemperature>, "temperature puzzle switch"},
};
constexpr size_t kClDistributionPuzzle = 13;

} // namespace

void CGoldmanData::ExchangeParameters(CArchive& ar)
{
    ExchangeSwitchRow(ar, kPassiveChloride, *this);
    for (double* v :
         {&m_ClIn, &m_ClOut, &m_PCl, &m_KIn, &m_KOut, &m_PK, &m_ENa, &m_NaIn, &m_NaOut, &m_PNa, &m_temperature})
        paramkit::Exchange(ar, *v);
    ExchangeSwitchRows(ar, kOptionSwitches, *this);
    ExchangeSwitchRows(ar, kPuzzleSwitches, *this);
    // Read by nothing: whatever a file holds is kept as it is.
    paramkit::Exchange(ar, m_reservedFlag);
}

void CGoldmanData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kBlockMarker << std::int32_t(kVersion);
        ExchangeParameters(ar);
        ExchangeRecords(ar, ParamTable(), *this);
        ar.WriteSwitch(m_autoscaleY);
        ar << m_axisTop << m_axisBottom << m_nSlowDown;
        CAxonettaData::Serialize(ar);
        ar << kBlockMarker;
        return;
    }

    ar.ReadInt(); // block marker
    if (IsOldLayout()) {
        SerializeLegacy(ar);
        CalculateAfterLoad();
        return;
    }
    const int version = ar.ReadInt();
    CArchive::CheckVersion(version, kVersion, "CGoldmanData::Serialize");
    ExchangeParameters(ar);
    ExchangeRecords(ar, ParamTable(), *this);
    if (version >= 1) {
        double top = 0.0;
        double bottom = 0.0;
        ReadSwitch(ar, m_autoscaleY, "autoscale Y switch");
        ar >> top >> bottom >> m_nSlowDown;
        // A range that cannot be drawn (top not above bottom) keeps the one in use.
        SetAxisRange(top, bottom);
        // A level beyond what the dialog allows would sleep for days per step.
        m_nSlowDown = std::clamp(m_nSlowDown, 0, kMaxSlowDown);
    }
    if (version >= 2)
        CAxonettaData::Serialize(ar);
    ar.ReadInt(); // end marker
    CalculateAfterLoad();
}

void CGoldmanData::SerializeLegacy(CArchive& ar)
{
    ExchangeSwitchRow(ar, kPassiveChloride, *this);
    for (double* v :
         {&m_ClIn, &m_ClOut, &m_PCl, &m_KIn, &m_KOut, &m_PK, &m_ENa, &m_NaIn, &m_NaOut, &m_PNa, &m_temperature})
        ar >> *v;
    ar.ReadInt();
    ExchangeSwitchRow(ar, kChloride, *this);
    ExchangeSwitchRow(ar, kTemperature, *this);
    ar.ReadInt();
    const std::span<const SwitchRow<D>> puzzles(kPuzzleSwitches);
    ExchangeSwitchRows(ar, puzzles.first(kClDistributionPuzzle), *this);
    ExchangeSwitchRows(ar, puzzles.subspan(kClDistributionPuzzle + 1), *this);
    ar >> m_reservedFlag;
    ar.ReadInt(); // end marker
}

void CGoldmanData::CalculateAfterLoad()
{
    // Held to what the edits take, whatever records the file holds; passive chloride
    // computes the inside concentration (below), which may lie beyond its edit's limits.
    for (int i = 0; i < SpinCount; ++i)
        if (i != SpinClIn || !m_clPassive)
            CheckLoadedValue(kParams[i], *this);
    // Passive or not, the inside concentration is kept as loaded under "only potassium".
    if (m_clPassive)
        paramkit::CheckLoaded(kParams[SpinClIn].name, m_ClIn, 0.0, DBL_MAX);
    // The stored E(Na) is never used (a file may even hold one that is not a number). With
    // "only potassium" Calculate leaves Na and Cl alone: they get the Nernst potentials of
    // the loaded concentrations.
    const double kT = ThermalVoltage(m_temperature);
    m_ENa = kT * LogRatio(m_NaOut, m_NaIn);
    m_ECl = kT * LogRatio(m_ClIn, m_ClOut);
    Calculate();
}
