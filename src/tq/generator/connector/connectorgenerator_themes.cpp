// The tunnel's themed dressing: domes and rock growths, the moss, sewer and
// mine scatters (with the mine's chests), and the platforms of a flooded
// tunnel.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/toolkit/scatter.h"
#include "tq/generator/toolkit/templateset.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/generator/framework/worldobjectpopulation.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockmanager.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

namespace {

constexpr std::uint16_t kGraystone = 81;
constexpr std::uint16_t kMoss = 147;
constexpr std::uint16_t kMossPlatform = 150;
constexpr std::uint16_t kSoil = 205;
constexpr std::uint16_t kStone = 214;

constexpr double kPi = std::numbers::pi;
// The slope chance is a single-precision constant.
constexpr double kSlopeChance = static_cast<double>(0.66f);

const char* const kIncompatible = "Incompatible decorations";

using Names = std::vector<ResourceID>;

Names Ids(std::initializer_list<const char*> names) {
  Names ids;
  for (const char* name : names) ids.push_back(GetResourceID(name));
  return ids;
}

const TemplateSet& FloorGrowths() {
  static const TemplateSet set({"template/tunnel_connector/growth_rock_1", "template/tunnel_connector/growth_rock_2",
                                  "template/tunnel_connector/growth_rock_3"});
  return set;
}
const TemplateSet& RoofGrowths() {
  static const TemplateSet set({"template/tunnel_connector/growth_urock_1",
                                  "template/tunnel_connector/growth_urock_2",
                                  "template/tunnel_connector/growth_urock_3"});
  return set;
}
const TemplateSet& MossFloor() {
  static const TemplateSet set({"template/tunnel_connector/moss_chunk_1", "template/tunnel_connector/moss_chunk_2",
       "template/tunnel_connector/moss_pool_1", "template/tunnel_connector/moss_pool_2",
       "template/tunnel_connector/moss_pool_3", "template/tunnel_connector/moss_pool_4",
       "template/tunnel_connector/moss_pool_5", "template/tunnel_connector/moss_stone_1",
       "template/tunnel_connector/moss_stone_2", "template/tunnel_connector/moss_stone_3",
       "template/tunnel_connector/moss_stone_4", "template/tunnel_connector/moss_stone_5"});
  return set;
}
const TemplateSet& MossRoof() {
  static const TemplateSet set({"template/tunnel_connector/moss_ustone_1", "template/tunnel_connector/moss_ustone_2",
           "template/tunnel_connector/moss_ustone_3", "template/tunnel_connector/moss_ustone_4"});
  return set;
}
const TemplateSet& SewerFloor() {
  static const TemplateSet set({"template/tunnel_connector/sewer_pool_1", "template/tunnel_connector/sewer_pool_2",
           "template/tunnel_connector/sewer_pool_3", "template/tunnel_connector/sewer_pool_4",
           "template/tunnel_connector/sewer_pool_5", "template/tunnel_connector/sewer_pool_6",
           "template/tunnel_connector/sewer_pool_7"});
  return set;
}
const TemplateSet& SewerRoof() {
  static const TemplateSet set({"template/tunnel_connector/urock_1", "template/tunnel_connector/urock_2",
                                  "template/tunnel_connector/urock_3", "template/tunnel_connector/urock_4",
                                  "template/tunnel_connector/urock_5", "template/tunnel_connector/urock_6",
                                  "template/tunnel_connector/urock_7"});
  return set;
}
const TemplateSet& MineFloor() {
  static const TemplateSet set({"template/tunnel_connector/mine_struct_1", "template/tunnel_connector/mine_struct_2",
           "template/tunnel_connector/mine_struct_3", "template/tunnel_connector/mine_struct_4"});
  return set;
}
const TemplateSet& MineSmallFloor() {
  static const TemplateSet set({"template/tunnel_connector/mine_struct_small_1", "template/tunnel_connector/mine_struct_small_2",
           "template/tunnel_connector/mine_struct_small_3"});
  return set;
}
const TemplateSet& MineRoof() {
  static const TemplateSet set({"template/tunnel_connector/urock_1", "template/tunnel_connector/urock_2",
                                  "template/tunnel_connector/urock_3", "template/tunnel_connector/urock_4",
                                  "template/tunnel_connector/mine_ustruct_1",
                                  "template/tunnel_connector/mine_ustruct_2",
                                  "template/tunnel_connector/mine_ustruct_3"});
  return set;
}
const Names& ChestTools() {
  static const Names names = Ids({"item/mallet", "item/minipick", "item/shovel", "item/pickaxe", "item/iron_hammer",
                                  "item/silver_pickaxe"});
  return names;
}
const Names& ChestMaterials() {
  static const Names names = Ids({"item/wire", "item/pebbles", "item/leaf", "item/salt", "item/coal", "item/iron_raw",
                                  "item/gold_raw", "item/silver_raw", "item/coin"});
  return names;
}

bool Air(const Array2D<BlockData>& blocks, int x, int y) { return blocks.at(x, y).foreground.type == 0; }

// The first cell of the column from y on in direction d, at most `count`
// cells, that is open while the next one in that direction is not.
bool FindSurface(const Array2D<BlockData>& blocks, int x, int y, int d, int count, int& found) {
  for (int k = 0; k < count; ++k) {
    const int row = y + k * d;
    if (Air(blocks, x, row) && !Air(blocks, x, row + d)) {
      found = row;
      return true;
    }
  }
  return false;
}

std::uint16_t SlopedVariant(std::uint16_t block) {
  const BlockManager* manager = gCore != nullptr ? gCore->blockManager : nullptr;
  return manager != nullptr ? manager->getSlopedVariant(block) : block;
}

// The surface scatters differ from the defaults only in these fields.
ScatterOptions SurfaceOptions(int depth, bool clamp, bool roof) {
  ScatterOptions options;
  options.offset = depth;
  options.randomMirror = true;
  options.clampOffset = clamp;
  options.onCeiling = roof;
  return options;
}

struct TunnelDome {
  int x = 0;
  int y = 0;
  bool onFloor = false;
};

}  // namespace

void ConnectorGenerator::clearTunnelPath(const TunnelDigResult& dig, int rowShift) {
  for (const sf::Vector2i& p : dig.path) {
    for (int x = p.x - 2; x <= p.x + 2; ++x) {
      const int lift = static_cast<int>(std::ceil(2.0 * mRandom->noise(x * 0.1, 0.0, 0.0)));
      for (int j = -1; j <= 2; ++j) {
        const int y = p.y + j + lift + rowShift;
        if (mBlocks.inBounds(x, y)) mBlocks.at(x, y).writeForeground(Block());
      }
    }
  }
}

void ConnectorGenerator::decorateTunnelTheme(const TunnelLayout& layout, const TunnelDigResult& dig) {
  Random& random = *mRandom;
  const int A = layout.width;
  const int P = layout.floorLeft;
  const int Q = layout.floorRight;
  const int midY = layout.midY;

  const auto insertAll = [this](const std::vector<WorldObjectInfo>& objects) {
    for (const WorldObjectInfo& object : objects) insertWorldObject(object.layer, object);
  };
  const auto scatter = [&](sf::IntRect rect, double mean, double sigma, const TemplateSet& list,
                           const ScatterOptions& options) {
    return ScatterOnSurface(mBlocks, random, rect, mean, sigma, list.templates(), options);
  };
  const sf::IntRect wideFloor(P - 4, midY, Q - P + 8, A);
  const sf::IntRect narrowFloor(P, midY, Q - P, A);
  const sf::IntRect roof(P - 4, midY + A, Q - P + 8, A);

  switch (layout.theme) {
    case TunnelTheme::Domed: {
      std::vector<TunnelDome> domes;
      int gap = random.uniformInt(5, 6);
      bool onFloor = random.uniform() < 0.5;
      int last = dig.path.empty() ? 0 : dig.path.front().x - gap / 2;
      for (const sf::Vector2i& p : dig.path) {
        if (p.x <= last + gap || A <= 0) continue;
        int y = 0;
        if (!FindSurface(mBlocks, p.x, p.y, onFloor ? -1 : 1, A, y)) continue;
        last = p.x;
        if (random.uniform() < 0.1) continue;
        domes.push_back({p.x, y, onFloor});
        if (random.uniform() < 0.9) onFloor = !onFloor;
        gap = random.uniformInt(5, 6);
      }

      const std::uint16_t sloped = SlopedVariant(mRockBlock);
      for (const TunnelDome& dome : domes) {
        const int d = dome.onFloor ? 1 : -1;
        // The opposite surface, looked for across five columns.
        int opposite = 0;
        bool found = false;
        for (int k = 0; k < 2 * A && !found; ++k) {
          const int row = dome.y + k * d;
          for (int x = dome.x - 2; x <= dome.x + 2; ++x) {
            if (Air(mBlocks, x, row) && !Air(mBlocks, x, row + d)) {
              opposite = row;
              found = true;
              break;
            }
          }
        }
        if (!found) continue;

        const int h = random.uniformInt(4, 8);
        const int w = random.uniformInt(6, 10);
        const int left = dome.x - w / 2;
        for (int j = 0; j <= w; ++j) {
          const int x = left + j;
          const double s = std::sin(kPi * j / w);
          const double v = s * s * h;
          for (int k = 0; k < v; ++k) {
            const int y = opposite + k * d;
            if (mBlocks.inBounds(x, y)) mBlocks.at(x, y).writeForeground(Block());
          }
          // A rim of rock where the dome meets whatever lies beyond.
          for (int k = 0; k < 3; ++k) {
            const int y = opposite + (static_cast<int>(v) + k) * d;
            if (!mBlocks.inBounds(x, y)) continue;
            BlockData& cell = mBlocks.at(x, y);
            if (cell.foreground == Block()) continue;
            cell.writeForeground(Block(mRockBlock));
            cell.foregroundExtra = 1;
          }
        }
        for (int x = left; x <= left + w; ++x) {
          for (int k = 0; k < h + 3; ++k) {
            const int y = opposite + k * d;
            if (!mBlocks.inBounds(x, y) || mBlocks.at(x, y).foreground.type != mRockBlock) continue;
            if (random.uniform() < kSlopeChance) SlopeRockCorner(mBlocks, x, y, sloped);
          }
        }
      }

      const int K = std::min(A - 9, 2);
      for (const TunnelDome& dome : domes) {
        const int d = dome.onFloor ? 1 : -1;
        const std::vector<const Template*> growths = (dome.onFloor ? FloorGrowths() : RoofGrowths()).templates();
        const Template* growth = growths[static_cast<std::size_t>(
            random.uniformInt(0, static_cast<int>(growths.size()) - 1))];
        StampOptions options;
        options.flip = random.uniform() < 0.5;
        const StampResult stamp =
            StampTemplate(mBlocks, random, growth, dome.x, dome.y + d * K, StampMode::Normal, options);
        insertAll(stamp.objects);
      }
      return;
    }

    case TunnelTheme::Mossy:
    case TunnelTheme::Sewer:
    case TunnelTheme::Mine:
      if (layout.courseKind != 0) throw WorldGeneratorError(kIncompatible);
      break;

    case TunnelTheme::Plain:
    case TunnelTheme::Flooded:
      return;
  }

  if (layout.theme == TunnelTheme::Mossy) {
    insertAll(scatter(wideFloor, 4, 2, MossFloor(), SurfaceOptions(0, false, false)).objects);
    insertAll(scatter(roof, 6, 4, MossRoof(), SurfaceOptions(1, false, true)).objects);
    clearTunnelPath(dig, 0);
    return;
  }
  if (layout.theme == TunnelTheme::Sewer) {
    insertAll(scatter(narrowFloor, 10, 4, SewerFloor(), SurfaceOptions(0, true, false)).objects);
    insertAll(scatter(roof, 8, 2, SewerRoof(), SurfaceOptions(1, false, true)).objects);
    clearTunnelPath(dig, 3 - A / 2);
    return;
  }

  insertAll(scatter(narrowFloor, 14, 6, MineFloor(), SurfaceOptions(0, true, false)).objects);
  insertAll(scatter(narrowFloor, 6, 6, MineSmallFloor(), SurfaceOptions(0, true, false)).objects);
  const ScatterResult roofPieces = scatter(roof, 6, 3, MineRoof(), SurfaceOptions(0, false, true));

  // Chests where a roof piece marks a spot for one.
  static const ResourceID chestType = GetResourceID("wo/chest_wooden");
  const Names& tools = ChestTools();
  const Names& materials = ChestMaterials();
  for (const SurfacePlacement& placement : roofPieces.placements) {
    if (!placement.tmpl->hasElement("wo")) continue;
    if (random.uniform() >= 0.5) continue;
    const Template::Element spot = placement.tmpl->getElement("wo", placement.mirrored);
    const std::optional<sf::Vector2i> cell =
        ElementCell(mBlocks, {placement.originX, placement.originY}, spot.x, spot.y);
    if (!cell) continue;
    const int x = cell->x;
    const int y = cell->y;
    WorldObjectInfo chest = MakeWorldObject(chestType, x, y, x, y - 1);
    const int toolCount = random.uniformInt(0, 2);
    for (int n = 0; n < toolCount; ++n) {
      const ResourceID tool = tools[static_cast<std::size_t>(random.uniformInt(0, 5))];
      AddItemToWorldObjectInfo(chest, RegionWOItem(tool, 1));
    }
    const int materialCount = random.uniformInt(1, 4);
    for (int m = 0; m < materialCount; ++m) {
      const ResourceID material = materials[static_cast<std::size_t>(random.uniformInt(0, 8))];
      const int count = random.uniformInt(1, 4);
      AddItemToWorldObjectInfo(chest, RegionWOItem(material, count));
    }
    if (canAttach(x, y, 0, -1, 0)) insertWorldObject(0, chest);
  }
  insertAll(roofPieces.objects);
}

void ConnectorGenerator::placeFloodedPlatforms(const TunnelLayout& layout, const TunnelDigResult& dig) {
  if (layout.courseKind != 3) throw WorldGeneratorError(kIncompatible);
  if (dig.path.empty()) return;
  Random& random = *mRandom;
  const int A = layout.width;

  // Points on the water's surface along the path, eight or nine columns apart.
  std::vector<sf::Vector2i> points;
  int gap = random.uniformInt(8, 9);
  int last = dig.path.front().x - gap / 2;
  for (const sf::Vector2i& p : dig.path) {
    if (p.x <= last + gap) continue;
    for (int y = p.y - A / 2; y <= p.y + A - 1; ++y) {
      const BlockData& cell = mBlocks.at(p.x, y);
      const BlockData& above = mBlocks.at(p.x, y + 1);
      if (cell.foreground.type == 0 && above.foreground.type == 0 && cell.fluid && !above.fluid) {
        last = p.x;
        points.emplace_back(p.x, y);
        gap = random.uniformInt(8, 9);
        break;
      }
    }
  }

  static const std::uint16_t kPlatformBlocks[] = {kSoil, kMoss, kStone, kGraystone};
  const std::uint16_t platform = kPlatformBlocks[random.uniformInt(0, 3)];
  const std::uint16_t step = kMossPlatform;
  const auto putIfAir = [this](int x, int y, std::uint16_t block) {
    if (mBlocks.inBounds(x, y) && mBlocks.at(x, y).foreground.type == 0) {
      mBlocks.at(x, y).writeForeground(Block(block));
    }
  };

  for (const sf::Vector2i& s : points) {
    const int w = random.uniformInt(1, 4);
    int lift = 0;
    if (random.uniform() < 0.3) {
      lift = 1;
    } else if (random.uniform() < 0.1) {
      lift = -1;
    }
    for (int k = -w / 2; k <= w / 2; ++k) putIfAir(s.x + k, s.y + lift, platform);
    if (random.uniform() < 0.4) {
      const int steps = random.uniformInt(2, 5);
      for (int c = 0; c < steps; ++c) {
        const int dir = random.uniformInt(0, 1) == 0 ? -1 : 1;
        const int dx = (random.uniformInt(2, w) + w / 2) * dir;
        const int dy = random.uniformInt(1, 4);
        putIfAir(s.x + dx, s.y + dy, step);
      }
    }
  }
}

}  // namespace tq
