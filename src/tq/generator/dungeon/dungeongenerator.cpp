// The dungeon generator's own operations: the kind of dungeon, generation up
// to the layout, the positions it answers and the tomb guards.

#include "tq/generator/dungeon/dungeongenerator.h"

#include <cstddef>
#include <string>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr int kRuinsCastleStyle = 8;
// A tomb keeps asking for guards until more than this many are alive.
constexpr std::size_t kMaxTombGuards = 4;

// The label of a room use in the HTML dump; empty for a room without one.
const char* RoomTypeCode(RoomType type) {
  switch (type) {
    case RoomType::Entrance: return "entr";
    case RoomType::Room: return "room";
    case RoomType::Hall: return "hall";
    case RoomType::Table: return "tabl";
    case RoomType::Treasure: return "trea";
    case RoomType::Living: return "livi";
    case RoomType::Spikes: return "spik";
    case RoomType::Merchant: return "merc";
    case RoomType::TombsAntechamber: return "ante";
    case RoomType::TombsChamber: return "tomb";
    case RoomType::Hidden: return "hidd";
    case RoomType::Graves: return "grav";
    case RoomType::Library: return "libr";
    case RoomType::CathedralLiving: return "livi";
    case RoomType::None: break;
  }
  return "";
}

}  // namespace

DungeonGenerator::DungeonGenerator(WorldGenerator* worldGenerator, Random* random)
    : WorldGeneratorImpl(worldGenerator, random) {}

DungeonGenerator::~DungeonGenerator() {
  // Guard callbacks handed to the spawner find the generator gone.
  mAlive.reset();
}

bool DungeonGenerator::isTomb() const { return region().type == RegionType::SubTomb; }

bool DungeonGenerator::isCastle() const {
  return region().type == RegionType::SubRuins && region().attributes.styleA == kRuinsCastleStyle;
}

bool DungeonGenerator::isRuins() const { return region().type == RegionType::SubRuins && !isCastle(); }

bool DungeonGenerator::isCathedral() const { return region().type == RegionType::SubPyreCathedral; }

void DungeonGenerator::generate() {
  if (!isTomb() && !isRuins() && !isCastle() && !isCathedral()) {
    TQ_LOG(WARN) << "DungeonGenerator doesn't support region type: " << RegionTypeToString(region().type);
    throw WorldGeneratorError("DungeonGenerator doesn't support region type");
  }
  if (isTomb()) {
    TQ_LOG(DEBUG) << "Generating tomb";
  } else if (isRuins()) {
    TQ_LOG(DEBUG) << "Generating ruins";
  } else if (isCastle()) {
    TQ_LOG(DEBUG) << "Generating castle";
  } else {
    TQ_LOG(DEBUG) << "Generating cathedral";
  }

  mPlan.resize(mWidth * 256 / 4, mHeight * 256 / 4, PlanCell());
  mUserBlocks.resize(mWidth * 256, mHeight * 256, UserBlock());
  mEntrance = sf::Vector2i(0, 0);

  // The palette; the draw is made for every kind.
  mBackWall = mRandom->uniform() < 0.5 ? 43 : 17;  // MOSS_WALL, CLAY_WALL
  mBackWallAlt = 12;                               // BLUESTONE_WALL
  mWallBlock = 214;                                // STONE
  mWallBlockAlt = 81;                              // GRAYSTONE
  if (isCathedral()) {
    mBackWall = 64;       // VULCANITE_WALL
    mBackWallAlt = 46;    // REDSTONE_WALL
    mWallBlock = 245;     // VULCANITE
    mWallBlockAlt = 162;  // REDSTONE
  }

  layout();

  for (const RoomInfo& info : mRoomInfos) {
    const std::string code = RoomTypeCode(info.type);
    if (code.empty() || info.room < 0 || static_cast<std::size_t>(info.room) >= mDungeon.rooms.size()) continue;
    const sf::IntRect& room = mDungeon.rooms[static_cast<std::size_t>(info.room)].rect;
    const int length = static_cast<int>(code.size());
    addDebugLabel(room.left + room.width / 2 + mDungeonX - length / 2, room.top + 1 + mDungeonY, code, "#ffffff");
  }
}

void DungeonGenerator::printWorld() {}

void DungeonGenerator::freePlan() { mUserBlocks.resize(1, 1, UserBlock()); }

sf::Vector2<int> DungeonGenerator::getPosition(RegionPosition type, int /*x*/, int /*y*/, int /*nearIndex*/) {
  RoomType wanted = RoomType::None;
  switch (type) {
    case RegionPosition::Entrance:
      return mEntrance;
    case RegionPosition::TombChamber:
      wanted = RoomType::TombsChamber;
      break;
    case RegionPosition::TombAntechamber:
      wanted = RoomType::TombsAntechamber;
      break;
    default:
      return {0, 0};
  }
  // The order is drawn on every call, also when no room has the use.
  const std::vector<int> order = mRandom->shuffledRange(0, static_cast<int>(mRoomInfos.size()) - 1);
  for (const int i : order) {
    const RoomInfo& info = mRoomInfos[static_cast<std::size_t>(i)];
    if (info.type != wanted) continue;
    if (info.room < 0 || static_cast<std::size_t>(info.room) >= mDungeon.rooms.size()) continue;
    const sf::IntRect& room = mDungeon.rooms[static_cast<std::size_t>(info.room)].rect;
    return {room.left + mDungeonX + room.width / 2, room.top + mDungeonY - room.height / 2};
  }
  return {0, 0};
}

MobSpawnRequestList DungeonGenerator::getMobSpawnRequests(int /*chunkX*/, int /*chunkY*/, int /*subX*/,
                                                          int /*subY*/) {
  if (region().type != RegionType::SubTomb || mTombGuards.size() > kMaxTombGuards) {
    return spawnRequestsFromSpawnSet(region().attributes.commonMobSet);
  }
  MobSpawnRequest guard;
  guard.type = MobType::Humanoid;
  guard.areaWeight = 0.0f;
  guard.giveWeapon = true;
  guard.giveClothes = true;
  guard.humanType = static_cast<HumanType>(256);
  // The spawner may call back after the region's generator is gone.
  guard.onSpawned = [this, alive = std::weak_ptr<const bool>(mAlive)](Entity& entity, MobSpawner* /*spawner*/) {
    if (alive.expired()) return;
    mTombGuards.insert(entity.id);
  };
  MobSpawnRequestList list;
  list.push_back(std::move(guard));
  return list;
}

void DungeonGenerator::onEvent(EventType kind, const void* record) {
  WorldGeneratorImpl::onEvent(kind, record);
  if (kind == EV_REMOVED_ENTITY) {
    mTombGuards.erase(static_cast<const EvRemovedEntity*>(record)->entity);
  } else if (kind == EV_KILL_ENTITY) {
    mTombGuards.erase(static_cast<const EvKillEntity*>(record)->entity);
  }
}

}  // namespace tq
