// The drug, tonic-input and randomisation windows opened on a network of their own by a
// stand-in for the editor, which passes what the windows report on to the network as the
// setup view does, and records it.
#pragma once

#include "SynapseDlgFixture.h"

#include "models/network/dialogs/NetworkDrugTimeStrength.h"

#include <vector>

namespace dlgtest {

class DrugEditor : public FakeEditor {
public:
    void Other(const NetworkEdit& edit) override
    {
        if (edit.what == NetworkEdit::kNeurons)
            ++neuronEdits;
        if (edit.what == NetworkEdit::kDrugs)
            drugEdits.push_back(edit.captions);
        CNetworkEditorHost::Edited(edit);
    }
    CNetworkDrugTimeStrength* TimedDrugWindow() override { return timed; }

    int neuronEdits = 0;
    std::vector<bool> drugEdits;               // each report's captions flag
    CNetworkDrugTimeStrength* timed = nullptr; // not owned
};

// Steps the prepared network for the time (ms).
inline void RunFor(CNetworkData& net, double ms)
{
    const int steps = int(ms / net.m_dStep + 0.5);
    for (int i = 0; i < steps; ++i)
        ASSERT_TRUE(net.m_runControl.Step());
}

} // namespace dlgtest
