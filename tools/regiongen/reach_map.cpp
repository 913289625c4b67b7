#include "reach.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "reach_internal.h"
#include "tq/common/gametypes.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/aipath.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/objects/entitysetup.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicsblocks.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/scene/region/view/regioncamera.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/gameplay/startingkit.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace velmora::reach {

namespace {

// The cells whose middle the box covers: those the body can't stand in.
template <class Visit>
void CellsUnder(const ObjectBox& box, int width, int height, Visit visit) {
  const int x0 = std::max(0, static_cast<int>(std::floor(box.left - 0.5)));
  const int x1 = std::min(width - 1, static_cast<int>(std::ceil(box.right - 0.5)));
  const int y0 = std::max(0, static_cast<int>(std::floor(box.bottom - 0.5)));
  const int y1 = std::min(height - 1, static_cast<int>(std::ceil(box.top - 0.5)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (x + 0.5 > box.left && x + 0.5 < box.right && y + 0.5 > box.bottom && y + 0.5 < box.top) visit(x, y);
    }
  }
}

// World objects on the grid: a solid one (or a locked door) is a block
// nothing breaks, a closed hatch a platform; no block goes into an object's
// cell (the game says the tile is blocked) nor where the pointer finds an
// interactive object's box (the right click uses the object).
void AddObjects(Grid& grid, const RegionMap& map) {
  grid.refused.assign(grid.kinds.size(), 0);
  grid.shortLeft.assign(grid.kinds.size(), 0.0f);
  grid.shortRight.assign(grid.kinds.size(), 0.0f);
  for (const ObjectBox& object : map.objects) {
    const bool blocks = object.solid && !object.door;
    // A solid box reaching into the next column further than the body's
    // slack there (a cell less the body's width) leaves the body no room in
    // that column beside it: a barrel overhanging a one-cell hole by half a
    // cell keeps the body out of the hole. Its box counts as covering that
    // column's middle.
    ObjectBox covered = object;
    if (blocks) {
      constexpr double kSlack = 1.0 - 2.0 * kBodyHalfWidth + 0.01;
      const double right = std::floor(object.right);
      const double left = std::floor(object.left);
      if (right + 0.5 >= object.right && object.right - right > kSlack) covered.right = right + 0.75;
      if (left + 0.5 <= object.left && left + 1.0 - object.left > kSlack) covered.left = left + 0.25;
    }
    CellsUnder(covered, grid.width, grid.height, [&](int x, int y) {
      const std::size_t i = static_cast<std::size_t>(y) * grid.width + x;
      if (blocks || (object.door && object.locked)) {
        if (grid.kinds[i] != kSolid) {
          grid.shortLeft[i] = static_cast<float>(std::max(0.0, object.left - x));
          grid.shortRight[i] = static_cast<float>(std::max(0.0, x + 1.0 - object.right));
        }
        grid.kinds[i] = kSolid;
        grid.breaks[i] = kNever;
      } else if (object.hatch && (grid.kinds[i] == kAir || grid.kinds[i] == kWater)) {
        grid.kinds[i] = kFloor;
      }
      grid.refused[i] = 1;
      grid.placeable[i] = 0;
    });
    if (object.interactive || object.door) {
      // The pointer is a square of an eighth of a cell at the cell's middle.
      constexpr double kPointer = 0.0625;
      for (int y = std::max(0, static_cast<int>(std::floor(object.bottom)) - 1);
           y <= std::min(grid.height - 1, static_cast<int>(std::ceil(object.top))); ++y) {
        for (int x = std::max(0, static_cast<int>(std::floor(object.left)) - 1);
             x <= std::min(grid.width - 1, static_cast<int>(std::ceil(object.right))); ++x) {
          const bool under = x + 0.5 + kPointer > object.left && x + 0.5 - kPointer < object.right &&
                             y + 0.5 + kPointer > object.bottom && y + 0.5 - kPointer < object.top;
          if (!under) continue;
          grid.refused[static_cast<std::size_t>(y) * grid.width + x] = 1;
          grid.placeable[static_cast<std::size_t>(y) * grid.width + x] = 0;
        }
      }
    }
    if (object.cell && map.inside(object.cell->x, object.cell->y)) {
      const std::size_t i = static_cast<std::size_t>(object.cell->y) * grid.width + object.cell->x;
      grid.refused[i] = 1;
      grid.placeable[i] = 0;
    }
  }
}

}  // namespace

Grid MakeGrid(const RegionMap& map, const ToolSet& tools, const BlockLookup& blocks) {
  Grid grid;
  grid.width = map.width;
  grid.height = map.height;
  grid.kinds.resize(map.cells.size());
  grid.breaks.assign(map.cells.size(), kNever);
  grid.blocks.resize(map.cells.size());
  grid.web.assign(map.cells.size(), 0);
  grid.risesLeft.assign(map.cells.size(), 0);
  grid.steps.assign(map.cells.size(), 0);
  grid.wet.assign(map.cells.size(), 0);
  grid.hot.assign(map.cells.size(), 0);
  for (std::size_t i = 0; i < map.cells.size(); ++i) {
    const Cell& cell = map.cells[i];
    grid.blocks[i] = cell.block;
    grid.wet[i] = cell.swim ? 1 : 0;
    grid.hot[i] = cell.lava ? 1 : 0;
    if (cell.beyond) {
      grid.kinds[i] = kSolid;
      continue;
    }
    if (cell.block == 0) {
      grid.kinds[i] = cell.floor ? kFloor : cell.swim ? kWater : kAir;
      continue;
    }
    const tq::BlockInfo& info = blocks(cell.block);
    tq::Block block(cell.block);
    block.flipH = cell.flipH;
    block.flipV = cell.flipV;
    std::uint8_t kind = kAir;
    switch (info.collision) {
      case tq::COLLISION_TYPE_NONE:
        // The physics gives a cobweb a sensor that slows the body; every
        // other block without collision (hanging moss, cover) is nothing to it.
        if (info.id == tq::kCobwebBlockId) {
          grid.web[i] = 1;
          const bool breaks = tools.breaksBlock(cell.block);
          kind = breaks ? kAir : kWeb;
          grid.breaks[i] = breaks ? kByTools : info.canDestroy ? kBeyond : kNever;
        } else {
          kind = kAir;
        }
        break;
      case tq::COLLISION_TYPE_PLATFORM:
      case tq::COLLISION_TYPE_STACKABLE: {
        // The physics gives a sloped platform two steps rising to its high
        // side where it hangs in the air, and nothing where it rests on a
        // full block; an upside-down one is a plain platform.
        const bool flippedV = info.isFlippableVertically && cell.flipV;
        kind = kFloor;
        if (info.isSloped() && !flippedV) {
          const std::size_t width = static_cast<std::size_t>(map.width);
          const std::uint16_t under = i >= width ? map.cells[i - width].block : 0;
          const tq::BlockInfo& underInfo = blocks(under);
          const bool onFull = under != 0 && underInfo.id != 0 && underInfo.collision == tq::COLLISION_TYPE_FULL &&
                              underInfo.geometry == tq::GEOMETRY_TYPE_FULL;
          if (onFull) {
            kind = kAir;
          } else {
            kind = kSlope;
            grid.steps[i] = 1;
            grid.risesLeft[i] = info.isFlippableHorizontally && cell.flipH ? 1 : 0;
          }
        }
        break;
      }
      case tq::COLLISION_TYPE_LADDER:
        kind = kLadder;
        break;
      default:
        kind = tq::IsWalkableSlope(info, block) ? kSlope : kSolid;
        if (kind == kSlope) grid.risesLeft[i] = tq::SlopeStateOf(info, block) != 0 ? 1 : 0;
        grid.breaks[i] = tools.breaksBlock(cell.block) ? kByTools : info.canDestroy ? kBeyond : kNever;
    }
    grid.kinds[i] = kind;
    // No pointer reaches there to dig it.
    if (cell.outside) grid.breaks[i] = kNever;
  }
  // A block goes into a free cell (air or cover, no bridge) that has a
  // block other than cover in the 3 by 3 cells round it or a wall behind.
  auto holds = [&](int x, int y) {
    if (!map.inside(x, y)) return false;
    const std::uint16_t id = map.at(x, y).block;
    if (id == 0) return false;
    const tq::BlockInfo& info = blocks(id);
    return info.id != 0 && !info.isCover;
  };
  grid.placeable.assign(map.cells.size(), 0);
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) {
      const Cell& cell = map.at(x, y);
      const std::uint8_t kind = grid.kind(x, y);
      if (cell.floor || cell.outside || (kind != kAir && kind != kWater)) continue;
      // A web the tools break is dug before the block goes in.
      if (cell.block != 0 && !blocks(cell.block).isCover && grid.web[static_cast<std::size_t>(y) * map.width + x] == 0) {
        continue;
      }
      bool near = cell.wall;
      for (int dy = -1; dy <= 1 && !near; ++dy) {
        for (int dx = -1; dx <= 1 && !near; ++dx) near = (dx != 0 || dy != 0) && holds(x + dx, y + dy);
      }
      grid.placeable[static_cast<std::size_t>(y) * map.width + x] = near ? 1 : 0;
    }
  }
  AddObjects(grid, map);
  return grid;
}

namespace {

bool IsKeyItem(const std::string& name) { return name.rfind("item/key", 0) == 0; }

// The box of a world object the generator placed, as the game builds its
// body: a standing object's origin is 0.4375 into its cell on its floor; a
// collision box of the record's size stands on it, centred; a door is a
// column of its size over its cell, a hatch a row; the pointer finds the
// picture's collision rectangle, inset by up to 0.15 a side. Null for what
// neither the body nor the pointer meets.
std::optional<ObjectBox> ObjectOfRecord(const tq::WOInfo& info, const tq::WorldObjectInfo& woi) {
  constexpr double kStandingOrigin = 0.4375;
  ObjectBox box;
  box.name = tq::GetResourceName(woi.type);
  const double px = woi.x + kStandingOrigin;
  const double py = woi.y;
  if (info.attachment != tq::AttachmentType::Wall && info.attachment != tq::AttachmentType::Floating) {
    box.cell = sf::Vector2i(woi.x, woi.y);
  }
  box.interactive = info.interactive != 0;
  if (info.attachment == tq::AttachmentType::Door) {
    box = ObjectBox{box.name, px - 0.5, py, px + 0.5, py + info.doorSize, false, true, true, false, woi.locked, box.cell};
    return box;
  }
  if (info.attachment == tq::AttachmentType::HDoor) {
    box = ObjectBox{box.name, static_cast<double>(woi.x), py, woi.x + static_cast<double>(info.doorSize), py + 1.0,
                    false, true, true, true, woi.locked, box.cell};
    return box;
  }
  if (info.hasCollisionBox) {
    box.solid = true;
    box.left = px - info.collideWidth / 2.0;
    box.right = px + info.collideWidth / 2.0;
    box.bottom = py;
    box.top = py + info.collideHeight;
  }
  if (box.interactive && !box.solid) {
    // The picture's collision rectangle, else the default item box, as the
    // object's body takes them.
    tq::Physics body;
    body.hitQuad = tq::PhysicsQuad{0.25f, 0.75f, 0.25f, -0.25f};
    const tq::SpriteLoader* loader = tq::GetActiveSpriteLoader();
    const tq::ResourceID sprite = info.sprite.value != 0 ? info.sprite : woi.sprite.value != 0 ? woi.sprite
                                  : info.sprites.empty()                                  ? tq::ResourceID{}
                                                                                          : info.sprites[0];
    const tq::SpriteMap* pictures = loader != nullptr && sprite.value != 0 ? loader->findSpriteMap(sprite) : nullptr;
    if (pictures != nullptr) tq::SetBodyRectsFromSpriteMap(body, *pictures);
    const double left = body.hitQuad.left;
    const double right = body.hitQuad.right;
    const double top = body.hitQuad.top;
    const double bottom = body.hitQuad.bottom;
    const double ix = std::min(0.15, (right - left) / 2.0 - 0.25);
    const double iy = std::min(0.15, (top - bottom) / 2.0 - 0.25);
    box.left = px + left + ix;
    box.right = px + right - ix;
    box.bottom = py + bottom + iy;
    box.top = py + top - iy;
  }
  if (!box.solid && !box.interactive && !box.cell) return std::nullopt;
  return box;
}

// Sets the flag of every map cell outside the rectangle (world cells, its
// top edge first); a direction the rectangle does not limit (free) counts as
// inside whatever the cell.
void MarkOutsideRect(RegionMap& map, const sf::IntRect& rect, bool Cell::*flag, bool freeRows, bool freeColumns) {
  for (int y = 0; y < map.height; ++y) {
    const int wy = y + tq::kWorldFrame;
    const bool row = freeRows || (rect.top - rect.height <= wy && wy < rect.top);
    for (int x = 0; x < map.width; ++x) {
      const int wx = x + tq::kWorldFrame;
      const bool column = freeColumns || (rect.left <= wx && wx < rect.left + rect.width);
      map.at(x, y).*flag = !row || !column;
    }
  }
}

// The cells the region's camera never shows marked outside: the camera keeps
// inside the limits it gives the region's bounds (world cells, the top row's
// top edge first), along an axis where they are wider than its view (it
// zooms a narrower region in to 64 cells across; 36 up a 16:9 window).
void MarkOutsideView(RegionMap& map, const sf::IntRect& bounds, int regionType) {
  constexpr int kViewWide = 64;
  constexpr int kViewHigh = 36;
  const sf::IntRect view = tq::RegionCameraLimits(bounds, regionType);
  MarkOutsideRect(map, view, &Cell::outside, view.height <= kViewHigh, view.width <= kViewWide);
}

// The cells the world's boundary walls fill: the physics stands a wall ten
// cells thick against each side of the bounds (world cells, the top row's
// top edge first), its inner faces on the bounds' left and right edges, the
// bottom row's bottom edge and the top row's bottom edge.
void MarkBeyondBounds(RegionMap& map, const sf::IntRect& bounds) {
  MarkOutsideRect(map, bounds, &Cell::beyond, false, false);
}

}  // namespace

RegionMap MapOfGenerator(const tq::WorldGeneratorImpl& generator) {
  RegionMap map;
  const auto& blocks = generator.mBlocks;
  map.width = blocks.width();
  map.height = blocks.height();
  map.cells.resize(static_cast<std::size_t>(map.width) * map.height);
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) {
      const tq::BlockData& data = blocks.at(x, y);
      const tq::Block& block = data.foreground;
      Cell& cell = map.at(x, y);
      cell = Cell{block.type, block.flipH, block.flipV, static_cast<bool>(data.fluid), false, data.background.type != 0};
      cell.lava = cell.swim && data.fluidKind == static_cast<std::uint8_t>(tq::Fluid::Lava);
    }
  }
  // Populating the world clears the blocks round each door (cover stays) and
  // widens the bounds over them.
  for (const tq::WorldObjectInfo& woi : generator.mObjects[3]) {
    if (!woi.isDoor) continue;
    const sf::IntRect rect = tq::PopulationClearance(woi);
    for (int x = rect.left; x < rect.left + rect.width; ++x) {
      for (int y = rect.top - rect.height + 1; y <= rect.top; ++y) {
        if (x < 0 || y < 0 || x >= map.width || y >= map.height) continue;
        Cell& cell = map.at(x, y);
        if (cell.block != 0 && !tq::GetBlockInfo(cell.block, true).isCover) cell.block = 0;
      }
    }
  }
  const sf::IntRect bounds = generator.populatedBounds();
  MarkOutsideView(map, bounds, static_cast<int>(generator.region().type));
  MarkBeyondBounds(map, bounds);
  for (const auto& layer : generator.mObjects) {
    for (const tq::WorldObjectInfo& woi : layer) {
      if (woi.kind != tq::WorldObjectType::WorldObject) continue;
      Goal goal;
      goal.name = tq::GetResourceName(woi.type);
      goal.x = woi.x;
      goal.y = woi.y;
      const tq::WOInfo* info = tq::FindWOInfo(woi.type);
      if (info != nullptr) {
        if (std::optional<ObjectBox> object = ObjectOfRecord(*info, woi)) map.objects.push_back(std::move(*object));
      }
      for (const tq::RegionWOItem& item : woi.items) {
        if (item.kind != 2) continue;
        const std::string name = tq::GetResourceName(item.item);
        if (IsKeyItem(name)) goal.keys.push_back(name);
      }
      if (woi.isDoor) {
        goal.kind = GoalKind::Door;
        goal.door = woi.doorIndex;
        goal.toRegion = woi.toRegion;
        goal.toDoor = woi.toRegionDoor;
        goal.locked = woi.locked;
        if (woi.keyItem.value != 0) goal.key = tq::GetResourceName(woi.keyItem);
      } else if (goal.name.find("moonstone") != std::string::npos) {
        goal.kind = GoalKind::Moonstone;
      } else if (!goal.keys.empty()) {
        goal.kind = GoalKind::KeyChest;
      } else if (info != nullptr && info->type == tq::WOType::MoonMachine) {
        goal.kind = GoalKind::Machine;
      } else if (info != nullptr && info->type == tq::WOType::Crafter) {
        goal.kind = GoalKind::Station;
      } else {
        continue;
      }
      map.goals.push_back(std::move(goal));
    }
  }
  const sf::Vector2<double> spawn = generator.mSpawnPosition;
  map.spawn = sf::Vector2i(static_cast<int>(std::floor(spawn.x)), static_cast<int>(std::floor(spawn.y)));
  return map;
}

// The key items an object holds (a chest's loot), by name.
std::vector<std::string> KeysInside(tq::Entity& entity) {
  std::vector<std::string> keys;
  if (!entity.has<tq::Inventory>()) return keys;
  tq::EntitySystem& entities = *tq::gCore->entitySystem;
  const tq::Inventory& inside = entity.get<tq::Inventory>();
  for (int i = 0; i < inside.size; ++i) {
    const tq::EntityID item = inside.slots[i].item;
    if (item == tq::InvalidID || !entities.has(item)) continue;
    const std::string name = tq::GetResourceName(entities.getEntity(item).get<tq::Item>().itemInfoId);
    if (IsKeyItem(name)) keys.push_back(name);
  }
  return keys;
}

RegionMap MapOfWorld() {
  RegionMap map;
  const tq::World* world = tq::gCore != nullptr ? tq::gCore->world : nullptr;
  if (world == nullptr) return map;
  // The region is the world's inner chunks, a frame of one chunk round
  // them: the generator's cell (0, 0) lands on world cell (kWorldFrame,
  // kWorldFrame).
  const int chunksWide = world->region != nullptr ? std::max(world->region->w, 1) : 1;
  const int chunksHigh = world->region != nullptr ? std::max(world->region->h, 1) : 1;
  map.width = chunksWide * tq::kChunkCells;
  map.height = chunksHigh * tq::kChunkCells;
  map.cells.resize(static_cast<std::size_t>(map.width) * map.height);
  const tq::FluidManager* fluids = tq::gCore->fluidManager;
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) {
      const auto wx = static_cast<std::uint32_t>(x + tq::kWorldFrame);
      const auto wy = static_cast<std::uint32_t>(y + tq::kWorldFrame);
      const tq::Block block = world->getBlock(wx, wy);
      Cell& cell = map.at(x, y);
      cell = Cell{block.type, block.flipH, block.flipV, false, false, world->getBackgroundBlock(wx, wy).type != 0};
      if (fluids != nullptr) {
        const tq::FluidCell& fluid = fluids->getCell(static_cast<int>(wx), static_cast<int>(wy));
        cell.swim = fluid.amount > 0;
        cell.lava = cell.swim && fluid.type == static_cast<std::uint8_t>(tq::Fluid::Lava);
      }
    }
  }
  if (world->region != nullptr) MarkOutsideView(map, world->bounds, static_cast<int>(world->region->type));
  MarkBeyondBounds(map, world->bounds);
  if (tq::gCore->entitySystem == nullptr) return map;
  for (tq::WorldObject& object : tq::gCore->entitySystem->getComponentArray<tq::WorldObject>()) {
    tq::Entity& entity = object.getEntity();
    if (!entity.valid() || !object.inWorld) continue;
    const tq::WOInfo* info = object.info != nullptr ? object.info : tq::FindWOInfo(object.type);
    const std::string name = tq::GetResourceName(object.type);
    // A bridge's planks and posts are stood on.
    if (entity.name.view() == "a bridge") {
      const int x = static_cast<int>(object.x) - tq::kWorldFrame;
      const int y = static_cast<int>(object.y) - tq::kWorldFrame;
      if (map.inside(x, y)) map.at(x, y).floor = true;
      continue;
    }
    const tq::Interactive* interactive = entity.has<tq::Interactive>() ? &entity.get<tq::Interactive>() : nullptr;
    ObjectBox box;
    box.name = name;
    if (object.occupiesCell) {
      box.cell = sf::Vector2i(static_cast<int>(object.x) - tq::kWorldFrame, static_cast<int>(object.y) - tq::kWorldFrame);
    }
    box.interactive = interactive != nullptr;
    box.door = interactive != nullptr && (interactive->kind == static_cast<int>(tq::WOType::Door) ||
                                          interactive->kind == static_cast<int>(tq::WOType::HDoor));
    box.hatch = interactive != nullptr && interactive->kind == static_cast<int>(tq::WOType::HDoor);
    box.locked = interactive != nullptr && interactive->locked;
    // The boxes of the body's fixtures: a solid one the body meets, the hit
    // box the pointer finds.
    bool boxed = false;
    if (entity.has<tq::Physics>() && entity.get<tq::Physics>().body != nullptr) {
      const tq::Physics& physics = entity.get<tq::Physics>();
      for (b2Fixture* f = physics.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        const tq::FixtureKind kind = tq::FixtureKindOf(f);
        const bool solid = kind == tq::FixtureKind::BlockFull;
        if (!solid && !(kind == tq::FixtureKind::Hitbox && box.interactive)) continue;
        const b2AABB& aabb = f->GetAABB(0);
        const double left = aabb.lowerBound.x - tq::kWorldFrame;
        const double bottom = aabb.lowerBound.y - tq::kWorldFrame;
        const double right = aabb.upperBound.x - tq::kWorldFrame;
        const double top = aabb.upperBound.y - tq::kWorldFrame;
        if (solid) box.solid = !(box.door && interactive->open);
        if (!boxed || solid) {
          box.left = left;
          box.bottom = bottom;
          box.right = right;
          box.top = top;
          boxed = true;
        }
      }
    }
    if (boxed || box.cell) map.objects.push_back(box);
    // The goals: what a player comes to use.
    if (info == nullptr) continue;
    Goal goal;
    goal.name = name;
    goal.x = static_cast<int>(object.x) - tq::kWorldFrame;
    goal.y = static_cast<int>(object.y) - tq::kWorldFrame;
    // A region's door leads on; the doors that open and close in a room are
    // only in the way.
    if (interactive != nullptr && interactive->kind == static_cast<int>(tq::WOType::IDoor)) {
      goal.kind = GoalKind::Door;
      goal.door = interactive->doorIndex;
      goal.toRegion = interactive->toRegion;
      goal.toDoor = interactive->toRegionDoor;
      goal.locked = box.locked;
      if (goal.locked && !interactive->keys.empty()) goal.key = tq::GetResourceName(interactive->keys[0]);
    } else if (info->isMoonstone) {
      goal.kind = GoalKind::Moonstone;
    } else if (goal.keys = KeysInside(entity); !goal.keys.empty()) {
      goal.kind = GoalKind::KeyChest;
    } else if (info->type == tq::WOType::MoonMachine) {
      goal.kind = GoalKind::Machine;
    } else if (info->type == tq::WOType::Crafter) {
      goal.kind = GoalKind::Station;
    } else {
      continue;
    }
    map.goals.push_back(std::move(goal));
  }
  return map;
}

void AddBridges(RegionMap& map, const std::vector<regiongen::EntityRecord>& entities) {
  // Every part of a bridge has the one name.
  for (const regiongen::EntityRecord& entity : entities) {
    if (entity.name != "a bridge") continue;
    const int x = entity.x - tq::kWorldFrame;
    const int y = entity.y - tq::kWorldFrame;
    if (map.inside(x, y)) map.at(x, y).floor = true;
  }
}

BlockLookup GameBlocks() {
  return [](std::uint16_t id) -> const tq::BlockInfo& { return tq::GetBlockInfo(id, true); };
}

int GameBlockCount() {
  return tq::gCore != nullptr && tq::gCore->blockManager != nullptr ? tq::gCore->blockManager->blockCount() : 0;
}

ToolSet JudgeTools(const std::string& name, const std::vector<std::string>& tools, int blockCount,
                   const BlockLookup& blocks) {
  ToolSet set;
  set.name = name;
  set.tools = tools;
  set.breaks.assign(static_cast<std::size_t>(std::max(blockCount, 0)), false);
  tq::EntitySystem& entities = *tq::gCore->entitySystem;
  const tq::EntityID miner = entities.createEntity().id;
  std::vector<tq::EntityID> held{tq::InvalidID};  // the bare hand first
  for (const std::string& tool : tools) {
    tq::Entity& entity = entities.createEntity();
    tq::Item item;
    item.itemBaseType = 1;
    item.itemInfoId = tq::GetResourceID(tool);
    entity.add(item);
    held.push_back(entity.id);
  }
  for (int id = 1; id < blockCount; ++id) {
    const tq::BlockInfo& info = blocks(static_cast<std::uint16_t>(id));
    if (!info.canDestroy) continue;
    for (const tq::EntityID tool : held) {
      if (tq::GetMiningAbility(miner, tool, info).canMine) {
        set.breaks[static_cast<std::size_t>(id)] = true;
        break;
      }
    }
  }
  for (const tq::EntityID tool : held) {
    if (tool != tq::InvalidID) entities.removeEntity(tool, 0);
  }
  entities.removeEntity(miner, 0);
  return set;
}

std::vector<std::string> StartingKitTools(int character) {
  tq::Random random(0);
  const tq::StartingKit kit = tq::BuildStartingKit(random, static_cast<std::int16_t>(character), {});
  std::vector<std::string> tools;
  auto add = [&](const tq::KitItem& entry) {
    if (entry.count == 0 || entry.item.value == 0) return;
    const tq::ItemInfo* info = tq::FindItemInfo(entry.item);
    if (info == nullptr || info->type != tq::ItemType::Melee) return;
    const std::string name = tq::GetResourceName(entry.item);
    if (std::find(tools.begin(), tools.end(), name) == tools.end()) tools.push_back(name);
  };
  for (const tq::KitItem& entry : kit.hotbar) add(entry);
  for (const tq::KitItem& entry : kit.inventory) add(entry);
  return tools;
}

std::vector<ToolSet> PlayerToolSets(int character, int blockCount, const BlockLookup& blocks) {
  struct Step {
    std::string name;
    std::string label;
    std::string item;  // the tool it adds, none for the kit
  };
  std::vector<Step> steps = {{"kit", "the kit", ""}, {"minipick", "a Minipick", "item/minipick"}};
  // The toolbench's melee tools, in its list's order.
  if (tq::gCore != nullptr && tq::gCore->itemManager != nullptr) {
    for (const tq::Recipe& recipe : tq::gCore->itemManager->recipes()) {
      if (recipe.recipeList != tq::RL_TOOLBENCH || recipe.targetIsBlock) continue;
      const tq::ItemInfo* info = tq::FindItemInfo(recipe.targetItem);
      if (info == nullptr || info->type != tq::ItemType::Melee) continue;
      const std::string item = tq::GetResourceName(recipe.targetItem);
      const std::string name = item.substr(item.find('/') + 1);
      const std::string label = info->name.empty() ? name : info->name;
      steps.push_back({name, (std::string("AEIOU").find(label[0]) != std::string::npos ? "an " : "a ") + label, item});
    }
  }
  std::vector<std::string> tools = StartingKitTools(character);
  std::vector<ToolSet> sets;
  for (const Step& step : steps) {
    if (!step.item.empty()) {
      if (std::find(tools.begin(), tools.end(), step.item) != tools.end()) continue;
      tools.push_back(step.item);
    }
    sets.push_back(JudgeTools(step.name, tools, blockCount, blocks));
    sets.back().label = step.label;
  }
  return sets;
}

}  // namespace velmora::reach
