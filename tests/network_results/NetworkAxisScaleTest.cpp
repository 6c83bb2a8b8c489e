// An axis added in "Traces" takes the scale of the unit its traces are in, so they lie in
// its band; an axis whose scale the user has set keeps it.
#include "modelbase/BaseTestSupport.h"

#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkTraceLists.h"

using namespace basetest;

namespace {

class NetworkAxisScaleTest : public BaseTest {
protected:
    NetworkAxisScaleTest()
    {
        data.CreateDefaultNetwork();
        while (data.m_circuit.NeuronCount() < 4)
            data.m_editing.AddNeuron(100 + 20 * data.m_circuit.NeuronCount(), 300);
    }
    CNetworkData data;
};

} // namespace

TEST_F(NetworkAxisScaleTest, ANewAxisTakesTheScaleOfItsUnit)
{
    NetworkTraceEntries e = CollectNetworkTraceEntries(data);
    e.axisVisible[3] = 1;
    e.voltageLists[3] = QStringLiteral("3");
    e.axisVisible[4] = 1;
    e.stimulusLists[4] = QStringLiteral("2");
    e.axisVisible[5] = 1;
    e.voltageLists[5] = QStringLiteral("4");
    data.m_axes[5].SetRange(30.0, 0.0); // chosen by the user
    for (int a = 16; a < NetworkTraceEntries::kAxes; ++a)
        e.axisVisible[size_t(a)] = 1;
    ApplyNetworkTraceEntries(data, e);
    const struct {
        int axis;
        double top, bottom;
    } cases[] = {
        {3, 10, -70},                     // membrane potentials (mV)
        {4, 100, -100},                   // stimulus currents (nA)
        {5, 30, 0},                       // the user's own scale stays
        {16, 10, -70},                    // the monitored neuron's potentials (mV)
        {17, 100, -100}, {18, 100, -100}, // its stimulus and its currents (nA)
        {19, 1, 0},                       // conductances (µS)
        {20, 1, 0},                       // gate probabilities
        {21, 200, 0},                     // [Ca]int (nM)
        {22, 50, 0},                      // [Na]int (mM)
        {23, 1, 0},      {24, 1, 0},      // neuromodulator concentrations and multipliers
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis);
        EXPECT_DOUBLE_EQ(data.m_axes[c.axis].m_dTop, c.top);
        EXPECT_DOUBLE_EQ(data.m_axes[c.axis].m_dBottom, c.bottom);
    }
}

TEST_F(NetworkAxisScaleTest, CalciumOnTheNeuronAxesTakesTheScaleOfNanomoles)
{
    NetworkTraceEntries e = CollectNetworkTraceEntries(data);
    e.showCa = 1;
    e.axisVisible[3] = 1;
    e.voltageLists[3] = QStringLiteral("1 2");
    ApplyNetworkTraceEntries(data, e);
    EXPECT_DOUBLE_EQ(data.m_axes[3].m_dTop, 200.0);
    EXPECT_DOUBLE_EQ(data.m_axes[3].m_dBottom, 0.0);
}
