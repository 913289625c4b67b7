#pragma once
// tq::WorldObjectSystem: the component system of world objects. It keeps
// which cells of the centre chunk the objects occupy, hang on, block or
// light (nine cell layers, a flag byte per cell plus the entities that set
// it), answers the cheap cell questions of lighting, fog, fluids, physics
// and the AI, and runs the behaviours world objects share each frame
// (lifetimes, traps, sensors, corpses, dropped items, fire, rain, fluid).
// Cells outside 256..511 answer false. Main thread only.
//
// The work is split by file: worldobjectsystem.cpp (layers, registration,
// events, cell queries), worldobjectbehaviours.cpp (the update and its
// phases), worldobjectcontact.cpp (fire, rain and fluid contact).

#include <cstdint>
#include <string>
#include <unordered_map>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/system/entity/componentsystem.h"
#include "vek/inlined_vector.h"

namespace tq {

struct Effectable;
class Entity;
struct Physics;
struct WorldObject;

class WorldObjectSystem final : public ComponentSystem {
 public:
  // Room for 16 entities inline; more move the list to the heap.
  using EntityList = vek::inlined_vector<EntityID, 16, true>;

  // One layer: a flag per centre-chunk cell, index (y - 256) * 256 + (x - 256),
  // and for every flagged cell the entities that flagged it.
  struct CellHash {
    std::size_t operator()(const sf::Vector2<unsigned>& cell) const noexcept {
      return static_cast<std::size_t>(cell.y) * 0x9E3779B1u ^ cell.x;
    }
  };
  struct CellLayer {
    std::uint8_t cells[256 * 256] = {};
    std::unordered_map<sf::Vector2<unsigned>, EntityList, CellHash> lists{8};
  };

  WorldObjectSystem();
  ~WorldObjectSystem() override;
  WorldObjectSystem(const WorldObjectSystem&) = delete;
  WorldObjectSystem& operator=(const WorldObjectSystem&) = delete;

  // ---- component system ----
  bool handlesComponentType(int typeIndex) override;
  void onComponentEnabled(Entity& entity, ComponentID id) override;
  void onComponentDisabled(Entity& entity, ComponentID id) override;
  void update(int phase, double dt) override;
  void clearFrameState() override;
  void onEvent(EventType kind, void* record) override;
  std::string getName() override { return "world object system"; }

  // ---- cell layers ----
  void addToMap(CellLayer& layer, EntityID entity, unsigned x, unsigned y);
  // Whether the cell is empty afterwards (also outside the centre chunk).
  bool removeFromMap(CellLayer& layer, EntityID entity, unsigned x, unsigned y);
  const EntityList& getAtMap(const CellLayer& layer, unsigned x, unsigned y) const;
  const EntityList& findAtMap(const CellLayer& layer, unsigned x, unsigned y) const;
  void setAtMap(CellLayer& layer, unsigned x, unsigned y, std::uint8_t value);

  // Takes a new object's cells into the layers; releases them again.
  void registerObject(Entity& entity, WorldObject& object);
  void unregisterObject(Entity& entity, WorldObject& object);

  // ---- cell queries ----
  bool hasDoorAt(unsigned x, unsigned y) const;
  bool hasSolidAt(unsigned x, unsigned y) const;
  // An object-light source stands on the cell.
  bool hasLightAt(unsigned x, unsigned y) const;
  // A block-light source (a window) stands on the cell.
  bool hasWindowAt(unsigned x, unsigned y) const;
  // A live object on the cell blocks light and sight.
  bool blocksFogAt(unsigned x, unsigned y) const;
  bool blocksFluidAt(unsigned x, unsigned y) const;
  // A closed door stands on the cell.
  bool hasClosedDoorAt(unsigned x, unsigned y) const;

  // ---- behaviours ----
  // The spinning wheel sprites of a newly registered object of a wheel kind.
  void createWheels(Entity& entity, WorldObject& object);
  // Counts active updates; its low bits pick the objects whose staggered
  // fire, rain, fluid and pickup checks run in a frame.
  static std::uint32_t sFrameCounter;
  void updateFireAndRain(WorldObject& object, Entity& entity, Effectable& effectable, float step);
  void updateFluid(WorldObject& object, Entity& entity, Physics& physics, float step);

  // Attempts of burning entities to spread fire; only every fourth goes on.
  static int sSpreadCounter;

  bool mRaining = false;
  CellLayer mObjectCells;
  CellLayer mFgAttachments;
  CellLayer mWallAttachments;
  CellLayer mDoorCells;
  CellLayer mSolidCells;
  CellLayer mFogBlockers;
  CellLayer mFluidBlockers;
  CellLayer mLights;
  CellLayer mWindows;
};

// A wheel sprite that spins on every object of one kind: attached at the
// parent sprite's anchor, drawn layerOffset layers from it.
struct WheelSpec {
  std::int32_t anchorIndex = 0;
  std::int32_t layerOffset = 0;
  ResourceID sprite{};
  ResourceID objectType{};
};
// The wheel rows in drawing order. Built on first use: resource ids need the
// name registry, which static initialisation cannot rely on.
struct WheelSpecTable {
  const WheelSpec* begin() const;
  const WheelSpec* end() const;
};
inline constexpr WheelSpecTable gWheelSpecs{};

// The same queries through the core's world object system; false while the
// core has none.
bool WorldObjectLightAt(unsigned x, unsigned y);
bool WorldObjectWindowAt(unsigned x, unsigned y);
bool WorldObjectBlocksFogAt(unsigned x, unsigned y);
bool WorldObjectClosedDoorAt(unsigned x, unsigned y);

}  // namespace tq
