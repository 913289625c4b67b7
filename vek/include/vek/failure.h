#pragma once

namespace vek {

// Reports a refused container operation (logged as a warning); the operation
// is then skipped and the container stays valid. Defined by the game's
// foundation library.
void LogFailure(const char* msg);

}  // namespace vek
