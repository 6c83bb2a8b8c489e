// A network neuron's archive and its description text.
#include "models/network/core/NetworkNeuron.h"

#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"
#include "platform/CFormat.h"

#include <cmath>

void CNetworkNeuron::Serialize(CArchive& ar)
{
    CAddIn::Serialize(ar);
    if (ar.IsStoring()) {
        ar << QStringLiteral("Network Neuron");
        CBaseNeuron::Serialize(ar);
        ar << kVersion << m_bZapped;
        for (int i = 0; i < kTypes; ++i)
            ar << m_dSpontInterval[i] << m_nSpontDist[i];
        for (double v : m_dLegacy)
            ar << v;
        ar << std::int32_t(m_fillColour) << std::int32_t(m_secondColour) << m_dV;
        for (const CNumericSpinProps& record : m_spinSpont)
            record.Write(ar);
        ar << m_bCompartment;
        return;
    }
    // The older layout of whole networks is converted by the network data's own reader.
    if (IsOldLayout())
        throw CArchiveException(CArchiveException::badValue,
                                QStringLiteral("Neurons of this older file layout cannot be read."));
    QString marker;
    ar >> marker;
    CBaseNeuron::Serialize(ar);
    const std::int32_t version = ar.ReadInt();
    CArchive::CheckVersion(version, kVersion, "CNetworkNeuron::Serialize");
    ar >> m_bZapped;
    for (int i = 0; i < kTypes; ++i)
        ar >> m_dSpontInterval[i] >> m_nSpontDist[i];
    for (double& v : m_dLegacy)
        ar >> v;
    std::int32_t fill = 0;
    std::int32_t second = 0;
    ar >> fill >> second >> m_dV;
    m_fillColour = COLORREF(fill);
    m_secondColour = COLORREF(second);
    if (version >= 1)
        for (CNumericSpinProps& record : m_spinSpont)
            record.Read(ar);
    if (version >= 2)
        ar >> m_bCompartment;
    // An interval is a time: a negative one from a file means no input.
    for (double& t : m_dSpontInterval)
        if (!(t >= 0) || !std::isfinite(t))
            t = 0;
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
