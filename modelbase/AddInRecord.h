// The add-in's position as stored, and the reading of its usual record and of a record of
// the name it holds: inline, so that a list read by the thousand (a network's connexions
// and neurons) reads each record in its loop.
#pragma once

#include "modelbase/AddIn.h"
#include "platform/Archive.h"
#include "platform/ArchiveLists.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace addinrecord {
// Positions are stored in dialog units of fixed base units, so files are the same on
// every screen.
constexpr int kBaseX = 8;
constexpr int kBaseY = 16;

[[noreturn]] void RefusePosition(float dialogUnits);

// Dialog units from a file to pixels, truncated toward zero. A value that is no number
// or beyond twice the writer's limit (which rounding never reaches) marks a damaged file;
// one between the limit and twice it is held to the limit, as the writer holds it, so
// that the position a file gives is the one it saves.
inline int ToPixels(float dialogUnits, int base, float scale, int limit)
{
    const float pixels = dialogUnits * float(base) * scale;
    if (!(std::fabs(pixels) < 2.0f * float(limit))) [[unlikely]]
        RefusePosition(dialogUnits);
    return std::clamp(int(pixels), -limit, limit);
}

// A position read from a file, in dialog units, as the item's pixels.
inline void ReadPosition(CAddIn& item, float fx, float fy)
{
    item.x = ToPixels(fx, kBaseX, 0.25f, CAddIn::kMaxStoredX);
    item.y = ToPixels(fy, kBaseY, 0.125f, CAddIn::kMaxStoredY);
}

// The position and the two words of a record of version 1 at p (the version, the
// position, the name of nameUnits characters, the two words and the closing word).
inline void TakeFields(CAddIn& item, const char* p, qsizetype nameUnits)
{
    ReadPosition(item, CArchive::FieldAt<float>(p + 4), CArchive::FieldAt<float>(p + 8));
    const char* words = p + 16 + 2 * nameUnits;
    item.tag = CArchive::FieldAt<std::int32_t>(words);
    item.param = CArchive::FieldAt<std::int32_t>(words + 4);
}

// The bytes of the usual record (version 1, an empty name), which nearly every item of a
// file has, and its reading from bytes already checked to be there: false, and nothing
// read, when the bytes hold another record.
constexpr qsizetype kUsualBytes = 28;
inline bool ReadUsual(CAddIn& item, const char* p)
{
    if (CArchive::FieldAt<std::int32_t>(p) != 1 || ShortWideLength(p + 12) != 0)
        return false;
    item.name.clear();
    TakeFields(item, p, 0);
    return true;
}

// The same for a record of version 1 whose name is the one the item holds (neurons read
// in turn often share one): read in place, the name kept.
inline bool ReadOfHeldName(CAddIn& item, CArchive& ar)
{
    const QString& name = item.name;
    const char* p = ar.Peek(16);
    if (!p || CArchive::FieldAt<std::int32_t>(p) != 1 || ShortWideLength(p + 12) != name.size())
        return false;
    const qsizetype size = 16 + 2 * name.size() + 12;
    p = ar.Peek(size);
    if (!p || !HoldsUnits(name, p + 16, name.size()))
        return false;
    TakeFields(item, p, name.size());
    ar.Skip(size);
    return true;
}
} // namespace addinrecord
