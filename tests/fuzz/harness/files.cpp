// File helpers of the drivers: the built package, whole files.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/harness/fuzz.h"

namespace tq::fuzz {

namespace fs = std::filesystem;

std::string PackageFolder() { return std::string(VELMORA_PACKAGE_DIR) + "/"; }

std::string DefaultFailureFolder() { return std::string(VELMORA_BUILD_DIR) + "/fuzz-failures"; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::vector<std::string> PackageFiles(const std::string& folder, const std::string& extension) {
  std::vector<std::string> paths;
  std::error_code ec;
  const fs::path root = fs::path(PackageFolder()) / folder;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == extension) paths.push_back(it->path().string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace tq::fuzz
