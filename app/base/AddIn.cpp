#include "app/base/AddIn.h"

#include "app/base/ArchiveState.h"
#include "platform/Archive.h"
#include "platform/ObArray.h"

#include <cmath>
#include <stdexcept>

IMPLEMENT_SERIAL(CAddIn, CObject, 1)
IMPLEMENT_SERIAL(CAddInList, CObject, 1)

namespace {
// Positions are stored in dialog units of fixed base units, so files are the same on
// every screen.
constexpr int kBaseX = 8;
constexpr int kBaseY = 16;

// Dialog units from a file to pixels, truncated toward zero. A value that is no number
// or lies beyond any screen marks a damaged file (and would not convert to int).
int ToPixels(float dialogUnits, int base, float scale)
{
    const float pixels = dialogUnits * float(base) * scale;
    if (!(std::fabs(pixels) < 1.0e9f))
        throw CArchiveException(CArchiveException::badValue);
    return int(pixels);
}
}  // namespace

void CAddIn::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(1);
        ar << float(x * 4) / float(kBaseX);
        ar << float(y * 8) / float(kBaseY);
        ar << name << std::int32_t(tag) << std::int32_t(param) << std::int32_t(1234);
        return;
    }
    float fx = 0;
    float fy = 0;
    if (IsOldLayout()) {
        ar >> fx >> fy;
        x = ToPixels(fx, kBaseX, 0.25f);
        y = ToPixels(fy, kBaseY, 0.125f);
        ar.ReadInt();
        return;
    }
    const int version = ar.ReadInt();
    CArchive::CheckVersion(version, 1, "CAddIn::Serialize");
    ar >> fx >> fy;
    x = ToPixels(fx, kBaseX, 0.25f);
    y = ToPixels(fy, kBaseY, 0.125f);
    ar >> name;
    tag = ar.ReadInt();
    if (version >= 1)
        param = ar.ReadInt();
    ar.ReadInt();
}

CAddInList::CAddInList() = default;
CAddInList::~CAddInList() = default;

CAddIn* CAddInList::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        throw std::out_of_range("add-in index");
    return m_items[size_t(index)].get();
}

void CAddInList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(0);
        WriteObArray(ar, m_items);
        ar << std::int32_t(1234);
        return;
    }
    if (!IsOldLayout())
        CArchive::CheckVersion(ar.ReadInt(), 0, "CAddInList::Serialize");
    m_items.clear();
    ReadObArray(ar, m_items);
    ar.ReadInt();
}
