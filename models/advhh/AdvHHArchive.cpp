// The advanced HH model's block of the parameter file, in its current version and the
// four before it.
#include "models/advhh/AdvHHData.h"

#include "controls/OneValueDlgs.h"
#include "membrane/MembraneSupport.h"
#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"

#include <algorithm>
#include <cmath>

namespace {

// The option switches as the block stores them, by number; 0 is a reserved word.
constexpr int kStoredSwitches[] = {2,  5, 4,  3,  7,  1,  6,  8,  9,  10, 0, 0, 0, 0, 0, 18, 14, 22,
                                   23, 0, 15, 17, 20, 21, 16, 19, 25, 0,  0, 0, 0, 0, 0, 0,  0,  24};
// The refusal's name of option switch n. The channel options take three values; switch 13
// and switches 26 and 27 are set by no edit and are kept as they are.
constexpr const char* kSwitchNames[CAdvHHData::kSwitches + 1] = {
    nullptr,
    "clamp mode choice switch",
    "selected only switch",
    nullptr,
    "show synapses switch",
    "drugs switch",
    "extracellular Ca switch",
    "passive switch",
    "calcium control switch",
    "sodium control switch",
    "size switch",
    "traces switch",
    "manual stimulus switch",
    nullptr,
    "channel properties puzzle switch",
    "drug properties puzzle switch",
    "[Ca] external puzzle switch",
    "passive properties puzzle switch",
    "derived params puzzle switch",
    "neuron diameter puzzle switch",
    "calcium control puzzle switch",
    "sodium control puzzle switch",
    "direct block puzzle switch",
    "add/delete puzzle switch",
    "synapse properties puzzle switch",
    "trace display puzzle switch",
    nullptr,
    nullptr,
};
constexpr const char* kTypeShownSwitch = "trace shown switch";
constexpr const char* kCadmiumSwitch = "Cd switch";
constexpr const char* kDrugSwitch = "drug switch";
constexpr const char* kAdaptiveSwitch = "adaptive step switch";
constexpr int kOlderTraceTypes = 9;
constexpr int kMaxAxisSize = 9;
// The smallest step a run accepts: below it a sweep would take billions of steps.
constexpr double kMinStep = 0.0001;

CArchiveException Refusal(const QString& text)
{
    return CArchiveException(CArchiveException::badValue, text + QStringLiteral(" The file cannot be read."));
}

void Reserved(CArchive& ar, int count)
{
    for (int i = 0; i < count; ++i) {
        if (ar.IsStoring())
            ar << std::int32_t(0);
        else
            ar.ReadInt();
    }
}

// Option switch n of the model, written as a switch where it is one.
void WriteOption(CArchive& ar, int n, std::int32_t value)
{
    if (kSwitchNames[n])
        ar.WriteSwitch(value);
    else
        ar << value;
}

// Option switch n as read, refused by name where it is a switch unless not checked.
std::int32_t ReadOption(CArchive& ar, int n, bool checked = true)
{
    const std::int32_t value = ar.ReadInt();
    return checked && kSwitchNames[n] ? CheckSwitch(kSwitchNames[n], value) : value;
}

void ReservedDoubles(CArchive& ar, int count)
{
    for (int i = 0; i < count; ++i) {
        double v = 0;
        if (ar.IsStoring())
            ar << v;
        else
            ar >> v;
    }
}

} // namespace

bool CAdvHHData::ReadsModelData() const
{
    // Files of the older layout hold a block this program does not read.
    return !IsOldLayout();
}

void CAdvHHData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CScrollingScopeData::Serialize(ar);
        ar << QStringLiteral("start CAdvHHData") << kVersion;
        WriteBody(ar);
        ar << QStringLiteral("end CAdvHHData");
        return;
    }
    DeleteContents();
    // The older layout's block is not read: such files give their common block only.
    if (IsOldLayout()) {
        CAxonettaData::Serialize(ar);
        return;
    }
    CScrollingScopeData::Serialize(ar);
    QString tag;
    ar >> tag;
    const int version = ar.ReadInt();
    CArchive::CheckVersion(version, kVersion, "CAdvHHData::Serialize");
    ReadBody(ar, version);
    ar >> tag;
    CheckLoadedValues();
}

void CAdvHHData::WriteBody(CArchive& ar)
{
    for (int n : kStoredSwitches)
        WriteOption(ar, n, n ? Switch(n) : 0);
    ar << std::int32_t(0);
    for (int type = 0; type < kTraceTypes; ++type) {
        ar << std::int32_t(0);
        ar.WriteSwitch(m_bTypeShown[VOLTAGE_CLAMP][type]);
        ar.WriteSwitch(m_bTypeShown[CURRENT_CLAMP][type]);
        ar << std::int32_t(m_crType[type]);
    }
    ar << Switch(26) << Switch(27);
    SaveAxisRanges();
    for (int a = 0; a < kAxes; ++a) {
        ar.WriteSwitch(m_bAxisShown[VOLTAGE_CLAMP][a]);
        ar.WriteSwitch(m_bAxisShown[CURRENT_CLAMP][a]);
        ar << m_nAxisSize[VOLTAGE_CLAMP][a] << m_nAxisSize[CURRENT_CLAMP][a] << m_fTop[CURRENT_CLAMP][a]
           << m_fBottom[CURRENT_CLAMP][a] << m_fTop[VOLTAGE_CLAMP][a] << m_fBottom[VOLTAGE_CLAMP][a];
    }
    ar.WriteSwitch(m_bCadmium);
    for (const Drug& drug : m_drugs) {
        ar.WriteSwitch(drug.applied);
        ar << drug.list << drug.name;
    }
    ar << m_nClampMode;
    ExchangeValues(ar, ParamTable(), *this);
    Reserved(ar, 2);
    ar << m_dTriggerLevel << m_dPreTrigger;
    ReservedDoubles(ar, 2);
    Reserved(ar, 4);
    for (int n : {11, 12, 13})
        WriteOption(ar, n, Switch(n));
    ar << m_dSettling << m_dSpare;
    ar.WriteSwitch(m_bAdaptive);
    for (double limit : m_dAdaptive)
        ar << limit;
    ar << ExtracellularCa;
    for (CSynapse& synapse : m_synapses)
        synapse.Serialize(ar);
    m_neuron.Serialize(ar);
    ar << std::int32_t(m_traces.size());
    for (const auto& trace : m_traces)
        trace->Serialize(ar);
    ExchangeRecords(ar, ParamTable(), *this);
    ExchangeExpressions(ar);
    ar << std::int32_t(m_sampleTimes.size());
    for (const std::vector<float>& sweep : m_sampleTimes) {
        ar << std::int32_t(sweep.size());
        for (float time : sweep)
            ar << time;
    }
}

void CAdvHHData::ReadBody(CArchive& ar, int version)
{
    for (int n : kStoredSwitches) {
        // Older files' words for the two permissions they lacked are not checked.
        const std::int32_t value = ReadOption(ar, n, version >= 5 || (n != PZ_DERIVED && n != PZ_TRACES));
        if (n)
            Switch(n) = value;
    }
    // Older files had no such permissions: they were granted.
    if (version < 5)
        Switch(18) = Switch(25) = 1;
    ar.ReadInt();
    const int types = version >= 4 ? kTraceTypes : kOlderTraceTypes;
    for (int type = 0; type < types; ++type) {
        ar.ReadInt();
        ReadSwitch(ar, m_bTypeShown[VOLTAGE_CLAMP][type], kTypeShownSwitch);
        ReadSwitch(ar, m_bTypeShown[CURRENT_CLAMP][type], kTypeShownSwitch);
        m_crType[type] = COLORREF(ar.ReadInt());
    }
    ar >> Switch(26) >> Switch(27);
    for (int a = 0; a < kAxes; ++a) {
        ReadSwitch(ar, m_bAxisShown[VOLTAGE_CLAMP][a], "axis shown switch");
        ReadSwitch(ar, m_bAxisShown[CURRENT_CLAMP][a], "axis shown switch");
        ar >> m_nAxisSize[VOLTAGE_CLAMP][a] >> m_nAxisSize[CURRENT_CLAMP][a];
        for (float* end : {&m_fTop[CURRENT_CLAMP][a], &m_fBottom[CURRENT_CLAMP][a], &m_fTop[VOLTAGE_CLAMP][a],
                           &m_fBottom[VOLTAGE_CLAMP][a]}) {
            ar >> *end;
            if (!std::isfinite(*end))
                RefuseNotFinite("end of an axis", *end);
        }
        for (int mode = 0; mode < 2; ++mode) {
            // A share of the plot height outside what the dialog allows would lay the
            // axes out upside down or off the view.
            m_nAxisSize[mode][a] = std::clamp(m_nAxisSize[mode][a], 1, kMaxAxisSize);
            m_fDefTop[mode][a] = m_fTop[mode][a];
            m_fDefBottom[mode][a] = m_fBottom[mode][a];
        }
    }
    ReadSwitch(ar, m_bCadmium, kCadmiumSwitch);
    for (Drug& drug : m_drugs) {
        ReadSwitch(ar, drug.applied, kDrugSwitch);
        ar >> drug.list >> drug.name;
    }
    ar >> m_nClampMode;
    ExchangeValues(ar, ParamTable(), *this);
    Reserved(ar, 2);
    ar >> m_dTriggerLevel >> m_dPreTrigger;
    ReservedDoubles(ar, 2);
    Reserved(ar, 4);
    for (int n : {11, 12, 13})
        Switch(n) = ReadOption(ar, n);
    ar >> m_dSettling;
    m_dSpare = ReadFinite(ar, "spare value");
    ReadSwitch(ar, m_bAdaptive, kAdaptiveSwitch);
    for (double& limit : m_dAdaptive)
        ar >> limit;
    // The shared value changes only once the whole block has been read.
    double extracellularCa = 0;
    ar >> extracellularCa;
    for (CSynapse& synapse : m_synapses)
        synapse.Serialize(ar);
    m_neuron.Serialize(ar);
    // A trace holds at least its version, colour, style, activity, name and sweep count.
    const std::int32_t traces = ReadElementCount(ar, 22, "count of traces");
    AllocateTraces(traces);
    for (const auto& trace : m_traces)
        trace->Serialize(ar);
    if (version > 0)
        ExchangeRecords(ar, ParamTable(), *this);
    if (version > 1)
        ExchangeExpressions(ar);
    if (version > 2) {
        const std::int32_t sweeps = ReadElementCount(ar, 4, "count of sweeps");
        m_sampleTimes.assign(size_t(sweeps), {});
        for (std::vector<float>& sweep : m_sampleTimes) {
            sweep.resize(size_t(ReadElementCount(ar, 4, "count of sample times")));
            for (float& time : sweep)
                ar >> time;
        }
    }
    if (!(extracellularCa >= ExtracellularCaSpinProps.m_dMin && extracellularCa <= ExtracellularCaSpinProps.m_dMax))
        throw Refusal(
            QString::asprintf("The file holds an extracellular calcium concentration of %g mM.", extracellularCa));
    ExtracellularCa = extracellularCa;
}

void CAdvHHData::ExchangeExpressions(CArchive& ar)
{
    paramkit::ExchangeSwitch(ar, m_bUserEqnChoice, "user equation choice switch");
    paramkit::ExchangeSwitch(ar, m_bCCExpression, "current-clamp expression switch");
    if (ar.IsStoring())
        ar << m_strCCExpression;
    else
        ar >> m_strCCExpression;
    paramkit::ExchangeSwitch(ar, m_bVCExpression, "voltage-clamp expression switch");
    if (ar.IsStoring())
        ar << m_strVCExpression;
    else
        ar >> m_strVCExpression;
}

void CAdvHHData::CheckLoadedValues()
{
    if (m_nClampMode != CURRENT_CLAMP && m_nClampMode != VOLTAGE_CLAMP)
        throw Refusal(QString::asprintf("The file holds a clamp mode of %d.", m_nClampMode));
    ::CheckLoadedValues(ParamTable(), *this);
    // A step too small to advance the time, or to end a sweep in a sensible number of
    // steps, would never end the run.
    if (!(m_dStep >= kMinStep) || !std::isfinite(m_dStep) || !(m_dSweepDuration > 0) ||
        !(m_dSweepDuration + m_dStep > m_dSweepDuration) || !std::isfinite(m_dSweepDuration))
        throw Refusal(QString::asprintf("The file holds an integration step of %g ms for a sweep of %g ms.", m_dStep,
                                        m_dSweepDuration));
    for (int i = 0; i < ADAPTIVE_LIMITS; ++i)
        paramkit::CheckLoaded(kAdaptiveLimitRanges[i].name, m_dAdaptive[i], kAdaptiveLimitRanges[i].minimum,
                              kAdaptiveLimitRanges[i].maximum);
    // Held to what the results view's edits take; a settling time beyond its dialog's
    // limit would keep Start stepping for hours.
    paramkit::CheckLoaded("trigger level", m_dTriggerLevel, -200, 200);
    paramkit::CheckLoaded("pre-trigger time", m_dPreTrigger, 0, 999999);
    // Older files hold a small negative time for none.
    if (m_dSettling < 0 && m_dSettling >= -1e6)
        m_dSettling = 0;
    paramkit::CheckLoaded("settling time", m_dSettling, 0, CSettlingTime::kMaxMs);
    for (std::vector<float>& sweep : m_sampleTimes)
        for (float time : sweep)
            if (!std::isfinite(time))
                throw Refusal(QStringLiteral("The file holds a sample time that is not a number."));
    ApplyAxisRanges();
}
