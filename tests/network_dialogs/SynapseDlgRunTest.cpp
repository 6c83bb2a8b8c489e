// An edit in the spiking types window while a run is paused reaches the run's next step,
// through the editor, which passes every edit the window reports to the network's
// refresh: the post-synaptic potentials after the edit equal, bit for bit, those of a run
// that had the new conductance from the start (before the pause no spike has arrived, so
// both stand in the same state there).
#include "PausedRun.h"
#include "SynapseDlgFixture.h"

#include "models/network/dialogs/NetworkSpikingSynDlg.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

using namespace dlgtest;

namespace {

using Spk = CNetworkSpikingSynDlg;

// The editor as the setup view is: an edit of the window reaches the running network.
class RefreshingEditor : public FakeEditor {
public:
    void Edited(const NetworkEdit& edit) override
    {
        FakeEditor::Edited(edit);
        if (edit.what == NetworkEdit::kType)
            network.m_runControl.Edited(edit);
    }
};

std::vector<std::uint64_t> PostPotentialBits(CNetworkData& net, int steps)
{
    std::vector<std::uint64_t> bits;
    for (int i = 0; i < steps; ++i) {
        EXPECT_TRUE(net.m_runControl.Step());
        bits.push_back(std::bit_cast<std::uint64_t>(net.m_circuit.Neuron(1)->m_dV));
    }
    return bits;
}

class SynapseDlgRunTest : public basetest::BaseTest {};

TEST_F(SynapseDlgRunTest, AConductanceTypedDuringAPauseActsOnTheNextStep)
{
    RefreshingEditor editor;
    MakePair(editor.network);
    const double before = editor.network.m_types.m_spikingTypes[0].m_dMaxG;
    const int pause = RunToPause(editor.network);

    Spk dlg(editor);
    dlg.InitDialog();
    ShowActive(&dlg);
    dlg.ChooseType(0);
    auto* conductance = GetDlgItemAs<CNumericEditWithSpin>(&dlg, Spk::IDC_CONDUCTANCE);
    TypeAndLeave(conductance, QString::number(conductance->text().toDouble() * 3));
    const double after = editor.network.m_types.m_spikingTypes[0].m_dMaxG;
    ASSERT_NE(after, before);
    ASSERT_FALSE(editor.edits.empty());
    const std::vector<std::uint64_t> edited = PostPotentialBits(editor.network, kStepsAfterPause);

    CNetworkData fromStart;
    MakePair(fromStart);
    fromStart.m_types.m_spikingTypes[0].m_dMaxG = after;
    ASSERT_TRUE(fromStart.m_runControl.PrepareRun(false));
    for (int i = 0; i < pause; ++i)
        ASSERT_TRUE(fromStart.m_runControl.Step());
    EXPECT_EQ(edited, PostPotentialBits(fromStart, kStepsAfterPause));

    CNetworkData unedited;
    MakePair(unedited);
    for (int i = 0; i < pause; ++i)
        ASSERT_TRUE(unedited.m_runControl.Step());
    EXPECT_NE(edited, PostPotentialBits(unedited, kStepsAfterPause));
}

} // namespace
