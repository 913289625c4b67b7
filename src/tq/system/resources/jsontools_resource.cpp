// JsonTools::LoadResource: JSON files read through the core's resource package.

#include <istream>
#include <mutex>
#include <string>

#include "tq/common/data/jsontools.h"
#include "tq/common/log.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcepackage.h"

namespace tq::JsonTools {

namespace {

constexpr std::size_t kReadBufferSize = 4000000;

// One buffer reused by every call; the lock keeps the main and the loading
// thread from filling it at the same moment.
std::mutex& ReadBufferMutex() {
  static std::mutex mutex;
  return mutex;
}
std::string& ReadBuffer() {
  static std::string buffer;
  return buffer;
}

}  // namespace

bool LoadResource(Dictionary* dict, const char* path) {
  TQ_CHECK(path != nullptr);
  if (path == nullptr) return false;
  TQ_CHECK(tq::gCore != nullptr);
  if (tq::gCore == nullptr) return false;
  TQ_CHECK(tq::gCore->resourcePackage != nullptr);
  if (tq::gCore->resourcePackage == nullptr) return false;

  std::lock_guard lock(ReadBufferMutex());
  std::string& buffer = ReadBuffer();
  if (buffer.capacity() < kReadBufferSize) buffer.reserve(kReadBufferSize);
  buffer.clear();
  if (!tq::gCore->resourcePackage->readFile(path, buffer)) return false;

  membuf streamBuffer(buffer.data(), buffer.size());
  std::istream in(&streamBuffer);
  return Parse(dict, in, path);
}

}  // namespace tq::JsonTools
