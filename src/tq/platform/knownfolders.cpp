#include "tq/platform/knownfolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tq::platform {

namespace fs = std::filesystem;

std::optional<std::string> UserDataFolder() {
  // Relative values are ignored, as the base-directory convention asks.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
    return std::string(xdg);
  }
  if (const char* home = std::getenv("HOME"); home && *home && fs::path(home).is_absolute()) {
    return (fs::path(home) / ".local" / "share").string();
  }
  return std::nullopt;
}

std::string ExecutablePath() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

}  // namespace tq::platform
