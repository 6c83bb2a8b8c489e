// The check of a network's settings as a file brings them, in the present layout and in
// the older one.
#pragma once

class CNetworkData;

// Refuses random-strength and critical-period settings outside the limits of their edits,
// and a colour map or memory display range that is not finite.
void CheckLoadedNetworkSettings(CNetworkData& network);
