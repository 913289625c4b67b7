#include "tq/platform/atomicfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tq::platform {

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* errorText) {
  namespace bfs = boost::filesystem;
  const bfs::path target(path);
  bfs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";

  auto fail = [errorText](const std::string& text) {
    if (errorText) *errorText = text;
    return false;
  };

  boost::system::error_code ec;
  const bfs::path model = target.filename().string() + ".%%%%-%%%%-%%%%-%%%%.tmp";
  const bfs::path temp = folder / bfs::unique_path(model, ec);
  if (ec) return fail(ec.message());

  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail(std::strerror(errno));

  bool ok = true;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  int error = ok ? 0 : errno;
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return fail(std::strerror(error));
  }
  return true;
}

}  // namespace tq::platform
