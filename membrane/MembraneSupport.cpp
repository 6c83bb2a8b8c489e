/*
 * Refuses an impossible element count before a caller loops on it, dividing so that nothing
 * overflows.
 */
#include "membrane/MembraneSupport.h"

#include "platform/Archive.h"

std::int32_t ReadElementCount(CArchive& ar, qsizetype minBytesEach, const char* what)
{
    const std::int32_t n = ar.ReadInt();
    if (n < 0 || qsizetype(n) > ar.BytesLeft() / minBytesEach)
        throw CArchiveException::BadCount(what, n);
    return n;
}
