#pragma once
// A dungeon generator for tests of its single passes: made through a front
// of the given region type, reset, its plan sized, palette at the defaults,
// and hand-made dungeons to rasterise.

#include <cstdint>
#include <deque>
#include <memory>

#include "generator/support/generator_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "tq/generator/dungeon/dungeongenerator.h"
#include "tq/generator/framework/worldgenerator.h"

namespace tq::test {

enum class DungeonKind { Tomb, Ruins, Castle, Cathedral };

// A region of the kind; a castle is a ruins region of structure style 8.
inline Region DungeonKindRegion(DungeonKind kind, std::uint32_t seed) {
  Region region = MakeRegion(kind == DungeonKind::Tomb        ? RegionType::SubTomb
                             : kind == DungeonKind::Cathedral ? RegionType::SubPyreCathedral
                                                              : RegionType::SubRuins,
                             seed);
  if (kind == DungeonKind::Castle) region.attributes.styleA = 8;
  return region;
}

// Whether the generator takes its region for the kind.
inline bool IsDungeonKind(const DungeonGenerator& g, DungeonKind kind) {
  switch (kind) {
    case DungeonKind::Tomb: return g.isTomb();
    case DungeonKind::Ruins: return g.isRuins();
    case DungeonKind::Castle: return g.isCastle();
    case DungeonKind::Cathedral: return g.isCathedral();
  }
  return false;
}

// Groups of open plan cells (in a room or a tunnel), 4-connected.
inline int OpenPlanGroups(const Array2D<DungeonGenerator::PlanCell>& plan) {
  Array2D<char> seen(plan.width(), plan.height(), 0);
  const auto open = [&](int x, int y) {
    return plan.inBounds(x, y) && (plan.at(x, y).inRoom || plan.at(x, y).tunnel) && !seen.at(x, y);
  };
  int groups = 0;
  for (int x = 0; x < plan.width(); ++x) {
    for (int y = 0; y < plan.height(); ++y) {
      if (!open(x, y)) continue;
      ++groups;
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
  return groups;
}

class DungeonPassTest : public ToolkitTest {
 protected:
  DungeonGenerator& make(RegionType type, std::uint32_t seed) {
    SetWorldGeneratorFactoryForTests([](WorldGenerator& front, Random* random, RegionType) {
      return std::unique_ptr<WorldGeneratorImpl>(new DungeonGenerator(&front, random));
    });
    mRegion = MakeRegion(type, seed);
    DungeonGenerator* g = nullptr;
    try {
      g = &MakeFrontGenerator<DungeonGenerator>(mFront, mRegion);
    } catch (...) {
      SetWorldGeneratorFactoryForTests(nullptr);
      throw;
    }
    SetWorldGeneratorFactoryForTests(nullptr);
    g->resetForAttempt();
    random().seed(seed);
    g->mPlan.resize(g->mBlocks.width() / 4, g->mBlocks.height() / 4, DungeonGenerator::PlanCell{});
    return *g;
  }

  Random& random() { return mFront->random(); }

  // A dungeon of w x h cells, all of one type, no rooms, a free mask.
  static Dungeon Cells(int w, int h, DungeonCellType fill) {
    Dungeon d;
    d.width = w;
    d.height = h;
    d.cells.resize(w, h, fill);
    d.roomIds.resize(w, h, -1);
    d.spec.dimensions = {w, h};
    d.spec.mask.resize(w, h, DungeonMask::Free);
    return d;
  }

  // Adds a room of the kind over the cells of rect (y-up, rows top down).
  static void AddRoom(Dungeon& d, sf::IntRect rect, int kind) {
    const int id = static_cast<int>(d.rooms.size());
    DungeonRoom room;
    room.rect = rect;
    room.index = id;
    room.kind = kind;
    d.rooms.push_back(room);
    for (int x = rect.left; x < rect.left + rect.width; ++x) {
      for (int y = rect.top - rect.height + 1; y <= rect.top; ++y) {
        d.cells.at(x, y) = DungeonCellType::Room;
        d.roomIds.at(x, y) = id;
      }
    }
  }

  Region mRegion;
  std::unique_ptr<WorldGenerator> mFront;
};

}  // namespace tq::test
