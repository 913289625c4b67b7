#pragma once
// A value made a type of its own by a tag, so that entity, component and
// resource ids cannot be mixed up.

#include <cstdint>
#include <functional>
#include <ostream>

namespace tq {

template <typename T, typename Tag>
struct StrongAlias {
  using value_type = T;

  T value{};

  constexpr StrongAlias() = default;
  constexpr explicit StrongAlias(T v) : value(v) {}
  constexpr explicit operator T() const { return value; }

  friend constexpr bool operator==(const StrongAlias& a, const StrongAlias& b) { return a.value == b.value; }
  friend constexpr bool operator!=(const StrongAlias& a, const StrongAlias& b) { return a.value != b.value; }
  friend constexpr bool operator<(const StrongAlias& a, const StrongAlias& b) { return a.value < b.value; }
};

struct EntityIDTag {};
struct ComponentIDTag {};
struct ResourceIDTag {};

using EntityID = StrongAlias<unsigned int, EntityIDTag>;
using ComponentID = StrongAlias<unsigned int, ComponentIDTag>;
using ResourceID = StrongAlias<unsigned int, ResourceIDTag>;

// Id 0 (slot 0, generation 0) always names the reserved object of a pool:
// entity 0, or the null component of a component type.
inline constexpr EntityID InvalidID{0u};
inline constexpr ComponentID InvalidComponentID{0u};

// Every alias but the resource id prints as ID(n).
template <typename T, typename Tag>
std::ostream& operator<<(std::ostream& out, const StrongAlias<T, Tag>& id) {
  return out << "ID(" << static_cast<std::uint64_t>(id.value) << ")";
}

inline std::ostream& operator<<(std::ostream& out, const ResourceID& id) {
  return out << "RES(" << static_cast<unsigned int>(id.value) << ")";
}

// Bob Jenkins' 32-bit integer hash, for the game's hash containers.
struct IntHash {
  std::size_t operator()(int key) const noexcept { return Hash(static_cast<std::uint32_t>(key)); }
  static constexpr std::uint32_t Hash(std::uint32_t a) {
    a = (a + 0x7ed55d16u) + (a << 12);
    a = (a ^ 0xc761c23cu) ^ (a >> 19);
    a = (a + 0x165667b1u) + (a << 5);
    a = (a + 0xd3a2646cu) ^ (a << 9);
    a = (a + 0xfd7046c5u) + (a << 3);
    a = (a ^ 0xb55a4f09u) ^ (a >> 16);
    return a;
  }
};

}  // namespace tq

template <typename T, typename Tag>
struct std::hash<tq::StrongAlias<T, Tag>> {
  std::size_t operator()(const tq::StrongAlias<T, Tag>& id) const noexcept {
    return tq::IntHash::Hash(static_cast<std::uint32_t>(id.value));
  }
};
