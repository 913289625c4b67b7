#pragma once
// Resource names ("wo/door_internal") become stable 32-bit ids: the
// MurmurHash2 of the name. A process-wide registry remembers each id's name.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tq/common/strongalias.h"

namespace tq {

constexpr std::uint32_t kResourceHashSeed = 1234567;

// MurmurHash2 (32-bit) of len bytes with the resource seed.
std::uint32_t MurmurHash2(const void* bytes, int len);

ResourceID GetResourceID(const char* name);
ResourceID GetResourceID(const std::string& name);
// The name an id was registered with, or "<Invalid ResourceID>".
std::string GetResourceName(ResourceID id);
// The id of a resource type (a file extension such as "png").
std::uint32_t GetResourceTypeID(const char* typeName);
// Makes room for count names in the registry, so that registering them
// does not rehash.
void ReserveResourceNames(std::size_t count);

}  // namespace tq
