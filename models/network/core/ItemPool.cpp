/*
 * Carves blocks of memory into equal places and keeps track of which are free. A block with a free
 * place is in the open list, a full one is in neither list, and an empty one becomes the spare or
 * is freed. Taking uses the first open block, then the spare, then a new block. Giving back finds
 * the block by address, which is why all blocks are also kept sorted.
 */
#include "models/network/core/ItemPool.h"

#include <algorithm>
#include <functional>
#include <new>
#include <utility>

ItemPool::Block* ItemPool::NewBlock()
{
    // Rounded up so that the first place is aligned: a 48-byte header with an alignment of 32
    // takes 64 bytes.
    const std::size_t header = RoundUp(sizeof(Block), m_align);
    void* raw = ::operator new(header + m_stride * std::size_t(m_perBlock), std::align_val_t(m_align));
    Block* b = new (raw) Block;
    b->places = static_cast<char*>(raw) + header;
    b->end = b->places + m_stride * std::size_t(m_perBlock);
    Poison(b->places, m_stride * std::size_t(m_perBlock));
    m_sorted.insert(std::upper_bound(m_sorted.begin(), m_sorted.end(), b, std::less<>()), b);
    return b;
}

// The block whose places hold the object: the last block that starts below it. Objects
// go back mostly in the order they came, so the block of the last one is tried first.
ItemPool::Block* ItemPool::BlockOf(const char* object)
{
    const std::less<> below;
    if (m_last && !below(object, m_last->places) && below(object, m_last->end))
        return m_last;
    const auto after = std::upper_bound(m_sorted.begin(), m_sorted.end(), static_cast<const void*>(object),
                                        [below](const void* p, const Block* b) { return below(p, b); });
    // The object must come from this pool: below the first block there would be no previous entry
    // to step back to.
    m_last = *(after - 1);
    return m_last;
}

void ItemPool::FreeBlock(Block* b)
{
    Unpoison(b->places, m_stride * std::size_t(m_perBlock));
    m_sorted.erase(std::lower_bound(m_sorted.begin(), m_sorted.end(), b, std::less<>()));
    // Give reads m_last without a search, so it must not point to a freed block.
    if (m_last == b)
        m_last = nullptr;
    b->~Block();
    ::operator delete(b, std::align_val_t(m_align));
}

ItemPool::~ItemPool()
{
    if (m_spare)
        FreeBlock(m_spare);
}

void ItemPool::Link(Block* b)
{
    b->prev = nullptr;
    b->next = m_open;
    if (m_open)
        m_open->prev = b;
    m_open = b;
}

void ItemPool::Unlink(Block* b)
{
    (b->prev ? b->prev->next : m_open) = b->next;
    if (b->next)
        b->next->prev = b->prev;
    b->prev = b->next = nullptr;
}

void* ItemPool::TakeFromBlocks(std::size_t size)
{
    if (size != m_size)
        return ::operator new(size, std::align_val_t(m_align));
    if (!m_open)
        Link(m_spare ? std::exchange(m_spare, nullptr) : NewBlock());
    Block* b = m_open;
    char* object;
    if (b->free) {
        object = static_cast<char*>(b->free);
        // Unpoisoned before the next line reads the link stored in the place.
        Unpoison(object, m_size);
        b->free = *reinterpret_cast<void**>(object);
    } else {
        object = b->places + std::size_t(b->used++) * m_stride;
        Unpoison(object, m_size);
    }
    ++b->live;
    // Keeps the rule that every open block has a free place, which the code above counts on.
    if (!b->free && b->used == m_perBlock)
        Unlink(b);
    return object;
}

void ItemPool::GiveToBlocks(void* p, std::size_t size) noexcept
{
    if (!p)
        return;
    if (size != m_size) {
        ::operator delete(p, std::align_val_t(m_align));
        return;
    }
    auto* object = static_cast<char*>(p);
    Block* b = BlockOf(object);
    // Worked out before the place joins the free list, after which the block no longer looks full.
    const bool wasFull = !b->free && b->used == m_perBlock;
    *reinterpret_cast<void**>(object) = b->free;
    b->free = object;
    // Poisoned only after the link has been written into it.
    Poison(object, m_size);
    if (wasFull)
        Link(b);
    if (--b->live > 0)
        return;
    // The block is in the open list by now, even if it was full a moment ago.
    Unlink(b);
    if (!m_spare) {
        // Kept as it was made: every place unused.
        b->free = nullptr;
        b->used = 0;
        m_spare = b;
        return;
    }
    FreeBlock(b);
}
