#include "tq/platform/atomicfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <boost/filesystem.hpp>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace tq::platform {

namespace {

namespace bfs = boost::filesystem;

std::atomic<FileStepHook> gStepHook{nullptr};

void Step(const char* step, const std::string& path) {
  if (const FileStepHook hook = gStepHook.load()) hook(step, path);
}

bool Fail(std::string* errorText, const std::string& text) {
  if (errorText) *errorText = text;
  return false;
}

// The temporary files this process is writing now, so that clearing away
// stale ones never takes another thread's.
std::mutex gInFlightMutex;
std::set<std::string> gInFlight;

// Marks a temporary file as being written for its lifetime.
class InFlight {
 public:
  explicit InFlight(std::string path) : mPath(std::move(path)) {
    const std::lock_guard<std::mutex> lock(gInFlightMutex);
    gInFlight.insert(mPath);
  }
  ~InFlight() {
    const std::lock_guard<std::mutex> lock(gInFlightMutex);
    gInFlight.erase(mPath);
  }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;

 private:
  std::string mPath;
};

constexpr const char* kTemporaryModel = ".%%%%-%%%%-%%%%-%%%%.tmp";

// Whether name is one of our temporary names for target's file name: the
// name, a dot, four groups of four hexadecimal digits and ".tmp".
bool IsTemporaryName(const std::string& name, const std::string& targetName) {
  const std::string model = kTemporaryModel;
  if (name.size() != targetName.size() + model.size() || name.compare(0, targetName.size(), targetName) != 0) {
    return false;
  }
  for (std::size_t k = 0; k < model.size(); ++k) {
    const char c = name[targetName.size() + k];
    if (model[k] == '%' ? !std::isxdigit(static_cast<unsigned char>(c)) : c != model[k]) return false;
  }
  return true;
}

// Removes the temporaries a write of target stopped half-way left (a kill,
// a power cut) before it writes again; only regular files of our own names
// that no thread of this process is writing.
void RemoveStaleTemporaries(const bfs::path& folder, const std::string& targetName) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder.string(), ec);
  if (ec) return;
  std::vector<std::filesystem::path> stale;
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const std::filesystem::path& entry = it->path();
    std::error_code typeError;
    if (!IsTemporaryName(entry.filename().string(), targetName) || !it->is_regular_file(typeError)) continue;
    stale.push_back(entry);
  }
  const std::lock_guard<std::mutex> lock(gInFlightMutex);
  for (const std::filesystem::path& path : stale) {
    if (gInFlight.count(path.string()) == 0) std::filesystem::remove(path, ec);
  }
}

// A fresh name for a temporary file beside path, with the stale ones of
// path removed; empty (with errorText set) when none could be made.
bfs::path TemporaryBeside(const std::string& path, std::string* errorText) {
  const bfs::path target(path);
  bfs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  RemoveStaleTemporaries(folder, target.filename().string());
  boost::system::error_code ec;
  const bfs::path model = target.filename().string() + kTemporaryModel;
  const bfs::path temp = folder / bfs::unique_path(model, ec);
  if (ec) {
    Fail(errorText, ec.message());
    return {};
  }
  return temp;
}

// Flushes the finished temporary file (fd, closed here) to disk and renames
// it over path; the temporary file is removed on failure.
bool SyncAndRename(int fd, const bfs::path& temp, const std::string& path, std::string* errorText) {
  bool ok = true;
  int error = 0;
  Step("sync", path);
  if (::fsync(fd) != 0) {
    ok = false;
    error = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok) Step("rename", path);
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return Fail(errorText, std::strerror(error));
  }
  return true;
}

}  // namespace

void SetFileStepHook(FileStepHook hook) { gStepHook.store(hook); }

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* errorText) {
  const bfs::path temp = TemporaryBeside(path, errorText);
  if (temp.empty()) return false;
  const InFlight writing(temp.string());

  Step("create", path);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(errorText, std::strerror(errno));

  Step("write", path);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(temp.c_str());
      return Fail(errorText, std::strerror(error));
    }
    done += static_cast<std::size_t>(n);
  }
  return SyncAndRename(fd, temp, path, errorText);
}

bool CopyFileAtomically(const std::string& source, const std::string& target, std::string* errorText) {
  const bfs::path temp = TemporaryBeside(target, errorText);
  if (temp.empty()) return false;
  const InFlight writing(temp.string());

  Step("copy", target);
  std::error_code ec;
  std::filesystem::copy_file(source, temp.string(), std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    ::unlink(temp.c_str());
    return Fail(errorText, ec.message());
  }
  const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return Fail(errorText, std::strerror(error));
  }
  return SyncAndRename(fd, temp, target, errorText);
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  out = bytes.str();
  return !in.bad();
}

bool FileHolds(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  // A file of another size differs without being read.
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size != bytes.size()) return false;
  std::string onDisk;
  return ReadWholeFile(path, onDisk) && onDisk == bytes;
}

}  // namespace tq::platform
