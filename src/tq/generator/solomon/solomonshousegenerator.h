#pragma once
// The start regions: one hand-made template, picked by the planner and named
// by the region's template feature, stamped into the middle of a solid grid
// and dressed by the region's custom type. Solomon's own house gets one of
// three moon-machine sprites, its trees, hanging lamps and its fluids poured
// again; the werewolf den swaps one stone for another, sits its moon machine
// on a throne and hangs wall torches; the contract house dresses its machine
// as tall drawers; the crash site's wreck burns. Every other start template
// gets the shared steps only.
//
// While the region is played the generator remembers Solomon once he has
// spawned, to tell of his death.
//
// Every draw during generate comes from the region's Random.

#include <cstdint>
#include <iosfwd>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/generator/template/regiontemplate.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

class Archive;

class SolomonsHouseGenerator : public MobSetGenerator {
 public:
  static constexpr std::int32_t kPlanFormat = 1;
  // The version of the archive's first part and of the plan record.
  static constexpr std::uint32_t kTerrainVersion = 1;
  static constexpr std::uint32_t kPlanVersion = 2;
  // The Mob kind of Solomon himself (his lookalikes have others).
  static constexpr std::int32_t kSolomonKind = 8;

  struct Plan {
    sf::IntRect houseRect{0, 0, 0, 0};  // y-up, top the highest row
    sf::Vector2i door{0, 0};
    sf::Vector2i solomonSpawn{0, 0};  // (0, 0) outside Solomon's own house
    sf::Vector2i door2{0, 0};         // stored from version 2 on

    void serialise(Archive& archive, std::uint32_t version);
    friend bool operator==(const Plan&, const Plan&) = default;
  };

  // The glyph callback's per-cell record; nothing is kept per cell.
  struct UserBlock {};

  SolomonsHouseGenerator(WorldGenerator* worldGenerator, Random* random);
  ~SolomonsHouseGenerator() override;

  void generate() override;
  void printWorld() override;
  sf::Vector2<int> getPosition(RegionPosition type, int x, int y, int nearIndex) override;
  void onMobSpawned(Entity& entity, SerialisedNPC& npc, Random& random, EventStreamer* streamer) override;
  // Only plan format 1 is read; another leaves the plan as it is. A damaged
  // plan, or one whose positions lie outside the world, leaves an empty plan.
  void loadPlan(std::istream& in) override;
  void savePlan(std::ostream& out) override;
  void onEvent(EventType kind, const void* record) override;

  // ---- The dressing (solomonshousegenerator_dressing.cpp) ----

  // The stamp's objects on their layers, moon machines on layer 3 dressed
  // for the custom type.
  void placeTemplateObjects(const std::vector<WorldObjectInfo>& objects);
  // The trees of Solomon's house, one at each of its "tree" anchors (a
  // sapling beside an anchor with no room for a tree).
  void plantTrees(const RegionTemplateStamp& stamp);
  void plantTreeAt(int tx, int ty);
  void hangLamps();
  void hangTorches();
  // Pours every fluid of the house again, so that it fills the open space
  // it reaches.
  void refloodHouse();
  void setWreckAlight();

  // ---- Members ----

  Array2D<TerrainCell> mTerrain;  // never planned on; the plan file keeps it
  EntityID mSolomon;
  sf::Vector2i mReservedPoint{0, 0};  // stored with the plan, never set
  sf::IntRect mReservedRect{0, 0, 0, 0};
  Plan mPlan;

 private:
  CustomRegionType customType() const;
  // The cells inside the house whose foreground is empty and that have a
  // wall behind them, shuffled.
  std::vector<sf::Vector2i> shuffledLightAnchors();
};

}  // namespace tq
