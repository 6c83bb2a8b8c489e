// The compartment links of a network: pairs of neurons (0-based indices) coupled as
// compartments of one cell, kept sorted and free of duplicates, with their coupling
// conductances for a run and their text form for the reports.
#pragma once

#include <QString>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

class CArchive;

class CCompartLinks {
public:
    using Link = std::pair<std::int32_t, std::int32_t>;
    static constexpr std::int32_t kVersion = 1;

    // Links each consecutive pair of the chain, then sorts and removes exact duplicates.
    void Assign(const std::vector<int>& chain);
    void RemoveNeuron(int n);
    // RemoveNeuron, then indices above n move down by one; the number of links left.
    int RemoveNeuronAndRenumber(int n);
    // conductance = 1e6 / (R(a) + R(b)) for each link, R given per neuron index.
    void ComputeConductances(const std::vector<double>& axialResistance);
    void Archive(CArchive& ar);
    // One line per group of ranges and pairs that share a neuron: ranges "%d-%d\t", then
    // pairs "%d,%d\t", 1-based, ended by "\n"; neurons receives each group's indices.
    void ToText(std::vector<QString>& lines, std::vector<std::set<int>>& neurons) const;

    std::vector<Link> m_links;
    std::vector<double> m_conductances;
};
