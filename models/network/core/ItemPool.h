// Storage for the objects a network holds by the thousand, its neurons and connexions: a
// file brings ten thousand of them at once, and an allocation each costs more than
// reading them. A pool hands out places of one size from blocks of many and takes them
// back; a block is freed once all its places are back, bar one empty block kept for the
// next objects. A place holds nothing but its object: the pool finds a place's block
// among its blocks, kept in address order. One thread only, as the whole model.
#pragma once

#include <cstddef>
#include <vector>

class ItemPool {
public:
    // Places of size bytes aligned to align, perBlock of them to a block.
    ItemPool(std::size_t size, std::size_t align, int perBlock);
    // Frees the empty block kept; every place must have been given back.
    ~ItemPool();
    ItemPool(const ItemPool&) = delete;
    ItemPool& operator=(const ItemPool&) = delete;

    // A place of the pool's size, or of any other from the general allocator (a class
    // derived from the pool's own).
    void* Take(std::size_t size);
    // Takes back a place Take gave for the same size.
    void Give(void* p, std::size_t size) noexcept;

    // For tests: the blocks held, with or without objects.
    int BlockCount() const { return int(m_sorted.size()); }

private:
    struct Block;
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
