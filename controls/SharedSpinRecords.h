// Spin records that nearly every holder keeps at their defaults. A holder shares one
// block of defaults with the others (nothing to build, copy or free for each one) until
// it changes a record: from then on it has a block of its own, at one address for the
// holder's life, so that edits bound to its records stay bound when the values change.
#pragma once

#include "controls/NumericSpinProps.h"

#include <memory>

template <class Block> class SharedSpinRecords {
public:
    // defaults outlives every holder and is never changed.
    explicit SharedSpinRecords(const Block& defaults) : m_shared(&defaults) {}
    SharedSpinRecords(const SharedSpinRecords& other)
        : m_shared(other.m_shared), m_own(other.m_own ? std::make_unique<Block>(*other.m_own) : nullptr)
    {
    }
    SharedSpinRecords(SharedSpinRecords&& other) noexcept = default;
    // An own block takes the values where it is; a shared one takes the other's block.
    SharedSpinRecords& operator=(const SharedSpinRecords& other)
    {
        if (this == &other)
            return *this;
        if (m_own)
            *m_own = *other;
        else if (other.m_own)
            m_own = std::make_unique<Block>(*other.m_own);
        else
            m_shared = other.m_shared;
        return *this;
    }
    SharedSpinRecords& operator=(SharedSpinRecords&& other) noexcept
    {
        if (this == &other)
            return *this;
        if (m_own)
            *m_own = *other;
        else if (other.m_own)
            m_own = std::move(other.m_own);
        else
            m_shared = other.m_shared;
        return *this;
    }

    const Block& operator*() const { return m_own ? *m_own : *m_shared; }
    const Block* operator->() const { return &**this; }
    // The records to change: the holder's own block, made on the first call.
    Block& Edit()
    {
        if (!m_own)
            m_own = std::make_unique<Block>(*m_shared);
        return *m_own;
    }
    bool IsShared() const { return !m_own; }

private:
    const Block* m_shared; // not owned
    std::unique_ptr<Block> m_own;
};
