#pragma once
// The byte order of this machine. Saves store "_littleEndian" as the negation.

namespace tq {

// Worked out on the first call and cached; false on little-endian machines.
bool IsBigEndian();

}  // namespace tq
