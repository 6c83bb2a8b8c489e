/*
 * Builds a compound file in memory from a list of named streams, all placed directly under the
 * root entry. Plan counts the sectors of each part, and both Place and Write take their positions
 * from it, so they agree on where things lie. After the header come the allocation table, the
 * directory, the mini table, the mini stream and then the larger streams, each part in consecutive
 * sectors. Streams below 4096 bytes share the mini stream in 64-byte pieces. Input that doesn't
 * fit this layout is refused with std::invalid_argument.
 */
#include "compound/CompoundWriter.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace compound {

namespace {

constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
// Has the same value as kFreeSector but is used for links between directory entries, not for
// sectors.
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::uint32_t kMiniCutoff = 4096;
constexpr std::uint32_t kMiniSectorSize = 64;
constexpr std::uint32_t kEntrySize = 128;
// The header has room for this many allocation-table sector numbers; Plan refuses anything that
// needs more.
constexpr std::uint32_t kHeaderFatSlots = 109;

// Rounds up to whole units: 4097 bytes in units of 512 give 9, and 0 bytes give 0.
std::uint32_t Ceil(std::size_t bytes, std::uint32_t unit)
{
    return std::uint32_t((bytes + unit - 1) / unit);
}

// Writes the low byte first, as Put32 does. Neither checks the range, so the caller must have
// sized the buffer.
void Put16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

// 4095 bytes are mini and 4096 are not. An empty stream counts as mini but takes no sectors.
bool IsMini(const Stream& s)
{
    return s.data.size() < kMiniCutoff;
}

// Directory entries are kept in a red-black tree ordered by name length, then by the
// upper-cased name; a balanced tree of black entries is one.
bool Before(const std::string& a, const std::string& b)
{
    // Length decides first, so "B" comes before "AA".
    if (a.size() != b.size())
        return a.size() < b.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast is needed because toupper is undefined for negative values, which a plain char
        // above 127 can have.
        const int ca = std::toupper(static_cast<unsigned char>(a[i]));
        const int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    // Equal names must give false, or std::sort would not have a valid ordering.
    return false;
}

struct Entry {
    std::string name;
    std::uint8_t type = 0; // 2 stream, 5 root
    // Indices into the entry list, not sectors. Only the root gets a child: the top of the tree of
    // streams.
    std::uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
    std::uint32_t start = kEndOfChain;
    std::uint64_t size = 0;
};

// Builds the balanced tree over entries ids[lo, hi) (sorted) and returns its root.
std::uint32_t Tree(std::vector<Entry>& entries, const std::vector<std::uint32_t>& ids, std::size_t lo, std::size_t hi)
{
    if (lo >= hi)
        return kNoStream;
    // For sorted ids {3, 1, 2} the middle is 1, with 3 on its left and 2 on its right. With two
    // ids the second is the root and the right side stays empty.
    const std::size_t mid = (lo + hi) / 2;
    entries[ids[mid]].left = Tree(entries, ids, lo, mid);
    entries[ids[mid]].right = Tree(entries, ids, mid + 1, hi);
    return ids[mid];
}

// Holds counts of sectors; the first-sector methods add up the parts before the one asked for.
// Changing the order of the parts means changing all of these sums together.
struct Layout {
    std::uint32_t sectorSize = 0;
    std::uint32_t fat = 0, directory = 0, miniFat = 0, miniStream = 0, streams = 0; // counts
    std::uint32_t total() const { return fat + directory + miniFat + miniStream + streams; }
    // First sectors, in the order the parts are written.
    std::uint32_t firstDirectory() const { return fat; }
    std::uint32_t firstMiniFat() const { return fat + directory; }
    std::uint32_t firstMiniStream() const { return fat + directory + miniFat; }
    std::uint32_t firstStream() const { return fat + directory + miniFat + miniStream; }
};

Layout Plan(const std::vector<Stream>& streams, int sectorShift)
{
    if (sectorShift != 9 && sectorShift != 12)
        throw std::invalid_argument("sector shift must be 9 or 12");
    Layout l;
    l.sectorSize = 1u << sectorShift;
    std::uint32_t miniSectors = 0;
    for (const Stream& s : streams) {
        if (IsMini(s))
            miniSectors += Ceil(s.data.size(), kMiniSectorSize);
        else
            l.streams += Ceil(s.data.size(), l.sectorSize);
    }
    l.miniStream = Ceil(std::size_t(miniSectors) * kMiniSectorSize, l.sectorSize);
    l.miniFat = Ceil(std::size_t(miniSectors) * 4, l.sectorSize);
    // One entry more than there are streams, for the root.
    l.directory = Ceil((streams.size() + 1) * kEntrySize, l.sectorSize);
    const std::uint32_t perFatSector = l.sectorSize / 4;
    // The table also has to describe its own sectors, so its size is raised until it fits. With
    // 512-byte sectors and 128 other sectors, one table sector covers 128 of 129, so two are
    // needed, covering 256 of 130.
    while (std::size_t(l.fat) * perFatSector < l.total())
        ++l.fat;
    // With 512-byte sectors the limit is 109 * 128 = 13952 sectors, the table's own included.
    if (l.fat > kHeaderFatSlots)
        throw std::invalid_argument("too large for a file without extra allocation-table sectors");
    return l;
}

} // namespace

// Walks the larger streams in the same order and steps as Write, so the last value is the first
// sector of the last such stream, or the end-of-chain mark if all are mini. The table itself
// starts at sector 0.
Placement Place(const std::vector<Stream>& streams, int sectorShift)
{
    const Layout l = Plan(streams, sectorShift);
    std::uint32_t last = kEndOfChain;
    std::uint32_t next = l.firstStream();
    for (const Stream& s : streams)
        if (!IsMini(s)) {
            last = next;
            next += Ceil(s.data.size(), l.sectorSize);
        }
    return {l.sectorSize, 0, l.firstDirectory(), last};
}

Bytes Write(const std::vector<Stream>& streams, int sectorShift)
{
    const Layout l = Plan(streams, sectorShift);
    const std::uint32_t ss = l.sectorSize;
    // The offset just past the last sector is the file's length. The zero fill also serves as
    // padding after data that doesn't fill its sector.
    Bytes file(SectorOffset(ss, l.total()), 0);
    std::vector<std::uint32_t> fat(std::size_t(l.fat) * (ss / 4), kFreeSector);
    std::vector<std::uint32_t> miniFat(std::size_t(l.miniFat) * (ss / 4), kFreeSector);

    // Links consecutive sectors: first 5 and count 3 give 5 to 6, 6 to 7 and 7 to the end mark. A
    // count of 0 writes nothing, so absent parts need no check.
    const auto chain = [](std::vector<std::uint32_t>& table, std::uint32_t first, std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i)
            table[first + i] = i + 1 < count ? first + i + 1 : kEndOfChain;
    };
    for (std::uint32_t i = 0; i < l.fat; ++i)
        fat[i] = kFatSector;
    chain(fat, l.firstDirectory(), l.directory);
    chain(fat, l.firstMiniFat(), l.miniFat);
    chain(fat, l.firstMiniStream(), l.miniStream);

    // The entries: the root, then the streams in the order given.
    std::vector<Entry> entries(streams.size() + 1);
    entries[0].name = "Root Entry";
    entries[0].type = 5;
    // The root entry's start and size describe the mini stream, which has no entry of its own.
    entries[0].start = l.miniStream ? l.firstMiniStream() : kEndOfChain;
    std::uint32_t nextSector = l.firstStream();
    std::uint32_t nextMini = 0;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const Stream& s = streams[i];
        Entry& e = entries[i + 1];
        e.name = s.name;
        e.type = 2;
        e.size = s.data.size();
        // An empty stream keeps the default start, the end-of-chain mark, and uses no sector in
        // either table.
        if (s.data.empty())
            continue;
        if (IsMini(s)) {
            const std::uint32_t count = Ceil(s.data.size(), kMiniSectorSize);
            e.start = nextMini;
            chain(miniFat, nextMini, count);
            // The mini stream's sectors are consecutive, so a mini sector is found by a plain
            // offset: number 3 begins 192 bytes in.
            const std::size_t at = SectorOffset(ss, l.firstMiniStream()) + std::size_t(nextMini) * kMiniSectorSize;
            std::copy(s.data.begin(), s.data.end(), file.begin() + at);
            nextMini += count;
        } else {
            const std::uint32_t count = Ceil(s.data.size(), ss);
            e.start = nextSector;
            chain(fat, nextSector, count);
            std::copy(s.data.begin(), s.data.end(), file.begin() + SectorOffset(ss, nextSector));
            nextSector += count;
        }
    }
    // Counts whole mini sectors, so a single stream of 100 bytes gives 128.
    entries[0].size = std::uint64_t(nextMini) * kMiniSectorSize;
    std::vector<std::uint32_t> ids;
    for (std::uint32_t i = 1; i < entries.size(); ++i)
        ids.push_back(i);
    // Sorts the indices and leaves the entries in place, so the directory keeps the order given
    // while the links follow the name order.
    std::sort(ids.begin(), ids.end(),
              [&](std::uint32_t a, std::uint32_t b) { return Before(entries[a].name, entries[b].name); });
    entries[0].child = Tree(entries, ids, 0, ids.size());

    // The directory, every unused entry empty.
    const std::size_t dir = SectorOffset(ss, l.firstDirectory());
    // Goes through every slot of the directory's sectors, four for each 512 bytes. Slots without
    // an entry still need their links set, since a zero would point to entry 0.
    for (std::size_t i = 0; i < std::size_t(l.directory) * ss / kEntrySize; ++i) {
        const std::size_t at = dir + i * kEntrySize;
        Put32(file, at + 68, kNoStream);
        Put32(file, at + 72, kNoStream);
        Put32(file, at + 76, kNoStream);
        if (i >= entries.size())
            continue;
        const Entry& e = entries[i];
        // The name field takes 64 bytes: 31 characters of two bytes and a closing zero.
        if (e.name.size() > 31)
            throw std::invalid_argument("a directory name holds at most 31 characters");
        for (std::size_t c = 0; c < e.name.size(); ++c)
            Put16(file, at + 2 * c, std::uint8_t(e.name[c]));
        // The length is in bytes and includes the closing zero: "Root Entry" has 10 characters and
        // gives 22.
        Put16(file, at + 64, std::uint16_t((e.name.size() + 1) * 2));
        file[at + 66] = e.type;
        file[at + 67] = 1; // black
        Put32(file, at + 68, e.left);
        Put32(file, at + 72, e.right);
        Put32(file, at + 76, e.child);
        Put32(file, at + 116, e.start);
        Put32(file, at + 120, std::uint32_t(e.size));
        Put32(file, at + 124, std::uint32_t(e.size >> 32));
    }

    // The tables.
    for (std::size_t i = 0; i < fat.size(); ++i)
        Put32(file, SectorOffset(ss, 0) + 4 * i, fat[i]);
    for (std::size_t i = 0; i < miniFat.size(); ++i)
        Put32(file, SectorOffset(ss, l.firstMiniFat()) + 4 * i, miniFat[i]);

    // The header.
    const std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(std::begin(signature), std::end(signature), file.begin());
    Put16(file, 24, 0x003E);                     // minor version
    Put16(file, 26, sectorShift == 9 ? 3 : 4);   // major version
    Put16(file, 28, 0xFFFE);                     // byte order
    Put16(file, 30, std::uint16_t(sectorShift)); // sector shift
    Put16(file, 32, 6);                          // mini sector shift
    // The count of directory sectors is given only with 4096-byte sectors; with 512-byte ones the
    // field must be 0.
    Put32(file, 40, sectorShift == 9 ? 0 : l.directory);
    Put32(file, 44, l.fat);
    Put32(file, 48, l.firstDirectory());
    Put32(file, 52, 0); // transaction signature
    Put32(file, 56, kMiniCutoff);
    Put32(file, 60, l.miniFat ? l.firstMiniFat() : kEndOfChain);
    Put32(file, 64, l.miniFat);
    Put32(file, 68, kEndOfChain); // no extra allocation-table sectors
    Put32(file, 72, 0);
    // The table's sectors are the first in the file, so slot i simply holds i; the unused slots
    // are marked free.
    for (std::uint32_t i = 0; i < kHeaderFatSlots; ++i)
        Put32(file, 76 + 4 * i, i < l.fat ? i : kFreeSector);
    return file;
}

} // namespace compound
