#pragma once
// tq::SpriteDriver: an animated sprite with its own copy of the sprite's map
// and its animation state. The sprite system writes the animation fields.

#include <cstdint>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/fourcc.h"
#include "tq/common/strongalias.h"
#include "tq/component/component.h"
#include "tq/renderer/sprites/spriteresource.h"

namespace tq {

struct SpriteDriver : Component {
  // The sprite resource last looked up for (spriteMap, animation). The map
  // pointer is only compared: a moved or copied driver looks up again.
  struct ResourceCache {
    const SpriteResource* resource = nullptr;
    const SpriteMap* map = nullptr;
    FourCC animation;
  };

  // A fresh store's null driver is built from a default sprite map.
  SpriteDriver() : SpriteDriver(SpriteMap()) {}
  // Copies the map and starts at its first mode.
  explicit SpriteDriver(const SpriteMap& map);
  SpriteDriver(const SpriteDriver&) = default;
  SpriteDriver& operator=(const SpriteDriver&) = default;
  ~SpriteDriver();

  // The sprite resource of the current animation; an empty one until the
  // sprite system has initialised the driver. Looking up an animation the map
  // lacks keeps showing the last one found.
  const SpriteResource& getSpriteResource() const;

  SpriteMap spriteMap;
  ResourceID spriteId{};  // resource id of the sprite; invalid unless set
  FourCC animation;       // current animation
  sf::Color colour = sf::Color::White;
  bool playing = false;
  bool playOnce = false;  // stop at the last frame instead of looping
  bool playOnceFlag = false;
  bool removeOnAnimationEnd = false;  // remove the entity when a play-once ends
  std::int32_t frame = 0;
  std::int32_t frameValue = 0;
  // Animation time (seconds times speed) and the time the frame began.
  // Cleared together with frame whenever an animation is set or restarted.
  double clock = 0.0;
  double frameStart = 0.0;
  double speed = 1.0;  // playback rate; negative plays backwards
  bool frameChanged = false;  // in this frame's update
  std::int32_t walkFrameCount = 1;  // frames of the "walk" animation
  // Set by the first update after the driver was enabled; drawn only then.
  bool initialised = false;
  bool orientToVelocity = false;  // a projectile: turns with its flight
  bool hasFlightAnimation = false;
  // A flag each of the entity's item and world object; nothing here reads them.
  bool itemFlag = false;
  bool worldObjectFlag = false;
  sf::Vector2f direction{1.0f, 0.0f};  // last flight direction
  bool noEffects = false;  // no status-effect emitters (flames ...) are hung on it
  bool hasAnimationAtStart = false;  // the map had a first mode: look-ups go through the cache
  mutable ResourceCache resourceCache;
};

}  // namespace tq
