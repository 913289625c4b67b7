// The humanoid controller: where a held attachable item goes on the block
// grid, the muzzle of a held ranged item, and the right arm's pose for the
// held item.

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <SFML/Graphics/Transform.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/objects/entitysetup.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/renderer/sprites/spriteattachpoint.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectsystem.h"
#include "tq/world/worldqueries.h"

namespace tq {

using namespace poses;

namespace {


struct Direction {
  int dx;
  int dy;
};

// The order in which the other sides are tried.
constexpr Direction kSouth{0, -1};
constexpr Direction kEast{1, 0};
constexpr Direction kWest{-1, 0};
constexpr Direction kNorth{0, 1};

bool Allowed(const AttachPoints& points, Direction d) {
  if (d.dx == 0 && d.dy == -1) return points.south;
  if (d.dx == 1 && d.dy == 0) return points.east;
  if (d.dx == -1 && d.dy == 0) return points.west;
  return points.north;
}

bool CanHang(int x, int y, int tx, int ty) {
  return CanAttachWorldObject(static_cast<unsigned>(x), static_cast<unsigned>(y), static_cast<unsigned>(tx),
                              static_cast<unsigned>(ty));
}

// A door stands on the found cell: it needs a block to stand on and one
// above its top, and free cells (no block, no object) up to its top.
bool DoorFitsAt(const WOInfo& door, int x, int y) {
  const int height = door.doorSize;
  if (!CanHang(x, y, x, y - 1) || !CanHang(x, y + height - 1, x, y + height)) return false;
  const World* world = gCore->world;
  const WorldObjectSystem* objects = gCore->worldObjectSystem;
  for (int j = 1; j < height; ++j) {
    const auto cx = static_cast<std::uint32_t>(x);
    const auto cy = static_cast<std::uint32_t>(y + j);
    const std::uint16_t type = world != nullptr ? world->getBlock(cx, cy).type : 0;
    if (GetBlockInfo(type, true).id != 0) return false;
    if (objects != nullptr && !objects->getAtMap(objects->mObjectCells, cx, cy).empty()) return false;
  }
  return true;
}

// The cells a standing object of the kind would cover standing on (x, y): its
// box as its placement builds it from the picture, over every picture the
// kind may be drawn with. False when no picture is known.
bool StandingCells(const WOInfo& object, int x, int y, CellSpan& cells) {
  const SpriteLoader* loader = GetActiveSpriteLoader();
  if (loader == nullptr) return false;
  vek::inlined_vector<ResourceID, 64> pictures;
  if (object.sprite.value != 0) {
    pictures.push_back(object.sprite);
  } else {
    pictures = object.sprites;
  }
  bool found = false;
  for (const ResourceID picture : pictures) {
    const SpriteMap* map = loader->findSpriteMap(picture);
    if (map == nullptr) continue;
    Physics body;
    SetBodyRectsFromSpriteMap(body, *map);
    const PhysicsQuad& box = body.hitQuad;
    // Placed a little right of the cell's left edge, as a standing object is.
    const CellSpan span = CellsUnderBox({x + 0.4375, static_cast<double>(y)}, box.left, box.right, box.bottom, box.top);
    if (!found) {
      cells = span;
    } else {
      cells.left = std::min(cells.left, span.left);
      cells.right = std::max(cells.right, span.right);
      cells.bottom = std::min(cells.bottom, span.bottom);
      cells.top = std::max(cells.top, span.top);
    }
    found = true;
  }
  return found;
}

// Our own rule on top of the search (which tests room for doors only): a
// standing object may not go where its box would cover another standing
// object's, which it would hide (IsSpanTakenByWorldObject says which count).
bool StandingRoomAt(const WOInfo& object, int x, int y) {
  CellSpan cells;
  if (!StandingCells(object, x, y, cells)) cells = {x, x + 1, y, y + 1};
  return !IsSpanTakenByWorldObject(cells);
}

}  // namespace

bool FindHumanoidAttachPoint(EntityID entity, sf::Vector2<double> aim, int& x, int& y, int& dx, int& dy) {
  if (!gCore->entitySystem->has(entity)) return false;
  Entity& e = GetEntity(entity);
  if (!e.has<Humanoid>()) return false;
  return FindAttachPoint(e.get<Humanoid>().itemInfo, aim, x, y, dx, dy, FloorToInt(e.position.x),
                         FloorToInt(e.position.y));
}

bool FindAttachPoint(const ItemInfo* info, sf::Vector2<double> aim, int& x, int& y, int& dx, int& dy, int hx, int hy) {
  if (info == nullptr) {
    TQ_LOG(G_FATAL) << "Check failed: (info != nullptr): ";
    return false;
  }
  const int cx = FloorToInt(aim.x);
  const int cy = FloorToInt(aim.y);
  const double fx = aim.x - cx;
  const double fy = aim.y - cy;

  // The side of the cell the aim lies nearest to (its triangle).
  Direction preferred = fx + fy > 1.0 ? (fx > fy ? kEast : kNorth) : (fx > fy ? kSouth : kWest);
  const AttachPoints& points = info->attachPoints;
  const Direction order[4] = {kSouth, kEast, kWest, kNorth};
  if (!Allowed(points, preferred)) {
    preferred = kSouth;
    for (const Direction d : order) {
      if (!Allowed(points, d)) continue;
      preferred = d;
      break;
    }
  }

  // A standing kind (a station, a chest, furniture) also needs room for its
  // whole box.
  const WOInfo* object = info->wo.value != 0 ? GetWOInfo(info->wo) : nullptr;
  const bool standing =
      object != nullptr && object->attachment == AttachmentType::Normal && object->type != WOType::Door;

  bool found = false;
  for (int i = 0; i < 3 && !found; ++i) {
    x = cx;
    y = cy - i;
    if (std::abs(x - hx) > 5 || y < hy - 5 || y > hy + 8) return false;
    dx = preferred.dx;
    dy = preferred.dy;
    found = CanHang(x, y, x + dx, y + dy);
    for (const Direction d : order) {
      if (found) break;
      if ((d.dx == preferred.dx && d.dy == preferred.dy) || !Allowed(points, d)) continue;
      dx = d.dx;
      dy = d.dy;
      found = CanHang(x, y, x + dx, y + dy);
    }
    if (found && standing && !StandingRoomAt(*object, x, y)) found = false;
  }
  if (!found) return false;

  if (object != nullptr && object->type == WOType::Door && !DoorFitsAt(*object, x, y)) return false;
  return true;
}

void GetHumanoidMuzzle(sf::Vector2<double>& base, sf::Vector2<double>& offset, Entity& body, Humanoid& h) {
  base = body.position;
  offset = {0.0, 0.0};
  const EntityID itemId = GetInventorySlot(h.entityId, static_cast<int>(h.heldSlot)).item;
  if (!gCore->entitySystem->has(itemId)) return;
  Entity& item = GetEntity(itemId);
  if (!item.has<SpriteDriver>() || !item.has<Renderable>()) return;
  const Renderable& r = item.get<Renderable>();
  // The item's drawn scale and rotation.
  if (!SpriteAttachPointOffset(item.get<SpriteDriver>(), 0, r.renderScale, r.renderRotation, offset)) {
    TQ_LOG(WARN) << "Ranged weapon sprite needs a pivot to fire out of!";
    return;
  }
  base = r.renderPosition;
}

void HumanoidController::resetArmPose(Humanoid& h) {
  // A ranged item is aimed, not posed (and not in the middle of its shot).
  if (h.wielding && h.wieldsRanged()) {
    if (!h.swinging) aimArm(h, true, true);
    return;
  }
  const EntityID id = h.entityId;
  const bool mirrored = !h.facingRight;
  const int rarm = h.parts.rarm;
  SetCompositePartFlipped(id, h.parts.rhan, mirrored);
  if (h.handsDisabled) {
    SetCompositePartAnimation(id, rarm, kLadder);
    SetCompositePartPlaying(id, rarm, false);
  } else if (h.standing && h.walking) {
    const bool armoured = h.armourBulky || h.wornGroups[2].worn || h.swingStyle == 3;
    SetCompositePartAnimation(id, rarm, armoured ? kRunArmed : kRun);
    SetCompositePartPlaying(id, rarm, true);
    SetCompositePartPlayOnce(id, rarm, false, false);
  } else {
    SetCompositePartAnimation(id, rarm, kSide);
    SetCompositePartPlaying(id, rarm, false);
  }
  SetCompositePartFlipped(id, rarm, mirrored);
  SetCompositePartRotation(id, rarm, 0.0);
}

}  // namespace tq
