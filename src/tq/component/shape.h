#pragma once
// tq::Shape: a small coloured vertex mesh drawn by the render system (the
// first vertexCount vertices). Plain bytes.

#include <cstdint>

#include <SFML/Graphics/Vertex.hpp>

#include "tq/component/component.h"

namespace tq {

struct Shape : Component {
  static constexpr int kMaxVertices = 64;

  sf::Vertex vertices[kMaxVertices];
  std::int32_t vertexCount = 0;
  std::int32_t primitiveType = 3;  // sf::Triangles
  std::int32_t value = -1;
};

}  // namespace tq
