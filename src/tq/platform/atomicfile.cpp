#include "tq/platform/atomicfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <boost/filesystem.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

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

// A fresh name for a temporary file beside path; empty (with errorText set)
// when none could be made.
bfs::path TemporaryBeside(const std::string& path, std::string* errorText) {
  const bfs::path target(path);
  bfs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  boost::system::error_code ec;
  const bfs::path model = target.filename().string() + ".%%%%-%%%%-%%%%-%%%%.tmp";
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

}  // namespace tq::platform
