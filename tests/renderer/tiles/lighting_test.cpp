// Block light and object light of the centre chunk: the light step, sources
// and falloff read from a small world, spreading inside and across
// sub-chunks, and the corner light of the light quads.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "renderer/support/small_world.h"
#include "tq/common/random/random.h"
#include "tq/renderer/tiles/lightingmanager.h"
#include "tq/renderer/tiles/lightingmanager_spread.h"
#include "tq/renderer/tiles/subchunklight.h"
#include "tq/system/core/core.h"
#include "tq/world/world.h"

namespace tq {
namespace {

using lighting::LightStep;

// ---- the light step ----

TEST(LightStep, FactorsOfTurnSlopeAndFalloff) {
  struct Case {
    const char* what;
    int light, dirX, dirY, falloff, stepX, stepY, expected;
  };
  const Case cases[] = {
      {"source, sideways", 255, 0, 0, 32, 1, 0, 223},
      {"source, upwards", 255, 0, 0, 32, 0, -1, 223},
      {"source, downwards pays three quarters", 255, 0, 0, 32, 0, 1, 231},
      {"source, diagonal up pays 1.4", 255, 0, 0, 32, 1, -1, 211},
      {"source, diagonal down pays 1.4 x 0.75", 255, 0, 0, 32, -1, 1, 222},
      {"straight on", 200, 1, 0, 32, 1, 0, 168},
      {"45-degree bend pays 1.5", 200, 1, 0, 32, 1, 1, 200 - 50},  // 32 x 1.5 x 1.4 x 0.75 = 50.4
      {"right angle pays 3", 200, 1, 0, 32, 0, -1, 200 - 96},
      {"reversal pays 6", 200, 1, 0, 32, -1, 0, 200 - 192},
      {"object light behind a wall", 255, 0, 0, 48, 1, 0, 207},
      // 20 x 1.4 x 0.75 falls just below 21 in doubles: dim light loses 20,
      // bright light 21.
      {"loss just below a whole number, dim", 21, 0, 0, 20, -1, 1, 1},
      {"loss just below a whole number, bright", 255, 0, 0, 20, -1, 1, 234},
      {"blocking cell", 255, 0, 0, 255, 1, 0, 0},
      {"clear cell passes light unchanged", 137, 1, 1, 0, -1, -1, 137},
      {"below one gives nothing", 20, 0, 0, 32, 1, 0, 0},
      {"exactly one survives", 33, 0, 0, 32, 1, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LightStep(c.light, c.dirX, c.dirY, c.falloff, c.stepX, c.stepY), c.expected) << c.what;
  }
}

// ---- a hand-made chunk ----

void SetFalloff(LightChunk& chunk, int x, int y, int falloff) {
  chunk.falloff[LightChunk::cellIndex(x, y)] = static_cast<std::uint8_t>(falloff);
}

TEST(LightSpread, StopsAfterThirtyTwoWaves) {
  // A winding corridor through sub-chunk (2, 3) with clear cells (light
  // passes unchanged), so only the wave limit ends it.
  LightChunk chunk;
  const int x0 = 32;
  const int y0 = 48;
  std::array<std::array<bool, 16>, 16> open{};
  for (int ly = 0; ly < 16; ly += 2) {
    for (int lx = 0; lx < 16; ++lx) open[ly][lx] = true;
    if (ly + 1 < 16) open[ly + 1][(ly / 2) % 2 == 0 ? 15 : 0] = true;
  }
  for (int ly = 0; ly < 16; ++ly) {
    for (int lx = 0; lx < 16; ++lx) SetFalloff(chunk, x0 + lx, y0 + ly, open[ly][lx] ? 0 : 255);
  }
  chunk.source[LightChunk::cellIndex(x0, y0)] = 1;
  ASSERT_TRUE(lighting::ComputeInternal(chunk, 2, 3));

  // Waves reach the cells at that many steps; walls are reached but pass
  // nothing on.
  std::array<std::array<int, 16>, 16> steps;
  for (auto& row : steps) row.fill(-1);
  std::deque<std::pair<int, int>> queue{{0, 0}};
  steps[0][0] = 0;
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    if (!open[y][x]) continue;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx;
        const int ny = y + dy;
        if (nx < 0 || nx > 15 || ny < 0 || ny > 15 || steps[ny][nx] >= 0) continue;
        steps[ny][nx] = steps[y][x] + 1;
        queue.emplace_back(nx, ny);
      }
    }
  }
  int beyond = 0;
  for (int ly = 0; ly < 16; ++ly) {
    for (int lx = 0; lx < 16; ++lx) {
      const int s = steps[ly][lx];
      const int expected = s >= 0 && s <= lighting::kMaxWaves ? 255 : 0;
      if (s > lighting::kMaxWaves) ++beyond;
      EXPECT_EQ(chunk.getLight(x0 + lx, y0 + ly), expected) << lx << ", " << ly << " at " << s << " steps";
    }
  }
  EXPECT_GT(beyond, 0) << "the corridor must be longer than the wave limit";
}

TEST(LightSpread, CornerLightAcrossABorderGoesOnToTheDiagonalNeighbour) {
  // Light in the neighbour's facing edge cell at the corner: the pull seeds
  // our corner cell and flags the perpendicular side, so that the light
  // passes on into the sub-chunk diagonally across.
  struct Case {
    BorderDirection side;
    int position;  // along the edge
    BorderDirection flagged;
  };
  const Case cases[] = {
      {BorderDirection::Top, 0, BorderDirection::Left},     {BorderDirection::Top, 15, BorderDirection::Right},
      {BorderDirection::Bottom, 0, BorderDirection::Left},  {BorderDirection::Right, 0, BorderDirection::Bottom},
      {BorderDirection::Left, 15, BorderDirection::Top},    {BorderDirection::Top, 7, BorderDirection::Unknown},
  };
  for (const Case& c : cases) {
    LightChunk chunk;
    const int sx = 5;
    const int sy = 5;
    for (auto& flags : chunk.subChunks) std::fill(std::begin(flags.incoming), std::end(flags.incoming), false);
    for (int i = 0; i < LightChunk::kCells; ++i) chunk.falloff[i] = 32;
    const bool horizontal = c.side == BorderDirection::Top || c.side == BorderDirection::Bottom;
    const int edge = (c.side == BorderDirection::Top || c.side == BorderDirection::Right) ? 15 : 0;
    // Our edge cell, and the neighbour's cell facing it.
    const int ex = sx * 16 + (horizontal ? c.position : edge);
    const int ey = sy * 16 + (horizontal ? edge : c.position);
    const int nx = ex + BorderDx(c.side);
    const int ny = ey + BorderDy(c.side);
    chunk.internal[LightChunk::cellIndex(nx, ny)].light = 200;
    chunk.incoming(sx, sy, c.side) = true;

    ASSERT_TRUE(lighting::PullBorder(chunk, sx, sy, c.side));
    const LightCell& seeded = chunk.borderCell(c.side, ex, ey);
    EXPECT_EQ(seeded.light, LightStep(200, 0, 0, 32, BorderDx(c.side), BorderDy(c.side)));
    EXPECT_TRUE(seeded.seeded);
    EXPECT_TRUE(chunk.propagate(sx, sy, c.side));
    EXPECT_FALSE(chunk.incoming(sx, sy, c.side)) << "taken";
    for (int d = 0; d < 4; ++d) {
      const auto dir = static_cast<BorderDirection>(d);
      EXPECT_EQ(chunk.outgoing(sx, sy, dir), dir == c.flagged) << int(c.side) << " at " << c.position << ": " << d;
    }
  }
}

TEST(LightSpread, NothingEntersFromOutsideTheChunk) {
  LightChunk chunk;
  for (int i = 0; i < LightChunk::kCells; ++i) chunk.internal[i].light = 255;
  EXPECT_FALSE(lighting::PullBorder(chunk, 0, 3, BorderDirection::Left));
  EXPECT_FALSE(lighting::PullBorder(chunk, 15, 15, BorderDirection::Top));
  EXPECT_TRUE(chunk.incoming(0, 3, BorderDirection::Left)) << "the outer flags are never taken";
  // Only the outer flag left set: no work to wait for.
  for (const auto d : {BorderDirection::Top, BorderDirection::Bottom, BorderDirection::Right}) {
    chunk.incoming(0, 3, d) = false;
  }
  EXPECT_FALSE(chunk.hasPendingWork(0, 3, SubChunkRect{0, 0, 15, 15}));
  EXPECT_EQ(chunk.borderCell(BorderDirection::Left, 0, 50).light, 0);
}

// ---- a small world ----

std::set<std::pair<unsigned, unsigned>> gObjectLights;
std::set<std::pair<unsigned, unsigned>> gWindows;
std::set<std::pair<unsigned, unsigned>> gBlockers;

LightObjectQueries FakeObjects() {
  return LightObjectQueries{
      [](unsigned x, unsigned y) { return gObjectLights.count({x, y}) > 0; },
      [](unsigned x, unsigned y) { return gWindows.count({x, y}) > 0; },
      [](unsigned x, unsigned y) { return gBlockers.count({x, y}) > 0; },
  };
}

class LightingWorld : public test::SmallWorldTest {
 protected:
  LightingWorld() {
    blocks.simple("stone");
    blocks.simple("granite");
    blocks.simple("glass", R"("lighting_type": "LIGHTING_TYPE_TRANSPARENT")");
    blocks.simple("snow", R"("lighting_type": "LIGHTING_TYPE_SNOW")");
    blocks.simple("plank");
    blocks.fg("stone").fg("granite").fg("glass").fg("snow").wall("plank");
    installWorld();
    gCore->graphicsSettings.graphicsLevel = 1;
    gCore->graphicsSettings.lighting = false;
    stone = blocks.id("stone");
    plank = blocks.wallId("plank");
    // Solid rock with walls behind: dark everywhere until cells are opened.
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) set(x, y, stone, plank);
    }
    gObjectLights.clear();
    gWindows.clear();
    gBlockers.clear();
  }

  // Chunk-local cell.
  void set(int x, int y, std::uint16_t fg, std::uint16_t wall) { setCell(x, y, fg, wall); }
  void open(int x, int y) { set(x, y, 0, plank); }
  void sky(int x, int y) { set(x, y, 0, 0); }

  std::unique_ptr<LightingManager> manager(int kind) {
    auto m = std::make_unique<LightingManager>(kind);
    m->setObjectQueries(FakeObjects());
    m->init();
    return m;
  }
  // Calls compute over the whole chunk until it reports no more work; the
  // number of calls.
  static int converge(LightingManager& m) {
    int calls = 1;
    while (m.compute(0, 0, 15, 15)) {
      if (++calls > 200) {
        ADD_FAILURE() << "light does not settle";
        break;
      }
    }
    return calls;
  }
  static int light(LightingManager& m, int x, int y) { return m.getChunk(0, 0)->getLight(x, y); }

  std::uint16_t stone = 0;
  std::uint16_t plank = 0;
};

TEST_F(LightingWorld, SourcesAndFalloffFromCells) {
  struct Case {
    const char* what;
    std::string fg;  // "" air
    bool wall;
    bool window, objectLight, blocker;
    int source, falloff;
  };
  const Case cases[] = {
      {"open sky", "", false, false, false, false, 1, 32},
      {"glass before the sky", "glass", false, false, false, false, 1, 32},
      {"snow before the sky", "snow", false, false, false, false, 1, 32},
      {"cave", "", true, false, false, false, 0, 32},
      {"rock under the sky", "stone", false, false, false, false, 0, 255},
      {"window in a cave", "", true, true, false, false, 1, 32},
      {"window behind rock", "stone", true, true, false, false, 0, 255},
      {"object light, object lighting off", "", true, false, true, false, 1, 32},
      {"closed door", "", false, false, false, true, 1, 255},
  };
  int column = 0;
  for (const Case& c : cases) {
    const int x = 20 + 16 * column++;  // one sub-chunk each
    const int y = 100;
    set(x, y, c.fg.empty() ? 0 : blocks.id(c.fg), c.wall ? plank : 0);
    const std::pair<unsigned, unsigned> global{256u + x, 256u + y};
    if (c.window) gWindows.insert(global);
    if (c.objectLight) gObjectLights.insert(global);
    if (c.blocker) gBlockers.insert(global);
  }
  auto m = manager(LightingManager::kBlockLight);
  m->compute(0, 0, 15, 15);
  const LightChunk& chunk = *m->getChunk(0, 0);
  column = 0;
  for (const Case& c : cases) {
    const int i = LightChunk::cellIndex(20 + 16 * column++, 100);
    EXPECT_EQ(chunk.source[i], c.source) << c.what;
    EXPECT_EQ(chunk.falloff[i], c.falloff) << c.what;
    EXPECT_EQ(chunk.getLight(20 + 16 * (column - 1), 100), c.source ? 255 : 0) << c.what;
  }
}

TEST_F(LightingWorld, FalloffPerStepAcrossSubChunks) {
  // A one-cell corridor from a source in each direction; the straight ones
  // cross into the next sub-chunk.
  struct Case {
    const char* what;
    int x0, y0, dx, dy, loss;
  };
  const Case cases[] = {
      {"down", 40, 36, 0, -1, 24},       {"up", 72, 60, 0, 1, 32},         {"right", 106, 140, 1, 0, 32},
      {"left", 150, 140, -1, 0, 32},    {"diagonal up", 180, 180, 1, 1, 44},
      {"diagonal down", 230, 237, -1, -1, 33},
  };
  for (const Case& c : cases) {
    sky(c.x0, c.y0);
    for (int k = 1; k <= 12; ++k) open(c.x0 + k * c.dx, c.y0 + k * c.dy);
  }
  auto m = manager(LightingManager::kBlockLight);
  converge(*m);
  for (const Case& c : cases) {
    for (int k = 1; k <= 12; ++k) {
      EXPECT_EQ(light(*m, c.x0 + k * c.dx, c.y0 + k * c.dy), std::max(0, 255 - c.loss * k)) << c.what << " " << k;
    }
  }
}

TEST_F(LightingWorld, EqualCandidatesKeepTheFirstDirection) {
  // Two sources at equal cost beside a cave cell: the earlier step in the
  // order up, left, right, down, then the diagonals supplies the direction.
  struct Case {
    const char* what;
    std::pair<int, int> a, b;
    int dirX, dirY;
  };
  const Case cases[] = {
      {"left before right", {-1, 0}, {1, 0}, -1, 0},
      {"right before down", {1, 0}, {0, -1}, 1, 0},
      {"up-left before up-right", {-1, 1}, {1, 1}, -1, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    const int x = 40 + 32 * n++;
    open(x, 40);
    sky(x + c.a.first, 40 + c.a.second);
    sky(x + c.b.first, 40 + c.b.second);
  }
  auto m = manager(LightingManager::kBlockLight);
  converge(*m);
  n = 0;
  for (const Case& c : cases) {
    const LightCell& cell = m->getChunk(0, 0)->internalCell(40 + 32 * n++, 40);
    EXPECT_EQ(cell.dirX, c.dirX) << c.what;
    EXPECT_EQ(cell.dirY, c.dirY) << c.what;
  }
}

TEST_F(LightingWorld, CornerLightReachesTheDiagonalSubChunk) {
  // A shaft down column 128 (the left column of sub-chunks x = 8) into row
  // 127; the cave cell (127, 127) left of its foot sits in sub-chunk (7, 7),
  // diagonal to the source's, and takes the light round a right angle.
  sky(128, 130);
  for (int y = 127; y <= 129; ++y) open(128, y);
  open(127, 127);
  auto m = manager(LightingManager::kBlockLight);
  converge(*m);
  EXPECT_EQ(light(*m, 128, 127), 255 - 3 * 24);
  EXPECT_EQ(light(*m, 127, 127), 255 - 3 * 24 - 96);
}

TEST_F(LightingWorld, ChunkEdgeCellsStayDarkAndSettle) {
  // Cave cells along the chunk's left and bottom edges: the air outside
  // would be open sky if it were read.
  for (int y = 0; y < 40; ++y) open(0, y);
  for (int x = 0; x < 40; ++x) open(x, 0);
  auto m = manager(LightingManager::kBlockLight);
  converge(*m);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(light(*m, 0, i), 0);
    EXPECT_EQ(light(*m, i, 0), 0);
  }
  LightChunk& chunk = *m->getChunk(0, 0);
  EXPECT_TRUE(chunk.incoming(0, 0, BorderDirection::Left));
  EXPECT_TRUE(chunk.incoming(0, 0, BorderDirection::Bottom));
  EXPECT_FALSE(chunk.hasPendingWork(0, 0, SubChunkRect{0, 0, 15, 15}));
}

TEST_F(LightingWorld, OnlyEditsThatChangeSourcesOrFalloffRelight) {
  // Sky above sub-chunk (6, 6) lights its top row through its Top border.
  for (int x = 98; x < 104; ++x) sky(x, 112);
  auto m = manager(LightingManager::kBlockLight);
  converge(*m);
  LightChunk& chunk = *m->getChunk(0, 0);
  ASSERT_EQ(light(*m, 100, 111), 231);
  for (auto& flags : chunk.subChunks) flags.needsRendering = false;

  // Rock for other rock: nothing to do, and the light that came in from the
  // sub-chunk above (not in the rectangle now) is kept.
  set(100, 100, blocks.id("granite"), plank);
  m->invalidateCell(256 + 100, 256 + 100);
  EXPECT_TRUE(chunk.subChunk(6, 6).dirty);
  EXPECT_FALSE(m->compute(6, 6, 6, 6));
  EXPECT_FALSE(chunk.subChunk(6, 6).dirty);
  EXPECT_FALSE(chunk.subChunk(6, 6).needsRendering);
  EXPECT_EQ(light(*m, 100, 111), 231);

  // Dug out to the sky: relit, and the border light comes back once the
  // sub-chunk above hands it over again.
  sky(100, 100);
  m->invalidateCell(256 + 100, 256 + 100);
  m->compute(6, 6, 6, 6);
  EXPECT_TRUE(chunk.subChunk(6, 6).needsRendering);
  EXPECT_EQ(light(*m, 100, 101), 223);
  converge(*m);
  EXPECT_EQ(light(*m, 100, 111), 231);

  // The sky covered again: the light it sent across the border goes too.
  for (int x = 98; x < 104; ++x) {
    set(x, 112, stone, plank);
    m->invalidateCell(256 + x, 256 + 112);
  }
  converge(*m);
  EXPECT_EQ(light(*m, 100, 111), 0);
  EXPECT_EQ(light(*m, 100, 110), 0);
}

TEST_F(LightingWorld, ObjectLightSwitchesLayerWithObjectLighting) {
  // A lamp in a closed cave.
  open(50, 50);
  open(51, 50);
  gObjectLights.insert({256 + 50, 256 + 50});
  struct Case {
    bool lighting;
    int level;
    int block, object;  // light at the lamp
    int objectNext;     // beside it
  };
  const Case cases[] = {
      {false, 1, 255, 0, 0},
      {true, 0, 255, 0, 0},
      {true, 1, 0, 255, 255 - 48},
  };
  for (const Case& c : cases) {
    gCore->graphicsSettings.lighting = c.lighting;
    gCore->graphicsSettings.graphicsLevel = c.level;
    auto block = manager(LightingManager::kBlockLight);
    auto object = manager(LightingManager::kObjectLight);
    converge(*block);
    converge(*object);
    EXPECT_EQ(light(*block, 50, 50), c.block) << c.lighting << c.level;
    EXPECT_EQ(light(*object, 50, 50), c.object) << c.lighting << c.level;
    EXPECT_EQ(light(*object, 51, 50), c.objectNext) << c.lighting << c.level;
    EXPECT_EQ(object->getChunk(0, 0)->isSubChunkDark(3, 3), c.object == 0);
  }
}

TEST_F(LightingWorld, PublishingMarksTheTouchedNeighbours) {
  auto m = manager(LightingManager::kBlockLight);
  converge(*m);
  LightChunk& chunk = *m->getChunk(0, 0);
  for (auto& flags : chunk.subChunks) flags.needsRendering = false;
  // Open sky in the lower-left corner cell of sub-chunk (5, 5).
  sky(80, 80);
  m->invalidateCell(256 + 80, 256 + 80);
  m->compute(5, 5, 5, 5);
  std::set<std::pair<int, int>> rendering;
  for (int sy = 0; sy < 16; ++sy) {
    for (int sx = 0; sx < 16; ++sx) {
      if (chunk.subChunk(sx, sy).needsRendering) rendering.insert({sx, sy});
    }
  }
  EXPECT_EQ(rendering, (std::set<std::pair<int, int>>{{4, 4}, {4, 5}, {5, 4}, {5, 5}}));
  converge(*m);
  EXPECT_EQ(light(*m, 79, 80), 223) << "the neighbour took the new light";
}

// Every layer's light, direction and seed, the published map, sources,
// falloff and the sub-chunk flags, folded into one number (FNV-1a field by
// field).
std::uint64_t LightFieldDigest(const LightChunk& chunk) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](int value) {
    for (int b = 0; b < 4; ++b) h = (h ^ ((static_cast<unsigned>(value) >> (8 * b)) & 0xffu)) * 1099511628211ull;
  };
  auto cells = [&](const std::vector<LightCell>& layer) {
    for (const LightCell& c : layer) {
      mix(c.light);
      mix(c.dirX);
      mix(c.dirY);
      mix(c.seeded);
      mix(c.marked);
    }
  };
  cells(chunk.internal);
  for (const auto& layer : chunk.border) cells(layer);
  for (int i = 0; i < LightChunk::kCells; ++i) {
    mix(chunk.published[i]);
    mix(chunk.source[i]);
    mix(chunk.falloff[i]);
  }
  for (const LightSubChunk& f : chunk.subChunks) {
    for (int d = 0; d < 4; ++d) {
      mix(f.outgoing[d]);
      mix(f.propagate[d]);
      mix(f.incoming[d]);
    }
    mix(f.dirty);
    mix(f.needsRendering);
    mix(f.changed);
  }
  return h;
}

TEST_F(LightingWorld, WholeFieldOfAFixedSceneIsUnchanged) {
  // Hills under the sky with glass and snow on top, rock with caves below,
  // lamps, windows and closed doors in the caves. The digests pin every
  // value a compute leaves: the first compute, the settled light, and the
  // light after a shaft is dug from the sky and a lamp put out.
  auto build = [&] {
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) set(x, y, stone, plank);
    }
    gObjectLights.clear();
    gWindows.clear();
    gBlockers.clear();
    Random random(7);
    for (int x = 0; x < 256; ++x) {
      const int ground = 170 + (x * 37 % 23) - (x / 9 % 7);
      for (int y = ground + 1; y < 256; ++y) {
        sky(x, y);
        if (y <= ground + 4 && random.uniformInt(0, 7) == 0) set(x, y, blocks.id("glass"), 0);
      }
      if (random.uniformInt(0, 2) == 0) set(x, ground, blocks.id("snow"), 0);
    }
    for (int n = 0; n < 40; ++n) {
      const int cx = random.uniformInt(0, 255);
      const int cy = random.uniformInt(0, 160);
      const int r = random.uniformInt(2, 8);
      for (int y = std::max(0, cy - r); y <= std::min(255, cy + r); ++y) {
        for (int x = std::max(0, cx - 2 * r); x <= std::min(255, cx + 2 * r); ++x) {
          const int dx = (x - cx) / 2;
          if (dx * dx + (y - cy) * (y - cy) > r * r) continue;
          open(x, y);
          const std::pair<unsigned, unsigned> global{256u + x, 256u + y};
          const int roll = random.uniformInt(0, 149);
          if (roll == 0) gObjectLights.insert(global);
          if (roll == 1) gWindows.insert(global);
          if (roll == 2) gBlockers.insert(global);
        }
      }
    }
    for (int y = 0; y < 160; y += 3) set(y, 60 + y / 4, blocks.id("granite"), plank);
  };

  struct Case {
    const char* what;
    int kind;
    bool lighting;
    SubChunkRect rect;
    std::uint64_t fresh, settled, edited;
  };
  const Case cases[] = {
      {"block light", LightingManager::kBlockLight, false, {0, 0, 15, 15},
       0xbbfa993f94a17931, 0x4c094ded4c191881, 0x64c35b5c95ade4d3},
      {"block light, object lighting on", LightingManager::kBlockLight, true, {0, 0, 15, 15},
       0x081be3369b81ed33, 0x234afcc930398fd1, 0x8feb2cde58cf59bb},
      {"object light", LightingManager::kObjectLight, true, {0, 0, 15, 15},
       0xa80ab0ba62a08d8e, 0x371c4ae2ec3db70c, 0x5d65c508f8ae673c},
      {"block light, part of the chunk", LightingManager::kBlockLight, false, {3, 2, 11, 14},
       0x217808619f8562ae, 0x42c8539646ac7027, 0x76ea1fe511c40fa5},
  };
  for (const Case& c : cases) {
    build();
    ASSERT_GE(gObjectLights.size(), 2u);
    gCore->graphicsSettings.lighting = c.lighting;
    auto m = manager(c.kind);
    const SubChunkRect& r = c.rect;
    const LightChunk& chunk = *m->getChunk(0, 0);
    auto settle = [&] {
      for (int calls = 1; m->compute(r.left, r.bottom, r.right, r.top); ++calls) {
        if (calls >= 200) {
          ADD_FAILURE() << c.what << ": light does not settle";
          break;
        }
      }
    };
    m->compute(r.left, r.bottom, r.right, r.top);
    const std::uint64_t fresh = LightFieldDigest(chunk);
    settle();
    const std::uint64_t settled = LightFieldDigest(chunk);
    for (int y = 100; y < 200; ++y) {
      open(120, y);
      m->invalidateCell(256 + 120, 256 + y);
    }
    const auto lamp = *std::next(gObjectLights.begin());
    gObjectLights.erase(lamp);
    m->invalidateCell(lamp.first, lamp.second);
    settle();
    const std::uint64_t edited = LightFieldDigest(chunk);
    EXPECT_EQ(fresh, c.fresh) << c.what << std::hex << " fresh 0x" << fresh;
    EXPECT_EQ(settled, c.settled) << c.what << std::hex << " settled 0x" << settled;
    EXPECT_EQ(edited, c.edited) << c.what << std::hex << " edited 0x" << edited;
  }
}

TEST_F(LightingWorld, FailedPreconditionsAreFatal) {
  EXPECT_DEATH(test::DiesByThrow([] { LightingManager(0).compute(0, 0, 15, 15); }), "Check failed: \\(mWorld != nullptr\\)");
  auto m = manager(LightingManager::kBlockLight);
  EXPECT_DEATH(test::DiesByThrow([&] { m->compute(0, 0, 16, 3); }), "inGlobalBounds\\(upperRightSubChunk");
  EXPECT_DEATH(test::DiesByThrow([&] { m->compute(4, 0, 3, 3); }), "upperRightSubChunk.x >= lowerLeftSubChunk.x");
  EXPECT_DEATH(test::DiesByThrow([&] { m->getChunk(0, 0)->outgoing(0, 0, BorderDirection::Unknown); }),
               "direction != BorderDirection::Unknown");
  EXPECT_EQ(m->getChunk(1, 0), nullptr);
  EXPECT_EQ(m->getChunk(0, -1), nullptr);
}

// ---- corner light ----

TEST_F(LightingWorld, CornerLightAveragesCellsOfTheSameOpacity) {
  LightChunk blockLight;
  LightChunk objectLight;
  auto put = [&](int x, int y, int b, int o) {
    blockLight.internal[LightChunk::cellIndex(x, y)].light = static_cast<std::int16_t>(b);
    objectLight.internal[LightChunk::cellIndex(x, y)].light = static_cast<std::int16_t>(o);
  };
  // Around the grid point (21, 21): four air cells.
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) open(x, y);
  }
  put(20, 20, 10, 100);
  put(21, 20, 20, 0);
  put(20, 21, 30, 0);
  put(21, 21, 41, 3);
  // An opaque cell whose neighbours are air.
  set(40, 40, stone, plank);
  put(40, 40, 77, 5);
  put(39, 40, 200, 200);
  put(39, 41, 200, 200);
  put(40, 41, 200, 200);
  // The chunk's corners.
  put(0, 0, 60, 6);
  put(1, 0, 200, 200);
  put(255, 255, 90, 9);

  const WorldChunk* chunk = world->getChunk(1, 1);
  const SubChunkLight cache(chunk, &blockLight, &objectLight, 1, 1);
  struct Case {
    const char* what;
    int x, y, corner;
    int block, object;
  };
  const Case cases[] = {
      {"four air cells", 20, 20, 1, (10 + 20 + 30 + 41) / 4, 103 / 4},
      {"same point from another cell", 21, 21, 2, 25, 25},
      {"opaque cell among air", 40, 40, 0, 77, 5},
      {"chunk corner, bottom-left", 0, 0, 2, 60, 6},
      {"chunk corner, top-right", 255, 255, 1, 90, 9},
  };
  for (const Case& c : cases) {
    const auto [b, o] = cache.vertexLight(c.x, c.y, c.corner);
    EXPECT_EQ(b, c.block) << c.what;
    EXPECT_EQ(o, c.object) << c.what;
  }
  EXPECT_EQ(cache.lightAt(20, 20), std::make_pair(10, 100)) << "cached";
  EXPECT_EQ(cache.lightAt(255, 255), std::make_pair(90, 9)) << "outside the cache";
  const SubChunkLight blockOnly(chunk, &blockLight, nullptr, 1, 1);
  EXPECT_EQ(blockOnly.lightAt(21, 21), std::make_pair(41, 0));
  EXPECT_DEATH(test::DiesByThrow([&] { cache.lightAt(256, 0); }), "inChunk\\(x, y\\)");
}

}  // namespace
}  // namespace tq
