// The connection matrices as a whole, which synapse types' connexions are drawn, the
// connexions' bend nodes, and the settings of random connexion strength.
#include "models/network/core/NetworkData.h"

#include <algorithm>

namespace {
constexpr int kShownKinds = 3; // spiking, non-spiking, electrical
// Settings are stored as fractions and shown in percent: 0.75 is shown as 75.
constexpr double kPercent = 100.0;
} // namespace

void CNetworkData::RemoveMatrixEntry(int i)
{
    if (i < 0 || size_t(i) >= m_circuit.m_matrices.size())
        return;
    // Apply runs on a copy, so the stored record keeps its own probability until it is erased. The
    // connexions must go first, while the record that describes them still exists.
    CCxMatrix clear = m_circuit.m_matrices[size_t(i)];
    clear.m_nProbability = 0;
    clear.Apply(*this);
    m_circuit.m_matrices.erase(m_circuit.m_matrices.begin() + i);
}

void CNetworkData::DeleteAllMatrices()
{
    // Going down, an erase shifts no index still to be visited; going up, every second matrix
    // would be skipped.
    for (int i = int(m_circuit.m_matrices.size()) - 1; i >= 0; --i)
        RemoveMatrixEntry(i);
}

bool NetworkLayoutSettings::AnyCxTypeShown(int kind) const
{
    // The kind is checked before it indexes m_bCxVisible.
    if (kind < 0 || kind >= kShownKinds)
        return false;
    return std::ranges::any_of(m_bCxVisible[kind], [](std::int32_t v) { return v != 0; });
}

bool NetworkLayoutSettings::AnyCxTypeShown() const
{
    for (int k = 0; k < kShownKinds; ++k)
        if (AnyCxTypeShown(k))
            return true;
    return false;
}

bool NetworkLayoutSettings::AnyCxTypeHidden() const
{
    for (int k = 0; k < kShownKinds; ++k)
        if (std::ranges::any_of(m_bCxVisible[k], [](std::int32_t v) { return v == 0; }))
            return true;
    return false;
}

void NetworkLayoutSettings::ToggleHideAllCx()
{
    // From a mixed state the first call hides everything and the second shows everything; the mix
    // itself is not brought back.
    const std::int32_t shown = AnyCxTypeShown() ? 0 : 1;
    for (int k = 0; k < kShownKinds; ++k)
        std::ranges::fill(m_bCxVisible[k], shown);
}

void NetworkLayoutSettings::ToggleHideElectricalCx()
{
    // The new value is worked out before fill writes anything, so it rests on the old state
    // throughout.
    std::ranges::fill(m_bCxVisible[CX_ELECTRICAL], AnyCxTypeShown(CX_ELECTRICAL) ? 0 : 1);
}

ShownCxTypes NetworkLayoutSettings::GetShownCxTypes() const
{
    ShownCxTypes t;
    for (int k = 0; k < kShownKinds; ++k)
        std::ranges::copy(m_bCxVisible[k], t.shown[size_t(k)].begin());
    return t;
}

void NetworkLayoutSettings::SetShownCxTypes(const ShownCxTypes& t)
{
    for (int k = 0; k < kShownKinds; ++k)
        std::ranges::copy(t.shown[size_t(k)], m_bCxVisible[k]);
}

void NetworkCircuit::StraightenAllCx()
{
    // The cast relies on the list holding nothing but CNetworkConnexion objects.
    for (const auto& item : m_cxList)
        static_cast<CNetworkConnexion&>(*item).m_nodes.clear();
}

RandomStrengthPercent NetworkParams::GetRandomStrengthPercent() const
{
    RandomStrengthPercent p;
    p.upper = m_dRandomUpper * kPercent;
    p.lower = m_dRandomLower * kPercent;
    p.sd = m_dRandomSD * kPercent;
    p.mode = m_nRandomMode;
    for (int k = 0; k < kShownKinds; ++k)
        p.letters[k] = m_strRandomLetters[k];
    return p;
}

void NetworkParams::SetRandomStrengthPercent(const RandomStrengthPercent& p)
{
    m_dRandomUpper = p.upper / kPercent;
    m_dRandomLower = p.lower / kPercent;
    m_dRandomSD = p.sd / kPercent;
    // A mode outside 0 to 2 goes to the nearer limit, so 7 is stored as 2.
    m_nRandomMode = std::clamp(p.mode, 0, 2);
    for (int k = 0; k < kShownKinds; ++k)
        m_strRandomLetters[k] = p.letters[k];
}

void NetworkEditing::SpecifyRandomStrength(const RandomStrengthPercent& p)
{
    // The settings must be stored before the loop, since ApplyRandomStrength is handed only the
    // connexion and not the new percentages.
    m_params.SetRandomStrengthPercent(p);
    for (const auto& item : m_circuit.m_cxList)
        ApplyRandomStrength(static_cast<CNetworkConnexion&>(*item));
}
