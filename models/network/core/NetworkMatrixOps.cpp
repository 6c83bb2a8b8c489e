// The connection matrices as a whole, which synapse types' connexions are drawn, the
// connexions' bend nodes, and the settings of random connexion strength.
#include "models/network/core/NetworkData.h"

#include <algorithm>

namespace {
constexpr int kShownKinds = 3; // spiking, non-spiking, electrical
constexpr double kPercent = 100.0;
} // namespace

CNetworkData& NetworkMatrixEditing::Net()
{
    return static_cast<CNetworkData&>(*this);
}

const CNetworkData& NetworkMatrixEditing::Net() const
{
    return static_cast<const CNetworkData&>(*this);
}

void NetworkMatrixEditing::RemoveMatrixEntry(int i)
{
    if (i < 0 || size_t(i) >= Net().m_matrices.size())
        return;
    CCxMatrix clear = Net().m_matrices[size_t(i)];
    clear.m_nProbability = 0;
    clear.Apply(Net());
    Net().m_matrices.erase(Net().m_matrices.begin() + i);
}

void NetworkMatrixEditing::DeleteAllMatrices()
{
    for (int i = int(Net().m_matrices.size()) - 1; i >= 0; --i)
        RemoveMatrixEntry(i);
}

bool NetworkMatrixEditing::AnyCxTypeShown(int kind) const
{
    if (kind < 0 || kind >= kShownKinds)
        return false;
    return std::ranges::any_of(Net().m_bCxVisible[kind], [](std::int32_t v) { return v != 0; });
}

bool NetworkMatrixEditing::AnyCxTypeShown() const
{
    for (int k = 0; k < kShownKinds; ++k)
        if (AnyCxTypeShown(k))
            return true;
    return false;
}

bool NetworkMatrixEditing::AnyCxTypeHidden() const
{
    for (int k = 0; k < kShownKinds; ++k)
        if (std::ranges::any_of(Net().m_bCxVisible[k], [](std::int32_t v) { return v == 0; }))
            return true;
    return false;
}

void NetworkMatrixEditing::ToggleHideAllCx()
{
    const std::int32_t shown = AnyCxTypeShown() ? 0 : 1;
    for (int k = 0; k < kShownKinds; ++k)
        std::ranges::fill(Net().m_bCxVisible[k], shown);
}

void NetworkMatrixEditing::ToggleHideElectricalCx()
{
    std::ranges::fill(Net().m_bCxVisible[CX_ELECTRICAL], AnyCxTypeShown(CX_ELECTRICAL) ? 0 : 1);
}

ShownCxTypes NetworkMatrixEditing::GetShownCxTypes() const
{
    ShownCxTypes t;
    for (int k = 0; k < kShownKinds; ++k)
        std::ranges::copy(Net().m_bCxVisible[k], t.shown[size_t(k)].begin());
    return t;
}

void NetworkMatrixEditing::SetShownCxTypes(const ShownCxTypes& t)
{
    for (int k = 0; k < kShownKinds; ++k)
        std::ranges::copy(t.shown[size_t(k)], Net().m_bCxVisible[k]);
}

void NetworkMatrixEditing::StraightenAllCx()
{
    for (const auto& item : Net().m_cxList)
        static_cast<CNetworkConnexion&>(*item).m_nodes.clear();
}

RandomStrengthPercent NetworkMatrixEditing::GetRandomStrengthPercent() const
{
    RandomStrengthPercent p;
    p.upper = Net().m_dRandomUpper * kPercent;
    p.lower = Net().m_dRandomLower * kPercent;
    p.sd = Net().m_dRandomSD * kPercent;
    p.mode = Net().m_nRandomMode;
    for (int k = 0; k < kShownKinds; ++k)
        p.letters[k] = Net().m_strRandomLetters[k];
    return p;
}

void NetworkMatrixEditing::SpecifyRandomStrength(const RandomStrengthPercent& p)
{
    Net().m_dRandomUpper = p.upper / kPercent;
    Net().m_dRandomLower = p.lower / kPercent;
    Net().m_dRandomSD = p.sd / kPercent;
    Net().m_nRandomMode = std::clamp(p.mode, 0, 2);
    for (int k = 0; k < kShownKinds; ++k)
        Net().m_strRandomLetters[k] = p.letters[k];
    for (const auto& item : Net().m_cxList)
        Net().ApplyRandomStrength(static_cast<CNetworkConnexion&>(*item));
}
