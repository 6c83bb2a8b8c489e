// The add-in's position as stored, and the reading of its usual record: inline, so that a
// list read by the ten thousand (a network's connexions) reads each record in its loop.
#pragma once

#include "modelbase/AddIn.h"
#include "platform/Archive.h"

#include <cmath>
#include <cstdint>

namespace addinrecord {
// Positions are stored in dialog units of fixed base units, so files are the same on
// every screen.
constexpr int kBaseX = 8;
constexpr int kBaseY = 16;

[[noreturn]] void RefusePosition(float dialogUnits);

// Dialog units from a file to pixels, truncated toward zero. A value that is no number
// or beyond twice the writer's limit (which rounding never reaches) marks a damaged file.
inline int ToPixels(float dialogUnits, int base, float scale, int limit)
{
    const float pixels = dialogUnits * float(base) * scale;
    if (!(std::fabs(pixels) < 2.0f * float(limit))) [[unlikely]]
        RefusePosition(dialogUnits);
    return int(pixels);
}

// A position read from a file, in dialog units, as the item's pixels.
inline void ReadPosition(CAddIn& item, float fx, float fy)
{
    item.x = ToPixels(fx, kBaseX, 0.25f, CAddIn::kMaxStoredX);
    item.y = ToPixels(fy, kBaseY, 0.125f, CAddIn::kMaxStoredY);
}
} // namespace addinrecord

// The usual record: version 1, the position, an empty name, the two words and the
// closing word.
inline bool CAddIn::ReadUsualRecord(const char* p)
{
    if (CArchive::FieldAt<std::int32_t>(p) != 1 || CArchive::ShortWideLength(p + 12) != 0)
        return false;
    addinrecord::ReadPosition(*this, CArchive::FieldAt<float>(p + 4), CArchive::FieldAt<float>(p + 8));
    name.clear();
    tag = CArchive::FieldAt<std::int32_t>(p + 16);
    param = CArchive::FieldAt<std::int32_t>(p + 20);
    return true;
}
