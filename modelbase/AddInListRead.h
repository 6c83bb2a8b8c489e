// The reading of an add-in list, each item checked as it is read: a template, so that
// the check of a list read by the ten thousand (a network's connexions) is inlined.
#pragma once

#include "modelbase/AddIn.h"
#include "modelbase/ArchiveState.h"
#include "platform/ArchiveLists.h"
#include "platform/ObArray.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

template <class Usual, class Check> void CAddInList::Read(CArchive& ar, Check check)
{
    if (!IsOldLayout())
        CArchive::CheckVersion(ar.ReadInt(), 0, "CAddInList::Serialize");
    m_items.clear();
    ++m_nChanges;
    // Taken only once the marker after them is read too: a failed read leaves no items.
    std::vector<std::unique_ptr<CAddIn>> read;
    if constexpr (std::is_void_v<Usual>)
        ReadObArray(ar, read, check);
    else
        ReadObArrayOf<CAddIn, Usual>(ar, read, check);
    ar.ReadInt();
    m_items = std::move(read);
    ++m_nChanges;
}
