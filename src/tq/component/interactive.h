#pragma once
// tq::Interactive: something the player can use (doors, chests, machines that
// take an item, creatures that talk).

#include <cstdint>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/component/component.h"
#include "tq/renderer/sprites/sprite.h"
#include "vek/inlined_vector.h"

namespace tq {

struct Interactive : Component {
  Interactive() = default;
  Interactive(const Interactive&) = default;
  Interactive& operator=(const Interactive&) = default;
  ~Interactive() { keys.clear(); }

  std::int32_t kind = 4;  // interaction kind (InteractiveType, womanager.h)
  bool activated = false;    // a checkpoint is lit
  bool chestOpened = false;  // a chest has been opened
  bool chestOpen = false;    // a chest stands open
  bool behaviourFlag = false;
  bool open = false;  // a door or hatch stands open
  bool openedLeft = false;  // the side a door last swung to
  // A chest's trap fires once, on the first opening: 1 mobs, 2 a blast.
  bool trapArmed = false;
  std::uint8_t trapKind = 0;
  std::int32_t state = 0;
  // An internal door's link: its index among the region's doors and where it
  // leads.
  std::int32_t doorIndex = -1;
  std::int32_t toRegion = 0;
  std::int32_t toRegionDoor = 0;
  std::int32_t checkpointId = 0;
  bool locked = false;  // opening needs one of the keys in the object's slot
  EntityID lockEntity = InvalidID;  // a locked internal door's lock sprite
  EntityID linked = InvalidID;      // a talker's speech or trade bubble, a checkpoint's lamp
  vek::inlined_vector<ResourceID, 4> keys;  // the items that open or feed the object
  bool hasIcon = false;      // the interaction icon is shown over the entity ...
  bool iconVisible = false;  // ... and bobs up and down
  Sprite sprite;             // the interaction icon shown over the entity
  sf::Vector2<double> iconOffset{0.0, 0.0};  // the icon's place from the object, in blocks
  float iconTime = 0.0f;     // seconds the icon has been drawn (drives the bob)
  float iconAlpha = 0.0f;    // the alpha it was last given; a rise makes it pop
  float iconPopTime = -1.0f;  // seconds into its pop, below 0 when none runs
};

}  // namespace tq
