// The spawn requests of a generated region: its NPCs when the region is
// entered, the mobs and feature mobs of each 16 by 16 area that comes into
// the spawner's range, and the draws from mob-spawn sets. Runs on the main
// thread, after generation, from the saved NPCs and features.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/renderable.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemglobals.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/generator/framework/spawnrequests.h"
#include "tq/generator/toolkit/weightedpick.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/mobs/spawnposition.h"
#include "tq/system/mobs/spawnsets.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr int kMobKind = 8;
constexpr int kHumanKind = 16;
constexpr int kHumanoidKind = 32;
// The NPC value that marks the kind of NPC never armed when turned hostile.
constexpr int kUnarmedNpcValue = 9;
// Human types that stay unarmed when hostile: TownGuard and AngryMob.
constexpr int kTownGuard = 170;
constexpr int kAngryMob = 181;
// The last of the radii the fresh search tries: 2, 6, ..., 126.
constexpr int kLastRadius = 126;

bool NeedsOpenSpace(Mobility mobility) {
  return mobility == Mobility::Fly || mobility == Mobility::Dart || mobility == Mobility::Hover ||
         mobility == Mobility::Swim;
}

std::string NpcName(const SerialisedNPC& npc) {
  return std::string(npc.npcName, strnlen(npc.npcName, SerialisedNPC::kNameSize));
}

EntityID MakeItem(const char* name, Random& rng) {
  ScopedItemRandom itemRandom(&rng);
  EntityID item;
  return CreateItem(item, GetResourceID(name));
}

void GiveItem(EventStreamer* streamer, EntityID entity, EntityID item, bool wield, bool wear, Wearable part) {
  if (streamer == nullptr) return;
  EvGiveItem event;
  event.entity = entity;
  event.itemId = item;
  event.wield = wield;
  event.wear = wear;
  event.part = part;
  streamer->stream(event, 1);
}

// A respawned NPC takes back its health and statuses.
void RestoreNpcState(Entity& entity, const SerialisedNPC& npc, MobSpawner* spawner) {
  if (entity.has<Health>()) {
    Health& health = entity.get<Health>();
    health.health = static_cast<float>(npc.health);
    health.mRecentHitIndex = npc.healthExtra1;
    health.playerDamage = static_cast<float>(npc.healthExtra2);
  }
  if (spawner == nullptr) return;
  for (const SerialisedStatusEffect& saved : npc.statusEffects) {
    if (saved.type == StatusEffectType{}) continue;
    EvApplyStatusEffect event;
    event.target = entity.id;
    event.effect = saved.toStatusEffect();
    spawner->stream(event, 0);
  }
}

// A villager who was provoked comes back hostile: no talking, and armed.
void MakeHostile(Entity& entity, const SerialisedNPC& npc, Random& rng, EventStreamer* streamer) {
  if (entity.has<AIControl>()) entity.get<AIControl>().friendly = false;
  if (entity.has<Interactive>()) {
    const EntityID bubble = entity.get<Interactive>().linked;
    if (bubble != InvalidID && gCore != nullptr && gCore->entitySystem != nullptr &&
        gCore->entitySystem->has(bubble)) {
      Entity& marker = gCore->entitySystem->getEntity(bubble);
      if (marker.has<Renderable>() && marker.get<Renderable>().enabled) marker.disable<Renderable>();
    }
    if (entity.get<Interactive>().enabled) entity.disable<Interactive>();
  }
  // The human type the villager was spawned with.
  const int humanType = npc.npcValue1;
  if (npc.npcValue4 == kUnarmedNpcValue || humanType == kTownGuard || humanType == kAngryMob) return;

  static const char* const kWeapons[] = {"item/sword", "item/hatchet", "item/dagger"};
  const char* weapon = kWeapons[rng.uniformInt(0, 2)];
  GiveItem(streamer, entity.id, MakeItem(weapon, rng), true, false, Wearable::Helm);
  if (rng.uniform() <= 0.5) {
    const char* shield = rng.uniformInt(0, 1) == 0 ? "item/shield_wooden" : "item/shield_wooden_2";
    GiveItem(streamer, entity.id, MakeItem(shield, rng), false, true, Wearable::Shield);
  }
}

}  // namespace

MobSpawnRequestList WorldGeneratorImpl::getNPCSpawnRequests() {
  MobSpawnRequestList list;
  std::set<std::pair<int, int>> used;
  const sf::IntRect& b = mBounds;
  // The rows reach two beyond the bounds at both ends.
  const sf::IntRect rect(b.left + 2, b.top + 2, std::max(b.width - 4, 3), std::max(b.height + 4, 3));

  for (std::size_t index = 0; index < mNpcs.size(); ++index) {
    const SerialisedNPC& npc = mNpcs[index];
    if (npc.dead) continue;
    const bool spawned = npc.entity != InvalidID;
    Random rng(static_cast<std::uint32_t>(npc.seed));

    int size = (npc.kind == kHumanKind || npc.kind == kHumanoidKind) ? 3 : 1;
    bool open = false;
    if (npc.kind == kMobKind && npc.mob != ResourceID()) {
      const MobInfo* info = MOB_INFO(npc.mob);
      if (info != nullptr && NeedsOpenSpace(info->mobility)) {
        size = 3;
        open = true;
      }
    }
    auto search = [&](sf::Vector2<int> centre, int radius) {
      return open ? FindOpenSpotNear(*mRandom, centre, rect, size, radius)
                  : FindStandingSpotQuick(*mRandom, centre, rect, size, radius);
    };

    SpawnSpot spot;
    if (spawned) {
      // Near where it was last; another NPC of this call may stand there.
      spot = search(sf::Vector2<int>(static_cast<int>(npc.savedPosition.x), static_cast<int>(npc.savedPosition.y)),
                    2);
      used.insert({static_cast<int>(spot.position.x), static_cast<int>(spot.position.y)});
    }
    if (!spot.found) {
      const sf::Vector2<int> home(npc.cell.x + kWorldFrame, npc.cell.y + kWorldFrame);
      bool placed = false;
      for (int radius = 2; radius <= kLastRadius && !placed; radius += 4) {
        spot = search(home, radius);
        const std::pair<int, int> cell(static_cast<int>(spot.position.x), static_cast<int>(spot.position.y));
        if (spot.found && !used.contains(cell)) {
          used.insert(cell);
          placed = true;
        } else if (radius == kLastRadius) {
          TQ_LOG(WARN) << "Couldn't find unique spawn location for npc: " << npc.npcId;
        }
      }
      if (!placed) {
        TQ_LOG(WARN) << "Couldn't find spawn position for " << (npc.hasName ? NpcName(npc) : std::string("unnamed"))
                     << "type: " << npc.npcId;
        continue;
      }
    }

    MobSpawnRequest r;
    r.seed = npc.seed;
    r.type = static_cast<MobType>(npc.kind);
    r.variant = npc.npcValue4;
    r.mob = npc.mob;
    const bool talks = npc.kind == kHumanoidKind || (npc.kind == kHumanKind && npc.npcValue1 != 1);
    r.giveWeapon = talks;
    r.giveClothes = talks;
    if (npc.hasName) r.name = NpcName(npc);
    for (const ResourceID& item : npc.npcIds) {
      if (item != ResourceID()) r.items.push_back(item);
    }
    if (npc.kind == kHumanoidKind) {
      r.humanType = static_cast<HumanType>(npc.npcValue1);
      r.look = PickWeighted({{4, 1.0f}, {5, 1.0f}, {6, 1.0f}, {32, 0.5f}, {33, 0.5f}});
      r.male = npc.npcFlag1 ? npc.npcFlag2 : rng.uniform() < 0.75;
    } else if (npc.kind == kHumanKind) {
      r.humanType = static_cast<HumanType>(npc.npcValue1);
      r.look = 1;
      r.male = npc.npcFlag1 ? npc.npcFlag2 : rng.uniform() < 0.5;
      r.role = npc.npcId;
      r.culture = npc.npcValue2;
      r.recipeList = npc.npcValue3;
      r.nameSeed = npc.number;
    }
    r.dialogueIndex = npc.aiState;
    r.autoPosition = false;
    r.x = spot.position.x;
    r.y = spot.position.y;
    r.untracked = true;
    r.guard = npc.npcByte != 0;
    r.guardStill = npc.npcByte == 2;

    customiseNPCSpawn(r, npc, rng);
    if (!spawned && npc.npcFlag1) r.male = npc.npcFlag2;

    // The callback finds its record by index: the list outlives no reload.
    r.onSpawned = [this, index, spawned](Entity& entity, MobSpawner* spawner) {
      onNpcSpawned(entity, spawner, index, spawned);
    };
    list.push_back(std::move(r));
  }
  return list;
}

void WorldGeneratorImpl::onNpcSpawned(Entity& entity, MobSpawner* spawner, std::size_t npcIndex, bool spawned) {
  // A region reloaded in between has other records.
  if (npcIndex >= mNpcs.size()) return;
  SerialisedNPC& npc = mNpcs[npcIndex];
  Random rng(static_cast<std::uint32_t>(npc.seed));
  npc.entity = entity.id;
  if (spawned) RestoreNpcState(entity, npc, spawner);
  if (npc.kind == kHumanKind && npc.hostile) MakeHostile(entity, npc, rng, spawner);
  onMobSpawned(entity, npc, rng, spawner);
}

MobSpawnRequestList WorldGeneratorImpl::getSpawnRequests(int chunkX, int chunkY, int subX, int subY) {
  MobSpawnRequestList list = getMobSpawnRequests(chunkX, chunkY, subX, subY);
  // The sub-chunk's cells in generator cells: columns left .. left + 15,
  // rows top - 15 .. top.
  const int left = (chunkX * 16 + subX - 16) * 16;
  const int top = (chunkY * 16 + subY - 16) * 16 + 15;
  const sf::IntRect area(left, top, 16, 16);
  for (const SerialisedFeature& feature : mFeatures) {
    const bool cellInside =
        left <= feature.cell.x && feature.cell.x < left + 16 && top - 16 < feature.cell.y && feature.cell.y <= top;
    if (!cellInside && !RectsIntersect(feature.area, area)) continue;
    for (MobSpawnRequest& request : getFeatureSpawnRequests(feature, area)) list.push_back(std::move(request));
  }
  return list;
}

MobSpawnRequestList WorldGeneratorImpl::spawnRequestsFromSpawnSet(int setId) {
  if (setId == MS_NONE) return {};
  // Spawning is not part of generation: the seed comes from the cosmetic source.
  Random random(static_cast<std::uint32_t>(CRand() % 2147483647 + 1));
  return SpawnMobSet(random, static_cast<int>(region().seed), static_cast<MobSpawnSet>(setId));
}

FluidCellsByKind CountFluidCellsByKind(int chunkX, int chunkY, int subX, int subY) {
  if (gCore == nullptr || gCore->fluidManager == nullptr) return {};
  return CountFluidCellsIn(*gCore->fluidManager, chunkX, chunkY, subX, subY);
}

}  // namespace tq
