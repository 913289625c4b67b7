#pragma once
// The system's sans font as the core's font 0, every text style drawn in it
// at one size (integer-scaled), for the tests that draw text under the
// display. The core frees its fonts at shutdown.

#include <memory>

#include <SFML/Graphics/Font.hpp>

#include "tq/system/core/core.h"

namespace tq::test {

inline constexpr const char* kTestFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline bool GiveCoreTestFont(CoreSystem& core, unsigned size) {
  auto font = std::make_unique<sf::Font>();
  if (!font->loadFromFile(kTestFontPath)) return false;
  core.fonts[0] = font.release();
  for (TextStyle& style : core.textStyles) style = {core.fonts[0], size, 1.0f, 0.0f, false, false, true};
  return true;
}

}  // namespace tq::test
