#pragma once
// Memory the program keeps allocated but no longer needs the contents of.

#include <cstddef>

namespace tq::platform {

// Gives the whole system pages inside [begin, begin + bytes) back to the
// system: they stay allocated to the program and read as zeros at their next
// touch, so the range must hold nothing that is read again before written
// (a pool's storage past its live objects).
void DiscardPages(void* begin, std::size_t bytes);

}  // namespace tq::platform
