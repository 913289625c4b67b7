// The scene's small reactions to entities, inventories and blocks: fluid
// statuses, pushes and recoils, the hit freeze and camera shakes, the player
// queries, the mini-map, the hotbar widgets and the block-break particles.

#include "tq/scene/region/scene/regionscene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "tq/common/colour.h"
#include "tq/common/random/crandom.h"
#include "tq/common/gametypes.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemfactory.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/physics/physicsoperations.h"
#include "tq/world/world.h"

namespace tq {

bool InWorldBounds(const World& world, int x, int y) {
  const sf::IntRect& b = world.bounds;
  return b.left <= x && x < b.left + b.width && b.top - b.height < y && y <= b.top;
}

namespace {

// The source tags of the statuses that fluid contact keeps up.
constexpr EntityID kLavaTag{64u};
constexpr EntityID kSwampTag{65u};

// Foreground blocks the mini-map marks.
bool IsMarkedBlock(std::uint16_t id) {
  static constexpr std::array<std::uint16_t, 6> kMarked = {33, 37, 77, 119, 126, 193};
  return std::find(kMarked.begin(), kMarked.end(), id) != kMarked.end();
}

bool IsFluidStatus(const Status& status, StatusEffectType type, EntityID tag) {
  return status.effect.type == type && status.owner == InvalidID && status.tag == static_cast<int>(tag.value) &&
         status.effect.durationType == EffectDuration::Permanent;
}

EvApplyStatusEffect FluidStatus(EntityID target, bool notify, EntityID tag, StatusEffectType type,
                                const char* name, EffectDuration duration, double value) {
  EvApplyStatusEffect apply;
  apply.notify = notify;
  apply.target = target;
  apply.owner = InvalidID;
  apply.tag = tag;
  apply.innate = false;
  apply.effect.type = type;
  apply.effect.altName = name;
  apply.effect.durationType = duration;
  apply.effect.value = value;
  return apply;
}

// The four sprites of a break-particle set.
using SpriteSet = std::array<ResourceID, 4>;

SpriteSet MakeSet(const char* stem) {
  SpriteSet set;
  for (int i = 0; i < 4; ++i) set[i] = GetResourceID(std::string("sprite/particle/") + stem + "_" + std::to_string(i + 1));
  return set;
}

struct ParticleSets {
  SpriteSet stone = MakeSet("stone");
  SpriteSet stoneBig = MakeSet("stone_big");
  SpriteSet moss = MakeSet("moss");
  SpriteSet leaves = MakeSet("leaves");
  SpriteSet goo = MakeSet("goo");
  SpriteSet wood = MakeSet("wood");
  SpriteSet woodBig = MakeSet("wood_big");
  SpriteSet tree = MakeSet("tree");
};

const ParticleSets& Sets() {
  static const ParticleSets sets;
  return sets;
}

}  // namespace

void RegionScene::updateFluidStatuses(EntityID entity) {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return;
  Entity& e = gCore->entitySystem->getEntity(entity);
  if (!e.valid() || !e.has<Effectable>()) return;
  const Effectable& effectable = e.get<Effectable>();
  for (int kind = 0; kind < 5; ++kind) {
    const bool full = effectable.submerged[kind].full;
    if (kind == static_cast<int>(Fluid::Lava)) {
      if (full) {
        const bool burning = std::any_of(effectable.statuses.begin(), effectable.statuses.end(), [](const Status& s) {
          return IsFluidStatus(s, StatusEffectType::Ignite, kLavaTag);
        });
        if (!burning) {
          stream(FluidStatus(entity, false, kLavaTag, StatusEffectType::Ignite, "burning", EffectDuration::Permanent,
                             1.0));
        }
        continue;
      }
      int removed = 0;
      bool otherIgnite = false;
      for (const Status& status : effectable.statuses) {
        if (IsFluidStatus(status, StatusEffectType::Ignite, kLavaTag)) {
          EvRemoveStatusEffect remove;
          remove.target = entity;
          remove.statusId = static_cast<std::uint32_t>(status.statusId);
          stream(remove);
          ++removed;
        } else if (status.effect.type == StatusEffectType::Ignite) {
          otherIgnite = true;
        }
      }
      // Out of the lava it burns on for a while, unless something else
      // already keeps it burning.
      if (removed > 0 && !otherIgnite) {
        EvApplyStatusEffect afterBurn = FluidStatus(entity, false, InvalidID, StatusEffectType::Ignite, "burning",
                                                    EffectDuration::Temporary, 1.0);
        afterBurn.effect.duration = 2.0;
        stream(afterBurn);
      }
    } else if (kind == static_cast<int>(Fluid::Swamp) && e.has<Mob>()) {
      if (full) {
        const bool poisoned = std::any_of(effectable.statuses.begin(), effectable.statuses.end(), [](const Status& s) {
          return IsFluidStatus(s, StatusEffectType::Poison, kSwampTag);
        });
        if (!poisoned) {
          stream(FluidStatus(entity, true, kSwampTag, StatusEffectType::Poison, "contaminated",
                             EffectDuration::Permanent, 2.0));
        }
        continue;
      }
      for (const Status& status : effectable.statuses) {
        if (!IsFluidStatus(status, StatusEffectType::Poison, kSwampTag)) continue;
        EvRemoveStatusEffect remove;
        remove.target = entity;
        remove.statusId = static_cast<std::uint32_t>(status.statusId);
        stream(remove);
      }
    }
  }
}

void RegionScene::applyActivationImpulse(EntityID entity, sf::Vector2f direction, double strength) {
  ApplyImpulseToEntity(entity, (direction.x >= 0.0f ? 3.0 : -3.0) * strength, direction.y * 3.0 * strength);
}

void RegionScene::recoilEntity(EntityID entity, sf::Vector2f direction) {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return;
  Entity& e = gCore->entitySystem->getEntity(entity);
  if (!e.valid() || !e.has<Physics>()) return;
  const bool grounded = e.get<Physics>().onGround;
  const double dx = grounded ? (direction.x > 0.0f ? 1.0 : -1.0) : direction.x;
  const double x = e.position.x + 0.25 * dx;
  const double y = grounded ? e.position.y : e.position.y + 0.25 * direction.y;
  // The shove never puts the body into a wall or an object's box, where it
  // would be stuck and hurt; the push still comes.
  if (!BodyMoveMeetsSolid(entity, x, y)) {
    SetEntityPosition(entity, x, y, true);
    e.position = {x, y};
  }
  ApplyImpulseToEntity(entity, dx >= 0.0 ? 2.0 : -2.0, grounded ? 0.0 : 2.0);
}

void RegionScene::recoilEntity(EntityID entity, sf::Vector2<double> offset) {
  recoilEntity(entity, sf::Vector2f(static_cast<float>(offset.x), static_cast<float>(offset.y)));
}

void RegionScene::startHitFreeze(float strength) {
  mHitFreeze = true;
  mHitFreezeStarted = false;
  mHitFreezeTime = strength * 0.06;
}

void RegionScene::shakeCamera(double strength, double decay) {
  mCameraController.shake(static_cast<float>(strength), static_cast<float>(decay));
}

void RegionScene::shakeCameraLight() { mCameraController.shake(0.5f, 0.8f); }

namespace {

// The scene's live player entity, or null.
}  // namespace

bool RegionScene::isPlayerBusy() {
  Entity* player = LivePlayer(mEventState);
  return player != nullptr && player->has<Humanoid>() && player->get<Humanoid>().acting;
}

bool RegionScene::isPlayerActionBlocked() {
  Entity* player = LivePlayer(mEventState);
  return player != nullptr && player->has<Humanoid>() && player->get<Humanoid>().actionsBlocked;
}

bool RegionScene::isPlayerAirborne() {
  Entity* player = LivePlayer(mEventState);
  if (player == nullptr || !player->has<Physics>()) return false;
  const Physics& physics = player->get<Physics>();
  return !physics.onGround && physics.airTime > 0.3;
}

void RegionScene::markMapCellChanged(int x, int y) { mChangedMapCells.emplace_back(x / 2, y / 2); }

void RegionScene::updateMiniMap() {
  for (const sf::Vector2i& cell : mChangedMapCells) fillMiniMapCell(cell.x, cell.y);
  mChangedMapCells.clear();

  if (LivePlayer(mEventState) == nullptr || mInGameGUI == nullptr || gCore == nullptr || gCore->world == nullptr ||
      gCore->renderer == nullptr)
    return;
  const World& world = *gCore->world;
  const Renderer& renderer = *gCore->renderer;
  const int vx = static_cast<int>(renderer.mViewRect.left);
  const int vy = static_cast<int>(renderer.mViewRect.top);
  const int vw = static_cast<int>(renderer.mViewRect.width);
  const int vh = static_cast<int>(renderer.mViewRect.height);
  for (int cx = vx / 2; cx <= (vx + vw) / 2; ++cx) {
    for (int cy = vy / 2; cy >= (vy - vh) / 2; --cy) {
      gui::InGameGUI::MiniMapCell& cell = mInGameGUI->mMiniMapCells.at(cx, cy);
      if (!InWorldBounds(world, 2 * cx, 2 * cy)) {
        cell.discovered = 0;
        cell.fogged = 1;
        continue;
      }
      cell.discovered = 1;
      int covered = 0;
      for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
          const int x = 2 * cx + i;
          const int y = 2 * cy + j;
          if (!InWorldBounds(world, x, y)) {
            ++covered;
            continue;
          }
          if (renderer.isFogged(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))) ++covered;
        }
      }
      cell.fogged = covered == 4 ? 1 : 0;
    }
  }
}

void RegionScene::fillMiniMapCell(int cx, int cy) {
  if (mInGameGUI == nullptr || gCore == nullptr || gCore->world == nullptr) return;
  const World& world = *gCore->world;
  int solid = 0;
  int wallSolid = 0;
  std::uint16_t marker = 0;
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      const int x = 2 * cx + i;
      const int y = 2 * cy + j;
      if (!InWorldBounds(world, x, y)) continue;
      const auto ux = static_cast<std::uint32_t>(x);
      const auto uy = static_cast<std::uint32_t>(y);
      const std::uint16_t front = world.getBlock(ux, uy).type;
      if (GetBlockInfo(front, true).collision == COLLISION_TYPE_FULL) {
        ++solid;
        if (IsMarkedBlock(front)) marker = front;
      }
      const std::uint16_t back = world.getBackgroundBlock(ux, uy).type;
      if (GetBlockInfo(back, false).collision == COLLISION_TYPE_FULL) ++wallSolid;
    }
  }
  gui::InGameGUI::MiniMapCell& cell = mInGameGUI->mMiniMapCells.at(cx, cy);
  cell.solid = solid > 1 ? 1 : 0;
  cell.wall = wallSolid > 1 ? 1 : 0;
  cell.blockType = marker;
}

namespace {

// The widget kind of a hotbar widget item, 0 for any other item.
int WidgetKind(ResourceID itemInfo) {
  static const ResourceID kMap = GetResourceID("item/map");
  static const ResourceID kRoomMap = GetResourceID("item/map_space");
  static const ResourceID kCompass = GetResourceID("item/compass");
  static const ResourceID kClock = GetResourceID("item/clock");
  if (itemInfo == kMap) return 2;
  if (itemInfo == kRoomMap) return 3;
  if (itemInfo == kCompass) return 4;
  if (itemInfo == kClock) return 5;
  return 0;
}

}  // namespace

bool IsWidgetItem(ResourceID itemInfo) { return WidgetKind(itemInfo) != 0; }

void RegionScene::refreshItemWidgets() {
  if (mInGameGUI == nullptr) return;
  mInGameGUI->mGadgets.clear();
  Entity* player = LivePlayer(mEventState);
  if (player == nullptr || !player->has<Inventory>()) return;
  const Inventory& inventory = player->get<Inventory>();
  constexpr int kHotbarSlots = 8;
  bool first = true;
  for (int slot = 0; slot < std::min(kHotbarSlots, inventory.size); ++slot) {
    const EntityID id = inventory.slots[slot].item;
    if (id == InvalidID) continue;
    Entity& item = gCore->entitySystem->getEntity(id);
    if (!item.valid() || !item.has<Item>()) continue;
    const int kind = WidgetKind(item.get<Item>().itemInfoId);
    if (kind == 0) continue;
    if (first) {
      mInGameGUI->addGadget(gui::GadgetType::RegionTitle, InvalidID);
      first = false;
    }
    gui::InGameGUI::Gadget& widget = mInGameGUI->addGadget(static_cast<gui::GadgetType>(kind), id);
    if (kind == 2) widget.mapFlags = 0x40;
    if (kind == 3) widget.mapFlags = 0x54;
    if (kind == 4) widget.needles.emplace_back(0.0f, 0.0f);
    if (kind == 5) {
      const double t = mWorldClock;
      widget.hourAngle = static_cast<float>((std::fmod(t / 3600.0, 24.0) / 24.0 - 0.5) * 360.0);
      widget.minuteAngle = static_cast<float>((std::fmod(t / 60.0, 60.0) / 60.0) * 360.0);
    }
  }
}

void RegionScene::spawnBreakParticles(const BlockParticleRequest& request) {
  if (gCore == nullptr || !gCore->graphicsSettings.enableParticles || request.type == 0 || mParticleAllowance < 0.0)
    return;
  if (!IsInView({request.x, request.y})) return;

  const auto type = static_cast<BlockParticleType>(request.type);
  const ParticleSets& sets = Sets();
  const SpriteSet* first = nullptr;
  const SpriteSet* second = nullptr;
  bool allowed = true;
  switch (type) {
    case BlockParticleType::STONE:
      first = &sets.stone;
      second = &sets.stoneBig;
      break;
    case BlockParticleType::MOSS:
      first = &sets.moss;
      second = &sets.stoneBig;
      break;
    case BlockParticleType::LEAVES:
      first = &sets.leaves;
      break;
    case BlockParticleType::GOO:
      first = &sets.goo;
      break;
    case BlockParticleType::WOOD:
      first = &sets.wood;
      second = &sets.woodBig;
      allowed = !request.small;
      break;
    case BlockParticleType::TREE:
      first = &sets.tree;
      allowed = !request.small;
      break;
    default:
      allowed = false;
      break;
  }
  const bool attempted = allowed && first != nullptr && gCore->getGraphicsLevel() > 0;
  const bool leaves = type == BlockParticleType::LEAVES;
  const int colourCount = request.colours != nullptr ? request.colourCount : 0;

  if (attempted) {
    const double f = second != nullptr ? 0.5 : 1.0;
    const double g = type == BlockParticleType::GOO ? 0.5 : 1.0;
    for (const SpriteSet* set : {first, second}) {
      if (set == nullptr) continue;
      const bool big = set == &sets.stoneBig || set == &sets.woodBig;
      int count = 0;
      if (request.small) {
        count = RandUnit() < 0.25 ? 1 : 0;
      } else {
        count = FloorToInt(RandNormal(request.amount, 0.25 * request.amount) * f * g);
      }
      for (int n = 0; n < count; ++n) {
        const bool right = request.dirX > 0.0f || (request.dirX == 0.0f && RandUnit() < 0.5);
        const bool up = request.dirY > 0.0f || (request.dirY == 0.0f && RandUnit() < 0.5);
        const double x = request.x + RandNormal(0.0, request.small ? 0.1 : 0.3) + (right ? 0.4 : -0.4);
        const double y = request.y + RandNormal(0.0, request.small ? 0.0 : 0.3) + (up ? 0.5 : -0.5);
        const double k = leaves ? 0.5 : 1.0;
        const auto vy = static_cast<float>(k * (up ? 3.0 + 9.0 * RandUnit() : 1.5 + 4.5 * RandUnit()));
        const auto vx = static_cast<float>(k * (right ? 1.0 : -1.0) * (10.0 * RandUnit() - 5.0) *
                                           (request.small ? 0.25 : 1.0));
        const ResourceID sprite = (*set)[static_cast<std::size_t>(CRand() % 4)];
        const EntityID id = CreateBasicSpriteEntity(sprite, true, 1.0f, 1.0f);
        if (id == InvalidID) continue;
        Entity& e = gCore->entitySystem->getEntity(id);
        e.position = {x, y};
        if (e.has<Physics>()) {
          Physics& physics = e.get<Physics>();
          physics.velocity = {vx, vy};
          const float half = big ? 0.5f : 0.4f;
          physics.size = {2.0f * half, 2.0f * half};
        }
        if (e.has<WorldObject>()) {
          WorldObject& object = e.get<WorldObject>();
          object.hasLifetime = true;
          object.lifetime = static_cast<float>(4.0 + 2.0 * RandUnit());
          object.decayFlags[0] = gCore->graphicsSettings.betterPhysics;
          object.decayFlags[1] = false;
          object.decayKind = 1;
        }
        if (e.has<Renderable>()) {
          Renderable& renderable = e.get<Renderable>();
          // Leaves fall as half-size flakes.
          if (leaves) renderable.scale = {0.5f, 0.5f};
          for (int c = 0; c < 4 && colourCount > 0; ++c) {
            renderable.palette[c] = ShiftColor(request.colours[std::min(c, colourCount - 1)], -16);
            renderable.paletteOverride[c] = true;
          }
          renderable.updatePaletteVectors();
          renderable.depth = 10;
        }
        EnableInWorld(id);
        mParticleAllowance -= 1.0;
      }
    }
  }

  if (colourCount == 0) return;
  const int count = attempted ? request.amount / 8 : CeilToInt(RandNormal(request.amount, 0.25 * request.amount));
  // A deviate below zero is no puff, not a wrapped-round big one.
  const auto puff = static_cast<std::uint8_t>(std::max(count, 0) & 0xFF);
  if (puff == 0) return;
  postSpawnBlockParticles(puff, static_cast<std::uint32_t>(request.x), static_cast<std::uint32_t>(request.y),
                          ShiftColor(request.colours[colourCount - 1], -16), 0);
}

void RegionScene::spawnDebris(int kind, const sf::Color* colours, int colourCount, int count, bool flag, double x,
                              double y, float dx, float dy) {
  BlockParticleRequest request;
  request.type = kind;
  request.colours = colours;
  request.colourCount = colours != nullptr ? std::max(colourCount, 0) : 0;
  request.amount = count;
  request.small = flag;
  request.x = x;
  request.y = y;
  request.dirX = dx;
  request.dirY = dy;
  spawnBreakParticles(request);
}

void RegionScene::spawnBlockDebris(int x, int y) {
  if (gCore == nullptr || gCore->world == nullptr || x < 0 || y < 0) return;
  const Block block = gCore->world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (block.type == 0) return;
  const BlockInfo& info = GetBlockInfo(block.type, true);
  // A block under a landing sheds one small piece, falling.
  BlockParticleRequest request;
  request.type = static_cast<int>(info.particleType);
  request.colours = info.particleColours.data();
  request.colourCount = static_cast<int>(info.particleColours.size());
  request.amount = 1;
  request.small = true;
  request.x = x + 0.5;
  request.y = y + 0.5;
  request.dirX = 0.0f;
  request.dirY = -1.0f;
  spawnBreakParticles(request);
}

bool IsInsideRect(const sf::Rect<double>& rect, sf::Vector2<double> p, double margin) {
  return rect.left + margin <= p.x && p.x < rect.left + rect.width - margin &&
         rect.top - rect.height + margin < p.y && p.y <= rect.top - margin;
}

}  // namespace tq
