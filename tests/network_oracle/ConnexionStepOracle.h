// The yardstick of the network's connexion step: each connexion stepped through its own
// object (its queues, strengths and learning state there), written apart from the
// working values' step that the program runs. Tests hold the working values' step to it
// bit for bit; the program never links it.
#pragma once

class CNetworkData;

namespace networkoracle {

// The network's connexions step through the oracle (on) or from the run's working
// values (off), from its next step on.
void StepConnexionsThroughObjects(CNetworkData& network, bool on);

} // namespace networkoracle
