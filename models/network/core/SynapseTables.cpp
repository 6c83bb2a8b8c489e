/*
 * Fills the synapse-type tables with their starting entries and moves single types through the
 * clipboard as archives. Copying serializes a type into a memory archive and offers its bytes
 * under the format name of its class; pasting fetches bytes of that format and passes them to
 * ReadSynapseType. That function loads into a copy and replaces the target only after the whole
 * archive has been read.
 */
#include "models/network/core/SynapseTables.h"

#include "controls/Clipboard.h"
#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"
#include "platform/Ui.h"

namespace {
// Gives each entry its own position as its type index, 0 to kCount - 1.
template <class T> void NumberEntries(std::array<T, SynapseTypeTables::kCount>& table)
{
    for (int i = 0; i < SynapseTypeTables::kCount; ++i)
        table[size_t(i)].m_nTypeIndex = i;
}
} // namespace

SynapseTypeTables::SynapseTypeTables()
{
    NumberEntries(m_spikingTypes);
    NumberEntries(m_nonSpikingTypes);
    NumberEntries(m_electricalTypes);

    // Only what differs from the class defaults is set, so a changed default in
    // SpikingSynapseParams also changes these entries: the first keeps the default equilibrium
    // potential of -10.
    auto& s = m_spikingTypes;
    s[0].m_strDescription = QStringLiteral("nicotinic ACh");
    s[1].m_strDescription = QStringLiteral("hyperpolarizing IPSP");
    s[1].m_dEquilibrium = -70;
    s[1].m_dDecayTau = 10;
    s[2].m_strDescription = QStringLiteral("depolarizing IPSP");
    s[2].m_dEquilibrium = -55;
    s[2].m_dRelFacil = 1.0;
    s[3].m_strDescription = QStringLiteral("NMDA type");
    s[3].m_dDecayTau = 50;
    s[3].m_dRelFacil = 1.0;
    s[3].m_dFacilTau = 1.0;
    s[3].m_bVoltDep = 1;
    s[4].m_strDescription = QStringLiteral("Hebbian ACh type");
    s[4].m_dMaxG = 0.02;
    s[4].m_dRelFacil = 1.0;
    s[4].m_dFacilTau = 1.0;
    s[4].m_bHebbian = 1;

    auto& n = m_nonSpikingTypes;
    n[0].m_strDescription = QStringLiteral("nicotinic ACh type");
    n[1].m_strDescription = QStringLiteral("hyperpolarising IPSP");
    n[1].m_dEquilibrium = -70;
    n[1].m_dPreThreshold = -55;
    n[1].m_dPreSaturation = -40;
    n[2].m_strDescription = QStringLiteral("depolarising IPSP");
    n[2].m_dEquilibrium = -55;
    n[2].m_dPreThreshold = -60;
    n[2].m_dPreSaturation = -40;

    m_electricalTypes[0].m_strDescription = QStringLiteral("non-rectifying synapse");
    m_electricalTypes[1].m_strDescription = QStringLiteral("rectifying synapse");
    m_electricalTypes[1].m_bRectifying = 1;
}

template <class T> int ReadSynapseType(const QByteArray& bytes, T& type)
{
    const CArchiveVersionGuard guard;
    // Serialize may throw after some fields have been read, so it works on a copy and the caller's
    // type never holds half an archive.
    T copy(type);
    try {
        CArchive ar(bytes);
        copy.Serialize(ar);
    } catch (const CArchiveException& e) {
        AfxMessageBox(e.UserMessage(), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    type = copy;
    return 1;
}

template <class T> int CopySynapseTypeToClipboard(QWidget* owner, T& type)
{
    CArchive ar;
    type.Serialize(ar);
    QByteArray bytes = ar.Buffer();
    return CopyMemFileToClipboard(owner, bytes, QString::fromLatin1(T::kClipboardFormat));
}

template <class T> int PasteSynapseTypeFromClipboard(QWidget* owner, T& type)
{
    QByteArray bytes;
    // Nothing to paste in this format counts as not done, and type is left alone.
    if (!PasteMemFileFromClipboard(owner, bytes, QString::fromLatin1(T::kClipboardFormat)))
        return 0;
    return ReadSynapseType(bytes, type);
}

// The template bodies are in this source file, so each synapse class needs its instantiations here
// for other sources to link against them.
#define AXONETTA_SYNAPSE_TRANSFER(T)                                                                                   \
    template int ReadSynapseType<T>(const QByteArray&, T&);                                                            \
    template int CopySynapseTypeToClipboard<T>(QWidget*, T&);                                                          \
    template int PasteSynapseTypeFromClipboard<T>(QWidget*, T&);
AXONETTA_SYNAPSE_TRANSFER(CNetworkSpikingSynapse)
AXONETTA_SYNAPSE_TRANSFER(CNetworkNonSpikingSynapse)
AXONETTA_SYNAPSE_TRANSFER(CNetworkElectricalSynapse)
AXONETTA_SYNAPSE_TRANSFER(CNetworkNeuromodSynapse)
#undef AXONETTA_SYNAPSE_TRANSFER
