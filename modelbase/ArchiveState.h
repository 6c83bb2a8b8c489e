// Program-wide values that every Serialize consults while an archive is read, and the
// guard that sets them for one read and puts them back afterwards.
#pragma once

#include <cstdint>

// The version field of the parameter file being read.
extern std::int32_t FileVersion;
// Set while reading a file with a version-4 banner.
extern std::int32_t OldFile;
// "allow full edit of spin button controls": whether the spin properties dialog may
// change limits and formats; stored in parameter files.
extern std::int32_t m_bAllowEditAllSpin;

// Classes read their older layout, without version numbers, while this holds.
inline bool IsOldLayout()
{
    return FileVersion == 1 || OldFile != 0;
}

// The file version of the archives this program writes.
constexpr std::int32_t kCurrentFileVersion = 8;

// Every archive read (a file, a restore point, a paste, a neuron or channel file) holds
// one of these: the version state is the read's own while it runs and the previous one
// afterwards, however the read ends. A read that fails also takes back the spin
// permission it may have read; a completed one keeps it.
class CArchiveVersionGuard {
public:
    // Archives other than whole files (clipboard blocks, neuron and channel files) are
    // in the current layout.
    explicit CArchiveVersionGuard(std::int32_t fileVersion = kCurrentFileVersion, bool oldFile = false);
    ~CArchiveVersionGuard();
    CArchiveVersionGuard(const CArchiveVersionGuard&) = delete;
    CArchiveVersionGuard& operator=(const CArchiveVersionGuard&) = delete;

    // The read has completed: what it set for the program stays.
    void Commit() { m_bCommitted = true; }

private:
    std::int32_t m_nFileVersion;
    std::int32_t m_nOldFile;
    std::int32_t m_nAllowEditAllSpin;
    bool m_bCommitted = false;
};
