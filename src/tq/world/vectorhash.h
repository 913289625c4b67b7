#pragma once
// The hash of an integer grid position, and the hasher of unordered
// containers keyed by integer pairs.

#include <cstddef>
#include <cstdint>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"

namespace tq {

// 51 * (51 + IntHash(x)) + IntHash(y), in unsigned 32-bit arithmetic.
constexpr std::uint32_t VectorHash(int x, int y) {
  return 51u * (51u + IntHash::Hash(static_cast<std::uint32_t>(x))) + IntHash::Hash(static_cast<std::uint32_t>(y));
}

struct VectorHasher {
  std::size_t operator()(const sf::Vector2<int>& v) const noexcept { return VectorHash(v.x, v.y); }
};

}  // namespace tq
