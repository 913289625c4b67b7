#pragma once
// The built default package's files as the content tests read them: the
// package folder and the runtime folder that holds it (whole files are read
// with the shared ReadFileBytes).

#include <filesystem>

namespace tq::test {

// The built default package.
inline const std::filesystem::path kPackage = VELMORA_PACKAGE_DIR;

// The runtime folder beside the executable (data.dat, the default settings).
inline const std::filesystem::path kRuntime = std::filesystem::path(VELMORA_PACKAGE_DIR).parent_path();

}  // namespace tq::test
