/*
 * Protects a network's ion settings while a neuron from elsewhere is read over them. The settings
 * are globals, so the caller takes a snapshot with Current before the read, and the check
 * afterwards compares it with what the globals hold by then. Both checks go through
 * SettleEnvironment, which differs between paste and load only in how the user is told, and
 * finishes by writing one settled set back to the globals.
 */
#include "models/network/core/NeuronEnvironment.h"

#include "controls/FileHelpers.h"
#include "membrane/BaseNeuron.h"
#include "models/network/core/NetworkNeuron.h"
#include "platform/CFormat.h"
#include "platform/Ui.h"

#include <cmath>

namespace {

const char* ModeWord(std::int32_t mode)
{
    return mode == 0 ? "fixed" : "variable";
}

// How a differing value is told: a paste warns and keeps the network's value; a load asks
// whether to keep it. True when the network's value is kept.
class EnvironmentTeller {
public:
    explicit EnvironmentTeller(bool loading) : m_bLoading(loading) {}

    // True means that the kept value stands. A paste offers no choice, so Warn returns true in
    // every case.
    bool Concentration(const char* ion, double brought, double kept) const
    {
        if (!m_bLoading)
            return Warn(FormatC("You are pasting from an environment where the external [%s] is %lf.\nThe existing "
                                "external [%s] (%lf) will be retained.",
                                ion, brought, ion, kept));
        return Ask(FormatC("You are loading a neuron from an environment where the external [%s] is %lf.\nKeep the "
                           "existing external [%s] (%lf)? (No takes the file's value for the whole network.)",
                           ion, brought, ion, kept));
    }

    bool EquilibriumMode(const char* ion, std::int32_t brought, std::int32_t kept) const
    {
        if (!m_bLoading)
            return Warn(FormatC("You are pasting from an environment using a %s %s equilibrium potential.\nThe "
                                "existing %s %s equilibrium potential will be retained.",
                                ModeWord(brought), ion, ModeWord(kept), ion));
        return Ask(FormatC("You are loading a neuron from an environment using a %s %s equilibrium potential.\nKeep "
                           "the existing %s %s equilibrium potential? (No takes the file's for the whole network.)",
                           ModeWord(brought), ion, ModeWord(kept), ion));
    }

private:
    static bool Warn(const QString& text)
    {
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return true;
    }
    // Only an explicit No takes the file's value; any other result of the box keeps the network's.
    static bool Ask(const QString& text) { return AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION) != IDNO; }

    bool m_bLoading;
};

// Each value read in differently is told; the network's is put back unless the user took
// the one read.
void SettleEnvironment(const NeuronEnvironment& saved, bool loading)
{
    const EnvironmentTeller tell(loading);
    // Must be taken before Restore, which overwrites the globals that hold the values just read.
    const NeuronEnvironment read = NeuronEnvironment::Current();
    NeuronEnvironment settled = saved;
    // The teller is called only when the values differ by at least 1e-7, so equal values raise no
    // box. If 150 was saved, 140 was read and the user answers No, settled.na becomes 140;
    // otherwise it stays 150. A smaller difference is dropped silently in favour of the saved
    // value.
    if (std::fabs(read.na - saved.na) >= 1e-7 && !tell.Concentration("Na", read.na, saved.na))
        settled.na = read.na;
    if (std::fabs(read.ca - saved.ca) >= 1e-7 && !tell.Concentration("Ca", read.ca, saved.ca))
        settled.ca = read.ca;
    if (read.caMode != saved.caMode && !tell.EquilibriumMode("Ca", read.caMode, saved.caMode))
        settled.caMode = read.caMode;
    if (read.naMode != saved.naMode && !tell.EquilibriumMode("Na", read.naMode, saved.naMode))
        settled.naMode = read.naMode;
    settled.Restore();
}

} // namespace

NeuronEnvironment NeuronEnvironment::Current()
{
    // The order follows the struct's fields, with the Ca mode before the Na mode. Both modes have
    // the same type, so a swap would compile unnoticed.
    return {ExtracellularNa, ExtracellularCa, ECaVariable, ENaVariable};
}

void NeuronEnvironment::Restore() const
{
    ExtracellularNa = na;
    ExtracellularCa = ca;
    ECaVariable = caMode;
    ENaVariable = naMode;
}

void CheckPasteEnvironment(const NeuronEnvironment& saved)
{
    SettleEnvironment(saved, false);
}

void CheckLoadEnvironment(const NeuronEnvironment& saved)
{
    SettleEnvironment(saved, true);
}

std::unique_ptr<CNetworkNeuron> LoadNetworkNeuronFile(const QString& path)
{
    // The read overwrites the globals, so the snapshot has to come before it.
    const NeuronEnvironment saved = NeuronEnvironment::Current();
    auto neuron = std::make_unique<CNetworkNeuron>();
    if (!LoadNeuronFromFile(path, *neuron))
        return nullptr;
    CheckLoadEnvironment(saved);
    return neuron;
}

std::unique_ptr<CNetworkNeuron> AskAndLoadNetworkNeuron()
{
    const QString path = AskOpenFileName(QStringLiteral("Load Neuron"), QString::fromLatin1(kNeuronFileFilter));
    return path.isEmpty() ? nullptr : LoadNetworkNeuronFile(path);
}
