#include "tq/main/folders.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>

#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/platform/atomicfile.h"
#include "tq/platform/knownfolders.h"

namespace tq {

namespace fs = std::filesystem;

namespace {

struct FolderState {
  std::mutex mutex;
  std::optional<std::string> workingDir;
  std::string launchMode;
  std::optional<std::string> resourcePath;
  std::optional<std::string> userPath;
};

FolderState& State() {
  static FolderState state;
  return state;
}

std::string WorkingDir(FolderState& state) {
  if (!state.workingDir) {
    std::error_code ec;
    state.workingDir = fs::current_path(ec).string();
  }
  return *state.workingDir;
}

std::string ResourcePathLocked(FolderState& state) {
  if (!state.resourcePath) {
    state.resourcePath = state.launchMode == "portable" ? WorkingDir(state) : GetExecutableFolder();
    std::cout << "Set ResourcePath = " << *state.resourcePath << std::endl;
  }
  return *state.resourcePath;
}

// Without one trailing separator (the root stays as it is).
std::string WithoutTrailingSeparator(std::string path) {
  if (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}


// The "version" of a JSON file, when it loads.
std::optional<int> LoadVersion(const fs::path& path) {
  Dictionary dict;
  if (!JsonTools::Load(&dict, path.string().c_str())) return std::nullopt;
  return dict.get<int>("version", 1);
}

void CreateFolderOrExit(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    std::cerr << "Couldn't create directory " << QuotePath(folder.string()) << std::endl;
    std::cerr << "Reason: " << ec.message() << std::endl;
    std::exit(1);
  }
}

void SeedFile(const fs::path& folder, const std::string& name) {
  const fs::path source = fs::path(GetResourcePath()) / name;
  const fs::path target = folder / name;
  std::error_code ec;
  if (!fs::exists(source, ec)) {
    std::cout << "Couldn't find " << QuotePath(source.string()) << "!" << std::endl;
    return;
  }
  if (fs::exists(target, ec)) {
    const std::optional<int> targetVersion = LoadVersion(target);
    const std::optional<int> sourceVersion = LoadVersion(source);
    if (!targetVersion || !sourceVersion || *targetVersion >= *sourceVersion) return;
    std::cout << name << " is old." << std::endl;
  }
  std::cout << "Copying " << QuotePath(source.string()) << " to: " << QuotePath(target.string()) << std::endl;
  std::string bytes;
  std::string reason;
  if (!platform::ReadWholeFile(source.string(), bytes)) {
    reason = "the file cannot be read";
  } else if (platform::WriteFileAtomically(target.string(), bytes, &reason)) {
    return;
  }
  std::cerr << "Couldn't copy " << name << " to user directory!" << std::endl;
  std::cerr << "Reason: " << reason << std::endl;
}

}  // namespace

std::string QuotePath(const std::string& path) {
  std::ostringstream out;
  out << std::quoted(path, '"', '&');
  return out.str();
}

void SetWorkingDir(const std::string& path) {
  {
    std::lock_guard lock(State().mutex);
    State().workingDir = path;
  }
  std::cout << "Current working dir: " << path << std::endl;
}

void SetLaunchMode(const std::string& mode) {
  {
    std::lock_guard lock(State().mutex);
    State().launchMode = mode;
  }
  if (mode == "portable" || mode == "standalone" || mode == "itch" || mode == "steam") {
    std::cout << "Launch mode: " << mode << std::endl;
  } else {
    std::cerr << "Unknown launch mode: " << mode << std::endl;
  }
}

std::string GetLaunchMode() {
  std::lock_guard lock(State().mutex);
  return State().launchMode;
}

std::string GetExecutableFolder() {
  const std::string exe = platform::ExecutablePath();
  if (exe.empty()) {
    std::error_code ec;
    return fs::current_path(ec).string();
  }
  return fs::path(exe).parent_path().string();
}

std::string GetResourcePath() {
  std::lock_guard lock(State().mutex);
  return ResourcePathLocked(State());
}

std::string GetUserPath() {
  FolderState& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.userPath) {
    if (state.launchMode == "portable") {
      state.userPath = WorkingDir(state);
    } else if (const std::optional<std::string> folder = platform::UserDataFolder()) {
      std::cout << "Found user path at " << QuotePath(*folder) << std::endl;
      state.userPath = (fs::path(WithoutTrailingSeparator(*folder)) / "velmora/steam").string();
    } else {
      std::cerr << "Couldn't find user path! Using the game directory instead." << std::endl;
      state.userPath = ResourcePathLocked(state);
    }
    std::cout << "Set UserPath = " << *state.userPath << std::endl;
  }
  return *state.userPath;
}

std::string GetDebugPath() { return (fs::path(GetUserPath()) / "debug").string(); }

void PrepareUserFolder() {
  std::error_code ec;
  const fs::path folder = WithoutTrailingSeparator(fs::absolute(GetUserPath(), ec).string());

  if (!fs::exists(folder, ec)) {
    std::cout << "Creating user path at " << QuotePath(folder.string()) << std::endl;
    CreateFolderOrExit(folder);
  } else {
    std::cout << "Found user path at " << QuotePath(folder.string()) << std::endl;
  }

  for (const char* name : {"settings.json", "keybindings.json"}) SeedFile(folder, name);

  CreateFolderOrExit(folder / "saves");
}

namespace detail {

void ResetFolders() {
  FolderState& state = State();
  std::lock_guard lock(state.mutex);
  state.workingDir.reset();
  state.launchMode.clear();
  state.resourcePath.reset();
  state.userPath.reset();
}

}  // namespace detail

}  // namespace tq
