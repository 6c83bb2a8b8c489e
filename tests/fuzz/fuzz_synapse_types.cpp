// One synapse type's archive, as a file or a paste gives it; the first byte chooses the
// kind and the older layout. A type that loads has finite laws and stores the same bytes
// each time it is stored and read back.
#include "FuzzSupport.h"

#include "modelbase/ArchiveState.h"
#include "models/network/core/SynapseTables.h"
#include "platform/Archive.h"

#include <cmath>

namespace {
template <class T> QByteArray Stored(T& t)
{
    CArchive out;
    t.Serialize(out);
    return out.Buffer();
}

template <class T> void RoundTrip(T& t)
{
    // This guard covers both the store and the read back, so a type loaded in the older layout is
    // still compared within one layout. No exception is caught here: a stored type that is refused
    // ends the fuzz run as a failure.
    const CArchiveVersionGuard guard;
    const QByteArray stored = Stored(t);
    T back;
    CArchive in(stored);
    back.Serialize(in);
    fuzz::Check(in.AtEnd() && Stored(back) == stored, "a synapse type stored twice differs");
}

bool Finite(double v)
{
    return std::isfinite(v);
}

// The guard lasts only for this call. On false, t may be partly filled, so the caller must drop
// it.
template <class T> bool Load(T& t, const QByteArray& bytes, bool oldLayout)
{
    const CArchiveVersionGuard guard(oldLayout ? 1 : kCurrentFileVersion);
    try {
        CArchive ar(bytes);
        t.Serialize(ar);
    } catch (const CArchiveException&) {
        return false;
    }
    return true;
}

// Laws that divide: finite at every potential, whatever was loaded (user equations apart).
void CheckLaws(CNetworkSpikingSynapse& s)
{
    // The remainder keeps the choice below 2, which leaves user equations out: a loaded 2 becomes
    // 0 and a 3 becomes 1.
    s.m_nDepFunction %= 2;
    // The loaded parameters serve as potentials too, because v minus one of them is then exactly
    // 0.
    for (double v : {-200.0, s.m_dThreshold, s.m_dSaturation, s.m_dMidPoint, 200.0}) {
        double g = 1;
        s.ApplyVoltageDependence(g, v);
        fuzz::Check(Finite(g), "a spiking law is not finite");
    }
    s.ExpDecay(0.5);
    fuzz::Check(Finite(s.m_dFacilScale) && Finite(s.m_dFacilDecay), "facilitation is not finite");
    fuzz::Check(Finite(MakeDualExponential(s.m_dDecayTau, s.m_dRiseFraction, 0.5).peakNorm), "no finite peak");
}

void CheckLaws(CNetworkNonSpikingSynapse& n)
{
    n.m_nTransferFunction %= 2;
    n.m_nPostFunction %= 2;
    for (double v : {-200.0, n.m_dPreThreshold, n.m_dPreMid, n.m_dPostMid, 200.0})
        for (double ca : {0.0, n.m_dCaThreshold, n.m_dCaMid}) {
            fuzz::Check(Finite(n.PreSynapticFactor(v, ca, n.m_dMaxG)), "a graded law is not finite");
            fuzz::Check(Finite(n.PostSynapticFactor(v)), "a block is not finite");
        }
}

void CheckLaws(CNetworkElectricalSynapse& e)
{
    e.m_nTransferFunction %= 2;
    // Forced on, so that the check does not depend on the flag loaded.
    e.m_bRectifying = 1;
    for (double v : {-200.0, e.m_dTurnOnThreshold, e.m_dTurnOnSaturation, e.m_dMidPoint, 200.0})
        fuzz::Check(Finite(e.GetCoupling(v)), "a coupling is not finite");
}

void CheckLaws(CNetworkNeuromodSynapse& m)
{
    m.InitForRun(0.5);
    for (double c : {0.0, 1.0, m.m_dKnee, 1e3}) {
        // UpdateMultiplier takes its input from this field and leaves its result in m_dMultiplier.
        m.m_dReleased = c;
        m.UpdateMultiplier();
        fuzz::Check(Finite(m.m_dMultiplier), "a multiplier is not finite");
    }
}

template <class T> void Run(const QByteArray& bytes, bool oldLayout)
{
    T t;
    if (!Load(t, bytes, oldLayout))
        return;
    // This comes before CheckLaws, which overwrites loaded fields; the other order would compare
    // altered values.
    RoundTrip(t);
    CheckLaws(t);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes = fuzz::Bytes(data + 1, size - 1);
    // Bit 2 is the layout and bits 0 and 1 the kind: a first byte of 6 reads an electrical synapse
    // in the older layout.
    const bool oldLayout = data[0] & 4;
    switch (data[0] & 3) {
    case 0:
        Run<CNetworkSpikingSynapse>(bytes, oldLayout);
        break;
    case 1:
        Run<CNetworkNonSpikingSynapse>(bytes, oldLayout);
        break;
    case 2:
        Run<CNetworkElectricalSynapse>(bytes, oldLayout);
        break;
    default:
        Run<CNetworkNeuromodSynapse>(bytes, oldLayout);
        break;
    }
    return 0;
}
