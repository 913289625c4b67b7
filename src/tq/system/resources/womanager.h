#pragma once
// The world-object table: one "wo" resource per kind of world object (doors,
// chests, torches, crafting stations, signs, moonstones, decorations). The
// manager is the loader of the "wo" type and keeps what it reads in its own
// id cache; the resource manager frees the records at shutdown. Filled on the
// loading thread, read on the main thread after loading has finished.

#include <string>
#include <unordered_map>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"
#include "vek/inlined_vector.h"

namespace tq {

enum class AttachmentType : int {
  Normal = 0,
  Hanging = 1,
  Directional = 2,
  Side = 3,
  Wall = 4,
  Door = 5,
  HDoor = 6,
  Floating = 7,
  Internal = 8,
  Invalid = 9,
};

enum class WOType : int {
  Normal = 0,
  Door = 1,
  HDoor = 2,
  IDoor = 3,
  Chest = 4,
  Crafter = 5,
  Talk = 6,  // creatures that talk; never a world object's
  Tombstone = 7,
  Sign = 8,
  Checkpoint = 9,
  CheckpointTemporary = 10,
  MoonMachine = 11,
  Beacon = 12,
  HalcyonHeart = 13,
};
// The interaction kind an Interactive carries is the world-object kind.
using InteractiveType = WOType;

struct WOInfo {
  ResourceID id;
  std::string resourceName;
  std::string name;
  int interactive = 0;
  AttachmentType attachment = AttachmentType::Normal;
  vek::inlined_vector<sf::Vector2<int>, 8> extraAttachedFg;
  vek::inlined_vector<sf::Vector2<int>, 24> points;
  bool flippableH = false;
  WOType type = WOType::Normal;
  int doorSize = 1;
  bool grounded = false;
  bool requiresWall = false;
  RecipeListType recipeList = static_cast<RecipeListType>(0);
  vek::inlined_vector<ResourceID, 4> keyList;
  double health = 0.0;
  bool indestructible = false;
  bool flammable = false;
  bool flaming = false;
  int flameSize = 1;
  bool passivelyAttacked = false;
  bool isWallButCanBeAttacked = false;
  bool createPoisonCloudOnDeath = false;
  bool detachesWhenSubmerged = false;
  ResourceID item;
  int itemCount = 0;
  bool illuminates = false;
  double illuminationRadius = 0.0;
  double flareRadius = 0.0;
  bool flare = false;
  sf::Color illuminationColour{0, 0, 0, 0};
  sf::Color flareColour{0, 0, 0, 0};
  bool locksBlock = false;
  bool hasCollisionBox = false;
  int collideWidth = 1;
  int collideHeight = 1;
  bool blocksFow = false;
  bool blocksFluid = false;
  ResourceID sprite;
  vek::inlined_vector<ResourceID, 64> sprites;
  bool startOnRandomFrame = false;
  bool inheritGlow = false;
  bool hasGlow = false;
  bool luminanceGlow = false;
  double glow = 0.0;
  int z = 0;
  bool isMoonstone = false;
  MoonstoneType moonstoneType = MoonstoneType::None;
  bool metalEffect = false;
  bool animatePulsing = false;
  bool animatePlant = false;
  bool animateSwinging = false;
  bool sensorCausesDamage = false;
  bool sensorDamageDestroy = false;
  bool sensorCausesDamageOnAnimation = false;
  DamageType sensorDamageType = DamageType::Normal;
  double sensorDamageStrength = 0.0;
  bool sensorNotifiesEntity = false;
  TargetSoundMaterial sfxMaterial = static_cast<TargetSoundMaterial>(1);
};

class WOManager {
 public:
  WOManager() = default;
  WOManager(const WOManager&) = delete;
  WOManager& operator=(const WOManager&) = delete;

  // The loader of the "wo" type: a new record, or null when the file is not
  // a JSON object.
  void* loadInfo(const std::string& path, const std::string& name, ResourceID id);

  // In the cache, or a non-null WOInfo of the resource table.
  bool hasInfo(ResourceID id) const;
  // The cache, then the resource table; an unknown id warns (when asked) and
  // gives the "wo/egg" record, or null without warning.
  const WOInfo* getInfo(ResourceID id, bool warn) const;
  // Every cached id, ascending by value.
  std::vector<ResourceID> getSortedIds() const;

 private:
  std::unordered_map<ResourceID, WOInfo*> mCache;
};

// The core's table: getInfo(id, true).
const WOInfo* GetWOInfo(ResourceID id);
// The cache, then the resource table, silently; null when unknown.
const WOInfo* FindWOInfo(ResourceID id);

}  // namespace tq
