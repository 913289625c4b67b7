#pragma once
// The built default package's files as the content tests read them: the
// package folder, the runtime folder that holds it, and whole files as text.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tq::test {

// The built default package.
inline const std::filesystem::path kPackage = VELMORA_PACKAGE_DIR;

// The runtime folder beside the executable (data.dat, the default settings).
inline const std::filesystem::path kRuntime = std::filesystem::path(VELMORA_PACKAGE_DIR).parent_path();

// The whole file, byte for byte (empty when it cannot be read).
inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tq::test
