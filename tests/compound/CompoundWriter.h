// Writes a compound (structured-storage) file from its published layout: a header, the
// file allocation table, the directory, the mini allocation table, the mini stream and
// the streams in regular sectors, each chain in consecutive sectors. Written here, apart
// from the library the program reads them with, so that the tests check that reader
// against the layout and not against itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace compound {

using Bytes = std::vector<std::uint8_t>;

struct Stream {
    std::string name; // ASCII, at most 31 characters
    Bytes data;       // below 4096 bytes it goes into the mini stream
};

// sectorShift 9 writes version 3 (512-byte sectors), 12 writes version 4 (4096 bytes).
Bytes Write(const std::vector<Stream>& streams, int sectorShift = 9);

// Where things were put, for tests that damage a file on purpose.
struct Placement {
    std::uint32_t sectorSize;
    std::uint32_t fatSector;       // the first sector of the allocation table
    std::uint32_t directorySector; // the first directory sector
    std::uint32_t lastStreamStart; // the first sector of the last regular stream
};
Placement Place(const std::vector<Stream>& streams, int sectorShift = 9);

// The byte offset of a sector.
inline std::size_t SectorOffset(std::uint32_t sectorSize, std::uint32_t sector)
{
    return std::size_t(sector + 1) * sectorSize;
}

} // namespace compound
