// Lights by dungeon kind and each room's furnishing style (candles in tombs,
// torches or lanterns in ruins and castles, archive candles in cathedrals),
// and bone dust on the floors of a tomb's ordinary rooms.

#include <algorithm>
#include <cstddef>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/rooms/buildingparts.h"
#include "tq/generator/dungeon/dungeongenerator.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/generator/toolkit/templateset.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/world/region.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {
namespace {

// Free cells of rect with a one-cell clearance, supported in (dx, dy);
// (0, 0) asks for no support at all.
std::vector<sf::Vector2i> FreeCells(const Array2D<BlockData>& blocks, const sf::IntRect& rect, int dx, int dy) {
  const bool floating = dx == 0 && dy == 0;
  return FindPlacementPositions(blocks, rect, false, 1, false, floating, dx, dy, 0, 0, 1, 1);
}

const TemplateSet& CandleTemplates() {
  static const TemplateSet set = {"template/tomb/candles_1", "template/tomb/candles_2", "template/tomb/candles_3",
                                  "template/tomb/candles_4", "template/tomb/candles_5", "template/tomb/candles_6",
                                  "template/tomb/candles_7"};
  return set;
}

void PlaceWallCandles(WorldGeneratorImpl& generator, Random& random, const sf::IntRect& rect) {
  std::vector<sf::Vector2i> positions = FreeCells(generator.mBlocks, GrowRect(rect, -2), 0, 0);
  random.shuffle(positions);
  const int area = rect.width * rect.height;
  const int n = random.uniformInt(area / 16, area / 8) / 6 + 1;
  const ResourceID candle = GetResourceID("wo/candle_wall");
  const std::size_t count = std::min(static_cast<std::size_t>(n), positions.size());
  for (std::size_t i = 0; i < count; ++i) {
    const sf::Vector2i p = positions[i];
    if (generator.hasBackground(p.x, p.y)) {
      generator.insertWorldObject(1, MakeWorldObject(candle, p.x, p.y, p.x, p.y, 1));
    }
  }
}

void PlaceCandleGroups(WorldGeneratorImpl& generator, Random& random, const sf::IntRect& rect) {
  const sf::IntRect lowerHalf(rect.left + 1, rect.top - rect.height / 2, rect.width - 2, rect.height / 2 + 2);
  std::vector<sf::Vector2i> positions = FreeCells(generator.mBlocks, lowerHalf, 0, -1);
  random.shuffle(positions);
  const int n = random.uniformInt(rect.width / 16, rect.width / 8) + 1;
  const std::size_t count = std::min(static_cast<std::size_t>(n), positions.size());
  for (std::size_t i = 0; i < count; ++i) {
    const sf::Vector2i p = positions[i];
    const Template* candles = CandleTemplates().at(static_cast<std::size_t>(random.uniformInt(0, 6)));
    const StampResult stamp = StampTemplate(generator.mBlocks, random, candles, p.x, p.y, StampMode::Normal, {});
    if (!stamp.success) continue;
    for (const WorldObjectInfo& object : stamp.objects) {
      if (generator.canAttach(object.x, object.y, 0, -1, 0)) generator.insertWorldObject(object.layer, object);
    }
  }
}

void PlaceHangingLanterns(WorldGeneratorImpl& generator, Random& random, const sf::IntRect& rect) {
  const std::vector<sf::Vector2i> positions =
      FreeCells(generator.mBlocks, sf::IntRect(rect.left + 2, rect.top + 3, rect.width - 4, 6), 0, 1);
  const ResourceID lantern = GetResourceID("wo/hanging_lantern_brass");
  const int n = random.uniformInt(2, 3);
  for (int i = 0; i < n; ++i) {
    if (positions.empty()) continue;
    const int last = static_cast<int>(positions.size()) - 1;
    const sf::Vector2i p = positions[static_cast<std::size_t>(random.uniformInt(0, last))];
    if (generator.canAttach(p.x, p.y, 0, 1, 0)) {
      generator.insertWorldObject(0, MakeWorldObject(lantern, p.x, p.y, p.x, p.y + 1, 0));
    }
  }
}

}  // namespace

void DungeonGenerator::placeLights() {
  // An unlit region stays dark: no light and no draw for one.
  if (region().attributes.rareFlag) return;
  Random& random = *mRandom;
  for (const RoomInfo& info : mRoomInfos) {
    if (info.type == RoomType::None || info.room < 0 || info.room >= static_cast<int>(mDungeon.rooms.size()) ||
        mDungeon.rooms[info.room].kind != kRoomIntact) {
      continue;
    }
    const sf::IntRect& rect = info.rect;
    const int style = info.furnishStyle;
    if (isTomb()) {
      if (style == 14 || style == 16) {
        if (random.uniform() < 0.25) {
          PlaceWallCandles(*this, random, rect);
        } else if (random.uniform() < 0.5) {
          PlaceCandleGroups(*this, random, rect);
        }
      } else if (style == 17) {
        if (random.uniform() < 0.75) PlaceWallCandles(*this, random, rect);
      }
    } else if (isRuins() || isCastle()) {
      if (style == 10) {
        PlaceHangingLanterns(*this, random, rect);
      } else if (random.uniform() < static_cast<double>(0.6f)) {
        const bool middle = random.uniform() < 0.6;
        const bool left = random.uniform() < 0.75;
        const bool right = random.uniform() < 0.75;
        PlaceTorches(*this, rect, right, left, middle, ResourceID(), ResourceID());
      }
    } else if (isCathedral() && (style == 20 || style == 22)) {
      const bool middle = random.uniform() < 0.25;
      const bool both = !middle && random.uniform() < 0.5;
      if (!middle && !both) continue;
      bool left = false;
      bool right = false;
      if (both) {
        left = random.uniform() < 0.75;
        right = random.uniform() < 0.75;
      }
      PlaceTorches(*this, rect, right, left, middle, GetResourceID("wo/candle_archive"),
                   GetResourceID("wo/candle_archive_wall"));
    }
  }
}

void DungeonGenerator::scatterBoneDust() {
  if (!isTomb()) return;
  Random& random = *mRandom;
  const ResourceID dust = GetResourceID("wo/bones_dust");
  for (const RoomInfo& info : mRoomInfos) {
    switch (info.type) {
      case RoomType::None:
      case RoomType::Entrance:
      case RoomType::TombsAntechamber:
      case RoomType::TombsChamber:
      case RoomType::Graves:
      case RoomType::Library:
        continue;
      default:
        break;
    }
    if (info.room < 0 || info.room >= static_cast<int>(mDungeon.rooms.size()) ||
        mDungeon.rooms[info.room].kind != kRoomIntact) {
      continue;
    }
    if (!(random.uniform() < 0.5)) continue;
    const sf::IntRect& rect = info.rect;
    for (int x = rect.left; x <= rect.left + rect.width; ++x) {
      for (int y = rect.top - rect.height; y <= rect.top; ++y) {
        if (random.noise(0.1 * x, 0.1 * y, 0.0) > 0.2 && canAttach(x, y, 0, -1, 0)) {
          WorldObjectInfo woi;
          woi.kind = WorldObjectType::WorldObject;
          woi.type = dust;
          woi.x = x;
          woi.y = y;
          insertWorldObject(0, woi);
        }
      }
    }
  }
}

}  // namespace tq
