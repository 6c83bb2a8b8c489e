#include "models/network/core/CompartLinks.h"

#include "membrane/MembraneSupport.h"
#include "platform/Archive.h"

#include <algorithm>
#include <stdexcept>

void CCompartLinks::Assign(const std::vector<int>& chain)
{
    for (size_t i = 1; i < chain.size(); ++i)
        m_links.emplace_back(chain[i - 1], chain[i]);
    std::sort(m_links.begin(), m_links.end());
    m_links.erase(std::unique(m_links.begin(), m_links.end()), m_links.end());
}

void CCompartLinks::RemoveNeuron(int n)
{
    std::erase_if(m_links, [n](const Link& l) { return l.first == n || l.second == n; });
}

int CCompartLinks::RemoveNeuronAndRenumber(int n)
{
    RemoveNeuron(n);
    for (Link& l : m_links) {
        if (l.first > n)
            --l.first;
        if (l.second > n)
            --l.second;
    }
    return int(m_links.size());
}

void CCompartLinks::ComputeConductances(const std::vector<double>& axialResistance)
{
    m_conductances.assign(m_links.size(), 0.0);
    const int count = int(axialResistance.size());
    for (size_t i = 0; i < m_links.size(); ++i) {
        const auto [a, b] = m_links[i];
        if (a < 0 || a >= count || b < 0 || b >= count)
            throw std::invalid_argument("compartment link outside the neuron list");
        const double r = axialResistance[size_t(a)] + axialResistance[size_t(b)];
        m_conductances[i] = r > 0 ? 1e6 / r : 0.0;
    }
}

void CCompartLinks::Archive(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << QStringLiteral("CCompartLinks") << kVersion << std::int32_t(m_links.size());
        for (const Link& l : m_links)
            ar << l.first << l.second;
        return;
    }
    QString marker;
    ar >> marker;
    CArchive::CheckVersion(ar.ReadInt(), kVersion, "CCompartLinks::Archive");
    std::vector<Link> links(size_t(ReadElementCount(ar, 8, "count of compartment links")));
    for (Link& l : links)
        ar >> l.first >> l.second;
    m_links = std::move(links);
}

namespace {
struct CompartRange {
    int first;
    int last;
};
} // namespace

void CCompartLinks::ToText(std::vector<QString>& lines, std::vector<std::set<int>>& neurons) const
{
    lines.clear();
    neurons.clear();
    std::vector<bool> used(m_links.size(), false);
    std::vector<CompartRange> ranges;
    std::vector<Link> pairs;
    for (size_t i = 0; i < m_links.size(); ++i) {
        if (used[i] || m_links[i].second != m_links[i].first + 1)
            continue;
        CompartRange r{m_links[i].first, m_links[i].second};
        used[i] = true;
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t j = 0; j < m_links.size(); ++j)
                if (!used[j] && m_links[j].first == r.last && m_links[j].second == r.last + 1) {
                    used[j] = true;
                    r.last = m_links[j].second;
                    grew = true;
                }
        }
        ranges.push_back(r);
    }
    for (size_t i = 0; i < m_links.size(); ++i)
        if (!used[i])
            pairs.push_back(m_links[i]);

    // Each group: its ranges and pairs; merged while any two share a neuron.
    struct Group {
        std::vector<CompartRange> ranges;
        std::vector<Link> pairs;
        std::set<int> members;
    };
    std::vector<Group> groups;
    for (const CompartRange& r : ranges) {
        Group g;
        g.ranges.push_back(r);
        for (int n = r.first; n <= r.last; ++n)
            g.members.insert(n);
        groups.push_back(std::move(g));
    }
    for (const Link& p : pairs) {
        Group g;
        g.pairs.push_back(p);
        g.members = {p.first, p.second};
        groups.push_back(std::move(g));
    }
    for (size_t i = 0; i < groups.size(); ++i)
        for (size_t j = i + 1; j < groups.size();) {
            const std::set<int>& mine = groups[i].members;
            if (std::ranges::none_of(groups[j].members, [&mine](int n) { return mine.contains(n); })) {
                ++j;
                continue;
            }
            Group& a = groups[i];
            Group& b = groups[j];
            a.ranges.insert(a.ranges.end(), b.ranges.begin(), b.ranges.end());
            a.pairs.insert(a.pairs.end(), b.pairs.begin(), b.pairs.end());
            a.members.insert(b.members.begin(), b.members.end());
            groups.erase(groups.begin() + std::ptrdiff_t(j));
            j = i + 1; // the grown group may now touch an earlier candidate
        }
    for (const Group& g : groups) {
        QString line;
        for (const CompartRange& r : g.ranges)
            line += QString::asprintf("%d-%d\t", r.first + 1, r.last + 1);
        for (const Link& p : g.pairs)
            line += QString::asprintf("%d,%d\t", p.first + 1, p.second + 1);
        lines.push_back(line + QLatin1Char('\n'));
        neurons.push_back(g.members);
    }
}
