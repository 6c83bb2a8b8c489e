// The scope data of the models that run continuously: the manual stimulus a user fires
// while a scrolling run goes on, and the queue of fired stimuli the model's step takes
// them from. CVoltCurrClampData is the base of the clamp models' data and stores nothing
// more.
#pragma once

#include "controls/NumericSpinProps.h"
#include "scope/ScopeData.h"

#include <deque>

// One fired manual stimulus, as the fields stood when the user fired it.
struct CQueuedStimulus {
    std::int32_t target = 0;
    std::int32_t setting = 0;
    double amplitude = 0.0;
    double duration = 0.0;
};

class CScrollingScopeData : public CScopeData {
    DECLARE_SERIAL(CScrollingScopeData)
public:
    CScrollingScopeData();
    ~CScrollingScopeData() override;
    void Serialize(CArchive& ar) override;

    // ResetRecording, then the queue is emptied.
    bool ResetRun();
    void QueueManualStimulus();

    std::int32_t m_nStimTarget = 0; // the element the stimulus acts on (an index of the model's)
    std::int32_t m_nStimSetting = 0;
    double m_dStimAmplitude = 0.5;  // "Amp"
    double m_dStimDuration = 100.0; // "Dur" in ms, never negative after loading
    CNumericSpinProps m_ampProps;
    CNumericSpinProps m_durProps;
    std::deque<CQueuedStimulus> m_pending;
    int m_nPendingCount = 0;
};

class CVoltCurrClampData : public CScrollingScopeData {
    DECLARE_SERIAL(CVoltCurrClampData)
public:
    CVoltCurrClampData() = default;
    ~CVoltCurrClampData() override;
};
