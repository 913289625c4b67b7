#pragma once
// tq::WorldObject: the presence of an entity that stands in the block world as
// an object (doors, chests, signs, traps, sensors, lights, corpses, dropped
// items, emitters): where it stands and hangs, which cells it blocks, its
// sensor, trap, light and decay state and the entities linked to it. The
// world-object system registers its cells and runs its behaviour.

#include <cstdint>
#include <string>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/component/component.h"
#include "vek/fixed_string.h"
#include "vek/inlined_vector.h"

namespace tq {

struct WOInfo;

struct WorldObject : Component {
  // Defined in worldobject.cpp, not inline: the record is big.
  WorldObject();
  WorldObject(const WorldObject&);
  WorldObject(WorldObject&&);  // moves the string, copies the lists
  WorldObject& operator=(const WorldObject&);
  WorldObject& operator=(WorldObject&&);
  ~WorldObject();

  // Kind and placement.
  ResourceID type{};  // the world-object kind ("wo/...")
  const WOInfo* info = nullptr;  // the kind's table record; not owned
  float seed = 0.0f;             // the placement record's seed
  bool occupiesCell = false;
  bool indestructible = false;
  bool attached = false;
  bool attachedToWall = false;
  std::uint32_t attachX = 0;
  std::uint32_t attachY = 0;
  bool created = false;
  vek::inlined_vector<sf::Vector2u, 8> extraAttachCells;
  vek::inlined_vector<sf::Vector2u, 24> wallAttachCells;
  bool locksBlock = false;
  bool isDoor = false;
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  bool blocksFog = false;
  bool refreshesFog = false;
  bool blocksFluid = false;
  bool wakesFluid = false;
  bool passivelyAttacked = false;
  bool isWallButCanBeAttacked = false;  // a wall object that melee swings still strike
  ResourceID spriteMap{};  // the sprite map the object was placed with
  vek::fixed_string<128> text{true};  // the sign text, cut to 128 characters
  bool flipped = false;      // drawn mirrored, its body rectangles too
  bool statCounted = false;  // already counted in the statistics
  std::int32_t recipeList = 0;  // a crafting station's recipes (RecipeListType)

  // Fluid and weather.
  bool inFluid = false;
  bool headSubmerged = false;
  std::uint8_t fluidKind = 0;
  bool burning = false;  // an ignite status has set it alight
  float submergedTime = 0.0f;
  float waterRustTimer = 0.0f;
  float rainTimer = 0.0f;
  bool detachesWhenSubmerged = false;
  bool fluidFlags[2] = {false, false};
  std::int32_t fluidValue = 0;

  // Links, decay and light.
  EntityID partner = InvalidID;
  bool killPartnerOnDisable = false;
  std::int32_t linkValue = 0;
  bool decays = false;
  bool isCorpse = false;
  bool landingSoundUsed = false;  // a gib sounds its first landing only
  // A projectile lodged in what it hit, and the seconds it has been there.
  bool stuck = false;
  float stuckTimer = 0.0f;
  std::uint8_t decayKind = 0;
  double decayTime = 0.0;
  double flyTimer = 0.0;
  std::int32_t corpseSize = 0;
  bool decayFlags[2] = {true, false};
  EntityID decayEntity = InvalidID;
  bool solid = false;
  // The body is built static and never stepped.
  bool isStatic = false;
  // worldObjectFilter: the body takes the world objects' collision filter;
  // dissolvesWhenSteppedOn: the event pump dissolves the object (a floor
  // trap) when something steps on it, and sets the body's worldObjectFlag
  // (untargetable).
  bool worldObjectFilter = false;
  bool dissolvesWhenSteppedOn = false;
  std::int32_t plantSize = 0;  // 1 for a large plant
  EntityID killWith = InvalidID;
  bool hasLightCell = false;
  bool isWindow = false;
  std::int32_t lightX = 0;
  std::int32_t lightY = 0;
  bool dimLights = false;  // its and its children's entity lights are dimmed
  bool hasChild = false;
  EntityID child = InvalidID;

  // Traps and sensors.
  bool isArrowTrap = false;
  std::int32_t arrows = 0;
  float trapCooldown = 0.0f;
  sf::Vector2<double> muzzleOffset{0.0, 0.0};
  vek::inlined_vector<EntityID, 8> sensors;
  bool sensorCausesDamage = false;
  bool sensorDamageDestroy = false;
  bool sensorCausesDamageOnAnimation = false;
  std::int32_t sensorDamageType = 0;  // tq::DamageType
  double sensorDamageStrength = 1.0;
  double sensorKnockback = 2.0;
  float sensorTimer = 0.0f;
  bool sensorOpen = false;
  bool sensorClosing = false;
  bool sensorNotifiesEntity = false;
  EntityID sensorEntity = InvalidID;  // told when the sensor fires (a door)
  vek::inlined_vector<EntityID, 16> sensorIgnores;
  // A nozzle senses and sprays away from its anchor.
  bool isNozzle = false;
  std::int32_t nozzleCountdown = 0;
  sf::Vector2<double> nozzleDirection{0.0, 0.0};

  // Life time and bookkeeping.
  bool hasLifetime = false;
  float lifetime = 0.0f;
  float age = 0.0f;
  float sensorLifetime = 999.0f;
  bool isDroppedItem = false;
  double itemAge = 0.0;
  std::int32_t itemValue = 0;
  bool hasAmbientSound = false;
  vek::inlined_vector<EntityID, 4> ambientEntities;
  EntityID ambientEntity = InvalidID;
  bool checksFluid = false;
  bool checkFlag = false;
  std::uint8_t checkValue = 0;
  std::string label;
  bool registered = false;  // its cells are in the world-object system's layers
  std::uint32_t updateCount = 0;
  std::int32_t width = 1;
  std::int32_t height = 1;
  bool despawnWarned = false;
  bool despawns = false;
  std::int32_t fireCursor = 0;
  double fireValue = 0.0;
  bool rotEmitterMade = false;
  float spriteWidth = 0.0f;
  float spriteHeight = 0.0f;
  // How its body is built.
  bool fixtureless = false;       // no main fixture unless damped
  bool damped = false;            // slowed down, settles
  bool reducedGravity = false;    // falls slower when also fixtureless
  bool passiveHitbox = false;     // a hitbox that creatures' attacks find
  bool noSpritePolygons = false;  // no outline from its sprite
  // Stands on the back layer; reached there by interaction only when hittable.
  bool onBackLayer = false;
  bool backLayerHittable = false;
  // Melee swings never strike it and knockback never moves it.
  bool mNoMelee = false;
  // A growing plant and its plant table id (tq::GetPlantInfo).
  bool isPlant = false;
  std::uint32_t plantId = 0;
  // The kind the object is saved as: 7 for item entities.
  std::int32_t serialType = 0;
  // Placed in the world as an attached object; cleared when it leaves.
  bool inWorld = false;
  // A loose copy of a destroyed object: no item presentation.
  bool isDebris = false;
  // Destroyed when a door swings into its cell.
  bool breaksUnderDoors = false;
  // Under the pointer: a foreground block target wins over the object; the
  // object is marked for the heads-up display.
  bool hoverPrefersBlock = false;
  bool hoverKind3 = false;
};

}  // namespace tq
