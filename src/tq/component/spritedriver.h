#pragma once
// tq::SpriteDriver: an animated sprite with its own copy of the sprite's map
// and its animation state. The sprite system writes the animation fields.

#include <cstdint>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/fourcc.h"
#include "tq/common/strongalias.h"
#include "tq/component/component.h"
#include "tq/renderer/spriteresource.h"

namespace tq {

struct SpriteDriver : Component {
  // A fresh store's null driver is built from a default sprite map.
  SpriteDriver() : SpriteDriver(SpriteMap()) {}
  // Copies the map and starts at its default animation.
  explicit SpriteDriver(const SpriteMap& map);
  SpriteDriver(const SpriteDriver&) = default;
  SpriteDriver& operator=(const SpriteDriver&) = default;
  ~SpriteDriver();

  // The sprite resource of the current animation; an empty one until the
  // sprite system has initialised the driver.
  const SpriteResource& getSpriteResource() const;

  SpriteMap spriteMap;
  ResourceID spriteId{};  // resource id of the sprite
  FourCC animation;       // current animation
  sf::Color colour = sf::Color::White;
  bool playing = false;
  bool playOnce = false;  // stop at the end instead of looping
  bool playOnceFlag = false;
  bool removeOnAnimationEnd = false;
  std::int32_t frame = 0;
  std::int32_t frameValue = 0;
  // Cleared together with frame whenever an animation is set or restarted.
  double clock = 0.0;
  double frameStart = 0.0;
  double speed = 1.0;  // playback speed factor
  bool frameChanged = false;
  std::int32_t walkFrameCount = 1;
  bool initialised = false;
  bool orientToVelocity = false;
  bool hasFlightAnimation = false;
  bool flag = false;
  bool flag2 = false;
  sf::Vector2f direction{1.0f, 0.0f};
  bool flag3 = false;
  bool hasAnimation = false;  // the starting animation is a valid code
  // The sprite resource last looked up for the animation.
  const SpriteResource* cachedResource = nullptr;
  const SpriteMap* cachedMap = nullptr;
  FourCC cachedAnimation;
};

}  // namespace tq
