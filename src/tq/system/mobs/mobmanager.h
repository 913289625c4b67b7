#pragma once
// The mob table: one tq::MobInfo per creature kind (animals, monsters,
// townsfolk, bosses), read from the package's "mob" resources on the loading
// thread and never changed afterwards. The core owns one MobManager; the
// spawner, mob creation, the controllers and the gameplay systems read the
// records through getMobInfo or MOB_INFO.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <SFML/Graphics/Color.hpp>

#include "tq/common/fourcc.h"
#include "tq/common/gametypes.h"
#include "tq/common/statuseffect.h"
#include "tq/common/strongalias.h"
#include "vek/inlined_vector.h"

namespace tq {

enum class MobSize : std::int32_t { Tiny = 0, Small = 1, Medium = 2, Large = 3, Massive = 4 };
enum class MobSizeModifier : std::int32_t { Normal = 0, Small = 1, Big = 2 };
enum class WalkStyle : std::int32_t { Normal = 0, Slug = 1, TwoStep = 2 };
enum class MobDropKind : std::int32_t { None = 0, Custom = 1, Item = 2 };
enum class EmoteSound : std::int32_t {
  None = 0,
  Tiny = 1,
  Small = 2,
  Medium = 3,
  Large = 4,
  Brute = 5,
  Horse = 6,
  Hound = 7,
  Komodo = 8,
};
enum class EmoteBehaviour : std::int32_t { None = 0, Custom = 1, Random = 2 };

// Slash, bash and poke values: resistances ("RES") or strengths ("STR").
struct DamageTriple {
  double sla = 0.0;
  double bsh = 0.0;
  double pok = 0.0;
};

constexpr int kMobColourSlots = 16;
constexpr int kMobCreateEffects = 4;

struct MobInfo {
  ResourceID id;
  std::string resourceName;  // the resource name; warnings use it
  std::string name;
  std::string description;
  ResourceID sprite;
  bool ambientCreature = false;
  MobSize size = MobSize::Tiny;
  double collisionWidth = 1.0;
  // Weight class 0..3 (3 lands hard) and how a landing sounds: 1 soft, 2
  // hard for weight class 3 only, 3 hard, anything else silent.
  std::int32_t weight = 0;
  std::int32_t landingStyle = 0;
  double collisionHeight = 1.0;
  MobSizeModifier sizeModifier = MobSizeModifier::Normal;
  float cost = 0.0f;  // charged to the spawn budget of its bank
  SpawnCategory bank = SpawnCategory::Unspec;
  bool diesOfOldAge = false;
  float oldAge = 0.0f;
  Mobility mobility = Mobility::Walk;
  WalkStyle walkStyle = WalkStyle::Normal;
  double walkSpeed = 1.0;
  double walkAnimMultiplier = 1.0;
  double twoStepPause = 1.0;
  double overcomeFrictionHack = 1.0;
  double jumpForce = 1.0;
  double jumpFrequency = 1.0;
  double swimSpeed = 1.0;
  double hoverSpeed = 1.0;
  bool preferNoJumping = false;
  bool buoyant = false;  // floats up to the surface of a fluid
  bool restOnWall = false;
  double health = 1.0;
  sf::Color bloodColour;
  bool hasBones = true;
  DamageTriple res;
  bool flammable = true;
  bool hasBreath = false;
  double breath = 0.0;
  MobDropKind dropKind = MobDropKind::None;
  ResourceID dropItem;
  int dropItemCount = 1;
  double dropItemChance = 1.0;
  MiningType dropItemMiningType = MiningType::None;
  bool friendly = true;
  DamageTriple str;
  bool sleeper = false;
  bool luminanceGlow = false;
  bool inheritGlow = false;
  double glow = 0.5;
  bool metalEffect = false;
  ResourceID spriteDecorationPlume;
  bool spriteDecorationPlumeStiff = false;
  bool hasColour[kMobColourSlots] = {};
  std::uint32_t colours[kMobColourSlots] = {};  // RGBA, red in the top byte
  EmoteSound emoteSound = EmoteSound::None;
  EmoteBehaviour emoteBehaviour = EmoteBehaviour::None;
  FourCC emoteAnimation;
  TargetSoundMaterial sfxMaterial = TargetSoundMaterial::Flesh;
  int destroySound = 0;  // the mob sound kind played at its death; 0 none
  vek::inlined_vector<StatusEffect, kMobCreateEffects> onCreate;
};

class MobManager {
 public:
  MobManager() = default;
  MobManager(const MobManager&) = delete;
  MobManager& operator=(const MobManager&) = delete;

  // The loader of the "mob" type: a new record (the resource manager keeps
  // it; the manager keeps a copy), or null when the file is missing, is not
  // JSON or cannot be read.
  void* loadMob(const std::string& path, const std::string& name, ResourceID id);

  // The map, then the resource table. Warns for an unknown id; the invalid
  // id warns on its own once per process.
  const MobInfo* getMobInfo(ResourceID id) const;
  // Whether getMobInfo would find a record; never logs.
  bool hasMobInfo(ResourceID id) const;
  // Every record of the map, ascending by id value.
  std::vector<const MobInfo*> getAllMobInfos() const;

 private:
  std::unordered_map<ResourceID, MobInfo> mInfos;
};

// The core's mob table's record of a mob type; null without a table.
const MobInfo* MOB_INFO(ResourceID id);

class Entity;
// A creature built from its mob type whose size is tiny or small (a
// ladybird, a tick, a frog): what a closing door or a block put into its
// cell shoves aside instead of being held by it.
bool IsSmallCreature(Entity& entity);

// Test seam: while set, MOB_INFO answers with it (tests that load no table).
using MobInfoLookup = std::function<const MobInfo*(ResourceID)>;
void SetMobInfoLookupForTests(MobInfoLookup lookup);

}  // namespace tq
