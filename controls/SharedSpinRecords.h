// Spin records that nearly every holder keeps at their defaults. A holder shares one
// block of defaults with the others (nothing to build, copy or free for each one) until
// it changes a record: from then on it has a block of its own, at one address for the
// holder's life, so that edits bound to its records stay bound when the values change.
#pragma once

#include "controls/NumericSpinProps.h"
#include "platform/Archive.h"

#include <QByteArray>
#include <cstring>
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

// Reads one record of the block, which pick gives from a block: the bytes of the record
// held are passed over, any other record is read into the holder's own block.
template <class Block, class Pick> void ReadSpinRecord(CArchive& ar, SharedSpinRecords<Block>& records, Pick pick)
{
    if (!pick(*records).SkipIfSame(ar))
        pick(records.Edit()).Read(ar);
}

// A run of records that follow one another in a file, pick(block, i) the i-th of count.
// A holder that still shares the defaults, reading a file that holds them there (nearly
// every record of a parameter file), passes over the whole run with one compare of its
// bytes; any other is read record by record.
template <class Block, class Pick> class SpinRecordRun {
public:
    // defaults outlives the run and is never changed.
    SpinRecordRun(const Block& defaults, int count, Pick pick) : m_defaults(&defaults), m_count(count), m_pick(pick)
    {
        CArchive out;
        for (int i = 0; i < count; ++i)
            pick(defaults, i).Write(out);
        m_bytes = out.Buffer();
    }

    void Read(CArchive& ar, SharedSpinRecords<Block>& records) const
    {
        if (&*records == m_defaults) {
            const char* p = ar.Peek(m_bytes.size());
            if (p && std::memcmp(p, m_bytes.constData(), size_t(m_bytes.size())) == 0) {
                ar.Skip(m_bytes.size());
                return;
            }
        }
        for (int i = 0; i < m_count; ++i)
            ReadSpinRecord(
                ar, records, [ this, i ](auto& block) -> auto& { return m_pick(block, i); });
    }

private:
    const Block* m_defaults; // not owned
    int m_count;
    Pick m_pick;
    QByteArray m_bytes; // what the defaults' records write
};
