#pragma once
// Archive forms of integer points and rectangles, as the world generators'
// plans store them: every value a raw little-endian int32.
//   point:     x, y
//   rectangle: left, top, width, height

#include <cstdint>
#include <istream>
#include <ostream>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/data/archive.h"

namespace tq {

inline void WriteIntRect(std::ostream& out, const sf::Rect<int>& rect) {
  WriteBinary(out, static_cast<std::int32_t>(rect.left));
  WriteBinary(out, static_cast<std::int32_t>(rect.top));
  WriteBinary(out, static_cast<std::int32_t>(rect.width));
  WriteBinary(out, static_cast<std::int32_t>(rect.height));
}

// Reads the four values; on a short read the rectangle keeps what it held.
inline void ReadIntRect(std::istream& in, sf::Rect<int>& rect) {
  std::int32_t values[4] = {rect.left, rect.top, rect.width, rect.height};
  for (std::int32_t& value : values) ReadBinary(in, value);
  if (!in) return;
  rect = sf::Rect<int>(values[0], values[1], values[2], values[3]);
}

inline void Serialise(Archive& archive, sf::Vector2<int>& point) { archive.serialise(point); }

inline void Serialise(Archive& archive, sf::Rect<int>& rect) {
  if (archive.out()) {
    WriteIntRect(archive.outStream(), rect);
  } else {
    ReadIntRect(archive.inStream(), rect);
  }
}

}  // namespace tq
