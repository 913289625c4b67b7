// Hitting and breaking blocks. A hit only gives feedback; a break clears the
// cell through ClearBlock, drops items through SpawnItemBlock and
// SpawnItemOther, and spreads to neighbours through further MineBlock events,
// one ring per pass.

#include <algorithm>
#include <array>
#include <cstdint>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/inventory.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/iteminfo.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/region/actions/felling.h"
#include "tq/scene/region/scene/handlers.h"
#include "tq/scene/region/scene/regioneventhost.h"
#include "tq/scene/region/life/slotiteminfo.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

// Package block ids the drops single out.
constexpr std::uint16_t kMossBlock = 147;
constexpr std::uint16_t kLeavesBlock = 135;
constexpr std::uint16_t kLedgeBlock = 91;
constexpr std::uint16_t kEavesBlock = 228;
constexpr std::uint16_t kEavesSupportBlock = 229;
// Regions where leaves drop fruit more often.
constexpr int kFruitfulRegionType = 8;

// Blocks that shed pebbles when broken (clay, moss, mudstone, soil).
bool DropsPebbles(std::uint16_t id) {
  static const std::array<std::uint16_t, 4> kIds = {35, kMossBlock, 153, 205};
  return std::find(kIds.begin(), kIds.end(), id) != kIds.end();
}
bool DropsFruit(std::uint16_t id) { return id == kLeavesBlock; }

Block CellBlock(std::uint32_t x, std::uint32_t y, bool foreground) {
  const World* world = gCore != nullptr ? gCore->world : nullptr;
  return world != nullptr ? world->getBlockInLayer(x, y, foreground) : Block();
}

bool ShowDamageNumbers(RegionEventHost* host) { return host != nullptr && host->eventState().mShowDamageNumbers; }

bool ParticlesEnabled() { return gCore != nullptr && gCore->graphicsSettings.enableParticles; }

void HideBlockHighlight() {
  if (gCore != nullptr && gCore->renderer != nullptr) gCore->renderer->mBlockHighlight.shown = false;
}

void ShowBlockDamage(double damage, std::uint32_t x, std::uint32_t y) {
  if (gCore == nullptr || gCore->renderer == nullptr) return;
  gCore->renderer->addDamageNumber(static_cast<float>(damage), InvalidID, x + 0.5, y + 0.8);
}

// Chips fly off the face of the block that looks towards the hitter.
void SpawnHitChips(EntityID entity, const BlockInfo& info, double px, double py) {
  const int n = RandInt(0, 3);
  if (n == 0) return;
  Entity& hitter = GetEntity(entity);
  const double cx = hitter.position.x;
  const double cy = hitter.position.y + hitter.get<Physics>().size.y / 2.0;
  const double dx = px - cx;
  const double dy = py - cy;
  const double r1 = RandRange(-1.0, 1.0);
  const double r2 = RandRange(-1.0, 1.0);
  double sx = 0.0;
  double sy = 0.0;
  double vx = 0.0;
  double vy = 0.0;
  if (dy > dx && dy > -dx) {  // above: the bottom face
    sx = px + RandRange(-0.4, 0.4);
    sy = py - 0.55;
    vx = r2;
    vy = r1 - 4.0;
  } else if (dy > dx) {  // to the left: the right face
    sx = px + 0.55;
    sy = py + RandRange(-0.4, 0.4);
    vx = r2 + 4.0;
    vy = r1 + 1.0;
  } else if (dy > -dx) {  // to the right: the left face
    sx = px - 0.55;
    sy = py + RandRange(-0.4, 0.4);
    vx = r2 - 4.0;
    vy = r1 + 1.0;
  } else {  // below: the top face
    sx = px + RandRange(-0.4, 0.4);
    sy = py + 0.55;
    vx = r2;
    vy = r1 + 4.0;
  }
  if (info.particleColours.empty() || gCore->physicsSystem == nullptr) return;
  const sf::Color colour = info.particleColours.back();
  for (int i = 0; i < n; ++i) {
    const double x = sx + RandRange(-0.1, 0.1);
    const double y = sy + RandRange(-0.1, 0.1);
    const double ux = vx + RandRange(-1.0, 1.0);
    const double uy = vy + RandRange(-1.0, 1.0);
    gCore->physicsSystem->addParticle(colour, x, y, static_cast<float>(ux), static_cast<float>(uy));
  }
}

// The sides a block may be held on.
struct SupportSides {
  bool up = false;
  bool right = false;
  bool down = false;
  bool left = false;
};

// Whether a block needs holding, and on which sides. Sloped blocks, ledges
// and eaves hang on their mirror or orientation without saying so; a sloped
// one then counts as not cover.
bool NeedsSupport(const Block& block, const BlockInfo& info, SupportSides& sides, bool& cover) {
  cover = info.isCover;
  if (info.attaches) {
    sides = {info.attachNorth, info.attachEast, info.attachSouth, info.attachWest};
    return true;
  }
  if (info.isSloped()) {
    sides = {};
    (block.flipH ? sides.left : sides.right) = true;
    (block.flipV ? sides.up : sides.down) = true;
    cover = false;
    return true;
  }
  if (block.type == kLedgeBlock) {
    sides = {};
    if (block.variant == 0) sides.right = true;
    if (block.variant == 1) sides.left = true;
    return true;
  }
  if (block.type == kEavesBlock || block.type == kEavesSupportBlock) {
    sides = {};
    (block.flipH ? sides.left : sides.right) = true;
    return true;
  }
  return false;
}

// A neighbour at (dx, dy) from the broken cell (orthogonal) that needs
// support falls when the broken cell held it and no other side it may hang
// on still holds it. The side opposite the broken cell never counts.
bool LosesSupport(std::uint32_t nx, std::uint32_t ny, int dx, int dy, const Block& block, const BlockInfo& info) {
  SupportSides sides;
  bool cover = false;
  if (!NeedsSupport(block, info, sides, cover)) return false;
  const bool heldByBroken = dx == 1 ? sides.left : dx == -1 ? sides.right : dy == 1 ? sides.down : sides.up;
  if (!heldByBroken) return false;
  if (cover) return true;
  auto holds = [&](bool side, int ox, int oy) {
    return side && CellBlock(nx + ox, ny + oy, true).type != 0;
  };
  if (dx != 0) return !(holds(sides.up, 0, 1) || holds(sides.down, 0, -1));
  return !(holds(sides.left, -1, 0) || holds(sides.right, 1, 0));
}

void PostItemNear(EventStreamer& stream, ResourceID item, std::uint32_t x, std::uint32_t y) {
  EvSpawnItemOther drop;
  drop.itemInfoID = item;
  drop.count = 1;
  drop.x = x + RandRange(0.3, 0.7);
  drop.y = y + RandRange(0.3, 0.7);
  drop.vx = static_cast<float>(RandRange(-3.0, 3.0));
  drop.vy = static_cast<float>(RandRange(6.0, 10.0));
  stream.stream(drop, 0);
}

}  // namespace

template <>
void EventPump::handle<EvHitBlock>(EvHitBlock& record) {
  const bool foreground = !record.wall;
  const Block block = CellBlock(record.x, record.y, foreground);
  const BlockInfo& info = GetBlockInfo(block.type, foreground);
  const bool blocked = foreground && block.locked;
  const bool isPlayer = IsScenePlayer(mHost, record.entity);

  if (isPlayer) {
    if (!blocked && record.health < info.health) {
      if (gCore != nullptr && gCore->renderer != nullptr) {
        gCore->renderer->setBlockHighlight(static_cast<int>(record.x), static_cast<int>(record.y), foreground, info,
                                           static_cast<float>(record.health / info.health));
      }
    } else {
      HideBlockHighlight();
    }
    if (!blocked) {
      mHost->flashHitBlock(static_cast<int>(record.x), static_cast<int>(record.y));
      if (ShowDamageNumbers(mHost) && record.damaged && record.damage > 0.0) {
        ShowBlockDamage(record.damage, record.x, record.y);
      }
    }
  }

  if (record.entity == InvalidID) {
    broadcastEvent(record);
    return;
  }

  const bool damagedIt = !blocked && record.damaged;
  if (isPlayer) {
    if (!damagedIt) {
      mHost->triggerMeleeFreeze(0.6);
      mHost->shakeCamera(1.2, 1.2);
    } else if (info.health >= 3.0) {
      mHost->triggerMeleeFreeze(2.0);
    }
  }

  if (record.itemIndex < 0) {
    TQ_LOG(G_FATAL) << "Check failed: (ev.itemIndex >= 0): ";
    return;
  }
  ItemSlot slot;
  ItemInfo item;
  bool found = false;
  GetSlotItemInfo(record.entity, record.itemIndex, slot, item, found);
  const WeaponSoundMaterial material = found ? item.sfxMaterial : WeaponSoundMaterial::Generic;
  const WeaponSoundType stroke = found ? item.sfxType : WeaponSoundType::Generic;

  const double px = record.x + 0.5;
  const double py = record.y + 0.5;
  SoundManager* sounds = gCore != nullptr ? gCore->soundManager : nullptr;
  if (damagedIt) {
    if (sounds != nullptr) sounds->playMiningSound(material, stroke, info.sfxMaterial, px, py, 1.0f);
    if (ParticlesEnabled()) SpawnHitChips(record.entity, info, px, py);
  } else if (sounds != nullptr) {
    sounds->playMiningFailSound(material, stroke, info.sfxMaterial, px, py);
  }

  broadcastEvent(record);
}

template <>
void EventPump::handle<EvMineBlock>(EvMineBlock& record) {
  const bool foreground = !record.wall;
  const Block block = CellBlock(record.x, record.y, foreground);
  const BlockInfo& info = GetBlockInfo(block.type, foreground);
  const bool isPlayer = IsScenePlayer(mHost, record.entity);
  if (isPlayer) HideBlockHighlight();

  const std::uint64_t key = CellKey(record.x, record.y, record.wall);
  mPendingBreaks.erase(key);
  const bool felled = mFelled.erase(key) != 0;
  if (info.id == 0 || block.type == 0 || (foreground && block.locked)) return;

  if (isPlayer && ShowDamageNumbers(mHost) && record.damage > 0.0) ShowBlockDamage(record.damage, record.x, record.y);

  EvClearBlock clear;
  clear.x = record.x;
  clear.y = record.y;
  clear.wall = record.wall;
  post(clear);

  if (isPlayer) AddGameStatistic(GameStatistic::BlocksMined);

  if (ParticlesEnabled() && mHost != nullptr) {
    const Entity& miner = GetEntity(record.entity);
    const double cx = miner.position.x;
    const double cy = miner.position.y + 1.5;
    const float sx = cx > record.x + 0.5 ? 1.0f : -1.0f;
    const float sy = cy > record.y + 0.5 ? 1.0f : -1.0f;
    mHost->spawnDebris(static_cast<int>(info.particleType), info.particleColours.data(),
                       static_cast<int>(info.particleColours.size()), 2, false, record.x + 0.5, record.y + 0.5, sx,
                       sy);
  }

  // The drops.
  const bool typeMatch = info.damageType == record.miningType;
  const bool levelMatch = record.miningLevel >= info.miningLevel;
  const bool dropsItself = info.spawnBlockOnDestroy && levelMatch && (!info.spawnBlockWhenProperDamage || typeMatch);
  const bool dropsExtra =
      info.hasSpawnItem && info.spawnItemOnDestroy != ResourceID() && (!info.spawnItemWhenProperDamage || typeMatch);
  const bool pebbleRoll = foreground && RandUnit() < 0.1 && DropsPebbles(block.type);
  const int regionType = mHost != nullptr ? mHost->eventState().mRegionType : 0;
  const double fruitChance = 0.025 * (regionType == kFruitfulRegionType ? 1.0 : 0.7);
  const bool fruitRoll = foreground && RandUnit() < fruitChance && DropsFruit(block.type);
  const bool placed = block.auxFlag;

  bool same = false;
  if (dropsItself) {
    std::uint16_t dropType = block.type;
    bool dropWall = record.wall;
    if (foreground && info.hasSpawnFgBlock) {
      dropType = info.spawnFgBlock;
      dropWall = false;
    } else if (!foreground && info.hasSpawnBgBlock) {
      dropType = info.spawnBgBlock;
      dropWall = true;
    }
    same = dropType == block.type && dropWall == record.wall;
    // Chained breaks drop less: moss not at all, others half the time.
    bool drop = true;
    if (record.indexInChain != 0) drop = block.type != kMossBlock && RandUnit() < 0.5;
    if (drop) {
      EvSpawnItemBlock item;
      item.type = dropType;
      item.wall = dropWall;
      item.count = 1;
      item.x = record.x + 0.5;
      item.y = record.y + 0.4;
      item.vx = static_cast<float>(RandRange(-3.0, 3.0));
      item.vy = 8.0f;
      post(item);
    }
  }

  // A placed block gives back only itself, never its extra drop again.
  if (dropsExtra && (!placed || !same)) {
    static const ResourceID kBone = GetResourceID("item/bone");
    static const ResourceID kHair = GetResourceID("item/hair");
    const int tries = std::max(1, info.spawnItemCount);
    for (int i = 0; i < tries; ++i) {
      if (RandUnit() <= info.spawnItemChance) PostItemNear(mOwnStream, info.spawnItemOnDestroy, record.x, record.y);
      if (info.spawnItemOnDestroy == kBone && RandUnit() < 0.25) PostItemNear(mOwnStream, kHair, record.x, record.y);
    }
  }
  if (pebbleRoll && !placed) PostItemNear(mOwnStream, GetResourceID("item/pebbles"), record.x, record.y);
  if (fruitRoll && !placed) PostItemNear(mOwnStream, GetResourceID("item/fruit_red"), record.x, record.y);

  // One sound for every third link of a chain.
  if (record.indexInChain % 3 == 0 && gCore != nullptr && gCore->soundManager != nullptr) {
    gCore->soundManager->playDestroySound(info.sfxMaterial, record.x + 0.5, record.y + 0.5);
  }

  // A further break in the chain this one starts, with its tool's kind,
  // level and blow.
  const auto postChainBreak = [this, &record](std::uint32_t x, std::uint32_t y, bool wall) {
    EvMineBlock next;
    next.entity = record.entity;
    next.x = x;
    next.y = y;
    next.wall = wall;
    next.miningType = record.miningType;
    next.miningLevel = record.miningLevel;
    next.crumble = false;
    next.indexInChain = record.indexInChain + 1;
    next.damage = record.damage;
    post(next);
  };

  // The break spreads to the neighbours, starting from a random one.
  const int a = RandInt(0, 2);
  const int b = RandInt(0, 2);
  int crumbled = 0;
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      const int dx = (a + i + 3) % 3 - 1;
      const int dy = (b + j + 3) % 3 - 1;
      if (dx == 0 && dy == 0) continue;
      const std::uint32_t nx = record.x + static_cast<std::uint32_t>(dx);
      const std::uint32_t ny = record.y + static_cast<std::uint32_t>(dy);
      const Block neighbour = CellBlock(nx, ny, foreground);
      const BlockInfo& ninfo = GetBlockInfo(neighbour.type, foreground);
      const bool orthogonal = dx == 0 || dy == 0;

      bool breaks = false;
      // Cells of one group (a shaped block made of several) go together.
      if (orthogonal && block.aux3 != 0 && BlocksMatch(block.type, neighbour.type, foreground)) {
        breaks = ninfo.isSloped() || neighbour.aux3 == block.aux3;
      }
      const int level = ninfo.crumbleLevel;
      if (!breaks && crumbled < 4 && (record.crumble || level <= 0) && ninfo.hasCrumbleLevel &&
          ninfo.isCover == info.isCover && level <= record.miningLevel &&
          (level <= 0 || record.miningType == ninfo.damageType) && record.indexInChain == 0) {
        breaks = true;
        ++crumbled;
      }
      if (!breaks && foreground && orthogonal) breaks = LosesSupport(nx, ny, dx, dy, neighbour, ninfo);

      if (breaks && mPendingBreaks.insert(CellKey(nx, ny, record.wall)).second) postChainBreak(nx, ny, record.wall);
    }
  }

  // A break that leaves a tree's wood standing on nothing fells it: the
  // wood and the crown it carried come down as the held cells above a cut
  // do, each giving what it gives. The cells a fall brings down are the
  // whole of it, and look no further themselves.
  if (foreground && !felled && (IsTreeWood(block.type) || IsTreeLeaves(block.type))) {
    const ForegroundReader read = [this](int cx, int cy) {
      if (cx < 0 || cy < 0) return Block();
      const auto ux = static_cast<std::uint32_t>(cx);
      const auto uy = static_cast<std::uint32_t>(cy);
      if (mPendingBreaks.count(CellKey(ux, uy, false)) != 0) return Block();
      return CellBlock(ux, uy, true);
    };
    for (const sf::Vector2i& cell : FelledTreeCells(static_cast<int>(record.x), static_cast<int>(record.y), read)) {
      const std::uint64_t at = CellKey(static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y), false);
      if (!mPendingBreaks.insert(at).second) continue;
      mFelled.insert(at);
      postChainBreak(static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y), false);
    }
  }

  broadcastEvent(record);
}

}  // namespace tq
