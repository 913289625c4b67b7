// The mob spawner itself: region set-up, the view and the player, the frame
// step, requests, items given and single mobs.

#include "tq/system/mobs/mobspawner.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <unordered_set>
#include <utility>

#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/inventory.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/game/items/craftlisticon.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemglobals.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/mobspawner_internal.h"
#include "tq/world/regiontype.h"
#include "tq/world/world.h"

namespace tq {

namespace {

SpawnMobFunction& SpawnMobSeam() {
  static SpawnMobFunction function;
  return function;
}

ProcessSpawnRequestFunction& ProcessRequestSeam() {
  static ProcessSpawnRequestFunction function;
  return function;
}

GiveItemFunction& GiveItemSeam() {
  static GiveItemFunction function;
  return function;
}

MobBuilderFunction& MobBuilderSeam() {
  static MobBuilderFunction function;
  return function;
}

SpawnHumanFunction& SpawnHumanSeam() {
  static SpawnHumanFunction function;
  return function;
}

SpawnCharacterFunction& SpawnCharacterSeam() {
  static SpawnCharacterFunction function;
  return function;
}

// Floor of each coordinate, then the sub-chunk of 16 by 16 blocks.
sf::Vector2<int> SubchunkOf(sf::Vector2<double> position) {
  const WorldPosition cell(position);
  return {cell.x >> 4, cell.y >> 4};
}

bool CarriesKey(const vek::inlined_vector<ResourceID, 8>& items) {
  static const std::unordered_set<ResourceID> kKeys = {
      GetResourceID("item/key_bone"),  GetResourceID("item/key_eye"),    GetResourceID("item/key_glass"),
      GetResourceID("item/key_gold"),  GetResourceID("item/key_iron"),   GetResourceID("item/key_jade"),
      GetResourceID("item/key_silver"), GetResourceID("item/key_witch")};
  return std::any_of(items.begin(), items.end(), [](ResourceID id) { return kKeys.count(id) != 0; });
}

}  // namespace

void SetSpawnMobForTests(SpawnMobFunction function) { SpawnMobSeam() = std::move(function); }
void SetProcessSpawnRequestForTests(ProcessSpawnRequestFunction function) {
  ProcessRequestSeam() = std::move(function);
}
void SetGiveItemForTests(GiveItemFunction function) { GiveItemSeam() = std::move(function); }
void SetMobBuilderForTests(MobBuilderFunction function) { MobBuilderSeam() = std::move(function); }
void SetSpawnHumanForTests(SpawnHumanFunction function) { SpawnHumanSeam() = std::move(function); }
void SetSpawnCharacterForTests(SpawnCharacterFunction function) { SpawnCharacterSeam() = std::move(function); }

std::string SpawnLogLine(char sign, SpawnCategory category, float cost, EntityID entity, const std::string& name) {
  std::ostringstream line;
  line << sign << " [" << std::setw(8) << SpawnCategoryToString(category) << ": " << std::setprecision(2)
       << std::setw(3) << cost << "] " << entity << " " << name;
  return line.str();
}

std::string SpawnLogName(EntityID entity, MobType type, ResourceID mobId) {
  if (type == MobType::Mob && mobId != ResourceID{}) {
    if (const MobInfo* info = MOB_INFO(mobId)) return info->name;
  }
  return GetEntity(entity).name.c_str();
}

MobSpawner::MobSpawner() = default;
MobSpawner::~MobSpawner() = default;

void MobSpawner::setupRegion() {
  TQ_CHECK(gCore->world != nullptr);
  if (gCore->world == nullptr) return;
  resetState();
  mWorld = gCore->world;
  const int type = mWorld->getRegionType();
  mDynamicSpawning = type == static_cast<int>(RegionType::Town) || type == static_cast<int>(RegionType::ForestNew) ||
                     type == static_cast<int>(RegionType::Mountain);
  mSubchunksWide = mWorld->chunksWide() * 16;
  mSubchunksHigh = mWorld->chunksHigh() * 16;
  mSubchunkCosts.assign(static_cast<std::size_t>(mSubchunksWide) * static_cast<std::size_t>(mSubchunksHigh),
                        SubchunkCosts{});
  SetUpSpawnBudgets(*this);
}

void MobSpawner::resetState() {
  mClock = 0.0f;
  mStartDelay = 0.0;
  mCyclePhase = CRand() * (1.0 / 32767.0);
  mPlayerVelocity = {0.0, 0.0};
  mPositionHistory = PositionHistory{};
  // The first update samples at once.
  mHistoryTimer = 999.0;
}

void MobSpawner::setViewSize(int wide, int high) {
  mViewRadius = {std::clamp(static_cast<int>(std::ceil(wide / 2.0)), 1, 3),
                 std::clamp(static_cast<int>(std::ceil(high / 2.0)), 1, 2)};
  mViewMargin = {3, 3};
  mActiveRadius = mViewRadius + mViewMargin;
}

void MobSpawner::setPlayerPosition(sf::Vector2<double> position) {
  mPlayerPosition = position;
  mPlayerSubchunk = SubchunkOf(position);
}

sf::Vector2<int> MobSpawner::subchunkDistance(sf::Vector2<double> position) const {
  const sf::Vector2<int> subchunk = SubchunkOf(position);
  return {std::abs(subchunk.x - mPlayerSubchunk.x), std::abs(subchunk.y - mPlayerSubchunk.y)};
}

bool MobSpawner::isOutsideActiveArea(sf::Vector2<double> position) const {
  const sf::Vector2<int> d = subchunkDistance(position);
  return d.x >= mActiveRadius.x || d.y >= mActiveRadius.y;
}

void MobSpawner::update(double seconds) {
  if (!mActive) return;
  if (mStartDelay > 0.0) {
    mStartDelay -= seconds;
    if (mStartDelay > 0.0) return;
    mStartDelay = 0.0;
  }
  mClock += static_cast<float>(seconds);
  mPassTimer += seconds;
  mHistoryTimer += seconds;

  if (mHistoryTimer > 0.5) {
    mHistoryTimer = 0.0;
    PositionHistory& h = mPositionHistory;
    const sf::Vector2<int> sample{static_cast<int>(mPlayerPosition.x), static_cast<int>(mPlayerPosition.y)};
    if (h.count < kHistorySize) {
      h.entries[(h.start + h.count) % kHistorySize] = sample;
      ++h.count;
    } else {
      h.entries[h.start] = sample;
      h.start = (h.start + 1) % kHistorySize;
    }
    const int n = std::min(h.count, 8);
    if (n > 1) {
      const int newest = h.start + h.count - 1;
      const sf::Vector2<int> to = h.entries[newest % kHistorySize];
      const sf::Vector2<int> from = h.entries[(newest - (n - 1)) % kHistorySize];
      mPlayerVelocity = {static_cast<double>(to.x - from.x), static_cast<double>(to.y - from.y)};
    }
  }

  while (!mSpawnLog.empty() && mClock > mSpawnLog.front().time + 5.0) mSpawnLog.pop_front();

  updateBudgets(seconds);

  if (mPassTimer > 2.0) {
    RunDespawnSweep(*this);
    if (mSpawningEnabled && mDynamicSpawning) spawnPass(false);
    mPassTimer = 0.0;
  }
}

std::pair<EntityID, float> MobSpawner::processSpawnRequest(const MobSpawnRequest& request, bool first) {
  if (ProcessRequestSeam()) return {ProcessRequestSeam()(request, first), 0.0f};

  EntityID id = InvalidID;
  switch (request.type) {
    case MobType::Mob:
      id = MobBuilderSeam() ? MobBuilderSeam()(request) : createMob(request);
      break;
    case MobType::Human:
    case MobType::Humanoid:
      id = MobBuilderSeam() ? MobBuilderSeam()(request) : createHumanoid(request);
      break;
    default:
      TQ_LOG(WARN) << "Unhandled Mob Spawn Request. Type: " << static_cast<int>(request.type);
      return {InvalidID, 0.0f};
  }
  if (id == InvalidID) return {InvalidID, 0.0f};

  Entity& entity = GetEntity(id);
  Mob& mob = entity.get<Mob>();
  if (!request.items.empty()) {
    mob.specialItems = request.items;
    const char* icon = CarriesKey(request.items) ? "sprite/gui/i_special_key" : "sprite/gui/i_special_other";
    mob.specialIcon = GetSpriteMapIcon(GetResourceID(icon));
    mob.hasSpecialIcon = true;
    mob.specialIconOffset = {0.0, 5.0};
  }
  if (request.spriteFlag && entity.has<Renderable>()) entity.get<Renderable>().growIn = true;

  float cost = request.areaWeight;
  SpawnCategory category = static_cast<SpawnCategory>(request.areaKind);
  if (request.untracked) {
    cost = 1.0f;
    category = SpawnCategory::Persist;
  } else {
    const int sx = static_cast<int>(std::floor(request.x)) / 16;
    const int sy = static_cast<int>(std::floor(request.y)) / 16;
    if (request.freeUnlessFirst && !first) cost = 0.0f;
    // A cost never filled in (-1) is charged as nothing: the refund on
    // untracking gives back the Mob's cost, so charging less than that
    // would leave the category's live cost below zero for good and let the
    // passes spawn past what the budget makes available.
    cost = std::max(0.0f, cost);
    trackMob(id, sx, sy, category, cost);
  }

  mSpawnLog.push_back({mClock, SpawnLogLine('+', category, cost, id, SpawnLogName(id, request.type, request.mob))});

  mob.cost = std::max(0.0f, cost);
  mob.bank = static_cast<std::int32_t>(category);
  return {id, mob.cost};
}

void MobSpawner::onEvent(EventType kind, void* record) {
  if (kind != EV_KILL_ENTITY) return;
  const EntityID entity = static_cast<const EvKillEntity*>(record)->entity;
  mTrackedMobs.erase(entity);
  untrackMob(entity);
}

void MobSpawner::clear() {
  mTrackedMobs.clear();
  clearStreamState();
  mMobSubchunks.clear();
  mPassTimer = 0.0;
  mSpawnLog.clear();
}

std::vector<std::string> MobSpawner::getSpawnLog() const {
  std::vector<std::string> texts;
  texts.reserve(mSpawnLog.size());
  for (const LogEntry& entry : mSpawnLog) texts.push_back(entry.text);
  return texts;
}

EntityID MobSpawner::giveItem(Random& random, EntityID target, ResourceID item, int slot, int part) {
  if (GiveItemSeam()) return GiveItemSeam()(random, target, item, slot, part);

  EntityID made = InvalidID;
  {
    ScopedItemRandom itemRandom(&random);
    CreateItem(made, item);
  }
  if (made == InvalidID) return InvalidID;

  if (slot == -1) {
    EvGiveItem give;
    give.entity = target;
    give.itemId = made;
    give.wield = false;
    give.wear = true;
    give.part = static_cast<Wearable>(part);
    stream(give, 1);
  } else {
    EvSetItem set;
    set.entity = target;
    set.itemId = made;
    set.index = slot;
    stream(set, 1);
    EvWearItem wear;
    wear.entity = target;
    wear.itemId = made;
    wear.part = static_cast<Wearable>(part);
    stream(wear, 2);
    ReserveInventorySlot(target, slot);
  }
  return made;
}

EntityID MobSpawner::spawnMob(ResourceID mobId, sf::Vector2<double> position, sf::Vector2<double> velocity) {
  if (SpawnMobSeam()) return SpawnMobSeam()(mobId, position, velocity);

  static const ResourceID kSolomon = GetResourceID("mob/solomon");
  static const ResourceID kSolomonBumpy = GetResourceID("mob/solomon_bumpy");
  static const ResourceID kSolomonCone = GetResourceID("mob/solomon_cone");
  static const ResourceID kSolomonSpiky = GetResourceID("mob/solomon_spiky");

  MobSpawnRequest request;
  request.type = MobType::Mob;
  request.mob = mobId;
  request.seed = 0;
  request.x = position.x;
  request.y = position.y;
  if (mobId == kSolomon) request.variant = 8;
  if (mobId == kSolomonBumpy) request.variant = 11;
  if (mobId == kSolomonCone) request.variant = 12;
  if (mobId == kSolomonSpiky) request.variant = 13;

  const EntityID id = MobBuilderSeam() ? MobBuilderSeam()(request) : createMob(request);
  if (id != InvalidID) {
    Entity& entity = GetEntity(id);
    if (entity.has<Physics>()) {
      entity.get<Physics>().velocity = {static_cast<float>(velocity.x), static_cast<float>(velocity.y)};
    }
  }
  return id;
}

EntityID MobSpawner::spawnHuman(const MobSpawnRequest& request) {
  if (SpawnHumanSeam()) return SpawnHumanSeam()(request);
  if (request.type != MobType::Human && request.type != MobType::Humanoid) return InvalidID;
  return MobBuilderSeam() ? MobBuilderSeam()(request) : createHumanoid(request);
}

EntityID MobSpawner::spawnCharacter(const MobSpawnRequest& request, sf::Vector2<double> position, int characterId) {
  if (SpawnCharacterSeam()) return SpawnCharacterSeam()(request, position, characterId);
  CharacterNpcRequest npc;
  npc.position = position;
  npc.characterId = characterId;
  npc.request = request;
  return createCharacterNpc(npc);
}

SpawnSpot MobSpawner::findFreeSpot(Random& random, int height, int boxWidth, int boxHeight,
                                   sf::Vector2<double> position, const sf::IntRect& bounds) {
  return FindStandingSpotInBox(random, height, boxWidth, boxHeight, false, position, bounds);
}

SpawnSpot MobSpawner::findFreeSpotNear(Random& random, sf::Vector2<int> cell, const sf::IntRect& bounds, int height,
                                       int firstBox) {
  return FindStandingSpotQuick(random, cell, bounds, height, firstBox);
}

}  // namespace tq
