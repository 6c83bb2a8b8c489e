/*
 * Keeps the manual stimulus settings of a scrolling recording, the queue of stimuli asked for, and
 * the archive form of the settings. Queueing takes a snapshot of the current settings, resetting
 * the run empties the queue, and the queue itself is not saved.
 */
#include "scope/ScrollingScopeData.h"

#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"

#include <cmath>

IMPLEMENT_SERIAL(CScrollingScopeData, CScopeData, 1)
IMPLEMENT_SERIAL(CVoltCurrClampData, CScrollingScopeData, 1)

namespace {
CNumericSpinProps SpinProps(double step, double minimum)
{
    CNumericSpinProps props;
    props.m_dStep = step;
    props.m_dMax = 100000.0;
    props.m_dMin = minimum;
    props.m_strFormat = QStringLiteral("%lg");
    return props;
}
} // namespace

// Amplitude runs from -100000 to 100000 in steps of 0.1, duration from 0 to 100000 in steps of 10.
CScrollingScopeData::CScrollingScopeData() : m_ampProps(SpinProps(0.1, -100000.0)), m_durProps(SpinProps(10.0, 0.0)) {}

CScrollingScopeData::~CScrollingScopeData() = default;

CVoltCurrClampData::~CVoltCurrClampData() = default;

bool CScrollingScopeData::ResetRun()
{
    // The queue is emptied even when this fails; the result tells only about the recording.
    const bool ok = ResetRecording();
    m_pending.clear();
    m_nPendingCount = 0;
    return ok;
}

void CScrollingScopeData::QueueManualStimulus()
{
    m_pending.push_back(CQueuedStimulus{m_nStimTarget, m_nStimSetting, m_dStimAmplitude, m_dStimDuration});
    m_nPendingCount = int(m_pending.size());
}

void CScrollingScopeData::Serialize(CArchive& ar)
{
    CScopeData::Serialize(ar);
    if (ar.IsStoring()) {
        // Loading reads these fields in the same order, so both branches have to change together.
        ar << std::int32_t(1) << m_nStimTarget << m_dStimAmplitude << m_dStimDuration << m_nStimSetting;
        m_ampProps.Write(ar);
        m_durProps.Write(ar);
        return;
    }
    if (IsOldLayout())
        return;
    const int version = ar.ReadInt();
    CArchive::CheckVersion(version, 1, "CScrollingScopeData::Serialize");
    if (version < 1)
        return;
    // The target is an index of the model's own objects; the model checks it when it runs.
    ar >> m_nStimTarget >> m_dStimAmplitude >> m_dStimDuration >> m_nStimSetting;
    // This comes before the sign test below, which NaN would pass unnoticed.
    for (const auto& [what, v] :
         {std::pair{"stimulus amplitude", m_dStimAmplitude}, std::pair{"stimulus duration (ms)", m_dStimDuration}})
        if (!std::isfinite(v))
            throw CArchiveException::BadValue(what, v, QStringLiteral("is not a finite number"));
    // A negative duration loads as 100, while 0 is kept.
    if (m_dStimDuration < 0)
        m_dStimDuration = 100.0;
    m_ampProps.Read(ar);
    m_durProps.Read(ar);
}
