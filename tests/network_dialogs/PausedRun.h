// A two-neuron network run until the pre-synaptic neuron's first spike is in transit,
// then paused: an edit made there must act on the steps that follow.
#pragma once

#include "models/network/core/NetworkData.h"

#include <gtest/gtest.h>

namespace dlgtest {

inline constexpr double kPauseDelay = 2.0; // ms: the spike is still in transit at the pause
inline constexpr int kStepsAfterPause = 600;

// The default pair, with the connexion's delay (and, when asked, a fast Na channel in the
// post-synaptic neuron), prepared for a run.
inline void MakePair(CNetworkData& net, bool postChannel = false)
{
    net.CreateDefaultNetwork();
    if (postChannel)
        net.m_circuit.Neuron(1)->AddFastNaChannel();
    net.m_circuit.m_cxList.At(0)->m_dDelay = kPauseDelay;
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
}

// Steps until the pre-synaptic neuron has fired, and one more; the number of steps.
inline int RunToPause(CNetworkData& net)
{
    for (int step = 1; step < 100000; ++step) {
        EXPECT_TRUE(net.m_runControl.Step());
        if (net.m_runControl.SpikedInStep(0)) {
            EXPECT_TRUE(net.m_runControl.Step());
            return step + 1;
        }
    }
    ADD_FAILURE() << "the pre-synaptic neuron never fired";
    return 0;
}

} // namespace dlgtest
