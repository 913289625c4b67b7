#include "tq/common/data/resourceid.h"

#include <cstring>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace tq {

std::uint32_t MurmurHash2(const void* bytes, int len) {
  constexpr std::uint32_t m = 0x5bd1e995u;
  constexpr int r = 24;
  const auto* data = static_cast<const unsigned char*>(bytes);
  std::uint32_t h = kResourceHashSeed ^ static_cast<std::uint32_t>(len);
  while (len >= 4) {
    std::uint32_t k = static_cast<std::uint32_t>(data[0]) | (static_cast<std::uint32_t>(data[1]) << 8) |
                      (static_cast<std::uint32_t>(data[2]) << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
    k *= m;
    k ^= k >> r;
    k *= m;
    h *= m;
    h ^= k;
    data += 4;
    len -= 4;
  }
  switch (len) {
    case 3: h ^= static_cast<std::uint32_t>(data[2]) << 16; [[fallthrough]];
    case 2: h ^= static_cast<std::uint32_t>(data[1]) << 8; [[fallthrough]];
    case 1:
      h ^= data[0];
      h *= m;
  }
  h ^= h >> 13;
  h *= m;
  h ^= h >> 15;
  return h;
}

namespace {

// The main and loading threads both register names: a reader-writer lock
// keeps the maps consistent.
struct Registry {
  std::shared_mutex mutex;
  std::unordered_map<std::string, ResourceID> idsByName;
  std::unordered_map<unsigned int, std::string> namesById;
  std::map<std::string, std::uint32_t> typeIds;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // lives to exit, for late callers
  return *registry;
}

ResourceID Register(const char* name, std::size_t length) {
  Registry& registry = TheRegistry();
  const std::string key(name, length);
  {
    std::shared_lock lock(registry.mutex);
    auto found = registry.idsByName.find(key);
    if (found != registry.idsByName.end()) return found->second;
  }
  const ResourceID id(MurmurHash2(name, static_cast<int>(length)));
  std::unique_lock lock(registry.mutex);
  registry.idsByName.emplace(key, id);
  registry.namesById.emplace(id.value, key);  // keeps the first name of a collision
  return id;
}

}  // namespace

ResourceID GetResourceID(const char* name) { return Register(name, std::strlen(name)); }

ResourceID GetResourceID(const std::string& name) { return Register(name.data(), name.size()); }

void ReserveResourceNames(std::size_t count) {
  Registry& registry = TheRegistry();
  std::unique_lock lock(registry.mutex);
  registry.idsByName.reserve(count);
  registry.namesById.reserve(count);
}

std::string GetResourceName(ResourceID id) {
  static const std::string invalid = "<Invalid ResourceID>";
  Registry& registry = TheRegistry();
  std::shared_lock lock(registry.mutex);
  auto found = registry.namesById.find(id.value);
  return found == registry.namesById.end() ? invalid : found->second;
}

std::uint32_t GetResourceTypeID(const char* typeName) {
  Registry& registry = TheRegistry();
  std::unique_lock lock(registry.mutex);
  auto [it, inserted] = registry.typeIds.emplace(typeName, 0u);
  if (inserted) it->second = MurmurHash2(typeName, static_cast<int>(std::strlen(typeName)));
  return it->second;
}

}  // namespace tq
