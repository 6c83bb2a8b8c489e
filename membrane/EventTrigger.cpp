/*
 * Stores and reloads the timing settings of an event trigger, with a version number ahead of them
 * that is checked before anything else is read.
 */
#include "membrane/EventTrigger.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(CEventTrigger, CObject, 1)

void CEventTrigger::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // burst before burstDuration, as it has always been stored
        ar << kVersion << kind << start << interval << intervalSD << burst << burstDuration;
        return;
    }
    CArchive::CheckVersion(ar.ReadInt(), kVersion, "CEventTrigger::Serialize");
    const std::int32_t storedKind = ar.ReadInt();
    // The range test precedes the first assignment, so a refused kind leaves the members
    // unchanged.
    if (storedKind < 0 || storedKind >= kKindCount)
        throw CArchiveException::OutOfRange("kind of event trigger", storedKind, 0, kKindCount - 1);
    kind = storedKind;
    ar >> start >> interval >> intervalSD;
    burst = ar.ReadInt();
    ar >> burstDuration;
}
