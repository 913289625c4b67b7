#include "tq/generator/toolkit/dungeonlayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "generator/support/dungeon_specs.h"
#include "system/support/package_fixture.h"
#include "tq/common/random/random.h"
#include "tq/generator/shapes/rectangles.h"

namespace tq {
namespace {

using Cell = DungeonCellType;

char CellGlyph(Cell c) {
  switch (c) {
    case Cell::Empty: return '#';
    case Cell::Open: return ',';
    case Cell::Room: return '.';
    case Cell::Wall: return '+';
    case Cell::SideDoor: return '|';
    case Cell::Hatch: return '-';
    case Cell::Rubble: return '%';
    case Cell::Tunnel: return '~';
  }
  return '?';
}

// The grid as text, top row first.
std::string Picture(const Dungeon& d) {
  std::string text;
  for (int y = d.height - 1; y >= 0; --y) {
    for (int x = 0; x < d.width; ++x) text += CellGlyph(d.cells.at(x, y));
    text += '\n';
  }
  return text;
}

Dungeon DungeonOfSeed(const DungeonSpec& spec, std::uint32_t seed) {
  Random random(seed);
  return GenerateDungeon(spec, random);
}

// A spec whose grid is one band of one leaf: every room it makes is the whole
// grid, or what a mask leaves of it.
DungeonSpec SingleLeafSpec(int width, int height) {
  DungeonSpec spec;
  spec.dimensions = {width, height};
  spec.minRoomWidth = width / 2 + 1;
  spec.minRoomHeight = 3;
  spec.bandMean = height;
  spec.bandSigma = 0;
  spec.mask.resize(width, height, DungeonMask::Free);
  return spec;
}

bool Contains(const sf::IntRect& outer, const sf::IntRect& inner) {
  return inner.left >= outer.left && inner.left + inner.width <= outer.left + outer.width && inner.top <= outer.top &&
         inner.top - inner.height >= outer.top - outer.height;
}

// ---- Invariants over the generator's specs ---------------------------------------

TEST(DungeonLayoutTest, LayoutsOfEveryKindAndSizeAreSound) {
  const std::set<Cell> listed = {Cell::Empty,    Cell::Open,  Cell::Room,   Cell::Wall,
                                 Cell::SideDoor, Cell::Hatch, Cell::Rubble, Cell::Tunnel};
  for (const test::DungeonLayoutCase& layout : test::kDungeonLayouts) {
    for (int band = 0; band < 3; ++band) {
      DungeonSpec spec = test::LayoutSpec(layout);
      if (band > 0) test::BlockMiddleBand(spec, band == 1);
      for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(std::string(layout.name) + ", band " + std::to_string(band) + ", seed " + std::to_string(seed));
        const Dungeon d = DungeonOfSeed(spec, seed);
        const int n = static_cast<int>(d.rooms.size());
        ASSERT_GT(n, 0);
        int used = 0;
        for (int i = 0; i < n; ++i) {
          const DungeonRoom& room = d.rooms[static_cast<std::size_t>(i)];
          EXPECT_EQ(room.index, i);
          EXPECT_GE(room.kind, 1);
          EXPECT_LE(room.kind, 4);
          const sf::IntRect grown{room.rect.left - 1, room.rect.top + 1, room.rect.width + 2, room.rect.height + 2};
          EXPECT_TRUE(Contains(d.bounds, grown)) << "room " << i;
          used += room.used ? 1 : 0;
          for (int j = i + 1; j < n; ++j) {
            EXPECT_FALSE(RectsIntersect(room.rect, d.rooms[static_cast<std::size_t>(j)].rect)) << i << " and " << j;
          }
          for (const DungeonRoomLink& link : room.links) {
            ASSERT_GE(link.room, 0);
            ASSERT_LT(link.room, n);
            const auto& other = d.rooms[static_cast<std::size_t>(link.room)].links;
            const auto back = std::find_if(other.begin(), other.end(), [&](const auto& l) { return l.room == i; });
            ASSERT_NE(back, other.end()) << "link " << i << " -> " << link.room << " has no way back";
            EXPECT_EQ(back->open, link.open);
            EXPECT_EQ(back->side, link.side ^ 1);
            EXPECT_EQ(back->doorX, link.doorX);
            EXPECT_EQ(back->doorY, link.doorY);
            EXPECT_EQ(back->opening, link.opening);
          }
        }
        EXPECT_EQ(d.usedRoomCount, used);
        for (int x = 0; x < d.width; ++x) {
          for (int y = 0; y < d.height; ++y) {
            EXPECT_EQ(listed.count(d.cells.at(x, y)), 1u) << x << "," << y;
            EXPECT_GE(d.roomIds.at(x, y), -1);
            EXPECT_LT(d.roomIds.at(x, y), n);
          }
        }
        for (const DungeonDoor& door : d.doors) {
          const bool hatch = door.inWall == 0;
          const int a = d.roomIds.at(door.x - (hatch ? 0 : 1), door.y - (hatch ? 1 : 0));
          const int b = d.roomIds.at(door.x + (hatch ? 0 : 1), door.y + (hatch ? 1 : 0));
          EXPECT_TRUE(a >= 0 && b >= 0 && a != b) << "door at " << door.x << "," << door.y << "\n" << Picture(d);
          // A later tunnel through a filled room may run over a door.
          const Cell c = d.cells.at(door.x, door.y);
          EXPECT_TRUE(c == (hatch ? Cell::Hatch : Cell::SideDoor) || c == Cell::Tunnel)
              << "door at " << door.x << "," << door.y << "\n" << Picture(d);
        }
      }
    }
  }
}

TEST(DungeonLayoutTest, TheSameSeedGivesTheSameDungeon) {
  DungeonSpec spec = test::LayoutSpec(test::kDungeonLayouts[2]);
  test::BlockMiddleBand(spec, true);
  const Dungeon a = DungeonOfSeed(spec, 99);
  const Dungeon b = DungeonOfSeed(spec, 99);
  EXPECT_TRUE(a.cells == b.cells);
  EXPECT_TRUE(a.roomIds == b.roomIds);
  EXPECT_TRUE(a.spec.mask == b.spec.mask);
  ASSERT_EQ(a.doors.size(), b.doors.size());
  for (std::size_t i = 0; i < a.doors.size(); ++i) {
    EXPECT_EQ(a.doors[i].x, b.doors[i].x);
    EXPECT_EQ(a.doors[i].y, b.doors[i].y);
  }
  EXPECT_FALSE(a.cells == DungeonOfSeed(spec, 100).cells);
}

// A fixed seed pins the order of every draw: intact, ruined and filled rooms,
// a breach, doors, hatches and tunnels.
TEST(DungeonLayoutTest, AFixedSeedGivesTheRecordedLayout) {
  DungeonSpec spec = test::LayoutSpec(test::kDungeonLayouts[0]);
  spec.ruinThreshold = 0.0;
  spec.fillChance = 0.6;
  spec.archChance = 0.5;
  spec.dropOrphans = false;
  const Dungeon d = DungeonOfSeed(spec, 7);
  EXPECT_EQ(Picture(d),
            ".......,...........+%%%%%%%%%%%%\n"
            ".......,...........+%%%%%%%%%%%%\n"
            ".......,...........+%%%%%%%%%%%%\n"
            ".......,...........|~~~~~~~%%%%%\n"
            ".......++++++++++++~~~~~~~~~~%%%\n"
            ".......+############%%%%~~~~~~%%\n"
            ".......+############%%%%%%~~~~%%\n"
            ".......+############%%%%%%,~~~~~\n"
            "+-++++++############~~~~~~~~~~~~\n"
            "...........~%%%%%%%~%%%%%~~~~~~~\n"
            "...........~%%%%%%%~%%%%%~~~~~~~\n"
            "...........~%%%%%%%~%%%%%~~~%%%%\n"
            "...........~,~~~%%%~%%%%%~~~%%%%\n"
            "...........~~~~~~%%~%%%%%~~~%%%%\n"
            "...........~~~~~~~~~~~~~~~~~%%%%\n"
            "...........~~~~~~~~~~~~~~~~%%%%%\n"
            "###########~~~######%%%%%%%%%%%%\n"
            "####################%%%%%%%%%%%%\n"
            "####################%%%%%%%%%%%%\n"
            "####################%%%%%%%%%%%%\n")
      << Picture(d);
  EXPECT_EQ(d.rooms.size(), 6u);
  EXPECT_EQ(d.doors.size(), 3u);
}

// The same for larger layouts, as a digest of their cells and owners.
TEST(DungeonLayoutTest, LargeLayoutsKeepTheirRecordedDigest) {
  const DungeonSpec spec = test::LayoutSpec(test::kDungeonLayouts[4]);
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    const Dungeon d = DungeonOfSeed(spec, seed);
    for (int x = 0; x < d.width; ++x) {
      for (int y = 0; y < d.height; ++y) {
        for (const int v : {static_cast<int>(d.cells.at(x, y)), d.roomIds.at(x, y)}) {
          hash = (hash ^ static_cast<std::uint32_t>(v)) * 1099511628211ull;
        }
      }
    }
  }
  EXPECT_EQ(hash, 13048999332383215696ull);
}

// Rooms that no path reaches never open a link of their own: the share of
// passes done is a ratio of two counts, 0 on every pass.
TEST(DungeonLayoutTest, RoomsOffEveryPathStayClosed) {
  const DungeonSpec spec = test::LayoutSpec(test::kDungeonLayouts[5]);  // no ruins to merge
  std::size_t unused = 0;
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    const Dungeon d = DungeonOfSeed(spec, seed);
    for (const DungeonRoom& room : d.rooms) {
      if (room.used || room.links.empty()) continue;
      ++unused;
      EXPECT_EQ(room.kind, 4);
      for (const DungeonRoomLink& link : room.links) EXPECT_FALSE(link.open) << "seed " << seed;
    }
  }
  EXPECT_GT(unused, 10u);
}

// ---- Bands and partitions ---------------------------------------------------------

TEST(DungeonLayoutTest, BandsWithoutDeviationHaveTheMeanHeightAndASolidRowBetween) {
  const struct {
    double bandMean;
    int maxRoomHeight;
    bool snapToFour;
    int bandHeight;
  } cases[] = {
      {5.0, -1, false, 5}, {5.7, -1, false, 5}, {5.0, 6, false, 6},
      {5.0, -1, true, 7},  {2.0, -1, true, 3},  {8.0, -1, true, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("mean " + std::to_string(c.bandMean) + (c.snapToFour ? ", snapped" : ""));
    DungeonSpec spec;
    spec.dimensions = {40, 40};
    spec.bandMean = c.bandMean;
    spec.bandSigma = 0;
    spec.maxRoomHeight = c.maxRoomHeight;
    spec.maxRoomWidth = c.maxRoomHeight == -1 ? -1 : 100;
    spec.snapToFour = c.snapToFour;
    spec.minRoomHeight = c.bandHeight;  // no cuts across a band
    spec.minRoomWidth = 4;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
      const Dungeon d = DungeonOfSeed(spec, seed);
      ASSERT_FALSE(d.rooms.empty());
      for (const DungeonRoom& room : d.rooms) {
        EXPECT_EQ(room.rect.height, c.bandHeight);
        // Bands start at 0, h + 1, 2 (h + 1), ...: the rows between stay solid.
        EXPECT_EQ((room.rect.top - room.rect.height + 1) % (c.bandHeight + 1), 0) << "top " << room.rect.top;
      }
    }
  }
}

TEST(DungeonLayoutTest, BandHeightsStayWithinTwiceTheMean) {
  DungeonSpec spec;
  spec.dimensions = {40, 60};
  spec.bandMean = 5;
  spec.bandSigma = 50;
  spec.minRoomHeight = 6;  // no cuts across a band
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    for (const DungeonRoom& room : DungeonOfSeed(spec, seed).rooms) {
      EXPECT_GE(room.rect.height, 6);
      EXPECT_LE(room.rect.height, 10);
    }
  }
}

TEST(DungeonLayoutTest, ALeafOverBlockedCellsGrowsTheRectangleOfItsFirstFreeCell) {
  using M = DungeonMask;
  const struct {
    const char* name;
    std::vector<sf::IntRect> blocked;  // rectangles of blocked mask cells
    std::vector<sf::IntRect> outside;  // rectangles of Outside cells
    std::vector<sf::IntRect> rooms;
  } cases[] = {
      {"free", {}, {}, {{0, 7, 12, 8}}},
      {"blocked left columns and a notch", {{0, 7, 2, 8}, {6, 7, 6, 1}}, {}, {{2, 7, 4, 8}}},
      // Grown from (0, 5), not the larger free area right of the blocked column.
      {"blocked top-left corner and column", {{0, 7, 1, 2}, {5, 3, 1, 4}}, {}, {{0, 5, 5, 6}}},
      {"only two columns free", {{0, 7, 4, 8}, {6, 7, 6, 8}}, {}, {}},
      {"only two rows free", {{0, 7, 12, 6}}, {}, {}},
      {"everything blocked", {{0, 7, 12, 8}}, {}, {}},
      {"open side cells count as free", {{0, 7, 1, 8}}, {{1, 7, 11, 2}}, {{1, 7, 11, 8}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DungeonSpec spec = SingleLeafSpec(12, 8);
    auto fill = [&](const std::vector<sf::IntRect>& rects, M value) {
      for (const sf::IntRect& r : rects) {
        for (int x = r.left; x < r.left + r.width; ++x) {
          for (int y = r.top; y > r.top - r.height; --y) spec.mask.at(x, y) = value;
        }
      }
    };
    fill(c.blocked, M::Blocked);
    fill(c.outside, M::Outside);
    const Dungeon d = DungeonOfSeed(spec, 3);
    ASSERT_EQ(d.rooms.size(), c.rooms.size());
    for (std::size_t i = 0; i < c.rooms.size(); ++i) EXPECT_EQ(d.rooms[i].rect, c.rooms[i]);
  }
}

TEST(DungeonLayoutTest, WithoutAMaskEveryRoomIsALeftEdgeRoomAndNothingIsMarkedToExtend) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    const Dungeon d = DungeonOfSeed(DungeonSpec(), seed);
    ASSERT_GT(d.rooms.size(), 1u);
    for (const DungeonRoom& room : d.rooms) {
      EXPECT_TRUE(room.edge);
      EXPECT_FALSE(room.edgeRight);
      EXPECT_FALSE(room.extend);
    }
  }
}

// A mask of width 0 is no mask: the same draws, the same dungeon.
TEST(DungeonLayoutTest, AnEmptyMaskIsNoMask) {
  DungeonSpec spec;
  spec.mask.resize(0, 7, DungeonMask::Blocked);
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    EXPECT_TRUE(DungeonOfSeed(spec, seed).cells == DungeonOfSeed(DungeonSpec(), seed).cells);
  }
}

TEST(DungeonLayoutDeathTest, AMaskOfAnotherSizeIsAFailedCheck) {
  DungeonSpec spec;
  spec.mask.resize(32, 31, DungeonMask::Free);
  EXPECT_DEATH(test::DiesByFatal([&] { DungeonOfSeed(spec, 1); }),
               "Check failed: \\(dungeon.spec.mask.w == dungeon.spec.dimensions.x && dungeon.spec.mask.h == "
               "dungeon.spec.dimensions.y\\): GenerateDungeon:: Dungeon mask has different dimensions to dungeon!");
}

// ---- Doors, kinds and carving -------------------------------------------------------

// Every link between two intact rooms on a path, with a door cell.
std::vector<std::pair<int, const DungeonRoomLink*>> IntactPassages(const Dungeon& d) {
  std::vector<std::pair<int, const DungeonRoomLink*>> passages;
  for (const DungeonRoom& room : d.rooms) {
    if (room.kind != 1) continue;
    for (const DungeonRoomLink& link : room.links) {
      if (link.room > room.index && link.open && link.doorX != -1 &&
          d.rooms[static_cast<std::size_t>(link.room)].kind == 1) {
        passages.emplace_back(room.index, &link);
      }
    }
  }
  return passages;
}

TEST(DungeonLayoutTest, IntactRoomsShareADoorOrABreachByTheArchChance) {
  for (const double archChance : {0.0, 1.0}) {
    SCOPED_TRACE("arch chance " + std::to_string(archChance));
    DungeonSpec spec = test::LayoutSpec(test::kDungeonLayouts[6]);  // only intact rooms
    spec.archChance = archChance;
    std::size_t passages = 0;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      const Dungeon d = DungeonOfSeed(spec, seed);
      for (const auto& [index, link] : IntactPassages(d)) {
        ++passages;
        // Copied: clang 14 captures no structured binding.
        const DungeonRoomLink* const passage = link;
        const bool door = std::any_of(d.doors.begin(), d.doors.end(), [&](const DungeonDoor& door) {
          return door.x == passage->doorX && door.y == passage->doorY;
        });
        EXPECT_EQ(door, archChance == 0.0) << "rooms " << index << " and " << link->room;
        if (archChance == 0.0) {
          EXPECT_EQ(link->opening, sf::IntRect(link->doorX, link->doorY, 1, 1));
        } else {
          EXPECT_EQ(d.cells.at(link->doorX, link->doorY), Cell::Open);
          EXPECT_GE(link->opening.width * link->opening.height, 1);
        }
      }
    }
    EXPECT_GT(passages, 100u);
  }
}

TEST(DungeonLayoutTest, SideDoorsOfIntactRoomsLieOnTheLowestCommonRow) {
  DungeonSpec spec = test::LayoutSpec(test::kDungeonLayouts[3]);
  std::size_t checked = 0;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    const Dungeon d = DungeonOfSeed(spec, seed);
    for (const DungeonRoom& room : d.rooms) {
      for (const DungeonRoomLink& link : room.links) {
        const DungeonRoom& other = d.rooms[static_cast<std::size_t>(link.room)];
        if (link.side < 2 || link.doorX == -1 || (room.kind != 1 && other.kind != 1)) continue;
        const int bottom = std::max(room.rect.top - room.rect.height + 1, other.rect.top - other.rect.height + 1);
        EXPECT_EQ(link.doorY, bottom) << "rooms " << room.index << " and " << link.room;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 100u);
}

// Cells reachable from (x, y) through cells of the given kinds inside rect.
std::set<std::pair<int, int>> Reach(const Dungeon& d, int x, int y, const sf::IntRect& rect, std::set<Cell> through) {
  std::set<std::pair<int, int>> seen;
  std::vector<std::pair<int, int>> todo{{x, y}};
  while (!todo.empty()) {
    const auto [cx, cy] = todo.back();
    todo.pop_back();
    if (!Contains(rect, {cx, cy, 1, 1}) || !through.count(d.cells.at(cx, cy)) || !seen.insert({cx, cy}).second) {
      continue;
    }
    todo.insert(todo.end(), {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}});
  }
  return seen;
}

TEST(DungeonLayoutTest, FilledRoomsAreRubbleWithTunnelsFromTheCentreToEveryDoor) {
  DungeonSpec spec = test::LayoutSpec(test::kDungeonLayouts[3]);
  spec.ruinThreshold = 0.0;  // about half the rooms fall into ruin
  spec.fillChance = 1.0;     // and every ruin is filled
  std::size_t filled = 0;
  std::size_t doubled = 0;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    const Dungeon d = DungeonOfSeed(spec, seed);
    for (const DungeonRoom& room : d.rooms) {
      if (room.kind != 3) continue;
      ++filled;
      const sf::IntRect& r = room.rect;
      const sf::IntRect withWalls{r.left - 1, r.top + 1, r.width + 2, r.height + 2};
      const int cx = r.left + r.width / 2;
      const int cy = r.top - r.height / 2;
      // Every tunnel's first brush covers the centre or the cell below it.
      const std::set<Cell> passable = {Cell::Tunnel, Cell::Open, Cell::Hatch, Cell::SideDoor};
      auto reached = Reach(d, cx, cy, withWalls, passable);
      reached.merge(Reach(d, cx, cy - 1, withWalls, passable));
      for (int x = r.left; x < r.left + r.width; ++x) {
        for (int y = r.top; y > r.top - r.height; --y) {
          const Cell c = d.cells.at(x, y);
          EXPECT_TRUE(c == Cell::Rubble || c == Cell::Tunnel || c == Cell::Open) << x << "," << y;
        }
      }
      for (const DungeonRoomLink& link : room.links) {
        if (!link.open || link.doorX == -1) continue;
        EXPECT_TRUE(reached.count({link.doorX, link.doorY}))
            << "room " << room.index << ", door " << link.doorX << "," << link.doorY << "\n" << Picture(d);
        const DungeonRoom& other = d.rooms[static_cast<std::size_t>(link.room)];
        if (other.kind == 3) {
          EXPECT_NE(d.cells.at(link.doorX, link.doorY), Cell::Hatch);
          EXPECT_NE(d.cells.at(link.doorX, link.doorY), Cell::SideDoor);
        }
        if (other.kind == 1) {
          // The intact room does not close the link for the filled one: when it
          // comes first, both enter the door.
          const auto count = std::count_if(d.doors.begin(), d.doors.end(), [&](const DungeonDoor& door) {
            return door.x == link.doorX && door.y == link.doorY;
          });
          EXPECT_EQ(count, other.index < room.index ? 2 : 1);
          doubled += count == 2 ? 1 : 0;
        }
      }
    }
  }
  EXPECT_GT(filled, 20u);
  EXPECT_GT(doubled, 5u);
}

TEST(DungeonLayoutTest, WallsGoIntoBlockedCellsOnlyWhenTheSpecAllowsIt) {
  for (const bool wallsIntoMask : {false, true}) {
    SCOPED_TRACE(wallsIntoMask ? "walls into the mask" : "walls kept out");
    DungeonSpec spec = test::LayoutSpec(test::kDungeonLayouts[6]);
    spec.wallsIntoMask = wallsIntoMask;
    test::BlockMiddleBand(spec, true);
    for (int y = 0; y < spec.dimensions.y; ++y) spec.mask.at(spec.dimensions.x - 1, y) = DungeonMask::Blocked;
    std::size_t cleared = 0;
    std::size_t faced = 0;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
      const Dungeon d = DungeonOfSeed(spec, seed);
      // Intact rooms wall off their own cells that face a blocked cell (the
      // grid wraps round).
      auto blocked = [&](int x, int y) {
        return d.spec.mask.at((x + d.width) % d.width, (y + d.height) % d.height) == DungeonMask::Blocked;
      };
      for (const DungeonRoom& room : d.rooms) {
        if (room.kind != 1) continue;
        const sf::IntRect& r = room.rect;
        for (int x = r.left; x < r.left + r.width; ++x) {
          for (int y = r.top; y > r.top - r.height; --y) {
            const bool facing = (y == r.top && blocked(x, y + 1)) || (y == r.top - r.height + 1 && blocked(x, y - 1)) ||
                                (x == r.left && blocked(x - 1, y)) || (x == r.left + r.width - 1 && blocked(x + 1, y));
            if (!facing) continue;
            ++faced;
            EXPECT_EQ(d.cells.at(x, y), Cell::Wall) << "room " << room.index << " at " << x << "," << y;
          }
        }
      }
      for (int x = 0; x < d.width; ++x) {
        for (int y = 0; y < d.height; ++y) {
          const DungeonMask was = spec.mask.at(x, y);
          const DungeonMask now = d.spec.mask.at(x, y);
          if (d.cells.at(x, y) == Cell::Wall) {
            EXPECT_NE(now, DungeonMask::Blocked) << x << "," << y;
          }
          if (was != now) {
            EXPECT_EQ(was, DungeonMask::Blocked);
            EXPECT_EQ(now, DungeonMask::Free);
            ++cleared;
          }
        }
      }
    }
    if (wallsIntoMask) {
      EXPECT_GT(cleared, 0u);
    } else {
      EXPECT_EQ(cleared, 0u);
      EXPECT_GT(faced, 0u);
    }
  }
}

// ---- Single steps over a hand-made grid ----------------------------------------------

// A dungeon of the given rows (top row first) with no rooms.
Dungeon FromPicture(const std::vector<std::string>& rows) {
  Dungeon d;
  d.width = static_cast<int>(rows.front().size());
  d.height = static_cast<int>(rows.size());
  d.spec.dimensions = {d.width, d.height};
  d.cells.resize(d.width, d.height, Cell::Empty);
  d.roomIds.resize(d.width, d.height, -1);
  for (int y = 0; y < d.height; ++y) {
    for (int x = 0; x < d.width; ++x) {
      const char c = rows[static_cast<std::size_t>(d.height - 1 - y)][static_cast<std::size_t>(x)];
      for (const Cell cell : {Cell::Empty, Cell::Open, Cell::Room, Cell::Wall, Cell::SideDoor, Cell::Hatch,
                              Cell::Rubble, Cell::Tunnel}) {
        if (CellGlyph(cell) == c) d.cells.at(x, y) = cell;
      }
    }
  }
  return d;
}

TEST(DungeonLayoutTest, StripsOneCellThickAreKnockedOut) {
  // Cells outside the grid read as solid ground.
  Dungeon d = FromPicture({
      "...#..##",  // a strip down from the top; a block two cells thick stays
      "...#..##",
      "........",
      "#####...",  // a strip in from the left side
      "......#.",  // a single cell stays
      ".%%.....",  // rubble strips go too
      "......%.",  // a single rubble cell on the bottom row stays
  });
  RemoveSlivers(d);
  EXPECT_EQ(Picture(d),
            "...,..##\n"
            "...,..##\n"
            "........\n"
            ",,,,,...\n"
            "......#.\n"
            ".,,.....\n"
            "......%.\n");
}

TEST(DungeonLayoutTest, TunnelsFollowTheirBrushAndSpareWalls) {
  // Width 3 paints columns x - 1 .. x + 1 over rows y - 1 .. y of every step.
  Dungeon d = FromPicture({
      "#########",
      "#########",
      "###+#####",
      "#########",
      "#########",
  });
  d.spec.corridorWidth = 3;
  Random random(5);
  DigTunnel(d, random, 1, 3, 6, 3);
  EXPECT_EQ(Picture(d),
            "#########\n"
            "#~~~~~~~#\n"
            "#~~+~~~~#\n"
            "#########\n"
            "#########\n");
  // Width 1 paints the path alone, not its first cell.
  d = FromPicture({"#####", "#####"});
  d.spec.corridorWidth = 1;
  DigTunnel(d, random, 0, 0, 4, 0);
  EXPECT_EQ(Picture(d),
            "#####\n"
            "#~~~~\n");
}

TEST(DungeonLayoutTest, AStretchedRoomReachesTheGridsSideOrThirtyTwoColumns) {
  const struct {
    int left;
    bool right;
    int kind;
    int firstColumn;
    int lastColumn;
  } cases[] = {
      {10, false, 1, 0, 9},    // to the left side
      {40, false, 2, 8, 39},   // 32 columns
      {70, true, 1, 74, 79},   // to the right side
      {2, true, 3, 6, 37},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("room at " + std::to_string(c.left));
    Dungeon d = FromPicture(std::vector<std::string>(4, std::string(80, '#')));
    d.bounds = {-1, -1, -1, -1};
    DungeonRoom room;
    room.rect = {c.left, 2, 4, 2};
    room.kind = c.kind;
    room.extend = true;
    room.edgeRight = c.right;
    d.rooms.push_back(room);
    Random random(1);
    StretchEdgeRooms(d, random);
    EXPECT_TRUE(d.rooms[0].extended);
    const Cell written = c.kind == 1 ? Cell::Room : Cell::Open;
    for (int x = 0; x < d.width; ++x) {
      const bool stretched = x >= c.firstColumn && x <= c.lastColumn;
      EXPECT_EQ(d.cells.at(x, 2), stretched ? written : Cell::Empty) << x;
      EXPECT_EQ(d.cells.at(x, 1), stretched ? written : Cell::Empty) << x;
      EXPECT_EQ(d.cells.at(x, 3), Cell::Empty) << x;
      EXPECT_EQ(d.roomIds.at(x, 2), stretched && c.kind == 1 ? 0 : -1) << x;
    }
    EXPECT_LE(d.bounds.left, c.firstColumn);
    EXPECT_GE(d.bounds.left + d.bounds.width - 1, c.lastColumn);
  }
}

TEST(DungeonLayoutTest, AStretchStopsAtBlockedCellsAndOnlyEdgeRoomsDrawForIt) {
  Dungeon d = FromPicture(std::vector<std::string>(4, std::string(20, '#')));
  d.spec.mask.resize(20, 4, DungeonMask::Free);
  for (int y = 0; y < 4; ++y) d.spec.mask.at(3, y) = DungeonMask::Blocked;
  d.spec.mask.at(6, 2) = DungeonMask::Blocked;  // half a column still stretches
  DungeonRoom room;
  room.rect = {8, 2, 4, 2};
  room.kind = 1;
  room.extend = true;
  DungeonRoom inner = room;
  inner.rect = {14, 2, 3, 2};
  inner.index = 1;
  inner.extend = false;  // neither extending nor at an edge: no draw
  d.rooms = {room, inner};
  Random random(1);
  const Random before = random;
  StretchEdgeRooms(d, random);
  EXPECT_EQ(random.state, before.state);
  EXPECT_FALSE(d.rooms[1].extended);
  EXPECT_EQ(Picture(d),
            "####################\n"
            "####..#.############\n"
            "####....############\n"
            "####################\n");
}

// ---- Mask rectangle tests ---------------------------------------------------------

TEST(DungeonLayoutTest, MaskRectangleTestsReadTheDungeonsMask) {
  DungeonSpec spec = test::LayoutSpec(test::kDungeonLayouts[2]);  // 48 x 24
  test::BlockMiddleBand(spec, true);                             // columns 18 .. 29 blocked
  const Dungeon d = DungeonOfSeed(spec, 4);
  ASSERT_TRUE(d.spec.mask == spec.mask);  // no walls go into the mask
  const struct {
    sf::IntRect rect;
    bool notAllTwo;
    bool notAllZero;
  } cases[] = {
      {{18, 23, 12, 24}, false, true},  // the whole band
      {{17, 23, 2, 1}, true, true},     // one free column, one blocked
      {{0, 23, 18, 24}, true, false},   // everything left of it
      {{30, 10, 19, 3}, true, true},    // free, but one column past the grid
      {{20, 24, 2, 2}, true, true},     // one row above the grid
      {{20, 5, 0, 3}, false, false},    // empty rectangles test nothing
      {{0, 5, 3, -1}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rect.left) + "," + std::to_string(c.rect.top));
    EXPECT_EQ(DungeonRectNotAllTwo(d, c.rect), c.notAllTwo);
    EXPECT_EQ(DungeonRectNotAllZero(d, c.rect), c.notAllZero);
  }
}

}  // namespace
}  // namespace tq
