#pragma once
// The custom cave: one hand-made template stamped into the middle of the
// region inside a box of indestructible rock. The template's "door" elements
// ("door", then "door_2" to "door_5") give the entrance points, its "start"
// elements the player's start; an ice cave gets butterflies, a flooded one
// its fluid from eight rows below the centre down, and the region may ask for
// a checkpoint. The plan keeps what positions need after a reload: the cave's
// area and its entrance points.

#include <array>
#include <cstdint>
#include <iosfwd>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/generator/template/regiontemplate.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"
#include "vek/inlined_vector.h"

namespace tq {

class CustomCaveGenerator : public MobSetGenerator {
 public:
  static constexpr int kDoorSlots = 8;

  struct Plan {
    sf::IntRect rect;  // the cave's area, top the highest row
    // Entrance points in grid cells; (0, 0) is an empty slot.
    std::array<sf::Vector2i, kDoorSlots> doors{};

    // Version 1 has no doors.
    void serialise(Archive& archive, std::uint32_t version);
    friend bool operator==(const Plan&, const Plan&) = default;
  };

  // Kept only so that the plan file keeps its layout: nothing fills the
  // lists and a cell stores no fields.
  struct PlanCell {
    vek::inlined_vector<sf::Vector2u, 16> pointLists[4];

    void serialise(Archive& archive, std::uint32_t version);
  };

  struct UserBlock {};

  CustomCaveGenerator(WorldGenerator* worldGenerator, Random* random);
  ~CustomCaveGenerator() override;

  void generate() override;
  void printWorld() override;
  void freePlan() override;
  // Standard: a cell of the plan's area, edges included (y drawn first).
  // Entrance: door slot index (clamped to 0..7), or a standard cell for an
  // empty slot. Anything else: (0, 0) without a draw.
  sf::Vector2<int> getPosition(RegionPosition type, int x, int y, int nearIndex) override;
  // A plan of another format is not read; one that cannot be read in full,
  // or whose rect or doors lie outside the world, leaves a zero plan.
  void loadPlan(std::istream& in) override;
  void savePlan(std::ostream& out) override;

  Array2D<TerrainCell> mTerrain;
  Array2D<PlanCell> mPlanCells;
  Plan mPlan;
  Array2D<UserBlock> mUserBlocks;

 private:
  void buildCave();
};

}  // namespace tq
