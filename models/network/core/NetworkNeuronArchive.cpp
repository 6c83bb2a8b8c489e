// A network neuron's archive and its description text.
#include "models/network/core/NetworkNeuron.h"

#include "controls/NumericSpinProps.h"
#include "controls/SpinRecordRun.h"
#include "membrane/VoltDepChan.h"
#include "modelbase/AddInRecord.h"
#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/ArchiveLists.h"
#include "platform/CFormat.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

namespace {
// The text the network neuron's own record opens with, as stored.
constexpr auto kNeuronMarker = StoredText("Network Neuron");

// An interval is a time: a negative one from a file (or one that is not a finite number)
// means no input. (Both compares fail for a NaN.)
double ValidInterval(double t)
{
    return t >= 0 && t <= DBL_MAX ? t : 0.0;
}

// A value held to the limits of its edit's record, as the neuron's reader holds it.
double HeldToEdit(const char* what, double v, int record)
{
    const CNumericSpinProps& edit = CBaseNeuron::DefaultRecords().m_spinProps[record];
    return CheckWithin(what, v, edit.m_dMin, edit.m_dMax);
}

double ReadEdit(CArchive& ar, const char* what, int record)
{
    double v = 0;
    ar >> v;
    return HeldToEdit(what, v, record);
}

// The values of the older layout that the present one keeps as they were read.
constexpr const char* kLegacyNames[CNetworkNeuron::kLegacyValues] = {
    "capacitance",        "Ca channel conductance",    "activation mid-point",
    "activation slope",   "activation time constant",  "inactivation mid-point",
    "inactivation slope", "inactivation time constant"};

// The zapped state and the spontaneous input of each type, as both layouts hold them.
constexpr qsizetype kSpontBytes = 4 + CNetworkNeuron::kTypes * (8 + 4);

template <class Fields> void ReadSpontaneous(Fields& f, CNetworkNeuron& n)
{
    // Nearly every neuron of a file is not zapped and has no spontaneous input: all zeros.
    if (f.SkipZeros(kSpontBytes)) {
        n.m_bZapped = 0;
        std::fill(std::begin(n.m_dSpontInterval), std::end(n.m_dSpontInterval), 0.0);
        std::fill(std::begin(n.m_nSpontDist), std::end(n.m_nSpontDist), 0);
        return;
    }
    n.m_bZapped = CheckSwitch("zapped switch", f.Int());
    for (int i = 0; i < CNetworkNeuron::kTypes; ++i) {
        n.m_dSpontInterval[i] = ValidInterval(f.Double());
        n.m_nSpontDist[i] = CheckSwitch("Poisson distribution switch", f.Int());
    }
}
} // namespace

void CNetworkNeuron::ReadSharedName(CArchive& ar)
{
    // Neurons of a network often have one name (a neuron added is a copy of the one
    // before it). Each read starts from the name the neuron read before in this load had,
    // which is kept when the file holds it again: such neurons share one text. The default
    // name is the program's own text, shared without a count to keep.
    QString& nameBefore = ar.TextReadBefore();
    if (nameBefore.isNull())
        nameBefore = DefaultName();
    name = nameBefore;
    if (!addinrecord::ReadOfHeldName(*this, ar))
        CAddIn::Serialize(ar);
    if (name.constData() == nameBefore.constData())
        return;
    if (name == DefaultName())
        name = DefaultName();
    nameBefore = name;
}

void CNetworkNeuron::Serialize(CArchive& ar)
{
    if (ar.IsLoading() && !IsOldLayout()) {
        ReadSharedName(ar);
    } else {
        CAddIn::Serialize(ar);
    }
    if (ar.IsStoring()) {
        ar.Write(kNeuronMarker);
        CBaseNeuron::Serialize(ar);
        ar << kVersion;
        ar.WriteSwitch(m_bZapped);
        for (int i = 0; i < kTypes; ++i) {
            ar << m_dSpontInterval[i];
            ar.WriteSwitch(m_nSpontDist[i]);
        }
        for (double v : m_dLegacy)
            ar << v;
        ar << std::int32_t(m_fillColour) << std::int32_t(m_secondColour) << m_dV;
        for (const CNumericSpinProps& record : *m_spinSpont)
            record.Write(ar);
        ar.WriteSwitch(m_bCompartment);
        return;
    }
    // Read, not compared.
    ReadOverMarker(ar, kNeuronMarker);
    if (IsOldLayout()) {
        ConvertLegacy(ar);
        return;
    }
    CBaseNeuron::Serialize(ar);
    const std::int32_t version = ar.ReadInt();
    CArchive::CheckVersion(version, kVersion, "CNetworkNeuron::Serialize");
    ReadStretch(ar, kSpontBytes + kLegacyValues * 8 + 2 * 4 + 8, [&](auto& f) {
        ReadSpontaneous(f, *this);
        for (int i = 0; i < kLegacyValues; ++i)
            m_dLegacy[i] = f.Finite(kLegacyNames[i]);
        m_fillColour = COLORREF(f.Int());
        m_secondColour = COLORREF(f.Int());
        m_dV = f.Finite("membrane potential");
    });
    static const SpinRecordRun spontRun(
        DefaultSpontRecords(), kTypes, [](auto& records, int i) -> auto& { return records[size_t(i)]; });
    if (version >= 1)
        spontRun.Read(ar, m_spinSpont);
    if (version >= 2)
        ReadSwitch(ar, m_bCompartment, "compartment switch");
}

namespace {
// The user's value, the working one and the varied one of a varied parameter.
void SetAll(CBaseNeuron& n, int param, double value)
{
    n.m_dMean[param] = n.m_dVaried[param] = n.m_dWorking[param] = value;
}

void SetGate(CChanGate& gate, const char* description, std::int32_t form, double mid, double slope, double tau)
{
    gate.m_strDescription = QString::fromLatin1(description);
    gate.m_nForm = form;
    gate.m_dVmid = mid;
    gate.m_dSmid = slope;
    gate.m_dTauMax = tau;
    gate.m_nOK[form == CChanGate::kSigmoidInfTau ? CChanGate::kOkPredefInfTau : CChanGate::kOkUserInfTau] = 1;
    gate.m_strInfEqn = FormatC("1 / (1 + 0.5 * exp(%lf * (v - %lf)))", -slope, mid);
}
} // namespace

void CNetworkNeuron::ConvertLegacy(CArchive& ar)
{
    m_bDrawsPending = false; // every varied value is set below
    ReadStretch(ar, kSpontBytes, [&](auto& f) { ReadSpontaneous(f, *this); });
    // Each value is held to the limits the present layout's reader holds it to, so that
    // what the conversion gives opens again once saved.
    // The old files kept the tonic input as a density over the 50 µm sphere they drew.
    m_dTonicCurrent = HeldToEdit("tonic current", ReadFinite(ar, "tonic current") * 0.07853981634, kSpinTonicCurrent);
    m_dMembraneNoise = ReadEdit(ar, "membrane noise", kSpinNoise);
    const double initialV = ReadEdit(ar, "initial membrane potential", kSpinInitialV);
    HeldToEdit("leak potential", initialV, kSpinLeakE);
    m_dNeuronFactor = ReadFinite(ar, "neuron size");
    m_dLegacy[0] = ReadEdit(ar, "capacitance", kSpinCapacitance);
    const double threshold = ReadEdit(ar, "threshold", kSpinThreshold);
    m_dRelAccommodation = ReadEdit(ar, "relative accommodation", kSpinRelAccommodation);
    m_dAccommodationTau = ReadEdit(ar, "accommodation time constant", kSpinAccommodationTau);
    const double ahpG = ReadEdit(ar, "AHP conductance", kSpinAhpG);
    m_dAhpTau = ReadEdit(ar, "AHP time constant", kSpinAhpTau);
    m_dLegacy[1] = ReadFinite(ar, "Ca channel conductance");
    m_dLegacy[2] = ReadFinite(ar, "activation mid-point");
    // Stored as its reciprocal; a 0 there (or one too small to invert) gives no slope rather
    // than an infinite one.
    const double inverseSlope = ReadFinite(ar, "activation slope");
    const double activationSlope = inverseSlope != 0 ? 1 / inverseSlope : 0.0;
    m_dLegacy[3] = std::isfinite(activationSlope) ? activationSlope : 0.0;
    m_dLegacy[4] = ReadFinite(ar, "activation time constant");
    m_dLegacy[5] = ReadFinite(ar, "inactivation mid-point");
    m_dLegacy[6] = ReadFinite(ar, "inactivation slope");
    m_dLegacy[7] = ReadFinite(ar, "inactivation time constant");
    ar >> name;
    std::int32_t fill = 0;
    ar >> fill;
    m_fillColour = COLORREF(fill);
    ar.ReadInt(); // the end marker, not compared

    m_dInitialV = m_dV = initialV;
    SetAll(*this, kLeakE, initialV);
    SetAll(*this, kThreshold, threshold);
    SetAll(*this, kAhpG, ahpG);
    SetAll(*this, kLeakG, 1.0);
    SetAll(*this, kCapacitance, m_dLegacy[0]);
    DeleteAllChannels();
    CVoltDepChan& ca = *AddFastNaChannel();
    ca.m_strDescription = QStringLiteral("Ca channel");
    ca.m_dMaxCond = ca.m_dMeanMaxCond = ca.m_dVariedMaxCond = m_dLegacy[1];
    if (m_dLegacy[1] > 0)
        m_dInitialV = m_dV = -40.0;
    SetGate(ca.Gate(0), "activation", CChanGate::kSigmoidInfTau, m_dLegacy[2], m_dLegacy[3], m_dLegacy[4] * 0.5);
    CChanGate& inactivation = ca.Gate(1);
    SetGate(inactivation, "inactivation", CChanGate::kUserInfTau, m_dLegacy[5], m_dLegacy[6], m_dLegacy[7] * 0.5);
    const double slope = m_dLegacy[6];
    const double mid = m_dLegacy[5];
    inactivation.m_strTauEqn =
        FormatC("(1 / (1 + (0.5 * exp(%lf * (v - %lf))))) * sqrt(0.5 * exp(%lf * (v - %lf))) * %lf", -slope, mid,
                -slope, mid, inactivation.m_dTauMax);
    for (CChanGate* gate : {&ca.Gate(0), &inactivation})
        gate->CompileEquations();
    ca.CheckLoadedValues();
}

void CNetworkNeuron::CheckLegacyNetworkValues(const NetworkLegacyValues& values)
{
    HeldToEdit("refractory period", values.refractory, kSpinRefractory);
    HeldToEdit("spike peak", values.spikePeak, kSpinSpikePeak);
    HeldToEdit("spike strength", values.spikeStrength, kSpinSpikeStrength);
    HeldToEdit("AHP potential", values.ahpEquilibrium, kSpinAhpE);
    CheckWithin("equilibrium potential of a channel", values.caEquilibrium, VoltDepChanLimits::kMinEquilibrium,
                VoltDepChanLimits::kMaxEquilibrium);
}

void CNetworkNeuron::ApplyLegacyNetworkValues(const NetworkLegacyValues& values)
{
    m_dRefractory = values.refractory;
    m_dSpikePeak = values.spikePeak;
    m_dSpikeStrength = values.spikeStrength;
    m_dAhpEquilibrium = values.ahpEquilibrium;
    if (ChannelCount() > 0)
        Channel(0).m_dEquilibrium = values.caEquilibrium;
}

QString CNetworkNeuron::GetDescriptionText() const
{
    QString t = QStringLiteral("Passive properties\tDiameter\tCapacitance\tLeak equilibrium\tLeak conductance\tInitial "
                               "membrane potential\n");
    t += FormatC("\t%lf\t%lf\t%lf\t%lf\t%lf\n", m_dDiameter, m_dWorking[kCapacitance], m_dWorking[kLeakE],
                 m_dWorking[kLeakG], m_dInitialV);
    if (m_bIntegrateAndFire) {
        t += QStringLiteral("Integrate-and-fire\tInitial threshold\tSpike peak\tSpike strength\tAbsolute refractory "
                            "period\tRelative accommodation\tAccommodation time constant\tAHP equilibrium "
                            "potential\tAHP conductance\tAHP time constant\n");
        t += FormatC("\t%lf\t%lf\t%lf\t%lf\t%lf\t%lf\t%lf\t%lf\t%lf\n", m_dWorking[kThreshold], m_dSpikePeak,
                     m_dSpikeStrength, m_dRefractory, m_dRelAccommodation, m_dAccommodationTau, m_dAhpEquilibrium,
                     m_dWorking[kAhpG], m_dAhpTau);
    } else {
        t += QStringLiteral("Integrate-and-fire\tFalse\n");
        if (ChannelCount() > 0)
            t += FormatC("Synapse trigger level\t%lf\n", m_dSynTriggerLevel);
    }
    t += GetCaParamsText() + GetNaParamsText();
    if (m_bCompartment)
        t += m_bCylinder ? FormatC("Compartment: Shape\tcylinder\nCompartment: Length\t%lf\n", m_dLength)
                         : QStringLiteral("Compartment: Shape\tsphere\n");
    bool any = false;
    for (int i = 0; i < kTypes; ++i) {
        if (m_dSpontInterval[i] <= 0)
            continue;
        any = true;
        t += FormatC("Spontaneous synaptic input\ttype\t%c\tdistribution\t%s\tfrequency\t%lf\n", char('a' + i),
                     m_nSpontDist[i] ? "Poisson" : "regular", 1000 / m_dSpontInterval[i]);
    }
    if (!any)
        t += QStringLiteral("Spontaneous synaptic input\tNone\n");
    t += m_dMembraneNoise > 0 ? FormatC("Membrane noise\t%lf\n", m_dMembraneNoise)
                              : QStringLiteral("Membrane noise\tNone\n");
    t += m_dTonicCurrent != 0 ? FormatC("Tonic current stimulus\t%lf\n", m_dTonicCurrent)
                              : QStringLiteral("Tonic current stimulus\tNone\n");
    t += m_bOUCurrent ? FormatC("Ornstein-Uhlenbeck stimulus\tTrue\n\tStandard deviation\t%lf\n\tTime constant\t%lf\n",
                                m_dOUCurrentSD, m_dOUCurrentTau)
                      : QStringLiteral("Ornstein-Uhlenbeck stimulus\tNone\n");
    t += GetChannelsText();
    if (m_releaseTypes.empty()) {
        t += QStringLiteral("Neuromodulator release type(s)\tNone\n");
    } else {
        t += QStringLiteral("Neuromodulator release type(s):\t");
        for (int m : m_releaseTypes)
            t += QLatin1Char(char('a' + m));
        t += QLatin1Char('\n');
    }
    return t;
}
