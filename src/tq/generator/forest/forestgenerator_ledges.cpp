// The forest's cave features (ornaments, tombstones, egg nests and wood
// ledges, spread over the caves and the pieces of the large ones) and the
// husks stamped against cave walls near some cave centres.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/forest/forestgenerator.h"
#include "tq/generator/framework/doorapproach.h"
#include "tq/generator/toolkit/epitaph.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

namespace {

// The room kept free of egg nests round a door: the columns either side and
// the rows above and below its feet.
constexpr int kNestDoorColumns = 8;
constexpr int kNestDoorRowsAbove = 14;
constexpr int kNestDoorRowsBelow = 4;

const Block kEmpty;

bool IsEmptyBlock(const Block& block) { return block.type == 0 && block.dataEquals(kEmpty); }

struct Scheme {
  float other[4];
  float deep[4];
  int quota[4];
};

const std::vector<std::string>& Epitaphs() {
  static const std::vector<std::string> lines = {
      "Here lies.", "Resting peacefully.", "Asleep.", "Beloved.", "Loved.", "Remembered.", "Never forgotten.",
      "Was consistent.", "Was an inspiration.", "Crafted many things.", "Faded into moonlight.",
      "Back to the soil.", "(unreadable inscription)", "(faded inscription)", "(a crumbled tombstone)",
      "Went adventuring.", "Went out for lunch one day.", "Died of old age.", "Was broken hearted.",
      "Was poisoned.", "Was too adventurous.", "Forgot to eat.", "Was squished by a big rock.",
      "Ate too many snail pies.", "Tripped and fell.", "Fell into a spider pit.", "Was lost in the woods.",
      "Was found in the mountains.", "Tried to kill a brute.", "Was frozen solid.",
      "Was vanquished by a hunter.", "Was broken-hearted."};
  return lines;
}

WorldObjectInfo ObjectAt(const ResourceID& type, int x, int y) {
  WorldObjectInfo object;
  object.kind = WorldObjectType::WorldObject;
  object.type = type;
  object.x = x;
  object.y = y;
  return object;
}

bool SolidAt(const Array2D<BlockData>& blocks, int x, int y) {
  if (!blocks.inBounds(x, y)) return false;
  const Block& block = blocks.at(x, y).foreground;
  return !IsEmptyBlock(block) && GetBlockInfo(block.type, true).collision == COLLISION_TYPE_FULL;
}

}  // namespace

std::vector<ForestGenerator::CaveArea> ForestGenerator::caveAreas() const {
  // Areas: small caves whole, large ones halved along their longer side.
  std::vector<CaveArea> areas;
  for (std::size_t i = 0; i < mCaves.caves.size(); ++i) {
    const BlockCluster& cave = mCaves.caves[i];
    if (cave.count <= 600) {
      areas.push_back({cave.bounds, cave.count, static_cast<int>(i), -1});
      continue;
    }
    const int k = static_cast<int>(std::ceil(cave.count / 400.0));
    std::vector<sf::IntRect> pieces = {cave.bounds};
    for (int n = 0; n < k; ++n) {
      std::size_t largest = 0;
      for (std::size_t p = 1; p < pieces.size(); ++p) {
        if (pieces[p].width * pieces[p].height > pieces[largest].width * pieces[largest].height) largest = p;
      }
      const sf::IntRect r = pieces[largest];
      if (r.width > r.height) {
        pieces[largest] = {r.left, r.top, r.width / 2, r.height};
        pieces.push_back({r.left + r.width / 2, r.top, r.width / 2, r.height});
      } else {
        pieces[largest] = {r.left, r.top, r.width, r.height / 2};
        pieces.push_back({r.left, r.top - r.height / 2, r.width, r.height / 2});
      }
    }
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      const double quarter = (pieces[p].width + pieces[p].height) * 0.25;
      areas.push_back({pieces[p], static_cast<int>(std::numbers::pi * quarter * quarter), static_cast<int>(i),
                       static_cast<int>(p)});
    }
  }

  // The dominant cave kind under each area; the smaller kind on ties.
  for (CaveArea& area : areas) {
    int counts[3] = {0, 0, 0};
    const sf::IntRect& r = area.rect;
    for (int x = r.left; x < r.left + r.width; ++x) {
      for (int y = r.top - r.height + 1; y <= r.top; ++y) {
        const int kind = planCellAt(x / 8, y / 8).caveKind;
        if (kind >= 0 && kind < 3) ++counts[kind];
      }
    }
    area.caveKind = 0;
    for (int kind = 1; kind < 3; ++kind) {
      if (counts[kind] > counts[area.caveKind]) area.caveKind = kind;
    }
  }

  return areas;
}

void ForestGenerator::placeCaveFeatures() {
  static const ResourceID kOrnament = GetResourceID("wo/ornament_earthen");
  static const ResourceID kTombstone = GetResourceID("wo/tombstone");
  static const ResourceID kEgg = GetResourceID("wo/egg");
  static const ResourceID kSpider = GetResourceID("mob/spider");
  static const std::vector<ResourceID> kSpritesA = {GetResourceID("sprite/wo/tombstone_5"),
                                                    GetResourceID("sprite/wo/tombstone_6"),
                                                    GetResourceID("sprite/wo/tombstone_8")};
  static const std::vector<ResourceID> kSpritesB = {GetResourceID("sprite/wo/tombstone_7")};
  static const ResourceID kLedges[3] = {GetResourceID("template/forest_features/wood_ledge_left"),
                                        GetResourceID("template/forest_features/wood_ledge"),
                                        GetResourceID("template/forest_features/wood_ledge_right")};

  std::vector<CaveArea> areas = caveAreas();
  mRandom->shuffle(areas);
  int target = mRandom->uniformInt(15, 20);
  const std::pair<int, float> schemes[] = {{0, 1.0f}, {1, 0.1f}};
  const int scheme = mRandom->chooseWeighted(std::begin(schemes), std::end(schemes));
  const bool tombstones = mRandom->uniform() < 0.33;
  Scheme table = scheme == 0 ? Scheme{{0.05f, 0.07f, 0.2f, 0.4f}, {0.02f, 0.2f, 1.0f, 0.1f}, {2, 0, 3, 2}}
                             : Scheme{{0.0f, 0.1f, 2.5f, 0.3f}, {0.03f, 0.07f, 4.0f, 0.1f}, {0, 0, 10, 1}};
  table.quota[1] = tombstones ? 2 : 0;
  if (scheme == 1) target *= 2;
  const int quotaSum = table.quota[0] + table.quota[1] + table.quota[2] + table.quota[3];
  const int limit = std::min(static_cast<int>(areas.size()), std::max(target, quotaSum));
  int usedCounts[4] = {0, 0, 0, 0};

  // Round each door the room a player arrives in, stands in to use it and
  // leaves it by: no egg nest goes there. Its webs halve a jump and drag the
  // body, the starting tools do not cut them, and its spider weaves more.
  std::vector<sf::IntRect> arrivals;
  for (const WorldObjectInfo& door : mObjects[3]) {
    if (!door.isDoor) continue;
    arrivals.emplace_back(door.x - kNestDoorColumns, door.y + kNestDoorRowsAbove, 2 * kNestDoorColumns + 1,
                          kNestDoorRowsAbove + kNestDoorRowsBelow + 1);
  }
  const auto byADoor = [&](const sf::IntRect& rect) {
    return std::any_of(arrivals.begin(), arrivals.end(),
                       [&](const sf::IntRect& arrival) { return RectsOverlap(rect, arrival); });
  };

  const auto onFloor = [&](const WorldObjectInfo& object, int strength) {
    WorldObjectInfo copy = object;
    return canAttach(object.x, object.y, 0, -1, strength) && canPlaceWorldObject(0, copy).ok;
  };

  const auto placeKind = [&](int kind, const CaveArea& area, const sf::IntRect& grown) -> bool {
    bool placed = false;
    switch (kind) {
      case CF_ORNAMENTS: {
        std::vector<sf::Vector2i> cells =
            FindFloorPositions(mBlocks, {grown.left, grown.top, grown.width, grown.height + 4}, false);
        mRandom->shuffle(cells);
        const int groups = mRandom->uniformInt(1, 3);
        for (const auto& group : clusterPositions(cells, groups, 3.0, 6.0f)) {
          for (const sf::Vector2i& cell : group) {
            const WorldObjectInfo object = ObjectAt(kOrnament, cell.x, cell.y);
            if (!onFloor(object, 2)) continue;
            insertWorldObject(0, object);
            placed = true;
          }
        }
        break;
      }
      case CF_TOMBSTONES: {
        std::vector<sf::Vector2i> cells =
            FindFloorPositions(mBlocks, {grown.left, grown.top, grown.width, grown.height + 4}, true);
        mRandom->shuffle(cells);
        const int n = area.size <= 150 ? 2 : area.size <= 300 ? 3 : 4;
        for (const auto& group : clusterPositions(cells, n, 5.0, 5.0f)) {
          for (std::size_t k = 0; k < group.size(); ++k) {
            const sf::Vector2i& cell = group[k];
            WorldObjectInfo stone = ObjectAt(kTombstone, cell.x, cell.y);
            bool listA;
            if (k == 0) {
              listA = group.size() > 1 || mRandom->uniform() > 0.25;
            } else {
              listA = mRandom->uniform() <= 0.1;
            }
            const std::vector<ResourceID>& sprites = listA ? kSpritesA : kSpritesB;
            stone.sprite = sprites[mRandom->uniformInt(0, static_cast<int>(sprites.size()) - 1)];
            if (!onFloor(stone, 2)) continue;
            stone.text = mRandom->uniform() < 0.75 ? Epitaphs()[mRandom->uniformInt(0, 31)] : GenerateEpitaph(*mRandom);
            insertWorldObject(0, stone);
            placed = true;
            if (cell.y >= 1) {
              Block& below = mBlocks.at(cell.x, cell.y - 1).foreground;
              if (GetBlockInfo(below.type, true).isSloped()) below = Block(ResolveSlopedBlock(below.type));
            }
          }
        }
        break;
      }
      case CF_EGG_NEST: {
        if (byADoor(grown)) break;
        std::vector<sf::Vector2i> cells = FindFloorPositions(mBlocks, grown, false);
        int n = static_cast<int>(std::floor(mRandom->normal(8, 3)));
        n = std::min(n, static_cast<int>(cells.size()));
        mRandom->shuffle(cells);
        for (int k = 0; k < n; ++k) {
          const WorldObjectInfo egg = ObjectAt(kEgg, cells[k].x, cells[k].y);
          if (!onFloor(egg, 0)) continue;
          insertWorldObject(0, egg);
          placed = true;
        }
        if (mRandom->uniform() < 0.5 && grown.width * grown.height < 1200) {
          for (int x = grown.left; x < grown.left + grown.width; ++x) {
            for (int y = grown.top - grown.height + 1; y <= grown.top; ++y) {
              if (!mBlocks.inBounds(x, y)) continue;
              BlockData& data = mBlocks.at(x, y);
              if (data.background.type == 0 || data.foreground.type != 0) continue;
              if (mRandom->uniform() < 0.125) data.writeForeground(Block(38));
            }
          }
        }
        if (mRandom->uniform() < 0.66) {
          SerialisedNPC spider;
          spider.kind = 8;
          spider.mob = kSpider;
          spider.cell = {grown.left + grown.width / 2, grown.top - grown.height / 2};
          mNpcs.push_back(spider);
        }
        break;
      }
      case CF_WOOD_LEDGE: {
        const double mean = area.size / 100.0;
        const int n = static_cast<int>(mRandom->normal(mean, mean * 0.25));
        for (int ledge = 0; ledge < n; ++ledge) {
          const int start = mRandom->uniformInt(0, 2);
          for (int t = start; t < start + 3; ++t) {
            const int side = t % 3 - 1;
            if (placeWoodLedge(grown, side, kLedges[side + 1])) {
              placed = true;
              break;
            }
          }
        }
        break;
      }
      default:
        break;
    }
    return placed;
  };

  int placedCount = 0;
  for (int pass = 0; pass < 2 && placedCount < limit; ++pass) {
    for (CaveArea& area : areas) {
      if (placedCount >= limit) break;
      if (area.used) continue;
      const sf::IntRect& r = area.rect;
      const sf::IntRect grown{r.left - 4, r.top + 2, std::max(1, r.width + 8), std::max(1, r.height + 4)};
      if (area.size < 10) continue;
      int kind = 0;
      if (pass == 0) {
        for (int k = 1; k <= 4; ++k) {
          if (usedCounts[k - 1] >= table.quota[k - 1]) continue;
          if (k == CF_WOOD_LEDGE && (area.size < 100 || area.caveKind == 2)) continue;
          kind = k;
          break;
        }
      } else {
        const float* weights = area.caveKind == 2 ? table.deep : table.other;
        const std::pair<int, float> choices[] = {{1, weights[0]}, {2, weights[1]}, {3, weights[2]}, {4, weights[3]}};
        for (int draw = 0; draw < 100; ++draw) {
          const int k = mRandom->chooseWeighted(std::begin(choices), std::end(choices));
          if (k == CF_WOOD_LEDGE && area.size < 100) continue;
          kind = k;
          break;
        }
      }
      if (kind == 0) continue;
      if (!placeKind(kind, area, grown)) continue;
      ++usedCounts[kind - 1];
      sf::IntRect recorded = grown;
      if (kind == CF_ORNAMENTS || kind == CF_TOMBSTONES) recorded.height += 4;
      mCaveFeatures.push_back({area.caveIndex, area.pieceIndex, kind, area.caveKind, recorded});
      area.used = true;
      area.featureIndex = static_cast<int>(mCaveFeatures.size()) - 1;
      ++placedCount;
    }
  }
}

bool ForestGenerator::placeWoodLedge(const sf::IntRect& grown, int side, const ResourceID& templateId) {
  struct Box {
    int dx, dy, w, h;
  };
  static constexpr Box kBoxes[3] = {{0, 2, 3, 5}, {-3, 4, 6, 7}, {-4, 3, 5, 5}};
  const Box& box = kBoxes[side + 1];
  std::vector<sf::Vector2i> cells = FindPlacementPositions(mBlocks, grown, true, 2, false, false,
                                                           side, 0, box.dx, box.dy, box.w, box.h);
  mRandom->shuffle(cells);
  const auto fullAfterResolving = [&](int x, int y) {
    if (!mBlocks.inBounds(x, y)) return false;
    const std::uint16_t type = ResolveSlopedBlock(mBlocks.at(x, y).foreground.type);
    const BlockInfo& info = GetBlockInfo(type, true);
    return info.id != 0 && info.collision == COLLISION_TYPE_FULL && info.geometry == GEOMETRY_TYPE_FULL;
  };
  const sf::Vector2i* chosen = nullptr;
  for (const sf::Vector2i& cell : cells) {
    if (side != 0 && !(SolidAt(mBlocks, cell.x + side, cell.y - 1) && SolidAt(mBlocks, cell.x + side, cell.y - 2) &&
                       fullAfterResolving(cell.x + side, cell.y))) {
      continue;
    }
    chosen = &cell;
    break;
  }
  if (chosen == nullptr) return false;
  const Template* ledge = GetTemplate(templateId);
  if (ledge == nullptr) TQ_LOG(FATAL) << "Check failed: (ledge != nullptr): ";
  const int x = chosen->x;
  const int y = chosen->y;
  StampResult stamp = StampTemplate(mBlocks, *mRandom, ledge, x + side, y, StampMode::Normal, StampOptions{});
  if (!stamp.success) return false;
  for (WorldObjectInfo object : stamp.objects) {
    updateBlockSpan(object);
    if (!isSpanOccupied(object.layer, object)) insertWorldObject(object.layer, object);
  }

  // A wooden backdrop behind the ledge, ragged at its rim.
  const int cx = box.dx + box.w / 2;
  const int cy = box.dy - box.h / 2;
  const int r = std::min(box.w, box.h) / 2 + 2;
  for (int rx = box.dx - 2; rx <= box.dx + box.w + 1; ++rx) {
    for (int ry = box.dy + 2; ry >= box.dy - box.h - 1; --ry) {
      const int d = static_cast<int>(std::hypot(static_cast<float>(rx - cx), static_cast<float>(ry - cy)));
      if (d > r) continue;
      const int X = x + rx;
      const int Y = y + ry;
      if (d > r / 2 && !(mRandom->noise(0.1f * X, 0.1f * Y, 0) > 0.1)) continue;
      const bool inside = mBlocks.inBounds(X, Y);
      if (inside && !IsEmptyBlock(mBlocks.at(X, Y).background)) mBlocks.at(X, Y).writeBackground(Block(71));
      const bool cobweb = mRandom->uniform() > 0.98;
      if (inside && cobweb && IsEmptyBlock(mBlocks.at(X, Y).foreground)) mBlocks.at(X, Y).writeForeground(Block(257));
    }
  }
  return true;
}

void ForestGenerator::placeHusks() {
  static const ResourceID kHusks[4] = {
      GetResourceID("template/forest_features/husk_1"), GetResourceID("template/forest_features/husk_2"),
      GetResourceID("template/forest_features/husk_3"), GetResourceID("template/forest_features/husk_4")};
  const int target = mRandom->uniform() < 0.25 ? 0 : mRandom->uniformInt(8, 16);
  const std::vector<int> order = mRandom->shuffledRange(0, static_cast<int>(mCaves.caves.size()) - 1);
  const bool alternative = region().attributes.variant == 64;
  static constexpr int kNx[4] = {-1, 1, 0, 0};
  static constexpr int kNy[4] = {0, 0, 1, -1};
  int placed = 0;
  for (const int index : order) {
    if (placed >= target) break;
    const BlockCluster& cave = mCaves.caves[index];
    if (cave.count < 15 && mRandom->uniform() > 0.5) continue;
    if (cave.count < 30 && mRandom->uniform() > 0.3) continue;
    if (!mUserBlocks.inBounds(cave.x, cave.y)) continue;
    const UserBlock& user = mUserBlocks.at(cave.x, cave.y);
    if (!(user.kind == 5 || user.nearHive || (user.kind == 3 && mRandom->uniform() < 0.05))) continue;
    const int r = static_cast<int>(std::ceil(std::sqrt(cave.count)));
    const int attempts = r < 10 ? 1 : r <= 15 ? 2 : r / 10;
    for (int attempt = 0; attempt < attempts && placed < target; ++attempt) {
      const double ox = mRandom->uniformReal(-1, 1) * r / 3;
      const double oy = mRandom->uniformReal(-1, 1) * r / 3;
      const int sx = static_cast<int>(cave.x + ox);
      const int sy = static_cast<int>(cave.y + oy);
      const float angle = static_cast<float>(mRandom->uniformReal(0, 2 * std::numbers::pi));
      const float c = std::cos(angle);
      const float s = std::sin(angle);
      bool done = false;
      for (int j = 0; j <= r && !done; ++j) {
        const int px = sx + static_cast<int>(j * c);
        const int py = sy + static_cast<int>(j * s);
        if (!mBlocks.inBounds(px, py) || mBlocks.at(px, py).foreground.type != 0) continue;
        for (int k = 0; k < 4 && !done; ++k) {
          const int nx = px + kNx[k];
          const int ny = py + kNy[k];
          if (!mBlocks.inBounds(nx, ny) || mBlocks.at(nx, ny).foreground.type == 0) continue;
          StampOptions options;
          options.replaceBelowMiningLevel = 0;
          const Template* husk = GetTemplate(kHusks[mRandom->uniformInt(0, 3)]);
          if (husk == nullptr) continue;
          StampResult stamp = StampTemplate(mBlocks, *mRandom, husk, px, py, StampMode::Normal, options);
          if (!stamp.success) continue;
          if (alternative) {
            const sf::IntRect& b = stamp.bounds;
            for (int x = b.left; x <= b.left + b.width; ++x) {
              for (int y = b.top; y <= b.top + b.height; ++y) {
                if (!mBlocks.inBounds(x, y)) continue;
                Block& block = mBlocks.at(x, y).foreground;
                if (block.type == 99) {
                  block = Block(100, block);
                } else if (block.type == 104) {
                  block = Block(101, block);
                }
              }
            }
          }
          for (WorldObjectInfo& object : stamp.objects) {
            if (canPlaceWorldObject(object.layer, object).ok) insertWorldObject(object.layer, object);
          }
          done = true;
        }
      }
      if (done) ++placed;
    }
  }
}

}  // namespace tq
