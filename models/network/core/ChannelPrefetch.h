// Asks for the cache lines of a neuron's channels ahead of their step, for a network too
// large for the caches. The channels and gates are reached through pointers, so each
// level is asked for once the one before it has arrived (a neuron's step later): 0 the
// neuron's channel list, 1 the list's pointers, 2 the channels, 3 their gate lists, 4 the
// gates.
#pragma once

#include "membrane/BaseNeuron.h"
#include "membrane/VoltDepChan.h"

constexpr int kChannelLevels = 5;

namespace channelprefetch {
// A prefetch the compiler keeps: it may delete a loop that does nothing else, taking
// __builtin_prefetch alone for no effect.
inline void Line(const void* p)
{
    __builtin_prefetch(p);
    asm volatile("" : : "r"(p));
}
} // namespace channelprefetch

inline void PrefetchChannels(const CBaseNeuron& neuron, int level)
{
    using channelprefetch::Line;
    const auto& channels = neuron.m_channels;
    switch (level) {
    case 0:
        Line(&channels);
        break;
    case 1:
        Line(channels.data());
        break;
    case 2:
        for (const auto& channel : channels) {
            Line(channel.get());
            Line(reinterpret_cast<const char*>(channel.get()) + 64);
        }
        break;
    case 3:
        for (const auto& channel : channels)
            Line(channel->m_gates.data());
        break;
    default:
        for (const auto& channel : channels)
            for (const auto& gate : channel->m_gates)
                Line(gate.get());
        break;
    }
}
