#include "tq/scene/region/actions/felling.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "tq/common/data/resourceid.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

// More wood than the largest tree holds is a building, not a tree; more
// leaves than a crown holds, a hedge or a roof of leaves.
constexpr std::size_t kMostWood = 512;
constexpr std::size_t kMostLeaves = 2048;

// By resource name, so that a block table of other ids reads the same.
using NameSet = std::unordered_set<ResourceID>;

NameSet Named(std::initializer_list<const char*> keys) {
  NameSet set;
  for (const char* key : keys) set.insert(GetResourceID(std::string("block/") + key));
  return set;
}

const NameSet& WoodNames() {
  static const NameSet set =
      Named({"lumber", "lumber_slope", "ghost_lumber", "ghost_lumber_slope", "ironoak_lumber", "ironoak_lumber_slope",
             "bloodoak_lumber", "bloodoak_lumber_slope", "ironoak", "ironoak_slope", "ironoak_2", "ironoak_2_slope",
             "mangrove", "mangrove_slope"});
  return set;
}

const NameSet& LeafNames() {
  static const NameSet set = Named({"leaves", "leaves_slope", "ghost_leaves", "ghost_leaves_slope", "ironoak_leaves",
                                    "ironoak_leaves_slope", "bloodoak_leaves", "bloodoak_leaves_slope"});
  return set;
}

std::int64_t Key(int x, int y) {
  return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::int64_t>(static_cast<std::uint32_t>(y));
}

using CellSet = std::unordered_set<std::int64_t>;

constexpr int kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int kAround[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// A block a tree stands on: anything solid that is not a tree.
bool IsGround(const Block& block) {
  if (block.type == 0 || IsTreeWood(block.type) || IsTreeLeaves(block.type)) return false;
  return GetBlockInfo(block.type, true).collision != COLLISION_TYPE_NONE;
}

// The cells joined to (x, y) whose blocks pass `belongs`, through the given
// neighbours, at most `most` + 1 of them; each is added to `seen`.
template <std::size_t N>
std::vector<sf::Vector2i> Flood(int x, int y, const int (&steps)[N][2], const CellSet& cut,
                                const ForegroundReader& read, bool (*belongs)(std::uint16_t), CellSet& seen,
                                std::size_t most) {
  std::vector<sf::Vector2i> cells{{x, y}};
  seen.insert(Key(x, y));
  for (std::size_t i = 0; i < cells.size() && cells.size() <= most; ++i) {
    const sf::Vector2i at = cells[i];
    for (const auto& step : steps) {
      const int nx = at.x + step[0];
      const int ny = at.y + step[1];
      const std::int64_t key = Key(nx, ny);
      if (cut.count(key) != 0 || seen.count(key) != 0) continue;
      if (!belongs(read(nx, ny).type)) continue;
      seen.insert(key);
      cells.push_back({nx, ny});
    }
  }
  return cells;
}

}  // namespace

bool IsTreeWood(std::uint16_t type) {
  return type != 0 && WoodNames().count(GetBlockInfo(type, true).resourceId) != 0;
}

bool IsTreeLeaves(std::uint16_t type) {
  return type != 0 && LeafNames().count(GetBlockInfo(type, true).resourceId) != 0;
}

std::vector<sf::Vector2i> FelledTreeCells(int x, int y, const ForegroundReader& read) {
  const CellSet cut{Key(x, y)};
  const auto readCell = [&](int cx, int cy) { return cut.count(Key(cx, cy)) != 0 ? Block() : read(cx, cy); };

  // Every piece of wood the cut touches; those standing nowhere fall.
  CellSet wood;
  CellSet fallingWood;
  std::vector<sf::Vector2i> falling;
  for (const auto& step : kAround) {
    const int nx = x + step[0];
    const int ny = y + step[1];
    if (wood.count(Key(nx, ny)) != 0 || !IsTreeWood(readCell(nx, ny).type)) continue;
    const std::vector<sf::Vector2i> piece = Flood(nx, ny, kAround, cut, read, IsTreeWood, wood, kMostWood);
    bool stands = piece.size() > kMostWood;
    for (std::size_t i = 0; i < piece.size() && !stands; ++i) {
      const sf::Vector2i at = piece[i];
      stands = readCell(at.x, at.y).locked || IsGround(readCell(at.x, at.y - 1));
    }
    if (stands) continue;
    for (const sf::Vector2i& at : piece) fallingWood.insert(Key(at.x, at.y));
    falling.insert(falling.end(), piece.begin(), piece.end());
  }

  // The leaves round the cut and the falling wood, crown by crown. Each
  // leaf of a crown belongs to the wood nearest to it (counted in steps
  // from leaf to leaf; a tie to the standing wood): those whose wood falls
  // fall with it, also when no wood is left beside them, and the others
  // stay. A crown resting on the ground (a bush) stays whole.
  const bool cutWood = IsTreeWood(read(x, y).type);
  const auto fallingAt = [&](int ax, int ay) {
    return fallingWood.count(Key(ax, ay)) != 0 || (cutWood && ax == x && ay == y);
  };
  CellSet leaves;
  std::vector<sf::Vector2i> sources{{x, y}};
  sources.insert(sources.end(), falling.begin(), falling.end());
  for (const sf::Vector2i& source : sources) {
    for (const auto& step : kAround) {
      const int nx = source.x + step[0];
      const int ny = source.y + step[1];
      if (leaves.count(Key(nx, ny)) != 0 || !IsTreeLeaves(readCell(nx, ny).type)) continue;
      const std::vector<sf::Vector2i> crown = Flood(nx, ny, kSides, cut, read, IsTreeLeaves, leaves, kMostLeaves);
      if (crown.size() > kMostLeaves) continue;
      bool grounded = false;
      for (std::size_t i = 0; i < crown.size() && !grounded; ++i) {
        grounded = IsGround(readCell(crown[i].x, crown[i].y - 1));
      }
      if (grounded) continue;

      // Standing wood's leaves first, so that they win a tie.
      std::unordered_map<std::int64_t, bool> fallsWith;  // leaf -> its wood falls
      std::vector<sf::Vector2i> queue;
      for (const bool withFalling : {false, true}) {
        for (const sf::Vector2i& leaf : crown) {
          if (fallsWith.count(Key(leaf.x, leaf.y)) != 0) continue;
          bool touches = false;
          for (const auto& around : kAround) {
            const int ax = leaf.x + around[0];
            const int ay = leaf.y + around[1];
            touches = withFalling ? fallingAt(ax, ay) : !fallingAt(ax, ay) && IsTreeWood(readCell(ax, ay).type);
            if (touches) break;
          }
          if (!touches) continue;
          fallsWith[Key(leaf.x, leaf.y)] = withFalling;
          queue.push_back(leaf);
        }
      }
      const bool anyFalls = std::any_of(fallsWith.begin(), fallsWith.end(), [](const auto& e) { return e.second; });
      if (!anyFalls) continue;
      const CellSet inCrown = [&] {
        CellSet set;
        for (const sf::Vector2i& leaf : crown) set.insert(Key(leaf.x, leaf.y));
        return set;
      }();
      for (std::size_t i = 0; i < queue.size(); ++i) {
        const bool withFalling = fallsWith[Key(queue[i].x, queue[i].y)];
        for (const auto& side : kSides) {
          const int ax = queue[i].x + side[0];
          const int ay = queue[i].y + side[1];
          const std::int64_t key = Key(ax, ay);
          if (inCrown.count(key) == 0 || fallsWith.count(key) != 0) continue;
          fallsWith[key] = withFalling;
          queue.push_back({ax, ay});
        }
      }
      // Leaves no wood reaches fall with the crown that let them go.
      for (const sf::Vector2i& leaf : crown) {
        const auto it = fallsWith.find(Key(leaf.x, leaf.y));
        if (it == fallsWith.end() || it->second) falling.push_back(leaf);
      }
    }
  }
  return falling;
}

}  // namespace tq
