// Owning arrays of archived objects, stored in the framework's object-array form: the
// element count, then each element with its class tag and its own data.
// T derives from CObject and declares DECLARE_SERIAL or DECLARE_DYNAMIC.
#pragma once

#include "platform/Archive.h"
#include "platform/Object.h"

#include <memory>
#include <utility>
#include <vector>

template <class T> void WriteObArray(CArchive& ar, const std::vector<std::unique_ptr<T>>& items)
{
    ar.WriteCount(items.size());
    for (const auto& item : items) {
        ar.WriteObject(item.get());
        ar.ObjectPassed();
    }
}

// Reads the element count, then each element with readOne() (which gives it as a
// std::unique_ptr<CObject>). Every element must be a new object of class T or derived: a
// null or a second reference to an object would break single ownership. Each element is
// passed to check as soon as it is read (while it is still in the cache); check refuses
// one by throwing. On failure the vector is left empty and the elements read so far are
// freed.
template <class T, class ReadOne, class Check>
void ReadObArrayWith(CArchive& ar, std::vector<std::unique_ptr<T>>& items, ReadOne readOne, Check check)
{
    items.clear();
    std::vector<std::unique_ptr<T>> read;
    try {
        // A null element is the shortest, two bytes.
        const auto n = ar.ReadCount(2);
        read.reserve(size_t(n));
        ar.ReserveObjects(n);
        for (std::uint64_t i = 0; i < n; ++i) {
            std::unique_ptr<CObject> obj = readOne();
            read.emplace_back(static_cast<T*>(obj.release()));
            check(static_cast<const T&>(*read.back()));
            ar.ObjectPassed();
        }
    } catch (...) {
        read.clear();
        ar.ForgetLoadedObjects();
        throw;
    }
    items = std::move(read);
}

// The same, each element read as the archive reads any object (a long list of one usual
// class: ReadObArrayOf, platform/ArchiveLists.h).
template <class T, class Check> void ReadObArray(CArchive& ar, std::vector<std::unique_ptr<T>>& items, Check check)
{
    ReadObArrayWith(
        ar, items, [&ar] { return ar.ReadOwnedObject(T::ThisClass()); }, check);
}

template <class T> void ReadObArray(CArchive& ar, std::vector<std::unique_ptr<T>>& items)
{
    ReadObArray(ar, items, [](const T&) {});
}
