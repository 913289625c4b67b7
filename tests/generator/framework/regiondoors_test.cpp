// The doors to the neighbouring regions in whole generated regions of planned
// games (the mountain and town records of tests/generator/regions, one seed
// each): every door the region's record asks for is placed, becomes a world
// object of its type at its cell, and stands where a player can stand before
// it: in one of the columns its picture covers, the cells of a humanoid's
// body (three rows from the door's own) are open and the block below them
// carries.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "generator/support/golden_regions.h"
#include "regiongen.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/system/core/core.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"
#include "tq/world/world.h"

namespace tq {
namespace {

constexpr int kFrame = 256;  // world cell of generator cell 0
constexpr int kBodyRows = 3;  // a humanoid is 2.4 cells tall

struct PlacedRegionDoor {
  int index = 0;
  ResourceID wo;
  int x = 0;  // world cell
  int y = 0;
  int firstColumn = 0;  // the columns its picture covers (world cells)
  int columns = 0;
  int records = 0;       // layer-3 records carrying this door's index
  std::string standing;  // why a player cannot stand before it, empty when one can
};

bool OpenForABody(const World& world, int x, int y) {
  const Block block = world.getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  const BlockInfo& info = GetBlockInfo(block.type, true);
  return block.type == 0 || info.collision == COLLISION_TYPE_NONE || info.collision == COLLISION_TYPE_LADDER;
}

bool CarriesABody(const World& world, int x, int y) {
  const Block block = world.getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  const BlockInfo& info = GetBlockInfo(block.type, true);
  return block.type != 0 && (info.collision == COLLISION_TYPE_FULL || info.collision == COLLISION_TYPE_PLATFORM);
}

// Empty when a body fits on the door's row in one of its columns with
// ground under it.
std::string WhyNoStanding(const World& world, const PlacedRegionDoor& door) {
  std::string why;
  for (int x = door.firstColumn; x < door.firstColumn + door.columns; ++x) {
    bool open = true;
    for (int row = 0; row < kBodyRows; ++row) open = open && OpenForABody(world, x, door.y + row);
    if (open && CarriesABody(world, x, door.y - 1)) return {};
    why += " column " + std::to_string(x - kFrame) + (open ? ": no ground" : ": blocked");
  }
  return "no standing before it:" + why;
}

struct RegionDoorCheck {
  RegionType type;
  const char* record;
};

const RegionDoorCheck kRegionDoorRecords[] = {
    {RegionType::Mountain, "mountain_features"},   {RegionType::Mountain, "mountain_flooded"},
    {RegionType::Mountain, "mountain_ironoak"},    {RegionType::Town, "town_theme34"},
    {RegionType::Town, "town_theme37"},            {RegionType::Town, "town_theme35_tunnel"},
    {RegionType::Town, "town_tunnel"},             {RegionType::Town, "town_flooded"},
    {RegionType::Town, "town_coven"},
};

// One line per planned door of the region that is missing, doubled, not
// created as a world object of its type at its cell, or without a place to
// stand before it.
std::vector<std::string> RegionDoorProblems(RegionType type, const std::string& specPath, std::uint32_t seed) {
  std::vector<PlacedRegionDoor> doors;
  velmora::regiongen::Request request;
  request.type = type;
  request.seed = seed;
  request.specPath = specPath;
  request.inspect = [&doors](WorldGeneratorImpl& generated) {
    const std::vector<RegionDoor>& planned = generated.region().doors;
    for (std::size_t i = 0; i < planned.size(); ++i) {
      PlacedRegionDoor door;
      door.index = static_cast<int>(i);
      door.wo = planned[i].wo;
      for (const WorldObjectInfo& record : generated.mObjects[3]) {
        if (record.kind != WorldObjectType::WorldObject || !record.isDoor || record.doorIndex != door.index) continue;
        ++door.records;
        door.x = record.x + kFrame;
        door.y = record.y + kFrame;
        door.firstColumn = door.x + record.spanX;
        door.columns = record.spanWidth;
      }
      if (door.records == 1 && gCore->world != nullptr) door.standing = WhyNoStanding(*gCore->world, door);
      doors.push_back(door);
    }
  };
  const velmora::regiongen::Report report = velmora::regiongen::GenerateRegion(request);
  if (!report.generated) return {"not generated: " + report.error};

  std::vector<std::string> problems;
  for (const PlacedRegionDoor& door : doors) {
    std::ostringstream where;
    where << "door " << door.index << " (" << GetResourceName(door.wo) << ") at " << door.x - kFrame << ","
          << door.y - kFrame << ": ";
    if (door.records != 1) {
      problems.push_back(where.str() + std::to_string(door.records) + " records");
      continue;
    }
    bool created = false;
    for (const velmora::regiongen::EntityRecord& e : report.entities) {
      created = created || (e.type == door.wo.value && e.x == door.x && e.y == door.y);
    }
    if (!created) problems.push_back(where.str() + "no world object of its type at its cell");
    if (!door.standing.empty()) problems.push_back(where.str() + door.standing);
  }
  return problems;
}

using RegionDoors = test::DefaultPackageRegions;

TEST_F(RegionDoors, EveryPlannedDoorStandsWhereAPlayerCanStandBeforeIt) {
  for (const RegionDoorCheck& check : kRegionDoorRecords) {
    SCOPED_TRACE(check.record);
    const std::vector<std::string> problems = RegionDoorProblems(check.type, test::RegionRecordPath(check.record), 1);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  }
}

}  // namespace
}  // namespace tq
