// Checks of values as an archive reads them, refusing the file with a message that
// names the value.
#pragma once

#include "platform/Archive.h"

#include <QString>
#include <cmath>

// The refusal of a value that is not a finite number: kept out of the readers, so that
// the check itself stays a compare and a branch in each of them.
[[noreturn, gnu::cold, gnu::noinline]] inline void RefuseNotFinite(const char* what, double v)
{
    throw CArchiveException::BadValue(what, v, QStringLiteral("is not a finite number"));
}

// A double that must be a finite number.
inline double ReadFinite(CArchive& ar, const char* what)
{
    double v = 0;
    ar >> v;
    if (!std::isfinite(v)) [[unlikely]]
        RefuseNotFinite(what, v);
    return v;
}
