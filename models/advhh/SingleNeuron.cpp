#include "models/advhh/SingleNeuron.h"

#include "membrane/MembraneSupport.h"
#include "membrane/UserEquations.h"
#include "models/advhh/Synapse.h"
#include "platform/Archive.h"

#include <cmath>

namespace {

// Exponential Euler: exact for a constant conductance and drive over the step.
double NextPotential(double v, double drive, double g, double c, double dt)
{
    if (!(c > 0)) {
        // No capacitance: the potential is at its steady state at once.
        return g > 0 ? drive / g : v;
    }
    if (!(g > 0)) {
        // The limit of the update as the conductance goes to 0.
        return v + dt * (drive - g * v) / c;
    }
    const double f = std::exp(-g * dt / c);
    return drive / g * (1 - f) + v * f;
}

} // namespace

CSingleNeuron::CSingleNeuron()
{
    m_bIntegrateAndFire = 0;
}

int CSingleNeuron::CarriesNa()
{
    if (CBaseNeuron::CarriesNa())
        return 1;
    for (int i = 0; i < m_nSynapses; ++i)
        if (m_pSynapses[i].m_bActive && m_pSynapses[i].m_dFractionNa > 0)
            return 1;
    return 0;
}

int CSingleNeuron::CarriesCa()
{
    if (CBaseNeuron::CarriesCa())
        return 1;
    for (int i = 0; i < m_nSynapses; ++i)
        if (m_pSynapses[i].m_bActive && m_pSynapses[i].m_dFractionCa > 0)
            return 1;
    return 0;
}

int CSingleNeuron::PrepareRun(bool voltageClamp, double startV)
{
    if (!CBaseNeuron::PrepareRun(startV))
        return 0;
    m_dPumpScale = m_dPumpFactor;
    const double area = CalcSurfaceArea() * 1e-8 * 1000;
    m_runSynapses.clear();
    for (int i = 0; i < m_nSynapses; ++i) {
        CSynapse& s = m_pSynapses[i];
        if (!s.m_bActive) {
            s.m_dCurrent = 0;
            s.m_dConductance = 0;
            continue;
        }
        m_runSynapses.push_back(&s);
        if (s.m_dFractionCa > 0)
            m_bTrackCa = 1;
        if (s.m_dFractionNa > 0)
            m_bTrackNa = 1;
        s.PrepareRun(&m_dCaCurrent, &m_dNaCurrent, area, m_dECa, m_dENa, m_dV);
        m_dTotalCurrent += s.m_dCurrent;
    }
    if (m_dMembraneNoise > 0)
        SetUniformRange(-m_dMembraneNoise, m_dMembraneNoise);
    if (m_bTrackNa) {
        m_dPumpCurrent = CalcNaPumpCurrent();
        m_dTotalCurrent += m_dPumpCurrent;
    }
    if (!voltageClamp)
        m_dTotalCurrent = -m_dTotalCurrent;
    return 1;
}

int CSingleNeuron::Step(bool voltageClamp, bool noSynapses, double stimulus, double t, double dt)
{
    double sumGE = 0;
    double sumI = 0;
    double sumG = 0;
    m_dCaCurrent = 0;
    m_dNaCurrent = 0;
    if (!voltageClamp)
        m_dExtraCurrent = stimulus;
    if (!noSynapses) {
        for (CSynapse* type : m_runSynapses) {
            CSynapse& s = *type;
            // One made inactive during the run leaves it at once.
            if (!s.m_bActive)
                continue;
            sumGE += s.GetConductance(&m_dCaCurrent, &m_dNaCurrent, t, m_dECa, m_dENa, m_dV);
            sumI += s.m_dCurrent;
            sumG += s.m_dConductance;
        }
    }
    // Every gate and pool moves from the old potential; the potential last.
    const int ok = SumChannelCurrents(&sumGE, &sumI, &sumG, dt);
    if (!ok)
        return 0;
    UpdateIonConcentrations(dt);
    const double drive = sumGE + m_dLeakGxE;
    const double g = m_dTotalLeakG + sumG;
    m_dLeakCurrent = (m_dV - m_dWorking[kLeakE]) * m_dTotalLeakG;
    m_dTotalCurrent = m_dLeakCurrent + sumI + m_dPumpCurrent;
    if (voltageClamp) {
        // The clamp sets the potential; the current it supplies includes the GHK channels'.
        m_dTotalCurrent += m_dGHKCurrent;
        return FitsTraces();
    }
    m_dV = NextPotential(m_dV, drive + m_dExtraCurrent - m_dPumpCurrent - m_dGHKCurrent, g, m_dTotalCap, dt);
    if (m_dMembraneNoise > 0)
        m_dV += DrawUniform();
    m_dTotalCurrent = -(m_dTotalCurrent - m_dExtraCurrent + m_dGHKCurrent);
    return FitsTraces();
}

int CSingleNeuron::FitsTraces() const
{
    // Every other value of the step follows from these, or has been summed into them.
    if (FitsSample(m_dV) && FitsSample(m_dTotalCurrent) && FitsSample(m_dCa) && FitsSample(m_dNa) &&
        FitsSample(m_dECa) && FitsSample(m_dENa)) [[likely]]
        return 1;
    ReportImpossiblePotential();
    return 0;
}

void CSingleNeuron::Serialize(CArchive& ar)
{
    CBaseNeuron::Serialize(ar);
    if (ar.IsStoring()) {
        ar << QStringLiteral("start CSingleNeuron") << kVersion << QStringLiteral("end CSingleNeuron");
        return;
    }
    QString tag;
    ar >> tag;
    CArchive::CheckVersion(ar.ReadInt(), kVersion, "CSingleNeuron::Serialize");
    ar >> tag;
    m_bIntegrateAndFire = 0;
}
