// The veil dungeons generated as the region tool generates them, from region
// records of planned games (tests/generator/regions/veil_*: the planner
// makes no veil dungeons, so these are a stone cove's records with one and
// with two entrance doors and a ruins record whose doors stand by its
// features, each retyped): recorded digests of three seeds each, on the
// test's thread and on a second one, and what every veil dungeon holds over
// many seeds. A digest covers the plan string, the grid, the object layers,
// the world save and the entities the population made; a generation that
// draws from the cosmetic source fails here.
// Re-record on purpose only, with
//   for f in tests/generator/regions/veil_*.json; do
//     for n in 1 977 4000000000; do build/tools/velmora_regiongen 17 $n --spec $f --print /dev/null | sed -n "s/^digest *//p"; done
//   done

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "generator/support/golden_regions.h"
#include "regiongen.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/veil/veildungeongenerator.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/regiontype.h"

namespace tq {
namespace {

const test::GoldenRegion kVeilGolden[] = {
    {RegionType::SubVeilDungeon, "veil_entrance", 1u, 0x5c17e4888006459full},
    {RegionType::SubVeilDungeon, "veil_entrance", 977u, 0x2ef064d8f23e8a18ull},
    {RegionType::SubVeilDungeon, "veil_entrance", 4000000000u, 0x4700381ba4d7b8efull},
    {RegionType::SubVeilDungeon, "veil_two_entrances", 1u, 0x7bccd76c74d504b4ull},
    {RegionType::SubVeilDungeon, "veil_two_entrances", 977u, 0x5e11257a856bac64ull},
    {RegionType::SubVeilDungeon, "veil_two_entrances", 4000000000u, 0x6849a344f162f4c0ull},
    {RegionType::SubVeilDungeon, "veil_feature_doors", 1u, 0x1a4dd38f86bbee96ull},
    {RegionType::SubVeilDungeon, "veil_feature_doors", 977u, 0x921b802b1522b6f7ull},
    {RegionType::SubVeilDungeon, "veil_feature_doors", 4000000000u, 0x713f85e1e1729b63ull},
};

using VeilRegions = test::DefaultPackageRegions;

TEST_F(VeilRegions, GoldenDigestsOfTheRecords) {
  const std::vector<std::string> problems = test::CheckGoldenRegions(kVeilGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(VeilRegions, GoldenDigestsOnASecondThread) {
  const std::vector<std::string> problems = test::CheckGoldenRegionsOnASecondThread(kVeilGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// What one whole veil dungeon holds.
struct WholeVeil {
  bool veil = false;
  int walkablePieces = 0;
  bool rimWhole = true;
  bool boxWhole = true;
  bool entranceInARoom = false;
  bool entranceNone = false;  // (0, 0): every room is a hall
  int entranceDoors = 0;
  int entranceDoorsNear = 0;  // near the entrance, or near the middle without one
  std::vector<int> counts;    // steps, ladders, wooden doors, pits, torches, skeletons
  int attempts = 0;
};

int VeilWalkablePieces(const Array2D<VeilDungeonGenerator::PlanCell>& plan) {
  Array2D<char> seen(plan.width(), plan.height(), 0);
  const auto open = [&](int x, int y) {
    return plan.inBounds(x, y) && (plan.at(x, y).room || plan.at(x, y).corridor) && !seen.at(x, y);
  };
  int pieces = 0;
  for (int x = 0; x < plan.width(); ++x) {
    for (int y = 0; y < plan.height(); ++y) {
      if (!open(x, y)) continue;
      ++pieces;
      std::deque<sf::Vector2i> queue{{x, y}};
      seen.at(x, y) = 1;
      while (!queue.empty()) {
        const sf::Vector2i p = queue.front();
        queue.pop_front();
        for (const sf::Vector2i d : {sf::Vector2i(1, 0), sf::Vector2i(-1, 0), sf::Vector2i(0, 1), sf::Vector2i(0, -1)}) {
          if (!open(p.x + d.x, p.y + d.y)) continue;
          seen.at(p.x + d.x, p.y + d.y) = 1;
          queue.push_back(p + d);
        }
      }
    }
  }
  return pieces;
}

WholeVeil InspectVeil(WorldGeneratorImpl& generated) {
  WholeVeil whole;
  auto* g = dynamic_cast<VeilDungeonGenerator*>(&generated);
  if (g == nullptr) return whole;
  whole.veil = true;
  whole.attempts = g->mLayoutAttempts;
  whole.walkablePieces = VeilWalkablePieces(g->mPlanGrid);

  const std::uint16_t indestructium = FindForegroundBlockId("INDESTRUCTIUM");
  const std::uint16_t stone = FindForegroundBlockId("STONE");
  const std::uint16_t sandstone = FindForegroundBlockId("SANDSTONE");
  const int cx = 128;
  const int cy = 128;
  int stoneCells = 0;
  int frameCells = 0;
  for (int x = cx - 100; x <= cx + 99; ++x) {
    for (int y = cy - 68; y <= cy + 67; ++y) {
      const bool box = x >= cx - 96 && x <= cx + 95 && y >= cy - 64 && y <= cy + 63;
      const std::uint16_t type = g->mBlocks.at(x, y).foreground.type;
      if (!box) whole.rimWhole = whole.rimWhole && type == indestructium;
      // The box's frame around the dungeon stays solid (stone, with the
      // rooms' corner trim and the shared dressing), but for trap pits dug
      // under the floors of rooms at the dungeon's side, laid with
      // sandstone.
      const bool frame = box && (x < cx - 88 || x > cx + 87 || y < cy - 56 || y > cy + 55);
      const std::uint16_t below = g->mBlocks.at(x, y - 1).foreground.type;
      if (frame && type == 0 && below != sandstone && below != 0) whole.boxWhole = false;
      stoneCells += frame && type == stone;
      frameCells += frame;
    }
  }

  whole.boxWhole = whole.boxWhole && 10 * stoneCells > 8 * frameCells;

  const sf::Vector2i entrance = g->mEntrance;
  whole.entranceNone = entrance == sf::Vector2i(0, 0);
  for (std::size_t i = 0; i < g->mRoomInfos.size(); ++i) {
    if (g->mRoomInfos[i].kind != VeilDungeonGenerator::kRoom) continue;
    whole.entranceNone = false;  // (0, 0) only when no room is of kind "room"
    const sf::IntRect b = g->roomBlocks(static_cast<int>(i));
    whole.entranceInARoom = whole.entranceInARoom || (entrance.x >= b.left && entrance.x < b.left + b.width &&
                                                      entrance.y == b.top - b.height + 1);
  }
  const sf::Vector2i sought = whole.entranceNone ? sf::Vector2i(128, 128) : entrance;
  for (const DoorInfo& door : g->collectDoorInfo()) {
    if (door.door.position != RegionPosition::Entrance) continue;
    ++whole.entranceDoors;
    whole.entranceDoorsNear +=
        std::abs(door.record->x - sought.x) <= 24 && std::abs(door.record->y - sought.y) <= 24;
  }

  int steps = 0;
  int ladders = 0;
  // Looked up once: a lookup by name walks the block list.
  const std::uint16_t step = FindForegroundBlockId("GRAYSTONE_STEP");
  const std::uint16_t ladder = FindForegroundBlockId("LADDER_STONE");
  for (int x = 0; x < g->mBlocks.width(); ++x) {
    for (int y = 0; y < g->mBlocks.height(); ++y) {
      const std::uint16_t type = g->mBlocks.at(x, y).foreground.type;
      steps += type == step;
      ladders += type == ladder;
    }
  }
  int doors = 0;
  int pits = 0;
  int torches = 0;
  for (const WorldObjectInfo& woi : g->mObjects[0]) {
    const std::string name = GetResourceName(woi.type);
    doors += name == "wo/door_wooden";
    pits += name == "wo/sandstone_spikes" || name == "wo/brass_spikes_small";
    torches += name == "wo/torch";
  }
  int skeletons = 0;
  for (const SerialisedNPC& npc : g->mNpcs) skeletons += npc.kind == 32 && npc.npcValue1 == 256;
  whole.counts = {steps, ladders, doors, pits, torches, skeletons};
  return whole;
}

TEST_F(VeilRegions, EveryRecordHoldsTogetherOverManySeeds) {
  // The walkable plan is one piece, the rim and the stone box stand, the
  // entrance is the floor of a room of kind "room" (or none among halls,
  // when the door is sought from the middle), the entrance doors stand near
  // it, and the rooms are furnished; the same seed gives the same bytes.
  for (const char* record : {"veil_entrance", "veil_two_entrances", "veil_feature_doors"}) {
    std::vector<int> totals(6, 0);
    for (std::uint32_t seed = 100; seed < 108; ++seed) {
      SCOPED_TRACE(testing::Message() << record << " seed " << seed);
      velmora::regiongen::Request request;
      request.type = RegionType::SubVeilDungeon;
      request.seed = seed;
      request.specPath = test::RegionRecordPath(record);
      WholeVeil whole;
      request.inspect = [&whole](WorldGeneratorImpl& g) { whole = InspectVeil(g); };
      const velmora::regiongen::Report first = velmora::regiongen::GenerateRegion(request);
      ASSERT_TRUE(first.generated) << first.error;
      ASSERT_TRUE(whole.veil);
      EXPECT_EQ(whole.walkablePieces, 1);
      EXPECT_TRUE(whole.rimWhole);
      EXPECT_TRUE(whole.boxWhole);
      EXPECT_TRUE(whole.entranceInARoom || whole.entranceNone);
      EXPECT_EQ(whole.entranceDoorsNear, whole.entranceDoors);
      EXPECT_GE(whole.attempts, 1);
      for (std::size_t k = 0; k < totals.size(); ++k) totals[k] += whole.counts[k];
      if (seed == 100) {
        request.inspect = nullptr;
        EXPECT_EQ(velmora::regiongen::GenerateRegion(request).digest, first.digest);
      }
    }
    // Steps, ladders, wooden doors, pits, torches and skeletons all appear.
    for (std::size_t k = 0; k < totals.size(); ++k) EXPECT_GT(totals[k], 0) << record << " count " << k;
  }
}

}  // namespace
}  // namespace tq
