// Storage for the objects a network holds by the thousand, its neurons and connexions: a
// file brings ten thousand of them at once, and an allocation each costs more than
// reading them. A pool hands out places of one size from blocks of many and takes them
// back; a block is freed once all its places are back, bar one empty block kept for the
// next objects. One thread only, as the whole model.
#pragma once

#include <cstddef>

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
    int BlockCount() const { return m_blocks; }

private:
    struct Block;
    Block* NewBlock();
    void FreeBlock(Block* b);
    void Link(Block* b);
    void Unlink(Block* b);
    char* PlaceAt(const Block* b, int i) const;

    std::size_t m_size;
    std::size_t m_align;
    std::size_t m_offset; // of an object in its place, after the pointer to its block
    std::size_t m_stride;
    int m_perBlock;
    Block* m_open = nullptr;  // the blocks with a free place
    Block* m_spare = nullptr; // an empty block kept
    int m_blocks = 0;
};
