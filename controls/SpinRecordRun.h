// The reading of spin records that holders share (controls/SharedSpinRecords.h), for the
// readers of long lists: a record the holder holds already is passed over, and a run of
// records at their defaults with one compare of its bytes.
#pragma once

#include "controls/SharedSpinRecords.h"
#include "platform/Archive.h"

#include <QByteArray>
#include <cstring>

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
