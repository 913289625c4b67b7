#pragma once
// The generator of the two test region types: small fixed worlds for trying
// things out. Layout 0 is a flat strip of soil over a clay wall; layout 2 is
// the same strip with pools of water between soil pillars on top of it. The
// worlds themselves take no random draws: only the positions asked of the
// generator and the region's doors do.

#include <cstdint>
#include <iosfwd>

#include "tq/generator/framework/planfile.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

class TestGenerator : public WorldGeneratorImpl {
 public:
  // The layout of region type 28 (flat) and of type 29 (pools).
  static constexpr int kFlatLayout = 0;
  static constexpr int kPoolsLayout = 2;

  // The stored summary: the row positions stand on and the layout.
  struct Plan {
    std::int32_t groundLevel = 0;
    std::int32_t layout = 0;
    std::int32_t subLayout = 0;  // stored from version 2 on

    void serialise(Archive& archive, std::uint32_t version);
    friend bool operator==(const Plan&, const Plan&) = default;
  };

  using PlanCell = GridPlanCell;

  struct UserBlock {};

  TestGenerator(WorldGenerator* worldGenerator, Random* random, int layout);
  ~TestGenerator() override;

  void generate() override;
  sf::Vector2<int> getPosition(RegionPosition type, int x, int y, int nearIndex) override;
  MobSpawnRequestList getMobSpawnRequests(int chunkX, int chunkY, int subX, int subY) override;
  MobSpawnRequestList getFeatureSpawnRequests(const SerialisedFeature& feature, const sf::IntRect& area) override;
  void onMobSpawned(Entity& entity, SerialisedNPC& npc, Random& random, EventStreamer* streamer) override;
  void loadPlan(std::istream& in) override;
  void savePlan(std::ostream& out) override;

  Array2D<TerrainCell> mTerrain;
  Array2D<PlanCell> mPlanCells;
  Plan mPlan;
  Array2D<UserBlock> mUserBlocks;

 private:
  void buildFlat();
  void buildPools();
};

}  // namespace tq
