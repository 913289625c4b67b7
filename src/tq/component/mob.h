#pragma once
// tq::Mob: what makes an entity a creature of a kind. The mob code gives the
// fields their meaning; unnamed state is grouped by width and default.

#include <cstdint>

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/component/component.h"
#include "tq/renderer/sprites/sprite.h"
#include "vek/inlined_vector.h"

namespace tq {

struct MobInfo;

// A mob's size variant.
enum class MobVariant : std::int32_t { Normal = 0, Small = 1, Big = 2, Giant = 3 };

struct Mob : Component {
  // The null component is built with type 0.
  explicit Mob(std::int32_t mobType = 0);
  Mob(const Mob&);  // component.cpp, with the constructor: the sprites are big
  Mob& operator=(const Mob&);
  ~Mob();

  std::int32_t type;  // kind of creature (tq::MobType)
  std::int32_t npcKind = 0;  // 9: the castle folk, who stand together
  std::int32_t bank = 0;     // spawn category (tq::SpawnCategory)
  float cost = 1.0f;  // what it is charged to its spawn category
  std::int32_t level = 2;
  ResourceID info{};                 // its mob type's id
  const MobInfo* mobInfo = nullptr;  // its mob type (not owned)
  vek::inlined_vector<ResourceID, 8> specialItems;  // items it carries for the player to win
  std::int32_t variant = 0;  // size variant (tq::MobVariant)
  double strength = 0.0;     // attack level
  double str[3] = {};        // strength per damage type: slash, bash, poke
  double res[3] = {};        // defence per damage type: slash, bash, poke
  double effectResistance[12] = {};  // by tq::DamageType slot
  bool shieldKnockback = false;      // its shield pushes back what it blocks
  std::int16_t stateShort = 0;
  std::int32_t stateInt2 = 0;
  double freezeSlowdown = 0.0;  // 0.4 while a freeze status holds it
  bool needsArmour = false;     // suffers exposure while no body armour is worn
  bool crafterBonus = false;    // a skilled crafter: what it makes may gain an aspect
  double moveSpeedBonus = 0.0;  // added to the humanoid's move-speed factor
  double jumpBonus = 0.0;       // added to its jump height
  float mHitTimer = 0.0f;  // seconds; above 0 the creature is recovering from a hit
  bool mCursed = false;
  bool mProtected = false;  // the protection status is active
  std::uint8_t stateC[10] = {};
  std::int16_t stateShort2 = 0;
  bool stateFlag2 = false;
  Sprite sprite;  // the creature's sprite
  std::uint8_t markerState[16] = {};
  std::int32_t markerInts[2] = {0, 0};
  float age = -1.0f;  // seconds alive
  // A creature summoned by a staff or wand starts in this spawn state.
  float spawnStateTime = 0.0f;
  std::int32_t spawnStateCount = 0;
  // What the spawner charged the mob with (its bank is the category).
  // Shown over a mob that carries special items.
  bool hasSpecialIcon = false;
  sf::Sprite specialIcon;
  sf::Vector2<double> specialIconOffset{0.0, 0.0};
  bool specialIconBob = false;      // the marker bobs up and down
  float specialIconTime = 0.0f;     // seconds it has been drawn (drives the bob)
  float specialIconAlpha = 0.0f;    // the alpha it was last given; a rise makes it pop
  float specialIconPopTime = -1.0f;  // seconds into its pop, below 0 when none runs
};

}  // namespace tq
