// Storage for the objects a network holds by the thousand, its neurons and connexions: a
// file brings ten thousand of them at once, and an allocation each costs more than
// reading them. A pool hands out places of one size from blocks of many and takes them
// back; a block is freed once all its places are back, bar one empty block kept for the
// next objects. A place holds nothing but its object: the pool finds a place's block
// among its blocks, kept in address order. One thread only, as the whole model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

class ItemPool {
public:
    // Places of size bytes aligned to align, perBlock of them to a block. Made when
    // compiled: a class's pool is ready before any of its objects (LastingPool below).
    constexpr ItemPool(std::size_t size, std::size_t align, int perBlock)
        : m_size(size), m_align(align < alignof(void*) ? alignof(void*) : align),
          m_stride(RoundUp(size < sizeof(void*) ? sizeof(void*) : size, m_align)), m_perBlock(perBlock)
    {
    }
    // Frees the empty block kept; every place must have been given back.
    ~ItemPool();
    ItemPool(const ItemPool&) = delete;
    ItemPool& operator=(const ItemPool&) = delete;

    // A place of the pool's size, or of any other from the general allocator (a class
    // derived from the pool's own). Inline for the usual case, a block's next unused place.
    void* Take(std::size_t size)
    {
        Block* b = m_open;
        if (size == m_size && b && !b->free && b->used + 1 < m_perBlock) {
            ++b->live;
            char* object = b->places + std::size_t(b->used++) * m_stride;
            Unpoison(object, m_size);
            return object;
        }
        return TakeFromBlocks(size);
    }
    // Takes back a place Take gave for the same size. Inline for the usual case, a place of
    // the block the last one went back to that keeps other places in use and stays open.
    void Give(void* p, std::size_t size) noexcept
    {
        Block* b = m_last;
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        if (size == m_size && b && at >= b->Start() && at < b->End() && b->live > 1 &&
            (b->free || b->used < m_perBlock)) {
            *static_cast<void**>(p) = b->free;
            b->free = p;
            Poison(p, m_size);
            --b->live;
            return;
        }
        GiveToBlocks(p, size);
    }

    // For tests: the blocks held, with or without objects.
    int BlockCount() const { return int(m_sorted.size()); }

private:
    // In a sanitised build a free place is poisoned, so that a use after delete is still
    // caught.
    static void Poison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t n)
    {
#if defined(__SANITIZE_ADDRESS__)
        ASAN_POISON_MEMORY_REGION(p, n);
#endif
    }
    static void Unpoison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t n)
    {
#if defined(__SANITIZE_ADDRESS__)
        ASAN_UNPOISON_MEMORY_REGION(p, n);
#endif
    }

    // A block: this header, then its places. A free place holds the next free one of its
    // block in its first bytes (and is poisoned).
    struct Block {
        Block* prev = nullptr; // among the open blocks
        Block* next = nullptr;
        void* free = nullptr; // the places given back
        int used = 0;         // the places ever handed out, from the first
        int live = 0;
        char* places = nullptr;
        char* end = nullptr; // past the last place
        std::uintptr_t Start() const { return reinterpret_cast<std::uintptr_t>(places); }
        std::uintptr_t End() const { return reinterpret_cast<std::uintptr_t>(end); }
    };
    static constexpr std::size_t RoundUp(std::size_t n, std::size_t align)
    {
        return (n + align - 1) / align * align;
    }
    void* TakeFromBlocks(std::size_t size);
    void GiveToBlocks(void* p, std::size_t size) noexcept;
    Block* NewBlock();
    void FreeBlock(Block* b);
    void Link(Block* b);
    void Unlink(Block* b);
    Block* BlockOf(const char* object);

    std::size_t m_size;
    std::size_t m_align;
    std::size_t m_stride;
    int m_perBlock;
    Block* m_open = nullptr;      // the blocks with a free place
    Block* m_spare = nullptr;     // an empty block kept
    std::vector<Block*> m_sorted; // every block held, in address order
    Block* m_last = nullptr;      // the block BlockOf found last
};

// The pool of a class's objects, never destroyed: an object may outlive every static of
// the program. Declared constinit, it needs no check of its making on each use.
template <class T, int PerBlock> struct LastingPool {
    union {
        ItemPool pool;
    };
    constexpr LastingPool() : pool(sizeof(T), alignof(T), PerBlock) {}
    ~LastingPool() {}
};
