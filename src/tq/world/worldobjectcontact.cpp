// The world object system's contact of entities with fire, rain and fluid:
// catching fire from burning cells, spreading it, being put out, rusting worn
// metal, submerging, drowning and detaching.

#include <algorithm>
#include <cmath>
#include <string>

#include "tq/common/random/crandom.h"
#include "tq/common/gametypes.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/animal.h"
#include "tq/component/breather.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/component/inventory.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectsystem.h"
#include "vek/inlined_vector.h"

namespace tq {

int WorldObjectSystem::sSpreadCounter = 0;

namespace {

using Cell = sf::Vector2<unsigned>;

// Distinct cells, at most 30; further cells are dropped silently.
class CellList {
 public:
  static constexpr int kCapacity = 30;

  void add(Cell cell) {
    if (mCells.size() >= static_cast<std::size_t>(kCapacity)) return;
    if (std::find(mCells.begin(), mCells.end(), cell) != mCells.end()) return;
    mCells.push_back(cell);
  }
  std::size_t size() const { return mCells.size(); }
  Cell operator[](std::size_t i) const { return mCells[i]; }

 private:
  vek::inlined_vector<Cell, kCapacity> mCells;
};

// The cells an entity touches (for catching and spreading fire) and the
// cells at its top (for rain), built once per call when first needed.
struct ContactCells {
  CellList contact;
  CellList top;
  bool built = false;
};

void BuildContactCells(const WorldObject& wo, Cell centre, ContactCells& cells) {
  if (cells.built) return;
  cells.built = true;
  if (wo.attached) {
    cells.contact.add({wo.attachX, wo.attachY});
    cells.top.add({wo.attachX, wo.attachY});
    for (const sf::Vector2u& extra : wo.extraAttachCells) cells.contact.add(extra);
  }
  if (wo.isDoor) {
    for (int i = 0; i < wo.width; ++i) {
      for (int j = 0; j < wo.height; ++j) {
        const Cell cell{wo.x + static_cast<unsigned>(i), wo.y + static_cast<unsigned>(j)};
        cells.contact.add(cell);
        if (j == wo.height - 1) cells.top.add(cell);
      }
    }
  }
  const int n = static_cast<int>(std::ceil(wo.spriteHeight));
  for (int k = -1; k <= n - 1; ++k) {
    const Cell cell{centre.x, centre.y + static_cast<unsigned>(k)};
    cells.contact.add(cell);
    if (k == n - 1) cells.top.add(cell);
  }
}

// A cell of an inner chunk of the world; fire and fluid are read only there.
bool InInnerChunk(unsigned x, unsigned y) {
  const World* world = gCore->world;
  if (world == nullptr) return false;
  const unsigned chunkX = x / 256;
  const unsigned chunkY = y / 256;
  return chunkX > 0 && static_cast<int>(chunkX) < world->chunksWide() - 1 && chunkY > 0 &&
         static_cast<int>(chunkY) < world->chunksHigh() - 1;
}

// The centre chunk of a fire or fluid table, null when it has none.
template <class Chunk>
const Chunk* CentreChunk(const ChunkArray<Chunk>& table) {
  return table.hasChunk(0, 0) ? table.get(0, 0) : nullptr;
}

// Whether one of the nine sub-chunks around the cell's own passes the test.
template <class Chunk, class Test>
bool AnySubChunkAround(const Chunk& chunk, Cell cell, Test test) {
  const int sx = static_cast<int>((cell.x / 16) % 16);
  const int sy = static_cast<int>((cell.y / 16) % 16);
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      const int x = sx + i;
      const int y = sy + j;
      if (x < 0 || x > 15 || y < 0 || y > 15) continue;
      const auto* data = chunk.getSubChunk(x, y);
      if (data != nullptr && test(*data)) return true;
    }
  }
  return false;
}

bool IsBurning(const Status& status) {
  return status.active && status.effect.type == StatusEffectType::Ignite;
}

// Removes every burning status that is not permanent; whether one went.
bool PutOut(EventStreamer& out, Entity& e, Effectable& fx) {
  bool removed = false;
  for (const Status& status : fx.statuses) {
    if (status.effect.type != StatusEffectType::Ignite || status.effect.durationType == EffectDuration::Permanent) {
      continue;
    }
    EvRemoveStatusEffect event;
    event.target = e.id;
    event.statusId = static_cast<std::uint32_t>(status.statusId);
    out.stream(event);
    removed = true;
  }
  if (removed) fx.extinguishCooldown = 5.0;
  return removed;
}

// Rust damage of the humanoid's worn items, second, third, then first slot;
// each worn item whose type resists rust below 1.0 takes base - factor * res.
// Shows "Rusting!" for the player when any rusted.
void RustWornItems(EventStreamer& out, Entity& e, float base, float factor) {
  static constexpr int kOrder[Humanoid::kWornParts] = {1, 2, 0};
  const Humanoid& humanoid = e.get<Humanoid>();
  EntitySystem& entities = *gCore->entitySystem;
  bool rusted = false;
  for (int wear : kOrder) {
    const int slot = humanoid.wornSlot[wear];
    if (slot == Inventory::kInvalidSlot) continue;
    const EntityID itemId = GetInventorySlot(e.id, slot).item;
    if (!entities.has(itemId)) continue;
    Entity& itemEntity = entities.getEntity(itemId);
    if (!itemEntity.has<Item>()) continue;
    const ItemInfo* info = GetItemInfo(itemEntity.get<Item>().itemInfoId);
    if (info == nullptr) continue;
    const double res = info->wearable.resistance[static_cast<int>(DamageType::Rust)];
    if (res >= 1.0) continue;
    EvDamageEntity event;
    event.entity = itemId;
    event.amount = static_cast<float>(base - factor * res);
    event.damageCause = static_cast<DamageCause>(9);
    event.makeSound = true;
    out.stream(event);
    rusted = true;
  }
  if (rusted && e.has<PlayerControl>() && gCore->inGameGui != nullptr) gCore->inGameGui->addMessage("Rusting!");
}

// Whether rain reaches one of the top cells: looking up at most eight cells,
// an open sky (no wall) comes before any solid block.
bool ExposedToRain(const CellList& top) {
  const World* world = gCore->world;
  if (world == nullptr) return false;
  for (std::size_t i = 0; i < top.size(); ++i) {
    for (unsigned k = 0; k < 8; ++k) {
      const unsigned x = top[i].x;
      const unsigned y = top[i].y + k;
      if (world->getBackgroundBlock(x, y) == Block()) return true;
      if (!IsPassableCollision(GetBlockInfo(world->getBlock(x, y).type, true).collision)) break;
    }
  }
  return false;
}

// Cells tested per ignition check by graphics level.
int IgnitionCellsPerCall() {
  const int level = gCore->getGraphicsLevel();
  return level <= 0 ? 1 : level == 1 ? 2 : 4;
}

}  // namespace

void WorldObjectSystem::updateFireAndRain(WorldObject& wo, Entity& e, Effectable& fx, float step) {
  if ((e.has<Humanoid>() && e.get<Humanoid>().frozen) || (e.has<Animal>() && e.get<Animal>().mDormant)) return;
  bool small = false;
  // Characters (the player, villagers) carry a Mob without a mob type's
  // info: they are never small.
  if (e.has<Mob>() && e.get<Mob>().info != ResourceID()) {
    const MobInfo* info = MOB_INFO(e.get<Mob>().info);
    small = info != nullptr && (info->size == MobSize::Tiny || info->size == MobSize::Small);
  }

  const FireChunk* fire = gCore->fireManager != nullptr ? CentreChunk(gCore->fireManager->mFireArray) : nullptr;
  const WorldPosition position(e.position);
  const Cell centre{static_cast<unsigned>(position.x), static_cast<unsigned>(position.y)};
  const bool nearFire = fire != nullptr && AnySubChunkAround(*fire, centre, [](const FireSubChunkData& data) {
                          return data.burningCells > 0;
                        });
  ContactCells cells;
  auto fireAt = [fire](Cell c) -> const FireCell& { return fire->getCell(c.x % 256, static_cast<int>(c.y % 256)); };

  // Catching fire: a few contact cells per call, the cursor moving on so that
  // every cell comes up in turn.
  if (fx.flammable && fx.igniteCooldown <= 0.0 && nearFire) {
    BuildContactCells(wo, centre, cells);
    const int m = static_cast<int>(cells.contact.size());
    const int n = IgnitionCellsPerCall();
    if (m > 0) {
      wo.fireCursor = (wo.fireCursor + n) % m;
      for (int i = 0; i < n; ++i) {
        const Cell c = cells.contact[static_cast<std::size_t>((wo.fireCursor + i) % m)];
        if (!InInnerChunk(c.x, c.y)) continue;
        const FireCell& cell = fireAt(c);
        if (cell.fire == 0 || cell.cause == e.id) continue;
        EvApplyStatusEffect event;
        event.notify = e.has<Mob>();
        event.target = e.id;
        event.owner = InvalidID;
        event.tag = InvalidID;
        event.effect.type = StatusEffectType::Ignite;
        event.effect.durationType = EffectDuration::Temporary;
        event.effect.duration = 5.0;
        event.effect.value = 1.0;
        stream(event);
        fx.igniteCooldown = 3.0;
        break;
      }
    }
  }

  // Spreading: a burning entity lights a cell it touches that can hold fire.
  if (fx.flammable && !small) {
    if (fx.fireSpreadTimer > 0.0) fx.fireSpreadTimer -= step;
    const bool burning = std::any_of(fx.statuses.begin(), fx.statuses.end(), IsBurning);
    if (fx.fireSpreadTimer <= 0.0 && burning && (sSpreadCounter++ % 4) == 0 && fire != nullptr) {
      BuildContactCells(wo, centre, cells);
      const int m = static_cast<int>(cells.contact.size());
      const int start = m > 1 ? CRand() % m : 0;
      for (int i = 0; i < m; ++i) {
        const Cell c = cells.contact[static_cast<std::size_t>((start + i) % m)];
        if (!InInnerChunk(c.x, c.y)) continue;
        const FireCell& cell = fireAt(c);
        if (cell.fire > 0 || !(cell.hasBlock || cell.blockBelow)) continue;
        EvSetFire event;
        event.what = e.id;
        event.x = c.x;
        event.y = c.y;
        event.fire = true;
        stream(event);
        fx.fireSpreadTimer = fx.kindling ? 2.0 : 3.0;
        fx.igniteCooldown = std::max(fx.igniteCooldown, 1.5);
        break;
      }
    }
  }

  // Rain puts out fire and rusts worn metal every 5 s of exposure.
  if (!mRaining) return;
  BuildContactCells(wo, centre, cells);
  if (!ExposedToRain(cells.top)) {
    wo.rainTimer = 0.0f;
    return;
  }
  PutOut(*this, e, fx);
  wo.rainTimer += step;
  if (wo.rainTimer <= 5.0f) return;
  if (e.has<Humanoid>()) {
    if (!HumanoidController::requireHumanoidControl(e.id)) return;
    const ItemInfo* wielded = e.get<Humanoid>().itemInfo;
    static const ResourceID kUmbrella = GetResourceID("item/umbrella");
    if (wielded == nullptr || wielded->id != kUmbrella) RustWornItems(*this, e, 3.0f, 2.5f);
  }
  wo.rainTimer = 0.0f;
}

namespace {

// A point tested for fluid and its cell.
struct CheckPos {
  double x = 0.0;
  double y = 0.0;
  unsigned cellX = 0;
  unsigned cellY = 0;
};

}  // namespace

void WorldObjectSystem::updateFluid(WorldObject& wo, Entity& e, Physics& ph, float step) {
  if (e.has<Humanoid>()) {
    const Humanoid& humanoid = e.get<Humanoid>();
    if (humanoid.inert || humanoid.frozen) return;
  }
  if (e.has<Animal>() && e.get<Animal>().mDormant) return;
  const bool isBreather = e.has<Breather>();
  const bool isMob = e.has<Mob>();
  const bool tracksHead = isBreather || isMob;
  const WorldPosition position(e.position);
  const int cx = position.x;
  const int cy = position.y;

  const FluidChunk* fluid = gCore->fluidManager != nullptr ? CentreChunk(gCore->fluidManager->mFluidArray) : nullptr;
  const bool nearFluid =
      fluid != nullptr &&
      AnySubChunkAround(*fluid, Cell{static_cast<unsigned>(cx), static_cast<unsigned>(cy)},
                        [](const FluidSubChunkData& data) { return !data.empty; });

  bool touched = false;
  bool head = false;
  std::uint8_t kind = 0;
  if (nearFluid) {
    vek::inlined_vector<CheckPos, 16> points;  // further points are dropped with a warning
    auto addPoint = [&points](double x, double y, unsigned cellX, unsigned cellY) {
      CheckPos p;
      p.x = x;
      p.y = y;
      p.cellX = cellX;
      p.cellY = cellY;
      points.push_back(p);
    };
    if (wo.isDoor) {
      for (int a = 0; a < wo.height; ++a) {
        const unsigned y = wo.y + static_cast<unsigned>(a);
        addPoint(wo.x, y, wo.x, y);
      }
    }
    double level = 0.0;
    if (e.has<Animal>()) {
      level = GetPhysicsBounds(ph).top - 0.5;
    } else if (e.has<Humanoid>()) {
      level = cy + std::max(static_cast<double>(wo.spriteHeight) - 0.5, 0.0);
    } else if (gCore->entitySystem->has(e.id) && ph.id != InvalidComponentID && ph.enabled && ph.init &&
               ph.body != nullptr) {
      level = GetBodyPosition(e, ph).y;
    }
    const int n = static_cast<int>(std::ceil(wo.spriteHeight));
    for (int j = 0; j < n; ++j) {
      addPoint(cx, cy + j, static_cast<unsigned>(cx), static_cast<unsigned>(cy + j));
    }
    if (isBreather || isMob) {
      const double headY = isBreather ? level : e.position.y + ph.size.y;
      addPoint(cx, headY, static_cast<unsigned>(cx), static_cast<unsigned>(static_cast<int>(std::floor(headY))));
    }

    const World* world = gCore->world;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const CheckPos& p = points[i];
      if (!InInnerChunk(p.cellX, p.cellY)) continue;
      const bool last = i + 1 == points.size();
      const FluidCell& f = fluid->getCell(p.cellX % 256, static_cast<int>(p.cellY % 256));
      if (f.amount > 0) {
        touched = true;
        kind = f.type;
        // A full cell (8) is beyond the amounts a cell holds; the level
        // within the cell decides.
        if (tracksHead && last) {
          head = f.amount >= 8 || std::min(1.0, f.amount * 0.125) >= p.y - p.cellY;
        }
      }
      // A head pushed into a solid block over fluid is under too.
      if (!head && tracksHead && last && world != nullptr && p.cellY % 256 != 0) {
        const BlockInfo& block = GetBlockInfo(world->getBlock(p.cellX, p.cellY).type, true);
        if (block.collision == COLLISION_TYPE_FULL && block.geometry == GEOMETRY_TYPE_FULL &&
            fluid->getCell(p.cellX % 256, static_cast<int>((p.cellY - 1) % 256)).amount > 0) {
          head = true;
        }
      }
    }
  }

  if (!touched) {
    if (!wo.inFluid) return;
    wo.inFluid = false;
    EvSubmergeEntity event;
    event.entity = e.id;
    event.full = false;
    event.head = false;
    event.firstEntry = false;
    event.fluidType = static_cast<Fluid>(wo.fluidKind);
    stream(event, 1);
    if (isBreather) e.get<Breather>().breath = e.get<Breather>().maxBreath;
    wo.headSubmerged = false;
    return;
  }

  const bool firstEntry = !wo.inFluid;
  wo.inFluid = true;
  wo.fluidKind = kind;
  bool changed = firstEntry;
  if (tracksHead && wo.headSubmerged != head) {
    wo.headSubmerged = head;
    changed = true;
  }
  if (changed) {
    EvSubmergeEntity event;
    event.entity = e.id;
    event.full = true;
    event.head = head;
    event.firstEntry = firstEntry;
    event.fluidType = static_cast<Fluid>(kind);
    stream(event, 1);
    if (head) {
      wo.submergedTime = 0.0f;
      wo.waterRustTimer = 0.0f;
      if (isBreather) e.get<Breather>().drownTimer = 0.0f;
    } else if (isBreather) {
      e.get<Breather>().breath = e.get<Breather>().maxBreath;
    }
  } else if (wo.headSubmerged) {
    wo.submergedTime += step;
    wo.waterRustTimer += step;
    if (wo.waterRustTimer > 5.0f) {
      if (e.has<Humanoid>()) RustWornItems(*this, e, 4.0f, 3.0f);
      wo.waterRustTimer = 0.0f;
    }
    const bool breathesWater = e.has<Effectable>() && e.get<Effectable>().waterBreathing;
    if (isBreather && !breathesWater) {
      Breather& breather = e.get<Breather>();
      breather.breath = std::min(breather.maxBreath, std::max(0.0f, breather.maxBreath - wo.submergedTime));
      if (breather.breath <= 0.0f) {
        if (breather.drownTimer + step >= kDrowningSeconds) {
          EvDamageEntity event;
          event.entity = e.id;
          event.amount = kDrowningDamage;
          event.dx = 0.0f;
          event.dy = 0.0f;
          event.damageCause = static_cast<DamageCause>(8);
          stream(event);
          breather.drownTimer = 0.0f;
        } else {
          breather.drownTimer += step;
        }
      }
    } else {
      wo.submergedTime = 0.0f;
    }
  }

  if (wo.detachesWhenSubmerged) {
    EvKillEntity event;
    event.entity = e.id;
    stream(event);
    return;
  }
  // Lava (kind 2) puts out nothing.
  if (kind != static_cast<std::uint8_t>(Fluid::Lava) && e.has<Effectable>()) PutOut(*this, e, e.get<Effectable>());
}

}  // namespace tq
