// The one neuron of the advanced HH model: the shared neuron core with the model's five
// synapse types, and the step that integrates its membrane potential.
#pragma once

#include "membrane/BaseNeuron.h"

#include <vector>

class CArchive;
class CSynapse;

class CSingleNeuron : public CBaseNeuron {
public:
    static constexpr std::int32_t kVersion = 0;

    CSingleNeuron();

    int CarriesNa() override;
    int CarriesCa() override;
    void Serialize(CArchive& ar);

    // 0 when a gate could not take its starting state.
    int PrepareRun(bool voltageClamp, double startV);
    // One step dt at time t. 0 when a gate's update failed (the potential is then left
    // as it was), or when the step gave a value no trace can hold (the user is told).
    int Step(bool voltageClamp, bool noSynapses, double stimulus, double t, double dt);

    CSynapse* m_pSynapses = nullptr; // the model's array; not owned
    std::int32_t m_nSynapses = 0;
    // 0 when a drug blocks the Na pump; applied at run preparation.
    double m_dPumpFactor = 1.0;

private:
    // 1 when the potential, the total current, the ion concentrations and their
    // equilibrium potentials fit trace samples; else tells the user and gives 0.
    int FitsTraces() const;
    // The types active at run preparation, the only ones a step visits (not owned): one
    // made active later has not been prepared and joins at the next run.
    std::vector<CSynapse*> m_runSynapses;
};
