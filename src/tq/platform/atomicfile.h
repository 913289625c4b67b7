#pragma once
// Writes a whole file so that a crash or a full disk never leaves it half
// written: the bytes go to a fresh temporary file in the same folder, are
// flushed to disk, and the temporary file is renamed over the old one.

#include <string>

namespace tq::platform {

// Returns false (with errorText filled, when given) if anything failed; the
// old file is then untouched and no temporary file is left behind.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* errorText = nullptr);

}  // namespace tq::platform
