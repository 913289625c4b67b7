#pragma once
// Set once at start-up from the setting "debug_allocations"; while set, large
// containers report their allocations in the log.

namespace tq {

inline bool gDebugAllocations = false;

}  // namespace tq
