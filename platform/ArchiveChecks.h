// Checks of values as an archive reads them, refusing the file with a message that
// names the value.
#pragma once

#include "platform/Archive.h"

#include <QString>
#include <cmath>

// A double that must be a finite number.
inline double ReadFinite(CArchive& ar, const char* what)
{
    double v = 0;
    ar >> v;
    if (!std::isfinite(v))
        throw CArchiveException::BadValue(what, v, QStringLiteral("is not a finite number"));
    return v;
}
