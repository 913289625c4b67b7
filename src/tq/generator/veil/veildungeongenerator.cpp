// The veil dungeon's frame: generation, the positions it answers, the stored
// plan and the debug picture.

#include "tq/generator/veil/veildungeongenerator.h"

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "tq/common/data/archive.h"
#include "tq/common/random/random.h"
#include "tq/generator/framework/planfile.h"
#include "tq/generator/framework/planprint.h"
#include "tq/generator/framework/worldprint.h"

namespace tq {

void VeilDungeonGenerator::PlanCell::serialise(Archive& archive, std::uint32_t /*version*/) {
  archive.serialise(room);
  archive.serialise(roomIndex);
  archive.serialise(corridor);
  archive.serialise(component);
}

void VeilDungeonGenerator::Plan::serialise(Archive& archive, std::uint32_t /*version*/) { archive.serialise(value); }

VeilDungeonGenerator::VeilDungeonGenerator(WorldGenerator* worldGenerator, Random* random)
    : WorldGeneratorImpl(worldGenerator, random) {}

VeilDungeonGenerator::~VeilDungeonGenerator() = default;

void VeilDungeonGenerator::generate() {
  const int width = mWidth * 256;
  const int height = mHeight * 256;
  mPlanGrid.resize(width / 4, height / 4, PlanCell());
  mUserBlocks.resize(width, height, UserBlock());
  buildDungeon();
}

void VeilDungeonGenerator::freePlan() { mUserBlocks.resize(1, 1, UserBlock()); }

sf::Vector2<int> VeilDungeonGenerator::getPosition(RegionPosition type, int /*x*/, int /*y*/, int /*nearIndex*/) {
  switch (type) {
    case RegionPosition::Standard: {
      const int y = mRandom->uniformInt(0, mHeight * 256 - 1);
      const int x = mRandom->uniformInt(0, mWidth * 256 - 1);
      return {x, y};
    }
    case RegionPosition::Entrance:
      return mEntrance;
    default:
      return {0, 0};
  }
}

void VeilDungeonGenerator::savePlan(std::ostream& out) {
  WriteCellPlan(out, kPlanFormat, mPlanGrid, mPlan, kPlanCellVersion, kPlanVersion);
}

void VeilDungeonGenerator::loadPlan(std::istream& in) {
  // The plan holds no positions: nothing of it can lie outside the world.
  ReadCellPlan(
      in, "VeilDungeonGenerator::Plan", kPlanFormat, mPlanGrid, mPlan, [](const Plan&) { return true; },
      kPlanCellVersion, kPlanVersion);
}

void VeilDungeonGenerator::printWorld() {
  const Array2D<TerrainCell> terrain(mPlanGrid.width(), mPlanGrid.height(), TerrainCell());
  PrintPlan(terrain, mPlanGrid, [](const TerrainCell&, const PlanCell& cell, std::ostream& out) {
    if (cell.corridor) {
      out << "*";
    } else if (cell.room) {
      out << " ";
    } else if (cell.component == -1) {
      out << ".";
    } else {
      out << cell.component;
    }
    return true;
  });

  std::vector<WorldObjectInfo> objects;
  for (const std::vector<WorldObjectInfo>& layer : mObjects) objects.insert(objects.end(), layer.begin(), layer.end());
  // Every block and object keeps its default glyph.
  Array2D<Glyph> picture = PrintWorldGlyphsWith(mBlocks, objects, [](int, int, Glyph&) { return false; });
  for (const RoomInfo& info : mRoomInfos) {
    if (info.kind != kRoom && info.kind != kHall) continue;
    if (info.roomIndex < 0 || static_cast<std::size_t>(info.roomIndex) >= mDungeon.rooms.size()) continue;
    const sf::IntRect& room = mDungeon.rooms[static_cast<std::size_t>(info.roomIndex)].rect;
    DrawGlyphText(picture, info.kind == kRoom ? "room" : "hall", mDungeonOrigin.x + room.left + room.width / 2,
                  mDungeonOrigin.y + room.top, true, 0);
  }
  PrintGlyphs(picture);
}

}  // namespace tq
