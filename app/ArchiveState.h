// Program-wide values that every Serialize consults while a parameter file is read.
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
