// The timing of a series of events: its kind, start, mean interval and spread, an
// optional limit on its length, and the time of the next event. Every stimulus owns one.
#pragma once

#include "platform/Object.h"

#include <cstdint>

class CEventTrigger : public CObject {
    DECLARE_SERIAL(CEventTrigger)
public:
    // For a stimulus.
    enum Kind : std::int32_t { kSinglePulse, kGaussianTrain, kPoissonTrain, kSine, kEquation, kSampleFile, kKindCount };
    static constexpr std::int32_t kVersion = 0;

    CEventTrigger() = default;
    void Serialize(CArchive& ar) override;

    double nextTime = 0.0; // working state, not stored
    std::int32_t kind = kSinglePulse;
    double start = 0.0;            // ms
    double interval = 1.0;         // ms
    double intervalSD = 0.0;       // ms
    double burstDuration = 1000.0; // ms
    std::int32_t burst = 0;
};
