// Stamping a 50 by 50 template (stone and soil ground with slopes, a room of
// bricks and planks with walls behind, a few objects and a pool) into a
// one-chunk region grid of 256 by 256 cells, with the default package's block
// table. Target: a median of at most 1 ms on one core; run with
//   build/bench/bench_world --benchmark_filter=StampTemplate --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockdatabase.h"

namespace {

constexpr int kSide = 256;
constexpr int kSize = 50;

tq::Template::BlockName Name(std::uint16_t id, bool wall) {
  tq::Template::BlockName name;
  name.present = true;
  name.id = id;
  name.wall = wall;
  return name;
}

tq::Template MixedTemplate() {
  tq::Template t;
  t.name = "template/bench/mixed";
  t.version = 1;
  t.w = kSize;
  t.h = kSize;
  t.anchorX = kSize / 2;
  t.anchorY = kSize - 1;
  t.foregroundNames = {tq::Template::BlockName{},
                       Name(tq::FindForegroundBlockId("STONE"), false),
                       Name(tq::FindForegroundBlockId("SOIL"), false),
                       Name(tq::FindForegroundBlockId("SOIL_SLOPE"), false),
                       Name(tq::FindForegroundBlockId("STONE_BRICK"), false),
                       Name(tq::FindForegroundBlockId("WOOD_PLANKS_DECORATIVE"), false),
                       Name(tq::FindForegroundBlockId("LADDER"), false)};
  t.backgroundNames = {tq::Template::BlockName{}, Name(tq::FindWallBlockId("STONE_WALL"), true),
                       Name(tq::FindWallBlockId("CLAY_WALL"), true)};
  t.foreground.assign(kSize * kSize, tq::TemplateBlock());
  t.background.assign(kSize * kSize, tq::TemplateBlock());
  tq::Random random(99);
  for (int r = 0; r < kSize; ++r) {
    for (int c = 0; c < kSize; ++c) {
      tq::TemplateBlock& fg = t.foreground[r * kSize + c];
      tq::TemplateBlock& bg = t.background[r * kSize + c];
      const bool ground = r >= 30;
      const bool roomEdge = r >= 10 && r < 30 && (c == 10 || c == 39 || r == 10 || r == 29) && c >= 10 && c <= 39;
      const bool roomInside = r > 10 && r < 29 && c > 10 && c < 39;
      if (ground) {
        fg.type = r == 30 ? (c % 7 == 0 ? 3 : 2) : (r < 34 ? 2 : 1);
        fg.variant = static_cast<std::uint8_t>(random.uniformInt(0, 3));
        bg.type = 2;
      } else if (roomEdge) {
        fg.type = r == 29 ? 5 : 4;
        bg.type = 1;
      } else if (roomInside) {
        if (c == 20) fg.type = 6;
        bg.type = 1;
      }
    }
  }
  const auto object = [&t](const char* name, int c, int r) {
    tq::Template::Object o;
    o.kind = tq::Template::WorldObject;
    o.id = tq::GetResourceID(name);
    o.x = c;
    o.y = r;
    o.resolved = true;
    t.objects.push_back(o);
  };
  object("wo/torch", 12, 20);
  object("wo/torch", 37, 20);
  object("wo/barrel", 15, 28);
  object("wo/bed", 30, 28);
  object("wo/hanging_lantern", 25, 11);
  object("wo/chest_iron", 33, 28);
  for (int c = 0; c < 8; ++c) t.fluids.push_back(tq::Template::Fluid{0, 29, c});
  return t;
}

void BM_StampTemplate50x50(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  const tq::Template t = MixedTemplate();
  tq::Array2D<tq::BlockData> grid(kSide, kSide, tq::BlockData());
  tq::Random random(7);
  std::size_t objects = 0;
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    tq::StampOptions options;
    options.markGround = true;
    const tq::StampResult result = tq::StampTemplate(grid, random, &t, 128, 140, tq::StampMode::Normal, options);
    objects = result.objects.size();
    benchmark::DoNotOptimize(result.bounds);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["objects"] = static_cast<double>(objects);
  tq::bench::ReportFigure(state, "one stamp, median", 1e3 * tq::bench::Median(times),
                          {1.0, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_StampTemplate50x50)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace
